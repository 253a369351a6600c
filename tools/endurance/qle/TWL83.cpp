/*
 * Turns a recorder's settings into battery days for the TWL 83 recorders and the TWL 97 logger. A
 * constructor copies a constant setup into the base class members, and CalcEndurance later reads
 * those members back, so battery, pressure sensor and sample mode must be chosen before it is
 * called. The models add up the charge used in one hour in ampere-seconds, divide the pack's
 * charge by it and turn hours into days. Results and script of the TWL 83 come from shared base
 * class methods, while the TWL 97 writes its own from a fractional interval.
 */
#include "tools/endurance/qle/TWL83.h"

#include "platform/os/NumberFormat.h"
#include "tools/endurance/qle/ScriptCheck.h"

namespace {

// The setups below are filled by position, so a field added or moved here must be added or moved
// in all three of them. Currents are in amperes and times in seconds.
struct Setup83 {
  const char* modelLine;
  int batteries;
  int realTimeComms;
  int realTimeTransmit;
  int minInterval;
  int hasNAvg;
  double quiescent;
  double commCurrent;
  double commTime;
  double pressureCurrent;
};

// The quiescent 0.00001 A comes to 0.036 ampere-seconds per hour in the charge model, against
// 0.072 for the IM setups.
constexpr Setup83 kRS232{"Model = TWL 83 RS-232\r\nFirmware ", 2, 1, 1, 0, 1, 0.00001, 0.0043, 0,
                         0.04};
constexpr Setup83 kIMLT11{"Model = TWL 83 IM\r\nFirmware ", 1, 3, 0, 10, 0, 0.00002, 0.0006, 0.5,
                          0.03};
constexpr Setup83 kIMGE11{"Model = TWL 83 IM\r\nFirmware ", 1, 3, 0, 10, 0, 0.00002, 0.0006, 0,
                          0.03};

void Configure(CMooredInstrument& m, const Setup83& s) {
  m.SetModelName(s.modelLine);
  m.m_dBaseSampleTime = 1.8;
  m.m_nMaxAuxSensors = 0;
  m.m_bHasNCycles = 0;
  m.m_bHasNAvg = s.hasNAvg;
  m.m_nMinNAvg = 1;
  m.m_nMaxNAvg = 100;
  m.m_nNAvg = 4;
  m.m_strNAvgWarn = "NAvg must be between 1 and 100";
  m.m_nMinSampleInterval = s.minInterval;
  m.m_nMaxSampleInterval = 14400;
  m.m_dQuiescentCurrent = s.quiescent;
  m.m_dCommCurrent = s.commCurrent;
  m.m_dCommTime = s.commTime;
  m.m_pressureSensors[0] = {"none", 0, s.pressureCurrent};
  m.m_pressureSensors[1] = {"Strain gauge", 0, s.pressureCurrent};
  m.m_pumps[0] = {"none", 0, 0.0};
  // No pressure sensor is chosen yet. Until an index is set, the RS-232 model answers -1 and the
  // IM model counts the quiescent draw alone.
  m.m_nPressureSensorIndex = -1;
}

// Capacities are in ampere-hours; the charge model multiplies them by 3600, so lithium offers 3960
// ampere-seconds and alkaline 1080.
void ConfigureRS232(CMooredInstrument& m) {
  Configure(m, kRS232);
  m.m_batteries[0] = {"Lithium", 0, 1.1};
  m.m_batteries[1] = {"Alkaline", 0, 0.3};
}

void ConfigureIM(CMooredInstrument& m, const Setup83& s) {
  Configure(m, s);
  m.m_batteries[0] = {"Lithium", 0, 2.0};
  // The battery is preselected here, which ConfigureRS232 leaves to the caller.
  m.m_nDeployedBattery = 0;
}

// Endurance of the RS-232 recorder, or -1 where it has no charge model: the
// polled modes and a pressure index other than none and strain gauge.
double EnduranceRS232(const CMooredInstrument& m, int nSampleInterval, double chargeNoPressure,
                      double chargeStrainGauge) {
  int p = m.m_nPressureSensorIndex;
  if (p != 0 && p != 1) return -1.0;
  double capacity = m.BatteryCapacity();
  switch (m.m_nSampleMode) {
    case 0: {
      // The charge is in ampere-seconds per sample. Lithium at 600 s with 0.015 per sample gives
      // 3960 / (0.036 + 6 * 0.015) = 31428.6 hours, or 1309.5 days.
      double charge = p == 0 ? chargeNoPressure : chargeStrainGauge;
      double samplesPerHour = 3600.0 / static_cast<double>(nSampleInterval);
      return 3600.0 * capacity / (3600.0 * m.m_dQuiescentCurrent + samplesPerHour * charge) /
             24.0;
    }
    // Interval and quiescent draw play no part here: alkaline lasts 0.3 / 0.015 = 20 hours, or
    // 0.83 days.
    case 1:
      // Sampling continuously the recorder draws 15 mA all the time.
      return capacity / 0.015 / 24.0;
    default:
      return -1.0;
  }
}

// Starts from the hourly quiescent charge and adds sampling and communication. An unknown pressure
// index or mode adds nothing, so the result is then the quiescent endurance and not -1 as in
// EnduranceRS232.
double EnduranceIM(const CMooredInstrument& m, int nSampleInterval) {
  double n = 3600.0 / static_cast<double>(nSampleInterval);
  // The accessors count an omitted setting of -1 as no queries; the raw members would make the
  // communication charge negative.
  double q = m.InstrumentsQueried();
  double h = m.CommunicationsPerHour();
  double current = m.m_dCommCurrent;
  double perHour = 3600.0 * m.m_dQuiescentCurrent;
  int p = m.m_nPressureSensorIndex;
  if (p == 0 || p == 1) {
    bool strain = p == 1;
    double sampling = (strain ? 0.0108 : 0.0042) * n;
    // A polled sample is a query of every instrument on the line.
    double query = (strain ? 2.5 : 1.9) * current * q * n;
    switch (m.m_nSampleMode) {
      // Strain gauge at 300 s, 2 instruments and 3 communications an hour: 0.072 + 0.0108 * 12 + 2
      // * 0.0006 * 0.5 * 3 = 0.2034 ampere-seconds per hour.
      case 0: perHour += sampling + q * current * 0.5 * h; break;
      // The two polled modes differ in the extra charge per sample alone. Communications per hour
      // do not enter, because the query term already follows the sample rate.
      case 2: perHour += sampling + (strain ? 0.003055 : 0.002275) * n + query; break;
      case 3: perHour += sampling + (strain ? 0.012455 : 0.009275) * n + query; break;
      default: break;
    }
  }
  return 3600.0 * m.BatteryCapacity() / perHour / 24.0;
}

}  // namespace

