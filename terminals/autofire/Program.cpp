/*
 * Programs a sampler, and where needed its CTD, over the controller's serial port. CreateProgram
 * picks the class for the configuration; Prepare then checks the settings, loads the instrument
 * configuration and tries out the conversions, and ThreadFunction sends the commands from a worker
 * thread, relying on those checks. Sampler commands pass through SendScriptCommand, which waits
 * for a prompt, and Step, which records what was accepted or the first command that failed.
 * ReportFailure builds its message from those records, and m_bCancelled stops further commands
 * once set.
 */
#include "terminals/autofire/Program.h"

#include <cmath>

#include "platform/config/264PlusCTD.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/72StowlogCTD.h"
#include "platform/config/SensorKinds.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Waits.h"
#include "processing/launchers/folders/Folders.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/GetPrompt.h"
#include "terminals/autofire/Messages.h"
#include "terminals/autofire/ProgramHoldfast.h"
#include "terminals/autofire/ProgramState.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr int kSamplerPauseMs = 50;
constexpr int kCtdPauseMs = 20;
constexpr DWORD kQuietMs = 1000;
// The largest count accepted with either sign; it is also the value sent for the bottom bottle in
// place of a pressure.
constexpr int kMaxCounts = 4095;
constexpr UINT kInformationIcon = 0x40;
constexpr DWORD kDsIdleMs = 7000;
// The rates whose "br" digit the sampler takes (76800 / rate).
constexpr int kRealTimeRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

std::string Trimmed(const std::string& text) {
  const std::size_t end = text.find_last_not_of("\r\n");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

// Gives the sensor counts for a pressure in decibars by solving A0 + A1*n + A2*n*n = psia for n.
// The result is empty when the pressure is not finite, there is no real solution or the count lies
// outside -4095 to 4095.
std::optional<int> PressureToCounts(double pressure, const CPressureStrainGaugeSensor* sensor) {
  if (!std::isfinite(pressure)) return std::nullopt;
  // Without a sensor the count is the pressure rounded down to a whole decibar: 12.7 gives 12,
  // -0.5 gives -1.
  if (!sensor) {
    const double whole = std::floor(pressure);
    if (whole < -kMaxCounts || whole > kMaxCounts) return std::nullopt;
    return static_cast<int>(whole);
  }
  const double a0 = sensor->A0, a1 = sensor->A1, a2 = sensor->A2;
  // Decibars become psi, and 14.7 is added because the coefficients give absolute pressure:
  // 68.94757 dbar is 100 psi, so 114.7 psia.
  const double psia = pressure / 0.6894757 + 14.7;
  const double c = a0 - psia;
  // A sensor without a slope gives no counts for any pressure.
  if (a1 == 0) return std::nullopt;
  // The solution without the A2 term. With A0 = 14.7, A1 = 0.5 and 114.7 psia, c is -100 and x is
  // 200.
  const double x = -c / a1;
  double n = x;
  if (a2 != 0) {
    const double d = a1 * a1 - 4 * a2 * c;
    if (!(d > 0)) return std::nullopt;
    const double s = std::sqrt(d);
    const double r1 = (s - a1) / (2 * a2), r2 = (-a1 - s) / (2 * a2);
    // Of the two roots the one nearer the straight-line solution is taken. With A1 = 1, A2 = 0.001
    // and c = -100, x is 100 and the roots are about 91.6 and -1091.6, so 91.6 is used and rounds
    // to 92.
    n = std::fabs(r1 - x) < std::fabs(r2 - x) ? r1 : r2;
  }
  const double rounded = n >= 0 ? std::floor(n + 0.5) : std::ceil(n - 0.5);
  // Checked before the cast, because converting a double that does not fit into an int is
  // undefined.
  if (!std::isfinite(rounded) || rounded < -kMaxCounts || rounded > kMaxCounts) return std::nullopt;
  const int counts = static_cast<int>(rounded);
  // A sensor whose counts fall with pressure has its sign turned, so the value sent rises with
  // pressure; the pt0 command in ClosureCommands goes with this.
  return a1 < 0 ? -counts : counts;
}

// The listed rates divide 76800 exactly: 9600 gives 8, 38400 gives 2. Another rate gives an empty
// result, which Prepare turns into a refusal.
std::optional<int> RealTimeRateDigit(int baud) {
  for (int rate : kRealTimeRates)
    if (rate == baud) return 76800 / baud;
  return std::nullopt;
}

// Past 9 it carries on through the character table: index 10 is ':' and 11 is ';'.
char SequenceCharacter(int index) { return static_cast<char>('0' + index); }

// ---- the base

CProgram::CProgram(int type, CSettings* settings)
    : m_nConfigurationType(type), m_pRow(&ConfigurationTypeOf(type)), m_pSettings(settings) {
  SetNickname("CProgram");
}

CProgram::~CProgram() { WaitForThread(); }

std::string CProgram::SamplerName() const { return GetDeviceName(m_nConfigurationType, 2); }

// SendMessage returns only after the controller's window has handled the message, so the pointer
// to the caller's text stays valid for as long as it is needed.
void CProgram::ShowBox(const std::string& text) {
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_SHOW_MESSAGE, kInformationIcon,
                reinterpret_cast<LPARAM>(text.c_str()));
}

