// The classic terminal's windows, rendered as the screen shows them and
// checked for text that does not fit and controls that cover each other.
#include <gtest/gtest.h>

#include <map>

#include "classic/portalk/common/About.h"
#include "classic/portalk/common/InputBox.h"
#include "classic/portalk/common/Splash.h"
#include "classic/portalk/common/frmFileExists.h"
#include "classic/portalk/common/frmHeader.h"
#include "classic/portalk/common/frmHeaderPrompt.h"
#include "classic/portalk/common/frmUploadInfo.h"
#include "classic/portalk/common/frmProgress.h"
#include "classic/portalk/config/frmConfig.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/main/frmConvert.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/main/PortalkResources.h"
#include "classic/portalk/main/frmPortalkSetup.h"
#include "platform/os/Clock.h"
#include "platform/os/KnownFolders.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "tests/LayoutFixture.h"

namespace suitetest {

// The windows come up one after another over a single main frame. Modal ones have their handler
// registered before DoModal or Ask, because those calls return only once the handler has closed
// the dialog; modeless ones are shown, checked directly and then hidden or destroyed.
TEST_F(Layout, PortalksMainWindowSetupSplashAboutInputBoxSmallWindowsAndConversionDialog) {
  tw::os::ManualClock clock;
  tw::serial::CPseudoTerminal line;
  // Port 0 is pointed at the pseudo terminal's slave end before Load, so the frame can open a port
  // without hardware. The mapping outlives the frame, so the test clears it again at the end.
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
  // Show returns at once, so the splash is checked through its own handle and has to be destroyed
  // here; no handler could close it.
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
  // The labels are filled with wide values, a nine-digit byte count and "12345, 100.0%", because a
  // text that is too long for its label is one of the faults Check reports.
  progress.SetWindowText("TWL69plus Upload progress");
  progress.SetLabel(classic::frmProgress::lblConnect, "Uploading data ...");
  progress.SetLabel(classic::frmProgress::lblBytes, "123456789");
  progress.SetLabel(classic::frmProgress::lblPercentDone, "12345, 100.0%");
  progress.Show();
  Check(progress.m_hWnd, "Portalk progress window");
  progress.Hide();
  const std::string path = "/home/someone/cruise 2013/station 042/cast042.hex";
  classic::frmFileExists exists(path, "New Name", nullptr, frame);
  // The caption holds the whole path, so the handler is registered under the same string that was
  // given to the constructor.
  CheckNext(path + " already exists", "Portalk file exists", IDCANCEL);
  exists.Ask();

  // The upload's range dialog in its three styles, the header form and its editor.
  for (const auto& [style, name] :
       std::vector<std::pair<classic::frmUploadInfo::EStyle, std::string>>{
           {classic::frmUploadInfo::EStyle::kScanRange, "Portalk upload range (scans)"},
           {classic::frmUploadInfo::EStyle::kCastRange, "Portalk upload range (casts)"},
           {classic::frmUploadInfo::EStyle::kOneCast, "Portalk upload range (one cast)"}}) {
    // All three styles open under the caption "Upload Parameters". The explicit name keeps their
    // pictures and their entries in checked apart.
    classic::frmUploadInfo info(style, frame);
    CheckNext("Upload Parameters", name, IDCANCEL);
    info.Ask();
  }
  // Three of the twelve prompts are blank, so both header dialogs are laid out with empty prompts
  // among filled ones.
  const std::array<std::string, 12> prompts = {"Ship:", "Station:", "Cruise:", "Latitude:", "Longitude:",
                                               "Operator:", "Water depth (m):", "Weather:", "", "", "", "Remarks:"};
  classic::frmHeader header(prompts, frame);
  CheckNext("Enter Header Information", "Portalk header form", IDCANCEL);
  header.Ask();
  classic::frmHeaderPrompt editor(prompts, frame);
  CheckNext("Edit Header Prompts", "Portalk header prompts", IDCANCEL);
  editor.Ask();

  // The conversion dialog of a TWL 81 (its deployment pressure shown) and of another type.
  portalk::frmConvert convert(*frame, frame);
  driver.OnDialog("Convert - Input and Output files", [this](HWND d) {
    // The input name and the pressure-or-depth choice are set before Check, so the faults are
    // looked for in the dialog as it stands after those entries.
    EXPECT_TRUE(driver.SetText(d, portalk::frmConvert::txtInput, "/home/someone/cruise 2013/cast042.asc"));
    EXPECT_TRUE(driver.Click(d, portalk::frmConvert::chkPressOrDepth));
    Check(d, "Portalk conversion dialog");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  convert.DoModal();
  frame->DestroyWindow();
  tw::serial::ClearPortDevice(0);
}

}  // namespace suitetest

namespace suitetest {

// The configuration dialog's three tabs for each of the 22 types as its
// Configure entry shows it, with pictures kept of three types' first tab.
TEST_F(Layout, PortalksConfigurationDialogForEachType) {
  tw::os::ManualClock clock;
  tw::serial::CPseudoTerminal line;
  tw::serial::SetPortDevice(0, line.SlaveName());
  std::filesystem::create_directories(tw::os::WindowsFolder());
  auto* frame = new portalk::frmMDI;
  ASSERT_TRUE(frame->Load({}));
  const std::map<std::string, std::string> kept = {
      {"TWL69plus", "portalk_config_twl69plus"}, {"TWL83IM", "portalk_config_twl83im"},
      {"TWL64Modem", "portalk_config_twl64modem"}};
  for (const portalk::SInstrumentType& type : portalk::InstrumentTypes()) {
    driver.OnDialog("", [&](HWND d) {
      // The picture is taken before any tab is selected, because the loop below leaves the dialog
      // on its last tab. Types without an entry in kept are checked for faults only.
      if (kept.count(type.typeName)) Golden(d, kept.at(type.typeName));
      const HWND tabs = TestDriver::Control(d, portalk::frmConfig::tbsOptions);
      for (int tab = 0; tab < 3; ++tab) {
        ASSERT_TRUE(driver.SelectTab(tabs, tab));
        Check(d, "Portalk configuration " + type.typeName + " tab " + std::to_string(tab));
      }
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    // The command is found by type.number, not by the position in the loop: a type numbered 5 is
    // opened by IDM_CONFIGURE_FIRST + 5. The handler above captures the loop's type by reference,
    // which works because ChooseCommand runs it within the same pass.
    ASSERT_TRUE(driver.ChooseCommand(frame->m_hWnd, portalk::IDM_CONFIGURE_FIRST + static_cast<UINT>(type.number)));
  }
  frame->DestroyWindow();
  tw::serial::ClearPortDevice(0);
}

}  // namespace suitetest
