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
#include "bench/playback/PlaybackBenchSupport.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/playback/DataProviderPartitionArchivedPlayback.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/outputs/Outputs.h"
#include "platform/mfc/TestDriver.h"

namespace {

using namespace CV2004;

void BM_PlaybackOfACastFileThroughBothOutputs(benchmark::State& state) {
  const long scans = state.range(0);
  constexpr int kReaders = 2;
  SLongCastFiles files;
  if (const std::string failure = WriteLongCastFiles("bench_castview_playback", scans, &files); !failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const std::string sharedFile = files.folder + "/shared.txt";
  for (auto _ : state) {
    CCastviewApp app;
    if (!StartCastviewToPlay(app, files)) {
      state.SkipWithError("no main frame");
      return;
    }
    CClientManager* hub = GetClientManager();
    CProgramSetupData& setup = GetProgramSetupManager()->GetCurrentSetup();
    setup.m_playback.m_dSecondsBetweenComputations = 0.0;
    setup.m_playback.m_bEnableSelectedOutputs = 1;
    const int port = tw::testing::FreePort();
    setup.m_nRemoteProcessedDataPort = port;
    SwitchOnBothOutputs(hub, sharedFile);

    std::vector<std::unique_ptr<CLineCountingReader>> readers;
    for (int r = 0; r < kReaders; ++r) readers.push_back(std::make_unique<CLineCountingReader>(port));
    WaitUntilServing(static_cast<CTextexportWinsock*>(hub->GetClient(kWinsockOutput))->GetPublisher(), kReaders);
    for (auto& reader : readers) reader->StartCounting();

    CDataProvider* provider = GetDataProvider();
    CDataProviderPartitionArchivedPlayback* playback = provider->GetPlaybackPartition();
    const auto started = std::chrono::steady_clock::now();
    provider->OnArchivedStart();
    tw::mfc::TestDriver::RunLoopUntil([&] { return playback->GetState() == 0; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    long fewestAtAReader = scans;
    for (auto& reader : readers)
      fewestAtAReader = std::min(fewestAtAReader, WhenSettled([&] { return reader->Lines(); }));
    const long inFile = LinesInFile(sharedFile);
    const long counted = provider->GetScanCounter();
    CDataProvider::SetPlaybackDialogRunner(nullptr);
    EndBenchCastview(app);
    readers.clear();
    state.SetIterationTime(seconds);
    state.counters["scans_per_s"] = static_cast<double>(counted) / seconds;
    state.counters["scans_in_cast"] = static_cast<double>(scans);
    state.counters["scans_counted"] = static_cast<double>(counted);
    state.counters["lines_in_file"] = static_cast<double>(inFile);
    state.counters["fewest_lines_at_a_reader"] = static_cast<double>(fewestAtAReader);
    // Exact where the figures above round: 0 when nothing was lost.
    state.counters["scans_lost_in_file"] = static_cast<double>(scans - inFile);
    state.counters["scans_lost_at_a_reader"] = static_cast<double>(scans - fewestAtAReader);
  }
  std::filesystem::remove_all(files.folder);
}

}  // namespace

BENCHMARK(BM_PlaybackOfACastFileThroughBothOutputs)
    ->ArgName("scans")
    ->Arg(86400)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
