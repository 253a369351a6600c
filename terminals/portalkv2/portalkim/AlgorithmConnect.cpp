// PortalkIM's connect: the rates probed with the modem commands, the SIM's
// and the IMM's roads, the wake-up, the ID search, the remote modem's query
// and the instrument's hardware data, which fill the three command-set records.
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Thread.h"
#include "terminal/link/Application.h"
#include "terminal/link/CommandFileParams.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminal/link/XMLNode.h"
#include "terminals/portalkv2/portalkim/Algorithm.h"
#include "terminals/portalkv2/portalkim/ImProtocol.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace pt66im {

using TWUtility::CDiagnostics;

namespace {

// The rates a connect probes, in the order it goes round them.
constexpr int kProbeRates[] = {1200, 2400, 4800, 9600, 19200, 38400};
// The array's own size gives the count, so a rate added to the table also raises the number of
// tries in the connect loop and moves the wrap in NextProbeRate.
constexpr int kProbeRateCount = static_cast<int>(sizeof kProbeRates / sizeof kProbeRates[0]);

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

// The rate after `baud` in the table (after 38400 comes 1200); 0 when `baud` is not in it.
int NextProbeRate(int baud) {
  for (int i = 0; i < kProbeRateCount; ++i)
    if (kProbeRates[i] == baud) return kProbeRates[(i + 1) % kProbeRateCount];
  // A rate outside the table, such as 57600, has no successor: the connect tries it twice and then
  // stops probing.
  return 0;
}

// Ports are counted from 0 in the program and from 1 on the screen, so port 0 is shown as COM1.
std::string ConnectingText(int port, int baud) {
  return tw::os::CrtFormat("Connecting COM%d, baud rate %d", port + 1, baud);
}

// The first text child of `element`, whole.
std::string FirstText(TWTerminal::CXMLElement* element) {
  // A null element, an element without children and a first child that is not text all give the
  // empty string, so callers can pass the result of a lookup straight in.
  if (!element || element->GetNumberOfChildren() == 0) return "";
  auto* text = dynamic_cast<TWTerminal::CXMLTextNode*>(element->GetChild(0));
  return text ? text->GetText().str() : "";
}

// An attribute's value as a decimal number; false when it is missing.
bool AttributeNumber(TWTerminal::CXMLElement* element, const char* name, int* value) {
  for (int a = 0; a < element->GetNumberOfAttributes(); ++a) {
    const TWTerminal::CXMLAttribute* attribute = element->GetAttribute(a);
    if (attribute->GetName() != name) continue;
    *value = std::atoi(attribute->GetValue().GetString());
    // Text that is not a number still counts as present and reads as 0. When the attribute is
    // missing, `*value` is not touched and the caller's initial value stands.
    return true;
  }
  return false;
}

std::string AttributeText(TWTerminal::CXMLElement* element, const char* name) {
  for (int a = 0; a < element->GetNumberOfAttributes(); ++a) {
    const TWTerminal::CXMLAttribute* attribute = element->GetAttribute(a);
    if (attribute->GetName() == name) return attribute->GetValue().str();
  }
  return "";
}

}  // namespace

void CAlgorithm::OnImConnect() {
  // The thread of the previous connect is joined before a new one takes over its handle, the
  // records and the port.
  JoinConnectThread();
  HANDLE thread = tw::os::StartThread([this] { return ImConnectThread(); });
  if (!thread) {
    Log("CAlgorithm::OnSerialPortConnect() - failed.", CDiagnostics::LOG_ERRORS);
    TWTerminal::PortalkMessageBox("Failed to connect.", MB_OK);
    return;
  }
  tw::os::SetThreadNickname(thread, "PortalkIM connect");
  m_hConnectThread.Reset(thread);
}

