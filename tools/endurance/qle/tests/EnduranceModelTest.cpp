// Endurance figures of every family against values worked from the charge
// and energy models by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/os/DebugOutput.h"
#include "tools/endurance/qle/AdaptivePumpedIDO.h"
#include "tools/endurance/qle/Oxbow.h"
#include "tools/endurance/qle/TWL81.h"
#include "tools/endurance/qle/TWL83.h"
#include "tools/endurance/qle/tests/EnduranceTestSupport.h"

namespace {

using namespace endurance_test;

// One row of the table: Create builds the instrument from model, comm and firmware, setUp adjusts
// it, and CalcEndurance(interval) must come within tolerance of days. Rows worked as formulas use
// tight tolerances such as 1e-9, rows with rounded figures 0.05 or 0.005.
struct EnduranceCase {
  const char* what;
  int model, comm, firmware;
  std::function<void(CMooredInstrument&)> setUp;
  int interval;
  double days;
  double tolerance;
};

// Both arguments are indexes into the instrument's own battery and pressure tables, so the same
// number can mean another battery on another model.
void Choose(CMooredInstrument& m, int battery, int pressure) {
  m.SetDeployedBattery(battery);
  m.SetPressureSensorIndex(pressure);
}

TEST(EnduranceModels, CheckValues) {
  // The formulas divide pack charge in ampere-seconds by charge per hour, then by 24. In the first
  // row 31680 is 8.8 Ah * 3600, 0.108 the quiescent charge and 4 the samples per hour at 900 s;
  // 31680 / 0.2016 is 157142.9 hours, the 6547.6 days of the second row.
  const EnduranceCase cases[] = {
      {"TWL 81 SM RS-232 3.0, 8.8 Ah, no pressure, autonomous", 3, 0, 4,
       [](CMooredInstrument& m) { Choose(m, 0, 0); }, 900, 31680 / (0.108 + 4 * 0.0234) / 24, 1e-9},
      {"the same near 6547.6 days", 3, 0, 4, [](CMooredInstrument& m) { Choose(m, 0, 0); }, 900,
       6547.6, 0.05},
      {"strain gauge with real-time output: 2.4 s at 15 mA", 3, 0, 4,
       [](CMooredInstrument& m) {
         // 2.4 s at 0.015 A is 0.036 ampere-seconds per sample, which gives 31680 / 0.252 / 24 =
         // 5238.1 days.
         Choose(m, 0, 1);
         m.m_bTransmitRealTime = 1;
       },
       900, 31680 / (0.108 + 4 * 0.036) / 24, 1e-9},
      {"SM RS-485 3.0 draws 15 mA with real-time output off", 3, 1, 2,
       [](CMooredInstrument& m) { Choose(m, 0, 0); }, 900, 31680 / (0.108 + 4 * 1.8 * 0.015) / 24,
       1e-9},
      {"SMP RS-485 3.0 runs the pump once more each hour", 4, 1, 2,
       [](CMooredInstrument& m) {
         // At 3600 s there is one sample an hour, costing 1.8 * 0.013 + 0.26 = 0.2834. The last
         // 0.26 is the additional pump run, and zero queries keep communication out of the sum.
         Choose(m, 0, 0);
         m.m_nInstrumentsQueried = 0;
         m.m_nCommunicationsPerHour = 0;
       },
       3600, 31680 / (0.108 + (1.8 * 0.013 + 0.26) + 0.26) / 24, 1e-9},
      {"SM RS-485 below 2.0 grows with NCycles", 3, 1, 0,
       [](CMooredInstrument& m) {
         // Three cycles make a sample last 0.1667 * 3 + 2 = 2.5001 s at 35 mA. The queries add 0.5
         // * 0.0011 * 2 * 4 = 0.0044 ampere-seconds an hour.
         Choose(m, 0, 1);
         m.m_nNCycles = 3;
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 4;
       },
       600, 31680 / (0.108 + 6 * (0.1667 * 3 + 2) * 0.035 + 0.5 * 0.0011 * 2 * 4) / 24, 1e-9},
      {"SM RS-232 2.0-2.6 grows with NAvg", 3, 0, 1,
       [](CMooredInstrument& m) {
         // Battery 1 holds 5 Ah, hence 18000. Eight averages stretch the sample to 0.86 * 8 + 0.35
         // = 7.23 s at 25 mA.
         Choose(m, 1, 0);
         m.m_nNAvg = 8;
         m.m_nSamplingType = 1;
       },
       300, 18000 / (0.036 + 12 * (0.86 * 8 + 0.35) * 0.025) / 24, 1e-9},
      {"SM RS-232 no external power draws 39 mA polled", 3, 0, 2,
       [](CMooredInstrument& m) {
         // A sample takes 1.27 * 3 + 1.72 = 5.53 s, which at 39 mA is 0.21567 ampere-seconds.
         Choose(m, 0, 1);
         m.m_nSamplingType = 1;
       },
       600, 31680 / (0.036 + 6 * (1.27 * 3 + 1.72) * 0.039) / 24, 1e-9},
      {"IMP 4.0: measured sample and pump charges", 4, 2, 2,
       [](CMooredInstrument& m) {
         // The pack counts as 6 Ah, hence 21600. With three instruments queried, a communication
         // costs two shares of 0.0003 plus 0.005, together 0.0056, and happens twice an hour.
         Choose(m, 0, 1);
         m.m_nInstrumentsQueried = 3;
         m.m_nCommunicationsPerHour = 2;
       },
       600, 21600 / (0.198 + 6 * (2.6 * 0.008 + 0.0253) + (2 * 0.0003 + 0.005) * 2) / 24, 1e-9},
      {"SMP RS-232 4.0 with real-time output", 4, 0, 4,
       [](CMooredInstrument& m) {
         Choose(m, 0, 0);
         m.m_bTransmitRealTime = 1;
       },
       900, 21600 / (0.108 + 4 * (0.02002 + 0.0253)) / 24, 1e-9},
      {"TWL 83 RS-232 below 2.0, lithium, autonomous", 7, 0, 0,
       [](CMooredInstrument& m) { Choose(m, 0, 0); }, 600, 3960 / (0.036 + 6 * 0.015) / 24, 1e-9},
      {"the same near 1309.5 days", 7, 0, 0, [](CMooredInstrument& m) { Choose(m, 0, 0); }, 600,
       1309.5, 0.05},
      {"TWL 83 RS-232 3.1 with strain gauge", 7, 0, 2,
       [](CMooredInstrument& m) { Choose(m, 0, 1); }, 60, 3960 / (0.036 + 60 * 0.023) / 24, 1e-9},
      {"TWL 83 RS-232 continuous on alkaline", 7, 0, 1,
       [](CMooredInstrument& m) {
         // The 5 s interval does not appear in the expected value, because the continuous draw of
         // 15 mA does not depend on it: 20 hours, or 0.83 days.
         Choose(m, 1, 0);
         m.m_nSampleMode = 1;
       },
       5, 0.3 / 0.015 / 24, 1e-9},
      {"TWL 83 IM continuous counts only the quiescent draw", 7, 2, 0,
       [](CMooredInstrument& m) {
         // The query settings are deliberately not zero, so the row fails if continuous mode
         // starts to charge for them. 7200 / 0.072 is 100000 hours, or 4166.7 days.
         Choose(m, 0, 1);
         m.m_nSampleMode = 1;
         m.m_nInstrumentsQueried = 5;
         m.m_nCommunicationsPerHour = 5;
       },
       60, 7200 / 0.072 / 24, 1e-9},
      {"TWL 83 IM autonomous with queries", 7, 2, 1,
       [](CMooredInstrument& m) {
         // The hourly charge is 0.072 + 0.1296 + 0.0018 = 0.2034 ampere-seconds, which gives
         // 1474.9 days.
         Choose(m, 0, 1);
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 3;
       },
       300, 7200 / (0.072 + 0.0108 * 12 + 2 * 0.0006 * 0.5 * 3) / 24, 1e-9},
      {"TWL 83 IM polled high power", 7, 2, 1,
       [](CMooredInstrument& m) {
         // Communications per hour stay unset because polled modes take their query rate from the
         // 12 samples an hour. The sum 0.072 + 0.0504 + 0.1113 + 0.02736 = 0.26106 gives 1149.2
         // days.
         Choose(m, 0, 0);
         m.m_nSampleMode = 3;
         m.m_nInstrumentsQueried = 2;
       },
       300, 7200 / (0.072 + 0.0042 * 12 + 0.009275 * 12 + 1.9 * 0.0006 * 2 * 12) / 24, 1e-9},
      {"TWL 97 at 30 s", 8, 3, 0, [](CMooredInstrument&) {}, 30, 1157.63, 0.005},
      {"TWL 97 at 32400 s", 8, 3, 0, [](CMooredInstrument&) {}, 32400, 2989.62, 0.005},
      {"TWL 97 at 0 s takes half a second", 8, 3, 0, [](CMooredInstrument&) {}, 0, 31.13, 0.005},
      {"TWL 66, Digiquartz, alkaline at 15 degrees", 0, 0, 0,
       [](CMooredInstrument& m) { Choose(m, 0, 2); }, 900, 38430 / 6.746 / 24, 1e-9},
      {"the same near 237.4 days", 0, 0, 0, [](CMooredInstrument& m) { Choose(m, 0, 2); }, 900,
       237.4, 0.05},
      {"TWL 66 with a pump and an auxiliary sensor on lithium 42", 0, 0, 0,
       [](CMooredInstrument& m) {
         Choose(m, 1, 1);
         m.SetDeployedPump(1);
         m.m_nAuxSensorCount = 1;
         // The auxiliary sensor is entered by hand with 0.015 A, which returns in the formula as
         // 0.015 * 5.0 ampere-seconds per sample.
         m.m_auxSensors[0] = {"TWL 68", 1, 0.015};
         m.SetDeploymentTemp(10.0);
       },
       600,
       [] {
         // Capacity falls with temperature: 33.2 Ah plus 10 degrees at 0.1 Ah each is 34.2 Ah.
         // Self-discharge takes 3 percent of that a year, spread over the 8766 hours of a year of
         // 365.25 days.
         double capacity = 33.2 + 10 * 2.5 / 25;
         double total = 0.18 + 6 * (0.18 * 5.0 + 0.1 * 4.7 + 0.015 * 5.0) +
                        capacity * 0.03 * 3600 / 8766;
         return 3600 * capacity / total / 24;
       }(),
       1e-9},
      {"TWL 66plus RS-232 2.5, strain gauge, 8P pump in mode 1, queries", 1, 0, 3,
       [](CMooredInstrument& m) {
         Choose(m, 2, 1);
         m.SetDeployedPump(2);
         m.m_nPumpMode = 1;
         m.m_nNCycles = 3;
         m.m_dDelayBeforeSampling = 1.0;
         m.m_dDelayAfterSampling = 0.5;
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 6;
         m.SetDeploymentTemp(30.0);
       },
       1200,
       [] {
         // The delays, the sample and two further cycles of 0.25 s add up to 5.0 s. In pump mode 1
         // the pump term covers 0.5 s, while the 0.07 A draw covers all of t.
         double t = 1.0 + 2.2 + 0.5 + 2 * 0.25 + 0.3 + 0.5;
         // The query term carries a factor of 0.0, so the queries set above must leave the result
         // unchanged for this model.
         double total = (0.15 * 0.5 + 0.07 * t) * 3 + 0.072 + 6 * 0.0 * 0.065 * 2 +
                        25.5 * 0.03 * 3600 / 8766;
         return 3600 * 25.5 / total / 24;
       }(),
       1e-9},
      {"TWL 66plus IM with Digiquartz integration and pump mode 2", 1, 2, 2,
       [](CMooredInstrument& m) {
         Choose(m, 0, 2);
         m.SetDeployedPump(1);
         m.m_nPumpMode = 2;
         m.m_nParosIntegrationTime = 2;
         m.m_nInstrumentsQueried = 3;
         m.m_nCommunicationsPerHour = 4;
         m.SetDeploymentTemp(25.0);
       },
       900,
       [] {
         // The integration time of 2 s lengthens the sample to 4.2 s. In pump mode 2 the pump's
         // 0.1 A runs for all of it, unlike the half second of mode 1.
         double t = 2.2 + 2;
         double total = (0.1 * t + 0.07 * t) * 4 + 3600 * 0.00014 + 4 * (0.5 * 0.004 * 3);
         return 3600 * 10.5 / total / 24;
       }(),
       1e-9},
      {"TWL 69plus 2.5, Digiquartz, pump mode 1", 2, 0, 2,
       [](CMooredInstrument& m) {
         Choose(m, 0, C69Plus::PRESSURE_SENSOR_DIGIQUARTZ);
         m.m_nParosIntegrationTime = 1;
         m.SetDeploymentTemp(25.0);
       },
       600,
       [] {
         // Digiquartz: two cycles of the 2.45 s sample, plus the pump's half second.
         double t = 2.45 + 0.5 + 0.25 + 1;
         // t is 4.2 s, so a sample costs 0.05 for the pump and 0.294 for the rest. Six of them
         // plus 0.072 make 2.136 ampere-seconds an hour, or 737.4 days.
         double total = (0.1 * 0.5 + 0.07 * t) * 6 + 0.072;
         return 3600 * 10.5 / total / 24;
       }(),
       1e-9},
      {"TWL 69plus whose pump index is -1 has no pump charge", 2, 0, 0,
       [](CMooredInstrument& m) {
         Choose(m, 0, 0);
         // An index of -1 must not be looked up in the pump table. The capacity nevertheless stays
         // at the pumped 10.5 Ah.
         m.SetDeployedPump(-1);
         m.m_nPumpMode = 0;
         m.SetDeploymentTemp(25.0);
       },
       600, 3600 * 10.5 / (0.065 * 2.5 * 6 + 0.108) / 24, 1e-9},
      {"IMP IDO 2010 at 20 degrees, surface, Tau20 1", 5, 2, 1,
       [](CMooredInstrument& m) {
         Choose(m, 0, 0);
         m.SetDeploymentTemp(20.0);
         m.SetDeploymentPress(0.0);
         m.SetDeploymentTau(1.0);
       },
       600, 547.6, 0.05},
      {"its interval of 10 s becomes 23 s", 5, 2, 1,
       [](CMooredInstrument& m) {
         // At 10 s the pump could not finish before the next sample, so the model computes with 23
         // s, and 23.96 days is the endurance at that longer interval.
         Choose(m, 0, 0);
         m.SetDeploymentTemp(20.0);
         m.SetDeploymentPress(0.0);
         m.SetDeploymentTau(1.0);
       },
       10, 23.96, 0.005},
      {"IMP ODO with queries", 6, 2, 0,
       [](CMooredInstrument& m) {
         Choose(m, 0, 0);
         m.SetDeploymentTemp(20.0);
         m.SetDeploymentPress(0.0);
         m.m_nSamplingType = 1;
         m.m_nInstrumentsQueried = 3;
         m.m_nCommunicationsPerHour = 2;
       },
       900,
       [] {
         // From here the oxygen rows work in joules, with powers in watts. The case sets no time
         // constant, and the expected pump time uses 5.5.
         double wait = 7 * 5.5 * 0.9654;
         double on = wait + 3.8;
         double joules = 4 * 0.17 * 3.8 + on * 0.12 * 4 + 0.016 * wait * 4 +
                         (900 - on) * 0.0007 * 4 + 2 * 0.009 * 2 * 0.5 + 2 * 0.13 * 0.5;
         return 257040 / joules / 24;
       }(),
       1e-6},
      {"SMP IDO with real-time output and receive line valid", 5, 0, 0,
       [](CMooredInstrument& m) {
         Choose(m, 0, 0);
         m.SetDeploymentTemp(20.0);
         m.SetDeploymentPress(0.0);
         m.SetDeploymentTau(1.0);
         m.m_bTransmitRealTime = 1;
         m.m_bReceiveLineValid = 1;
       },
       600,
       [] {
         // After 18.2 s of pumping and sampling, the remaining 581.8 s still draw 0.056 W. That
         // term makes up 195.5 of the 216.9 joules an hour and brings the result down to 49.4
         // days.
         double on = 15 + 3.2;
         double joules = 6 * 3.2 * 0.17 + on * 0.12 * 6 + 15 * 0.056 * 6 + 0.056 * (600 - on) * 6;
         return 257040 / joules / 24;
       }(),
       1e-9},
      {"IMP IDO prototype, strain gauge, autonomous", 5, 2, 0,
       [](CMooredInstrument& m) {
         Choose(m, 0, 1);
         m.SetDeploymentTemp(20.0);
         m.SetDeploymentPress(0.0);
         m.SetDeploymentTau(1.0);
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 1;
       },
       600,
       [] {
         // This model counts ampere-seconds and not joules, with 21600 for the pack. The terms add
         // up to 2.02176 an hour, which gives 445.2 days.
         double wait = 10, run = 2.5 * 2 + 1.3;
         double perHour = 6 * (run * 0.0327 + wait * 0.0065) + 6 * 0.0128 * 2.5 +
                          (0.005 + 0.0007) * 1 + 3600 * 0.000055;
         return 21600 / perHour / 24;
       }(),
       1e-9},
  };
  // A fresh instrument for each row keeps settings from leaking into the next one. The trace names
  // the row in a failure message.
  for (const EnduranceCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto instrument = Create(c.model, c.comm, c.firmware);
    // The assertion ends the test on a null instrument, since the next statement dereferences it.
    // The rows after it are then not run.
    ASSERT_NE(instrument, nullptr);
    c.setUp(*instrument);
    EXPECT_NEAR(instrument->CalcEndurance(c.interval), c.days, c.tolerance);
  }
}

// Covers what the table cannot reach through the whole-second interface: the fractional call, the
// mapping of 0 to 0.5 s and the -1 just below the limit of 0.001 s.
TEST(EnduranceModels, TWL97FractionalIntervals) {
  CTWL97 logger;
  EXPECT_NEAR(logger.CalcEndurance97(30.0), 1157.63, 0.005);
  EXPECT_NEAR(logger.CalcEndurance97(0.5), 31.13, 0.005);
  EXPECT_DOUBLE_EQ(logger.CalcEndurance(0), logger.CalcEndurance97(0.5));
  EXPECT_DOUBLE_EQ(logger.CalcEndurance97(0.0009), -1.0);
  EXPECT_DOUBLE_EQ(logger.Get97MinSampleInterval(), 0.5);
  EXPECT_DOUBLE_EQ(logger.Get97MaxSampleInterval(), 32400.0);
  EXPECT_DOUBLE_EQ(logger.Get97SampleInterval(), 30.0);
}

TEST(EnduranceModels, OxbowDerating) {
  auto twl66 = Create(0, 0, 0);
  // The cast to a reference throws if Create returns something that is not a COxbow, so a wrong
  // model number stops the test here.
  auto& oxbow = dynamic_cast<COxbow&>(*twl66);
  struct Case {
    int battery, pump, aux;
    double temperature, capacity;
  };
  // Battery 0 gives half its capacity at 0 degrees and below, three quarters at 10 and all of it
  // at 25. The full figure is 12.2 Ah, or 10.5 with a pump or auxiliary sensors; pump index 0
  // counts as no pump, like -1. Battery 1 loses 0.1 Ah per degree below 25. Battery indexes 3 and
  // -1 yield 0.
  const Case cases[] = {
      {0, -1, 0, 0.0, 6.1},    {0, -1, 0, -5.0, 6.1},   {0, -1, 0, 25.0, 12.2},
      {0, 0, 0, 10.0, 9.15},   {0, 1, 0, 10.0, 7.875},  {0, -1, 2, 30.0, 10.5},
      {1, 1, 0, 10.0, 34.2},   {1, -1, 0, 10.0, 36.7},  {1, -1, 0, 26.0, 38.2},
      {1, -1, 0, 0.0, 35.7},   {2, 3, 3, 30.0, 25.5},   {2, -1, 0, 10.0, 24.48},
      {2, -1, 0, -1.0, 23.8},  {3, -1, 0, 10.0, 0.0},   {-1, -1, 0, 10.0, 0.0},
  };
  // The same instrument serves all rows, so a row has to set all four inputs or it would inherit
  // them from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.battery << " at " << c.temperature);
    oxbow.SetDeployedBattery(c.battery);
    oxbow.SetDeployedPump(c.pump);
    oxbow.m_nAuxSensorCount = c.aux;
    oxbow.SetDeploymentTemp(c.temperature);
    EXPECT_NEAR(oxbow.GetDeratedBatteryCapacity(), c.capacity, 1e-9);
  }
  // The 69plus always counts as pumped.
  auto twl69 = Create(2, 0, 0);
  twl69->SetDeployedBattery(0);
  twl69->SetDeploymentTemp(25.0);
  EXPECT_DOUBLE_EQ(dynamic_cast<COxbow&>(*twl69).GetDeratedBatteryCapacity(), 10.5);
}

