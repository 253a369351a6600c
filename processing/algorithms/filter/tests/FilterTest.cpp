// Low-pass filter: forward and backward through the file in blocks, with
// the checks of the bilinear filter, bad values, stops and settings refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "processing/algorithms/filter/FilterData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"

using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

// Adds one entry per choice, since the filter matches choices to columns by position. The entries
// can all be the same variable because only their number is used. Time constant B keeps its
// default.
SRun Filter(const SCnvFile& file, double tauA, std::vector<int> choices, bool inPlace = false, int stopAt = 0) {
  return RunLibrary<SFilterData>(DoFilter, file, [&](SFilterData& r) {
    r.m_dTimeConstantA = tauA;
    for (int choice : choices) {
      r.m_CalcArray.Add(CreateCalcObject(81));
      r.m_FilterChoice.push_back(choice);
    }
  }, inPlace, stopAt);
}

// One temperature column and the flag. The default interval of 1 s makes a time constant of 0.5 s
// a plain mean of neighbours, which can be checked by hand.
SCnvFile Series(const std::vector<double>& t, double interval = 1.0) {
  SCnvFile file;
  file.names = {Name(81, 6), Name(20)};
  file.interval = interval;
  file.scans = MakeScans(static_cast<int>(t.size()), 2, [&](int s, int c) { return c == 0 ? t[s] : 0.0; });
  return file;
}

TEST(FilterCore, HalfTheIntervalAveragesNeighboursBothWaysAndAConstantStays) {
  SRun out = Filter(Series({0, 0, 0, 10, 10, 10}), 0.5, {1});
  ASSERT_EQ(out.result, 1);
  // With a = 0.5 and b = 0 the forward way gives 0, 0, 0, 5, 10, 10. Backward from the end gives
  // 10, 10, 7.5, 2.5, 0, 0, so the step ends up symmetric about its middle.
  EXPECT_EQ(out.read.Column(0), (std::vector<double>{0, 0, 2.5, 7.5, 10, 10}));
  EXPECT_EQ(out.read.Line("# filter_low_pass_A_vars"), "# filter_low_pass_A_vars = " + Name(81, 6));
  EXPECT_EQ(out.read.Line("# filter_low_pass_B_vars"), "# filter_low_pass_B_vars =");
  EXPECT_EQ(out.read.Line("# filter_low_pass_tc_A"), "# filter_low_pass_tc_A = 0.500");
  EXPECT_EQ(out.read.Line("# filter_date").substr(0, 40), "# filter_date = Mar 06 2026 09:05:03, 7.");

  // Here c = 14, a = 1/15 and b = -13/15, so each value is (8.5 + 13 * 4.25) / 15 = 4.25.
  // Filtering must not shift a level, however long the time constant.
  out = Filter(Series(std::vector<double>(50, 4.25)), 7.0, {1});
  EXPECT_EQ(out.read.Column(0), std::vector<double>(50, 4.25));
}

TEST(FilterCore, ABadValueStaysBadAndTheFilterGoesOnOverIt) {
  const SRun out = Filter(Series({2, 4, kBad, 8, 8}), 0.5, {1});
  ASSERT_EQ(out.result, 1);
  // Forward: 2, 3, bad, 6 (with the last good input 4 and output 3: 0.5 (8 + 4)), 8.
  // Backward: 8, 7, bad, 4.5 (0.5 (3 + 6), the last good input 6), 2.5.
  EXPECT_EQ(out.read.Column(0), (std::vector<double>{2.5, 4.5, kBad, 7, 8}));
}

