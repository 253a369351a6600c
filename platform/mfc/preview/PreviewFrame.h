#pragma once
// The print preview: a window over the program's main window that shows the
// pages a print job draws. The preview runs the job itself into a preview
// context (the printer of the job's setup in every answer, pictures instead of
// a PDF), so each page shown is drawn by the same calls as the printed one.
// Its bar has the usual commands: Print..., Next Page, Prev Page, Zoom In,
// Zoom Out, Close (Escape); the status bar shows the page, and the arrow keys
// move a zoomed page that the window cannot hold.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Print.h"
#include "platform/mfc/Afx.h"

inline constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
inline constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
inline constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
inline constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;
inline constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 0xE305;
inline constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 0xE306;

namespace tw::mfc {

// A print job as a view runs it: StartDoc, its pages, EndDoc on the context it
// is given. False when it did not print.
using PrintJob = std::function<bool(CDC& printer)>;

class CPreviewView;

class CPreviewFrame : public CFrameWnd {
 public:
  // Opens the preview of `job` over `owner` (which is disabled until the
  // preview closes). Print... closes the preview and calls `print`. Nullptr
  // when the window cannot be made or the job draws no page (told in a box).
  static CPreviewFrame* Open(CWnd* owner, const tw::gdi::PrintSetup& setup, PrintJob job, std::function<void()> print);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The page shown, from 0.
  int CurrentPage() const { return page_; }
  // 0 shows the whole page; each step in doubles it.
  int Zoom() const { return zoom_; }
  static constexpr int kMaxZoom = 2;
  // The page pictures at the resolution the window shows them.
  const std::vector<std::shared_ptr<tw::gdi::BitmapData>>& Pages() const { return pages_; }
  // The resolution of the pictures shown (dots per inch).
  int PictureDotsPerInch() const { return dpi_; }
  CPreviewView* View() const { return view_; }

  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  CPreviewFrame(CWnd* owner, const tw::gdi::PrintSetup& setup, PrintJob job, std::function<void()> print);
  // Runs the job again when the resolution the window needs has changed.
  bool Render();
  void ShowPage();
  void OnPrint();
  void OnNext();
  void OnPrev();
  void OnZoomIn();
  void OnZoomOut();
  void OnPreviewClose();
  void OnUpdateNext(CCmdUI* ui);
  void OnUpdatePrev(CCmdUI* ui);
  void OnUpdateZoomIn(CCmdUI* ui);
  void OnUpdateZoomOut(CCmdUI* ui);
  // The resolution at which a page fills the view at this zoom.
  int WantedDotsPerInch() const;

  HWND owner_ = nullptr;
  tw::gdi::PrintSetup setup_;
  PrintJob job_;
  std::function<void()> print_;
  CPreviewView* view_ = nullptr;
  std::vector<std::shared_ptr<tw::gdi::BitmapData>> pages_;
  int page_ = 0;
  int zoom_ = 0;
  int dpi_ = 0;
  DECLARE_MESSAGE_MAP()
};

// The page area: the page on a grey ground, with a frame and shadow.
class CPreviewView : public CView {
 public:
  explicit CPreviewView(CPreviewFrame& frame) : frame_(frame) {}
  void OnDraw(CDC* dc) override;
  void OnPaint() override;
  // The arrow keys move a page larger than the view an eighth of the view at a time.
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  // Where the page lies in the view (client coordinates).
  CRect PageRect() const;
  // Back to the page's top left corner (a new zoom).
  void ResetScroll() { scroll_ = CPoint(0, 0); }
  static constexpr int kMargin = 8;

 private:
  // The page's place for a scroll, which it keeps within the page.
  CRect Place(CPoint& scroll) const;
  CPreviewFrame& frame_;
  CPoint scroll_;  // how far a page larger than the view is moved up and left
};

}  // namespace tw::mfc