// Body of the connect thread: clears what the last connect found, opens the port, tries the SIM's
// and then the IMM's command at each rate, and hands over to the road of the modem that answers.
// The road's result, 1 or 0, decides whether the view is told to load the command sets or the
// status line shows a failure.
DWORD CAlgorithm::ImConnectThread() {
  int result = 0;
  try {
    for (CHardwareData& record : m_records) record.Reset();
    m_nLocalModemType = kModemNone;
    m_nRemoteModemType = kRemoteNone;
    {
      std::lock_guard<std::mutex> hold(m_modemPromptLock);
      m_modemPrompt.clear();
    }
    // A cancel sets this to -1; an old one must be cleared here or the loop below would not make a
    // single try.
    m_nConnectCancel = 0;
    m_strConnectReason.clear();
    PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, 0, 0);
    const int port = m_nPort;
    SetStatus(ConnectingText(port, m_nBaudRate).c_str());
    // Kept for two uses: the probe stops when it comes round to this rate again, and
    // FinishedGetHD_OnConnect stores the rate only when it differs from this one.
    m_nStartingBaud = m_nBaudRate.load();
    // Received characters go to the queue thread's tasks while the connect runs.
    m_nConnectState = kConnectReadingHardwareData;
    // Set when the port could not be opened, so that the failure is not also reported as a modem
    // that did not answer.
    bool ended = false;
    std::vector<int> ratesTried;
    if (!OpenPort(port, m_nBaudRate)) {
      m_nConnectState = kConnectIdle;
      m_nStartingBaud = 0;
      SetStatus(TWTerminal::OpenPortFailedText(GetLink()).c_str());
      PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
      ended = true;
    }
    for (int tries = 0; !ended && tries < 2 * kProbeRateCount && !ImConnectCancelled(); ++tries) {
      // Each rate gets two tries, and the rate moves on at every even try after the first.
      // Starting at 9600, tries 0 and 1 use 9600, 2 and 3 use 19200, 4 and 5 use 38400, 6 and 7
      // use 1200, and so on to 4800 at tries 10 and 11.
      if (tries > 0 && tries % 2 == 0) {
        const int next = NextProbeRate(m_nBaudRate);
        if (next == 0 || next == m_nStartingBaud) break;
        m_nBaudRate = next;
        SetStatus(ConnectingText(port, next).c_str());
        if (!OpenPort(port, next)) {
          m_nConnectState = kConnectIdle;
          m_nStartingBaud = 0;
          ended = true;
          break;
        }
      }
      // The second try at a rate adds nothing, so the failure text names each rate once.
      if (ratesTried.empty() || ratesTried.back() != m_nBaudRate) ratesTried.push_back(m_nBaudRate);
      if (TryCommand4baud(im::kSimStatus, im::kSimAnswer)) {
        m_nLocalModemType = kModemSim;
        result = ConnectThread_SIM();
        // Once a modem has answered, the rate is right: the loop ends even if the rest of the road
        // fails, and no other rate is tried.
        break;
      }
      if (ImConnectCancelled()) break;
      if (TryCommand4baud(im::kImmHardwareData, im::kImmAnswer)) {
        m_nLocalModemType = kModemImm;
        result = ConnectThread_IMM();
        break;
      }
    }
    if (!ended && m_nLocalModemType == kModemNone && !ImConnectCancelled()) {
      // Neither modem's answer at any rate: said with the rates, not left to the log.
      const std::string where = TWTerminal::PortAndRatesText(port, ratesTried);
      Log("Connect failed - no modem answered " + where + ".", CDiagnostics::LOG_ERRORS);
      m_strConnectReason = "No modem answered " + where + ".";
    }
  } catch (...) {
    Log("CAlgorithm::ConnectThread() caught a ... exception.", CDiagnostics::LOG_ERRORS);
    // An exception counts as a failed connect, so the lines below still set the state back to idle
    // and report to the window.
    result = 0;
  }
  m_nConnectState = kConnectIdle;
  if (result) {
    // Posted only with a result other than 0, because the command view takes an lParam of 0 as the
    // order to unload its command file.
    PostToCommandView(PT95::WM_LOAD_COMMAND_SET, static_cast<WPARAM>(result), result);
  } else if (ImConnectCancelled()) {
    SetStatus("Connect cancelled");
  } else {
    // A port that closed under the connect is the reason nothing answered.
    const std::string closed = TWTerminal::ClosedPortReason(GetLink());
    SetStatus(TWTerminal::TextWithReason("Connect failed - See log.", closed.empty() ? m_strConnectReason : closed).c_str());
  }
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, 1, 1);
  return 0;
}

