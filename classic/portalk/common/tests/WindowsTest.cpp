// The shared windows of the classic programs through the headless driver:
// option groups and check boxes set from code run their click handlers once,
// the input box, a quote refused as it is typed into a header prompt, the
// splash window's time, the about box, the progress window keeping the
// activation while it runs, and the file-exists window's question.
#include <gtest/gtest.h>

#include "classic/portalk/common/About.h"
#include "classic/portalk/common/ControlGroups.h"
#include "classic/portalk/common/InputBox.h"
#include "classic/portalk/common/Splash.h"
#include "classic/portalk/common/frmFileExists.h"
#include "classic/portalk/common/frmHeaderPrompt.h"
#include "classic/portalk/common/frmProgress.h"
#include "classic/portalk/common/SystemInformation.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"

using classic::COptionGroup;
using tw::mfc::TestDriver;

namespace {

enum { kRs232 = 2001, kRs485 = 2002, kModem = 2003, kBinary = 2004 };

// A form with an option group and a check box that counts its clicks.
class CClickForm : public CModelessDynDlg {
 public:
  CClickForm() {
    CBuildDlg b;
    b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION, "Form");
    b.SetControl(kRs232, WC_BUTTON, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, "RS-232", 60, 10);
    b.SetControl(kRs485, WC_BUTTON, WS_VISIBLE | BS_AUTORADIOBUTTON, "RS-485", 60, 10);
    b.PosBelow(kRs485, kRs232, 2);
    b.SetControl(kModem, WC_BUTTON, WS_VISIBLE | BS_AUTORADIOBUTTON, "Modem", 60, 10);
    b.PosBelow(kModem, kRs485, 2);
    b.SetControl(kBinary, WC_BUTTON, WS_VISIBLE | WS_GROUP | BS_AUTOCHECKBOX, "Binary", 60, 10);
    b.PosBelow(kBinary, kModem, 2);
    CreateModelessDynDlg(b);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) clicks.push_back(LOWORD(wParam));
    return CModelessDynDlg::OnCommand(wParam, lParam);
  }
  void PostNcDestroy() override {}
  std::vector<int> clicks;
};

}  // namespace

TEST(ClassicWindows, OptionsAndCheckBoxesSetFromCodeRunTheirClickHandler) {
  TestDriver driver;
  CClickForm form;
  const COptionGroup mode{kRs232, kRs485, kModem};
  EXPECT_TRUE(mode.Select(form, kRs485));
  EXPECT_EQ(mode.Selected(form), kRs485);
  EXPECT_FALSE(mode.Select(form, kRs485)) << "choosing the chosen option runs nothing";
  EXPECT_TRUE(mode.Select(form, kModem));
  EXPECT_EQ(form.IsDlgButtonChecked(kRs485), BST_UNCHECKED);
  EXPECT_FALSE(mode.Select(form, kBinary)) << "not of the group";
  EXPECT_TRUE(classic::SetCheckFromCode(form, kBinary, BST_CHECKED));
  EXPECT_FALSE(classic::SetCheckFromCode(form, kBinary, BST_CHECKED));
  EXPECT_TRUE(classic::SetCheckFromCode(form, kBinary, BST_UNCHECKED));
  EXPECT_EQ(form.clicks, (std::vector<int>{kRs485, kModem, kBinary, kBinary}));
  // A person's click reaches the same handler.
  EXPECT_TRUE(driver.Click(form.m_hWnd, kRs232));
  EXPECT_EQ(form.clicks.back(), kRs232);
  EXPECT_EQ(mode.Selected(form), kRs232);
  mode.Clear(form);
  EXPECT_EQ(mode.Selected(form), 0);
  form.DestroyWindow();

  const classic::CControlArray baud(3000, 8);
  EXPECT_EQ(baud.Id(5), 3005);
  EXPECT_EQ(baud.IndexOf(3007), 7);
  EXPECT_EQ(baud.IndexOf(3008), -1);
  const classic::CControlArray parity(4000, 3, 1);
  EXPECT_EQ(parity.Id(1), 4000);
  EXPECT_TRUE(parity.Contains(3));
  EXPECT_FALSE(parity.Contains(0));
}

