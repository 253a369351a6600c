#pragma once
// Dialog templates as code tables: the dialog's style, place, size and
// caption, and its controls in tab order, every size in dialog units. The
// dialog builder (platform/builddlg) makes them; the dialogs that programs
// take "from resources" register theirs in the resource table
// (platform/mfc/Resources.h).
#include <string>
#include <vector>

#include "platform/mfc/TextMetrics.h"
#include "platform/mfc/WinControls.h"

struct DLGITEMTEMPLATE {
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD dwExtendedStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  WORD id = 0;
  std::string className;  // "Button", "Edit", ... or any registered class
  std::string text;
};

struct DLGTEMPLATE {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD dwExtendedStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  std::string caption;
  std::string fontFace = tw::mfc::kDialogFontFace;
  WORD pointSize = 8;
  std::vector<DLGITEMTEMPLATE> items;
};
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

namespace tw::mfc {

// The class name of a template item's class atom (0x80 button ... 0x85 combo box).
const char* ClassNameOfAtom(WORD atom);

// Appends a visible child control to a template, as a resource script's
// control line gives it (class, id, style, text, place and size).
inline DLGITEMTEMPLATE& AddDialogItem(DLGTEMPLATE& dialog, const char* className, int id, DWORD style,
                                      std::string text, short x, short y, short cx, short cy) {
  DLGITEMTEMPLATE item;
  item.className = className;
  item.id = static_cast<WORD>(id);
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.text = std::move(text);
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  dialog.items.push_back(std::move(item));
  return dialog.items.back();
}

}  // namespace tw::mfc
