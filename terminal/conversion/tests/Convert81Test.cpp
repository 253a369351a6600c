// The TWL 81 converter: its equations against values worked by hand, the
// configuration data parser, and uploads of the simulated recorders made over
// a pseudo-terminal (UploadFromSimulator), converted to .hex, .xmlcon and
// .cnv and compared with the water the recorder saw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/calc/CalcTypes.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/Minnow.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/instruments/Twl81Instrument.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/Convert81.h"
#include "terminal/conversion/Convert83DlgParams.h"
#include "terminal/conversion/ParseConfigurationData.h"
#include "terminal/conversion/RecorderEquations.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "terminal/conversion/tests/TestFiles.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using namespace convert81test;
namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// The -99, -9999 and -1 expected here are marker values that stand in for a result the input
// cannot give.
TEST(Convert81Equations, MatchValuesWorkedByHand) {
  // 1 / (1e-3 + 2e-4 ln 1e5) - 273.15, ln 1e5 = 11.512925465
  SThermistorCoefficients t{1e-3, 2e-4, 0, 0};
  EXPECT_NEAR(ThermistorTemperature(1e5, t), 1.0 / (1e-3 + 2e-4 * 11.512925465) - 273.15, 1e-9);
  // Written out as a figure, so this check does not lean on the expression above: 1 / 0.003302585
  // is 302.793 K, less 273.15 is 29.643.
  EXPECT_NEAR(ThermistorTemperature(1e5, t), 29.6431, 1e-4);
  // A lone coefficient of 1e-9 inverts to about 1e9 K, and a reading of 0 has no finite logarithm.
  // Both must come back as -99, not as a huge or infinite temperature.
  EXPECT_EQ(ThermistorTemperature(1e5, SThermistorCoefficients{1e-9, 0, 0, 0}), -99.0);
  EXPECT_EQ(ThermistorTemperature(0, t), -99.0);
  // y = 1 + 0.5 100 = 51; x = 1000 - 10 - 51 = 939; n' = 939 (2 / (2 + 0)) = 939; psia = 14.7 + 0.1 939
  SStrainGaugeCoefficients p;
  // The coefficients left unset here have to count as zero, or the worked value would not hold.
  p.ptempa0 = 1;
  p.ptempa1 = 0.5;
  p.ptca0 = 10;
  p.ptca1 = 1;
  p.ptcb0 = 2;
  p.pa0 = 14.7;
  p.pa1 = 0.1;
  p.pOffset = 0.25;
  // 14.7 + 93.9 is 108.6 psia. The 14.7 psi of air comes off again, 93.9 psi is 64.742 dbar, and
  // the offset is added last, already in dbar, which gives 64.992.
  EXPECT_NEAR(StrainGaugePressure(1000, 100, p), 93.9 * 0.6894759 + 0.25, 1e-9);
  // This slope turns 939 into 939 million psi, so the marker must replace the number.
  p.pa1 = 1e6;
  EXPECT_EQ(StrainGaugePressure(1000, 100, p), -9999.0);
  // f = 2560000 / 256 = 10000 Hz; f' = 10 (no WBOTC); C = (0.1 + 0.01 100) / (1 + 0) = 1.1
  SConductivityCoefficients c{0.1, 0.01, 0, 0, 0, 0, 0};
  EXPECT_NEAR(FrequencyConductivity(2560000, 15, 0, c), 1.1, 1e-12);
  // 2559 / 256 is 9.996 Hz, just under 10 Hz, and must give the marker rather than a conductivity.
  EXPECT_EQ(FrequencyConductivity(2559, 15, 0, c), -1.0);
  // The UNESCO check value and the latitude-0 gravity.
  EXPECT_NEAR(RecorderDepth(10000, 30), 9712.653, 5e-4);
  // At latitude 0 the sine terms of gravity vanish, which leaves 9.780318 plus the pressure term.
  // The result is about 992.117 m for 1000 dbar.
  EXPECT_NEAR(RecorderDepth(1000, 0),
              ((((-1.82e-15 * 1000 + 2.279e-10) * 1000 - 2.2512e-5) * 1000 + 9.72659) * 1000) /
                  (9.780318 + 1.092e-6 * 1000),
              1e-9);
}