// Without a progress window the text is dropped.
void CProgram::Status(const std::string& text) {
  if (CWorkerThreadGUI* gui = CurrentWorkerThreadGUI())
    ::SendMessage(gui->GetSafeHwnd(), WM_PTAF_WORKER_STATUS, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Sends one command and waits for the sampler's prompt: 1 when it came without a refusal,
// otherwise 0 with the reason in m_strFailure. Old input is discarded and the prompt search
// started before anything is sent, so that an earlier prompt is not taken for this command's
// answer.
int CProgram::SendScriptCommand(const char* text) {
  m_pController->ClearReceiveBuffer();
  m_ReplyQueue.Cleanup();
  m_pPromptWatcher->BeginSearch(false);
  m_bCapture = true;
  // The exits below go through here so that capture is switched off again. Success leaves an older
  // m_strFailure in place, which is why ThreadFunction clears it after its bare line ends.
  const auto done = [this](int result, const std::string& why) {
    m_bCapture = false;
    if (!result) m_strFailure = why;
    return result;
  };
  // A run cancelled sends nothing more but its final line end.
  if (m_bCancelled) return done(0, "cancelled");
  if (!m_pController->SendString(text, kSamplerPauseMs)) return done(0, "the line closed");
  if (m_bCancelled) return done(0, "cancelled");
  // The prompt stands first because the wait reports the lowest signalled index: a prompt that has
  // already arrived wins over a cancel.
  const HANDLE handles[2] = {m_pPromptWatcher->Event(), m_pController->CancelEvent()};
  DWORD idleMark = GetTickCount();
  const DWORD start = idleMark;
  std::size_t lastSize = 0;
  for (;;) {
    const DWORD result = WaitForMultipleObjects(2, handles, FALSE, kQuietMs);
    if (result == WAIT_OBJECT_0) {
      // The prompt comes after a refusal as after any answer.
      const std::string refusal = RefusalInReply();
      if (refusal.empty()) return done(1, "");
      return done(0, "the " + SamplerName() + " answered '" + refusal + "'");
    }
    if (result == WAIT_OBJECT_0 + 1) {
      // Stays set, so later calls return "cancelled" without sending their command.
      m_bCancelled = true;
      if (CSuperComReadWrite* port = m_pController->Port()) port->WriteString("\x1b\r\n", kCtdPauseMs);
      return done(0, "cancelled");
    }
    if (result != WAIT_TIMEOUT) {
      CDiagnostics::LogError("WaitForMultipleObjects failed in SendScriptCommand().", GetLastError(),
                             CDiagnostics::LOG_INFORMATION);
      return done(0, "no answer");
    }
    // Growth of the reply restarts the quiet period, so a long answer may go on until the overall
    // limit. With the last growth seen at 5000 ms, a look at 6000 goes on waiting and one at 6001
    // gives up. A tick count below the mark means the counter wrapped, and the mark starts anew.
    const DWORD now = GetTickCount();
    const std::size_t size = static_cast<std::size_t>(m_ReplyQueue.QueueSize());
    if (size != lastSize) {
      lastSize = size;
      idleMark = now;
    } else if (now < idleMark) {
      idleMark = now;
    } else if (now - idleMark > kQuietMs) {
      // Quiet for a second and no prompt: the command was not taken.
      return done(0, "no answer");
    }
    if (!m_pController->IsPortOpen()) return done(0, "the line closed");
    // The overall limit catches a line that keeps sending without a prompt; unsigned subtraction
    // keeps the difference right when the tick count wraps.
    if (now - start > kDefaultCommandLimitMs) return done(0, "no answer");
    if (m_bCancelled) return done(0, "cancelled");
  }
}

bool CProgram::Step(const std::string& command) {
  if (SendScriptCommand(command.c_str())) {
    m_Sent.push_back(command);
    return true;
  }
  // Keeps the first failure, since that is the command ReportFailure names.
  if (m_strFailedCommand.empty()) m_strFailedCommand = Trimmed(command);
  return false;
}

void CProgram::BeginProgramming() {
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_COMMAND_STARTED, 0, 0);
  m_bTakesCharacters = true;
  static const char* const kTexts[] = {"Programming the AFM", "Programming the TWL 96", "Programming the Holdfast"};
  // The clamp keeps the index within the three texts whatever the row holds.
  Status(kTexts[std::min(std::max(m_pRow->sampler, 0), 2)]);
}

void CProgram::ReportFailure() {
  const std::string name = SamplerName();
  // The sampler's table was whole before the CTD was addressed.
  const std::string text =
      !m_strFailedDevice.empty()
          ? tw::os::CrtFormat("Programming the %s failed at '%s': %s. Program it again before deployment.",
                              m_strFailedDevice.c_str(), m_strFailedCommand.c_str(), m_strFailure.c_str())
          : tw::os::CrtFormat(
                "Programming the %s failed at '%s': %s. The %s may hold part of the new bottle table; program it "
                "again before deployment.",
                name.c_str(), m_strFailedCommand.c_str(), m_strFailure.c_str(), name.c_str());
  CDiagnostics::Log(("PROGRAM: " + text).c_str(), CDiagnostics::LOG_ERRORS);
  ShowBox(text);
}

// Called after success and failure alike, so that the started message of BeginProgramming gets its
// ended message and the line end goes out even after a cancel.
void CProgram::End() {
  m_pController->SendString("\r\n", kCtdPauseMs);
  m_bTakesCharacters = false;
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_COMMAND_ENDED, 0, 0);
}

