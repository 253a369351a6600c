// The report text of every family, line for line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tools/endurance/qle/TWL81.h"
#include "tools/endurance/qle/TWL83.h"
#include "tools/endurance/qle/tests/EnduranceTestSupport.h"

namespace {

using namespace endurance_test;

// Checks the complete report text that instruments build from their settings, and the point at
// which the battery warning is added to it. One table drives the first test: a row gives a model,
// comm and firmware triple for Create, a function that fills in the fresh instrument, the flag for
// UpdateResults and the text GetResults must then return. The order matters, because the report is
// built from what setUp has already stored. The second test replaces the calculated endurance with
// a fixed number, so it can probe the 730-day limit without depending on battery arithmetic.
struct ReportCase {
  const char* what;
  // The firmware number is a position in a list that depends on model and comm, not a version. For
  // example, 4 reads "3.0 and higher" for model 3 but "4.0 and higher" for model 4, and 0 reads
  // "less than 2.0" for model 7 on comm 0 but "less than 1.1" on comm 2.
  int model, comm, firmware;
  std::function<void(CMooredInstrument&)> setUp;
  // Passed to UpdateResults. With 0 the text has no endurance line, even where a battery is set
  // and its capacity is printed.
  int compute;
  // Leaves out the common head, which the loop puts in front. The comparison is exact, so \r\n
  // line ends and the padding of numbers count.
  std::string report;
};

// Appends a sensor and keeps the count in step with the array. A negative count is taken as an
// empty list, so a first call fills slot 0 and sets the count to 1, and a second fills slot 1 and
// sets it to 2. The caller must stay within the size of m_auxSensors.
void AddAux(CMooredInstrument& m, const char* name, double current) {
  int i = m.m_nAuxSensorCount < 0 ? 0 : m.m_nAuxSensorCount;
  m.m_auxSensors[i] = {name, 0, current};
  m.m_nAuxSensorCount = i + 1;
}

TEST(EnduranceReport, EveryFamily) {
  const std::string head = kHead;
  const ReportCase cases[] = {
      {"TWL 66", 0, 0, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(2);
         m.SetDeployedPump(1);
         m.m_nSampleInterval = 900;
         // The report lists the sensors in the order they were added. No temperature is set in
         // this case, so the 15.0 in the expected text is the default.
         AddAux(m, "TWL 68", 0.015);
         AddAux(m, "Other", 0.002);
         m.SetDeployedBattery(0);
       },
       1,
       "TWL 66\r\nPressure Sensor = Digiquartz\r\nPump Type = 8M\r\nSample Interval = 900\r\n"
       "Auxiliary Sensors:\r\nTWL 68, Amps = 0.015\r\nOther, Amps = 0.002\r\n"
       "Battery Type = Alkaline\r\nDeployment Temperature = 15.0\r\n\r\n"
       "Battery Capacity =  9.2 Amp-Hours\r\nBattery Endurance is:   142 Days\r\n"},
      {"TWL 66plus RS-232", 1, 0, 3,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(2);
         m.SetDeployedPump(3);
         m.m_nPumpMode = 2;
         m.m_nSampleInterval = 600;
         m.m_nNCycles = 2;
         m.m_dDelayBeforeSampling = 1.5;
         m.m_dDelayAfterSampling = 0.5;
         // An explicit count of 0 states that there are no auxiliary sensors, instead of leaving
         // the count at its initial value.
         m.m_nAuxSensorCount = 0;
         m.SetDeployedBattery(1);
         m.SetDeploymentTemp(5.0);
       },
       1,
       k66PlusRS232},
      {"TWL 66plus RS-485 without battery or endurance", 1, 1, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.SetDeployedPump(1);
         // Mode 1 adds the "Pump on 0.5 sec" line. NCycles and the delay are not set here, so the
         // expected 1 and 0.0 are defaults. With no battery chosen, the battery lines are missing
         // as well.
         m.m_nPumpMode = 1;
         m.m_nSampleInterval = 120;
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 4;
       },
       0,
       "Model = TWL 66plus RS-485\r\nFirmware 1.2 or less\r\nPressure Sensor = Strain gauge\r\n"
       "Pump Type = 8M\r\nPump Mode = 1\r\nPump on 0.5 sec\r\nSample Interval = 120\r\n"
       "NCycles = 1\r\nDelay before sampling =  0.0\r\n"
       "Instruments to be queried = 2\r\nCommunications per hour = 4\r\n"},
      {"TWL 69plus", 2, 0, 1,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.SetDeployedPump(1);
         m.m_nPumpMode = 2;
         m.m_nSampleInterval = 300;
         AddAux(m, "TWL 68", 0.015);
         AddAux(m, "TWL 85", 0.006);
         // A sensor that draws no current is still a list entry, so the count reaches 3.
         AddAux(m, "Other", 0.0);
         m.SetDeployedBattery(2);
         m.SetDeploymentTemp(30.0);
       },
       1,
       k69Plus},
      {"TWL 81 SM RS-232", 3, 0, 4,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         // At this interval the endurance comes to 6548 days, far above 730, so the two-year text
         // follows. That text ends the report without a final \r\n, unlike the plain endurance
         // line.
         m.m_nSampleInterval = 900;
         m.SetDeployedBattery(0);
       },
       1,
       "Model = TWL 81 SM RS-232\r\nFirmware 3.0 and higher\r\nPressure Sensor = none\r\n"
       "Sample Interval = 900\r\nSampling Type = Autonomous\r\nTransmit Real Time Not Enabled\r\n"
       "Battery Type is: AA Lithium\r\n\r\nBattery Capacity =  8.8 Amp-Hours\r\n"
       "Battery Endurance is:  6548 Days"
       "\r\n\r\nBatteries are not expected\r\nto last longer than 2 years"},
      {"TWL 81 SM RS-485 with NCycles and queries", 3, 1, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 600;
         m.m_nNCycles = 2;
         m.m_nSamplingType = 1;
         m.m_nInstrumentsQueried = 3;
         m.m_nCommunicationsPerHour = 2;
         m.SetDeployedBattery(1);
       },
       1,
       k81RS485},
      {"TWL 81 SMP 4.0 without battery or endurance", 4, 0, 4,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         // No battery is chosen and compute is 0, so the expected text ends after the real-time
         // line.
         m.m_nSampleInterval = 300;
         m.m_nSamplingType = 1;
         m.m_bTransmitRealTime = 1;
       },
       0,
       "Model = TWL 81 SMP RS-232\r\nFirmware 4.0 and higher\r\nPressure Sensor = none\r\n"
       "Sample Interval = 300\r\nSampling Type = Polled\r\nTransmit Real Time Enabled\r\n"},
      {"TWL 81 with no interval leaves the sampling lines out", 3, 0, 4,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         // For this family an interval of 0 drops the interval, sampling type and real-time lines,
         // while the battery lines stay. The TWL 83 case with interval 0 further down expects the
         // opposite.
         m.m_nSampleInterval = 0;
         m.SetDeployedBattery(0);
       },
       0,
       "Model = TWL 81 SM RS-232\r\nFirmware 3.0 and higher\r\nPressure Sensor = Strain gauge\r\n"
       "Battery Type is: AA Lithium\r\n\r\nBattery Capacity =  8.8 Amp-Hours\r\n"},
      {"TWL 81 IMP IDO with a raised interval", 5, 2, 1,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 10;
         m.SetDeploymentTemp(20.0);
         m.SetDeploymentPress(0.0);
         m.SetDeploymentTau(1.0);
         m.m_nInstrumentsQueried = 0;
         m.m_nCommunicationsPerHour = 0;
         m.SetDeployedBattery(0);
       },
       1,
       kIDORaised},
      {"TWL 81 SMP ODO with real-time output", 6, 0, 0,
       [](CMooredInstrument& m) {
         // Index 0 means a strain gauge for this instrument, whereas for the TWL 81 SM above it
         // means none. An index must be read against the list of the class it is given to.
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 1200;
         m.m_nSamplingType = 2;
         m.m_bTransmitRealTime = 1;
         // Temperature and pressure are set but tau is not, so the expected 5.5 is the default.
         // The capacity of this instrument is printed in Joules, not Amp-Hours.
         m.SetDeploymentTemp(10.0);
         m.SetDeploymentPress(500.0);
         m.SetDeployedBattery(0);
       },
       1,
       "Model = TWL 81 SMP ODO RS-232\r\nFirmware 1.0 and higher\r\n"
       "Pressure Sensor = Strain gauge\r\nSample Interval = 1200\r\n"
       "Pump on before sampling 66.2 seconds\r\nSampling Type = Serial Sync\r\n"
       "Transmit Real Time Enabled\r\nReceive line not valid between samples\r\n"
       "Deployment Temperature: 10.0\r\nDeployment Pressure:  500.0\r\n"
       "Oxygen Time Constant (Tau20):  5.5\r\nBattery Type is: AA Lithium\r\n\r\n"
       "Battery Capacity = 257040 Joules\r\nBattery Endurance is:   344 Days\r\n"},
      {"TWL 81 IMP IDO prototype", 5, 2, 0,
       [](CMooredInstrument& m) {
         // Here the strain gauge is index 1, not 0 as for the ODO above. The expected text also
         // has no line for pump time before sampling.
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 600;
         m.SetDeploymentTemp(20.0);
         m.SetDeploymentPress(0.0);
         m.SetDeploymentTau(1.0);
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 1;
         m.SetDeployedBattery(0);
       },
       1,
       "Model = TWL 81 IMP IDO\r\nFirmware 4.0 (prototype version, 2009)\r\n"
       "Pressure Sensor = Strain gauge\r\nSample Interval = 600\r\nSampling Type = Autonomous\r\n"
       "Number to Query = 2\r\nCommunication per Hour = 1\r\n"
       "Deployment Temperature: 20.0\r\nDeployment Pressure:    0.0\r\n"
       "Oxygen Time Constant (Tau20):  1.0\r\nBattery Type is: AA Lithium\r\n\r\n"
       "Battery Capacity =  6.0 Amp-Hours\r\nBattery Endurance is:   445 Days\r\n"},
      {"TWL 83 RS-232 autonomous interval", 7, 0, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         // The sample mode is left alone, which gives "Autonomous Interval". The resulting 1310
         // days pass the limit, so the two-year text is expected.
         m.m_nSampleInterval = 600;
         m.SetDeployedBattery(0);
       },
       1,
       "Model = TWL 83 RS-232\r\nFirmware less than 2.0\r\nPressure Sensor = none\r\n"
       "Sample Interval = 600\r\nSampling = Autonomous Interval\r\n"
       "Battery Type is: Lithium\r\n\r\nBattery Capacity =  1.1 Amp-Hours\r\n"
       "Battery Endurance is:  1310 Days"
       "\r\n\r\nBatteries are not expected\r\nto last longer than 2 years"},
      {"TWL 83 RS-232 continuous", 7, 0, 1,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 0;
         // Mode 1 replaces both the interval line and the "Sampling =" line with the single line
         // "Autonomous Continuous".
         m.m_nSampleMode = 1;
         m.SetDeployedBattery(1);
       },
       1,
       "Model = TWL 83 RS-232\r\nFirmware 2.0 and higher, less than 3.1\r\n"
       "Pressure Sensor = Strain gauge\r\nAutonomous Continuous\r\n"
       "Battery Type is: Alkaline\r\n\r\nBattery Capacity =  0.3 Amp-Hours\r\n"
       "Battery Endurance is:     1 Days\r\n"},
      {"TWL 83 RS-232 interval 0 still prints its sampling lines", 7, 0, 2,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 0;
       },
       0,
       "Model = TWL 83 RS-232\r\nFirmware 3.1 and higher\r\nPressure Sensor = none\r\n"
       "Sample Interval = 0\r\nSampling = Autonomous Interval\r\n"},
      {"TWL 83 RS-232 polled has no charge model", 7, 0, 2,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 60;
         // Even with compute at 1, mode 2 yields a sentence in place of a number of days. The
         // battery type and capacity are still printed.
         m.m_nSampleMode = 2;
         m.SetDeployedBattery(0);
       },
       1,
       "Model = TWL 83 RS-232\r\nFirmware 3.1 and higher\r\nPressure Sensor = none\r\n"
       "Sample Interval = 60\r\nSampling = Polled\r\n"
       "Battery Type is: Lithium\r\n\r\nBattery Capacity =  1.1 Amp-Hours\r\n"
       "Battery Endurance is not computed for this sampling mode\r\n"},
      {"TWL 83 IM autonomous with queries", 7, 2, 1,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 300;
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 3;
       },
       1,
       k83IM},
      {"TWL 83 IM polled high power", 7, 2, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 300;
         // Mode 3 is polled, so the query count is printed without a communication rate. No
         // battery is chosen, yet the text names Lithium and its capacity: this instrument starts
         // with a battery already set.
         m.m_nSampleMode = 3;
         m.m_nInstrumentsQueried = 2;
       },
       0,
       "Model = TWL 83 IM\r\nFirmware less than 1.1\r\nPressure Sensor = none\r\n"
       "Sample Interval = 300\r\nSampling Type = Polled High Power\r\nNumber to Query = 2\r\n"
       "Battery Type is: Lithium\r\n\r\nBattery Capacity =  2.0 Amp-Hours\r\n"},
      {"TWL 97 at half a second", 8, 3, 0,
       [](CMooredInstrument& m) { dynamic_cast<CTWL97&>(m).Set97SampleInterval(0.5); }, 1,
       k97Half},
      {"TWL 97 at 30 s", 8, 3, 0, [](CMooredInstrument&) {}, 1,
       "TWL 97 Temperature Logger\r\nSample interval = 30\r\nBattery Endurance is: 1157 Days"
       "\r\n\r\nBatteries are not expected\r\nto last longer than 2 years"},
      {"TWL 97 without endurance", 8, 3, 0, [](CMooredInstrument&) {}, 0,
       "TWL 97 Temperature Logger\r\n"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new instrument for each row keeps settings from leaking between cases. The ASSERT below
    // ends the whole test on null, since the next line dereferences the pointer, while a text
    // mismatch only fails its own row.
    auto instrument = Create(c.model, c.comm, c.firmware);
    ASSERT_NE(instrument, nullptr);
    c.setUp(*instrument);
    instrument->UpdateResults(c.compute);
    EXPECT_EQ(instrument->GetResults(), head + c.report);
  }
}

