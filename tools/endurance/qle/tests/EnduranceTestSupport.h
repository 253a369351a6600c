/*
 * Makes instruments through the library's factory, writes one to an XML script file, and holds the
 * literal texts that tests compare reports and scripts with. A test gets an instrument from
 * Create, sets it up, and can then hand it to WriteScriptFile, which borrows it for the length of
 * the call. The texts keep CRLF line ends, padded numbers and odd label differences such as
 * "Battery Type =" beside "Battery Type is:", so a changed space in the output needs the same
 * change here. Functions and strings are inline because several test sources include the header,
 * and each name must still be one entity in the program.
 */
#pragma once
// What the endurance tests share: a way to make an instrument, and the report
// texts of the deployments that both the library's and the driver's tests
// replay.
#include <filesystem>
#include <memory>
#include <string>

#include "libs/xml/TWLXML.h"
#include "tools/endurance/qle/MooredInstrument.h"

namespace endurance_test {

// The returned pointer owns the instrument and is null when the factory knows no such combination.
// The factory's flag is dropped here, so callers test the pointer; a test that needs the flag has
// to call the factory itself.
inline std::unique_ptr<CMooredInstrument> Create(int model, int comm, int firmware) {
  int created = 0;
  return std::unique_ptr<CMooredInstrument>(
      CMooredInstrument::CreateMooredInstrument(model, comm, firmware, created));
}

// Saves the instrument as the wizard does: the root "TestScript" of a new
// file. The result of AppendRootNode, or XML_E_FAIL when the file cannot be opened.
inline LONG WriteScriptFile(CMooredInstrument& instrument, const std::filesystem::path& path) {
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  // The null test comes first, so Open runs only on a real document. A missing document and a
  // failed Open give the caller the same code and can't be told apart. Open reports success as 0.
  if (!doc || doc->Open(path.c_str()) != 0) return TWLXML::XML_E_FAIL;
  // The instrument is passed as a plain pointer and stays the caller's. The document is destroyed
  // on return, after the result has been taken.
  return doc->AppendRootNode("TestScript", &instrument);
}

inline const std::string kHead = "Longhaul Estimator 1.5\r\n";
// Closing note of the longer-lived reports below: those of 2010 and 1475 days carry it, while
// those of 658 and 502 days do not. It starts with its own line breaks and ends without one, so a
// report that uses it must stop right after "Days".
inline const std::string kLong = "\r\n\r\nBatteries are not expected\r\nto last longer than 2 years";

// Reports after their head line, of deployments set up alike in both tests.
inline const std::string k66PlusRS232 =
    "Model = TWL 66plus RS-232\r\nFirmware 2.5 and higher\r\nPressure Sensor = Digiquartz\r\n"
    "Paros integration time = 1\r\nPump Type = 8T Low Pwr 2000 RPM\r\nPump Mode = 2\r\n"
    "Pump on  5.45 sec\r\nSample Interval = 600\r\nNCycles = 2\r\n"
    "Delay before sampling =  1.5\r\nDelay after sampling =  0.5\r\n"
    "Auxiliary Sensors: none\r\nBattery Type = Lithium (42 Amp-hr)\r\n"
    "Deployment Temperature =  5.0\r\n\r\nBattery Capacity 33.7 Amp-Hours\r\n"
    "Battery Endurance is:   658 Days\r\n";
inline const std::string k69Plus =
    "Model = TWL 69plus Moored Mode\r\nFirmware 2.0 and higher, less than 2.5\r\n"
    "Pressure Sensor = Strain gauge\r\nPump Type = 8P Low Pwr 2000 RPM\r\nPump Mode = 2\r\n"
    "Pump on  2.50 sec\r\nSample Interval = 300\r\nNCycles = 1\r\n"
    "Delay before sampling =  0.0\r\nAuxiliary Sensors:\r\nTWL 68, Amps = 0.015\r\n"
    "TWL 85, Amps = 0.006\r\nOther, Amps = 0.000\r\nBattery Type is: Lithium (30 Amp-hr)\r\n"
    "Deployment Temperature = 30.0\r\n\r\nBattery Capacity = 25.5 Amp-Hours\r\n"
    "Battery Endurance is:   502 Days\r\n";
// Appending kLong makes this a run-time initialisation, so kLong has to stay defined above it; the
// order of definition is what guarantees that it is filled first.
inline const std::string k81RS485 =
    "Model = TWL 81 SM RS-485\r\nFirmware Less than 2.0\r\nPressure Sensor = Strain gauge\r\n"
    "Sample Interval = 600\r\nNCycles = 2\r\nSampling Type = Polled\r\n"
    "Number to Query = 3\r\nCommunication per Hour = 2\r\n"
    "Battery Type is: TWL Custom\r\n\r\nBattery Capacity =  5.0 Amp-Hours\r\n"
    "Battery Endurance is:  2010 Days" + kLong;
// The entered interval and the usable one differ here: the report repeats the 10 seconds entered,
// then closes with 23 as the actual minimum. Capacity is in joules, not amp-hours.
inline const std::string kIDORaised =
    "Model = TWL 81 IMP IDO\r\nFirmware 1.1 and higher (production version, 2010 & later)\r\n"
    "Pressure Sensor = Strain gauge\r\nSample Interval = 10\r\n"
    "Pump on before sampling 14.0 seconds\r\nSampling Type = Autonomous\r\n"
    "Number to Query = 0\r\nCommunication per Hour = 0\r\n"
    "Deployment Temperature: 20.0\r\nDeployment Pressure:    0.0\r\n"
    "Oxygen Time Constant (Tau20):  1.0\r\nBattery Type is: AA Lithium\r\n\r\n"
    "Battery Capacity = 257040 Joules\r\nBattery Endurance is:    24 Days\r\n"
    "Actual minimum sampling interval = 23,\r\nbased on user-input temperature,\r\n"
    "pressure, and Tau20.\r\n";
inline const std::string k83IM =
    "Model = TWL 83 IM\r\nFirmware 1.1 and higher\r\nPressure Sensor = Strain gauge\r\n"
    "Sample Interval = 300\r\nSampling Type = Autonomous Interval\r\n"
    "Number to Query = 2\r\nCommunication per Hour = 3\r\n"
    "Battery Type is: Lithium\r\n\r\nBattery Capacity =  2.0 Amp-Hours\r\n"
    "Battery Endurance is:  1475 Days" + kLong;
// The logger's report has its own short layout, without "Model =" or a battery capacity line, and
// its interval can be a fraction of a second.
inline const std::string k97Half =
    "TWL 97 Temperature Logger\r\nSample interval = 0.5\r\nBattery Endurance is: 31 Days\r\n";

// The script of a TWL 66plus that the wizard's pages can enter whole.
inline const std::string kWizardScript =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<TestScript model=\"TWL66plus\" comm=\"RS-232\" firmware=\"3\" >\r\n"
    "  <!-- This script was made with TW_QLE.dll version 1.5.0.0; Build time 28-Dec-2012 18:28:23 GMT -->\r\n"
    "  <!-- Firmware rev: 2.5 and higher -->\r\n"
    "  <Instrument model=\"TWL66plus\" comm=\"RS-232\" firmware=\"3\" >\r\n"
    "    <!-- This script was made with TW_QLE.dll version 1.5.0.0; Build time 28-Dec-2012 18:28:23 GMT -->\r\n"
    "    <!-- Firmware rev: 2.5 and higher -->\r\n"
    "    <!-- Pressure Sensor: Digiquartz -->\r\n"
    "    <PressureSensorType>2</PressureSensorType>\r\n"
    "    <ParosIntegrationTime>3</ParosIntegrationTime>\r\n"
    "    <!-- Pump Type: 8M -->\r\n"
    "    <PumpType>1</PumpType>\r\n"
    "    <PumpMode>2</PumpMode>\r\n"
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
    "        <Type>Other</Type>\r\n"
    "        <Current>1.00000e-002</Current>\r\n"
    "      </Sensor>\r\n"
    "    </AuxiliarySensors>\r\n"
    "    <!-- Battery type: Lithium (42 Amp-hr) -->\r\n"
    "    <BatteryType>1</BatteryType>\r\n"
    "    <DeploymentTemperature>4.00000e+000</DeploymentTemperature>\r\n"
    "  </Instrument>\r\n"
    "</TestScript>\r\n";

}  // namespace endurance_test
