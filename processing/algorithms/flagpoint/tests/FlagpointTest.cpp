// Mark scan: mark files with and without a heading line, in Castview's
// separated fields and in fixed fields of 11, into scan ranges; malformed
// marks and files reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "processing/algorithms/flagpoint/FlagpointData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"

using namespace cnvtest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

struct SRanges {
  int result = 0;
  std::string bsr;
  std::vector<std::string> errors;
};

// Runs one mark text through DoFlagpoint and gathers all a test can check. The default offset and
// duration turn a mark at scan 1234 into 1229 (1234 - 5) to 1239 (1229 + 10).
SRanges Ranges(const std::string& marks, int offset = -5, int duration = 10) {
  const std::string input = tw::testing::WriteFile(SandboxDir() / "cast.mrk", marks).string();
  SDriver<SFlagpointData> driver(input, (SandboxDir() / "cast.bsr").string());
  driver.record.m_nOffset = offset;
  driver.record.m_nDuration = duration;
  // Cleared just before the run, so that Errors() holds no message of an earlier case.
  tw::os::ClearShownMessageBoxes();
  SRanges out;
  out.result = DoFlagpoint(&driver.record);
  // A failed run is expected to leave no file; bsr is then empty, just as for an empty file, and
  // only result tells the two apart.
  if (std::filesystem::exists(driver.record.m_strOutputPath)) out.bsr = ReadFile(driver.record.m_strOutputPath);
  out.errors = Errors();
  return out;
}

// The first line of a mark file; the cases add the optional heading, then pairs of a mark line and
// its values line.
const std::string kName = "/data/cast.mrk:\r\n";
std::string Mark(int n) { return "mark number " + std::to_string(n) + ", system time is Mar 05 2026 14:07:09\r\n"; }

TEST(Flagpoint, MarkFilesBecomeScanRanges) {
  struct SCase {
    const char* what;
    std::string marks;
    int offset, duration;
    std::string bsr;
  };
  // The expected text shows the arithmetic: the range starts at scan + offset and ends duration
  // later, so 7 with 1 and 2 gives "8, 10". The fraction of 1234.9 is dropped, not rounded.
  const SCase cases[] = {
      {"Castview's fields, Scan first", kName + "       Scan,       prTC\r\n" + Mark(1) + "       1234,     10.500\r\n" +
                                           Mark(2) + "       2000,     55.125\r\n",
       -5, 10, "1229, 1239\r\n1995, 2005\r\n"},
      {"Scan after another column", kName + "          prTC,        Scan\r\n" + Mark(1) + "        10.500,        1234\r\n",
       0, 24, "1234, 1258\r\n"},
      {"fixed fields of 11", kName + "       prTC       Scan\r\n" + Mark(1) + "     10.500     1234.9\r\n", -5, 10,
       "1229, 1239\r\n"},
      {"no heading: the last number of the values", kName + Mark(1) + "10.5 22.1 1234.9\r\n" + Mark(2) + "11.5 23.1 99\r\n",
       -5, 10, "1229, 1239\r\n94, 104\r\n"},
      {"a heading and no marks", kName + "       Scan\r\n", 0, 10, ""},
      {"a mark without its values line ends the marks", kName + "       Scan\r\n" + Mark(1) + "       7\r\n" + Mark(2), 1, 2,
       "8, 10\r\n"},
  };
  for (const SCase& c : cases) {
    const SRanges out = Ranges(c.marks, c.offset, c.duration);
    EXPECT_EQ(out.result, 1) << c.what;
    EXPECT_EQ(out.bsr, c.bsr) << c.what;
    EXPECT_TRUE(out.errors.empty()) << c.what;
  }
}

TEST(Flagpoint, MalformedFilesAndMarksAreReported) {
  const std::string path = (SandboxDir() / "cast.mrk").string();
  struct SCase {
    std::string marks;
    std::string error;
  };
  // The first three files each get one step further before they end. In the fifth, a second mark
  // line stands where values belong, so no scan is found. In the last, the first values line has
  // three numbers and the second two; its 6 must not pass for a scan.
  const SCase cases[] = {
      {"", "file name line missing in"},
      {kName, "second line missing in"},
      {kName + Mark(1), "no data in"},
      {kName + "       prTC       temp\r\n" + Mark(1) + "     10.500     12.000\r\n", "could not find Scan in"},
      {kName + Mark(1) + Mark(2), "could not find Scan in"},
      // A values line without a number where the scan stands is never read as another scan.
      {kName + "       Scan,       prTC\r\n" + Mark(1) + "       1234,     10.500\r\n" + Mark(2) + "           ,     11.000\r\n",
       "Error, malformed mark in "},
      {kName + "       prTC,       Scan\r\n" + Mark(1) + "     10.500\r\n", "Error, malformed mark in "},
      {kName + Mark(1) + "1 2 1234\r\n" + Mark(2) + "5 6\r\n", "Error, malformed mark in "},
  };
  for (const SCase& c : cases) {
    const SRanges out = Ranges(c.marks);
    EXPECT_EQ(out.result, 0) << c.error;
    // Comparing the whole vector demands exactly one message, ending in the input's path.
    EXPECT_EQ(out.errors, std::vector<std::string>{c.error + path}) << c.marks;
    // This holds even where a good mark precedes the malformed one: its range must not be left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(SandboxDir() / "cast.bsr")) << c.marks;  // whole or absent
  }
}

}  // namespace
