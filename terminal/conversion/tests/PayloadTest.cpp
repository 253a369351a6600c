// The payload CTD converter and its oxygen hysteresis correction: the .cnv
// and .xmlcon of uploads the tests write, with and without oxygen, with the
// correction and an override of the coefficients, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/PayloadMemory.h"
#include "platform/testing/RunTestHelper.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/ConvertPayloadCTD.h"
#include "terminal/conversion/OxygenHysteresis.h"
#include "terminal/conversion/tests/TestFiles.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using conversion_test::Block;

// Sets just the values the hysteresis tests work with and leaves the other coefficients at their
// defaults. A test that needs another one, such as Soc, sets it afterwards.
COxTWL_F_Sensor OxygenSensor(double h1, double h2, double h3, double fOffset) {
  COxTWL_F_Sensor sensor;
  sensor.H1 = h1;
  sensor.H2 = h2;
  sensor.H3 = h3;
  sensor.FOffset = fOffset;
  return sensor;
}

// The filter works on x = frequency + FOffset, here 4000 - 800 = 3200. At pressure 1000, D = 1 -
// 0.033 * (exp(1000 / 5000) - 1) = 0.992694, so x drifts toward 3200 / D = 3223.552. Each
// one-second sample closes the part 1 - exp(-1 / 1450) = 0.000689 of the remaining gap of 23.552,
// about 0.01624, which gives the 4000.016237 and 4000.032463 expected below.
TEST(OxygenHysteresis, TheWorkedExampleFirstSampleAndIdentity) {
  COxTWL_F_Sensor sensor = OxygenSensor(-0.033, 5000, 1450, -800);
  COxygenHysteresis corrector;
  ASSERT_EQ(corrector.FinalConstruct(&sensor, 1.0), 1);
  sensor.H1 = 0;  // a later change of the caller's sensor does not reach the corrector
  // The first sample has no predecessor and passes unchanged. It also starts the state the next
  // two calls build on, so the order of these calls matters.
  EXPECT_DOUBLE_EQ(corrector.doHysteresis(0, 4000), 4000);
  EXPECT_NEAR(corrector.doHysteresis(1000, 4000), 4000.016237, 5e-7);
  EXPECT_NEAR(corrector.doHysteresis(1000, 4000), 4000.032463, 5e-7);

  // H1 = 0 gives D = 1: every sample comes back as it went in.
  COxygenHysteresis identity;
  // This is the same sensor as above, whose H1 has been set to 0 in the meantime.
  ASSERT_EQ(identity.FinalConstruct(&sensor, 1.0), 1);
  for (double f : {4000.0, 4100.5, 3999.25, 4200.0}) EXPECT_NEAR(identity.doHysteresis(1500, f), f, 1e-9);
}

TEST(OxygenHysteresis, ConstantInputMovesTowardItsEquilibriumByTheFactorC) {
  // H3 is 10 and not 1450, so that with an interval of 2 each sample shrinks the gap by the
  // clearly visible factor exp(-0.2) = 0.8187.
  const COxTWL_F_Sensor sensor = OxygenSensor(-0.033, 5000, 10, -800);
  COxygenHysteresis corrector;
  ASSERT_EQ(corrector.FinalConstruct(&sensor, 2.0), 1);
  const double p = 2000, x = 4000 - 800;
  const double d = 1 - 0.033 * (std::exp(p / 5000) - 1), c = std::exp(-2.0 / 10);
  // The signed gap between the first output, which equals the input, and the equilibrium x / d.
  // With d = 0.98377 that is 3200 - 3252.79 = -52.79, so the output rises from below, and after
  // one step the gap is -43.22.
  double distance = x - x / d;
  // The first call only starts the filter and its output is the input, so the loop counts its
  // steps from the second sample.
  corrector.doHysteresis(p, 4000);
  for (int i = 0; i < 5; ++i) {
    distance *= c;
    // Taking off 800 brings the output back to the offset scale in which x and the equilibrium are
    // given.
    EXPECT_NEAR(corrector.doHysteresis(p, 4000) - 800 - x / d, distance, 1e-9);
  }
}

