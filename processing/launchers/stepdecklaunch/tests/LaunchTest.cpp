// The launcher driven headless in this process over a recording module
// registered in the sandbox's registry file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/launchers/stepdecklaunch/LaunchApp.h"
#include "processing/launchers/stepdecklaunch/LaunchDlg.h"
#include "processing/launchers/stepdecklaunch/LaunchOptionsDlg.h"

namespace {

using tw::mfc::TestDriver;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tw::com::RegisterModule(BinPath("RecordingUnitize.so").string()), S_OK);
    ASSERT_EQ(tw::com::RegisterModule(BinPath("RecordingSlabmean.so").string()), S_OK);
    CoInitialize(nullptr);
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  // Shows the launcher; `script` runs with it up, after its start-up
  // pop-up menu (dismissed) was handled, and ends with Exit.
  void WithLauncher(CStepdeckLaunchDlg& dialog, const std::function<void(HWND)>& script, bool runMenuPops = true) {
    if (runMenuPops) driver.AnswerPopupMenu(0);
    driver.OnDialog("TWL Data Processing", [&](HWND d) {
      script(d);
      EXPECT_TRUE(driver.ChooseMenu(d, "Run|Exit"));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }

  static std::string Calls() { return ReadFile("calls.txt"); }

  TestDriver driver;
};

TEST_F(LaunchTest, TheMenusListEveryModuleTheToolsAndTheInstruments) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    const std::string shown = TestDriver::Render(d);
    for (const char* text : {"&1. Data Conversion... (32777)", "&7. TEOS-10 Derive... (32813)",
                             "1&9. Translate... (32786)", "2&0. Chartix... (32801)", "2&1. Reckona III... (32802)",
                             "&Command Line Options... (32798)", "E&xit (32789)", " 1. TWL 66 Oxbow CTD... (32790)",
                             "14. TWL Glider Payload CTD... (32809)", "Confirm Configuration Change [checked] (32795)",
                             "About TWL Data Processing... (57664)"})
      EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    EXPECT_TRUE(driver.ChooseMenu(d, "Configure|Confirm Configuration Change"));
    EXPECT_EQ(::GetMenuState(::GetMenu(d), Stepdeck::ID_LAUNCH_CONFIRM_CHANGE, MF_BYCOMMAND) & MF_CHECKED, 0u);
  });
  // The start pops the Run menu up.
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  EXPECT_EQ(driver.PopupMenus().front().rfind("&1. Data Conversion... (32777)\n", 0), 0u);
}

