#pragma once
// The base of the instrument controller that each terminal program supplies.
// It is a window, so that worker threads reach it by messages and timers; the
// link, the queue thread, the parsers, the command view and the send script
// call the program through these six operations. The base itself hands
// uploaded TWL 81 data to the processing suite's data conversion.
#include <atomic>
#include <memory>
#include <span>

#include "platform/mfc/Afx.h"
#include "terminal/link/LinkReceiver.h"

namespace TWTerminal {

class CLaunchUnitize;
class CUploadParameters;

class CAlgorithm : public CWnd, public CLinkReceiver {
 public:
  CAlgorithm();
  // Waits for a launcher thread that still runs: it is never freed under itself.
  ~CAlgorithm() override;

  // Every received character, on the serial reader thread: the program queues
  // it (and may echo, capture or feed a running script).
  virtual void OnRxChar(char c) = 0;
  // A complete command of the command view (prefix and CR LF included), on
  // the user-interface thread.
  virtual void SendCommand(CString text) = 0;
  // Ends an interactive command: 1 reply too long, 6 warning, 7 executed.
  virtual void EndTaskSendCommand(int code) = 0;
  // Ends a request of the program's own with its result (0: timed out).
  virtual void EndTaskSendCommandEx(int result) = 0;
  // Clears bits of the program's busy word.
  virtual void ClearFlags(int bits) = 0;
  // A send script ended with `result`: the whole busy word is cleared.
  virtual void ResetFlags(int result) = 0;
  // The characters the reader took from the port at once, on the reader
  // thread. By default each goes to OnRxChar; a controller that only queues
  // them may take the run whole (one lock and one wake-up of its queue).
  void OnRxChars(std::span<const char> chars) override;
  HWND GetLinkWindow() const override { return GetSafeHwnd(); }

  // After an upload: offers the data conversion of a TWL 81 upload (unless
  // the question is turned off) and starts it on the launcher thread.
  void MessageUseTWLZezuDozu(CUploadParameters& upload);
  // The same hand-off for three given files.
  void LaunchUnitizeFromToolsMenu(CString configuration, CString input, CString output);
  // The launcher thread tells that it has ended (on its own thread); the
  // controller frees it at its next hand-off or when it goes.
  void OnLaunchUnitizeThreadExit();
  // True while a launcher thread runs.
  bool IsLaunchUnitizeRunning();
  // Waits for the launcher thread and frees it; its LaunchUnitize exit code
  // (-1 when none ran).
  int WaitForLaunchUnitize();

 protected:
  // Where the launcher looks for LaunchUnitize (the program's folder unless set).
  void SetLaunchUnitizeFolder(const char* folder);

 private:
  void StartLaunchUnitize(CString configuration, CString input, CString output);
  void ReapFinishedLauncher();

  std::unique_ptr<CLaunchUnitize> m_pLaunchUnitize;
  std::atomic<bool> m_bLaunchUnitizeEnded{false};
  CString m_strLaunchUnitizeFolder;
};

}  // namespace TWTerminal
