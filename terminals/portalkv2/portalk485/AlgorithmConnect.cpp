// The controller's link to the line: the connect (the ID search over the
// nine rates, or the fixed ID), the hardware data and the command-set pair,
// the serial-port configuration and every opening of the port.
#include <cstdio>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Thread.h"
#include "terminal/link/Application.h"
#include "terminal/link/CommandSetFiles.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/CommandViewEntries.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminal/link/XMLNode.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/portalk485/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk485/Rs485Protocol.h"
#include "terminals/portalkv2/portalk485/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT485 {

using TWUtility::CDiagnostics;
using namespace PT95;

namespace {

// The answer's target and more than three characters after it, or the time limit.
constexpr unsigned long kFindTextTimerMs = 2000;
constexpr int kCharactersAfterTarget = 3;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

// Several instruments on the line answer "id?" together: only a fixed ID reaches one of them.
constexpr char kSeveralAnsweredStatus[] = "Several instruments answered: choose a fixed ID.";
constexpr char kSeveralAnsweredMessage[] =
    "Several instruments answered at once, so no instrument ID could be read.\n\nChoose a fixed ID for the "
    "instrument to talk to (Communications, Configure...) and connect again.";

std::string ConnectingText(int port, int baud) {
  return tw::os::CrtFormat("Connecting COM%d, baud rate %d", port + 1, baud);
}

void CopyText(char* out, std::size_t size, const CString& text) { std::snprintf(out, size, "%s", text.GetString()); }

// The message text logged on one line.
std::string OnOneLine(const std::string& text) {
  // "\n\n" and "\n" each become one blank.
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      line.push_back(text[i]);
      continue;
    }
    line.push_back(' ');
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return line;
}

}  // namespace

int CAlgorithm::OpenPort(int port, int baud, int /*flag*/) {
  if (!m_pLink) return 0;
  try {
    return m_pLink->RS232init(port, baud);
  } catch (...) {
    Log("Exception ... while initializing the serial port.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
}

void CAlgorithm::ReadLinkKeys() {
  m_nBaudRate = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_BAUD_RATE, -1));
  m_nPort = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_SERIAL_PORT, -1));
  m_bUseFixedID = TWTerminal::GetIntFromIniFile(TWTerminal::KEY_USE_FIXED_ID, 0) != 0;
  m_bFixedIDKnown = 0;
  if (m_bUseFixedID) {
    const long id = TWTerminal::GetIntFromIniFile(TWTerminal::KEY_FIXED_ID, -1);
    // An ID the port dialog would refuse is no address: never "#100" or "#-1".
    if (rs485::IsValidId(id)) {
      m_nFixedID = static_cast<int>(id);
      m_bFixedIDKnown = 1;
    } else if (id != -1) {
      Log(tw::os::CrtFormat("The fixed ID %ld of the settings is not one of 0 to 99 - ignored.", id),
          CDiagnostics::LOG_ERRORS);
    }
  }
}

void CAlgorithm::WriteLinkKeys() {
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BAUD_RATE, std::to_string(m_nBaudRate).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SERIAL_PORT, std::to_string(m_nPort).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_USE_FIXED_ID, m_bUseFixedID ? "1" : "0");
  if (m_bFixedIDKnown) TWTerminal::WriteStringToIniFile(TWTerminal::KEY_FIXED_ID, std::to_string(m_nFixedID).c_str());
}

bool CAlgorithm::IsConnectThreadRunning() const {
  return m_hConnectThread && WaitForSingleObject(m_hConnectThread.Get(), 0) == WAIT_TIMEOUT;
}

void CAlgorithm::JoinConnectThread() {
  if (!m_hConnectThread) return;
  // The connect thread tells the status and the port's state by sent
  // messages: they are handled while it is waited for.
  tw::os::WaitHandlingSentMessages(m_hConnectThread.Get(), [] { return false; });
  m_hConnectThread.Reset();
}

void CAlgorithm::OnSerialPortConnect() {
  JoinConnectThread();
  HANDLE thread = tw::os::StartThread([this] { return ConnectThread(); });
  if (!thread) {
    Log("CAlgorithm::OnSerialPortConnect() - failed.", CDiagnostics::LOG_ERRORS);
    TWTerminal::PortalkMessageBox("Failed to connect.", MB_OK);
    return;
  }
  tw::os::SetThreadNickname(thread, "Portalk485 connect");
  m_hConnectThread.Reset(thread);
}

