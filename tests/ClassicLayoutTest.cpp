// The classic terminal's windows, rendered as the screen shows them and
// checked for text that does not fit and controls that cover each other.
#include <gtest/gtest.h>

#include "classic/portalk/common/About.h"
#include "classic/portalk/common/InputBox.h"
#include "classic/portalk/common/Splash.h"
#include "classic/portalk/common/frmFileExists.h"
#include "classic/portalk/common/frmProgress.h"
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

  // The progress window as an upload shows it, and the file-exists window.
  classic::frmProgress& progress = frame->Progress();
  progress.SetWindowText("TWL69plus Upload progress");
  progress.SetLabel(classic::frmProgress::lblConnect, "Uploading data ...");
  progress.SetLabel(classic::frmProgress::lblBytes, "123456789");
  progress.SetLabel(classic::frmProgress::lblPercentDone, "12345, 100.0%");
  progress.Show();
  Check(progress.m_hWnd, "Portalk progress window");
  progress.Hide();
  const std::string path = "/home/someone/cruise 2013/station 042/cast042.hex";
  classic::frmFileExists exists(path, "New Name", nullptr, frame);
  CheckNext(path + " already exists", "Portalk file exists", IDCANCEL);
  exists.Ask();
  frame->DestroyWindow();
  tw::serial::ClearPortDevice(0);
}

}  // namespace suitetest
