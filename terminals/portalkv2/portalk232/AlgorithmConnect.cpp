// The controller's link to the instrument: connecting (wake-up, baud search,
// hardware data, command set), the serial-port configuration and every
// opening of the port.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/Messages.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Thread.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/Application.h"
#include "terminal/link/CommandSetFiles.h"
#include "terminal/link/CommandViewEntries.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminal/link/XMLNode.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk232/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk232/Rs232Protocol.h"
#include "terminals/portalkv2/portalk232/SerialPorts.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

// Two wake-ups of 30 waits of 100 ms each: the starting rate gets up to 6 seconds to answer before
// any other rate is tried.
constexpr int kWakeUps = 2;
constexpr int kWakeUpWaits = 30;
constexpr DWORD kWakeUpWaitMs = 100;
// SearchBaudRate makes two tries per rate, so 20 tries reach at most ten rates.
constexpr int kSearchTries = 20;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

// How long a try waits for the prompt: 25 ms at 115200, 300 ms at 9600, 4800 ms at 600.
DWORD TrySleepMs(int baud) { return baud ? static_cast<DWORD>(115200 * 25 / baud) : 1000; }

// Port numbers are zero-based inside the program: port 0 is shown as COM1.
std::string ConnectingText(int port, int baud) {
  return tw::os::CrtFormat("Connecting COM%d, baud rate %d", port + 1, baud);
}

// Text longer than the field is cut to size - 1 characters and always ends in a null, so the fixed
// arrays of the hardware data cannot overflow.
void CopyText(char* out, std::size_t size, const CString& text) {
  std::snprintf(out, size, "%s", text.GetString());
}

}  // namespace

