/*
 * Estimates battery life for the TWL 81 recorders, one class per firmware range and interface. A
 * Setup81 row gives each class its limits, currents and first battery through Configure, and a
 * shared macro adds the constructor, report and script. What remains separate is CalcEndurance: in
 * most classes it looks up a sample time by sampling type and pressure sensor, turns it into
 * charge and passes that to Endurance, which ends in Days. The two 4.0 classes work from a charge
 * per sample instead. Times are in seconds, charges in ampere-seconds and results in days.
 */
#include "tools/endurance/qle/TWL81.h"

namespace {

// What a TWL 81 class fixes in its constructor besides the common values.
struct Setup81 {
  // The rows below are filled by position, so the order of the fields here has to match them.
  const char* modelLine;
  // The number of packs offered; with 1, Configure adds no "TWL Custom" entry.
  int batteries;
  int pressures;
  int pumps;
  // WriteXML81 reads this code to choose between the real-time and the query elements. The rows
  // here use 0 to 3 and 6.
  int realTimeComms;
  int realTimeTransmit;
  int minInterval;
  int hasNCycles;
  int hasNAvg;
  double quiescent;
  double commCurrent;
  double commTime;
  // One current for both pressure entries. The strain gauge costs more only because its sample
  // takes longer.
  double pressureCurrent;
  double capacity;
};

constexpr const char* kSMRS232 = "Model = TWL 81 SM RS-232\r\nFirmware ";
constexpr const char* kSMRS485 = "Model = TWL 81 SM RS-485\r\nFirmware ";
constexpr const char* kIM = "Model = TWL 81 IM\r\nFirmware ";
constexpr const char* kSMPRS232 = "Model = TWL 81 SMP RS-232\r\nFirmware ";
constexpr const char* kSMPRS485 = "Model = TWL 81 SMP RS-485\r\nFirmware ";
constexpr const char* kIMP = "Model = TWL 81 IMP\r\nFirmware ";

// The pumped packs hold 65 % of the plain ones.
constexpr double kPumpedPack = 8.8 * 0.65;

// Runs in the constructor body, so it replaces what the base constructor set. The auxiliary lists
// are emptied and the maximum set to 0, because this family takes no such sensors.
void Configure(CMooredInstrument& m, const Setup81& s) {
  m.SetModelName(s.modelLine);
  m.m_nMinSampleInterval = s.minInterval;
  m.m_nMaxSampleInterval = 14400;
  m.m_bHasNCycles = s.hasNCycles;
  m.m_bHasNAvg = s.hasNAvg;
  m.m_dQuiescentCurrent = s.quiescent;
  m.m_dCommCurrent = s.commCurrent;
  m.m_dCommTime = s.commTime;
  m.m_dBaseSampleTime = 1.8;
  m.m_nMaxAuxSensors = 0;
  m.m_arrAuxSensorNames.clear();
  m.m_arrAuxSensorCurrents.clear();
  m.m_pumps[0] = {"none", 0, 0.0};
  m.m_bNeedsEvenNCycles = 0;
  m.m_nMinNAvg = 1;
  m.m_nMaxNAvg = 100;
  // The averaged sample times grow with this count, so the default of 4 also sets the endurance
  // first shown for those classes.
  m.m_nNAvg = 4;
  m.m_strNAvgWarn = "NAvg must be between 1 and 100";
  m.m_nPressureSensorIndex = -1;
  m.m_pressureSensors[0] = {"none", 0, s.pressureCurrent};
  m.m_pressureSensors[1] = {"Strain gauge", 0, s.pressureCurrent};
  m.m_batteries[0] = {"AA Lithium", 0, s.capacity};
  if (s.batteries > 1) m.m_batteries[1] = {"TWL Custom", 0, 5.0};
}

// Sampling times of one sample in seconds, by sampling type (autonomous,
// polled, serial sync) and pressure sensor (none, strain gauge). `other`
// serves a foreign pressure index or a negative type; a type above 2 takes
// the polled time where `aboveTwoPolled` is set and no time elsewhere.
struct Times81 {
  double autonomous[2];
  double polled[2];
  double serialSync[2];
  double other;
  bool aboveTwoPolled;
};

double SampleTime(const Times81& t, int samplingType, int pressure) {
  // This test comes first, so the array lookups below see only index 0 or 1. An undecided sensor,
  // index -1, ends here as well.
  if ((pressure != 0 && pressure != 1) || samplingType < 0) return t.other;
  switch (samplingType) {
    case 0: return t.autonomous[pressure];
    case 1: return t.polled[pressure];
    case 2: return t.serialSync[pressure];
    // With kTimesV3, type 3 and a strain gauge take the polled 2.6 s; with the averaged times they
    // take 0.
    default: return t.aboveTwoPolled ? t.polled[pressure] : 0.0;
  }
}

// Times that grow with the number of measurements averaged: both the
// autonomous and the serial-sync sample take the autonomous time.
Times81 AveragedTimes(double a0, double a1, double p0, double p1) {
  return {{a0, a1}, {p0, p1}, {a0, a1}, 0.0, false};
}

double QueryCharge(const CMooredInstrument& m) {
  return m.m_dCommTime * m.m_dCommCurrent * m.InstrumentsQueried() * m.CommunicationsPerHour();
}

// Days on the pack: the charge per hour is the quiescent draw, the samples
// (sample charge and pump run) and what the hour needs besides them.
double Days(double capacityAmpSec, double quiescent, int nSampleInterval, double sampleCharge,
            double pumpCharge, double hourlyCharge) {
  // With row kSM232LE16, a strain gauge, type 0 and a 600 s interval, a sample costs 2.7 * 0.04 =
  // 0.108, so six cost 0.648. With 0.036 quiescent, the 31680 ampere-seconds of the 8.8 amp-hour
  // pack last 31680 / 0.684 / 24, about 1930 days.
  double samplesPerHour = 3600.0 / static_cast<double>(nSampleInterval);
  return capacityAmpSec /
         (3600.0 * quiescent + samplesPerHour * (sampleCharge + pumpCharge) + hourlyCharge) / 24.0;
}

// The common case: a sample of t seconds at I amperes.
double Endurance(const CMooredInstrument& m, int nSampleInterval, double t, double current,
                 double pumpCharge, double hourlyCharge) {
  // The pump charge counts once per sample, while the hourly charge is added once whatever the
  // interval is.
  return Days(3600.0 * m.BatteryCapacity(), m.m_dQuiescentCurrent, nSampleInterval, t * current,
              pumpCharge, hourlyCharge);
}

// Any nonzero transmit flag selects the higher current.
double TransmitCurrent(const CMooredInstrument& m) {
  return m.m_bTransmitRealTime ? 0.015 : 0.013;
}

// Only sampling type 1 draws the higher current; the other types take 0.02 A, the same value as
// the pressure entry of kSM232NEP.
double PolledCurrent(const CMooredInstrument& m) { return m.m_nSamplingType == 1 ? 0.039 : 0.02; }

}  // namespace


