/*
 * Runs a print job into a preview context and shows the resulting page pictures in a frame window
 * with a toolbar, a status bar and a scrolling page view. Open builds the window, lays it out and
 * calls Render, which picks a resolution from the view's size and the zoom, runs the job and keeps
 * its pictures. Zooming, or a resize that changes that resolution, runs the job again, while
 * paging only moves an index. ShowPage then brings the status text, the buttons and the view up to
 * date, and the view reads the pictures back through the frame.
 */
#include "platform/mfc/preview/PreviewFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/QtBridge.h"
#include "platform/gdi/WindowDC.h"

namespace tw::mfc {

namespace {

struct Button {
  UINT id;
  const char* text;
};
// The order here is the order on the toolbar, since OnCreate pairs each button with its text by
// index.
constexpr Button kButtons[] = {
    {AFX_ID_PREVIEW_PRINT, "&Print..."},   {AFX_ID_PREVIEW_NEXT, "&Next Page"},
    {AFX_ID_PREVIEW_PREV, "Pre&v Page"},   {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"},
    {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"}, {AFX_ID_PREVIEW_CLOSE, "&Close"},
};

// Escape closes the preview, as its Close button does.
constexpr UINT kPreviewAccelerators = 0xE3FF;

void RegisterPreviewAccelerators() {
  // The static local's initializer runs once per process, so opening more previews does not add
  // the table again.
  static const bool registered = [] {
    AddAcceleratorResource(kPreviewAccelerators, {{FVIRTKEY, VK_ESCAPE, static_cast<WORD>(AFX_ID_PREVIEW_CLOSE)}});
    return true;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPreviewFrame, CFrameWnd)
  ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewFrame::OnPrint)
  ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewFrame::OnNext)
  ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewFrame::OnPrev)
  ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewFrame::OnZoomIn)
  ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewFrame::OnZoomOut)
  ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewFrame::OnPreviewClose)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewFrame::OnUpdateNext)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewFrame::OnUpdatePrev)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CPreviewFrame::OnUpdateZoomIn)
  ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewFrame::OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewFrame::CPreviewFrame(CWnd* owner, const tw::gdi::PrintSetup& setup, PrintJob job, std::function<void()> print)
    : owner_(owner ? owner->GetSafeHwnd() : nullptr), setup_(setup), job_(std::move(job)), print_(std::move(print)) {}

CPreviewFrame* CPreviewFrame::Open(CWnd* owner, const tw::gdi::PrintSetup& setup, PrintJob job,
                                   std::function<void()> print) {
  auto* frame = new CPreviewFrame(owner, setup, std::move(job), std::move(print));
  CRect rect = rectDefault;
  if (owner && owner->GetSafeHwnd()) owner->GetWindowRect(&rect);
  if (!frame->Create(nullptr, "Print Preview", WS_OVERLAPPEDWINDOW, rect, owner)) {
    delete frame;
    return nullptr;
  }
  RegisterPreviewAccelerators();
  frame->LoadAccelTable(kPreviewAccelerators);
  // The layout must come before Render: it gives the view its client size, from which Render works
  // out the resolution.
  frame->RecalcLayout();
  // Render succeeds when the job reports success, even with no page drawn, so the empty case is
  // tested separately.
  if (!frame->Render() || frame->pages_.empty()) {
    AfxMessageBox("There is nothing to preview: the print job drew no page.", MB_OK | MB_ICONEXCLAMATION);
    frame->DestroyWindow();
    return nullptr;
  }
  // The pages are a picture of the document as it is now: the owner waits
  // until the preview closes.
  if (frame->owner_) ::EnableWindow(frame->owner_, FALSE);
  frame->ShowWindow(SW_SHOW);
  frame->ShowPage();
  return frame;
}

int CPreviewFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  view_ = new CPreviewView(*this);
  if (!view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
    return -1;
  SetActiveView(view_);
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return -1;
  std::vector<UINT> ids;
  for (const Button& b : kButtons) ids.push_back(b.id);
  m_wndToolBar.SetButtons(ids.data(), static_cast<int>(ids.size()));
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) m_wndToolBar.SetButtonText(i, kButtons[i].text);
  static const UINT indicators[] = {ID_SEPARATOR};
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
  return 0;
}