// Builds complete uploads as text, converts them and takes the outputs apart. Every part of an
// upload a test wants to vary is a parameter: the data blocks, the oxygen sensor, the cast header,
// the sample interval and H2. The helpers share fixed file names in the sandbox, so a later
// conversion in the same test replaces the files of an earlier one.
class PayloadConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
    logPath = (tw::testing::SandboxDir() / "convert.log").string();
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1));
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }

  // One sample in the instrument's units. `oxygen` is the raw 24-bit count, 256 for each hertz:
  // 4000 * 256 stands for 4000 Hz.
  struct SSample {
    float t, c, p;
    uint32_t oxygen;
  };
  // Lays samples out as the instrument's memory does: 12 bytes each, or 15 with oxygen. The three
  // floats have their lowest byte first, the oxygen count its highest.
  static std::string SampleBytes(const std::vector<SSample>& samples, bool oxygen) {
    std::string bytes;
    for (const SSample& s : samples) {
      for (float v : {s.t, s.c, s.p}) {
        uint32_t bits;
        // Copying the bytes is the defined way to get at a float's bit pattern. The shifts then
        // give the same order on every machine.
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(bits >> (8 * i));
      }
      if (oxygen)
        for (int shift : {16, 8, 0}) bytes += static_cast<char>(s.oxygen >> shift);
    }
    return bytes;
  }
  // Some names occur twice with a different spelling and value: POFFSET 0.5 and poffset 9, FOffset
  // -800 and FOFFSET -1, Tau20 1.5 and TAU20 7. A lookup that ignores case would be open to the
  // wrong one, and the tests check which value arrives. H2 is a text so that a test can put in an
  // unusable value.
  static std::string Calibrations(bool oxygen, const std::string& h2 = "5000") {
    std::string text =
        "<CalibrationCoefficients>\r\n"
        "<Calibration format='TEMP1' id='Temperature'><SerialNum>0101</SerialNum><CalDate>01-Feb-26</CalDate>"
        "<A0>1.1e-3</A0><A1>2.5e-4</A1><A2>-1.0e-6</A2><A3>1.5e-7</A3></Calibration>\r\n"
        "<Calibration format='WBCOND0' id='Conductivity'><SerialNum>0102</SerialNum><CalDate>02-Feb-26</CalDate>"
        "<G>-0.99</G><H>0.15</H><I>-2.5e-4</I><J>3.1e-5</J><TCOR>3.25e-6</TCOR><PCOR>-9.57e-8</PCOR>"
        "<WBOTC>1.2e-5</WBOTC></Calibration>\r\n"
        "<Calibration format='STRAIN0' id='Pressure'><SerialNum>0103</SerialNum><CalDate>03-Feb-26</CalDate>"
        "<PA0>0.1</PA0><PA1>0.02</PA1><PA2>1e-9</PA2><PTEMPA0>-60</PTEMPA0><PTEMPA1>50</PTEMPA1>"
        "<PTEMPA2>-0.2</PTEMPA2><PTCA0>524000</PTCA0><PTCA1>2.5</PTCA1><PTCA2>-0.1</PTCA2>"
        "<PTCB0>25</PTCB0><PTCB1>0.0001</PTCB1><PTCB2>0</PTCB2><POFFSET>0.5</POFFSET><PRANGE>1000</PRANGE>"
        "<poffset>9</poffset></Calibration>\r\n";
    // The oxygen entry repeats the H1, H3 and FOffset of the worked example and, unless told
    // otherwise, its H2 of 5000. The numbers computed there can thus be expected from a whole
    // conversion.
    if (oxygen)
      text +=
          "<Calibration format='TWL85F0' id='Oxygen'><SerialNum>0104</SerialNum><CalDate>04-Feb-26</CalDate>"
          "<SOC>2.5e-4</SOC><FOffset>-800</FOffset><FOFFSET>-1</FOFFSET><A>-3.1e-3</A><B>1.5e-4</B><C>-2.2e-6</C>"
          "<D1>1.9e-4</D1><D2>-5.0e-2</D2><E>0.036</E><Tau20>1.5</Tau20><TAU20>7</TAU20><H1>-0.033</H1><H2>" +
          h2 + "</H2><H3>1450</H3></Calibration>\r\n";
    return text + "</CalibrationCoefficients>\r\n";
  }
  // An empty castLine leaves out the whole headers element, and the .cnv then has no start time.
  // `blocks` must hold samples of the layout that `oxygen` announces, because the converter reads
  // 12 or 15 bytes for each.
  static std::string Upload(const std::string& blocks, bool oxygen, const std::string& castLine = "",
                            const std::string& interval = "4", const std::string& h2 = "5000") {
    return "<?xml version=\"1.0\"?>\r\n<!-- PortalkV2 -->\r\n<TWLDataUploadFile>\r\n<ApplicationData>\r\n"
           "<Portalk232>\r\n<SoftwareVersion>2.3.0</SoftwareVersion>\r\n</Portalk232>\r\n</ApplicationData>\r\n"
           "<InstrumentState>\r\n<HardwareData DeviceType='TWL Glider Payload CTD' SerialNumber='0100'>"
           "<InternalSensors/></HardwareData>\r\n"
           "<StatusData DeviceType='TWL Glider Payload CTD'><DateTime>2026-03-07T10:11:12</DateTime></StatusData>\r\n"
           "<ConfigurationData DeviceType='TWL Glider Payload CTD'><SampleInterval>" +
           interval + "</SampleInterval></ConfigurationData>\r\n" + Calibrations(oxygen, h2) +
           "</InstrumentState>\r\n" + (castLine.empty() ? "" : "<headers>\r\n" + castLine + "\r\n</headers>\r\n") +
           "<InstrumentRawData>\r\n" + blocks + "</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n";
  }
  // Converts `upload`; 1 on success. The outputs are run.cnv and run.xmlcon.
  int Convert(const std::string& upload, bool hysteresis = false, const COxTWL_F_Sensor* override = nullptr) {
    // The upload is always run.xml and the outputs keep their names too, so a file left by an
    // earlier call would look like a result of this one. Tests that check for a missing output
    // remove it first.
    const std::string input = tw::testing::WriteFile(tw::testing::SandboxDir() / "run.xml", upload).string();
    CConvertPayloadCTD converter;
    converter.SetInputPath(input.c_str());
    converter.SetOutputPath(Path("run.cnv").c_str());
    converter.SetCON_Path(Path("run.xmlcon").c_str());
    converter.SetDoHysteresisCorrection(hysteresis);
    // Null means that the coefficients come from the upload itself.
    converter.SetOverrideOxygenSensor(override);
    return converter.ParseAndConvert();
  }
  // Splits at CR LF, which ends the lines of the .cnv. A last piece without that ending is
  // dropped, so a line cut short shows up as a missing one.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) break;
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  // The text must contain the *END* line, after which the data start. The 7 is the length of that
  // line with its CR LF. A field that is not a number ends its row early, which the checks of the
  // row sizes then show.
  static std::vector<std::vector<double>> DataRows(const std::string& cnv) {
    std::vector<std::vector<double>> rows;
    const std::size_t end = cnv.find("*END*\r\n");
    for (const std::string& line : Lines(cnv.substr(end + 7))) {
      std::istringstream fields(line);
      std::vector<double> row;
      for (double v; fields >> v;) row.push_back(v);
      rows.push_back(row);
    }
    return rows;
  }
  static std::string HeaderLine(const std::string& cnv, const std::string& start) {
    for (const std::string& line : Lines(cnv))
      if (line.compare(0, start.size(), start) == 0) return line;
    return "<none>";
  }

  std::string logPath;
};

