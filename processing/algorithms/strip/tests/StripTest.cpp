// Strip: the columns kept, their name lines from the variable list, the
// flag always last, and an input without a flag column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/strip/StripData.h"

using namespace cnvtest;

namespace {

// Runs strip over 30 scans of 4 columns. Data column c holds 10c + 0.5s at scan s; the last column
// is 0 except at scan 4, which is bad. With flag false the last column bears another variable's
// name, so the input has no flag.
SRun Strip(const std::vector<int>& keep, bool binary = false, bool flag = true) {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), Name(12, 58), flag ? "flag" : Name(70, 49)};
  file.binary = binary;
  file.scans = MakeScans(30, 4, [](int s, int c) { return c == 3 ? (s == 4 ? kBad : 0.0) : 10.0 * c + 0.5 * s; });
  return RunLibrary<SStripData>(DoStrip, file, [&keep](SStripData& r) {
    // The entries follow the order of the three data columns; the flag has none.
    for (int id : {67, 81, 12}) r.m_CalcArray.Add(CreateCalcObject(id));
    r.m_KeepArray = keep;
  });
}

TEST(Strip, TheKeptColumnsAndTheFlagRemainWithTheListsNames) {
  for (bool binary : {false, true}) {
    const SRun out = Strip({1, 0, 1}, binary);
    ASSERT_EQ(out.result, 1);
    EXPECT_EQ(out.read.Line("# nquan"), "# nquan = 3");
    const std::unique_ptr<CCalc> t(CreateCalcObject(67)), c(CreateCalcObject(12));
    EXPECT_EQ(out.read.Line("# name 0"), "# name 0 = " + Name(67, 3) + ": " + t->FullName());
    // Input column 2 moves up to index 1 once column 1 is dropped.
    EXPECT_EQ(out.read.Line("# name 1"), "# name 1 = " + Name(12, 58) + ": " + c->FullName());
    EXPECT_EQ(out.read.Line("# name 2"), "# name 2 = flag:");
    EXPECT_EQ(out.read.Line("# name 3"), "");
    EXPECT_EQ(out.read.Line("# span 2").substr(0, 10), "# span 2 =");
    EXPECT_EQ(out.read.Line("# span 3"), "");
    EXPECT_EQ(out.read.IndexOf("# strip_in") + 1, out.read.IndexOf("# file_type"));
    ASSERT_EQ(out.read.scans.size(), 30u);
    // At scan 6 column 0 holds 0 + 3 and column 2 holds 20 + 3; the 13 of column 1 is gone.
    EXPECT_EQ(out.read.scans[6], (std::vector<double>{3.0, 23.0, 0.0}));
    // A scan flagged bad is still written, its flag now in third place.
    EXPECT_EQ(out.read.scans[4][2], kBad);
  }
}

TEST(Strip, WithNothingKeptOnlyTheFlagRemains) {
  const SRun out = Strip({0, 0, 0});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.Line("# nquan"), "# nquan = 1");
  EXPECT_EQ(out.read.Line("# name 0"), "# name 0 = flag:");
  ASSERT_EQ(out.read.scans.size(), 30u);
  EXPECT_EQ(out.read.scans[0], std::vector<double>{0.0});
  // A switch list shorter than the columns keeps none of the others.
  EXPECT_EQ(Strip({1}).read.Line("# nquan"), "# nquan = 2");
}

TEST(Strip, AnInputWithoutAFlagColumnIsRefused) {
  // The switches are all on, so the last column's name is what makes this run fail.
  const SRun out = Strip({1, 1, 1}, false, false);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.errors, std::vector<std::string>{"Error, flag column is not included in the input file"});
}

}  // namespace
