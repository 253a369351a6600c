/*
 * Estimates how many days a battery lasts in pumped TWL 81 instruments with an oxygen sensor, and
 * writes their settings as XML. Each constructor hands fixed selections to the base class, then
 * Configure overlays one setup row. CalcEndurance leads to EnduranceRS232 or EnduranceIM, which
 * turn the corrected time constant into pump time, raise the interval if it is too short, and pass
 * hourly energy terms to Days. The prototype shares the correction and the setup step but sums
 * charge instead of energy. m_strSampleIntervalAdjustment carries the warning out and must be
 * cleared before each calculation, because it is written only when the interval is raised.
 */
#include "tools/endurance/qle/AdaptivePumpedIDO.h"

#include <algorithm>
#include <cmath>

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "tools/endurance/qle/ScriptCheck.h"

// The quadratic in temperature stays positive, with a minimum of about 0.60 near 35 degrees. It
// gives 2.549 at 0 degrees and 0.9654 at 20, so cold water lengthens the pump run considerably.
const double CAdaptivePumpedIDO::A = 2.549;
const double CAdaptivePumpedIDO::B = -0.1106;
const double CAdaptivePumpedIDO::C = 0.001571;
const double CAdaptivePumpedIDO::pcor = 0.000145;

namespace {

// The 6 amp-hour pack at 14 volts, derated to 85 %.
constexpr double kPackJoules = 257040.0;

// Tau20 corrected for temperature and pressure, kept between 2 and 30 s.
double CorrectedTau(double t, double p, double tau20) {
  using I = CAdaptivePumpedIDO;
  // With tau20 = 5.5, t = 20 and p = 0 the factor is 2.549 - 2.212 + 0.6284 = 0.9654, which gives
  // about 5.31 s. Pressure only scales this: p = 1000 multiplies it by exp(0.145), about 1.16.
  double tau = tau20 * (I::A + I::B * t + I::C * t * t) * std::exp(I::pcor * p);
  return std::clamp(tau, 2.0, 30.0);
}

// What sets one model apart from another. The adaptive flag selects the pressure sensor table and
// the pump control flags; the optical flag changes only the default Tau20.
struct SetupIDO {
  const char* modelLine;
  int realTimeComms;
  int realTimeTransmit;
  double quiescent;
  bool adaptive;
  bool optical;
};

constexpr SetupIDO kSMPIDO{"Model = TWL 81 SMP IDO RS-232\r\nFirmware ", 5, 1, 0.00003, true, false};
constexpr SetupIDO kSMPODO{"Model = TWL 81 SMP ODO RS-232\r\nFirmware ", 5, 1, 0.00003, true, true};
constexpr SetupIDO kIMPIDO{"Model = TWL 81 IMP IDO\r\nFirmware ", 4, 0, 0.000055, true, false};
constexpr SetupIDO kIMPODO{"Model = TWL 81 IMP ODO\r\nFirmware ", 4, 0, 0.000055, true, true};
constexpr SetupIDO kPrototype{"Model = TWL 81 IMP IDO\r\nFirmware ", 4, 0, 0.000055, false, false};

// Runs in the constructor bodies, after the base constructor, so these values replace whatever the
// base has set for the same members.
void Configure(CMooredInstrument& m, const SetupIDO& s) {
  m.SetModelName(s.modelLine);
  m.m_bHasIDO = 1;
  m.m_nMinSampleInterval = 10;
  m.m_nMaxSampleInterval = 21600;
  m.m_dCommCurrent = 0.01;
  m.m_dCommTime = 0.5;
  m.m_dBaseSampleTime = 1.8;
  m.m_nMaxAuxSensors = 0;
  m.m_bHasNCycles = 0;
  m.m_bHasNAvg = 0;
  m.m_nNAvg = 4;
  m.m_nMinNAvg = 1;
  m.m_nMaxNAvg = 100;
  m.m_strNAvgWarn = "NAvg must be between 1 and 100";
  m.m_batteries[0] = {"AA Lithium", 0, 6.0};
  m.m_pumps[0] = {"none", 0, 0.0};
  m.m_nPressureSensorIndex = -1;
  m.m_dQuiescentCurrent = s.quiescent;
  // The position of the strain gauge depends on this branch: index 0 in the adaptive models, index
  // 1 in the prototype, where 0 means no sensor. Code that tests m_nPressureSensorIndex has to
  // know which table applies.
  if (s.adaptive) {
    m.m_pressureSensors[0] = {"Strain gauge", 0, 0.0128};
    m.m_bHasAdaptivePumpControl = 1;
    m.m_bAdaptivePumpControlEnabled = 1;
  } else {
    m.m_pressureSensors[0] = {"none", 0, 0.0075};
    m.m_pressureSensors[1] = {"Strain gauge", 0, 0.0128};
  }
  // The membrane models keep the Tau20 that the base constructor left in place.
  if (s.optical) m.m_dDeploymentTau = 5.5;
}

}  // namespace

