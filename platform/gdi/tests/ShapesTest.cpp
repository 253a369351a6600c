// Shapes land on the pixels Windows puts them on: right and bottom edges
// outside, the last point of a line left out, the null pen one pixel short.
#include <gtest/gtest.h>

#include "platform/gdi/tests/Canvas.h"

using tw::gdi::testing::Canvas;
using tw::gdi::testing::Describe;

namespace {

// A row passes when the box around its ink equals ink, whose right and bottom lie one past the
// last inked pixel. What is inside the box is not looked at.
struct ShapeCase {
  const char* name;
  void (*draw)(CDC&);
  RECT ink;
};

// FillSolidRect takes a width and a height where Rectangle takes corners: 3, 4, 5, 6 reaches x 3 +
// 5 = 8 and y 4 + 6 = 10.
const ShapeCase kShapes[] = {
    {"line leaves out its end point", [](CDC& dc) { dc.MoveTo(2, 3); dc.LineTo(10, 3); }, {2, 3, 10, 4}},
    {"vertical line", [](CDC& dc) { dc.MoveTo(4, 1); dc.LineTo(4, 9); }, {4, 1, 5, 9}},
    {"rectangle's outline stays inside", [](CDC& dc) { dc.Rectangle(2, 2, 12, 8); }, {2, 2, 12, 8}},
    {"null pen rectangle fills one pixel less",
     [](CDC& dc) {
       CBrush red(RGB(255, 0, 0));
       dc.SelectObject(&red);
       dc.SelectStockObject(NULL_PEN);
       dc.Rectangle(2, 2, 12, 8);
       // red dies with this lambda while the canvas lives on, so a stock brush takes its place in
       // the context first.
       dc.SelectStockObject(WHITE_BRUSH);
     },
     {2, 2, 11, 7}},
    {"fill covers the whole rectangle", [](CDC& dc) { dc.FillSolidRect(3, 4, 5, 6, RGB(0, 0, 255)); }, {3, 4, 8, 10}},
    {"ellipse in its box", [](CDC& dc) { dc.Ellipse(1, 1, 15, 11); }, {1, 1, 15, 11}},
    {"frame rectangle", [](CDC& dc) {
       CBrush b(RGB(0, 0, 0));
       const RECT r{2, 3, 9, 7};
       dc.FrameRect(&r, &b);
     }, {2, 3, 9, 7}},
    {"polyline leaves out its last point", [](CDC& dc) {
       // Column 8 is drawn down to y 5, so the box reaches x 9; the missing point (8, 6) shows in
       // a bottom of 6 instead of 7.
       const POINT p[] = {{1, 1}, {8, 1}, {8, 6}};
       dc.Polyline(p, 3);
     }, {1, 1, 9, 6}},
};

}  // namespace

TEST(Shapes, LandOnTheirWindowsPixels) {
  for (const ShapeCase& c : kShapes) {
    Canvas canvas(20, 14);
    c.draw(canvas.dc);
    EXPECT_EQ(Describe(canvas.Ink()), Describe(c.ink)) << c.name;
  }
}

TEST(Shapes, PenStylesDrawTheirDashesAndWidePensAreSolid) {
  // 40 pixels of each style: solid is all ink, a dash pattern of 18 on and 6 off,
  // dots 3 on 3 off; a 3-pixel pen draws its dashed style solid.
  struct { int style; int width; int inked; } cases[] = {
      {PS_SOLID, 0, 40}, {PS_DASH, 0, 18 + 16}, {PS_DOT, 0, 21}, {PS_NULL, 0, 0}, {PS_DASH, 3, 40}};
  // In 40 pixels a dash gives 18 on, 6 off and 16 on, so 34. Dots repeat every 6 pixels: six full
  // periods ink 18, and 3 of the 4 pixels left over make 21.
  for (const auto& c : cases) {
    Canvas canvas(50, 10);
    canvas.dc.SetBkMode(TRANSPARENT);
    CPen pen(c.style, c.width, RGB(0, 0, 0));
    canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(0, 5);
    canvas.dc.LineTo(40, 5);
    int inked = 0;
    for (int x = 0; x < 40; ++x) inked += canvas.At(x, 5) == RGB(0, 0, 0);
    EXPECT_EQ(inked, c.inked) << "style " << c.style << " width " << c.width;
  }
}

