#pragma once
// The calculator run as the program runs it (its application object), with
// the test driver answering for the person: the script gets the sheet once
// it is up. The splash screen does not wait, and the report viewer is looked
// for in the test's own folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/seawater/reckonaii/ReckonaIII_App.h"
#include "tools/seawater/reckonaii/ReckonaPropertySheet.h"
#include "tools/seawater/reckonaii/ReckonaResource.h"

namespace reckona_test {

using namespace Reckona;
using tw::mfc::TestDriver;

class ReckonaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    SharedReckona() = nsTWLCalc::CReckona();
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  void Run(const std::function<void(HWND sheet)>& script) {
    driver.OnDialog("Reckona III", [&](HWND sheet) {
      TestDriver::PumpPending();  // the sheet's font message
      script(sheet);
      driver.Click(sheet, IDCANCEL);
    });
    CReckonaIII_App app;
    app.m_nSplashMilliseconds = 0;
    app.m_strProgramFolder = (tw::testing::SandboxDir() / "bin").string();
    char name[] = "ReckonaII";
    char* argv[] = {name};
    tw::mfc::RunApplication(app, 1, argv);
  }

  static CReckonaPropertySheet& Sheet() { return *static_cast<CReckonaPropertySheet*>(AfxGetMainWnd()); }
  static HWND Page(HWND sheet) { return reinterpret_cast<HWND>(::SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
  static std::string Text(HWND sheet, int id) { return TestDriver::Text(Page(sheet), id); }
  // Types into an input and presses Tab, as a person does.
  void TypeAndTab(HWND sheet, int id, const std::string& text) {
    EXPECT_TRUE(driver.SetText(Page(sheet), id, text));
    EXPECT_TRUE(driver.PressKey(VK_TAB));
  }
  bool ShowPage(HWND sheet, int index) { return driver.SelectTab(sheet, index); }

  TestDriver driver;
};

}  // namespace reckona_test
