// The classic terminal's windows, rendered as the screen shows them and
// checked for text that does not fit and controls that cover each other.
#include <gtest/gtest.h>

#include "classic/portalk/common/About.h"
#include "classic/portalk/common/InputBox.h"
#include "classic/portalk/common/Splash.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/main/frmPortalkSetup.h"
#include "platform/os/Clock.h"
#include "platform/os/KnownFolders.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "tests/LayoutFixture.h"

namespace suitetest {

TEST_F(Layout, PortalksMainWindowFirstRunSetupSplashAboutBoxAndInputBox) {
  tw::os::ManualClock clock;
  tw::serial::CPseudoTerminal line;
  tw::serial::SetPortDevice(0, line.SlaveName());
  std::filesystem::create_directories(tw::os::WindowsFolder());
  auto* frame = new portalk::frmMDI;
  ASSERT_TRUE(frame->Load({}));
  frame->MoveWindow(0, 0, 900, 600);
  Check(frame->m_hWnd, "Portalk main window");

  portalk::frmPortalkSetup setup(frame);
  CheckNext("Portalk Setup", "Portalk first-run setup", IDOK);
  setup.DoModal();

  classic::frmSplash splash({portalk::kPortalkVersion, "Portalk",
                             {"Communications program for the:", portalk::kModelLines[0], portalk::kModelLines[1]}});
  ASSERT_TRUE(splash.Show(frame));
  Check(splash.m_hWnd, "Portalk splash");
  splash.DestroyWindow();

  classic::frmAbout about({portalk::kPortalkVersion,
                           "Portalk",
                           {"This Win32 application supports terminal", "communication with the following Tarnwell data ",
                            "logging instruments", portalk::kModelLines[0], portalk::kModelLines[1]},
                           true},
                          frame);
  CheckNext("About Portalk", "", IDOK);
  about.DoModal();

  classic::CInputBox input("Enter Inductive Modem ID", "Portalk", "", frame);
  CheckNext("Portalk", "Portalk input box", IDCANCEL);
  input.DoModal();
  frame->DestroyWindow();
  tw::serial::ClearPortDevice(0);
}

}  // namespace suitetest
