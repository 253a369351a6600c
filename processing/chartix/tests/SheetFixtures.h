#pragma once
// Reading Chartix's property sheet back in tests: the page shown and the tab texts.
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

namespace chartixtest {

inline CPropertySheet* SheetOf(HWND sheet) { return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet)); }

inline HWND ActivePage(HWND sheet) {
  CPropertySheet* s = SheetOf(sheet);
  return s != nullptr && s->GetActivePage() != nullptr ? s->GetActivePage()->m_hWnd : nullptr;
}

inline std::vector<std::string> TabTexts(HWND sheet) {
  CPropertySheet* s = SheetOf(sheet);
  std::vector<std::string> tabs;
  for (int i = 0; s != nullptr && i < s->GetPageCount(); ++i)
    tabs.emplace_back(static_cast<const char*>(s->GetPage(i)->GetTabText()));
  return tabs;
}

}  // namespace chartixtest
