#pragma once
// A grid swallows Tab and Return, so a page that hosts one needs help to let
// the keyboard leave it. The grid hands Tab and Shift+Tab to its page and
// Return to the sheet; a focus button placed before or after the grid in the
// tab order tells the page when the focus arrives around the grid. The page
// gets 1352 (move before the grid), 1353 (move after it) and 1354 (put the
// focus into the grid).
#include "platform/grid/UGCtrl.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

inline constexpr UINT WM_GRID_FOCUS_BACKWARD = 1352;
inline constexpr UINT WM_GRID_FOCUS_FORWARD = 1353;
inline constexpr UINT WM_GRID_FOCUS_INTO = 1354;

class CGridOnPropertyPage : public CUGCtrl {
 public:
  // The window that gets command 13217 when Return is pressed in the grid.
  void SetNotifyWindow(CWnd* window) { m_pNotifyWindow = window; }
  CWnd* GetNotifyWindow() const { return m_pNotifyWindow; }

  void OnKeyDown(UINT* vcKey, BOOL processed) override;
  void OnCharDown(UINT* vcKey, BOOL processed) override;

 private:
  CWnd* m_pNotifyWindow = nullptr;
};

class CGridFocusButton : public CButton {
 public:
  // `beforeGrid` 1 when the button comes before the grid in the tab order.
  CGridFocusButton(UINT gridId, int beforeGrid) : m_nGridId(gridId), m_bBeforeGrid(beforeGrid) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT m_nGridId;
  int m_bBeforeGrid;
};

}  // namespace CV2004