TEST(Convert81Equations, JulianDaysCarryOverTheYearUnlessReset) {
  // 30 December 2001 00:00 is day 363 of 2001 after the 366 days of 2000.
  const uint32_t first = (366 + 363) * 86400u;
  const double noon = 0.5;
  std::vector<double> carried, reset;
  for (int d = 0; d < 4; ++d) {
    // Each moment is noon, so each day number ends in .5. Halves are exact in binary, which is why
    // the vectors below can be compared with EXPECT_EQ.
    const uint32_t t = first + static_cast<uint32_t>(d) * 86400u + 43200u;
    carried.push_back(SecondsToJulianDays(t, first, false));
    reset.push_back(SecondsToJulianDays(t, first, true));
  }
  EXPECT_EQ(carried, (std::vector<double>{364 + noon, 365 + noon, 366 + noon, 367 + noon}));
  // The third moment is noon on 1 January 2002: 366.5 when the count is carried on from the start
  // year, 1.5 when it is reset.
  EXPECT_EQ(reset, (std::vector<double>{364 + noon, 365 + noon, 1 + noon, 2 + noon}));
  // After a leap year the next January 1 is day 367.
  EXPECT_EQ(SecondsToJulianDays(366 * 86400u, 0, false), 367.0);
  // Day 366 is 1 January 2001, and 59 days of January and February later it is 1 March. The 3661
  // seconds are one hour, one minute and one second.
  const SRecorderDateTime t = RecorderDateTime((366 + 59) * 86400u + 3661);
  EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second}),
            std::vector<int>({2001, 3, 1, 1, 1, 1}));
}

// Adds nothing to the fixture; it only gives the parser tests a suite name of their own.
class Parse81 : public Convert81Fixture {};

// The cases fix two matching rules. IDO in the device type sets the oxygen flag, even with spaces
// around the type, while ODO does not. The pressure text counts when it begins with yes in any
// letter case, so "YES please" gives 1 and "y" gives 0.
TEST_F(Parse81, ReadsTheConfigurationAndTheOxygenTypesOfTheConverter) {
  struct Case {
    const char* deviceType;
    const char* pressure;
    int oxygen;
    int pressureInstalled;
  } cases[] = {{"TWL81-IM-IDO", "yes", 1, 1}, {"TWL81IMP-IDO", "Yes", 1, 1}, {" TWL81SIP-IDO-RS232 ", "y", 1, 0},
               {"TWL81SMP-ODO-RS232", "no", 0, 0}, {"TWL81SM-RS232", "YES please", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceType);
    const std::string body = std::string("<ConfigurationData DeviceType='") + c.deviceType + "'><PressureInstalled>" +
                             c.pressure +
                             "</PressureInstalled><ReferencePressure>12.5</ReferencePressure><Latitude>-41.25</"
                             "Latitude></ConfigurationData>";
    // The unknown element lies in the raw data, behind the configuration, and must not keep the
    // parse from returning 1.
    WriteFile("up.xml", "<TWLDataUploadFile><InstrumentState>" + body + "</InstrumentState>" +
                            "<InstrumentRawData><Never/></InstrumentRawData></TWLDataUploadFile>");
    CConvert81DlgParams params;
    params.InputPath = "up.xml";
    // 7 is neither of the expected results, so the check fails if the parser leaves the flag alone
    // instead of writing 0 or 1.
    params.FrequencyOxygenSensorPresent = 7;
    EXPECT_EQ(CParse81ConfigurationData::Parse(params), 1);
    EXPECT_EQ(params.FrequencyOxygenSensorPresent, c.oxygen);
    EXPECT_EQ(params.PressureSensorInstalled, c.pressureInstalled);
    EXPECT_EQ(params.ReferencePressure, 12.5);
    EXPECT_EQ(params.Latitude, -41.25);
    EXPECT_EQ(params.LatitudeFound + params.ReferencePressureFound, 2);
  }
  // Configuration data elsewhere is read to the end and gives 0, its values kept.
  WriteFile("up.xml", "<TWLDataUploadFile><ConfigurationData><Latitude>5</Latitude></ConfigurationData>"
                      "</TWLDataUploadFile>");
  // A result of 0 does not mean untouched parameters: the latitude is stored although the parse
  // reports failure. A caller has to look at the return value before using them.
  CConvert81DlgParams params;
  params.InputPath = "up.xml";
  EXPECT_EQ(CParse81ConfigurationData::Parse(params), 0);
  EXPECT_EQ(params.Latitude, 5);
}

