/*
 * Estimates how many days a moored profiling CTD runs on its battery pack, and reports and scripts
 * the chosen deployment. A constant setup row per class goes through Configure into the public
 * fields of the base class, which the setters change and the other methods read. CalcEndurance
 * adds up the charge used in an hour, in ampere-seconds, and divides the temperature-derated pack
 * capacity by it. UpdateResults appends the report text and calls CalcEndurance on request, while
 * WriteXML writes the same fields as script elements. In the classes that override it,
 * SetPressureSensorIndex resets NCycles, so it has to run before a cycle count of the user's is
 * stored.
 */
#include "tools/endurance/qle/Oxbow.h"

#include <span>
#include <string>

#include "platform/os/NumberFormat.h"
#include "tools/endurance/qle/ScriptCheck.h"

COxbow::COxbow(int nInstrumentNumber, int nCommType, int nFirmwareRev, int nBatterySelect,
               int nPressureSelect, int nPumpSelect, int nRealTimeComms, int nSetPumpTime,
               int nRealTimeTransmit, int nSampleParameterForm)
    : CMooredInstrument(nInstrumentNumber, nCommType, nFirmwareRev, nBatterySelect,
                        nPressureSelect, nPumpSelect, nRealTimeComms, nSetPumpTime,
                        nRealTimeTransmit, nSampleParameterForm) {
  // The index of an entry is the value of m_nDeployedBattery that selects it, and
  // GetDeratedBatteryCapacity switches on the same numbers. The endurance uses the capacities in
  // the Derate functions, so a changed amp-hour value has to be changed there as well.
  m_batteries[0] = {"Alkaline", 0, 12.2};
  m_batteries[1] = {"Lithium (42 Amp-hr)", 0, 42.0};
  m_batteries[2] = {"Lithium (30 Amp-hr)", 0, 30.0};
}

C66Plus::C66Plus(int nInstrumentNumber, int nCommType, int nFirmwareRev, int nBatterySelect,
                 int nPressureSelect, int nPumpSelect, int nRealTimeComms, int nSetPumpTime,
                 int nRealTimeTransmit, int nSampleParameterForm)
    : COxbow(nInstrumentNumber, nCommType, nFirmwareRev, nBatterySelect, nPressureSelect,
             nPumpSelect, nRealTimeComms, nSetPumpTime, nRealTimeTransmit, nSampleParameterForm) {}

C69Plus::C69Plus(int nInstrumentNumber, int nCommType, int nFirmwareRev, int nBatterySelect,
                 int nPressureSelect, int nPumpSelect, int nRealTimeComms, int nSetPumpTime,
                 int nRealTimeTransmit, int nSampleParameterForm)
    : COxbow(nInstrumentNumber, nCommType, nFirmwareRev, nBatterySelect, nPressureSelect,
             nPumpSelect, nRealTimeComms, nSetPumpTime, nRealTimeTransmit, nSampleParameterForm) {}

