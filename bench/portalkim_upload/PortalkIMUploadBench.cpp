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

#include "bench/TerminalUploadBench.h"
#include "platform/instruments/MemoryImage.h"
#include "platform/instruments/Rs485Line.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/instruments/SimulatedModem.h"
#include "platform/mfc/TestDriver.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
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

struct SFigures {
  bool ok = false;
  std::string status;
  double charactersPerSecond = 0;
  double seconds = 0;
  uint64_t blocks = 0;
};

// One upload of `bytes` of a TWL 66plus-IM's memory, ID 7 behind a SIM at
// `baud` that waits `latencyMs` before it acts on each command, at the
// upload page's block size.
SFigures Upload(uint64_t bytes, long baud, uint32_t latencyMs, int port) {
  const fs::path& folder = tw::bench::TerminalRunFolder("bench_portalkim");
  SFigures figures;
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL66plus-IM";
  options.identity.firmwareVersion = "2.3.1";
  tw::instruments::CSimulatedInstrument instrument(
      options, std::make_unique<tw::instruments::CSeededMemoryImage>(
                   static_cast<uint32_t>(bytes / kSampleBytes), kSampleBytes, 1, 10 + kId));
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
  // The program folder holds the instrument's command set under its own type's name only.
  driver.AnswerBox("PortalkIM", "Missing command file*", IDOK);
  driver.onUnexpected = [&](const std::string& what) { figures.status += " unexpected " + what; };
  TWTerminal::SetApplication(3);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SERIAL_PORT, std::to_string(port).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BAUD_RATE, std::to_string(baud).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_USE_FIXED_ID, "1");
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_FIXED_ID, std::to_string(kId).c_str());
  TWTerminal::WriteStringToIniFile(12, "0");
  const std::string log = (folder / "PortalkIM.log").string();
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, log.c_str());
  const std::string out = (folder / "upload.xml").string();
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
      driver.AnswerFileDialog(out);
      // The page's own block size.
      driver.OnDialog("Upload Data", [&](HWND d) { driver.Click(d, PT95::IDC_SHEET_UPLOAD); });
      const auto blocks = [&] {
        uint64_t count = 0;
        for (const std::string& command : instrument.Instrument()->Commands())
          count += command.rfind("uploadData:", 0) == 0;
        return count;
      };
      tw::bench::CBlockLineUse use([&] { return modem.Line().Statistics().sent; }, [&] { return blocks() > 0; });
      driver.ChooseMenu(PT95::GetMainFrame()->GetSafeHwnd(), "Upload...");
      TestDriver::PumpPending();
      tw::bench::PumpWindowsUntil(
          [] {
            return Controller()->GetImUploadThread() && !Controller()->GetImUploadThread()->IsThreadRunning() &&
                   Controller()->IsImIdle();
          },
          24 * 3600);
      use.Stop();
      figures.charactersPerSecond = use.CharactersPerSecond();
      figures.seconds = use.Seconds();
      figures.blocks = blocks();
      const std::string status = PT95::GetMainFrame()->GetStatusPaneText(0).str();
      if (figures.status.empty()) figures.status = status;
      figures.ok = status == "Upload completed.";
    }
    if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame()) frame->SendMessage(WM_CLOSE);
    TestDriver::PumpPending();
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
  }
  modem.Stop();
  if (!figures.ok) figures.status += " - the log ends: " + tw::bench::TailOfFile(log, 800);
  // The data file and what its conversion made beside it (the next run would be asked to overwrite them).
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().filename().string().rfind("upload.", 0) == 0) fs::remove(entry.path(), ignored);
  return figures;
}

// <KB of memory>/<baud>/<modem latency ms>: the characters the modem sent
// the program a second from the first block request to the end of the last,
// against the line's (a tenth of its rate); the block requests between the
// blocks, each character followed by the program's pause, count.
void SimUpload(benchmark::State& state) {
  const long baud = static_cast<long>(state.range(1));
  for (auto _ : state) {
    const SFigures f =
        // A port of each run's own, so that runs may go side by side in processes of their own.
        Upload(static_cast<uint64_t>(state.range(0)) << 10, baud, static_cast<uint32_t>(state.range(2)),
               60 + static_cast<int>(state.range(2) > 0));
    if (!f.ok) {
      state.SkipWithError(f.status.c_str());
      break;
    }
    state.counters["chars_per_s"] = f.charactersPerSecond;
    state.counters["of_line_rate_pct"] = f.charactersPerSecond * 100.0 / (static_cast<double>(baud) / 10.0);
    state.counters["blocks_s"] = f.seconds;
    state.counters["blocks"] = static_cast<double>(f.blocks);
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
