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

#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/screen/LayoutCheck.h"
#include "platform/screen/ScreenRenderer.h"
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
  // Compares `window` as the screen renderer draws it with tests/golden/<name>.png
  // (TW_UPDATE_GOLDEN=1 writes the picture there instead).
  void Golden(HWND window, const std::string& name) {
    const fs::path shown = SandboxDir() / (name + ".png");
    ASSERT_TRUE(tw::screen::RenderWindowToPng(window, shown.string())) << name;
    const fs::path golden = fs::path(TW_TEST_SOURCE_DIR) / "golden" / (name + ".png");
    if (std::getenv("TW_UPDATE_GOLDEN")) {
      fs::create_directories(golden.parent_path());
      fs::copy_file(shown, golden, fs::copy_options::overwrite_existing);
      return;
    }
    const auto expected = tw::gdi::LoadImageFile(golden.string());
    const auto actual = tw::gdi::LoadImageFile(shown.string());
    ASSERT_TRUE(expected && actual) << golden;
    EXPECT_TRUE(expected->image == actual->image) << name << " looks different from " << golden << "; see " << shown;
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
};

}  // namespace suitetest