namespace {

// A pressure sensor choice and the current in amperes drawn while a sample is taken with it.
struct Option {
  const char* name;
  double value;
};

// The current is text because it is handed on to a list of strings, parallel to the list of names.
struct AuxType {
  const char* name;
  const char* current;
};

// What a class of the family fixes in its constructor.
struct SetupOxbow {
  // The rows below fill this struct by position, so a new or moved field has to be matched in
  // every row.
  const char* modelLine;  // followed by the firmware text for the firmware classes
  bool firmwareClass;
  // Has to equal the length of pressureTable: the base constructor gets this count, while
  // Configure fills the entries from the table.
  int pressures;
  // Has to match the pump entries that Configure writes: four with "none" for the TWL 66 and
  // 66plus, three without it for the 69plus.
  int pumps;
  // Zero means that the instrument is not queried, which drops the query lines from the report and
  // the query elements from the script.
  int realTimeComms;
  int setPumpTime;
  int minInterval;
  int maxInterval;
  int hasNCycles;
  int delayBefore;
  int delayAfter;
  int paros;
  // Amperes drawn all the time; multiplied by 3600 it gives the ampere-seconds of an hour.
  double quiescent;
  double commCurrent;
  // Seconds one query lasts. Where it is 0 the query charge comes out as 0, whatever commCurrent
  // says.
  double commTime;
  // Seconds of a sample before delays, extra cycles and sensor times are added. The TWL 66 row has
  // 0 because its CalcEndurance uses fixed times.
  double baseTime;
  int maxAux;
  // The spans only point at the tables, so they have to refer to arrays that outlive the row, as
  // the namespace constants below do.
  std::span<const Option> pressureTable;
  std::span<const AuxType> auxTypes;
};

// The position in the table is the pressure sensor index. Even "none" has a current, so an entry
// stands for the draw of the whole sample and not for the sensor alone.
constexpr Option kPressure66[] = {
    {"none", 0.13}, {"Strain gauge", 0.18}, {"Digiquartz", 0.245}};
constexpr Option kPressure66pEarly[] = {
    {"none", 0.05}, {"Strain gauge", 0.065}, {"Digiquartz", 0.065}};
constexpr Option kPressure66p[] = {
    {"none", 0.055}, {"Strain gauge", 0.07}, {"Digiquartz", 0.07}};
// The 69plus tables have no "none" entry, so index 0 is the strain gauge here but index 1 in the
// 66plus tables. Code that compares indexes has to use the constants of the right class.
constexpr Option kPressure69pEarly[] = {{"Strain gauge", 0.065}};
constexpr Option kPressure69p[] = {{"Strain gauge", 0.07}, {"Digiquartz", 0.07}};

constexpr AuxType kAuxBasic[] = {
    {"none", "0.0"}, {"TWL 68", "0.015"}, {"TWL 74", "0.010"}, {"TWL 85", "0.006"}, {"Other", "0.0"}};
constexpr AuxType kAux66p[] = {
    {"none", "0.0"},    {"TWL 68", "0.015"}, {"TWL 74", "0.010"}, {"TWL 82", "0.015"},
    {"TWL 85", "0.006"}, {"TWL 91", "0.040"}, {"Other", "0.0"}};
constexpr AuxType kAux66pOptical[] = {
    {"none", "0.0"},    {"TWL 68", "0.015"}, {"TWL 74", "0.010"}, {"TWL 82", "0.015"},
    {"TWL 85", "0.006"}, {"TWL 91", "0.040"}, {"TWL 98", "0.035"}, {"Other", "0.0"}};
constexpr AuxType kAux69pOptical[] = {
    {"none", "0.0"},    {"TWL 68", "0.015"}, {"TWL 74", "0.010"}, {"TWL 82", "0.015"},
    {"TWL 85", "0.006"}, {"TWL 98", "0.035"}, {"Other", "0.0"}};
// This firmware takes no optical oxygen sensor, so "Other" starts with no current.
constexpr AuxType kAux69pGE20[] = {
    {"none", "0.0"},    {"TWL 68", "0.015"}, {"TWL 74", "0.010"},
    {"TWL 82", "0.015"}, {"TWL 85", "0.006"}, {"Other", "0.0"}};

constexpr const char* k66pRS232 = "Model = TWL 66plus RS-232\r\nFirmware ";
constexpr const char* k66pRS485 = "Model = TWL 66plus RS-485\r\nFirmware ";
constexpr const char* k66pIM = "Model = TWL 66plus IM\r\nFirmware ";
constexpr const char* k69p = "Model = TWL 69plus Moored Mode\r\nFirmware ";

// model line, firmware class, pressure and pump choices, option code, pump
// time, interval range, NCycles, delays before and after, Digiquartz
// integration, quiescent, query current and time, basic sample time,
// auxiliary sensors, pressure table, auxiliary types.
const SetupOxbow kTWL66{"TWL 66\r\n", false, 3, 4, 0, 0, 15, 32767, 0, 0, 0, 0, 0.00005, 0, 0, 0, 4,
                        kPressure66, kAuxBasic};
const SetupOxbow k66pRS232LE18{k66pRS232, true, 3, 4, 0, 1, 10, 14400, 1, 1, 0, 1, 0.00003, 0.06, 0,
                               2.2, 6, kPressure66pEarly, kAux66p};
const SetupOxbow k66pRS232GE20{k66pRS232, true, 3, 4, 0, 1, 10, 14400, 1, 1, 0, 1, 0.00002, 0.065, 0,
                               2.2, 8, kPressure66p, kAux66p};
const SetupOxbow k66pRS232GE24{k66pRS232, true, 3, 4, 0, 1, 10, 14400, 1, 1, 0, 1, 0.00002, 0.065, 0,
                               2.2, 8, kPressure66p, kAux66pOptical};
const SetupOxbow k66pRS232GE25{k66pRS232, true, 3, 4, 0, 1, 10, 14400, 1, 1, 1, 1, 0.00002, 0.065, 0,
                               2.2, 9, kPressure66p, kAux66pOptical};
// With a query time of 0.5 s, one query costs 0.5 * 0.0017 = 0.00085 ampere-seconds per
// instrument. Three instruments asked four times an hour add 0.0102 to the hourly charge.
const SetupOxbow k66pRS485LE12{k66pRS485, true, 3, 4, 1, 1, 10, 14400, 1, 1, 0, 1, 0.00006, 0.0017,
                               0.5, 2.2, 6, kPressure66p, kAux66p};
// The zero in the Digiquartz integration column makes Configure leave the integration time as the
// base class set it, and WriteXML omits ParosIntegrationTime. This class raises NCycles for that
// sensor instead.
const SetupOxbow k66pIMLE12{k66pIM, true, 3, 4, 1, 1, 10, 14400, 1, 1, 0, 0, 0.000135, 0.005, 0.5,
                            2.2, 6, kPressure66pEarly, kAux66p};
const SetupOxbow k66pIMGE20{k66pIM, true, 3, 4, 1, 1, 10, 14400, 1, 1, 0, 1, 0.00014, 0.004, 0.5, 2.2,
                            8, kPressure66p, kAux66p};
const SetupOxbow k66pIMGE23{k66pIM, true, 3, 4, 1, 1, 10, 14400, 1, 1, 0, 1, 0.00014, 0.004, 0.5, 2.2,
                            9, kPressure66p, kAux66p};
const SetupOxbow k69pLE16{k69p, true, 1, 3, 0, 1, 10, 14400, 1, 1, 0, 1, 0.00003, 0.06, 0, 2.5, 4,
                          kPressure69pEarly, kAuxBasic};
const SetupOxbow k69pGE20{k69p, true, 2, 3, 0, 1, 10, 14400, 1, 1, 0, 1, 0.00002, 0.06, 0, 2.5, 9,
                          kPressure69p, kAux69pGE20};
const SetupOxbow k69pGE25{k69p, true, 2, 3, 0, 1, 10, 14400, 1, 1, 1, 1, 0.00002, 0.06, 0, 2.5, 9,
                          kPressure69p, kAux69pOptical};

// Runs in the constructor body of the final class, after the base constructors, so its values
// replace their defaults. b69Plus selects the pump table and the starting pump state.
void Configure(CMooredInstrument& m, const SetupOxbow& s, bool b69Plus) {
  // The firmware classes hand over an unfinished line that ends in "Firmware "; the TWL 66 line is
  // complete and is stored as it stands.
  if (s.firmwareClass)
    m.SetModelName(s.modelLine);
  else
    m.m_strName = s.modelLine;
  m.m_bNeedsDeploymentTemp = 1;
  // -1 means not chosen yet: the pressure part of the script is skipped until a setter stores an
  // index of 0 or more.
  m.m_nPressureSensorIndex = -1;
  m.m_nMinSampleInterval = s.minInterval;
  m.m_nMaxSampleInterval = s.maxInterval;
  m.m_bHasNCycles = s.hasNCycles;
  if (s.hasNCycles) {
    m.m_nMinNCycles = 1;
    m.m_nMaxNCycles = 100;
    m.m_strNCycleWarn = "NCycles must be between 1 and 100 seconds";
    m.m_nNCycles = 1;
    m.m_bNeedsEvenNCycles = 0;
  }
  m.m_bHasDelayBeforeSampling = s.delayBefore;
  m.m_bHasDelayAfterSampling = s.delayAfter;
  m.m_bHasParosIntegration = s.paros;
  // Calc66pSampleTime adds this to a Digiquartz sample, so a 66plus starts with one extra second
  // and a 69plus with none.
  if (s.paros) m.m_nParosIntegrationTime = b69Plus ? 0 : 1;
  m.m_dQuiescentCurrent = s.quiescent;
  m.m_dCommCurrent = s.commCurrent;
  m.m_dCommTime = s.commTime;
  m.m_dBaseSampleTime = s.baseTime;
  m.m_nMaxAuxSensors = s.maxAux;
  int i = 0;
  for (const Option& option : s.pressureTable) m.m_pressureSensors[i++] = {option.name, 0, option.value};
  // The 69plus has no choice without a pump, so it starts with the 8M deployed in pump mode 1. The
  // other models start at -1, undecided, and index 0 means no pump there.
  if (b69Plus) {
    m.m_pumps[0] = {"8M", 0, 0.1};
    m.m_pumps[1] = {"8P Low Pwr 2000 RPM", 0, 0.15};
    m.m_pumps[2] = {"8T Low Pwr 2000 RPM", 0, 0.15};
    m.m_nDeployedPump = 0;
    m.m_nPumpMode = 1;
  } else {
    m.m_pumps[0] = {"none", 0, 0.0};
    m.m_pumps[1] = {"8M", 0, 0.1};
    m.m_pumps[2] = {"8P Low Pwr 2000 RPM", 0, 0.15};
    m.m_pumps[3] = {"8T Low Pwr 2000 RPM", 0, 0.15};
    m.m_nDeployedPump = -1;
  }
  // Both lists grow in the same step, so name i and current i belong to the same sensor type.
  for (const AuxType& type : s.auxTypes) {
    m.m_arrAuxSensorNames.emplace_back(type.name);
    m.m_arrAuxSensorCurrents.emplace_back(type.current);
  }
}

}  // namespace

