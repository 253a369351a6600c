// PortalkAF's main window through the headless driver: its caption, the
// menus' check marks and enabled states and the toolbar for the pairs, the
// status bar and its panels' clicks, the commands reaching the command
// interface, Stop, Disconnect, Configure, the port menus, the views, Help,
// About and a run with nobody at the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/tests/PortalkAFFixture.h"
#include "platform/os/Process.h"
#include "platform/testing/GoldenImage.h"
#include "tools/utilities/testsupport/RunProgram.h"

using namespace portalkaf;
using portalkaftest::IniPath;
using portalkaftest::PortalkAFTest;
using portalkaftest::SIniRecords;
using tw::mfc::TestDriver;

namespace {

// Stands in for the command interface and notes the name of each command called, so a test can
// compare which commands came and in which order.
class CRecordingCommands : public IAutoFireCommands {
 public:
  // The log is kept by reference because the window takes ownership of this object; the test goes
  // on reading and clearing its own vector. That vector must live as long as commands can still be
  // called.
  explicit CRecordingCommands(std::vector<std::string>& log) : log_(log) {}
  void InstrumentStatus() override { log_.push_back("Status"); }
  void PrepareDiagnostics() override { log_.push_back("Diagnostics"); }
  void ClosureParameters() override { log_.push_back("ClosureParameters"); }
  void ProgramAutoFire() override { log_.push_back("Program"); }
  void ArmAutoFire() override { log_.push_back("Arm"); }
  void InitializeDataLog() override { log_.push_back("InitLog"); }
  void LogData() override { log_.push_back("LogData"); }
  void DataHeaders() override { log_.push_back("Headers"); }
  void UploadData() override { log_.push_back("Upload"); }
  void Capture() override { log_.push_back("Capture"); }
  void HeaderForm() override { log_.push_back("HeaderForm"); }

