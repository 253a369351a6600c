// The character-cell terminal's geometry and drawing on a window's surface.
#include <gtest/gtest.h>

#include "classic/portalk/common/TerminalSurface.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/TestDriver.h"

using classic::CTerminalSurface;

namespace {

struct CTerminalWindow : CWnd {
  CTerminalWindow() { CreateEx(0, nullptr, "terminal", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0); }
  ~CTerminalWindow() override { DestroyWindow(); }
};

// The dark pixels of a cell: how much was drawn in it.
int Ink(HWND window, int x, int y, int w, int h) {
  // A window without a surface counts as no ink, and pixels outside the surface are passed over,
  // so a cell may lie partly off the window. The red part alone decides what is dark, which is
  // enough for black on white.
  tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(window);
  if (!surface) return 0;
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (i >= 0 && j >= 0 && i < surface->Width() && j < surface->Height() && GetRValue(surface->GetPixel(i, j)) < 128)
        ++n;
  return n;
}

}  // namespace

TEST(TerminalSurface, TheTextBottomTheScrollRectangleAndTheRows) {
  // The three results equal the whole rows that fit less a quarter of a row, rounded: 26 rows of
  // 15 make 390, less 3.75 is 386.25, so 386.
  EXPECT_EQ(CTerminalSurface::TextBottom(400, 15), 386);
  EXPECT_EQ(CTerminalSurface::TextBottom(12, 6), 10) << "10.5: halves to the even neighbour";
  EXPECT_EQ(CTerminalSurface::TextBottom(18, 6), 16) << "16.5";
  CTerminalSurface surface;
  surface.SetMetrics(15, 8);
  surface.Layout(RECT{0, 0, 300, 400});
  EXPECT_EQ(surface.TextRect().bottom, 386);
  EXPECT_EQ(surface.ScrollRect().bottom, 389);
  std::vector<int> rows{surface.CaretY()};
  for (int i = 0; i < 30; ++i) {
    surface.NewRow();
    // A row is noted only when the caret has moved. The first 24 calls step down to 360; a row at
    // 375 would end at 390, below the text bottom of 386, so the other six calls scroll and leave
    // the caret where it is.
    if (rows.back() != surface.CaretY()) rows.push_back(surface.CaretY());
  }
  EXPECT_EQ(rows.back(), 360) << "rows at 0, 15, ..., 360";
  EXPECT_EQ(rows.size(), 25u);
  EXPECT_EQ(surface.Scrolls(), 30u - 24u) << "a new row past the last scrolls once";
}

TEST(TerminalSurface, BackspaceControlYWrapAndEcho) {
  CTerminalSurface surface;
  surface.SetMetrics(15, 8);
  // No window is attached: caret and wrapping work from the metrics and the layout alone. 40
  // pixels hold five cells of 8.
  surface.Layout(RECT{0, 0, 40, 400});
  surface.ShowReceived('\b');
  EXPECT_EQ(surface.CaretX(), -8) << "backspace has no lower bound";
  surface.ShowReceived('a');
  EXPECT_EQ(surface.CaretX(), 0);
  surface.ShowReceived(25);
  EXPECT_EQ(surface.CaretX(), 16) << "^Y is two cells";
  surface.ShowReceived('\n');
  EXPECT_EQ(surface.CaretX(), 16) << "a line feed draws nothing";
  // From 16 the three cells lead to 24, 32 and 40; reaching the right edge starts the next row at
  // once, without waiting for another character.
  for (int i = 0; i < 3; ++i) surface.ShowReceived('x');
  EXPECT_EQ(surface.CaretY(), 15) << "the fifth cell of a 40-pixel row wraps";
  EXPECT_EQ(surface.CaretX(), 0);
  for (int i = 0; i < 7; ++i) surface.ShowEcho('e');
  EXPECT_EQ(surface.CaretX(), 56) << "what the program sent runs past the edge";
  // A carriage return does both jobs, going back to the left edge and down a row. As the line feed
  // does nothing, CR LF moves down one row, not two.
  surface.ShowReceived('\r');
  EXPECT_EQ(surface.CaretX(), 0);
  EXPECT_EQ(surface.CaretY(), 30);
  EXPECT_EQ(surface.Displayed(7), '$');
  EXPECT_EQ(surface.Displayed(176), '$');
  EXPECT_EQ(surface.Displayed('A'), 'A');
  classic::STerminalOptions plain;
  plain.substituteDollar = false;
  EXPECT_EQ(CTerminalSurface(plain).Displayed(176), 176);
}