// Every class of the family offers three packs and real-time transmission
// never.
#define TW_QLE_OXBOW_CLASS(ClassName, Base, setup, b69Plus)                                    \
  ClassName::ClassName(int nInstrumentNumber, int nCommType, int nFirmwareRev)                 \
      : Base(nInstrumentNumber, nCommType, nFirmwareRev, 3, setup.pressures, setup.pumps,      \
             setup.realTimeComms, setup.setPumpTime, 0, 66) {                                  \
    Configure(*this, setup, b69Plus);                                                          \
  }

// Each line defines only the constructor of a class. The last argument has to be true for the
// classes derived from C69Plus, because their pump and pressure indexes start one lower than those
// of the 66plus.
TW_QLE_OXBOW_CLASS(CTWL66, COxbow, kTWL66, false)
TW_QLE_OXBOW_CLASS(CTWL66pRS232_LE1_8, C66Plus, k66pRS232LE18, false)
TW_QLE_OXBOW_CLASS(CTWL66pRS232_GE2_0, C66Plus, k66pRS232GE20, false)
TW_QLE_OXBOW_CLASS(CTWL66pRS232_ge2_4_lt2_5, C66Plus, k66pRS232GE24, false)
TW_QLE_OXBOW_CLASS(CTWL66pRS232_ge2_5, C66Plus, k66pRS232GE25, false)
TW_QLE_OXBOW_CLASS(CTWL66pRS485_LE1_2, C66Plus, k66pRS485LE12, false)
TW_QLE_OXBOW_CLASS(CTWL66pIM_LE1_2, C66Plus, k66pIMLE12, false)
TW_QLE_OXBOW_CLASS(CTWL66pIM_GE2_0, C66Plus, k66pIMGE20, false)
TW_QLE_OXBOW_CLASS(CTWL66pIM_ge2_3, C66Plus, k66pIMGE23, false)
TW_QLE_OXBOW_CLASS(CTWL69p_LE1_6, C69Plus, k69pLE16, true)
TW_QLE_OXBOW_CLASS(CTWL69p_GE2_0, C69Plus, k69pGE20, true)
TW_QLE_OXBOW_CLASS(CTWL69p_ge2_5, C69Plus, k69pGE25, true)

