// PortalkAF uploading scans 0 to 1999 of a simulated TWL 69 cabled behind
// the auto-fire module, at 38400 baud (the fastest upload rate of a TWL 69),
// in real time, headless, with the receive buffer's XOFF threshold of
// 16,384 bytes in force. The sampler stack runs in a child process (forked
// before any thread), so that the process's CPU time is PortalkAF's own.
// Measured from the first block command to the end of the upload (its last
// block written, the file closed), against the upload's own budget: each
// block's bytes at 10 bits a byte (7E1), its command at 100 ms a character
// before its carriage return, and the idle ticks of 200 ms that end it (the
// TWL 69's nochars + 1, six). The module's power switched on before the
// first block and off after the last (600 ms of waits and four paced
// characters each) are outside it; the switching off is timed apart.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/TerminalUploadBench.h"
#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/frmUploadInfo.h"
#include "classic/portalkaf/main/MainCommands.h"
#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/KnownFolders.h"
#include "platform/serial/PortMap.h"

namespace {

using portalkaf::frmConfig;
using tw::mfc::TestDriver;

constexpr int kFirstScan = 0;
constexpr int kLastScan = 1999;
constexpr long kBaud = 38400;
constexpr int kBlockScans = 500;  // the TWL 69's block size

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The budget of the blocks of the range in seconds, besides their bytes'
// line time: each block's command paced a character at a time (its text as
// the TWL 69 of `version` takes it) and the `nochars` + 1 idle ticks that end it.
double CommandAndTickSeconds(const std::string& version, int nochars) {
  double seconds = 0;
  for (int first = kFirstScan; first <= kLastScan;) {
    const int last = std::min(first + kBlockScans - 1, kLastScan);
    std::string command = "dd";
    if (classic::Val(version) >= 3.0) command += "5";
    command += std::to_string(first) + "," + std::to_string(last);
    seconds += static_cast<double>(command.size()) * 0.100;
    seconds += (nochars + 1) * 0.200;
    first = last + 1;
  }
  return seconds;
}

// The stack of `options` in a child process, on a pseudo-terminal linked at `link`.
pid_t StartStack(tw::instruments::SSimulatedInstrumentOptions options, const std::string& link) {
  const pid_t child = fork();
  if (child != 0) return child;
  options.line.link = link;
  tw::instruments::CSimulatedInstrument instrument(options);
  std::string error;
  if (!instrument.Start(&error)) _exit(1);
  for (;;) pause();
}

// PortalkAF's settings file: the TWL 69 behind the module, at the line's rate.
std::string IniText(const std::string& folder) {
  const auto q = [](const std::string& t) { return "\"" + t + "\"\r\n"; };
  return q("TWL69") + q("AFM") + q("unknown") + "0\r\n" + q(std::to_string(kBaud) + ",E,7") + q("unknown") +
         q(folder + "TWL69.ini") + "#FALSE#\r\n525\r\n1195\r\n11075\r\n7275\r\n" + q(folder) + q(folder) +
         "#TRUE#\r\n";
}

// The tab of the configuration dialog `d` that shows control `id` brought to the front.
bool PageOf(TestDriver& driver, portalkaf::frmMDI& frame, HWND d, int id) {
  const HWND tabs = TestDriver::Control(d, frmConfig::tbsOptions);
  for (int page = 0; page < frmConfig::kPages; ++page) {
    if (!static_cast<frmConfig&>(frame.ConfigForm()).PageAvailable(page)) continue;
    driver.SelectTab(tabs, page);
    if (::IsWindowVisible(TestDriver::Control(d, id))) return true;
  }
  return false;
}

void BM_Twl69Upload2000ScansAt38400Baud(benchmark::State& state) {
  const std::filesystem::path& root = tw::bench::TerminalRunFolder("bench_classicaf_upload");
  const std::string folder = root.string() + "/";
  std::filesystem::current_path(root);
  const std::string link = folder + "com1";

  tw::instruments::SSimulatedInstrumentOptions options;
  options.firingController = "AFM";
  options.ctd = "TWL69";
  options.classicCommands = true;
  options.profiles = 1;
  options.cast.interval = 0.2;  // more than 2000 scans in memory
  options.settings.startAwake = true;
  options.settings.sleepAfterMs = 0;
  options.line.line.baud = kBaud;
  options.line.line.parity = 'E';
  options.line.line.dataBits = 7;
  const pid_t stack = StartStack(options, link);
  for (int i = 0; i < 200 && !std::filesystem::is_symlink(link); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::filesystem::create_directories(tw::os::WindowsFolder());
  std::ofstream(tw::os::JoinPath(tw::os::WindowsFolder(), "PortalkAF.ini"), std::ios::binary) << IniText(folder);
  tw::serial::SetPortDevice(0, link);

  for (auto _ : state) {
    TestDriver driver;
    std::string unexpected;
    driver.onUnexpected = [&unexpected](const std::string& what) { unexpected += what + "; "; };
    auto* frame = new portalkaf::frmMDI;
    frame->Load();
    // The scan range at the fastest upload rate, chosen as a user would.
    bool shown = false;
    driver.OnDialog("", [&](HWND d) {
      shown = PageOf(driver, *frame, d, frmConfig::OptByScanRange) && driver.Click(d, frmConfig::OptByScanRange) &&
              PageOf(driver, *frame, d, frmConfig::OptHeaderNo0) && driver.Click(d, frmConfig::OptHeaderNo0) &&
              PageOf(driver, *frame, d, frmConfig::cbUpBaud) &&
              driver.SetText(d, frmConfig::cbUpBaud, std::to_string(kBaud));
      driver.Click(d, IDOK);
    });
    driver.ChooseCommand(frame->m_hWnd, portalkaf::IDM_TWLCONF_FIRST + 1);
    driver.AnswerBox("", "Connected sucessfully at " + std::to_string(kBaud) + ",7,1,*", IDOK);
    frame->mnuCommConnect_Click(0);
    auto& commands = dynamic_cast<portalkaf::CMainCommands&>(frame->Commands());
    if (!shown || !frame->State().Connected || frame->CurrentInstrument->UploadBaud() != kBaud) {
      state.SkipWithError(("PortalkAF was not set up and connected to the TWL 69: " + unexpected).c_str());
      ::DestroyWindow(frame->m_hWnd);
      tw::mfc::DestroyThreadWindows();
      break;
    }
    frame->wait(500);
    driver.OnDialog("Upload Parameters", [&driver](HWND d) {
      driver.SetText(d, classic::frmUploadInfo::txtStart, std::to_string(kFirstScan));
      driver.SetText(d, classic::frmUploadInfo::txtStop, std::to_string(kLastScan));
      driver.Click(d, IDOK);
    });
    driver.AnswerFileDialog(folder + "range.hex");
    // The first block command: the toolbar goes off just before it. The
    // upload's end: the file complete, its last block written (the engine
    // then switches the module's power off, which the terminal's polling
    // sees go by; that is timed apart).
    using Clock = std::chrono::steady_clock;
    Clock::time_point first{}, last{};
    double cpuAtFirst = 0, cpuAtLast = 0;
    frame->Terminal()->beforeEachTick = [&] {
      if (first == Clock::time_point{} && !frame->ToolBar().IsWindowEnabled()) {
        first = Clock::now();
        cpuAtFirst = CpuSeconds();
      }
      if (first != Clock::time_point{} && last == Clock::time_point{} && !frame->State().Uploading) {
        last = Clock::now();
        cpuAtLast = CpuSeconds();
      }
    };
    commands.UploadData();
    const auto give_up = Clock::now() + std::chrono::minutes(5);
    while (frame->State().Uploading && Clock::now() < give_up) frame->wait(20);
    const Clock::time_point ended = Clock::now();
    if (last == Clock::time_point{}) {
      last = ended;
      cpuAtLast = CpuSeconds();
    }
    const double took = std::chrono::duration<double>(last - first).count();
    const double powerOff = std::chrono::duration<double>(ended - last).count();
    const double cpu = cpuAtLast - cpuAtFirst;
    frame->Terminal()->beforeEachTick = nullptr;
    const portalkaf::CUploadEngine& engine = commands.Upload();
    const int idleTicks = frame->CurrentInstrument->nochars();  // the idle ticks before a block counts as ended
    const int32_t scans = engine.TotalScans();
    const int32_t bytes = engine.BytesUploaded();
    const int32_t xmitErrors = engine.XmitErrors();
    const double budget = static_cast<double>(bytes) * 10 / kBaud +
                          CommandAndTickSeconds(frame->CurrentInstrument->Version(), idleTicks);
    // The window's end takes the program's objects with it: what was read of them is kept above.
    ::DestroyWindow(frame->m_hWnd);
    tw::mfc::DestroyThreadWindows();
    if (scans != kLastScan - kFirstScan + 1 || xmitErrors != 0) {
      state.SkipWithError(("the upload did not bring every scan whole: " + unexpected).c_str());
      break;
    }
    state.SetIterationTime(took);
    state.counters["took_s"] = took;
    state.counters["budget_s"] = budget;
    state.counters["ratio"] = took / budget;
    state.counters["power_off_s"] = powerOff;
    state.counters["ratio_with_power_off"] = (took + powerOff) / budget;
    state.counters["core_share_percent"] = cpu / took * 100.0;
    state.counters["scans"] = scans;
    state.counters["bytes"] = bytes;
    state.counters["idle_ticks"] = idleTicks + 1;
  }
  tw::serial::ClearPortDevice(0);
  kill(stack, SIGTERM);
  waitpid(stack, nullptr, 0);
}
BENCHMARK(BM_Twl69Upload2000ScansAt38400Baud)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