// Loads the configuration file named in the settings and keeps a copy of its instrument. It
// returns 0 for a type without a CTD too, so Prepare tests ctdCode before calling.
int CProgram::LoadInstrumentConfiguration() {
  if (m_pRow->ctdCode < 0) return 0;
  const char* instrument = GetInstrumentName(m_pRow->ctdCode);
  CConfigCTD& holder = ConfigCTDHolder();
  const std::string& path = m_pSettings->m_XMLConPath;
  const auto ask = [&] {
    ShowBox(tw::os::CrtFormat("Please select an instrument configuration file for the %s and try again.", instrument));
    return 0;
  };
  if (!holder.SelectConFile(path.c_str())) {
    // A file that exists but cannot be read is named in the message; an empty path or a missing
    // file leads to the request to select one.
    if (!path.empty() && IsFile(path.c_str())) {
      ShowBox(tw::os::CrtFormat("Error reading '%s'.", path.c_str()));
      return 0;
    }
    return ask();
  }
  CCTD* loaded = holder.GetCTD();
  // A readable file for another instrument is treated like no file at all.
  if (!loaded || loaded->GetCTD_ID() != m_pRow->ctdCode) return ask();
  // The copy belongs to this object, so the typed pointers below do not depend on what the shared
  // holder loads next. Each is null unless the copy is of its class, and they must be set again
  // whenever the copy is replaced.
  m_pInstrumentConfiguration.reset(loaded->Clone());
  m_p69 = dynamic_cast<C69OxbowCTD*>(m_pInstrumentConfiguration.get());
  m_p72 = dynamic_cast<C72StowlogCTD*>(m_pInstrumentConfiguration.get());
  m_p264Plus = dynamic_cast<C264PlusCTD*>(m_pInstrumentConfiguration.get());
  return 1;
}