void CTWL66pIM_LE1_2::SetPressureSensorIndex(int nIndex) {
  m_nPressureSensorIndex = nIndex;
  bool digiquartz = nIndex == PRESSURE_SENSOR_DIGIQUARTZ;
  // Overwrites a cycle count set earlier. The second cycle lengthens a Digiquartz sample by (2 -
  // 1) * 0.25 = 0.25 s in Calc66pSampleTime.
  m_nNCycles = digiquartz ? 2 : 1;
  m_bNeedsEvenNCycles = digiquartz ? 1 : 0;
}

namespace {
// Serves both 69plus firmwares that offer the Digiquartz. Every index except 0 takes the
// Digiquartz values, and the cycle count, the basic time and the even-count rule change together.
// In pump mode 1 without delays or integration time, a strain gauge sample takes 2.5 + 0.5 = 3.0 s
// and a Digiquartz sample 2.45 + 0.5 + 0.25 = 3.2 s.
void SetPressure69p(CMooredInstrument& m, int nIndex) {
  m.m_nPressureSensorIndex = nIndex;
  bool digiquartz = nIndex != C69Plus::PRESSURE_SENSOR_STRAIN_GAUGE;
  m.m_nNCycles = digiquartz ? 2 : 1;
  m.m_dBaseSampleTime = digiquartz ? 2.45 : 2.5;
  m.m_bNeedsEvenNCycles = digiquartz ? 1 : 0;
}
}  // namespace

void CTWL69p_GE2_0::SetPressureSensorIndex(int nIndex) { SetPressure69p(*this, nIndex); }
void CTWL69p_ge2_5::SetPressureSensorIndex(int nIndex) { SetPressure69p(*this, nIndex); }

// Derating --------------------------------------------------------------------

double COxbow::GetDeratedBatteryCapacity() const {
  // Instrument number 2 counts as pumped whatever its pump index is. For the others index 0 is
  // "none", so only a higher index means that a pump loads the pack.
  bool bPumped = m_nInstrumentNumber == 2 || m_nDeployedPump > 0;
  bool bAux = m_nAuxSensorCount > 0;
  switch (m_nDeployedBattery) {
    case 0: return DerateAlkaline(bPumped, bAux);
    case 1: return DerateLithium42(bPumped, bAux);
    case 2: return DerateLithium30(bPumped, bAux);
    // Without a chosen battery the capacity is 0, which makes the endurance 0 days as long as some
    // charge is used.
    default: return 0.0;
  }
}

