// Castview's text displays on the real scan road: the hub with the real
// calculator on a 24 Hz TWL 264plus configuration and ten fixed displays of
// ten variables each, made as Castview makes them (headless windows, their
// queue threads, their grids).
//
// BM_ScanToPaint feeds scans at the instrument's 24 Hz and measures, for
// each scan, the time from handing it to the hub to the paint of its values
// in every display (p50 and p99), and the processor time per display.
// BM_FullSpeed feeds scans as fast as the hub takes them, with a TCP output
// publishing every record to a reader on 127.0.0.1, and reports the scans a
// second and whether every display received every record of the scans for
// which it was not backed up (painting may coalesce; receiving may not): per
// display, records handed plus scans skipped as backed up equal the scans,
// and records received equal records handed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/textdisplays/CountingView.h"
#include "castview/displays/FixedView.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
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

namespace {

using namespace CV2004;
using Clock = std::chrono::steady_clock;

double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct SRoad {
  std::unique_ptr<CCTD> ctd;
  std::vector<std::string> raw;
  CClientManagerImp hub;
  CWnd parent;
  std::vector<CCountingView*> views;

  SRoad() {
    CProgramSetupManager::Create();
    ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*ctd);
    tw::instruments::CSimulatedCast cast(*ctd);
    for (int i = 0; i < 24 * 600; ++i) raw.push_back(cast.ScanText(i) + std::string("\r\n", 3));
    SetClientManager(&hub);
    CCastviewCalculator::SetCTD(ctd.get());
    CCastviewCalculator::SetupSharedCalc();
    parent.CreateEx(0, nullptr, "Castview", WS_OVERLAPPEDWINDOW, 0, 0, 1600, 1000, nullptr, nullptr);
    const auto variables = Supported(30);
    for (int d = 0; d < 10; ++d) {
      auto* settings = new CFixedViewData;
      for (int v = 0; v < 10; ++v) {
        const auto [id, unit] = variables[static_cast<std::size_t>((d * 3 + v) % static_cast<int>(variables.size()))];
        auto* row = new CSelCalcRow;
        CCalc* calc = CreateCalcObject(id);
        calc->SetUnitID(unit);
        row->SetCalc(calc);
        row->m_nDecimalDigits = 3;
        settings->m_rows.Add(row);
      }
      settings->m_nPixelX = 6;
      settings->m_nPixelY = 13;
      settings->m_dSecBetweenUpdate = 0.0;
      auto* view = new CCountingView(settings, RECT{10 * d, 10 * d, 0, 0});
      view->CreateEx(0, nullptr, "", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 10 * d, 10 * d, 0, 0, parent.m_hWnd,
                     nullptr);
      view->ShowWindow(SW_SHOW);
      view->m_bNoPrompt = 1;
      hub.AddDisplayWindow(view);
      views.push_back(view);
    }
    tw::mfc::TestDriver::PumpPending();
  }
  ~SRoad() {
    for (std::size_t i = 0; i < views.size(); ++i) hub.SetDisplayWindow(static_cast<int>(i), nullptr);
    for (CCountingView* view : views) {
      view->m_bListed = 0;
      view->DestroyWindow();
    }
    tw::mfc::TestDriver::PumpPending();
    hub.Cleanup();
    SetClientManager(nullptr);
    CCastviewCalculator::SetCTD(nullptr);
    CProgramSetupManager::Cleanup();
  }
  static std::vector<std::pair<int, int>> Supported(std::size_t wanted) {
    std::vector<std::pair<int, int>> found;
    for (int id = 1; id < 200 && found.size() < wanted; ++id) {
      std::unique_ptr<CCalc> calc(CreateCalcObject(id));
      if (calc && CCastviewCalculator::IsSupported(calc.get())) found.emplace_back(id, calc->GetUnitID());
    }
    return found;
  }
  void Feed(long i) {
    const std::string& scan = raw[static_cast<std::size_t>(i % static_cast<long>(raw.size()))];
    hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
  }
  // Paints what is due in every display (the grids the queue threads asked to repaint).
  void Paint() {
    tw::mfc::TestDriver::PumpPending();
    for (CCountingView* view : views)
      if (CFixedGrid* grid = view->GetFixedGrid()) grid->UpdateWindow();
  }
};

