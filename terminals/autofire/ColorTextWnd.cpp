#include "terminals/autofire/ColorTextWnd.h"

#include <cstring>

#include "platform/gdi/WindowDC.h"

namespace ptaf {

void CColorTextWnd::SetText(const char* text, bool highlight) {
  std::strncpy(m_szText, text ? text : "", sizeof m_szText - 1);
  m_szText[sizeof m_szText - 1] = '\0';
  m_bHighlight = highlight ? 1 : 0;
  // The window's own text too, so that what the label shows can be read back.
  if (m_hWnd) {
    SetWindowText(m_szText);
    Invalidate(TRUE);
  }
}

void CColorTextWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(m_bHighlight ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(m_bHighlight ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
  dc.DrawText(m_szText, -1, &client, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

}  // namespace ptaf
