// The terminals' serial link end to end: characters the far end sends,
// through the link's reader thread, into a controller that only counts them.
// - at the line's rate: the simulated instrument uploads 2 MB at 115200 baud
//   (8N1, at most 11520 characters a second); reports the characters a second
//   the controller saw and their share of the line's rate (target: 95 % or more);
// - unpaced: a pseudo-terminal written as fast as it takes it; reports bytes a
//   second through the reader (target: 10 MB/s or more on one core).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "terminal/link/SuperComReadWrite.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPacedPort = 42;    // COM43
constexpr int kUnpacedPort = 43;  // COM44

// Counts what the reader hands it, with the times of the first and the last
// character, and tells when a text has ended what came.
class CountingController : public TWTerminal::CAlgorithm {
 public:
  CountingController() = default;
  void OnRxChar(char c) override {
    // The clock is read at the first and the last character only, so the
    // controller costs the reader as little as a real one that queues.
    if (m_count == 0) m_first = Clock::now();
    ++m_count;
    if (!m_tail.empty()) {
      m_recent.push_back(c);
      if (m_recent.size() > m_tail.size()) m_recent.erase(m_recent.begin());
      if (m_recent == m_tail) Signal();
    } else if (m_count >= m_awaited) {
      Signal();
    }
  }
  void SendCommand(CString) override {}
  void EndTaskSendCommand(int) override {}
  void EndTaskSendCommandEx(int) override {}
  void ClearFlags(int) override {}
  void ResetFlags(int) override {}

  // Counts afresh, until `awaited` characters came or, when a tail is
  // given, until the characters end with it.
  void Reset(uint64_t awaited, std::string tail = {}) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_count = 0;
    m_awaited = awaited;
    m_tail = std::move(tail);
    m_done = false;
    m_recent.clear();
  }
  bool Wait(double seconds) {
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::duration<double>(seconds), [&] { return m_done; });
  }
  uint64_t Count() const { return m_count; }
  double Seconds() const { return std::chrono::duration<double>(m_last - m_first).count(); }

 private:
  void Signal() {
    m_last = Clock::now();
    std::lock_guard<std::mutex> hold(m_lock);
    m_done = true;
    m_changed.notify_all();
  }

  // Written on the reader thread only; read after Wait.
  std::atomic<uint64_t> m_count{0};
  uint64_t m_awaited = 0;
  Clock::time_point m_first{}, m_last{};
  std::string m_tail, m_recent;
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_done = false;
};

void BM_LinkAtTheLineRate(benchmark::State& state) {
  constexpr long kBaud = 115200;
  constexpr uint32_t kBytes = 2u << 20;
  for (auto _ : state) {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.settings.startAwake = true;
    options.line.line.baud = kBaud;
    options.line.port = kPacedPort;
    options.samples = 1;
    const uint32_t sampleLength = tw::instruments::CSimulatedInstrument(options).Replies().Memory().SampleLength();
    options.samples = kBytes / (sampleLength ? sampleLength : 1);
    tw::instruments::CSimulatedInstrument instrument(options);
    CountingController controller;
    TWTerminal::CSuperComReadWrite link;
    link.SetAlgorithm(&controller);
    std::string error;
    if (!instrument.Start(&error) || !link.StartThread() || !link.RS232init(kPacedPort, kBaud)) {
      state.SkipWithError(("cannot start: " + error).c_str());
      return;
    }
    controller.Reset(0, "S>");
    link.SendString("SetUploadType=1\r\n", 0);
    if (!controller.Wait(5.0)) {
      state.SkipWithError("no answer");
      return;
    }
    const uint32_t bytes = instrument.Replies().Memory().Bytes();
    // The binary data may hold a prompt by chance; the block's end tag ends it.
    controller.Reset(0, "</TWLDataUpload>\r\n");
    link.SendString(("uploadData:0," + std::to_string(bytes) + "\r\n").c_str(), 0);
    const double allowed = static_cast<double>(kBaud) / 10.0;
    const bool ended = controller.Wait(1.5 * bytes / allowed + 30.0);
    link.SetAlgorithm(nullptr);
    link.CleanupThread();
    instrument.Stop();
    if (!ended) {
      state.SkipWithError("the upload did not end");
      return;
    }
    const double perSecond = static_cast<double>(controller.Count() - 1) / controller.Seconds();
    state.counters["chars"] = static_cast<double>(controller.Count());
    state.counters["chars_per_s"] = perSecond;
    state.counters["share_of_line_percent"] = 100.0 * perSecond / allowed;
    state.SetIterationTime(controller.Seconds());
  }
}

void BM_LinkReaderUnpaced(benchmark::State& state) {
  constexpr std::size_t kBytes = 32u << 20;
  for (auto _ : state) {
    tw::serial::CPseudoTerminal pty;
    tw::serial::SetPortDevice(kUnpacedPort, pty.SlaveName());
    CountingController controller;
    TWTerminal::CSuperComReadWrite link;
    link.SetAlgorithm(&controller);
    if (!link.StartThread() || !link.RS232init(kUnpacedPort, 115200)) {
      state.SkipWithError("cannot open the port");
      return;
    }
    // Past the reader's first flush before anything is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    controller.Reset(kBytes);
    std::thread writer([&] {
      std::vector<char> block(4096);
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i);
      std::size_t sent = 0;
      while (sent < kBytes) {
        const ssize_t n = write(pty.Master(), block.data(), std::min(block.size(), kBytes - sent));
        if (n > 0) {
          sent += static_cast<std::size_t>(n);
        } else {
          pollfd fd{pty.Master(), POLLOUT, 0};
          poll(&fd, 1, 100);
        }
      }
    });
    const bool all = controller.Wait(120.0);
    writer.join();
    link.SetAlgorithm(nullptr);
    link.CleanupThread();
    tw::serial::ClearPortDevice(kUnpacedPort);
    if (!all) {
      state.SkipWithError("not everything arrived");
      return;
    }
    state.SetIterationTime(controller.Seconds());
    state.counters["MB_per_s"] = static_cast<double>(kBytes) / controller.Seconds() / 1e6;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

BENCHMARK(BM_LinkAtTheLineRate)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LinkReaderUnpaced)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