TEST(Shapes, OpaqueBackgroundFillsTheGapsOfStyledLines) {
  Canvas canvas(50, 10);
  canvas.dc.FillSolidRect(0, 0, 50, 10, RGB(0, 255, 0));
  CPen pen(PS_DOT, 0, RGB(0, 0, 0));
  canvas.dc.SelectObject(&pen);
  canvas.dc.SetBkColor(RGB(255, 0, 0));
  canvas.dc.SetBkMode(OPAQUE);
  canvas.dc.MoveTo(0, 5);
  canvas.dc.LineTo(12, 5);
  EXPECT_EQ(canvas.At(0, 5), RGB(0, 0, 0));
  // Pixels 0 to 2 are the first dot and 3 to 5 the first gap, so x 4 shows what a gap gets. The
  // second line uses row 7, where the first left no red.
  EXPECT_EQ(canvas.At(4, 5), RGB(255, 0, 0));
  canvas.dc.SetBkMode(TRANSPARENT);
  canvas.dc.MoveTo(0, 7);
  canvas.dc.LineTo(12, 7);
  EXPECT_EQ(canvas.At(4, 7), RGB(0, 255, 0));
}

TEST(Shapes, PieSlicesTurnCounterClockwiseFromTheFirstRay) {
  // A wheel slice from 3 o'clock to 12 o'clock is the upper right quarter.
  Canvas canvas(42, 42);
  CBrush brush(RGB(255, 0, 0));
  canvas.dc.SelectObject(&brush);
  canvas.dc.SelectStockObject(NULL_PEN);
  // The centre is about (20, 20), so (40, 20) points to 3 o'clock and (20, 0) to 12. The probes
  // lie 10 pixels off it both ways, one in each quarter.
  canvas.dc.Pie(0, 0, 41, 41, 40, 20, 20, 0);
  EXPECT_EQ(canvas.At(30, 10), RGB(255, 0, 0));
  EXPECT_TRUE(canvas.White(10, 10));
  EXPECT_TRUE(canvas.White(30, 30));
  EXPECT_TRUE(canvas.White(10, 30));
  // The same rays the other way round take the other three quarters.
  Canvas rest(42, 42);
  rest.dc.SelectObject(&brush);
  rest.dc.SelectStockObject(NULL_PEN);
  rest.dc.Pie(0, 0, 41, 41, 20, 0, 40, 20);
  EXPECT_TRUE(rest.White(30, 10));
  EXPECT_EQ(rest.At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(rest.At(30, 30), RGB(255, 0, 0));
}

TEST(Shapes, PolygonFillModesDifferOnTheOverlap) {
  // A five-pointed star: its centre is outside with the alternate rule and inside with winding.
  const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  // The outline goes round the centre twice: an even count is outside under ALTERNATE, a non-zero
  // one inside under WINDING. The tip at (20, 8) is enclosed once and is filled in both modes.
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas canvas(40, 40);
    CBrush brush(RGB(0, 0, 255));
    canvas.dc.SelectObject(&brush);
    canvas.dc.SelectStockObject(NULL_PEN);
    canvas.dc.SetPolyFillMode(mode);
    canvas.dc.Polygon(star, 5);
    EXPECT_EQ(canvas.White(20, 20), mode == ALTERNATE) << mode;
    EXPECT_EQ(canvas.At(20, 8), RGB(0, 0, 255));
  }
}

