/*
 * Runs the program against simulated instruments and reads back what it did. A test usually starts
 * the line, stores the settings, starts the program and connects last, because start-up already
 * works from the stored port and rate. It then drives menus and dialogs through the driver and
 * checks both ends: the program's state, windows, settings and log, and the line's record of rates
 * and requests.
 */
#pragma once
// Portalk485 started in the test's own process as start-up starts it, with
// COM1 mapped to a simulated RS-485 line's pseudo-terminal and the suite
// clock a manual one that moves on while the line is quiet (Portalk232's
// harness clock): every sleep and limit of the program runs on it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/portalk485/CommandView.h"
#include "terminals/portalkv2/portalk485/Portalk485App.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace p485test {

using p232test::CQuietLineClock;
using p232test::kPort;
using tw::mfc::TestDriver;

class Portalk485Test : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    TWTerminal::SetApplication(PT485::kApplicationRow);
    TWTerminal::SetIniFileName("PortalkV2.ini");
    logPath = (tw::testing::SandboxDir() / "Portalk485.log").string();
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, logPath.c_str());
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
    clock = std::make_unique<CQuietLineClock>();
  }
  // A test may call this and SetUp in its own body to run several cases, so it must leave the
  // fixture ready for another round. The window closes while the line and the clock still work.
  // The clock goes before the instrument object it was given a bare pointer to, which Stop leaves
  // in place.
  void TearDown() override {
    if (PT95::CPortalk95MainFrm* frame = Frame()) frame->SendMessage(WM_CLOSE);
    if (instrument) instrument->Stop();
    clock.reset();
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
    MSG msg;
    // Messages left in the thread's queue are dropped undispatched, so none reaches the next
    // round's windows.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // A line of instruments with these IDs, each of `type` at `baud`.
  static tw::instruments::SSimulatedInstrumentOptions Line(std::vector<int> ids, long baud = 9600,
                                                          const char* type = "TWL66plus-RS485") {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.identity.deviceType = type;
    options.line.port = kPort;
    options.line.paced = false;
    options.line.line.baud = baud;
    options.ids = std::move(ids);
    return options;
  }
  void StartLine(const tw::instruments::SSimulatedInstrumentOptions& options,
                 std::unique_ptr<tw::instruments::CMemoryImage> memory = nullptr) {
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options, std::move(memory));
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    clock->Watch(instrument.get());
  }
  // A failed ASSERT leaves only the function it stands in, and that function must return void;
  // helpers whose result matters to the test return bool instead.
  static void Write(int key, const char* text) { ASSERT_TRUE(TWTerminal::WriteStringToIniFile(key, text)); }
  static std::string Key(int key) {
    char text[MAX_PATH] = {};
    // The default text tells an absent key from one stored empty.
    TWTerminal::GetStringFromIniFile(key, "<missing>", text, sizeof text);
    return text;
  }
  // The port and rate stored, and an ID found (or the fixed one), connecting only when asked.
  void StoreLink(const char* baud, int fixedId = -1) {
    // The stored port counts from zero: "0" is COM1, and "-1" stands for no port.
    Write(TWTerminal::KEY_SERIAL_PORT, "0");
    Write(TWTerminal::KEY_BAUD_RATE, baud);
    // 0 is a valid fixed ID, so only a negative one means the search. The value is stored
    // unchecked, which lets a test store 100.
    Write(TWTerminal::KEY_USE_FIXED_ID, fixedId >= 0 ? "1" : "0");
    if (fixedId >= 0) Write(TWTerminal::KEY_FIXED_ID, std::to_string(fixedId).c_str());
  }
  void StartProgram(std::vector<std::string> arguments = {"/ConnectAtStartup=0"},
                    std::string programFolder = TW_BIN_DIR) {
    app.m_arguments = std::move(arguments);
    ASSERT_TRUE(app.InitInstance());
    app.SetProgramFolder(programFolder);
    ASSERT_TRUE(PumpUntil([&] { return Controller() && Controller()->GetLink() && Frame()->IsWindowVisible(); }));
  }
  // The limit runs on the real clock, since the suite's manual one can stand still while a test
  // waits.
  static bool PumpUntil(const std::function<bool()>& done, int seconds = 120) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      TestDriver::PumpPending();
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Handles what was posted as the condition came true, so that the caller sees its effects too.
    TestDriver::PumpPending();
    return true;
  }
  // True means that the connect has ended, not that an instrument was found; tests of failing
  // connects rely on this.
  bool Connect() {
    const char* item = Controller()->IsConnected() ? "Communications|Disconnect and reconnect" : "Communications|Connect";
    if (!driver.ChooseMenu(Frame()->GetSafeHwnd(), item)) return false;
    return WaitForConnectEnd();
  }
  bool WaitForConnectEnd() {
    TestDriver::PumpPending();
    return PumpUntil([&] { return !Controller()->IsConnectThreadRunning(); }, 240);
  }
  PT95::CPortalk95MainFrm* Frame() { return PT95::GetMainFrame(); }
  // Null before the frame exists, so wait conditions can call it during start-up.
  PT485::CAlgorithm* Controller() {
    return Frame() ? dynamic_cast<PT485::CAlgorithm*>(Frame()->GetController()) : nullptr;
  }
  PT485::CCommandView* View() {
    return Frame() ? dynamic_cast<PT485::CCommandView*>(Frame()->GetCommandView()) : nullptr;
  }
  std::string Status(int pane = 0) { return Frame()->GetStatusPaneText(pane).str(); }
  std::string SerialFrameTitle() {
    CString title;
    Frame()->GetSerialPortFrame()->GetWindowText(title);
    return title.str();
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  // The rates the line saw the program open the port at, in order (each
  // opening applies the layer's 9600 8N1 first, then the program's rate).
  std::vector<long> RatesApplied() {
    std::vector<long> settings;
    for (const auto& event : instrument->Line().LineEvents())
      if (event.event == tw::serial::ELineEvent::kLineSettings) settings.push_back(event.line.baud);
    std::vector<long> rates;
    // Settings come in pairs, of which the second is the program's: 9600, 9600, 9600, 19200 gives
    // 9600, 19200.
    for (std::size_t i = 1; i < settings.size(); i += 2) rates.push_back(settings[i]);
    return rates;
  }
  // The requests instrument `id` took, in order.
  std::vector<std::string> Requests(int id) {
    std::vector<std::string> requests;
    for (const auto& e : instrument->Rs485()->Exchanges())
      if (e.id == id && !e.reply) requests.push_back(e.bytes);
    return requests;
  }
  bool CommandSetLoaded() { return View()->Tree().GetRootItem() != nullptr; }

  TestDriver driver;
  PT485::CPortalk485App app;
  std::string logPath;
  std::unique_ptr<CQuietLineClock> clock;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
};

}  // namespace p485test