CAdaptivePumpedIDO::CAdaptivePumpedIDO(int nInstrumentNumber, int nCommType, int nFirmwareRev,
                                       int nBatterySelect, int nPressureSelect, int nPumpSelect,
                                       int nRealTimeComms, int nSetPumpTime, int nRealTimeTransmit,
                                       int nSampleParameterForm)
    : CMooredInstrument(nInstrumentNumber, nCommType, nFirmwareRev, nBatterySelect,
                        nPressureSelect, nPumpSelect, nRealTimeComms, nSetPumpTime,
                        nRealTimeTransmit, nSampleParameterForm) {}

// Continuing the example of 5.31 s, the pump time is 7 * 5.31, about 37.2 s.
double CAdaptivePumpedIDO::PumpTimeBeforeSampling(double dTemperature, double dPressure,
                                                  double dTau20) {
  OutputDebugString("Calculating pump time\n");
  return 7.0 * CorrectedTau(dTemperature, dPressure, dTau20);
}

// Nothing is cached, so a change of deployment temperature, pressure or Tau20 takes effect at the
// next call.
double CAdaptivePumpedIDO::PumpTime() const {
  return PumpTimeBeforeSampling(m_dDeploymentTemp, m_dDeploymentPress, m_dDeploymentTau);
}

// The %d needs an int, hence the conversion. Callers pass a value already rounded up by std::ceil,
// so truncation loses no fraction.
std::string CAdaptivePumpedIDO::FormatSampleIntervalWarning(double dSampleInterval) {
  return tw::os::CrtFormat(
      "Actual minimum sampling interval = %d,\r\nbased on user-input temperature,\r\npressure, "
      "and Tau20.\r\n",
      TruncateToInt(dSampleInterval));
}

// The sampling row of the strain gauge: 2.8 s autonomous, 3.8 s otherwise.
double CAdaptivePumpedIDO::SamplingTimeIM() const { return m_nSamplingType == 0 ? 2.8 : 3.8; }

namespace {
// The energy of an hour of pumped-oxygen sampling, in joules, term by term.
struct EnergyTerms {
  double sampling;
  double pump;
  double waiting;
  double pumpOff;
  double communication;
};

// The pumpOff argument is a time in seconds and is only traced; its energy is already in
// e.pumpOff. At 100 J per hour the pack lasts 2570.4 hours, or 107.1 days.
double Days(const EnergyTerms& e, double pumpOff) {
  double joulesPerHour = e.sampling + e.pump + e.waiting + e.pumpOff + e.communication;
  CMooredInstrument::Trace("samplingJoulesPerHour", e.sampling);
  CMooredInstrument::Trace("pumpOffTimePerSample", pumpOff);
  CMooredInstrument::Trace("pumpJoulesPerHour", e.pump);
  CMooredInstrument::Trace("sampleWaitingJoulsPerHour", e.waiting);
  CMooredInstrument::Trace("waitPumpOffJoulesPerHour", e.pumpOff);
  CMooredInstrument::Trace("joulesPerHour", joulesPerHour);
  // The trace shows the pack before derating, 6 * 3600 * 14 = 302400 J, whereas the division below
  // uses 85 % of it.
  CMooredInstrument::Trace("batteryCapacityJoules", 302400.0);
  double days = kPackJoules / joulesPerHour / 24.0;
  CMooredInstrument::Trace("batteryEnduranceDays", days);
  return days;
}
}  // namespace

// The interval is raised (the member is left alone) when it cannot hold the
// pump run, the sample and 3 s; the report then tells the interval used.
double CAdaptivePumpedIDO::RaisedInterval(int nSampleInterval, double dPumpOn, bool bIM) {
  double si = nSampleInterval;
  Trace("dSampleInterval", si);
  if (si < dPumpOn + 3.0) {
    if (bIM) OutputDebugString("Sample interval will be adjusted for pump on time\n");
    si = std::ceil(dPumpOn + 5.0);
    m_strSampleIntervalAdjustment = FormatSampleIntervalWarning(si);
    Trace("dSampleInterval", si);
  }
  return si;
}