TEST(Shapes, ExclusiveOrPenDrawnTwiceLeavesThePicture) {
  Canvas canvas(30, 30);
  canvas.dc.FillSolidRect(5, 5, 10, 10, RGB(10, 200, 30));
  canvas.dc.SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 0, RGB(255, 255, 255));
  canvas.dc.SelectObject(&pen);
  // The null brush keeps the inside out of it: the outline runs along rows and columns 2 and 19,
  // clear of the square at 5 to 14.
  canvas.dc.SelectStockObject(NULL_BRUSH);
  canvas.dc.Rectangle(2, 2, 20, 20);
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));         // white on white
  EXPECT_EQ(canvas.At(2, 8), RGB(0, 0, 0));
  canvas.dc.Rectangle(2, 2, 20, 20);
  EXPECT_EQ(canvas.Ink().left, 5);
  EXPECT_EQ(canvas.At(7, 7), RGB(10, 200, 30));
  EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 30 * 30 - 100);
}

TEST(Shapes, FocusRectangleInvertsEveryOtherPixelAndRemovesItself) {
  Canvas canvas(20, 20);
  const RECT r{2, 2, 12, 8};
  canvas.dc.DrawFocusRect(&r);
  // The top row alternates from the corner: x 2 inverted, 3 untouched, 4 inverted. Inverting the
  // same pixels again brings back 400 white ones.
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
  EXPECT_TRUE(canvas.White(3, 2));
  EXPECT_EQ(canvas.At(4, 2), RGB(0, 0, 0));
  EXPECT_TRUE(canvas.White(5, 5));
  canvas.dc.DrawFocusRect(&r);
  EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 400);
}

TEST(Shapes, ClippingKeepsDrawingInsideAndRestoreDcGivesItBack) {
  Canvas canvas(30, 30);
  const int saved = canvas.dc.SaveDC();
  EXPECT_EQ(canvas.dc.IntersectClipRect(5, 5, 15, 15), SIMPLEREGION);
  // Cutting out the 2 x 2 hole makes the region more than one rectangle, but its bounding box
  // stays 5 to 15, so the hole needs its own probe at (8, 8).
  EXPECT_EQ(canvas.dc.ExcludeClipRect(8, 8, 10, 10), COMPLEXREGION);
  RECT box{};
  EXPECT_EQ(canvas.dc.GetClipBox(&box), COMPLEXREGION);
  EXPECT_EQ(Describe(box), Describe(RECT{5, 5, 15, 15}));
  canvas.dc.FillSolidRect(0, 0, 30, 30, RGB(0, 0, 0));
  EXPECT_EQ(Describe(canvas.Ink()), Describe(RECT{5, 5, 15, 15}));
  EXPECT_TRUE(canvas.White(8, 8));
  EXPECT_FALSE(canvas.dc.PtVisible(20, 20));
  canvas.dc.RestoreDC(saved);
  EXPECT_TRUE(canvas.dc.PtVisible(20, 20));
  canvas.dc.SetPixel(20, 20, RGB(1, 2, 3));
  EXPECT_EQ(canvas.dc.GetPixel(20, 20), RGB(1, 2, 3));

  // A selected region is in device units, whatever the mapping.
  CRgn region;
  region.CreateRectRgn(0, 0, 3, 3);
  canvas.dc.SetViewportOrg(10, 10);
  canvas.dc.SelectClipRgn(&region);
  // With the origin at (10, 10) a fill from -10 starts at device 0 and covers the canvas, so the
  // clip alone decides what is painted. A region moved by the mapping would also give 9 pixels,
  // but at 10 to 12.
  canvas.dc.FillSolidRect(-10, -10, 30, 30, RGB(9, 9, 9));
  EXPECT_EQ(canvas.Count(RGB(9, 9, 9)), 9);
  EXPECT_EQ(canvas.At(1, 1), RGB(9, 9, 9));
}

