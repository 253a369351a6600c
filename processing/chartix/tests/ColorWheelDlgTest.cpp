// The colour wheel dialog: the drawn ring, picking angles on it and the
// degrees boxes checked as they lose the focus.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gdi/WindowDC.h"
#include "platform/mfc/TestDriver.h"
#include "processing/chartix/ColorWheel.h"
#include "processing/chartix/ColorWheelDlg.h"
#include "processing/chartix/tests/SheetFixtures.h"

using chartixtest::ClientRectOf;
using D = tw::mfc::TestDriver;

namespace {

// The client point of the wheel area at a radius (logical units of the 800-wide wheel) and an angle.
CPoint WheelAt(HWND dlg, double radius, double degrees) {
  const RECT a = ClientRectOf(dlg, 310);
  const double scale = std::min(a.right - a.left, a.bottom - a.top) / 800.0;
  const double angle = DegreesToRadians(degrees);
  return {static_cast<int>(std::lround((a.left + a.right) / 2 + std::cos(angle) * radius * scale)),
          static_cast<int>(std::lround((a.top + a.bottom) / 2 - std::sin(angle) * radius * scale))};
}

void ClickAt(HWND dlg, CPoint p) { ::SendMessage(dlg, WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y)); }

}  // namespace

TEST(ColorWheelDlg, TheRingIsDrawnAndPickedCounterclockwise) {
  D driver;
  CChartixPsu setup;
  setup.m_PlotType.SetValue(1);
  setup.m_OverlaySetup.m_ColorWheelSetupColumnArray[0].m_Brightness = 14;
  setup.m_OverlaySetup.m_ColorWheelSetupColumnArray[0].m_StartRadian = DegreesToRadians(120);
  const CColorWheel wheel(14);
  driver.OnDialog("Color Wheel, Y Axis 1", [&](HWND dlg) {
    CWnd::FromHandle(dlg)->Invalidate();
    ::SendMessage(dlg, WM_PAINT, 0, 0);
    const tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(dlg);
    ASSERT_NE(surface, nullptr);
    const RECT swatch = ClientRectOf(dlg, 309);
    EXPECT_EQ(surface->GetPixel((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2),
              wheel.WheelColorAtAngle(DegreesToRadians(120)));
    // Slices just past 0 and at a quarter turn (step 24), and the face inside the ring.
    CPoint p = WheelAt(dlg, 300, 5);
    EXPECT_EQ(surface->GetPixel(p.x, p.y), wheel.WheelColorAtStep(1));
    p = WheelAt(dlg, 300, 92);
    EXPECT_EQ(surface->GetPixel(p.x, p.y), wheel.WheelColorAtStep(24));
    p = WheelAt(dlg, 100, 225);
    EXPECT_EQ(surface->GetPixel(p.x, p.y), ::GetSysColor(COLOR_3DFACE));

    // No pick mode: a click on the ring changes nothing.
    ClickAt(dlg, WheelAt(dlg, 300, 45));
    EXPECT_EQ(D::Text(dlg, 308), "120.00");
    EXPECT_TRUE(driver.Click(dlg, 307));
    EXPECT_TRUE(driver.Click(dlg, 303));
    EXPECT_EQ(D::Text(dlg, 307), "Click On Starting Color");
    EXPECT_EQ(D::Text(dlg, 303), "Click On Ending Color");
    EXPECT_FALSE(D::IsEnabled(dlg, 308));
    ClickAt(dlg, WheelAt(dlg, 100, 45));  // inside the ring
    EXPECT_EQ(D::Text(dlg, 308), "120.00");
    // With both modes on the start is set first; a click on the zero line is a full turn.
    ClickAt(dlg, WheelAt(dlg, 300, 0));
    EXPECT_EQ(D::Text(dlg, 308), "360.00");
    EXPECT_EQ(D::Text(dlg, 307), "Select Starting Color");
    EXPECT_TRUE(D::IsEnabled(dlg, 308));
    EXPECT_EQ(D::Text(dlg, 303), "Click On Ending Color");
    ClickAt(dlg, WheelAt(dlg, 300, 90));
    EXPECT_EQ(D::Text(dlg, 304), "90.00");
    EXPECT_EQ(D::Text(dlg, 303), "Select Ending Color");
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_FALSE(RunColorWheelDlg(setup, -1, 0));
  EXPECT_DOUBLE_EQ(setup.m_OverlaySetup.m_ColorWheelSetupColumnArray[0].m_StartRadian, DegreesToRadians(120));
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(ColorWheelDlg, DegreesAreCheckedWhenTheBoxLosesTheFocus) {
  D driver;
  CChartixPsu setup;
  setup.m_PlotType.SetValue(1);
  setup.m_OverlaySetup.m_ColorWheelSetupRowArray[1].m_EndRadian = DegreesToRadians(30);
  driver.AnswerBox("", "Start degrees must be >= 0.0 and < 360.0.", IDOK);
  driver.AnswerBox("", "End degrees must be >= 0.0 and < 360.0.", IDOK);
  driver.OnDialog("Color Wheel, Set 2", [&](HWND dlg) {
    EXPECT_TRUE(driver.SetText(dlg, 308, "360", 304));
    EXPECT_EQ(::GetFocus(), D::Control(dlg, 308)) << "a refused angle keeps the focus";
    EXPECT_TRUE(driver.SetText(dlg, 308, "359.99", 304));
    EXPECT_EQ(D::Text(dlg, 308), "359.99");
    EXPECT_TRUE(driver.SetText(dlg, 304, "-1", 308));
    EXPECT_EQ(::GetFocus(), D::Control(dlg, 304));
    EXPECT_TRUE(driver.SetText(dlg, 304, "abc", 308));
    EXPECT_EQ(D::Text(dlg, 304), "30.00") << "no number puts the previous angle back";
    EXPECT_EQ(driver.Boxes().size(), 2u);
    // Going to Cancel refuses nothing.
    EXPECT_TRUE(driver.SetText(dlg, 308, "400", IDCANCEL));
    EXPECT_EQ(driver.Boxes().size(), 2u);
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_FALSE(RunColorWheelDlg(setup, 1, -1));
  EXPECT_TRUE(driver.Unexpected().empty());
}
