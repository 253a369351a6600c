// Portalk uploading scans 1 to 2000 of a simulated classic TWL 69plus at
// 38400 baud (the fastest rate of its class), in real time, headless. The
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

// The simulated instrument in a child process, on a pseudo-terminal linked at `link`.
pid_t StartInstrument(const std::string& link) {
  const pid_t child = fork();
  if (child != 0) return child;
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL69plus";
  options.classicCommands = true;
  options.profiles = 1;
  options.settings.sleepAfterMs = 0;
  options.cast.interval = 0.2;  // more than 2000 scans in memory
  options.line.line.baud = kBaud;
  options.line.link = link;
  tw::instruments::CSimulatedInstrument instrument(options);
  std::string error;
  if (!instrument.Start(&error)) _exit(1);
  for (;;) pause();
}

void BM_Upload2000ScansAt38400Baud(benchmark::State& state) {
  const std::string folder = (std::filesystem::temp_directory_path() / ("bench_classic_upload_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  const std::string link = folder + "/com1";
  const pid_t instrument = StartInstrument(link);
  for (int i = 0; i < 200 && !std::filesystem::is_symlink(link); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  std::ofstream(folder + "/Portalk.ini", std::ios::binary)
      << "Portalk Initialization 6.12\r\nLastInstType=TWL69plus\r\nDataPath=" << folder << "/\r\n"
      << "[TWL69plus]\r\nBaud= 38400 \r\nUpBaud= 38400 \r\nOptByScanRangeValue=True\r\nOpt1CastValue=False\r\n"
         "Opt1FileValue=False\r\nOptHeaderPromptValue=False\r\n";
  tw::serial::SetPortDevice(0, link);
  {
    tw::mfc::TestDriver driver;
    auto* frame = new portalk::frmMDI;
    frame->Load({"-r", "bench"});
    frame->Commands().Connect();
    if (!frame->State().Connected) state.SkipWithError("Portalk did not connect to the simulated instrument");
    auto& engine = dynamic_cast<portalk::CMainCommands&>(frame->Commands()).Upload();
    for (auto _ : state) {
      if (!frame->State().Connected) break;
      std::filesystem::remove(folder + "/bench.hex");
      driver.OnDialog("Upload Parameters", [&driver](HWND d) {
        driver.SetText(d, 1003, "1");
        driver.SetText(d, 1005, std::to_string(kScans));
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
      engine.Start();
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (frame->State().Uploading && std::chrono::steady_clock::now() < give_up) tw::os::PumpFor(20);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
      const double cpu = CpuSeconds() - cpuAtFirst;
      frame->Terminal()->beforeEachTick = nullptr;
      if (engine.ScansDone() != kScans) state.SkipWithError("the upload did not bring every scan");
      state.SetIterationTime(took);
      state.counters["took_s"] = took;
      state.counters["budget_s"] = BudgetSeconds();
      state.counters["ratio"] = took / BudgetSeconds();
      state.counters["core_share_percent"] = cpu / took * 100.0;
      state.counters["scans"] = engine.ScansDone();
    }
    ::DestroyWindow(frame->m_hWnd);
    tw::mfc::DestroyThreadWindows();
  }
  tw::serial::ClearPortDevice(0);
  kill(instrument, SIGTERM);
  waitpid(instrument, nullptr, 0);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Upload2000ScansAt38400Baud)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
