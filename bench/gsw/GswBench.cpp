// Throughput of the TEOS-10 routines a conversion calls for every scan:
// SA from SP (the atlas interpolation, over the world and down one cast),
// CT from t, potential temperature and the 48-term density; then python3-gsw's rates of the same
// functions over the same points (python_gsw_rate.py), in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/PythonReference.h"
#include "platform/gsw/Gsw.h"

namespace {

struct Point {
  double sp, t, p, lon, lat, sa, ct;
};

// A million points spread over the world ocean and a cast's range of SP, t
// and p, the same as python_gsw_rate.py makes: a fixed linear congruential
// sequence, so both sides see the same numbers.
const std::vector<Point>& Points() {
  static const std::vector<Point> points = [] {
    constexpr int kCount = 1'000'000;
    std::vector<Point> v;
    v.reserve(kCount);
    uint64_t state = 20101;
    auto uniform = [&state](double low, double high) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return low + (high - low) * static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < kCount; ++i) {
      Point pt{};
      pt.sp = uniform(30, 38);
      pt.t = uniform(-1.5, 30);
      pt.p = uniform(0, 6000);
      pt.lon = uniform(0, 360);
      pt.lat = uniform(-80, 80);
      pt.sa = pt.sp * 35.16504 / 35.0;
      pt.ct = pt.t;
      v.push_back(pt);
    }
    return v;
  }();
  return points;
}

template <typename PerPoint>
void Run(benchmark::State& state, PerPoint perPoint) {
  const std::vector<Point>& points = Points();
  gsw_saar(0, 0, 0);  // the atlas is read before the timing
  for (auto _ : state) {
    double sum = 0.0;
    for (const Point& pt : points) sum += perPoint(pt);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void BM_SA_from_SP(benchmark::State& state) {
  Run(state, [](const Point& pt) { return gsw_sa_from_sp(pt.sp, pt.p, pt.lon, pt.lat); });
}
void BM_CT_from_t(benchmark::State& state) {
  Run(state, [](const Point& pt) { return gsw_ct_from_t(pt.sa, pt.t, pt.p); });
}
void BM_pt0_from_t(benchmark::State& state) {
  Run(state, [](const Point& pt) { return gsw_pt0_from_t(pt.sa, pt.t, pt.p); });
}
void BM_rho(benchmark::State& state) {
  Run(state, [](const Point& pt) { return gsw_rho(pt.sa, pt.ct, pt.p); });
}

// Down one cast at one position, as the TEOS-10 derive of a cast with its
// position entered asks: a million scans from the surface to 6000 dbar.
void BM_SA_from_SP_OneCast(benchmark::State& state) {
  const std::vector<Point>& points = Points();
  gsw_saar(0, 0, 0);
  const double count = static_cast<double>(points.size());
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i)
      sum += gsw_sa_from_sp(points[i].sp, 6000.0 * static_cast<double>(i) / count, 237.67, 47.606);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

BENCHMARK(BM_SA_from_SP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SA_from_SP_OneCast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CT_from_t)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pt0_from_t)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rho)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tw::bench::RunBenchmarksThenPythonReference(argc, argv, TW_GSW_BENCH_DIR "/python_gsw_rate.py");
}
