/*
 * Connects a chart document to a window: values are saved and loaded, and the chart is drawn on
 * the window, into an image or on a page through DrawChart. DrawChart remembers the area it drew,
 * which DisplaysAt later uses to place compound displays, so drawing has to come before hit
 * testing. Printing and preview both go through PrintJob, which calls the overridable printing
 * steps in a fixed order.
 */
#include "platform/chartkit/ChartView.h"

#include "platform/gdi/WindowDC.h"
#include "platform/mfc/preview/PreviewFrame.h"
#include "platform/os/Files.h"

namespace chartkit {

// The format is a group count, then for each group a point count and for each point a presence
// byte and a double. Both branches must keep this order and these widths. Missing points are
// written too, since a point's index is simply its position: a group with only index 2 set stores
// the presence bytes 0, 0, 1. Styles are not stored, so loaded values start with the default
// style.
void CChartDoc::Serialize(CArchive& archive) {
  Chart& chart = chart_;
  if (archive.IsStoring()) {
    archive.WriteCount(static_cast<DWORD>(chart.GroupCount()));
    for (int g = 0; g < chart.GroupCount(); ++g) {
      archive.WriteCount(static_cast<DWORD>(chart.PointCount(g)));
      for (int i = 0; i < chart.PointCount(g); ++i) {
        double v = 0;
        const bool present = chart.GetValue(i, g, v);
        archive << static_cast<BYTE>(present ? 1 : 0) << v;
      }
    }
  } else {
    chart.RemoveAllData();
    const DWORD groups = archive.ReadCount();
    for (DWORD g = 0; g < groups; ++g) {
      const DWORD points = archive.ReadCount();
      for (DWORD i = 0; i < points; ++i) {
        BYTE present = 0;
        double v = 0;
        archive >> present >> v;
        // Missing points are passed over; SetValue fills the gap with missing slots once a later
        // point of the group is present.
        if (present) chart.SetValue(static_cast<int>(i), static_cast<int>(g), v);
      }
    }
  }
}

BEGIN_MESSAGE_MAP(CChartView, CView)
  ON_COMMAND(ID_FILE_PRINT, &CChartView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_SETUP, &CChartView::OnFilePrintSetup)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CChartView::OnFilePrintPreview)
  ON_COMMAND(ID_EDIT_COPY, &CChartView::OnEditCopy)
END_MESSAGE_MAP()

void CChartView::DrawChart(CDC& dc, const RECT& area) {
  lastArea_ = area;
  if (Chart* chart = GetChart()) chart->Draw(dc, area);
}

void CChartView::OnDraw(CDC* dc) {
  if (!dc) return;
  CRect client;
  GetClientRect(&client);
  DrawChart(*dc, client);
}

void CChartView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

// Two passes put the displays of compounds ahead of the chart's own, whatever the component order.
// ZoomRecord counts a display's position among the chart's displays, so a changed order would make
// kept positions mean other displays. The casts rely on Kind: a component that reports one of
// these kinds must really be of that class.
std::vector<Display*> CChartView::ChartDisplays() const {
  std::vector<Display*> displays;
  Chart* chart = GetChart();
  if (!chart) return displays;
  for (const auto& c : chart->Components())
    if (c->Kind() == kCompoundDisplayKind)
      for (Display* d : static_cast<CompoundDisplay*>(c.get())->Displays()) displays.push_back(d);
  for (const auto& c : chart->Components())
    if (c->Kind() == kDisplayKind) displays.push_back(static_cast<Display*>(c.get()));
  return displays;
}

std::vector<Display*> CChartView::DisplaysAt(POINT at) const {
  Chart* chart = GetChart();
  if (!chart) return {};
  // The right and bottom edges are excluded, so two rectangles that share an edge do not both
  // claim a point on it, and an empty rectangle holds no point.
  auto inside = [&](const RECT& r) { return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom; };
  for (const auto& c : chart->Components())
    if (c->Kind() == kCompoundDisplayKind) {
      auto* compound = static_cast<CompoundDisplay*>(c.get());
      // The first compound hit wins, in component order, and its whole placed rectangle counts,
      // axis areas included. Plain displays are tried only after the compounds, and by their plot
      // rectangle alone.
      if (inside(compound->PlacedRect(lastArea_))) return compound->Displays();
    }
  for (const auto& c : chart->Components())
    if (c->Kind() == kDisplayKind) {
      auto* d = static_cast<Display*>(c.get());
      if (inside(d->plotRect)) return {d};
    }
  return {};
}

// Capturing the mouse keeps moves and the button release coming to this window when the pointer
// leaves it. Start and end begin at the same point, so a click without a move is a drag of no
// size.
void CChartView::OnLButtonDown(UINT, CPoint point) {
  ::SetCapture(m_hWnd);
  dragging_ = true;
  dragStart_ = dragEnd_ = point;
}

void CChartView::OnMouseMove(UINT, CPoint point) {
  if (dragging_) dragEnd_ = point;
}

void CChartView::OnLButtonUp(UINT, CPoint) { EndDrag(); }