TEST_F(PayloadConversion, WithoutOxygenFourColumnsOfTheInstrumentsValues) {
  const std::vector<SSample> samples = {{12.3456f, 3.5f, 10.25f, 0}, {11.5f, 3.4f, 20.5f, 0}, {-1.5f, 0.0f, 0.0f, 0}};
  // A second block, and an incomplete last sample that is dropped.
  const std::string bytes = SampleBytes(samples, false);
  // Three samples make 36 bytes. The first block ends at byte 20, eight bytes into the second
  // sample, so the converter has to join the blocks before it cuts samples. The second block
  // brings 16 more and two stray bytes.
  const std::string blocks = Block(0, bytes.substr(0, 20)) + Block(20, bytes.substr(20) + "\x01\x02");
  // The correction is asked for although the upload has no oxygen sensor: the conversion still
  // succeeds, and the header has no line about it.
  ASSERT_EQ(Convert(Upload(blocks, false, "cast   3 07 Mar 2026 09:00:01 samples 1 to 3"), true), 1) << Log();
  const std::string cnv = tw::testing::ReadFile(Path("run.cnv"));
  const std::vector<std::string> lines = Lines(cnv);
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "* Tarnwell TWL Glider Payload CTD  Data File:");
  EXPECT_EQ(lines[1], "* FileName = " + Path("run.cnv"));
  EXPECT_EQ(lines[2], "* Software version 2.3.0");
  EXPECT_EQ(lines[3], "* Temperature SN = 0101");
  EXPECT_EQ(lines[4], "* Conductivity SN = 0102");
  EXPECT_EQ(lines[5], "* System UpLoad Time = Mar 07 2026 10:11:12");
  EXPECT_EQ(lines[6], "* <ApplicationData>");
  EXPECT_EQ(HeaderLine(cnv, "# nquan"), "# nquan = 4");
  // The text "# nvalues = 3" has 13 characters and the line is filled with blanks to 50. The span
  // lines have the same fixed width.
  EXPECT_EQ(HeaderLine(cnv, "# nvalues"), "# nvalues = 3" + std::string(50 - 13, ' '));
  EXPECT_EQ(HeaderLine(cnv, "# interval"), "# interval = seconds: 4");
  // The start comes from the cast header, 09:00:01, and not from the upload's status time of
  // 10:11:12, which appears as the upload time above.
  EXPECT_EQ(HeaderLine(cnv, "# start_time"), "# start_time = Mar 07 2026 09:00:01");
  EXPECT_EQ(HeaderLine(cnv, "# sensor 2"), "# sensor 2 = Frequency  2  pressure, 0103, 03-Feb-26");
  EXPECT_EQ(HeaderLine(cnv, "# sensor 3"), "<none>");
  // Three measured columns are numbered 0 to 2, so the flag column takes number 3 and the total is
  // four.
  EXPECT_EQ(HeaderLine(cnv, "# name 3"), "# name 3 = flag:  0.000e+00");
  EXPECT_EQ(HeaderLine(cnv, "# unitize_ox"), "<none>");
  EXPECT_EQ(HeaderLine(cnv, "# unitize_in"), "# unitize_in = " + Path("run.xml"));
  EXPECT_EQ(HeaderLine(cnv, "# span 3").size(), 50u);
  const auto rows = DataRows(cnv);
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 4u);
    EXPECT_NEAR(rows[i][0], samples[i].t, 1e-4);
    EXPECT_NEAR(rows[i][1], samples[i].c, 1e-5);
    EXPECT_NEAR(rows[i][2], samples[i].p, 1e-3);
    EXPECT_EQ(rows[i][3], 0);
  }
  EXPECT_NE(cnv.find("*END*\r\n"), std::string::npos);

  // The .xmlcon read back holds what the upload said of the instrument.
  std::string why;
  // Reading the file back through the configuration library checks its content without tying the
  // test to its layout.
  auto configuration = Config2004::CCTDImportExport::ReadConFileXML(Path("run.xmlcon").c_str(), why);
  ASSERT_TRUE(configuration) << why;
  auto* payload = dynamic_cast<CPayloadCTD*>(configuration.get());
  // The type of the object shows that the file names the payload instrument and not just any CTD.
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->GetSampleInterval(), 4);
  ASSERT_EQ(payload->GetSensorCount(), 3);
  auto* conductivity = dynamic_cast<CConductivitySensor*>(payload->GetSensor(1));
  ASSERT_NE(conductivity, nullptr);
  EXPECT_DOUBLE_EQ(conductivity->WBOTC, 1.2e-5);
  auto* pressure = dynamic_cast<CPressureStrainGaugeTC_Sensor*>(payload->GetSensor(2));
  ASSERT_NE(pressure, nullptr);
  EXPECT_DOUBLE_EQ(pressure->POFFSET, 0.5);  // poffset is not the coefficient
  EXPECT_STREQ(pressure->GetCalDate(), "03-Feb-26");
}

