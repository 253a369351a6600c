// Castview's real-time road with the real acquisition stand-in as its child:
// CastviewAcq streams a 24 Hz TWL 264plus as fast as the pipe takes its
// scans (or at a rate of scans a second), through the pipe server, the data
// provider and the hub, to ten display-like consumers behind their queue
// threads. Reports the scans a second, Castview's processor time a scan (its
// own process, not CastviewAcq's) and whether the data provider counted
// every scan CastviewAcq sent; the long case is a 12-hour cast (1,036,800
// scans) with the resident memory sampled every 100,000 scans.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/hub/HubBenchConsumers.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/hub/program/MainFrame.h"
#include "castview/hub/realtime/DataProviderPartitionRealTime.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"

namespace {

using namespace CV2004;

void BM_RealTimeCast(benchmark::State& state) {
  const long scans = state.range(0);
  // Castview's settings and temporary files go to a folder of the run's own.
  const std::string folder = MakeBenchFolder("bench_realtime");
  if (folder.empty()) {
    state.SkipWithError("no folder for the settings");
    return;
  }
  const std::string acqSettings = folder + "/acq.ini";
  if (FILE* f = std::fopen(acqSettings.c_str(), "w")) {
    if (state.range(2) > 0)
      std::fprintf(f, "Rate=%ld\nScanLimit=%ld\n", static_cast<long>(state.range(2)), scans);
    else
      std::fprintf(f, "Rate=max\nScanLimit=%ld\n", scans);
    std::fclose(f);
  }
  setenv("CASTVIEWACQ_SETTINGS", acqSettings.c_str(), 1);
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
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
    CProgramSetupData& setup = GetProgramSetupManager()->GetCurrentSetup();
    setup.m_strConfigurationFilePath = conFile;
    setup.m_strDataFilePath = folder + "/cast.hex";
    // The link is measured, not the disk: the archive is not written.
    setup.m_bArchiveData = 0;
    setup.m_bOverwriteOutputFileWarning = 0;
    setup.m_nTimeoutAtStartup = 600;
    setup.m_headerForm.m_nHeaderChoice = 0;  // no header asked at a start
    std::vector<std::unique_ptr<CBenchDisplay>> displays = AddTenBenchDisplays(hub);
    for (int i = 0; i < 8; ++i) hub->SetClient(i, nullptr);
    CDataProvider* provider = GetDataProvider();
    CDataProviderPartitionRealTime* realTime = provider->GetRealTimePartition();

    const auto started = std::chrono::steady_clock::now();
    const double cpuBefore = ProcessSeconds();
    // The start command, its start dialog answered with Start.
    tw::mfc::TestDriver driver;
    driver.OnDialog("Start Real-Time Data Acquisition", [&](HWND d) { driver.Click(d, IDC_START_ACQUISITION); });
    provider->OnRealtimeStartCommand();
    std::vector<double> resident;
    // The loop sleeps between messages as Castview's own does, in runs of
    // 100,000 scans; between runs the resident memory is sampled.
    for (long target = std::min(scans, 100'000L);; target = std::min(scans, target + 100'000L)) {
      tw::mfc::TestDriver::RunLoopUntil(
          [&] { return provider->GetScanCounter() >= target || realTime->GetState() == 0; });
      if (state.range(1)) {
        resident.push_back(ResidentMegabytes());
        std::fprintf(stderr, "%d scans: %.1f MB\n", provider->GetScanCounter(), resident.back());
      }
      if (target >= scans || realTime->GetState() == 0) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpu = ProcessSeconds() - cpuBefore;
    const long counted = provider->GetScanCounter();
    realTime->OnStop();
    while (realTime->HasRunningMonitor() || realTime->GetState() != 0) tw::mfc::TestDriver::PumpPending();
    for (auto& display : displays) display->Drain();

    for (int c = 0; c < 10; ++c) hub->SetDisplayWindow(c, nullptr);
    for (auto& display : displays) display->StopThread();
    EndBenchCastview(app);
    state.SetIterationTime(seconds);
    state.counters["scans_per_s"] = static_cast<double>(counted) / seconds;
    state.counters["scans_sent"] = static_cast<double>(scans);
    state.counters["scans_counted"] = static_cast<double>(counted);
    state.counters["cpu_us_per_scan"] = counted > 0 ? cpu / static_cast<double>(counted) * 1e6 : 0.0;
    state.counters["records_to_display_0"] = static_cast<double>(displays[0]->handed.load());
    if (resident.size() >= 2) {
      state.counters["rss_second_mb"] = resident[1];
      state.counters["rss_last_mb"] = resident.back();
      state.counters["rss_growth_pct"] = (resident.back() - resident[1]) / resident[1] * 100.0;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

// 600,000 scans: 60 s at 10,000 scans a second; 200,000 at that rate.
BENCHMARK(BM_RealTimeCast)
    ->ArgNames({"scans", "memory", "rate"})
    ->Args({600'000, 0, 0})
    ->Args({200'000, 0, 10'000})
    ->Args({1'036'800, 1, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