 private:
  std::vector<std::string>& log_;
};

// The other records keep the defaults of SIniRecords, so rows made with this differ in the pair
// alone.
SIniRecords OfType(const std::string& type, const std::string& autoFire = "AFM") {
  SIniRecords records;
  records.type = type;
  records.autoFire = autoFire;
  return records;
}

// What the pseudo-terminal's far end has received so far.
std::string Received(tw::serial::CPseudoTerminal& line) {
  std::string got;
  char buffer[256];
  // Reading takes the bytes off the line, so a second call returns just what came since. The loop
  // ends when read gives 0 or -1, which means that the descriptor must not block while nothing is
  // waiting.
  for (;;) {
    const ssize_t n = ::read(line.Master(), buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

}  // namespace

TEST_F(PortalkAFTest, TheCaptionNamesTheVersion) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_EQ(caption, "PortalkAF Version 1.25");
  // Port "0" in the settings file is COM1, which the fixture has tied to its pseudo-terminal, so
  // start-up finds a port it can open.
  EXPECT_EQ(frame->State().PortOpen, 1);
}

// Every row starts the program anew from a settings file naming its pair, then compares the menus
// and the toolbar, the latter both through the frame's own answers and through the control itself.
TEST_F(PortalkAFTest, MenusAndToolbarFollowThePair) {
  struct SRow {
    SIniRecords records;
    // Offset from IDM_TWLCONF_FIRST of the configuration entry that carries the mark; the ten
    // others must be without one.
    int checked;
    std::string connectCaption;
    bool connectCtd, connectAfm, upload;
    std::string buttons;  // enabled: Y or N
    std::string button2;
    bool baudMenu, programMenu;
  };
  const std::vector<SRow> rows = {
      {OfType("AFMonly"), 5, "Connect CTD", false, true, true, "NYYNYNYYYYNYY", "Connect AFM", false, true},
      {OfType("AFMonly", "TWL96"), 10, "Connect CTD", false, true, true, "NYYNYNYYYYNYY", "Connect TWL96", false, true},
      {OfType("TWL67plus V2"), 0, "Connect", true, false, true, "YNYYYYYYYYYYY", "Connect AFM", true, true},
      {OfType("TWL91"), 4, "Connect CTD", true, true, false, "YYYNNNYNNNNYY", "Connect AFM", true, false},
      {OfType("TWL69plus", "TWL96"), 7, "Connect CTD", true, true, true, "YYYYNYYYNNYYY", "Connect TWL96", true, false},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.records.type + " " + row.records.autoFire);
    ASSERT_TRUE(StartWith(row.records));
    // All eleven entries are looked at, so a mark left on an old entry fails as well as one
    // missing on the new.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(MenuChecked(IDM_TWLCONF_FIRST + static_cast<UINT>(i)), i == row.checked) << i;
    char text[64] = {};
    ::GetMenuString(::GetMenu(hwnd), IDM_COMM_CONNECT_CTD, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text), row.connectCaption);
    EXPECT_EQ(frame->MenuCommandEnabled(IDM_COMM_CONNECT_CTD), row.connectCtd);
    EXPECT_EQ(frame->MenuCommandEnabled(IDM_COMM_CONNECT_AFM), row.connectAfm);
    EXPECT_EQ(frame->MenuCommandEnabled(IDM_DATA_UPLOAD), row.upload);
    std::string buttons;
    // The frame counts its buttons from 1, so the first letter of `buttons` is button 1. The
    // toolbar control counts from 0, which is why button 2 is asked for as GetButtonText(1) below.
    for (int i = 1; i <= 13; ++i) buttons += frame->ToolButtonEnabled(i) ? 'Y' : 'N';
    EXPECT_EQ(buttons, row.buttons);
    EXPECT_EQ(frame->ToolButtonCaption(2), row.button2);
    EXPECT_EQ(frame->MenuCommandEnabled(IDM_COMM_BAUD), row.baudMenu);
    EXPECT_EQ(frame->MenuCommandEnabled(IDM_UTILITIES_PROGRAM), row.programMenu);
    // As the toolbar shows them.
    std::string expected;
    // Builds the list as the driver renders it: command numbers parted by commas, with " disabled"
    // after those marked N. A row that begins "NY" gives IDT_FIRST's number with " disabled", a
    // comma, then the next number alone.
    for (int i = 0; i < 13; ++i)
      expected += (i ? "," : "") + std::to_string(IDT_FIRST + i) + (row.buttons[static_cast<std::size_t>(i)] == 'Y' ? "" : " disabled");
    const std::string shown = TestDriver::Render(frame->ToolBar().m_hWnd);
    EXPECT_NE(shown.find("buttons=[" + expected + "]"), std::string::npos) << shown;
    EXPECT_EQ(frame->ToolBar().GetButtonText(1).str(), row.button2);
    // Each row a first run of its own: the configuration file its start wrote goes.
    const std::string written = frame->State().ConfigFileName;
    ::DestroyWindow(hwnd);
    TestDriver::PumpPending();
    // The frame goes with its window; a pointer left here would be followed by TearDown if the
    // next start failed early.
    frame = nullptr;
    std::filesystem::remove(written);
  }
}

