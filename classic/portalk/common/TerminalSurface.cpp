/*
 * Draws a character terminal on a window while keeping a text copy of what was painted. Characters
 * go through Draw into runs, new rows may add pending scrolls, and Flush paints both and updates
 * the copy that ShownLines reads. Outside a batch each step flushes at once; inside one the work
 * gathers until the outermost batch ends. The caret position is kept in pixels and moves at once,
 * even when the painting waits or no window is attached.
 */
#include "classic/portalk/common/TerminalSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/WindowDC.h"

namespace classic {

CTerminalSurface::CTerminalSurface(const STerminalOptions& options) : options_(options) {}

CTerminalSurface::CBatch::CBatch(CTerminalSurface& surface) : surface_(surface) { ++surface_.batchDepth_; }

// Batches may nest, and only the outermost one flushes. The surface is held by reference and must
// outlive the batch.
CTerminalSurface::CBatch::~CBatch() {
  if (--surface_.batchDepth_ == 0) surface_.Flush();
}

// A context of the window with the terminal's font and colours.
class CTerminalSurface::CDrawing {
 public:
  explicit CDrawing(CTerminalSurface& surface) : dc_(surface.window_) {
    old_ = surface.font_ ? dc_.SelectObject(surface.font_) : nullptr;
    dc_.SetBkColor(::GetSysColor(COLOR_WINDOW));
    dc_.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  }
  ~CDrawing() {
    // The old font goes back in before the member dc_ is destroyed, which happens after this body.
    if (old_) dc_.SelectObject(old_);
  }
  CClientDC& dc() { return dc_; }

