// The kit's parts on a bitmap: values keep their presence and styles, label
// blocks measure and place their turned boxes, scales map values onto their
// axis line and tick marks reach out on their side.
#include <gtest/gtest.h>

#include "platform/chartkit/Display.h"

namespace {

// A white bitmap selected into a memory context, so that the tests can draw without a window and
// read the pixels back.
struct Canvas {
  Canvas(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(ChartKit, ValuesAreMissingUntilSetAndCarryStyles) {
  chartkit::Chart chart;
  // Asking for the style creates groups 0 and 1. The colour must be set before the value, because
  // slots copy the group's style when they are made.
  chart.GroupStyle(1)->color = RGB(0, 0, 255);
  chart.SetValue(2, 1, 4.5);
  double v = 0;
  // Index 0 exists as a filler slot below index 2 but still reads as missing.
  EXPECT_FALSE(chart.GetValue(0, 1, v));
  ASSERT_TRUE(chart.GetValue(2, 1, v));
  EXPECT_EQ(v, 4.5);
  EXPECT_EQ(chart.PointCount(1), 3);
  EXPECT_EQ(chart.PointCount(0), 0);
  EXPECT_EQ(chart.ValueStyle(0, 1)->color, RGB(0, 0, 255)) << "new values take the group's style";
  // Index 5 lies past the three slots, and ValueStyle does not grow the group.
  EXPECT_EQ(chart.ValueStyle(5, 1), nullptr);
  chart.RemoveAllData();
  EXPECT_EQ(chart.GroupCount(), 0);
}

TEST(ChartKit, LabelBlocksMeasureAndPlaceTheirTurnedBoxes) {
  Canvas canvas(200, 200);
  chartkit::LabelBlock level("Pressure", RGB(255, 0, 0), 12, 0);
  chartkit::LabelBlock upright("Pressure", RGB(255, 0, 0), 12, 90);
  const SIZE a = level.Measure(canvas.dc), b = upright.Measure(canvas.dc);
  EXPECT_GT(a.cx, a.cy);
  // A quarter turn swaps width and height. The sizes match exactly because rounding removes the
  // tiny remainder in the computed cosine of 90 degrees.
  EXPECT_EQ(a.cx, b.cy);
  EXPECT_EQ(a.cy, b.cx);
  upright.Place(POINT{100, 100}, chartkit::Justify::End, chartkit::Justify::Centre);
  const RECT box = upright.Box(canvas.dc);
  EXPECT_EQ(box.right, 100);
  // The expected top uses the same integer halving as Box, so odd heights agree too.
  EXPECT_EQ(box.top, 100 - b.cy / 2);
  upright.Draw(canvas.dc);
  // The ink lies inside the box (text is anti-aliased, so count reddish pixels).
  int inside = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const COLORREF c = canvas.dc.GetPixel(x, y);
      // White has a green value of 255 and is left out by the second condition. The bounds allow
      // one pixel around the box for smoothed edges.
      if (GetRValue(c) > 200 && GetGValue(c) < 120) {
        (x >= box.left - 1 && x <= box.right && y >= box.top - 1 && y <= box.bottom ? inside : outside)++;
      }
    }
  // Without this check the test would also pass if nothing were drawn.
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

TEST(ChartKit, ScalesMapValuesAndTicksReachOutOnTheirSide) {
  Canvas canvas(200, 200);
  chartkit::DecimalScale scale;
  scale.minimum = 0, scale.maximum = 10, scale.step = 5;
  // The axis starts at the bottom, so values rise up the screen: 5 is halfway from 0 to 10 and
  // falls at y 100, halfway from 150 to 50.
  scale.axisStart = POINT{50, 150};
  scale.axisEnd = POINT{50, 50};
  scale.vertical = true;
  scale.side = chartkit::AxisSide::Left;
  scale.dc = &canvas.dc;
  scale.MakeTickLabels();
  // A step of 5 from 0 to 10 gives labels for 0, 5 and 10.
  ASSERT_EQ(scale.labels.size(), 3u);
  EXPECT_EQ(scale.labels[1].block.text, " 5 ");
  EXPECT_EQ(scale.PointOf(5).y, 100);
  EXPECT_EQ(scale.labels[2].block.anchor.x, 50 - scale.labelGap);
  EXPECT_GT(scale.LabelExtentAcross(), 0);

  chartkit::TickMarks ticks;
  ticks.scale = &scale;
  ticks.values = scale.TickValues();
  ticks.length = 7;
  // One minor tick between two major ones stands at 2.5, which is y 125 on this axis.
  ticks.minorCount = 1;
  ticks.side = 1;
  ticks.Draw(canvas.dc);
  // Seven pixels counted leftwards from the axis at x 50 end at x 44, so x 43 must still be white.
  EXPECT_EQ(canvas.dc.GetPixel(44, 100), RGB(0, 0, 0)) << "major tick, 7 long to the left";
  EXPECT_EQ(canvas.dc.GetPixel(43, 100), RGB(255, 255, 255));
  EXPECT_EQ(canvas.dc.GetPixel(47, 125), RGB(0, 0, 0)) << "minor tick, half as long";
  EXPECT_EQ(canvas.dc.GetPixel(46, 125), RGB(255, 255, 255));
  EXPECT_EQ(canvas.dc.GetPixel(51, 100), RGB(255, 255, 255)) << "nothing on the plot side";
}
