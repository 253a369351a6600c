// PortalkAF2 as a program: start-up with the first-run dialog and the
// default setup file, the menu bar, the title and the status bar, the tool
// bar at its stored position, the close question, the setup manager's
// files, and the terminal against the simulated auto-fire module.
#include <cstring>
#include <set>
#include <sstream>

#include "platform/help/HtmlHelp.h"
#include "platform/mfc/FileDialogSession.h"
#include "platform/mfc/Input.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/PortalkAF_Splash.h"
#include "terminals/autofire/ProgramState.h"
#include "terminals/autofire/SetupIniNotFound.h"
#include "terminals/autofire/SettingsImportExport.h"
#include "terminals/autofire/tests/OldSettingsLines.h"
#include "terminals/autofire/tests/ProgramHarness.h"

namespace autofire_test {
namespace {

using namespace ptaf;

// Walks the menu depth first and writes one line per item, two spaces deeper for each level of
// submenu. A popup gives its label alone, followed by its own items; a command gives its label and
// its id, so Status in its menu becomes "  &Status 1014". The result is compared whole with
// ExpectedMenu, so a change of order, label, id or separator shows up as a difference.
std::string MenuText(HMENU menu, int depth = 0) {
  std::string text;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // Zeroed on each pass, so an item without a string leaves an empty label and not the text of
    // the item before it. The separator test below depends on that.
    char label[300] = {};
    GetMenuString(menu, static_cast<UINT>(i), label, sizeof label, MF_BYPOSITION);
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    // Popups are taken first because GetMenuItemID has no command id to give for an item that
    // opens a submenu; it returns (UINT)-1, which would otherwise be printed as a number.
    if (HMENU sub = GetSubMenu(menu, i)) {
      text += indent + label + "\n" + MenuText(sub, depth + 1);
    } else if (GetMenuItemID(menu, i) == 0 && !label[0]) {
      // A separator is known by id 0 and an empty label together; it is written as a dash at the
      // depth of its neighbours.
      text += indent + "-\n";
    } else {
      text += indent + label + " " + std::to_string(GetMenuItemID(menu, i)) + "\n";
    }
  }
  return text;
}

// The menu bar as the program shows it; the Configure menu's types from
// the configuration table (hidden rows in the internal test mode only).
std::string ExpectedMenu(bool internalTest, const std::string& recent = "") {
  // The configuration types sit between two fixed entries and two separators. Their names and
  // command ids come from the same table the program uses, so a new row needs no edit here, while
  // the fixed labels and ids below are spelled out and must be changed along with the menu.
  std::string configure = "  &Current Configuration... 32852\n  -\n";
  for (int row = 0; row < kConfigurationTypeCount; ++row) {
    const SConfigurationType& t = ConfigurationTypes()[row];
    if (!t.hidden || internalTest) configure += std::string("  ") + t.name + "... " + std::to_string(t.menuCommand) + "\n";
  }
  configure += "  -\n  &Header Form... 32815\n";
  // Two parts depend on the arguments: the Recent Setup Files popup appears when a path is given,
  // with room for one file under id 32842, and the Notepad and script entries appear in the
  // internal test mode. An empty recent path leaves out the popup together with its separator.
  return "&File\n"
         "  &Open Setup File... 32816\n"
         "  Open old configuration file (.ini) from PortalkAF < 2.0... 32858\n"
         "  &Save Setup File 32824\n"
         "  Save Setup File &As... 32818\n"
         "  -\n"
         "  E&xit 32793\n" +
         (recent.empty() ? std::string() : "  -\n  Recent Setup Files\n    &1 " + recent + " 32842\n") +
         "Confi&gure\n" +
         configure +
         "Co&mmunications\n"
         "  Connect &AFM 32834\n  Connect &Sipper 32835\n  Connect &Holdfast 32836\n  Connect &CTD 32837\n"
         "  &View CTD 1168\n  -\n"
         "  Cycle through &baud rates when connecting 32832\n  Connect at selected baud rate &only 32833\n  -\n"
         "  Cycle through data bits and &parity when connecting 32838\n"
         "  Connect at selected data bits and parity o&nly 32839\n  -\n"
         "  &Disconnect 32840\n  -\n"
         "  Cap&ture 32841\n  Stop &instrument response 1021\n  Cancel PortalkA&F current operation. 1133\n"
         "S&etup\n"
         "  Set instrument &time... 32855\n  Set instrument &baud rate... 32856\n  &Initialize logging... 1017\n"
         "&Status\n"
         "  &Status 1014\n  &Headers 1015\n  &Closure Parameters 1016\n"
         "&Program 1018\n&Arm 1019\n&Upload 1003\n"
         "&Options\n"
         "  Tool bar at &top 32791\n  Tool bar at &left 32792\n"
         "&Tools\n"
         "  &Error log... 32829\n  &Recently uploaded files... 32857\n  &Diagnostics tests... 1020\n" +
         std::string(internalTest ? "  -\n  Display PortalkAF_V2.ini in Notepad 32853\n  -\n  &Send script... 32854\n" : "") +
         "&Help\n"
         "  &Topics... 32802\n  -\n  &About PortalkAF... 57664\n";
}

class Startup : public ProgramTest {};

TEST_F(Startup, TheFirstRunWritesTheDefaultSetupFileAndTheNextStartOpensIt) {
  // Called before the start because it writes the log path and level 3 into the ini file, and the
  // start-up line looked for below is logged while StartProgram runs.
  KeepLog();
  AnswerFirstRun();
  StartProgram();
  const std::string path = (ProgramFolder() / "AFM_with_TWL_69plusV2.psa").string();
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(CProgramSetupManager::CurrentSettings()->m_ConfigurationType, kAFM69plusV2);
  EXPECT_EQ(CProgramSetupManager::SerialPort(), 0);
  EXPECT_FALSE(CProgramSetupManager::Modified());
  EXPECT_EQ(Key("Current Program Settings", "Setup Path"), path);
  EXPECT_EQ(Key("AFM with TWL 69plusV2", "Setup Path"), path);
  // Ports are stored counted from zero, so "0" stands for COM 1. The section bears the name of the
  // configuration type, which lets each type keep its own port and setup path.
  EXPECT_EQ(Key("AFM with TWL 69plusV2", "port"), "0");
  EXPECT_EQ(Title(), "PortalkAF2 version 2.1.4 - " + path);
  bool told = false;
  // Searches the boxes shown so far instead of taking the last one, so the check does not depend
  // on where in the start-up this message came.
  for (const auto& box : driver.Boxes()) told = told || box.text == "A default setup path has been created at\n'" + path + "'.";
  EXPECT_TRUE(told);
  EXPECT_NE(Log().find("PortalkAF2 is starting up - version 2.1.4, build date "), std::string::npos);
  EXPECT_NE(Log().find(" NOTE: PLEASE INCLUDE A CAPTURE (.CAP) FILE if you send this log to Tarnwell."), std::string::npos);
  // Read while the program still runs, to be compared after the second session: opening and
  // closing without an edit must leave the file the same byte for byte.
  const std::string written = tw::testing::ReadFile(path);
  ASSERT_TRUE(Close(IDNO));
  EXPECT_NE(Log().find("PortalkAF2 is shutting down."), std::string::npos);

  // The second start asks nothing and opens the same file.
  const std::size_t dialogs = driver.Dialogs().size();
  // No answer is registered for this start. The count of dialogs taken just before shows that the
  // setup path stored by the first session was enough to skip the first-run dialog.
  StartProgram();
  EXPECT_EQ(driver.Dialogs().size(), dialogs) << "no first-run dialog";
  EXPECT_EQ(CProgramSetupManager::CurrentSettings()->m_SetupFilePath, path);
  EXPECT_EQ(Title(), "PortalkAF2 version 2.1.4 - " + path);
  ASSERT_TRUE(Close(IDNO));
  EXPECT_EQ(tw::testing::ReadFile(path), written) << "nothing changed, nothing written";
}

TEST_F(Startup, TheFirstRunDialogOffersThePortsFoundAndTakesItsChoiceHoweverItCloses) {
  // No port: COM 1 alone; every type but the hidden one, each with its own type.
  PortTable().present.fill(false);
  CSetupIniNotFound dialog;
  std::vector<std::string> ports, types;
  // The handler runs while DoModal is still inside the dialog, so the lists are copied out to the
  // test's variables here; the controls are gone once it returns. It picks another type and then
  // sends IDCANCEL, and the choice must be taken all the same.
  driver.OnDialog("PortalkAF2 Setup", [&](HWND d) {
    ports = TestDriver::Items(d, CSetupIniNotFound::IDC_PORT);
    types = TestDriver::Items(d, CSetupIniNotFound::IDC_CONFIGURATION);
    EXPECT_EQ(TestDriver::Text(d, CSetupIniNotFound::IDC_CONFIGURATION), "AFM with TWL 69plusV2");
    EXPECT_TRUE(driver.SelectCombo(d, CSetupIniNotFound::IDC_CONFIGURATION, "TWL 96 Sipper with No CTD"));
    ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK) << "it cannot be cancelled";
  EXPECT_EQ(ports, std::vector<std::string>{"COM 1"});
  // One less than the table's count, for the one hidden row. The hidden type must not be offered
  // on a first run.
  EXPECT_EQ(types.size(), static_cast<std::size_t>(kConfigurationTypeCount - 1));
  EXPECT_EQ(dialog.m_nConfigurationType, kSipperNoCTD);
  EXPECT_EQ(dialog.m_nPort, 0);
  // Ports 3 and 7 present, "port" 6 stored: COM 7 is shown and taken.
  PortTable().present[2] = PortTable().present[6] = true;
  // The stored port, like the index into the table of ports present, counts from zero: 6 is
  // present[6] and is shown as COM 7. Port 3 is present as well, so taking the first port in the
  // list would give 2 and fail.
  WriteKey("Serial Port Settings", "port", "6");
  CSetupIniNotFound second;
  // The dialog looks up the stored port in the file named here, so the path has to be set before
  // DoModal. The first dialog was given no file.
  second.m_strIniFile = IniFile();
  driver.OnDialog("PortalkAF2 Setup", [&](HWND d) {
    ports = TestDriver::Items(d, CSetupIniNotFound::IDC_PORT);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  second.DoModal();
  EXPECT_EQ(ports, (std::vector<std::string>{"COM 3", "COM 7"}));
  EXPECT_EQ(second.m_nPort, 6);
  EXPECT_EQ(second.m_nConfigurationType, kAFM69plusV2) << "the type shown at first";
}

TEST_F(Startup, DefaultSetupFilesCountUpPastTheFilesThatExist) {
  // The program is not started in this test, so the folder that start-up would otherwise use is
  // made by hand.
  fs::create_directories(ProgramFolder());
  const std::string base = (ProgramFolder() / "AFM_with_TWL_69").string();
  // The name is the type's name with its spaces turned into underscores. While a file of that name
  // exists a number is added: first no suffix, then _1, then _2 once both earlier files are there.
  // An existing setup file is thus not overwritten by a new default.
  EXPECT_EQ(CProgramSetupManager::MakeDefaultSetupPath(kAFM69), base + ".psa");
  tw::testing::WriteFile(base + ".psa", "x");
  EXPECT_EQ(CProgramSetupManager::MakeDefaultSetupPath(kAFM69), base + "_1.psa");
  tw::testing::WriteFile(base + "_1.psa", "x");
  EXPECT_EQ(CProgramSetupManager::MakeDefaultSetupPath(kAFM69), base + "_2.psa");
  EXPECT_EQ(CProgramSetupManager::MakeDefaultSetupPath(kSipperNoCTD),
            (ProgramFolder() / "TWL_96_Sipper_with_No_CTD.psa").string());
}

TEST_F(Startup, TheCommandLineKnowsTheInternalTestWordInAnyCase) {
  struct SCase {
    const char* word;
    int on;
  };
  // The word needs a leading slash or dash, ignores case and may have more text after it.
  // "/TWLInternalTes" is one letter short and the bare word has no switch character, so both leave
  // the mode off.
  for (const SCase& c : {SCase{"/twlinternaltestXYZ", 1}, SCase{"-TWLINTERNALTEST", 1}, SCase{"/TWLInternalTes", 0},
                         SCase{"twlinternaltest", 0}, SCase{"/other", 0}}) {
    SCOPED_TRACE(c.word);
    CPortalkAFApp parsed;
    parsed.m_arguments = {c.word};
    parsed.ParseCommandLine(parsed.GetCommandLine());
    EXPECT_EQ(parsed.GetCommandLine().m_bInternalTestMode, c.on);
  }
}

TEST_F(Startup, TheMenuBarIsThePartsListAlsoInTheInternalTestMode) {
  AnswerFirstRun();
  StartProgram();
  // The list was empty at start-up: no recent files, also after a file was saved.
  EXPECT_EQ(MenuText(::GetMenu(Frame()->GetSafeHwnd())), ExpectedMenu(false));
  ASSERT_TRUE(Close(IDNO));
  // This start differs from the first in two ways at once: the word on the command line adds the
  // hidden types and the internal entries, and the setup file saved by the first session now
  // appears as recent file 1.
  StartProgram({"/twlinternaltestXYZ"});
  EXPECT_TRUE(IsInternalTestMode());
  EXPECT_EQ(MenuText(::GetMenu(Frame()->GetSafeHwnd())), ExpectedMenu(true, CProgramSetupManager::SetupPath()));
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(Startup, TheStatusPanesAreWeightedAndTheToolBarKeepsItsPlace) {
  int edges[CMainFrame::kStatusPanes];
  // The function gives right edges, not widths. For 1800 the panes are 300, 500, 200, 250, 250 and
  // 300 wide, and the last edge meets the full width.
  CMainFrame::StatusPaneEdges(1800, edges);
  EXPECT_EQ(std::vector<int>(edges, edges + 6), (std::vector<int>{300, 800, 1000, 1250, 1500, 1800}));
  struct SCase {
    const char* stored;
    int position;
  };
  // Registered once, ahead of the loop, because the first pass alone meets the first-run dialog;
  // the later passes find the setup file that pass left behind.
  AnswerFirstRun();
  // Stored positions 0, 1 and 4 are taken as they are, while 7 is out of range and falls back to
  // 0. The key is written before StartProgram, since the frame reads it when it starts.
  for (const SCase& c : {SCase{"0", 0}, SCase{"1", 1}, SCase{"4", 4}, SCase{"7", 0}}) {
    SCOPED_TRACE(c.stored);
    WriteKey("Tool Bar Settings", "position", c.stored);
    StartProgram();
    CMainFrame* frame = Frame();
    EXPECT_EQ(frame->ToolBarPosition(), c.position);
    // The terminal's pane ends where the status bar begins, from the start on.
    const auto paneAboveStatusBar = [frame] {
      // Both rectangles are in screen coordinates and can be compared directly. The height is
      // checked first because a status bar of no height could satisfy the second test without
      // being laid out.
      CRect pane, status;
      frame->GetController()->GetWindowRect(&pane);
      frame->StatusBar().GetWindowRect(&status);
      EXPECT_GT(status.Height(), 0);
      EXPECT_LE(pane.bottom, status.top);
    };
    paneAboveStatusBar();
    // A client 1800 wide: the panes' edges as the frame sets them.
    CRect window, client;
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    // MoveWindow takes the outer size, so the width of the frame's borders is added to make the
    // client area exactly 1800, the width for which the edges are known from the call above.
    frame->MoveWindow(0, 0, 1800 + window.Width() - client.Width(), 700, TRUE);
    TestDriver::PumpPending();
    int parts[6] = {};
    frame->StatusBar().GetStatusBarCtrl().GetParts(6, parts);
    EXPECT_EQ(std::vector<int>(parts, parts + 6), (std::vector<int>{300, 800, 1000, 1250, 1500, 1800}));
    CRect bar, controller;
    frame->ToolBar().GetWindowRect(&bar);
    frame->GetController()->GetWindowRect(&controller);
    // Converted to the frame's client coordinates, so that 0 means the frame's own edge whatever
    // place the window has on the screen.
    frame->ScreenToClient(&bar);
    frame->ScreenToClient(&controller);
    EXPECT_GT(controller.Width(), 0);
    paneAboveStatusBar();
    // Position 1 puts the bar at the left with the terminal beside it. Positions 0 and 4 both
    // leave the terminal below the bar and flush with the left edge.
    if (c.position == 1) {
      EXPECT_EQ(controller.left, bar.right);
      EXPECT_EQ(controller.top, 0);
    } else {
      EXPECT_EQ(controller.top, bar.bottom);
      EXPECT_EQ(controller.left, 0);
    }
    ASSERT_TRUE(Close(IDNO));
  }
  // The menu's choice moves it and is kept.
  StartProgram();
  // The last pass stored 7, so this session starts with the bar at 0 and the menu really has to
  // move it. The key is checked before the close, which shows that the choice is stored at once
  // and not on exit.
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Options|Tool bar at left"));
  EXPECT_EQ(Frame()->ToolBarPosition(), 1);
  EXPECT_EQ(Key("Tool Bar Settings", "position"), "1");
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(Startup, TheConnectionStatusNamesTheDevicesAndTheUploadMode) {
  AnswerFirstRun();
  StartProgram();
  CMainFrame* frame = Frame();
  // Create hands back an object the caller owns, hence the unique_ptr. These settings are made for
  // the test and passed to the frame directly, so the program's current settings stay as they are
  // and the close has no save question to ask.
  std::unique_ptr<CSettings> settings(CSettings::Create(kAFM69));
  settings->m_UploadOption = 2;
  // The second argument tells who is connected: 0 nobody, 1 the CTD, 2 the sampler. A device that
  // is not connected is named by its pane's text; for the connected one that text is emptied and a
  // highlighted label shows the name in its place. The upload mode in pane 4 goes with the CTD, so
  // option 2 reads "By cast range" for 1 alone.
  frame->UpdateConnectionStatus(settings.get(), 0);
  EXPECT_EQ(frame->GetStatusPaneText(0), "TWL 69");
  EXPECT_EQ(frame->GetStatusPaneText(1), "AFM");
  EXPECT_EQ(frame->GetStatusPaneText(4), "");
  EXPECT_FALSE(frame->CtdLabel().IsWindowVisible());
  frame->UpdateConnectionStatus(settings.get(), 1);
  EXPECT_EQ(frame->GetStatusPaneText(0), "");
  EXPECT_STREQ(frame->CtdLabel().GetText(), "TWL 69");
  EXPECT_TRUE(frame->CtdLabel().IsHighlighted());
  EXPECT_EQ(frame->GetStatusPaneText(4), "By cast range");
  frame->UpdateConnectionStatus(settings.get(), 2);
  EXPECT_EQ(frame->GetStatusPaneText(1), "");
  EXPECT_STREQ(frame->SamplerLabel().GetText(), "AFM");
  EXPECT_FALSE(frame->CtdLabel().IsWindowVisible());
  EXPECT_EQ(frame->GetStatusPaneText(4), "") << "the sampler connected has no upload mode";
  // No CTD: pane 0 empty; the types without an upload mode leave pane 4 empty.
  std::unique_ptr<CSettings> none(CSettings::Create(kAFMNoCTD));
  none->m_UploadOption = 1;
  frame->UpdateConnectionStatus(none.get(), 1);
  EXPECT_EQ(frame->GetStatusPaneText(4), "");
  frame->UpdateConnectionStatus(none.get(), 0);
  EXPECT_EQ(frame->GetStatusPaneText(0), "");
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(Startup, HelpAboutAndTheErrorLogGoWhereThePartSays) {
  AnswerFirstRun();
  StartProgram();
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Help|Topics..."));
  const auto requests = tw::help::Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_NE(requests.back().file.find("PortalkAFV2.chm"), std::string::npos);
  // Set inside the handler and checked after the menu command, so the test also fails when the
  // dialog does not open at all.
  bool about = false;
  driver.OnDialog("About PortalkAF2", [&](HWND d) {
    about = TestDriver::Text(d, TWBuildDlg::CAboutDlg::kVersion) == "Version 2.1.4";
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Help|About PortalkAF..."));
  EXPECT_TRUE(about);
  // The error log accepted unchanged writes nothing; a new level is kept.
  driver.OnDialog("*", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Tools|Error log..."));
  EXPECT_EQ(CProgramSetupManager::ErrorLogSettings().helpTopic, 1016);
  EXPECT_EQ(Key("Error Log", "level"), "2");
  ASSERT_TRUE(Close(IDNO));
}

class Closing : public ProgramTest {};

TEST_F(Closing, TheSaveQuestionDecidesAndABoxThatFailsKeepsTheProgramOpen) {
  AnswerFirstRun();
  StartProgram();
  const std::string path = CProgramSetupManager::SetupPath();
  const std::string before = tw::testing::ReadFile(path);
  // Changes the settings in memory alone. The title shows it by an asterisk where the dash stood,
  // and Close registers an answer for the save question because Modified is now true.
  CProgramSetupManager::SetCommunicationSettings(19200, 7, 'E');
  ASSERT_TRUE(CProgramSetupManager::Modified());
  EXPECT_EQ(Title(), "PortalkAF2 version 2.1.4 * " + path);
  // Cancel and the failed box come first, while the edit is still unsaved: after each one the
  // frame must still stand and the file must be as before. Yes then writes the file and lets the
  // frame go.
  EXPECT_FALSE(Close(IDCANCEL)) << "Cancel keeps it open";
  EXPECT_FALSE(Close(-1)) << "a box that could not be shown keeps it open";
  EXPECT_EQ(tw::testing::ReadFile(path), before);
  EXPECT_TRUE(Close(IDYES));
  std::unique_ptr<CSettings> saved = ReadSettingsFile(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->m_BaudRate, 19200);
  // No closes without saving.
  StartProgram();
  CProgramSetupManager::SetCommunicationSettings(4800, 7, 'E');
  EXPECT_TRUE(Close(IDNO));
  // The file still holds the 19200 saved by the first session; the 4800 set in the second was
  // dropped with the answer No.
  EXPECT_EQ(ReadSettingsFile(path)->m_BaudRate, 19200);
}

TEST_F(Closing, AFailedSaveAtTheCloseKeepsTheProgramOpen) {
  KeepLog();
  AnswerFirstRun();
  StartProgram();
  CProgramSetupManager::SetCommunicationSettings(19200, 7, 'E');
  // The setup file's folder taken away: the save fails.
  const std::string path = CProgramSetupManager::SetupPath();
  fs::remove_all(fs::path(path).parent_path());
  // A plain file now bears the folder's name, so the save cannot succeed by making the folder
  // again. The log lies elsewhere in the sandbox and can still be read afterwards.
  tw::testing::WriteFile(fs::path(path).parent_path().string(), "not a folder");
  EXPECT_FALSE(Close(IDYES));
  EXPECT_NE(Log().find("Failed to save settings to '" + path + "'."), std::string::npos);
  // Takes the blocking file away before the last close, which answers No so that nothing more
  // needs to be written.
  fs::remove(fs::path(path).parent_path());
  EXPECT_TRUE(Close(IDNO));
}

class SetupFiles : public ProgramTest {};

TEST_F(SetupFiles, OpenSaveAndSaveAsKeepTheModifiedMarkRight) {
  AnswerFirstRun();
  StartProgram();
  const std::string other = (tw::testing::SandboxDir() / "other.psa").string();
  // The answer is registered before the menu command because the file dialog runs inside that
  // command; ChooseMenu returns after the dialog has been dealt with.
  driver.AnswerFileDialog(other);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "File|Save Setup File As..."));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(CProgramSetupManager::SetupPath(), other);
  EXPECT_FALSE(CProgramSetupManager::Modified());
  EXPECT_EQ(Key("Current Program Settings", "Setup Path"), other);
  EXPECT_EQ(Frame()->Menu()->Recent().GetAt(0), other);
  CProgramSetupManager::SetCommunicationSettings(38400, 8, 'N');
  EXPECT_TRUE(CProgramSetupManager::Modified());
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "File|Save Setup File"));
  EXPECT_FALSE(CProgramSetupManager::Modified());
  EXPECT_EQ(ReadSettingsFile(other)->m_BaudRate, 38400);
  // 32824 is the id of Save Setup File. The command goes through the frame's own update routing,
  // so this checks the state a user would see in the menu.
  EXPECT_FALSE(Offered(32824)) << "nothing to save";
  // A file of another type: its port comes from that type's section.
  std::unique_ptr<CSettings> sipper(CSettings::Create(kSipper72));
  const std::string sipperPath = (tw::testing::SandboxDir() / "sipper.psa").string();
  ASSERT_TRUE(WriteSettingsFile(*sipper, sipperPath));
  // Stored under the section of the sipper's type, not the one in use. On opening the file, its 3
  // must reach both the manager's port and the m_ComPort of the settings, without marking them as
  // modified.
  WriteKey("TWL 96 Sipper with TWL 72", "port", "3");
  driver.AnswerFileDialog(sipperPath);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "File|Open Setup File..."));
  EXPECT_EQ(CProgramSetupManager::CurrentSettings()->m_ConfigurationType, kSipper72);
  EXPECT_EQ(CProgramSetupManager::SerialPort(), 3);
  EXPECT_EQ(CProgramSetupManager::CurrentSettings()->m_ComPort, 3);
  EXPECT_FALSE(CProgramSetupManager::Modified());
  EXPECT_EQ(Title(), "PortalkAF2 version 2.1.4 - " + sipperPath);
  // A file that does not read changes nothing.
  const std::string broken = tw::testing::WriteFile(tw::testing::SandboxDir() / "broken.psa", "<x/>").string();
  // Opened through the manager directly, with no file dialog. The text holds no settings, and the
  // path must remain that of the file opened before.
  CProgramSetupManager::OpenSetupFile(broken);
  EXPECT_EQ(CProgramSetupManager::SetupPath(), sipperPath);
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(SetupFiles, AConfigurationCancelledLeavesNoFileAndOneAcceptedWritesItsDefaults) {
  AnswerFirstRun();
  StartProgram();
  // Takes the whole content of the program folder, so a stray file of any name made by asking for
  // a type would show up in the comparison.
  const auto files = [] {
    return std::set<fs::path>(fs::directory_iterator(ProgramFolder()), fs::directory_iterator());
  };
  const std::set<fs::path> before = files();
  // The type in use: a clone.
  std::unique_ptr<CSettings> clone(CProgramSetupManager::GetSettingsForType(kAFM69plusV2));
  EXPECT_EQ(clone->m_SetupFilePath, CProgramSetupManager::SetupPath());
  // A type never used: a proposed name, no file yet.
  std::unique_ptr<CSettings> fresh(CProgramSetupManager::GetSettingsForType(kAFM72));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->m_SetupFilePath, (ProgramFolder() / "AFM_with_TWL_72.psa").string());
  fresh.reset();  // cancelled
  EXPECT_EQ(files(), before);
  // Accepted with an edit: the defaults are written, the edit counts as modified.
  CSettings* accepted = CProgramSetupManager::GetSettingsForType(kAFM72);
  accepted->m_Bottles[0].m_FireAt = 1234;
  // The file is written with the type's defaults while the 1234 stays in memory, which is why the
  // new settings count as modified although their file has just been made.
  CProgramSetupManager::SetCurrentSettings(accepted);
  EXPECT_TRUE(fs::exists(ProgramFolder() / "AFM_with_TWL_72.psa"));
  EXPECT_TRUE(CProgramSetupManager::Modified());
  EXPECT_EQ(Key("AFM with TWL 72", "Setup Path"), (ProgramFolder() / "AFM_with_TWL_72.psa").string());
  // Its stored file is what the type gives next time.
  CProgramSetupManager::SetCurrentSettings(CProgramSetupManager::GetSettingsForType(kAFM69plusV2));
  std::unique_ptr<CSettings> again(CProgramSetupManager::GetSettingsForType(kAFM72));
  EXPECT_EQ(again->m_SetupFilePath, (ProgramFolder() / "AFM_with_TWL_72.psa").string());
  EXPECT_EQ(again->m_Bottles[0].m_FireAt, 0) << "read from its file";
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(SetupFiles, OlderSettingsFilesConvertOrAreRefusedWithTheirResult) {
  AnswerFirstRun();
  StartProgram();
  const fs::path folder = tw::testing::SandboxDir();
  struct SCase {
    const char* name;
    std::string text;
    int result;
  };
  // Each refused file spoils one thing: one line too few, an unknown sampler name, or a word where
  // line index 2 needs a number. The first two are not valid as files, while the last is well
  // formed but cannot be converted, hence its own result.
  std::vector<std::string> short_ = OldLines("TWL72", "AFM");
  short_.pop_back();
  std::vector<std::string> badNumber = OldLines("TWL72", "AFM");
  badNumber[2] = "fast\r\n";
  const SCase cases[] = {
      {"missing.ini", "", kConvertCannotOpen},
      {"short.ini", Joined(short_), kConvertNotValid},
      {"unknown.ini", Joined(OldLines("TWL69", "Carousel")), kConvertNotValid},
      {"number.ini", Joined(badNumber), kConvertNotConverted},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / c.name;
    // An empty text means the file is not created at all, which is how missing.ini comes to give
    // the cannot-open result.
    if (!c.text.empty()) tw::testing::WriteFile(path, c.text);
    EXPECT_EQ(CProgramSetupManager::ConvertOldIni(path.string()), c.result);
    // A refused file must leave no converted file beside it.
    EXPECT_FALSE(fs::exists(folder / (fs::path(c.name).stem().string() + ".psa")));
  }
  // A good one: saved as a.psa beside it and installed.
  const fs::path good = tw::testing::WriteFile(folder / "a.ini", Joined(OldLines("TWL69plus", "TWL96")));
  std::string offered;
  // Keeps the name the dialog proposes before typing the full path, so the proposal can be checked
  // apart from the place where the file is really saved.
  driver.OnFileDialog([&](tw::mfc::FileDialogSession& dialog) {
    offered = dialog.FileNameText();
    dialog.TypeFileName((folder / "a.psa").string());
    dialog.PressOk();
  });
  driver.AnswerBox("PortalkAF", "Successfully converted the .ini file to a .psa file.*", IDOK);
  EXPECT_EQ(CProgramSetupManager::ConvertOldIni(good.string()), kConvertDone);
  EXPECT_NE(offered.find("a.psa"), std::string::npos) << offered;
  EXPECT_TRUE(fs::exists(folder / "a.psa"));
  EXPECT_EQ(CProgramSetupManager::CurrentSettings()->m_ConfigurationType, kSipper69plus);
  EXPECT_EQ(CProgramSetupManager::SetupPath(), (folder / "a.psa").string());
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(SetupFiles, TheUploadDialogsChoicesReadBackWithinTheirRanges) {
  AnswerFirstRun();
  StartProgram();
  struct SCase {
    const char* option;
    int read;
  };
  // Values outside the range, on either side, read as 2, while 0 and 1 are taken as stored. The
  // section is that of the type the first run chose, so the keys belong to the configuration in
  // use.
  for (const SCase& c : {SCase{"5", 2}, SCase{"-1", 2}, SCase{"0", 0}, SCase{"1", 1}}) {
    WriteKey("AFM with TWL 69plusV2", "folder_option", c.option);
    SUploadDialogOptions options;
    options.folder = "kept";
    CProgramSetupManager::ReadUploadDialogSettings(options);
    EXPECT_EQ(options.folderOption, c.read) << c.option;
    // No block size has been stored yet, so this is the default that the reading gives.
    EXPECT_EQ(options.blockSize, 100000);
    EXPECT_EQ(options.folder, "kept") << "no stored folder leaves the dialog's";
  }
  SUploadDialogOptions written{1, 5000, "/data/casts"};
  CProgramSetupManager::WriteUploadDialogSettings(written);
  // A fresh object, so the values checked below can only come from what was stored and not from
  // the one that was written.
  SUploadDialogOptions read;
  CProgramSetupManager::ReadUploadDialogSettings(read);
  EXPECT_EQ(read.folderOption, 1);
  EXPECT_EQ(read.blockSize, 5000);
  EXPECT_EQ(read.folder, "/data/casts");
  ASSERT_TRUE(Close(IDNO));
}

class OnTheLine : public ProgramTest {};

TEST_F(OnTheLine, ConnectAfmFromTheToolBarAndDsTypedOnAButtonReachTheModule) {
  // The simulated stack is started first, so COM1 is already mapped to it when the program comes
  // to open the port.
  StartStack();
  AnswerFirstRun();
  StartProgram();
  CAlgorithm* controller = Controller();
  CTBButtonKT* connect = Frame()->ToolBar().FindButton(ID_CONNECT_FIRING_CONTROLLER);
  ASSERT_NE(connect, nullptr);
  CString text;
  connect->GetWindowText(text);
  EXPECT_EQ(text.str(), "Connect AFM");
  ASSERT_TRUE(tw::mfc::Click(connect->GetSafeHwnd()));
  // Waits for the connecting to begin before waiting for its end. Without this step the second
  // wait could be met at once, before the click had been acted on, and the checks would run on an
  // unconnected controller.
  ASSERT_TRUE(PumpUntil([&] { return controller->IsBusy() || controller->ConnectGUI() != nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return !controller->IsBusy() && controller->ConnectGUI() == nullptr; }, 120));
  ASSERT_TRUE(controller->PromptWatcher().Found());
  EXPECT_EQ(controller->Target(), kTargetFiringController);
  EXPECT_EQ(Frame()->GetStatusPaneText(2), "COM 1");
  EXPECT_STREQ(Frame()->SamplerLabel().GetText(), "AFM");
  // Connected to the module, the buttons follow the rules.
  EXPECT_TRUE(Frame()->ToolBar().FindButton(ID_STATUS)->IsWindowEnabled());
  EXPECT_TRUE(Frame()->ToolBar().FindButton(ID_PROGRAM)->IsWindowEnabled());
  EXPECT_TRUE(Frame()->ToolBar().FindButton(ID_UPLOAD)->IsWindowEnabled());
  // Typed on a button (the keyboard stays with the terminal): "ds" and Enter.
  const std::size_t asked = Requests().size();
  for (char c : std::string("ds\r")) connect->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 0);
  ASSERT_TRUE(PumpUntil([&] { return Requests().size() > asked; }));
  EXPECT_EQ(Requests().back(), "AFM took \"ds\\r\\n\" at 4800 7E1, DTR on");
  const HWND terminal = controller->TerminalWindow();
  // The request being logged shows that the module took the command, not that its reply has
  // arrived, so the terminal's text is polled until it holds both the module's identification and
  // the prompt.
  ASSERT_TRUE(PumpUntil([&] {
    char shown[4096] = {};
    GetWindowText(terminal, shown, sizeof shown);
    return std::strstr(shown, "TWL 52817 AFM") != nullptr && std::strstr(shown, "A>") != nullptr;
  }));
  // The status command from the menu sends it once more.
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Status|Status"));
  // The typed command was the first request past the count, so this one has to be the second.
  // Waiting for the controller to be idle as well keeps the close from meeting a command still
  // under way.
  ASSERT_TRUE(PumpUntil([&] { return Requests().size() > asked + 1 && !controller->IsBusy(); }));
  EXPECT_EQ(Requests().back(), "AFM took \"ds\\r\\n\" at 4800 7E1, DTR on");
  ASSERT_TRUE(Close(IDNO));
}

class ToolBar : public ProgramTest {};

TEST_F(ToolBar, ButtonsWrapToTheWidthAndThePartsExampleGivesNineARow) {
  AnswerFirstRun();
  StartProgram();
  CTBCustomToolBar& bar = Frame()->ToolBar();
  bar.SetScale(1.5, 1.625);
  int width = 0, height = 0;
  bar.Arrange(0, 1000, 600, &width, &height);
  EXPECT_EQ(width, 1000);
  // Sizes are cut to whole pixels per place before they are multiplied. The margin 4 * 1.625 gives
  // 6 and a row 34 * 1.625 gives 55, so two rows make 116. The sixteen buttons at nine a row need
  // those two rows.
  EXPECT_EQ(height, static_cast<int>(4 * 1.625) + 2 * static_cast<int>(34 * 1.625));
  CRect ninth, tenth;
  bar.Buttons()[8]->GetWindowRect(&ninth);
  bar.Buttons()[9]->GetWindowRect(&tenth);
  bar.ScreenToClient(&ninth);
  bar.ScreenToClient(&tenth);
  EXPECT_EQ(ninth, bar.PositionRect(8, 0));
  EXPECT_EQ(tenth, bar.PositionRect(0, 1));
  // A place is 67 * 1.5 cut to 100 wide and 55 high, so the rectangle at column 1, row 1 begins
  // one such step past 3, 3, at 103, 58.
  EXPECT_EQ(bar.PositionRect(1, 1), CRect(103, 58, 201, 110));
  // Narrower than one place: one a row, 16 rows; at the left, columns.
  bar.Arrange(0, 50, 600, &width, &height);
  // A width of 50 holds no full place, yet one button a row is still laid out: 6 + 16 * 55 = 886.
  // Cutting after the multiplication would give 890.
  EXPECT_EQ(height, static_cast<int>(4 * 1.625) + 16 * static_cast<int>(34 * 1.625));
  bar.Arrange(1, 800, 280, &width, &height);
  EXPECT_EQ(height, 280);
  // Sixteen buttons at five a column fill three columns and start a fourth, so the width is 6 + 4
  // * 100 = 406. In this direction the height given is kept and the width follows from it.
  EXPECT_EQ(width, static_cast<int>(4 * 1.5) + 4 * static_cast<int>(67 * 1.5)) << "5 a column, 4 columns";
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(ToolBar, APressCountsOnlyWhenReleasedOnItsButton) {
  AnswerFirstRun();
  StartProgram();
  CTBButtonKT* capture = Frame()->ToolBar().FindButton(ID_CAPTURE);
  ASSERT_NE(capture, nullptr);
  // The capture's save dialog answers whether the command came.
  int dialogs = 0;
  // Registers an answer for one file dialog and counts it. Cancelling ends the command there, so
  // no capture is started and the button's state comes from the mouse messages alone.
  const auto count = [&] {
    driver.OnFileDialog([&](tw::mfc::FileDialogSession& dialog) {
      ++dialogs;
      dialog.PressCancel();
    });
  };
  capture->SendMessage(WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(capture->PressState(), 1);
  EXPECT_TRUE(capture->BorderShown());
  // Leaving the button between press and release ends the press, so the release that follows must
  // send no command and the border goes down.
  capture->SendMessage(WM_MOUSELEAVE, 0, 0);
  capture->SendMessage(WM_LBUTTONUP, 0, 0);
  TestDriver::PumpPending();
  EXPECT_EQ(dialogs, 0) << "left before the release: no command";
  EXPECT_FALSE(capture->BorderShown());
  count();
  capture->SendMessage(WM_LBUTTONDOWN, 0, 0);
  capture->SendMessage(WM_LBUTTONUP, 0, 0);
  TestDriver::PumpPending();
  EXPECT_EQ(dialogs, 1) << "exactly one command";
  EXPECT_EQ(capture->PressState(), 2);
  // A disabled picture button shows its disabled icon and sends nothing.
  auto* program = dynamic_cast<CTBButtonWithPictureAndLabel*>(Frame()->ToolBar().FindButton(ID_PROGRAM));
  ASSERT_NE(program, nullptr);
  EXPECT_FALSE(program->IsWindowEnabled());
  EXPECT_EQ(program->Picture().CurrentIcon(), 145u);
  EXPECT_FALSE(tw::mfc::Click(program->GetSafeHwnd()));
  // The capture's border stays up while the capture runs.
  Frame()->SetCaptureButtonState(true);
  capture->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(capture->BorderShown());
  Frame()->SetCaptureButtonState(false);
  EXPECT_FALSE(capture->BorderShown());
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(ToolBar, APictureWithoutAnIconForItsStatePaintsNothing) {
  // No program or window is needed here. Without a window the control counts as disabled, so it
  // picks the disabled icon 148, neither the empty enabled one nor the alternate.
  CTBStaticPictureControl picture;
  picture.m_nEnabledIcon = 0;
  picture.m_nDisabledIcon = 148;
  picture.m_nAlternateIcon = 149;
  EXPECT_EQ(picture.CurrentIcon(), 148u) << "no window counts as disabled";
}

}  // namespace
}  // namespace autofire_test
