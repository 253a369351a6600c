// The splash window as a program shows it: one at a time, with the program's
// own line of text over its picture, gone when hidden.
#include <gtest/gtest.h>

#include <QImage>

#include "castview/hub/splash/CastviewSplashScreen.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/TestDriver.h"
#include "platform/screen/ScreenRenderer.h"
#include "platform/testing/Sandbox.h"

namespace {

using CV2004::CCastviewSplashScreen;

class SplashScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    CV2004::SplashScreenValues values;
    values.programName = "Reckona III";
    values.version = "3.0";
    values.year = 2013;
    values.dialogTemplate = 129;
    values.bitmap = 132;
    CCastviewSplashScreen::SetProgramValues(values);
  }
  void TearDown() override {
    CCastviewSplashScreen::HideSplashScreen();
    tw::mfc::DestroyThreadWindows();
  }
  tw::mfc::TestDriver driver;
};

TEST_F(SplashScreen, ShowsOneWindowWithTheProgramsLineUntilHidden) {
  CCastviewSplashScreen::DisplaySplashScreen();
  CCastviewSplashScreen* first = CCastviewSplashScreen::Current();
  ASSERT_NE(first, nullptr);
  const HWND firstWindow = first->m_hWnd;
  EXPECT_TRUE(IsWindowVisible(firstWindow));
  EXPECT_EQ(GetParent(firstWindow), nullptr);
  EXPECT_STREQ(first->GetText().GetString(), "Reckona III Version 3.0 - Copyright (c) 2013 Tarnwell");

  // A second display replaces the first window.
  CCastviewSplashScreen::DisplaySplashScreen();
  ASSERT_NE(CCastviewSplashScreen::Current(), nullptr);
  EXPECT_FALSE(IsWindow(firstWindow));
  const HWND second = CCastviewSplashScreen::Current()->m_hWnd;

  // The picture fills the window and the text stands at its top.
  const std::string png = (tw::testing::SandboxDir() / "splash.png").string();
  ASSERT_TRUE(tw::screen::RenderWindowToPng(second, png));
  auto picture = tw::gdi::LoadImageFile(png);
  ASSERT_TRUE(picture);
  RECT client{};
  GetClientRect(second, &client);
  EXPECT_EQ(picture->image.width(), client.right);
  int darkInTextBand = 0;
  for (int y = 12; y < 30; ++y)
    for (int x = client.right / 4; x < client.right * 3 / 4; ++x)
      darkInTextBand += qGray(picture->image.pixel(x, y)) < 80;
  EXPECT_GT(darkInTextBand, 50) << "the line of text is drawn near the top; see " << png;

  CCastviewSplashScreen::HideSplashScreen();
  EXPECT_EQ(CCastviewSplashScreen::Current(), nullptr);
  EXPECT_FALSE(IsWindow(second));
  CCastviewSplashScreen::HideSplashScreen();  // nothing up: nothing happens
}

}  // namespace
