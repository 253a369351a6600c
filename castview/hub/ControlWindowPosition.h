#pragma once
// The remembered place of one real-time control window (the mark dialog,
// the NMEA dialog, the bottle-fire dialog, the alarm display) in the program
// setup: a current position (where the window is or was last), a pending one
// (read from a setup, not yet taken into use) and a saved one (as the setup
// file has it), each a modeless-dialog position under the window's element;
// and how a window takes, keeps and gives up its place.
#include <string>

#include "castview/hub/ModelessDialogPosition.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

// Sent to a control window to bring it to the top without activating it.
inline constexpr UINT WM_RAISE_CONTROL_WINDOW = 1341;

class CControlWindowPosition {
 public:
  explicit CControlWindowPosition(std::string elementName) : m_strElement(std::move(elementName)) {}

  // The element into the pending position only.
  LONG Read(TWLXML::CInputNode* node);
  // current := pending, then saved := current: a setup read is in use.
  void ApplyRead();
  // saved := current, then the current position is written as the element.
  LONG Write(TWLXML::COutputNode* node);
  // The same, an open window's rectangle taken into the current position first.
  LONG Write(TWLXML::COutputNode* node, CWnd* window);
  // current := saved: the setup was restored.
  void Restore() { m_current = m_saved; }
  // The window's rectangle into the current position (its shown mark kept).
  void TakeWindowRect(HWND window);
  // Moves the window to the current position's top left corner, keeping its size.
  void PlaceWindow(HWND window) const;

  // As the window opens: to the current position (its own top left corner
  // when none is known), keeping its size; the position is then marked
  // shown, and the window is asked to come to the top.
  void TakePlace(CWnd& window);
  // As the window moves: the program setup is changed when the window is no
  // longer where the current position says.
  void NoteMove(CWnd& window) const;
  // As the window closes: its rectangle becomes the current position, shown
  // or not as `visible` says.
  void Leave(CWnd& window, bool visible);

  const std::string& GetElementName() const { return m_strElement; }
  CModelessDialogPosition m_current;
  CModelessDialogPosition m_pending;
  CModelessDialogPosition m_saved;

 private:
  std::string m_strElement;
};

// Moves a window so that its top left corner is at (x, y), keeping its size.
void MoveWindowKeepingSize(HWND window, int x, int y);

}  // namespace CV2004
