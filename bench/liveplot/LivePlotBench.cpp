// Castview's plot window on the real scan road: the hub with the real
// calculator on a 24 Hz TWL 264plus, a three-axis plot window made as
// Castview makes it (its queue thread, its redraw timer, the charting layer
// loaded by name) and text displays beside it.
//
// BM_LiveCast24Hz feeds scans at 24 Hz and ticks the plot's redraw timer
// every 125 ms: the time from a scan handed to the hub to the tick that drew
// it (p50, p99), the drawing time of a tick, and the time to the paint of
// the fixed display beside it.
// BM_TwelveHourCast feeds 12 hours of scans (1,036,800) as fast as the road
// takes them, every one of them to the plot (the user-interface thread draws
// while the plot is backed up), which pages its scan-count axis, with a fixed and a
// scrolled display: resident memory after the first hour and at the end,
// the longest the user-interface thread was busy in one step, and the page
// files left once the windows are closed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/textdisplays/CountingView.h"
#include "castview/displays/FixedView.h"
#include "castview/displays/ScrolledView.h"
#include "castview/displays/XYPlot.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/KnownFolders.h"

namespace {

using namespace CV2004;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Data flows: the plot pages and draws as during a real-time cast.
class CFlowingHost : public CDisplayWindowHost {
 public:
  explicit CFlowingHost(std::string folder) : m_folder(std::move(folder)) {}
  bool IsDataProviderStopped() override { return false; }
  bool HasDataProvider() override { return true; }
  std::string GetTempFolder() override { return m_folder; }

 private:
  std::string m_folder;
};

CSelCalcRow* Row(bool scrolled, int id, int unit) {
  CSelCalcRow* row = scrolled ? new CSelCalcRow4ScrolledView : new CSelCalcRow;
  CCalc* calc = CreateCalcObject(id);
  if (unit >= 0) calc->SetUnitID(unit);
  row->SetCalc(calc);
  row->m_nDecimalDigits = 3;
  return row;
}

struct SRoad {
  std::unique_ptr<CCTD> ctd;
  std::vector<std::string> raw;
  std::string folder;
  std::unique_ptr<CFlowingHost> host;
  CClientManagerImp hub;
  CWnd parent;
  CXYPlot* plot = nullptr;
  CCountingView* fixed = nullptr;
  CScrolledView* scrolled = nullptr;

  // Axis 0 of the plot: pressure, or the scan count (which pages on and on).
  SRoad(bool scanCountAxis, bool withScrolled) {
    folder = (fs::temp_directory_path() / ("liveplot-" + std::to_string(::getpid()))).string() + "/";
    fs::create_directories(folder);
    host = std::make_unique<CFlowingHost>(folder);
    SetDisplayWindowHost(host.get());
    CProgramSetupManager::Create();
    ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*ctd);
    tw::instruments::CSimulatedCast cast(*ctd);
    for (int i = 0; i < cast.GetScanCount(); ++i) raw.push_back(cast.ScanText(i) + std::string("\r\n", 3));
    SetClientManager(&hub);
    CCastviewCalculator::SetCTD(ctd.get());
    CCastviewCalculator::SetupSharedCalc();
    parent.CreateEx(0, nullptr, "Castview", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 1000, nullptr, nullptr);

    auto* settings = new CXYPlotSetupData;
    settings->m_nNumberOfAxes = 3;
    const int calcs[3][2] = {{scanCountAxis ? 72 : 65, scanCountAxis ? -1 : 3}, {81, 6}, {70, -1}};
    const double ranges[3][2] = {{0, scanCountAxis ? 20000.0 : 250.0}, {0, 30}, {30, 40}};
    for (int i = 0; i < 3; ++i) {
      CCalc* calc = CreateCalcObject(calcs[i][0]);
      if (calcs[i][1] >= 0) calc->SetUnitID(calcs[i][1]);
      settings->m_Axes[i].SetCalc(calc);
      settings->m_Axes[i].m_dMinimumValue = ranges[i][0];
      settings->m_Axes[i].m_dMaximumValue = ranges[i][1];
    }
    settings->m_Axes[0].m_bAutoPageThisAxis = 1;
    settings->m_NumberOfSecondsBetweenPlotUpdates = 0.0;
    settings->m_WindowRectangle = RECT{0, 0, 800, 600};
    plot = CreateXYPlotDisplay(settings, &parent, FALSE);
    plot->ShowWindow(SW_SHOW);
    hub.AddDisplayWindow(plot);

