// The TWL 95 conversion end to end: the simulated recorder's pages uploaded
// over a pseudo-terminal (UploadFromSimulator), converted raw and in
// engineering units, and the pressure and reference files compared byte for
// byte with files checked by eye once (tests/golden/convert95;
// TW_UPDATE_GOLDEN=1 writes them anew). Their lines carry the instrument's
// times only, so nothing in them depends on the day of the test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/testing/GoldenFile.h"
#include "platform/testing/RunTestHelper.h"
#include "platform/testing/Sandbox.h"
#include "tools/converters/convert95/Convert95data.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace PT95;
using tw::testing::ExpectSameAsGoldenFile;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

struct SGoldenCase {
  const char* name;
  int pressureFormat;
  int referenceFormat;
  int columns[kColumnCount];  // of the pressure file in engineering units
  // The golden files: cases that must give the same file share one.
  const char* pressure;
  const char* reference;
};

void PrintTo(const SGoldenCase& c, std::ostream* os) { *os << c.name; }

const SGoldenCase kCases[] = {
    {"raw", FORMAT_RAW, FORMAT_RAW, {1, 1, 1, 1, 1, 1, 1}, "raw_press.txt", "raw_ref.txt"},
    {"engineering", FORMAT_ENGINEERING, FORMAT_ENGINEERING, {1, 1, 1, 1, 1, 1, 1}, "engineering_press.txt",
     "engineering_ref.txt"},
    // Some columns left out, and the reference file raw beside it.
    {"engineering_some_columns", FORMAT_ENGINEERING, FORMAT_RAW, {1, 0, 1, 0, 1, 1, 0},
     "engineering_some_columns_press.txt", "raw_ref.txt"},
};

const std::filesystem::path kGolden = std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / "convert95";

class Convert95Golden : public ::testing::TestWithParam<SGoldenCase> {
 protected:
  void SetUp() override {
    logPath = (SandboxDir() / "convert95.log").string();
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1));
    ASSERT_GT(CConvert95data::InitializeTagMap(), 0);
  }
  void TearDown() override {
    CConvert95data::DestroyTagMap();
    TWUtility::CDiagnostics::Cleanup();
  }

  std::string logPath;
};

TEST_P(Convert95Golden, TheUploadOfTheSimulatedRecorderConverted) {
  const SGoldenCase& c = GetParam();
  // Eight pages: every fourth holds reference samples, so two of them.
  const std::string upload = (SandboxDir() / "tsunami.xml").string();
  ASSERT_EQ(tw::testing::RunTestHelper("UploadFromSimulator", {"--type", "TWL95", "--samples", "8", "--out", upload}), 0);

  CBeginDataConversionParams params;
  std::strcpy(params.m_szInputPath, upload.c_str());
  std::strcpy(params.m_szPressurePath, (SandboxDir() / "tsunami_press.txt").c_str());
  std::strcpy(params.m_szReferencePath, (SandboxDir() / "tsunami_ref.txt").c_str());
  params.m_nPressureFormat = c.pressureFormat;
  params.m_nReferenceFormat = c.referenceFormat;
  std::memcpy(params.m_bColumns, c.columns, sizeof params.m_bColumns);
  std::atomic<int> cancel{0};
  CConvert95data converter(&cancel);
  ASSERT_EQ(converter.OpenFiles(params), START_OK);
  ASSERT_EQ(converter.Convert(), END_SUCCESS) << ReadFile(logPath);

  ExpectSameAsGoldenFile(ReadFile(SandboxDir() / "tsunami_press.txt"), kGolden / c.pressure);
  ExpectSameAsGoldenFile(ReadFile(SandboxDir() / "tsunami_ref.txt"), kGolden / c.reference);
}

INSTANTIATE_TEST_SUITE_P(Uploads, Convert95Golden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SGoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