// Constructor, report and script of a class whose settings are the Setup81 `setup`.
#define TW_QLE_TWL81_COMMON(ClassName, setup)                                                 \
  ClassName::ClassName(int nInstrumentNumber, int nCommType, int nFirmwareRev)                \
      : CMooredInstrument(nInstrumentNumber, nCommType, nFirmwareRev, setup.batteries,        \
                          setup.pressures, setup.pumps, setup.realTimeComms, 1,               \
                          setup.realTimeTransmit, 81) {                                       \
    Configure(*this, setup);                                                                  \
  }                                                                                           \
  LONG ClassName::WriteXML(TWLXML::COutputNode* pNode) { return WriteXML81(pNode); }          \
  void ClassName::UpdateResults(int bCompute) { UpdateResults81(bCompute); }

namespace {
// model line, choices (batteries, pressure, pumps), option code, transmit,
// minimum interval, NCycles, NAvg, quiescent, query current and time,
// pressure-entry current, first battery.
constexpr Setup81 kSM232LE16{kSMRS232, 2, 2, 0, 0, 0, 10, 0, 0, 0.00001, 0.0043, 0, 0.04, 8.8};
constexpr Setup81 kSM232GE20{kSMRS232, 2, 2, 0, 0, 0, 5, 0, 1, 0.00001, 0.0043, 0, 0.025, 8.8};
constexpr Setup81 kSM232NEP{kSMRS232, 2, 2, 0, 0, 0, 10, 0, 1, 0.00001, 0.0043, 0, 0.02, 8.8};
constexpr Setup81 kSM232EP{kSMRS232, 2, 2, 0, 0, 0, 10, 0, 1, 0.00001, 0.0043, 0, 0.035, 8.8};
constexpr Setup81 kSM232GE30{kSMRS232, 2, 2, 0, 1, 1, 6, 0, 0, 0.00003, 0.00015, 0.5, 0.013, 8.8};
constexpr Setup81 kSM485LT13{kSMRS485, 2, 2, 0, 2, 1, 10, 1, 0, 0.00003, 0.0011, 0.5, 0.035, 8.8};
constexpr Setup81 kSM485GE20{kSMRS485, 2, 2, 0, 2, 1, 10, 0, 0, 0.00003, 0.0011, 0.5, 0.035, 8.8};
constexpr Setup81 kSM485GE30{kSMRS485, 2, 2, 0, 2, 1, 6, 0, 0, 0.00003, 0.00015, 0.5, 0.013, 8.8};
constexpr Setup81 kIMLE14{kIM, 2, 2, 0, 3, 0, 10, 0, 0, 0.0001, 0.0031, 0.5, 0.03, 8.8};
constexpr Setup81 kIMGE20{kIM, 2, 2, 0, 3, 0, 10, 0, 0, 0.0001, 0.005, 0.5, 0.03, 8.8};
constexpr Setup81 kIMGE30{kIM, 2, 2, 0, 3, 0, 6, 0, 0, 0.00012, 0.0025, 0.5, 0.013, 8.8};
constexpr Setup81 kSMP232LE26{kSMPRS232, 2, 2, 0, 0, 0, 10, 0, 1, 0.00001, 0.0043, 0, 0.025, kPumpedPack};
constexpr Setup81 kSMP232NEP{kSMPRS232, 2, 2, 0, 0, 0, 10, 0, 1, 0.00001, 0.0043, 0, 0.025, kPumpedPack};
constexpr Setup81 kSMP232EP{kSMPRS232, 2, 2, 2, 0, 0, 10, 0, 1, 0.00001, 0.0043, 0, 0.035, kPumpedPack};
constexpr Setup81 kSMP232GE30{kSMPRS232, 2, 2, 0, 1, 1, 6, 0, 0, 0.00003, 0.0043, 0, 0.013, kPumpedPack};
constexpr Setup81 kSMP232GE40{kSMPRS232, 1, 2, 0, 6, 1, 6, 0, 0, 0.00003, 0.0043, 0, 0.013, 6.0};
// The pumped RS-485 rows keep the 8.8 amp-hour pack; kPumpedPack appears only in pumped RS-232 and
// IMP rows.
constexpr Setup81 kSMP485LT23{kSMPRS485, 2, 2, 0, 2, 1, 10, 0, 0, 0.00003, 0.0011, 0.5, 0.035, 8.8};
constexpr Setup81 kSMP485GE23{kSMPRS485, 2, 2, 0, 2, 1, 10, 0, 0, 0.00003, 0.0011, 0.5, 0.035, 8.8};
constexpr Setup81 kSMP485GE30{kSMPRS485, 2, 2, 0, 2, 1, 6, 0, 0, 0.00003, 0.00015, 0.5, 0.013, 8.8};
constexpr Setup81 kIMPGE20{kIMP, 2, 2, 0, 3, 0, 10, 0, 0, 0.0001, 0.005, 0.5, 0.03, kPumpedPack};
constexpr Setup81 kIMPGE30{kIMP, 2, 2, 2, 3, 0, 6, 0, 0, 0.00012, 0.0025, 0.5, 0.013, kPumpedPack};
// The 0.008 A here is also written out in CalcEndurance of CTWL81IMP_GE4_0, so the two have to be
// changed together.
constexpr Setup81 kIMPGE40{kIMP, 1, 2, 2, 3, 0, 6, 0, 0, 0.000055, 0.0025, 0.5, 0.008, 6.0};

// Sampling-time tables of the classes whose times are fixed numbers.
constexpr Times81 kTimesClassic{{2.2, 2.7}, {1.2, 1.6}, {1.2, 1.6}, 0.0, true};
constexpr Times81 kTimesV3{{1.8, 2.4}, {2.0, 2.6}, {2.0, 2.6}, 0.0, true};
// Differs from kTimesV3 only in `other`: an undecided pressure sensor is charged 2.6 s instead of
// no time.
constexpr Times81 kTimesV3Other{{1.8, 2.4}, {2.0, 2.6}, {2.0, 2.6}, 2.6, true};
constexpr Times81 kTimes485{{2.3, 2.8}, {1.2, 1.6}, {1.2, 1.6}, 1.6, true};
// Each time is exactly one second longer than in kTimes485.
constexpr Times81 kTimesSMP485GE23{{3.3, 3.8}, {2.2, 2.6}, {2.2, 2.6}, 2.6, true};
// Each sample time is half a second longer than in kTimesClassic.
constexpr Times81 kTimesIMPGE20{{2.7, 3.2}, {1.7, 2.1}, {1.7, 2.1}, 0.0, true};

// Firmware 2.0 to 2.6 over RS-232, with or without pump.
Times81 TimesGE20(int n) {
  // The time is a slope for each averaged measurement plus a fixed part. Four measurements without
  // a pressure sensor take 0.86 * 4 + 1.44 = 4.88 s for type 0 and 3.79 s when polled.
  return AveragedTimes(0.86 * n + 1.44, 1.26 * n + 1.55, 0.86 * n + 0.35, 1.26 * n + 0.45);
}
// The first measurement is part of the constant, so only n - 1 are multiplied. With n = 4 and a
// strain gauge, type 0 takes 3.81 + 2.83 = 6.64 s and a polled sample 5.53 s.
Times81 TimesSMNEP(int n) {
  return AveragedTimes(0.87 * (n - 1) + 2.33, 1.27 * (n - 1) + 2.83, 0.87 * (n - 1) + 1.22,
                       1.27 * (n - 1) + 1.72);
}
// Each further measurement takes one second more than in TimesSMNEP, so with n = 4 and no pressure
// sensor type 0 takes 5.61 + 2.83 = 8.44 s.
Times81 TimesSMPNEP(int n) {
  return AveragedTimes(1.87 * (n - 1) + 2.83, 2.27 * (n - 1) + 3.33, 1.87 * (n - 1) + 2.24,
                       2.27 * (n - 1) + 2.74);
}
}  // namespace

