// Portalk's terminal window on a pseudo-terminal, headless: 1 MB of text
// (80-character lines) received, drawn and scrolled; and a connected, idle
// Portalk over ten real seconds, with its share of one core.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "bench/ScratchFolder.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Messages.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"

namespace {

// Sums user and system time over all threads of the process, so only the difference of two calls
// tells what an interval cost.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Portalk's main window with COM1 on a fresh pseudo-terminal, its settings in a folder of its own.
struct SPortalk {
  SPortalk() {
    ::setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    // Port 0 is COM1. The settings folder and this mapping are set before the frame is made and
    // loaded, so loading already finds both.
    tw::serial::SetPortDevice(0, line.SlaveName());
    frame = new portalk::frmMDI;
    frame->Load({});
    frame->MoveWindow(0, 0, 800, 600);
  }
  // The windows go first, while the port mapping, the line and the folder still exist; the members
  // follow in reverse order of declaration, the folder last.
  ~SPortalk() {
    ::DestroyWindow(frame->m_hWnd);
    tw::mfc::DestroyThreadWindows();
    tw::serial::ClearPortDevice(0);
  }
  const tw::bench::CScratchFolder folder{"bench_classic"};
  tw::mfc::TestDriver driver;
  tw::serial::CPseudoTerminal line;
  portalk::frmMDI* frame = nullptr;
};

void BM_ReceivedTextDrawnWithScrolling(benchmark::State& state) {
  SPortalk portalk;
  const std::size_t total = 1u << 20;
  std::string lineText(78, 'x');
  // Runs from '0' to 'Z' (48 + 42 = 90) and starts again after 43 characters, so the text is
  // printable throughout.
  for (std::size_t i = 0; i < lineText.size(); ++i) lineText[i] = static_cast<char>('0' + i % 43);
  lineText += "\r\n";
  for (auto _ : state) {
    const uint64_t scrolls = portalk.frame->Terminal()->Surface().Scrolls();
    std::atomic<bool> done{false};
    // Writing needs a thread of its own, because this one has to pump the window's messages while
    // the text arrives.
    std::thread writer([&] {
      std::size_t written = 0;
      while (written < total) {
        pollfd fd{portalk.line.Master(), POLLOUT, 0};
        ::poll(&fd, 1, 100);
        // Whole writes of 80 bytes pass 1,048,576 after 13,108 lines, 64 bytes over, hence the >=
        // in the test below. A write that fails adds nothing and is tried again.
        const ssize_t n = ::write(portalk.line.Master(), lineText.data(), lineText.size());
        if (n > 0) written += static_cast<std::size_t>(n);
      }
      done = true;
    });
    tw::serial::SPortStatistics start{};
    tw::serial::PortStatistics(0, &start);
    for (;;) {
      tw::os::PumpFor(5);
      tw::serial::SPortStatistics now{};
      tw::serial::PortStatistics(0, &now);
      // The empty input buffer is part of the condition because bytes already counted as received
      // may still be waiting to be read and drawn.
      if (done && now.bytesReceived - start.bytesReceived >= total &&
          ComBufCount(0, DIR_IN) == 0)
        break;
    }
    writer.join();
    // Assigned anew in each iteration, so the report shows the scrolls of the last one, not a sum.
    state.counters["scrolls"] = static_cast<double>(portalk.frame->Terminal()->Surface().Scrolls() - scrolls);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_ReceivedTextDrawnWithScrolling)->Unit(benchmark::kMillisecond)->Iterations(3);

// The surface alone: the same text drawn character by character.
void BM_SurfaceAlone(benchmark::State& state) {
  SPortalk portalk;
  classic::CTerminalSurface& surface = portalk.frame->Terminal()->Surface();
  std::string text(78, 'x');
  text += "\r\n";
  for (auto _ : state) {
    // The batch ends inside the timed loop, so whatever its end costs is measured too.
    classic::CTerminalSurface::CBatch batch(surface);
    for (std::size_t n = 0; n < (1u << 20); n += text.size())
      for (char c : text) surface.ShowReceived(static_cast<unsigned char>(c));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (1u << 20)));
}
BENCHMARK(BM_SurfaceAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ConnectedIdleForTenSeconds(benchmark::State& state) {
  SPortalk portalk;
  portalk.frame->State().Connected = true;
  for (auto _ : state) {
    const double cpu = CpuSeconds();
    tw::os::PumpFor(10000);
    // The 10.0 is the pumped time in seconds and must change with the 10000 ms above. For example,
    // 0.05 s of CPU gives 0.5 percent.
    state.counters["core_share_percent"] = (CpuSeconds() - cpu) / 10.0 * 100.0;
  }
}
BENCHMARK(BM_ConnectedIdleForTenSeconds)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
