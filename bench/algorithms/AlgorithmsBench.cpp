// Throughput and peak memory of the editing libraries over the benchmark
// cast (CnvBench.h), run through each library's entry as its module calls it.
#include <benchmark/benchmark.h>

#include "bench/algorithms/CnvBench.h"
#include "platform/calc/Calc.h"
#include "processing/algorithms/filter/FilterData.h"
#include "processing/algorithms/heatlag/HeatlagData.h"
#include "processing/algorithms/heavecut/HeavecutData.h"
#include "processing/algorithms/kernelsmooth/KernelsmoothData.h"
#include "processing/algorithms/sensorlag/SensorlagData.h"
#include "processing/algorithms/spikecut/SpikecutData.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"
#include "processing/algorithms/derive/DeriveData.h"
#include "processing/algorithms/saltprops/SaltpropsData.h"
#include "platform/config/TW_ConfigCTD.h"

namespace {

using namespace cnvbench;

// List entries for the columns a library may change: all but the scan count and the flag.
template <typename TRecord>
void AddEntries(TRecord& record, int count) {
  for (int i = 0; i < count; ++i) record.m_CalcArray.Add(CreateCalcObject(81));
}

void BM_Sensorlag(benchmark::State& state) {
  RunLibrary<SSensorlag_Data>(state, [](SSensorlag_Data& r) {
    // 12 alignable columns (pressure and depth are never aligned): the conductivities advanced.
    AddEntries(r, 12);
    r.m_AdvanceValues = {0.0, 0.0, 0.073, 0.073, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  }, DoSensorlag);
}

void BM_Heatlag(benchmark::State& state) {
  RunLibrary<SHeatlag_Data>(state, [](SHeatlag_Data& r) { r.m_bCorrect[0] = r.m_bCorrect[1] = 1; }, DoHeatlag);
}

void BM_Heavecut(benchmark::State& state) {
  RunLibrary<SHeavecutData>(state, [](SHeavecutData& r) { r.m_dMinVelocity = 0.1; }, DoHeavecut);
}

void BM_Kernelsmooth(benchmark::State& state) {
  RunLibrary<SKernelsmoothData>(state, [](SKernelsmoothData& r) {
    AddEntries(r, 14);
    // One column of each type, windows of 5 scans; the rest unfiltered.
    const int types[] = {CKernelsmoothParam::kBoxcar, CKernelsmoothParam::kCosine, CKernelsmoothParam::kTriangle,
                         CKernelsmoothParam::kGaussian, CKernelsmoothParam::kMedian};
    for (int i = 0; i < 14; ++i) {
      CKernelsmoothParam p;
      p.FilterType = i < 5 ? types[i] : CKernelsmoothParam::kNone;
      p.WindowSize = 5;
      r.m_FilterParams.push_back(p);
    }
  }, DoKernelsmooth);
}

void BM_Spikecut(benchmark::State& state) {
  RunLibrary<SSpikecutData>(state, [](SSpikecutData& r) {
    AddEntries(r, 14);
    r.m_SelectArray.assign(14, 1);
  }, DoSpikecut);
}

void BM_Filter(benchmark::State& state) {
  RunLibrary<SFilterData>(state, [](SFilterData& r) {
    AddEntries(r, 14);
    r.m_FilterChoice = {1, 1, 1, 2, 2, 0, 0, 0, 0, 1, 1, 1, 1, 1};
  }, DoFilter);
}

void BM_Slabmean(benchmark::State& state) {
  RunLibrary<SSlabmeanData>(state, [](SSlabmeanData& r) {
    // 1 dbar bins of both casts, interpolated to their centres, with the scan count.
    r.m_nBinType = 0;
    r.m_dBinSize = 1.0;
    r.m_bIncludeScansPerBin = 1;
  }, DoSlabmean);
}

void BM_Derive(benchmark::State& state) {
  const std::string cfg = (g_inputs.Folder() / "deck.xmlcon").string();
  if (!fs::exists(cfg)) {
    std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_264PLUS));
    WriteConFile(configuration.get(), cfg.c_str());
  }
  RunLibrary<SDeriveData>(state, [&cfg](SDeriveData& r) {
    r.m_strConfigurationPath = cfg;
    // Sigma-theta, salt-water depth and Chen-Millero sound velocity.
    for (auto [id, unit] : {std::pair{15, 53}, {17, 31}, {74, 33}}) {
      CCalc* calc = CreateCalcObject(id);
      calc->SetUnitID(unit);
      r.m_CalcArray.Add(calc);
    }
  }, DoDerive);
}

void BM_Saltprops(benchmark::State& state) {
  RunLibrary<SSaltpropsData>(state, [](SSaltpropsData& r) {
    // Absolute salinity and conservative temperature at the position entered, as the road derives them.
    r.m_nInstrumentType = -1;
    r.m_dLatitude = 47.606;
    r.m_dLongitude = -122.33;
    for (auto [id, unit] : {std::pair{8000, 89}, {8001, 65}}) {
      CCalc* calc = CreateCalcObject(id);
      calc->SetUnitID(unit);
      r.m_CalcArray.Add(calc);
    }
  }, DoSaltprops);
}

}  // namespace

// 100 MB, then 1 GB, ASCII and binary: the resident peak after each shows whether memory grows with the file.
// Each beside its module path: the library on a processing thread of its own, its progress sent to a
// window on the benchmark's thread, as the module runs it.
#define TW_ALGORITHM_BENCHMARK(name)                                                                             \
  BENCHMARK(name)                                                                                                \
      ->ArgNames({"MB", "binary", "module"})                                                                     \
      ->Args({100, 0, 0})->Args({100, 0, 1})->Args({1024, 0, 0})->Args({1024, 0, 1})                            \
      ->Args({100, 1, 0})->Args({100, 1, 1})->Args({1024, 1, 0})->Args({1024, 1, 1})                            \
      ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
TW_ALGORITHM_BENCHMARK(BM_Sensorlag);
TW_ALGORITHM_BENCHMARK(BM_Heatlag);
TW_ALGORITHM_BENCHMARK(BM_Heavecut);
TW_ALGORITHM_BENCHMARK(BM_Kernelsmooth);
TW_ALGORITHM_BENCHMARK(BM_Spikecut);
TW_ALGORITHM_BENCHMARK(BM_Filter);
TW_ALGORITHM_BENCHMARK(BM_Slabmean);
TW_ALGORITHM_BENCHMARK(BM_Derive);
TW_ALGORITHM_BENCHMARK(BM_Saltprops);

BENCHMARK_MAIN();
