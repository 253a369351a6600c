// Castview's playback road at delay 0: a TWL 264plus (24 Hz) cast of 10^6
// scans in its .hex file, read by the playback reader, sent as 1232 to the
// data provider and handed by the hub to ten display-like consumers of ten
// variables each (straight on the user-interface thread, as during every
// playback). Reports the scans a second, whether every scan reached the
// displays, and the resident memory sampled every 100,000 scans.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/hub/HubBenchConsumers.h"
#include "bench/playback/LongCastFile.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/playback/DataProviderPartitionArchivedPlayback.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/DataProvider.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"

namespace {

using namespace CV2004;

// Answers for the playback dialog with 4, its Start, so that the run never waits for a person.
int PlaybackDialogStart(CWnd*, CProgramSetupData&, CConfigCTD&) { return 4; }

// The cast is written once, ahead of the loop; each iteration then starts Castview afresh, plays
// the file through the message loop on this thread, and reads its figures before anything is taken
// down.
void BM_PlaybackCast(benchmark::State& state) {
  const long scans = state.range(0);
  const std::string folder = MakeBenchFolder("bench_playback");
  if (folder.empty()) {
    state.SkipWithError("no folder for the settings");
    return;
  }
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  const std::string conFile = folder + "/cast.xmlcon";
  const std::string dataFile = folder + "/cast.hex";
  // The configuration and the raw file come from the same calibrated CTD object, so the scans are
  // laid out as the configuration describes them.
  WriteConFile(ctd.get(), conFile.c_str());
  if (!WriteLongCast(*ctd, dataFile, scans)) {
    state.SkipWithError("the cast could not be written");
    return;
  }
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
    setup.m_playback.SetPlaybackFilePath(dataFile);
    std::vector<std::unique_ptr<CBenchDisplay>> displays = AddTenBenchDisplays(hub);
    for (int i = 0; i < 8; ++i) hub->SetClient(i, nullptr);
    CDataProvider* provider = GetDataProvider();
    CDataProviderPartitionArchivedPlayback* playback = provider->GetPlaybackPartition();
    CDataProvider::SetPlaybackDialogRunner(&PlaybackDialogStart);

    // The clock starts after all set-up but before the start command, so opening the file counts
    // in the time.
    const auto started = std::chrono::steady_clock::now();
    provider->OnArchivedStart();
    std::vector<double> resident;
    // The last target is cut to the file's length: 250,000 scans would give targets of 100,000,
    // 200,000 and 250,000, and the run's 1,000,000 gives ten samples.
    for (long target = std::min(scans, 100'000L);; target = std::min(scans, target + 100'000L)) {
      // State 0 also ends the wait, since a playback that stops short would never reach the
      // target.
      tw::mfc::TestDriver::RunLoopUntil(
          [&] { return provider->GetScanCounter() >= target || playback->GetState() == 0; });
      resident.push_back(ResidentMegabytes());
      if (target >= scans || playback->GetState() == 0) break;
    }
    // The counter can reach the last scan before the playback has ended, so the time is taken only
    // at state 0.
    tw::mfc::TestDriver::RunLoopUntil([&] { return playback->GetState() == 0; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long counted = provider->GetScanCounter();
    const long received = displays[0]->received.load();

    // The hub lets go of the displays first, so that it holds no pointer to one that is stopped
    // and then destroyed.
    for (int c = 0; c < 10; ++c) hub->SetDisplayWindow(c, nullptr);
    for (auto& display : displays) display->StopThread();
    CDataProvider::SetPlaybackDialogRunner(nullptr);
    EndBenchCastview(app);
    state.SetIterationTime(seconds);
    state.counters["scans_per_s"] = static_cast<double>(counted) / seconds;
    state.counters["scans_in_file"] = static_cast<double>(scans);
    state.counters["scans_counted"] = static_cast<double>(counted);
    state.counters["records_to_display_0"] = static_cast<double>(received);
    // Growth is measured from the second sample, at 200,000 scans in a full run: 200 MB rising to
    // 210 MB gives 5 percent. With fewer than two samples there is no such base, and the counters
    // are left out.
    if (resident.size() >= 2) {
      state.counters["rss_second_mb"] = resident[1];
      state.counters["rss_last_mb"] = resident.back();
      state.counters["rss_growth_pct"] = (resident.back() - resident[1]) / resident[1] * 100.0;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

// Manual time makes the library report the seconds set in the loop, without Castview's start and
// end.
BENCHMARK(BM_PlaybackCast)->ArgNames({"scans"})->Arg(1'000'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