// ---- the auto-fire module and the Sipper

bool CProgramAFM_Sipper::FindPressureSensor(std::string* refusal) {
  // Without an instrument configuration this succeeds with a null sensor, and PressureToCounts
  // then works in whole decibars. Otherwise the pointer leads into the copied configuration and is
  // valid only as long as that copy. An index below 2 counts as not found.
  m_pStrainGauge = nullptr;
  if (!m_pInstrumentConfiguration) return true;
  const int index = m_pInstrumentConfiguration->FindSensor(SENSOR_PRESSURE_STRAIN_GAUGE, 0);
  if (index >= 2 && index < m_pInstrumentConfiguration->GetSensorCount())
    m_pStrainGauge = dynamic_cast<const CPressureStrainGaugeSensor*>(m_pInstrumentConfiguration->GetSensor(index));
  if (m_pStrainGauge) return true;
  CDiagnostics::Log("Strain Gauge Pressure Sensor object not found.", CDiagnostics::LOG_ERRORS);
  *refusal = "The instrument configuration has no strain gauge pressure sensor.";
  return false;
}

// Three outcomes must be kept apart: a command to send, an empty string when there is no
// instrument and nothing is to be sent, and no value for a type this class does not program, which
// ThreadFunction reports as a failure.
std::optional<std::string> CProgramAFM_Sipper::InstrumentTypeCommand() const {
  switch (m_nConfigurationType) {
    case kAFM69:
    case kSipper69: return "it0\r\n";
    case kAFM72:
    case kSipper72:
      return m_p72 && m_p72->GetFirmwareVersion().GetValue() == 1 ? "it1\r\n" : "it2\r\n";
    case kSipper91: return "it4\r\n";
    case kAFMNoCTD:
    case kSipperNoCTD: return std::string();
    case kHoldfast2plus: return std::nullopt;
    default: return "it3\r\n";
  }
}