// Close, Escape and Print... all end in DestroyWindow, so the owner is enabled again here for each
// of them. The IsWindow test covers an owner that was destroyed first.
void CPreviewFrame::OnDestroy() {
  if (owner_ && ::IsWindow(owner_)) ::EnableWindow(owner_, TRUE);
  CFrameWnd::OnDestroy();
}

void CPreviewFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  // Size messages also arrive while the window is being built. With pages_ still empty they are
  // passed over, so the job first runs from Open. Later sizes run it again only if the
  // whole-number resolution changes.
  if (view_ && view_->m_hWnd && !pages_.empty() && WantedDotsPerInch() != dpi_) {
    Render();
    ShowPage();
  }
}

// Divides the room inside the margins by the printable size in inches and takes the tighter
// direction. For a view of 640 by 480 and a printable area of 8 by 10.5 inches, the width allows
// 624 / 8 = 78 and the height 464 / 10.5 = 44.2, so the result is 44 at zoom 0 and 176 at zoom 2.
int CPreviewFrame::WantedDotsPerInch() const {
  CRect client(0, 0, 640, 480);
  if (view_ && view_->m_hWnd) view_->GetClientRect(&client);
  CDC printer;
  printer.CreatePrinterDC(setup_);
  const double widthInches = static_cast<double>(printer.GetDeviceCaps(HORZRES)) / printer.GetDeviceCaps(LOGPIXELSX);
  const double heightInches = static_cast<double>(printer.GetDeviceCaps(VERTRES)) / printer.GetDeviceCaps(LOGPIXELSY);
  const int room = 2 * CPreviewView::kMargin;
  const double fit = std::min((client.Width() - room) / widthInches, (client.Height() - room) / heightInches);
  // Rounding down keeps the whole page inside the margins, and the floor of 1 keeps the resolution
  // positive in a tiny window.
  const int whole = std::max(1, static_cast<int>(std::floor(fit)));
  // The pictures never get finer than the printer itself: 200 at zoom 2 would be 800, but a 600
  // dpi printer holds it at 600.
  return std::min(whole << zoom_, printer.GetDeviceCaps(LOGPIXELSX));
}

bool CPreviewFrame::Render() {
  const int dpi = WantedDotsPerInch();
  CDC preview;
  if (!preview.CreatePreviewDC(setup_, dpi)) return false;
  const bool printed = job_ && job_(preview);
  std::vector<std::shared_ptr<tw::gdi::BitmapData>> pages = preview.GetPagePictures();
  // A job that reports failure but left pages is still shown. On a false return pages_ and dpi_
  // keep their former values, so the old pictures stay consistent with their resolution.
  if (!printed && pages.empty()) return false;
  pages_ = std::move(pages);
  dpi_ = dpi;
  // A new run may give fewer pages. Page index 4 becomes 2 when three pages remain, and the inner
  // max keeps the upper bound at 0 when there are none.
  page_ = std::clamp(page_, 0, std::max(PageCount() - 1, 0));
  return true;
}

void CPreviewFrame::ShowPage() {
  char text[32];
  std::snprintf(text, sizeof text, "Page %d", page_ + 1);
  m_wndStatusBar.SetPaneText(0, text);
  UpdateControlBars();
  if (view_ && view_->m_hWnd) {
    view_->Invalidate();
    view_->UpdateWindow();
  }
}

void CPreviewFrame::OnPrint() {
  // The preview goes first: printing may ask for a printer over the owner.
  const std::function<void()> print = print_;
  DestroyWindow();
  if (print) print();
}

void CPreviewFrame::OnNext() {
  if (page_ + 1 >= PageCount()) return;
  ++page_;
  ShowPage();
}

void CPreviewFrame::OnPrev() {
  if (page_ == 0) return;
  --page_;
  ShowPage();
}

void CPreviewFrame::OnZoomIn() {
  if (zoom_ >= kMaxZoom) return;
  ++zoom_;
  // The scroll counts pixels of the old pictures and means nothing at the new resolution, so it
  // goes back before the view is drawn again.
  view_->ResetScroll();
  Render();
  ShowPage();
}

