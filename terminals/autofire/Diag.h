#pragma once
// The diagnostic tests of the CTD behind the sampler: a fixed command
// sequence by configuration, everything the instrument answers recorded in
// a diagnostics file (.dia) for support. The reader thread's characters and
// the test thread's flush and close share one lock, so nothing is lost or
// written after the file went; a failed write ends the tests and says so.
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/builddlg/StandardDialogs.h"
#include "terminals/autofire/CmdThread.h"

namespace ptaf {

// The error-log settings dialog and its record are the dialog builder's.
using CDiagnosticsDlg = TWBuildDlg::CDiagnosticsDlg;
using SDiagnosticsDlgParamaters = TWBuildDlg::SDiagnosticsDlgParamaters;

class CDiag : public CCmdThread {
 public:
  static constexpr std::size_t kBufferSize = 512;
  CDiag() { SetNickname("CDiag"); }
  ~CDiag() override;

  // Asks for the file (and whether to overwrite or append), opens it and
  // starts the tests; failures are shown or logged.
  void StartDiagnostics();
  // The tests into the file `path` (appending or not), without the dialogs.
  bool StartWithFile(const std::string& path, bool append);
  void OnRxChar(char c) override;
  bool Failed() const { return m_bFailed; }
  // The sizes of the pieces written to the file, in order.
  std::vector<std::size_t> Writes() const;

 protected:
  DWORD ThreadFunction() override;

 private:
  bool SendAndWait(const char* command, int seconds);
  bool Send(const char* command, const char* name);
  bool Pause(int seconds);
  void RunSequence();
  // Under the lock: the buffer to the file; false when the write failed.
  bool FlushLocked();
  void Close();

  std::atomic<bool> m_bRecording{false};
  std::atomic<bool> m_bStopped{false};
  std::atomic<bool> m_bFailed{false};
  mutable std::mutex m_lock;
  std::string m_buffer;
  std::FILE* m_pFile = nullptr;
  std::string m_strPath;
  bool m_bWriteFailed = false;
  std::vector<std::size_t> m_writes;
};

}  // namespace ptaf
