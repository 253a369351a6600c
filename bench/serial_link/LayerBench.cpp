// What one reader thread takes out of the serial layer a character at a time
// (a count, then a read, as a terminal's reader loop does), with the far end
// of a pseudo-terminal writing as fast as the line takes it. Reports bytes a
// second and the device reads (each a block into the layer's buffer).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"

namespace {

constexpr int kPort = 41;  // COM42
constexpr std::size_t kBytes = 10u << 20;

void BM_LayerCharacterReads(benchmark::State& state) {
  for (auto _ : state) {
    tw::serial::CPseudoTerminal pty;
    tw::serial::SetPortDevice(kPort, pty.SlaveName());
    if (!ComInit(kPort)) {
      state.SkipWithError("cannot open the port");
      return;
    }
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
    std::size_t received = 0;
    uint64_t sum = 0;
    while (received < kBytes) {
      if (ComBufCount(kPort, DIR_IN) > 0) {
        char c;
        if (ComRead(kPort, &c)) {
          sum += static_cast<unsigned char>(c);
          ++received;
        }
      } else {
        ComWaitForInput(kPort, 15);
      }
    }
    writer.join();
    benchmark::DoNotOptimize(sum);
    tw::serial::SPortStatistics statistics;
    tw::serial::PortStatistics(kPort, &statistics);
    state.counters["device_reads"] = static_cast<double>(statistics.deviceReads);
    ComReset(kPort);
    tw::serial::ClearPortDevice(kPort);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

BENCHMARK(BM_LayerCharacterReads)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
