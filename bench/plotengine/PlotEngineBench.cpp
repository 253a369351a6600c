// The plot engine's speed targets: a full redraw of a 64000-point buffer of
// five axes (thinned to 16000 on the way), one incremental piece of 500
// points, the contours of a usual TS box, and a million points written to
// page files and read back for a view. The charting layer is bound by name
// from the programs' folder, where this program runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "castview/displays/DisplayWindowBase.h"
#include "castview/displays/TSPlotContours.h"
#include "castview/displays/XYPlotGraphicsThread.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/Files.h"
#include "platform/os/Messages.h"

namespace CV2004 {
namespace {

class CBenchOwner : public CXYPlotGraphicsOwner {
 public:
  CWnd window;
  SRedrawFiles files;
  CBenchOwner() { window.CreateEx(0, nullptr, "Plot", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr); }
  ~CBenchOwner() override { window.DestroyWindow(); }
  CWnd* GetPlotWindow() override { return &window; }
  void SetRedrawTimer(bool) override {}
  void SetRedrawing(bool) override {}
  bool IsOutputCommandPending() override { return false; }
  bool IsUpcastDetectionOn() override { return false; }
  SRedrawFiles& GetRedrawFiles() override { return files; }
};

CXYPlotSetupData FiveAxes() {
  CXYPlotSetupData s;
  s.m_nNumberOfAxes = 5;
  for (int i = 0; i < 5; ++i) {
    s.m_Axes[i].SetCalc(CreateCalcObject(i == 0 ? 65 : 81));
    s.m_Axes[i].m_dMaximumValue = i == 0 ? 6400 : 100;
  }
  s.m_RedrawBufferSize = 64000;
  return s;
}

CProcessedData* Point(int i) {
  auto* r = new CProcessedData(5);
  r->m_pValues[0] = i * 0.1;
  for (int a = 1; a < 5; ++a) r->m_pValues[a] = 50 + 20 * std::sin(i * 0.001 * a);
  return r;
}

// The redraw thread's work run here, one redraw after the other.
class CBenchGraphics : public CXYPlotGraphicsThread {
 public:
  using CXYPlotGraphicsThread::CXYPlotGraphicsThread;
  void SelectPoints() { ThreadFunction(); }
};

void FullRedrawOf64000Points(benchmark::State& state) {
  CBenchOwner owner;
  CBenchGraphics graphics(FiveAxes(), &owner);
  for (int i = 0; i < 64000; ++i) graphics.DowncastBuffer().AddPoint(Point(i));
  for (auto _ : state) {
    graphics.SelectPoints();
    // The chart drawn from what was selected, as the plot does on 3050.
    graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromFiles);
    tw::os::PumpUntilIdle();
    state.counters["selected"] = graphics.GetPointsPerSubset();
  }
}
BENCHMARK(FullRedrawOf64000Points)->Unit(benchmark::kMillisecond);

void IncrementalPieceOf500Points(benchmark::State& state) {
  CBenchOwner owner;
  CXYPlotGraphicsThread graphics(FiveAxes(), &owner);
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  int next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 499; ++i) graphics.OnProcessedData(Point(next++));
    state.ResumeTiming();
    graphics.OnRedrawTimer();
  }
}
BENCHMARK(IncrementalPieceOf500Points)->Unit(benchmark::kMillisecond);

void ContoursOfAUsualTSBox(benchmark::State& state) {
  CXYPlotSetupTS ts;
  ts.m_Start = 20;
  ts.m_Interval = 0.5;
  for (auto _ : state) {
    CTS_PlotContourContainer lines;
    ComputeContourSet(ts, 6, 0, 25, 33, 36, &lines);
    state.counters["lines"] = lines.GetCount();
  }
}
BENCHMARK(ContoursOfAUsualTSBox)->Unit(benchmark::kMillisecond);

void PageFilesWrittenAndReadBack(benchmark::State& state) {
  const CXYPlotSetupData settings = FiveAxes();
  constexpr int kPoints = 1000000;
  for (auto _ : state) {
    CXYPlotRedrawBuffer buffer(&settings, GetDisplayWindowHost().GetTempFolder());
    for (int i = 0; i < kPoints; ++i) {
      buffer.AddPoint(Point(i));
      if (i % 1000 == 999) buffer.Trim(0, 1);
    }
    buffer.Trim(0, 1);
    CProcessedData record(5);
    int read = 0;
    if (buffer.BeginReading(-1, 1e9))
      while (buffer.ReadPoint(&record, 40)) ++read;
    state.counters["read"] = read;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}
BENCHMARK(PageFilesWrittenAndReadBack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace CV2004

BENCHMARK_MAIN();
