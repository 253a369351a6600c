// Portalk's main window through the headless driver: the start-up from the
// settings file and the command line, the menus' check marks and the status
// bar, the neutral instrument, the pauses on the manual clock, the port
// check and the button states, and the commands reaching the program's
// command interface.
#include <gtest/gtest.h>

#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/tests/PortalkFixture.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "platform/os/Process.h"
#include "tools/utilities/testsupport/RunProgram.h"
#include "platform/testing/GoldenImage.h"

using namespace portalk;
using portalktest::IniPath;
using portalktest::PortalkTest;
using tw::mfc::TestDriver;
using tw::testing::WriteFile;

namespace {

// The commands as a list of their names.
class CRecordingCommands : public IPortalkCommands {
 public:
  // The log stays the caller's and is held by reference, so it must outlive every call made
  // through this object. Each command appends its own name, which lets a test compare both which
  // commands ran and in what order.
  explicit CRecordingCommands(std::vector<std::string>& log) : log_(log) {}
  void Connect() override { log_.push_back("Connect"); }
  void Disconnect() override { log_.push_back("Disconnect"); }
  void SendBreak() override { log_.push_back("SendBreak"); }
  void Capture() override { log_.push_back("Capture"); }
  void InstrumentStatus() override { log_.push_back("InstrumentStatus"); }
  void PrepareDiagnostics() override { log_.push_back("PrepareDiagnostics"); }
  void Convert() override { log_.push_back("Convert"); }
  void InitializeDataLog() override { log_.push_back("InitializeDataLog"); }
  void LogData() override { log_.push_back("LogData"); }
  void Stop() override { log_.push_back("Stop"); }
  void DataHeaders() override { log_.push_back("DataHeaders"); }
  void DataCoefficients() override { log_.push_back("DataCoefficients"); }
  void UploadData() override { log_.push_back("UploadData"); }
  void Configure() override { log_.push_back("Configure"); }
  void HeaderForm() override { log_.push_back("HeaderForm"); }

 private:
  std::vector<std::string>& log_;
};

// A section of Portalk.ini that the start-up reads.
std::string Ini(const std::string& program, const std::string& sections) {
  // The program's own keys go before the first bracketed section, or they would belong to that
  // section. Both arguments bring their own line ends.
  return "Portalk Initialization 6.12\r\n" + program + sections;
}

std::string PaneText(CStatusBar& bar, int index) { return bar.GetPaneText(index).str(); }

}  // namespace

