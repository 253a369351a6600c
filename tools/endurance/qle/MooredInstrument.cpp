/*
 * Holds what the instrument classes share: the search from a target endurance back to a sample
 * interval, the display names and the guarded reads of the option tables. The search calls the
 * virtual CalcEndurance of the derived class, between StartBinarySearchAt and the maximum
 * interval. The chosen indexes are plain public members that may be -1 or out of range, so the
 * table reads go through Entry, which checks them. SetModelName prepares the heading with which
 * the report builders start.
 */
#include "tools/endurance/qle/MooredInstrument.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "tools/endurance/qle/EquipmentList.h"

// Only the ten selections are taken over here; the other members keep their in-class defaults,
// such as the 10 to 32767 second range and -1 for choices not yet made.
CMooredInstrument::CMooredInstrument(int nInstrumentNumber, int nCommType, int nFirmwareRev,
                                     int nBatterySelect, int nPressureSelect, int nPumpSelect,
                                     int nRealTimeComms, int nSetPumpTime, int nRealTimeTransmit,
                                     int nSampleParameterForm)
    : m_nInstrumentNumber(nInstrumentNumber),
      m_nCommType(nCommType),
      m_nFirmwareRev(nFirmwareRev),
      m_nBatterySelect(nBatterySelect),
      m_nPressureSelect(nPressureSelect),
      m_nPumpSelect(nPumpSelect),
      m_nRealTimeComms(nRealTimeComms),
      m_nSetPumpTime(nSetPumpTime),
      m_nRealTimeTransmit(nRealTimeTransmit),
      m_nSampleParameterForm(nSampleParameterForm) {}

CMooredInstrument::~CMooredInstrument() = default;

// Scripts are applied by the test driver itself; an object never reads one.
LONG CMooredInstrument::ReadXML(TWLXML::CInputNode*) { return TWLXML::XML_E_FAIL; }

// A derived class can override this to start the search above its minimum interval;
// CalcSampleInterval takes the result as its lower bound.
int CMooredInstrument::StartBinarySearchAt() { return m_nMinSampleInterval; }

// The index is stored unchecked; PressureCurrent and PressureName cope with one outside the table.
void CMooredInstrument::SetPressureSensorIndex(int nIndex) { m_nPressureSensorIndex = nIndex; }

void CMooredInstrument::Trace(const char* szName, double dValue) {
  OutputDebugString(tw::os::CrtFormat("%s = %lf\r\n", szName, dValue).c_str());
}

