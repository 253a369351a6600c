/*
 * Adds image export, zooming by mouse drag and stepwise zooming out to the chart kit's view, and
 * keeps the program's printing and first-draw state. A finished drag pushes the previous ranges of
 * the displays under its start point onto the zoom stack, then fixes new ones; zooming out pops
 * one drag's records and puts those ranges back. Records name displays by their position in the
 * chart's list, not by pointer.
 */
#include "tools/plotter/Plot83DevView.h"

#include <cmath>
#include <cstdio>

#include "platform/os/Files.h"
#include "platform/utility/Paths.h"
#include "tools/plotter/Plot83Dev.h"
#include "tools/plotter/Resource.h"

BEGIN_MESSAGE_MAP(TWLGraphView, chartkit::CChartView)
  ON_COMMAND(ID_ZOOM_OUT, &TWLGraphView::OnZoomOut)
  ON_COMMAND(ID_FILE_SAVEPLOTASBITMAP, &TWLGraphView::OnSavePlotAsBitmap)
  ON_COMMAND(ID_FILE_SAVEPLOTASJPEG, &TWLGraphView::OnSavePlotAsJpeg)
END_MESSAGE_MAP()

void TWLGraphView::SavePlot(bool jpeg) {
  CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY,
                     jpeg ? "Jpeg files(*.jpg)|*.jpg|All files(*.*)|*.*||"
                          : "Dib bitmap files(*.bmp)|*.bmp|All files(*.*)|*.*||",
                     this);
  if (dialog.DoModal() != IDOK) return;
  std::string name = dialog.GetPathName().str();
  if (name.empty()) return;
  std::string extension;
  ExtractExtension(name, extension);
  // The extension is added before the existence check, so the overwrite question is about the file
  // that will really be written.
  if (extension.empty()) name += jpeg ? ".jpg" : ".bmp";
  if (FILE* existing = std::fopen(name.c_str(), "rb")) {
    std::fclose(existing);
    CString question;
    question.Format("Overwrite %s", name.c_str());
    if (MessageBox(question, "The selected file exists", MB_YESNO) != IDYES) return;
  }
  if (jpeg) WriteJPEG(name);
  else WriteDIB(name);
}

void TWLGraphView::OnLButtonUp(UINT, CPoint point) {
  // Start point and drag flag are read before EndDrag ends the drag.
  const CPoint start = DragStart();
  const bool dragged = IsDragging();
  EndDrag();
  if (!dragged || point == start) {
    Invalidate();
    return;
  }
  const std::vector<chartkit::Display*> displays = DisplaysAt(start);
  double x0, y0, x1, y1;
  if (displays.empty() || !displays[0]->DeviceToData(start, x0, y0) || !displays[0]->DeviceToData(point, x1, y1)) {
    Invalidate();
    return;
  }
  // A drag straight along one axis would give the other an empty range, so it is dropped before
  // anything reaches the stack.
  if (std::fabs(x1 - x0) <= 1.110223e-14 || std::fabs(y1 - y0) <= 1.110223e-14) {
    Invalidate();
    return;
  }
  const std::vector<chartkit::Display*> all = ChartDisplays();
  bool first = true;
  for (chartkit::Display* d : displays) {
    chartkit::ZoomRecord record;
    record.displayPosition = static_cast<int>(std::find(all.begin(), all.end(), d) - all.begin());
    record.chained = !first;
    record.fixedRange = d->fixedRange;
    record.x = d->fixedX;
    record.y = d->fixedY;
    // Both axes are zoomed: the kit has no axis-choice dialog here, and a
    // choice that could only be cancelled would leave zooming unusable.
    double ax, ay, bx, by;
    // Nothing is pushed until both points convert, and first stays true until then, so the bottom
    // record of each drag is unchained.
    if (!d->DeviceToData(start, ax, ay) || !d->DeviceToData(point, bx, by)) continue;
    ZoomStack().push_back(record);
    d->fixedRange = true;
    // The drag may run in either direction, so the ends are put in order.
    d->fixedX = chartkit::Range{std::min(ax, bx), std::max(ax, bx)};
    d->fixedY = chartkit::Range{std::min(ay, by), std::max(ay, by)};
    first = false;
  }
  Invalidate();
}

void TWLGraphView::OnZoomOut() {
  const std::vector<chartkit::Display*> all = ChartDisplays();
  auto& stack = ZoomStack();
  while (!stack.empty()) {
    const chartkit::ZoomRecord record = stack.back();
    stack.pop_back();
    // A position beyond the present list is popped without effect.
    if (record.displayPosition >= 0 && record.displayPosition < static_cast<int>(all.size())) {
      chartkit::Display* d = all[static_cast<std::size_t>(record.displayPosition)];
      d->fixedRange = record.fixedRange;
      d->fixedX = record.x;
      d->fixedY = record.y;
    }
    // A drag over two displays pushes records with chained false, then true; popping takes the
    // true one, then the false one, and stops there.
    if (!record.chained) break;
  }
  Invalidate();
}

void CPlot83DevView::OnDraw(CDC* dc) {
  if (!dc) return;
  {
    CWaitCursor wait;
    CRect client;
    GetClientRect(&client);
    DrawChart(*dc, client);
  }
  if (run_.FirstDraw == 1) {
    // Cleared before the sheet opens, because a redraw while it is up would otherwise open it
    // again.
    run_.FirstDraw = 0;
    if (auto* doc = static_cast<CPlot83DevDoc*>(GetDocument())) doc->ConfigurePlot(0, 1);
  }
}

void CPlot83DevView::OnBeginPrinting(CDC* dc, chartkit::CPrintInfo* info) {
  run_.Printing = 1;
  // A 600 dpi printer gives 600 x 0.015 = 9.
  run_.PrintScale = dc->GetDeviceCaps(LOGPIXELSX) * 0.015;
  TWLGraphView::OnBeginPrinting(dc, info);
}

void CPlot83DevView::OnEndPrinting(CDC* dc, chartkit::CPrintInfo* info) {
  TWLGraphView::OnEndPrinting(dc, info);
  run_.Printing = 0;
}

BOOL CPlot83DevView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (TWLGraphView::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CCmdTarget* doc = GetDocument()) return doc->OnCmdMsg(id, code, extra, handlerInfo);
  return FALSE;
}
