// The print preview shows the pages a job prints, drawn by the job itself:
// its page pictures are those of the same job sent to the printer, it pages
// forwards and back, zooms by doubling the pictures' resolution (the arrow
// keys moving a page larger than the window), hands Print
// to the caller and keeps its owner disabled while it is open.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/QtBridge.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/TestDriver.h"
#include "platform/mfc/preview/PreviewFrame.h"
#include "platform/testing/Sandbox.h"

using tw::mfc::CPreviewFrame;
using tw::testing::SandboxDir;

namespace {

// Three pages, each with its number in a box of its own size, so pages and
// their order can be told apart in their pictures.
bool ThreePages(CDC& dc) {
  if (dc.StartDoc("Preview test") <= 0) return false;
  const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
  for (int page = 1; page <= 3; ++page) {
    dc.StartPage();
    CBrush brush(RGB(0, 0, 255));
    dc.FillRect(CRect(width / 10, height / 10, width / 10 + page * width / 5, height / 2), &brush);
    const std::string text = "Page " + std::to_string(page);
    dc.TextOut(width / 10, height * 3 / 5, text.c_str(), static_cast<int>(text.size()));
    dc.EndPage();
  }
  return dc.EndDoc() > 0;
}

int BluePixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(0, 0, 255);
  return n;
}

}  // namespace

