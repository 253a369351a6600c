#pragma once
// Portalk232 started in the test's own process as start-up starts it, with
// COM1 mapped to a simulated instrument's pseudo-terminal and the suite
// clock a manual one that a thread of the test moves on while the line is
// quiet: every sleep and limit of the program runs on it, and no reply is
// outrun by the clock however loaded the machine is.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/MultimediaTimers.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk232/CommandView.h"
#include "terminals/portalkv2/portalk232/Portalk95App.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace p232test {

using tw::mfc::TestDriver;

inline constexpr int kPort = 0;  // COM1

// COM1's device held by another opening of it (under COM9), as another
// program holds it, for as long as the holder lives.
class CPortHolder {
 public:
  static constexpr int kHolderPort = 8;
  CPortHolder() {
    tw::serial::SetPortDevice(kHolderPort, tw::serial::PortDevice(kPort));
    m_bHolding = ComInit(kHolderPort) != 0;
  }
  ~CPortHolder() {
    if (m_bHolding) ComReset(kHolderPort);
    tw::serial::ClearPortDevice(kHolderPort);
  }
  CPortHolder(const CPortHolder&) = delete;
  CPortHolder& operator=(const CPortHolder&) = delete;
  bool Holding() const { return m_bHolding && ComPortPresent(kPort) == COM_PORT_IN_USE; }

 private:
  bool m_bHolding = false;
};

// The manual clock and the thread that moves it a millisecond at a time.
// While the instrument or the port moved bytes in the last 30 ms of real
// time, the clock stands: a reply is always read before the time the
// program waits for it has passed.
class CQuietLineClock {
 public:
  CQuietLineClock() : m_clock(std::make_unique<tw::os::ManualClock>()) {
    m_keeper = std::thread([this] { Run(); });
  }
  ~CQuietLineClock() {
    m_stop = true;
    m_keeper.join();
  }
  void Watch(tw::instruments::CSimulatedInstrument* instrument) { m_line = instrument ? &instrument->Line() : nullptr; }
  // Any simulated line: a modem's, with the instruments behind it.
  void WatchLine(tw::instruments::CInstrumentLine* line) { m_line = line; }
  tw::os::ManualClock& Clock() { return *m_clock; }
  // While held the thread leaves the clock alone: the test moves it itself.
  void Hold(bool held) { m_held = held; }
  // For a line on which nothing answers: there is no reply to outrun, so the
  // clock no longer stands while bytes move and goes `milliseconds` at a
  // step; a search that gives up after minutes of its time ends in a second
  // or two of the test's.
  void RunWithNothingToAnswer(uint64_t milliseconds) {
    m_line = nullptr;
    m_step = milliseconds;
  }

 private:
  struct SSignature {
    uint64_t values[4] = {};
    bool operator!=(const SSignature& o) const {
      for (int i = 0; i < 4; ++i)
        if (values[i] != o.values[i]) return true;
      return false;
    }
  };
  bool LineBusy() {
    tw::instruments::CInstrumentLine* watched = m_line;
    if (!watched) return false;
    SSignature now;
    const auto line = watched->Statistics();
    tw::serial::SPortStatistics port;
    tw::serial::PortStatistics(kPort, &port);
    now.values[0] = line.sent;
    now.values[1] = line.received;
    now.values[2] = port.bytesReceived;
    now.values[3] = port.bytesSent;
    const auto real = std::chrono::steady_clock::now();
    if (now != m_last) {
      m_last = now;
      m_lastChange = real;
    }
    return real - m_lastChange < std::chrono::milliseconds(30);
  }
  void Run() {
    while (!m_stop) {
      if (!m_held && !LineBusy()) m_clock->Advance(m_step);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }

  std::unique_ptr<tw::os::ManualClock> m_clock;
  std::atomic<tw::instruments::CInstrumentLine*> m_line{nullptr};
  SSignature m_last;
  std::chrono::steady_clock::time_point m_lastChange = std::chrono::steady_clock::now();
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_held{false};
  std::atomic<uint64_t> m_step{1};
  std::thread m_keeper;
};

// The manual clock's wall time at a tick: 2000-01-01 00:00:00 UTC at its start.
inline constexpr uint64_t kStartTicks = 1'000'000;

// The clock while the program sets the instrument's: the program finds the
// second's boundary by reading the clock again and again, then times its
// command with a one-shot event and looks for its flag every millisecond.
// A clock that ran on while the program merely ran (as the quiet line's
// does) would put the machine's delays into what the test measures; this one
// moves only as the program waits for it: to the next second at once,
// standing there until the program has set its event (a second on again if
// it began looking only after the jump), then at once to the event's tick,
// and one millisecond more only if the program looked at its flag just
// before the event set it. The quiet line's clock holds meanwhile, and until
// the instrument has the command.
class CSetClockDriver {
 public:
  // `sentBefore`: the bytes the program sends before its clock command (a wake-up).
  explicit CSetClockDriver(CQuietLineClock& clock, uint64_t sentBefore = 0) : m_clock(clock), m_sentBefore(sentBefore) {
    tw::serial::PortStatistics(kPort, &m_start);
    m_clock.Hold(true);
    m_thread = std::thread([this] { Run(); });
  }
  ~CSetClockDriver() {
    m_done = true;
    m_thread.join();
    m_clock.Hold(false);
  }
  CSetClockDriver(const CSetClockDriver&) = delete;
  CSetClockDriver& operator=(const CSetClockDriver&) = delete;

