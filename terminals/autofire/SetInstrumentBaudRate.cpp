/*
 * A worker thread moves the instrument and then the terminal's port to a new baud rate. It first
 * wakes the instrument and requires a prompt at the old rate, then Change picks one dialogue by
 * configuration type. Each dialogue sends its command at the old rate and reaches Switch only once
 * its own test has passed, so a refused command leaves the port where it was. The outcome gathers
 * in m_bChanged, which goes to the controller window in the closing message. Replies are read
 * through the shared capture flag and reply queue, so a dialogue that checks text calls Clear
 * before it sends.
 */
#include "terminals/autofire/SetInstrumentBaudRate.h"

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr int kPauseMs = 20;
constexpr const char* kWakeUp = "\x1b\r\n";
constexpr const char* kFailed = "Failed to set the baud rate.  Try reconnecting.";

}  // namespace

// The codes do not follow the order of the rates and differ from those of the TWL 72: 4800 is 6
// here but 4 there, so the two tables cannot be merged.
int CSetInstrumentBaudRate::Twl69BaudCode(int baud) {
  switch (baud) {
    case 600: return 1;
    case 1200: return 2;
    case 9600: return 3;
    case 19200: return 4;
    case 38400: return 5;
    case 4800: return 6;
    default: return 0;
  }
}

int CSetInstrumentBaudRate::Twl72BaudCode(int baud) {
  switch (baud) {
    case 600: return 1;
    case 1200: return 2;
    case 9600: return 3;
    case 4800: return 4;
    default: return 0;
  }
}

void CSetInstrumentBaudRate::Failed() {
  CDiagnostics::Log(kFailed, CDiagnostics::LOG_ERRORS);
  ShowInformation(kFailed);
}

void CSetInstrumentBaudRate::Clear() {
  // Capture stays off while both stores are emptied, so that no late character of an earlier reply
  // slips into the queue and satisfies the next ReplyHas. Callers have to turn capture off again
  // themselves.
  m_bCapture = false;
  m_ReplyQueue.Cleanup();
  m_pController->ClearReceiveBuffer();
  m_bCapture = true;
}

void CSetInstrumentBaudRate::Switch() { m_pController->ChangeBaudRate(m_NewBaudRate); }

void CSetInstrumentBaudRate::Finish() {
  // A missing prompt is only logged; it does not turn a change that was made into a failed one.
  if (!SendCommandAndSaveReply("\r\n", 1000, 1000))
    CDiagnostics::Log(tw::os::CrtFormat("No prompt at %d baud after the baud rate was changed.", m_NewBaudRate).c_str(),
                      CDiagnostics::LOG_ERRORS);
}

bool CSetInstrumentBaudRate::ReplyHas(const std::string& text) {
  return m_ReplyQueue.Contents().str().find(text) != std::string::npos;
}

// The Holdfast, the TWL 69plus and the TWL 91: "Baud=%d".
bool CSetInstrumentBaudRate::SendSimple(bool checkReply, bool finishBeforeStore) {
  Clear();
  const std::string command = tw::os::CrtFormat("Baud=%d\r\n", m_NewBaudRate);
  const bool sent = m_pController->SendString(command.c_str(), kPauseMs) != 0;
  Sleep(2000);
  // Without checkReply, a command that left the port counts as accepted.
  if (!sent || (checkReply && !ReplyHas("changing baud rate to"))) {
    m_bCapture = false;
    Failed();
    return false;
  }
  m_bCapture = false;
  Switch();
  if (finishBeforeStore) Finish();
  return true;
}

// The TWL 69 ("SB%d") and the TWL 72 ("SR%d").
bool CSetInstrumentBaudRate::ChangeWithCode(const char* format, int code, DWORD pauseMs, bool wakeAfterSwitch) {
  // The format must hold exactly one %d: code 3 with "SB%d\r\n" sends "SB3". No reply is read
  // here, so success means that the command was sent.
  const std::string command = tw::os::CrtFormat(format, code);
  const bool sent = m_pController->SendString(command.c_str(), kPauseMs) != 0;
  Sleep(pauseMs);
  if (!sent) {
    Failed();
    return false;
  }
  Switch();
  if (wakeAfterSwitch) {
    m_pController->SendString(kWakeUp, kPauseMs);
    Sleep(100);
  }
  return true;
}