// The panels are numbered from 1, as with the frame's buttons.
TEST_F(PortalkAFTest, TheStatusBarAndItsPanels) {
  SIniRecords records;
  records.port = "0";
  records.version = "4.3";
  records.mode = "PROFILE";
  ASSERT_TRUE(StartWith(records));
  EXPECT_EQ(frame->PanelText(1), "TWL69");
  EXPECT_EQ(frame->PanelText(2), "Ver 4.3");
  // The port is stored from 0 and shown from 1: record "0" is COM 1.
  EXPECT_EQ(frame->PanelText(3), "COM 1");
  // The order differs from the settings file, which has parity before data bits: "9600,N,8" there
  // is "9600,8,1,N" here.
  EXPECT_EQ(frame->PanelText(4), "9600,8,1,N");
  EXPECT_EQ(frame->PanelText(6), "single cast") << "the TWL 69's default upload from a single cast";
  EXPECT_EQ(frame->PanelText(7), "PROFILE");
  EXPECT_FALSE(frame->PanelEnabled(8));
  EXPECT_FALSE(frame->PanelEnabled(9));
  EXPECT_EQ(frame->PanelText(9), "Capturing");
  // A click on "ComPort" writes it without a blank; on the others nothing changes.
  CRect pane;
  // The control counts its parts from 0, so item 2 is panel 3. The click is then sent two pixels
  // inside its corner, to go through the control and not straight to the handler.
  frame->StatusBar().GetItemRect(2, &pane);
  ::SendMessage(frame->StatusBar().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pane.left + 2, pane.top + 2));
  EXPECT_EQ(frame->PanelText(3), "COM1");
  for (int panel : {4, 5, 6, 7}) {
    const std::string before = frame->PanelText(panel);
    frame->StatusPanelClick(panel);
    EXPECT_EQ(frame->PanelText(panel), before) << panel;
  }
  // The flag is set behind the window's back; the click must bring both the panel and the menu's
  // mark into line with it.
  frame->State().Logging = true;
  frame->StatusPanelClick(8);
  EXPECT_TRUE(frame->PanelEnabled(8));
  EXPECT_TRUE(MenuChecked(IDM_DATA_LOG));
  frame->State().InstrumentType = "TWL69";
  frame->StatusPanelClick(1);
  EXPECT_EQ(frame->PanelText(1), "TWL69");
}

// Commands are reached by menu and by toolbar. The log is compared as a whole, so a command called
// twice, in the wrong order or in addition to the others fails too.
TEST_F(PortalkAFTest, MenusAndButtonsReachTheirCommands) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  std::vector<std::string> log;
  frame->SetCommands(std::make_unique<CRecordingCommands>(log));
  for (const char* path : {"Utilities|Instrument Status", "Utilities|Prepare Diagnostics", "Data|Initialize Data Log",
                           "Data|Log data", "Data|Data Headers...", "Data|Upload Data...",
                           "Communications|Capture to File...", "Configure|Header Form..."})
    EXPECT_TRUE(driver.ChooseMenu(hwnd, path)) << path;
  EXPECT_EQ(log, (std::vector<std::string>{"Status", "Diagnostics", "InitLog", "LogData", "Headers", "Upload",
                                           "Capture", "HeaderForm"}));
  EXPECT_FALSE(frame->MenuCommandEnabled(IDM_UTILITIES_PROGRAM)) << "a TWL 69's table leaves it off";
  log.clear();
  // Button numbers from 1, turned into command numbers by taking 1 off: button 3 is IDT_FIRST + 2.
  // Buttons 5, 9 and 10 wait for the part below, where the pair has them enabled.
  for (int button : {3, 4, 6, 7, 8, 11}) EXPECT_TRUE(driver.ClickToolButton(frame->ToolBar().m_hWnd, IDT_FIRST + button - 1));
  EXPECT_EQ(log, (std::vector<std::string>{"Status", "Headers", "InitLog", "Capture", "Upload", "Diagnostics"}));
  // The module's commands, once it is the pair without a CTD.
  driver.OnDialog("", [this](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  // Entry 5 is AFMonly, the pair whose row in the table above has the programming menu on. The
  // dialog handler is set beforehand because the call does not return until the dialog is closed.
  frame->TWLConf_Click(5);
  log.clear();
  for (const char* path : {"Utilities|Closure Parameters", "Utilities|Program Auto Fire", "Utilities|Arm Auto Fire"})
    EXPECT_TRUE(driver.ChooseMenu(hwnd, path)) << path;
  for (int button : {5, 9, 10}) EXPECT_TRUE(driver.ClickToolButton(frame->ToolBar().m_hWnd, IDT_FIRST + button - 1));
  EXPECT_EQ(log, (std::vector<std::string>{"ClosureParameters", "Program", "Arm", "ClosureParameters", "Program", "Arm"}));
}

// With an instrument connected but no prompt seen, the click must first send a carriage return and
// clear the buffers, and then run the command.
TEST_F(PortalkAFTest, AToolbarButtonWakesAConnectedInstrumentFirst) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  std::vector<std::string> log;
  frame->SetCommands(std::make_unique<CRecordingCommands>(log));
  // Empties the line of whatever start-up sent, so that the check below sees the bytes of the
  // click alone.
  Received(line);
  frame->State().Connected = true;
  frame->State().PromptSeen = false;
  frame->State().ReplyBuffer = "old";
  // The fixture's clock is a manual one: the difference measures the waits asked for, not the time
  // the test takes.
  const DWORD start = GetTickCount();
  EXPECT_TRUE(driver.ClickToolButton(frame->ToolBar().m_hWnd, IDT_FIRST + 2));
  EXPECT_GE(GetTickCount() - start, 120u) << "a carriage return at 20 ms, then 100 ms";
  EXPECT_EQ(Received(line), "\r");
  EXPECT_EQ(frame->State().ReplyBuffer, "");
  // The emptied prompt buffer is one blank, not an empty text.
  EXPECT_EQ(frame->State().PromptBuffer, " ");
  EXPECT_EQ(log, (std::vector<std::string>{"Status"}));
}