TEST_F(PortalkTest, StartUpTakesThePresetNameTheLastTypeAndItsPortSettings) {
  // The blanks around the values are deliberate: " 9600 " and " 7 " must still be read as numbers.
  WriteFile(IniPath(), Ini("LastInstType=TWL83\r\nMainLeft=-1\r\n",
                           "[TWL83]\r\nBaud= 9600 \r\nParity=E\r\nDatabits= 7 \r\nComPort= 0 \r\n"));
  // The preset name follows -r without a blank between them.
  ASSERT_TRUE(Start({"-rcruise7"}));
  EXPECT_EQ(frame->State().PresetFileName, "cruise7");
  // A name without a dot leaves the extension empty.
  EXPECT_EQ(frame->State().UploadExtension, "");
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_EQ(caption, "Portalk Version 6.12");
  // Its Configure entry alone is checked.
  for (int i = 0; i < kInstrumentTypeCount; ++i)
    EXPECT_EQ(MenuChecked(IDM_CONFIGURE_FIRST + static_cast<UINT>(i)), i == InstrumentNumberOf("TWL83")) << i;
  // The menu entries follow the order of the rates: offset 5 is 9600 and offset 6 is 19200.
  EXPECT_TRUE(MenuChecked(IDM_BAUD_FIRST + 5)) << "  9600";
  EXPECT_FALSE(MenuChecked(IDM_BAUD_FIRST + 6));
  EXPECT_TRUE(MenuChecked(IDM_PARITY_FIRST + 1)) << "Even";
  EXPECT_FALSE(MenuChecked(IDM_PARITY_FIRST));
  EXPECT_TRUE(MenuChecked(IDM_DATABITS_FIRST)) << "7";
  EXPECT_FALSE(MenuChecked(IDM_DATABITS_FIRST + 1));
  EXPECT_TRUE(MenuChecked(IDM_CYCLE_BAUD));
  EXPECT_FALSE(MenuChecked(IDM_DEFAULT_BAUD_ONLY));
  EXPECT_EQ(PaneText(frame->StatusBar(), 0), "TWL83");
  // The port is stored counting from zero and shown counting from one, so ComPort 0 reads "COM 1".
  EXPECT_EQ(PaneText(frame->StatusBar(), 2), "COM 1");
  EXPECT_EQ(PaneText(frame->StatusBar(), 3), "9600,7,1,E");
  EXPECT_EQ(PaneText(frame->StatusBar(), 5), "by scan range");
  // The panels' tips; the logging panel's is "Hi Sailor!".
  const auto tip = [this](int pane) {
    // The message takes the pane in the low word and the buffer's size in the high word; the
    // buffer is zeroed, so a pane without a tip reads as an empty string.
    char text[64] = {};
    frame->StatusBar().GetStatusBarCtrl().SendMessage(SB_GETTIPTEXT, MAKEWPARAM(pane, sizeof text),
                                                      reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  EXPECT_EQ(tip(0), "Instrument Type");
  EXPECT_EQ(tip(5), "Upload style");
  EXPECT_EQ(tip(7), "Hi Sailor!");
  EXPECT_EQ(tip(8), "Capturing to file?");
  EXPECT_EQ(frame->State().PortOpen, 1);
  // MainLeft -1: top left, half the screen.
  CRect r;
  frame->GetWindowRect(&r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.Width(), GetSystemMetrics(SM_CXSCREEN) / 2);
  EXPECT_EQ(r.Height(), GetSystemMetrics(SM_CYSCREEN) / 2);
}

TEST_F(PortalkTest, ThePresetNameSplitsAtItsFirstDot) {
  // Everything from the first dot on is the extension, the dot included, so the second dot does
  // not split the name again.
  ASSERT_TRUE(Start({"-rCAST01.hex.bak"}));
  EXPECT_EQ(frame->State().PresetFileName, "CAST01");
  EXPECT_EQ(frame->State().UploadExtension, ".hex.bak");
}

TEST_F(PortalkTest, TheWindowTakesItsPlaceFromTheSettings) {
  // The stored places are 15 to a pixel: 1500 becomes 100, 750 becomes 50 and 9000 becomes 600.
  // The height of -1 falls back to half the screen on its own, without touching the other three.
  WriteFile(IniPath(), Ini("MainLeft= 1500 \r\nMainTop= 750 \r\nMainWidth= 9000 \r\nMainHeight=-1\r\n", ""));
  ASSERT_TRUE(Start());
  CRect r;
  frame->GetWindowRect(&r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.Width(), 600);
  EXPECT_EQ(r.Height(), GetSystemMetrics(SM_CYSCREEN) / 2);
}

TEST_F(PortalkTest, TheNeutralInstrumentAnswersMinusNineToWhatTalksToAnInstrument) {
  ASSERT_TRUE(Start());
  // After the release the holder still answers calls, through a neutral instrument, so the
  // window's code can go on using it without a null check.
  frame->CurInstrument.Release();
  EXPECT_EQ(frame->CurInstrument->ParseShortStatus(), -9);
  std::string text = "S>";
  EXPECT_EQ(frame->CurInstrument->ParseStatus(text), -9);
  EXPECT_EQ(frame->CurInstrument->ParseCastHeaders(text), -9);
  EXPECT_EQ(frame->CurInstrument->ParseShortHeader(1), -9);
  EXPECT_EQ(frame->CurInstrument->InstrType(), "");
  EXPECT_FALSE(frame->CurInstrument->ButtonSettings(1));
  // The bar does not follow the release by itself here; the update rereads the instrument, whose
  // type and version are both empty.
  frame->UpdateStatusBar();
  EXPECT_EQ(PaneText(frame->StatusBar(), 0), "");
  EXPECT_EQ(PaneText(frame->StatusBar(), 1), "Ver ");
}

TEST_F(PortalkTest, WaitLastsItsTimeWhatEverArrivesAndAcrossTheTickWrap) {
  ASSERT_TRUE(Start());
  // The prompt comes 100 ms into the wait; the wait goes on.
  const DWORD start = GetTickCount();
  // Writing to the master end of the pseudo-terminal makes the prompt arrive at the program's port
  // as if an instrument had sent it.
  ASSERT_EQ(::write(line.Master(), "S>", 2), 2);
  frame->wait(2000);
  // Exact equality is possible because the clock is a manual one and moves on only as the wait
  // needs it.
  EXPECT_EQ(GetTickCount() - start, 2000u);
  // The prompt was handled while the wait ran, so waiting keeps the port served and does not
  // merely let time pass.
  EXPECT_TRUE(frame->State().PromptSeen);
  frame->wait(0);
  EXPECT_EQ(GetTickCount() - start, 2000u) << "wait(0) returns at once";
}

TEST(PortalkWait, AWaitOverTheTickWrapLastsItsTimeAndANestedWaitLeavesTheOuterOneRunning) {
  // The count starts 500 ms short of its highest 32-bit value, so the 2000 ms wait below crosses
  // zero and ends near 1499.
  tw::os::ManualClock clock(0xFFFFFFFFull - 500);
  tw::mfc::TestDriver driver;
  // In MFC a frame window deletes itself once its window is destroyed; hence the plain new, with
  // DestroyWindow at the end and no delete.
  auto* frame = new frmMDI;
  frame->Create(nullptr, "Portalk", WS_OVERLAPPEDWINDOW);
  const DWORD start = GetTickCount();
  frame->wait(2000);
  // The unsigned difference is taken modulo 2^32, so it is still 2000 although the later count is
  // the smaller number. Comparing the counts directly would go wrong here.
  EXPECT_EQ(static_cast<DWORD>(GetTickCount() - start), 2000u);
  EXPECT_LT(GetTickCount(), start) << "the tick count wrapped during the wait";

  // A timer 100 ms into an outer wait runs a wait of its own.
  struct CNested : CWnd {
    frmMDI* frame = nullptr;
    DWORD innerEnd = 0;
    void OnTimer(UINT_PTR id) override {
      // The timer repeats every 100 ms, so it is stopped first; otherwise it would fire again
      // inside the 500 ms wait and nest further waits.
      KillTimer(id);
      frame->wait(500);
      innerEnd = GetTickCount();
    }
  } nested;
  nested.frame = frame;
  // The timer needs a window to deliver to, so a one-pixel popup is made for it.
  nested.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
  nested.SetTimer(1, 100, nullptr);
  const DWORD outer = GetTickCount();
  frame->wait(2000);
  // The inner wait begins at 100 ms and lasts 500, so it ends at 600, well inside the outer one.
  EXPECT_EQ(nested.innerEnd - outer, 600u);
  // The outer wait ends neither early at 600 nor late at 2500: the time spent in the nested wait
  // counts towards its own.
  EXPECT_EQ(GetTickCount() - outer, 2000u) << "the inner wait's end did not end the outer one";
  // The object lives on the stack, so its window is taken down while the object still exists.
  nested.DestroyWindow();
  frame->DestroyWindow();
}

TEST_F(PortalkTest, CheckPortTellsWhyACommandIsRefused) {
  ASSERT_TRUE(Start());
  ModuleState& state = frame->State();
  // Both faults are present at once, yet only the port's message appears: the port is checked
  // first, then the prompt, then the ID.
  state.PortOpen = 0;
  state.PromptSeen = false;
  driver.AnswerBox("", "The com port is not open", IDOK);
  EXPECT_FALSE(frame->CheckPort());
  state.PortOpen = 1;
  driver.AnswerBox("", "The TWL69plus is not responding, try reconnecting", IDOK);
  EXPECT_FALSE(frame->CheckPort());
  state.PromptSeen = true;
  EXPECT_TRUE(frame->CheckPort()) << "ID -9 with neither ID option";
  // With automatic ID on, the -9 that passed a moment ago is now refused, until an ID such as 5 is
  // set.
  frame->CurConfig().OptAutoIDValue = true;
  driver.AnswerBox("", "The TWL69plus ID not set, click connect", IDOK);
  EXPECT_FALSE(frame->CheckPort());
  frame->CurInstrument->HalfDuplexID(5);
  EXPECT_TRUE(frame->CheckPort());
  // Exactly three boxes in all, so the two calls that succeeded showed nothing.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The com port is not open",
                                                  "The TWL69plus is not responding, try reconnecting",
                                                  "The TWL69plus ID not set, click connect"}));
}

