// The user-input bottle-fire dialog's choice of the next bottle, including a
// status that reports no bottles.
#include <gtest/gtest.h>

#include "castview/rem/UserInputBottleRules.h"

namespace CVRem {
namespace {

TEST(UserInputBottleRules, TheNextBottleGoesRoundTheCarousel) {
  struct SCase {
    int chosen, bottle, bottles, next;
  } cases[] = {
      {1, 1, 12, 2}, {5, 11, 12, 12}, {12, 12, 12, 1}, {3, 24, 24, 1},
      {7, -1, 12, 12},  // a report outside the carousel still names a bottle on it
  };
  for (const SCase& c : cases) EXPECT_EQ(ChosenBottleAfterFire(c.chosen, c.bottle, c.bottles), c.next) << c.bottle;
}

TEST(UserInputBottleRules, AStatusWithNoBottlesKeepsTheChoiceAndOffersOneBottle) {
  EXPECT_EQ(ChosenBottleAfterFire(4, 4, 0), 4);
  EXPECT_EQ(ChosenBottleAfterFire(0, 4, 0), 1);
  EXPECT_EQ(ChosenBottleAfterFire(4, 4, -3), 4);
  EXPECT_EQ(UserInputBottleMaximum(true, 0), 1);
  EXPECT_EQ(LimitChosenBottle(4, UserInputBottleMaximum(true, 0)), 1);
}

TEST(UserInputBottleRules, BeforeAStatusThirtySixBottlesAreOffered) {
  EXPECT_EQ(UserInputBottleMaximum(false, 0), 36);
  EXPECT_EQ(UserInputBottleMaximum(true, 24), 24);
  EXPECT_EQ(LimitChosenBottle(30, 24), 24);
  EXPECT_EQ(LimitChosenBottle(0, 24), 1);
  EXPECT_EQ(LimitChosenBottle(7, 24), 7);
}

}  // namespace
}  // namespace CVRem
