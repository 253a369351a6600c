// Both pages of the calculator as a person sees them, rendered offscreen and
// compared with the pictures kept in golden/ (checked by eye once). After a
// change of the window layer's drawing, write them anew, look at them and
// commit them:
//   TW_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen ctest --test-dir build -R ReckonaImages
#include "castview/hub/splash/CastviewSplashScreen.h"
#include "platform/screen/LayoutCheck.h"
#include "platform/testing/GoldenImage.h"
#include "tools/seawater/reckonaii/tests/ReckonaTestSupport.h"

namespace reckona_test {
namespace {

// As kept, and with nothing a person would see wrong (text that does not
// fit, controls outside their window or over each other).
void ExpectLooksAsKept(HWND window, const std::string& name) {
  tw::testing::ExpectWindowLooksAsKept(window, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden", name);
  for (const std::string& fault : tw::screen::FindLayoutFaults(window)) ADD_FAILURE() << name << ": " << fault;
}

TEST_F(ReckonaTest, ReckonaImagesOfBothPagesAndTheSplashScreen) {
  Run([&](HWND sheet) {
    TypeAndTab(sheet, IDC_SALINITY, "40");
    ExpectLooksAsKept(sheet, "eos80");
    ASSERT_TRUE(ShowPage(sheet, 1));
    ExpectLooksAsKept(sheet, "teos10");
    CV2004::CCastviewSplashScreen::DisplaySplashScreen();
    ASSERT_NE(CV2004::CCastviewSplashScreen::Current(), nullptr);
    ExpectLooksAsKept(CV2004::CCastviewSplashScreen::Current()->m_hWnd, "splash");
    CV2004::CCastviewSplashScreen::HideSplashScreen();
    driver.OnDialog("About Reckona III", [&](HWND about) {
      ExpectLooksAsKept(about, "about");
      driver.Click(about, IDOK);
    });
    ::SendMessage(sheet, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
  });
}

}  // namespace
}  // namespace reckona_test