TEST_F(Parse81, AForeignElementPastLine100OrColumn300RejectsTheFile) {
  struct Case {
    int lines;
    int column;
    bool rejected;
  } cases[] = {{99, 0, false}, {100, 0, true}, {0, 280, false}, {0, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " " << c.column);
    // The log collects messages over the whole test. Without this, the 280 column case would find
    // the message of the rejected case before it and fail.
    ClearLog();
    // The foreign element starts after `lines` line ends and `column` characters;
    // the reader's position is that after its start tag.
    const std::string text = std::string(static_cast<std::size_t>(c.lines), '\n') +
                             std::string(static_cast<std::size_t>(c.column), ' ') + "<Foreign/>";
    WriteFile("text.xml", text);
    CConvert81DlgParams params;
    params.InputPath = "text.xml";
    // Accepted or rejected, the parse gives 0 here, because neither text holds configuration data.
    // Only the log tells the two apart.
    EXPECT_EQ(CParse81ConfigurationData::Parse(params), 0);
    EXPECT_EQ(Log().find("is not a valid data file for an TWL81;contains unsupported XML tag <Foreign>") !=
                  std::string::npos,
              c.rejected)
        << Log();
  }
  CConvert83DlgParams params83;
  params83.XMLpath = "missing.xml";
  EXPECT_EQ(CParse83ConfigurationData::Parse(params83), 0);
  EXPECT_NE(Log().find("Failed to open file 'missing.xml' for reading."), std::string::npos);
}

// ------------------------------------------------------------------ uploads

TEST_F(Convert81Fixture, HexAndXmlconOfEveryVariantHoldTheRecorderMemory) {
  for (const char* deviceType : {"TWL81SM-RS232", "TWL81SMP-IDO-RS232", "TWL81SMP-ODO-RS232"}) {
    SCOPED_TRACE(deviceType);
    const std::string upload = Upload(deviceType, 300);
    ASSERT_FALSE(upload.empty());
    EXPECT_EQ(CConvert81::MakeHexAndXMLCON(upload.c_str(), 0), 1) << Log();
    // Both output files are written beside the upload under its name, so dropping the four
    // characters of ".xml" gives their common stem.
    const std::string base = upload.substr(0, upload.size() - 4);
    const std::string hex = ReadFile(base + ".hex");
    const auto configuration = RecorderConfiguration(deviceType);
    // The header, then one line of the stored bytes per sample.
    EXPECT_EQ(hex.rfind("* Tarnwell " + std::string(deviceType) + "  Data File:\r\n* FileName = " + base + ".hex\r\n" +
                            "* Software version PortalkV2 2.3.0\r\n* Temperature SN = 4711\r\n" +
                            "* Conductivity SN = 4712\r\n* System UpLoad Time = ",
                        0),
              0u)
        << hex.substr(0, 400);
    EXPECT_NE(hex.find("* sample interval = 10 seconds\r\n* <ApplicationData>\r\n"), std::string::npos);
    EXPECT_NE(hex.find("* <PressureInstalled>"), std::string::npos);
    // 7 is the length of "*END*" with its CR LF, so data starts at the first digit of the first
    // sample.
    const std::string data = hex.substr(hex.find("*END*\r\n") + 7);
    tw::instruments::CSimulatedCast cast(*configuration);
    std::string expected;
    // The simulated cast has a limited number of scans and repeats from the start when more
    // samples are asked for; the modulo follows it round.
    for (int i = 0; i < 300; ++i) expected += HexLine(cast.ScanBytes(i % cast.GetScanCount()));
    // Comparing the whole text also fixes the upper case digits, the CR LF after each sample and
    // that nothing follows the last one.
    EXPECT_EQ(data, expected);
    // The configuration the data conversion reads back.
    std::string why;
    std::unique_ptr<CCTD> read = Config2004::CCTDImportExport::ReadConFile((base + ".xmlcon").c_str(), why);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetScanBytes(), configuration->GetScanBytes());
    EXPECT_EQ(read->GetSensorCount(), configuration->GetSensorCount());
    // Sensors are compared by position, since their order decides which bytes of a scan belong to
    // which sensor.
    for (int s = 0; s < read->GetSensorCount(); ++s) {
      EXPECT_EQ(read->GetSensor(s)->GetSensorID(), configuration->GetSensor(s)->GetSensorID());
      EXPECT_STREQ(read->GetSensor(s)->GetSerialNum(), configuration->GetSensor(s)->GetSerialNum());
    }
  }
}

