// Converting a shared output file to a spreadsheet table: an hour (and a
// quarter of an hour) of a 24 Hz cast of 15 fields, as Castview's shared-file
// output writes them, through the converter on its thread. Time, the
// table's bytes a second and the process's peak resident memory; run each
// size in a process of its own (--benchmark_filter='ConvertSharedFile/60$')
// for the peak to be that size's.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/ScratchFolder.h"
#include "castview/outputs/spreadsheet/ConvertSFO2Spreadsheet.h"
// Shared files as the shared-file output writes them, made as the tests make theirs.
#include "castview/outputs/spreadsheet/tests/SharedFileFixture.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFields = 15;
constexpr int kScansPerMinute = 24 * 60;

long PeakKilobytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A folder of this run's own for the files, removed at the end.
const fs::path& Folder() {
  static const tw::bench::CScratchFolder folder("bench_sfo");
  return folder.Path();
}

// The shared file of that many minutes, written once per process.
fs::path SharedFile(int minutes) {
  const fs::path path = Folder() / ("sfo_" + std::to_string(minutes) + ".xml");
  if (fs::exists(path)) return path;
  FILE* file = std::fopen(path.c_str(), "wb");
  const std::string settings = CV2004::SharedFileSettings(kFields);
  std::fwrite(settings.data(), 1, settings.size(), file);
  for (int scan = 0; scan < minutes * kScansPerMinute; ++scan) {
    const std::string line = CV2004::SharedFileScan(scan, kFields, 1000.0);
    std::fwrite(line.data(), 1, line.size(), file);
  }
  std::fclose(file);
  return path;
}

void BM_ConvertSharedFile(benchmark::State& state) {
  const int minutes = static_cast<int>(state.range(0));
  const fs::path input = SharedFile(minutes);
  const fs::path output = Folder() / ("sfo_" + std::to_string(minutes) + ".txt");
  int scans = 0;
  for (auto _ : state) {
    CV2004::CConvertSFO2Spreadsheet converter;
    if (converter.Initialize(nullptr, input.c_str(), output.c_str()) != 0 || !converter.StartThread()) {
      state.SkipWithError("the converter did not start");
      break;
    }
    converter.WaitForEnd();
    scans = converter.GetScanCount();
  }
  state.counters["input_MB"] = static_cast<double>(fs::file_size(input)) / 1e6;
  state.counters["table_MB"] = static_cast<double>(fs::file_size(output)) / 1e6;
  state.counters["scans"] = scans;
  state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(input)));
  fs::remove(output);
}
BENCHMARK(BM_ConvertSharedFile)->Arg(15)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
