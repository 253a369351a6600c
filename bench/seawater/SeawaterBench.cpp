// Throughput of the seawater functions over a cast of 10 million scans,
// and, beside them, python3-gsw's vectorised SP_from_C and rho over the same
// cast (python_gsw_rate.py, run when python3 with gsw is there).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/seawater/TarnwellCalculator.h"

extern char** environ;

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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The reference rates on the same machine, in the same run.
  std::fflush(stdout);
  char program[] = "/usr/bin/python3";
  char script[] = TW_SEAWATER_BENCH_DIR "/python_gsw_rate.py";
  char* args[] = {program, script, nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program, nullptr, nullptr, args, environ) != 0) {
    std::printf("python3-gsw: not run (no /usr/bin/python3)\n");
    return 0;
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("python3-gsw: not measured (no gsw module)\n");
  return 0;
}