double CAdaptivePumpedIDO::EnduranceIM(int nSampleInterval) {
  // Removes the warning of an earlier run, since RaisedInterval writes the string only when it
  // raises the interval.
  m_strSampleIntervalAdjustment.clear();
  double ts = SamplingTimeIM();
  Trace("dSamplingTime", ts);
  Trace("dDeploymentTau", m_dDeploymentTau);
  // PumpTime can be as low as 14 s, so this floor matters only for corrected time constants below
  // about 2.14 s.
  double wait = std::max(PumpTime(), 15.0);
  double on = wait + ts;
  Trace("pumpTimeSampleWaiting", wait);
  Trace("pumpOnTimePerSample", on);
  double si = RaisedInterval(nSampleInterval, on, true);
  double n = 3600.0 / si;
  double q = InstrumentsQueried();
  double h = CommunicationsPerHour();
  // Each term is watts times seconds per sample times samples per hour. With a wait of 37.17 s,
  // 2.8 s of sampling and a 60 s interval, the terms are about 28.6, 287.8, 35.7 and 0.8 J, so the
  // pump dominates and the pack lasts about 30 days before communication is counted. The max keeps
  // a query count of 0 from producing negative energy.
  EnergyTerms e{n * 0.17 * ts, on * 0.12 * n, 0.016 * wait * n, (si - on) * 0.0007 * n,
                h * 0.009 * std::max(q - 1.0, 0.0) * 0.5 + h * 0.13 * 0.5};
  return Days(e, si - on);
}

// Real-time output raises the sampling power and time; with the receive line
// also valid the instrument stays awake between samples.
double CAdaptivePumpedIDO::EnduranceRS232(int nSampleInterval) {
  OutputDebugString("=========================================\r\n");
  bool tx = m_bTransmitRealTime != 0;
  bool awake = tx && m_bReceiveLineValid != 0;
  double samplingPower = tx ? 0.17 : 0.155;
  double samplingTime = tx ? 3.2 : 2.8;
  double waitingPower = awake ? 0.056 : 0.016;
  // At long intervals this choice outweighs the others: 560 s of pump-off time costs about 31 J
  // per sample when awake, but only 0.22 J otherwise.
  double offPower = awake ? 0.056 : 0.0004;
  Trace("dDeploymentTau", m_dDeploymentTau);
  double wait = std::max(PumpTime(), 15.0);
  double on = wait + samplingTime;
  Trace("pumpTimeSampleWaiting", wait);
  Trace("pumpOnTimePerSample", on);
  double si = RaisedInterval(nSampleInterval, on, false);
  double n = 3600.0 / si;
  // Communication is zero because real-time output is already covered by the higher sampling power
  // and time.
  EnergyTerms e{n * samplingTime * samplingPower, on * 0.12 * n, wait * waitingPower * n,
                offPower * (si - on) * n, 0.0};
  return Days(e, si - on);
}

// The same sum as the raised value in RaisedInterval, 45 s in the example, so EnduranceIM accepts
// this interval without raising it. Change the margins in both places together.
int CAdaptivePumpedIDO::StartIM() const {
  return TruncateToInt(std::ceil(SamplingTimeIM() + std::max(PumpTime(), 15.0) + 5.0));
}

// The 9 s cover the longer sampling time of 3.2 s, the 3 s margin and the 15 s floor on the wait.
// Even for the shortest pump time, 14 + 9 = 23 s exceeds the 21.2 s that EnduranceRS232 requires.
int CAdaptivePumpedIDO::StartRS232() const { return TruncateToInt(std::ceil(PumpTime())) + 9; }

CTWL81SMP_IDO_RS232_GE1_0::CTWL81SMP_IDO_RS232_GE1_0(int nInstrumentNumber, int nCommType,
                                                     int nFirmwareRev)
    : CAdaptivePumpedIDO(nInstrumentNumber, nCommType, nFirmwareRev, 1, 1, 0, 5, 1, 1, 81) {
  Configure(*this, kSMPIDO);
}

void CTWL81SMP_IDO_RS232_GE1_0::UpdateResults(int bCompute) {
  UpdateResultsPumpedOxygen(bCompute, true, true, PumpTime());
}

double CTWL81SMP_IDO_RS232_GE1_0::CalcEndurance(int nSampleInterval) {
  m_strSampleIntervalAdjustment.clear();
  return CalcEnduranceStrainGauge(nSampleInterval);
}

// A direct call skips the clearing done in CalcEndurance, so an earlier warning could remain.
double CTWL81SMP_IDO_RS232_GE1_0::CalcEnduranceStrainGauge(int nSampleInterval) {
  return EnduranceRS232(nSampleInterval);
}

