// Throughput of the seawater functions over a cast of 10 million scans,
// and, beside them, python3-gsw's vectorised SP_from_C and rho over the same
// cast (python_gsw_rate.py, run when python3 with gsw is there).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/PythonReference.h"
#include "tools/seawater/TarnwellCalculator.h"

namespace {

constexpr int64_t kScans = 10'000'000;

struct Scan {
  double c, t, p;
};

// One down cast of plausible scans (pressure rising, temperature falling,
// conductivity following, with some noise so no branch settles), made once
// and run through a hundred times: the timing is the library's, not the
// generator's.
const std::vector<Scan>& Cast() {
  static const std::vector<Scan> cast = [] {
    constexpr int kLength = 100'000;
    std::vector<Scan> scans;
    scans.reserve(kLength);
    for (int i = 0; i < kLength; ++i) {
      const double fraction = static_cast<double>(i) / kLength;
      scans.push_back({4.6 - 1.4 * fraction + 1e-4 * (i % 97), 25.0 - 23.0 * fraction, 6000.0 * fraction});
    }
    return scans;
  }();
  return cast;
}

template <typename PerScan>
void RunCast(benchmark::State& state, PerScan perScan) {
  const std::vector<Scan>& cast = Cast();
  const int64_t passes = kScans / static_cast<int64_t>(cast.size());
  for (auto _ : state) {
    double sum = 0.0;
    for (int64_t pass = 0; pass < passes; ++pass) {
      for (const Scan& s : cast) sum += perScan(s);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * passes * static_cast<int64_t>(cast.size()));
}

void BM_Salinity(benchmark::State& state) {
  RunCast(state, [](const Scan& s) { return nsTWLCalc::Salinity(s.c, s.t, s.p); });
}

void BM_Density(benchmark::State& state) {
  RunCast(state, [](const Scan& s) { return nsTWLCalc::Density(35.0 - s.t / 100.0, s.t, s.p); });
}

void BM_SalinityAndDensity(benchmark::State& state) {
  RunCast(state, [](const Scan& s) {
    const double salinity = nsTWLCalc::Salinity(s.c, s.t, s.p);
    return nsTWLCalc::Density(salinity, s.t, s.p);
  });
}

}  // namespace

BENCHMARK(BM_Salinity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Density)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalinityAndDensity)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return tw::bench::RunBenchmarksThenPythonReference(argc, argv, TW_SEAWATER_BENCH_DIR "/python_gsw_rate.py");
}