TEST_F(PayloadConversion, OxygenColumnRawOrCorrectedAndTheHeaderSaysWhich) {
  // The raw count is the same in all three samples and only the pressure changes, so each
  // difference in the oxygen column comes from the correction.
  const std::vector<SSample> samples = {{10, 3, 0, 4000 * 256}, {10, 3, 1000, 4000 * 256}, {10, 3, 1000, 4000 * 256}};
  const std::string blocks = Block(0, SampleBytes(samples, true));
  // The interval is 1 second as in the worked example. With pressures 0, 1000, 1000 the corrected
  // run below must give the same three values.
  ASSERT_EQ(Convert(Upload(blocks, true, "", "1"), false), 1) << Log();
  std::string cnv = tw::testing::ReadFile(Path("run.cnv"));
  EXPECT_EQ(HeaderLine(cnv, "# nquan"), "# nquan = 5");
  EXPECT_EQ(HeaderLine(cnv, "# sensor 3"), "# sensor 3 = Extrnl Frequency  3  Oxygen, TWL, primary, 0104, 04-Feb-26");
  EXPECT_EQ(HeaderLine(cnv, "# unitize_ox_hysteresis_correction"), "# unitize_ox_hysteresis_correction = no");
  EXPECT_EQ(HeaderLine(cnv, "# start_time"), "<none>");
  // at() throws on a row without an oxygen column, where [] would read past its end.
  for (const auto& row : DataRows(cnv)) EXPECT_NEAR(row.at(3), 4000, 1e-3);

  ASSERT_EQ(Convert(Upload(blocks, true, "", "1"), true), 1) << Log();
  cnv = tw::testing::ReadFile(Path("run.cnv"));
  EXPECT_EQ(HeaderLine(cnv, "# unitize_ox_hysteresis_correction"), "# unitize_ox_hysteresis_correction = yes");
  const auto rows = DataRows(cnv);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows[0][3], 4000, 1e-3);
  // The shift of 0.016 is well above the tolerance of 0.001, so an uncorrected value could not
  // pass here.
  EXPECT_NEAR(rows[1][3], 4000.016237, 1e-3);
  EXPECT_NEAR(rows[2][3], 4000.032463, 1e-3);
  EXPECT_GT(rows[2][3], rows[1][3]);

  // H2 = 0 cannot drive the filter: refused, logged, and the raw value kept.
  ASSERT_EQ(Convert(Upload(blocks, true, "", "1", "0"), true), 1) << Log();
  cnv = tw::testing::ReadFile(Path("run.cnv"));
  EXPECT_EQ(HeaderLine(cnv, "# unitize_ox_hysteresis_correction"), "# unitize_ox_hysteresis_correction = no");
  for (const auto& row : DataRows(cnv)) EXPECT_NEAR(row.at(3), 4000, 1e-3);
  EXPECT_NE(Log().find("Oxygen hysteresis correction not applied"), std::string::npos);
}

