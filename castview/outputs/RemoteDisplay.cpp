/*
 * Sends one pressure, depth or altimeter value per record to a four-digit serial display.
 * InitializeCalcs picks the calculations and the update interval from the settings; BeginNewCast
 * runs it, opens the port and sets the queue thread's wake period. Handle then encodes a record
 * and gives it to Write, on the queue thread or on the thread that handed the record over. The
 * open port number is shared by the whole program and tells Write whether it may send: EndOfCast
 * sets it to -1, which also ends a Write that is still retrying.
 */
#include "castview/outputs/RemoteDisplay.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ShellHelpers.h"
#include "castview/outputs/OutputHost.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTD.h"
#include "platform/os/Clock.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/SuperCom.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

constexpr uint8_t kBlankDigit = 15;
// Position 3 in the high half, as for the leftmost digit, and code 10 where a digit would be.
constexpr uint8_t kMinusByte = 0x3A;
constexpr DWORD kRetryStepMs = 10;
// The longest an update queued during a cast waits for the queue thread to
// look: well within the 130 ms the hub gives its consumers after the last
// scan, so that the cast's last update still goes out before the port closes.
constexpr DWORD kLongestWakePeriodMs = 100;

// The port the display has open, one per program.
std::atomic<int> g_openDisplayPort{-1};
// Types 3 and 5 show their two values in turn, across casts too.
std::atomic<bool> g_showAltimeterNext{false};

}  // namespace

RemoteDisplayUpdate EncodeRemoteDisplayUpdate(double value, bool zeroPadded, bool altimeter, uint8_t alarm,
                                              bool* overflow) {
  const bool minus = value < 0.0;
  const double magnitude = minus ? -value : value;
  // Halves round away from zero; a minus takes the leftmost position, an
  // altimeter height leaves it blank, so both leave three digits.
  const double largest = minus || altimeter ? 999.0 : 9999.0;
  *overflow = !(magnitude < largest + 0.5);
  RemoteDisplayUpdate bytes{};
  // The range test is a negated less-than so that NaN counts as overflow too and does not reach
  // lround. 9999.4 passes and rounds to 9999, 9999.5 gives blanks; likewise -999.4 fits and -999.5
  // does not.
  if (*overflow) {
    // Bits 4 and 5 hold the position, 3 at the left down to 0. Without the alarm the four blanks
    // are 3F 2F 1F 0F.
    for (int k = 0; k < 4; ++k) bytes[static_cast<std::size_t>(k)] = static_cast<uint8_t>(((3 - k) << 4) | kBlankDigit | alarm);
    return bytes;
  }
  const long rounded = std::lround(magnitude);
  char text[16];
  // Each format gives exactly four characters for a value that passed the range test: 42 becomes "
  // 042" as an altimeter height, "0042" zero-padded and "  42" otherwise.
  std::snprintf(text, sizeof text, altimeter ? " %03ld" : zeroPadded ? "%04ld" : "%4ld", rounded);
  for (int k = 0; k < 4; ++k) {
    const char c = text[k];
    const uint8_t digit = c == ' ' ? kBlankDigit : static_cast<uint8_t>(c - '0');
    bytes[static_cast<std::size_t>(k)] = static_cast<uint8_t>(((3 - k) << 4) | digit | alarm);
  }
  // A negative value has at most three digits here, so the byte replaced holds a blank or a
  // padding zero. A plain -42 goes out as 3A 2F 14 02.
  if (minus) bytes[0] = static_cast<uint8_t>(kMinusByte | alarm);
  return bytes;
}

CTWL65RemoteDisplay::CTWL65RemoteDisplay() : CQueuedClient("CTWL65RemoteDisplay", 10) {}

CTWL65RemoteDisplay::~CTWL65RemoteDisplay() {
  StopThread();  // before this consumer's parts go: the thread calls Handle
  CloseSerialPort();
  CleanupCalcs();
}