// The macro leaves CalcEndurance out, so each class defines it right after this line.
TW_QLE_TWL81_COMMON(CTWL81SM_RS232_LE1_6, kSM232LE16)
double CTWL81SM_RS232_LE1_6::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesClassic, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.0, 0.0);
}

TW_QLE_TWL81_COMMON(CTWL81SM_RS232_GE2_0_LT2_6, kSM232GE20)
double CTWL81SM_RS232_GE2_0_LT2_6::CalcEndurance(int nSampleInterval) {
  // The table is built anew on each call so that a changed NAvg takes effect.
  double t = SampleTime(TimesGE20(m_nNAvg), m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.0, 0.0);
}

TW_QLE_TWL81_COMMON(CTWL81SM_RS232_GE2_6_LT3_0_NEP, kSM232NEP)
double CTWL81SM_RS232_GE2_6_LT3_0_NEP::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(TimesSMNEP(m_nNAvg), m_nSamplingType, m_nPressureSensorIndex);
  // The current depends on the sampling type and not on the pressure table. With a strain gauge
  // and NAvg 4, a polled sample costs 5.53 * 0.039, about 0.216, against 6.64 * 0.02, about 0.133,
  // for type 0.
  return Endurance(*this, nSampleInterval, t, PolledCurrent(*this), 0.0, 0.0);
}

