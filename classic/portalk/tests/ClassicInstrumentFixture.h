#pragma once
// Portalk against a simulated classic instrument in the test's process: the
// instrument answers on the pseudo-terminal that COM1 names, at its own
// line, paced against the manual clock; before each tick of the terminal's
// timers the instrument gets its turn (three passes of its line's loop), so
// that what it answers by a time is there at that time.
#include <chrono>
#include <memory>
#include <thread>

#include "classic/portalk/tests/PortalkFixture.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/serial/PortInfo.h"

namespace portalktest {

class ClassicInstrumentTest : public PortalkTest {
 protected:
  void SetUp() override {
    PortalkTest::SetUp();
    tw::serial::ClearPortDevice(0);
    options.identity.deviceType = "TWL69plus";
    options.classicCommands = true;
    options.line.port = 0;
    options.profiles = 1;
    options.settings.sleepAfterMs = 0;
  }
  void TearDown() override {
    if (frame && frame->Terminal()) frame->Terminal()->beforeEachTick = nullptr;
    PortalkTest::TearDown();
    if (instrument) instrument->Stop();
  }
  // Starts the instrument, then Portalk with the settings file `ini` (none: the defaults).
  void StartWith(const std::string& ini = {}, const std::vector<std::string>& arguments = {}) {
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    if (!ini.empty()) tw::testing::WriteFile(IniPath(), ini);
    ASSERT_TRUE(Start(arguments));
    frame->Terminal()->beforeEachTick = [this] { TakeTurn(); };
  }
  // The instrument's turn when it has something to do (bytes came since the
  // last turn, or it has something to send): three passes of its line.
  void TakeTurn() {
    tw::instruments::CClassicCtd* ctd = instrument ? instrument->Classic() : nullptr;
    if (!ctd) return;
    tw::serial::SPortStatistics port;
    tw::serial::PortStatistics(0, &port);
    const bool wrote = port.bytesSent != lastSent;
    lastSent = port.bytesSent;
    // While the line moves (bytes queued or sent since the last turn) and for
    // five turns after, the instrument has its turn: a paced reply goes on
    // as the clock does; a silent line is not waited for.
    const uint64_t sent = instrument->Line().Statistics().sent;
    const uint64_t queued = ctd->Queued();
    if (wrote || queued != lastQueued || sent != lastLineSent) {
      quietTurns = 0;
    } else {
      ++quietTurns;
    }
    lastQueued = queued;
    lastLineSent = sent;
    if (quietTurns >= 5 && !ctd->Streaming()) return;
    const uint64_t passes = 3;
    const uint64_t start = ctd->Passes();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ctd->Passes() < start + passes && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  tw::instruments::CClassicCtd& Ctd() { return *instrument->Classic(); }
  std::vector<std::string> Commands() { return Ctd().Commands(); }
  // What the instrument heard, as one text.
  std::string Heard() {
    std::string text;
    for (const std::string& command : Commands()) text += command + "|";
    return text;
  }
  // Connects with the main window's command, as the menu does.
  void ConnectNow() {
    frame->State().UserCancel = false;
    frame->Commands().Connect();
  }

  tw::instruments::SSimulatedInstrumentOptions options;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
  uint64_t lastSent = ~0ull;
  uint64_t lastLineSent = ~0ull;
  uint64_t lastQueued = 0;
  int quietTurns = 5;
};

// A Portalk.ini whose section for `type` holds `keys` (each "Key=value\r\n").
inline std::string IniWithSection(const std::string& type, const std::string& keys,
                                  const std::string& program = "") {
  return "Portalk Initialization 6.12\r\nLastInstType=" + type + "\r\n" + program + "[" + type + "]\r\n" + keys;
}

}  // namespace portalktest