// A pump or an auxiliary sensor lowers the starting capacity from 12.2 to 10.5 amp-hours. Between
// 0 and 20 degrees the capacity rises in a straight line from half to full, so the three branches
// meet without a jump. At 10 degrees an unloaded pack gives 12.2 * 30 / 40 = 9.15 amp-hours.
double COxbow::DerateAlkaline(bool bPumped, bool bAuxSensors) const {
  double nominal = (bPumped || bAuxSensors) ? 10.5 : 12.2;
  double t = m_dDeploymentTemp;
  if (t > 20.0) return nominal;
  if (t < 0.0) return nominal / 2.0;
  return nominal * (t + 20.0) / 40.0;
}

// The load shifts the whole range by 2.5 amp-hours, and the temperature moves the result within
// it. A loaded pack at 10 degrees gives 33.2 + 10 * 2.5 / 25 = 34.2 amp-hours; below 0 and above
// 25 degrees the end values hold.
double COxbow::DerateLithium42(bool bPumped, bool bAuxSensors) const {
  bool loaded = bPumped || bAuxSensors;
  double high = loaded ? 35.7 : 38.2;
  double low = loaded ? 33.2 : 35.7;
  double t = m_dDeploymentTemp;
  if (t > 25.0) return high;
  if (t > 0.0) return low + t * (high - low) / 25.0;
  return low;
}

// The load makes no difference to this pack; the unnamed parameters keep the signature in line
// with the other two. The slope joins the end values: 0.068 * 25 = 1.7, and 23.8 + 1.7 = 25.5.
double COxbow::DerateLithium30(bool, bool) const {
  double t = m_dDeploymentTemp;
  if (t > 25.0) return 25.5;
  if (t > 0.0) return 23.8 + 0.068 * t;
  return 23.8;
}

double COxbow::SelfDischargePerHour(double dCapacity) const {
  return m_nDeployedBattery > 0 ? dCapacity * 0.03 * 3600.0 / 8766.0 : 0.0;
}

double COxbow::AuxSensorCurrentSum() const {
  double sum = 0.0;
  for (int i = 0; i < AuxSensorsInUse(); ++i) sum += m_auxSensors[i].dValue;
  return sum;
}

// Endurance --------------------------------------------------------------------

double CTWL66::CalcEndurance(int nSampleInterval) {
  // The charge of one sample is current times seconds, with fixed times that are longer for the
  // Digiquartz, and the pump runs 0.3 or 0.4 s less than the sample. A strain gauge without pump
  // or auxiliary sensors uses 0.18 * 5.0 = 0.9 ampere-seconds. Every 600 s that is 5.4 an hour,
  // plus 3600 * 0.00005 = 0.18 quiescent, 5.58 in all. A warm alkaline pack holds 3600 * 12.2 =
  // 43920, which lasts about 328 days.
  bool digiquartz = m_nPressureSensorIndex >= 2;
  double sampleTime = digiquartz ? 6.7 : 5.0;
  double pumpTime = digiquartz ? 6.3 : 4.7;
  double perSample = PressureCurrent() * sampleTime + PumpCurrent() * pumpTime +
                     AuxSensorCurrentSum() * sampleTime;
  double capacity = GetDeratedBatteryCapacity();
  Trace("deratedBatteryCapacity", capacity);
  double total = 3600.0 * m_dQuiescentCurrent +
                 3600.0 / static_cast<double>(nSampleInterval) * perSample;
  Trace("dTotalCurrent", total);
  // The loss is computed from the derated capacity, so it also varies with temperature and load.
  // The total is traced once before and once after it is added.
  if (double selfDischarge = SelfDischargePerHour(capacity); selfDischarge > 0.0) {
    Trace("dSelfDischargeCurrent_amp_sec_per_hour", selfDischarge);
    total += selfDischarge;
  }
  Trace("dTotalCurrent", total);
  // Amp-hours times 3600 are ampere-seconds; divided by the use per hour they give hours, and
  // divided by 24 days.
  double endurance = 3600.0 * capacity / total / 24.0;
  Trace("dEndurance", endurance);
  return endurance;
}

