#pragma once
// Castview's application, program setup manager and hidden main frame made
// in the test's own process, as start-up makes them, without the setup read
// from disk; torn down in the order the frame's clean-up keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "castview/displays/FixedViewData.h"
#include "castview/displays/SelCalcData.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/ConfigCTD.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/hub/program/MainFrame.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    m_app.BuildIniFilePath();
    ASSERT_TRUE(m_app.CheckTempFolder());
    TWUtility::CDiagnostics::Initialize(LogPath().c_str(), 3, 1);
    ASSERT_TRUE(m_app.CreateProgramSetupManager());
  }
  void MakeFrame() {
    ASSERT_TRUE(m_app.CreateMainFrame());
    Frame()->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The configuration holder is the process's: the next test starts without one.
    CCastviewCalculator::SetCTD(nullptr);
    GetConfigCTD()->DeleteCTD();
    GetConfigCTD()->SetConFilePath("");
    if (CMainFrame* frame = Frame()) {
      frame->Cleanup();
      frame->DestroyWindow();
      m_app.m_pMainWnd = nullptr;
    }
    CProgramSetupManager::Cleanup();
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
    // The main window's end posts the quit of the loop, which the next test's loop must not see.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // Handles this thread's messages until `ready` holds; false when a hang's
  // limit (a minute of real time) passed first. `eachPass` runs before every
  // look at `ready`.
  static bool PumpUntil(const std::function<bool()>& ready, const std::function<void()>& eachPass = {}) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      if (eachPass) eachPass();
      if (ready()) break;
      if (std::chrono::steady_clock::now() > limit) return false;
      tw::mfc::TestDriver::PumpPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    tw::mfc::TestDriver::PumpPending();
    return true;
  }
  static std::string LogPath() { return (tw::testing::SandboxDir() / "CVLog.txt").string(); }
  static std::string Log() { return tw::testing::ReadFile(LogPath()); }
  static CMainFrame* Frame() { return GetMainFrame(); }
  static CDataProvider* Provider() { return GetDataProvider(); }
  static CProgramSetupData& CurrentSetup() { return GetProgramSetupManager()->GetCurrentSetup(); }
  // A fixed display's settings of the variables `calcIDs` (3 digits each) at `position`.
  static CFixedViewData* FixedDisplay(std::initializer_list<int> calcIDs, RECT position) {
    auto* settings = new CFixedViewData;
    for (int id : calcIDs) {
      auto* row = new CSelCalcRow;
      row->SetCalc(CreateCalcObject(id));
      row->m_nDecimalDigits = 3;
      settings->m_rows.Add(row);
    }
    settings->m_nPixelX = 6;
    settings->m_nPixelY = 13;
    settings->m_rcPosition = position;
    return settings;
  }
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  tw::mfc::TestDriver m_driver;
  CCastviewApp m_app;
};

}  // namespace CV2004