 private:
  // Real time, only for how long to look before the next step.
  bool LookFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && !m_done && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    return done();
  }
  bool CommandSent() {
    tw::serial::SPortStatistics now;
    return tw::serial::PortStatistics(kPort, &now) && now.bytesSent > m_start.bytesSent + m_sentBefore;
  }
  void Run() {
    tw::os::ManualClock& clock = m_clock.Clock();
    const auto eventSet = [] { return tw::os::MultimediaEventsPending() > 0; };
    LookFor(eventSet, std::chrono::milliseconds(20));
    while (!m_done && !eventSet()) {
      SYSTEMTIME now{};
      GetSystemTime(&now);
      clock.Advance(1000u - now.wMilliseconds);
      LookFor(eventSet, std::chrono::seconds(1));
    }
    if (m_done) return;
    const uint64_t due = tw::os::MultimediaEventDue();
    if (due != tw::os::kNoDeadline && due > tw::os::Ticks()) clock.Advance(due - tw::os::Ticks());
    // Fired and gone: the program's flag is set.
    LookFor([] { return tw::os::MultimediaEventsPending() == 0; }, std::chrono::seconds(60));
    if (!LookFor([this] { return CommandSent(); }, std::chrono::milliseconds(200)) && !m_done) clock.Advance(1);
  }

  CQuietLineClock& m_clock;
  const uint64_t m_sentBefore;
  tw::serial::SPortStatistics m_start;
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

class Portalk232Test : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    TWTerminal::SetApplication(1);
    TWTerminal::SetIniFileName("PortalkV2.ini");
    logPath = (tw::testing::SandboxDir() / "Portalk232.log").string();
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, logPath.c_str());
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
    clock = std::make_unique<CQuietLineClock>();
  }
  void TearDown() override {
    Close();
    if (instrument) instrument->Stop();
    clock.reset();
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  static tw::instruments::SSimulatedInstrumentOptions Options(long baud = 9600) {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kPort;
    options.line.paced = false;
    options.line.line.baud = baud;
    return options;
  }
  void StartInstrument(const tw::instruments::SSimulatedInstrumentOptions& options) {
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    clock->Watch(instrument.get());
  }
  static void Write(int key, const char* text) { ASSERT_TRUE(TWTerminal::WriteStringToIniFile(key, text)); }
  static std::string Key(int key) {
    char text[MAX_PATH] = {};
    TWTerminal::GetStringFromIniFile(key, "<missing>", text, sizeof text);
    return text;
  }
  // Start-up as the program runs it, then the chain of messages until the
  // controller stands; the command sets are those beside the programs.
  void StartProgram(std::vector<std::string> arguments = {}, std::string programFolder = TW_BIN_DIR) {
    app.m_arguments = std::move(arguments);
    ASSERT_TRUE(app.InitInstance());
    app.SetProgramFolder(programFolder);
    ASSERT_TRUE(PumpUntil([&] { return Controller() && Controller()->GetLink() && Frame()->IsWindowVisible(); }));
  }
  // Handles the window thread's messages until `done` holds; false when a
  // minute of real time passed first (a hang).
  static bool PumpUntil(const std::function<bool()>& done, int seconds = 60) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      TestDriver::PumpPending();
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    TestDriver::PumpPending();
    return true;
  }
  // The program's close, as Exit runs it.
  void Close() {
    if (PT95::CPortalk95MainFrm* frame = Frame()) frame->SendMessage(WM_CLOSE);
  }
  // A connect chosen from the menu (Disconnect and reconnect while the port
  // is open: Connect is offered only while it is closed), and its end.
  bool Connect() {
    const char* item = Controller()->IsConnected() ? "Communications|Disconnect and reconnect" : "Communications|Connect";
    if (!driver.ChooseMenu(Frame()->GetSafeHwnd(), item)) return false;
    return WaitForConnectEnd();
  }
  bool WaitForConnectEnd() {
    TestDriver::PumpPending();
    return PumpUntil([&] { return !Controller()->IsConnectThreadRunning(); }, 120);
  }
  PT95::CPortalk95MainFrm* Frame() { return PT95::GetMainFrame(); }
  PT95::CAlgorithm* Controller() {
    return Frame() ? dynamic_cast<PT95::CAlgorithm*>(Frame()->GetController()) : nullptr;
  }
  PT95::CCommandView* View() { return Frame() ? dynamic_cast<PT95::CCommandView*>(Frame()->GetCommandView()) : nullptr; }
  std::string Status(int pane = 0) { return Frame()->GetStatusPaneText(pane).str(); }
  std::string SerialFrameTitle() {
    CString title;
    Frame()->GetSerialPortFrame()->GetWindowText(title);
    return title.str();
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  // The rates the instrument saw the program open the port at, in order:
  // each opening applies the layer's 9600 8N1 first, then the program's rate.
  std::vector<long> RatesApplied() {
    std::vector<long> settings;
    for (const auto& event : instrument->Line().LineEvents())
      if (event.event == tw::serial::ELineEvent::kLineSettings) settings.push_back(event.line.baud);
    std::vector<long> rates;
    for (std::size_t i = 1; i < settings.size(); i += 2) rates.push_back(settings[i]);
    return rates;
  }

  TestDriver driver;
  PT95::CPortalk95App app;
  std::string logPath;
  std::unique_ptr<CQuietLineClock> clock;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
};

}  // namespace p232test
