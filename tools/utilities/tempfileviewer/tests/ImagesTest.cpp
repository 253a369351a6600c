// The viewer as a person sees it, rendered offscreen and compared with the
// picture kept in golden/ (checked by eye once). After a change of the window
// layer's drawing, write it anew, look at it and commit it:
//   TW_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen ctest --test-dir build -R ViewerImages
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/TestDriver.h"
#include "platform/screen/LayoutCheck.h"
#include "platform/testing/GoldenImage.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/tempfileviewer/TWLTempFileViewer.h"

namespace {

TEST(ViewerImages, TheReportInItsWindow) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  std::string report;
  for (int i = 1; i <= 12; ++i) report += "depth [salt water, m] = " + std::to_string(i * 100) + ".000\r\n";
  const auto path = tw::testing::WriteFile(tw::testing::SandboxDir() / "RKC0001.tmp", report);
  {
    CTWLTempFileViewerApp app;
    app.m_arguments = {"/Path=" + path.string(), "/WindowTitle=Reckona II Results"};
    ASSERT_TRUE(app.InitInstance());
    tw::mfc::TestDriver::PumpPending();
    tw::testing::ExpectWindowLooksAsKept(app.MainFrame()->m_hWnd,
                                         std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden", "viewer");
    for (const std::string& fault : tw::screen::FindLayoutFaults(app.MainFrame()->m_hWnd)) ADD_FAILURE() << fault;
    ::DestroyWindow(app.MainFrame()->m_hWnd);
    tw::mfc::TestDriver::PumpPending();
  }
  tw::mfc::DestroyThreadWindows();
}

}  // namespace
