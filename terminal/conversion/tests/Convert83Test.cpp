// The TWL 83plus converter on uploads of the simulated recorders, with and
// without the pressure sensor, made over a pseudo-terminal: the .cnv and the
// .asc against the water the recorder saw, their headers, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/instruments/SimulatedCast.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert83.h"
#include "terminal/conversion/ParseConfigurationData.h"
#include "terminal/conversion/RecorderEquations.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "terminal/conversion/tests/TestFiles.h"

namespace {

using namespace TWTerminal;
namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

class Convert83 : public convert81test::Convert81Fixture {
 protected:
  // Takes nothing from the settings or the upload. A test that depends on PressureInstalled has to
  // parse the configuration first or set the field itself.
  static CConvert83DlgParams Params(const std::string& upload) {
    CConvert83DlgParams params;
    params.XMLpath = upload;
    const std::string base = upload.substr(0, upload.rfind('.'));
    params.CNVpath = base + ".cnv";
    params.ASCpath = base + ".asc";
    return params;
  }
  // A new converter for each run, so no state carries over from one conversion to the next. The
  // paths reach it through params alone.
  static int Run(const CConvert83DlgParams& params) {
    CConvert83 converter(params);
    return converter.ParseAndConvert();
  }
};

TEST_F(Convert83, CnvAndAscHoldTheWaterOfTheRecorder) {
  for (const char* deviceType : {"TWL83plus", "TWL83plusIM"}) {
    SCOPED_TRACE(deviceType);
    const bool pressure = std::string(deviceType) == "TWL83plus";
    const std::string upload = Upload(deviceType, 120);
    ASSERT_FALSE(upload.empty());
    CConvert83DlgParams params = Params(upload);
    // Fills in PressureInstalled from the upload, which decides the columns and the sample length
    // that Run expects.
    ASSERT_EQ(CParse83ConfigurationData::Parse(params), 1);
    EXPECT_EQ(params.PressureInstalled, pressure ? 1 : 0);
    ASSERT_EQ(Run(params), 1) << Log();
    const SCnv cnv = ReadCnv(params.CNVpath);
    ASSERT_EQ(cnv.rows.size(), 120u);
    EXPECT_EQ(cnv.names, pressure ? std::vector<std::string>({"t090C", "prSM", "timeJ", "flag"})
                                  : std::vector<std::string>({"t090C", "timeJ", "flag"}));
    // rfind with position 0 matches only at the very start, so this fixes the opening lines and
    // their order. nquan counts flag too: temperature, pressure, time and flag make 4. The 120 is
    // followed by 26 spaces, a field of 29 characters.
    EXPECT_EQ(cnv.header.rfind("* Tarnwell " + std::string(deviceType) + " Data File:\r\n* SerialNumber: 01694711\r\n"
                               "* FirmwareVersion: 2.3.1\r\n* PressureInstalled: " + (pressure ? "yes" : "no") +
                               "\r\n# nquan = " + (pressure ? "4" : "3") + "\r\n# nvalues = 120" +
                               std::string(26, ' ') + "\r\n# units = specified\r\n",
                           0),
              0u)
        << cnv.header;
    const std::string asc = ReadFile(params.ASCpath);
    EXPECT_EQ(asc.rfind("* Tarnwell " + std::string(deviceType) + " Data File:\r\n* Converted from '" + upload +
                            "'\r\n* Software Version 2.3.0, PortalkV2\r\n",
                        0),
              0u);
    // 27 is the length of the searched text, 23 characters and two CR LF, so the data begins with
    // the first sample.
    const std::string ascData = asc.substr(asc.find("start sample number = 0\r\n\r\n") + 27);
    tw::instruments::CSimulatedCast cast(*RecorderConfiguration(deviceType));
    std::size_t line = 0;
    for (int i = 0; i < 120; ++i) {
      const tw::instruments::SWaterState water = cast.Water(i % cast.GetScanCount());
      EXPECT_NEAR(cnv.rows[i][0], water.temperature90, 2e-3) << i;
      if (pressure) {
        EXPECT_NEAR(cnv.rows[i][1], water.pressure, 0.05) << i;
      }
      const std::size_t end = ascData.find("\r\n", line);
      // Walks the .asc one line at a time, in step with the .cnv rows; the 2 added below skips the
      // CR LF.
      const std::string ascLine = ascData.substr(line, end - line);
      line = end + 2;
      // atof stops at the first character that cannot belong to a number, so it reads just the
      // leading temperature.
      EXPECT_NEAR(std::atof(ascLine.c_str()), water.temperature90, 2e-3) << ascLine;
      if (i == 0) {
        // The pressure field accounts for the 10 characters between the two lengths.
        EXPECT_EQ(ascLine.size(), pressure ? 41u : 31u) << ascLine;
      }
    }
  }
}

TEST_F(Convert83, DepthColumnAscOnlyAndAnUploadWithoutSamples) {
  const std::string upload = Upload("TWL83plus", 30);
  ASSERT_FALSE(upload.empty());
  CConvert83DlgParams params = Params(upload);
  // Set by hand because this test does not parse the configuration before the run.
  params.PressureInstalled = 1;
  params.OutputDepth = 1;
  params.MakeASCfile = 0;
  ASSERT_EQ(Run(params), 1) << Log();
  const SCnv cnv = ReadCnv(params.CNVpath);
  // Depth takes the place of the pressure column instead of joining it: prSM is absent although
  // the recorder has the sensor.
  EXPECT_EQ(cnv.names, std::vector<std::string>({"t090C", "depSM", "timeJ", "flag"}));
  EXPECT_NE(cnv.header.find(": Depth [salt water, m], lat = 0\r\n"), std::string::npos) << cnv.header;
  // Has to be checked before ConvertToASC, which writes to this same path.
  EXPECT_FALSE(fs::exists(params.ASCpath));
  EXPECT_EQ(CConvert83::ConvertToASC(upload.c_str()), 1) << Log();
  EXPECT_TRUE(fs::exists(params.ASCpath));
  // Less than one sample: a failure, and neither file.
  std::string text = ReadFile(upload);
  const std::size_t from = text.find("<TWLDataUpload "), to = text.find("</InstrumentRawData>");
  // Five bytes are less than one 12 byte sample, so the block is well formed but holds nothing to
  // convert.
  WriteFile("empty.xml", text.substr(0, from) + conversion_test::Block(0, "\x01\x02\x03\x04\x05") + text.substr(to));
  CConvert83DlgParams empty = Params("empty.xml");
  EXPECT_EQ(Run(empty), 0);
  EXPECT_NE(Log().find("The upload holds no samples"), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists("empty.cnv"));
  EXPECT_FALSE(fs::exists("empty.asc"));
  // A sample length the pressure setting does not give.
  text.replace(text.find("<SampleLength>12</SampleLength>"), 31, "<SampleLength>7</SampleLength>");
  WriteFile("seven.xml", text);
  // With pressure installed the upload has 12 byte samples, so 7 contradicts the setting and the
  // run must end with 0.
  EXPECT_EQ(Run(Params("seven.xml")), 0);
  EXPECT_NE(Log().find("Error: SampleLength = 7, PressureInstalled = yes. Convert83 cannot continue."),
            std::string::npos);
}

}  // namespace
