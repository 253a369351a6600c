// The USB layer under a reader that works as the programs' readers do: one
// overlapped read of one byte at a time, waiting for its event or a stop
// event while it is pending. The far end of a fake device (a Unix socket or a
// pseudo-terminal) writes as fast as the node takes it.
// - BM_LayerByteReads/<node>: bytes a second through the reader (one core)
//   and the reads of the node (each a block);
// - BM_StopWakesTheReader: from setting the stop event to the reader's end,
//   with a read pending (target: within 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "bench/usb_link/BenchDevice.h"
#include "platform/os/Files.h"
#include "platform/os/Sync.h"
#include "platform/usb/ByteReader.h"
#include "platform/usb/UsbDevice.h"

namespace {

using usb_link_bench::CBenchDevice;
using usb_link_bench::WriteAll;

constexpr std::size_t kBytes = 32u << 20;

// The readers' loop: a byte at a time through the readers' own step (what
// the device holds read at once, a pending read waiting for its event or the
// stop event). Returns the bytes read until `count` or the stop.
std::size_t ReadBytes(HANDLE device, HANDLE stop, std::size_t count, uint64_t* sum) {
  tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED at{};
  at.hEvent = event.Get();
  tw::usb::CByteReader reader;
  std::size_t received = 0;
  while (received < count) {
    const tw::usb::SByteRead read = reader.ReadByteOrStop(device, &at, stop);
    if (read.result != tw::usb::SByteRead::kByte) break;
    *sum += static_cast<unsigned char>(read.byte);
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
    std::thread writer([&] { WriteAll(device.Far(), kBytes); });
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
