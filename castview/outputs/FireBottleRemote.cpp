/*
 * Carries fire commands from a network client to the acquisition program and reports the results
 * back. The server is reached through static calls and is shared by the process, so a new control
 * may find one running and keep it. Its notifications arrive in OnServerMessage, which checks a
 * fire command and passes it on. The confirmation comes later through OnBottleFireMessageParsed,
 * which counts the firing, answers the client and sends a fresh status. Commands use the input
 * connection and its port, status the output connection and its port.
 */
#include "castview/outputs/FireBottleRemote.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/outputs/FireBottleAutoFire.h"
#include "castview/outputs/FiringSequence.h"
#include "castview/outputs/OutputHost.h"
#include "libs/sockets/RemoteBottleFireServer.h"
#include "libs/sockets/RemoteBottleFireSettings.h"
#include "platform/os/Profile.h"
#include "platform/os/Clock.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWSockets::CRemoteBottleFireServer;
using TWUtility::CDiagnostics;

// The same value that ResultName calls E_NOTCONNECTED; SendStatus tests for it to keep that result
// out of the log.
constexpr long kNotConnected = static_cast<long>(0xA0000002u);
constexpr LONG kFail = static_cast<LONG>(0x80004005u);

// Server notifications (message 1364).
enum {
  // These values must match what the server posts as wParam. With kFireBottle, lParam holds the
  // bottle number; with kServerError, it holds the error number.
  kCommandClientConnected = 3,
  kStatusClientConnected = 4,
  kCommandClientDisconnected = 5,
  kStatusClientDisconnected = 6,
  kCommandListenerEnded = 7,
  kStatusThreadEnded = 8,
  kParserNotStarted = 9,
  kServerError = 10,
  kParseError = 11,
  kFireNextBottle = 64,
  kFireBottle = 65,
  kSendStatus = 66,
};
// The error the server gives a bottle number it refuses, given here too.
constexpr int kNoSuchBottle = 129;

// The cast to unsigned lets negative results match the hexadecimal cases. A result without a name
// comes back as eight hexadecimal digits, so 5 gives 00000005.
std::string ResultName(long result) {
  switch (static_cast<unsigned long>(result)) {
    case 1: return "S_FALSE";
    case 0x80004005ul: return "E_FAIL";
    case 0x8007000Eul: return "E_OUTOFMEMORY";
    case 0xA0000001ul: return "E_NOTINITIALIZED";
    case 0xA0000002ul: return "E_NOTCONNECTED";
    case 0xA0000003ul: return "E_NODATATOSEND";
    default: {
      char text[16];
      std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(result));
      return text;
    }
  }
}

void LogFailure(const char* operation, long result) {
  const std::string line = std::string(operation) + " failed - " + ResultName(result);
  CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
}

// The content is inserted as it stands, without escaping, which is what lets ComposeStatus put a
// comment inside the sampler type element.
std::string Element(const char* name, const std::string& content) {
  return std::string("<") + name + ">" + content + "</" + name + ">";
}

}  // namespace

TWSockets::SRemoteBottleFireSettings RemoteBottleFireSettingsFor(const SWaterSamplerData& sampler) {
  TWSockets::SRemoteBottleFireSettings settings;
  // The smaller of the configured count and the type's maximum wins: 36 configured on a type with
  // 24 positions gives 24, and a negative count gives 0.
  settings.m_nLargestBottle = std::clamp(sampler.m_nNumberOfBottles, 0, GetMaxBottles(sampler.m_nType));
  const std::string ini = GetOutputHost().GetIniFilePath();
  // Without an ini path the other settings keep their defaults, but the bottle limit is already
  // set.
  if (ini.empty()) return settings;
  char text[1024] = {};
  GetPrivateProfileString("Network", "ListenAddress", "", text, sizeof text, ini.c_str());
  settings.m_strListenAddress = text;
  GetPrivateProfileString("Network", "BottleFirePeers", "", text, sizeof text, ini.c_str());
  // Commas and semicolons become spaces so that the stream below splits on all of them alike: "a,
  // b;c" gives three peers, and doubled separators add no empty ones.
  for (char& c : text)
    if (c == ',' || c == ';') c = ' ';
  std::istringstream peers(text);
  for (std::string peer; peers >> peer;) settings.m_allowedPeers.push_back(peer);
  return settings;
}

