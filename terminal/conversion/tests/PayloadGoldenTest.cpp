// The payload CTD converter end to end: the simulated instrument's memory
// uploaded over a pseudo-terminal (UploadFromSimulator), converted, and the
// .cnv and .xmlcon compared byte for byte with files checked by eye once
// (tests/golden/payload; TW_UPDATE_GOLDEN=1 writes them anew). The .xmlcon
// read back must also be the instrument's own configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/PayloadMemory.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Clock.h"
#include "platform/testing/GoldenFile.h"
#include "platform/testing/RunTestHelper.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/ConvertPayloadCTD.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using tw::testing::ExpectSameAsGoldenFile;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

constexpr char kDeviceType[] = "TWL Glider Payload CTD";
constexpr int kSamples = 24;
const std::filesystem::path kGolden = std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / "payload";

struct SPayloadCase {
  const char* name;
  bool oxygen;      // the instrument has its oxygen sensor
  bool correction;  // the hysteresis correction asked for
  bool override;    // coefficients given that differ from the upload's
  // The golden files: cases that must give the same file share one.
  const char* cnv;
  const char* xmlcon;
};

void PrintTo(const SPayloadCase& c, std::ostream* os) { *os << c.name; }

const SPayloadCase kCases[] = {
    {"plain", false, false, false, "plain.cnv", "plain.xmlcon"},
    // Without an oxygen sensor there is nothing to correct.
    {"plain_correction", false, true, false, "plain.cnv", "plain.xmlcon"},
    {"oxygen", true, false, false, "oxygen.cnv", "oxygen.xmlcon"},
    {"oxygen_corrected", true, true, false, "oxygen_corrected.cnv", "oxygen.xmlcon"},
    {"oxygen_override", true, false, true, "oxygen_override.cnv", "oxygen_override.xmlcon"},
    {"oxygen_override_corrected", true, true, true, "oxygen_override_corrected.cnv", "oxygen_override.xmlcon"},
};

// The instrument stamps its status with its own clock, read by another
// process, so the time cannot be fixed here: the two header lines that carry
// it (the upload time and the copied status element) are checked for their
// form and their time replaced.
std::string WithoutUploadTime(std::string cnv) {
  const std::pair<std::string, std::string> lines[] = {{"\r\n* System UpLoad Time = ", "\r\n"},    // Dec 19 2026 22:17:17
                                                       {"\r\n* <DateTime>", "</DateTime>\r\n"}};  // 2026-12-19T22:17:17
  for (const auto& [start, end] : lines) {
    const std::size_t at = cnv.find(start);
    const std::size_t to = at == std::string::npos ? at : cnv.find(end, at + start.size());
    if (to == std::string::npos) {
      ADD_FAILURE() << "no line" << start;
      continue;
    }
    EXPECT_EQ(to - at - start.size(), 19u + (end == "\r\n")) << cnv.substr(at, to - at);
    cnv.replace(at + start.size(), to - at - start.size(), "(the upload's time)");
  }
  return cnv;
}

// The instrument's configuration as far as its upload carries it: the
// temperature's A0 to A3 only, no slope and offset, no choice of the oxygen
// equation; the rest keeps the configuration library's defaults.
void KeepWhatTheUploadCarries(CCTD& configuration) {
  for (int i = 0; i < configuration.GetSensorCount(); ++i) {
    CSensor* sensor = configuration.GetSensor(i);
    if (auto* t = dynamic_cast<CTemperatureSensor*>(sensor)) t->G = t->H = t->I = t->J = t->F0 = t->Slope = 0;
    if (auto* c = dynamic_cast<CConductivitySensor*>(sensor)) c->Slope = 0;
    if (auto* o = dynamic_cast<COxTWL_F_Sensor*>(sensor)) o->m_bUse2007Equation = 0;
  }
}

// The configuration as the configuration library writes it.
std::string ConfigurationFile(const CCTD& configuration, const std::string& name) {
  EXPECT_EQ(Config2004::CCTDImportExport::WriteConFileXML(&configuration, name.c_str()), 1) << name;
  return ReadFile(SandboxDir() / name);
}

