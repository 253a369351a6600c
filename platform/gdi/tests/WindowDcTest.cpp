// Device contexts of real windows: the surface has the client size, painting
// is clipped to what is to be painted, and resources draw from their files or
// as named panels.
#include <gtest/gtest.h>

#include "platform/gdi/ImageFile.h"
#include "platform/gdi/Print.h"
#include "platform/gdi/WindowDC.h"
#include "platform/gdi/tests/Canvas.h"
#include "platform/mfc/Afx.h"
#include "platform/testing/Sandbox.h"

using tw::gdi::testing::Canvas;

namespace {

// OnPaint runs when the window gets WM_PAINT, and painted is set at its very end, so true means
// that the picture was loaded and the text written.
class Splash : public CWnd {
 public:
  void OnPaint() override {
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    // The splash picture stretched over the client area, its line of text centred 12 pixels from the top.
    CBitmap picture;
    // A failed ASSERT leaves OnPaint, not the test; painted then stays false and the test stops at
    // its own check.
    ASSERT_TRUE(picture.LoadBitmap(165));
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&picture);
    const CSize size = picture.GetSize();
    dc.StretchBlt(0, 0, client.right, client.bottom, &memory, 0, 0, size.cx, size.cy, SRCCOPY);
    // The memory context lets go of the picture before both are destroyed at the end of the
    // method.
    memory.SelectObject(old);
    CFont font;
    // The size is in tenths of a point, so this is 12 points.
    font.CreatePointFont(120, "Arial");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(client.right / 2, 12, "Castview 7.23.1", -1);
    painted = true;
  }
  bool painted = false;
};

}  // namespace

TEST(WindowDc, PaintingDrawsOnTheWindowsSurfaceAtItsClientSize) {
  tw::gdi::testing::Canvas picture(40, 20);
  picture.dc.FillSolidRect(0, 0, 40, 20, RGB(0, 100, 0));
  const std::string path = (tw::testing::SandboxDir() / "splash.bmp").string();
  ASSERT_TRUE(tw::gdi::SaveImage(picture.bitmap, path, tw::gdi::ImageFormat::Bmp));
  // Registered before the window paints, because OnPaint loads picture 165 from this file.
  tw::mfc::AddBitmapResource(165, path);

  Splash splash;
  ASSERT_TRUE(splash.CreateEx(0, nullptr, "Castview", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr, 0));
  RECT client{};
  splash.GetClientRect(&client);
  splash.SendMessage(WM_PAINT, 0, 0);
  ASSERT_TRUE(splash.painted);
  tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(splash.m_hWnd);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Width(), client.right);
  EXPECT_EQ(surface->Height(), client.bottom);
  EXPECT_EQ(surface->GetPixel(5, client.bottom - 5), RGB(0, 100, 0));
  // The text's ink starts a little below 12 pixels and stays around the middle.
  int top = -1, left = client.right, right = 0;
  // The search starts at row 0, not 12, so text placed too high is caught. The break leaves the
  // row, and top no longer being negative then ends the outer loop.
  for (int y = 0; y < 40 && top < 0; ++y)
    for (int x = 0; x < client.right; ++x)
      if (surface->GetPixel(x, y) != RGB(0, 100, 0)) {
        top = y;
        break;
      }
  // Finds the outermost columns with ink in rows 12 to 39; their middle is compared with the
  // middle of the client area.
  for (int x = 0; x < client.right; ++x)
    for (int y = 12; y < 40; ++y)
      if (surface->GetPixel(x, y) != RGB(0, 100, 0)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GE(top, 12);
  EXPECT_LT(top, 20);
  EXPECT_NEAR((left + right) / 2.0, client.right / 2.0, 3);

  // A client context draws on the same surface.
  {
    // The block ends this context's life before the surface is read.
    CClientDC dc(&splash);
    dc.SetPixel(1, 1, RGB(1, 2, 3));
  }
  EXPECT_EQ(surface->GetPixel(1, 1), RGB(1, 2, 3));
  // And so does a window's context handle, as the Windows calls give it.
  HDC hdc = GetDC(splash.m_hWnd);
  ASSERT_NE(hdc, nullptr);
  // SetPixel gives CLR_INVALID when it could not set the pixel, so this also shows that the handle
  // can be drawn on.
  EXPECT_TRUE(SetPixel(hdc, 2, 2, RGB(4, 5, 6)) != CLR_INVALID);
  EXPECT_EQ(ReleaseDC(splash.m_hWnd, hdc), 1);
  EXPECT_EQ(surface->GetPixel(2, 2), RGB(4, 5, 6));
  EXPECT_EQ(CDC::FromHandle(hdc), nullptr) << "a released context is gone";
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  ReleaseDC(nullptr, screen);
  HDC printer = tw::gdi::CreatePrinterHDC(tw::gdi::PrintSetup{});
  // A setup with its default values gives a 600 dpi printer, against the 96 of the screen.
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 600);
  EXPECT_TRUE(DeleteDC(printer));
  splash.DestroyWindow();
  EXPECT_EQ(tw::gdi::ExistingWindowSurface(splash.m_hWnd), nullptr);
}

TEST(WindowDc, ResourcesWithoutAFileArePanelsOfTheirSizeWithTheirName) {
  // The second argument is a label here, not a path, and the panel's size comes with it.
  tw::mfc::AddBitmapResource(301, "Chart watermark", 120, 40);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(301));
  EXPECT_EQ(bitmap.GetSize(), CSize(120, 40));
  Canvas canvas(130, 50);
  CDC memory;
  memory.CreateCompatibleDC(&canvas.dc);
  memory.SelectObject(&bitmap);
  canvas.dc.BitBlt(0, 0, 120, 40, &memory, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.At(3, 3), GetSysColor(COLOR_BTNFACE));
  // Pixels with red below 100 are much darker than the panel's face, so more than 20 of them mean
  // that something is written on it.
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) dark += GetRValue(canvas.At(x, y)) < 100;
  EXPECT_GT(dark, 20) << "its name is written in it";
  EXPECT_FALSE(CBitmap().LoadBitmap(999));

  tw::mfc::AddIconResource(128, "Castview");
  Canvas icon(40, 40);
  // The icon is 32 x 32, so from (4, 4) its ink ends at 36 both ways.
  EXPECT_TRUE(icon.dc.DrawIcon(4, 4, LoadIcon(nullptr, MAKEINTRESOURCE(128))));
  const RECT ink = icon.Ink();
  EXPECT_EQ(tw::gdi::testing::Describe(ink), tw::gdi::testing::Describe(RECT{4, 4, 36, 36}));
}