// Builds the complete list of bottle commands without sending any. Prepare calls it to discover a
// pressure that cannot be converted while the sampler is still untouched, and ClosureLogic calls
// it again to get the commands to send. On a failed conversion the list is dropped and the reason
// is left in `refusal`.
std::optional<std::vector<std::string>> CProgramAFM_Sipper::ClosureCommands(std::string* refusal) const {
  const CSettings& s = *m_pSettings;
  std::vector<std::string> out;
  const int option = s.m_BottleClosureOption;
  const int bottles = s.m_NumberOfBottles;
  // Pairs each bottle's place in the sequence with its position: index 0 at position 3 gives
  // "ba03", index 10 at position 1 gives "ba:1".
  const auto positions = [&] {
    for (int i = 0; i < bottles; ++i)
      out.push_back(tw::os::CrtFormat("ba%c%c\r\n", SequenceCharacter(i), SequenceCharacter(s.m_Bottles[i].m_Position)));
  };
  out.push_back(tw::os::CrtFormat("bl%d\r\n", option));
  // These two options send m_FireAt as a whole number with its fraction cut off. They convert no
  // pressure, which is why Prepare asks for no sensor with them.
  if (option == 2 || option == 4) {
    out.push_back(tw::os::CrtFormat("bn%d\r\n", bottles));
    for (int i = 0; i < bottles; ++i)
      out.push_back(tw::os::CrtFormat("ta%c%d\r\n", SequenceCharacter(i), static_cast<int>(s.m_Bottles[i].m_FireAt)));
    positions();
    return out;
  }
  const auto counts = [&](double pressure, const std::string& what) -> std::optional<int> {
    const std::optional<int> n = PressureToCounts(pressure, m_pStrainGauge);
    if (!n) *refusal = tw::os::CrtFormat("%s of %g dbar cannot be given to the %s: the pressure sensor has no counts "
                                         "for it.",
                                         what.c_str(), pressure, SamplerName().c_str());
    return n;
  };
  // A window or a change is a span, so the counts at the surface are taken off and the sensor's
  // offset drops out. If 0 dbar gives 20 counts and 5 dbar gives 34, a span of 5 dbar is sent as
  // 14.
  const auto difference = [&](double pressure, const std::string& what) -> std::optional<int> {
    const std::optional<int> n = counts(pressure, what), zero = counts(0, "The surface pressure");
    if (!n || !zero) return std::nullopt;
    return *n - *zero;
  };
  out.push_back(m_pStrainGauge && m_pStrainGauge->A1 < 0 ? "pt0\r\n" : "pt1\r\n");
  if (option == 3) {
    const auto window = difference(s.m_PressureWindowSize, "The pressure window");
    const auto change = difference(s.m_MinimumChangeBetweenBottles, "The minimum change between bottles");
    const auto first = difference(s.m_EnablePressureForFirstBottle, "The pressure enabling the first bottle");
    if (!window || !change || !first) return std::nullopt;
    out.push_back(tw::os::CrtFormat("bst%d\r\n", static_cast<int>(s.m_TimeToHoldInPressureWindow)));
    out.push_back(tw::os::CrtFormat("bsp%d\r\n", *window));
    out.push_back(tw::os::CrtFormat("bsg%d\r\n", *change));
    out.push_back(tw::os::CrtFormat("bsm%d\r\n", *first));
    out.push_back(tw::os::CrtFormat("bn%d\r\n", bottles));
    positions();
    return out;
  }
  const bool bottom = s.m_BottomBottleEnabled != 0;
  if (bottom) {
    const auto window = difference(s.m_BottomPressureWindow, "The bottom pressure window");
    const auto enable = counts(s.m_PressureToEnableBottomBottle, "The pressure enabling the bottom bottle");
    if (!window || !enable) return std::nullopt;
    out.push_back("bby\r\n");
    out.push_back(tw::os::CrtFormat("bbt%d\r\n", static_cast<int>(s.m_StationaryTimeOnBottom)));
    out.push_back(tw::os::CrtFormat("bbp%d\r\n", *window));
    out.push_back(tw::os::CrtFormat("bup%d\r\n", *enable));
  } else {
    out.push_back("bbn\r\n");
  }
  if (option == 1) {
    // With the bottom bottle enabled the bup command is already in the list, so it is added here
    // only for the other case.
    if (!bottom) {
      const auto enable = counts(s.m_PressureToEnableBottomBottle, "The minimum pressure to determine the upcast");
      if (!enable) return std::nullopt;
      out.push_back(tw::os::CrtFormat("bup%d\r\n", *enable));
    }
    const auto decrease = difference(s.m_PressureDecreaseToDetermineUpcast, "The pressure decrease of the upcast");
    if (!decrease) return std::nullopt;
    out.push_back(tw::os::CrtFormat("bud%d\r\n", *decrease));
  }
  out.push_back(tw::os::CrtFormat("bn%d\r\n", bottles));
  for (int i = 0; i < bottles; ++i) {
    // The bottom bottle is the first in the sequence with option 1 and the last with option 0. It
    // gets 4095 instead of its own m_FireAt: with option 0 and 12 bottles, index 11 gives
    // "pa;4095".
    const bool bottomBottle = bottom && ((option == 1 && i == 0) || (option == 0 && i == bottles - 1));
    std::optional<int> value = bottomBottle ? std::optional<int>(kMaxCounts) : std::nullopt;
    if (!bottomBottle) value = counts(s.m_Bottles[i].m_FireAt, tw::os::CrtFormat("Bottle %d's pressure", i + 1));
    if (!value) return std::nullopt;
    out.push_back(tw::os::CrtFormat("pa%c%d\r\n", SequenceCharacter(i), *value));
  }
  positions();
  return out;
}