TEST_F(LaunchTest, ARunEntryCreatesItsModuleByClassIdentifierAndRunsItWithTheOptions) {
  WriteFile("cast1.hex", "1");
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    // No switch: the module keeps its own setup and runs without auto start.
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|8. Bin Average..."));
    EXPECT_EQ(Calls(), "Run 0 0 0\nRelease\n");
    driver.OnDialog("Command Line Options", [&](HWND o) {
      EXPECT_FALSE(TestDriver::IsVisible(o, CLaunchOptionsDlg::IDC_RUN_MINIMIZED));
      EXPECT_TRUE(driver.SetText(o, CLaunchOptionsDlg::IDC_OPTIONS_TEXT, "/Pa.psa /C\"my con.xmlcon\" /Icast*.hex /Oout"));
      EXPECT_TRUE(driver.Check(o, CLaunchOptionsDlg::IDC_AUTO_START));
      EXPECT_TRUE(TestDriver::IsVisible(o, CLaunchOptionsDlg::IDC_RUN_MINIMIZED));
      EXPECT_TRUE(driver.Check(o, CLaunchOptionsDlg::IDC_RUN_MINIMIZED));
      EXPECT_TRUE(driver.Click(o, IDOK));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|Command Line Options..."));
    EXPECT_EQ(dialog.m_options, " /Pa.psa /C\"my con.xmlcon\" /Icast*.hex /Oout");
    tw::testing::WriteFile("calls.txt", "");
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|1. Data Conversion..."));
    EXPECT_EQ(Calls(), "P a.psa 1\nC my con.xmlcon\nI cast*.hex\nO out\nRun 1 1 0\nRelease\n");
    // The options stay for the next run; a kind without /C ignores it.
    tw::testing::WriteFile("calls.txt", "");
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|8. Bin Average..."));
    EXPECT_EQ(Calls(), "P a.psa 1\nI cast*.hex\nO out\nRun 1 1 0\nRelease\n");
    EXPECT_EQ(TestDriver::Text(d, 0), "");
    char title[128] = {};
    ::GetWindowText(d, title, sizeof title);
    EXPECT_STREQ(title, "TWL Data Processing");
    EXPECT_FALSE(::IsIconic(d));
    // Cancel changes nothing.
    driver.OnDialog("Command Line Options", [&](HWND o) {
      EXPECT_EQ(TestDriver::Text(o, CLaunchOptionsDlg::IDC_OPTIONS_TEXT), " /Pa.psa /C\"my con.xmlcon\" /Icast*.hex /Oout");
      EXPECT_TRUE(driver.SetText(o, CLaunchOptionsDlg::IDC_OPTIONS_TEXT, "/Ielse"));
      EXPECT_TRUE(driver.Click(o, IDCANCEL));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|Command Line Options..."));
    EXPECT_EQ(dialog.m_options, " /Pa.psa /C\"my con.xmlcon\" /Icast*.hex /Oout");
    EXPECT_TRUE(dialog.m_bAutoStart);
    EXPECT_TRUE(dialog.m_bRunMinimized);
  });
}

TEST_F(LaunchTest, RunMinimizedWithoutAutoStartMinimizesOnlyTheLauncher) {
  CStepdeckLaunchDlg dialog;
  dialog.m_bRunMinimized = TRUE;
  WithLauncher(dialog, [&](HWND d) {
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|1. Data Conversion..."));
    EXPECT_EQ(Calls(), "Run 0 0 0\nRelease\n");
    EXPECT_FALSE(::IsIconic(d));
  });
}

TEST_F(LaunchTest, FailuresToCreateOrSetUpAModuleAreShownAndNothingRuns) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    // No Filter module is registered.
    driver.AnswerBox("Error", "", IDOK);
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|2. Filter..."));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes().back().text.empty());
    // /C without /I: the data conversion is not run.
    dialog.m_options = " /Ca.con";
    driver.AnswerBox("Data Conversion", "Must specify input files when an instrument configuration is specified.", IDOK);
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|1. Data Conversion..."));
    // Input files matching nothing are refused by the module.
    dialog.m_options = " /Inothing*.hex";
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|1. Data Conversion..."));
    EXPECT_EQ(Calls().find("Run"), std::string::npos) << Calls();
    EXPECT_EQ(driver.Boxes().size(), 2u);
  });
}