// Each cycle after the first adds 0.25 s. With no delays, a basic time of 2.2 s, four cycles, a
// strain gauge and a pump in mode 1, a sample takes 2.2 + 0.75 + 0.3 + 0.5 = 3.75 s.
double C66Plus::Calc66pSampleTime() const {
  double t = m_dDelayBeforeSampling + m_dBaseSampleTime + m_dDelayAfterSampling +
             (m_nNCycles - 1) * 0.25;
  if (m_nPressureSensorIndex == PRESSURE_SENSOR_STRAIN_GAUGE) t += 0.3;
  if (m_nPressureSensorIndex == PRESSURE_SENSOR_DIGIQUARTZ) t += m_nParosIntegrationTime;
  // Only mode 1 lengthens the sample, by its half-second pump run. In other modes the pump is
  // charged for the sample time itself, so nothing is added.
  if (m_nDeployedPump > 0 && m_nPumpMode == 1) t += 0.5;
  return t;
}

double C66Plus::CalcEndurance(int nSampleInterval) {
  double t = Calc66pSampleTime();
  double sampling = PressureCurrent() * t;
  double pump = PumpCurrent() * (m_nPumpMode == 1 ? 0.5 : t);
  double aux = t * AuxSensorCurrentSum();
  // The charge of one round of queries; it is multiplied by the rounds per hour only when the
  // total is formed.
  double query = m_dCommTime * m_dCommCurrent * InstrumentsQueried();
  double capacity = GetDeratedBatteryCapacity();
  double samplesPerHour = 3600.0 / static_cast<double>(nSampleInterval);
  double quiescent = 3600.0 * m_dQuiescentCurrent;
  Trace("deratedBatteryCapacity", capacity);
  Trace("dBattAmpSecHour", 3600.0 * capacity);
  Trace("dSamplingTime", t);
  Trace("dSamplingAmpSec", sampling);
  Trace("dSamplesPerHour", samplesPerHour);
  Trace("dPumpAmpSec", pump);
  Trace("dAuxSensorAmpSec", aux);
  Trace("dQuiescentAmpSecHour", quiescent);
  Trace("dCommunicationAmpSec", query);
  // The three sample charges scale with the sampling rate and the query charge with its own hourly
  // rate, while the quiescent charge is already per hour.
  double total = (pump + sampling + aux) * samplesPerHour + quiescent +
                 CommunicationsPerHour() * query;
  if (double selfDischarge = SelfDischargePerHour(capacity); selfDischarge > 0.0) {
    Trace("dSelfDischargeCurrent_amp_sec_per_hour", selfDischarge);
    total += selfDischarge;
  }
  Trace("dTotalCurrent", total);
  double endurance = 3600.0 * capacity / total / 24.0;
  Trace("dEndurance", endurance);
  return endurance;
}

// Unlike the 66plus, the half second of mode 1 needs no test of the pump index, because every pump
// entry of the 69plus is a real pump. The strain gauge adds no time of its own either.
double C69Plus::Calc69pSampleTime() const {
  double t = m_dDelayBeforeSampling + m_dBaseSampleTime + m_dDelayAfterSampling +
             (m_nPumpMode == 1 ? 0.5 : 0.0) + (m_nNCycles - 1) * 0.25;
  if (m_nPressureSensorIndex == PRESSURE_SENSOR_DIGIQUARTZ) t += m_nParosIntegrationTime;
  return t;
}

double C69Plus::CalcEndurance(int nSampleInterval) {
  double t = Calc69pSampleTime();
  double sampling = PressureCurrent() * t;
  double pump = PumpCurrent() * (m_nPumpMode == 1 ? 0.5 : t);
  double aux = t * AuxSensorCurrentSum();
  // Already multiplied by the queries per hour, unlike the variable of the same name in the
  // 66plus, so the total below adds it as it is.
  double query = m_dCommTime * m_dCommCurrent * InstrumentsQueried() * CommunicationsPerHour();
  double capacity = GetDeratedBatteryCapacity();
  Trace("deratedBatteryCapacity", capacity);
  double total = (pump + sampling + aux) * (3600.0 / static_cast<double>(nSampleInterval)) +
                 3600.0 * m_dQuiescentCurrent + query;
  if (double selfDischarge = SelfDischargePerHour(capacity); selfDischarge > 0.0) {
    Trace("dSelfDischargeCurrent_amp_sec_per_hour", selfDischarge);
    total += selfDischarge;
  }
  Trace("dTotalCurrent", total);
  double endurance = 3600.0 * capacity / total / 24.0;
  Trace("dEndurance", endurance);
  return endurance;
}

// Reports ----------------------------------------------------------------------

void COxbow::AppendAuxSensorLines() {
  // A negative count means that nothing was chosen yet and writes no line; 0 is a choice and is
  // reported as "none".
  if (m_nAuxSensorCount > 0) {
    m_strResults += "Auxiliary Sensors:\r\n";
    for (int i = 0; i < AuxSensorsInUse(); ++i)
      m_strResults +=
          m_auxSensors[i].strName + tw::os::CrtFormat(", Amps = %5.3lf\r\n", m_auxSensors[i].dValue);
  } else if (m_nAuxSensorCount == 0) {
    m_strResults += "Auxiliary Sensors: none\r\n";
  }
}