TEST_F(PayloadConversion, AnOverrideThatDiffersIsWrittenIntoTheHeaderAndTheXmlcon) {
  const std::string upload = Upload(Block(0, SampleBytes({{10, 3, 5, 4000 * 256}}, true)), true);
  // The coefficients are read from a file on disk, so the upload is written here first. The caller
  // owns the sensor it gets back.
  std::unique_ptr<COxTWL_F_Sensor> fromFile(CConvertPayloadCTD::ParseOxygenCoefficients(
      tw::testing::WriteFile(tw::testing::SandboxDir() / "run.xml", upload).c_str()));
  ASSERT_NE(fromFile, nullptr);
  EXPECT_DOUBLE_EQ(fromFile->FOffset, -800);  // FOFFSET is not the payload's name
  EXPECT_DOUBLE_EQ(fromFile->Tau20, 1.5);
  EXPECT_STREQ(fromFile->GetSerialNum(), "0104");

  // An override equal to the upload's own coefficients is no change, so the header must look as it
  // would without one.
  ASSERT_EQ(Convert(upload, false, fromFile.get()), 1) << Log();
  std::string cnv = tw::testing::ReadFile(Path("run.cnv"));
  const std::size_t blockStart = cnv.find("# sensor 3");
  const std::size_t blockEnd = cnv.find("# unitize_date");
  // Only the part from the oxygen sensor's line to the date is searched, because an override would
  // put its XML there as header lines that begin with "# <".
  EXPECT_EQ(cnv.substr(blockStart, blockEnd - blockStart).find("\r\n# <"), std::string::npos);

  // A copy with one coefficient changed is enough to count as a different override.
  COxTWL_F_Sensor changed = *fromFile;
  changed.Soc = 0.5;
  ASSERT_EQ(Convert(upload, false, &changed), 1) << Log();
  cnv = tw::testing::ReadFile(Path("run.cnv"));
  const std::string header = cnv.substr(0, cnv.find("# unitize_date"));
  EXPECT_NE(header.find("\r\n# <"), std::string::npos);
  std::string why;
  auto configuration = Config2004::CCTDImportExport::ReadConFileXML(Path("run.xmlcon").c_str(), why);
  ASSERT_TRUE(configuration) << why;
  // The sensors are numbered temperature, conductivity, pressure and oxygen, so the oxygen is at
  // 3. It must carry the override's Soc and not the 2.5e-4 of the upload.
  auto* oxygen = dynamic_cast<COxTWL_F_Sensor*>(configuration->GetSensor(3));
  ASSERT_NE(oxygen, nullptr);
  EXPECT_DOUBLE_EQ(oxygen->Soc, 0.5);
}