 private:
  CClientDC dc_;
  CFont* old_ = nullptr;
};

void CTerminalSurface::Attach(HWND window, CFont* font) {
  window_ = window;
  font_ = font;
  if (!window_) return;
  CClientDC dc(window_);
  CFont* old = font_ ? dc.SelectObject(font_) : nullptr;
  TEXTMETRIC tm{};
  if (dc.GetTextMetrics(&tm)) SetMetrics(tm.tmHeight, tm.tmMaxCharWidth);
  if (old) dc.SelectObject(old);
}

void CTerminalSurface::SetMetrics(int lineHeight, int charWidth) {
  // Both metrics are used as divisors, so neither may fall below 1.
  lineHeight_ = lineHeight > 0 ? lineHeight : 1;
  charWidth_ = charWidth > 0 ? charWidth : 1;
}

int CTerminalSurface::TextBottom(int clientBottom, int lineHeight) {
  const float rows = std::floor(static_cast<float>(clientBottom) / static_cast<float>(lineHeight));
  // With a client bottom of 100 and a line height of 15, six whole rows fit: 5.75 x 15 = 86.25,
  // giving 86.
  const float bottom = (rows - 0.25f) * static_cast<float>(lineHeight);
  return static_cast<int>(std::nearbyint(bottom));
}

void CTerminalSurface::Layout(const RECT& client) {
  // What no longer lies on the window is gone from it.
  const int rows = client.bottom > 0 ? (client.bottom + lineHeight_ - 1) / lineHeight_ : 0;
  // The row count was rounded up, so a row partly in view is kept: 100 pixels at 15 a row keep 7.
  // The copy is only ever cut here, never lengthened.
  if (static_cast<int>(paintedRows_.size()) > rows) paintedRows_.resize(static_cast<std::size_t>(rows));
  const int columns = client.right > 0 ? (client.right + charWidth_ - 1) / charWidth_ : 0;
  for (std::string& row : paintedRows_)
    if (static_cast<int>(row.size()) > columns) row.resize(static_cast<std::size_t>(columns));
  textRect_ = client;
  textRect_.bottom = TextBottom(client.bottom, lineHeight_);
  scrollRect_ = textRect_;
  scrollRect_.bottom += 3;
  if (window_) {
    if (tw::gdi::Surface* surface = tw::gdi::WindowSurface(window_))
      surface->Resize(client.right - client.left, client.bottom - client.top);
  }
}

void CTerminalSurface::Resize(const RECT& client) {
  if (client.bottom == 0) return;  // minimised
  const int bottom = TextBottom(client.bottom, lineHeight_);
  // With rows of 15 and the client bottom shrinking to 60, the text bottom is 56 and the limit 41;
  // a caret at 75 takes three scrolls, ending at 30. This comes before Layout, so outside a batch
  // the scrolling still uses the old rectangle.
  while (caretY_ > bottom - lineHeight_) {
    ScrollUp();
    caretY_ -= lineHeight_;
  }
  Layout(client);
  PutCaret();
}

void CTerminalSurface::PutCaret() {
  if (!window_) return;
  ::CreateCaret(window_, nullptr, 1, lineHeight_);
  ::SetCaretPos(caretX_, caretY_);
  ::ShowCaret(window_);
}

bool CTerminalSurface::CaretShown() const {
  tw::mfc::CaretState caret;
  return window_ && tw::mfc::CaretOf(window_, &caret) && caret.shown;
}

void CTerminalSurface::MoveCaret() {
  // Only a caret of this window: one that a dialog's box took stays there.
  if (window_ && tw::mfc::CaretOf(window_, nullptr)) ::SetCaretPos(caretX_, caretY_);
}

unsigned char CTerminalSurface::Displayed(unsigned char c) const {
  return options_.substituteDollar && (c < 8 || c > 127) ? '$' : c;
}

void CTerminalSurface::Flush() {
  if (!window_ || (runs_.empty() && pendingScrolls_ == 0)) return;
  CDrawing drawing(*this);
  CClientDC& dc = drawing.dc();
  // The scroll must come before the runs: ScrollUp has already moved their y to where they belong
  // after it, and painting them first would shift them twice.
  if (pendingScrolls_ > 0) {
    const int by = pendingScrolls_ * lineHeight_;
    dc.ScrollDC(0, -by, &scrollRect_, &scrollRect_, nullptr, nullptr);
    // What the scroll uncovers is the window's colour.
    RECT uncovered = scrollRect_;
    uncovered.top = std::max(scrollRect_.top, scrollRect_.bottom - by);
    dc.FillSolidRect(&uncovered, ::GetSysColor(COLOR_WINDOW));
    // More rows may have scrolled than were ever painted, so the erase is capped; the row number
    // still advances by every scroll.
    const std::size_t gone = std::min(paintedRows_.size(), static_cast<std::size_t>(pendingScrolls_));
    paintedRows_.erase(paintedRows_.begin(), paintedRows_.begin() + static_cast<std::ptrdiff_t>(gone));
    topRowNumber_ += pendingScrolls_;
    pendingScrolls_ = 0;
  }
  for (const SRun& run : runs_) {
    if (run.y + lineHeight_ <= scrollRect_.top) continue;  // scrolled out of sight meanwhile
    // Explicit advances put each character in its own cell, whatever the glyph's own width in the
    // font.
    std::vector<int> cells(run.text.size(), charWidth_);
    dc.ExtTextOut(run.x, run.y, 0, nullptr, run.text.c_str(), static_cast<UINT>(run.text.size()), cells.data());
    Painted(run.x, run.y, run.text);
  }
  runs_.clear();
}

void CTerminalSurface::Painted(int x, int y, const std::string& text) {
  if (y < 0) return;
  const std::size_t row = static_cast<std::size_t>(y / lineHeight_);
  if (paintedRows_.size() <= row) paintedRows_.resize(row + 1);
  std::string& cells = paintedRows_[row];
  for (std::size_t i = 0; i < text.size(); ++i) {
    // At a cell width of 8, a run starting at x = 40 fills the copy from column 5 on.
    const int column = x / charWidth_ + static_cast<int>(i);
    if (column < 0) continue;  // left of the window (a backspace past its edge)
    if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1, ' ');
    cells[static_cast<std::size_t>(column)] = text[i];
  }
}

