#pragma once
// A button, a combo box and an edit that give Tab and F6 to their parent
// (message 0x5FF: the key, the control's identifier) instead of handling them,
// so a window that is not a dialog can move the focus with those keys. A
// pane may have its controls take line feed and carriage return the same
// way, so that those keys do nothing in them.
#include "platform/mfc/Afx.h"

namespace TWTerminal {

inline constexpr UINT WM_KEY_TRAPPED = 0x5FF;

// The keys a control gives to its parent: Tab and F6, and line feed and
// carriage return too when asked.
class CKeyTrapping {
 public:
  void TrapLineEnds(bool trap) { m_bTrapLineEnds = trap; }
  bool Traps(UINT key) const;

 private:
  bool m_bTrapLineEnds = false;
};

class CButtonKT : public CButton, public CKeyTrapping {
 public:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
};

class CComboBoxKT : public CComboBox, public CKeyTrapping {
 public:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
};

class CEditKT : public CEdit, public CKeyTrapping {
 public:
  // With the client-edge extended style.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
};

// The keys the controls give to their parent; with `lineEnds` line feed
// and carriage return too.
bool IsTrappedKey(UINT key, bool lineEnds = false);
// Sends 0x5FF to the control's parent when it has one and an identifier.
void ReportTrappedKey(CWnd& control, UINT key);

}  // namespace TWTerminal