int CTWL81SMP_IDO_RS232_GE1_0::StartBinarySearchAt() { return StartRS232(); }

CTWL81_SMP_ODO::CTWL81_SMP_ODO(int nInstrumentNumber, int nCommType, int nFirmwareRev)
    : CAdaptivePumpedIDO(nInstrumentNumber, nCommType, nFirmwareRev, 1, 1, 0, 5, 1, 1, 81) {
  Configure(*this, kSMPODO);
}

void CTWL81_SMP_ODO::UpdateResults(int bCompute) {
  UpdateResultsPumpedOxygen(bCompute, true, true, PumpTime());
}

// Same energy model as the membrane version; the optical sensor shows up only through the default
// Tau20 set in Configure.
double CTWL81_SMP_ODO::CalcEndurance(int nSampleInterval) {
  m_strSampleIntervalAdjustment.clear();
  return CalcEnduranceStrainGauge(nSampleInterval);
}

double CTWL81_SMP_ODO::CalcEnduranceStrainGauge(int nSampleInterval) {
  return EnduranceRS232(nSampleInterval);
}

int CTWL81_SMP_ODO::StartBinarySearchAt() { return StartRS232(); }

CTWL81IMP_IDO_GE1_1__2010::CTWL81IMP_IDO_GE1_1__2010(int nInstrumentNumber, int nCommType,
                                                     int nFirmwareRev)
    : CAdaptivePumpedIDO(nInstrumentNumber, nCommType, nFirmwareRev, 1, 1, 0, 4, 1, 0, 81) {
  Configure(*this, kIMPIDO);
}

void CTWL81IMP_IDO_GE1_1__2010::UpdateResults(int bCompute) {
  UpdateResultsPumpedOxygen(bCompute, true, false, PumpTime());
}

// Needs no clearing of its own, as EnduranceIM starts with it.
double CTWL81IMP_IDO_GE1_1__2010::CalcEndurance(int nSampleInterval) {
  return EnduranceIM(nSampleInterval);
}

int CTWL81IMP_IDO_GE1_1__2010::StartBinarySearchAt() { return StartIM(); }

CTWL81_IMP_ODO::CTWL81_IMP_ODO(int nInstrumentNumber, int nCommType, int nFirmwareRev)
    : CAdaptivePumpedIDO(nInstrumentNumber, nCommType, nFirmwareRev, 1, 1, 0, 4, 1, 0, 81) {
  Configure(*this, kIMPODO);
}

void CTWL81_IMP_ODO::UpdateResults(int bCompute) {
  UpdateResultsPumpedOxygen(bCompute, true, false, PumpTime());
}

double CTWL81_IMP_ODO::CalcEndurance(int nSampleInterval) { return EnduranceIM(nSampleInterval); }

int CTWL81_IMP_ODO::StartBinarySearchAt() { return StartIM(); }