std::vector<tw::mfc::ShownLine> CTerminalSurface::ShownLines() const {
  std::vector<tw::mfc::ShownLine> lines;
  const int columns = std::max(0, (textRect_.right - textRect_.left) / charWidth_);
  // Only rows wholly above the text bottom are listed, including those with nothing painted, which
  // get an empty text. Characters still waiting in a batch are not seen here.
  for (int row = 0; (row + 1) * lineHeight_ <= textRect_.bottom; ++row) {
    tw::mfc::ShownLine line;
    line.number = topRowNumber_ + row;
    line.rect = {textRect_.left, row * lineHeight_, textRect_.right, (row + 1) * lineHeight_};
    if (static_cast<std::size_t>(row) < paintedRows_.size()) {
      line.text = paintedRows_[static_cast<std::size_t>(row)].substr(0, static_cast<std::size_t>(columns));
      // For a row of blanks the search gives npos, and adding 1 wraps it to 0, so the whole text
      // is erased.
      line.text.erase(line.text.find_last_not_of(' ') + 1);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void CTerminalSurface::ScrollUp() {
  ++scrolls_;
  if (!window_) return;
  ++pendingScrolls_;
  // Waiting runs move up with the picture. The caret is left to the caller, which takes off one
  // line height itself.
  for (SRun& run : runs_) run.y -= lineHeight_;
  if (batchDepth_ == 0) Flush();
}

void CTerminalSurface::NewRow() {
  caretX_ = 0;
  caretY_ += lineHeight_;
  // With a text bottom of 86 and rows of 15 the limit is 71: a caret going from 60 to 75 scrolls
  // once and returns to 60.
  if (caretY_ >= textRect_.bottom - lineHeight_) {
    ScrollUp();
    caretY_ -= lineHeight_;
  }
  MoveCaret();
}

void CTerminalSurface::Draw(unsigned char c) {
  if (window_) {
    // A run is extended only while the caret stands exactly at its end; a new row or a backspace
    // therefore starts another.
    if (runs_.empty() || caretY_ != runs_.back().y ||
        caretX_ != runs_.back().x + static_cast<int>(runs_.back().text.size()) * charWidth_)
      runs_.push_back({caretX_, caretY_, {}});
    runs_.back().text += static_cast<char>(c);
    if (batchDepth_ == 0) Flush();
  }
  caretX_ += charWidth_;
}

void CTerminalSurface::Backspace() {
  caretX_ -= charWidth_;
  if (!window_) return;
  // Waiting characters must be painted first; flushed later, they would cover the blank drawn
  // here.
  Flush();
  CDrawing drawing(*this);
  CClientDC& dc = drawing.dc();
  // Opaque mode makes the blank paint its background, which is what wipes the old character.
  const int mode = dc.SetBkMode(OPAQUE);
  dc.TextOut(caretX_, caretY_, " ", 1);
  dc.SetBkMode(mode);
  Painted(caretX_, caretY_, " ");
}

void CTerminalSurface::ShowReceived(unsigned char c) {
  switch (c) {
    case '\r': NewRow(); return;
    case '\b': Backspace(); break;
    case '\n': return;
    case 25:  // ^Y
      // Each of the two goes through the ordinary path, so a wrap can fall between them.
      ShowReceived('^');
      ShowReceived('Y');
      return;
    default:
      Draw(c);
      // The test follows the advance, so the character that fills the row starts the next one at
      // once: at a right edge of 640 and cells of 8, that is the 80th.
      if (options_.wrap && caretX_ >= textRect_.right) return NewRow();
  }
  MoveCaret();
}

void CTerminalSurface::ShowEcho(unsigned char c) {
  switch (c) {
    case '\r': NewRow(); return;
    case '\b': Backspace(); break;
    case '\n': return;
    default: Draw(c);
  }
  MoveCaret();
}

void CTerminalSurface::Clear() {
  // Waiting runs and scrolls are dropped unpainted, since the whole surface is erased below.
  runs_.clear();
  pendingScrolls_ = 0;
  // The rows cleared are numbered on from the last, so a newer line always has a higher number.
  topRowNumber_ += static_cast<long long>(paintedRows_.size());
  paintedRows_.clear();
  caretX_ = caretY_ = 0;
  MoveCaret();
  if (!window_) return;
  if (tw::gdi::Surface* surface = tw::gdi::WindowSurface(window_)) surface->Erase();
}

}  // namespace classic
