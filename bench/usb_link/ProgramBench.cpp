// PortalkUSB_Terminal's own receive path over a socket-backed fake device:
// its reader thread (one overlapped read of one byte at a time, each byte
// into the character queue and through the end-tag matcher) and its queue
// thread, which hands every byte to the controller's OnRxChar. The
// controller here counts what reaches it instead of showing it.
// - BM_ProgramRxChars: bytes a second reaching OnRxChar (target: 10 MB/s);
// - BM_ProgramStopWakesTheReader: from setting the stop event to the reader
//   thread's end, with its read pending (target: within 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "bench/usb_link/BenchDevice.h"
#include "platform/os/Sync.h"
#include "terminals/portalkv2/portalkusb_terminal/Algorithm.h"
#include "terminals/portalkv2/portalkusb_terminal/USBCharQueueThread.h"
#include "terminals/portalkv2/portalkusb_terminal/USBReaderThread.h"

namespace {

using usb_link_bench::CBenchDevice;
using usb_link_bench::WriteAll;

constexpr std::size_t kBytes = 32u << 20;

// A command line without switches: the controller never opens a device itself.
const portalkUSB::CCommandLineInfoUSB& NoSwitches() {
  static const portalkUSB::CCommandLineInfoUSB commandLine;
  return commandLine;
}

// The controller, counting the characters the queue thread hands it.
class CCountingController : public portalkUSB::CAlgorithm {
 public:
  CCountingController() : CAlgorithm(NoSwitches()) {}
  void OnRxChar(char c) override {
    m_sum += static_cast<unsigned char>(c);
    m_count.store(m_count.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  std::size_t Count() const { return m_count.load(std::memory_order_acquire); }
  uint64_t Sum() const { return m_sum; }

 private:
  std::atomic<std::size_t> m_count{0};
  uint64_t m_sum = 0;
};

// The program's reader and queue threads on an open device, as the
// controller starts and ends them.
class CReceivePath {
 public:
  CReceivePath(HANDLE device, CCountingController* controller)
      : m_device(device), m_stop(CreateEvent(nullptr, TRUE, FALSE, nullptr)), m_queueThread(&m_queue, controller),
        m_reader(&m_queue, &m_device, &m_stop, nullptr, m_queueThread.GetSemaphore()) {
    m_queueThread.StartThread();
    m_reader.StartThread();
  }
  ~CReceivePath() {
    SetEvent(m_stop);
    m_queue.Close();
    m_reader.WaitForThread();
    m_queueThread.StopThread();
    CloseHandle(m_stop);
  }
  void Stop() { SetEvent(m_stop); }
  void WaitForReader() { m_reader.WaitForThread(); }

 private:
  HANDLE m_device;
  HANDLE m_stop;
  portalkUSB::CUSBCharQueue m_queue;
  portalkUSB::CUSBCharQueueThread m_queueThread;
  portalkUSB::CUSBReaderThread m_reader;
};

void BM_ProgramRxChars(benchmark::State& state) {
  state.SetLabel("socket node");
  for (auto _ : state) {
    CBenchDevice device(true);
    if (!device.Valid()) {
      state.SkipWithError("cannot open the fake device");
      return;
    }
    CCountingController controller;
    {
      CReceivePath path(device.Device(), &controller);
      std::thread writer([&] { WriteAll(device.Far(), kBytes); });
      while (controller.Count() < kBytes) std::this_thread::sleep_for(std::chrono::microseconds(200));
      writer.join();
    }
    benchmark::DoNotOptimize(controller.Sum());
    if (controller.Count() != kBytes) state.SkipWithError("OnRxChar was not given every byte");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_ProgramStopWakesTheReader(benchmark::State& state) {
  double slowestMs = 0;
  for (auto _ : state) {
    CBenchDevice device(true);
    if (!device.Valid()) {
      state.SkipWithError("cannot open the fake device");
      return;
    }
    CCountingController controller;
    CReceivePath path(device.Device(), &controller);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the read is pending by now
    const auto setAt = std::chrono::steady_clock::now();
    path.Stop();
    path.WaitForReader();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setAt).count();
    state.SetIterationTime(ms / 1000.0);
    slowestMs = std::max(slowestMs, ms);
  }
  state.counters["slowest_ms"] = slowestMs;
}

BENCHMARK(BM_ProgramRxChars)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramStopWakesTheReader)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
