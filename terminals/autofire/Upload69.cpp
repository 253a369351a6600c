/*
 * Prepares and requests TWL 69 uploads. InitializeUpload checks the rates and the configuration
 * file and stores what BuildUploadCommand needs, so it has to succeed before a block is requested.
 * The switching class sends the command at the deployment's rate, receives the reply at the upload
 * rate and then sets the line back. Its receive loop ends on the prompt, a cancel, a failed wait
 * or a line gone silent.
 */
#include "terminals/autofire/Upload69.h"

#include <cctype>
#include <filesystem>

#include "platform/config/69OxbowCTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/Messages.h"
#include "terminals/autofire/SetInstrumentBaudRate.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;
using tw::os::CrtFormat;

namespace {

constexpr int kSwitchedCommandPauseMs = 100;
constexpr DWORD kLineFeedPauseMs = 30;
// Limits silence, not the length of a block: reception goes on while the queue keeps growing from
// one period to the next.
constexpr DWORD kQuietPeriodMs = 1500;
constexpr UINT kStopIcon = 0x10;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

void TraceClass(const char* name, const CSettings* s) {
  // Missing settings count as equal. Constructing a CUpload69_BaudSwitch traces twice, first under
  // the base class's name.
  const bool equal = !s || s->m_BaudRate == s->m_UploadBaudRate;
  OutputDebugString(CrtFormat("%s: baud rate and upload baud rate %s.\n", name, equal ? "equal" : "differ").c_str());
}

}  // namespace

int BaudRateCode(int baud) { return CSetInstrumentBaudRate::Twl69BaudCode(baud); }

CUpload69::CUpload69(const CSettings* settings) : CUploadCTD_scans(settings) { TraceClass("CUpload69", settings); }

CUpload69_BaudSwitch::CUpload69_BaudSwitch(const CSettings* settings) : CUpload69(settings) {
  TraceClass("CUpload69_BaudSwitch", settings);
}

// Each refusal shows a box and returns 0. Missing settings make both rates 0, which has no digit,
// so they are refused by the rate check.
int CUpload69::InitializeUpload() {
  const CSettings* s = m_pSettings.get();
  baudRate = s ? s->m_BaudRate : 0;
  uploadBaudRate = s ? s->m_UploadBaudRate : 0;
  baudCode = BaudRateCode(baudRate);
  uploadBaudCode = BaudRateCode(uploadBaudRate);
  // A rate without a digit would have the CTD send at another rate than the
  // line listens at.
  for (const int rate : {uploadBaudRate, baudRate}) {
    if (BaudRateCode(rate)) continue;
    const std::string text = CrtFormat("Unsupported baud rate or upload baud rate: %d.", rate);
    Log(text, CDiagnostics::LOG_ERRORS);
    ShowMessage(text, kStopIcon);
    return 0;
  }
  const std::string path = s ? s->m_XMLConPath : std::string();
  std::unique_ptr<CCTD> configuration = ReadInstrumentConfiguration();
  if (!configuration) {
    // The path is examined only after the read has failed, to tell a file that was never chosen or
    // is gone from one that cannot be read. The error_code overload keeps the test from throwing.
    std::error_code code;
    if (path.empty() || !std::filesystem::is_regular_file(path, code)) {
      ShowMessage("Please select a con or xmlcon file and try again!", kStopIcon);
      return 0;
    }
    Log("SelectConFile failed for path = '" + path + "'.", CDiagnostics::LOG_ERRORS);
    ShowMessage("Upload failed - see error log.\n\nThe instrument configuration file '" + path + "' cannot be read.",
                kStopIcon);
    return 0;
  }
  // Points into the object that configuration owns and dies with it, so what is needed later is
  // copied into members.
  const auto* twl69 = dynamic_cast<const C69OxbowCTD*>(configuration.get());
  if (!twl69) {
    const std::string reason = "The instrument configuration file '" + path + "' is not for an TWL 69 Oxbow CTD.";
    Log(reason, CDiagnostics::LOG_ERRORS);
    ShowMessage("Upload failed - see error log.\n\n" + reason, kStopIcon);
    return 0;
  }
  // Firmware 3.0 and later take the upload rate's digit.
  baudDigit = twl69->GetFirmwareVersion().GetValue() == 0;
  if (!TakeSerialNumbers(*configuration)) {
    ShowMessage("Please enter temperature and conductivity serial numbers in the .con or .xmlcon file and try again.",
                kStopIcon);
    return 0;
  }
  charsPerScan = configuration->GetScanLen();
  return 1;
}

