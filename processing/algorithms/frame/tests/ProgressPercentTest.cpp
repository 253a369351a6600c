// The progress percentage, kept between divisions, against the division
// itself: positions that walk forward a scan at a time across every
// boundary, jump back (a split search starts the pass again), and a total
// that changes (the pass after a split search counts to the split). And
// the gate that decides which percentages reach the window.
#include <gtest/gtest.h>

#include "processing/algorithms/frame/ProgressGate.h"
#include "processing/algorithms/frame/ProgressPercent.h"

namespace {

TEST(ProgressPercentTest, AgreesWithTheDivisionAtEveryPosition) {
  const long long totals[] = {1, 7, 99, 100, 101, 56 * 1000 + 3, 1LL << 40};
  for (long long total : totals) {
    CProgressPercent percent;
    const long long step = total > 100000 ? total / 99991 : 1;
    for (long long position = 0; position <= total + 2 * step; position += step)
      ASSERT_EQ(percent.Of(position, total), static_cast<int>(position * 100 / total))
          << "total " << total << ", position " << position;
    // Back to the start, then around a boundary from both sides.
    for (long long position : {0LL, total / 2, total / 3, (total / 3) - 1, (total / 3) + 1, total - 1, total})
      ASSERT_EQ(percent.Of(position, total), static_cast<int>(position * 100 / total))
          << "total " << total << ", position " << position;
  }
}

TEST(ProgressPercentTest, ANewTotalIsDividedAgain) {
  CProgressPercent percent;
  EXPECT_EQ(percent.Of(500, 1000), 50);
  EXPECT_EQ(percent.Of(500, 600), 83);
  EXPECT_EQ(percent.Of(500, 1000), 50);
}

TEST(ProgressGateTest, APercentageGoesWhenItChangedAndTheIntervalPassed) {
  CProgressGate gate;
  const uint64_t t = 5000;
  struct {
    int percent;
    uint64_t at;
    bool sent;
  } steps[] = {
      {0, t, true},                                 // the first of a pass
      {0, t + 10 * kProgressIntervalMs, false},     // the window shows it already
      {1, t + 10 * kProgressIntervalMs, true},
      {2, t + 11 * kProgressIntervalMs - 1, false}, // too soon after the last
      {3, t + 11 * kProgressIntervalMs, true},
      {3, t + 20 * kProgressIntervalMs, false},
  };
  for (const auto& step : steps)
    EXPECT_EQ(gate.Admits(step.percent, step.at), step.sent) << step.percent << " at " << step.at;
  // A new pass starts the bar again: its first percentage goes at once, even the same one.
  gate.Reset();
  EXPECT_TRUE(gate.Admits(3, t + 20 * kProgressIntervalMs));
}

}  // namespace
