// bench_portalkim_upload: an upload through PortalkIM's upload thread, the
// program started in this process with its dialogs answered by the headless
// driver, a simulated surface inductive modem on a pseudo-terminal paced as
// a real line and the instrument on its cable: the serial line's use from
// the first block request to the end of the last block against the line's
// characters a second, with the modem answering at once and with a latency
// per command.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/PortalkV2UploadBench.h"
#include "platform/instruments/MemoryImage.h"
#include "platform/instruments/Rs485Line.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/instruments/SimulatedModem.h"
#include "platform/mfc/TestDriver.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalkim/Algorithm.h"
#include "terminals/portalkv2/portalkim/PortalkIMApp.h"
#include "terminals/portalkv2/portalkim/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"

namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;

constexpr int kId = 7;
constexpr uint32_t kSampleBytes = 25;

pt66im::CAlgorithm* Controller() {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  return frame ? dynamic_cast<pt66im::CAlgorithm*>(frame->GetController()) : nullptr;
}

// One upload of `bytes` of a TWL 66plus-IM's memory, ID 7 behind a SIM at
// `baud` that waits `latencyMs` before it acts on each command, at the
// upload page's block size.
tw::bench::SUploadFigures Upload(uint64_t bytes, long baud, uint32_t latencyMs, int port) {
  const fs::path& folder = tw::bench::TerminalRunFolder("bench_portalkim");
  tw::bench::SUploadFigures figures;
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL66plus-IM";
  options.identity.firmwareVersion = "2.3.1";
  tw::instruments::CSimulatedInstrument instrument(
      options, std::make_unique<tw::instruments::CSeededMemoryImage>(static_cast<uint32_t>(bytes / kSampleBytes),
                                                                     kSampleBytes, 1, 10 + kId));
  tw::instruments::CRs485Line cable{tw::serial::SLineSettings{}};
  cable.Add(kId, instrument.Responder(), "id = %02d\r\n");
  tw::instruments::SSimulatedModemOptions modemOptions;
  modemOptions.line.port = port;
  modemOptions.line.paced = true;
  modemOptions.line.line.baud = baud;
  modemOptions.modem.kind = tw::instruments::EModemKind::kSim;
  modemOptions.modem.latencyMs = latencyMs;
  tw::instruments::SRemoteModemSettings remote;
  remote.id = kId;
  modemOptions.remoteModem = remote;
  tw::instruments::CSimulatedModem modem(modemOptions);
  modem.AddStation(cable);
  std::string error;
  if (!modem.Start(&error)) {
    figures.status = error;
    return figures;
  }
  TestDriver driver;
  // The program folder holds the SIM's, the remote IMM's and the instrument's
  // command sets: the connect shows no box.
  std::string unexpected;
  driver.onUnexpected = [&](const std::string& what) { unexpected += " unexpected " + what; };
  const std::string log = (folder / "PortalkIM.log").string();
  tw::bench::WriteLinkSettings({3, port, baud, kId, log});
  {
    pt66im::COBPlusV2_IM_App app;
    app.m_arguments = {"/ConnectAtStartup=0"};
    if (!app.InitInstance()) {
      figures.status = "the program did not start";
      return figures;
    }
    app.SetProgramFolder(TW_BIN_DIR "/");
    const bool started = tw::bench::PumpWindowsUntil(
        [] { return Controller() && Controller()->GetLink() && PT95::GetMainFrame()->IsWindowVisible(); }, 300);
    if (started) {
      driver.ChooseMenu(PT95::GetMainFrame()->GetSafeHwnd(), Controller()->IsConnected()
                                                                 ? "Communications|Disconnect and reconnect"
                                                                 : "Communications|Connect");
      TestDriver::PumpPending();
    }
    if (!started || !tw::bench::PumpWindowsUntil([] { return !Controller()->IsConnectThreadRunning(); }, 600) ||
        !Controller()->IdAvailable()) {
      figures.status = "not connected";
    } else {
      figures = tw::bench::ChooseUpload(
          driver, {(folder / "upload.xml").string(),
                   {},  // the page's own block size
                   [&] { return tw::bench::CountBlockRequests(instrument.Instrument()->Commands()); },
                   [&] { return modem.Line().Statistics().sent; },
                   [] {
                     return Controller()->GetImUploadThread() &&
                            !Controller()->GetImUploadThread()->IsThreadRunning() && Controller()->IsImIdle();
                   }});
    }
    tw::bench::CloseProgram(app);
  }
  modem.Stop();
  figures.status = unexpected + figures.status;
  if (!figures.ok) figures.status += " - the log ends: " + tw::bench::TailOfFile(log, 800);
  tw::bench::RemoveUploadOutputs(folder);
  return figures;
}

// <KB of memory>/<baud>/<modem latency ms>: the characters the modem sent
// the program a second from the first block request to the end of the last,
// against the line's (a tenth of its rate); the block requests between the
// blocks, each character followed by the program's pause, count.
void SimUpload(benchmark::State& state) {
  const long baud = static_cast<long>(state.range(1));
  for (auto _ : state) {
    const tw::bench::SUploadFigures f =
        // A port of each run's own, so that runs may go side by side in
        // processes of their own.
        Upload(static_cast<uint64_t>(state.range(0)) << 10, baud, static_cast<uint32_t>(state.range(2)),
               60 + static_cast<int>(state.range(2) > 0));
    if (!f.ok) {
      state.SkipWithError(f.status.c_str());
      break;
    }
    tw::bench::ReportLineUse(state, f, baud);
  }
}
BENCHMARK(SimUpload)
    ->Args({200, 9600, 0})
    ->Args({200, 9600, 200})
    ->Args({8, 9600, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