// Both batteries have the same sampling charge, 6 * 0.13 * 5.0 = 6 * 0.65 = 3.9, so the two
// expected values differ in capacity and in the self-discharge term. At 25 degrees no derating
// blurs the comparison.
TEST(EnduranceModels, OnlyLithiumPacksSelfDischarge) {
  auto twl66 = Create(0, 0, 0);
  twl66->SetPressureSensorIndex(0);
  twl66->SetDeploymentTemp(25.0);
  twl66->SetDeployedBattery(0);
  EXPECT_NEAR(twl66->CalcEndurance(600), 3600 * 12.2 / (0.18 + 6 * 0.13 * 5.0) / 24, 1e-9);
  twl66->SetDeployedBattery(1);
  // 3 percent of 38.2 Ah a year comes to about 0.47 ampere-seconds an hour.
  double selfDischarge = 38.2 * 0.03 * 3600 / 8766;
  EXPECT_NEAR(twl66->CalcEndurance(600), 3600 * 38.2 / (0.18 + 6 * 0.65 + selfDischarge) / 24, 1e-9);
}

// The using declaration makes the function callable from the tests, which need no instrument for
// it.
struct PumpTimeProbe : CAdaptivePumpedIDO {
  using CAdaptivePumpedIDO::PumpTimeBeforeSampling;
};

