#pragma once
// Running Chartix's property sheet in tests: the setup's folders in the
// sandbox, at most one input file, and the setup handed to the module as its
// program setup file when the sheet runs.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/tests/CnvFixtures.h"
#include "processing/chartix/tests/SheetFixtures.h"

namespace chartixtest {

// The input and output folders are the sandbox; `cast`, when given, is written
// there as the one input file.
inline void SetupInSandbox(CChartixPsu& s, const std::optional<SCnv>& cast) {
  s.m_InputDir = tw::testing::SandboxDir().string();
  s.m_OutputDir = tw::testing::SandboxDir().string();
  if (cast) {
    cast->Write("cast.cnv");
    s.m_InputFileArray = {"cast.cnv"};
  }
}

// Chartix's sheet from the setup as it stands, written as the program setup
// file; `script` answers the sheet.
inline void RunSheet(CChartix& chartix, tw::mfc::TestDriver& driver, const std::function<void(HWND sheet)>& script) {
  const std::string path = (tw::testing::SandboxDir() / "plot.psa").string();
  ASSERT_EQ(chartix.WritePsaFileXML(path), 1);
  ASSERT_EQ(chartix.GetInterface()->SetProgramSetupFile(path.c_str(), 1), 1);
  driver.OnDialog("Chartix", script);
  chartix.GetInterface()->Run(0, 0, 0);
}

// The same with `script` on the page of tab `tab`, the sheet cancelled afterwards.
inline void RunSheetOnTab(CChartix& chartix, tw::mfc::TestDriver& driver, int tab,
                          const std::function<void(HWND sheet, HWND page)>& script) {
  RunSheet(chartix, driver, [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, tab));
    HWND page = ActivePage(sheet);
    ASSERT_NE(page, nullptr);
    script(sheet, page);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
}

}  // namespace chartixtest