TEST(Shapes, BitmapsCopyStretchAndCombine) {
  Canvas source(4, 2);
  source.dc.SetPixel(0, 0, RGB(255, 0, 0));
  source.dc.SetPixel(3, 1, RGB(0, 0, 255));
  Canvas canvas(20, 20);
  canvas.dc.BitBlt(1, 1, 4, 2, &source.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(4, 2), RGB(0, 0, 255));
  // Stretched four times: each source pixel becomes a 4 x 4 block.
  canvas.dc.StretchBlt(0, 10, 16, 8, &source.dc, 0, 0, 4, 2, SRCCOPY);
  // Source (0, 0) fills x 0 to 3 and y 10 to 13, so x 4 already belongs to its white neighbour.
  // Source (3, 1) starts at x 12, y 14.
  EXPECT_EQ(canvas.At(3, 13), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(4, 13), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(12, 14), RGB(0, 0, 255));
  // A negative width mirrors.
  Canvas mirrored(4, 2);
  mirrored.dc.StretchBlt(3, 0, -4, 2, &source.dc, 0, 0, 4, 2, SRCCOPY);
  // Going left from x 3, source column 0 lands on 3 and column 3 on 0; the rows keep their order.
  EXPECT_EQ(mirrored.At(3, 0), RGB(255, 0, 0));
  EXPECT_EQ(mirrored.At(0, 1), RGB(0, 0, 255));
  // Inverting the destination twice gives it back.
  canvas.dc.PatBlt(0, 0, 20, 20, DSTINVERT);
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 255, 255));
  canvas.dc.PatBlt(0, 0, 20, 20, DSTINVERT);
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
}

TEST(Shapes, ScrollMovesPixelsInsideTheClipAndReportsWhatItUncovered) {
  Canvas canvas(10, 10);
  canvas.dc.FillSolidRect(0, 8, 10, 2, RGB(0, 0, 0));  // the bottom two rows
  const RECT all{0, 0, 10, 10};
  RECT uncovered{};
  ASSERT_TRUE(canvas.dc.ScrollDC(0, -3, &all, &all, nullptr, &uncovered));
  // Rows 8 and 9 move up by 3 to 5 and 6, and row 4 receives the white row 7. Rows 7 to 9 have no
  // source inside the clip and are reported.
  EXPECT_EQ(canvas.At(0, 5), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(0, 6), RGB(0, 0, 0));
  EXPECT_TRUE(canvas.White(0, 4));
  // The rows uncovered are not erased: they keep what was there.
  EXPECT_EQ(canvas.At(0, 9), RGB(0, 0, 0));
  EXPECT_EQ(Describe(uncovered), Describe(RECT{0, 7, 10, 10}));
}

// A thin line has its first point and lacks its last, whichever way it
// runs, and a line drawn backwards covers the same pixels between its ends.
TEST(Lines, FirstPointDrawnLastLeftOutInEveryDirection) {
  const POINT ends[][2] = {{{2, 5}, {9, 5}}, {{5, 2}, {5, 9}}, {{2, 2}, {9, 9}},
                           {{2, 9}, {9, 2}}, {{2, 3}, {9, 6}}, {{3, 2}, {6, 9}}};
  // Returns 144 flags row by row, so the pixel at x, y is flag y * 12 + x.
  auto draw = [](POINT a, POINT b) {
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 12, 12);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 12, 12, RGB(255, 255, 255));
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    std::vector<bool> set;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) set.push_back(dc.GetPixel(x, y) == RGB(0, 0, 0));
    // bitmap is declared after dc and so destroyed first; the context has to let go of it before
    // that.
    dc.SelectObject(old);
    return set;
  };
  for (const auto& e : ends) {
    for (int way = 0; way < 2; ++way) {
      const POINT first = e[way], last = e[1 - way];
      const std::vector<bool> set = draw(first, last);
      EXPECT_TRUE(set[first.y * 12 + first.x]) << first.x << "," << first.y << " to " << last.x << "," << last.y;
      EXPECT_FALSE(set[last.y * 12 + last.x]) << first.x << "," << first.y << " to " << last.x << "," << last.y;
    }
    std::vector<bool> forward = draw(e[0], e[1]), backward = draw(e[1], e[0]);
    // Each direction draws its own start and omits the other's, so both starts are cleared. What
    // is left are the pixels in between, which must not depend on the direction.
    forward[e[0].y * 12 + e[0].x] = backward[e[1].y * 12 + e[1].x] = false;
    EXPECT_EQ(forward, backward) << "between " << e[0].x << "," << e[0].y << " and " << e[1].x << "," << e[1].y;
  }
}
