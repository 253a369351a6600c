// Test scripts written through the XML library's writer, as the wizard saves them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "libs/xml/TWLXML.h"
#include "platform/testing/Sandbox.h"
#include "tools/endurance/qle/TWL83.h"
#include "tools/endurance/qle/tests/EnduranceTestSupport.h"

namespace {

using namespace endurance_test;

// Writes the instrument's script and returns the file's bytes.
std::string WriteScript(CMooredInstrument& instrument, LONG* result = nullptr) {
  // The name is fixed, so a second call in the same sandbox writes to the same path. A caller that
  // wants to compare two scripts must keep the first one's returned bytes.
  std::filesystem::path path = tw::testing::SandboxDir() / "script.xml";
  LONG status = WriteScriptFile(instrument, path);
  // The status is optional; callers that only compare bytes leave the pointer null.
  if (result) *result = status;
  return tw::testing::ReadFile(path);
}

// Builds the opening that the expected scripts share, up to the first element inside Instrument.
// TestScript and Instrument carry the same attributes and the same two comments, so one pair of
// arguments serves both levels. Both elements are left open, and each expected script has to end
// with the two closing tags itself.
std::string Head(const char* attributes, const char* firmware) {
  // Made once with its own line end and used at two depths, so the indentation is added where it
  // is inserted: two spaces under TestScript, four under Instrument. The version and build time
  // are fixed text, which a change to the writer's banner must match.
  std::string comments = std::string(
      "<!-- This script was made with TW_QLE.dll version 1.5.0.0; Build time 28-Dec-2012 "
      "18:28:23 GMT -->\r\n");
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TestScript ") + attributes +
         " >\r\n  " + comments + "  <!-- Firmware rev: " + firmware + " -->\r\n  <Instrument " +
         attributes + " >\r\n    " + comments + "    <!-- Firmware rev: " + firmware + " -->\r\n";
}

// One row of the script table. The three numbers go to Create, setUp fills the instrument before
// it is written, and script is the whole expected file, compared byte for byte.
struct ScriptCase {
  const char* what;
  int model, comm, firmware;
  std::function<void(CMooredInstrument&)> setUp;
  std::string script;
};

TEST(EnduranceScript, EveryWriter) {
  const ScriptCase cases[] = {
      {"Oxbow family with three auxiliary sensors", 1, 0, 3,
       [](CMooredInstrument& m) {
         // Index 2 is the Digiquartz sensor, and its integration time is written directly after
         // the sensor type.
         m.SetPressureSensorIndex(2);
         m.m_nParosIntegrationTime = 3;
         m.SetDeployedPump(2);
         m.m_nPumpMode = 1;
         m.m_nSampleInterval = 600;
         m.m_nNCycles = 2;
         // Floating-point settings are written with five decimals and a three-digit exponent, so
         // 1.5 becomes 1.50000e+000 and 12.5 becomes 1.25000e+001. Integer settings are written
         // plainly.
         m.m_dDelayBeforeSampling = 1.5;
         m.m_dDelayAfterSampling = 12.5;
         // The count is set by hand here, and must agree with the slots filled below. It is also
         // written as the count attribute of the list.
         m.m_nAuxSensorCount = 3;
         m.m_auxSensors[0] = {"TWL 68", 1, 0.015};
         // The middle value, 6, does not reach the script. The index attribute is the position in
         // the array, here 1, and only the name and current follow it.
         m.m_auxSensors[1] = {"TWL 98", 6, 0.035};
         // The angle brackets in the name must come out escaped, or the file would not be valid
         // XML. The zero current is written rather than skipped.
         m.m_auxSensors[2] = {"Other <1>", 7, 0.0};
         m.SetDeployedBattery(1);
         m.SetDeploymentTemp(4.0);
       },
       Head("model=\"TWL66plus\" comm=\"RS-232\" firmware=\"3\"", "2.5 and higher") +
           "    <!-- Pressure Sensor: Digiquartz -->\r\n"
           "    <PressureSensorType>2</PressureSensorType>\r\n"
           "    <ParosIntegrationTime>3</ParosIntegrationTime>\r\n"
           "    <!-- Pump Type: 8P Low Pwr 2000 RPM -->\r\n"
           "    <PumpType>2</PumpType>\r\n"
           "    <PumpMode>1</PumpMode>\r\n"
           "    <SampleIntervalSeconds>600</SampleIntervalSeconds>\r\n"
           "    <NCycles>2</NCycles>\r\n"
           "    <DelayBeforeSampling>1.50000e+000</DelayBeforeSampling>\r\n"
           "    <DelayAfterSampling>1.25000e+001</DelayAfterSampling>\r\n"
           "    <AuxiliarySensors count=\"3\" >\r\n"
           "      <Sensor index=\"0\" >\r\n"
           "        <Type>TWL 68</Type>\r\n"
           "        <Current>1.50000e-002</Current>\r\n"
           "      </Sensor>\r\n"
           "      <Sensor index=\"1\" >\r\n"
           "        <Type>TWL 98</Type>\r\n"
           "        <Current>3.50000e-002</Current>\r\n"
           "      </Sensor>\r\n"
           "      <Sensor index=\"2\" >\r\n"
           "        <Type>Other &lt;1&gt;</Type>\r\n"
           "        <Current>0.00000e+000</Current>\r\n"
           "      </Sensor>\r\n"
           "    </AuxiliarySensors>\r\n"
           "    <!-- Battery type: Lithium (42 Amp-hr) -->\r\n"
           "    <BatteryType>1</BatteryType>\r\n"
           "    <DeploymentTemperature>4.00000e+000</DeploymentTemperature>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 66plus as the wizard enters it", 1, 0, 3,
       [](CMooredInstrument& m) {
         // Much the same settings as the case before, but with pump 1, pump mode 2 and a plain
         // name and a non-zero current for the last sensor. The whole file is held in
         // kWizardScript.
         m.SetPressureSensorIndex(2);
         m.m_nParosIntegrationTime = 3;
         m.SetDeployedPump(1);
         m.m_nPumpMode = 2;
         m.m_nSampleInterval = 600;
         m.m_nNCycles = 2;
         m.m_dDelayBeforeSampling = 1.5;
         m.m_dDelayAfterSampling = 12.5;
         m.m_nAuxSensorCount = 3;
         m.m_auxSensors[0] = {"TWL 68", 1, 0.015};
         m.m_auxSensors[1] = {"TWL 98", 6, 0.035};
         m.m_auxSensors[2] = {"Other", 7, 0.01};
         m.SetDeployedBattery(1);
         m.SetDeploymentTemp(4.0);
       },
       kWizardScript},
      {"TWL 66 with queries and nothing chosen", 0, 0, 0,
       [](CMooredInstrument& m) {
         // This flag has no element of its own in the expected script. Pressure sensor, pump and
         // battery are not chosen and are left out altogether, but the unset interval is written
         // as -1, the empty sensor list as an empty element and the temperature as its default of
         // 15.
         m.m_nRealTimeComms = 1;
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 5;
       },
       Head("model=\"TWL66\" comm=\"RS-232\" firmware=\"0\"", "all revisions") +
           "    <SampleIntervalSeconds>-1</SampleIntervalSeconds>\r\n"
           "    <NumberOfInstrumentsQueried>2</NumberOfInstrumentsQueried>\r\n"
           "    <CommunicationRatePerHour>5</CommunicationRatePerHour>\r\n"
           "    <AuxiliarySensors />\r\n"
           "    <DeploymentTemperature>1.50000e+001</DeploymentTemperature>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 81 SM RS-232 with real-time output", 3, 0, 4,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 900;
         // Written as TransmitRealTime 1. The sampling type is not set and comes out as 0,
         // Autonomous. This family writes no deployment temperature.
         m.m_bTransmitRealTime = 1;
         m.SetDeployedBattery(0);
       },
       Head("model=\"TWL81\" comm=\"RS-232\" firmware=\"4\"", "3.0 and higher") +
           "    <!-- Pressure Sensor: Strain gauge -->\r\n"
           "    <PressureSensorType>1</PressureSensorType>\r\n"
           "    <SampleIntervalSeconds>900</SampleIntervalSeconds>\r\n"
           "    <!-- Sampling: Autonomous -->\r\n"
           "    <TWL81SamplingType>0</TWL81SamplingType>\r\n"
           "    <TransmitRealTime>1</TransmitRealTime>\r\n"
           "    <!-- Battery type: AA Lithium -->\r\n"
           "    <BatteryType>0</BatteryType>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 81 SM RS-485 with NCycles and queries", 3, 1, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 60;
         // NCycles is written for this RS-485 instrument, between the interval and the sampling
         // type. The query count and rate take the place that the real-time flag has in the RS-232
         // script above.
         m.m_nNCycles = 3;
         m.m_nSamplingType = 1;
         m.m_nInstrumentsQueried = 4;
         m.m_nCommunicationsPerHour = 6;
         m.SetDeployedBattery(1);
       },
       Head("model=\"TWL81\" comm=\"RS-485\" firmware=\"0\"", "Less than 2.0") +
           "    <!-- Pressure Sensor: none -->\r\n"
           "    <PressureSensorType>0</PressureSensorType>\r\n"
           "    <SampleIntervalSeconds>60</SampleIntervalSeconds>\r\n"
           "    <NCycles>3</NCycles>\r\n"
           "    <!-- Sampling: Polled -->\r\n"
           "    <TWL81SamplingType>1</TWL81SamplingType>\r\n"
           "    <NumberOfInstrumentsQueried>4</NumberOfInstrumentsQueried>\r\n"
           "    <CommunicationRatePerHour>6</CommunicationRatePerHour>\r\n"
           "    <!-- Battery type: TWL Custom -->\r\n"
           "    <BatteryType>1</BatteryType>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 81 SMP IDO RS-232", 5, 0, 0,
       [](CMooredInstrument& m) {
         // Index 0 is the strain gauge for this instrument. Its comment is the bare sensor name,
         // without the "Pressure Sensor:" label that the TWL 81 SM scripts carry, so the literals
         // of the families can't be swapped.
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 1800;
         m.m_nSamplingType = 2;
         m.m_bTransmitRealTime = 1;
         // Adds the receive-line element right after the real-time one.
         m.m_bReceiveLineValid = 1;
         m.SetDeployedBattery(0);
         m.SetDeploymentTemp(8.5);
         // Deployment values close the Instrument element in a fixed order: temperature, pressure,
         // tau. 1200.0 is written as 1.20000e+003.
         m.SetDeploymentPress(1200.0);
         m.SetDeploymentTau(2.0);
       },
       Head("model=\"TWL81_PUMP_IDO\" comm=\"RS-232\" firmware=\"0\"", "1.0 and higher") +
           "    <!-- Strain gauge -->\r\n"
           "    <PressureSensorType>0</PressureSensorType>\r\n"
           "    <SampleIntervalSeconds>1800</SampleIntervalSeconds>\r\n"
           "    <!-- Serial Sync -->\r\n"
           "    <TWL81SamplingType>2</TWL81SamplingType>\r\n"
           "    <TransmitRealTime>1</TransmitRealTime>\r\n"
           "    <ReceiveLineValidBetweenSamples>1</ReceiveLineValidBetweenSamples>\r\n"
           "    <!-- Battery type: AA Lithium -->\r\n"
           "    <BatteryType>0</BatteryType>\r\n"
           "    <DeploymentTemperature>8.50000e+000</DeploymentTemperature>\r\n"
           "    <DeploymentPressure>1.20000e+003</DeploymentPressure>\r\n"
           "    <Tau20>2.00000e+000</Tau20>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 81 IMP ODO", 6, 2, 0,
       [](CMooredInstrument& m) {
         // Temperature, pressure and tau are left unset, so this case pins their defaults in the
         // script: 15, 0 and 5.5. The IM script has the query count and rate but neither the
         // real-time nor the receive-line element.
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 900;
         m.m_nInstrumentsQueried = 1;
         m.m_nCommunicationsPerHour = 2;
         m.SetDeployedBattery(0);
       },
       Head("model=\"TWL81_PUMP_ODO\" comm=\"IM\" firmware=\"0\"", "1.0 and higher") +
           "    <!-- Strain gauge -->\r\n"
           "    <PressureSensorType>0</PressureSensorType>\r\n"
           "    <SampleIntervalSeconds>900</SampleIntervalSeconds>\r\n"
           "    <!-- Autonomous -->\r\n"
           "    <TWL81SamplingType>0</TWL81SamplingType>\r\n"
           "    <NumberOfInstrumentsQueried>1</NumberOfInstrumentsQueried>\r\n"
           "    <CommunicationRatePerHour>2</CommunicationRatePerHour>\r\n"
           "    <!-- Battery type: AA Lithium -->\r\n"
           "    <BatteryType>0</BatteryType>\r\n"
           "    <DeploymentTemperature>1.50000e+001</DeploymentTemperature>\r\n"
           "    <DeploymentPressure>0.00000e+000</DeploymentPressure>\r\n"
           "    <Tau20>5.50000e+000</Tau20>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 81 IMP IDO prototype", 5, 2, 0,
       [](CMooredInstrument& m) {
         // The same model number as the IDO RS-232 case, yet the strain gauge is index 1 here, and
         // the comment reads "Pressure Sensor = Strain gauge". The sensor list therefore follows
         // the comm type too, not the model alone.
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 600;
         m.m_nInstrumentsQueried = 3;
         m.m_nCommunicationsPerHour = 1;
         m.SetDeployedBattery(0);
         // Only tau is changed, so the script mixes a set value of 3 with the default temperature
         // and pressure.
         m.SetDeploymentTau(3.0);
       },
       Head("model=\"TWL81_PUMP_IDO\" comm=\"IM\" firmware=\"0\"",
            "4.0 (prototype version, 2009)") +
           "    <!-- Pressure Sensor = Strain gauge -->\r\n"
           "    <PressureSensorType>1</PressureSensorType>\r\n"
           "    <SampleIntervalSeconds>600</SampleIntervalSeconds>\r\n"
           "    <!-- Autonomous -->\r\n"
           "    <TWL81SamplingType>0</TWL81SamplingType>\r\n"
           "    <NumberOfInstrumentsQueried>3</NumberOfInstrumentsQueried>\r\n"
           "    <CommunicationRatePerHour>1</CommunicationRatePerHour>\r\n"
           "    <!-- Battery type: AA Lithium -->\r\n"
           "    <BatteryType>0</BatteryType>\r\n"
           "    <DeploymentTemperature>1.50000e+001</DeploymentTemperature>\r\n"
           "    <DeploymentPressure>0.00000e+000</DeploymentPressure>\r\n"
           "    <Tau20>3.00000e+000</Tau20>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 83 RS-232", 7, 0, 1,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         // The script writes the interval of 0 even in continuous mode, whereas the report for the
         // same settings leaves the interval line out.
         m.m_nSampleInterval = 0;
         m.m_nSampleMode = 1;
         m.SetDeployedBattery(1);
       },
       Head("model=\"TWL83\" comm=\"RS-232\" firmware=\"1\"", "2.0 and higher, less than 3.1") +
           "    <!-- Pressure Sensor = Strain gauge -->\r\n"
           "    <PressureSensorType>1</PressureSensorType>\r\n"
           "    <SampleIntervalSeconds>0</SampleIntervalSeconds>\r\n"
           "    <!-- Autonomous Continuous -->\r\n"
           "    <TWL83SamplingType>1</TWL83SamplingType>\r\n"
           "    <!-- Battery type: Alkaline -->\r\n"
           "    <BatteryType>1</BatteryType>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 83 IM autonomous", 7, 2, 1,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         // Autonomous mode on IM writes both the query count and the rate. No battery is chosen,
         // but the instrument already holds one, so BatteryType 0 appears.
         m.m_nSampleInterval = 300;
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 3;
       },
       Head("model=\"TWL83\" comm=\"IM\" firmware=\"1\"", "1.1 and higher") +
           "    <!-- Pressure Sensor = none -->\r\n"
           "    <PressureSensorType>0</PressureSensorType>\r\n"
           "    <SampleIntervalSeconds>300</SampleIntervalSeconds>\r\n"
           "    <!-- Autonomous Interval -->\r\n"
           "    <TWL83SamplingType>0</TWL83SamplingType>\r\n"
           "    <NumberOfInstrumentsQueried>2</NumberOfInstrumentsQueried>\r\n"
           "    <CommunicationRatePerHour>3</CommunicationRatePerHour>\r\n"
           "    <!-- Battery type: Lithium -->\r\n"
           "    <BatteryType>0</BatteryType>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 83 IM polled: no communication rate", 7, 2, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 300;
         // Mode 2 is polled and has no communication rate, so that element must be absent. On IM
         // it is named "Polled Low Power", while the RS-232 report calls the same number "Polled".
         m.m_nSampleMode = 2;
         m.m_nInstrumentsQueried = 2;
       },
       Head("model=\"TWL83\" comm=\"IM\" firmware=\"0\"", "less than 1.1") +
           "    <!-- Pressure Sensor = Strain gauge -->\r\n"
           "    <PressureSensorType>1</PressureSensorType>\r\n"
           "    <SampleIntervalSeconds>300</SampleIntervalSeconds>\r\n"
           "    <!-- Polled Low Power -->\r\n"
           "    <TWL83SamplingType>2</TWL83SamplingType>\r\n"
           "    <NumberOfInstrumentsQueried>2</NumberOfInstrumentsQueried>\r\n"
           "    <!-- Battery type: Lithium -->\r\n"
           "    <BatteryType>0</BatteryType>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
      {"TWL 97: the document closes its Instrument element", 8, 3, 0,
       [](CMooredInstrument& m) { dynamic_cast<CTWL97&>(m).Set97SampleInterval(0.5); },
       Head("model=\"TWL97\" comm=\"USB\" firmware=\"0\"", "") +
           "    <SampleIntervalSeconds>5.00000e-001</SampleIntervalSeconds>\r\n"
           "  </Instrument>\r\n"
           "</TestScript>\r\n"},
  };
  // A fresh instrument is made for each row, as one row's settings would otherwise show up in the
  // next script. A null instrument ends the test, because the lines after it dereference the
  // pointer.
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto instrument = Create(c.model, c.comm, c.firmware);
    ASSERT_NE(instrument, nullptr);
    c.setUp(*instrument);
    // Starts at a value that is not success, so the 0 expected below has to come from the writer.
    LONG result = -1;
    // The bytes are kept because the same instrument is written again at the end of the loop. For
    // the two results to match, writing must not alter the instrument's state.
    std::string first = WriteScript(*instrument, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(first, c.script);
    // Nothing in a script depends on when it was written.
    EXPECT_EQ(WriteScript(*instrument), first);
  }
}

