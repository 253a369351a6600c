// The terminal window: what arrives drawn and collected with the "$" of the
// codes it cannot show, the capture file with every byte as it came, keys
// sent, and a status screen as it looks.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include "classic/portalk/tests/ClassicInstrumentFixture.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "classic/portalk/tests/FileExistsWindow.h"
#include "platform/testing/GoldenImage.h"

using namespace portalk;
using portalktest::ClassicInstrumentTest;
using portalktest::PortalkTest;

TEST_F(PortalkTest, CodesOutsideTheCharactersAreShownAndCollectedAsDollarsAndCapturedAsTheyCame) {
  ASSERT_TRUE(Start());
  const std::string capture = (tw::testing::SandboxDir() / "run.cap").string();
  driver.AnswerFileDialog(capture);
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Communications|Capture to File..."));
  ASSERT_TRUE(frame->State().Capturing);
  EXPECT_TRUE(frame->ToolButtonPressed(7));
  frame->State().CaptureReply = true;
  const std::string bytes = "\x07\xB0" "A\r\n>";
  ASSERT_EQ(::write(line.Master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  frame->wait(100);
  EXPECT_EQ(frame->State().ReplyBuffer, "$$A\r\n>");
  EXPECT_TRUE(frame->State().PromptSeen);
  EXPECT_TRUE(frame->State().LineEnded);
  SuperTerm& terminal = *frame->Terminal();
  EXPECT_EQ(terminal.Surface().CaretX(), terminal.Surface().CharWidth()) << "the row after the CR holds the >";
  EXPECT_EQ(terminal.Surface().CaretY(), terminal.Surface().LineHeight());
  // Capture off: the file holds the bytes unchanged.
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Communications|Capture to File..."));
  EXPECT_FALSE(frame->State().Capturing);
  EXPECT_EQ(tw::testing::ReadFile(capture), bytes);
  // Again, onto the file that exists: Append keeps what it holds.
  driver.AnswerFileDialog(capture);
  classictest::OnFileExists(driver, capture, [&](HWND exists) { EXPECT_TRUE(driver.Click(exists, 1002)); });
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Communications|Capture to File..."));
  ASSERT_EQ(::write(line.Master(), "B", 1), 1);
  frame->wait(100);
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Communications|Capture to File..."));
  EXPECT_EQ(tw::testing::ReadFile(capture), bytes + "B");
}

TEST_F(PortalkTest, AKeyGoesToTheInstrumentAndEnterWithALineFeed) {
  ASSERT_TRUE(Start());
  ::SendMessage(frame->Terminal()->m_hWnd, WM_CHAR, 'd', 0);
  ::SendMessage(frame->Terminal()->m_hWnd, WM_CHAR, '\r', 0);
  frame->wait(50);
  // The bytes may come in more than one read on a busy machine.
  std::string got;
  pollfd fd{line.Master(), POLLIN, 0};
  while (got.size() < 3 && poll(&fd, 1, 1000) > 0) {
    char buffer[16] = {};
    const ssize_t n = ::read(line.Master(), buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(got, "d\r\n");
}

TEST_F(ClassicInstrumentTest, AStatusScreenLooksAsKept) {
  StartWith();
  frame->MoveWindow(0, 0, 760, 420);
  ConnectNow();
  frame->Commands().InstrumentStatus();
  ASSERT_TRUE(BoxTexts().empty());
  tw::testing::ExpectWindowLooksAsKept(frame->Terminal()->m_hWnd,
                                       std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden", "portalk_status");
}

namespace {

// The caret of the terminal window: whether it is shown, and where.
struct CTerminalSurfaceMetrics {
  int charWidth, lineHeight;
};

struct SCaret {
  bool shown = false;
  RECT rect{0, 0, 0, 0};
};

SCaret CaretOf(SuperTerm& terminal) {
  tw::mfc::CaretState state;
  SCaret caret;
  if (tw::mfc::CaretOf(terminal.m_hWnd, &state)) {
    caret.shown = state.shown;
    caret.rect = state.rect;
  }
  return caret;
}

}  // namespace

// The terminal's caret: a bar one pixel wide and a line high at the cursor,
// following what arrives; taken by another window, it comes back with the
// commands that give the terminal the keyboard again (here capture on and
// off, and a toolbar button).
TEST_F(PortalkTest, TheCaretFollowsTheCursorAndComesBackAfterTheCommands) {
  ASSERT_TRUE(Start());
  SuperTerm& terminal = *frame->Terminal();
  const CTerminalSurfaceMetrics m{terminal.Surface().CharWidth(), terminal.Surface().LineHeight()};
  SCaret caret = CaretOf(terminal);
  EXPECT_TRUE(caret.shown) << "shown at the start";
  EXPECT_EQ(caret.rect.left, 0);
  EXPECT_EQ(caret.rect.top, 0);
  EXPECT_EQ(caret.rect.right - caret.rect.left, 1);
  EXPECT_EQ(caret.rect.bottom - caret.rect.top, m.lineHeight);

  ASSERT_EQ(::write(line.Master(), "AB\rC", 4), 4);
  frame->wait(100);
  caret = CaretOf(terminal);
  EXPECT_EQ(caret.rect.left, m.charWidth);
  EXPECT_EQ(caret.rect.top, m.lineHeight);

  // Another window takes the caret: what arrives moves the cursor only.
  ASSERT_TRUE(::CreateCaret(hwnd, nullptr, 2, 10));
  ASSERT_TRUE(::ShowCaret(hwnd));
  ASSERT_EQ(::write(line.Master(), "D", 1), 1);
  frame->wait(100);
  EXPECT_FALSE(CaretOf(terminal).shown);
  POINT other{};
  ASSERT_TRUE(::GetCaretPos(&other));
  EXPECT_EQ(other.x, 0) << "the other window's caret stays where it was";
  // Capture on: back at the cursor once the file is chosen.
  driver.AnswerFileDialog((tw::testing::SandboxDir() / "run.cap").string());
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Communications|Capture to File..."));
  caret = CaretOf(terminal);
  EXPECT_TRUE(caret.shown);
  EXPECT_EQ(caret.rect.left, 2 * m.charWidth);
  EXPECT_EQ(caret.rect.top, m.lineHeight);
  // Capture off, and a toolbar button.
  ASSERT_TRUE(::CreateCaret(hwnd, nullptr, 2, 10));
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Communications|Capture to File..."));
  EXPECT_TRUE(CaretOf(terminal).shown) << "after capture off";
  ASSERT_TRUE(::CreateCaret(hwnd, nullptr, 2, 10));
  driver.AnswerFileDialog("");
  ::SendMessage(hwnd, WM_COMMAND, IDT_FIRST + 6, 0);
  EXPECT_TRUE(CaretOf(terminal).shown) << "after a toolbar button";
}