void ShutdownRemoteBottleFireServer() {
  CRemoteBottleFireServer::StopServer();
  CRemoteBottleFireServer::Cleanup();
}

FireBottleControlPtr MakeRemoteFireControl(const SWaterSamplerData& settings) {
  return FireBottleControlPtr(new CFireBottleControlRemoteFire(settings));
}

// Without a setup manager the ports keep their initial values from the class. Whether a single
// bottle may be named is settled here, from the sampler type, for the life of the control.
CFireBottleControlRemoteFire::CFireBottleControlRemoteFire(const SWaterSamplerData& settings)
    : CFireBottleControlImp(settings), m_bFiresByPosition(FiresChosenPosition(settings.m_nType)) {
  if (CProgramSetupManager* manager = GetProgramSetupManager()) {
    m_nCommandPort = manager->GetCurrentSetup().m_nRemoteBottleFireCommandPort;
    m_nStatusPort = manager->GetCurrentSetup().m_nRemoteBottleFireStatusPort;
  }
}

// Stops and cleans up even on a first start, since the server belongs to the process and not to
// this control. With restart set, the pauses block the caller for at least 1.6 seconds (1000 + 500
// + 100 ms). The caller learns only that it failed; the server's own result goes to the log.
LONG CFireBottleControlRemoteFire::StartServer(bool restart) {
  // The old sockets are given time to close before the ports are taken again.
  CRemoteBottleFireServer::StopServer();
  if (restart) Sleep(1000);
  CRemoteBottleFireServer::Cleanup();
  if (restart) Sleep(500);
  const TWSockets::SRemoteBottleFireSettings settings = RemoteBottleFireSettingsFor(m_settings);
  HWND window = m_pLink ? m_pLink->GetDataProviderWindow() : nullptr;
  if (const long result = CRemoteBottleFireServer::Initialize(window, m_nCommandPort, m_nStatusPort, &settings);
      result != 0) {
    LogFailure("Initialize", result);
    return kFail;
  }
  if (restart) Sleep(100);
  if (const long result = CRemoteBottleFireServer::StartServer(); result != 0) {
    LogFailure("StartServer", result);
    return kFail;
  }
  return 0;
}

LONG CFireBottleControlRemoteFire::FinalConstruct(CFireBottleLink* link) {
  // The base receives the link first, because StartServer asks the link for the window that is to
  // get the server's notifications.
  if (const LONG result = FinalConstructBase(link); result != 0) return result;
  // A server that already serves both clients on these ports is kept.
  const bool serving = CRemoteBottleFireServer::GetInputPort() == m_nCommandPort &&
                       CRemoteBottleFireServer::GetOutputPort() == m_nStatusPort &&
                       CRemoteBottleFireServer::IsInputConnected() && CRemoteBottleFireServer::IsOutputConnected();
  // If either client is missing or a port differs from the setup, the server is started again, and
  // a client that was still connected is dropped.
  if (!serving) {
    // A nonzero input port is taken as the sign of an earlier server, whose sockets need the
    // pauses before the ports are reused.
    const bool wasRunning = CRemoteBottleFireServer::GetInputPort() != 0;
    if (const LONG result = StartServer(wasRunning); result != 0) return result;
  }
  // A client kept from before gets this control's status at once, without having to ask for it.
  if (CRemoteBottleFireServer::IsInputConnected()) SendStatus();
  return 0;
}

// Reads the ports again, so a change made in the setup after this control was built takes effect
// here. The pauses block the caller for at least 1.2 seconds.
void CFireBottleControlRemoteFire::RestartServer() {
  CRemoteBottleFireServer::StopServer();
  Sleep(500);
  CRemoteBottleFireServer::Cleanup();
  Sleep(500);
  if (CProgramSetupManager* manager = GetProgramSetupManager()) {
    m_nCommandPort = manager->GetCurrentSetup().m_nRemoteBottleFireCommandPort;
    m_nStatusPort = manager->GetCurrentSetup().m_nRemoteBottleFireStatusPort;
  }
  const TWSockets::SRemoteBottleFireSettings settings = RemoteBottleFireSettingsFor(m_settings);
  CRemoteBottleFireServer::Initialize(m_pLink ? m_pLink->GetDataProviderWindow() : nullptr, m_nCommandPort,
                                      m_nStatusPort, &settings);
  Sleep(200);
  CRemoteBottleFireServer::StartServer();
}