TEST_F(LaunchTest, ASetupFileArgumentOpensItsModuleOnceWithItsPath) {
  struct Case {
    const char* head;
    int kind;
  };
  const std::vector<Case> cases = {
      {"\x01\x02Sampler Summary\0", 12}, {"xxBin Average....", 3}, {"Data Conversion", 6}, {"nothing here", -1}};
  for (const Case& c : cases) {
    WriteFile("old.psu", std::string(c.head) + std::string(200, ' '));
    EXPECT_EQ(Stepdeck::ReadLaunchArgument({"\"old.psu\""}).setupKind, c.kind) << c.head;
  }
  WriteFile("far.psu", std::string(100, ' ') + "Data Conversion");
  EXPECT_EQ(Stepdeck::ReadLaunchArgument({"far.psu"}).setupKind, -1) << "beyond the first 100 bytes";
  EXPECT_EQ(Stepdeck::ReadLaunchArgument({"missing.psu"}).setupKind, -1);
  EXPECT_EQ(Stepdeck::ReadLaunchArgument({"a.PSA"}).setupKind, -1);
  EXPECT_EQ(Stepdeck::ReadLaunchArgument({"ship.CON"}).configurationPath, "ship.CON");

  WriteFile("bins.psu", std::string("Bin Average") + std::string(50, ' '));
  CStepdeckLaunchDlg dialog;
  const Stepdeck::SLaunchArgument argument = Stepdeck::ReadLaunchArgument({"bins.psu"});
  dialog.m_nCommandLineKind = argument.setupKind;
  dialog.m_setupPath = argument.setupPath;
  WithLauncher(dialog, [&](HWND d) {
    EXPECT_EQ(Calls(), "P bins.psu 1\nRun 0 0 0\nRelease\n");
    EXPECT_EQ(dialog.m_options, "");
    EXPECT_EQ(dialog.m_nCommandLineKind, -1);
    // Message 1026 runs the kind given, then forgets the options.
    dialog.m_options = " /Xx";
    tw::testing::WriteFile("calls.txt", "");
    ::SendMessage(d, Stepdeck::WM_LAUNCH_RUN_MODULE, 6, 0);
    EXPECT_EQ(Calls(), "P PSU not found 0\nX x\nRun 0 0 0\nRelease\n");
    EXPECT_EQ(dialog.m_options, "");
    // Message 1025 pops the Run menu up, here choosing Bin Average.
    tw::testing::WriteFile("calls.txt", "");
    driver.AnswerPopupMenu(32774);
    ::SendMessage(d, Stepdeck::WM_LAUNCH_POPUP_RUN_MENU, 0, 0);
    TestDriver::PumpPending();
    EXPECT_EQ(Calls(), "Run 0 0 0\nRelease\n");
  }, false);
  EXPECT_TRUE(driver.PopupMenus().size() == 1u);
}

TEST_F(LaunchTest, AConfigurationArgumentThatDoesNotLoadPopsTheRunMenuUp) {
  WriteFile("broken.con", "not a configuration");
  CStepdeckLaunchDlg dialog;
  dialog.m_configurationPath = "broken.con";
  WithLauncher(dialog, [&](HWND) {});
  EXPECT_EQ(driver.PopupMenus().size(), 1u);
}

TEST_F(LaunchTest, AMissingCalculatorLeavesTheLauncherAsItWas) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|21. Reckona III..."));
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|8. Bin Average..."));
    EXPECT_EQ(Calls(), "Run 0 0 0\nRelease\n");
  });
}

TEST_F(LaunchTest, HelpAndTheAboutBoxFromTheMenuAndTheSystemMenu) {
  CStepdeckLaunchApp app;
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    const size_t before = tw::mfc::HelpRequests().size();
    EXPECT_TRUE(driver.ChooseMenu(d, "Help|Contents and Index..."));
    EXPECT_TRUE(driver.ChooseMenu(d, "Help|Current Topic..."));
    const auto requests = tw::mfc::HelpRequests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].data, 0u);
    EXPECT_EQ(requests[before].command, 3u);
    EXPECT_EQ(requests[before + 1].data, 2048u);
    EXPECT_EQ(requests[before + 1].command, 1u);
    int shown = 0;
    driver.OnDialog("About TWL Data Processing", [&](HWND about) {
      ++shown;
      EXPECT_TRUE(driver.Click(about, IDOK));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Help|About TWL Data Processing..."));
    driver.OnDialog("About TWL Data Processing", [&](HWND about) {
      ++shown;
      EXPECT_TRUE(driver.Click(about, IDOK));
    });
    ::SendMessage(d, WM_SYSCOMMAND, Stepdeck::IDM_LAUNCH_SYSTEM_ABOUT, 0);
    EXPECT_EQ(shown, 2);
  });
}

}  // namespace
