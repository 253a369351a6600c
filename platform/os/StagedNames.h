#pragma once
// The temporary names of the staged files a process has open, kept where a
// signal handler can reach them: SIGINT, SIGTERM and SIGHUP (Ctrl-C, a
// shutdown, a closed terminal) remove them, say so in one line on standard
// error and end the process by the signal, so a stopped program leaves no
// temporary file beside its outputs. SIGXFSZ is ignored, so a file that
// reaches the process's size limit fails its write (EFBIG, "File too
// large") and the output is abandoned with its reason instead of the program
// dying without a word. Only SIGKILL, which nothing can catch, may still
// leave a temporary file.
//
// The handlers are installed with the first staged file, for each signal
// whose action is still the default: a program's own handler, or a signal
// ignored from the start (nohup), stays as it is.
#include <string>

namespace tw::os {

// Keeps a temporary name for the handler; the number to forget it by, or -1
// when every place is taken or the name too long (the name is then not
// removed by a signal, as before).
int RememberStagedName(const std::string& path);
// Forgets a name RememberStagedName kept (-1: nothing).
void ForgetStagedName(int slot);

// Installs the handlers now (the first staged file does so itself).
void InstallStopSignalHandlers();

// A temporary file of the process's own that is no output (a settings copy
// for a child, a lock): kept for the handlers while the object holds it, so
// that a stop signal removes it too. Its owner deletes the file otherwise;
// the object only forgets the name.
class RemovedAtStopSignal {
 public:
  RemovedAtStopSignal() = default;
  explicit RemovedAtStopSignal(const std::string& path) { Hold(path); }
  ~RemovedAtStopSignal() { Release(); }
  RemovedAtStopSignal(RemovedAtStopSignal&& other) noexcept : m_slot(other.m_slot) { other.m_slot = -1; }
  RemovedAtStopSignal& operator=(RemovedAtStopSignal&& other) noexcept {
    if (this != &other) {
      Release();
      m_slot = other.m_slot;
      other.m_slot = -1;
    }
    return *this;
  }
  RemovedAtStopSignal(const RemovedAtStopSignal&) = delete;
  RemovedAtStopSignal& operator=(const RemovedAtStopSignal&) = delete;

  void Hold(const std::string& path) {
    Release();
    m_slot = RememberStagedName(path);
  }
  void Release() {
    ForgetStagedName(m_slot);
    m_slot = -1;
  }

 private:
  int m_slot = -1;
};

}  // namespace tw::os
