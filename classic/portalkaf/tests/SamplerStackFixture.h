#pragma once
// PortalkAF against a simulated sampler stack (the auto-fire module with a CTD
// cabled to it, DTR choosing who listens) in the test's process: the stack
// answers on the pseudo-terminal that COM1 names, paced against the manual
// clock; before each tick of the terminal's timers it gets its turn (three
// passes of its line's loop) while the line moves and for a while after, so
// that what it answers by a time is there at that time.
#include <chrono>
#include <memory>
#include <thread>

#include "classic/portalkaf/tests/PortalkAFFixture.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/serial/PortInfo.h"

namespace portalkaftest {

class SamplerStackTest : public PortalkAFTest {
 protected:
  void SetUp() override {
    PortalkAFTest::SetUp();
    tw::serial::ClearPortDevice(0);
    options.firingController = "AFM";
    options.ctd = "TWL69";
    options.line.port = 0;
    options.settings.startAwake = true;
    options.settings.sleepAfterMs = 0;
  }
  void TearDown() override {
    PortalkAFTest::TearDown();
    if (instrument) instrument->Stop();
  }
  // Starts the stack, then PortalkAF with the settings file `records`.
  void StartStack(const SIniRecords& records) {
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    ASSERT_TRUE(StartWith(records));
    GiveTurns();
  }
  // Starts PortalkAF again over the same stack (a new run of the program).
  void Restart() {
    if (frame && IsWindow(hwnd)) ::DestroyWindow(hwnd);
    TestDriver::PumpPending();
    ASSERT_TRUE(Start());
    GiveTurns();
  }
  void GiveTurns() { frame->Terminal()->beforeEachTick = [this] { TakeTurn(); }; }
  void TakeTurn() {
    if (!instrument) return;
    tw::serial::SPortStatistics port;
    tw::serial::PortStatistics(0, &port);
    const tw::instruments::SLineStatistics line = instrument->Line().Statistics();
    const bool moved = port.bytesSent != lastSent || line.produced != line.sent || line.sent != lastLineSent;
    lastSent = port.bytesSent;
    lastLineSent = line.sent;
    quietTurns = moved ? 0 : quietTurns + 1;
    // A carriage return alone ends its line 50 ms of the line's time later:
    // turns go on for longer than that after the line fell quiet.
    if (quietTurns > 40) return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (instrument->Line().Statistics().passes < line.passes + 3 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  tw::instruments::CSamplerStack& Stack() { return *instrument->Stack(); }
  // The requests each device took, as "device:request" (without line ends).
  std::vector<std::string> Requests() {
    std::vector<std::string> texts;
    for (const tw::instruments::SStackRequest& r : Stack().Requests()) {
      std::string bytes = r.bytes;
      while (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n')) bytes.pop_back();
      texts.push_back(r.device + ":" + bytes);
    }
    return texts;
  }

  tw::instruments::SSimulatedInstrumentOptions options;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
  uint64_t lastSent = ~0ull;
  uint64_t lastLineSent = ~0ull;
  int quietTurns = 0;
};

}  // namespace portalkaftest