TEST_F(PortalkTest, EnableButtonsSetsTheToolbarAndMenusFromTheTypesTables) {
  WriteFile(IniPath(), Ini("LastInstType=TWL89\r\n", ""));
  ASSERT_TRUE(Start());
  const SInstrumentType& type = InstrumentTypeOf(InstrumentNumberOf("TWL89"));
  // Buttons count from 1 and the type's table from 0, so button 12 is checked against entry 11.
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(frame->ToolButtonEnabled(i), type.buttons[static_cast<std::size_t>(i - 1)]) << "button " << i;
  EXPECT_FALSE(frame->ToolButtonVisible(2));
  // As the toolbar shows them.
  const std::string shown = TestDriver::Render(frame->ToolBar().m_hWnd);
  for (int i = 1; i <= 12; ++i) {
    // The rendered text gives each button's number, then "disabled" and "hidden" where they apply.
    // The mark searched for after it, a comma or the closing bracket of the last button, keeps an
    // enabled button from matching one that is drawn disabled.
    const std::string button = std::to_string(IDT_FIRST + i - 1) + (type.buttons[static_cast<std::size_t>(i - 1)] ? "" : " disabled");
    EXPECT_NE(shown.find(button + (i == 2 ? " hidden" : i == 12 ? "]" : ",")), std::string::npos) << shown;
  }
  EXPECT_TRUE(frame->MenuCommandEnabled(IDM_BREAK)) << "Send 5 second break is always usable";
  EXPECT_TRUE(frame->MenuCommandEnabled(IDM_BAUD_FIRST));
  EXPECT_FALSE(frame->MenuCommandEnabled(IDM_UPLOAD));
  EXPECT_FALSE(frame->MenuCommandEnabled(IDM_HEADER_FORM));
  EXPECT_TRUE(frame->MenuCommandEnabled(IDM_COEFFS));
  // The toolbar as a whole: a connect or an upload disables it.
  frame->EnableToolbar(false);
  // Button 1 is refused whatever the type's table says, because the toolbar's own state comes on
  // top of the single buttons.
  EXPECT_FALSE(frame->ToolButtonEnabled(1));
  frame->EnableToolbar(true);
  // For every type, the break stays usable.
  for (const SInstrumentType& t : InstrumentTypes()) {
    // Replacing the instrument and refreshing the buttons go together: EnableButtons takes its
    // settings from the instrument in force at that moment.
    frame->CurInstrument.Replace(MakeInstrument(t.typeName, *frame));
    frame->EnableButtons();
    EXPECT_TRUE(frame->MenuCommandEnabled(IDM_BREAK)) << t.typeName;
    EXPECT_EQ(frame->MenuCommandEnabled(IDM_CONNECT), t.menus[0]) << t.typeName;
  }
}