    auto* fixedSettings = new CFixedViewData;
    for (auto [id, unit] : {std::pair{65, 3}, {81, 6}, {70, -1}}) fixedSettings->m_rows.Add(Row(false, id, unit));
    fixedSettings->m_nPixelX = 6;
    fixedSettings->m_nPixelY = 13;
    fixedSettings->m_dSecBetweenUpdate = 0.0;
    fixed = new CCountingView(fixedSettings, RECT{820, 0, 0, 0});
    fixed->CreateEx(0, nullptr, "", WS_CAPTION | WS_THICKFRAME, 820, 0, 0, 0, parent.m_hWnd, nullptr);
    fixed->ShowWindow(SW_SHOW);
    fixed->m_bNoPrompt = 1;
    hub.AddDisplayWindow(fixed);
    if (withScrolled) {
      auto* scrollSettings = new CScrollViewData;
      for (auto [id, unit] : {std::pair{65, 3}, {81, 6}, {70, -1}}) scrollSettings->m_rows.Add(Row(true, id, unit));
      scrollSettings->m_nPixelX = 6;
      scrollSettings->m_nPixelY = 13;
      scrollSettings->m_dSecBetweenUpdate = 0.0;
      scrolled = CreateScrolledDisplay(scrollSettings, RECT{820, 400, 0, 0}, &parent);
      scrolled->ShowWindow(SW_SHOW);
      scrolled->m_bNoPrompt = 1;
      hub.AddDisplayWindow(scrolled);
    }
    tw::mfc::TestDriver::PumpPending();
    hub.BeginNewCast();
  }
  ~SRoad() {
    Close();
    hub.Cleanup();
    SetClientManager(nullptr);
    CCastviewCalculator::SetCTD(nullptr);
    CProgramSetupManager::Cleanup();
    SetDisplayWindowHost(nullptr);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void Close() {
    for (int i = 0; i < hub.GetWindowCount(); ++i) hub.SetDisplayWindow(i, nullptr);
    for (CDisplayWindowBase* w : std::initializer_list<CDisplayWindowBase*>{plot, fixed, scrolled})
      if (w && w->GetSafeHwnd()) {
        w->m_bListed = 0;
        w->m_bCloseRequest.store(1);
        w->DestroyWindow();
      }
    plot = nullptr, fixed = nullptr, scrolled = nullptr;
    tw::mfc::TestDriver::PumpPending();
  }
  // The page files the plot keeps in its folder.
  int PageFiles() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().find("_PG") != std::string::npos) ++n;
    return n;
  }
  void Feed(long i) {
    const std::string& scan = raw[static_cast<std::size_t>(i % static_cast<long>(raw.size()))];
    hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
  }
  // One tick of the plot's redraw timer (the timer's own ticks come too).
  void Tick() {
    plot->SendMessage(WM_TIMER, kPlotRedrawTimerId, 0);
    tw::mfc::TestDriver::PumpPending();
  }
};

