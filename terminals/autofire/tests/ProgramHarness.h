#pragma once
// PortalkAF2 started in the test's own process as its start-up runs, with a
// fresh local application data folder (the sandbox's), COM1 mapped to the
// simulated sampler stack's pseudo-terminal when a test starts one, and the
// suite clock a manual one that a thread of the test moves on (ten times
// real time, unless a test steps it faster) so that the program's sleeps
// and waits pass.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/Profile.h"
#include "platform/serial/PortMap.h"
#include "platform/testing/Sandbox.h"
#include "terminals/autofire/MainFrame.h"
#include "terminals/autofire/PortalkAFApp.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace autofire_test {

using tw::mfc::TestDriver;
namespace fs = std::filesystem;

inline constexpr int kProgramPort = 0;  // COM1

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    keeper = std::thread([this] {
      while (!stopKeeper) {
        clock.Advance(clockStep);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
  }
  void TearDown() override {
    Close(IDNO);
    if (instrument) instrument->Stop();
    stopKeeper = true;
    keeper.join();
    tw::mfc::DestroyThreadWindows();
    TWUtility::CDiagnostics::Cleanup();
    tw::serial::ClearPortDevice(kProgramPort);
    if (app) app->m_pMainWnd = nullptr;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    ptaf::CProgramSetupManager::Reset();
  }

  static fs::path IniFolder() { return fs::path(std::getenv("LOCALAPPDATA")) / "Tarnwell" / "IniFiles"; }
  static fs::path ProgramFolder() { return fs::path(std::getenv("LOCALAPPDATA")) / "Tarnwell" / "PortalkAF"; }
  static std::string IniFile() { return (IniFolder() / "PortalkAF.ini").string(); }
  static std::string Key(const char* section, const char* key) {
    char text[600] = {};
    GetPrivateProfileString(section, key, "<missing>", text, sizeof text, IniFile().c_str());
    return text;
  }
  static void WriteKey(const char* section, const char* key, const std::string& value) {
    fs::create_directories(IniFolder());
    ASSERT_TRUE(WritePrivateProfileString(section, key, value.c_str(), IniFile().c_str()));
  }
  // The log at the highest level, before the program starts it.
  void KeepLog() {
    logPath = (tw::testing::SandboxDir() / "PortalkAF2.log").string();
    WriteKey("Error Log", "error log path", logPath);
    WriteKey("Error Log", "level", "3");
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  // The first-run dialog answered with its choice as it shows it, and the
  // message of the new setup file taken.
  void AnswerFirstRun(std::function<void(HWND)> choose = nullptr) {
    driver.OnDialog("PortalkAF2 Setup", [this, choose](HWND dialog) {
      if (choose) choose(dialog);
      EXPECT_TRUE(driver.Click(dialog, IDOK));
    });
    driver.AnswerBox("PortalkAF2", "A default setup path has been created at*", IDOK);
  }
  // Start-up as the program runs it, then the messages until the controller
  // stands and the frame shows.
  void StartProgram(std::vector<std::string> arguments = {}) {
    app = std::make_unique<ptaf::CPortalkAFApp>();
    app->m_arguments = std::move(arguments);
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(Frame(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Frame()->IsWindowVisible() && Frame()->LayoutReady(); }));
  }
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
  // The close as Exit runs it, a save question answered with `answer`;
  // true when the frame went.
  bool Close(int answer) {
    ptaf::CMainFrame* frame = Frame();
    if (!frame) return true;
    if (ptaf::CProgramSetupManager::Modified()) driver.AnswerBox("PortalkAF2", "Save current settings to*", answer);
    frame->SendMessage(WM_CLOSE);
    TestDriver::PumpPending();
    if (Frame()) return false;
    return true;
  }
  void StartStack(const std::string& ctd = "TWL69plusV2", const std::string& recordPath = "",
                  const std::function<void(tw::instruments::SSimulatedInstrumentOptions&)>& adjust = nullptr) {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kProgramPort;
    options.line.paced = false;
    options.line.recordPath = recordPath;
    options.firingController = "AFM";
    options.ctd = ctd;
    options.settings.startAwake = false;
    options.settings.sleepAfterMs = 0;
    if (adjust) adjust(options);
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
  }
  std::vector<std::string> Requests() {
    std::vector<std::string> described;
    for (const tw::instruments::SStackRequest& r : instrument->Stack()->Requests())
      described.push_back(tw::instruments::DescribeRequest(r));
    return described;
  }

  // Whether the frame's routing offers a command now.
  bool Offered(UINT command) {
    CCmdUI state;
    state.m_nID = command;
    return Frame()->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &state, nullptr) && state.m_bEnabled;
  }
  ptaf::CMainFrame* Frame() { return app ? dynamic_cast<ptaf::CMainFrame*>(app->m_pMainWnd) : nullptr; }
  ptaf::CAlgorithm* Controller() { return Frame() ? Frame()->GetController() : nullptr; }
  std::string Title() {
    CString title;
    Frame()->GetWindowText(title);
    return title.str();
  }

  tw::os::ManualClock clock;
  std::atomic<int> clockStep{1};  // milliseconds a keeper's step moves the clock on
  std::atomic<bool> stopKeeper{false};
  std::thread keeper;
  TestDriver driver;
  std::unique_ptr<ptaf::CPortalkAFApp> app;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
  std::string logPath;
};

}  // namespace autofire_test