TEST(PrintPreview, ShowsThePrintedPagesPagesZoomsPrintsAndCloses) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  auto* owner = new CFrameWnd;
  ASSERT_TRUE(owner->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  const HWND ownerWnd = owner->m_hWnd;
  tw::gdi::PrintSetup setup;
  setup.orientation = DMORIENT_LANDSCAPE;
  int printed = 0;
  CPreviewFrame* preview = CPreviewFrame::Open(owner, setup, ThreePages, [&] { ++printed; });
  ASSERT_NE(preview, nullptr);
  const HWND previewWnd = preview->m_hWnd;
  EXPECT_FALSE(::IsWindowEnabled(ownerWnd)) << "the owner waits while the preview is open";
  ASSERT_EQ(preview->PageCount(), 3);
  const int dpi = preview->PictureDotsPerInch();
  EXPECT_GT(dpi, 20);
  EXPECT_LT(dpi, 600);

  // The same job on the printer, keeping pictures at the preview's resolution.
  setenv("TW_PRINT_DIR", (SandboxDir() / "printed").string().c_str(), 1);
  tw::gdi::PrintSetup printing = setup;
  printing.pictureDotsPerInch = dpi;
  CDC printer;
  ASSERT_TRUE(printer.CreatePrinterDC(printing));
  ASSERT_TRUE(ThreePages(printer));
  unsetenv("TW_PRINT_DIR");
  EXPECT_EQ(printer.GetPrintedPageCount(), 3);
  const auto pictures = printer.GetPagePictures();
  ASSERT_EQ(pictures.size(), 3u);
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(preview->Pages()[page]->image, pictures[page]->image) << "page " << page + 1;
    EXPECT_GT(BluePixels(pictures[page]->image), 0);
  }
  EXPECT_LT(BluePixels(pictures[0]->image), BluePixels(pictures[1]->image));

  // The window shows the current page; the buttons follow where it is.
  const HWND bar = preview->m_wndToolBar.m_hWnd;
  auto shownBlue = [&] {
    const CRect page = preview->View()->PageRect();
    CClientDC dc(preview->View());
    int n = 0;
    for (int y = page.top; y < page.bottom; ++y)
      for (int x = page.left; x < page.right; ++x) n += dc.GetPixel(x, y) == RGB(0, 0, 255);
    return n;
  };
  EXPECT_EQ(shownBlue(), BluePixels(pictures[0]->image));
  EXPECT_EQ(preview->m_wndStatusBar.GetPaneText(0), "Page 1");
  auto enabled = [&](UINT id) { return preview->m_wndToolBar.GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id)); };
  EXPECT_FALSE(enabled(AFX_ID_PREVIEW_PREV)) << "greyed on the first page";
  EXPECT_TRUE(driver.ClickToolButton(bar, AFX_ID_PREVIEW_NEXT));
  EXPECT_TRUE(driver.ClickToolButton(bar, AFX_ID_PREVIEW_NEXT));
  EXPECT_EQ(preview->CurrentPage(), 2);
  EXPECT_EQ(preview->m_wndStatusBar.GetPaneText(0), "Page 3");
  EXPECT_EQ(shownBlue(), BluePixels(pictures[2]->image));
  EXPECT_FALSE(enabled(AFX_ID_PREVIEW_NEXT)) << "greyed on the last page";
  EXPECT_TRUE(driver.ClickToolButton(bar, AFX_ID_PREVIEW_PREV));
  EXPECT_EQ(preview->CurrentPage(), 1);

  EXPECT_FALSE(enabled(AFX_ID_PREVIEW_ZOOMOUT));
  const CRect whole = preview->View()->PageRect();
  EXPECT_TRUE(driver.PressKey(VK_RIGHT));
  EXPECT_EQ(preview->View()->PageRect(), whole) << "a page that fits stays where it is";
  EXPECT_TRUE(driver.ClickToolButton(bar, AFX_ID_PREVIEW_ZOOMIN));
  EXPECT_EQ(preview->PictureDotsPerInch(), 2 * dpi);
  EXPECT_NEAR(preview->Pages()[1]->image.width(), 2 * pictures[1]->image.width(), 1);
  // The arrow keys move the larger page within the window, no further than its edges.
  CRect zoomed = preview->View()->PageRect();
  EXPECT_EQ(zoomed.TopLeft(), CPoint(tw::mfc::CPreviewView::kMargin, tw::mfc::CPreviewView::kMargin));
  EXPECT_TRUE(driver.PressKey(VK_RIGHT));
  EXPECT_TRUE(driver.PressKey(VK_DOWN));
  EXPECT_LT(preview->View()->PageRect().left, zoomed.left);
  EXPECT_LT(preview->View()->PageRect().top, zoomed.top);
  CRect client;
  preview->View()->GetClientRect(&client);
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(driver.PressKey(VK_RIGHT));
  EXPECT_EQ(preview->View()->PageRect().right, client.right - tw::mfc::CPreviewView::kMargin);
  EXPECT_TRUE(driver.PressKey(VK_UP));
  EXPECT_TRUE(driver.PressKey(VK_UP));
  EXPECT_EQ(preview->View()->PageRect().top, tw::mfc::CPreviewView::kMargin);
  EXPECT_TRUE(driver.ClickToolButton(bar, AFX_ID_PREVIEW_ZOOMOUT));
  EXPECT_EQ(preview->PictureDotsPerInch(), dpi);
  EXPECT_EQ(preview->Pages()[1]->image, pictures[1]->image);

  EXPECT_TRUE(driver.ClickToolButton(bar, AFX_ID_PREVIEW_PRINT));
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(printed, 1);
  EXPECT_FALSE(::IsWindow(previewWnd)) << "Print closes the preview first";
  EXPECT_TRUE(::IsWindowEnabled(ownerWnd));

  preview = CPreviewFrame::Open(owner, setup, ThreePages, nullptr);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(driver.ClickToolButton(preview->m_wndToolBar.m_hWnd, AFX_ID_PREVIEW_CLOSE));
  tw::mfc::TestDriver::PumpPending();
  EXPECT_TRUE(::IsWindowEnabled(ownerWnd));
  EXPECT_EQ(tw::mfc::TestDriver::FindTopLevel("Print Preview"), nullptr);

  // Escape closes it too.
  preview = CPreviewFrame::Open(owner, setup, ThreePages, nullptr);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(driver.PressKey(VK_ESCAPE));
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(tw::mfc::TestDriver::FindTopLevel("Print Preview"), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(ownerWnd));
  ::DestroyWindow(ownerWnd);
  tw::mfc::TestDriver::PumpPending();
}

TEST(PrintPreview, AJobThatDrawsNoPageIsToldAndShowsNothing) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.AnswerBox("", "There is nothing to preview: the print job drew no page.", IDOK);
  EXPECT_EQ(CPreviewFrame::Open(nullptr, tw::gdi::PrintSetup{}, [](CDC&) { return false; }, nullptr), nullptr);
}