void BM_LiveCast24Hz(benchmark::State& state) {
  const long scans = state.range(0);
  for (auto _ : state) {
    SRoad road(false, false);
    std::vector<Clock::time_point> fedAt(static_cast<std::size_t>(scans));
    std::vector<double> plotLatency, tickMs, fixedLatency;
    long drawnUpTo = 0;
    const auto start = Clock::now();
    auto nextTick = start + std::chrono::milliseconds(kPlotRedrawPeriod);
    for (long i = 0; i < scans || drawnUpTo < scans;) {
      const auto nextScan = start + std::chrono::microseconds(i * 1000000 / 24);
      if (i < scans && nextScan <= nextTick) {
        std::this_thread::sleep_until(nextScan);
        const long before = road.fixed->received.load(), handedBefore = road.fixed->handed.load();
        fedAt[static_cast<std::size_t>(i)] = Clock::now();
        road.Feed(i);
        // The fixed display beside the plot: its record taken, then painted.
        if (road.fixed->handed.load() > handedBefore) {
          while (road.fixed->received.load() <= before) std::this_thread::yield();
          tw::mfc::TestDriver::PumpPending();
          if (CFixedGrid* grid = road.fixed->GetFixedGrid()) grid->UpdateWindow();
          fixedLatency.push_back(Ms(Clock::now() - fedAt[static_cast<std::size_t>(i)]));
        }
        ++i;
        continue;
      }
      std::this_thread::sleep_until(nextTick);
      nextTick += std::chrono::milliseconds(kPlotRedrawPeriod);
      // What the queue thread holds reaches the pending list within the tick's start.
      const long ready = i;
      const auto tickStart = Clock::now();
      road.Tick();
      const auto tickEnd = Clock::now();
      tickMs.push_back(Ms(tickEnd - tickStart));
      if (road.plot->Graphics().GetPendingCount() == 0) {
        for (; drawnUpTo < ready; ++drawnUpTo) plotLatency.push_back(Ms(tickEnd - fedAt[static_cast<std::size_t>(drawnUpTo)]));
      }
      if (Clock::now() - start > std::chrono::seconds(scans / 24 + 30)) break;
    }
    std::sort(plotLatency.begin(), plotLatency.end());
    std::sort(tickMs.begin(), tickMs.end());
    std::sort(fixedLatency.begin(), fixedLatency.end());
    auto at = [](const std::vector<double>& v, int percent) {
      return v.empty() ? -1.0 : v[std::min(v.size() - 1, v.size() * static_cast<std::size_t>(percent) / 100)];
    };
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["scan_to_plot_p50_ms"] = at(plotLatency, 50);
    state.counters["scan_to_plot_p99_ms"] = at(plotLatency, 99);
    state.counters["tick_p99_ms"] = at(tickMs, 99);
    state.counters["tick_max_ms"] = tickMs.empty() ? -1.0 : tickMs.back();
    state.counters["fixed_p99_ms"] = at(fixedLatency, 99);
    state.counters["scans_drawn"] = static_cast<double>(plotLatency.size());
  }
}

void BM_TwelveHourCast(benchmark::State& state) {
  const long scans = state.range(0);
  const long hour = 24 * 3600;
  for (auto _ : state) {
    double firstHourMb = 0, endMb = 0, longestStepMs = 0;
    int pagesLeft = -1;
    long fixedRecords = 0, plotPoints = 0;
    const auto start = Clock::now();
    {
      SRoad road(true, true);
      auto lastTick = Clock::now();
      for (long i = 0; i < scans; ++i) {
        // The plot takes every scan: while it is backed up the user-interface
        // thread draws (each tick one step), as the redraw timer would.
        for (int guard = 0; road.plot->IsQueueBackedUp() && guard < 100000; ++guard) {
          const auto tickStart = Clock::now();
          road.Tick();
          longestStepMs = std::max(longestStepMs, Ms(Clock::now() - tickStart));
        }
        const auto stepStart = Clock::now();
        road.Feed(i);
        if (stepStart - lastTick >= std::chrono::milliseconds(kPlotRedrawPeriod)) {
          road.Tick();
          lastTick = Clock::now();
        }
        longestStepMs = std::max(longestStepMs, Ms(Clock::now() - stepStart));
        if (i + 1 == hour) firstHourMb = ResidentMegabytes();
      }
      for (int t = 0; t < 40; ++t) road.Tick();
      endMb = ResidentMegabytes();
      fixedRecords = road.fixed->received.load();
      CXYPlotRedrawBuffer& kept = road.plot->Graphics().DowncastBuffer();
      plotPoints = kept.GetCountInMemory() + kept.GetTotalCountOnPages() + kept.GetCountInOverflow();
      road.Close();
      pagesLeft = road.PageFiles();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["rss_first_hour_mb"] = firstHourMb;
    state.counters["rss_end_mb"] = endMb;
    state.counters["rss_growth_percent"] = firstHourMb > 0 ? (endMb - firstHourMb) / firstHourMb * 100.0 : -1.0;
    state.counters["longest_ui_step_ms"] = longestStepMs;
    state.counters["page_files_left"] = pagesLeft;
    state.counters["fixed_records"] = static_cast<double>(fixedRecords);
    state.counters["plot_points_kept"] = static_cast<double>(plotPoints);
    state.counters["scans_per_s"] = static_cast<double>(scans) /
                                    std::chrono::duration<double>(Clock::now() - start).count();
  }
}

}  // namespace

BENCHMARK(BM_LiveCast24Hz)->ArgName("scans")->Arg(480)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwelveHourCast)->ArgName("scans")->Arg(1036800)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
