// Throughput of the calculation objects: twenty derived variables for each
// of 10 million scans of the shared scan state.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/SharedCalc.h"

namespace {

// Replays a synthetic down cast through the shared scan state and has twenty calculation objects
// work on each scan. The shared state has to be set up before its pointer is read, and each scan
// opens with BeginScan, then its three channels, then the calculations, which take no arguments
// and find their input there. The total is a whole number of casts: 10,000,000 / 100,000 = 100
// passes.
constexpr int64_t kScans = 10'000'000;

struct Scan {
  double t90, c, p;
};

// A down cast at 24 Hz with some noise, made once and replayed: the timing
// is the library's, not the generator's.
const std::vector<Scan>& Cast() {
  static const std::vector<Scan> cast = [] {
    constexpr int kLength = 100'000;
    std::vector<Scan> scans;
    scans.reserve(kLength);
    for (int i = 0; i < kLength; ++i) {
      const double fraction = static_cast<double>(i) / kLength;
      // At i = 50,000 the fraction is 0.5, giving t90 13.502, c 4.4045 and p 3000.3.
      scans.push_back({25.0 - 23.0 * fraction + 1e-3 * (i % 13), 5.6 - 2.4 * fraction + 1e-4 * (i % 97),
                       6000.0 * fraction + 0.05 * (i % 7)});
    }
    return scans;
  }();
  return cast;
}

CalcCTD::SCalcConfigInfo ShipCtd() {
  CalcCTD::SCalcConfigInfo info;
  info.instrumentType = 3;
  info.scanInterval = 1.0 / 24.0;
  // The IDs 81, 12 and 65 must match those passed to SetChannel in the scan loop.
  info.channelCount[81] = 1;
  info.channelCount[12] = 1;
  info.channelCount[65] = 1;
  info.pressureID = 65;
  return info;
}

void BM_TwentyDerivedVariables(benchmark::State& state) {
  CCalc::SetScanInterval(1.0 / 24.0);
  if (CCalc::SetupSharedCalcFrom(ShipCtd(), nullptr, 1) != 0) {
    state.SkipWithError("no shared state");
    return;
  }
  // An ID may recur with another unit; each pair gets its own object.
  const struct {
    int id, unit;
  } variables[] = {{70, 49}, {15, 11}, {15, 53}, {15, 54}, {62, 6},  {74, 33}, {74, 34},
                   {74, 35}, {79, 42}, {83, 42}, {17, 31}, {18, 21}, {0, 16},  {54, 40},
                   {127, 40}, {108, 40}, {78, 77}, {63, 6}, {19, 26}, {37, 25}};
  std::vector<std::unique_ptr<CCalc>> calcs;
  for (const auto& v : variables) {
    calcs.emplace_back(CreateCalcObject(v.id));
    calcs.back()->SetUnitID(v.unit);
    calcs.back()->InitializeFrom(ShipCtd());
  }
  CSharedCalc* shared = CCalc::m_pSharedCalc;
  const std::vector<Scan>& cast = Cast();
  const int64_t passes = kScans / static_cast<int64_t>(cast.size());
  for (auto _ : state) {
    double sum = 0.0;
    for (int64_t pass = 0; pass < passes; ++pass) {
      for (const Scan& s : cast) {
        shared->BeginScan();
        shared->SetChannel(81, 0, s.t90);
        shared->SetChannel(12, 0, s.c);
        shared->SetChannel(65, 0, s.p);
        for (const auto& calc : calcs) sum += calc->Calculate();
      }
    }
    // Keeps the compiler from dropping the calculations as unused.
    benchmark::DoNotOptimize(sum);
  }
  // An item is one scan, so it covers twenty Calculate calls.
  state.SetItemsProcessed(state.iterations() * passes * static_cast<int64_t>(cast.size()));
  CCalc::CleanupSharedCalc();
}

}  // namespace

BENCHMARK(BM_TwentyDerivedVariables)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