TEST_F(PortalkAFTest, StopHaltsTheInstrumentAndDisconnectReleasesThePort) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  // The question names the instrument from this field, so it must be set for the expected "Halting
  // the TWL69".
  frame->State().InstrumentType = "TWL69";
  Received(line);
  driver.AnswerBox("", "Halting the TWL69", IDCANCEL);
  frame->mnuStop_Click();
  // Cancel must leave the line silent; the same command with OK follows.
  EXPECT_EQ(Received(line), "");
  driver.AnswerBox("", "Halting the TWL69", IDOK);
  const DWORD start = GetTickCount();
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Data|Stop"));
  // 2400 ms over ten rounds is 240 ms a round.
  EXPECT_GE(GetTickCount() - start, 2400u) << "ten times two characters and two pauses";
  std::string halts;
  // One round is the two bytes 0x1A and 0x1B, so twenty bytes are expected in all.
  for (int i = 0; i < 10; ++i) halts += "\x1a\x1b";
  EXPECT_EQ(Received(line), halts);
  // The window must take input again once the halting is over.
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Disconnect"));
  EXPECT_EQ(frame->State().PortOpen, 0);
  EXPECT_FALSE(frame->State().Connected);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Disconnect")) << "again: nothing happens";
  driver.AnswerBox("", "There is no com port open", IDOK);
  frame->mnuStop_Click();
  EXPECT_EQ(BoxTexts().back(), "There is no com port open");
}

