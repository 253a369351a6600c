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
// Keeps the name of a file that grows in place (an upload's partial file):
// a stop signal leaves it as far as it was written and names it in its
// line. Forgotten as a staged name is.
int RememberKeptName(const std::string& path);
// Forgets a name RememberStagedName kept (-1: nothing).
void ForgetStagedName(int slot);

// Installs the handlers now (the first staged file does so itself).
void InstallStopSignalHandlers();

// Opens `path` and takes a shared lock on it, which tells RemoveStaleTempFiles
// that a running program holds the file; the descriptor, or -1.
int LockAsHeld(const std::string& path);
void UnlockHeld(int fd);

// Removes the files "<prefix>*.tmp" in `folder` that no running program
// holds (RemovedAtStopSignal locks what it holds) and that were not written
// in the last minute (one just made may not be held yet): what a program
// ended by SIGKILL or a crash left behind. How many were removed.
int RemoveStaleTempFiles(const std::string& folder, const std::string& prefix);

// A temporary file of the process's own that is no output (a settings copy
// for a child, a lock, an upload's state file): kept for the handlers while
// the object holds it, so that a stop signal removes it too, and locked so
// that no other program takes it for stale. Its owner deletes the file
// otherwise; the object only forgets the name.
class RemovedAtStopSignal {
 public:
  RemovedAtStopSignal() = default;
  explicit RemovedAtStopSignal(const std::string& path) { Hold(path); }
  ~RemovedAtStopSignal() { Release(); }
  RemovedAtStopSignal(RemovedAtStopSignal&& other) noexcept : m_slot(other.m_slot), m_lock(other.m_lock) {
    other.m_slot = -1;
    other.m_lock = -1;
  }
  RemovedAtStopSignal& operator=(RemovedAtStopSignal&& other) noexcept {
    if (this != &other) {
      Release();
      m_slot = other.m_slot;
      m_lock = other.m_lock;
      other.m_slot = -1;
      other.m_lock = -1;
    }
    return *this;
  }
  RemovedAtStopSignal(const RemovedAtStopSignal&) = delete;
  RemovedAtStopSignal& operator=(const RemovedAtStopSignal&) = delete;

  void Hold(const std::string& path) {
    Release();
    m_slot = RememberStagedName(path);
    m_lock = LockAsHeld(path);
  }
  void Release() {
    ForgetStagedName(m_slot);
    UnlockHeld(m_lock);
    m_slot = -1;
    m_lock = -1;
  }

 private:
  int m_slot = -1;
  int m_lock = -1;
};

}  // namespace tw::os