TEST(EnduranceModels, PumpTimeBeforeSampling) {
  // The arguments are temperature, pressure and time constant. Going from 4 to 40 in the last one
  // gives 210 and not ten times 65.88, so the pump time does not grow in proportion without end.
  EXPECT_NEAR(PumpTimeProbe::PumpTimeBeforeSampling(20, 0, 1), 14.0, 1e-12);
  EXPECT_NEAR(PumpTimeProbe::PumpTimeBeforeSampling(5, 1000, 4), 65.88, 0.005);
  EXPECT_NEAR(PumpTimeProbe::PumpTimeBeforeSampling(5, 1000, 40), 210.0, 1e-12);
  // The interval is truncated, not rounded: 23.9 is reported as 23.
  EXPECT_EQ(CAdaptivePumpedIDO::FormatSampleIntervalWarning(23.9),
            "Actual minimum sampling interval = 23,\r\nbased on user-input temperature,\r\n"
            "pressure, and Tau20.\r\n");
}

TEST(EnduranceModels, OxygenModelsRaiseTooShortIntervals) {
  auto ido = Create(5, 2, 1);
  ido->SetDeploymentTemp(20.0);
  ido->SetDeploymentPress(0.0);
  ido->SetDeploymentTau(1.0);
  ido->SetDeployedBattery(0);
  ido->SetPressureSensorIndex(0);
  // 10 s is too short, so this figure is really the one for 23 s. The message has to be checked
  // before the next CalcEndurance call, which replaces it.
  double raised = ido->CalcEndurance(10);
  EXPECT_EQ(ido->m_strSampleIntervalAdjustment,
            "Actual minimum sampling interval = 23,\r\nbased on user-input temperature,\r\n"
            "pressure, and Tau20.\r\n");
  EXPECT_DOUBLE_EQ(raised, ido->CalcEndurance(23));
  EXPECT_EQ(ido->m_strSampleIntervalAdjustment, "");  // 23 is long enough
  EXPECT_EQ(ido->GetSampleInterval(), -1);             // the member is left alone
  EXPECT_EQ(ido->StartBinarySearchAt(), 23);
  // Every battery choice gives the same energy figure.
  ido->SetDeployedBattery(-1);
  EXPECT_DOUBLE_EQ(ido->CalcEndurance(23), raised);

  auto smp = Create(5, 0, 0);
  smp->SetDeploymentTemp(20.0);
  smp->SetDeploymentPress(0.0);
  smp->SetDeploymentTau(1.0);
  // The search starts at the pump time of 14 s for these conditions plus 9 s.
  EXPECT_EQ(smp->StartBinarySearchAt(), 14 + 9);
  double autonomous = smp->CalcEndurance(600);
  // Neither this sampling type nor a valid receive line changes the endurance while real-time
  // output is off. With it on, the valid line costs energy, so clearing the flag must lengthen the
  // endurance.
  smp->m_nSamplingType = 2;
  EXPECT_DOUBLE_EQ(smp->CalcEndurance(600), autonomous);
  smp->m_bReceiveLineValid = 1;
  EXPECT_DOUBLE_EQ(smp->CalcEndurance(600), autonomous);
  smp->m_bTransmitRealTime = 1;
  double transmitting = smp->CalcEndurance(600);
  smp->m_bReceiveLineValid = 0;
  EXPECT_LT(transmitting, smp->CalcEndurance(600));
  smp->CalcEndurance(10);
  EXPECT_NE(smp->m_strSampleIntervalAdjustment, "");

  // The prototype raises an interval below its pump time + 3 s (16 s here).
  auto prototype = Create(5, 2, 0);
  prototype->SetDeploymentTemp(20.0);
  prototype->SetDeploymentPress(0.0);
  prototype->SetDeploymentTau(1.0);
  prototype->SetDeployedBattery(0);
  prototype->SetPressureSensorIndex(0);
  // 19 s is the shortest interval accepted, 16 + 3. One second less is raised to 21 s, so the new
  // value lies above the limit itself.
  prototype->CalcEndurance(19);
  EXPECT_EQ(prototype->m_strSampleIntervalAdjustment, "");
  double at21 = prototype->CalcEndurance(21);
  // This has to remain the last computation before the message is searched, since an evaluation at
  // 21 s would not leave the text of the raise.
  EXPECT_DOUBLE_EQ(prototype->CalcEndurance(18), at21);
  EXPECT_NE(prototype->m_strSampleIntervalAdjustment.find("= 21,"), std::string::npos);
  EXPECT_EQ(prototype->StartBinarySearchAt(), 10);
}

