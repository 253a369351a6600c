#pragma once
// What the upload benchmarks of the Portalk232 family (Portalk232, Portalk485,
// PortalkIM) share beyond TerminalUploadBench.h: the link's settings written
// before the program starts, one upload chosen from the main window and
// watched on the line, the program closed, and the run's files removed so
// that the next run is not asked to overwrite them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "bench/TerminalUploadBench.h"
#include "platform/mfc/TestDriver.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"

namespace tw::bench {

struct SUploadFigures {
  bool ok = false;
  std::string status;
  uint64_t characters = 0;  // the instrument's side sent from the first block
                            // request to the last block's end
  double seconds = 0;       // that span
  uint64_t blocks = 0;      // block requests the instrument took

  double CharactersPerSecond() const { return seconds > 0 ? static_cast<double>(characters) / seconds : 0; }
};

// The block requests ("uploadData:...") among an instrument's commands.
inline uint64_t CountBlockRequests(const std::vector<std::string>& commands) {
  uint64_t count = 0;
  for (const std::string& command : commands) count += command.rfind("uploadData:", 0) == 0;
  return count;
}

struct SLinkSettings {
  int application = 1;  // the program's row of the settings file
  int port = 0;
  long baud = 9600;
  int fixedId = -1;  // the RS-485 and modem programs' fixed ID; -1: none set
  std::string log;   // the diagnostics log; empty: none set
};

// The settings the program reads at its start.
inline void WriteLinkSettings(const SLinkSettings& settings) {
  TWTerminal::SetApplication(settings.application);
  TWTerminal::SetIniFileName("PortalkV2.ini");
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SERIAL_PORT, std::to_string(settings.port).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BAUD_RATE, std::to_string(settings.baud).c_str());
  if (settings.fixedId >= 0) {
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_USE_FIXED_ID, "1");
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_FIXED_ID, std::to_string(settings.fixedId).c_str());
  }
  TWTerminal::WriteStringToIniFile(12, "0");
  if (!settings.log.empty())
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, settings.log.c_str());
}

struct SUploadRun {
  std::string file;                   // the file dialog's answer
  std::function<void(HWND)> setPage;  // sets the Upload Data page before its
                                      // Upload is pressed; may be empty
  std::function<uint64_t()> blocks;   // block requests the instrument took so far
  std::function<uint64_t()> sent;     // characters the instrument's side sent so far
  std::function<bool()> finished;     // the program's upload has ended
};

// Upload... chosen on the main window, its dialogs answered as `run` says, and
// the line's use from the first block request to the end of the last block's
// reply.
inline SUploadFigures ChooseUpload(tw::mfc::TestDriver& driver, const SUploadRun& run) {
  SUploadFigures figures;
  driver.AnswerFileDialog(run.file);
  driver.OnDialog("Upload Data", [&driver, &run](HWND page) {
    if (run.setPage) run.setPage(page);
    driver.Click(page, PT95::IDC_SHEET_UPLOAD);
  });
  CBlockLineUse use(run.sent, [&run] { return run.blocks() > 0; });
  driver.ChooseMenu(PT95::GetMainFrame()->GetSafeHwnd(), "Upload...");
  tw::mfc::TestDriver::PumpPending();
  PumpWindowsUntil(run.finished, 24 * 3600);
  use.Stop();
  figures.characters = use.Characters();
  figures.seconds = use.Seconds();
  figures.blocks = run.blocks();
  figures.status = PT95::GetMainFrame()->GetStatusPaneText(0).str();
  figures.ok = figures.status == "Upload completed.";
  return figures;
}

// The main window closed and the thread's windows gone, as at the program's
// end.
inline void CloseProgram(CWinApp& app) {
  if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame()) frame->SendMessage(WM_CLOSE);
  tw::mfc::TestDriver::PumpPending();
  tw::mfc::DestroyThreadWindows();
  app.m_pMainWnd = nullptr;
}

// The data file, its partial name and what its conversion made beside it.
inline void RemoveUploadOutputs(const std::filesystem::path& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    if (entry.path().filename().string().rfind("upload.", 0) == 0) std::filesystem::remove(entry.path(), ignored);
}

// The line's use against its characters a second (a tenth of its baud rate).
inline void ReportLineUse(benchmark::State& state, const SUploadFigures& figures, long baud) {
  state.counters["chars_per_s"] = figures.CharactersPerSecond();
  state.counters["of_line_rate_pct"] = figures.CharactersPerSecond() * 100.0 / (static_cast<double>(baud) / 10.0);
  state.counters["blocks_s"] = figures.seconds;
  state.counters["blocks"] = static_cast<double>(figures.blocks);
}

}  // namespace tw::bench
