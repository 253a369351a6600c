// How often CastviewRem's displays take a scan, and the message before the
// variable list is known.
#include <gtest/gtest.h>

#include "castview/rem/RemoteDisplayRules.h"
#include "platform/mfc/TestDriver.h"

namespace CVRem {
namespace {

// Checks that the update interval divided by the scan spacing, cut to a whole number but at least
// 1, gives the scans per update: 2.0 s over 0.5 s gives 4, and 0.5 s over 1.0 s gives 1, not 0.
// The second test checks that the message box appears only while the variable list is unknown.
TEST(RemoteDisplayRules, ScansPerUpdateOfTextViewsAndPlots) {
  struct SCase {
    double interval, seconds;
    int text, plot;
  } cases[] = {
      {1.0, 0.01, 23, 1},  // 1 / 0.041667 = 23.9998, truncated; a plot takes 1 s
      {2.0, 0.5, 4, 4},    {0.5, 1.0, 1, 1}, {1.0, 0.0, 23, 1}, {1.0, -3.0, 23, 1}, {0.0, 0.5, 1, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.interval << " s every " << c.seconds << " s");
    EXPECT_EQ(TextViewScansPerUpdate(c.interval, c.seconds), c.text);
    EXPECT_EQ(XYPlotScansPerUpdate(c.interval, c.seconds), c.plot);
  }
}

TEST(RemoteDisplayRules, WithoutAVariableListDisplaysCannotBeSetUp) {
  tw::mfc::TestDriver driver;
  driver.AnswerBox("Castview Remote", kNoVariableListMessage, IDOK);
  EXPECT_TRUE(CheckVariableListForDisplays(TRUE, nullptr));
  EXPECT_TRUE(driver.Boxes().empty());
  EXPECT_FALSE(CheckVariableListForDisplays(FALSE, nullptr));
  ASSERT_EQ(driver.Boxes().size(), 1u);
  // The expected prefix is exactly 40 characters long, so rewording it means changing the count
  // too.
  EXPECT_EQ(driver.Boxes()[0].text.substr(0, 40), "Castview Remote cannot configure display");
  EXPECT_TRUE(driver.Boxes()[0].type & MB_ICONINFORMATION);
}

}  // namespace
}  // namespace CVRem