TEST_F(PortalkTest, MenusAndButtonsReachTheCommandsAndThePortMenusChangeTheRecord) {
  ASSERT_TRUE(Start());
  std::vector<std::string> log;
  // The recorder takes the place of the real commands, so a menu choice only adds a name to the
  // log and nothing is sent to an instrument.
  frame->SetCommands(std::make_unique<CRecordingCommands>(log));
  for (const char* path : {"Communications|Connect", "Utilities|Instrument Status", "Data|Data Headers",
                           "Data|Data Coefficients", "Data|Initialize Data Log", "Data|Stop", "Data|Upload Data...",
                           "Communications|Capture to File...", "Communications|Disconnect",
                           "Communications|Send 5 second break", "Utilities|Prepare Diagnostics...",
                           "Configure|TWL 89...", "Configure|Header Form..."})
    EXPECT_TRUE(driver.ChooseMenu(hwnd, path)) << path;
  // The whole list is compared, so a command run twice or out of turn fails as well. Log Data and
  // Convert are not chosen because this type disables them, as checked below.
  EXPECT_EQ(log, (std::vector<std::string>{"Connect", "InstrumentStatus", "DataHeaders", "DataCoefficients",
                                           "InitializeDataLog", "Stop", "UploadData", "Capture", "Disconnect",
                                           "SendBreak", "PrepareDiagnostics", "Configure", "HeaderForm"}));
  // Choosing another type records it as the new number while the old one stays that of the
  // instrument in force; the recorder carries out no change of type.
  EXPECT_EQ(frame->State().NewInstNumber, InstrumentNumberOf("TWL89"));
  EXPECT_EQ(frame->State().OldInstNumber, InstrumentNumberOf("TWL69plus"));
  EXPECT_FALSE(frame->MenuCommandEnabled(IDM_LOG_DATA)) << "the TWL 69plus does not log from here";
  EXPECT_FALSE(frame->MenuCommandEnabled(IDM_CONVERT));
  // A toolbar button runs its menu command after its preamble.
  log.clear();
  // Offset 2 is the third button, Instrument Status; the single entry shows that the click reached
  // its command just once.
  EXPECT_TRUE(driver.ClickToolButton(frame->ToolBar().m_hWnd, IDT_FIRST + 2));
  EXPECT_EQ(log, (std::vector<std::string>{"InstrumentStatus"}));
  // The port menus change the record in force and the stored one.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Baud Rate|19200"));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Parity|Odd"));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Data Bits|7"));
  EXPECT_EQ(frame->CurConfig().Baud, 19200);
  EXPECT_EQ(frame->CurConfig().BaudText, "19200");
  EXPECT_EQ(frame->CurConfig().UpBaud, 19200) << "the TWL 69plus uploads at its own rate";
  EXPECT_EQ(frame->CurConfig().Parity, "O");
  EXPECT_EQ(frame->CurConfig().Databits, 7);
  // Entry 8 is the TWL69plus's own number, so the choice also reaches the stored record of that
  // type and not just the working copy.
  EXPECT_EQ(frame->InstConfig()[8].Parity, "O");
  EXPECT_TRUE(MenuChecked(IDM_BAUD_FIRST + 6));
  EXPECT_TRUE(MenuChecked(IDM_PARITY_FIRST + 2));
  EXPECT_EQ(PaneText(frame->StatusBar(), 3), "19200,7,1,O");
  // The two connect options exclude each other: choosing this one clears CycleBaud and moves the
  // check mark.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Options|Connect at default baud only"));
  EXPECT_EQ(frame->Program().CycleBaud, 0);
  EXPECT_TRUE(MenuChecked(IDM_DEFAULT_BAUD_ONLY));
  EXPECT_FALSE(MenuChecked(IDM_CYCLE_BAUD));
  // The View menu shows and hides the bars.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "View|View Toolbar"));
  EXPECT_FALSE(frame->ToolBar().IsWindowVisible());
  EXPECT_FALSE(MenuChecked(IDM_VIEW_TOOLBAR));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "View|View Toolbar"));
  EXPECT_TRUE(frame->ToolBar().IsWindowVisible());
}