// Drives a failure through the writer: the record spoils the root element, the instrument's own
// write then fails, and the error code has to travel back through AppendRootNode. The file must
// show that nothing was written after the failure except an error mark.
TEST(EnduranceScript, AFailingWriterStopsTheScript) {
  // An attribute after content fails: the caller's element already holds a comment.
  class CommentFirst : public TWLXML::IDocObj {
   public:
    // Keeps a reference, so the instrument must outlive the record. In this test it is declared
    // first and is destroyed last.
    explicit CommentFirst(CMooredInstrument& m) : m_instrument(m) {}
    // Needed to satisfy the interface; this record is used for writing alone.
    LONG ReadXML(TWLXML::CInputNode*) override { return TWLXML::XML_E_FAIL; }
    // Adds a comment to the TestScript node and then hands the same node to the instrument. The
    // instrument begins by putting its attributes on that node, which is too late once content is
    // there, and its error code is returned unchanged.
    LONG WriteXML(TWLXML::COutputNode* node) override {
      node->PutComment("first");
      return m_instrument.WriteXML(node);
    }
    CMooredInstrument& m_instrument;
  };
  auto instrument = Create(3, 0, 4);
  CommentFirst record(*instrument);
  std::string path = (tw::testing::SandboxDir() / "failed.xml").string();
  // Starts as success, so the failure checked below must have come from AppendRootNode.
  LONG result = 0;
  {
    // The inner block destroys the document before the file is read, so the check sees what the
    // writer leaves behind once it is finished.
    std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
    ASSERT_EQ(doc->Open(path.c_str()), 0);
    // Calls the record's WriteXML for the new root element and passes on the code that it returns.
    result = doc->AppendRootNode("TestScript", &record);
  }
  EXPECT_EQ(result, TWLXML::XML_E_FAIL);
  std::string bytes = tw::testing::ReadFile(path);
  // The instrument has to stop at the first failed attribute, so its own element is never started.
  EXPECT_EQ(bytes.find("<Instrument"), std::string::npos);
  EXPECT_NE(bytes.find("ERROR"), std::string::npos);

  // A null node is answered with the failure code in both directions, and must not be
  // dereferenced.
  EXPECT_EQ(instrument->WriteXML(nullptr), TWLXML::XML_E_FAIL);
  EXPECT_EQ(instrument->ReadXML(nullptr), TWLXML::XML_E_FAIL);
}

}  // namespace
