#pragma once
// The page the sheet tests put on their sheets: a caption and one edit box.
#include "platform/mfc/Afx.h"

namespace tw::mfc::testing {

inline constexpr int kEdit = 100;

inline DLGTEMPLATE PageTemplate(const char* caption) {
  DLGTEMPLATE t;
  t.style = WS_CHILD | WS_CAPTION;
  t.caption = caption;
  t.cx = 160;
  t.cy = 80;
  DLGITEMTEMPLATE edit;
  edit.className = WC_EDIT;
  edit.id = kEdit;
  edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
  edit.x = 10;
  edit.y = 10;
  edit.cx = 80;
  edit.cy = 12;
  t.items.push_back(edit);
  return t;
}

}  // namespace tw::mfc::testing
