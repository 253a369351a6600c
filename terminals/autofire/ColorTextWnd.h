#pragma once
// A label that names a device, plain or highlighted in the selection
// colours: the main frame lays two over its status bar and highlights the
// one that is connected.
#include "platform/mfc/Afx.h"

namespace ptaf {

class CColorTextWnd : public CStatic {
 public:
  ~CColorTextWnd() override = default;
  // At most 259 characters; repainted with its background.
  void SetText(const char* text, bool highlight);
  const char* GetText() const { return m_szText; }
  bool IsHighlighted() const { return m_bHighlight != 0; }

 protected:
  void OnPaint() override;

 private:
  char m_szText[260] = {};
  BYTE m_bHighlight = 0;
};

}  // namespace ptaf