// A missing link, a refused port and an exception all come back as 0, so callers need only one
// failure path.
int CAlgorithm::OpenPort(int port, int baud) {
  if (!m_pLink) return 0;
  try {
    return m_pLink->RS232init(port, baud);
  } catch (...) {
    Log("Exception ... while initializing the serial port.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
}

// The flag is a plain int, so it is read under the same lock that ConnectThread holds when it
// clears it.
bool CAlgorithm::PromptFound() {
  tw::os::CriticalSectionLock hold(m_promptLock);
  return m_bPromptFound != 0;
}

// A wait of 0 ms makes this a poll: WAIT_TIMEOUT means the thread has not ended yet. No handle
// means no thread.
bool CAlgorithm::IsConnectThreadRunning() const {
  return m_hConnectThread && WaitForSingleObject(m_hConnectThread.Get(), 0) == WAIT_TIMEOUT;
}

void CAlgorithm::JoinConnectThread() {
  if (!m_hConnectThread) return;
  // The connect thread tells this thread its status and the port's state by
  // sent messages: they are handled while it is waited for.
  tw::os::WaitHandlingSentMessages(m_hConnectThread.Get(), [] { return false; });
  m_hConnectThread.Reset();
}

// An earlier connect is waited for, not cancelled, so two connect threads never share the link and
// the handle is free when the new one is stored. The thread works on this object, which must
// outlive it.
void CAlgorithm::OnSerialPortConnect() {
  JoinConnectThread();
  HANDLE thread = tw::os::StartThread([this] { return ConnectThread(); });
  if (!thread) {
    Log("CAlgorithm::OnSerialPortConnect() - failed.", CDiagnostics::LOG_ERRORS);
    SetStatus("Failed to connect.");
    return;
  }
  tw::os::SetThreadNickname(thread, "Portalk232 connect");
  m_hConnectThread.Reset(thread);
}

void CAlgorithm::CancelConnect() {
  // The flag first: the search stops after the sleep it is in, and a request
  // the thread waits on is ended.
  m_nConnectCancel = -1;
  // Only in this state does the connect thread wait inside SendCommandEx. During the wake-up and
  // the search it polls the flag by itself.
  if (m_pQueueThread && m_nConnectState == kConnectReadingHardwareData) m_pQueueThread->EndAllParsing();
  SetStatus("Failed to connect.");
  TWTerminal::PortalkMessageBox("Failed to connect.", MB_OK);
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
}

// Runs on the connect thread with the port already open at the starting rate. Each rate gets two
// wake-ups, and the rate that answers is left in m_nBaudRate.
bool CAlgorithm::SearchBaudRate(std::vector<int>& ratesTried) {
  const int port = m_nPort;
  for (int tries = 0; tries < kSearchTries && !ConnectCancelled() && !PromptFound(); ++tries) {
    // Tries 0 and 1 use the rate that is already open; tries 2, 4, 6 and so on first move to the
    // next one.
    if (tries > 0 && tries % 2 == 0) {
      const int next = GetNextBaudRate(m_nBaudRate);
      // Back at the starting rate, every rate of the cycle has had its tries, so the search ends
      // before its 20 tries are used up.
      if (next == m_nStartingBaud || next == 0) break;
      m_nBaudRate = next;
      SetStatus(ConnectingText(port, next).c_str());
      if (!OpenPort(port, next)) {
        SetStatus(TWTerminal::TextWithReason("Failed to connect - see error log.",
                                             TWTerminal::ClosedPortReason(GetLink()))
                      .c_str());
        m_nConnectState = kConnectIdle;
        m_nStartingBaud = 0;
        return false;
      }
    }
    // The second try at a rate finds it at the back of the list, so the failure text names it
    // once.
    if (ratesTried.empty() || ratesTried.back() != m_nBaudRate) ratesTried.push_back(m_nBaudRate);
    m_pLink->FlushComReceiveBuffer();
    m_pLink->SendString(rs232::kWakeUp, 0);
    // This sleep is not interrupted: a cancel at 600 baud can take 4.8 seconds to be noticed.
    Sleep(TrySleepMs(m_nBaudRate));
  }
  // After a cancel no failure text is set here, because CancelConnect has already shown one. A
  // prompt that came in together with a cancel still returns true, so the caller checks for the
  // cancel again.
  if (ConnectCancelled() || PromptFound()) return PromptFound();
  // No prompt at any rate: said, not left at the last "Connecting ..." text.
  const std::string where = "from the instrument " + TWTerminal::PortAndRatesText(port, ratesTried) + ".";
  Log("Failed to connect: no prompt " + where, CDiagnostics::LOG_ERRORS);
  const std::string reason = "No prompt " + where;
  // A line that went away during the search is the reason the prompt never came.
  const std::string gone = TWTerminal::ClosedPortReason(GetLink());
  SetStatus(TWTerminal::TextWithReason("Failed to connect.", gone.empty() ? reason : gone).c_str());
  return false;
}

DWORD CAlgorithm::ConnectThread() {
  bool readHardwareData = false;
  try {
    {
      // The flag and both searches restart as one step under the lock, so a prompt found in an
      // earlier connect cannot count for this one.
      tw::os::CriticalSectionLock hold(m_promptLock);
      m_bPromptFound = 0;
      m_executedSearch.BeginSearch(rs232::kExecuted);
      m_promptSearch.BeginSearch(rs232::kPrompt);
    }
    m_nConnectCancel = 0;
    PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, 0, 0);
    // A TWL95 known from before this connect starts at 9600, whatever rate was set.
    if (m_bTWL95) m_nBaudRate = 9600;
    const int port = m_nPort;
    SetStatus(ConnectingText(port, m_nBaudRate).c_str());
    m_nConnectState = kConnectWaitingForPrompt;
    // Kept for two uses: SearchBaudRate stops when it comes round to this rate, and
    // FinishedGetHD_OnConnect saves the settings only if the final rate differs from it.
    m_nStartingBaud = m_nBaudRate.load();
    if (!OpenPort(port, m_nBaudRate)) {
      m_nConnectState = kConnectIdle;
      m_nStartingBaud = 0;
      SetStatus(TWTerminal::OpenPortFailedText(GetLink()).c_str());
    } else {
      for (int wake = 0; wake < kWakeUps && !ConnectCancelled() && !PromptFound(); ++wake) {
        m_pLink->FlushComReceiveBuffer();
        m_pLink->SendString(rs232::kWakeUp, 0);
        // Waiting in 100 ms steps lets a prompt or a cancel end the wait early.
        for (int waits = 0; waits < kWakeUpWaits && !ConnectCancelled() && !PromptFound(); ++waits) Sleep(kWakeUpWaitMs);
      }
      std::vector<int> ratesTried;
      // The search runs only when the wake-ups at the starting rate brought no prompt.
      const bool found = PromptFound() || SearchBaudRate(ratesTried);
      if (found && !ConnectCancelled()) {
        // Set before the request goes out, since CancelConnect ends a waiting request only in this
        // state.
        m_nConnectState = kConnectReadingHardwareData;
        // The request waits for its reply. An answer alone is not enough: without a device type
        // the connect counts as failed.
        readHardwareData = SendCommandEx(rs232::kGetHardwareData, rs232::kHardwareDataTarget,
                                         rs232::kHardwareDataElement, kResultGetHD, nullptr, nullptr, 0, 1, 0,
                                         nullptr) == 1 &&
                           m_hardwareData.m_szDeviceType[0] != '\0';
      }
    }
  } catch (...) {
    Log("CAlgorithm::ConnectThread() caught a ... exception.", CDiagnostics::LOG_ERRORS);
  }
  // Reached on every path, including after an exception, so the controller cannot stay in a
  // connect state once the thread ends.
  m_nConnectState = kConnectIdle;
  if (!readHardwareData) PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
  return 0;
}

void CAlgorithm::FinishedGetHD_OnConnect(int success) {
  // Cleared before the result is looked at, so a failed connect leaves no device type of an
  // earlier instrument behind.
  m_hardwareData.Clear();
  if (!success) {
    SetStatus("Connect failed.");
    return;
  }
  SetStatus("");
  // Must come before m_nStartingBaud is reset below. Started at 9600 and answered at 4800, the new
  // rate is saved; answered at 9600, nothing is written.
  if (m_nBaudRate != m_nStartingBaud) {
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BAUD_RATE, std::to_string(m_nBaudRate).c_str());
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SERIAL_PORT, std::to_string(m_nPort).c_str());
  }
  m_nConnectState = kConnectIdle;
  m_nStartingBaud = 0;
  // Without a parser the loop does not run and the hardware data stays empty.
  for (int i = 0; m_pParser && i < m_pParser->GetTopLevelNodeCount(); ++i) {
    auto* element = dynamic_cast<TWTerminal::CXMLElement*>(m_pParser->GetTopLevelNode(i));
    if (!element || element->GetName() != rs232::kHardwareDataElement) continue;
    for (int a = 0; a < element->GetNumberOfAttributes(); ++a) {
      const TWTerminal::CXMLAttribute* attribute = element->GetAttribute(a);
      if (attribute->GetName() == rs232::kDeviceTypeAttribute) {
        CopyText(m_hardwareData.m_szDeviceType, sizeof m_hardwareData.m_szDeviceType, attribute->GetValue());
        const std::string type = m_hardwareData.m_szDeviceType;
        // The three flags are set anew from the reported type, so connecting to a different
        // instrument also clears those of the last one. A TWL61377 is handled as a TWL95.
        m_bTWL95 = type == "TWL95" || type == "TWL61377";
        m_bTWL72plus = type == "TWL72plus";
        m_bTWL83plus = TWTerminal::CConvert::GetConvertType(type.c_str(), 1) == TWTerminal::CONVERT_TWL83PLUS;
        if (CPortalk95MainFrm* frame = GetMainFrame()) frame->SetMainTitle(m_bTWL95, m_bTWL72plus, m_bTWL83plus);
      } else if (attribute->GetName() == rs232::kSerialNumberAttribute) {
        CopyText(m_hardwareData.m_szSerialNumber, sizeof m_hardwareData.m_szSerialNumber, attribute->GetValue());
      } else if (attribute->GetName() == rs232::kVersionAttribute) {
        CopyText(m_hardwareData.m_szVersion, sizeof m_hardwareData.m_szVersion, attribute->GetValue());
      }
    }
    // Unlike the other fields, the firmware version is the text inside a child element. If the
    // element is missing or empty, the field stays blank.
    if (TWTerminal::CXMLElement* firmware = element->GetChildByName(rs232::kFirmwareVersionElement);
        firmware && firmware->GetNumberOfChildren() > 0) {
      if (auto* text = dynamic_cast<TWTerminal::CXMLTextNode*>(firmware->GetChild(0)))
        CopyText(m_hardwareData.m_szFirmwareVersion, sizeof m_hardwareData.m_szFirmwareVersion, text->GetText());
    }
  }

  const CPortalkShellApp* app = GetShellApp();
  const std::string folder = app ? app->GetProgramFolder() : std::string();
  const std::optional<std::string> path =
      TWTerminal::CommandSetFilePath(folder, m_hardwareData.m_szDeviceType, m_hardwareData.m_szVersion);
  std::snprintf(m_szCommandFilePath, sizeof m_szCommandFilePath, "%s", path ? path->c_str() : "");
  if (!path || !tw::os::FileExists(*path)) {
    // With no path to name, the message shows the program folder and device type instead.
    const std::string shown = path ? *path : folder + m_hardwareData.m_szDeviceType;
    const std::string text = tw::os::CrtFormat(
        "Missing command file:\n\n%s.\n\nPlease contact Tarnwell Electronics to obtain this file.\nNote: You can still "
        "use the program by typing commands.\nSee instrument manual for command list.",
        shown.c_str());
    std::string logged = text;
    // Line breaks become spaces so that the log entry stays on one line.
    for (char& c : logged)
      if (c == '\n') c = ' ';
    Log(logged, CDiagnostics::LOG_ERRORS);
    TWTerminal::PortalkMessageBox(text.c_str(), MB_ICONINFORMATION);
    return;
  }
  SetStatus("");
  PostToCommandView(WM_LOAD_COMMAND_SET, 1, 1);
}