// The TWL 69plus V2: the command, then the same at the new rate to confirm it.
bool CSetInstrumentBaudRate::ChangeConfirmedAtNewRate() {
  const std::string command = tw::os::CrtFormat("BaudRate=%d\r\n", m_NewBaudRate);
  Clear();
  bool sent = m_pController->SendString(command.c_str(), kPauseMs) != 0;
  Sleep(2000);
  // The rate is part of the expected text, so a reply naming another rate fails, and the port has
  // not been switched yet.
  if (!sent || !ReplyHas(tw::os::CrtFormat("repeat the command at %d baud to confirm", m_NewBaudRate))) {
    m_bCapture = false;
    Failed();
    return false;
  }
  Switch();
  // The first reply must be gone before the command is repeated at the new rate.
  Clear();
  sent = m_pController->SendString(command.c_str(), kPauseMs) != 0;
  Sleep(1000);
  m_bCapture = false;
  // Past the switch a failure leaves the port at the new rate and the settings at the old one.
  if (!sent || !ReplyHas("baud rate command is confirmed")) {
    Failed();
    return false;
  }
  return true;
}

// The TWL 72plus: "SetBaudConsole=%d" twice at the old rate.
bool CSetInstrumentBaudRate::ChangeTwice() {
  const std::string command = tw::os::CrtFormat("SetBaudConsole=%d\r\n", m_NewBaudRate);
  Clear();
  if (!SendCommandAndSaveReply(command.c_str(), 2000, 2000)) {
    Failed();
    return false;
  }
  Clear();
  // The second sending awaits no prompt, because the port changes rate shortly afterwards.
  const bool sent = m_pController->SendString(command.c_str(), kPauseMs) != 0;
  Sleep(100);
  m_bCapture = false;
  if (!sent) {
    Failed();
    return false;
  }
  Switch();
  return true;
}

bool CSetInstrumentBaudRate::Change(int type) {
  switch (type) {
    case kHoldfast2plus: return SendSimple(false, false);
    case kAFM69:
    case kSipper69: {
      const int code = Twl69BaudCode(m_NewBaudRate);
      if (!code) {
        ShowInformation("Unsupported baud baud rate. Please select 600, 1200, 4800, 9600, 19200, or 38400.");
        return false;
      }
      return ChangeWithCode("SB%d\r\n", code, 2000, false);
    }
    case kAFM69plus:
    case kSipper69plus: return SendSimple(true, false);
    case kAFM72:
    case kSipper72: {
      const int code = Twl72BaudCode(m_NewBaudRate);
      if (!code) {
        ShowInformation("Invalid baud rate.  Please select 600, 1200, 4800, or 9600.");
        return false;
      }
      return ChangeWithCode("SR%d\r\n", code, 3000, true);
    }
    case kAFM91:
    // The TWL 91 runs Finish inside its own routine; ThreadFunction skips it for that type, so the
    // prompt is awaited once.
    case kSipper91: return SendSimple(false, true);
    case kAFM69plusV2:
    case kSipper69plusV2: return ChangeConfirmedAtNewRate();
    case kAFM72plus:
    case kSipper72plus: return ChangeTwice();
    default: return false;  // no CTD: nothing to change
  }
}

DWORD CSetInstrumentBaudRate::ThreadFunction() {
  const HWND controller = m_pController->GetSafeHwnd();
  ::SendMessage(controller, WM_PTAF_SET_BAUD_STATE, 1, 1);
  m_bTakesCharacters = true;
  const int type = m_pController->ConfigurationType();
  m_pController->SendString(kWakeUp, kPauseMs);
  Sleep(250);
  if (!SendCommandAndSaveReply("\r\n", 5000, 5000)) {
    if (!m_bCancelled) TellNotResponding();
  } else if (Change(type)) {
    // Switch reports nothing, so the port itself is asked whether it is open and at the new rate.
    m_bChanged = m_pController->IsPortOpen() && m_pController->BaudRate() == m_NewBaudRate;
    if (!IsTwl91(type)) Finish();
  }
  m_bCapture = false;
  m_bTakesCharacters = false;
  ::SendMessage(controller, WM_PTAF_SET_BAUD_STATE, m_bChanged ? 1 : 0, 0);
  return 0;
}

}  // namespace ptaf
