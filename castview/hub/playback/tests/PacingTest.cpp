// The pace of a playback: the delay a rate gives and the speed commands.
#include <gtest/gtest.h>

#include <vector>

#include "castview/hub/playback/PlaybackPacing.h"

namespace CV2004 {
namespace {

TEST(PlaybackPacing, RateGivesWholeMillisecondsWithNoneBelowHalfAMillisecond) {
  struct SCase {
    double seconds;
    uint32_t delay;
  };
  const SCase cases[] = {{0.0, 0}, {0.0004, 0}, {0.0005, 1}, {-0.0005, 1}, {0.0405, 40}, {1.0, 1000}, {-2.5, 2500}};
  for (const SCase& c : cases) EXPECT_EQ(DelayFromSeconds(c.seconds), c.delay) << c.seconds;
}

TEST(PlaybackPacing, FasterAndSlowerFollowTheirTables) {
  std::vector<uint32_t> faster;
  for (uint32_t d = 40; d > 0;) faster.push_back(d = FasterDelay(d, true));
  EXPECT_EQ(faster, (std::vector<uint32_t>{26, 17, 11, 7, 4, 2, 1, 0}));
  EXPECT_EQ(FasterDelay(0, true), 0u);
  // The queue test always keeps some delay.
  EXPECT_EQ(FasterDelay(1, false), 1u);
  EXPECT_EQ(FasterDelay(0, false), 1u);

  std::vector<uint32_t> slower;
  uint32_t d = 0;
  for (int i = 0; i < 5; ++i) slower.push_back(d = SlowerDelay(d));
  EXPECT_EQ(slower, (std::vector<uint32_t>{1, 3, 4, 6, 9}));

  EXPECT_EQ(NoWaitDelay(40, true), 0u);
  EXPECT_EQ(NoWaitDelay(40, false), 40u);
}

}  // namespace
}  // namespace CV2004
