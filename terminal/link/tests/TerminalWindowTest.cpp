// The terminal window, the key-trapping controls, the progress bar and the
// overwrite dialog, through the headless driver.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/Input.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "terminal/link/KeyTrapControls.h"
#include "terminal/link/PortalkEdit.h"
#include "terminal/link/QueryOverwriteMultipleFilesDialog.h"
#include "terminal/link/TerminalProgressBar.h"

namespace {

using namespace TWTerminal;
using tw::mfc::TestDriver;

// Comes back as the second value of the terminal's typed and focus messages, so a receiver can
// tell which terminal sent them. It is separate from the child id that the window is created with.
constexpr int kTerminalId = 7;

// A window that records the terminal's messages to it.
class Recorder : public CWnd {
 public:
  // Each list keeps both message values in order of arrival. The first is the character, the focus
  // state or the key; the second is the id of the terminal or control it came from.
  std::vector<std::pair<WPARAM, LPARAM>> typed, focus, trapped;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PORTALK_EDIT_TYPED_CHAR) typed.emplace_back(wParam, lParam);
    else if (message == WM_PORTALK_EDIT_FOCUS) focus.emplace_back(wParam, lParam);
    else if (message == WM_KEY_TRAPPED) trapped.emplace_back(wParam, lParam);
    else return CWnd::WindowProc(message, wParam, lParam);
    return 0;
  }
};