void CAlgorithm::OnSerialPortConfigure() {
  SetStatus("");
  try {
    CConfigureSerialPort dialog(GetMainFrame());
    // Nothing stored yet (-1): the dialog's own defaults, 9600 on COM1.
    if (m_nBaudRate > 0) dialog.m_nBaudRate = m_nBaudRate;
    if (m_nPort >= 0) dialog.m_nPort = m_nPort;
    if (dialog.DoModal() == IDOK) {
      CWaitCursor wait;
      m_bUnloadOnClose = 0;
      TakePortSettings(dialog.m_nBaudRate, dialog.m_nPort);
    }
  } catch (...) {
    Log("CAlgorithm::OnSerialPortConfigure() caught a ... exception.", CDiagnostics::LOG_ERRORS);
  }
  // Cleared after TakePortSettings has read it, and also when the dialog was cancelled, so only
  // the first configuration can start a connect.
  m_bNotConfiguredAtStartup = 0;
}

// The settings are stored before the port is tried, so they are kept even when it does not open.
void CAlgorithm::TakePortSettings(int baud, int port) {
  if (!m_pLink) return;
  m_nBaudRate = baud;
  m_nPort = port;
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BAUD_RATE, std::to_string(m_nBaudRate).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SERIAL_PORT, std::to_string(m_nPort).c_str());
  if (m_bNotConfiguredAtStartup) {
    // The port is not opened here, because ConnectThread opens it itself. The command is posted,
    // so it runs after the current handler has returned.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_SERIAL_PORT_CONNECT, 0);
  } else if (!OpenPort(m_nPort, m_nBaudRate)) {
    SetStatus(TWTerminal::OpenPortFailedText(GetLink()).c_str());
  }
}

// The port number stays as it is. The new rate is also where the next connect starts, unless the
// instrument is a TWL95.
int CAlgorithm::ChangeBaudRate(int baud) {
  try {
    CWaitCursor wait;
    m_bUnloadOnClose = 0;
    m_nBaudRate = baud;
    const int opened = OpenPort(m_nPort, baud);
    if (!opened) SetStatus(TWTerminal::OpenPortFailedText(GetLink()).c_str());
    return opened;
  } catch (...) {
    Log("CAlgorithm::ChangeBaudRate() caught a ... exception.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
}

}  // namespace PT95