TEST(EnduranceModels, BatteryChoiceMattersOnlyWhereTheModelUsesIt) {
  auto ge40 = Create(4, 0, 4);
  ge40->SetPressureSensorIndex(1);
  ge40->SetDeployedBattery(0);
  double days = ge40->CalcEndurance(600);
  // Neither dropping the battery choice nor changing the table entry moves the result, because
  // firmware 4.0 takes the pack as 6 Ah.
  ge40->SetDeployedBattery(-1);
  ge40->m_batteries[0].dValue = 1.0;
  EXPECT_DOUBLE_EQ(ge40->CalcEndurance(600), days);

  auto sm = Create(3, 0, 4);
  sm->SetPressureSensorIndex(0);
  // For contrast, this model follows the choice: battery 1 brings 18000 ampere-seconds in place of
  // 31680, so 6547.6 days become 3720.2.
  sm->SetDeployedBattery(1);
  EXPECT_NEAR(sm->CalcEndurance(900), 18000 / (0.108 + 4 * 0.0234) / 24, 1e-9);
}

// Unchosen tables and omitted query settings must not reach outside the
// tables or turn the communication charge negative.
TEST(EnduranceModels, UnchosenSettingsStayInsideTheTables) {
  auto im = Create(3, 2, 1);
  EXPECT_DOUBLE_EQ(im->CalcEndurance(600), 0.0);  // no battery: no capacity
  EXPECT_EQ(im->BatteryName(), "none");
  EXPECT_EQ(im->PressureName(), "none");
  im->SetDeployedBattery(0);
  // With a battery but no pressure sensor, the quiescent 0.36 ampere-seconds an hour are left,
  // which gives 3666.7 days.
  EXPECT_NEAR(im->CalcEndurance(600), 31680 / (0.36 + 0) / 24, 1e-9);  // no pressure entry: no current
  // Indexes past the end and below zero must both act like no choice. Without a battery entry the
  // capacity is 0, and so are the days.
  im->SetDeployedBattery(7);
  im->SetPressureSensorIndex(-3);
  EXPECT_DOUBLE_EQ(im->CalcEndurance(600), 0.0);

  // Omitted query settings (-1) count as no queries, not as a negative charge.
  auto ido = Create(5, 2, 1);
  ido->SetDeploymentTemp(20.0);
  ido->SetDeploymentTau(1.0);
  double omitted = ido->CalcEndurance(600);
  ido->m_nInstrumentsQueried = 0;
  ido->m_nCommunicationsPerHour = 0;
  EXPECT_DOUBLE_EQ(ido->CalcEndurance(600), omitted);
  EXPECT_NEAR(omitted, 547.6, 0.05);

  auto twl81 = Create(3, 2, 2);
  twl81->SetDeployedBattery(0);
  twl81->SetPressureSensorIndex(1);
  double none = twl81->CalcEndurance(600);
  twl81->m_nInstrumentsQueried = 0;
  twl81->m_nCommunicationsPerHour = 0;
  EXPECT_DOUBLE_EQ(twl81->CalcEndurance(600), none);
  // Values below -1 have to count as no queries too; their product would otherwise come out
  // positive and add a charge.
  twl81->m_nCommunicationsPerHour = -4;
  twl81->m_nInstrumentsQueried = -2;
  EXPECT_DOUBLE_EQ(twl81->CalcEndurance(600), none);

  // A fresh oxygen model computes with surface pressure and a 5.5 s time constant.
  auto fresh = Create(5, 0, 0);
  EXPECT_DOUBLE_EQ(fresh->GetDeploymentTau(), 5.5);
  EXPECT_GT(fresh->CalcEndurance(600), 0.0);
}

