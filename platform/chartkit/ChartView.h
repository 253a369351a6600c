#pragma once
// The chart document and chart view of the chart kit. The document owns the
// chart; the view draws it through the drawing layer (on its window, on
// printer pages, into image files), tracks a left-button drag for zooming,
// keeps the zoom stack and finds the displays under a point.
#include <string>
#include <vector>

#include "platform/chartkit/Display.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/Print.h"
#include "platform/mfc/Afx.h"

namespace chartkit {

class CChartDoc : public CCmdTarget {
 public:
  Chart* GetChart() { return &chart_; }
  // The chart in the kit's own format: its data groups and values.
  virtual void Serialize(CArchive& archive);

 private:
  Chart chart_;
};

// One step of zooming for one display: what to give it back.
struct ZoomRecord {
  int displayPosition = 0;  // among the chart's displays
  bool chained = false;     // popped together with the record below it
  bool fixedRange = false;
  Range x, y;
};

// What a print job hands the view's printing steps.
struct CPrintInfo {
  CPrintDialog* m_pPD = nullptr;
  BOOL m_bPreview = FALSE;
  UINT m_nCurPage = 1;
  CRect m_rectDraw;
};

class CChartView : public CView {
 public:
  CChartView() { printSetup.orientation = DMORIENT_LANDSCAPE; }
  CChartDoc* GetDocument() const { return m_pDocument; }
  void SetDocument(CChartDoc* document) { m_pDocument = document; }
  Chart* GetChart() const { return m_pDocument ? m_pDocument->GetChart() : nullptr; }

  // Draws the chart filling `area` of the context.
  void DrawChart(CDC& dc, const RECT& area);
  void OnDraw(CDC* dc) override;
  void OnPaint() override;

  // Every display of the chart: those inside compound displays, then the
  // chart's own, in component order.
  std::vector<Display*> ChartDisplays() const;
  // The displays under a point: all of a compound display's when the point
  // lies on it, else the display whose plot holds the point.
  std::vector<Display*> DisplaysAt(POINT at) const;

  // Zooming: a left-button drag, and the stack of what each zoom changed.
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  bool IsDragging() const { return dragging_; }
  CPoint DragStart() const { return dragStart_; }
  void EndDrag();
  std::vector<ZoomRecord>& ZoomStack() { return zoomStack_; }

  // The chart as drawn in the view, as a device-independent bitmap or a
  // JPEG file, written whole or not at all. False, after telling the user,
  // when the file cannot be written.
  BOOL WriteDIB(const std::string& path);
  BOOL WriteJPEG(const std::string& path);
  // Edit > Copy: the chart as drawn in the view onto the clipboard as a
  // device-independent bitmap.
  void OnEditCopy();

  // Printing: File > Print asks for a printer, then prints one page.
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  BOOL DoPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  void OnFilePrint();
  void OnFilePrintSetup();
  // File > Print Preview: the pages File > Print would give, drawn by the same
  // job (no print dialog; one copy), in the platform's preview window.
  void OnFilePrintPreview();
  // The job both run: the printing steps around StartDoc, the pages, EndDoc.
  bool PrintJob(CDC& dc, CPrintInfo& info, int copies);
  // The printer jobs go to (PDF pages; landscape at 600 dots per inch).
  tw::gdi::PrintSetup printSetup;
  // The document name of print jobs.
  std::string printJobName = "Chart";

 protected:
  CChartDoc* m_pDocument = nullptr;
  DECLARE_MESSAGE_MAP()

 private:
  BOOL WriteImage(const std::string& path, tw::gdi::ImageFormat format);
  std::string EncodeChart(tw::gdi::ImageFormat format);

  bool dragging_ = false;
  CPoint dragStart_;
  CPoint dragEnd_;
  RECT lastArea_{0, 0, 0, 0};
  std::vector<ZoomRecord> zoomStack_;
};

}  // namespace chartkit