// Checks everything that can be refused before the first command goes out, and returns 1 only if
// the thread can rely on the settings, the instrument copy and the pressure sensor. Each refusal
// shows a box with its reason, except missing settings, which just give 0.
int CProgramAFM_Sipper::Prepare() {
  if (!m_pSettings) return 0;
  // Settings a file brought in that the sampler cannot hold.
  const unsigned bits =
      m_pSettings->CheckConsistency() & (kTooManyBottles | kPositionOutOfRange | kFireValueNotANumber | kNegativeTime);
  // Only the four kinds selected above stop programming; other findings of CheckConsistency are
  // passed over here.
  if (bits) {
    std::string text = "Error:\n";
    for (unsigned bit = 1; bit; bit <<= 1)
      if (bits & bit) text += "\n" + m_pSettings->ConsistencyMessage(bit);
    ShowBox(text);
    return 0;
  }
  if (!RealTimeRateDigit(m_pSettings->m_RealTimeBaudRate)) {
    ShowBox(tw::os::CrtFormat("The real-time baud rate %d cannot be set in the %s. Choose another before programming.",
                              m_pSettings->m_RealTimeBaudRate, SamplerName().c_str()));
    return 0;
  }
  if (m_pRow->ctdCode >= 0) {
    if (!LoadInstrumentConfiguration()) return 0;
    // The value 1 means different things on the two sides: 3.0 or greater in the settings, below
    // 2.0 in the configuration file. Both being 1 is therefore a contradiction.
    if (m_pRow->ctdCode == 5 && m_pSettings->m_FirmwareVersion == 1 && m_p72 &&
        m_p72->GetFirmwareVersion().GetValue() == 1) {
      ShowBox(tw::os::CrtFormat("'TWL 72 firmware version 3.0 or greater' selected on 'Setup File' page of '%s "
                                "Configuration Options' dialog,\nbut firmware version < 2.0 selected in .con or "
                                ".xmlcon file.\nProgramming cannot continue.",
                                m_pRow->name));
      return 0;
    }
  }
  std::string refusal;
  const int option = m_pSettings->m_BottleClosureOption;
  // Has to come before the trial run below, which converts pressures with the sensor found here.
  if (option != 2 && option != 4 && !FindPressureSensor(&refusal)) {
    ShowBox(refusal);
    return 0;
  }
  // A trial run: the commands are thrown away and only a refusal matters.
  if (!ClosureCommands(&refusal)) {
    ShowBox(refusal);
    return 0;
  }
  return 1;
}

bool CProgramAFM_Sipper::ClosureLogic() {
  std::string refusal;
  const auto commands = ClosureCommands(&refusal);
  if (!commands) return false;  // refused before programming began
  // Stops at the first command not accepted, which can leave the sampler with part of the table;
  // ReportFailure warns of that.
  for (const std::string& command : *commands)
    if (!Step(command)) return false;
  return true;
}