TEST(EnduranceModels, RecorderModesWithoutAChargeModelAreMarked) {
  auto rs = Create(7, 0, 0);
  rs->SetDeployedBattery(0);
  rs->SetPressureSensorIndex(0);
  // Covers the two polled modes and a value that is no mode at all.
  for (int mode : {2, 3, -1}) {
    rs->m_nSampleMode = mode;
    EXPECT_DOUBLE_EQ(rs->CalcEndurance(600), -1.0);
  }
  // Mode 0 has a charge model, so the -1 expected below can come from the pressure index alone.
  rs->m_nSampleMode = 0;
  rs->SetPressureSensorIndex(2);
  EXPECT_DOUBLE_EQ(rs->CalcEndurance(600), -1.0);
}

// Counts the evaluations of a linear endurance model.
class CountingModel : public CTWL97 {
 public:
  // Ten seconds of interval make one day, so the right answer of a search is known: a target of
  // 500 days belongs to 5000 s.
  double CalcEndurance(int nSampleInterval) override {
    ++calls;
    return nSampleInterval / 10.0;
  }
  int calls = 0;
};

TEST(EnduranceModels, SampleIntervalSearch) {
  CountingModel model;
  model.m_nMinSampleInterval = 10;
  model.m_nMaxSampleInterval = 10010;
  int interval = model.CalcSampleInterval(500);
  EXPECT_NEAR(interval, 5000, 10);
  // Halving a range of 10000 down to one second takes 14 steps, as 2 to the 14th is 16384. A
  // search that walked through the range would exceed this by far.
  EXPECT_LE(model.calls, 14);

  struct Range {
    int low, high, result;
  };
  // These are the edges of the search: neighbouring limits, equal limits, limits in reverse order,
  // and a target out of reach. Three days would need 30 s, so the range 10 to 12 ends at its upper
  // limit.
  for (Range r : {Range{10, 11, 10}, Range{10, 10, 10}, Range{20, 10, 15}, Range{10, 12, 12}}) {
    SCOPED_TRACE(testing::Message() << r.low << ".." << r.high);
    CountingModel empty;
    empty.m_nMinSampleInterval = r.low;
    empty.m_nMaxSampleInterval = r.high;
    EXPECT_EQ(empty.CalcSampleInterval(3), r.result);
    // The model is evaluated once where the limits are more than 1 apart; otherwise the answer
    // comes without a computation.
    EXPECT_EQ(empty.calls, r.high - r.low > 1 ? 1 : 0);
  }

  // A real model finds an interval near the target.
  auto sm = Create(3, 0, 4);
  sm->SetDeployedBattery(0);
  sm->SetPressureSensorIndex(0);
  int found = sm->CalcSampleInterval(1000);
  EXPECT_NEAR(found, 69.5, 1.5);  // 993 days at 69 s, 1007 at 70 s
}

}  // namespace