// The two charges are pasted into CalcEndurance as ampere-seconds per sample, without and with the
// strain gauge. The expansion is complete definitions, so its uses take no semicolon.
#define TW_QLE_TWL83_RS232(ClassName, chargeNoPressure, chargeStrainGauge)                 \
  ClassName::ClassName(int nInstrumentNumber, int nCommType, int nFirmwareRev)             \
      : CMooredInstrument(nInstrumentNumber, nCommType, nFirmwareRev, 2, 2, 0, 1, 1, 1, 83) { \
    ConfigureRS232(*this);                                                                 \
  }                                                                                        \
  LONG ClassName::WriteXML(TWLXML::COutputNode* pNode) { return WriteXML83RS232(pNode); }  \
  void ClassName::UpdateResults(int bCompute) { UpdateResults83(bCompute); }               \
  double ClassName::CalcEndurance(int nSampleInterval) {                                   \
    return EnduranceRS232(*this, nSampleInterval, chargeNoPressure, chargeStrainGauge);    \
  }

#define TW_QLE_TWL83_IM(ClassName, setup)                                                  \
  ClassName::ClassName(int nInstrumentNumber, int nCommType, int nFirmwareRev)             \
      : CMooredInstrument(nInstrumentNumber, nCommType, nFirmwareRev, 1, 2, 0, 3, 1, 0, 83) { \
    ConfigureIM(*this, setup);                                                             \
  }                                                                                        \
  LONG ClassName::WriteXML(TWLXML::COutputNode* pNode) { return WriteXML83IM(pNode); }     \
  void ClassName::UpdateResults(int bCompute) { UpdateResults83IM(bCompute); }             \
  double ClassName::CalcEndurance(int nSampleInterval) {                                   \
    return EnduranceIM(*this, nSampleInterval);                                            \
  }