TEST_F(PortalkTest, HelpAboutAndExit) {
  ASSERT_TRUE(Start());
  // The answer is prepared before the menu is chosen, since the box opens during that call and
  // waits for it.
  driver.AnswerBox("Portalk Version 6.12", "Help file not available.\n" + tw::os::JoinPath(tw::os::ProgramFolder(), "Portalk.chm"), IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Help|Help Contents"));
  driver.OnDialog("About Portalk", [&](HWND about) {
    EXPECT_EQ(TestDriver::Text(about, 1001), "Version 6.12");
    // The click closes the dialog; without it the menu choice that opened it would not return.
    EXPECT_TRUE(driver.Click(about, IDOK));
  });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Help|About..."));
  // Message boxes are not counted among the dialogs, so the help message before does not appear in
  // this list.
  EXPECT_EQ(driver.Dialogs(), (std::vector<std::string>{"About Portalk"}));
  // Changed in memory only, so finding TWL81 in the file afterwards proves that the exit wrote it.
  frame->Program().LastInstType = "TWL81";
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Exit"));
  // Messages still queued by the exit are worked off before the window is looked for.
  TestDriver::PumpPending();
  EXPECT_FALSE(IsWindow(hwnd));
  SPortalkSettings written;
  ASSERT_EQ(ReadPortalkIni(IniPath(), written), EIniRead::kRead);
  EXPECT_EQ(written.program.LastInstType, "TWL81") << "the settings are written at exit";
  // The frame went with its window, so the fixture's pointer is cleared and not left dangling.
  frame = nullptr;
}

TEST_F(PortalkTest, TheMainWindowLooksAsKept) {
  ASSERT_TRUE(Start());
  // A fixed size, because the default is half the screen and the picture would change with it; the
  // pump then lets the window lay itself out and paint.
  frame->MoveWindow(0, 0, 800, 500);
  TestDriver::PumpPending();
  tw::testing::ExpectWindowLooksAsKept(hwnd, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden", "portalk_main");
}

TEST_F(PortalkTest, WithNobodyAtTheScreenTheProgramEndsAfterStartUpSayingSo) {
  ::setenv("TW_COM1", line.SlaveName().c_str(), 1);
  ::setenv("TW_DISPLAY", "headless", 1);
  // The child process inherits the two variables set above: the port it opens and a display with
  // nobody at it. They are removed straight after, so that later tests in this process do not see
  // them.
  const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("Portalk"), {"-rcast"});
  ::unsetenv("TW_COM1");
  ::unsetenv("TW_DISPLAY");
  // Having no user counts as a failure for the caller, with the reason on the error output, yet
  // the settings are still saved in readable form.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "Portalk: nobody at the screen to work with an instrument. Closing.\n");
  SPortalkSettings written;
  EXPECT_EQ(ReadPortalkIni(IniPath(), written), EIniRead::kRead) << "its settings written at the end";
}
