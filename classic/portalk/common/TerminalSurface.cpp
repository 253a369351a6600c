#include "classic/portalk/common/TerminalSurface.h"

#include <cmath>

#include "platform/gdi/WindowDC.h"

namespace classic {

CTerminalSurface::CTerminalSurface(const STerminalOptions& options) : options_(options) {}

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
  lineHeight_ = lineHeight > 0 ? lineHeight : 1;
  charWidth_ = charWidth > 0 ? charWidth : 1;
}

int CTerminalSurface::TextBottom(int clientBottom, int lineHeight) {
  const float rows = std::floor(static_cast<float>(clientBottom) / static_cast<float>(lineHeight));
  const float bottom = (rows - 0.25f) * static_cast<float>(lineHeight);
  return static_cast<int>(std::nearbyint(bottom));
}

void CTerminalSurface::Layout(const RECT& client) {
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
  while (caretY_ > bottom - lineHeight_) {
    ScrollUp();
    caretY_ -= lineHeight_;
  }
  Layout(client);
  caretShown_ = true;
}

unsigned char CTerminalSurface::Displayed(unsigned char c) const {
  return options_.substituteDollar && (c < 8 || c > 127) ? '$' : c;
}

void CTerminalSurface::ScrollUp() {
  ++scrolls_;
  if (!window_) return;
  CClientDC dc(window_);
  dc.ScrollDC(0, -lineHeight_, &scrollRect_, &scrollRect_, nullptr, nullptr);
  // What the scroll uncovers is the window's colour.
  RECT uncovered = scrollRect_;
  uncovered.top = scrollRect_.bottom - lineHeight_;
  dc.FillSolidRect(&uncovered, ::GetSysColor(COLOR_WINDOW));
}

void CTerminalSurface::NewRow() {
  caretX_ = 0;
  caretY_ += lineHeight_;
  if (caretY_ >= textRect_.bottom - lineHeight_) {
    ScrollUp();
    caretY_ -= lineHeight_;
  }
}

void CTerminalSurface::Draw(unsigned char c) {
  if (window_) {
    CClientDC dc(window_);
    CFont* old = font_ ? dc.SelectObject(font_) : nullptr;
    dc.SetBkColor(::GetSysColor(COLOR_WINDOW));
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    const char text = static_cast<char>(c);
    dc.TextOut(caretX_, caretY_, &text, 1);
    if (old) dc.SelectObject(old);
  }
  caretX_ += charWidth_;
}

void CTerminalSurface::Backspace() {
  caretX_ -= charWidth_;
  if (!window_) return;
  CClientDC dc(window_);
  CFont* old = font_ ? dc.SelectObject(font_) : nullptr;
  const int mode = dc.SetBkMode(OPAQUE);
  dc.SetBkColor(::GetSysColor(COLOR_WINDOW));
  dc.TextOut(caretX_, caretY_, " ", 1);
  dc.SetBkMode(mode);
  if (old) dc.SelectObject(old);
}

void CTerminalSurface::ShowReceived(unsigned char c) {
  switch (c) {
    case '\r': NewRow(); return;
    case '\b': Backspace(); return;
    case '\n': return;
    case 25:  // ^Y
      ShowReceived('^');
      ShowReceived('Y');
      return;
    default:
      Draw(c);
      if (options_.wrap && caretX_ >= textRect_.right) NewRow();
  }
}

void CTerminalSurface::ShowEcho(unsigned char c) {
  switch (c) {
    case '\r': NewRow(); return;
    case '\b': Backspace(); return;
    case '\n': return;
    default: Draw(c);
  }
}

void CTerminalSurface::Clear() {
  caretX_ = caretY_ = 0;
  if (!window_) return;
  if (tw::gdi::Surface* surface = tw::gdi::WindowSurface(window_)) surface->Erase();
}

}  // namespace classic
