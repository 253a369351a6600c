// CastviewAcq as Castview runs it, with a plain reader in Castview's place
// that counts the NULs of its standard output: a TWL 264plus ship CTD at
// 24 Hz (ten sensors, NMEA position, the computer's time) streamed as fast
// as the reader takes it (scans a second, and the stand-in's CPU time per
// scan), and in real time for 60 s (the spacing of the scans).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ShipCtd.h"
#include "castview/hub/acqframes/AcqFrame.h"
#include "castview/hub/acqframes/AcqProtocol.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/Process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using tw::bench::ShipCtd;

// A folder with the configuration, the program setup and CastviewAcq's settings.
fs::path WriteFiles(const std::string& settings) {
  const fs::path folder = fs::temp_directory_path() / ("bench_acq_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::unique_ptr<CCTD> ctd = ShipCtd();
  Config2004::CCTDImportExport::WriteConFileXML(ctd.get(), (folder / "ship.xmlcon").c_str());
  std::ofstream(folder / "setup.psa")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CastviewProgramSetup><Settings>"
      << "<ArchiveData value=\"0\"/><ConfigurationFilePath value=\"" << (folder / "ship.xmlcon").string() << "\"/>"
      << "<NMEAConfiguration AppendToEveryScan=\"1\"/></Settings></CastviewProgramSetup>\r\n";
  std::ofstream(folder / "acq.ini") << settings;
  return folder;
}

struct SRun {
  long long scans = 0;
  double seconds = 0.0;
  double cpuSeconds = 0.0;  // the stand-in's, user and system
  std::vector<double> arrivals;  // seconds from the first scan, when kept
};

// Starts CastviewAcq, starts a cast and reads `scans` scans from its
// standard output; then closes its input, which ends it.
SRun Stream(const std::string& settings, long long scans, bool keepArrivals) {
  const fs::path folder = WriteFiles(settings);
  setenv("CASTVIEWACQ_SETTINGS", (folder / "acq.ini").c_str(), 1);
  tw::os::ProcessOptions options;
  options.input = options.output = tw::os::ChildStream::Pipe;
  options.error = tw::os::ChildStream::Null;
  tw::os::StartedProcess child;
  SRun run;
  if (!tw::os::StartProcess({(fs::path(tw::os::ProgramFolder()) / "CastviewAcq").string()}, options, &child)) return run;
  const std::string commands = CastviewAcq::FormatFrame(CastviewAcq::CMD_PROGRAM_SETUP_PATH, (folder / "setup.psa").string()) +
                               CastviewAcq::FormatFrame(CastviewAcq::CMD_START_DATA_ACQUISITION, "Start data acquisition");
  DWORD written = 0;
  WriteFile(child.input, commands.data(), static_cast<DWORD>(commands.size()), &written, nullptr);
  std::vector<char> buffer(1 << 16);
  Clock::time_point first{};
  while (run.scans < scans) {
    DWORD n = 0;
    if (!ReadFile(child.output, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) || n == 0) break;
    const Clock::time_point now = Clock::now();
    for (DWORD i = 0; i < n; ++i) {
      if (buffer[i] != '\0') continue;
      if (run.scans == 0) first = now;
      if (keepArrivals) run.arrivals.push_back(std::chrono::duration<double>(now - first).count());
      ++run.scans;
    }
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - first).count();
  CloseHandle(child.input);
  CloseHandle(child.output);
  WaitForSingleObject(child.process, INFINITE);
  CloseHandle(child.process);
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
  fs::remove_all(folder);
  return run;
}

void BM_StreamAsFastAsTaken(benchmark::State& state) {
  const long long kScans = 1'000'000;
  for (auto _ : state) {
    const SRun run = Stream("Rate=max\n", kScans, false);
    state.SetIterationTime(run.seconds);
    state.counters["scans_per_s"] = static_cast<double>(run.scans) / run.seconds;
    state.counters["cpu_us_per_scan"] = run.cpuSeconds * 1e6 / static_cast<double>(run.scans);
    state.counters["scans"] = static_cast<double>(run.scans);
  }
}
BENCHMARK(BM_StreamAsFastAsTaken)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RealTime24HzFor60s(benchmark::State& state) {
  const long long kScans = 24 * 60 + 1;
  for (auto _ : state) {
    const SRun run = Stream("Rate=realtime\n", kScans, true);
    std::vector<double> deviation;
    for (std::size_t i = 1; i < run.arrivals.size(); ++i)
      deviation.push_back(std::fabs((run.arrivals[i] - run.arrivals[i - 1]) * 1000.0 - 1000.0 / 24.0));
    std::sort(deviation.begin(), deviation.end());
    state.SetIterationTime(run.seconds);
    state.counters["scans"] = static_cast<double>(run.scans);
    if (!deviation.empty()) {
      state.counters["spacing_dev_p99_ms"] = deviation[deviation.size() * 99 / 100];
      state.counters["spacing_dev_max_ms"] = deviation.back();
    }
    state.counters["mean_spacing_ms"] = run.seconds * 1000.0 / static_cast<double>(std::max<long long>(run.scans - 1, 1));
  }
}
BENCHMARK(BM_RealTime24HzFor60s)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
