// Castview's scan road as fast as scans can be handed to it: the hub with the
// real calculator on a 24 Hz TWL 264plus configuration, ten consumers of ten
// variables each behind their queue threads, and one consumer that publishes
// each record as a text line through the data publisher to a reader on
// 127.0.0.1. Reports the scans per second into OnData, the processor time of
// the whole process per scan, whether every record handed to a consumer
// reached it (a backed-up consumer misses scans by design: they are not
// handed over), and the resident memory at the start and end of the run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/hub/HubBenchConsumers.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/hub/program/MainFrame.h"
#include "castview/hub/queue/QueueThread.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Waits.h"

namespace {

using namespace CV2004;

// The TCP output: every record as one text line through the publisher.
class CPublishingConsumer : public CBenchConsumer<CClient> {
 public:
  explicit CPublishingConsumer(TWSockets::CRemotePublisherEx* publisher) : m_pPublisher(publisher) {}

 protected:
  void Consume(const CProcessedData& data) override {
    char line[512];
    int used = 0;
    for (int i = 0; i < data.m_nCount && used < 400; ++i)
      used += std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), " %10.4f", data.m_pValues[i]);
    used += std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), "\r\n");
    m_pPublisher->PublishData(line, used);
  }

 private:
  TWSockets::CRemotePublisherEx* m_pPublisher;
};

// Supported variables of the configuration, in the table's order.
void BM_HubScanRoad(benchmark::State& state) {
  const long scans = state.range(0);
  CProgramSetupManager::Create();
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  tw::instruments::CSimulatedCast cast(*ctd);
  std::vector<std::string> raw;
  for (int i = 0; i < 24 * 600; ++i) raw.push_back(cast.ScanText(i) + std::string("\r\n", 3));

  for (auto _ : state) {
    CClientManagerImp hub;
    SetClientManager(&hub);
    CCastviewCalculator::SetCTD(ctd.get());
    CCastviewCalculator::SetupSharedCalc();
    const auto variables = SupportedVariables(ctd.get(), 30);

    TWSockets::CRemotePublisherEx::InitializeStaticMembers();
    tw::testing::COwnerWindow window;
    TWSockets::CRemotePublisherEx publisher;
    TWSockets::SRemotePublisherConfigData configuration;
    configuration.m_hWnd = window.Handle();
    configuration.m_nPort = tw::testing::FreePort();
    configuration.m_nMaxClients = 1;
    publisher.Initialize(configuration);
    publisher.Startup();
    tw::testing::CTestClient reader;
    reader.ConnectWhenListening(configuration.m_nPort);
    window.PumpUntilCount(TWSockets::MSG_PUBLISHER_CLIENT_CONNECTED, 1);
    std::atomic<long> bytes{0}, lines{0};
    std::thread readerThread([&] {
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::recv(reader.Socket(), buffer, sizeof buffer, 0);
        if (n <= 0) break;
        bytes += n;
        for (ssize_t i = 0; i < n; ++i)
          if (buffer[i] == '\n') ++lines;
      }
    });

    // Ten consumers of ten variables each, overlapping as display windows do.
    auto fill = [&variables](CBenchCalcArray& list, int c) {
      for (int v = 0; v < 10; ++v) {
        const auto [id, unit] = variables[static_cast<std::size_t>((c * 3 + v) % static_cast<int>(variables.size()))];
        auto* calc = CreateCalcObject(id);
        calc->SetUnitID(unit);
        CCastviewCalculator::RegisterCalc(calc);
        list.calcs.emplace_back(calc);
      }
    };
    std::vector<std::unique_ptr<CBenchDisplay>> displays;
    for (int c = 0; c < 10; ++c) {
      displays.push_back(std::make_unique<CBenchDisplay>());
      fill(displays.back()->variables, c);
      hub.AddDisplayWindow(displays.back().get());
    }
    CPublishingConsumer tcp(&publisher);
    fill(tcp.variables, 10);
    hub.SetClient(kWinsockOutput, &tcp);

    const double rssBefore = ResidentMegabytes();
    const double cpuBefore = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < scans; ++i) {
      const std::string& scan = raw[static_cast<std::size_t>(i % static_cast<long>(raw.size()))];
      hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
    }
    const auto fed = std::chrono::steady_clock::now();
    const double cpu = ProcessSeconds() - cpuBefore;
    for (auto& display : displays) display->Drain();
    tcp.Drain();
    const double rssAfter = ResidentMegabytes();
    long handed = tcp.handed.load(), received = tcp.received.load();
    for (auto& display : displays) {
      handed += display->handed.load();
      received += display->received.load();
    }
    const long published = tcp.received.load();
    // The publisher sends what it queued before the reader is cut off.
    for (;;) {
      TWSockets::SPublisherThreadStatus status[1];
      int count = 0;
      const int n = publisher.GetStatus(status, 1, &count);
      if (n <= 0 || status[0].m_nQueueSize == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    publisher.Shutdown();
    readerThread.join();
    hub.SetClient(kWinsockOutput, nullptr);
    tcp.StopThread();
    for (int c = 0; c < 10; ++c) hub.SetDisplayWindow(c, nullptr);
    for (auto& display : displays) display->StopThread();
    displays.clear();
    hub.Cleanup();
    SetClientManager(nullptr);

    const double seconds = std::chrono::duration<double>(fed - start).count();
    state.SetIterationTime(seconds);
    state.counters["scans_per_s"] = static_cast<double>(scans) / seconds;
    state.counters["cpu_us_per_scan"] = cpu / static_cast<double>(scans) * 1e6;
    state.counters["records_handed"] = static_cast<double>(handed);
    state.counters["records_lost"] = static_cast<double>(handed - received);
    state.counters["handed_share"] = static_cast<double>(handed) / (static_cast<double>(scans) * 11.0);
    state.counters["lines_published"] = static_cast<double>(published);
    // The publisher drops lines for a client whose send queue is full; the
    // reader here keeps up or not as the machine lets it.
    state.counters["lines_read"] = static_cast<double>(lines.load());
    state.counters["rss_mb_start"] = rssBefore;
    state.counters["rss_mb_end"] = rssAfter;
  }
  CCastviewCalculator::SetCTD(nullptr);
  CProgramSetupManager::Cleanup();
}

