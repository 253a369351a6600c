#pragma once
// Sending a configuration to an instrument over its USB link: the commands
// of a configuration panel's update as a plan of steps, sent one after
// another by a command thread that stops at the first one that fails (or
// gets no reply in time) and then tells which were sent and which were not;
// and the job that opens the device, owns the reply parser window, the
// reader and that thread, and cleans them up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "terminal/link/CommandParserXML.h"
#include "terminals/usbdevices/LinkConnection.h"

namespace usbDevices {

// One step of an update: its status text, then (after a pause) its command
// or the clock command, the progress after it, and the code and log line of
// its failure.
struct SUpdateStep {
  std::string status;           // sent to the main window first ("" none)
  DWORD pauseMs = 0;            // before the command
  std::string command;          // with its line end; empty for a clock step
  bool clock = false;           // the set-clock command on a second's boundary
  int progressAfter = -1;       // -1: left as it is
  int failureCode = 0;
  std::string failureLog;       // logged when it fails ("" none)
  std::string name;             // what it sets, in the failure message
};

class CConfigurationUpdateThread : public CCommandThread {
 public:
  CConfigurationUpdateThread(CLinkConnection& connection, TWTerminal::CCommandParserXML* parser, HWND panel, HWND main);

  // The family's plan and the texts of its result codes.
  virtual std::vector<SUpdateStep> MakePlan() = 0;
  virtual std::string ResultText(int code) const = 0;
  // The clock command of the family (a clock step).
  virtual BOOL SetClock() = 0;
  // After the plan has gone through: the last steps of the progress.
  virtual void FinishProgress(int progress) = 0;
  // Whether a failure is told in a box (the TWL 83plus and the TWL 97 both).
  virtual bool ShowsFailure() const { return true; }

  // RunUpdate: the plan step by step; 0, or the code of the step that failed.
  int RunUpdate();
  // The command sent and answered without an Error element.
  bool SendAndCheck(const std::string& command);
  const std::vector<std::string>& SentSteps() const { return m_sent; }
  const std::vector<std::string>& UnsentSteps() const { return m_unsent; }
  // "Update Configuration failed.  See error log.", what was sent and what was not.
  std::string FailureMessage() const;

 protected:
  DWORD ThreadFunction() override;
  void Status(const std::string& text);
  void Progress(int percent);
  int m_nProgress = 0;

 private:
  // Lets go of the device so that its state can be read again.
  void ReleaseDevice();
  CLinkConnection& m_connection;
  const HWND m_hWndPanel;
  const HWND m_hWndMain;
  std::vector<std::string> m_sent;
  std::vector<std::string> m_unsent;
  std::string m_failed;
  std::string m_strFailureMessage;
};

// The device, its parser window, reader and update thread of one update.
class CConfigurationUpdateJob {
 public:
  using ThreadMaker =
      std::function<CConfigurationUpdateThread*(CLinkConnection&, TWTerminal::CCommandParserXML*)>;
  ~CConfigurationUpdateJob();
  // Opens the link and makes the parser window (a child of the program's
  // main window), the progress counter and the threads; null (logged and,
  // for the parser, told) when any of it fails.
  static std::unique_ptr<CConfigurationUpdateJob> Prepare(const char* symbolicLink, CWnd* panel, CWnd* main,
                                                         const ThreadMaker& makeThread);
  // Starts the reader, then the update thread; false (cleaned up) when one does not start.
  bool StartUpdateThreads(const char* threadFailure);
  void Cleanup(const char* caller);
  CConfigurationUpdateThread* GetThread() const;

 private:
  CConfigurationUpdateJob() = default;
  CLinkConnection m_connection;
  TWTerminal::CCommandParserXML* m_pParser = nullptr;
  CUSBReadWriteParse* m_pReader = nullptr;
  CConfigurationUpdateThread* m_pThread = nullptr;
  bool m_bCleaned = false;
  std::string m_strCleanupName;

  friend struct SUpdateJobAccess;
};

}  // namespace usbDevices