TEST(ClassicWindows, TheInputBoxGivesWhatWasTypedOrNothing) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.OnDialog("Portalk", [&](HWND box) {
    EXPECT_EQ(TestDriver::Text(box, classic::CInputBox::kPrompt), "Enter RS485 ID");
    EXPECT_TRUE(driver.SetText(box, classic::CInputBox::kText, "05"));
    EXPECT_TRUE(driver.Click(box, IDOK));
  });
  EXPECT_EQ(classic::InputBox("Enter RS485 ID", "Portalk"), "05");
  driver.OnDialog("Portalk", [&](HWND box) {
    EXPECT_EQ(TestDriver::Text(box, classic::CInputBox::kText), "7");
    EXPECT_TRUE(driver.Click(box, IDCANCEL));
  });
  EXPECT_EQ(classic::InputBox("Enter Inductive Modem ID", "Portalk", "7"), "");
}

TEST(ClassicWindows, AHeaderPromptRefusesAQuoteAsItIsTyped) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  std::array<std::string, 12> prompts{"Ship:", "Cruise:"};
  classic::frmHeaderPrompt editor(prompts);
  driver.OnDialog("Edit Header Prompts", [&](HWND d) {
    // Commas are a prompt's own; a quote is refused, the text as it was.
    EXPECT_TRUE(driver.SetText(d, classic::frmHeaderPrompt::txtPrompt + 1, "Cruise, leg:"));
    // Each of the two quotes typed is refused with the message.
    driver.AnswerBox("", classic::kQuoteRefused, IDOK);
    driver.AnswerBox("", classic::kQuoteRefused, IDOK);
    EXPECT_TRUE(driver.SetText(d, classic::frmHeaderPrompt::txtPrompt, "Ship \"A\":"));
    EXPECT_EQ(TestDriver::Text(d, classic::frmHeaderPrompt::txtPrompt), "Ship A:");
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_TRUE(editor.Ask());
  EXPECT_EQ(editor.Prompts()[0], "Ship A:");
  EXPECT_EQ(editor.Prompts()[1], "Cruise, leg:");
  EXPECT_EQ(driver.Boxes().size(), 2u);
}

TEST(ClassicWindows, TheSplashStaysItsTimeAndTheAboutBoxShowsTheVersion) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  tw::os::ManualClock clock;
  const DWORD before = GetTickCount();
  classic::SSplashText splash{{6, 1, 2}, "Portalk", {"Communications program for the:"}};
  classic::ShowSplashFor(splash, 2000);
  EXPECT_EQ(GetTickCount() - before, 2000u);

  classic::SAboutText about{{6, 1, 2}, "Portalk", {"This Win32 application supports terminal"}, true};
  classic::frmAbout box(about);
  driver.OnDialog("About Portalk", [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, classic::frmAbout::kVersion), "Version 6.12");
    EXPECT_EQ(TestDriver::Text(d, classic::frmAbout::kFirstLine), "This Win32 application supports terminal");
    // This system is neither of the platforms the box knows.
    driver.AnswerBox("", "System: Unidentified", IDOK);
    EXPECT_TRUE(driver.Click(d, classic::frmAbout::kSysInfo));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(box.DoModal(), IDOK);
  EXPECT_EQ(classic::frmAbout::SystemText(1, 4.1f), "System: Windows 95/98, ver. 4.1");
  EXPECT_EQ(classic::frmAbout::SystemText(2, 10.0f), "System: Windows NT, ver. 10");
  EXPECT_EQ(classic::frmAbout::SystemText(3, 1), "System: Unidentified");
  EXPECT_EQ(classic::SystemInformation().platform, 0u);
  EXPECT_FLOAT_EQ(classic::ReleaseVersion("6.1.0-18-amd64"), 6.1f);
  EXPECT_FLOAT_EQ(classic::ReleaseVersion("5"), 5.0f);
  EXPECT_FLOAT_EQ(classic::ReleaseVersion("x"), 0.0f);
}

