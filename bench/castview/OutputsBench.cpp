// Castview's converted-data outputs as fast as the hub can feed them: the
// cost of one XML scan line of 15 variables, and a full-speed playback of a
// one-hour 24 Hz cast (86,400 scans) through the hub with the TCP output (one
// reader on 127.0.0.1) and the shared file both on. Playback hands each
// record to the outputs directly, so every scan should reach the file and
// the reader; the counters say whether it did.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/castview/OutputsBenchSupport.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/outputs/OutputHost.h"
#include "castview/outputs/Outputs.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/calc/Calc.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/os/Messages.h"

namespace {

using namespace CV2004;

// Measures the text outputs at three depths: formatting one line, playback through the hub to a
// file and one reader, and a timed stream to ten readers. The benchmarks install their host, CTD
// and, where used, client manager through process-wide setters, so these are set before data flows
// and cleared before the objects behind them go. The hub gets its port and output settings first,
// then its readers, and only then BeginNewCast, the scans and EndOfCast. This host answers that
// data is available, outputs are on and nothing is stopped.
class CBenchHost : public COutputHost {
 public:
  bool HasDataProvider() override { return true; }
  bool AreOutputsEnabled() override { return true; }
  bool IsDataProviderStopped() override { return false; }
};

// Only the playback benchmark gives its hub this host; the real-time one sets none, so its records
// take the queued path.
class CPlaybackHost : public CClientManagerHost {
 public:
  bool IsArchivedPlaybackRunning() override { return true; }
};

// An XML-form output that only formats.
class CFormatOnly : public CTextexport {
 public:
  CFormatOnly() : CTextexport("CTextexportWinsock") {}
  // The record handed over belongs to the output, which has to delete it even though nothing is
  // sent.
  void OnProcessedData(CProcessedData* data) override { delete data; }
  int BeginNewCast() override { return 0; }
  void EndOfCast() override {}
};

void BM_XmlScanLine(benchmark::State& state) {
  CBenchHost host;
  SetOutputHost(&host);
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  CCastviewCalculator::SetCTD(ctd.get());
  // The calculator is given its CTD before the shared state is set up.
  CCastviewCalculator::SetupSharedCalc();
  CWindowsSocketOutputData settings;
  AddSupportedVariables(settings, 15);
  settings.m_bFormatXML = 1;
  CFormatOnly output;
  output.OnChangeSettings_Base(ctd.get(), &settings);
  CProcessedData record(15);
  // Values run from 12.3456 to 185.184, one for each of the 15 variables asked for, so the lines
  // carry numbers of differing width.
  for (int i = 0; i < 15; ++i) record.m_pValues[i] = 12.3456 * (i + 1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string line = output.MakeOutputString(record);
    bytes += line.size();
    benchmark::DoNotOptimize(line);
  }
  state.counters["variables"] = static_cast<double>(settings.m_variables.GetSize());
  state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  // The CTD and the host are locals of this function, so the process-wide pointers to them are
  // cleared before they are destroyed.
  CCastviewCalculator::SetCTD(nullptr);
  SetOutputHost(nullptr);
}
BENCHMARK(BM_XmlScanLine);

void BM_PlaybackThroughBothOutputs(benchmark::State& state) {
  const long scans = state.range(0);
  CBenchHost host;
  SetOutputHost(&host);
  CProgramSetupManager::Create();
  CCTD* ctd = LoadTypicalConfiguration();
  // Ten minutes of scans, 24 * 600 = 14,400, are made beforehand and replayed in a ring: 86,400
  // scans go round six times, and scan 14,400 is raw[0] again. Generating text thus stays out of
  // the timed loop.
  const std::vector<std::string> raw = SimulatedScanLines(*ctd, 24 * 600);
  const std::string path = (std::filesystem::temp_directory_path() / "bench_castview_shared.txt").string();

  for (auto _ : state) {
    CClientManagerImp hub;
    CPlaybackHost playback;
    hub.SetHost(&playback);
    SetClientManager(&hub);
    CCastviewCalculator::SetCTD(ctd);
    CCastviewCalculator::SetupSharedCalc();
    const int port = tw::testing::FreePort();
    // The setup must hold the port before the outputs are switched on, and the reader below
    // connects to the same number.
    GetProgramSetupManager()->GetCurrentSetup().m_nRemoteProcessedDataPort = port;
    hub.CreateFixedClients(nullptr);
    SwitchOnBothOutputs(&hub, path);

    CLineCountingReader reader(port);
    // The reader has to be served before the first scan, or lines sent earlier would be missing
    // from its count.
    WaitUntilServing(static_cast<CTextexportWinsock*>(hub.GetClient(kWinsockOutput))->GetPublisher(), 1);
    reader.StartCounting();

    hub.BeginNewCast();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < scans; ++i) {
      const std::string& scan = raw[static_cast<std::size_t>(i % static_cast<long>(raw.size()))];
      hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
    }
    // The clock stops when the last OnData returns, so ending the cast and waiting for the reader
    // do not lower scans_per_s.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hub.EndOfCast();
    // Lines may still be on their way through the socket when the loop ends, so the count is taken
    // only once it has settled.
    const long atReader = WhenSettled([&] { return reader.Lines(); });
    const long fileLines = LinesInFile(path);
    state.SetIterationTime(seconds);
    state.counters["scans_per_s"] = static_cast<double>(scans) / seconds;
    state.counters["lines_in_file"] = static_cast<double>(fileLines);
    state.counters["lines_at_reader"] = static_cast<double>(atReader);
    hub.Cleanup();
    SetClientManager(nullptr);
    std::remove(path.c_str());
  }
  // The calculator lets go of the CTD before the configuration deletes it.
  CCastviewCalculator::SetCTD(nullptr);
  GetConfigCTD()->DeleteCTD();
  CProgramSetupManager::Cleanup();
  SetOutputHost(nullptr);
}
BENCHMARK(BM_PlaybackThroughBothOutputs)
    ->ArgName("scans")
    ->Arg(86400)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A 24 Hz stream of 15 variables through the hub (queued, as in real time)
