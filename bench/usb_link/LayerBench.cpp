// The USB layer under a reader that works as the programs' readers do: one
// overlapped read of one byte at a time, waiting for its event or a stop
// event while it is pending. The far end of a fake device (a Unix socket or a
// pseudo-terminal) writes as fast as the node takes it.
// - BM_LayerByteReads/<node>: bytes a second through the reader (one core)
//   and the reads of the node (each a block);
// - BM_StopWakesTheReader: from setting the stop event to the reader's end,
//   with a read pending (target: within 50 ms).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/Sync.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/usb/FakeRoot.h"
#include "platform/usb/UsbDevice.h"
#include "platform/usb/UsbDevices.h"

namespace {

constexpr std::size_t kBytes = 32u << 20;

// A fake TWL 97 in a fresh root, opened as the programs open it.
class CBenchDevice {
 public:
  explicit CBenchDevice(bool socketNode) {
    char folder[] = "/tmp/bench_usb_XXXXXX";
    m_root = mkdtemp(folder) ? folder : "";
    tw::usb::SetUsbRoot(m_root);
    if (!socketNode) m_pty = std::make_unique<tw::serial::CPseudoTerminal>();
    tw::usb::SFakeUsbDevice device;
    device.vendorId = 0x0403;
    device.productId = 0x9670;
    device.serialNumber = "BENCH";
    std::string error;
    if (!tw::usb::PlugFakeDevice(m_root, device, m_pty ? m_pty->SlaveName() : "", &m_entry, &error)) return;
    m_device = CreateFileA(m_entry.symbolicLink.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_pty) {
      m_far = m_pty->Master();
    } else {
      pollfd waiting{m_entry.listener, POLLIN, 0};
      if (poll(&waiting, 1, 5000) == 1) m_far = accept4(m_entry.listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
  }
  ~CBenchDevice() {
    if (m_device != INVALID_HANDLE_VALUE) CloseHandle(m_device);
    tw::usb::UnplugFakeDevice(m_root, m_entry);
    if (!m_pty && m_far >= 0) close(m_far);
    if (m_entry.listener >= 0) close(m_entry.listener);
    m_pty.reset();
    std::error_code code;
    std::filesystem::remove_all(m_root, code);
    tw::usb::SetUsbRoot("");
  }
  bool Valid() const { return m_device != INVALID_HANDLE_VALUE && m_far >= 0; }
  HANDLE Device() const { return m_device; }
  int Far() const { return m_far; }

 private:
  std::string m_root;
  std::unique_ptr<tw::serial::CPseudoTerminal> m_pty;
  tw::usb::SFakeUsbEntry m_entry;
  HANDLE m_device = INVALID_HANDLE_VALUE;
  int m_far = -1;
};

// The readers' loop: one byte a read; a pending read waits for its event or
// the stop event. Returns the bytes read until `count` or the stop.
std::size_t ReadBytes(HANDLE device, HANDLE stop, std::size_t count, uint64_t* sum) {
  tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED at{};
  at.hEvent = event.Get();
  const HANDLE waits[2] = {at.hEvent, stop};
  std::size_t received = 0;
  while (received < count) {
    unsigned char byte = 0;
    DWORD got = 0;
    SetLastError(ERROR_SUCCESS);
    const BOOL done = ReadFile(device, &byte, 1, &got, &at);
    if (!done && GetLastError() == ERROR_IO_PENDING) {
      const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
      if (woken != WAIT_OBJECT_0) {
        CancelIo(device);
        break;
      }
      if (!GetOverlappedResult(device, &at, &got, FALSE) || got != 1) break;
      ResetEvent(at.hEvent);
    } else if (!done || got != 1) {
      break;
    }
    *sum += byte;
    ++received;
  }
  return received;
}

void BM_LayerByteReads(benchmark::State& state) {
  const bool socketNode = state.range(0) == 1;
  state.SetLabel(socketNode ? "socket node" : "pty node");
  uint64_t deviceReads = 0;
  for (auto _ : state) {
    CBenchDevice device(socketNode);
    if (!device.Valid()) {
      state.SkipWithError("cannot open the fake device");
      return;
    }
    tw::os::UniqueHandle stop(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    std::thread writer([&] {
      std::vector<char> block(65536);
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i);
      std::size_t sent = 0;
      while (sent < kBytes) {
        const ssize_t n = write(device.Far(), block.data(), std::min(block.size(), kBytes - sent));
        if (n > 0) {
          sent += static_cast<std::size_t>(n);
        } else {
          pollfd fd{device.Far(), POLLOUT, 0};
          poll(&fd, 1, 100);
        }
      }
    });
    uint64_t sum = 0;
    const std::size_t received = ReadBytes(device.Device(), stop.Get(), kBytes, &sum);
    writer.join();
    benchmark::DoNotOptimize(sum);
    if (received != kBytes) state.SkipWithError("the reader stopped early");
    tw::usb::SDeviceStatistics statistics;
    tw::usb::GetDeviceStatistics(device.Device(), &statistics);
    deviceReads = statistics.deviceReads;
  }
  state.counters["device_reads"] = static_cast<double>(deviceReads);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_StopWakesTheReader(benchmark::State& state) {
  double slowestMs = 0;
  for (auto _ : state) {
    CBenchDevice device(true);
    if (!device.Valid()) {
      state.SkipWithError("cannot open the fake device");
      return;
    }
    tw::os::UniqueHandle stop(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    std::chrono::steady_clock::time_point endedAt;
    std::thread reader([&] {
      uint64_t sum = 0;
      ReadBytes(device.Device(), stop.Get(), SIZE_MAX, &sum);
      endedAt = std::chrono::steady_clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the read is pending by now
    const auto setAt = std::chrono::steady_clock::now();
    SetEvent(stop.Get());
    reader.join();
    const double ms = std::chrono::duration<double, std::milli>(endedAt - setAt).count();
    state.SetIterationTime(ms / 1000.0);
    slowestMs = std::max(slowestMs, ms);
  }
  state.counters["slowest_ms"] = slowestMs;
}

BENCHMARK(BM_LayerByteReads)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopWakesTheReader)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
