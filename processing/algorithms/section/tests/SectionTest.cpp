// Section: ranges of scan numbers and of pressure on the downcast and the
// upcast, the range line, and ranges that select nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/section/SectionData.h"

using namespace cnvtest;

namespace {

// Cases are brace-filled by position, so the order of the members matters to the table and to the
// short cases of the second test, which leave the trailing members at their defaults.
struct SCase {
  const char* what;
  int type;  // 0 pressure, 1 scan number
  int cast;  // 0 downcast, 1 upcast
  double minimum, maximum;
  int scans = 21;
  // What comes out: the result, the first and last scan kept (counted from
  // 1; 0 for none) and the range line; or the error.
  int result = 1;
  // With result 1, a zero here expects a successful run that writes no scans, which differs from a
  // refused range.
  int first = 0, last = 0;
  const char* range = "";
  const char* error = "";
};

// Pressures 0 to 10 dbar at scans 1 to 11, then back up to 0 at scan 21:
// the deepest is scan 11. The second column numbers the scans.
SRun Section(const SCase& c, const std::string& intervalUnit = "seconds") {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), "flag"};
  file.intervalUnit = intervalUnit;
  // The lambda's s counts from 0, so scan 15 has s = 14 and 20 - 14 = 6 dbar, and scan 19 has 2
  // dbar. That is why the upcast from 6 to 2 dbar keeps scans 15 to 19.
  file.scans = MakeScans(c.scans, 3, [](int s, int col) {
    return col == 0 ? (s <= 10 ? s : 20.0 - s) : col == 1 ? s + 1.0 : 0.0;
  });
  return RunLibrary<SSectionData>(DoSection, file, [&c](SSectionData& r) {
    r.m_nSectionType = c.type;
    r.m_nCast = c.cast;
    r.m_dMinimum = c.minimum;
    r.m_dMaximum = c.maximum;
  });
}

TEST(Section, RangesOfScansAndPressures) {
  const SCase cases[] = {
      {"scans 0 to 10 keep 1 to 10", 1, 0, 0, 10, 21, 1, 1, 10, "# section_range = 1.0, 10.0"},
      {"10 to 5 is 5 to 10", 1, 0, 10, 5, 21, 1, 5, 10, "# section_range = 5.0, 10.0"},
      {"beyond the end is cut at the count", 1, 0, 15, 40, 21, 1, 15, 21, "# section_range = 15.0, 21.0"},
      {"downcast 2 to 6 dbar", 0, 0, 2, 6, 21, 1, 3, 7, "# section_range = 2.000, 6.000"},
      {"upcast 2 to 6 dbar", 0, 1, 6, 2, 21, 1, 15, 19, "# section_range = 2.000, 6.000"},
      {"the deepest scan is neither the downcast's", 0, 0, 0, 10, 21, 1, 1, 10, "# section_range = 0.000, 10.000"},
      {"nor the upcast's", 0, 1, 0, 10, 21, 1, 12, 21, "# section_range = 0.000, 10.000"},
      {"deeper than the profile keeps no scan", 0, 0, 50, 60, 21, 1, 0, 0, "# section_range = 50.000, 60.000"},
      {"minimum equal to maximum", 1, 0, 5, 5, 21, 0, 0, 0, "", "Error, no data selected for output"},
      {"scans 0 to 1 (the minimum becomes 1)", 1, 0, 0, 1, 21, 0, 0, 0, "", "Error, no data selected for output"},
      {"scans 10 to 20 of 10 scans", 1, 0, 10, 20, 10, 0, 0, 0, "", "Error, no data selected for output"},
      {"pressures equal", 0, 0, 3, 3, 21, 0, 0, 0, "", "Error, no data selected for output"},
  };
  for (const SCase& c : cases) {
    const SRun run = Section(c);
    const SCnvRead& out = run.read;
    EXPECT_EQ(run.result, c.result) << c.what;
    if (c.result == 0) {
      // A refused range must report exactly this one error; the output is not looked at.
      EXPECT_EQ(run.errors, std::vector<std::string>{c.error}) << c.what;
      continue;
    }
    // The range line keeps its reserved width of 53 characters, so the expected text is padded
    // with blanks to match kRangeLineWidth in the section step.
    EXPECT_EQ(out.Line("# section_range"), c.range + std::string(53 - std::string(c.range).size(), ' ')) << c.what;
    // Column 1 holds each scan's original number, so the output itself tells which scans were
    // kept.
    const auto numbers = out.Column(1);
    // Both ends are kept, so scans 3 to 7 make 7 - 3 + 1 = 5.
    const std::size_t count = c.first == 0 ? 0 : static_cast<std::size_t>(c.last - c.first + 1);
    ASSERT_EQ(numbers.size(), count) << c.what;
    // The prefix "# nvalues = " is 12 characters long; the comparison covers it and the digits of
    // the count, and ignores whatever follows.
    EXPECT_EQ(out.Line("# nvalues").substr(0, 12 + std::to_string(count).size()), "# nvalues = " + std::to_string(count));
    if (count > 0) {
      EXPECT_EQ(numbers.front(), c.first) << c.what;
      EXPECT_EQ(numbers.back(), c.last) << c.what;
    }
  }
}

TEST(Section, TheTypeLineStandsBeforeTheFileTypeAndTheIntervalMustBeSeconds) {
  const SRun run = Section({"", 0, 1, 0, 5});
  const SCnvRead& out = run.read;
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(out.Line("# Section_date"), "# Section_date = Mar 06 2026 09:05:03, 7.23.1");
  // The distance is 2 because the reserved range line stands between the type line and the file
  // type.
  EXPECT_EQ(out.IndexOf("# section_type = Pressure, upcast") + 2, out.IndexOf("# file_type"));
  EXPECT_EQ(Section({"", 1, 0, 1, 5}).read.Line("# section_type"), "# section_type = Scan Number");
  // The range is a valid one, so the refusal can come only from the interval unit, which the
  // message repeats at its end.
  const SRun refused = Section({"", 1, 0, 1, 5}, "decibars");
  EXPECT_EQ(refused.result, 0);
  EXPECT_EQ(refused.errors, std::vector<std::string>{"Error, sample interval must be seconds.  Interval is decibars"});
}

}  // namespace