namespace {

// The owner's side of the progress window: its two flags and the caret.
class CProgressFlags : public classic::IProgressOwner {
 public:
  bool TransferRunning() const override { return true; }
  void CancelTransfer() override { abort = true; }
  void CancelConnect() override { cancel = true; }
  void ClosedDuringTransfer() override { abort = true; }
  void ClosedOtherwise() override { cancel = true; }
  void ClearCancelFlags() override { cancel = abort = false; }
  bool StopAsked() const override { return cancel || abort; }
  void PutCaret() override { ++carets; }
  bool cancel = false, abort = false;
  int carets = 0;
};

bool ActiveIn(HWND window) { return ::GetActiveWindow() == window && ::IsChild(window, ::GetFocus()); }

}  // namespace

// A person who clicks another window while the progress window runs finds
// the activation back on the progress window; once a cancel or an abort is
// asked it lets the activation go, hiding its counters and giving the
// terminal its caret. A modal dialog keeps its activation.
TEST(ClassicWindows, TheProgressWindowTakesTheActivationBackUntilAStopIsAsked) {
  TestDriver driver;
  struct Case {
    const char* name;
    bool cancel, abort;
    bool takenBack;
  } cases[] = {{"nothing asked", false, false, true},
               {"cancel asked", true, false, false},
               {"abort asked", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CClickForm main;
    CProgressFlags flags;
    classic::frmProgress progress(flags, "Scans, % Complete:");
    ASSERT_TRUE(progress.Load(&main));
    progress.ShowCounters(true);
    progress.Show();
    TestDriver::PumpPending();
    ASSERT_TRUE(ActiveIn(progress.m_hWnd));
    flags.cancel = c.cancel;
    flags.abort = c.abort;
    // The person's click on the main window.
    ::SetFocus(main.GetDlgItem(kRs232)->m_hWnd);
    TestDriver::PumpPending();
    EXPECT_EQ(ActiveIn(progress.m_hWnd), c.takenBack);
    EXPECT_EQ(ActiveIn(main.m_hWnd), !c.takenBack);
    EXPECT_EQ(TestDriver::IsVisible(progress.m_hWnd, classic::frmProgress::lblBytes), c.takenBack);
    EXPECT_EQ(TestDriver::IsVisible(progress.m_hWnd, classic::frmProgress::lblErrors), c.takenBack);
    EXPECT_EQ(flags.carets, c.takenBack ? 0 : 1);
    progress.DestroyWindow();
    main.DestroyWindow();
  }

  CClickForm main;
  CProgressFlags flags;
  classic::frmProgress progress(flags, "Scans, % Complete:");
  ASSERT_TRUE(progress.Load(&main));
  progress.Show();
  TestDriver::PumpPending();
  ASSERT_TRUE(ActiveIn(progress.m_hWnd));
  // A modal dialog of the main window (the upload's header form, say).
  bool seen = false;
  driver.OnDialog("Portalk", [&](HWND box) {
    seen = true;
    TestDriver::PumpPending();
    EXPECT_EQ(::GetActiveWindow(), box) << "the dialog keeps the activation";
    EXPECT_TRUE(driver.Click(box, IDOK));
  });
  classic::InputBox("Enter RS485 ID", "Portalk", "", &main);
  EXPECT_TRUE(seen);
  EXPECT_EQ(flags.carets, 0);
  progress.DestroyWindow();
  main.DestroyWindow();
}

// The file-exists window's question is its title and is said again in its
// body, where a long path is read whole.
TEST(ClassicWindows, TheFileExistsWindowAsksItsQuestionInItsTitleAndItsBody) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CClickForm main;
  const std::string path = "/home/someone/cruise 2013/station 042/cast042.hex";
  classic::frmFileExists exists(path, "New Name", nullptr, &main);
  driver.OnDialog(path + " already exists", [&](HWND d) {
    // (That it fits, the layout check of the classic windows checks.)
    EXPECT_EQ(TestDriver::Text(d, classic::frmFileExists::lblQuestion), path + " already exists");
    EXPECT_TRUE(driver.Click(d, classic::frmFileExists::cmdOverWrite));
  });
  EXPECT_EQ(exists.Ask(), classic::frmFileExists::EChoice::kOverWrite);
  main.DestroyWindow();
}
