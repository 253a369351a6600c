/*
 * Carries a configuration update from plan to report. CConfigurationUpdateJob::Prepare() builds
 * the connection, parser window, reader and worker, and StartUpdateThreads() sets the two threads
 * going. The worker runs the derived class's plan, logs the result, releases the device and only
 * then posts its code to the panel with WM_CONFIGURATION_DONE. Both classes work on the job's
 * CLinkConnection, so the job has to outlive the worker.
 */
#include "terminals/usbdevices/ConfigurationUpdate.h"

#include <climits>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/Application.h"
#include "terminal/link/XMLNode.h"
#include "terminals/usbdevices/UploadProgress.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {
// Wait between releasing the device and telling the panel; skipped when an exit was requested.
constexpr DWORD kPauseBeforeDoneMs = 1000;

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}
}  // namespace

// The connection is kept by reference because ReleaseDevice() closes the device through it and
// must change the handle the others see.
CConfigurationUpdateThread::CConfigurationUpdateThread(CLinkConnection& connection, TWTerminal::CCommandParserXML* parser,
                                                       HWND panel, HWND main)
    : CCommandThread(&connection.m_hDevice, &connection.m_hEventShutdown, &connection.m_hEventSignalParserDone, parser,
                     nullptr, connection.m_pProgress, 0),
      m_connection(connection),
      m_hWndPanel(panel),
      m_hWndMain(main) {
  SetNickname("CUpdateConfiguration");
}