// The higher charge per sample from firmware 2.0 on shortens the 600 s lithium case without a
// sensor from 1309.5 to 1145.8 days.
TW_QLE_TWL83_RS232(CTWL83_RS232_LT2_0, 0.015, 0.02)
TW_QLE_TWL83_RS232(CTWL83_RS232_GE2_0_LT3_1, 0.018, 0.023)
TW_QLE_TWL83_RS232(CTWL83_RS232_GE3_1, 0.018, 0.023)
TW_QLE_TWL83_IM(CTWL83_IM_LT1_1, kIMLT11)

CTWL83_IM_GE1_1::CTWL83_IM_GE1_1(int nInstrumentNumber, int nCommType, int nFirmwareRev)
    : CMooredInstrument(nInstrumentNumber, nCommType, nFirmwareRev, 1, 2, 0, 3, 1, 0, 83) {
  ConfigureIM(*this, kIMGE11);
  // Filled for the custom pack, though only the first battery is offered.
  m_batteries[1] = {"TWL Custom", 0, 5.0};
}
LONG CTWL83_IM_GE1_1::WriteXML(TWLXML::COutputNode* pNode) { return WriteXML83IM(pNode); }
void CTWL83_IM_GE1_1::UpdateResults(int bCompute) { UpdateResults83IM(bCompute); }
double CTWL83_IM_GE1_1::CalcEndurance(int nSampleInterval) {
  return EnduranceIM(*this, nSampleInterval);
}

CTWL97::CTWL97() : CMooredInstrument(8, 3, 0, 1, 0, 0, 0, 0, 0, 97) {
  // These whole-second limits are separate from the 0.5 s to 32400 s range that the fractional
  // interval reports.
  m_strName = "TWL 97 Temperature Logger";
  m_nMinSampleInterval = 1;
  m_nMaxSampleInterval = 32400;
}

// A whole number of seconds cannot express the half-second interval, so 0 stands for it.
double CTWL97::CalcEndurance(int nSampleInterval) {
  return CalcEndurance97(nSampleInterval == 0 ? 0.5 : static_cast<double>(nSampleInterval));
}

// Each sample keeps the logger awake 0.44 s; the cell holds 2000 "days" of
// the awake and asleep draws.
double CTWL97::CalcEndurance97(double dSampleInterval) const {
  // Also catches zero and negative intervals before the division below.
  if (dSampleInterval < 0.001) return -1.0;
  double samplesPerDay = 86400.0 / dSampleInterval;
  // At 30 s there are 2880 samples a day and 1267.2 s awake, so 2000 / (0.5922 + 1.0685 + 0.067)
  // gives 1157.63 days.
  return 2000.0 / (0.601 * (86400.0 - 0.44 * samplesPerDay) / 86400.0 +
                   0.000371 * samplesPerDay + 0.067);
}

void CTWL97::UpdateResults(int bCompute) {
  m_strResults = "Longhaul Estimator 1.5\r\n" + m_strName + "\r\n";
  if (!bCompute) return;
  // The text drops the fraction from 1 s upwards, so 30.7 is shown as 30, but the endurance below
  // is still computed from the full value.
  if (m_d97SampleInterval < 1.0)
    m_strResults += tw::os::CrtFormat("Sample interval = %.1lf\r\n", m_d97SampleInterval);
  else
    m_strResults +=
        tw::os::CrtFormat("Sample interval = %d\r\n", TruncateToInt(m_d97SampleInterval));
  double days = CalcEndurance97(m_d97SampleInterval);
  int wholeDays = TruncateToInt(days);
  // The limit is tested on the untruncated days. At 30 s the text says 1157 Days and carries the
  // two-year notice.
  if (days < 730.0)
    m_strResults += tw::os::CrtFormat("Battery Endurance is: %d Days\r\n", wholeDays);
  else
    m_strResults += tw::os::CrtFormat(
        "Battery Endurance is: %d Days\r\n\r\nBatteries are not expected\r\nto last longer "
        "than 2 years",
        wholeDays);
}

// The logger's "Instrument" element stays open; the document closes it.
LONG CTWL97::WriteXML(TWLXML::COutputNode* pNode) {
  // The element has to be open before the interval is written into it. The interval goes out as a
  // double so that 0.5 survives.
  TW_QLE_CHECK(BeginInstrumentElement(pNode));
  return pNode->PutElementWithDouble("SampleIntervalSeconds", m_d97SampleInterval);
}