// The owner and the controller are both recorders, so a test can check not only that a message was
// sent but which of the two windows received it.
class TerminalWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Anything the driver did not expect, such as a dialog with no handler, fails the test with
    // its description.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Serial port", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                               nullptr));
    ASSERT_TRUE(controller.CreateEx(0, nullptr, "Controller", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  HWND MakeTerminal(int localEcho = 0) {
    PORTALK_EDIT_CREATION_PARAMETERS params{};
    params.hwndOwner = owner.m_hWnd;
    params.pController = &controller;
    params.nIdentifier = kTerminalId;
    params.szName = "Terminal Window for Portalk232";
    params.nMenuOrChildId = 100;
    params.width = 500;
    params.height = 300;
    params.bLocalEcho = localEcho;
    return CreateEditControl(&params);
  }
  // The cast keeps bytes above 127 positive. Where char is signed, 0xE9 would otherwise be widened
  // to a negative number and arrive as something other than 233.
  static void Show(HWND terminal, const std::string& text) {
    for (char c : text) SendMessage(terminal, WM_PORTALK_EDIT_SHOW_CHAR, static_cast<unsigned char>(c), 0);
  }
  static std::string Text(HWND window) {
    // The length leaves out the terminator, so one character is added for it. The string is then
    // cut to the count actually copied: "S>" uses a buffer of 3 and ends with 2.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  TestDriver driver;
  Recorder owner, controller;
};

TEST_F(TerminalWindow, ReceivedCharactersShowWithLineFeedsDropped) {
  EXPECT_EQ(CreateEditControl(nullptr), nullptr);
  const HWND terminal = MakeTerminal();
  ASSERT_NE(terminal, nullptr);
  // The carriage return alone makes the line break, and the line feed after it is dropped. Were
  // both to count, there would be three lines. Further down, two bare line feeds add nothing.
  Show(terminal, "A\r\nB");
  EXPECT_EQ(Text(terminal), "A\r\nB");
  EXPECT_EQ(SendMessage(terminal, EM_GETLINECOUNT, 0, 0), 2);
  Show(terminal, "\xE9\n\n");
  EXPECT_EQ(Text(terminal), "A\r\nB\xE9");
}

TEST_F(TerminalWindow, AClickInsideTheTextDoesNotMoveWhereCharactersArrive) {
  const HWND terminal = MakeTerminal();
  Show(terminal, "S>GetHD");
  ASSERT_TRUE(tw::mfc::Click(terminal));
  // Puts the caret after "S>", in the middle of the text. The return and the X must still go to
  // the end, or the line would be split at the caret.
  SendMessage(terminal, EM_SETSEL, 2, 2);
  Show(terminal, "\r");
  Show(terminal, "X");
  EXPECT_EQ(Text(terminal), "S>GetHD\r\nX");
}

TEST_F(TerminalWindow, NobodyEditsTheTextAndTypingGoesToTheController) {
  const HWND terminal = MakeTerminal();
  Show(terminal, "S>");
  tw::mfc::SetClipboardText("pasted");
  // With the whole text selected, a paste, cut, clear or replacement that got through would
  // visibly change it. With nothing selected, some of them would have no effect anyway.
  SendMessage(terminal, EM_SETSEL, 0, -1);
  for (UINT message : {WM_PASTE, WM_CUT, WM_CLEAR, WM_UNDO}) SendMessage(terminal, message, 0, 0);
  SendMessage(terminal, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("replaced"));
  EXPECT_EQ(Text(terminal), "S>");
  ASSERT_TRUE(tw::mfc::FocusControl(terminal));
  ASSERT_TRUE(driver.PressKey('V', false, true));
  ASSERT_TRUE(tw::mfc::TypeCharacters("ds\r"));
  EXPECT_EQ(Text(terminal), "S>") << "without local echo nothing typed shows";
  // The key press before the typing may leave an entry of its own, so only the last three are
  // compared. The size is checked first because the range below needs three.
  ASSERT_GE(controller.typed.size(), 3u);
  const std::vector<std::pair<WPARAM, LPARAM>> last(controller.typed.end() - 3, controller.typed.end());
  EXPECT_EQ(last, (std::vector<std::pair<WPARAM, LPARAM>>{{'d', kTerminalId}, {'s', kTerminalId}, {'\r', kTerminalId}}));
  // Selects just the "S". The terminal's own message removes the selection and not the whole text,
  // so ">" remains.
  SendMessage(terminal, EM_SETSEL, 0, 1);
  SendMessage(terminal, WM_PORTALK_EDIT_CLEAR, 0, 0);
  EXPECT_EQ(Text(terminal), ">") << "the program's own clear message works";
}

TEST_F(TerminalWindow, LocalEchoShowsTypedCharactersToo) {
  const HWND terminal = MakeTerminal(1);
  ASSERT_TRUE(tw::mfc::FocusControl(terminal));
  ASSERT_TRUE(tw::mfc::TypeCharacters("ds"));
  // The echo is added to the report and does not replace it: the controller still receives both
  // characters.
  EXPECT_EQ(Text(terminal), "ds");
  EXPECT_EQ(controller.typed.size(), 2u);
}

TEST_F(TerminalWindow, TheOwnerHearsOfFocusGainedAndLost) {
  const HWND terminal = MakeTerminal();
  CEdit other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 310, 100, 330), &owner, 200));
  ASSERT_TRUE(tw::mfc::FocusControl(terminal));
  ASSERT_TRUE(tw::mfc::FocusControl(other.m_hWnd));
  // Lets messages that were posted rather than sent arrive before the list is read. Gaining focus
  // is reported as 1 and losing it as 0.
  TestDriver::PumpPending();
  EXPECT_EQ(owner.focus, (std::vector<std::pair<WPARAM, LPARAM>>{{1, kTerminalId}, {0, kTerminalId}}));
}

TEST_F(TerminalWindow, PastTheThresholdTheOlderHalfIsDropped) {
  const HWND terminal = MakeTerminal();
  std::string shown;
  // The last of these 26251 characters finds 26250 in the window, which is still allowed. The Z
  // then finds 26251 and triggers the trim, leaving about half of 26250. The running alphabet
  // makes a lost or swapped character show.
  for (int i = 0; i < 26251; ++i) shown += static_cast<char>('a' + i % 26);
  Show(terminal, shown);
  EXPECT_EQ(Text(terminal), shown) << "the text is measured before a character goes in";
  Show(terminal, "Z");
  const std::string text = Text(terminal);
  EXPECT_NEAR(static_cast<double>(text.size()), 13125.0, 2.0);
  // Compares the window with the same number of characters from the end of everything sent. It
  // therefore holds for whichever exact cut the tolerance above allows.
  EXPECT_EQ(text, (shown + "Z").substr(shown.size() + 1 - text.size())) << "the newest characters stay, in order";
  Show(terminal, "!");
  EXPECT_EQ(Text(terminal).back(), '!') << "and new ones still go to the end";
}