TEST_F(PortalkAFTest, ConfigureTakesThePairAndCaptionsTheButtons) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  driver.OnDialog("", [this](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Configure|TWL 96 with TWL 69..."));
  // Entry 6 pairs the TWL 69 with the TWL 96: the CTD's type stays as it was and the module's type
  // changes.
  EXPECT_EQ(frame->State().NewConfigIndex, 6);
  EXPECT_EQ(frame->CurrentInstrument->InstrType(), "TWL69");
  EXPECT_EQ(frame->CurrentInstrument->AutoFireType(), "TWL96");
  EXPECT_TRUE(MenuChecked(IDM_TWLCONF_FIRST + 6));
  EXPECT_FALSE(MenuChecked(IDM_TWLCONF_FIRST + 1));
  EXPECT_EQ(frame->ToolButtonCaption(1), "Connect CTD");
  EXPECT_EQ(frame->ToolButtonCaption(2), "Connect TWL96");
  // The configuration file is named after the CTD and not after the pair, so the other module
  // leads to the same TWL69.ini.
  EXPECT_EQ(frame->State().ConfigFileName, portalkaftest::CurrentFolder() + "TWL69.ini");
  // The version read at start-up was "unknown"; taking a configuration sets it to "?".
  EXPECT_EQ(frame->State().InstrumentVersion, "?");
  EXPECT_EQ(IniLines()[1], "\"TWL96\"") << "OK writes the settings file";
  // The logger shows its sensors' serial numbers: OK warns that they are empty, and saves.
  driver.AnswerBox("", "Temperature or conductivity sensor serial number not entered!", IDOK);
  driver.OnDialog("", [this](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Configure|TWL 67plus V2..."));
  EXPECT_EQ(frame->CurrentInstrument->InstrType(), "TWL67plus V2");
  // This logger stands alone, so the first button loses its "CTD" and the entry for the module is
  // off, as in its row of the table.
  EXPECT_EQ(frame->ToolButtonCaption(1), "Connect");
  EXPECT_FALSE(frame->MenuCommandEnabled(IDM_COMM_CONNECT_AFM));
  // The entry in force again: the instrument stays.
  AllInstruments* same = &*frame->CurrentInstrument;
  // The logger shows its sensors' serial numbers: OK warns that they are empty, and saves.
  driver.AnswerBox("", "Temperature or conductivity sensor serial number not entered!", IDOK);
  driver.OnDialog("", [this](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Configure|TWL 67plus V2..."));
  // Compared by address, since a newly made instrument of the same class would have the same type.
  EXPECT_EQ(&*frame->CurrentInstrument, same);
}

// A choice in the port menus must show in five places: the instrument, the menu marks, the status
// panel, the configuration form and, after the exit, the settings file.
TEST_F(PortalkAFTest, ThePortMenusSetTheInstrumentAndExitAsksToSave) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Baud Rate|19200"));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Parity|Odd"));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Data Bits|7"));
  AllInstruments& instrument = *frame->CurrentInstrument;
  EXPECT_EQ(instrument.Baud(), 19200);
  EXPECT_EQ(instrument.Parity(), "O");
  EXPECT_EQ(instrument.DataBits(), 7);
  EXPECT_TRUE(MenuChecked(IDM_BAUD_FIRST + 6));
  // The mark must have moved and not just been added, so an entry without one is checked beside
  // the chosen one.
  EXPECT_FALSE(MenuChecked(IDM_BAUD_FIRST + 5));
  EXPECT_TRUE(MenuChecked(IDM_PARITY_FIRST + 2));
  EXPECT_FALSE(MenuChecked(IDM_PARITY_FIRST));
  EXPECT_TRUE(MenuChecked(IDM_DATABITS_FIRST));
  EXPECT_EQ(frame->PanelText(4), "19200,7,1,O");
  // The form is read without having been opened in this test: its fields must follow the menus
  // even while it is not on show.
  auto& form = static_cast<frmConfig&>(frame->ConfigForm());
  EXPECT_EQ(TestDriver::Text(form.m_hWnd, frmConfig::cbBaud), "19200");
  EXPECT_EQ(TestDriver::CheckState(form.m_hWnd, frmConfig::optParityO), BST_CHECKED);
  EXPECT_EQ(form.DataBitsOption(), 7);
  EXPECT_TRUE(frame->State().PortSettingsChanged);
  // The connect options swap their marks; the views hide and show the bars.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Options|Connect at default baud only"));
  EXPECT_TRUE(MenuChecked(IDM_CYCLE_OFF));
  EXPECT_FALSE(MenuChecked(IDM_CYCLE_ON));
  EXPECT_TRUE(frame->DefaultBaudOnly());
  // The same entry chosen again turns the option back, and the mark returns to the other entry.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Options|Connect at default baud only"));
  EXPECT_TRUE(MenuChecked(IDM_CYCLE_ON));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "View|View Status Bar"));
  EXPECT_FALSE(frame->StatusBar().IsWindowVisible());
  EXPECT_FALSE(MenuChecked(IDM_VIEW_STATUSBAR));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "View|View Status Bar"));
  EXPECT_TRUE(frame->StatusBar().IsWindowVisible());
  driver.AnswerBox("", "Save configuration?", IDNO);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Exit"));
  TestDriver::PumpPending();
  // Exit has closed the window, so TearDown must not use the frame any more.
  frame = nullptr;
  EXPECT_EQ(BoxTexts().back(), "Save configuration?");
  // Answering No does not hold back the settings file: its fifth record has the new values, with
  // parity before data bits.
  EXPECT_EQ(IniLines()[4], "\"19200,O,7\"");
}

