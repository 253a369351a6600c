// Converting a shared output file to a spreadsheet table: an hour (and a
// quarter of an hour) of a 24 Hz cast of 15 fields, as Castview's shared-file
// output writes them, through the converter on its thread. Time, the
// table's bytes a second and the process's peak resident memory; run each
// size in a process of its own (--benchmark_filter='ConvertSharedFile/60$')
// for the peak to be that size's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "castview/outputs/TextexportSettings.h"
#include "castview/outputs/spreadsheet/ConvertSFO2Spreadsheet.h"
#include "platform/calc/Calc.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFields = 15;
constexpr int kScansPerMinute = 24 * 60;

long PeakKilobytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string SettingsDocument() {
  static const int kIds[][2] = {{81, 6}, {70, 1}, {65, 0}, {84, 0}};
  CV2004::CSharedFileOutputData settings;
  for (int i = 0; i < kFields; ++i) {
    auto* variable = new CV2004::CTextexportVariable;
    CCalc* calc = CreateCalcObject(kIds[i % 4][0]);
    calc->SetUnitID(kIds[i % 4][1]);
    calc->SetOrdinal(i / 4);
    variable->SetCalc(calc);
    variable->m_nDecimalDigits = 4;
    variable->MakeFormat();
    settings.m_variables.Add(variable);
  }
  settings.m_dSecondsBetweenUpdates = 1.0 / 24;
  return settings.MakeSettingsXML();
}

// The shared file of that many minutes, written once per process.
fs::path SharedFile(int minutes) {
  const fs::path path = fs::temp_directory_path() / ("bench_sfo_" + std::to_string(minutes) + ".xml");
  if (fs::exists(path)) return path;
  FILE* file = std::fopen(path.c_str(), "wb");
  const std::string settings = SettingsDocument();
  std::fwrite(settings.data(), 1, settings.size(), file);
  char value[32];
  for (int scan = 0; scan < minutes * kScansPerMinute; ++scan) {
    std::string line = "<Scan index='" + std::to_string(scan) + "'>";
    for (int f = 0; f < kFields; ++f) {
      std::snprintf(value, sizeof value, "%.4f", 1000.0 * f + scan * 0.0137);
      line += "<Field" + std::to_string(f) + ">" + value + "</Field" + std::to_string(f) + ">";
    }
    line += "</Scan>\r\n";
    std::fwrite(line.data(), 1, line.size(), file);
  }
  std::fclose(file);
  return path;
}

void BM_ConvertSharedFile(benchmark::State& state) {
  const int minutes = static_cast<int>(state.range(0));
  const fs::path input = SharedFile(minutes);
  const fs::path output = fs::temp_directory_path() / ("bench_sfo_" + std::to_string(minutes) + ".txt");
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