int CMooredInstrument::TruncateToInt(double d) {
  // This test must come first: comparisons with NaN are false, so NaN would pass both limit checks
  // and reach the cast, which is undefined for it.
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

// Binary search over whole seconds; it assumes the endurance grows with the
// interval. The last computed middle is returned without being evaluated.
int CMooredInstrument::CalcSampleInterval(int nTargetDays) {
  int low = StartBinarySearchAt();
  int high = m_nMaxSampleInterval;
  // A range of one second or less (or an empty one) needs no round.
  int rounds = 0;
  // The round count is the base-2 logarithm of the width, rounded up. With the defaults, 32767 -
  // 10 = 32757 gives 15 rounds. The guard keeps log away from zero and negative widths.
  if (high - low > 1)
    rounds = static_cast<int>(std::ceil(std::log(static_cast<double>(high - low)) / std::log(2.0)));
  int mid = low + (high - low) / 2;
  for (int round = 0; round < rounds; ++round) {
    // Adding 0.5 before truncating rounds to whole days, so 364.6 counts as 365 and can meet the
    // target exactly.
    int days = TruncateToInt(CalcEndurance(mid) + 0.5);
    if (days == nTargetDays) break;
    // Too short an endurance rules out mid itself, hence mid + 1; too long a one keeps mid as the
    // upper bound.
    if (nTargetDays > days)
      low = mid + 1;
    else
      high = mid;
    // Once low equals high, a further step up moves low past high; stopping here leaves mid at the
    // last interval inside the range.
    if (high < low) break;
    mid = low + (high - low) / 2;
  }
  return mid;
}

std::string CMooredInstrument::GetSampleIntervalWarn() const {
  return tw::os::CrtFormat("Sample interval must be between %d and %d seconds.",
                           m_nMinSampleInterval, m_nMaxSampleInterval);
}

std::string CMooredInstrument::GetModelShortName() const {
  // The order is that of the model numbers, 0 to 8; IsTWL81 relies on the same numbering for its
  // range 3 to 6.
  static const char* const names[] = {"TWL66",          "TWL66plus",      "TWL69plus",
                                      "TWL81",          "TWL81_PUMP",     "TWL81_PUMP_IDO",
                                      "TWL81_PUMP_ODO", "TWL83",          "TWL97"};
  if (m_nInstrumentNumber < 0 || m_nInstrumentNumber > 8) return "";
  return names[m_nInstrumentNumber];
}

std::string CMooredInstrument::GetCommShortName() const {
  static const char* const names[] = {"RS-232", "RS-485", "IM", "USB"};
  if (m_nCommType < 0 || m_nCommType > 3) return "";
  return names[m_nCommType];
}

bool CMooredInstrument::IsTWL81() const {
  return m_nInstrumentNumber >= 3 && m_nInstrumentNumber <= 6;
}

std::string CMooredInstrument::GetTWL81SampleTypeString() const {
  switch (m_nSamplingType) {
    case 0: return "Autonomous";
    case 1: return "Polled";
    case 2: return "Serial Sync";
    default: return "";
  }
}

std::string CMooredInstrument::GetTWL83SampleTypeString() const {
  switch (m_nSampleMode) {
    case 0: return "Autonomous Interval";
    case 1: return "Autonomous Continuous";
    case 2: return "Polled Low Power";
    case 3: return "Polled High Power";
    default: return "";
  }
}

// Assigns first, so a repeated call replaces the name instead of growing it. The model, interface
// and firmware members must be set by then, as they select the text. The closing line end matters
// because the report head adds none after the name.
void CMooredInstrument::SetModelName(const char* szModelLine) {
  m_strName = szModelLine;
  m_strName += CEquipmentList::GetFirmwareVersionString(m_nInstrumentNumber, m_nCommType,
                                                        m_nFirmwareRev, false);
  m_strName += "\r\n";
}

namespace {
// The table is taken by reference so that N is its real length and the check follows any change of
// the table sizes.
template <std::size_t N>
const SEquipmentOption* Entry(const SEquipmentOption (&table)[N], int index) {
  if (index < 0 || index >= static_cast<int>(N)) return nullptr;
  return &table[index];
}

double ValueOf(const SEquipmentOption* entry) { return entry ? entry->dValue : 0.0; }
std::string NameOf(const SEquipmentOption* entry) { return entry ? entry->strName : "none"; }
}  // namespace

double CMooredInstrument::BatteryCapacity() const {
  return ValueOf(Entry(m_batteries, m_nDeployedBattery));
}
std::string CMooredInstrument::BatteryName() const {
  return NameOf(Entry(m_batteries, m_nDeployedBattery));
}
double CMooredInstrument::PressureCurrent() const {
  return ValueOf(Entry(m_pressureSensors, m_nPressureSensorIndex));
}
std::string CMooredInstrument::PressureName() const {
  return NameOf(Entry(m_pressureSensors, m_nPressureSensorIndex));
}
double CMooredInstrument::PumpCurrent() const { return ValueOf(Entry(m_pumps, m_nDeployedPump)); }
std::string CMooredInstrument::PumpName() const { return NameOf(Entry(m_pumps, m_nDeployedPump)); }

// The count is -1 until chosen and can be set freely; clamping gives 0 for -1 and 9 for 12, so a
// loop up to it stays inside m_auxSensors.
int CMooredInstrument::AuxSensorsInUse() const {
  return std::clamp(m_nAuxSensorCount, 0, kAuxSensors);
}

// Returns a double so that it can go straight into the charge arithmetic, where an unchosen -1
// would otherwise count as a negative load.
double CMooredInstrument::InstrumentsQueried() const {
  return m_nInstrumentsQueried > 0 ? static_cast<double>(m_nInstrumentsQueried) : 0.0;
}
double CMooredInstrument::CommunicationsPerHour() const {
  return m_nCommunicationsPerHour > 0 ? static_cast<double>(m_nCommunicationsPerHour) : 0.0;
}
