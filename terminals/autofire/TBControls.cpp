/*
 * Paints the child windows of a tool-bar button: an icon chosen by state, and a strip in the
 * system's shadow colour.
 */
#include "terminals/autofire/TBControls.h"

#include "platform/gdi/WindowDC.h"

namespace ptaf {

UINT CTBStaticPictureControl::CurrentIcon() const {
  if (!IsWindowEnabled()) return m_nDisabledIcon;
  return m_bUseAlternate ? m_nAlternateIcon : m_nEnabledIcon;
}

void CTBStaticPictureControl::OnPaint() {
  // Made before the early returns because it validates the window; otherwise WM_PAINT would keep
  // coming.
  CPaintDC dc(this);
  const UINT icon = CurrentIcon();
  if (icon == 0) return;
  HICON loaded = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(icon));
  if (!loaded) return;
  dc.DrawIcon(0, 0, loaded);
  ::DestroyIcon(loaded);
}

void CTBButtonBorder::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace ptaf