// Sends `count` messages from a worker thread to the window, each waiting
// until the window's thread has handled it, while this thread runs its loop.
// The seconds it took.
double SendFromWorker(HWND window, long count, UINT message, const std::vector<std::string>& raw) {
  std::atomic<bool> done{false};
  const auto start = std::chrono::steady_clock::now();
  std::thread worker([&] {
    for (long i = 0; i < count; ++i) {
      const std::string& scan = raw[static_cast<std::size_t>(i % static_cast<long>(raw.size()))];
      ::SendMessage(window, message, scan.size(), reinterpret_cast<LPARAM>(scan.c_str()));
    }
    done = true;
    KernelNotifyAll();
  });
  tw::mfc::TestDriver::RunLoopUntil([&] { return done.load(); });
  worker.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Castview's own road: scans sent as 1232 from a worker thread, as the pipe
// server sends them, through the data provider's window into the hub with
// the calculator; beside it the bare cross-thread send of the same run (a
// message the data provider answers at once), which every scan pays.
void BM_DataProviderScanRoad(benchmark::State& state) {
  const long scans = state.range(0);
  // Castview's settings and temporary files go to a folder of the run's own.
  const std::string folder = MakeBenchFolder("bench_hub");
  if (folder.empty()) {
    state.SkipWithError("no folder for the settings");
    return;
  }
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  tw::instruments::CSimulatedCast cast(*ctd);
  std::vector<std::string> raw;
  for (int i = 0; i < 24 * 600; ++i) raw.push_back(cast.ScanText(i) + std::string("\r\n", 3));
  const std::string conFile = folder + "/ship.xmlcon";
  WriteConFile(ctd.get(), conFile.c_str());

  for (auto _ : state) {
    CCastviewApp app;
    if (!StartBenchCastview(app)) {
      state.SkipWithError("no main frame");
      return;
    }
    CClientManager* hub = GetClientManager();
    hub->SelectConfigurationFile(conFile.c_str());
    const auto variables = SupportedVariables(GetConfigCTD()->GetCTD(), 30);
    CBenchDisplay display;
    for (int v = 0; v < 10; ++v) {
      const auto [id, unit] = variables[static_cast<std::size_t>(v % static_cast<int>(variables.size()))];
      auto* calc = CreateCalcObject(id);
      calc->SetUnitID(unit);
      CCastviewCalculator::RegisterCalc(calc);
      display.variables.calcs.emplace_back(calc);
    }
    if (state.range(1)) hub->AddDisplayWindow(&display);
    // The stand-ins of the eight outputs take every record on queue threads
    // of their own; without them the road is the provider, hub and calculator.
    std::vector<CClient*> outputs;
    for (int i = 0; i < 8; ++i) outputs.push_back(hub->GetClient(i));
    if (!state.range(2))
      for (int i = 0; i < 8; ++i) hub->SetClient(i, nullptr);
    const HWND provider = GetDataProvider()->GetSafeHwnd();

    const double bare = SendFromWorker(provider, scans, WM_RETRY, raw);
    const double road = SendFromWorker(provider, scans, WM_RAW_SCAN, raw);
    display.Drain();
    const long counted = GetDataProvider()->GetScanCounter();

    for (int i = 0; i < 8; ++i) hub->SetClient(i, outputs[static_cast<std::size_t>(i)]);
    if (state.range(1)) hub->SetDisplayWindow(0, nullptr);
    display.StopThread();
    EndBenchCastview(app);
    state.SetIterationTime(road);
    state.counters["scans_per_s"] = static_cast<double>(scans) / road;
    state.counters["bare_sends_per_s"] = static_cast<double>(scans) / bare;
    state.counters["scans_counted"] = static_cast<double>(counted);
    state.counters["records_handed"] = static_cast<double>(display.handed.load());
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_DataProviderScanRoad)->ArgNames({"scans", "display", "outputs"})->Args({100000, 0, 0})->Args({100000, 1, 0})->Args({30000, 1, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubScanRoad)->ArgName("scans")->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
