// Split: the downcast and upcast files beside the output path, the deepest
// scan in the downcast only, bad scans out of the search, and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/split/SplitData.h"

namespace fs = std::filesystem;
using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

// One run's input and settings. Tests name the members they set, which must follow the order of
// declaration; badScans holds indexes into pressures, counted from 0.
struct SSplit {
  std::vector<double> pressures{};
  std::vector<int> badScans{};
  int excludeBad = 1;
  int outputFiles = 0;
  std::vector<std::string> names = {Name(67, 3), Name(81, 6), "flag"};
};

struct SSplitOut {
  int result = 0;
  SCnvRead down, up;
  std::vector<std::string> errors;
};

// Writes the input, runs DoSplit towards cast.cnv and reads back both casts.
SSplitOut Split(const SSplit& s) {
  // Fixes the clock, so that the header's date line can be compared as text.
  FixedLocalTime time;
  SCnvFile file;
  file.names = s.names;
  // The second column numbers the scans from 1, so Column(1) of an output tells which input scans
  // reached it.
  for (std::size_t i = 0; i < s.pressures.size(); ++i) file.scans.push_back({s.pressures[i], i + 1.0, 0.0});
  for (int b : s.badScans) file.scans[static_cast<std::size_t>(b)][2] = kBad;
  const std::string input = file.Write("raw.cnv");
  SDriver<SSplitData> driver(input, (SandboxDir() / "cast.cnv").string());
  driver.record.m_bExcludeBadScans = s.excludeBad;
  driver.record.m_nOutputFiles = s.outputFiles;
  // Cleared before the run, so that messages of an earlier one are not counted with its errors.
  tw::os::ClearShownMessageBoxes();
  SSplitOut out;
  out.result = DoSplit(&driver.record);
  out.down = ReadCnv((SandboxDir() / "dcast.cnv").string());
  out.up = ReadCnv((SandboxDir() / "ucast.cnv").string());
  out.errors = Errors();
  return out;
}

TEST(Split, TheCastsGoToDAndUFilesAndTheDeepestScanToTheDowncast) {
  EXPECT_EQ(SplitOutputPath("/data/cast.cnv", 'd'), "/data/dcast.cnv");
  EXPECT_EQ(SplitOutputPath("C:\\data\\cast.cnv", 'u'), "C:\\data\\ucast.cnv");
  // The maximum, 5, is the fourth scan: scans 1 to 4 go down, 5 and 6 go up. The upcast's span of
  // 2 to 4 confirms that the deepest scan is not in it.
  const SSplitOut out = Split({.pressures = {1, 2, 3, 5, 4, 2}});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.down.Column(1), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(out.up.Column(1), (std::vector<double>{5, 6}));
  EXPECT_EQ(out.down.Line("# nvalues").substr(0, 13), "# nvalues = 4");
  EXPECT_EQ(out.up.Line("# span 0").substr(0, 33), "# span 0 =      2.000,      4.000");
  EXPECT_EQ(out.down.Line("# split_date"), "# split_date = Mar 06 2026 09:05:03, 7.23.1");
  // The module's own line must stand directly before the file type line.
  EXPECT_EQ(out.down.IndexOf("# split_excl_bad_scans = yes") + 1, out.down.IndexOf("# file_type"));
  // The first of equal maxima.
  EXPECT_EQ(Split({.pressures = {1, 5, 5, 2}}).down.Column(1), (std::vector<double>{1, 2}));
}

TEST(Split, ADeepestLastScanLeavesAnEmptyUpcast) {
  const SSplitOut out = Split({.pressures = {1, 2, 3}});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.down.scans.size(), 3u);
  EXPECT_TRUE(out.up.ok);
  EXPECT_EQ(out.up.scans.size(), 0u);
  // The blank after 0 is compared too, so a longer number starting with 0 would not pass.
  EXPECT_EQ(out.up.Line("# nvalues").substr(0, 14), "# nvalues = 0 ");
}

// With the flagged 900 left out, the maximum is 4 at the fifth scan and the downcast has five
// scans. With it counted, the cut falls at the third.
TEST(Split, ABadSpikeOnlyMovesTheSplitWhenBadScansCount) {
  const SSplit spiky{.pressures = {1, 2, 900, 3, 4, 2, 1}, .badScans = {2}};
  SSplitOut out = Split(spiky);
  EXPECT_EQ(out.down.Column(1), (std::vector<double>{1, 2, 3, 4, 5}));  // bad scans are still copied
  SSplit counted = spiky;
  counted.excludeBad = 0;
  out = Split(counted);
  EXPECT_EQ(out.down.Column(1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(out.down.Line("# split_excl_bad_scans"), "# split_excl_bad_scans = no");
}

TEST(Split, TheDowncastAloneWhenAskedFor) {
  const SSplitOut out = Split({.pressures = {1, 2, 3, 2}, .outputFiles = 1});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.down.scans.size(), 3u);
  // Looks for the file itself, since an upcast without scans would also be a file.
  EXPECT_FALSE(fs::exists(SandboxDir() / "ucast.cnv"));
}

TEST(Split, AnOutputThatCannotBeWrittenFailsTheRunAndTheOtherIsStillWritten) {
  // A directory holding the upcast's name keeps a file from being opened there. The downcast comes
  // first in DoSplit and is complete by then.
  fs::create_directory(SandboxDir() / "ucast.cnv");
  const SSplitOut out = Split({.pressures = {1, 2, 3, 2}});
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.down.scans.size(), 3u);
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_NE(out.errors[0].find("ucast.cnv"), std::string::npos);
}

// Sets up the run by hand because the input itself must be called dcast.cnv, the name DoSplit
// derives for the downcast. That cast is refused before anything is opened for writing, and the
// upcast is still cut from the intact input: the maximum is scan 2, so scan 3 alone goes up.
TEST(Split, ACastNamedAsTheInputLeavesTheInputAsItWas) {
  FixedLocalTime time;
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), "flag"};
  file.scans = {{1, 1, 0}, {3, 2, 0}, {2, 3, 0}};
  const std::string input = file.Write("dcast.cnv");
  const std::string before = tw::testing::ReadFile(input);
  SDriver<SSplitData> driver(input, (SandboxDir() / "cast.cnv").string());
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(DoSplit(&driver.record), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error, can't open " + input});
  EXPECT_EQ(tw::testing::ReadFile(input), before);
  EXPECT_EQ(ReadCnv((SandboxDir() / "ucast.cnv").string()).Column(1), (std::vector<double>{3}));
}

// The search pass refuses the input while preparing, and DoSplit returns before it starts either
// cast, so not even a header is written.
TEST(Split, AnInputWithoutPressureGivesNoOutput) {
  const SSplitOut out = Split({.pressures = {1, 2, 3}, .names = {Name(70, 49), Name(81, 6), "flag"}});
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.errors, std::vector<std::string>{"Error, pressure is not included in the input file"});
  EXPECT_FALSE(fs::exists(SandboxDir() / "dcast.cnv"));
  EXPECT_FALSE(fs::exists(SandboxDir() / "ucast.cnv"));
}

}  // namespace
