#pragma once
// The recorder plotter's document: it owns the chart, opens and loads a
// TWL 83 text export into the chart's data groups, and runs the Configure
// Plot sheet.
#include <functional>

#include "platform/chartkit/ChartView.h"
#include "tools/plotter/Plot83Chart.h"
#include "tools/plotter/PlotSettings.h"

// Where a load shows its progress (the main window's status bar).
class LoadProgress {
 public:
  virtual ~LoadProgress() = default;
  virtual void SetProgressText(const char* text) = 0;
  virtual void ShowProgress(bool on) = 0;
  virtual void SetProgressPos(int position) = 0;
};

class CPlot83DevDoc : public chartkit::CChartDoc {
 public:
  CPlot83DevDoc(PlotSettings& settings, PlotRunState& run) : settings_(settings), run_(run) {}

  // A new document: the chart gets the empty compound display.
  BOOL OnNewDocument();
  // File > Open: asks for a file, remembers it and loads it.
  void OpenDataFile();
  // Rebuilds the chart from the settings and loads LastDataFile.
  void LoadDataFile();
  // A data file of the recent-file list: remembered and loaded as File > Open would.
  void OpenRecentDataFile(const char* path);
  // Whether a data file can be opened for reading (it is there).
  static bool Readable(const char* path);
  // Stores one sample line's values; 1 when it gave a point. The line's
  // commas are turned into blanks.
  int ParseDataLine(char* line, int scanIndex, int pointIndex, double xMaximum, double xMinimum, int xAutomatic);
  // The Configure Plot sheet at a page (0 General, 1 X, 2 left, 3 right);
  // on OK the plot is rebuilt, or a data file asked for when `openAfter` is
  // 1 or none is known.
  void ConfigurePlot(int startPage, int openAfter);
  void Serialize(CArchive& archive) override;

  PlotSettings& Settings() { return settings_; }
  LoadProgress* progress = nullptr;
  // Repaints the main window after a load.
  std::function<void()> repaint;
  // Told of each data file opened (the recent-file list).
  std::function<void(const char* path)> opened;

 protected:
  void OnFileOpen() { OpenDataFile(); }
  void OnConfigurePlot() { ConfigurePlot(0, 0); }
  DECLARE_MESSAGE_MAP()

 private:
  void Repaint() {
    if (repaint) repaint();
  }
  void NoteOpened();
  PlotSettings& settings_;
  PlotRunState& run_;
  // The first sample's date and time; elapsed-time X values count from it.
  double referenceTime_ = 0.0;
};