TEST(FilterCore, BlocksCarryTheFilterAcrossThemInBothDirections) {
  // 2500 scans of 10 columns: blocks of 1000, 1000 and 500 scans.
  SCnvFile file;
  file.names = {Name(81, 6), Name(81, 6, 1), Name(12, 58), Name(12, 58, 1), Name(70, 49), Name(70, 49, 1), "volt0", "volt1", "volt2", Name(20)};
  // Binary files hold floats, so the expectations below round where the file does: the input
  // before the forward way, and the forward result before the backward way.
  file.binary = true;
  file.interval = 1.0 / 24.0;
  const auto value = [](int s, int c) { return c == 9 ? 0.0 : std::sin(s * 0.01 * (c + 1)) + c; };
  file.scans = MakeScans(2500, 10, value);
  const SRun out = Filter(file, 0.1, std::vector<int>(9, 1));
  ASSERT_EQ(out.result, 1);
  ASSERT_EQ(out.read.scans.size(), 2500u);
  // The interval as the header gives it.
  const double c = 2.0 * 0.1 / 0.0416667, a = 1.0 / (1.0 + c), b = (1.0 - c) * a;
  // The first, a middle and the last filtered column. Each has a sine of its own frequency and
  // offset, so state mixed between columns would show.
  for (int col : {0, 4, 8}) {
    std::vector<double> forward(2500);
    for (int s = 0; s < 2500; ++s) {
      const double x = static_cast<float>(value(s, col));
      forward[s] = s == 0 ? x : a * (x + static_cast<float>(value(s - 1, col))) - b * forward[s - 1];
    }
    double y = 0.0, previous = 0.0;
    for (int s = 2499; s >= 0; --s) {
      const double x = static_cast<float>(forward[s]);
      y = s == 2499 ? x : a * (x + previous) - b * y;
      previous = x;
      // Compared for equality, not closeness. The expected formula has to keep the same order of
      // operations as the filter, and a state lost at a block's edge, such as scan 1000, would
      // show at once.
      EXPECT_EQ(out.read.scans[s][col], static_cast<double>(static_cast<float>(y))) << col << " " << s;
    }
  }
  // Half the progress forward, the other half backward.
  // Three blocks each way; the 50 % where the ways meet reaches the window once.
  ASSERT_EQ(out.percents.size(), 5u);
  // The search looks for a neighbour that is not larger than the one before it. Reaching the end
  // means that the percentages rise strictly.
  EXPECT_TRUE(std::adjacent_find(out.percents.begin(), out.percents.end(), std::greater_equal<int>()) ==
              out.percents.end());
  EXPECT_LE(out.percents[2], 50);
  EXPECT_GT(out.percents.back(), 50);
  EXPECT_LE(out.percents.back(), 100);
}

TEST(FilterCore, AStopInPlaceLeavesTheInput) {
  // Two columns give blocks of 5000 scans, so the 30000 scans need six blocks and the stop arrives
  // well before the forward way is through.
  std::vector<double> t(30000);
  for (std::size_t s = 0; s < t.size(); ++s) t[s] = static_cast<double>(s % 100);
  const SCnvFile file = Series(t);
  const std::string before = file.Bytes();
  const SRun out = Filter(file, 1.0, {1}, true, 1);
  EXPECT_EQ(out.result, 1);
  EXPECT_EQ(tw::testing::ReadFile(SandboxDir() / "cast.cnv"), before);
}

TEST(FilterCore, SettingsThatCannotFilterAreRefused) {
  // An interval of 0 would make c a division by zero. The refusal names the input, as the fault
  // lies in that file and not in the settings.
  SRun out = Filter(Series({1, 2}, 0.0), 1.0, {1});
  EXPECT_EQ(out.result, 0);
  ASSERT_FALSE(out.errors.empty());
  EXPECT_EQ(out.errors[0], "Error, sample interval must be greater than 0 to filter " + (SandboxDir() / "cast.cnv").string());
  // At an interval of 1 s, -0.5 gives c = -1 and 1 + c = 0, the very case that Prepare refuses.
  out = Filter(Series({1, 2}), -0.5, {1});
  EXPECT_EQ(out.errors[0], "Error, time constant -0.5 must not be negative");
  SCnvFile decibars = Series({1, 2});
  decibars.intervalUnit = "decibars";
  out = Filter(decibars, 1.0, {1});
  // Two messages are expected in this order: the reason from CheckInterval, then the step's own
  // HeaderFailureMessage, which is joined to the path without a blank.
  EXPECT_EQ(out.errors, (std::vector<std::string>{"Error, sample interval must be seconds.  Interval is decibars",
                                                  "Error, can't read header in" + (SandboxDir() / "cast.cnv").string()}));
}

}  // namespace