int CTWL65RemoteDisplay::GetOpenDisplayPort() { return g_openDisplayPort.load(); }

CCalc* CTWL65RemoteDisplay::GetCalc(int index) {
  return index >= 0 && index < m_nCalcCount ? m_pCalcs[index] : nullptr;
}

void CTWL65RemoteDisplay::CleanupCalcs() {
  for (CCalc*& calc : m_pCalcs) {
    delete calc;
    calc = nullptr;
  }
  m_nCalcCount = 0;
}

// Changes the slot only once the new calculation is created and registered. On failure the slot
// keeps what it had, and the 0 lets InitializePressureCalc try its next ID. A negative unitID
// leaves the unit as created.
int CTWL65RemoteDisplay::AddOneCalc(int calcID, int index, int unitID) {
  CCalc* calc = CreateCalcObject(calcID);
  if (!calc) return 0;
  if (unitID >= 0) calc->SetUnitID(unitID);
  if (!CCastviewCalculator::RegisterCalc(calc)) {
    delete calc;
    return 0;
  }
  delete m_pCalcs[index];
  m_pCalcs[index] = calc;
  return 1;
}

int CTWL65RemoteDisplay::InitializePressureCalc(int index) {
  // The order is the preference: the first ID that can be created and registered is used.
  for (int calcID : {65, 95, 67, 64})
    if (AddOneCalc(calcID, index, -1)) return 1;
  CDiagnostics::Log("CTWL65RemoteDisplay::InitializePressureCalc failed", CDiagnostics::LOG_ERRORS);
  return 0;
}

int CTWL65RemoteDisplay::InitializeDepthCalc(int index) {
  const int unit = m_pSettings && m_pSettings->m_nDepthType == 1 ? 31 : 30;  // salt, fresh water
  if (AddOneCalc(17, index, unit)) return 1;
  CDiagnostics::Log("CTWL65RemoteDisplay::InitializeDepthCalc failed", CDiagnostics::LOG_ERRORS);
  return 0;
}

int CTWL65RemoteDisplay::InitializeAltimeterCalc(int index) {
  if (AddOneCalc(1, index, 29)) return 1;
  CDiagnostics::Log("CTWL65RemoteDisplay::InitializeAltimeterCalc failed", CDiagnostics::LOG_ERRORS);
  return 0;
}