// The digit stands directly before the first scan, with no separator: scans 1 to 500 at 38400
// (code 5) give "DD51,500", and without the digit "DD1,500".
std::string CUpload69::BuildUploadCommand(int first, int last) {
  if (baudDigit) return CrtFormat("DD%d%d,%d\r\n", uploadBaudCode, first, last);
  return CrtFormat("DD%d,%d\r\n", first, last);
}

bool CUpload69::StripEcho(const std::string& command) {
  const std::size_t echo = WithoutTrailingBlanks(command).size();
  // The count is tested before GetBinary, so no character beyond the echo is taken; "DD51,500"
  // removes 8. An empty queue ends the loop early.
  char c;
  for (std::size_t k = 0; k < echo && m_ReplyQueue.GetBinary(c); ++k) {
  }
  return TrimReply();
}

bool CUpload69_BaudSwitch::RequestBlock(int first, int last) {
  // Without the digit the CTD answers at its own rate: the line stays.
  if (!baudDigit) return CUpload69::RequestBlock(first, last);
  WakeUp();
  // Sent without its line end, which follows separately below, so the command is completed only
  // once capture is ready.
  const std::string command = WithoutTrailingBlanks(BuildUploadCommand(first, last));
  Log(command, CDiagnostics::LOG_INFORMATION);
  m_pController->SetShowReceivedCharacters(true);
  if (!m_pController->SendString(command.c_str(), kSwitchedCommandPauseMs)) return false;
  m_pController->ClearReceiveBuffer();
  m_pPromptWatcher->BeginSearch(false);
  m_bCapture = false;
  // Whatever came back so far is dropped here, so the captured reply starts without the command
  // text and commandLength can be 0.
  m_ReplyQueue.Cleanup();
  {
    // Both fields change under one lock, so another holder of progressLock never sees one without
    // the other.
    std::lock_guard<std::mutex> hold(progressLock);
    blockPending = true;
    commandLength = 0;
  }
  m_pController->SetShowReceivedCharacters(false);
  if (const HWND terminal = m_pController->TerminalWindow()) {
    ::SendMessage(terminal, WM_PTAF_SHOW_CHAR, '\r', 0);
    ::SendMessage(terminal, WM_PTAF_SHOW_CHAR, '\n', 0);
  }
  // Capture starts before the carriage return goes out, otherwise the first characters of the
  // reply could be missed.
  m_bCapture = true;
  bool result = m_pController->SendString("\r", 0) != 0;
  Sleep(kLineFeedPauseMs);
  result = result && m_pController->SendString("\n", 0) != 0;
  // Comes after the line feed, which still has to leave at the old rate. It runs even if a send
  // failed; the change back below is equally unconditional.
  m_pController->ChangeBaudRate(uploadBaudRate);
  if (result) result = ReceiveBlockAtUploadRate();
  m_bCapture = false;
  // Back at the deployment's rate whatever happened.
  m_pController->ChangeBaudRate(baudRate);
  return result;
}

bool CUpload69_BaudSwitch::ReceiveBlockAtUploadRate() {
  // If both events are set, the wait reports the lower index, so a finished block wins over a
  // cancel.
  const HANDLE handles[2] = {m_pPromptWatcher->Event(), m_pController->CancelEvent()};
  int lastSize = m_ReplyQueue.QueueSize();
  for (;;) {
    const DWORD wait = WaitForMultipleObjects(2, handles, FALSE, kQuietPeriodMs);
    if (wait == WAIT_OBJECT_0) {
      m_bCapture = false;
      TrimReply();
      return true;
    }
    if (wait == WAIT_OBJECT_0 + 1) {
      // ThreadFunction reads this flag to report the upload as cancelled rather than failed.
      m_bCancelled = true;
      return false;
    }
    if (wait == WAIT_TIMEOUT) {
      const int size = m_ReplyQueue.QueueSize();
      // With 0 characters at the start, 1200 at the first timeout and 1200 at the second, the
      // second gives up. A line silent from the start fails after one period.
      if (size == lastSize) {
        Log("Timed out.", CDiagnostics::LOG_ERRORS);
        return false;
      }
      lastSize = size;
      if (m_bCancelled) return false;
      continue;
    }
    if (wait == WAIT_FAILED) {
      CDiagnostics::LogError("Wait failed in CUpload69_BaudSwitch::RequestBlock().", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
      m_bCancelled = true;
      return false;
    }
    Log("SOFTWARE FAILURE: unexpected return value from WaitForMultipleObjects().", CDiagnostics::LOG_ERRORS);
    return false;
  }
}

}  // namespace ptaf