TEST(TerminalSurface, CharactersAreDrawnAtTheCaretAndAScrollMovesThemUp) {
  tw::mfc::TestDriver driver;
  CTerminalWindow window;
  // Declared before the surface that is given its address, so the font outlives it.
  CFont font;
  font.CreatePointFont(98, "Courier New");
  CTerminalSurface surface;
  surface.Attach(window.m_hWnd, &font);
  const int h = surface.LineHeight(), w = surface.CharWidth();
  // The ink counts below mean something only if the font gave a cell of reasonable size.
  ASSERT_GT(h, 8);
  ASSERT_GT(w, 4);
  surface.Layout(RECT{0, 0, 300, 400});
  surface.ShowReceived('X');
  EXPECT_GT(Ink(window.m_hWnd, 0, 0, w, h), 5);
  EXPECT_EQ(Ink(window.m_hWnd, w, 0, w, h), 0);
  surface.ShowReceived('\b');
  EXPECT_EQ(Ink(window.m_hWnd, 0, 0, w, h), 0) << "backspace erases the cell";
  surface.ShowReceived('X');
  // Down to the last row and one more: the X goes up one row and off.
  const int rows = (surface.TextRect().bottom - h) / h + 1;
  // The quotient is the number of steps to the last row and the added one is the scroll: a height
  // of 15 would give 371 / 15 + 1 = 25.
  for (int i = 0; i < rows; ++i) surface.ShowReceived('\r');
  EXPECT_EQ(Ink(window.m_hWnd, 0, 0, w, h), 0) << "scrolled out of sight";
}

// The rows as painted, which the screen reports as the lines a person can
// read: numbered on as the text scrolls, a backspace's erasing and a run past
// the right edge as they show, the rows gone with a smaller window.
TEST(TerminalSurface, ThePaintedRowsReadAsTheyShowAndAreNumberedOnAsTheyScroll) {
  tw::mfc::TestDriver driver;
  CTerminalWindow window;
  classic::STerminalOptions noWrap;
  noWrap.wrap = false;
  CTerminalSurface surface(noWrap);
  surface.Attach(window.m_hWnd, nullptr);
  // Set after Attach, so the figures below rest on cells of 8 by 15 and not on what a font
  // measures.
  surface.SetMetrics(15, 8);
  surface.Layout(RECT{0, 0, 80, 100});  // ten cells a row; a text bottom of 86: rows 0 to 4
  const auto texts = [&surface] {
    std::vector<std::string> out;
    for (const tw::mfc::ShownLine& line : surface.ShownLines()) out.push_back(line.text);
    return out;
  };
  const auto show = [&surface](const std::string& text) {
    // The cast keeps a byte above 127 from turning negative where char is signed.
    for (const char c : text) surface.ShowReceived(static_cast<unsigned char>(c));
  };
  {
    // Drawn together, shown together: nothing reads before the batch ends.
    CTerminalSurface::CBatch batch(surface);
    show("S>ds");
    EXPECT_EQ(texts()[0], "");
  }
  EXPECT_EQ(texts(), (std::vector<std::string>{"S>ds", "", "", "", ""}));
  // The x lands in the fifth cell and is erased again. The next text has 16 characters, of which
  // the ten cells show "an overlon"; without wrapping the rest takes no second row.
  show("x\b\r\nan overlong line\r\n");
  EXPECT_EQ(texts(), (std::vector<std::string>{"S>ds", "an overlon", "", "", ""}))
      << "the erased cell blank, the run cut at the window's edge";
  const std::vector<tw::mfc::ShownLine> before = surface.ShownLines();
  EXPECT_EQ(before[1].number, 1);
  EXPECT_EQ(before[1].rect.top, 15);
  EXPECT_EQ(before[1].rect.bottom, 30);
  EXPECT_EQ(before[1].rect.right, 80);
  // The caret stands on the third row, so the return after "four" is the one that scrolls. Nothing
  // follows "five", which keeps it on the last row.
  show("two\r\nthree\r\nfour\r\nfive");
  const std::vector<tw::mfc::ShownLine> after = surface.ShownLines();
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0].number, 1) << "one row scrolled away";
  EXPECT_EQ(after[4].number, 5);
  EXPECT_EQ(texts(), (std::vector<std::string>{"an overlon", "two", "three", "four", "five"}));
  surface.Resize(RECT{0, 0, 80, 40});  // a text bottom of 26: one row
  EXPECT_EQ(texts(), (std::vector<std::string>{"five"})) << "the cursor's row kept, the others scrolled off";
  EXPECT_EQ(surface.ShownLines()[0].number, 5);
  surface.Clear();
  EXPECT_EQ(texts(), (std::vector<std::string>{""}));
  // Only the direction is fixed, not the exact number: a row shown after the clear must not reuse
  // the number of an earlier one.
  EXPECT_GT(surface.ShownLines()[0].number, 5) << "numbers go on after a clear";
}
