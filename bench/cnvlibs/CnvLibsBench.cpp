// Throughput and peak memory of the text export, split and translate
// libraries over the benchmark cast (bench/algorithms/CnvBench.h), each run
// through its entry as a module calls it.
#include <benchmark/benchmark.h>

#include "bench/algorithms/CnvBench.h"
#include "processing/algorithms/recode/RecodeData.h"
#include "processing/algorithms/split/SplitData.h"
#include "processing/algorithms/textexport/TextexportData.h"

namespace {

using namespace cnvbench;

void BM_Textexport(benchmark::State& state) {
  RunLibrary<STextexportData>(state, [](STextexportData& r) {
    // Every column to a data file with labels at the top, and the header file.
    r.m_SelectArray.assign(kColumns.size(), 1);
  }, DoTextexport);
}

void BM_TextexportTabs(benchmark::State& state) {
  RunLibrary<STextexportData>(state, [](STextexportData& r) {
    r.m_SelectArray.assign(kColumns.size(), 1);
    r.m_ColumnSeparator.SetValue(1);
  }, DoTextexport);
}

void BM_Split(benchmark::State& state) {
  RunLibrary<SSplitData>(state, [](SSplitData&) {}, DoSplit);
}

void BM_Recode(benchmark::State& state) {
  // To the other format: ASCII to binary, binary to ASCII.
  RunLibrary<SRecodeData>(state, [](SRecodeData& r) { r.m_nTarget = 2; }, DoRecode);
}

}  // namespace

// 100 MB, then 1 GB, ASCII and binary: the resident peak after each shows whether memory grows with the file.
#define TW_CNV_BENCHMARK(name) \
  BENCHMARK(name)->Args({100, 0})->Args({1024, 0})->Args({100, 1})->Args({1024, 1})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
TW_CNV_BENCHMARK(BM_Textexport);
TW_CNV_BENCHMARK(BM_TextexportTabs);
TW_CNV_BENCHMARK(BM_Split);
TW_CNV_BENCHMARK(BM_Recode);

BENCHMARK_MAIN();
