// bench_portalk485_upload: an upload through Portalk485's upload thread, the
// program started in this process with its dialogs answered by the headless
// driver and a simulated RS-485 line on a pseudo-terminal, paced as a real
// line: the line's use from the first block request to the end of the last
// block against the line's characters a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/PortalkV2UploadBench.h"
#include "platform/instruments/MemoryImage.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/portalk485/Portalk485App.h"
#include "terminals/portalkv2/portalk485/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"

namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;

constexpr int kId = 7;
constexpr uint32_t kSampleBytes = 25;

PT485::CAlgorithm* Controller() {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  return frame ? dynamic_cast<PT485::CAlgorithm*>(frame->GetController()) : nullptr;
}

// One upload of `bytes` of a TWL 66plus's memory from ID 7 at `baud`, at the
// upload page's block size.
tw::bench::SUploadFigures Upload(uint64_t bytes, long baud, int port) {
  const fs::path& folder = tw::bench::TerminalRunFolder("bench_portalk485");
  tw::bench::SUploadFigures figures;
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL66plus-RS485";
  options.line.port = port;
  options.line.line.baud = baud;
  options.line.paced = true;
  options.ids = {kId};
  tw::instruments::CSimulatedInstrument line(
      options, std::make_unique<tw::instruments::CSeededMemoryImage>(static_cast<uint32_t>(bytes / kSampleBytes),
                                                                     kSampleBytes, 1, 10 + kId));
  std::string error;
  if (!line.Start(&error)) {
    figures.status = error;
    return figures;
  }
  TestDriver driver;
  std::string unexpected;
  driver.onUnexpected = [&](const std::string& what) { unexpected += " unexpected " + what; };
  const std::string log = (folder / "Portalk485.log").string();
  tw::bench::WriteLinkSettings({PT485::kApplicationRow, port, baud, kId, log});
  {
    PT485::CPortalk485App app;
    if (!app.InitInstance()) {
      figures.status = "the program did not start";
      return figures;
    }
    app.SetProgramFolder(TW_BIN_DIR "/");
    if (!tw::bench::PumpWindowsUntil(
            [] { return Controller() && Controller()->GetLink() && !Controller()->IsConnectThreadRunning(); }, 300) ||
        !Controller()->IsIdKnown()) {
      figures.status = "not connected";
    } else {
      tw::instruments::CRs232Instrument& instrument = *line.Member(kId);
      figures = tw::bench::ChooseUpload(driver, {(folder / "upload.xml").string(),
                                                 {},  // the page's own block size
                                                 [&] { return tw::bench::CountBlockRequests(instrument.Commands()); },
                                                 [&] { return line.Line().Statistics().sent; },
                                                 [] {
                                                   return Controller()->GetUploadThread() &&
                                                          !Controller()->GetUploadThread()->IsThreadRunning() &&
                                                          Controller()->IsIdle();
                                                 }});
    }
    tw::bench::CloseProgram(app);
  }
  line.Stop();
  figures.status = unexpected + figures.status;
  if (!figures.ok) figures.status += " - the log ends: " + tw::bench::TailOfFile(log, 800);
  tw::bench::RemoveUploadOutputs(folder);
  return figures;
}

// <KB of memory>/<baud>: the characters ID 7 sent a second from the first
// block request to the end of the last, against the line's (a tenth of its
// rate); the block requests between the blocks count.
void PacedUpload(benchmark::State& state) {
  const long baud = static_cast<long>(state.range(1));
  for (auto _ : state) {
    const tw::bench::SUploadFigures f = Upload(static_cast<uint64_t>(state.range(0)) << 10, baud, 59);
    if (!f.ok) {
      state.SkipWithError(f.status.c_str());
      break;
    }
    tw::bench::ReportLineUse(state, f, baud);
  }
}
BENCHMARK(PacedUpload)
    ->Args({2048, 115200})
    ->Args({64, 115200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