void CPreviewFrame::OnZoomOut() {
  if (zoom_ == 0) return;
  --zoom_;
  view_->ResetScroll();
  Render();
  ShowPage();
}

void CPreviewFrame::OnPreviewClose() { DestroyWindow(); }

void CPreviewFrame::OnUpdateNext(CCmdUI* ui) { ui->Enable(page_ + 1 < PageCount()); }
void CPreviewFrame::OnUpdatePrev(CCmdUI* ui) { ui->Enable(page_ > 0); }
void CPreviewFrame::OnUpdateZoomIn(CCmdUI* ui) { ui->Enable(zoom_ < kMaxZoom); }
void CPreviewFrame::OnUpdateZoomOut(CCmdUI* ui) { ui->Enable(zoom_ > 0); }

// ---- the page area

namespace {

// Where a page side of `page` pixels starts in a view side of `view` pixels:
// centred while it fits, else at the margin less the scroll, which stops
// where the page's far edge reaches the far margin.
int PageStart(int view, int page, int& scroll) {
  const int margin = CPreviewView::kMargin;
  // A page of 352 in a view of 640 fits with its margins and starts at (640 - 352) / 2 = 144.
  if (page + 2 * margin <= view) {
    scroll = 0;
    return (view - page) / 2;
  }
  // A page of 704 in a view of 640 can scroll 704 + 16 - 640 = 80 at most. It then starts at 8 -
  // 80 = -72 and ends at 632, one margin short of the view's edge.
  scroll = std::clamp(scroll, 0, page + 2 * margin - view);
  return margin - scroll;
}

}  // namespace

CRect CPreviewView::Place(CPoint& scroll) const {
  CRect client;
  GetClientRect(&client);
  const auto& pages = frame_.Pages();
  if (pages.empty()) return CRect(0, 0, 0, 0);
  const QImage& image = pages[static_cast<std::size_t>(frame_.CurrentPage())]->image;
  const int left = PageStart(client.Width(), image.width(), scroll.x);
  const int top = PageStart(client.Height(), image.height(), scroll.y);
  return CRect(left, top, left + image.width(), top + image.height());
}

CRect CPreviewView::PageRect() const {
  // Works on a copy, so asking for the rectangle leaves the stored scroll alone.
  CPoint scroll = scroll_;
  return Place(scroll);
}

void CPreviewView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  CRect client;
  GetClientRect(&client);
  const int dx = std::max(client.Width() / 8, 1), dy = std::max(client.Height() / 8, 1);
  switch (key) {
    case VK_LEFT: scroll_.x -= dx; break;
    case VK_RIGHT: scroll_.x += dx; break;
    case VK_UP: scroll_.y -= dy; break;
    case VK_DOWN: scroll_.y += dy; break;
    default: CView::OnKeyDown(key, repeat, flags); return;
  }
  // Called for its effect on scroll_, which it brings back into range. Without this, presses past
  // an edge would add up and the opposite key would seem dead until they were undone.
  Place(scroll_);
  Invalidate();
  UpdateWindow();
}

void CPreviewView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

void CPreviewView::OnDraw(CDC* dc) {
  if (!dc) return;
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(128, 128, 128));
  const auto& pages = frame_.Pages();
  if (pages.empty()) return;
  const CRect page = PageRect();
  // The shadow is a full page-sized block moved by 3 pixels. The picture drawn over it leaves only
  // the strips at the right and bottom.
  dc->FillSolidRect(page.left + 3, page.top + 3, page.Width(), page.Height(), RGB(0, 0, 0));
  CBitmap picture;
  picture.Attach(pages[static_cast<std::size_t>(frame_.CurrentPage())]);
  CDC source;
  source.CreateCompatibleDC(dc);
  CBitmap* old = source.SelectObject(&picture);
  dc->BitBlt(page.left, page.top, page.Width(), page.Height(), &source, 0, 0, SRCCOPY);
  // The picture has to leave the context before both are destroyed at the end of the function.
  source.SelectObject(old);
  CBrush black(RGB(0, 0, 0));
  CRect frame = page;
  // One pixel outside the page, so the frame covers none of the picture.
  frame.InflateRect(1, 1);
  dc->FrameRect(&frame, &black);
}

}  // namespace tw::mfc
