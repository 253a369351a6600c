// PortalkAF's windows, rendered as the screen shows them and checked for text
// that does not fit and controls that cover each other: the main window with
// its terminal window, the first-run setup and the about box, each also kept
// as a picture; the configuration dialog's pages for each of the eleven
// pairs, the closure page of the module with a TWL 69 kept as a picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include "classic/portalk/common/About.h"
#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/Pairs.h"
#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/main/frmPortalkSetup.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "tests/LayoutFixture.h"

namespace suitetest {

TEST_F(Layout, PortalkAFsMainWindowTerminalSetupAndAboutBox) {
  tw::os::ManualClock clock;
  tw::serial::CPseudoTerminal line;
  tw::serial::SetPortDevice(0, line.SlaveName());
  std::filesystem::create_directories(tw::os::WindowsFolder());
  // The first run: the setup comes before the main window.
  portalkaf::frmMDI* frame = new portalkaf::frmMDI;
  driver.OnDialog("PortalkAF Setup", [this](HWND setup) {
    Check(setup, "PortalkAF first-run setup");
    Golden(setup, "portalkaf_setup");
    EXPECT_TRUE(driver.Click(setup, IDOK));
  });
  ASSERT_TRUE(frame->Load());
  frame->MoveWindow(0, 0, 900, 600);
  const std::string status =
      "\r\nA>ds\r\nTWL 52817 AFM V 2.1  SERIAL NO. 0412  04 Mar 2024  14:07:59\r\nbottles = 24\r\nA>";
  ASSERT_EQ(::write(line.Master(), status.data(), status.size()), static_cast<ssize_t>(status.size()));
  frame->wait(50);
  Check(frame->m_hWnd, "PortalkAF main window");
  Golden(frame->m_hWnd, "portalkaf_main_window");
  Check(frame->Terminal()->m_hWnd, "PortalkAF terminal window");
  CheckNext("About PortalkAF", "", IDOK);
  frame->mnuHelpAbout_Click();
  EXPECT_TRUE(checked.count("About PortalkAF"));
  classic::frmAbout about({portalkaf::kPortalkAFVersion,
                           "PortalkAF",
                           {"This Win32 application supports terminal communication",
                            "with the auto-fire module and the TWL 96 water sampler,",
                            "with or without a CTD, and with the TWL 67plus V2"},
                           true},
                          frame);
  driver.OnDialog("About PortalkAF", [this](HWND box) {
    Golden(box, "portalkaf_about");
    EXPECT_TRUE(driver.Click(box, IDOK));
  });
  about.DoModal();
  frame->DestroyWindow();
  tw::serial::ClearPortDevice(0);
}

TEST_F(Layout, PortalkAFsConfigurationDialogForEachPair) {
  tw::os::ManualClock clock;
  tw::serial::CPseudoTerminal line;
  tw::serial::SetPortDevice(0, line.SlaveName());
  std::filesystem::create_directories(tw::os::WindowsFolder());
  portalkaf::frmMDI* frame = new portalkaf::frmMDI;
  driver.OnDialog("PortalkAF Setup", [this](HWND setup) { EXPECT_TRUE(driver.Click(setup, IDOK)); });
  ASSERT_TRUE(frame->Load());
  using portalkaf::frmConfig;
  for (int index = 0; index < portalkaf::kPairCount; ++index) {
    const std::string pair = portalkaf::InstrumentPairs()[static_cast<std::size_t>(index)].configureCaption;
    driver.OnDialog("", [&](HWND d) {
      auto& dialog = static_cast<frmConfig&>(frame->ConfigForm());
      const HWND tabs = TestDriver::Control(d, frmConfig::tbsOptions);
      for (int page = 0; page < frmConfig::kPages; ++page) {
        if (!dialog.PageAvailable(page)) continue;
        ASSERT_TRUE(driver.SelectTab(tabs, page));
        Check(d, "PortalkAF configuration " + pair + " " + dialog.PageCaption(page));
        if (index == 1 && page == 2) Golden(d, "portalkaf_config_closure");
      }
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    ASSERT_TRUE(driver.ChooseCommand(frame->m_hWnd, portalkaf::IDM_TWLCONF_FIRST + static_cast<UINT>(index)));
  }
  // The pages each pair can open: three of the logger, four of a CTD with the module, two without.
  EXPECT_EQ(checked.size(), 39u);
  frame->DestroyWindow();
  tw::serial::ClearPortDevice(0);
}

}  // namespace suitetest