TEST_F(Convert81Fixture, CnvColumnsAreTheWaterTheRecorderSaw) {
  for (const char* deviceType : {"TWL81SM-RS232", "TWL81SMP-IDO-RS232", "TWL81SMP-ODO-RS232"}) {
    SCOPED_TRACE(deviceType);
    const std::string upload = Upload(deviceType, 200);
    ASSERT_FALSE(upload.empty());
    CConvert81DlgParams params = DialogParams(upload);
    // The parse has to come before the settings below, because it writes what it finds in the file
    // into params and could replace a latitude set earlier.
    ASSERT_EQ(CParse81ConfigurationData::Parse(params), 1);
    params.OutputDepth = params.OutputSalinity = params.OutputSoundVelocity = params.OutputDensity = 1;
    params.OutputDateTime = 1;
    params.TimeUnit = 1;
    params.Latitude = 30;
    EXPECT_EQ(Convert(params), 1) << Log();
    const SCnv cnv = ReadCnv(params.OutputPath);
    // Has to stop the test on a mismatch, as the rows are indexed up to 187 further down.
    ASSERT_EQ(cnv.rows.size(), 200u);
    const bool pressure = std::string(deviceType).find("SMP") != std::string::npos;
    const bool oxygen = std::string(deviceType).find("IDO") != std::string::npos;
    // Order matters: measured columns come first, then the derived ones, then time and flag. The
    // depth column is expected even from the recorder without a pressure sensor.
    std::vector<std::string> names = {"t090C", "c0S/m"};
    if (pressure) names.push_back("prSM");
    if (oxygen) names.push_back("ox0ML");
    for (const char* name : {"depSM", "sal00", "sv0C", "den0", "timeJ", "flag"}) names.push_back(name);
    EXPECT_EQ(cnv.names, names);
    EXPECT_NE(cnv.header.find("# nvalues = 200\r\n"), std::string::npos);
    EXPECT_NE(cnv.header.find(": Depth [salt water, m], lat = 30\r\n"), std::string::npos) << cnv.header;
    EXPECT_NE(cnv.header.find("# sensor 0 = Count 0  temperature, 4711, 05-Mar-24\r\n"), std::string::npos);
    tw::instruments::CSimulatedCast cast(*RecorderConfiguration(deviceType));
    // Steps of 17 check 12 rows, from 0 to 187, spread over the upload.
    for (int i = 0; i < 200; i += 17) {
      const tw::instruments::SWaterState water = cast.Water(i % cast.GetScanCount());
      SCOPED_TRACE(i);
      EXPECT_NEAR(cnv.rows[i][0], water.temperature90, 2e-3);
      EXPECT_NEAR(cnv.rows[i][1], water.conductivity, 2e-4);
      if (pressure) {
        EXPECT_NEAR(cnv.rows[i][2], water.pressure, 0.05);
      }
      // Column 3 is right only because the IDO type in the list also has pressure. An IDO recorder
      // without it would have its oxygen in column 2.
      if (oxygen) {
        EXPECT_NEAR(cnv.rows[i][3], water.oxygen, 0.01);
      }
      // The recorder's clock, read after the oxygen bytes of either sensor.
      const std::time_t moment = static_cast<std::time_t>(cast.Extras(i % cast.GetScanCount()).unixTime);
      std::tm parts{};
      gmtime_r(&moment, &parts);
      // tm_yday starts at 0 but Julian days at 1, so noon on 1 January is 1.5.
      const double julian = parts.tm_yday + 1 + (parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec) / 86400.0;
      // The time column stands just before flag, whatever sensors precede it. 1e-5 day is 0.864 s,
      // so a clock value wrong by one second fails.
      EXPECT_NEAR(cnv.rows[i][names.size() - 2], julian, 1e-5);
    }
  }
}

