#pragma once
// A button, a combo box and an edit that give Tab and F6 to their parent
// (message 0x5FF: the key, the control's identifier) instead of handling them,
// so a window that is not a dialog can move the focus with those keys.
#include "platform/mfc/Afx.h"

namespace TWTerminal {

inline constexpr UINT WM_KEY_TRAPPED = 0x5FF;

class CButtonKT : public CButton {
 public:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
};

class CComboBoxKT : public CComboBox {
 public:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
};

class CEditKT : public CEdit {
 public:
  // With the client-edge extended style.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
};

// The keys the controls give to their parent.
bool IsTrappedKey(UINT key);
// Sends 0x5FF to the control's parent when it has one and an identifier.
void ReportTrappedKey(CWnd& control, UINT key);

}  // namespace TWTerminal
