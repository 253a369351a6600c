// Portalk uploading scans 1 to 2000 of a simulated classic TWL 69plus at
// 38400 baud (the fastest rate of its class), in real time, headless, and
// a binary memory of a TWL 83 decoded block by block (below). The
// instrument runs in a child process (forked before any thread), so that the
// process's CPU time is Portalk's own (its window thread and its serial
// layer). Measured from the first block command to the end of the upload,
// against the upload's own budget: each block's line time (its bytes at 10
// bits a byte), its command at 60 ms a character with the 100 ms before its
// carriage return, and the idle ticks of 200 ms that end it (nochars + 1).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "classic/portalk/main/MainCommands.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "classic/portalk/upload/UploadEngine.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Messages.h"
#include "platform/serial/PortMap.h"

namespace {

constexpr int kScans = 2000;
constexpr long kBaud = 38400;
constexpr int kBlockScans = 341;  // 16384 / ((22 + 2) * 2): the class's plan for 22-character samples
constexpr int kScanBytes = 24;    // 22 hexadecimal characters, CR, LF
constexpr int kNochars = 3;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The budget of the blocks of scans 1 to kScans, in seconds.
double BudgetSeconds() {
  double seconds = 0;
  for (int first = 1; first <= kScans; first += kBlockScans) {
    const int last = std::min(first + kBlockScans - 1, kScans);
    const std::string command = "dd" + std::to_string(first) + "," + std::to_string(last);
    seconds += static_cast<double>(command.size()) * 0.060 + 0.100;
    seconds += static_cast<double>((last - first + 1) * kScanBytes * 10) / kBaud;
    seconds += (kNochars + 1) * 0.200;
  }
  return seconds;
}

// The simulated instrument of `options` in a child process, on a pseudo-terminal linked at `link`.
pid_t StartInstrument(tw::instruments::SSimulatedInstrumentOptions options, const std::string& link) {
  const pid_t child = fork();
  if (child != 0) return child;
  options.line.link = link;
  tw::instruments::CSimulatedInstrument instrument(options);
  std::string error;
  if (!instrument.Start(&error)) _exit(1);
  for (;;) pause();
}

tw::instruments::SSimulatedInstrumentOptions ClassicOptions(const std::string& type) {
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = type;
  options.classicCommands = true;
  options.profiles = 1;
  options.settings.sleepAfterMs = 0;
  options.line.line.baud = kBaud;
  return options;
}

// What one upload measured.
struct SRun {
  double took = 0;  // seconds from the first block command to the end
  double cpu = 0;   // Portalk's CPU seconds meanwhile
  int32_t scans = 0;
  long peakKb = 0, startKb = 0;  // the process's peak resident set, at the end and before the upload
};

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Portalk, set up by the section `section` of its settings file, uploads
// scans 1 to `scans` of the instrument of `options` once into "bench" plus
// `extension`.
bool UploadOnce(benchmark::State& state, const tw::instruments::SSimulatedInstrumentOptions& options,
                const std::string& section, int scans, const std::string& extension, SRun* run) {
  const std::string folder = (std::filesystem::temp_directory_path() / ("bench_classic_upload_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  const std::string link = folder + "/com1";
  const pid_t instrument = StartInstrument(options, link);
  for (int i = 0; i < 200 && !std::filesystem::is_symlink(link); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  std::ofstream(folder + "/Portalk.ini", std::ios::binary)
      << "Portalk Initialization 6.12\r\nLastInstType=" << options.identity.deviceType << "\r\nDataPath=" << folder
      << "/\r\n[" << options.identity.deviceType << "]\r\n" << section;
  tw::serial::SetPortDevice(0, link);
  bool ok = true;
  {
    tw::mfc::TestDriver driver;
    auto* frame = new portalk::frmMDI;
    frame->Load({"-r", "bench" + extension});
    frame->Commands().Connect();
    if (!frame->State().Connected) {
      state.SkipWithError("Portalk did not connect to the simulated instrument");
      ok = false;
    }
    auto& engine = dynamic_cast<portalk::CMainCommands&>(frame->Commands()).Upload();
    if (ok) {
      driver.OnDialog("Upload Parameters", [&driver, scans](HWND d) {
        driver.SetText(d, 1003, "1");
        driver.SetText(d, 1005, std::to_string(scans));
        driver.Click(d, IDOK);
      });
      // The first block command: the toolbar goes off just before it.
      std::chrono::steady_clock::time_point first{};
      double cpuAtFirst = 0;
      frame->Terminal()->beforeEachTick = [&] {
        if (first == std::chrono::steady_clock::time_point{} && !frame->ToolbarEnabled()) {
          first = std::chrono::steady_clock::now();
          cpuAtFirst = CpuSeconds();
        }
      };
      run->startKb = PeakResidentKb();
      engine.Start();
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(5);
      while (frame->State().Uploading && std::chrono::steady_clock::now() < give_up) tw::os::PumpFor(20);
      run->took = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
      run->cpu = CpuSeconds() - cpuAtFirst;
      run->scans = engine.ScansDone();
      run->peakKb = PeakResidentKb();
      frame->Terminal()->beforeEachTick = nullptr;
      if (engine.ScansDone() != scans) {
        state.SkipWithError("the upload did not bring every scan");
        ok = false;
      }
    }
    ::DestroyWindow(frame->m_hWnd);
    tw::mfc::DestroyThreadWindows();
  }
  tw::serial::ClearPortDevice(0);
  kill(instrument, SIGTERM);
  waitpid(instrument, nullptr, 0);
  std::filesystem::remove_all(folder);
  return ok;
}

void BM_Upload2000ScansAt38400Baud(benchmark::State& state) {
  tw::instruments::SSimulatedInstrumentOptions options = ClassicOptions("TWL69plus");
  options.cast.interval = 0.2;  // more than 2000 scans in memory
  for (auto _ : state) {
    SRun run;
    if (!UploadOnce(state, options,
                    "Baud= 38400 \r\nUpBaud= 38400 \r\nOptByScanRangeValue=True\r\nOpt1CastValue=False\r\n"
                    "Opt1FileValue=False\r\nOptHeaderPromptValue=False\r\n",
                    kScans, "", &run))
      break;
    state.SetIterationTime(run.took);
    state.counters["took_s"] = run.took;
    state.counters["budget_s"] = BudgetSeconds();
    state.counters["ratio"] = run.took / BudgetSeconds();
    state.counters["core_share_percent"] = run.cpu / run.took * 100.0;
    state.counters["scans"] = run.scans;
  }
}
BENCHMARK(BM_Upload2000ScansAt38400Baud)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// A moored TWL 83's memory of 8000 samples (temperature and pressure) in
// binary blocks at 38400 baud, its class's fastest rate, each decoded by the
// conversion library into the text lines of the file: records a second from
// the first block command to the end, Portalk's share of a core, and the
// program's peak resident memory and its growth over the upload.
// The budget of a binary TWL 83 upload of `records` in blocks of 5000
// records of 5 bytes (format 1) after a 4-byte start time and before the
// 4-byte check sum, with the commands and idle ticks as above.
double BinaryBudgetSeconds(int records) {
  constexpr int kBlockRecords = 5000;
  double seconds = 0;
  for (int first = 1; first <= records; first += kBlockRecords) {
    const int last = std::min(first + kBlockRecords - 1, records);
    const std::string command = "db" + std::to_string(first) + "," + std::to_string(last);
    seconds += static_cast<double>(command.size()) * 0.060 + 0.100;
    seconds += static_cast<double>(((last - first + 1) * 5 + 8) * 10) / kBaud;
    seconds += (kNochars + 1) * 0.200;
  }
  return seconds;
}

void BM_BinaryTwl83Upload8000RecordsAt38400Baud(benchmark::State& state) {
  constexpr int kRecords = 8000;
  tw::instruments::SSimulatedInstrumentOptions options = ClassicOptions("TWL83");
  options.cast.interval = 1.0;
  options.cast.maxDepth = 4500;  // more than 8000 samples in memory
  for (auto _ : state) {
    SRun run;
    if (!UploadOnce(state, options,
                    "Baud= 38400 \r\nUpBaud= 38400 \r\nOptByScanRangeValue=True\r\nOpt1FileValue=False\r\n"
                    "OptHeaderPromptValue=False\r\nchkBinaryVisible=True\r\nchkBinaryValue= 1 \r\n",
                    kRecords, ".asc", &run))
      break;
    state.SetIterationTime(run.took);
    state.counters["took_s"] = run.took;
    state.counters["records"] = run.scans;
    state.counters["records_per_s"] = run.scans / run.took;
    state.counters["budget_s"] = BinaryBudgetSeconds(kRecords);
    state.counters["ratio"] = run.took / BinaryBudgetSeconds(kRecords);
    state.counters["core_share_percent"] = run.cpu / run.took * 100.0;
    state.counters["peak_rss_mb"] = static_cast<double>(run.peakKb) / 1024.0;
    state.counters["rss_growth_mb"] = static_cast<double>(run.peakKb - run.startKb) / 1024.0;
  }
}
BENCHMARK(BM_BinaryTwl83Upload8000RecordsAt38400Baud)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
