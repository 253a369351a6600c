/*
 * Puts an instrument's ID in front of requests sent through a local modem, and adds modem wake-up,
 * cancelling and upload control to the shared PT95 controller. SendCommandEx leaves the address
 * prefix in m_chRequestPrefix, where SendRequestText picks it up while the base class sends. Text
 * waits go through FindText, which blocks its caller until the queue thread's search ends. A
 * cancel therefore sets its flag first and then calls EndAllParsing to release the waiter. The
 * upload thread works on this object and its m_uploadParameters, so it must end before the link or
 * the object goes.
 */
#include "terminals/portalkv2/portalkim/Algorithm.h"

#include <cstring>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/Application.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalkim/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalkim/ImProtocol.h"
#include "terminals/portalkv2/portalkim/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace pt66im {

using TWUtility::CDiagnostics;

namespace {

// Fourteen tries of 50 ms let SendCommandEx wait about 700 ms for the queue thread before it logs
// it as busy.
constexpr int kReadyTries = 14;
constexpr DWORD kReadyPauseMs = 50;
// Pause in milliseconds given to SendString, fixed at 2 where SendRequestText passes the length of
// its text.
constexpr int kGetCDPauseMs = 2;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

// A command listed here is taken here; what is not listed goes on to the PT95 map. Disconnect has
// just its enabling here, so the command itself is left to the base class.
BEGIN_MESSAGE_MAP(CAlgorithm, PT95::CAlgorithm)
  ON_COMMAND(PT95::ID_SERIAL_PORT_CONNECT, &CAlgorithm::OnImConnect)
  ON_UPDATE_COMMAND_UI(PT95::ID_SERIAL_PORT_CONNECT, &CAlgorithm::OnUpdateImConnect)
  ON_UPDATE_COMMAND_UI(PT95::ID_SERIAL_PORT_DISCONNECT, &CAlgorithm::OnUpdateImDisconnect)
  ON_COMMAND(PT95::ID_SERIAL_PORT_CONFIGURE, &CAlgorithm::OnImConfigure)
  ON_UPDATE_COMMAND_UI(PT95::ID_SERIAL_PORT_CONFIGURE, &CAlgorithm::OnUpdateImConfigure)
  ON_UPDATE_COMMAND_UI(PT95::ID_SERIAL_PORT_DISCONNECT_AND_RECONNECT, &CAlgorithm::OnUpdateImIdle)
  ON_COMMAND(PT95::ID_COMMAND_SEND_STOP, &CAlgorithm::OnImSendStop)
  ON_UPDATE_COMMAND_UI(PT95::ID_COMMAND_SEND_STOP, &CAlgorithm::OnUpdateImSendStop)
  ON_UPDATE_COMMAND_UI(PT95::ID_COMMAND_SEND_BREAK, &CAlgorithm::OnUpdateNotOffered)
  ON_UPDATE_COMMAND_UI(PT95::ID_COMMAND_SET_LOCAL_TIME, &CAlgorithm::OnUpdateImIdle)
  ON_UPDATE_COMMAND_UI(PT95::ID_COMMAND_SET_UTC_TIME, &CAlgorithm::OnUpdateImIdle)
  ON_UPDATE_COMMAND_UI(PT95::ID_TOOLS_SEND_SCRIPT, &CAlgorithm::OnUpdateImSendScript)
  ON_UPDATE_COMMAND_UI(PT95::ID_EDIT_PASTE_TEXT, &CAlgorithm::OnUpdateImIdle)
  ON_COMMAND(PT95::ID_UPLOAD, &CAlgorithm::OnImUpload)
  ON_UPDATE_COMMAND_UI(PT95::ID_UPLOAD, &CAlgorithm::OnUpdateImUpload)
END_MESSAGE_MAP()

CAlgorithm::CAlgorithm(const TWTerminal::CTerminalCommandLineInfo& commandLine) : PT95::CAlgorithm(commandLine) {
  for (CHardwareData& record : m_records) record.Reset();
}

// The upload thread holds a reference to this object, so it must have ended before the members are
// destroyed. After Cleanup the call finds no thread and returns at once.
CAlgorithm::~CAlgorithm() { StopImUploadThread(); }

void CAlgorithm::Cleanup() {
  // The upload may still be sending to this window: it stops before the link goes.
  StopImUploadThread();
  PT95::CAlgorithm::Cleanup();
}

std::string CAlgorithm::ProgramFolder() const {
  const PT95::CPortalkShellApp* app = PT95::GetShellApp();
  return app ? app->GetProgramFolder() : std::string();
}

// Returns a copy made under the lock, so the caller can go on using it, even through a long wait,
// while the member changes.
std::string CAlgorithm::GetModemPrompt() const {
  std::lock_guard<std::mutex> hold(m_modemPromptLock);
  return m_modemPrompt;
}

void CAlgorithm::OnQueueThreadStarted() {
  // A fixed ID is read only when it is to be used; -1 stands for none set.
  const int use = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_USE_FIXED_ID, -1));
  // Both a missing key (-1) and a stored 0 give 0; another value, such as 5, gives 1.
  m_bUseFixedID = use == -1 ? 0 : static_cast<int>(use != 0);
  if (m_bUseFixedID) {
    const int id = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_FIXED_ID, -1));
    // An ID is two digits on the wire: a stored value outside 0 to 99 is not one.
    if (id >= 0 && id <= 99) {
      m_nFixedID = static_cast<int>(id);
      m_bHaveFixedID = 1;
    } else if (id != -1) {
      // -1 means that no ID was stored and is passed over without a log entry. A stored 120 is
      // logged and leaves m_nFixedID and m_bHaveFixedID as they were.
      Log(tw::os::CrtFormat("The stored FixedID %d is not an ID of 0 to 99 - ignored.", id), CDiagnostics::LOG_ERRORS);
    }
  }
}

