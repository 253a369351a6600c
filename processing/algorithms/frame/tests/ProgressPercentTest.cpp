// The progress percentage, kept between divisions, against the division
// itself: positions that walk forward a scan at a time across every
// boundary, jump back (a split search starts the pass again), and a total
// that changes (the pass after a split search counts to the split).
#include <gtest/gtest.h>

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

}  // namespace