// The CTD and the sampler are reached through the same controller port, so changing device means a
// new target, its line settings and then a reopening. The CTD's settings come from the user's
// choices.
void CProgramAFM_Sipper::SwitchToCtd() {
  m_pController->SetTarget(kTargetCtd);
  m_pController->SetLine(m_pSettings->m_BaudRate, m_pSettings->m_DataBits, static_cast<char>(m_pSettings->m_Parity), 0);
  m_pController->Reopen(1);
}

void CProgramAFM_Sipper::SwitchToSampler() {
  m_pController->SetTarget(kTargetFiringController);
  // The sampler's line is fixed at 4800 baud, 7 data bits and even parity, independent of the
  // settings.
  m_pController->SetLine(4800, 7, 'E', 1);
  m_pController->Reopen(1);
}

// Makes up to three attempts to reach the CTD and find it in profile mode. Silence or an unclear
// status is tried again and reported after the third attempt, while a cancel, a refusal or moored
// mode ends the check at once. CtdStep ignores the result: what makes the run fail is the device
// name that CtdRefused sets.
bool CProgramAFM_Sipper::ProfileCheck(bool outputFormat) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const bool last = attempt == 2;
    if (!m_pController->WakeUpInstrument(false)) {
      if (m_bCancelled) return false;
      if (last) ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0);
      continue;
    }
    // Its prompt awaited: the status asked next must not take it for its own.
    if (outputFormat && !SendCommandAndSaveReply("outputformat=4\r\n", kDsIdleMs)) {
      if (m_bCancelled) return false;
      if (last) ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0);
      continue;
    }
    if (outputFormat && CtdRefused("outputformat=4")) return false;
    if (!SendCommandAndSaveReply("ds\r\n", kDsIdleMs)) {
      if (m_bCancelled) return false;
      if (last) ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0);
      continue;
    }
    if (CtdRefused("ds")) return false;
    const std::string reply = m_ReplyQueue.Contents().str();
    if (reply.find("mode = PROFILE") != std::string::npos || reply.find("mode = profile") != std::string::npos) {
      m_pController->CheckRealTimeBaudRate();
      return true;
    }
    if (reply.find("MOORED") != std::string::npos || reply.find("moored") != std::string::npos) {
      ShowBox("The instrument is in moored mode.  Upload all data before setting it to profile mode, and try again.");
      return false;
    }
    if (last) {
      CDiagnostics::Log("PROGRAM: Failed to find 'mode = profile' in the DS reply from the CTD.", CDiagnostics::LOG_ERRORS);
      ShowBox("PROGRAM failed - see error log.");
    }
  }
  return false;
}

// Turns an error answer from the CTD into the three failure texts. Setting m_strFailedDevice is
// what tells ThreadFunction that the run failed after the sampler was finished.
bool CProgramAFM_Sipper::CtdRefused(const char* command) {
  const std::string refusal = RefusalInReply();
  if (refusal.empty()) return false;
  m_strFailedDevice = GetDeviceName(m_nConfigurationType, 1);
  m_strFailedCommand = command;
  m_strFailure = "the " + m_strFailedDevice + " answered '" + refusal + "'";
  return true;
}