// The newest reply is in view as it arrives, also after a click moved the
// caret and after the text was trimmed; a person who scrolled back keeps
// reading where they are until they scroll to the end again.
TEST_F(TerminalWindow, TheNewestReplyIsInViewUnlessThePersonScrolledBack) {
  const HWND terminal = MakeTerminal();
  const auto lastLineInView = [terminal] {
    const int first = static_cast<int>(SendMessage(terminal, EM_GETFIRSTVISIBLELINE, 0, 0));
    const int lines = static_cast<int>(SendMessage(terminal, EM_GETLINECOUNT, 0, 0));
    return first + tw::mfc::VisibleLineCount(*tw::mfc::FindWindowData(terminal)) >= lines;
  };
  std::string replies;
  for (int i = 0; i < 60; ++i) replies += "<Reply" + std::to_string(i) + "/>\r\nS>";
  Show(terminal, replies);
  // Makes sure that the text is longer than the window. If it all fitted, the last line would be
  // in view whatever the terminal did.
  ASSERT_GT(SendMessage(terminal, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_TRUE(lastLineInView());
  ASSERT_TRUE(tw::mfc::Click(terminal));
  SendMessage(terminal, EM_SETSEL, 2, 2);
  Show(terminal, "armed\r\nS>");
  EXPECT_TRUE(lastLineInView()) << "the caret went back to the end and the view with it";

  ASSERT_TRUE(tw::mfc::ScrollEdit(terminal, 5));
  Show(terminal, "<Reply/>\r\nS>");
  EXPECT_EQ(SendMessage(terminal, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
  ASSERT_TRUE(tw::mfc::ScrollEdit(terminal, -1));
  Show(terminal, "<Newest/>\r\nS>");
  EXPECT_TRUE(lastLineInView());

  Show(terminal, std::string(26300, 'x') + "\r\nS>");  // past the threshold: the older half goes
  EXPECT_TRUE(lastLineInView());
}

TEST_F(TerminalWindow, KeyTrappingControlsGiveTabAndF6ToTheirParent) {
  CComboBoxKT combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &owner, 301));
  combo.AddString("9600");
  combo.AddString("19200");
  combo.SetCurSel(0);
  CEditKT edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &owner, 302));
  EXPECT_TRUE(edit.GetExStyle() & WS_EX_CLIENTEDGE);
  CButtonKT button;
  ASSERT_TRUE(button.Create("Execute", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 60, 100, 80), &owner, 303));
  // Has the id 0, and the Tab pressed on it later must not be reported: the expected list ends
  // with the named button.
  CButtonKT unnamed;
  ASSERT_TRUE(unnamed.Create("Unnamed", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 90, 100, 110), &owner, 0));

  ASSERT_TRUE(tw::mfc::FocusControl(combo.m_hWnd));
  ASSERT_TRUE(driver.PressKey(VK_TAB));
  ASSERT_TRUE(tw::mfc::TypeCharacters("1"));
  // Typing "1" picks the entry that begins with it, so the selection moves from 9600 to 19200.
  // This also shows that the Tab before it changed nothing.
  EXPECT_EQ(combo.GetCurSel(), 1) << "other keys reach the combo box";
  ASSERT_TRUE(tw::mfc::FocusControl(edit.m_hWnd));
  ASSERT_TRUE(driver.PressKey(VK_F6));
  ASSERT_TRUE(tw::mfc::FocusControl(button.m_hWnd));
  ASSERT_TRUE(driver.PressKey(VK_TAB, true));
  ASSERT_TRUE(tw::mfc::FocusControl(unnamed.m_hWnd));
  ASSERT_TRUE(driver.PressKey(VK_TAB));
  EXPECT_EQ(owner.trapped,
            (std::vector<std::pair<WPARAM, LPARAM>>{{VK_TAB, 301}, {VK_F6, 302}, {VK_TAB, 303}}));
}