// ---- requests

void CAlgorithm::SendRequestText(const char* command) {
  // Addressed, with a pause after each character as long in milliseconds as the text has characters.
  const std::string text = m_chRequestPrefix ? im::Addressed(m_chRequestPrefix, IdInUse(), command) : std::string(command);
  m_pLink->SendString(text.c_str(), static_cast<int>(text.size()));
}

// Returns 0 without sending when there is no queue thread or link, or once a stop was requested. A
// prefix of 0 sends the command unaddressed, as WakeUpCall does for the commands meant for the
// local modem.
int CAlgorithm::SendCommandEx(const char* command, char prefix, const char* target, const char* popTag, int code,
                              const char* pushTag, TWTerminal::CXMLSmartNode* node, int seconds, int wait,
                              DWORD overallMs) {
  if (!m_pQueueThread || !m_pLink || StopRequested()) return 0;
  for (int tries = 0; !m_pQueueThread->Ready() && tries < kReadyTries; ++tries) Sleep(kReadyPauseMs);
  if (!m_pQueueThread->Ready()) Log("SendCommandEx failed - thread is busy.", CDiagnostics::LOG_ERRORS);
  m_chRequestPrefix = prefix;
  const int result =
      PT95::CAlgorithm::SendCommandEx(command, target, popTag, code, pushTag, node, seconds, wait, 0, nullptr, overallMs);
  // The prefix holds for one request; left set, it would address a later request that is meant to
  // go out plain.
  m_chRequestPrefix = 0;
  return result;
}

int CAlgorithm::UploadRequest(const char* command, const char* target, const char* popTag, const char* pushTag,
                              TWTerminal::CXMLSmartNode* node, int secondsBetweenChars, int wait, DWORD overallMs) {
  return SendCommandEx(command, im::kInstrumentPrefix, target, popTag, kResultReply, pushTag, node, secondsBetweenChars,
                       wait, overallMs);
}

int CAlgorithm::GetReportResult() {
  tw::os::CriticalSectionLock hold(m_reportLock);
  return m_nReportResult;
}

TWTerminal::CXMLNode* CAlgorithm::ReplyNode(int index) {
  if (!m_pParser || index < 0 || index >= m_pParser->GetTopLevelNodeCount()) return nullptr;
  return m_pParser->GetTopLevelNode(index);
}

// Gives the first top-level element of that name, or null. Nodes that are not elements fail the
// cast and are skipped, and nested elements are not searched.
TWTerminal::CXMLElement* CAlgorithm::ReplyElement(const char* name) {
  for (int i = 0; m_pParser && i < m_pParser->GetTopLevelNodeCount(); ++i) {
    auto* element = dynamic_cast<TWTerminal::CXMLElement*>(m_pParser->GetTopLevelNode(i));
    if (element && element->GetName() == name) return element;
  }
  return nullptr;
}

// A cancel counts only while a connect runs, so one left over from an ended connect does not block
// later requests. Shutting down counts at any time.
bool CAlgorithm::StopRequested() const { return m_bShuttingDown || (IsConnectRunning() && ImConnectCancelled()); }