// The override block goes through a file in the terminals' temporary folder:
// a folder emptied away since the last conversion is made again, and one
// that cannot be had fails the conversion instead of leaving the block out.
TEST_F(PayloadConversion, TheOverrideIsWrittenWhetherOrNotTheTemporaryFolderWasThereOrTheConversionFails) {
  const std::string upload = Upload(Block(0, SampleBytes({{10, 3, 5, 4000 * 256}}, true)), true);
  COxTWL_F_Sensor changed = OxygenSensor(-0.033, 5000, 1450, -800);
  changed.Soc = 0.5;
  // Tells whether the header of the current run.cnv has the XML block of the override sensor. The
  // search stops at the date line so that later text cannot match.
  auto overrideBlock = [&] {
    const std::string cnv = tw::testing::ReadFile(Path("run.cnv"));
    return cnv.substr(0, cnv.find("# unitize_date")).find("\r\n# <Sensor ") != std::string::npos;
  };
  // This first conversion shows the usual case before the folder is taken away.
  ASSERT_EQ(Convert(upload, false, &changed), 1) << Log();
  EXPECT_TRUE(overrideBlock());
  const char* folder = GetTempFolder();
  ASSERT_NE(folder, nullptr);
  std::filesystem::remove_all(folder);
  // The old output would also contain the block, so it is removed to make sure the next check sees
  // a new file.
  std::remove(Path("run.cnv").c_str());
  ASSERT_EQ(Convert(upload, false, &changed), 1) << Log();
  EXPECT_TRUE(overrideBlock()) << "the folder was made again";
  // The system's temporary folder gone: no file for the block, no conversion.
  ::setenv("TMP", Path("gone").c_str(), 1);
  std::remove(Path("run.cnv").c_str());
  // The same upload and override succeeded twice above, so the failure can come only from the
  // temporary folder.
  EXPECT_EQ(Convert(upload, false, &changed), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("run.cnv")));
  EXPECT_NE(Log().find("no temporary file for the override oxygen coefficients"), std::string::npos) << Log();
}

