#pragma once
// Reading Chartix's property sheet back in tests: the page shown, the tab
// texts, and where a control lies on its page or dialog.
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

namespace chartixtest {

inline CPropertySheet* SheetOf(HWND sheet) { return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet)); }

inline HWND ActivePage(HWND sheet) {
  CPropertySheet* s = SheetOf(sheet);
  return s != nullptr && s->GetActivePage() != nullptr ? s->GetActivePage()->m_hWnd : nullptr;
}

// What the sheet's tab control shows, tab by tab (a renamed page must be
// renamed there too); a tab count that differs from the page count ends the
// list with a note of the pages.
inline std::vector<std::string> TabTexts(HWND sheet) {
  CPropertySheet* s = SheetOf(sheet);
  CTabCtrl* control = s != nullptr ? s->GetTabControl() : nullptr;
  std::vector<std::string> tabs;
  for (int i = 0; control != nullptr && control->m_hWnd != nullptr && i < control->GetItemCount(); ++i) {
    char text[80] = {};
    TCITEM item{TCIF_TEXT, 0, 0, text, static_cast<int>(sizeof text), -1, 0};
    control->GetItem(i, &item);
    tabs.emplace_back(text);
  }
  if (s != nullptr && static_cast<int>(tabs.size()) != s->GetPageCount())
    tabs.push_back("<" + std::to_string(s->GetPageCount()) + " pages>");
  return tabs;
}

// The control's rectangle in its parent's client coordinates (where the parent paints).
inline RECT ClientRectOf(HWND parent, int id) {
  RECT r{};
  ::GetWindowRect(::GetDlgItem(parent, id), &r);
  CWnd::FromHandle(parent)->ScreenToClient(&r);
  return r;
}

}  // namespace chartixtest
