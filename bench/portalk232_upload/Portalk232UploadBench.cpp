// bench_portalk232_upload: uploads through Portalk232's upload thread, the
// program started in this process with its dialogs answered by the headless
// driver and a simulated instrument on a pseudo-terminal: the line's use in
// a hexadecimal upload at 115200 baud paced as a real line, and MB/s and
// peak memory of an unpaced binary upload.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "bench/PortalkV2UploadBench.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk232/Portalk95App.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"

namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;

const fs::path& RunFolder() { return tw::bench::TerminalRunFolder("bench_portalk232"); }

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

PT95::CAlgorithm* Controller() {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  return frame ? dynamic_cast<PT95::CAlgorithm*>(frame->GetController()) : nullptr;
}

// One upload of `bytes` of memory of a `deviceType` through Portalk232.
tw::bench::SUploadFigures Upload(const char* deviceType, uint64_t bytes, uint32_t sampleBytes, long baud, bool paced,
                                 bool binary, int blockSize, int port) {
  RunFolder();
  tw::bench::SUploadFigures figures;
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = deviceType;
  options.line.port = port;
  options.line.line.baud = baud;
  options.line.paced = paced;
  options.samples = static_cast<uint32_t>(bytes / sampleBytes);
  options.profiles = 1;
  tw::instruments::CSimulatedInstrument instrument(options);
  std::string error;
  if (!instrument.Start(&error)) {
    figures.status = error;
    return figures;
  }
  TestDriver driver;
  std::string unexpected;
  driver.onUnexpected = [&](const std::string& what) { unexpected += "unexpected " + what + " "; };
  if (std::string(deviceType) != "TWL69plus") driver.AnswerBox("Portalk232", "Missing command file:*", IDOK);
  tw::bench::WriteLinkSettings({1, port, baud, -1, ""});
  {
    PT95::CPortalk95App app;
    if (!app.InitInstance()) {
      figures.status = "the program did not start";
      return figures;
    }
    app.SetProgramFolder(TW_BIN_DIR "/");
    if (!tw::bench::PumpWindowsUntil(
            [] {
              return Controller() && Controller()->GetLink() && !Controller()->IsConnectThreadRunning() &&
                     Controller()->GetConnectState() == PT95::CAlgorithm::kConnectIdle;
            },
            120) ||
        !Controller()->IsConnected()) {
      figures.status = "not connected";
    } else {
      figures = tw::bench::ChooseUpload(
          driver,
          {(RunFolder() / "upload.xml").string(),
           [&](HWND page) {
             driver.Click(page, binary ? PT95::CUploadPropertyPage::IDC_BINARY : PT95::CUploadPropertyPage::IDC_TEXT);
             driver.SetText(page, PT95::CUploadPropertyPage::IDC_BLOCK_SIZE, std::to_string(blockSize));
           },
           [&] { return tw::bench::CountBlockRequests(instrument.Instrument()->Commands()); },
           [&] { return instrument.Line().Statistics().sent; }, [] { return !Controller()->IsUploadRunning(); }});
    }
    tw::bench::CloseProgram(app);
  }
  instrument.Stop();
  figures.status = unexpected + figures.status;
  tw::bench::RemoveUploadOutputs(RunFolder());
  return figures;
}

// The line's use at 115200 baud, paced as a real line: characters the
// instrument sent a second from the first block's reply to the end of the
// last, against the line's 11,520. The time between the blocks (the
// program's request, 30 ms after each of its characters) counts.
void PacedHexUpload(benchmark::State& state) {
  for (auto _ : state) {
    const tw::bench::SUploadFigures f = Upload("TWL69plus", static_cast<uint64_t>(state.range(0)) << 10, 11, 115200,
                                               true, false, static_cast<int>(state.range(1)), 57);
    if (!f.ok) {
      state.SkipWithError(f.status.c_str());
      break;
    }
    tw::bench::ReportLineUse(state, f, 115200);
  }
}
BENCHMARK(PacedHexUpload)
    ->Args({2048, 100000})
    ->Args({2048, 4096})
    ->Args({256, 100000})
    ->Args({256, 4096})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// An unpaced binary upload in MB of memory a second, with the process's peak
// resident memory; a TWL 95, whose memory the simulated instrument makes as
// it sends it and whose upload Portalk232 does not convert, so that the time
// is the upload's alone. Blocks of 4 MB: at the 100,000 of the options' default
// the program's own pause of 30 ms after each character of each block request
// would take most of the time.
void BinaryUpload(benchmark::State& state) {
  for (auto _ : state) {
    const uint64_t bytes = static_cast<uint64_t>(state.range(0)) << 20;
    const tw::bench::SUploadFigures f = Upload("TWL95", bytes, 512, 9600, false, true, 4 << 20, 58);
    if (!f.ok) {
      state.SkipWithError(f.status.c_str());
      break;
    }
    state.counters["MB_per_s"] = f.seconds > 0 ? static_cast<double>(bytes) / (1 << 20) / f.seconds : 0;
    state.counters["blocks"] = static_cast<double>(f.blocks);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
}
// 1 GB is the target's size; 16 MB the run its peak memory is compared with
// (each in a process of its own: the peak is the process's).
BENCHMARK(BinaryUpload)->Arg(16)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
