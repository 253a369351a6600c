// Throughput of the raw decoding: 10 million scans of a TWL 264plus ship CTD
// at 24 Hz with ten sensors (temperature, conductivity and pressure, a second
// temperature and conductivity pair, oxygen, light, transmission,
// fluorescence and an altimeter), NMEA position and the computer's time,
// each scan decoded from its hexadecimal text into engineering units.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/ShipCtd.h"
#include "platform/calc/Calc.h"
#include "platform/calc/SharedCalc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/SimulatedCast.h"

namespace {

constexpr int64_t kScans = 10'000'000;

using tw::bench::ShipCtd;

// A 1000 m cast, made once and replayed: the timing is the decoder's, not
// the simulator's.
const std::vector<std::string>& Scans(const CCTD& ctd) {
  static const std::vector<std::string> scans = [&ctd] {
    tw::instruments::SCastPlan plan;
    plan.maxDepth = 1000.0;
    plan.descentRate = plan.ascentRate = 5.0;
    tw::instruments::CSimulatedCast cast(ctd, plan);
    std::vector<std::string> texts;
    for (int i = 0; i < cast.GetScanCount() && i < 20000; ++i) texts.push_back(cast.ScanText(i));
    return texts;
  }();
  return scans;
}

void BM_DecodeShipCtdScans(benchmark::State& state) {
  std::unique_ptr<CCTD> ctd = ShipCtd();
  const std::vector<std::string>& scans = Scans(*ctd);
  if (CCalc::SetupSharedCalc(ctd.get(), 1) != 0) {
    state.SkipWithError("no decoder");
    return;
  }
  CSharedCalc* shared = CCalc::m_pSharedCalc;
  const std::size_t count = scans.size();
  int64_t usable = 0;
  for (auto _ : state) {
    double sum = 0.0;
    std::size_t i = 0;
    for (int64_t n = 0; n < kScans; ++n) {
      const std::string& scan = scans[i];
      usable += CCalc::CalculateShared(static_cast<int>(scan.size()), scan.c_str()) == CalcCTD::kScanUsable;
      sum += shared->GetPressure();
      if (++i == count) i = 0;
    }
    benchmark::DoNotOptimize(sum);
  }
  const int64_t decoded = state.iterations() * kScans;
  if (usable != decoded) state.SkipWithError("a scan did not decode");
  state.SetItemsProcessed(decoded);
  state.counters["scans"] = static_cast<double>(decoded);
  CCalc::CleanupSharedCalc();
}

}  // namespace

BENCHMARK(BM_DecodeShipCtdScans)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
