// A terminal's command and reply at the instrument's 24 Hz: a command sent
// through the terminal library's link to the simulated instrument at 115200
// baud every 1/24 s, and the sender blocked in an object wait of the
// operating-system layer until the reader thread has handed it the reply's
// prompt, as a terminal's task waits for its reply. Reports the round trips'
// times (p50, p99, the longest) and the processor time of the process a
// round trip: a wait that watches for its wake-up too long shows in the
// latter, one that sleeps when it should not in the former.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "terminal/link/SuperComReadWrite.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReplyPort = 44;  // COM45
constexpr char kPrompt[] = "S>";

// Sets an event when the characters received end with the prompt.
class PromptController : public TWTerminal::CAlgorithm {
 public:
  PromptController() : m_hPrompt(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}
  ~PromptController() override { CloseHandle(m_hPrompt); }
  void OnRxChar(char c) override {
    m_recent = (m_recent.size() + 1 < sizeof kPrompt ? m_recent : m_recent.substr(1)) + c;
    if (m_recent == kPrompt) SetEvent(m_hPrompt);
  }
  void SendCommand(CString) override {}
  void EndTaskSendCommand(int) override {}
  void EndTaskSendCommandEx(int) override {}
  void ClearFlags(int) override {}
  void ResetFlags(int) override {}
  HANDLE Prompt() const { return m_hPrompt; }

 private:
  HANDLE m_hPrompt;
  std::string m_recent;  // the reader thread's alone
};

double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_ReplyRoundTripsAt24Hz(benchmark::State& state) {
  const long trips = state.range(0);
  for (auto _ : state) {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.settings.startAwake = true;
    options.line.line.baud = 115200;
    options.line.port = kReplyPort;
    options.samples = 1;
    tw::instruments::CSimulatedInstrument instrument(options);
    PromptController controller;
    TWTerminal::CSuperComReadWrite link;
    link.SetAlgorithm(&controller);
    std::string error;
    if (!instrument.Start(&error) || !link.StartThread() || !link.RS232init(kReplyPort, 115200)) {
      state.SkipWithError(("cannot start: " + error).c_str());
      return;
    }
    // The first answer, then the prompt event afresh.
    link.SendString("SetUploadType=1\r\n", 0);
    if (WaitForSingleObject(controller.Prompt(), 5000) != WAIT_OBJECT_0) {
      state.SkipWithError("no answer");
      return;
    }
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(trips));
    long unanswered = 0;
    const double cpuBefore = ProcessSeconds();
    const auto start = Clock::now();
    for (long i = 0; i < trips; ++i) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1'000'000 / 24));
      const auto sent = Clock::now();
      link.SendString("SetUploadType=1\r\n", 0);
      if (WaitForSingleObject(controller.Prompt(), 5000) != WAIT_OBJECT_0) ++unanswered;
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessSeconds() - cpuBefore;
    link.SetAlgorithm(nullptr);
    link.CleanupThread();
    instrument.Stop();
    std::sort(times.begin(), times.end());
    state.SetIterationTime(elapsed);
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["max_ms"] = times.back();
    state.counters["cpu_us_per_trip"] = cpu / static_cast<double>(trips) * 1e6;
    state.counters["unanswered"] = static_cast<double>(unanswered);
  }
}

}  // namespace

BENCHMARK(BM_ReplyRoundTripsAt24Hz)->ArgName("trips")->Arg(480)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
