#pragma once
// Portalk against a simulated classic instrument in the test's process: the
// instrument answers on the pseudo-terminal that COM1 names, at its own
// line, paced against the manual clock; before each tick of the terminal's
// timers, and every 2 ms of the clock whatever timers the program runs (a
// pause with none would move the clock on past what the instrument has not
// read yet), the instrument gets its turn (three passes of its line's loop),
// so that what it answers by a time is there at that time and what the
// program sent before it changed its rate arrived at the old one.
#include <chrono>
#include <memory>
#include <thread>

#include "classic/portalk/tests/PortalkFixture.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/instruments/SimulatedModem.h"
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
    if (turnTimer_) ::KillTimer(nullptr, turnTimer_);
    turnTimer_ = 0;
    Current() = nullptr;
    if (frame && frame->Terminal()) frame->Terminal()->beforeEachTick = nullptr;
    PortalkTest::TearDown();
    if (modem) modem->Stop();
    if (instrument) instrument->Stop();
  }
  // Starts the instrument, then Portalk with the settings file `ini` (none: the defaults).
  void StartWith(const std::string& ini = {}, const std::vector<std::string>& arguments = {}) {
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    StartPortalk(ini, arguments);
  }
  // Starts a surface inductive modem on COM1 with the instrument on its
  // cable (at its address), then Portalk with the settings file `ini`.
  void StartBehindModem(const std::string& ini, const std::vector<std::string>& arguments = {}) {
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    tw::instruments::SSimulatedModemOptions modemOptions;
    modemOptions.line = options.line;
    modemOptions.modem.kind = tw::instruments::EModemKind::kSim;
    modemOptions.modem.carriageReturnEndsLine = true;
    modem = std::make_unique<tw::instruments::CSimulatedModem>(modemOptions);
    modem->AddStation(instrument->Responder());
    std::string error;
    ASSERT_TRUE(modem->Start(&error)) << error;
    StartPortalk(ini, arguments);
  }
  // The line the program talks to: the modem's, else the instrument's own.
  tw::instruments::CInstrumentLine& ProgramLine() { return modem ? modem->Line() : instrument->Line(); }
  void StartPortalk(const std::string& ini, const std::vector<std::string>& arguments) {
    if (!ini.empty()) tw::testing::WriteFile(IniPath(), ini);
    ASSERT_TRUE(Start(arguments));
    frame->Terminal()->beforeEachTick = [this] { TakeTurn(); };
    Current() = this;
    turnTimer_ = ::SetTimer(nullptr, 0, 2, [](HWND, UINT, UINT_PTR, DWORD) {
      if (Current()) Current()->TakeTurn();
    });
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
    // five turns and 300 ms of the clock after (the instrument's own pauses,
    // such as a line end it waits on, are not cut short), the instrument has
    // its turn: a paced reply goes on as the clock does; a silent line is
    // not waited for.
    const uint64_t sent = ProgramLine().Statistics().sent;
    const uint64_t queued = ctd->Queued();
    const uint64_t now = tw::os::Ticks();
    if (wrote || queued != lastQueued || sent != lastLineSent) {
      quietTurns = 0;
      movedAt = now;
    } else {
      ++quietTurns;
    }
    lastQueued = queued;
    lastLineSent = sent;
    if (quietTurns >= 5 && now - movedAt >= 300 && !ctd->Streaming()) return;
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
  std::unique_ptr<tw::instruments::CSimulatedModem> modem;  // null unless behind a modem
  uint64_t lastSent = ~0ull;
  uint64_t lastLineSent = ~0ull;
  uint64_t lastQueued = 0;
  int quietTurns = 5;
  uint64_t movedAt = 0;

 private:
  static ClassicInstrumentTest*& Current() {
    static ClassicInstrumentTest* current = nullptr;
    return current;
  }
  UINT_PTR turnTimer_ = 0;
};

// A Portalk.ini whose section for `type` holds `keys` (each "Key=value\r\n").
inline std::string IniWithSection(const std::string& type, const std::string& keys,
                                  const std::string& program = "") {
  return "Portalk Initialization 6.12\r\nLastInstType=" + type + "\r\n" + program + "[" + type + "]\r\n" + keys;
}

}  // namespace portalktest