// The return value tells whether the search ran, not whether the text came: a search that runs out
// of time returns true with *found false. Early exits leave *found false as well.
bool CAlgorithm::FindText(const char* target, int ms, int limit, const char* semaphoreFailure, const char* send,
                          std::string* collected, bool* found) {
  if (found) *found = false;
  if (!m_pQueueThread || !m_pLink) return false;
  m_pQueueThread->Ready();
  // The count starts at 0, so the wait below blocks until the search task releases it.
  HANDLE done = CreateSemaphore(nullptr, 0, 1, nullptr);
  if (!done) {
    CDiagnostics::LogError(semaphoreFailure, GetLastError(), CDiagnostics::LOG_ERRORS);
    return false;
  }
  // The wait ends at the text, at the time given or at Abort (which ends the task).
  if (!m_pQueueThread->BeginTaskFindText(target, static_cast<unsigned long>(ms), done, limit,
                                         static_cast<DWORD>(ms > 0 ? ms : 1))) {
    // With no task begun, the endless wait below must not be reached.
    CloseHandle(done);
    return false;
  }
  // A close or a cancel that came before the task began has not ended it:
  // while the window thread waits for this one, no timer of the task runs.
  if (StopRequested()) m_pQueueThread->EndAllParsing();
  // The search is already running when the text goes out, so a quick answer is not missed.
  // Flushing first keeps older characters from being taken for the answer.
  if (send) {
    m_pLink->FlushComReceiveBuffer();
    m_pLink->SendString(send, 0);
  }
  // There is no time limit here: the wait relies on the task ending by itself or through
  // EndAllParsing. Code that cancels must make that call, or this thread stays blocked.
  WaitForSingleObject(done, INFINITE);
  CloseHandle(done);
  if (found) *found = m_pQueueThread->FoundSearchTarget() != 0;
  if (collected) *collected = m_textCollectionQueue.Contents().str();
  return true;
}

// The outcome is dropped on purpose of the signature: text that never comes costs the given time
// and is not reported to the caller.
void CAlgorithm::EatString(const char* text, int ms) {
  FindText(text, ms, 0, "CreateSemaphore failed in CAlgorithm::EatString.", nullptr, nullptr, nullptr);
}

void CAlgorithm::WaitForModemPrompt(int ms) {
  const std::string prompt = GetModemPrompt();
  if (!prompt.empty()) {
    EatString(prompt.c_str(), ms);
    return;
  }
  // Without a known prompt the whole time is slept, so the modem still gets the pause the caller
  // planned.
  Log("WARNING: don't know local modem type or prompt. Try connecting.", CDiagnostics::LOG_WARNINGS);
  Sleep(static_cast<DWORD>(ms));
}

// Takes up to about 1.1 seconds for a failed try: 100 ms in LineReset and 1000 ms for the answer.
// An answer ends the wait sooner.
int CAlgorithm::TryCommand4baud(const char* command, const char* answer) {
  LineReset();
  bool found = false;
  FindText(answer, 1000, 0, "CreateSemaphore failed in CAlgorithm::TryCommand4baud.", command, nullptr, &found);
  return found ? 1 : 0;
}

void CAlgorithm::LineReset() {
  if (!m_pLink) return;
  m_pLink->SendChar(im::kEscape);
  m_pLink->SendString(im::kLineEnd, 0);
  Sleep(100);
}

// Failures are told in the log or status only, as nothing is returned. The stop flag is passed by
// reference so that each test sees its current value.
void CAlgorithm::WakeUpCall(const std::atomic<int>& stop) {
  LineReset();
  if (stop) return;
  switch (m_nLocalModemType) {
    case kModemSim:
      m_pLink->SendString(im::kLineEnd, 0);
      WaitForModemPrompt(500);
      m_pLink->SendString(im::kPowerOn, 0);
      Sleep(2000);
      WaitForModemPrompt(3000);
      break;
    // No prompt is looked for here, so the time is fixed: 500 and 5000 ms after the 100 ms of
    // LineReset, 5.6 seconds together.
    case kModemImmConfig1:
      m_pLink->SendString(im::kLineEnd, 0);
      Sleep(500);
      m_pLink->SendString(im::kPowerOn, 0);
      Sleep(5000);
      break;
    case kModemImmConfig2: {
      EatString(im::kExecuted, 100);
      if (stop) return;
      WaitForModemPrompt(100);
      if (stop) return;
      SetStatus("Capturing the line");
      int result = SendCommandEx(im::kCaptureLine, 0, im::kExecuted, im::kTagNotUsed, kResultReply, nullptr, nullptr,
                                 1000, 1);
      // A cancel also makes the request return 0, so stop is tested before the result; otherwise a
      // cancel would be logged as a failure.
      if (stop) return;
      if (!result) {
        Log("WakeUpCall() failed.  Failed to send FCL command.", CDiagnostics::LOG_ERRORS);
        return;
      }
      SetStatus("Sending wakeup tone");
      // This request is matched on kExecuting, where the capture above waits for kExecuted; the
      // prompt is then awaited separately.
      result = SendCommandEx(im::kWakeupTone, 0, im::kExecuting, im::kTagNotUsed, kResultReply, nullptr, nullptr, 0, 1);
      if (stop) return;
      if (!result) {
        Log("Connect failed - can't send SendWakeupTone.", CDiagnostics::LOG_ERRORS);
        return;
      }
      WaitForModemPrompt(100);
      break;
    }
    default:
      Log("WARNING: Can't wake up instrument - local modem type unknown.  Try connecting.", CDiagnostics::LOG_WARNINGS);
      break;
  }
}