void CAlgorithm::CancelConnect() {
  // The search stops after the try it is in; a request or an answer it
  // waits for is ended at once.
  m_nConnectCancel = -1;
  if (m_pQueueThread) m_pQueueThread->EndAllParsing();
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
}

DWORD CAlgorithm::ConnectThread() {
  bool connected = false;
  m_nConnectCancel = 0;
  m_nConnectState = kConnectSearching;
  m_bHaveDetectedID = 0;
  m_bSeveralAnswered = 0;
  m_strConnectReason.clear();
  try {
    PostToCommandView(WM_LOAD_COMMAND_SET, 0, 0);
    Sleep(100);
    PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, 0, 0);
    Sleep(500);
    connected = m_bUseFixedID ? ConnectToFixedId() : SearchId();
  } catch (...) {
    Log("CAlgorithm::ConnectThread() caught a ... exception.", CDiagnostics::LOG_ERRORS);
    connected = false;
  }
  if (!connected) RestoreStartingRate();
  if (connected) SetStatus("");
  else if (ConnectCancelled()) SetStatus("Connect canceled");
  else if (m_bSeveralAnswered) SetStatus(kSeveralAnsweredStatus);
  else {
    // A port that closed under the search is the reason nothing answered.
    const std::string closed = TWTerminal::ClosedPortReason(GetLink());
    SetStatus(TWTerminal::TextWithReason("Connect failed - see log.", closed.empty() ? m_strConnectReason : closed).c_str());
  }
  m_nConnectState = kConnectIdle;
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, 1, 1);
  return 0;
}

bool CAlgorithm::NextRate() {
  const int next = rs485::NextBaudRate(m_nBaudRate);
  if (next == 0 || next == m_nStartingBaud) return false;
  m_nBaudRate = next;
  SetStatus(ConnectingText(m_nPort, next).c_str());
  return OpenPort(m_nPort, next, 1) != 0;
}

void CAlgorithm::RestoreStartingRate() {
  const int starting = m_nStartingBaud.exchange(0);
  if (starting <= 0 || starting == m_nBaudRate) return;
  // The rate the user chose stays the one offered and used, not the last one tried.
  m_nBaudRate = starting;
  if (!OpenPort(m_nPort, starting, 1)) Log("Failed to reopen the serial port at the rate the connect began with.",
                                           CDiagnostics::LOG_ERRORS);
}

