// Every page and dialog of the suite rendered offscreen as the screen shows
// it, checked for what a person would see wrong: a control whose text does
// not fit it, a control outside its window, controls that cover each other.
// Set TW_LAYOUT_PNG to a folder to keep the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/mfc/TestDriver.h"
#include "platform/screen/LayoutCheck.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/launchers/stepdecklaunch/LaunchDlg.h"
#include "processing/launchers/stepdecklaunch/LaunchOptionsDlg.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"

namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;

class Layout : public ::testing::Test {
 protected:
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  // Renders `window` and reports each fault under `name`.
  void Check(HWND window, const std::string& name) {
    const char* keep = std::getenv("TW_LAYOUT_PNG");
    const fs::path folder = keep != nullptr && *keep != '\0' ? fs::path(keep) : SandboxDir();
    std::string file = name;
    for (char& c : file)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    for (const std::string& fault : tw::screen::FindLayoutFaults(window, (folder / (file + ".png")).string()))
      ADD_FAILURE() << name << ": " << fault;
    ++checked;
  }

  TestDriver driver;
  int checked = 0;
};

TEST_F(Layout, TheDataConversionWindowAndItsPages) {
  fs::create_directories("in");
  fs::create_directories("out");
  unitizetest::WriteCast("in/cast", "in/deck.xmlcon");
  CUnitize module(nullptr, nullptr);
  unitizetest::WriteSetup("convert.psa", (SandboxDir() / "in" / "deck.xmlcon").string(), {});
  driver.OnDialog("Data Conversion", [&](HWND sheet) {
    const int pages = static_cast<int>(TestDriver::Items(sheet, AFX_IDC_TAB_CONTROL).size());
    EXPECT_EQ(pages, 4);
    for (int i = 0; i < pages; ++i) {
      ASSERT_TRUE(driver.SelectTab(sheet, i));
      Check(sheet, "Data Conversion " + TestDriver::Items(sheet, AFX_IDC_TAB_CONTROL)[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("convert.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.hex"), 1);
  module.GetInterface()->Run(0, 0, 0);
  EXPECT_EQ(checked, 4);
}

TEST_F(Layout, TheLauncherAndItsOptions) {
  driver.AnswerPopupMenu(0);
  CStepdeckLaunchDlg launcher;
  driver.OnDialog("TWL Data Processing", [&](HWND d) {
    Check(d, "Launcher");
    driver.OnDialog("Command Line Options", [&](HWND o) {
      Check(o, "Launcher Command Line Options");
      EXPECT_TRUE(driver.Click(o, IDCANCEL));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|Command Line Options..."));
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|Exit"));
  });
  launcher.DoModal();
  EXPECT_EQ(checked, 2);
}

}  // namespace