void CConfigurationUpdateThread::Status(const std::string& text) {
  SendMessage(m_hWndMain, WM_SET_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The percentage travels in WPARAM with no text. It is also remembered, so that FinishProgress()
// can carry on from the last value shown.
void CConfigurationUpdateThread::Progress(int percent) {
  m_nProgress = percent;
  SendMessage(m_hWndMain, WM_PROGRESS_TEXT, static_cast<WPARAM>(percent), 0);
}

// False means either no reply or a refusal; only the refusal is logged here. The log shows the
// command up to its line end, so the trailing CR LF stays out of the message.
bool CConfigurationUpdateThread::SendAndCheck(const std::string& command) {
  if (!SendCommandEx(command.c_str())) return false;
  // An instrument that refuses a command answers with an Error element.
  TWTerminal::CXMLElement* refusal = GetParser() ? GetParser()->GetChildByName("Error") : nullptr;
  if (!refusal) return true;
  CDiagnostics::Log(tw::os::CrtFormat("The instrument refused '%s'.", command.substr(0, command.find_first_of("\r\n")).c_str()).c_str(),
                    CDiagnostics::LOG_ERRORS);
  return false;
}

// For steps A, B and C where B fails, m_sent holds A, m_failed is B, m_unsent holds C, and B's
// failureCode is returned. A step that can fail needs a code other than 0, because
// ThreadFunction() takes 0 for success. Steps without a name are carried out but appear in none of
// the lists.
int CConfigurationUpdateThread::RunUpdate() {
  m_sent.clear();
  m_unsent.clear();
  m_failed.clear();
  const std::vector<SUpdateStep> plan = MakePlan();
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const SUpdateStep& step = plan[i];
    if (!step.status.empty()) Status(step.status);
    if (step.pauseMs) Sleep(step.pauseMs);
    // A clock step ignores its command text. A step with neither clock nor command counts as done,
    // so it can serve just to show a status or move the progress.
    const bool done = step.clock ? SetClock() != FALSE : (step.command.empty() || SendAndCheck(step.command));
    if (!done) {
      if (!step.failureLog.empty()) CDiagnostics::Log(step.failureLog.c_str(), CDiagnostics::LOG_ERRORS);
      m_failed = step.name;
      for (std::size_t j = i + 1; j < plan.size(); ++j)
        if (!plan[j].name.empty()) m_unsent.push_back(plan[j].name);
      return step.failureCode;
    }
    if (!step.name.empty()) m_sent.push_back(step.name);
    if (step.progressAfter >= 0) Progress(step.progressAfter);
  }
  FinishProgress(m_nProgress);
  return 0;
}

// With A sent, B failed and C left over, the lines after the heading read "Sent: A.", "Failed: B."
// and "Not sent: C."; the last two are left out when empty, while an empty sent list reads
// "nothing".
std::string CConfigurationUpdateThread::FailureMessage() const {
  std::string text = "Update Configuration failed.  See error log.";
  text += "\n\nSent: " + (m_sent.empty() ? std::string("nothing") : Joined(m_sent)) + ".";
  if (!m_failed.empty()) text += "\nFailed: " + m_failed + ".";
  if (!m_unsent.empty()) text += "\nNot sent: " + Joined(m_unsent) + ".";
  return text;
}

void CConfigurationUpdateThread::ReleaseDevice() {
  // The reader ends with the shutdown; then the device is free for the
  // state read that follows.
  if (m_connection.m_hEventShutdown) SetEvent(m_connection.m_hEventShutdown);
  // The reader works on this same handle, so it must have ended before the handle is closed.
  if (m_connection.m_pReader) m_connection.m_pReader->WaitForThread();
  if (m_connection.m_hDevice != INVALID_HANDLE_VALUE) {
    CloseHandle(m_connection.m_hDevice);
    // Marks the device as closed, so the check above keeps a second call from closing it again.
    m_connection.m_hDevice = INVALID_HANDLE_VALUE;
  }
}

DWORD CConfigurationUpdateThread::ThreadFunction() {
  const int code = RunUpdate();
  const std::string result = ResultText(code);
  CDiagnostics::Log(result.c_str(), CDiagnostics::LOG_ERRORS);
  if (code != 0) {
    CDiagnostics::Log(FailureMessage().c_str(), CDiagnostics::LOG_ERRORS);
    if (ShowsFailure() && !IsOwnerGone()) {
      // Held in a member so that the text outlives the call that shows it.
      m_strFailureMessage = FailureMessage();
      SendMessage(m_hWndMain, WM_SHOW_INFO, 0, reinterpret_cast<LPARAM>(m_strFailureMessage.c_str()));
    }
  }
  // Must come before the message to the panel, which may open the device again as soon as it hears
  // of the result.
  ReleaseDevice();
  if (!GetExitFlag()) Sleep(kPauseBeforeDoneMs);
  const HWND panel = m_hWndPanel;
  const bool tell = !IsOwnerGone();
  // From here on only locals are used, as the object may be gone once the panel has been told.
  BeginLastAct();
  if (tell) SendMessage(panel, WM_CONFIGURATION_DONE, static_cast<WPARAM>(code), 0);
  return 0;
}

CConfigurationUpdateJob::~CConfigurationUpdateJob() { Cleanup(m_strCleanupName.c_str()); }

// Nothing is started yet. On an early return the unique_ptr destroys the job, whose destructor
// runs Cleanup() on whatever was already opened.
std::unique_ptr<CConfigurationUpdateJob> CConfigurationUpdateJob::Prepare(const char* symbolicLink, CWnd* panel,
                                                                         CWnd* main, const ThreadMaker& makeThread) {
  std::unique_ptr<CConfigurationUpdateJob> job(new CConfigurationUpdateJob);
  CLinkConnection& c = job->m_connection;
  if (!c.Open(symbolicLink)) return nullptr;
  job->m_pParser = new (std::nothrow) TWTerminal::CCommandParserXML;
  if (!job->m_pParser || !job->m_pParser->CreateParserWindow(main, TWTerminal::kParserControlId)) {
    delete job->m_pParser;
    job->m_pParser = nullptr;
    CDiagnostics::Log("Failed to instantiate the CCommandParserXML.", CDiagnostics::LOG_ERRORS);
    TWTerminal::PortalkMessageBox(
        "UpdateConfiguration cannot contiune - failed to create the command processor.", MB_ICONERROR);
    // Without a parser the main window is asked to close, not just the update abandoned; the
    // message is posted, so this function returns first.
    if (main) main->PostMessage(WM_CLOSE);
    return nullptr;
  }
  const HWND target = panel->GetSafeHwnd();
  c.m_pProgress = new CUploadProgress(target, INT_MAX, 0);
  job->m_pReader = new CUSBReadWriteParse(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, target, 0);
  c.m_pReader = job->m_pReader;
  // The maker is called only after m_pProgress is set, because the thread's constructor reads it
  // from the connection.
  job->m_pThread = makeThread(c, job->m_pParser);
  c.m_pWorker = job->m_pThread;
  // Worker and reader need each other, so the reader is told of its command thread afterwards, but
  // before either is started.
  c.m_pReader->SetCommandThread(job->m_pThread);
  return job;
}

// The reader starts first so that it is there for the reply to the worker's first command. After a
// failure the job is cleaned up and its pointers are null, so it cannot be started again; prepare
// a new one.
bool CConfigurationUpdateJob::StartUpdateThreads(const char* threadFailure) {
  if (!m_pReader->StartThread()) {
    CDiagnostics::LogError("Failed to start USB reader thread.", GetLastError(), CDiagnostics::LOG_ERRORS);
    Cleanup("StartUpdateThreads\n");
    return false;
  }
  if (!m_pThread->StartThread()) {
    CDiagnostics::Log(threadFailure, CDiagnostics::LOG_ERRORS);
    Cleanup("StartUpdateThreads\n");
    return false;
  }
  return true;
}

// Null once Cleanup() has run.
CConfigurationUpdateThread* CConfigurationUpdateJob::GetThread() const { return m_pThread; }

void CConfigurationUpdateJob::Cleanup(const char* caller) {
  if (m_bCleaned) return;
  m_bCleaned = true;
  if (caller && *caller) CDiagnostics::Log(caller, CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  // Raised before the connection cleanup waits for the worker, so that the closing pause is
  // skipped if it has not begun.
  if (m_pThread) m_pThread->SetExitFlag();
  // Stops and joins both threads, closes the events and the device.
  m_connection.Cleanup();
  m_pThread = nullptr;
  m_pReader = nullptr;
  if (m_pParser) {
    m_pParser->DestroyWindow();
    m_pParser = nullptr;
  }
}

}  // namespace usbDevices
