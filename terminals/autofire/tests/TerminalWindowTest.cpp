// PortalkAF2's terminal window through the headless driver: what the
// instrument sends shows at the end of the text whatever the user does
// with the mouse, the text stays within its limit, nothing edits it, and
// every typed key goes to the controller.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/TestDriver.h"
#include "terminals/autofire/PortalkAF_EditWnd.h"

namespace {

using namespace ptaf;
using tw::mfc::TestDriver;

// The controller's side: the typed characters (2026).
class Controller : public CWnd {
 public:
  std::vector<WPARAM> typed;
  // Records the message's wParam and answers it with 1; other messages take the normal CWnd route,
  // so this window still behaves as an ordinary parent.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PTAF_TYPED_CHAR) {
      typed.push_back(wParam);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

void Show(HWND terminal, const std::string& text) {
  // The cast to unsigned char matters where char is signed: a byte such as 0xFF would otherwise be
  // sign-extended into a huge WPARAM. SendMessage returns after the window has handled the
  // character, so callers can check the text at once.
  for (char c : text) SendMessage(terminal, WM_PTAF_SHOW_CHAR, static_cast<unsigned char>(c), 0);
}

std::string Text(HWND window) {
  // One character more than the text, because GetWindowText counts the terminating null in the
  // buffer size. For "S>" the buffer is 3, the call returns 2, and the resize drops the null.
  std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::pair<DWORD, DWORD> Selection(HWND window) {
  DWORD start = 0, end = 0;
  // The bounds are taken through the pointers, since the message's return value has just 16 bits
  // for each of them.
  SendMessage(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class TerminalWindow : public ::testing::Test {
 public:
  void SetUp() override {
    // Whatever the driver reports as unexpected becomes a test failure instead of passing
    // unnoticed.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    ASSERT_TRUE(controller.CreateEx(0, nullptr, "Controller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                    nullptr, nullptr));
    terminal = CreateTerminalEditControl(&controller, 600, 400);
    ASSERT_NE(terminal, nullptr);
  }
  // Runs before the fixture's members are destroyed, so the windows go while the controller object
  // they belong to still exists.
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  // Measured from the font the terminal reports, so the mouse positions in the tests follow the
  // font instead of assuming a pixel height.
  int LineHeight() const {
    return tw::mfc::MetricsOf(reinterpret_cast<HFONT>(SendMessage(terminal, WM_GETFONT, 0, 0))).tmHeight;
  }

  TestDriver driver;
  Controller controller;
  HWND terminal = nullptr;
};

TEST_F(TerminalWindow, IsAnEditOfTheControllersSizeWithTheTerminalsLimit) {
  EXPECT_EQ(CreateTerminalEditControl(nullptr, 10, 10), nullptr);
  EXPECT_EQ(SendMessage(terminal, EM_GETLIMITTEXT, 0, 0), kTerminalTextLimit);
  RECT rect{};
  GetWindowRect(terminal, &rect);
  EXPECT_EQ(rect.right - rect.left, 600);
  EXPECT_EQ(rect.bottom - rect.top, 400);
  const LONG style = GetWindowLong(terminal, GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & WS_HSCROLL);
  LOGFONT font{};
  ASSERT_TRUE(tw::mfc::GetFontLogFont(reinterpret_cast<HFONT>(SendMessage(terminal, WM_GETFONT, 0, 0)), &font));
  EXPECT_STREQ(font.lfFaceName, "Courier New");
}

// The Part's edge cases: what is shown first, what the user does, the text
// that shows after it.
TEST_F(TerminalWindow, TheEdgeCases) {
  struct SCase {
    const char* name;
    std::string shown;
    std::function<void(TerminalWindow&)> act;
    std::string expected;
  };
  const std::vector<SCase> cases = {
      {"a received CR LF is one line break", "A\r\nB", nullptr, "A\r\nB"},
      {"a lone LF shows nothing", "A\nB", nullptr, "AB"},
      {"a mouse selection does not move where characters go",
       "S>ds\r\nTWL 69",
       [](TerminalWindow& t) {
         const int h = t.LineHeight();
         // Far right of the first row, so the selection is anchored after "S>ds", at index 4. The
         // drag then passes through the second row, and the release at (1, 1) leaves it reaching
         // back to index 0.
         SendMessage(t.terminal, WM_LBUTTONDOWN, 1, At(10000, h / 2));
         SendMessage(t.terminal, WM_MOUSEMOVE, 1, At(1, h + h / 2));
         SendMessage(t.terminal, WM_LBUTTONUP, 0, At(1, 1));
         EXPECT_EQ(Selection(t.terminal), (std::pair<DWORD, DWORD>{0, 4})) << "from the line's end back to its start";
         Show(t.terminal, "X");
       },
       "S>ds\r\nTWL 69X"},
      {"a selection made by the program does not either", "S>",
       [](TerminalWindow& t) {
         // Selects the "S". If a shown character replaced the selection, the text would become
         // "Y>" instead of "S>Y".
         SendMessage(t.terminal, EM_SETSEL, 0, 1);
         Show(t.terminal, "Y");
       },
       "S>Y"},
      {"paste, cut, clear, undo and replace change nothing", "S>GetHD",
       [](TerminalWindow& t) {
         tw::mfc::SetClipboardText("pasted");
         // 0 to -1 selects the whole text, so cut, clear and replace each have something they
         // could remove.
         SendMessage(t.terminal, EM_SETSEL, 0, -1);
         for (UINT message : {WM_PASTE, WM_CUT, WM_CLEAR, WM_UNDO}) SendMessage(t.terminal, message, 0, 0);
         SendMessage(t.terminal, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("replaced"));
         SendMessage(t.terminal, WM_COPY, 0, 0);
         EXPECT_EQ(tw::mfc::ClipboardText(), "S>GetHD") << "copy copies";
       },
       "S>GetHD"},
      {"2030 selects the whole text", "S>ds\r\nA>",
       [](TerminalWindow& t) {
         SendMessage(t.terminal, WM_PTAF_SELECT_ALL, 0, 0);
         // Four characters, two for the CR LF and two for "A>" make 8.
         EXPECT_EQ(Selection(t.terminal), (std::pair<DWORD, DWORD>{0, 8}));
         SendMessage(t.terminal, WM_COPY, 0, 0);
         EXPECT_EQ(tw::mfc::ClipboardText(), "S>ds\r\nA>");
       },
       "S>ds\r\nA>"},
      {"the right button does nothing", "S>",
       [](TerminalWindow& t) {
         // The caret stands between the two characters, so a right click at the corner that moved
         // it would show as 0.
         SendMessage(t.terminal, EM_SETSEL, 1, 1);
         SendMessage(t.terminal, WM_RBUTTONDOWN, 0, At(0, 0));
         EXPECT_EQ(Selection(t.terminal), (std::pair<DWORD, DWORD>{1, 1}));
       },
       "S>"},
      {"typing puts nothing into the text", "S>",
       [](TerminalWindow& t) {
         // An ASSERT in this lambda leaves the lambda alone; the loop still compares the text and
         // goes on to the next case.
         ASSERT_TRUE(tw::mfc::FocusControl(t.terminal));
         ASSERT_TRUE(tw::mfc::TypeCharacters("ds\r\t"));
         EXPECT_EQ(t.controller.typed, (std::vector<WPARAM>{'d', 's', '\r', '\t'})) << "each key as 2026";
       },
       "S>"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window and controller, so both are emptied before each.
    SetWindowText(terminal, "");
    controller.typed.clear();
    Show(terminal, c.shown);
    if (c.act) c.act(*this);
    EXPECT_EQ(Text(terminal), c.expected);
  }
}

TEST_F(TerminalWindow, PastTheThresholdTheTextIsCutToHalfWithTheNewestAtTheEnd) {
  std::string shown;
  // The last of these 24501 characters arrives when the text holds 24500, which does not yet cause
  // a cut. The "Z" sent next finds 24501 and does.
  for (int i = 0; i < 24501; ++i) shown += static_cast<char>('a' + i % 26);
  Show(terminal, shown);
  EXPECT_EQ(Text(terminal), shown) << "the text is measured before a character goes in";
  Show(terminal, "Z");
  const std::string text = Text(terminal);
  EXPECT_NEAR(static_cast<double>(text.size()), 12250.0, 2.0);
  // The expected text is the tail of all 24502 characters sent: if 12251 remain, it starts at
  // 24502 - 12251 = 12251. A lost or reordered character fails here even where the length fits the
  // tolerance.
  EXPECT_EQ(text, (shown + "Z").substr(shown.size() + 1 - text.size())) << "the newest characters, in order";
  Show(terminal, "!");
  EXPECT_EQ(Text(terminal).back(), '!');
}

}  // namespace