void CChartView::EndDrag() {
  // Capture is released only if this window holds it, so that another window's capture is left
  // alone.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  dragging_ = false;
}

std::string CChartView::EncodeChart(tw::gdi::ImageFormat format) {
  CRect client;
  GetClientRect(&client);
  // A window without a client area, such as a minimized one, still gets a bitmap of at least 1 by
  // 1 pixel.
  const int width = std::max<int>(client.Width(), 1), height = std::max<int>(client.Height(), 1);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, width, height);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  DrawChart(dc, CRect(0, 0, width, height));
  // The bitmap is deselected before its pixels are encoded, and before it is destroyed, which
  // happens ahead of the context because it was declared later.
  dc.SelectObject(old);
  return tw::gdi::EncodeImage(*bitmap.Data(), format);
}

BOOL CChartView::WriteImage(const std::string& path, tw::gdi::ImageFormat format) {
  const std::string bytes = EncodeChart(format);
  // Empty bytes count as a failed encoding and skip the replacement, so an existing file is not
  // overwritten with nothing.
  if (bytes.empty() || !tw::os::ReplaceFileContents(path, bytes)) {
    AfxMessageBox(("Could not write the image file " + path).c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
  }
  return TRUE;
}

void CChartView::OnEditCopy() {
  // The clipboard's bitmap is the file's without its 14-byte file header.
  constexpr std::size_t kFileHeader = 14;
  const std::string bytes = EncodeChart(tw::gdi::ImageFormat::Bmp);
  if (bytes.size() > kFileHeader) tw::mfc::SetClipboardBytes(CF_DIB, bytes.substr(kFileHeader));
}

BOOL CChartView::WriteDIB(const std::string& path) { return WriteImage(path, tw::gdi::ImageFormat::Bmp); }
BOOL CChartView::WriteJPEG(const std::string& path) { return WriteImage(path, tw::gdi::ImageFormat::Jpeg); }

BOOL CChartView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

BOOL CChartView::DoPreparePrinting(CPrintInfo* info) {
  // Without a dialog in the info the answer is no. Preview does not come through here; it calls
  // PrintJob directly.
  return info->m_pPD && info->m_pPD->DoModal() == IDOK;
}

void CChartView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CChartView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CChartView::OnPrint(CDC* dc, CPrintInfo* info) { DrawChart(*dc, info->m_rectDraw); }

void CChartView::OnFilePrint() {
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                      this);
  CPrintInfo info;
  info.m_pPD = &dialog;
  if (!OnPreparePrinting(&info)) return;
  // The setup is copied, so a printer picked in this dialog serves this job only, while
  // OnFilePrintSetup changes the view's own setup.
  tw::gdi::PrintSetup setup = printSetup;
  if (!dialog.GetDeviceName().IsEmpty()) setup.printerName = dialog.GetDeviceName().str();
  CDC dc;
  if (!dc.CreatePrinterDC(setup)) {
    AfxMessageBox("The printer could not be opened.", MB_OK | MB_ICONERROR);
    return;
  }
  if (!PrintJob(dc, info, dialog.GetCopies())) AfxMessageBox("The chart could not be printed.", MB_OK | MB_ICONERROR);
}

bool CChartView::PrintJob(CDC& dc, CPrintInfo& info, int copies) {
  // The drawing rectangle is the device's full printable area in pixels. It is set before
  // OnBeginPrinting, so an override can read or change it there.
  info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
  OnBeginPrinting(&dc, &info);
  bool printed = false;
  if (dc.StartDoc(printJobName.c_str()) > 0) {
    for (int copy = 0; copy < copies; ++copy) {
      if (dc.StartPage() <= 0) break;
      // Each copy is a page of its own, drawn anew: three copies call OnPrint three times.
      OnPrint(&dc, &info);
      if (dc.EndPage() <= 0) break;
    }
    printed = dc.EndDoc() > 0;
  }
  // Runs even when the document could not be started, so that OnBeginPrinting is always paired
  // with its end step.
  OnEndPrinting(&dc, &info);
  return printed;
}

void CChartView::OnFilePrintPreview() {
  tw::mfc::CPreviewFrame::Open(
      GetTopLevelParent(), printSetup,
      [this](CDC& dc) {
        CPrintInfo info;
        // The flag lets overridden steps tell a preview from a print. The dialog pointer stays
        // null here, so those steps must not count on it.
        info.m_bPreview = TRUE;
        return PrintJob(dc, info, 1);
      },
      [this] { OnFilePrint(); });
  // The page's layout is not the window's: the chart is laid out for it again.
  Invalidate();
}

void CChartView::OnFilePrintSetup() {
  CPrintDialog dialog(TRUE, PD_ALLPAGES, this);
  // Only the printer's name is taken over; the orientation and the rest of the setup stay. An
  // empty name keeps the previous printer.
  if (dialog.DoModal() == IDOK && !dialog.GetDeviceName().IsEmpty())
    printSetup.printerName = dialog.GetDeviceName().str();
}

}  // namespace chartkit
