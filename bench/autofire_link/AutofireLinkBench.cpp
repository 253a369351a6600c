// The auto-fire terminal's controller end to end: what a simulated CTD sends
// through the serial port object's reader into the controller.
// - with the display of received characters on, the CTD paced at 115200 baud
//   (8N1, at most 11,520 characters a second) for 10 s: every character is
//   one synchronous 2025 to the terminal window before the next; reports the
//   characters a second that reached the window after their message and their
//   share of the line (target: 95 % or more);
// - unpaced, the display off, into a worker's reply queue that the worker
//   empties as it goes: MB a second (target: 4 MB/s or more).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench/AutofireBench.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Messages.h"
#include "platform/os/Waits.h"
#include "terminals/autofire/Algorithm.h"

namespace {

using namespace ptaf;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 44;  // COM45

// Counts the characters it is handed (after their 2025), and with `keep`
// collects them in its reply queue and empties it on its own thread.
class CCountingWorker : public CCmdThread {
 public:
  explicit CCountingWorker(bool keep) : m_keep(keep) {}
  ~CCountingWorker() override {
    m_stop = true;
    WaitForThread();
  }
  void OnRxChar(char c) override {
    if (m_keep) CCmdThread::OnRxChar(c);
    ++count;
  }
  std::atomic<uint64_t> count{0};
  std::atomic<uint64_t> taken{0};

 protected:
  DWORD ThreadFunction() override {
    while (!m_stop && !m_bCancelled) {
      char c;
      bool any = false;
      while (m_ReplyQueue.GetBinary(c)) {
        ++taken;
        any = true;
      }
      if (!any) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 0;
  }

 private:
  bool m_keep;
  std::atomic<bool> m_stop{false};
};

// The controller on the CTD of an AFM with TWL 69plusV2 at `baud`, the CTD
// chattering from its first answer on.
struct SBench {
  explicit SBench(long baud, bool paced) {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kPort;
    options.line.line.baud = baud;
    options.line.paced = paced;
    options.settings.startAwake = true;
    options.settings.sleepAfterMs = 0;
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    instrument->AddFault({tw::instruments::EFault::kChatter, 0});
    std::string error;
    ok = instrument->Start(&error);
    frame.settings.reset(CSettings::Create(kAFM69plusV2));
    frame.settings->m_ComPort = kPort;
    frame.settings->m_BaudRate = static_cast<int>(baud);
    controller = std::make_unique<CAlgorithm>();
    ok = ok && controller->CreateEx(0, nullptr, "PortalkAF2", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr);
    if (!ok) return;
    controller->SetFrame(&frame);
    controller->Initialize();
    tw::os::RunModalLoop([&] { return frame.started.load(); });
    ok = controller->IsConnected();
  }
  ~SBench() {
    if (controller) {
      controller->Cleanup();
      controller->DestroyWindow();
    }
    instrument->Stop();
  }
  CCountingWorker* Start(bool keep) {
    auto worker = std::make_unique<CCountingWorker>(keep);
    CCountingWorker* running = worker.get();
    worker->m_bTakesCharacters = true;
    worker->m_bCapture = keep;
    controller->SetCurrentWorker(std::move(worker));
    running->StartThread();
    controller->Port()->WriteString("\r\n", 0);  // the answer begins the chatter
    return running;
  }
  // Runs the window's loop (it shows the characters) for `seconds`.
  static void Pump(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::atomic<bool> over{false};
    std::thread timer([&] {
      std::this_thread::sleep_until(end);
      over = true;
      KernelNotifyAll();
    });
    tw::os::RunModalLoop([&] { return over.load(); });
    timer.join();
  }

  tw::bench::CAutofireBenchFrame frame;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
  std::unique_ptr<CAlgorithm> controller;
  bool ok = false;
};

void BM_TerminalWindowAtTheLineRate(benchmark::State& state) {
  constexpr double kSeconds = 10;
  for (auto _ : state) {
    SBench bench(115200, true);
    if (!bench.ok) {
      state.SkipWithError("cannot start");
      return;
    }
    CCountingWorker* worker = bench.Start(false);
    SBench::Pump(1);  // the chatter under way
    const uint64_t before = worker->count;
    const auto start = Clock::now();
    SBench::Pump(kSeconds);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double perSecond = static_cast<double>(worker->count - before) / seconds;
    state.counters["characters_per_second"] = perSecond;
    state.counters["share_of_line_percent"] = 100.0 * perSecond / 11520.0;
  }
}
BENCHMARK(BM_TerminalWindowAtTheLineRate)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_WorkerQueueUnpaced(benchmark::State& state) {
  constexpr double kSeconds = 3;
  for (auto _ : state) {
    SBench bench(115200, false);
    if (!bench.ok) {
      state.SkipWithError("cannot start");
      return;
    }
    bench.controller->SetShowReceivedCharacters(false);
    CCountingWorker* worker = bench.Start(true);
    SBench::Pump(0.5);
    const uint64_t before = worker->taken;
    const auto start = Clock::now();
    SBench::Pump(kSeconds);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["MB_per_second"] = static_cast<double>(worker->taken - before) / seconds / 1e6;
  }
}
BENCHMARK(BM_WorkerQueueUnpaced)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