// The callers use this only once an interval above 0 is set. The delay after sampling appears only
// for classes whose setup offers it.
void COxbow::AppendSamplingLines() {
  m_strResults += tw::os::CrtFormat("Sample Interval = %d\r\n", m_nSampleInterval);
  m_strResults += tw::os::CrtFormat("NCycles = %d\r\n", m_nNCycles);
  m_strResults += tw::os::CrtFormat("Delay before sampling = %4.1lf\r\n", m_dDelayBeforeSampling);
  if (m_bHasDelayAfterSampling)
    m_strResults += tw::os::CrtFormat("Delay after sampling = %4.1lf\r\n", m_dDelayAfterSampling);
}

// The models word the battery lines a little differently.
void COxbow::AppendBatteryLines(const char* szTypeLabel, const char* szCapacityFormat) {
  // Leaves the section out until a battery is chosen. The capacity format is passed to the
  // formatter with one double, so it has to hold exactly one matching conversion.
  if (m_nDeployedBattery < 0) return;
  m_strResults += szTypeLabel + BatteryName() + "\r\n";
  m_strResults += tw::os::CrtFormat("Deployment Temperature = %4.1lf\r\n\r\n", m_dDeploymentTemp);
  m_strResults += tw::os::CrtFormat(szCapacityFormat, GetDeratedBatteryCapacity());
}

// Appends to m_strResults, so the order of the calls is the order of the report. With bCompute at
// 0 the report is written without calculating the endurance.
void CTWL66::UpdateResults(int bCompute) {
  AppendReportHead();
  AppendPressureLine();
  if (m_nDeployedPump >= 0) m_strResults += "Pump Type = " + PumpName() + "\r\n";
  if (m_nSampleInterval > 0)
    m_strResults += "Sample Interval = " + tw::os::CrtFormat("%d\r\n", m_nSampleInterval);
  AppendAuxSensorLines();
  AppendBatteryLines("Battery Type = ", "Battery Capacity = %4.1lf Amp-Hours\r\n");
  if (bCompute) AppendEnduranceLine(CalcEndurance(m_nSampleInterval), false);
}

void C66Plus::UpdateResults(int bCompute) {
  AppendReportHead();
  AppendPressureLine();
  // The index is tested first so that a name is looked up only for a chosen sensor.
  if (m_nPressureSensorIndex >= 0 && PressureName() == "Digiquartz")
    m_strResults += tw::os::CrtFormat("Paros integration time = %d\r\n", m_nParosIntegrationTime);
  if (m_nDeployedPump == 0) {
    m_strResults += "Pump Type = none\r\n";
  } else if (m_nDeployedPump > 0) {
    m_strResults += "Pump Type = " + PumpName() + "\r\n";
    if (m_nPumpMode > 0) m_strResults += tw::os::CrtFormat("Pump Mode = %d\r\n", m_nPumpMode);
  }
  if (m_nSampleInterval > 0) {
    if (m_nDeployedPump > 0) {
      // The same split as in CalcEndurance: half a second in mode 1, otherwise the length of the
      // whole sample.
      if (m_nPumpMode == 1)
        m_strResults += "Pump on 0.5 sec\r\n";
      else
        m_strResults += tw::os::CrtFormat("Pump on %5.2lf sec\r\n", Calc66pSampleTime());
    }
    AppendSamplingLines();
    if (m_nRealTimeComms != 0)
      m_strResults +=
          tw::os::CrtFormat("Instruments to be queried = %d\r\nCommunications per hour = %d\r\n",
                            m_nInstrumentsQueried, m_nCommunicationsPerHour);
  }
  AppendAuxSensorLines();
  AppendBatteryLines("Battery Type = ", "Battery Capacity %4.1lf Amp-Hours\r\n");
  if (bCompute) AppendEnduranceLine(CalcEndurance(m_nSampleInterval), false);
}