TEST_F(PayloadConversion, FailuresLeaveNoOutputAndSayWhy) {
  // One sound sample without oxygen, so that each case below fails for the one thing that was
  // altered in it.
  const std::string blocks = Block(0, SampleBytes({{10, 3, 5, 0}}, false));
  // Each case pairs an upload with the text its refusal must leave in the log. The first differs
  // from a good cast line only in the month, written out as March where Mar is expected. The
  // second has an interval of zero, and the third lacks the outer element.
  struct SCase {
    std::string upload;
    const char* logged;
  } cases[] = {
      {Upload(blocks, false, "cast 1 07 March 2026 09:00:01"), "Failed to parse start time from cast header: 'cast 1 07 March 2026 09:00:01'."},
      {Upload(blocks, false, "", "0"), "SampleInterval = 0 is out of range."},
      {"<Other/>", "Opening tag <TWLDataUploadFile> not found"},
      // A block whose CRC does not fit its data is never decoded.
      {Upload("<TWLDataUpload startAddr='0'><Type>0</Type><Bytes>12</Bytes><Data>000000000000000000000000</Data>"
              "<DataCRC>00000000</DataCRC></TWLDataUpload>\r\n",
              false),
       "Cannot convert file"},
  };
  for (const SCase& c : cases) {
    // The cases share their output names, so the files are removed before each run and a .cnv
    // found afterwards can only be its own.
    std::remove(Path("run.cnv").c_str());
    std::remove(Path("run.xmlcon").c_str());
    EXPECT_EQ(Convert(c.upload), 0) << c.logged;
    // The log grows over all cases. Since each case waits for a different text, a message of an
    // earlier one cannot satisfy a later check.
    EXPECT_NE(Log().find(c.logged), std::string::npos) << c.logged;
    EXPECT_FALSE(std::filesystem::exists(Path("run.cnv"))) << c.logged;
  }
  // A configuration file that cannot be written fails the conversion.
  const std::string input = tw::testing::WriteFile(tw::testing::SandboxDir() / "run.xml", Upload(blocks, false)).string();
  CConvertPayloadCTD converter;
  converter.SetInputPath(input.c_str());
  converter.SetOutputPath(Path("run.cnv").c_str());
  // The folder "missing" is never created, so the .xmlcon cannot be opened for writing. The .cnv
  // must then be absent too, since a data file without its configuration would look like a
  // finished conversion.
  converter.SetCON_Path(Path("missing/run.xmlcon").c_str());
  EXPECT_EQ(converter.ParseAndConvert(), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("run.cnv")));
}

}  // namespace

namespace {
TEST_F(PayloadConversion, AnEmptyDataBlockGivesNoValuesAndTheUntouchedSpans) {
  // Three bytes: not one whole sample.
  ASSERT_EQ(Convert(Upload(Block(0, "\x01\x02\x03"), false)), 1) << Log();
  const std::string cnv = tw::testing::ReadFile(Path("run.cnv"));
  // Zero samples are a valid result and not a failure. Both header lines are filled to 50
  // characters: 13 + 37 for the count and 34 + 16 for the span, whose smallest value still stands
  // at the largest float and whose largest at its negative.
  EXPECT_EQ(HeaderLine(cnv, "# nvalues"), "# nvalues = 0" + std::string(37, ' '));
  // The calculation library writes the unchanged extremes in its fixed widths.
  EXPECT_EQ(HeaderLine(cnv, "# span 0"), "# span 0 =  3.4028e+38, -3.403e+38" + std::string(16, ' '));
  EXPECT_TRUE(DataRows(cnv).empty());
}
}  // namespace

