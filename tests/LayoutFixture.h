#pragma once
// The fixture of the suite's layout tests: renders windows offscreen as the
// screen shows them and reports, per window, text that does not fit and
// controls that cover each other. Set TW_LAYOUT_PNG to a folder to keep the
// pictures for a look.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/screen/LayoutCheck.h"
#include "platform/testing/GoldenImage.h"
#include "platform/testing/Sandbox.h"

namespace suitetest {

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
    checked.insert(name);
  }
  // Expects `window`, as the screen renderer draws it, to look like tests/golden/<name>.png.
  void Golden(HWND window, const std::string& name) {
    tw::testing::ExpectWindowLooksAsKept(window, fs::path(TW_TEST_SOURCE_DIR) / "golden", name);
  }
  // Checks the next dialog that opens, under its caption, and closes it with `close`.
  void CheckNext(const std::string& caption, const std::string& name = {}, int close = IDCANCEL) {
    driver.OnDialog(caption, [this, name, close](HWND d) {
      char text[256] = {};
      ::GetWindowText(d, text, sizeof text);
      Check(d, name.empty() ? std::string(text) : name);
      EXPECT_TRUE(driver.Click(d, close));
    });
  }
  // The tab texts of a sheet; every page is checked in turn.
  void CheckPages(HWND sheet, const std::string& name) {
    const std::vector<std::string> tabs = TestDriver::Items(sheet, AFX_IDC_TAB_CONTROL);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      ASSERT_TRUE(driver.SelectTab(sheet, static_cast<int>(i)));
      Check(sheet, name + " " + tabs[i]);
    }
    ASSERT_TRUE(driver.SelectTab(sheet, 0));
  }

  TestDriver driver;
  std::set<std::string> checked;

 public:
  // For helpers outside the tests' bodies.
  void CheckPagesOf(HWND sheet, const std::string& name) { CheckPages(sheet, name); }
  void CheckNextOf(const std::string& caption, const std::string& name = {}, int close = IDCANCEL) {
    CheckNext(caption, name, close);
  }
};

}  // namespace suitetest
