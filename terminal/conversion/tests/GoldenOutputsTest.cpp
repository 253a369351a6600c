// The converters' outputs, byte for byte, against files checked by eye once
// and kept in tests/golden: each upload is made from a simulated instrument
// over a pseudo-terminal (its memory is the simulated cast, so the same every
// time), converted, and compared with CR LF and column widths as they are.
// Only the lines that carry the wall clock are set aside: the instrument's
// <DateTime> at the upload and the converters' own time of the conversion.
// Names are relative to the sandbox, the working directory, so that the
// FileName and unitize_in lines are the same in every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert81.h"
#include "terminal/conversion/Convert83.h"
#include "terminal/conversion/ConvertOxbowPlus.h"
#include "terminal/conversion/ParseConfigurationData.h"
#include "terminal/conversion/tests/Convert81Fixture.h"

namespace {

using namespace TWTerminal;
namespace fs = std::filesystem;
using tw::testing::ReadFile;

// 31 December 2024 23:58:00 UTC: a cast of samples 10 s apart crosses into
// 2025 at its thirteenth sample, after a leap year.
constexpr long long kBeforeNewYear = 1735689480;

// The text with the wall-clock part of each line that carries one replaced
// by a mark; every other byte stays.
std::string WithoutWallClock(std::string text) {
  struct SClockField {
    const char* before;
    const char* after;
  };
  static const SClockField kFields[] = {
      {"<DateTime>", "</DateTime>"},         // the instrument's clock when it was uploaded
      {"* System UpLoad Time = ", "\r\n"},   // the .hex and TWL 81 .cnv: when converted
      {"# unitize_date = ", ", PortalkV2"},  // the .cnv: when it was converted
  };
  for (const SClockField& field : kFields) {
    const std::string before = field.before;
    for (std::size_t at = text.find(before); at != std::string::npos; at = text.find(before, at)) {
      const std::size_t from = at + before.size();
      const std::size_t to = text.find(field.after, from);
      if (to == std::string::npos) break;
      text.replace(from, to - from, "(wall clock)");
      at = from;
    }
  }
  return text;
}

int ConvertOxbowPlus(const std::string& upload, bool briefHeader) {
  const std::string hex = fs::path(upload).replace_extension(".hex").string();
  CConvertOxbowPlus full;
  CConvertOxbowPlusSuccinctHeader brief;
  CConvertOxbowPlus& converter = briefHeader ? brief : full;
  converter.SetInputPath(upload.c_str());
  converter.SetOutputPath(hex.c_str());
  return converter.ParseAndConvert();
}

// The .hex and .xmlcon as Hex81 makes them, then the .cnv with the derived
// columns and the recorder's time in Julian days.
int ConvertTwl81(const std::string& upload) {
  if (CConvert81::MakeHexAndXMLCON(upload.c_str(), 0) != 1) return 0;
  CConvert81DlgParams params = convert81test::Convert81Fixture::DialogParams(upload);
  if (CParse81ConfigurationData::Parse(params) != 1) return 0;
  params.OutputDepth = params.OutputSalinity = params.OutputSoundVelocity = params.OutputDensity = 1;
  params.OutputDateTime = 1;
  params.TimeUnit = 1;
  params.Latitude = 30;
  return convert81test::Convert81Fixture::Convert(params);
}

// The .cnv (its nvalues and spans written once the data are through) and the
// .asc, under `outputBase`, the Julian days carried into the new year or reset.
int ConvertTwl83(const std::string& upload, const std::string& outputBase, bool resetJulianDays) {
  CConvert83DlgParams params;
  params.XMLpath = upload;
  params.CNVpath = outputBase + ".cnv";
  params.ASCpath = outputBase + ".asc";
  if (CParse83ConfigurationData::Parse(params) != 1) return 0;
  params.ResetJulianDays = resetJulianDays ? 1 : 0;
  CConvert83 converter(params);
  return converter.ParseAndConvert();
}

struct SGoldenCase {
  const char* name;  // the upload is "<name>.xml"
  const char* deviceType;
  int samples;
  long long castStart;  // 0: the simulation's own
  // Converts the upload (a name in the working directory); 1 on success.
  std::function<int(const std::string& upload)> convert;
  std::vector<std::string> outputs;  // kept as golden/<output>
};

void PrintTo(const SGoldenCase& c, std::ostream* out) { *out << c.name; }

const SGoldenCase kCases[] = {
    {"oxbow69", "TWL69plus", 12, 0, [](const std::string& u) { return ConvertOxbowPlus(u, false); }, {"oxbow69.hex"}},
    {"oxbow69brief", "TWL69plus", 12, 0, [](const std::string& u) { return ConvertOxbowPlus(u, true); },
     {"oxbow69brief.hex"}},
    {"oxbow66", "TWL66plus", 12, 0, [](const std::string& u) { return ConvertOxbowPlus(u, false); }, {"oxbow66.hex"}},
    {"twl81", "TWL81SM-RS232", 12, 0, ConvertTwl81, {"twl81.hex", "twl81.xmlcon", "twl81.cnv"}},
    {"twl81pido", "TWL81SMP-IDO-RS232", 12, 0, ConvertTwl81,
     {"twl81pido.hex", "twl81pido.xmlcon", "twl81pido.cnv"}},
    {"twl81podo", "TWL81SMP-ODO-RS232", 12, 0, ConvertTwl81,
     {"twl81podo.hex", "twl81podo.xmlcon", "twl81podo.cnv"}},
    {"twl83", "TWL83plus", 30, kBeforeNewYear, [](const std::string& u) { return ConvertTwl83(u, "twl83", false); },
     {"twl83.cnv", "twl83.asc"}},
    {"twl83reset", "TWL83plus", 30, kBeforeNewYear,
     [](const std::string& u) { return ConvertTwl83(u, "twl83reset", true); }, {"twl83reset.cnv"}},
    {"twl83im", "TWL83plusIM", 30, kBeforeNewYear,
     [](const std::string& u) { return ConvertTwl83(u, "twl83im", false); }, {"twl83im.cnv", "twl83im.asc"}},
};

class GoldenOutputs : public convert81test::Convert81Fixture, public ::testing::WithParamInterface<SGoldenCase> {};

TEST_P(GoldenOutputs, AreTheKeptFilesByteForByte) {
  const SGoldenCase& c = GetParam();
  const std::string upload = Upload(c.deviceType, c.samples, std::string(c.name) + ".xml", c.castStart);
  ASSERT_FALSE(upload.empty());
  ASSERT_EQ(c.convert(fs::path(upload).filename().string()), 1) << Log();
  for (const std::string& output : c.outputs) {
    SCOPED_TRACE(output);
    const std::string golden = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "golden" / output);
    ASSERT_FALSE(golden.empty()) << "no golden file " << output;
    EXPECT_EQ(WithoutWallClock(ReadFile(output)), golden);
  }
}

INSTANTIATE_TEST_SUITE_P(Uploads, GoldenOutputs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SGoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