// The upload's frame around one block of `bytes`, its Data in 16-byte
// lines or, with `oneLine`, in a single line.
std::string WithBlock(const std::string& upload, const std::string& bytes, bool oneLine) {
  const std::string text = ReadFile(upload);
  std::string block = conversion_test::Block(0, bytes);
  if (oneLine) {
    // Only the text between the Data tags is joined; line ends elsewhere in the block stay. The
    // two offsets refer to the block as it was, so both are used before the assignment replaces
    // it.
    const std::size_t from = block.find("<Data>") + 6, to = block.find("</Data>");
    std::string digits = block.substr(from, to - from);
    std::erase(digits, '\r');
    std::erase(digits, '\n');
    block = block.substr(0, from) + digits + block.substr(to);
  }
  // The space after the tag name keeps this from matching <TWLDataUploadFile>. All blocks up to
  // the end of the raw data give way to the new one, while the configuration and status around
  // them stay.
  const std::size_t start = text.find("<TWLDataUpload ");
  const std::size_t end = text.find("</InstrumentRawData>");
  return text.substr(0, start) + block + text.substr(end);
}

TEST_F(Convert81Fixture, AMegabyteDataLineConvertsAsTheSameDataInShortLines) {
  const std::string upload = Upload("TWL81SM-RS232", 40);
  ASSERT_FALSE(upload.empty());
  // 52429 samples of 10 bytes: a Data text of more than 1 MB of digits.
  std::string memory;
  // 52429 samples make 1048580 digits, the first whole sample past 1048576. The largest product,
  // 524289 times 7919, still fits in 32 bits. The pattern repeats every 251 bytes, out of step
  // with the 10 byte samples, so lost or shifted bytes show.
  for (uint32_t i = 0; i < 52429u * 10u; ++i) memory.push_back(static_cast<char>(i * 7919u % 251u));
  std::vector<std::string> hexes;
  for (bool oneLine : {false, true}) {
    const std::string path = oneLine ? "long.xml" : "short.xml";
    WriteFile(path, WithBlock(upload, memory, oneLine));
    CConvert81DlgParams params = DialogParams(path);
    params.MakeHex = 1;
    params.MakeCnv = 0;
    EXPECT_EQ(Convert(params), 1) << Log();
    const std::string hex = ReadFile(params.HexPath);
    // The headers are left out because they differ between the two runs, for one in the file name.
    hexes.push_back(hex.substr(hex.find("*END*")));
  }
  // 7 for the *END* line, then 20 digits and CR LF for each sample.
  EXPECT_EQ(hexes[0].size(), 7 + 52429u * 22);
  EXPECT_EQ(hexes[0], hexes[1]);
}