// ---- the addressed commands

void CAlgorithm::OnImSendStop() { SendCommand(im::InstrumentStop(IdInUse()).c_str()); }

int CAlgorithm::ClockCommandLength() const { return im::kDateTimeCommandLength; }

std::string CAlgorithm::ClockCommandText(const std::tm& parts) const { return im::DateTimeCommand(IdInUse(), parts); }

// The ID is already part of the text, and it goes straight to the link, so m_chRequestPrefix plays
// no part.
void CAlgorithm::SendConfigurationDataRequest() {
  m_pLink->SendString(im::InstrumentConfigurationData(IdInUse()).c_str(), kGetCDPauseMs);
}

int CAlgorithm::WriteInstrumentStateBlock_GetCD_TheHardWay(TWTerminal::CPortalkArchive& archive) {
  // Takes the modem's executed tag and prompt off the line, for up to 100 ms each, before the base
  // class asks for the configuration.
  if (m_nLocalModemType == kModemImmConfig2) {
    EatString(im::kExecuted, 100);
    WaitForModemPrompt(100);
  }
  return PT95::CAlgorithm::WriteInstrumentStateBlock_GetCD_TheHardWay(archive);
}

// ---- Abort, Configure, Upload, the commands' enabling

void CAlgorithm::CancelImConnect() {
  // Set before the waits are ended, so that the released connect thread finds the cancel instead
  // of going on to its next step.
  m_nConnectCancel = -1;
  // What the connect thread waits for ends now, not at its time.
  if (m_pQueueThread) m_pQueueThread->EndAllParsing();
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
}

// Ends one activity, chosen in this order: a running connect, a script, and otherwise the upload.
// The last branch also runs when nothing is uploading; the flags it leaves are cleared by
// OnImUpload.
void CAlgorithm::OnAbort() {
  if (IsConnectRunning()) {
    CancelImConnect();
    return;
  }
  if (m_nBusyFlags & kBusyScript) {
    m_sendScript.Abort();
  } else {
    m_uploadParameters.m_bAbort = 1;
    m_bUploadCancel = 1;
    if (m_pLink) {
      m_pLink->SendChar(im::kEscape);
      m_pLink->SendString(im::kLineEnd, 0);
    }
    PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
  }
  // A request or text wait is released at once.
  if (m_pQueueThread) m_pQueueThread->EndAllParsing();
  m_nBusyFlags = 0;
}

void CAlgorithm::OnImConfigure() {
  SetStatus("");
  try {
    CConfigureSerialPort dialog(PT95::GetMainFrame());
    // The dialog works on copies, so closing it without OK leaves the settings unchanged.
    dialog.m_nBaudRate = m_nBaudRate;
    dialog.m_nPort = m_nPort;
    dialog.m_bUseFixedID = m_bUseFixedID;
    dialog.m_nFixedID = m_nFixedID;
    if (dialog.DoModal() == IDOK) {
      CWaitCursor wait;
      m_bUseFixedID = dialog.m_bUseFixedID;
      TWTerminal::CCommandView* view = CommandView();
      if (m_bUseFixedID) {
        m_nFixedID = dialog.m_nFixedID;
        m_bHaveFixedID = 1;
        if (view) view->SetID(m_nFixedID);
      } else if (view) {
        // With the fixed ID switched off, the view goes back to the detected ID, and a number
        // edited in the dialog is not taken over.
        view->SetID(m_nDetectedID);
      }
      TWTerminal::WriteStringToIniFile(TWTerminal::KEY_USE_FIXED_ID, std::to_string(m_bUseFixedID.load()).c_str());
      // The fixed ID is stored even while unused: with 7 set earlier and the use switched off, the
      // file gets use 0 and ID 7, so 7 is offered again later.
      if (m_bHaveFixedID)
        TWTerminal::WriteStringToIniFile(TWTerminal::KEY_FIXED_ID, std::to_string(m_nFixedID.load()).c_str());
      m_bUnloadOnClose = 0;
      TakePortSettings(dialog.m_nBaudRate, dialog.m_nPort);
    }
  } catch (...) {
    Log("CAlgorithm::OnSerialPortConfigure() caught a ... exception.", CDiagnostics::LOG_ERRORS);
  }
  // Reached after OK, Cancel and an exception alike.
  m_bNotConfiguredAtStartup = 0;
}