// The SIM's road: its prompt is a fixed text, so no settings are read. It needs an ID, fixed or
// detected, and returns 1 only when the instrument's hardware data was parsed.
int CAlgorithm::ConnectThread_SIM() {
  {
    std::lock_guard<std::mutex> hold(m_modemPromptLock);
    m_modemPrompt = im::kSimPrompt;
  }
  WaitForModemPrompt(200);
  if (!ImConnectCancelled()) {
    // The cancel flag itself is passed as the stop flag, so a cancel also ends a wake-up that is
    // under way.
    WakeUpCall(m_nConnectCancel);
    WaitForModemPrompt(200);
    if (!ImConnectCancelled() && !m_bUseFixedID) ConnectThread_FindID();
  }
  // The result is not looked at: a remote modem that stays unknown does not keep the instrument
  // from being connected.
  if (IdAvailable() && !ImConnectCancelled()) ConnectThread_QueryRemoteModem();
  if (!IdAvailable() || ImConnectCancelled()) return 0;
  WaitForModemPrompt(200);
  // Only the second attempt asks for its failure to be logged, so a first failure that the retry
  // makes good does not add that error line.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (RequestInstrumentHardwareData(attempt == 1)) {
      SetStatus("");
      return 1;
    }
    if (ImConnectCancelled()) break;
  }
  return 0;
}