TEST_F(Convert81Fixture, FailuresAreLoggedAndLeaveNoPartialOutput) {
  const std::string upload = Upload("TWL81SMP-IDO-RS232", 30);
  ASSERT_FALSE(upload.empty());
  // A full device: the .hex and then the .cnv.
  CConvert81DlgParams params = DialogParams(upload);
  params.MakeHex = 1;
  // On Linux this device opens normally but refuses each write as if the disk were full, which
  // reaches the write error path without filling a disk.
  params.HexPath = "/dev/full";
  EXPECT_EQ(Convert(params), 0);
  EXPECT_NE(Log().find("CConvert81::WriteHexFileHeader() - failed to write /dev/full."), std::string::npos) << Log();
  // Starts from fresh parameters, so the .hex is off again and the failure comes from the .cnv
  // alone.
  params = DialogParams(upload);
  params.OutputPath = "/dev/full";
  EXPECT_EQ(Convert(params), 0);
  EXPECT_NE(Log().find("Failed to open /dev/full for appending data."), std::string::npos) << Log();
  // A sample length the sensors do not give, and none at all.
  const std::string text = ReadFile(upload);
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"<SampleLength>18</SampleLength>", "<SampleLength>15</SampleLength>",
       "Error: SampleLength = 15, PressureInstalled = yes. Oxygen = 1. Convert81 cannot continue."},
      {"<PressureInstalled>yes</PressureInstalled>", "<PressureInstalled>no</PressureInstalled>",
       "Error: SampleLength = 18, PressureInstalled = no. Oxygen = 1. Convert81 cannot continue."},
      {"<SampleLength>18</SampleLength>", "<SampleLength>0</SampleLength>",
       "Failed to parse <SampleLength> in <MemorySummary> in <StatusData>"},
      {"<SampleInterval>10</SampleInterval>", "<SampleInterval>0.1</SampleInterval>",
       "its sample interval 0.1 s was refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string changed = text;
    // Stops here if the upload no longer holds the text to change; replace would otherwise throw
    // on npos.
    ASSERT_NE(changed.find(c.from), std::string::npos);
    changed.replace(changed.find(c.from), std::strlen(c.from), c.to);
    WriteFile("changed.xml", changed);
    CConvert81DlgParams p = DialogParams("changed.xml");
    // The .hex is asked for as well, so that its absence below shows the refusal came before any
    // file was left behind.
    p.MakeHex = p.MakeXmlcon = 1;
    ClearLog();
    EXPECT_EQ(Convert(p), 0);
    EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists("changed.cnv"));
    EXPECT_FALSE(fs::exists("changed.hex"));
  }
}

TEST_F(Convert81Fixture, TheDepthColumnGivesTheCheckValueOfTheCalculation) {
  // 10000 dbar at latitude 30 is 9712.653 m (UNESCO 1983).
  const std::string upload = Upload("TWL81SM-RS232", 5);
  ASSERT_FALSE(upload.empty());
  CConvert81DlgParams params = DialogParams(upload);
  ASSERT_EQ(CParse81ConfigurationData::Parse(params), 1);
  // This recorder has no pressure sensor. The inserted deployment pressure supplies a constant
  // prSM column, and depth is calculated from it.
  params.InsertDeploymentPressure = 1;
  params.DeploymentPressure = 10000;
  params.OutputDepth = 1;
  params.Latitude = 30;
  ASSERT_EQ(Convert(params), 1) << Log();
  const SCnv cnv = ReadCnv(params.OutputPath);
  ASSERT_EQ(cnv.names, (std::vector<std::string>{"t090C", "c0S/m", "prSM", "depSM", "flag"}));
  for (const std::vector<double>& row : cnv.rows) {
    EXPECT_EQ(row[2], 10000.0);
    // Half a unit of the third decimal, so the depth must agree to the millimetre.
    EXPECT_NEAR(row[3], 9712.653, 5e-4);
  }
}

TEST_F(Convert81Fixture, TheDispatcherConvertsAnUploadToHexAndXmlconOnTheCallersThread) {
  const std::string upload = Upload("TWL81SMP-ODO-RS232", 20, "dispatched.xml");
  ASSERT_FALSE(upload.empty());
  // The files are looked for right after the call with no wait, so the conversion must be finished
  // when it returns.
  EXPECT_EQ(CConvert::Convert(upload.c_str()), 1) << Log();
  EXPECT_TRUE(fs::exists(SandboxDir() / "dispatched.hex"));
  EXPECT_TRUE(fs::exists(SandboxDir() / "dispatched.xmlcon"));
  EXPECT_FALSE(fs::exists(SandboxDir() / "dispatched.cnv"));
}

}  // namespace