// to ten readers and the shared file: the time from OnData to each reader's
// receipt of the scan's line, and whether any scan was lost.
void BM_RealTimeLatencyToTenClients(benchmark::State& state) {
  const int scans = static_cast<int>(state.range(0));
  constexpr int kClients = 10;
  CBenchHost host;
  SetOutputHost(&host);
  CProgramSetupManager::Create();
  CCTD* ctd = LoadTypicalConfiguration();
  tw::instruments::CSimulatedCast cast(*ctd);
  const std::string path = (std::filesystem::temp_directory_path() / "bench_castview_rt.txt").string();
  using Clock = std::chrono::steady_clock;

  for (auto _ : state) {
    CClientManagerImp hub;
    SetClientManager(&hub);
    CCastviewCalculator::SetCTD(ctd);
    CCastviewCalculator::SetupSharedCalc();
    const int port = tw::testing::FreePort();
    GetProgramSetupManager()->GetCurrentSetup().m_nRemoteProcessedDataPort = port;
    hub.CreateFixedClients(nullptr);
    CTextOutputClientsData text;
    AddSupportedVariables(text.m_WindowsSocketOutputData, 15);
    text.m_WindowsSocketOutputData.m_bEnabled = 1;
    text.m_WindowsSocketOutputData.m_bFormatXML = 1;
    AddSupportedVariables(text.m_SharedFileOutputData, 15);
    text.m_SharedFileOutputData.m_bEnabled = 1;
    text.m_SharedFileOutputData.SetFilePath(path);
    hub.OnOutputSettingsChange(SAlarmSettings(), CTWL65RemoteDisplaySettings(), text, SAlarmSettingsPC());
    auto* tcp = static_cast<CTextexportWinsock*>(hub.GetClient(kWinsockOutput));

    std::vector<tw::testing::CTestClient> readers(kClients);
    for (int c = 0; c < kClients; ++c) {
      readers[static_cast<std::size_t>(c)].ConnectWhenListening(port);
      // Readers join one at a time: the next connects only when the publisher reports c + 1
      // clients. Messages are dispatched between checks because this thread runs no other message
      // loop while it waits.
      for (;;) {
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
        TWSockets::SPublisherThreadStatus status[16];
        int count = 0;
        tcp->GetPublisher()->GetStatus(status, 16, &count);
        if (count == c + 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    // Both tables are indexed by scan number and sized up front. Each reader thread writes only
    // its own row of got, and an entry left at the default time_point means that the line never
    // came.
    std::vector<Clock::time_point> sent(static_cast<std::size_t>(scans));
    std::vector<std::vector<Clock::time_point>> got(kClients, std::vector<Clock::time_point>(static_cast<std::size_t>(scans)));
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c)
      threads.emplace_back([&, c] {
        std::string pending;
        char buffer[8192];
        for (;;) {
          const ssize_t n = ::recv(readers[static_cast<std::size_t>(c)].Socket(), buffer, sizeof buffer, 0);
          // Zero (connection closed) or an error is the thread's only way out.
          if (n <= 0) return;
          // One time is taken for each recv, so all lines completed by the same buffer share it.
          const Clock::time_point now = Clock::now();
          for (ssize_t i = 0; i < n; ++i) {
            // A line can be split between two recv calls; pending carries its beginning over to
            // the next.
            pending += buffer[i];
            if (buffer[i] != '\n') continue;
            int index = -1;
            // The index comes from the line itself, so a lost scan doesn't shift the later ones.
            // Lines of another form are dropped, and the range check keeps the index inside the
            // table.
            if (std::sscanf(pending.c_str(), "<Scan index='%d'>", &index) == 1 && index >= 0 && index < scans)
              got[static_cast<std::size_t>(c)][static_cast<std::size_t>(index)] = now;
            pending.clear();
          }
        }
      });
    hub.BeginNewCast();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < scans; ++i) {
      // Deadlines count from start, not from the previous scan, so a late scan does not delay the
      // rest. Scan 24 is due at 24 * 41,667 = 1,000,008 microseconds.
      std::this_thread::sleep_until(start + std::chrono::microseconds(41667L * i));
      const std::string scan = cast.ScanText(i) + "\r\n";
      // Stamped after the text is made, so that generating it is not part of the latency.
      sent[static_cast<std::size_t>(i)] = Clock::now();
      hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
    }
    // Gives the last queued scans time to reach the readers before the cast ends and missing ones
    // are counted as lost.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    hub.EndOfCast();
    std::vector<double> latencies;
    long lost = 0;
    for (int c = 0; c < kClients; ++c)
      for (int i = 0; i < scans; ++i) {
        const Clock::time_point at = got[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
        if (at == Clock::time_point()) {
          // Counted for each reader: one scan that none of the ten receives adds 10.
          ++lost;
          continue;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(at - sent[static_cast<std::size_t>(i)]).count());
      }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
      // Takes the sorted entry at the rank rounded down. With all 4,800 arrivals p99 is entry
      // 4,751 (0.99 * 4,799 = 4,751.01); with none it is 0.
      return latencies.empty() ? 0.0 : latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    };
    long fileLines = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
      for (int c; (c = std::fgetc(file)) != EOF;) fileLines += c == '\n';
      std::fclose(file);
    }
    // Covers the paced stream, the half-second wait and the tallying, about 20.5 s for 480 scans;
    // the results are in the counters.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["scans_lost_at_clients"] = static_cast<double>(lost);
    state.counters["lines_in_file"] = static_cast<double>(fileLines);
    hub.Cleanup();
    // The reader threads sit in recv, so the hub is shut down and the sockets closed before the
    // joins.
    for (auto& reader : readers) reader.Close();
    for (auto& thread : threads) thread.join();
    SetClientManager(nullptr);
    std::remove(path.c_str());
  }
  CCastviewCalculator::SetCTD(nullptr);
  GetConfigCTD()->DeleteCTD();
  CProgramSetupManager::Cleanup();
  SetOutputHost(nullptr);
}
BENCHMARK(BM_RealTimeLatencyToTenClients)
    ->ArgName("scans")
    ->Arg(480)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