bool CAlgorithm::SearchId() {
  SetStatus(ConnectingText(m_nPort, m_nBaudRate).c_str());
  m_nStartingBaud = m_nBaudRate.load();
  if (!OpenPort(m_nPort, m_nBaudRate, 1)) return false;
  bool found = false;
  int collided = 0;  // at the rate being tried
  for (int tries = 0; tries < rs485::kIdSearchTries && !ConnectCancelled() && !found; ++tries) {
    if (tries > 0 && tries % rs485::kIdSearchTriesPerRate == 0) {
      if (!NextRate()) break;
      collided = 0;
    }
    const unsigned pause = rs485::IdSearchPauseMs(m_nBaudRate);
    m_pLink->FlushComReceiveBuffer();
    const EIdAnswer answer = FindBaud(tries % 2 == 0 ? rs485::kIdTargetEven : rs485::kIdTargetOdd);
    found = answer == EIdAnswer::kId;
    // Answers at this rate that no one instrument gives: several share the
    // line and answer together, so no rate will give one ID.
    if (answer == EIdAnswer::kCollided && ++collided == rs485::kCollidedAnswersToStop && !ConnectCancelled()) {
      m_bSeveralAnswered = 1;
      Log(tw::os::CrtFormat("Connect failed - several instruments answered id? at once at %d baud; a fixed ID is "
                            "needed to talk to one of them.",
                            m_nBaudRate.load()),
          CDiagnostics::LOG_ERRORS);
      TWTerminal::PortalkMessageBox(kSeveralAnsweredMessage, MB_ICONEXCLAMATION);
      return false;
    }
    Sleep(pause);
  }
  if (!found && !ConnectCancelled())
    m_strConnectReason = tw::os::CrtFormat("No instrument answered id? on COM%d.", m_nPort.load() + 1);
  if (!found || ConnectCancelled()) return false;
  m_nConnectState = kConnectReadingHardwareData;
  if (!SendCommandEx(rs485::kGetHardwareData, rs485::kHardwareDataTarget, rs485::kHardwareDataElement, kResultGetHD)) {
    Log("Connect failed to send GetHD or failed to parse the reply.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  return FinishedGetHD_OnConnect();
}

CAlgorithm::EIdAnswer CAlgorithm::FindBaud(const char* target) {
  WaitForQueueThread();
  m_bHaveDetectedID = 0;
  HANDLE semaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
  if (!semaphore) {
    CDiagnostics::LogError("CreateSemaphore failed in CAlgorithm::ConnectThread_FindBaud.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return EIdAnswer::kNone;
  }
  const tw::os::UniqueHandle owned(semaphore);
  if (!m_pQueueThread->BeginTaskFindText(target, kFindTextTimerMs, semaphore, kCharactersAfterTarget))
    return EIdAnswer::kNone;
  m_pLink->FlushComReceiveBuffer();
  m_pLink->SendString(rs485::kWakeUp, rs485::kWakeUpPauseMs);
  m_pLink->SendString(rs485::kIdQuery, rs485::kIdQueryPauseMs);
  // Released when the answer came, at the task's time limit, or at once by Abort.
  WaitForSingleObject(semaphore, INFINITE);
  if (!m_pQueueThread->FoundSearchTarget() || ConnectCancelled()) return EIdAnswer::kNone;
  std::string following;
  for (int i = 0; i < m_searchableQueue.QueueSize(); ++i) following.push_back(m_searchableQueue.At(static_cast<unsigned>(i)));
  const std::optional<int> id = rs485::IdOfAnswer(following);
  if (!id) return rs485::IsCollidedIdAnswer(following) ? EIdAnswer::kCollided : EIdAnswer::kNone;
  m_nDetectedID = *id;
  m_bHaveDetectedID = 1;
  return EIdAnswer::kId;
}

bool CAlgorithm::ConnectToFixedId() {
  SetStatus(ConnectingText(m_nPort, m_nBaudRate).c_str());
  m_nStartingBaud = m_nBaudRate.load();
  if (!m_bFixedIDKnown) {
    Log("Connect failed - no fixed ID of 0 to 99 is set.", CDiagnostics::LOG_ERRORS);
    m_strConnectReason = "No fixed ID of 0 to 99 is set.";
    return false;
  }
  if (!OpenPort(m_nPort, m_nBaudRate, 1)) return false;
  bool answered = false;
  for (int tries = 0; tries < rs485::kFixedIdTries && !ConnectCancelled() && !answered; ++tries) {
    if (tries > 0 && tries % rs485::kFixedIdTriesPerRate == 0 && !NextRate()) break;
    const unsigned pause = rs485::FixedIdPauseMs(m_nBaudRate);
    m_pLink->FlushComReceiveBuffer();
    m_pLink->SendString(rs485::kWakeUp, rs485::kWakeUpPauseMs);
    m_nConnectState = kConnectReadingHardwareData;
    SendCommandEx(rs485::kGetHardwareData, rs485::kHardwareDataTarget, rs485::kHardwareDataElement, kResultGetHD);
    m_nConnectState = kConnectSearching;
    // The instrument answered when the parser began on its reply, whatever came of the parse.
    answered = m_commandParams.m_bParsingStarted != 0;
    if (!answered) Sleep(pause);
  }
  if (!answered && !ConnectCancelled())
    m_strConnectReason = tw::os::CrtFormat("Instrument %02d did not answer on COM%d.", m_nFixedID.load(), m_nPort.load() + 1);
  if (!answered || ConnectCancelled()) return false;
  return FinishedGetHD_OnConnect();
}

bool CAlgorithm::FinishedGetHD_OnConnect() {
  m_hardwareData.Clear();
  if (m_nBaudRate != m_nStartingBaud) WriteLinkKeys();
  m_nStartingBaud = 0;
  TWTerminal::CXMLElement* hardware = ReplyElement(rs485::kHardwareDataElement);
  if (hardware) {
    for (int a = 0; a < hardware->GetNumberOfAttributes(); ++a) {
      const TWTerminal::CXMLAttribute* attribute = hardware->GetAttribute(a);
      if (attribute->GetName() == rs485::kDeviceTypeAttribute)
        CopyText(m_hardwareData.m_szDeviceType, sizeof m_hardwareData.m_szDeviceType, attribute->GetValue());
      else if (attribute->GetName() == rs485::kSerialNumberAttribute)
        CopyText(m_hardwareData.m_szSerialNumber, sizeof m_hardwareData.m_szSerialNumber, attribute->GetValue());
      else if (attribute->GetName() == rs485::kVersionAttribute)
        CopyText(m_hardwareData.m_szVersion, sizeof m_hardwareData.m_szVersion, attribute->GetValue());
    }
    if (TWTerminal::CXMLElement* firmware = hardware->GetChildByName(rs485::kFirmwareVersionElement);
        firmware && firmware->GetNumberOfChildren() > 0) {
      if (auto* text = dynamic_cast<TWTerminal::CXMLTextNode*>(firmware->GetChild(0)))
        CopyText(m_hardwareData.m_szFirmwareVersion, sizeof m_hardwareData.m_szFirmwareVersion, text->GetText());
    }
  }
  NameCommandSets();
  if (!hardware) {
    Log("Connect failed to parse the HardwareData.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  return true;
}

void CAlgorithm::NameCommandSets() {
  const CPortalkShellApp* app = GetShellApp();
  const std::string folder = app ? app->GetProgramFolder() : std::string();
  const std::string type = m_hardwareData.m_szDeviceType;
  const std::string version = m_hardwareData.m_szVersion;
  const std::optional<std::string> device = TWTerminal::CommandSetFilePath(folder, type, version);
  const std::optional<std::string> global =
      TWTerminal::CommandSetFilePath(folder, type, version, TWTerminal::kGlobalCommandSetSuffix);
  m_strDeviceCommandSet = device.value_or("");
  m_strGlobalCommandSet = global.value_or("");
  if (type.empty()) return;
  const bool haveDevice = device && tw::os::FileExists(*device);
  const bool haveGlobal = global && tw::os::FileExists(*global);
  std::string text;
  if (!haveDevice && !haveGlobal) {
    text = tw::os::CrtFormat(
        "Missing command files:\n\n%s,\n%s.\n\nPlease contact Tarnwell Electronics to obtain these files.\nNote: You can "
        "still use the program by typing commands.\nSee instrument manual for command list.",
        m_strDeviceCommandSet.c_str(), m_strGlobalCommandSet.c_str());
  } else if (!haveDevice || !haveGlobal) {
    text = tw::os::CrtFormat(
        "Missing command file:\n\n%s.\n\nPlease contact Tarnwell Electronics to obtain this file.\nNote: You can still "
        "use the program by typing commands.\nSee instrument manual for command list.",
        (haveDevice ? m_strGlobalCommandSet : m_strDeviceCommandSet).c_str());
  }
  if (!text.empty()) {
    Log(OnOneLine(text), CDiagnostics::LOG_ERRORS);
    TWTerminal::PortalkMessageBox(text.c_str(), MB_ICONINFORMATION);
  }
  if (haveDevice || haveGlobal) PostToCommandView(WM_LOAD_COMMAND_SET, 1, 1);
}

void CAlgorithm::OnSerialPortConfigure() {
  SetStatus("");
  try {
    CConfigureSerialPort dialog(GetMainFrame());
    dialog.m_nBaudRate = m_nBaudRate > 0 ? m_nBaudRate.load() : 9600;
    dialog.m_nPort = m_nPort;
    dialog.m_nFixedID = m_nFixedID;
    dialog.m_bUseFixedID = m_bUseFixedID;
    if (dialog.DoModal() == IDOK) {
      CWaitCursor wait;
      m_bUseFixedID = dialog.m_bUseFixedID;
      if (m_bUseFixedID) {
        m_nFixedID = dialog.m_nFixedID;
        m_bFixedIDKnown = 1;
      }
      m_bUnloadOnClose = 0;
      if (TWTerminal::CCommandView* view = CommandView()) view->SetID(GetEffectiveId());
      if (m_pLink) {
        m_nBaudRate = dialog.m_nBaudRate;
        m_nPort = dialog.m_nPort;
        WriteLinkKeys();
        if (m_bConfigureAtStartup) {
          if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_SERIAL_PORT_CONNECT, 0);
        } else if (!OpenPort(m_nPort, m_nBaudRate, 0)) {
          SetStatus(TWTerminal::OpenPortFailedText(GetLink()).c_str());
        }
      }
    }
  } catch (...) {
    Log("CAlgorithm::OnSerialPortConfigure() caught a ... exception.", CDiagnostics::LOG_ERRORS);
  }
  m_bConfigureAtStartup = 0;
}

}  // namespace PT485
