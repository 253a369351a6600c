#pragma once
// The drawing core of a plot: one chart per plot, set up from the plot's
// settings by a fixed sequence of chart properties, one converted scan
// stored as one point of every curve, the mark and bottle-fire lines, the
// bottle-firing sequence table, status texts, and zooming and scrolling all
// axes together. The live plot and the output copy derive from it.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <atomic>

#include "castview/displays/TSPlotContours.h"
#include "castview/displays/XYPlotAxis.h"
#include "castview/displays/XYPlotGraphics.h"
#include "castview/displays/XYPlotRedrawBuffer.h"
#include "castview/displays/XYPlotSetupData.h"
#include "castview/hub/XYPlotLineAnnotation.h"

class CWnd;

namespace CV2004 {

using CXYPlotLineAnnotationVector = std::vector<std::unique_ptr<CXYPlotLineAnnotation>>;

// The ten doubles of a view: the five maxima, then the five minima.
struct SXYPlotViewState {
  double values[10] = {};
};

class CXYPlotGraphicsBase {
 public:
  // What InitializeGraph draws: the redraw buffers in memory, the files of
  // selected points, or an empty chart while a redraw thread selects points.
  static constexpr int kRedrawFromMemory = 0;
  static constexpr int kRedrawFromFiles = 1;
  static constexpr int kRedrawPrepare = 2;
  static constexpr int kLeastPointsPerSubset = 500;
  static constexpr int kMostPointsPerSubset = 16000;

  CXYPlotGraphicsBase(const CXYPlotSetupData& settings, bool snapshot);
  virtual ~CXYPlotGraphicsBase();
  CXYPlotGraphicsBase(const CXYPlotGraphicsBase&) = delete;
  CXYPlotGraphicsBase& operator=(const CXYPlotGraphicsBase&) = delete;

  virtual void AbortRedraw() {}
  virtual void StopRedrawTimer() {}
  virtual void StartRedrawTimer() {}
  // Destroys the chart and builds a new one from the settings, then draws
  // what `kind` says. Runs on the window's user-interface thread.
  virtual void InitializeGraph(int kind);
  // Sets the points of the chart: from the files of selected points, or from
  // the redraw buffers in memory.
  virtual void RedrawAll(bool fromFiles) = 0;
  virtual CWnd* GetOwner() = 0;

  int DestroyChart();
  // One converted scan as point `index` of every curve.
  void SetPoint(const CProcessedData* record, int index);
  // Every curve axis' next points go to its downcast or upcast curve.
  void SelectCurves(bool upcast);
  // Replays `count` records of a file of selected points into the chart,
  // then deletes the file.
  void RedrawOneFile(const char* path, int count, bool upcast);
  void DrawLineAnnotations();
  void DrawFireSequence();
  void ShowStatusText(int color, const char* text);
  void ZoomInUsingRectangle();
  void ZoomAllAxes(bool zoomIn);
  void ScrollAllAxes(bool horizontal, bool positive, double percent);
  bool IsAutoPageNeeded(const CProcessedData* last);
  void RebuildAxes();
  int StoreRangesInSettings(CXYPlotSetupData* settings) const;
  void GetViewRanges(SXYPlotViewState* state) const;
  void SetViewRanges(const SXYPlotViewState& state);
  void SetWindowRectangle(const RECT& rectangle) { m_settings.m_WindowRectangle = rectangle; }
  // Takes the annotation, or deletes it when a value is missing.
  void AddBottleLine(CXYPlotLineAnnotation* annotation);
  void AddMarkLine(CXYPlotLineAnnotation* annotation);
  int GetBottleLineCount() const { return static_cast<int>(m_bottleLines.size()); }
  int GetMarkLineCount() const { return static_cast<int>(m_markLines.size()); }
  void SetTitlePrefix(const char* prefix);
  // The contour lines of a TS plot for the current view. One computation
  // runs at a time, into a container of its own that is swapped in under the
  // graphics lock, so the drawing never reads lines being written. 1, or 0
  // when axis 0 has no variable.
  int ComputeContours();
  // Puts the lines on the chart with one label each (user-interface thread).
  int DrawContours();
  bool ContoursComputed() const { return m_bContoursComputed.load() != 0; }
  void SetContoursComputed(bool computed) { m_bContoursComputed.store(computed ? 1 : 0); }
  CTS_PlotContourContainer CopyOfContours();
  void SetTopOffset(int pixels) { m_nTopOffset = pixels; }

  HWND GetChart() const { return m_hChart; }
  int GetPointsPerSubset() const { return m_nPointsPerSubset; }
  CXYPlotSetupData& Settings() { return m_settings; }
  CXYPlotAxisSize* ViewRanges() { return m_ranges; }
  CXYPlotAxis* Axis(int index) const { return index >= 0 && index < kMaxPlotAxes ? m_axes[index].get() : nullptr; }
  CXYPlotGraphics& Graphics() { return m_graphics; }
  CXYPlotRedrawBuffer& DowncastBuffer() { return m_downcast; }
  CXYPlotRedrawBuffer& UpcastBuffer() { return m_upcast; }
  std::recursive_mutex& Lock() { return m_lock; }

 protected:
  // The points per subset a redraw of this kind needs before the limits.
  virtual int PointsNeeded(int kind);
  // The chart's main title (the live plot shows its title in its caption).
  virtual std::string MainTitle() const;
  // The text of the bottle-firing sequence table.
  virtual std::string FiringSequenceText() const;

  void SetLineLabel(int cell, double x, double y, int color, const std::string& text);
  // A snapshot's copy of what the live object shows: title prefix, contours,
  // line annotations and the view ranges of its axes.
  void TakeViewOf(CXYPlotGraphicsBase& live);

  CXYPlotGraphics m_graphics;
  std::atomic<int> m_bContoursComputed{0};
  CTS_PlotContourContainer m_contours;
  std::mutex m_contourComputation;
  char m_szTitlePrefix[260] = {};
  unsigned m_dwLastImageUpdate = 0;
  int m_nPointsPerSubset = kLeastPointsPerSubset;
  int m_nTopOffset = 0;
  int m_bSnapshot = 0;
  CXYPlotRedrawBuffer m_downcast;
  CXYPlotRedrawBuffer m_upcast;
  CXYPlotLineAnnotationVector m_markLines;
  CXYPlotLineAnnotationVector m_bottleLines;
  std::unique_ptr<CXYPlotAxis> m_axes[kMaxPlotAxes];
  CXYPlotSetupData m_settings;
  std::recursive_mutex m_lock;
  HWND m_hChart = nullptr;
  CXYPlotAxisSize m_ranges[kMaxPlotAxes];
  int m_nVerticalAnnotations = 0;
  int m_nHorizontalAnnotations = 0;
};

}  // namespace CV2004
