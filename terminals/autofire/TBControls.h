#pragma once
// The two static controls of a tool-bar button: the picture that shows one
// of three icons by the button's state, and the border strips that show a
// press.
#include "platform/mfc/Afx.h"

namespace ptaf {

class CTBStaticPictureControl : public CStatic {
 public:
  // The icon the picture paints now: the alternate (pressed) icon while it
  // is enabled and asked to use it, the enabled icon, or while disabled the
  // disabled icon. 0 paints nothing.
  UINT CurrentIcon() const;

  UINT m_nEnabledIcon = 0;
  UINT m_nDisabledIcon = 0;
  UINT m_nAlternateIcon = 0;
  int m_bUseAlternate = 0;

 protected:
  void OnPaint() override;
};

class CTBButtonBorder : public CStatic {
 protected:
  void OnPaint() override;
};

}  // namespace ptaf
