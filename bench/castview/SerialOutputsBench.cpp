// The serial output and the TWL 65 remote display in real time: 24 Hz scans
// of 15 variables through the hub (queued) to a pseudo-terminal whose far
// end takes only what the line would carry (960 characters a second at 9600
// baud, 30 at 300 baud). The hub's own time per scan in OnData, beside the
// same run without the output; resident memory before and after, which stays
// flat because the output misses the scans the line cannot take; and how
// long EndOfCast takes with the output's sends waiting for room.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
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
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"

namespace {

using namespace CV2004;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 7;  // COM8

class CLineHost : public COutputHost {
 public:
  bool HasDataProvider() override { return true; }
  bool AreOutputsEnabled() override { return true; }
  bool IsDataProviderStopped() override { return false; }
};

// The calling thread's processor time, which a loaded machine's scheduler
// does not stretch as it does the wall-clock time.
double ThreadCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Reads the far end at the line's pace until told to stop.
class CPacedReader {
 public:
  CPacedReader(int master, double charactersPerSecond) : m_master(master), m_rate(charactersPerSecond) {
    m_thread = std::thread([this] { Run(); });
  }
  ~CPacedReader() {
    m_stop = true;
    m_thread.join();
  }
  long Received() const { return m_received.load(); }

 private:
  void Run() {
    const auto start = Clock::now();
    while (!m_stop) {
      const double allowed = std::chrono::duration<double>(Clock::now() - start).count() * m_rate;
      const long room = static_cast<long>(allowed) - m_received.load();
      if (room <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      pollfd fd{m_master, POLLIN, 0};
      if (poll(&fd, 1, 10) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(m_master, buffer, static_cast<std::size_t>(std::min<long>(room, sizeof buffer)));
      if (n > 0) m_received += n;
    }
  }

  int m_master;
  double m_rate;
  std::atomic<bool> m_stop{false};
  std::atomic<long> m_received{0};
  std::thread m_thread;
};


enum EOutput { kNone = 0, kSerialOutput = 1, kRemoteDisplay = 2 };

// range(0): seconds of 24 Hz scans; range(1): the output on the line.
void BM_OutputAtLineSpeed(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  const auto output = static_cast<EOutput>(state.range(1));
  CLineHost host;
  SetOutputHost(&host);
  CProgramSetupManager::Create();
  CCTD* ctd = LoadTypicalConfiguration();
  const std::vector<std::string> raw = SimulatedScanLines(*ctd, 24 * 60);

  for (auto _ : state) {
    tw::serial::CPseudoTerminal pty;
    tw::serial::SetPortDevice(kPort, pty.SlaveName());
    CClientManagerImp hub;
    SetClientManager(&hub);
    CCastviewCalculator::SetCTD(ctd);
    CCastviewCalculator::SetupSharedCalc();
    GetProgramSetupManager()->GetCurrentSetup().m_nRemoteProcessedDataPort = tw::testing::FreePort();
    hub.CreateFixedClients(nullptr);
    CTextOutputClientsData text;
    CTWL65RemoteDisplaySettings remote;
    // The same 15 variables computed in every run, the output on or off, so
    // that the difference is the output's own.
    AddSupportedVariables(text.m_SerialOutputData, 15);
    text.m_SerialOutputData.m_SerialPortConfig.m_nPort = kPort;
    if (output == kSerialOutput) {
      text.m_SerialOutputData.m_bEnabled = 1;
    } else if (output == kRemoteDisplay) {
      remote.m_bEnableRemoteDisplay = 1;
      remote.m_nComPort = kPort;
      remote.m_nRemoteDisplayDataType = kDisplayPressure;
    }
    hub.OnOutputSettingsChange(SAlarmSettings(), remote, text, SAlarmSettingsPC());
    CPacedReader reader(pty.Master(), output == kRemoteDisplay ? 30.0 : 960.0);

    hub.BeginNewCast();
    const double rssStart = ResidentMb();
    const long scans = 24L * seconds;
    const auto start = Clock::now();
    Clock::duration inOnData{};
    double cpuInOnData = 0.0;
    Clock::duration longest{};
    for (long i = 0; i < scans; ++i) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / 24));
      const std::string& scan = raw[static_cast<std::size_t>(i % static_cast<long>(raw.size()))];
      const auto before = Clock::now();
      const double cpuBefore = ThreadCpuMicroseconds();
      hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
      cpuInOnData += ThreadCpuMicroseconds() - cpuBefore;
      const Clock::duration took = Clock::now() - before;
      inOnData += took;
      longest = std::max(longest, took);
    }
    const double rssEnd = ResidentMb();
    // The output's own end of the cast, its sends waiting for room (the
    // hub's EndOfCast waits 130 ms of its own before it tells the consumers).
    const auto endStart = Clock::now();
    if (output == kSerialOutput) hub.GetSerialOutput()->EndOfCast();
    if (output == kRemoteDisplay) hub.GetRemoteDisplay()->EndOfCast();
    const double endOfCastMs = std::chrono::duration<double, std::milli>(Clock::now() - endStart).count();
    hub.EndOfCast();
    state.SetIterationTime(std::chrono::duration<double>(inOnData).count());
    state.counters["us_per_scan_in_OnData"] =
        std::chrono::duration<double, std::micro>(inOnData).count() / static_cast<double>(scans);
    state.counters["cpu_us_per_scan_in_OnData"] = cpuInOnData / static_cast<double>(scans);
    state.counters["longest_OnData_us"] = std::chrono::duration<double, std::micro>(longest).count();
    state.counters["rss_start_mb"] = rssStart;
    state.counters["rss_end_mb"] = rssEnd;
    state.counters["end_of_cast_ms"] = endOfCastMs;
    state.counters["characters_at_far_end"] = static_cast<double>(reader.Received());
    hub.Cleanup();
    SetClientManager(nullptr);
    tw::serial::ClearPortDevice(kPort);
  }
  CCastviewCalculator::SetCTD(nullptr);
  GetConfigCTD()->DeleteCTD();
  CProgramSetupManager::Cleanup();
  SetOutputHost(nullptr);
}
// Ten minutes each: without an output, the serial output at 9600 baud, the
// remote display at 300 baud; and half a minute each for a quick look
// (--benchmark_filter=seconds:30).
BENCHMARK(BM_OutputAtLineSpeed)
    ->ArgNames({"seconds", "output"})
    ->Args({30, kNone})
    ->Args({30, kSerialOutput})
    ->Args({30, kRemoteDisplay})
    ->Args({600, kNone})
    ->Args({600, kSerialOutput})
    ->Args({600, kRemoteDisplay})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
