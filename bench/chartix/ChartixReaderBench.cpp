// Throughput and peak memory of Chartix's .cnv reader: a 1 GB ASCII file of a
// 24 Hz ship CTD with 12 columns, read into the columns of a plot of
// temperature against pressure (with the flag column the bad scans need),
// and into the derived salinity and sigma-theta of both sensor pairs, which
// parses every column. Peak memory is the process's resident peak after each
// case: the reader keeps only the plotted columns, never the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "platform/calc/VariableTable.h"
#include "processing/chartix/CnvFileManager.h"

namespace fs = std::filesystem;

namespace {

struct SColumn {
  int id, unit, ordinal;
};
const std::vector<SColumn> kColumns = {{65, 3, 0}, {81, 6, 0},  {81, 6, 1},  {12, 58, 0}, {12, 58, 1}, {70, 49, 0},
                                       {15, 53, 0}, {57, 63, 0}, {91, 45, 0}, {1, 29, 0},  {72, -1, 0}, {20, -1, 0}};

std::string Field(const SColumn& c, double value) {
  char text[40];
  GetFormatStr(c.id, c.unit, value, text, sizeof text);
  return text;
}

// The header, then a block of distinct scans repeated up to the size.
long long WriteCnv(const std::string& path, long long bytes) {
  std::string block;
  constexpr int kBlockScans = 20'000;
  for (int i = 0; i < kBlockScans; ++i) {
    const double f = static_cast<double>(i) / kBlockScans;
    const double values[] = {6000.0 * f, 25.0 - 23.0 * f, 25.01 - 23.0 * f, 5.6 - 2.4 * f, 5.61 - 2.4 * f, 35.0 + f,
                             25.0 + 2.0 * f, 2.5 + f, 0.1 + f, 10.0 + 50.0 * f, static_cast<double>(i + 1), 0.0};
    for (std::size_t k = 0; k < kColumns.size(); ++k) block += Field(kColumns[k], values[k]);
    block += "\r\n";
  }
  const long long scans = bytes / static_cast<long long>(block.size()) * kBlockScans;
  std::string header = "* TWL Data File:\r\n# nquan = 12\r\n# nvalues = " + std::to_string(scans) +
                       "\r\n# units = specified\r\n";
  for (std::size_t k = 0; k < kColumns.size(); ++k) {
    VARIABLE v = {};
    v.calcID = kColumns[k].id;
    v.unitID = kColumns[k].unit;
    v.ordinal = kColumns[k].ordinal;
    GetVariableNameFromID(&v);
    header += "# name " + std::to_string(k) + " = " + v.name + ": column\r\n";
  }
  for (std::size_t k = 0; k < kColumns.size(); ++k)
    header += "# span " + std::to_string(k) + " =" + Field(kColumns[k], 0.0) + "," + Field(kColumns[k], 1.0) + "\r\n";
  header += "# interval = seconds: 0.0416667\r\n# start_time = Mar 05 2013 14:07:59\r\n"
            "# bad_flag = -9.990e-29\r\n# file_type = ascii\r\n*END*\r\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(header.data(), 1, header.size(), f);
  for (long long written = 0; written + static_cast<long long>(block.size()) <= bytes; written += block.size())
    std::fwrite(block.data(), 1, block.size(), f);
  std::fclose(f);
  return scans;
}

double PeakResidentMB() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReadPlot(benchmark::State& state, bool derived) {
  const tw::bench::CScratchFolder folder("chartix-bench");
  if (folder.Path().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = (folder.Path() / "ship.cnv").string();
  const long long scans = WriteCnv(path, state.range(0) << 20);
  const auto size = static_cast<double>(fs::file_size(path));
  int read = 0;
  for (auto _ : state) {
    CCnvFileManager reader;
    if (!reader.Open(path, 0) || !reader.ReadHeader()) {
      state.SkipWithError("header not read");
      break;
    }
    std::vector<int> columns = {0, 1};
    if (derived)
      for (int pair = 0; pair < 2; ++pair) {
        columns.push_back(reader.FindColumn(70, 49, pair, 0, 1));
        columns.push_back(reader.FindColumn(15, 53, pair, 0, 1));
      }
    for (int c : columns) reader.AllocateColumn(c, 1);
    reader.SetReadOptions(1, 0, 0, 0, 0, 0);
    if (!reader.ReadScans()) {
      state.SkipWithError("scans not read");
      break;
    }
    read = reader.GetScansRead();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  // Decimal megabytes a second, as the target is stated.
  state.counters["MB_per_s"] = benchmark::Counter(state.iterations() * size / 1e6, benchmark::Counter::kIsRate);
  state.counters["scans"] = read;
  state.counters["header_scans"] = static_cast<double>(scans);
  state.counters["peak_rss_MB"] = PeakResidentMB();
}

void BM_ReadPressureAndTemperature(benchmark::State& state) { ReadPlot(state, false); }
void BM_ReadDerivedSalinityAndDensity(benchmark::State& state) { ReadPlot(state, true); }

}  // namespace

BENCHMARK(BM_ReadPressureAndTemperature)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ReadDerivedSalinityAndDensity)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