void CAlgorithm::OnImUpload() {
  if (!IsImIdle() || m_bShuttingDown) return;
  // Disposes of the previous upload's thread object, which stays in place after its thread has
  // ended.
  StopImUploadThread();
  m_uploadParameters.Initialize(nullptr);
  // Both flags may still be set from an earlier abort and would end the new upload, so they are
  // cleared after the old thread is stopped and before the new one starts.
  m_uploadParameters.m_bAbort = 0;
  m_bUploadCancel = 0;
  m_pImUploadThread = std::make_unique<CUploadThread>(*this, &m_uploadParameters);
  if (!m_pImUploadThread->StartThread()) {
    CDiagnostics::LogError("Failed to start the upload thread.", GetLastError(), CDiagnostics::LOG_ERRORS);
    m_pImUploadThread.reset();
    SetStatus("Failed to start upload.");
  }
}

// Used before a new upload, in Cleanup and in the destructor; without a thread object it does
// nothing. The flags are set before the parsing is ended, so the released thread sees the abort.
void CAlgorithm::StopImUploadThread() {
  if (!m_pImUploadThread) return;
  if (m_pImUploadThread->IsThreadRunning()) {
    m_uploadParameters.m_bAbort = 1;
    m_bUploadCancel = 1;
    if (m_pQueueThread) m_pQueueThread->EndAllParsing();
    // The thread may be sending to this window: its messages are handled meanwhile.
    m_pImUploadThread->WaitForThread();
  }
  m_pImUploadThread.reset();
}

// Returns 1 when the user chose to upload and 0 otherwise. The sheet edits copies, so a cancelled
// one changes neither the parameters nor the stored header form.
LRESULT CAlgorithm::OnUploadOptions(WPARAM, LPARAM) {
  CV2004::SHeaderForm form = PT95::GetHeaderForm();
  TWTerminal::CUploadParameters parameters = m_uploadParameters;
  SetStatus("");
  const int result = PT95::ShowUploadOptions(parameters, form, this, true, true);
  if (result != static_cast<int>(PT95::IDC_SHEET_UPLOAD)) return 0;
  PT95::GetHeaderForm() = form;
  PT95::WriteToIniFile(PT95::GetHeaderForm());
  m_uploadParameters = parameters;
  return 1;
}

void CAlgorithm::OnUpdateImConnect(CCmdUI* cmdUI) { cmdUI->Enable(IsImIdle() && m_pLink && !IsConnected()); }
void CAlgorithm::OnUpdateImDisconnect(CCmdUI* cmdUI) { cmdUI->Enable(IsImIdle() && IsConnected()); }
void CAlgorithm::OnUpdateImConfigure(CCmdUI* cmdUI) { cmdUI->Enable(m_pLink && IsImIdle()); }
void CAlgorithm::OnUpdateImIdle(CCmdUI* cmdUI) { cmdUI->Enable(IsImIdle()); }
// Upload requests carry the instrument's ID, so the command stays disabled until an ID is
// available.
void CAlgorithm::OnUpdateImUpload(CCmdUI* cmdUI) { cmdUI->Enable(IsImIdle() && m_pLink && IdAvailable()); }
void CAlgorithm::OnUpdateImSendStop(CCmdUI* cmdUI) { cmdUI->Enable(IsImIdle() && m_pLink && IdAvailable()); }
void CAlgorithm::OnUpdateImSendScript(CCmdUI* cmdUI) { cmdUI->Enable(!!m_sendScript && IsImIdle()); }

LRESULT CAlgorithm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CANCEL_CONNECT:
      // The message can arrive after the connect has ended; it is then dropped without setting the
      // cancel flag.
      if (IsConnectRunning()) CancelImConnect();
      return 0;
    case PT95::WM_UPLOAD_WAKE_UP:
    case PT95::WM_UPLOAD_72PLUS_DIALOG:
    // These three messages are answered with 0 here, so the base class does not act on them.
    case PT95::WM_NOTHING_TO_DO:
      return 0;
    default:
      break;
  }
  return PT95::CAlgorithm::WindowProc(message, wParam, lParam);
}

}  // namespace pt66im
