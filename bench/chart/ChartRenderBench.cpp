// Time and peak memory of the charting layer drawing one plot of four
// series of 100,000 points each (a long profile with noise, so that most
// points fall on pixels of their own) and writing it as an 800 x 600 PNG.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/chart/ChartApi.h"
#include "platform/mfc/Wnd.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kSeries = 4;

double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void RenderPlotToPng(benchmark::State& state) {
  CWnd host;
  host.CreateEx(0, nullptr, "Chartix View", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr);
  const RECT client{0, 0, 800, 600};
  HWND chart = PEcreate(304, WS_VISIBLE, &client, host.m_hWnd, 1001);
  PEnset(chart, 2115, kSeries);
  PEnset(chart, 2120, kPoints);
  std::vector<float> x(static_cast<std::size_t>(kSeries) * kPoints), y(x.size());
  for (int s = 0; s < kSeries; ++s)
    for (int i = 0; i < kPoints; ++i) {
      const std::size_t k = static_cast<std::size_t>(s) * kPoints + i;
      x[k] = static_cast<float>(i * 0.01);
      y[k] = static_cast<float>(s * 3 + 10 * std::exp(-i / 30000.0) + std::sin(i * 0.37) * 0.8);
    }
  PEvset(chart, 2135, x.data(), static_cast<int>(x.size()));
  PEvset(chart, 2140, y.data(), static_cast<int>(y.size()));
  PEnset(chart, 3100, 0);
  PEszset(chart, 3000, "Time Elapsed [seconds]");
  PEszset(chart, 3005, "Temperature");
  const std::string path = (std::filesystem::temp_directory_path() / "bench_chart.png").string();
  const SIZE size{800, 600};
  for (auto _ : state) benchmark::DoNotOptimize(PEcopypngtofile(chart, &size, path.c_str()));
  state.counters["points"] = kSeries * kPoints;
  state.counters["peak_rss_MB"] = PeakResidentMB();
  PEdestroy(chart);
  host.DestroyWindow();
  std::filesystem::remove(path);
}
BENCHMARK(RenderPlotToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