// A fixed endurance, to see where the long text starts.
class FixedEndurance : public CTWL81SMP_RS232_LE2_6 {
 public:
  // The arguments 4, 0, 0 match the numbering of the table above and lead to the "less than 2.6"
  // firmware line in the expected body.
  explicit FixedEndurance(double days) : CTWL81SMP_RS232_LE2_6(4, 0, 0), m_days(days) {}
  // Ignores its argument and returns the given days, so the formatting and the limit check in
  // UpdateResults see exactly this value.
  double CalcEndurance(int) override { return m_days; }
  double m_days;
};

TEST(EnduranceReport, TheLongTextStartsAt730Days) {
  // The part shared by the three cases. NAverage = 4 is a default, as the test does not set it.
  const std::string body =
      "Longhaul Estimator 1.5\r\nModel = TWL 81 SMP RS-232\r\nFirmware less than 2.6\r\n"
      "Pressure Sensor = Strain gauge\r\nSample Interval = 60\r\nNAverage = 4\r\n"
      "Sampling Type = Serial Sync\r\nBattery Type is: AA Lithium\r\n\r\n"
      "Battery Capacity =  5.7 Amp-Hours\r\n";
  struct Case {
    double days;
    const char* tail;
  };
  // The limit is tested on the unrounded value: 730.0 gets the long text, while 729.6 is printed
  // as 730 but stays below the limit and gets none. 12.4 shows rounding down to 12 and the padding
  // of a short number.
  for (Case c : {Case{730.0, "Battery Endurance is:   730 Days" "\r\n\r\nBatteries are not expected\r\nto last longer than 2 years"},
                 Case{729.6, "Battery Endurance is:   730 Days\r\n"},
                 Case{12.4, "Battery Endurance is:    12 Days\r\n"}}) {
    FixedEndurance instrument(c.days);
    instrument.SetPressureSensorIndex(1);
    instrument.m_nSampleInterval = 60;
    instrument.m_nSamplingType = 2;
    instrument.SetDeployedBattery(0);
    // The flag must be 1, otherwise the endurance line under test would be left out.
    instrument.UpdateResults(1);
    EXPECT_EQ(instrument.GetResults(), body + c.tail);
  }
}

}  // namespace