TW_QLE_TWL81_COMMON(CTWL81SM_RS232_GE2_6_LT3_0_EP, kSM232EP)
double CTWL81SM_RS232_GE2_6_LT3_0_EP::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(TimesSMNEP(m_nNAvg), m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.0, 0.0);
}

TW_QLE_TWL81_COMMON(CTWL81SM_RS232_GE3_0, kSM232GE30)
double CTWL81SM_RS232_GE3_0::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesV3Other, m_nSamplingType, m_nPressureSensorIndex);
  // The transmit flag changes the current but not the time: 2.4 s cost 0.036 ampere-seconds with
  // it set and 0.0312 without.
  return Endurance(*this, nSampleInterval, t, TransmitCurrent(*this), 0.0, 0.0);
}

TW_QLE_TWL81_COMMON(CTWL81SM_RS485_LT1_3, kSM485LT13)
double CTWL81SM_RS485_LT1_3::CalcEndurance(int nSampleInterval) {
  // The only row with NCycles, so the times depend on that count here. With one cycle and a strain
  // gauge, type 0 takes 0.1667 + 2 = 2.1667 s and a polled sample 0.1683 + 0.91 = 1.0783 s.
  double k = m_nNCycles;
  Times81 times{{0.1337 * k + 1.73, 0.1667 * k + 2},
                {0.1333 * k + 0.67, 0.1683 * k + 0.91},
                {0.1333 * k + 0.67, 0.1683 * k + 0.91},
                0.1683 * k + 0.91,
                true};
  double t = SampleTime(times, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.0, QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81SM_RS485_GE2_0_LT3_0, kSM485GE20)
double CTWL81SM_RS485_GE2_0_LT3_0::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimes485, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.0, QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81SM_RS485_GE3_0, kSM485GE30)
double CTWL81SM_RS485_GE3_0::CalcEndurance(int nSampleInterval) {
  // Of the foreign pressure indexes only the polled and serial-sync samples
  // take time; a type above 2 takes none.
  constexpr Times81 times{{1.8, 2.4}, {2.0, 2.6}, {2.0, 2.6}, 0.0, false};
  double t = SampleTime(times, m_nSamplingType, m_nPressureSensorIndex);
  bool foreignPressure = m_nPressureSensorIndex != 0 && m_nPressureSensorIndex != 1;
  // Done after the lookup because `other` would give the 2.6 s to every sampling type, including
  // type 0.
  if (foreignPressure && (m_nSamplingType == 1 || m_nSamplingType == 2)) t = 2.6;
  return Endurance(*this, nSampleInterval, t, 0.015, 0.0, QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81IM_LE1_4, kIMLE14)
double CTWL81IM_LE1_4::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesClassic, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.0, QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81IM_GE2_0, kIMGE20)
double CTWL81IM_GE2_0::CalcEndurance(int nSampleInterval) {
  // The same times as for firmware up to 1.4; the results differ through the higher query current
  // in the setup row.
  double t = SampleTime(kTimesClassic, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.0, QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81IM_GE3_0, kIMGE30)
double CTWL81IM_GE3_0::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesV3, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.0, QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81SMP_RS232_LE2_6, kSMP232LE26)
double CTWL81SMP_RS232_LE2_6::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(TimesGE20(m_nNAvg), m_nSamplingType, m_nPressureSensorIndex);
  // The pump charge is fixed per sample and does not grow with the sample time.
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.148, 0.0);
}