// The IMM's road: unlike the SIM, this modem has a prompt and a wake-up that depend on its
// settings, so its configuration data must be read before the line is woken and the ID searched
// for. Without usable settings the connect fails here.
int CAlgorithm::ConnectThread_IMM() {
  SetStatus("Getting IMM settings");
  EatString(im::kExecuted, 200);
  // The modem's own hardware data is wanted for its command set only; if both attempts fail, the
  // connect still goes on to the settings.
  for (int attempt = 0; attempt < 2 && !ImConnectCancelled(); ++attempt) {
    if (SendCommandEx(im::kGetHD, 0, im::kHardwareDataTarget, im::kHardwareData, kResultReply, nullptr, nullptr, 1, 1) ==
            1 &&
        ParseHardwareData(m_records[kRecordLocalModem])) {
      m_records[kRecordLocalModem].SetTitleByPrefix();
      break;
    }
  }
  // Points into the reply tree held by `m_pParser`, so the settings are copied out below before
  // the next request is sent.
  TWTerminal::CXMLElement* configuration = nullptr;
  for (int attempt = 0; attempt < 2 && !ImConnectCancelled(); ++attempt) {
    if (SendCommandEx(im::kGetCD, 0, im::kConfigurationDataTarget, im::kConfigurationData, kResultReply, nullptr,
                      nullptr, 1, 1) == 1) {
      for (int i = 0; m_pParser && i < m_pParser->GetTopLevelNodeCount() && !configuration; ++i) {
        auto* element = dynamic_cast<TWTerminal::CXMLElement*>(m_pParser->GetTopLevelNode(i));
        if (element && element->GetName() == im::kConfigurationData) configuration = element;
      }
      if (configuration) break;
    }
    // The pause comes only between the two attempts; after the second there is nothing left to
    // wait for.
    if (attempt == 0 && !ImConnectCancelled()) Sleep(2000);
  }
  if (ImConnectCancelled()) return 0;
  TWTerminal::CXMLElement* settings = configuration ? configuration->GetChildByName(im::kSettings) : nullptr;
  if (!settings) {
    Log("Connect failed - failed to parse configuration data for IMM.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  int configType = 0, debugLevel = 0, enableBinaryData = 0;
  const bool haveConfigType = AttributeNumber(settings, "ConfigType", &configType);
  const bool haveDebugLevel = AttributeNumber(settings, "DebugLevel", &debugLevel);
  // This attribute may be missing: the value then stays 0, and only the upload warning at the end
  // depends on it.
  AttributeNumber(settings, "EnableBinaryData", &enableBinaryData);
  {
    std::lock_guard<std::mutex> hold(m_modemPromptLock);
    // The stored prompt is a newline and the first `kModemPromptCharacters` characters of the
    // setting. With no ModemPrompt attribute only the newline is left.
    m_modemPrompt = "\n" + AttributeText(settings, "ModemPrompt").substr(0, im::kModemPromptCharacters);
  }
  if (!haveConfigType || !haveDebugLevel) {
    Log("Connect failed - failed to parse IMM's ConfigType and DebugLevel", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Other ConfigType values leave the type at kModemImm, as the caller set it; the wake-up is then
  // skipped, but the ID search still runs.
  if (configType == 1) m_nLocalModemType = kModemImmConfig1;
  else if (configType == 2) m_nLocalModemType = kModemImmConfig2;
  if (ImConnectCancelled()) return 0;
  if (m_nLocalModemType == kModemImmConfig1 || m_nLocalModemType == kModemImmConfig2) WakeUpCall(m_nConnectCancel);
  if (ImConnectCancelled()) return 0;
  if (!m_bUseFixedID) {
    SetStatus("Detecting the ID");
    ConnectThread_FindID();
    WaitForModemPrompt(200);
    // The flag is tested rather than the ID's value, since 0 is a valid ID.
    if (!m_bHaveDetectedID) {
      Log("Connect failed - failed to detect the ID.", CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  int result = 0;
  if (IdAvailable() && !ImConnectCancelled()) {
    ConnectThread_QueryRemoteModem();
    Sleep(1000);
    for (int attempt = 0; attempt < 2 && !result && !ImConnectCancelled(); ++attempt)
      result = RequestInstrumentHardwareData(attempt == 1);
    if (result) SetStatus("");
  }
  // Only a warning: the result stays as it is. After a successful connect this status remains in
  // place of the empty one set above; after a failed one the connect thread writes its own over
  // it.
  if (configType == 2 && enableBinaryData == 1) {
    SetStatus("IMM settings do not support Upload - see log.");
    Log("WARNING: Upload not suppored with IMM Settings; ConfigType = '2'; EnableBinaryData = '1'.",
        CDiagnostics::LOG_WARNINGS);
  }
  return result;
}

// Sends the ID query and reads the ID from the text collected after the answer's fixed part.
// Returns 1 and sets the detected ID when that text holds one.
int CAlgorithm::ConnectThread_FindID() {
  // Gives the queue thread up to 7 times 50 ms, 350 ms in all, to become ready for a task, then
  // goes on either way.
  for (int tries = 0; m_pQueueThread && !m_pQueueThread->Ready() && tries < 7; ++tries) Sleep(50);
  // Cleared before the search, so that a failed search cannot leave the ID of an earlier
  // instrument in use.
  m_bHaveDetectedID = 0;
  std::string collected;
  bool found = false;
  if (!FindText(im::kIdAnswer, 2000, 3, "CreateSemaphore failed in CAlgorithm::ConnectThread_FindID.", im::kIdQuery,
                &collected, &found))
    return 0;
  const int id = found ? im::ParseIdAnswer(collected) : -1;
  if (id >= 0) {
    // The number is stored before the flag, so a thread that sees the flag set by this search also
    // sees its ID.
    m_nDetectedID = id;
    m_bHaveDetectedID = 1;
  } else if (!ImConnectCancelled()) {
    m_strConnectReason = tw::os::CrtFormat("No instrument answered id? on COM%d.", m_nPort.load() + 1);
  }
  return m_bHaveDetectedID;
}

// Finds the kind of remote modem in at most two passes. Each pass first asks for hardware data
// and, when none can be used, sends the status command and looks for its known answer. Returns 1
// with `m_nRemoteModemType` set, or 0 with the type left unknown.
int CAlgorithm::ConnectThread_QueryRemoteModem() {
  SetStatus("Querying remote modem");
  for (int pass = 0; pass < 2; ++pass) {
    if (ImConnectCancelled()) return 0;
    if (pass > 0) {
      LineReset();
      Sleep(500);
    }
    CHardwareData& remote = m_records[kRecordRemoteModem];
    remote.Reset();
    if (SendCommandEx(im::kGetHD, im::kRemotePrefix, im::kHardwareDataTarget, im::kHardwareData, kResultReply, nullptr,
                      nullptr, 1, 1) == 1) {
      if (ParseHardwareData(remote)) {
        remote.m_chPrefix = im::kRemotePrefix;
        remote.SetTitleByPrefix();
        Sleep(300);
        m_nRemoteModemType = kRemoteHardwareData;
        return 1;
      }
      // A reply came but could not be used; the line gets an extra second before it is reset and
      // the status command is tried.
      Sleep(1000);
    }
    LineReset();
    Sleep(500);
    // A failed parse may have filled part of the record. It is emptied so that the command view
    // does not take it for a known modem.
    remote.Reset();
    if (ImConnectCancelled()) return 0;
    bool found = false;
    if (!FindText(im::kRemoteStatusAnswer, 3000, 0, "CreateSemaphore failed in CAlgorithm::ConnectThread_QueryRemoteModem.",
                  im::RemoteStatus(IdInUse()).c_str(), nullptr, &found))
      return 0;
    // Only the type is noted here; the record of this modem is filled in FinishedGetHD_OnConnect,
    // once the instrument has answered.
    if (found) {
      m_nRemoteModemType = kRemoteObplus;
      return 1;
    }
  }
  return 0;
}

int CAlgorithm::RequestInstrumentHardwareData(bool logFailure) {
  SetStatus(tw::os::CrtFormat("Sending #%02dGetHD", IdInUse()).c_str());
  const int sent =
      SendCommandEx(im::kGetHD, im::kInstrumentPrefix, im::kHardwareDataTarget, im::kHardwareData, kResultReply, nullptr,
                    nullptr, 0, 1);
  if (sent == 1 && FinishedGetHD_OnConnect() == 1) return 1;
  if (logFailure)
    Log(sent == 1 ? "Failed to parse instruments HardwareData." : "Connect failed - SendCommandEx failed.",
        CDiagnostics::LOG_ERRORS);
  // Clears up after a failure, so that the next attempt does not start in the middle of a late
  // reply.
  WaitForModemPrompt(3000);
  LineReset();
  Sleep(500);
  return 0;
}

int CAlgorithm::FinishedGetHD_OnConnect() {
  CHardwareData& instrument = m_records[kRecordInstrument];
  instrument.Reset();
  // Reached only after a reply came at this rate. A rate found by probing is stored with its port
  // before the reply is parsed, so it is kept even when the hardware data proves unusable.
  if (m_nBaudRate != m_nStartingBaud) {
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BAUD_RATE, std::to_string(m_nBaudRate).c_str());
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SERIAL_PORT, std::to_string(m_nPort).c_str());
  }
  m_nConnectState = kConnectIdle;
  m_nStartingBaud = 0;
  if (!ParseHardwareData(instrument)) return 0;
  instrument.m_chPrefix = im::kInstrumentPrefix;
  instrument.SetTitleByPrefix();
  const std::string folder = ProgramFolder();
  // This modem was recognised by its status answer and gave no hardware data to name a command
  // file, so its command set is fixed here.
  if (m_nRemoteModemType == kRemoteObplus)
    m_records[kRecordRemoteModem].SetFixedCommandSet(folder, "TWL66plus-IM_Comm_CommandSet.xml", "1.1c",
                                                     "TWL 66plus Modem Commands", im::kRemotePrefix);
  // The SIM sent no hardware data either. Its prefix is 0 because commands to the local modem
  // carry neither prefix nor ID.
  if (m_nLocalModemType == kModemSim)
    m_records[kRecordLocalModem].SetFixedCommandSet(folder, "SIM_CommandSet.xml", "3.0", "SIM Commands", 0);
  return 1;
}

int CAlgorithm::ParseHardwareData(CHardwareData& record) {
  record.Reset();
  TWTerminal::CXMLElement* hardware = nullptr;
  for (int i = 0; m_pParser && i < m_pParser->GetTopLevelNodeCount() && !hardware; ++i) {
    auto* element = dynamic_cast<TWTerminal::CXMLElement*>(m_pParser->GetTopLevelNode(i));
    if (!element) continue;
    // The element may stand at the top level or inside a RemoteReply. A RemoteReply without one
    // leaves the pointer null, and the search goes on with the next node.
    if (element->GetName() == im::kHardwareData) hardware = element;
    else if (element->GetName() == im::kRemoteReply) hardware = element->GetChildByName(im::kHardwareData);
  }
  if (!hardware) return 0;
  for (int a = 0; a < hardware->GetNumberOfAttributes(); ++a) {
    const TWTerminal::CXMLAttribute* attribute = hardware->GetAttribute(a);
    if (!attribute) {
      Log("ParseHardwareData failed - HardwareData has no attributes.", CDiagnostics::LOG_ERRORS);
      break;
    }
    if (attribute->GetName() == "DeviceType") TWTerminal::CopyToFixed(record.m_szDeviceType, attribute->GetValue().GetString());
    else if (attribute->GetName() == "Version") TWTerminal::CopyToFixed(record.m_szVersion, attribute->GetValue().GetString());
  }
  TWTerminal::CXMLElement* firmware = hardware->GetChildByName("FirmwareVersion");
  if (firmware) TWTerminal::CopyToFixed(record.m_szFirmwareVersion, FirstText(firmware).c_str());
  else Log("Failed to find FirmwareVersion in HardwareData.", CDiagnostics::LOG_ERRORS);
  if (TWTerminal::CXMLElement* commandSet = hardware->GetChildByName("CommandSetVersion"))
    TWTerminal::CopyToFixed(record.m_szCommandSetVersion, FirstText(commandSet).c_str());
  record.MakeFileName(ProgramFolder());
  // A record is usable with a device type that is not empty and a FirmwareVersion element, even an
  // empty one; Version and CommandSetVersion may be missing.
  return record.m_szDeviceType[0] && firmware ? 1 : 0;
}

}  // namespace pt66im
