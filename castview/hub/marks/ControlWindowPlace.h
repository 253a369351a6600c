#pragma once
// The remembered place of a real-time control window (the mark and NMEA
// dialogs): the current place the window keeps up to date, the pending
// place a program setup is read into, and the saved place the current one
// is restored from; and how a window takes, keeps and gives up its place.
#include "castview/hub/ModelessDialogPosition.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

// Sent to a control window to bring it to the top without activating it.
inline constexpr UINT WM_RAISE_CONTROL_WINDOW = 1341;

class CControlWindowPlace {
 public:
  explicit CControlWindowPlace(const char* element) : m_pszElement(element) {}

  // The element into the pending place only.
  LONG Read(TWLXML::CInputNode* node);
  // Current := pending, then saved := current: once a setup was taken into use.
  void ApplyRead();
  // Saved := current, then the current place is written; an open window's
  // rectangle is taken into the current place first.
  LONG Write(TWLXML::COutputNode* node, CWnd* window);
  // Current := saved.
  void Restore() { m_current = m_saved; }

  // As the window opens: to the current place (its own top left corner when
  // none is known), keeping its size; the place is then marked shown, and
  // the window is asked to come to the top.
  void TakePlace(CWnd& window);
  // As the window moves: the program setup is changed when the window is no
  // longer where the current place says.
  void NoteMove(CWnd& window) const;
  // As the window closes: its rectangle becomes the current place, shown or
  // not as `visible` says.
  void Leave(CWnd& window, bool visible);

  CModelessDialogPosition m_current, m_pending, m_saved;

 private:
  const char* m_pszElement;
};

}  // namespace CV2004