TW_QLE_TWL81_COMMON(CTWL81SMP_RS232_GE2_6_LT3_0_NEP, kSMP232NEP)
double CTWL81SMP_RS232_GE2_6_LT3_0_NEP::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(TimesSMPNEP(m_nNAvg), m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PolledCurrent(*this), 0.13, 0.0);
}

TW_QLE_TWL81_COMMON(CTWL81SMP_RS232_GE2_6_LT3_0_EP, kSMP232EP)
double CTWL81SMP_RS232_GE2_6_LT3_0_EP::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(TimesSMPNEP(m_nNAvg), m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.13, 0.0);
}

TW_QLE_TWL81_COMMON(CTWL81SMP_RS232_GE3_0, kSMP232GE30)
double CTWL81SMP_RS232_GE3_0::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesV3Other, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, TransmitCurrent(*this), 0.26, 0.0);
}

// The pumped RS-485 and some IM models also run the pump once an hour.
TW_QLE_TWL81_COMMON(CTWL81SMP_RS485_LT2_3, kSMP485LT23)
double CTWL81SMP_RS485_LT2_3::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimes485, m_nSamplingType, m_nPressureSensorIndex);
  // The first 0.148 counts per sample and the second once an hour. At 600 s intervals the pump
  // uses 6 * 0.148 + 0.148 = 1.036 ampere-seconds an hour.
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.148,
                   0.148 + QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81SMP_RS485_GE2_3_LT3_0, kSMP485GE23)
double CTWL81SMP_RS485_GE2_3_LT3_0::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesSMP485GE23, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.13, 0.13 + QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81SMP_RS485_GE3_0, kSMP485GE30)
double CTWL81SMP_RS485_GE3_0::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesV3Other, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.26, 0.26 + QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81IMP_GE2_0, kIMPGE20)
double CTWL81IMP_GE2_0::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesIMPGE20, m_nSamplingType, m_nPressureSensorIndex);
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.13, 0.13 + QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81IMP_GE3_0, kIMPGE30)
double CTWL81IMP_GE3_0::CalcEndurance(int nSampleInterval) {
  double t = SampleTime(kTimesV3, m_nSamplingType, m_nPressureSensorIndex);
  // The pump is charged per sample only; the hourly part holds just the queries, unlike that of
  // CTWL81IMP_GE2_0.
  return Endurance(*this, nSampleInterval, t, PressureCurrent(), 0.26, QueryCharge(*this));
}

