// The hue wheel's colours and the spreading of a wheel into the overlay table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "processing/chartix/ColorWheel.h"

namespace {

// Angles summed step by step may land a truncated component one off the
// colour of the angle computed at once.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

}  // namespace

TEST(ColorWheel, BrightnessDimsOnlyTheFullComponents) {
  EXPECT_EQ(CColorWheel(14).BaseColor(0), RGB(239, 0, 0));
  EXPECT_EQ(CColorWheel(0).BaseColor(0), RGB(15, 0, 0));
  EXPECT_EQ(CColorWheel(0).BaseColor(1), RGB(15, 63, 0));
  const CColorWheel wheel(14);
  // A full turn is angle 0; half a sector moves the one differing component half way (truncated).
  EXPECT_EQ(wheel.WheelColorAtAngle(kFullTurn), wheel.WheelColorAtAngle(0));
  EXPECT_EQ(wheel.WheelColorAtAngle(kFullTurn / 24), RGB(239, 31, 0));
  EXPECT_EQ(wheel.WheelColorAtStep(4), RGB(239, 31, 0));
  EXPECT_EQ(wheel.WheelColorAtStep(95), RGB(239, 0, 16)) << "127 less the whole part of 0.875 x 127";
}

TEST(ColorWheel, SpreadsFollowTheDirection) {
  const CColorWheel wheel(14);
  struct Case {
    double start, end;
    bool clockwise;
    double stepDegrees;
  } cases[] = {{0, 180, false, 20}, {0, 180, true, -20}, {350, 10, false, 20.0 / 9}, {350, 10, true, -340.0 / 9},
               {90, 90, false, 0}};
  for (const Case& c : cases) {
    COverlaySetup setup;
    SpreadWheelColors(setup, -1, 4, DegreesToRadians(c.start), DegreesToRadians(c.end), 14, c.clockwise);
    for (int j = 0; j < 10; ++j) {
      double degrees = c.start + j * c.stepDegrees;
      degrees = degrees >= 360 ? degrees - 360 : degrees < 0 ? degrees + 360 : degrees;
      EXPECT_TRUE(Near(static_cast<COLORREF>(setup.GetColor(j, 4)), wheel.WheelColorAtAngle(DegreesToRadians(degrees))))
          << c.start << " " << c.end << " " << c.clockwise << " row " << j;
    }
    EXPECT_EQ(setup.m_ColorWheelSetupColumnArray[4].m_Clockwise, c.clockwise ? 1 : 0);
  }
  // A row takes four colours, columns 0 to 3; column 4 is left alone.
  COverlaySetup setup;
  const int ts = setup.GetColor(2, 4);
  SpreadWheelColors(setup, 2, -1, 0, DegreesToRadians(180), 3, false);
  for (int j = 0; j < 4; ++j)
    EXPECT_TRUE(Near(static_cast<COLORREF>(setup.GetColor(2, j)), CColorWheel(3).WheelColorAtAngle(DegreesToRadians(60.0 * j))));
  EXPECT_EQ(setup.GetColor(2, 4), ts);
  EXPECT_EQ(setup.m_ColorWheelSetupRowArray[2].m_Brightness, 3);
}