LONG CAdaptivePumpedIDO::WriteXML(TWLXML::COutputNode* pNode) {
  TW_QLE_CHECK(BeginInstrumentElement(pNode));
  TW_QLE_CHECK(pNode->PutComment(PressureName().c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("PressureSensorType", m_nPressureSensorIndex));
  // This is the interval as requested; a raised one appears only in the warning text.
  TW_QLE_CHECK(pNode->PutElementWithInt("SampleIntervalSeconds", m_nSampleInterval));
  TW_QLE_CHECK(pNode->PutComment(GetTWL81SampleTypeString().c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("TWL81SamplingType", m_nSamplingType));
  if (m_nCommType == 0)
    TW_QLE_CHECK(pNode->PutElementWithInt("TransmitRealTime", m_bTransmitRealTime));
  // Written only with real-time output on, in line with EnduranceRS232, which ignores the receive
  // line otherwise.
  if (m_bTransmitRealTime == 1)
    TW_QLE_CHECK(pNode->PutElementWithInt("ReceiveLineValidBetweenSamples", m_bReceiveLineValid));
  if (m_nCommType == 2) {
    TW_QLE_CHECK(pNode->PutElementWithInt("NumberOfInstrumentsQueried", m_nInstrumentsQueried));
    pNode->PutElementWithInt("CommunicationRatePerHour", m_nCommunicationsPerHour);
  }
  TW_QLE_CHECK(pNode->PutComment(("Battery type: " + BatteryName()).c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("BatteryType", m_nDeployedBattery));
  TW_QLE_CHECK(pNode->PutElementWithDouble("DeploymentTemperature", m_dDeploymentTemp));
  TW_QLE_CHECK(pNode->PutElementWithDouble("DeploymentPressure", m_dDeploymentPress));
  TW_QLE_CHECK(pNode->PutElementWithDouble("Tau20", m_dDeploymentTau));
  return pNode->CloseChild();
}

// The prototype ----------------------------------------------------------------

CTWL81IMP_IDO_GE4_0::CTWL81IMP_IDO_GE4_0(int nInstrumentNumber, int nCommType, int nFirmwareRev)
    : CMooredInstrument(nInstrumentNumber, nCommType, nFirmwareRev, -1, 2, 0, 4, 1, 0, 81) {
  Configure(*this, kPrototype);
}

// The prototype has no adaptive pump control, so it passes false and a pump time of 0.
void CTWL81IMP_IDO_GE4_0::UpdateResults(int bCompute) {
  UpdateResultsPumpedOxygen(bCompute, false, false, 0.0);
}

double CTWL81IMP_IDO_GE4_0::CalcEndurance(int nSampleInterval) {
  m_strSampleIntervalAdjustment.clear();
  // The factor 3600 turns hours into seconds, so that capacity and perHour are both current times
  // seconds and their quotient is in hours.
  double capacity = 3600.0 * BatteryCapacity();
  int p = m_nPressureSensorIndex;
  double t = 0.0;
  if (m_nSamplingType == 0 && p == 0) t = 2.2;
  if (m_nSamplingType == 0 && p == 1) t = 2.5;
  double tau = CorrectedTau(m_dDeploymentTemp, m_dDeploymentPress, m_dDeploymentTau);
  double wait = std::max(5.0 * tau, 5.0);
  // The pump runs in two phases with different currents: a wait of 5 time constants, then a run of
  // 2.5 plus a fixed part that is longer with the strain gauge. For tau = 5.31 and p = 1 that is
  // 26.55 + 14.57 = 41.12 s.
  double run = 2.5 * tau + (p == 1 ? 1.3 : 1.0);
  double pumpTotal = wait + run;
  Trace("dTau", tau);
  Trace("dPumpTimeTotal", pumpTotal);
  double si = nSampleInterval;
  // Uses the same 3 s and 5 s margins as RaisedInterval, which this class does not inherit. A
  // total of 41.12 s turns an interval of 30 s into 47 s.
  if (pumpTotal + 3.0 > si) {
    si = std::ceil(pumpTotal + 5.0);
    m_strSampleIntervalAdjustment = CAdaptivePumpedIDO::FormatSampleIntervalWarning(si);
  }
  double samplesPerHour = 3600.0 / si;
  // The quiescent current is charged for the full hour, on top of the sampling, and adds 0.000055
  // * 3600 = 0.198. With 10 instruments each communication costs 0.5 * 0.01 + 9 * 0.0007 = 0.0113.
  double perHour = samplesPerHour * (run * 0.0327 + wait * 0.0065) +
                   samplesPerHour * PressureCurrent() * t +
                   (m_dCommTime * m_dCommCurrent + (InstrumentsQueried() - 1.0) * 0.0007) *
                       CommunicationsPerHour() +
                   3600.0 * m_dQuiescentCurrent;
  return capacity / perHour / 24.0;
}

// Unlike the adaptive models, this one writes the query count and communication rate whatever the
// communication type, and has no real-time elements.
LONG CTWL81IMP_IDO_GE4_0::WriteXML(TWLXML::COutputNode* pNode) {
  TW_QLE_CHECK(BeginInstrumentElement(pNode));
  TW_QLE_CHECK(pNode->PutComment(("Pressure Sensor = " + PressureName()).c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("PressureSensorType", m_nPressureSensorIndex));
  TW_QLE_CHECK(pNode->PutElementWithInt("SampleIntervalSeconds", m_nSampleInterval));
  TW_QLE_CHECK(pNode->PutComment(GetTWL81SampleTypeString().c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("TWL81SamplingType", m_nSamplingType));
  TW_QLE_CHECK(pNode->PutElementWithInt("NumberOfInstrumentsQueried", m_nInstrumentsQueried));
  pNode->PutElementWithInt("CommunicationRatePerHour", m_nCommunicationsPerHour);
  TW_QLE_CHECK(pNode->PutComment(("Battery type: " + BatteryName()).c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("BatteryType", m_nDeployedBattery));
  TW_QLE_CHECK(pNode->PutElementWithDouble("DeploymentTemperature", m_dDeploymentTemp));
  TW_QLE_CHECK(pNode->PutElementWithDouble("DeploymentPressure", m_dDeploymentPress));
  TW_QLE_CHECK(pNode->PutElementWithDouble("Tau20", m_dDeploymentTau));
  return pNode->CloseChild();
}
