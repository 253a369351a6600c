// Mapping modes: metric modes at the device's resolution with y upwards,
// isotropic and anisotropic scaling, and sizes of pens and fonts that follow.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/tests/Canvas.h"

using tw::gdi::testing::Canvas;
using tw::gdi::testing::Describe;

TEST(Mapping, MetricModesUseTheDotsPerInchAndPointYUpwards) {
  Canvas canvas(400, 400);
  ASSERT_EQ(canvas.dc.GetDeviceCaps(LOGPIXELSX), 96);
  struct { int mode; int unitsPerInch; } cases[] = {
      {MM_HIMETRIC, 2540}, {MM_LOMETRIC, 254}, {MM_HIENGLISH, 1000}, {MM_LOENGLISH, 100}, {MM_TWIPS, 1440}};
  for (const auto& c : cases) {
    canvas.dc.SetMapMode(c.mode);
    POINT p{c.unitsPerInch, -2 * c.unitsPerInch};  // one inch right, two inches down
    canvas.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 96) << c.mode;
    EXPECT_EQ(p.y, 192) << c.mode;
    canvas.dc.DPtoLP(&p);
    EXPECT_EQ(p.x, c.unitsPerInch) << c.mode;
    EXPECT_EQ(p.y, -2 * c.unitsPerInch) << c.mode;
  }
  SIZE size{2540, 5080};
  canvas.dc.HIMETRICtoDP(&size);
  EXPECT_EQ(size.cx, 96);
  EXPECT_EQ(size.cy, 192);
  canvas.dc.DPtoHIMETRIC(&size);
  EXPECT_EQ(size.cx, 2540);

  // A rectangle in hundredths of a millimetre, drawn below the origin moved to the top left.
  canvas.dc.SetMapMode(MM_HIMETRIC);
  canvas.dc.FillSolidRect(0, 0, 2540, -2540, RGB(0, 0, 0));
  EXPECT_EQ(Describe(canvas.Ink()), Describe(RECT{0, 0, 96, 96}));
}

TEST(Mapping, IsotropicKeepsUnitsSquareOnTheSmallerSide) {
  // The colour wheel: 800 units across the smaller side, origin in the middle, y down.
  Canvas canvas(200, 100);
  canvas.dc.SetMapMode(MM_ISOTROPIC);
  canvas.dc.SetWindowExt(800, 800);
  canvas.dc.SetViewportExt(200, 100);
  canvas.dc.SetViewportOrg(100, 50);
  EXPECT_EQ(canvas.dc.GetViewportExt(), CSize(100, 100));
  POINT p[3] = {{400, 0}, {0, 400}, {-400, -400}};
  canvas.dc.LPtoDP(p, 3);
  EXPECT_EQ(p[0].x, 150);
  EXPECT_EQ(p[0].y, 50);
  EXPECT_EQ(p[1].y, 100);
  EXPECT_EQ(p[2].x, 50);
  EXPECT_EQ(p[2].y, 0);
  // Anisotropic keeps both scales.
  canvas.dc.SetMapMode(MM_ANISOTROPIC);
  canvas.dc.SetViewportExt(200, 100);
  POINT q{400, 400};
  canvas.dc.LPtoDP(&q);
  EXPECT_EQ(q.x, 200);
  EXPECT_EQ(q.y, 100);
}

TEST(Mapping, PenWidthsFontHeightsAndExtentsFollowTheMapping) {
  Canvas canvas(300, 200);
  canvas.dc.SetMapMode(MM_ANISOTROPIC);
  canvas.dc.SetWindowExt(100, 100);
  canvas.dc.SetViewportExt(300, 300);
  CPen pen(PS_SOLID, 2, RGB(0, 0, 0));  // 2 logical units: 6 pixels
  canvas.dc.SelectObject(&pen);
  canvas.dc.MoveTo(10, 30);
  canvas.dc.LineTo(90, 30);
  const RECT ink = canvas.Ink();
  EXPECT_EQ(ink.bottom - ink.top, 6) << Describe(ink);

  // The same font in logical units three times smaller measures the same in logical units.
  LOGFONT lf{};
  lf.lfHeight = -8;
  std::strcpy(lf.lfFaceName, "Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  canvas.dc.SelectObject(&font);
  TEXTMETRIC logical{};
  canvas.dc.GetTextMetrics(&logical);
  Canvas pixels(10, 10);
  lf.lfHeight = -24;
  CFont big;
  big.CreateFontIndirect(&lf);
  pixels.dc.SelectObject(&big);
  TEXTMETRIC device{};
  pixels.dc.GetTextMetrics(&device);
  EXPECT_NEAR(logical.tmHeight * 3, device.tmHeight, 2);
  EXPECT_NEAR(canvas.dc.GetTextExtent("Temperature", -1).cx * 3, pixels.dc.GetTextExtent("Temperature", -1).cx, 3);
}
