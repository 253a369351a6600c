// A one-hour 24 Hz cast (86,400 scans) in its .hex file, played back at full
// speed by Castview as start-up makes it: the playback reader, the data
// provider and the hub, which hands each record on the user-interface
// thread to the TCP output (two readers on 127.0.0.1) and the shared file.
// Reports the scans a second and whether every scan reached the file and
// each reader.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/castview/OutputsBenchSupport.h"
#include "bench/hub/HubBenchConsumers.h"
#include "bench/playback/LongCastFile.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/playback/DataProviderPartitionArchivedPlayback.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/outputs/Outputs.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"

namespace {

using namespace CV2004;

// Takes the place of the playback dialog: it returns at once and leaves the setup and
// configuration untouched, so the paths and options the benchmark put in the current setup are the
// ones played.
int StartFromThePlaybackDialog(CWnd*, CProgramSetupData&, CConfigCTD&) { return 4; }

void BM_PlaybackOfACastFileThroughBothOutputs(benchmark::State& state) {
  const long scans = state.range(0);
  constexpr int kReaders = 2;
  const std::string folder = MakeBenchFolder("bench_castview_playback");
  if (folder.empty()) {
    state.SkipWithError("no folder for the settings");
    return;
  }
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  const std::string conFile = folder + "/cast.xmlcon";
  const std::string dataFile = folder + "/cast.hex";
  const std::string sharedFile = folder + "/shared.txt";
  // The configuration file and the cast come from the same CCTD, so the hub converts the scans
  // with the calibration they were simulated from.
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
    // The loss counters below compare lines with scans one for one, so no scan may be skipped
    // between computations.
    setup.m_playback.m_dSecondsBetweenComputations = 0.0;
    setup.m_playback.m_bEnableSelectedOutputs = 1;
    // The port goes into the setup before the outputs are switched on, and the readers connect to
    // the same number.
    const int port = tw::testing::FreePort();
    setup.m_nRemoteProcessedDataPort = port;
    CTextOutputClientsData text;
    AddSupportedVariables(text.m_WindowsSocketOutputData, 15);
    text.m_WindowsSocketOutputData.m_bEnabled = 1;
    AddSupportedVariables(text.m_SharedFileOutputData, 15);
    text.m_SharedFileOutputData.m_bEnabled = 1;
    text.m_SharedFileOutputData.SetFilePath(sharedFile);
    hub->OnOutputSettingsChange(SAlarmSettings(), CTWL65RemoteDisplaySettings(), text, SAlarmSettingsPC());

    std::vector<std::unique_ptr<CLineCountingReader>> readers;
    // Held by pointer because a reader cannot be moved: its counting thread captures this.
    for (int r = 0; r < kReaders; ++r) readers.push_back(std::make_unique<CLineCountingReader>(port));
    // Playback must not start before both readers are served, or the first scans would go out
    // without them. The wait also dispatches this thread's messages, which bring the publisher's
    // notifications.
    WaitUntilServing(static_cast<CTextexportWinsock*>(hub->GetClient(kWinsockOutput))->GetPublisher(), kReaders);
    for (auto& reader : readers) reader->StartCounting();

    CDataProvider* provider = GetDataProvider();
    CDataProviderPartitionArchivedPlayback* playback = provider->GetPlaybackPartition();
    CDataProvider::SetPlaybackDialogRunner(&StartFromThePlaybackDialog);
    // The clock runs from the start of playback until its state is back to 0. Start-up, connecting
    // and the settling waits below, at least 200 ms a reader, stay outside it.
    const auto started = std::chrono::steady_clock::now();
    provider->OnArchivedStart();
    // The records are handed over on this thread, so it has to run the message loop here; a plain
    // sleep would hold them up.
    tw::mfc::TestDriver::RunLoopUntil([&] { return playback->GetState() == 0; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // Starting from scans caps the figure there. With 86,400 scans and readers at 86,400 and
    // 86,390 lines it ends at 86,390, which is 10 lost.
    long fewestAtAReader = scans;
    for (auto& reader : readers)
      fewestAtAReader = std::min(fewestAtAReader, WhenSettled([&] { return reader->Lines(); }));
    const long inFile = LinesInFile(sharedFile);
    const long counted = provider->GetScanCounter();
    // The runner is static and would outlast this iteration's app.
    CDataProvider::SetPlaybackDialogRunner(nullptr);
    EndBenchCastview(app);
    readers.clear();
    state.SetIterationTime(seconds);
    // The rate uses the scans the provider counted, not those in the file: 86,400 counted in 4 s
    // give 21,600 a second.
    state.counters["scans_per_s"] = static_cast<double>(counted) / seconds;
    state.counters["scans_in_cast"] = static_cast<double>(scans);
    state.counters["scans_counted"] = static_cast<double>(counted);
    state.counters["lines_in_file"] = static_cast<double>(inFile);
    state.counters["fewest_lines_at_a_reader"] = static_cast<double>(fewestAtAReader);
    // Exact where the figures above round: 0 when nothing was lost.
    state.counters["scans_lost_in_file"] = static_cast<double>(scans - inFile);
    state.counters["scans_lost_at_a_reader"] = static_cast<double>(scans - fewestAtAReader);
  }
  // Removed only after the loop, since each iteration plays the same cast and configuration files.
  std::filesystem::remove_all(folder);
}

}  // namespace

// 86,400 scans are 24 a second for 3,600 seconds. Manual time makes the reported time the playback
// alone, as passed to SetIterationTime.
BENCHMARK(BM_PlaybackOfACastFileThroughBothOutputs)
    ->ArgName("scans")
    ->Arg(86400)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