int CTWL65RemoteDisplay::InitializeCalcs(CCTD* configuration) {
  if (!configuration || !m_pSettings) {
    CDiagnostics::Log("CTWL65RemoteDisplay::InitializeAllCalcObjects failed - bad pointers", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  const double scanInterval = configuration->GetScanIntervalCalc();
  // Scans per update, rounded down: 0.9 s wanted with a scan every 0.25 s gives 3, so the real
  // period is 750 ms. The lower limit of 1 on the next line keeps the modulo in IsUpdateDue from
  // dividing by zero.
  const int interval = scanInterval > 0.0 ? static_cast<int>(m_pSettings->m_dSecondsBetweenUpdates / scanInterval) : 1;
  m_nInterval = interval > 0 ? interval : 1;
  const double periodMs = m_nInterval * scanInterval * 1000.0;
  // A scan interval of 0 would give a period of 0. The lower limit keeps it above that, since a
  // wake period of 0 means waking for each record.
  m_dwUpdatePeriodMs = periodMs > kRetryStepMs ? static_cast<DWORD>(periodMs) : kRetryStepMs;
  if (g_openDisplayPort.load() >= 0) WakeOnUpdatePeriod();  // settings changed during a cast
  CleanupCalcs();
  m_bEnabled = HasPressureSensor(configuration) && m_pSettings->m_bEnableRemoteDisplay &&
                       GetOutputHost().AreOutputsEnabled()
                   ? 1
                   : 0;
  // A display that is off is no failure: the variable list stays empty and the result is 1.
  if (!m_bEnabled) return 1;
  const int type = m_pSettings->m_nRemoteDisplayDataType;
  int made = 1;
  // After a failure the remaining steps are skipped, and the count grows only with a success, so
  // it never covers an empty slot. If the altimeter fails for type 3, the pressure stays listed
  // with a count of 1.
  const auto place = [&](int (CTWL65RemoteDisplay::*initialize)(int), int index) {
    if (!made) return;
    made = (this->*initialize)(index);
    if (made) m_nCalcCount = index + 1;
  };
  m_nDataType = type;
  switch (type) {
    case kDisplayAltimeter: place(&CTWL65RemoteDisplay::InitializeAltimeterCalc, 0); break;
    case kDisplayPressure: place(&CTWL65RemoteDisplay::InitializePressureCalc, 0); break;
    case kDisplayPressureAndAltimeter:
      place(&CTWL65RemoteDisplay::InitializePressureCalc, 0);
      place(&CTWL65RemoteDisplay::InitializeAltimeterCalc, 1);
      break;
    case kDisplayDepth: place(&CTWL65RemoteDisplay::InitializeDepthCalc, 0); break;
    case kDisplayDepthAndAltimeter:
      place(&CTWL65RemoteDisplay::InitializeDepthCalc, 0);
      place(&CTWL65RemoteDisplay::InitializeAltimeterCalc, 1);
      break;
    default: return 1;
  }
  return made;
}

int CTWL65RemoteDisplay::OnSettingsChange(CTWL65RemoteDisplaySettings* settings) {
  if (!settings) return 0;
  // Only the pointer is kept, so the settings must outlive their use here. A port already open
  // stays as it is; a changed port number takes effect when BeginNewCast next opens one.
  m_pSettings = settings;
  EmptyQueue();
  InitializeCalcs(CCastviewCalculator::GetCTD());
  return 1;
}

// With an interval of 3, scans 0, 3, 6 and so on are due.
BOOL CTWL65RemoteDisplay::IsUpdateDue(int scanNumber) { return m_bEnabled && scanNumber % m_nInterval == 0; }

int CTWL65RemoteDisplay::BeginNewCast() {
  m_nDroppedUpdates = 0;
  m_bOverflowLogged = m_bGiveUpLogged = m_bLineLost = false;
  // Must come before the port is opened: it sets m_bEnabled, which OpenSerialPort tests, and the
  // update period used for the wake-up.
  InitializeCalcs(CCastviewCalculator::GetCTD());
  if (!OpenSerialPort()) return kRemoteDisplayPortFailure;
  // OpenSerialPort also succeeds for a display that is off, so the port number tells whether there
  // is anything to wake for.
  if (g_openDisplayPort.load() >= 0) WakeOnUpdatePeriod();
  return 0;
}

void CTWL65RemoteDisplay::WakeOnUpdatePeriod() {
  SetWakePeriod(m_dwUpdatePeriodMs < kLongestWakePeriodMs ? m_dwUpdatePeriodMs : kLongestWakePeriodMs);
}

void CTWL65RemoteDisplay::EndOfCast() {
  // Between casts a queued record wakes the thread again (and what waits
  // goes now).
  SetWakePeriod(0);
  CloseSerialPort();
  if (const long dropped = m_nDroppedUpdates.load()) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "TWL 65 Remote Display: %ld updates dropped in this cast, COM%d could not take them.", dropped,
                  GetPortNumber() + 1);
    CDiagnostics::Log(text, CDiagnostics::LOG_WARNINGS);
  }
}

int CTWL65RemoteDisplay::OpenSerialPort() {
  if (!m_bEnabled || !m_pSettings) return 1;
  const int port = m_pSettings->m_nComPort;
  if (!ComInit(port) || ComResult(port) != 0) return 0;
  // A line the system refuses is a port that cannot be used.
  if (!ComSetState(port, 300, 7, 2, 'N', COM_FLOW_DEFAULT) || ComResult(port) != 0) {
    ComReset(port);
    return 0;
  }
  // Set last, once the line is configured, because Write sends as soon as it finds a port number
  // here.
  g_openDisplayPort = port;
  return 1;
}