TEST_F(TerminalWindow, TheProgressBarAdvancesOnItsTimerAndStartsAgainPastItsEnd) {
  // Time moves only when the test pumps it, so the ticks can be counted exactly.
  tw::os::ManualClock clock;
  CTerminalProgressBar bar;
  ASSERT_TRUE(bar.CreatePortalk92ProgressBar(&owner));
  EXPECT_EQ(bar.GetDlgCtrlID(), 0);
  EXPECT_TRUE(bar.IsWindowVisible());
  int low = -1, high = -1;
  bar.GetRange(low, high);
  EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 100));
  bar.BeginTimedUpdates();
  // The timer ticks every 500 and adds 5. Nothing has moved at 499, the next unit brings 5, and 19
  // more ticks reach 100. The tick after that wraps to 0, and two more give 10. Ending the updates
  // resets the bar and stops the timer.
  tw::os::PumpFor(499);
  EXPECT_EQ(bar.GetPos(), 0);
  tw::os::PumpFor(1);
  EXPECT_EQ(bar.GetPos(), 5);
  tw::os::PumpFor(500 * 19);
  EXPECT_EQ(bar.GetPos(), 100);
  tw::os::PumpFor(500);
  EXPECT_EQ(bar.GetPos(), 0) << "past its end it starts again";
  tw::os::PumpFor(1000);
  EXPECT_EQ(bar.GetPos(), 10);
  bar.EndTimedUpdates();
  EXPECT_EQ(bar.GetPos(), 0);
  tw::os::PumpFor(5000);
  EXPECT_EQ(bar.GetPos(), 0);
}

TEST_F(TerminalWindow, TheOverwriteDialogListsThePathsAndAnswersYesOrNo) {
  CStringArray paths;
  for (int i = 1; i <= 15; ++i) paths.Add(("/data/cast" + std::to_string(i) + ".xml").c_str());
  // DisplayDialog returns only when the dialog closes, so the checks and the click have to sit in
  // a handler registered beforehand. A handler is registered again before each further display.
  driver.OnDialog("Upload Data", [&](HWND dialog) {
    EXPECT_EQ(TestDriver::Text(dialog, CQueryOverwriteMultipleFilesDialog::kPromptId), "Overwrite the following files?");
    const std::string list = TestDriver::Text(dialog, CQueryOverwriteMultipleFilesDialog::kListId);
    EXPECT_EQ(list.rfind("/data/cast1.xml\r\n/data/cast2.xml\r\n", 0), 0u);
    // The last path has 16 characters and a line end of 2, so finding it 18 from the end shows
    // that it closes the list.
    EXPECT_EQ(list.size() - list.rfind("/data/cast15.xml\r\n"), 18u);
    RECT list10{}, one{};
    GetWindowRect(TestDriver::Control(dialog, CQueryOverwriteMultipleFilesDialog::kListId), &list10);
    RECT units{0, 0, 1, 120};
    // Converts dialog units to pixels, so the height can be compared whatever the size of the
    // dialog's font.
    MapDialogRect(dialog, &units);
    EXPECT_EQ(list10.bottom - list10.top, units.bottom) << "ten lines high, the rest scrolls";
    (void)one;
    EXPECT_TRUE(driver.Click(dialog, IDYES));
  });
  EXPECT_EQ(CQueryOverwriteMultipleFilesDialog::DisplayDialog(paths, &owner), IDYES);
  driver.OnDialog("Upload Data", [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDNO)); });
  EXPECT_EQ(CQueryOverwriteMultipleFilesDialog::DisplayDialog(paths, &owner), IDNO);
  // Closing the window without choosing counts as No, so nothing is overwritten by default. The
  // dialog appears even when the list of paths is empty.
  driver.OnDialog("Upload Data", [&](HWND dialog) { EXPECT_TRUE(tw::mfc::CloseWindow(dialog)); });
  EXPECT_EQ(CQueryOverwriteMultipleFilesDialog::DisplayDialog(CStringArray(), &owner), IDNO);
}

}  // namespace
