// bench_portalk485_upload: an upload through Portalk485's upload thread, the
// program started in this process with its dialogs answered by the headless
// driver and a simulated RS-485 line on a pseudo-terminal, paced as a real
// line: the line's use from the first block request to the end of the last
// block against the line's characters a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/TerminalUploadBench.h"
#include "platform/instruments/MemoryImage.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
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

struct SFigures {
  bool ok = false;
  std::string status;
  double charactersPerSecond = 0;
  double seconds = 0;
  uint64_t blocks = 0;
};

// One upload of `bytes` of a TWL 66plus's memory from ID 7 at `baud`, at the
// upload page's block size.
SFigures Upload(uint64_t bytes, long baud, int port) {
  const fs::path& folder = tw::bench::TerminalRunFolder("bench_portalk485");
  SFigures figures;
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
  driver.onUnexpected = [&](const std::string& what) { figures.status += " unexpected " + what; };
  TWTerminal::SetApplication(PT485::kApplicationRow);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SERIAL_PORT, std::to_string(port).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BAUD_RATE, std::to_string(baud).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_USE_FIXED_ID, "1");
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_FIXED_ID, std::to_string(kId).c_str());
  TWTerminal::WriteStringToIniFile(12, "0");
  const std::string log = (folder / "Portalk485.log").string();
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, log.c_str());
  const std::string out = (folder / "upload.xml").string();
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
      driver.AnswerFileDialog(out);
      // The page's own block size.
      driver.OnDialog("Upload Data", [&](HWND d) { driver.Click(d, PT95::IDC_SHEET_UPLOAD); });
      tw::instruments::CRs232Instrument& instrument = *line.Member(kId);
      const auto blocks = [&] {
        uint64_t count = 0;
        for (const std::string& command : instrument.Commands()) count += command.rfind("uploadData:", 0) == 0;
        return count;
      };
      tw::bench::CBlockLineUse use([&] { return line.Line().Statistics().sent; }, [&] { return blocks() > 0; });
      driver.ChooseMenu(PT95::GetMainFrame()->GetSafeHwnd(), "Upload...");
      TestDriver::PumpPending();
      tw::bench::PumpWindowsUntil(
          [] {
            return Controller()->GetUploadThread() && !Controller()->GetUploadThread()->IsThreadRunning() &&
                   Controller()->IsIdle();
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
  line.Stop();
  if (!figures.ok) figures.status += " - the log ends: " + tw::bench::TailOfFile(log, 800);
  // The data file and what its conversion made beside it (the next run would be asked to overwrite them).
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().filename().string().rfind("upload.", 0) == 0) fs::remove(entry.path(), ignored);
  return figures;
}

// <KB of memory>/<baud>: the characters ID 7 sent a second from the first
// block request to the end of the last, against the line's (a tenth of its
// rate); the block requests between the blocks count.
void PacedUpload(benchmark::State& state) {
  const long baud = static_cast<long>(state.range(1));
  for (auto _ : state) {
    const SFigures f = Upload(static_cast<uint64_t>(state.range(0)) << 10, baud, 59);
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
BENCHMARK(PacedUpload)->Args({2048, 115200})->Args({64, 115200})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