namespace {

// The whole road: the simulated instrument's memory over a pseudo-terminal
// into a data file, and that file converted.
TEST_F(PayloadConversion, AnUploadOfTheSimulatedInstrument) {
  const std::string upload = Path("glider.xml");
  // The helper runs as a program of its own and leaves just the data file, so its exit code of 0
  // is the condition for all that follows.
  ASSERT_EQ(tw::testing::RunTestHelper("UploadFromSimulator",
                                       {"--type", "TWL Glider Payload CTD", "--samples", "40", "--out", upload}),
            0);

  CConvertPayloadCTD converter;
  converter.SetInputPath(upload.c_str());
  converter.SetOutputPath(Path("glider.cnv").c_str());
  converter.SetCON_Path(Path("glider.xmlcon").c_str());
  ASSERT_EQ(converter.ParseAndConvert(), 1) << Log();
  const auto rows = DataRows(tw::testing::ReadFile(Path("glider.cnv")));
  // Every sample that was asked for must arrive. The size is asserted because the loop below
  // indexes the rows without a check.
  ASSERT_EQ(rows.size(), 40u);
  // The instrument's own samples (the upload tool's instrument: 3 casts, seed 1).
  const tw::instruments::CPayloadMemoryImage memory(40, 3, false, 1);
  for (uint32_t i = 0; i < 40; ++i) {
    // The expected memory is computed again from the same parameters. A changed default in the
    // upload tool would therefore show up here as wrong values.
    const tw::instruments::SPayloadSample s = memory.Sample(i);
    EXPECT_NEAR(rows[i][0], s.temperature, 1e-4) << i;
    EXPECT_NEAR(rows[i][1], s.conductivity, 1e-5) << i;
    EXPECT_NEAR(rows[i][2], s.pressure, 1e-3) << i;
  }
  // The .xmlcon holds the instrument's calibration.
  std::unique_ptr<CCTD> instrument(CreateCTDObject(CTD_PAYLOAD));
  // The expected coefficients come from the same function that supplies the instrument library's
  // typical calibration, so no numbers are repeated here.
  tw::instruments::FillTypicalCalibration(*instrument);
  std::string why;
  auto written = Config2004::CCTDImportExport::ReadConFileXML(Path("glider.xmlcon").c_str(), why);
  ASSERT_TRUE(written) << why;
  const auto* t0 = dynamic_cast<const CTemperatureSensor*>(instrument->GetSensor(0));
  const auto* t1 = dynamic_cast<const CTemperatureSensor*>(written->GetSensor(0));
  // A cast gives null when the sensor at that place is of another type, so this also checks that
  // temperature comes first in both configurations. Without it the next line would read through a
  // null pointer.
  ASSERT_TRUE(t0 && t1);
  // The comparison is exact: the coefficients go through text twice, in the upload and in the
  // .xmlcon, and must lose no digits on the way.
  EXPECT_EQ(std::vector<double>({t1->A0, t1->A1, t1->A2, t1->A3}), std::vector<double>({t0->A0, t0->A1, t0->A2, t0->A3}));
  const auto* c0 = dynamic_cast<const CConductivitySensor*>(instrument->GetSensor(1));
  const auto* c1 = dynamic_cast<const CConductivitySensor*>(written->GetSensor(1));
  ASSERT_TRUE(c0 && c1);
  EXPECT_EQ(std::vector<double>({c1->G, c1->H, c1->I, c1->J, c1->PCOR, c1->TCOR, c1->WBOTC}),
            std::vector<double>({c0->G, c0->H, c0->I, c0->J, c0->PCOR, c0->TCOR, c0->WBOTC}));
  const auto* p0 = dynamic_cast<const CPressureStrainGaugeTC_Sensor*>(instrument->GetSensor(2));
  const auto* p1 = dynamic_cast<const CPressureStrainGaugeTC_Sensor*>(written->GetSensor(2));
  // The pressure must come back as the temperature-compensated strain gauge type, since that type
  // holds the PA and PTCB coefficients compared next.
  ASSERT_TRUE(p0 && p1);
  EXPECT_EQ(p1->PA0, p0->PA0);
  EXPECT_EQ(p1->PTCB2, p0->PTCB2);
  EXPECT_EQ(p1->POFFSET, p0->POFFSET);
  EXPECT_STREQ(p1->GetSerialNum(), p0->GetSerialNum());
}

}  // namespace