TEST_F(PortalkAFTest, HelpAboutAndSystemInfo) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  driver.AnswerBox("PortalkAF Version 1.25",
                   "Help file not available.\n" + tw::os::JoinPath(tw::os::ProgramFolder(), "PortalkAF.chm"), IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Help|Help Contents..."));
  // The handler runs while the About box is open. The answer for the second box has to be ready
  // before button 1002 is clicked, and the click on OK comes last because it closes the dialog.
  driver.OnDialog("About PortalkAF", [&](HWND about) {
    EXPECT_EQ(TestDriver::Text(about, 1001), "Version 1.25");
    driver.AnswerBox("", "System: Unidentified", IDOK);
    EXPECT_TRUE(driver.Click(about, 1002));
    EXPECT_TRUE(driver.Click(about, IDOK));
  });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Help|About..."));
  EXPECT_EQ(driver.Dialogs(), (std::vector<std::string>{"About PortalkAF"}));
  EXPECT_EQ(BoxTexts().back(), "System: Unidentified");
}

// Whatever an earlier exchange left, a reply, a prompt or a cancel, must be gone before a command
// of this menu starts.
TEST_F(PortalkAFTest, OpeningTheDataMenuEmptiesTheReply) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  frame->State().ReplyBuffer = "left over";
  frame->State().UserCancel = true;
  // Position 4, counted from 0, is the fifth menu of the bar. The same position goes to the
  // handler, and FALSE says that it is not the system menu.
  CMenu* data = CMenu::FromHandle(::GetSubMenu(::GetMenu(hwnd), 4));
  frame->OnInitMenuPopup(data, 4, FALSE);
  EXPECT_EQ(frame->State().ReplyBuffer, "");
  EXPECT_EQ(frame->State().PromptBuffer, " ");
  EXPECT_FALSE(frame->State().UserCancel);
}

TEST_F(PortalkAFTest, TheMainWindowLooksAsKept) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  // A fixed size keeps the picture independent of the one in the settings file; the pending
  // messages are then worked off so that the window is drawn before it is compared.
  frame->MoveWindow(0, 0, 900, 500);
  TestDriver::PumpPending();
  tw::testing::ExpectWindowLooksAsKept(hwnd, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden", "portalkaf_main");
}

TEST_F(PortalkAFTest, WithNobodyAtTheScreenTheProgramEndsAfterStartUpSayingSo) {
  // Written directly and not through StartWith, as the program runs here in a process of its own
  // and no frame is made in this one.
  tw::testing::WriteFile(IniPath(), SIniRecords().Text());
  const std::string before = IniText();
  ::setenv("TW_COM1", line.SlaveName().c_str(), 1);
  ::setenv("TW_DISPLAY", "headless", 1);
  // The port set in SetUp holds for this process alone, so the child is told of the
  // pseudo-terminal through TW_COM1.
  const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("PortalkAF"), {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "PortalkAF: nobody at the screen to work with an instrument. Closing.\n");
  EXPECT_EQ(IniText(), before) << "read and written again as it was";
  // With no settings file, nobody can answer the first-run setup.
  std::filesystem::remove(IniPath());
  // The second run still has both environment variables, so the missing settings file is the one
  // difference between the runs.
  const auto first = tw::testsupport::RunProgram(tw::testing::BinPath("PortalkAF"), {});
  ::unsetenv("TW_COM1");
  ::unsetenv("TW_DISPLAY");
  EXPECT_EQ(first.exitCode, 1);
  EXPECT_EQ(first.err, "PortalkAF: nobody at the screen to answer the first-run setup. Closing.\n");
  // A set-up that nobody answered must leave no file behind, or the next start would not be taken
  // for a first run.
  EXPECT_FALSE(tw::os::FileExists(IniPath()));
}
