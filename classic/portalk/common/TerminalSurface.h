#pragma once
// The character-cell terminal of the classic programs: text drawn character
// by character at a caret on a window's persistent surface (platform/gdi),
// rows one line height apart, one scroll of a line height within the scroll
// rectangle when a new row reaches the text bottom. The picture is the same
// headless (a PNG of the surface) and on the screen.
//
// Geometry: the line height is the font's height, every character advances
// the maximum character width. The text bottom of a client bottom b is
// (floor(b / height) - 0.25) x height in single precision, rounded to the
// nearest whole number (halves to the even one); the scroll rectangle is the
// text rectangle 3 pixels deeper. A row is used while its top lies above the
// text bottom less a line height.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/mfc/ShownLines.h"

namespace classic {

// What differs between the two programs' terminals.
struct STerminalOptions {
  bool substituteDollar = true;  // codes below 8 and above 127 shown (and collected) as "$"
  bool wrap = true;              // a character at the right edge starts a new row
  std::string enterSends = "\r\n";  // what the Enter key writes
  long receiveBufferSize = 65536;   // of the serial port
  long sendBufferSize = 1024;
  long xoffThreshold = 60000;  // received bytes waiting in an upload block before XOFF
};

class CTerminalSurface {
 public:
  explicit CTerminalSurface(const STerminalOptions& options = {});

  const STerminalOptions& Options() const { return options_; }
  // The window drawn on (the surface takes its client size) and its font;
  // the metrics are read from the font unless given.
  void Attach(HWND window, CFont* font);
  void SetMetrics(int lineHeight, int charWidth);
  // Sets the rectangles for a client area (the window's load).
  void Layout(const RECT& client);
  // A new client area: the caret row is brought up (by scrolling) until it
  // fits above the new text bottom, then the rectangles are set.
  void Resize(const RECT& client);

  static int TextBottom(int clientBottom, int lineHeight);

  // The character as shown and collected: "$" for codes below 8 and above
  // 127 when the options say so.
  unsigned char Displayed(unsigned char c) const;
  // A received character (already substituted): CR a new row, backspace back
  // one cell erasing it, ^Y as "^" and "Y", LF nothing, the rest drawn.
  void ShowReceived(unsigned char c);
  // A character the program sent: CR a new row, backspace, LF nothing, the
  // rest drawn as it is, without wrapping.
  void ShowEcho(unsigned char c);
  // A new row (a carriage return, a full row, the program's LineFeed).
  void NewRow();
  // Clears the window and puts the caret home.
  void Clear();

  // While a batch lives (the characters of one poll) the drawing waits and
  // goes out at its end (see Flush).
  class CBatch {
   public:
    explicit CBatch(CTerminalSurface& surface);
    ~CBatch();
    CBatch(const CBatch&) = delete;
    CBatch& operator=(const CBatch&) = delete;

   private:
    CTerminalSurface& surface_;
  };

  int CaretX() const { return caretX_; }
  int CaretY() const { return caretY_; }
  // The window's caret made anew (a solid bar 1 pixel wide and a line high),
  // put at the cursor and shown; it then follows the cursor.
  void PutCaret();
  // The window's caret is shown (false when another window took it since).
  bool CaretShown() const;
  int LineHeight() const { return lineHeight_; }
  int CharWidth() const { return charWidth_; }
  const RECT& TextRect() const { return textRect_; }
  const RECT& ScrollRect() const { return scrollRect_; }
  // Scrolls done so far (each by one line height).
  uint64_t Scrolls() const { return scrolls_; }
  // The rows painted on the window that lie wholly in its text area, as they
  // read there now (a character scrolled away or erased gone, a run past the
  // right edge cut at it), numbered from the window's first row.
  std::vector<tw::mfc::ShownLine> ShownLines() const;

 private:
  // The context to draw with: the batch's, else a new one for this drawing.
  class CDrawing;
  void Draw(unsigned char c);
  void Backspace();
  void ScrollUp();
  // The window's caret, where it has it, to the cursor.
  void MoveCaret();

  STerminalOptions options_;
  HWND window_ = nullptr;
  CFont* font_ = nullptr;
  int caretX_ = 0, caretY_ = 0;
  int lineHeight_ = 15, charWidth_ = 8;
  RECT textRect_{0, 0, 0, 0};
  RECT scrollRect_{0, 0, 0, 0};
  uint64_t scrolls_ = 0;
  int batchDepth_ = 0;
  // In a batch the characters of a row go out as one run, each in its cell,
  // and the scrolls of its new rows as one scroll of as many rows, when the
  // batch ends or before a drawing that cannot wait (a backspace's erasing):
  // the picture is the same as drawing and scrolling each in turn.
  void Flush();
  struct SRun {
    int x, y;
    std::string text;
  };
  std::vector<SRun> runs_;
  int pendingScrolls_ = 0;
  // What has been painted, row by row from the top of the window (a cell a
  // character wide each), and the number of the top row.
  void Painted(int x, int y, const std::string& text);
  std::deque<std::string> paintedRows_;
  long long topRowNumber_ = 0;
};

}  // namespace classic