int CFireBottleControlRemoteFire::ResetSequence() {
  ClearCounters();
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_nLastBottle = 0;
    m_pszHeading = m_bPlayback ? "Archived playback firing sequence:" : "Real-time firing sequence:";
  }
  RefreshDialog();
  return 0;
}

void CFireBottleControlRemoteFire::OnArchivingStarted() {
  // This flag is only reported in the status. Whether a command is carried out is decided by
  // IsReadyToFire.
  m_bFiringEnabled = 1;
  SendStatus();
}

void CFireBottleControlRemoteFire::EndOfCast() {
  // The base ends the cast first, so that the status sent below describes the state after it.
  CFireBottleControlImp::EndOfCast();
  m_bFiringEnabled = 0;
  SendStatus();
}

// Holds the lock throughout so that the count and the flags belong to one moment. The firing
// sequence has a mutex of its own, taken inside this one; the sequence code never takes m_lock, so
// the order cannot turn round.
std::string CFireBottleControlRemoteFire::ComposeStatus() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  const std::string type = std::to_string(m_settings.m_nType) + "<!--" + GetSamplerTypeName(m_settings.m_nType) + "-->";
  return "<Status>" + Element("WaterSamplerType", type) +
         Element("NumberOfBottles", std::to_string(m_nNumberOfBottles)) +
         Element("FiringEnabled", std::to_string(m_bFiringEnabled)) +
         Element("NumberOfBottlesFired", std::to_string(m_nBottlesFired)) +
         Element("BottleFireSequence", std::string(m_pszHeading) + GetBottleFiringSequenceLine()) + "</Status>\r\n";
}

BOOL CFireBottleControlRemoteFire::SendStatus() {
  // Composed and sent under the control's one lock, which the worker thread
  // already holds when a confirmation sends it.
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_strStatus = ComposeStatus().substr(0, 511);
  const long result = CRemoteBottleFireServer::SendString(m_strStatus.c_str());
  // No status client is not worth a line: the status goes whenever one connects.
  if (result != 0 && result != kNotConnected) LogFailure("SendString", result);
  return result == 0;
}

// Unlike SendStatus, this logs every failure, a missing status client included, because a reply to
// a command is then lost.
void CFireBottleControlRemoteFire::SendText(const char* text) {
  if (const long result = CRemoteBottleFireServer::SendString(text); result != 0) LogFailure("SendString", result);
}

// Returns 1 for every notification, unknown ones too. The dialog is told by posted messages, so
// the handler does not wait for it to redraw.
int CFireBottleControlRemoteFire::OnServerMessage(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case kCommandClientConnected:
      SendStatus();
      if (HWND dialog = GetDialog()) ::PostMessage(dialog, WM_BOTTLE_FIRE_CONNECTION, 0, 0);
      break;
    case kStatusClientConnected:
    case kStatusClientDisconnected:
    case kStatusThreadEnded:
      if (HWND dialog = GetDialog()) ::PostMessage(dialog, WM_BOTTLE_FIRE_CONNECTION, 0, 0);
      break;
    case kCommandClientDisconnected:
    case kCommandListenerEnded:
    case kParserNotStarted:
      // Losing the command side ends the status side as well. The status must go out before the
      // disconnect, while its client can still receive it.
      SendStatus();
      CRemoteBottleFireServer::ForceDisconnectOutput();
      if (HWND dialog = GetDialog()) ::PostMessage(dialog, WM_BOTTLE_FIRE_CONNECTION, 0, 0);
      break;
    case kServerError: {
      char text[64];
      std::snprintf(text, sizeof text, "<Error>%d</Error>\n", static_cast<int>(lParam));
      SendText(text);
      break;
    }
    case kParseError:
      SendText("<ParseError/>\n");
      break;
    case kFireNextBottle:
      // No bottle is named here, so this command also serves samplers that cannot fire a chosen
      // position.
      if (IsReadyToFire())
        SendFireNextBottle();
      else
        SendText("<Error>Not ready</Error>\n");
      break;
    case kFireBottle: {
      const int bottle = static_cast<int>(lParam);
      // The tests run in the order support, range, readiness, so a number out of range is answered
      // with 129 even when the control is not ready. The limit is the smaller of the two counts:
      // with 24 configured on a type of 12, bottle 13 is refused.
      if (!m_bFiresByPosition) {
        SendText("<Error>Not supported</Error>\n");
      } else if (bottle < 1 || bottle > std::min(m_nNumberOfBottles, GetMaxBottles(m_settings.m_nType))) {
        // Only a bottle the sampler has is fired: the network names it.
        char text[64];
        std::snprintf(text, sizeof text, "<Error>%d</Error>\n", kNoSuchBottle);
        SendText(text);
        char line[256];
        std::snprintf(line, sizeof line, "Remote bottle fire refused: bottle %d is not on the sampler, peer %s.", bottle,
                      CRemoteBottleFireServer::GetClientAddressInput().c_str());
        CDiagnostics::Log(line, CDiagnostics::LOG_ERRORS);
      } else if (IsReadyToFire()) {
        // Nothing is answered yet; the client hears of the firing when the confirmation arrives.
        SendFireBottle(bottle);
      } else {
        SendText("<Error>Not ready</Error>\n");
      }
      break;
    }
    case kSendStatus:
      SendStatus();
      break;
    default:
      break;
  }
  return 1;
}

