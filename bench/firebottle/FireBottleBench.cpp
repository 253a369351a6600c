// Remote firing through the firing control and the remote bottle-fire
// server on 127.0.0.1, while the bottle-fire client's 24 Hz scans reach the
// control: the time from a FireBottle command sent on the command port to
// pipe command 11 leaving the control, and from the confirmation frame
// reaching the control to the BottleFired reply read on the status port.
// The 50th and 99th percentiles of each are reported (target: p99 < 20 ms).
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/outputs/FireBottleRemote.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "libs/sockets/testsupport/TestClient.h"

namespace {

using namespace CV2004;
using Clock = std::chrono::steady_clock;

class CBenchLink : public CFireBottleLink {
 public:
  int SendAcqCommand(uint16_t, const std::string& payload) override {
    sentAt = Clock::now().time_since_epoch().count();
    return static_cast<int>(payload.size() + 15);
  }
  BOOL GetFireBottleButtonEnableFlag() const override { return TRUE; }
  std::string GetCastDataFilePath() override { return {}; }
  HWND GetDataProviderWindow() override { return window.Handle(); }
  std::atomic<long long> sentAt{0};
  tw::testing::COwnerWindow window;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

void BM_RemoteFireLatency(benchmark::State& state) {
  CProgramSetupManager::Create();
  CProgramSetupData& setup = GetProgramSetupManager()->GetCurrentSetup();
  setup.m_nRemoteBottleFireCommandPort = tw::testing::FreePort();
  setup.m_nRemoteBottleFireStatusPort = tw::testing::FreePort();
  CBenchLink link;
  SWaterSamplerData sampler;
  sampler.m_nType = kSamplerCarousel;
  sampler.m_nNumberOfBottles = 36;
  sampler.m_bEnableRemoteFiring = 1;
  FireBottleControlPtr control = CreateFireBottleControl(&link, sampler);
  if (!control) {
    state.SkipWithError("no remote firing control");
    return;
  }
  auto* remote = static_cast<CFireBottleControlRemoteFire*>(control.get());
  link.window.m_hook = [&](tw::testing::SRecordedMessage& m) {
    if (m.message == TWSockets::MSG_BOTTLE_FIRE_SERVER) control->OnServerMessage(m.wParam, m.lParam);
  };
  tw::testing::CTestClient commands, status;
  status.ConnectWhenListening(setup.m_nRemoteBottleFireStatusPort);
  commands.ConnectWhenListening(setup.m_nRemoteBottleFireCommandPort);
  remote->QueueStatusMessage("001A 0000002A 00000000 00000000 Archiving");

  // The bottle-fire client's scans at 24 Hz.
  std::atomic<bool> running{true};
  std::thread scans([&] {
    while (running) {
      control->OnProcessedData(new CProcessedData(4));
      std::this_thread::sleep_for(std::chrono::microseconds(41667));
    }
  });
  // The status client: the time each BottleFired reply arrives.
  std::atomic<long long> repliedAt{0};
  std::atomic<int> replies{0};
  std::thread reader([&] {
    std::string seen;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::recv(status.Socket(), buffer, sizeof buffer, 0);
      if (got <= 0) return;
      const long long now = Clock::now().time_since_epoch().count();
      seen.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t at = seen.find("</BottleFired>\n"); at != std::string::npos;
           at = seen.find("</BottleFired>\n")) {
        repliedAt = now;
        ++replies;
        seen.erase(0, at + 15);
      }
      if (seen.size() > 8192) seen.erase(0, seen.size() - 64);
    }
  });

  std::vector<double> toCommand, toReply;
  int bottle = 0;
  for (auto _ : state) {
    bottle = bottle % 36 + 1;
    link.sentAt = 0;
    const long long sent = Clock::now().time_since_epoch().count();
    commands.Send("<FireBottle>" + std::to_string(bottle) + "</FireBottle>\r\n");
    link.window.PumpUntil([&] { return link.sentAt.load() != 0; });
    toCommand.push_back(static_cast<double>(link.sentAt.load() - sent) / 1e6);
    const int before = replies.load();
    char frame[80];
    std::snprintf(frame, sizeof frame, "000B 00000030 %08X 00001234 5F000000 Bottle fired.", bottle);
    const long long confirmed = Clock::now().time_since_epoch().count();
    control->QueueStatusMessage(frame);
    while (replies.load() == before) std::this_thread::yield();
    toReply.push_back(static_cast<double>(repliedAt.load() - confirmed) / 1e6);
  }
  state.counters["command_p50_ms"] = Percentile(toCommand, 0.50);
  state.counters["command_p99_ms"] = Percentile(toCommand, 0.99);
  state.counters["reply_p50_ms"] = Percentile(toReply, 0.50);
  state.counters["reply_p99_ms"] = Percentile(toReply, 0.99);

  running = false;
  scans.join();
  control->Terminate();
  control.reset();
  // The server's end closes the status connection, which ends the reader.
  ShutdownRemoteBottleFireServer();
  reader.join();
  status.Close(true);
  commands.Close(true);
  CProgramSetupManager::Cleanup();
}
BENCHMARK(BM_RemoteFireLatency)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
