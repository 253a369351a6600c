// CastviewRem's receiving chain under the load of a cast.
//
// BM_TenViewers: one server on 127.0.0.1 sends a converted-data stream of 15
// variables (the settings document, then one XML scan line per scan) to ten
// CastviewRem data providers, each with its receiver, byte queue, quick-parser
// thread and transmitted-variable table, and a hub that takes each scan's
// record as a display's queue would. Scans are sent at a multiple of 24 Hz
// (the argument) for ten minutes' worth of a 24 Hz cast. Reports whether
// every viewer got every scan, the time from sending a scan to its record
// (p50, p99), and the processor time per viewer.
//
// BM_CatchUpOneHour: follows a shared file that already holds an hour of a
// 24 Hz cast of 15 variables, display updates off, and reports the time until
// the last scan is parsed and the growth of the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "castview/rem/RemoteDataProvider.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/winsock/Winsock2.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kVariables = 15;

std::string SettingsDocument() {
  std::string text = "<TWL_ConvertedDataSettings>\n<SecondsBetweenUpdates>0.041667</SecondsBetweenUpdates>\r\n";
  for (int i = 0; i < kVariables; ++i) {
    char field[400];
    std::snprintf(field, sizeof field,
                  "<FieldDefinition><CalcID>81</CalcID><UnitID>6</UnitID><Ordinal>%d</Ordinal><Units>ITS-90, deg "
                  "C</Units><FullName>Temperature [ITS-90, deg C]</FullName><Tag>Field%d</Tag><Digits>4</Digits>"
                  "</FieldDefinition>\r\n",
                  i, i);
    text += field;
  }
  return text + "</TWL_ConvertedDataSettings>\r\n";
}

std::string ScanLine(int index) {
  std::string line = "<Scan index='" + std::to_string(index) + "'>";
  for (int i = 0; i < kVariables; ++i) {
    char field[64];
    std::snprintf(field, sizeof field, "<Field%d>%.4f</Field%d>", i, 10.0 + i + index * 1e-4, i);
    line += field;
  }
  return line + "</Scan>\r\n";
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

long PeakResidentKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A hub with one display: it keeps the time each scan's record was made.
class CTimingHub : public CVRem::CRemoteHub {
 public:
  explicit CTimingHub(std::size_t scans) { m_received.reserve(scans); }
  void LockScanProcessing() override { m_lock.lock(); }
  void UnlockScanProcessing() override { m_lock.unlock(); }
  void InitializeAllCalcObjects() override {}
  void HandOverScan() override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_received.push_back(Clock::now());
  }
  BOOL AreDisplayQueuesClear() override { return TRUE; }
  std::size_t Count() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_received.size();
  }
  std::recursive_mutex m_lock;
  std::vector<Clock::time_point> m_received;
};

void BM_TenViewers(benchmark::State& state) {
  const int speedUp = static_cast<int>(state.range(0));
  constexpr int kViewers = 10;
  constexpr int kScans = 24 * 600;
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = tw::testing::LoopbackAddress(0);
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  listen(listener, kViewers);
  for (auto _ : state) {
    std::vector<std::unique_ptr<CTimingHub>> hubs;
    std::vector<std::unique_ptr<CVRem::CRemoteDataProvider>> viewers;
    std::vector<SOCKET> peers;
    for (int v = 0; v < kViewers; ++v) {
      hubs.push_back(std::make_unique<CTimingHub>(kScans));
      viewers.push_back(std::make_unique<CVRem::CRemoteDataProvider>(hubs.back().get()));
      viewers.back()->Initialize();
      CVRem::SRemoteSourceSettings settings;
      settings.m_nProcessedDataPort = ntohs(address.sin_port);
      viewers.back()->SetSourceSettings(settings);
      viewers.back()->Connect();
      peers.push_back(accept(listener, nullptr, nullptr));
    }
    const std::string settings = SettingsDocument();
    for (SOCKET peer : peers) send(peer, settings.data(), settings.size(), MSG_NOSIGNAL);
    std::vector<Clock::time_point> sent(kScans);
    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    const auto period = std::chrono::microseconds(1000000 / (24 * speedUp));
    for (int i = 0; i < kScans; ++i) {
      std::this_thread::sleep_until(start + period * i);
      const std::string line = ScanLine(i);
      sent[i] = Clock::now();
      for (SOCKET peer : peers) send(peer, line.data(), line.size(), MSG_NOSIGNAL);
    }
    const auto limit = Clock::now() + std::chrono::seconds(60);
    for (auto& hub : hubs)
      while (hub->Count() < kScans && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpuBefore;
    state.SetIterationTime(elapsed);
    std::vector<double> latencies;
    int complete = 0;
    for (auto& hub : hubs) {
      std::lock_guard<std::recursive_mutex> lock(hub->m_lock);
      complete += hub->m_received.size() == static_cast<std::size_t>(kScans);
      for (std::size_t i = 0; i < hub->m_received.size() && i < sent.size(); ++i)
        latencies.push_back(std::chrono::duration<double, std::milli>(hub->m_received[i] - sent[i]).count());
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
      state.counters["p50_ms"] = latencies[latencies.size() / 2];
      state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
      state.counters["max_ms"] = latencies.back();
    }
    state.counters["viewers_given_every_scan"] = complete;
    state.counters["cpu_percent_per_viewer"] = cpu / elapsed * 100.0 / kViewers;
    for (SOCKET peer : peers) closesocket(peer);
    for (auto& viewer : viewers) viewer->Disconnect();
  }
  closesocket(listener);
}

// Counts the scans; displays are off while catching up.
class CCountingSink : public CVRem::CProcessedScanSink {
 public:
  void OnPartitionStart() override {}
  void OnSettingsBegin(CVRem::CProcessedDataParser&) override {}
  void OnSettingsReady(CVRem::CProcessedDataParser&) override {}
  void OnProcessedScan(CVRem::CProcessedDataParser&) override { ++m_nScans; }
  std::atomic<long> m_nScans{0};
};

class CNoDisplayMode : public CVRem::CDisplayModeHost {
 public:
  void SetDisplayUpdateMode(BOOL) override {}
};

void BM_CatchUpOneHour(benchmark::State& state) {
  constexpr long kScans = 24L * 3600;
  const std::string path = (std::filesystem::temp_directory_path() / "castviewrem_bench_shared.xml").string();
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const std::string settings = SettingsDocument();
    std::fwrite(settings.data(), 1, settings.size(), file);
    for (long i = 0; i < kScans; ++i) {
      const std::string line = ScanLine(static_cast<int>(i));
      std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
  }
  for (auto _ : state) {
    const long memoryBefore = PeakResidentKB();
    CCountingSink sink;
    CNoDisplayMode mode;
    CVRem::CDataProviderPartitionXMLFiles partition(&sink, &mode);
    partition.CreateThreads();
    partition.SetPath(path);
    const auto start = Clock::now();
    partition.OnStart();
    const auto limit = start + std::chrono::seconds(300);
    while (sink.m_nScans < kScans && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    state.counters["scans"] = static_cast<double>(sink.m_nScans.load());
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_rss_growth_mb"] = static_cast<double>(PeakResidentKB() - memoryBefore) / 1024.0;
    partition.OnStop();
  }
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_TenViewers)->ArgName("speedup")->Arg(1)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatchUpOneHour)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