// The confirmation carries no bottle number, so the count after this firing serves as the
// position: the fifth confirmation gives 5.
void CFireBottleControlRemoteFire::OnBottleFireMessageParsed(int, int) {
  PlayConfirmationTone();
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CountFiredBottle();
    SetCalcBottlePosition(static_cast<int>(m_nBottlesFired));
  }
  RefreshDialog();
  // The reply first, then the status that counts the firing.
  SendText("<NextBottleFired/>\n");
  SendStatus();
}

void CFireBottleControlRemoteFire::OnBottleFireMessageParsed(int bottle, int, int) {
  // A number outside the sampler type's range changes no count and plays no tone, but it is still
  // reported to the client below, together with the unchanged count.
  if (bottle >= 1 && bottle <= GetMaxBottles(m_settings.m_nType)) {
    PlayConfirmationTone();
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    CountFiredBottle();
    SetCalcBottlePosition(bottle);
    m_nLastBottle = bottle;
    RefreshDialog();
  }
  char text[64];
  std::snprintf(text, sizeof text, "<BottleFired>%d</BottleFired>\n", bottle);
  SendText(text);
  SendStatus();
}

void CFireBottleControlRemoteFire::FillDialogFields(SFireBottleDialogFields& fields) {
  // Bottles are fired by the remote client in this mode, so the button is hidden as well as
  // disabled.
  fields.fireEnabled = 0;
  fields.fireHidden = 1;
  fields.nextReadOnly = 1;
}

// Builds the text from a state of 0 for no client, 1 for input, 2 for output and 3 for both. The
// connected argument may be null, and either side alone makes it true.
std::string CFireBottleControlRemoteFire::ConnectionText(bool* connected) {
  const std::string input = CRemoteBottleFireServer::GetClientAddressInput();
  const std::string output = CRemoteBottleFireServer::GetClientAddressOutput();
  int state = 0;
  // An address alone does not count; the server must also report that side as connected.
  if (!input.empty() && CRemoteBottleFireServer::IsInputConnected()) state = 1;
  // Relies on the input test having run first: a state of 1 becomes 3, and 0 becomes 2.
  if (!output.empty() && CRemoteBottleFireServer::IsOutputConnected()) state = state == 1 ? 3 : 2;
  if (connected) *connected = state != 0;
  char text[256];
  const int in = CRemoteBottleFireServer::GetInputPort(), out = CRemoteBottleFireServer::GetOutputPort();
  switch (state) {
    case 1:
      std::snprintf(text, sizeof text, "Connected to %s on port %d for input.", input.c_str(), in);
      break;
    case 2:
      std::snprintf(text, sizeof text, "Connected to %s on port %d for output.", output.c_str(), out);
      break;
    case 3:
      // One computer on both connections is named once, with its two ports.
      if (input != output)
        std::snprintf(text, sizeof text, "Connected to %s on port %d and %s on port %d.", input.c_str(), in,
                      output.c_str(), out);
      else
        std::snprintf(text, sizeof text, "Connected to %s on ports %d and %d.", input.c_str(), in, out);
      break;
    default:
      std::snprintf(text, sizeof text, "Client is not connected.");
  }
  return text;
}

}  // namespace CV2004
