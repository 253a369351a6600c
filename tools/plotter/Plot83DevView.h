#pragma once
// The plot view: the chart kit's view with the recorder plotter's image
// export and mouse zoom (TWLGraphView), and the first-draw behaviour and
// printing state of the program (CPlot83DevView).
#include "platform/chartkit/ChartView.h"
#include "tools/plotter/PlotSettings.h"

class TWLGraphView : public chartkit::CChartView {
 public:
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnZoomOut();
  void OnSavePlotAsBitmap() { SavePlot(false); }
  void OnSavePlotAsJpeg() { SavePlot(true); }

 private:
  void SavePlot(bool jpeg);
  DECLARE_MESSAGE_MAP()
};

class CPlot83DevView : public TWLGraphView {
 public:
  explicit CPlot83DevView(PlotRunState& run) : run_(run) { printJobName = "Plot83"; }
  void OnDraw(CDC* dc) override;
  void OnBeginPrinting(CDC* dc, chartkit::CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, chartkit::CPrintInfo* info) override;
  // Commands go to the view, then to its document.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 private:
  PlotRunState& run_;
};
