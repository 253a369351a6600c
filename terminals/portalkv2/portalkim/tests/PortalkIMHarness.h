#pragma once
// PortalkIM started in the test's own process as start-up starts it, COM1
// mapped to a simulated inductive modem's pseudo-terminal with a remote
// modem and instruments on its cable, the suite clock a manual one that a
// thread of the test moves on while the line is quiet (Portalk232's).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/instruments/Rs485Line.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/instruments/SimulatedModem.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"
#include "terminals/portalkv2/portalkim/Algorithm.h"
#include "terminals/portalkv2/portalkim/CommandView.h"
#include "terminals/portalkv2/portalkim/PortalkIMApp.h"

namespace pimtest {

using p232test::kPort;
using tw::mfc::TestDriver;

class PortalkIMTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    TWTerminal::SetApplication(3);
    TWTerminal::SetIniFileName("PortalkV2.ini");
    logPath = (tw::testing::SandboxDir() / "PortalkIM.log").string();
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, logPath.c_str());
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
    Write(TWTerminal::KEY_SERIAL_PORT, "0");
    Write(TWTerminal::KEY_BAUD_RATE, "9600");
    clock = std::make_unique<p232test::CQuietLineClock>();
  }
  void TearDown() override {
    if (PT95::CPortalk95MainFrm* frame = Frame()) frame->SendMessage(WM_CLOSE);
    if (modem) modem->Stop();
    clock.reset();
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  static tw::instruments::SSimulatedModemOptions ModemOptions(tw::instruments::EModemKind kind, long baud = 9600) {
    tw::instruments::SSimulatedModemOptions options;
    options.line.port = kPort;
    options.line.paced = false;
    options.line.line.baud = baud;
    options.modem.kind = kind;
    options.modem.wakeupToneMs = 200;
    tw::instruments::SRemoteModemSettings remote;
    options.remoteModem = remote;  // an IMM of ID 5
    return options;
  }
  // An instrument of `deviceType` with `id` on the cable's addressed line,
  // answering "id?" with "id = " and `idAnswer` (its ID in two digits unless given).
  void AddInstrument(const std::string& deviceType, int id, std::string idAnswer = "") {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.identity.deviceType = deviceType;
    options.identity.firmwareVersion = "2.3.1";
    instruments.push_back(std::make_unique<tw::instruments::CSimulatedInstrument>(options));
    ASSERT_TRUE(bus->Add(id, instruments.back()->Responder(),
                         idAnswer.empty() ? std::string("id = %02d\r\n") : "id = " + idAnswer + "\r\n"));
  }
  void StartModem(const tw::instruments::SSimulatedModemOptions& options) {
    modem = std::make_unique<tw::instruments::CSimulatedModem>(options);
    if (!bus->Ids().empty()) modem->AddStation(*bus);
    std::string error;
    ASSERT_TRUE(modem->Start(&error)) << error;
    clock->WatchLine(&modem->Line());
  }
  static void Write(int key, const char* text) { ASSERT_TRUE(TWTerminal::WriteStringToIniFile(key, text)); }
  static std::string Key(int key) {
    char text[MAX_PATH] = {};
    TWTerminal::GetStringFromIniFile(key, "<missing>", text, sizeof text);
    return text;
  }
  // A program folder of the test's own with the modems' command sets and
  // one for each instrument type named (the TWL 66plus's under its name).
  static std::string ProgramFolder(const std::vector<std::string>& instrumentTypes) {
    const std::filesystem::path folder = tw::testing::SandboxDir() / "program";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path bin = TW_BIN_DIR;
    const auto copy = std::filesystem::copy_options::overwrite_existing;
    for (const char* name : {"SIM_CommandSet.xml", "IMM_CommandSet.XML"})
      std::filesystem::copy_file(bin / name, folder / name, copy);
    // The modem of an OBplus instrument.
    std::filesystem::copy_file(bin / "IMM_CommandSet.XML", folder / "TWL66plus-IM_Comm_CommandSet.xml", copy);
    for (const std::string& type : instrumentTypes)
      std::filesystem::copy_file(bin / "TWL66plus_CommandSet.XML", folder / (type + "_CommandSet.XML"), copy);
    return folder.string() + "/";
  }
  // Start-up as the program runs it, the port opened at the stored settings.
  void StartProgram(std::string programFolder = ProgramFolder({"TWL66plus-IM"})) {
    app.m_arguments = {"/ConnectAtStartup=0"};
    ASSERT_TRUE(app.InitInstance());
    app.SetProgramFolder(programFolder);
    ASSERT_TRUE(PumpUntil([&] { return Controller() && Controller()->GetLink() && Frame()->IsWindowVisible(); }));
  }
  // Handles the window thread's messages until `done` holds; false when
  // `seconds` of real time passed first (a hang).
  static bool PumpUntil(const std::function<bool()>& done, int seconds = 120) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      TestDriver::PumpPending();
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    TestDriver::PumpPending();
    return true;
  }
  bool Connect() {
    if (!driver.ChooseMenu(Frame()->GetSafeHwnd(), Controller()->IsConnected() ? "Communications|Disconnect and reconnect"
                                                                               : "Communications|Connect"))
      return false;
    TestDriver::PumpPending();
    return PumpUntil([&] { return !Controller()->IsConnectThreadRunning(); });
  }
  PT95::CPortalk95MainFrm* Frame() { return PT95::GetMainFrame(); }
  pt66im::CAlgorithm* Controller() {
    return Frame() ? dynamic_cast<pt66im::CAlgorithm*>(Frame()->GetController()) : nullptr;
  }
  std::string Status(int pane = 0) { return Frame()->GetStatusPaneText(pane).str(); }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  // The rates the program opened the port at, in order (each opening applies 9600 8N1 first).
  std::vector<long> RatesApplied() {
    std::vector<long> settings;
    for (const auto& event : modem->Line().LineEvents())
      if (event.event == tw::serial::ELineEvent::kLineSettings) settings.push_back(event.line.baud);
    std::vector<long> rates;
    for (std::size_t i = 1; i < settings.size(); i += 2) rates.push_back(settings[i]);
    return rates;
  }
  // The command lines the modem took, in order.
  std::vector<std::string> ModemRequests() {
    std::vector<std::string> texts;
    for (const auto& request : modem->Modem().Requests()) texts.push_back(request.text);
    return texts;
  }

  TestDriver driver;
  pt66im::COBPlusV2_IM_App app;
  std::string logPath;
  std::unique_ptr<p232test::CQuietLineClock> clock;
  std::vector<std::unique_ptr<tw::instruments::CSimulatedInstrument>> instruments;
  // The instruments with IDs on the cable.
  std::unique_ptr<tw::instruments::CRs485Line> bus =
      std::make_unique<tw::instruments::CRs485Line>(tw::serial::SLineSettings{});
  std::unique_ptr<tw::instruments::CSimulatedModem> modem;
};

}  // namespace pimtest