void CProgramAFM_Sipper::CtdStep() {
  const int t = m_nConfigurationType;
  const bool family69 = t == kAFM69 || t == kSipper69;
  const bool family69plus = t == kAFM69plus || t == kSipper69plus || t == kAFM69plusV2 || t == kSipper69plusV2;
  const bool is72plus = t == kAFM72plus || t == kSipper72plus;
  const bool is72 = t == kAFM72 || t == kSipper72;
  const bool is91 = t == kAFM91 || t == kSipper91;
  // Types not listed above leave the port with the sampler.
  if (!(family69 || family69plus || is72plus || is72 || is91)) return;
  // For these two families, closure option 2 ends the run without contacting the CTD.
  if ((is72 || is91) && m_pSettings->m_BottleClosureOption == 2) return;
  SwitchToCtd();
  const std::string ctd = GetDeviceName(t, 1);
  if (family69 || family69plus) {
    if (!m_bCancelled) {
      Status("Programming the " + ctd);
      ProfileCheck(family69plus);
    }
  } else if (is72plus) {
    if (!m_bCancelled) {
      Status("Programming the " + ctd);
      bool written = false;
      // A successful write is enough here: no reply is awaited, so a refusal of this command would
      // not be noticed.
      for (int attempt = 0; attempt < 3 && !written && !m_bCancelled; ++attempt)
        written = m_pController->WakeUpInstrument(false) && m_pController->SendString("SetOutputFormat=1\r\n", kCtdPauseMs);
      if (!written && !m_bCancelled) ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0);
    }
  } else {
    Status("Programming the " + ctd + ".");
    if (m_pController->WakeUpInstrument(is91)) m_pController->CheckRealTimeBaudRate();
    else ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0);
  }
  // Reached on each path after SwitchToCtd, cancelled ones included, because the line end sent by
  // End is meant for the sampler.
  SwitchToSampler();
}

// Programs the sampler first and turns to the CTD only when the sampler has accepted everything.
// `ok` carries the first failure past the remaining steps to a single report, and End runs either
// way.
DWORD CProgramAFM_Sipper::ThreadFunction() {
  BeginProgramming();
  // The results of the bare line ends are ignored; a failure text they leave behind is cleared
  // before the first command that counts.
  SendScriptCommand("\r\n");
  Sleep(250);
  SendScriptCommand("\r\n");
  Sleep(250);
  m_strFailure.clear();
  bool ok = true;
  const std::optional<std::string> type = InstrumentTypeCommand();
  if (!type) {
    m_strFailedCommand = "it";
    m_strFailure = "no instrument type";
    ok = false;
  } else if (!type->empty()) {
    ok = Step(*type);
  }
  if (ok) {
    Sleep(500);
    SendScriptCommand("\r\n");
    Sleep(500);
    SendScriptCommand("\r\n");
    m_strFailure.clear();
    // Only the AFM gets a battery command, and the number is turned round: m_BatteryType 0 is sent
    // as bt1, any other value as bt0.
    if (m_pRow->sampler == kSamplerAFM)
      ok = Step(tw::os::CrtFormat("bt%d\r\n", m_pSettings->m_BatteryType == 0 ? 1 : 0));
  }
  // Dereferenced without a test because Prepare has refused the rates that have no digit.
  if (ok) ok = Step(tw::os::CrtFormat("br%d\r\n", *RealTimeRateDigit(m_pSettings->m_RealTimeBaudRate)));
  if (ok) ok = ClosureLogic();
  if (ok) {
    // A CTD that cannot be reached is told as such and the sampler stays
    // programmed; one that refused a command is not ready for the cast.
    CtdStep();
    ok = m_strFailedDevice.empty();
  }
  if (ok) {
    m_bSucceeded = true;
    CDiagnostics::Log(("PROGRAM: the " + SamplerName() + " was programmed.").c_str(), CDiagnostics::LOG_INFORMATION);
  } else {
    ReportFailure();
  }
  End();
  return 0;
}

std::unique_ptr<CProgram> CreateProgram(CAlgorithm* controller, CGetPrompt* watcher) {
  // Without a controller or settings the type falls back to kTypeWithoutSettings and an AFM/Sipper
  // program is made, whose Prepare then returns 0.
  CSettings* settings = controller ? controller->Settings() : nullptr;
  const int type = settings ? settings->m_ConfigurationType : kTypeWithoutSettings;
  std::unique_ptr<CProgram> program;
  if (type == kHoldfast2plus) program = std::make_unique<CProgramHoldfast>(type, settings);
  else program = std::make_unique<CProgramAFM_Sipper>(type, settings);
  // Controller and watcher are set after construction, so they must be in place before Prepare or
  // the thread uses them.
  program->SetController(controller);
  program->SetPromptWatcher(watcher);
  return program;
}

}  // namespace ptaf
