// The data publisher with ten real clients on 127.0.0.1: an hour of scans at
// 24 a second (86400 scans) published as fast as the publisher takes them.
// Reports the scans and bytes per second, the share of the data the clients
// received (a client whose queue backs up loses data by design), and the
// processor time of the whole process per scan.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "libs/sockets/RemotePublisherEx.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "libs/sockets/testsupport/TestClient.h"

namespace {

constexpr int kClients = 10;
constexpr int kScans = 24 * 3600;

double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A converted scan as a text line of the size Castview's outputs write.
std::string Scan(int number) {
  char line[160];
  const int n = std::snprintf(line, sizeof line,
                              "%8d %10.4f %10.4f %10.4f %10.4f %10.4f %10.4f %10.4f %10.4f %10.4f\r\n", number,
                              number * 0.01, 12.3456, 35.1234, 4.2, 1023.5, 0.123, 7.89, 28.4567, 1490.12);
  return std::string(line, static_cast<std::size_t>(n));
}

// The longest send queue of the clients.
int LongestQueue(TWSockets::CRemotePublisherEx& publisher) {
  TWSockets::SPublisherThreadStatus status[kClients];
  int count = 0;
  const int n = publisher.GetStatus(status, kClients, &count);
  int longest = 0;
  for (int i = 0; i < n; ++i) longest = std::max(longest, status[i].m_nQueueSize);
  return longest;
}

// state.range(0): 1 = the producer waits while a client's queue is long, so
// nothing is dropped; 0 = it publishes flat out and slow clients lose data.
void BM_PublishAnHourToTenClients(benchmark::State& state) {
  const bool lossless = state.range(0) != 0;
  TWSockets::CRemotePublisherEx::InitializeStaticMembers();
  std::vector<std::string> scans;
  std::size_t bytesPerClient = 0;
  for (int i = 0; i < kScans; ++i) {
    scans.push_back(Scan(i));
    bytesPerClient += scans.back().size();
  }
  for (auto _ : state) {
    tw::testing::COwnerWindow window;
    TWSockets::CRemotePublisherEx publisher;
    TWSockets::SRemotePublisherConfigData configuration;
    configuration.m_hWnd = window.Handle();
    configuration.m_nPort = tw::testing::FreePort();
    configuration.m_nMaxClients = kClients;
    publisher.Initialize(configuration);
    publisher.Startup();

    std::vector<tw::testing::CTestClient> clients(kClients);
    // One at a time: the listener waits for the owner to take each 1225.
    for (std::size_t i = 0; i < clients.size(); ++i) {
      clients[i].ConnectWhenListening(configuration.m_nPort);
      window.PumpUntilCount(TWSockets::MSG_PUBLISHER_CLIENT_CONNECTED, i + 1);
    }
    for (int count = 0; count < kClients; publisher.GetStatus(nullptr, 0, &count)) std::this_thread::yield();

    std::atomic<std::size_t> received{0};
    std::vector<std::thread> readers;
    for (auto& client : clients)
      readers.emplace_back([&client, &received] { received += client.ReadToEnd().size(); });

    const double cpuBefore = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& scan : scans) {
      // Waits without spinning, so that the processor time is the publisher's.
      if (lossless)
        while (LongestQueue(publisher) > 40) std::this_thread::sleep_for(std::chrono::microseconds(200));
      publisher.PublishData(scan.data(), static_cast<int>(scan.size()));
    }
    const auto published = std::chrono::steady_clock::now();
    // Everything queued goes out before the clients are cut off.
    while (LongestQueue(publisher) > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    publisher.Shutdown();
    for (auto& reader : readers) reader.join();
    const auto done = std::chrono::steady_clock::now();
    const double cpu = ProcessSeconds() - cpuBefore;

    const double publishing = std::chrono::duration<double>(published - start).count();
    const double delivering = std::chrono::duration<double>(done - start).count();
    state.SetIterationTime(delivering);
    state.counters["scans_per_s_published"] = kScans / publishing;
    state.counters["bytes_per_s_delivered"] = static_cast<double>(received) / delivering;
    state.counters["delivered_share"] = static_cast<double>(received) / (static_cast<double>(bytesPerClient) * kClients);
    state.counters["cpu_s"] = cpu;
    state.counters["cpu_us_per_scan"] = cpu / kScans * 1e6;
    state.counters["realtime_factor"] = 3600.0 / delivering;
  }
}

}  // namespace

BENCHMARK(BM_PublishAnHourToTenClients)
    ->ArgName("lossless")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
