/*
 * Arms the firing controller from a worker thread, first preparing the CTD in the configurations
 * that call for it. ThreadFunction picks a sequence by configuration type; the sequences share one
 * serial port, so each connect step switches the controller's target and line settings, and
 * whatever is sent next goes to the device connected last. A sequence returns at the first step
 * that fails, and only SendArmCommand marks the instrument as armed. Messages to the user go
 * through the controller's window, and every sequence returns to ThreadFunction, which announces
 * the end.
 */
#include "terminals/autofire/Arm.h"

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Waits.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/GetPrompt.h"
#include "terminals/autofire/Messages.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {
constexpr int kPauseMs = 20;
constexpr DWORD kWakeMs = 300;
constexpr int kWakeTries = 10;
constexpr DWORD kDsIdleMs = 7000;
constexpr DWORD kAcknowledgeMs = 3000;
constexpr UINT kInformationIcon = 0x40;
}  // namespace

int CArm::Type() const { return m_pController->ConfigurationType(); }

// SendMessage returns only after the window has handled the message, which keeps the text's
// pointer valid; a posted message would outlive the string.
void CArm::Box(const std::string& text) {
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_SHOW_MESSAGE, kInformationIcon,
                reinterpret_cast<LPARAM>(text.c_str()));
}

void CArm::NotResponding() { ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0); }