void BM_ScanToPaint(benchmark::State& state) {
  const long scans = state.range(0);
  for (auto _ : state) {
    SRoad road;
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(scans));
    const double cpuBefore = ProcessSeconds();
    const auto start = Clock::now();
    for (long i = 0; i < scans; ++i) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / 24));
      std::vector<long> before;
      for (CCountingView* view : road.views) before.push_back(view->received.load());
      const auto written = Clock::now();
      road.Feed(i);
      // Until every display took the record, then its paint.
      for (std::size_t d = 0; d < road.views.size(); ++d)
        while (road.views[d]->handed.load() > before[d] && road.views[d]->received.load() <= before[d])
          std::this_thread::yield();
      road.Paint();
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessSeconds() - cpuBefore;
    std::sort(latencies.begin(), latencies.end());
    state.SetIterationTime(elapsed);
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_ms"] = latencies.back();
    state.counters["cpu_percent_per_display"] = cpu / elapsed * 100.0 / 10.0;
  }
}

void BM_FullSpeed(benchmark::State& state) {
  const long scans = state.range(0);
  for (auto _ : state) {
    SRoad road;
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
    std::atomic<long> lines{0};
    std::thread readerThread([&] {
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::recv(reader.Socket(), buffer, sizeof buffer, 0);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i)
          if (buffer[i] == '\n') ++lines;
      }
    });
    // The TCP output's share: every record of the first display as a line.
    class CPublisher : public CClient {
     public:
      explicit CPublisher(TWSockets::CRemotePublisherEx* p, CCalcArrayInterface* list) : m_p(p), m_list(list) {
        m_thread.SetOwner(this);
        m_thread.StartThread();
      }
      ~CPublisher() override { m_thread.StopAndWait(); }
      int BeginNewCast() override { return 0; }
      void EndOfCast() override {}
      BOOL IsQueueBackedUp() override { return m_thread.GetQueueSize() > 10; }
      BOOL IsUpdateDue(int) override { return TRUE; }
      void QueueProcessedData(CProcessedData* data) override { m_thread.AddToQueue(data); }
      CCalcArrayInterface* GetCalcArray() override { return m_list; }
      void InitializeAllCalcObjects(CCTD*) override {}
      void OnProcessedData(CProcessedData* data) override {
        char line[512];
        int used = 0;
        for (int i = 0; i < data->m_nCount && used < 400; ++i)
          used += std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), " %10.4f", data->m_pValues[i]);
        used += std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), "\r\n");
        m_p->PublishData(line, used);
        delete data;
      }
      void Stop() { m_thread.StopAndWait(); }

     private:
      TWSockets::CRemotePublisherEx* m_p;
      CCalcArrayInterface* m_list;
      CQueueThread m_thread;
    } tcp(&publisher, road.views[0]->GetCalcArray());
    road.hub.SetClient(kWinsockOutput, &tcp);

    const double cpuBefore = ProcessSeconds();
    const auto start = Clock::now();
    for (long i = 0; i < scans; ++i) {
      road.Feed(i);
      // The user-interface thread paints now and then, as it would between scans.
      if (i % 256 == 0) road.Paint();
    }
    const auto fed = Clock::now();
    const double cpu = ProcessSeconds() - cpuBefore;
    for (CCountingView* view : road.views)
      while (view->received.load() < view->handed.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    road.Paint();
    // Every scan is either handed to a display or skipped because it was
    // backed up at that moment; every record handed reaches the display.
    long fullDisplays = 0, lost = 0, unaccounted = 0, everyRecordWhenFree = 0, minHanded = scans;
    for (CCountingView* view : road.views) {
      const long handed = view->handed.load(), received = view->received.load(), skipped = view->skipped.load();
      if (handed == scans) ++fullDisplays;
      lost += handed - received;
      unaccounted += scans - handed - skipped;
      if (received == handed && handed + skipped == scans) ++everyRecordWhenFree;
      minHanded = std::min(minHanded, handed);
    }
    road.hub.SetClient(kWinsockOutput, nullptr);
    tcp.Stop();
    publisher.Shutdown();
    readerThread.join();

    const double seconds = std::chrono::duration<double>(fed - start).count();
    state.SetIterationTime(seconds);
    state.counters["scans_per_s"] = static_cast<double>(scans) / seconds;
    state.counters["cpu_us_per_scan"] = cpu / static_cast<double>(scans) * 1e6;
    state.counters["displays_given_every_scan"] = static_cast<double>(fullDisplays);
    state.counters["fewest_records_handed"] = static_cast<double>(minHanded);
    state.counters["records_lost"] = static_cast<double>(lost);
    state.counters["scans_unaccounted"] = static_cast<double>(unaccounted);
    state.counters["displays_receiving_every_record_when_not_backed_up"] = static_cast<double>(everyRecordWhenFree);
    state.counters["lines_read"] = static_cast<double>(lines.load());
  }
}

}  // namespace

BENCHMARK(BM_ScanToPaint)->ArgName("scans")->Arg(240)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSpeed)->ArgName("scans")->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