void C69Plus::UpdateResults(int bCompute) {
  AppendReportHead();
  AppendPressureLine();
  // Configure sets pump 0 for every 69plus, so the pump index alone would print this line at once.
  // The pressure test holds it back until a sensor has been chosen.
  if (m_nDeployedPump >= 0 && m_nPressureSensorIndex >= 0) {
    m_strResults += "Pump Type = " + PumpName() + "\r\n";
    if (m_nPumpMode > 0) m_strResults += tw::os::CrtFormat("Pump Mode = %d\r\n", m_nPumpMode);
    if (m_nPumpMode == 1) m_strResults += "Pump on 0.5 sec\r\n";
  }
  if (m_nSampleInterval > 0) {
    // Gives the same time as Calc69pSampleTime, whose half second applies only to mode 1.
    if (m_nPumpMode == 2) {
      double t = m_dDelayBeforeSampling + m_dBaseSampleTime + m_dDelayAfterSampling +
                 (m_nNCycles - 1) * 0.25;
      if (m_nPressureSensorIndex == PRESSURE_SENSOR_DIGIQUARTZ) t += m_nParosIntegrationTime;
      m_strResults += tw::os::CrtFormat("Pump on %5.2lf sec\r\n", t);
    }
    AppendSamplingLines();
    if (m_nRealTimeComms != 0) {
      m_strResults += tw::os::CrtFormat("N Instruments to be queried = %d\r\n", m_nInstrumentsQueried);
      m_strResults += tw::os::CrtFormat("Communications per hour = %d\r\n", m_nCommunicationsPerHour);
    }
  }
  AppendAuxSensorLines();
  AppendBatteryLines("Battery Type is: ", "Battery Capacity = %4.1lf Amp-Hours\r\n");
  if (bCompute) AppendEnduranceLine(CalcEndurance(m_nSampleInterval), false);
}

// Script -----------------------------------------------------------------------

LONG COxbow::WriteXML(TWLXML::COutputNode* pNode) {
  // The elements between this call and the last CloseChild belong to the Instrument child it
  // opens. A failing call returns at once with the child still open.
  TW_QLE_CHECK(BeginInstrumentElement(pNode));
  if (m_nPressureSensorIndex >= 0) {
    TW_QLE_CHECK(pNode->PutComment(("Pressure Sensor: " + PressureName()).c_str()));
    TW_QLE_CHECK(pNode->PutElementWithInt("PressureSensorType", m_nPressureSensorIndex));
    if (m_bHasParosIntegration)
      TW_QLE_CHECK(pNode->PutElementWithInt("ParosIntegrationTime", m_nParosIntegrationTime));
  }
  if (m_nDeployedPump != -1) {
    TW_QLE_CHECK(pNode->PutComment(("Pump Type: " + PumpName()).c_str()));
    TW_QLE_CHECK(pNode->PutElementWithInt("PumpType", m_nDeployedPump));
    if (m_nPumpMode >= 0) TW_QLE_CHECK(pNode->PutElementWithInt("PumpMode", m_nPumpMode));
  }
  TW_QLE_CHECK(pNode->PutElementWithInt("SampleIntervalSeconds", m_nSampleInterval));
  if (m_bHasNCycles && m_nNCycles >= 0)
    TW_QLE_CHECK(pNode->PutElementWithInt("NCycles", m_nNCycles));
  if (m_bHasDelayBeforeSampling)
    TW_QLE_CHECK(pNode->PutElementWithDouble("DelayBeforeSampling", m_dDelayBeforeSampling));
  if (m_bHasDelayAfterSampling)
    TW_QLE_CHECK(pNode->PutElementWithDouble("DelayAfterSampling", m_dDelayAfterSampling));
  if (m_nRealTimeComms != 0) {
    TW_QLE_CHECK(pNode->PutElementWithInt("NumberOfInstrumentsQueried", m_nInstrumentsQueried));
    TW_QLE_CHECK(pNode->PutElementWithInt("CommunicationRatePerHour", m_nCommunicationsPerHour));
  }
  // The list element is written even when no sensor is in use, with the count as its attribute.
  if (m_nMaxAuxSensors >= 0) {
    TW_QLE_CHECK(pNode->OpenChild("AuxiliarySensors", m_nAuxSensorCount, "count"));
    for (int i = 0; i < AuxSensorsInUse(); ++i) {
      TW_QLE_CHECK(pNode->OpenChild("Sensor", i, "index"));
      TW_QLE_CHECK(pNode->PutElementWithText("Type", m_auxSensors[i].strName.c_str()));
      TW_QLE_CHECK(pNode->PutElementWithDouble("Current", m_auxSensors[i].dValue));
      // Closes each Sensor before the next one opens, so that they become siblings and not nested
      // elements.
      TW_QLE_CHECK(pNode->CloseChild());
    }
    TW_QLE_CHECK(pNode->CloseChild());
  }
  if (m_nDeployedBattery >= 0) {
    TW_QLE_CHECK(pNode->PutComment(("Battery type: " + BatteryName()).c_str()));
    TW_QLE_CHECK(pNode->PutElementWithInt("BatteryType", m_nDeployedBattery));
  }
  if (m_bNeedsDeploymentTemp)
    TW_QLE_CHECK(pNode->PutElementWithDouble("DeploymentTemperature", m_dDeploymentTemp));
  return pNode->CloseChild();
}