TW_QLE_TWL81_COMMON(CTWL81SMP_RS232_GE4_0, kSMP232GE40)

namespace {
// Measured charge of one sample in ampere-seconds: autonomous or serial
// sync (with real-time output exactly on, or not), polled; without and with
// a pressure sensor.
double SampleChargeGE40(int samplingType, int transmit, bool withPressure) {
  switch (samplingType) {
    case 0:
    case 2:
      if (transmit == 1) return withPressure ? 0.02639 : 0.02002;
      return withPressure ? 0.02054 : 0.01501;
    case 1: return withPressure ? 0.02366 : 0.01729;
    // Types other than 0 to 2 are charged nothing for sampling; the pump and the quiescent draw
    // still count.
    default: return 0.0;
  }
}
}  // namespace

// Returns ampere-seconds per hour despite the word current in the name. At 600 s, type 0 without
// real-time output gives 6 * 0.01501 = 0.09006.
double CTWL81SMP_RS232_GE4_0::SamplingCurrentNoPressure(int nSampleInterval) const {
  return 3600.0 / static_cast<double>(nSampleInterval) *
         SampleChargeGE40(m_nSamplingType, m_bTransmitRealTime, false);
}

double CTWL81SMP_RS232_GE4_0::SamplingCurrentWithPressure(int nSampleInterval) const {
  return 3600.0 / static_cast<double>(nSampleInterval) *
         SampleChargeGE40(m_nSamplingType, m_bTransmitRealTime, true);
}

// Always the 6 amp-hour pack, whatever battery is chosen.
double CTWL81SMP_RS232_GE4_0::CalcEndurance(int nSampleInterval) {
  double samplesPerHour = 3600.0 / static_cast<double>(nSampleInterval);
  // Only index 0 counts as no pressure sensor; an undecided index of -1 takes the higher charge.
  double samplingPerHour = m_nPressureSensorIndex == 0
                               ? SamplingCurrentNoPressure(nSampleInterval)
                               : SamplingCurrentWithPressure(nSampleInterval);
  double quiescentPerHour = 3600.0 * m_dQuiescentCurrent;
  double pumpPerHour = samplesPerHour * 0.0253;
  Trace("dSamplingAmpSecHour", samplingPerHour);
  Trace("dSamplesPerHour", samplesPerHour);
  Trace("dQuiescentAmpSecHour", quiescentPerHour);
  Trace("dPumpAmpSecHour", pumpPerHour);
  // 21600 is 6 amp-hours in ampere-seconds. At 600 s without pressure sensor or real-time output,
  // type 0 uses 0.108 quiescent, 0.09006 sampling and 0.1518 pump charge an hour, which gives
  // about 2572 days.
  return 21600.0 / (quiescentPerHour + samplingPerHour + pumpPerHour) / 24.0;
}

TW_QLE_TWL81_COMMON(CTWL81IMP_GE4_0, kIMPGE40)
double CTWL81IMP_GE4_0::CalcEndurance(int nSampleInterval) {
  // A sample of 1.9 or 2.6 s at 0.008 A, so 0.0152 or 0.0208 ampere-seconds, whatever the sampling
  // type is.
  double sampleCharge = m_nPressureSensorIndex == 0 ? 1.9 * 0.008 : 2.6 * 0.008;
  // The first instrument costs 0.005 per query and each further one 0.0003, so QueryCharge, which
  // charges them all alike, does not fit. Ten instruments asked six times an hour use (0.0027 +
  // 0.005) * 6 = 0.0462.
  double hourly = ((InstrumentsQueried() - 1.0) * 0.0003 + 0.005) * CommunicationsPerHour();
  Trace("dSamplingAmpSec", sampleCharge);
  Trace("dPumpAmpSec", 0.0253);
  Trace("dCommunicationAmpSec", hourly);
  Trace("dQuiescentAmpSecHour", 3600.0 * m_dQuiescentCurrent);
  // Calls Days directly because the charge of a sample is already known. The capacity follows the
  // chosen battery, unlike in CTWL81SMP_RS232_GE4_0.
  return Days(3600.0 * BatteryCapacity(), m_dQuiescentCurrent, nSampleInterval, sampleCharge,
              0.0253, hourly);
}