// Without a progress window the text is simply dropped.
void CArm::Status(const std::string& text) {
  if (CWorkerThreadGUI* gui = CurrentWorkerThreadGUI())
    ::SendMessage(gui->GetSafeHwnd(), WM_PTAF_WORKER_STATUS, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The pause follows each character, so the five characters of "arm" with CR LF take at least 100
// ms.
int CArm::Send(const char* text) { return m_pController->SendCommand(text, kPauseMs); }

// Looks at whatever reply was saved last, so it has to follow the ds command directly, before
// another command replaces the text.
bool CArm::Moored() {
  const std::string reply = m_ReplyQueue.Contents().str();
  if (reply.find("mode = moored") == std::string::npos && reply.find("mode = MOORED") == std::string::npos) return false;
  Box("The instrument is in moored mode.  Upload all data, set it to profile mode, and try again.");
  return true;
}

// The caller must have begun the prompt search and reads its result afterwards. A silent device
// gets one CR LF and then ten more, 300 ms apart, which takes a little over 3 seconds.
void CArm::CallUntilPrompt() {
  // Each pause ends early when the prompt comes.
  Send("\r\n");
  WaitForSingleObject(m_pPromptWatcher->Event(), kWakeMs);
  for (int i = 0; i < kWakeTries && !m_pPromptWatcher->Found(); ++i) {
    WaitForSingleObject(m_pPromptWatcher->Event(), kWakeMs);
    // Tested again after the wait, so that a device that has just answered is not sent another CR
    // LF.
    if (m_pPromptWatcher->Found()) break;
    Send("\r\n");
  }
}

// Reopens the port each time, even when the line settings already match. Without settings the
// current line is kept. Returns 1 only when the watcher found its answer.
int CArm::ConnectToCTD(bool alsoAnyLine) {
  m_pController->SetTarget(kTargetCtd);
  m_pPromptWatcher->BeginSearch(alsoAnyLine);
  const CSettings* s = m_pController->Settings();
  if (s) m_pController->SetLine(s->m_BaudRate, s->m_DataBits, static_cast<char>(s->m_Parity), 0);
  const bool opened = m_pController->Reopen(1) != 0;
  if (!opened) {
    Box("Failed - see error log.");
  } else {
    CallUntilPrompt();
  }
  const bool found = m_pPromptWatcher->Found();
  m_pPromptWatcher->EndSearch();
  // Only for a port that did open; a failed opening has already been told.
  if (opened && !found) Box("The CTD is not responding - try reconnecting.");
  return found ? 1 : 0;
}

int CArm::ConnectToFiringController() {
  m_pController->SetTarget(kTargetFiringController);
  m_pPromptWatcher->BeginSearch(false);
  const CSettings* s = m_pController->Settings();
  // The line for every firing controller except the Holdfast, which talks at the configured
  // settings with DTR 0.
  int baud = 4800, dataBits = 7, dtr = 1;
  char parity = 'E';
  if (s && IsHoldfast(s->m_ConfigurationType)) {
    baud = s->m_BaudRate;
    dataBits = s->m_DataBits;
    parity = static_cast<char>(s->m_Parity);
    dtr = 0;
  }
  // A port already open on exactly this line is kept. After a CTD the DTR value alone differs, 0
  // against 1, so the port is reopened, except for a Holdfast whose line is the same.
  bool usable = m_pController->IsPortOpen() && m_pController->BaudRate() == baud && m_pController->Parity() == parity &&
                m_pController->DataBits() == dataBits && m_pController->Dtr() == dtr;
  if (!usable) {
    m_pController->SetLine(baud, dataBits, parity, dtr);
    usable = m_pController->Reopen(0) != 0;
    if (!usable) Box("Failed - see error log.");
  }
  if (usable) CallUntilPrompt();
  const bool found = m_pPromptWatcher->Found();
  m_pPromptWatcher->EndSearch();
  if (usable && !found) Box("The firing controller is not responding - try reconnecting.");
  return found ? 1 : 0;
}

int CArm::SendArmCommand() {
  CDiagnostics::Log("Sending the ARM command.", CDiagnostics::LOG_INFORMATION);
  // Emptied before the capture starts, so that older text containing "arm" cannot pass for the
  // echo. Capture and search both begin before the command is sent, so an immediate answer is not
  // missed.
  m_ReplyQueue.Cleanup();
  m_bCapture = true;
  m_pPromptWatcher->BeginSearch(false);
  const bool sent = Send("arm\r\n") != 0;
  if (!sent) {
    m_bCapture = false;
    m_pPromptWatcher->EndSearch();
    Box("Arm failed - try reconnecting.");
    return 0;
  }
  // The prompt, or at least the command's echo, says the controller took it.
  const HANDLE handles[2] = {m_pPromptWatcher->Event(), m_pController->CancelEvent()};
  // With both events set the lower index is reported, so a prompt wins over a Cancel.
  const DWORD result = WaitForMultipleObjects(2, handles, FALSE, kAcknowledgeMs);
  m_bCapture = false;
  const bool acknowledged =
      result == WAIT_OBJECT_0 || m_pPromptWatcher->Found() || m_ReplyQueue.Contents().str().find("arm") != std::string::npos;
  m_pPromptWatcher->EndSearch();
  // Tested before the acknowledgement, because a controller that refuses the command may still
  // echo it and give its prompt.
  if (const std::string refusal = RefusalInReply(); !refusal.empty()) {
    const std::string text = tw::os::CrtFormat("Arming the %s failed at 'arm': the %s answered '%s'.",
                                               GetDeviceName(Type(), 2).c_str(), GetDeviceName(Type(), 2).c_str(),
                                               refusal.c_str());
    CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
    Box(text);
    return 0;
  }
  // A Cancel counts only while there is no acknowledgement. If the echo had already arrived, the
  // controller has the command and the result is armed.
  if (!acknowledged && result == WAIT_OBJECT_0 + 1) {
    // The user's Cancel: ended quietly, like the other workers; nothing counts as armed.
    m_bCancelled = true;
    CDiagnostics::Log("Cancelled.", CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  if (!acknowledged) {
    const std::string device = GetDeviceName(Type(), 2);
    const std::string text = tw::os::CrtFormat(
        "The %s did not acknowledge the ARM command. Check that it is armed before deployment.", device.c_str());
    CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
    Box(text);
    return 0;
  }
  m_bArmed = true;
  return 1;
}

void CArm::ArmWith69() {
  Status("Arming the TWL 69");
  if (!ConnectToCTD(false)) return;
  // The result is not tested; the ds command that follows decides whether the CTD answers.
  m_pController->WakeUpInstrument(false);
  if (m_bCancelled) return;
  if (!SendCommandAndSaveReply("ds\r\n", kDsIdleMs)) {
    // A cancelled command also fails, and then the user is not told that the instrument is silent.
    if (!m_bCancelled) NotResponding();
    return;
  }
  if (Moored()) return;
  Send("QS\r\n");
  if (!m_pController->CheckRealTimeBaudRate()) return;
  if (!ConnectToFiringController()) return;
  SendArmCommand();
}

void CArm::ArmWith69plus(bool secondVersion) {
  Status(secondVersion ? "Arming the TWL 69plusV2" : "Arming the TWL 69plus");
  if (!ConnectToCTD(false)) return;
  if (!SendCommandAndSaveReply("ds\r\n", kDsIdleMs)) {
    if (!m_bCancelled) NotResponding();
    return;
  }
  if (Moored()) return;
  // Its answer awaited: a CTD that refuses the format is not ready for the cast.
  if (!SendCommandAndSaveReply("outputformat=4\r\n", kDsIdleMs)) {
    if (!m_bCancelled) Box("Failed - try reconnecting.");
    return;
  }
  if (const std::string refusal = RefusalInReply(); !refusal.empty()) {
    const std::string ctd = GetDeviceName(Type(), 1);
    const std::string text = tw::os::CrtFormat("Arming the %s failed at 'outputformat=4': the %s answered '%s'.",
                                               ctd.c_str(), ctd.c_str(), refusal.c_str());
    CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
    Box(text);
    return;
  }
  Send("QS\r\n");
  if (!m_pController->CheckRealTimeBaudRate()) return;
  if (!ConnectToFiringController()) return;
  SendArmCommand();
}

void CArm::ArmWith72() {
  const CSettings* s = m_pController->Settings();
  // Bottle closure option 2 goes straight to the firing controller, as does a configuration
  // without settings.
  if (s && s->m_BottleClosureOption != 2) {
    if (!ConnectToCTD(false)) return;
    if (!m_pController->CheckRealTimeBaudRate()) return;
  }
  if (ConnectToFiringController()) SendArmCommand();
}

void CArm::ArmWith72plus() {
  Status("Arming the TWL 72plus");
  if (!ConnectToCTD(false)) return;
  // An answer does not end the loop, and silence on the first two calls is tolerated; the third
  // call has to succeed. Silence, answer, answer goes on, while answer, answer, silence stops.
  for (int call = 0; call < 3; ++call) {
    if (m_pController->WakeUpInstrument(false)) continue;
    if (m_bCancelled) return;
    if (call == 2) {
      NotResponding();
      return;
    }
  }
  if (!Send("SetOutputFormat=1\r\n")) {
    if (!m_bCancelled) Box("Failed - try reconnecting.");
    return;
  }
  Send("QS\r\n");
  if (!ConnectToFiringController()) return;
  SendArmCommand();
}

int CArm::Initialize91() {
  Status("Arming the TWL 91");
  Sleep(100);
  // Order matters: sampling is stopped, the settings are sent, then it is started again. Replies
  // are not examined, so a failure here means that the text could not be sent; the pauses alone
  // add up to 1.6 seconds.
  for (const char* command : {"stop\r\n", "outputformat=7\r\n", "autorun=y\r\n", "navg=16\r\n", "start\r\n"}) {
    if (!Send(command)) {
      Box("Failed to initialize the TWL 91 - try reconnecting.");
      return 0;
    }
    Sleep(kWakeMs);
  }
  return m_pController->CheckRealTimeBaudRate() ? 1 : 0;
}

// Visits the firing controller twice: first to power the TWL 91 with pon, without which it could
// not answer, and again to arm once the CTD is set up. The CTD connection accepts any reply line,
// not just the prompt.
void CArm::ArmWith91() {
  if (!ConnectToFiringController()) {
    NotResponding();
    return;
  }
  if (!Send("pon\r\n")) {
    CDiagnostics::Log("Arm failed to power on the TWL 91.", CDiagnostics::LOG_ERRORS);
    Box("Arm failed - see error log.");
    ConnectToFiringController();
    return;
  }
  if (!ConnectToCTD(true)) return;
  if (!Initialize91()) return;
  if (!ConnectToFiringController()) return;
  SendArmCommand();
}

DWORD CArm::ThreadFunction() {
  // A Cancel left over from an earlier command would otherwise end the first wait.
  if (HANDLE cancel = m_pController->CancelEvent()) ResetEvent(cancel);
  m_pController->SetBusy(true);
  m_bTakesCharacters = true;
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_REFRESH_CONTROLS, 0, 0);
  const int type = Type();
  static const char* const kTexts[] = {"Arming the AFM", "Arming the TWL 96", "Arming the Holdfast"};
  // The index is clamped to the three texts, so a sampler of -1 uses the first. Most sequences
  // soon replace it with a text of their own.
  Status(kTexts[std::min(std::max(ConfigurationTypeOf(type).sampler, 0), 2)]);
  bool withCtd = true;
  switch (type) {
    case kHoldfast2plus:
    case kAFMNoCTD:
    case kSipperNoCTD:
      withCtd = false;
      if (ConnectToFiringController()) SendArmCommand();
      break;
    case kAFM69:
    case kSipper69: ArmWith69(); break;
    case kAFM69plus:
    case kSipper69plus: ArmWith69plus(false); break;
    case kAFM69plusV2:
    case kSipper69plusV2: ArmWith69plus(true); break;
    case kAFM72:
    case kSipper72: ArmWith72(); break;
    case kAFM91:
    case kSipper91: ArmWith91(); break;
    // Takes the 72plus configurations and any type not listed above.
    default: ArmWith72plus(); break;
  }
  if (withCtd) {
    // Sent even after a sequence that gave up early, to whichever device the line was left on.
    // Characters are still taken during the pause, so the answer reaches this worker before it is
    // declared finished.
    Send("\r\n");
    Sleep(kWakeMs);
  }
  m_bTakesCharacters = false;
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_ARMING_ENDED, 0, 0);
  return 0;
}

}  // namespace ptaf
