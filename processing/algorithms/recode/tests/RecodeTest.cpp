// Translate: scans rewritten in the other format with the header kept, an
// input already in the target format copied, and a header without a file type.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/recode/RecodeData.h"

namespace fs = std::filesystem;
using namespace cnvtest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

// Columns 1 and 2 fall by 0.01 a scan and column 0 rises by 0.5, so scan 10 holds 5.0, 10.9 and
// 11.9 before the flag column's 0.
SCnvFile Cast(bool binary) {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), Name(12, 58), "flag"};
  file.binary = binary;
  file.scans = MakeScans(700, 4, [](int s, int c) { return c == 3 ? 0.0 : c == 0 ? 0.5 * s : 10.0 - 0.01 * s + c; });
  // Scan 3 would hold 10.97 here. The bad flag in its place shows whether the marker survives a
  // change of format.
  file.scans[3][1] = kBad;
  // A line left by an earlier module makes the header comparisons cover inherited lines too.
  file.earlierModuleLines = {"# filter_date = Mar 05 2026 15:00:00, 7.23.2"};
  return file;
}

// The shown message boxes are cleared before the run, so a test can compare the whole list of
// errors with the ones of its last call.
int Recode(const std::string& input, const std::string& output, int target) {
  SDriver<SRecodeData> driver(input, output);
  driver.record.m_nTarget = target;
  tw::os::ClearShownMessageBoxes();
  return DoRecode(&driver.record);
}

// rfind from position 0 matches at the start of the line alone, so a line that merely contains the
// key further on is kept.
std::string WithoutFileType(SCnvRead read) {
  std::string header;
  for (const auto& line : read.header)
    if (line.rfind("# file_type", 0) != 0) header += line + "\n";
  return header;
}

TEST(Recode, AsciiToBinaryAndBackKeepsTheHeaderButTheFileType) {
  const std::string ascii = Cast(false).Write("cast.cnv");
  const std::string binary = (SandboxDir() / "cast_b.cnv").string();
  const std::string back = (SandboxDir() / "cast_a.cnv").string();
  ASSERT_EQ(Recode(ascii, binary, 1), 1);
  // The input is binary here, so target 2 must give ASCII; the same target on an ASCII input would
  // give binary.
  ASSERT_EQ(Recode(binary, back, 2), 1);  // the other format than the input's

  const SCnvRead in = ReadCnv(ascii), middle = ReadCnv(binary), out = ReadCnv(back);
  EXPECT_TRUE(middle.binary);
  EXPECT_EQ(middle.Line("# file_type"), "# file_type = binary");
  EXPECT_FALSE(out.binary);
  // No lines of its own, the counts and spans as they were.
  EXPECT_EQ(WithoutFileType(middle), WithoutFileType(in));
  EXPECT_EQ(WithoutFileType(out), WithoutFileType(in));
  // After two conversions the header must match byte for byte, line ends and padding included,
  // file type as well.
  EXPECT_EQ(ReadFile(back).substr(0, ReadFile(back).find("*END*")), ReadFile(ascii).substr(0, ReadFile(ascii).find("*END*")));
  ASSERT_EQ(out.scans.size(), in.scans.size());
  for (std::size_t s = 0; s < in.scans.size(); ++s)
    for (std::size_t c = 0; c < 4; ++c)
      if (in.scans[s][c] == kBad) {
        // The bad flag is compared exactly, because a marker that came back slightly changed would
        // no longer be recognised as bad.
        EXPECT_EQ(out.scans[s][c], kBad);
      } else {
        EXPECT_NEAR(out.scans[s][c], in.scans[s][c], 1e-3) << s << " " << c;  // single-precision floats between
      }
}

TEST(Recode, AnInputInTheTargetFormatIsCopiedAsItIs) {
  for (bool binary : {false, true}) {
    const std::string input = Cast(binary).Write(binary ? "b.cnv" : "a.cnv");
    const std::string output = (SandboxDir() / "copy.cnv").string();
    ASSERT_EQ(Recode(input, output, binary ? 1 : 0), 1);
    EXPECT_EQ(ReadFile(output), ReadFile(input));
    // In place the file stays as it is.
    const std::string before = ReadFile(input);
    // With the output path equal to the input path, a copy must not truncate the file it is still
    // reading from.
    ASSERT_EQ(Recode(input, input, binary ? 1 : 0), 1);
    EXPECT_EQ(ReadFile(input), before);
  }
}

TEST(Recode, InPlaceTheInputIsReplacedInTheOtherFormat) {
  const std::string input = Cast(true).Write("cast.cnv");
  ASSERT_EQ(Recode(input, input, 0), 1);
  const SCnvRead out = ReadCnv(input);
  EXPECT_FALSE(out.binary);
  EXPECT_EQ(out.scans.size(), 700u);
  int files = 0;
  // One regular file left in the sandbox means that the replaced input has no temporary file
  // beside it.
  for (const auto& entry : fs::directory_iterator(SandboxDir())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST(Recode, AHeaderWithoutAFileTypeFailsBeforeAnyOutput) {
  std::string bytes = Cast(false).Bytes();
  // Both keys are 11 characters long, so the header keeps its length and differs in the missing
  // key alone.
  bytes.replace(bytes.find("# file_type"), 11, "# data_type");
  const std::string input = tw::testing::WriteFile(SandboxDir() / "cast.cnv", bytes).string();
  const std::string output = (SandboxDir() / "out.cnv").string();
  EXPECT_EQ(Recode(input, output, 1), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error, can't find # file type in header"});
  EXPECT_FALSE(fs::exists(output));
  // A second run with a path that does not exist shows that the open failure has its own message,
  // with the path in it.
  EXPECT_EQ(Recode((SandboxDir() / "none.cnv").string(), output, 1), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error, can't open " + (SandboxDir() / "none.cnv").string()});
}

}  // namespace
