#pragma once
// The recorder plotter's chart on the chart kit: the compound display with
// its four axis areas (bottom X, top title, left and right Y), the axis area
// that sizes and arranges itself, the decimal and date scales that choose
// their tick steps and write their labels, the series display, and the
// building of the whole chart from the plot settings.
#include <memory>

#include "platform/chartkit/Display.h"
#include "tools/plotter/PlotSettings.h"

class CArchive;

class TWLDecimalScale : public chartkit::DecimalScale {
 public:
  void MakeTickLabels() override;
  // The step the last labels were made with.
  double labelStep = 0.0;
};

class TWLDateScale : public chartkit::DateScale {
 public:
  void MakeTickLabels() override;
  // The step (days) and format the last labels were made with.
  double labelStep = 0.0;
  std::string labelFormat;
};

class TWLAxisManager : public chartkit::AxisManager {
 public:
  TWLAxisManager(chartkit::AxisSide side, const PlotRunState* run) : AxisManager(side), run_(run) {}
  int Width(const chartkit::DrawContext& context) override;
  int Height(const chartkit::DrawContext& context) override;
  void Arrange(const chartkit::DrawContext& context) override;

 private:
  int Across(const chartkit::DrawContext& context, bool vertical);
  const PlotRunState* run_;
};

class TWLScatterGraph : public chartkit::Display {
 public:
  void ComputeExtents() override;
  void DrawBackground(const chartkit::DrawContext& context) override;
  void DrawSeries(const chartkit::DrawContext& context) override;
  // Set when a point pair had exactly one missing value (the kit's data error 7).
  int dataError = 0;

 private:
  bool PairAt(int group, int index, double& x, double& y);
};

class TWLCompoundDisplay : public chartkit::CompoundDisplay {
 public:
  explicit TWLCompoundDisplay(const PlotRunState* run);
  // The display's seven fields, then the settings it was built from, which
  // a display read back is built again from (RebuiltFromSettings): the axis
  // areas' scales, ticks, grids, titles and series displays are made by
  // those settings, not kept one by one. A saved plot without the settings
  // reads back with empty areas.
  void Serialize(CArchive& archive);
  void Layout(const chartkit::DrawContext& context) override;
  void InsetPlotRect(const chartkit::DrawContext& context) override;
  void SetPlotRect(int left, int top, int right, int bottom, int fixed);
  double ConvertToTop(double value) const { return value; }
  double ConvertToRight(double value) const { return value; }

  chartkit::AxisManager* Bottom() const { return areas[0].get(); }
  chartkit::AxisManager* Top() const { return areas[1].get(); }
  chartkit::AxisManager* Left() const { return areas[2].get(); }
  chartkit::AxisManager* Right() const { return areas[3].get(); }
  void SetLeftAxisInUse(int inUse) { LeftAxisInUse = inUse; }
  int GetLeftAxisInUse() const { return LeftAxisInUse; }

  int LeftAxisInUse = 1;
  int TopFollowsBottom = 0;
  int RightFollowsLeft = 0;
  double TopFactor = 0.0;
  double RightFactor = 0.0;
  int RightFollowDirection = 1;
  int TopFollowDirection = 1;
  // What BuildCompoundDisplay built the display from; read back by Serialize.
  PlotSettings builtFrom;
  bool hasBuiltFrom = false;

 private:
  void MakeAreas();
  void PlaceTitles(const chartkit::DrawContext& context);
  const PlotRunState* run_;
};

// The compound display of a new, empty chart.
std::unique_ptr<TWLCompoundDisplay> NewEmptyCompoundDisplay(const PlotRunState* run);
// Building steps 1 to 7: the compound display with its scales, ticks, grid
// lines, titles and displays, not yet on the chart.
std::unique_ptr<TWLCompoundDisplay> BuildCompoundDisplay(chartkit::Chart& chart, const PlotSettings& settings,
                                                        const PlotRunState* run);
// A display read back by Serialize, built again on the chart (whose data
// are read back) from the settings it was saved with, its seven fields kept;
// the display itself when it was saved without them.
std::unique_ptr<TWLCompoundDisplay> RebuiltFromSettings(chartkit::Chart& chart, std::unique_ptr<TWLCompoundDisplay> read,
                                                       const PlotRunState* run);
// Steps 8 to 10: the series' styles, then the display onto the chart when
// either axis is in use.
void FinishChart(chartkit::Chart& chart, std::unique_ptr<TWLCompoundDisplay> compound, const PlotSettings& settings);