void CTWL65RemoteDisplay::CloseSerialPort() {
  // The exchange hands the port number to one caller only, so the destructor after EndOfCast does
  // not reset the port again.
  const int port = g_openDisplayPort.exchange(-1);
  if (port >= 0) ComReset(port);
}

uint8_t CTWL65RemoteDisplay::GetAlarmBit() {
  CClientManager* hub = GetClientManager();
  CAlarmManager* alarms = hub ? hub->GetAlarmManager() : nullptr;
  return alarms && alarms->GetRemoteDisplayAlarmState() != 0 ? kRemoteDisplayAlarmBit : 0;
}

void CTWL65RemoteDisplay::LogOnce(std::atomic<bool>& logged, const char* text) {
  // The exchange returns the old flag, so of two threads arriving together only one logs.
  // BeginNewCast clears the flags.
  if (!logged.exchange(true)) CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
}

void CTWL65RemoteDisplay::Handle(CProcessedData* data) {
  // Takes ownership before any test, so that each early return frees the record.
  std::unique_ptr<CProcessedData> record(data);
  if (!record || !record->GetValues() || record->GetCount() < 1) return;
  const bool alternating = m_nDataType == kDisplayPressureAndAltimeter || m_nDataType == kDisplayDepthAndAltimeter;
  const bool altimeter = alternating && g_showAltimeterNext.load();
  // The turn passes on before the count is checked, so a record without an altimeter value costs
  // only its own turn. Starting from false, type 3 shows pressure, altimeter, pressure.
  if (alternating) g_showAltimeterNext = !altimeter;
  // Without its altimeter calculation the display gets nothing for it.
  if (altimeter && record->GetCount() < 2) return;
  const double value = record->GetValues()[altimeter ? 1 : 0];
  bool overflow = false;
  const RemoteDisplayUpdate update = EncodeRemoteDisplayUpdate(value, alternating, altimeter, GetAlarmBit(), &overflow);
  if (overflow)
    LogOnce(m_bOverflowLogged, "TWL 65 Remote Display: a value the four digits cannot show; the display shows blanks.");
  Write(update, IsOnQueueThread());
}

void CTWL65RemoteDisplay::Write(const RemoteDisplayUpdate& update, bool mayWait) {
  const int port = g_openDisplayPort.load();
  if (port < 0 || m_bLineLost) return;
  char text[200];
  // A thread that must not wait sends nothing unless all four bytes fit: with room for three the
  // whole update is dropped and counted, not cut short.
  if (!mayWait && ComBufSize(port, DIR_OUT) - ComBufCount(port, DIR_OUT) < static_cast<LONG>(update.size())) {
    ++m_nDroppedUpdates;
    return;
  }
  // Taken once per update, so the time limit below covers the four bytes together, not each one.
  // The unsigned difference stays right when the tick count wraps.
  const DWORD start = GetTickCount();
  for (uint8_t byte : update) {
    while (!ComWrite(port, byte)) {
      if (g_openDisplayPort.load() != port) return;  // closed at the end of the cast
      if (tw::serial::IsPortInErrorState(port) || ComResult(port) == COM_ERR_LINE_GONE) {
        std::snprintf(text, sizeof text,
                      "TWL 65 Remote Display: COM%d failed; nothing more is sent until the next cast.", port + 1);
        m_bLineLost = true;
        CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
        return;
      }
      if (!mayWait) {
        ++m_nDroppedUpdates;
        return;
      }
      if (GetTickCount() - start >= m_dwUpdatePeriodMs) {
        std::snprintf(text, sizeof text,
                      "TWL 65 Remote Display: COM%d took no byte for one update period; the update was given up.",
                      port + 1);
        LogOnce(m_bGiveUpLogged, text);
        return;
      }
      Sleep(kRetryStepMs);
    }
  }
}

}  // namespace CV2004