// The data lines of a .cnv, as numbers.
std::vector<std::vector<double>> DataRows(const std::string& cnv) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(cnv.substr(cnv.find("*END*\r\n") + 7));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    rows.emplace_back();
    for (double v; fields >> v;) rows.back().push_back(v);
  }
  return rows;
}

class PayloadGolden : public ::testing::TestWithParam<SPayloadCase> {
 protected:
  void SetUp() override {
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
    logPath = (SandboxDir() / "convert.log").string();
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1));
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }

  std::string logPath;
};

TEST_P(PayloadGolden, TheUploadOfTheSimulatedInstrumentConverted) {
  const SPayloadCase& c = GetParam();
  // The sandbox is the working folder: the paths the header names are the same on every machine.
  std::vector<std::string> upload = {"--type", kDeviceType, "--samples", std::to_string(kSamples), "--out", "glider.xml"};
  if (c.oxygen) upload.push_back("--oxygen");
  ASSERT_EQ(tw::testing::RunTestHelper("UploadFromSimulator", upload), 0);

  // The instrument the upload tool simulates, for its configuration.
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = kDeviceType;
  options.samples = kSamples;
  options.payloadOxygen = c.oxygen;
  const tw::instruments::CSimulatedInstrument instrument(options);
  std::unique_ptr<CCTD> expected(instrument.Configuration().Clone());
  KeepWhatTheUploadCarries(*expected);

  std::unique_ptr<COxTWL_F_Sensor> override;
  if (c.override) {
    override.reset(CConvertPayloadCTD::ParseOxygenCoefficients("glider.xml"));
    ASSERT_NE(override, nullptr);
    override->Soc = 3.1e-4;
    override->H2 = 4000;  // changes the corrected values too
    expected->ReplaceSensor(expected->FindSensor(SENSOR_OXYGEN_TWL85F, 0), new COxTWL_F_Sensor(*override));
  }

  // The conversion date comes from the suite clock.
  tw::os::ManualClock clock;
  clock.SetLocalTime(SYSTEMTIME{2026, 3, 1, 9, 14, 30, 5, 0});  // Monday 9 March 2026 14:30:05
  CConvertPayloadCTD converter;
  converter.SetInputPath("glider.xml");
  converter.SetOutputPath("glider.cnv");
  converter.SetCON_Path("glider.xmlcon");
  converter.SetDoHysteresisCorrection(c.correction);
  converter.SetOverrideOxygenSensor(override.get());
  ASSERT_EQ(converter.ParseAndConvert(), 1) << ReadFile(logPath);

  const std::string cnv = ReadFile(SandboxDir() / "glider.cnv");
  ExpectSameAsGoldenFile(WithoutUploadTime(cnv), kGolden / c.cnv);
  // The values are the instrument's samples as it stored them; the oxygen
  // frequency too, unless corrected (then the first only).
  const tw::instruments::CPayloadMemoryImage memory(kSamples, options.profiles, c.oxygen, options.line.seed);
  const auto rows = DataRows(cnv);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kSamples));
  for (uint32_t i = 0; i < kSamples; ++i) {
    const tw::instruments::SPayloadSample s = memory.Sample(i);
    ASSERT_EQ(rows[i].size(), c.oxygen ? 5u : 4u) << i;
    EXPECT_NEAR(rows[i][0], s.temperature, 1e-4) << i;
    EXPECT_NEAR(rows[i][1], s.conductivity, 1e-6) << i;
    EXPECT_NEAR(rows[i][2], s.pressure, 1e-3) << i;
    if (c.oxygen && (!c.correction || i == 0)) {
      EXPECT_NEAR(rows[i][3], s.oxygenCount / 256.0, 1e-3) << i;
    }
  }
  ExpectSameAsGoldenFile(ReadFile(SandboxDir() / "glider.xmlcon"), kGolden / c.xmlcon);

  std::string why;
  const auto written = Config2004::CCTDImportExport::ReadConFileXML("glider.xmlcon", why);
  ASSERT_TRUE(written) << why;
  EXPECT_EQ(ConfigurationFile(*written, "written.xmlcon"), ConfigurationFile(*expected, "instrument.xmlcon"));
}

INSTANTIATE_TEST_SUITE_P(Uploads, PayloadGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SPayloadCase>& info) { return std::string(info.param.name); });

}  // namespace