namespace {

// The computations tell their terms to the debugger output.
TEST(EnduranceModels, TraceTheirTerms) {
  auto ido = Create(5, 2, 1);
  ido->SetDeploymentTemp(20.0);
  ido->SetDeploymentTau(1.0);
  {
    // The capture stands in its own block, so it ends before the next instrument is computed. The
    // settings are made before it and stay out of the trace.
    tw::os::DebugOutputCapture capture;
    ido->CalcEndurance(10);
    std::string trace = capture.Joined();
    // rfind with position 0 can match at the start alone, so this checks that the trace begins
    // with the sampling time.
    EXPECT_EQ(trace.rfind("dSamplingTime = 2.800000\r\n", 0), 0u) << trace;
    // The interval appears twice, as 10 before and 23 after the adjustment. The loop checks that
    // the lines are present, not their order.
    for (const char* line : {"Calculating pump time\n", "pumpTimeSampleWaiting = 15.000000\r\n",
                             "dSampleInterval = 10.000000\r\n",
                             "Sample interval will be adjusted for pump on time\n",
                             "dSampleInterval = 23.000000\r\n",
                             "batteryCapacityJoules = 302400.000000\r\n"})
      EXPECT_NE(trace.find(line), std::string::npos) << line;
  }
  auto smp = Create(6, 0, 0);
  {
    tw::os::DebugOutputCapture capture;
    smp->CalcEndurance(600);
    EXPECT_EQ(capture.Texts().at(0), "=========================================\r\n");
  }
  auto twl66 = Create(0, 0, 0);
  twl66->SetPressureSensorIndex(0);
  // Battery 1 is the lithium pack, so the self-discharge term must show up in its trace and be
  // missing from that of battery 0. The endurance line is expected for both.
  for (int battery : {0, 1}) {
    twl66->SetDeployedBattery(battery);
    tw::os::DebugOutputCapture capture;
    twl66->CalcEndurance(600);
    std::string trace = capture.Joined();
    EXPECT_EQ(trace.find("dSelfDischargeCurrent_amp_sec_per_hour") != std::string::npos, battery == 1);
    EXPECT_NE(trace.find("dEndurance = "), std::string::npos);
  }
}

}  // namespace
