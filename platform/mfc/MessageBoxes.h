#pragma once
// Message boxes of the window layer. Every box goes through
// platform/os/MessageBox.h, so one transcript holds every box a program
// showed and one answerer (a test's, the screen's) answers them all.
#include <string>
#include <vector>

#include "platform/mfc/WinUser.h"

namespace tw::mfc {

// A box over `owner`'s top-level window, which is disabled while it is up.
int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// A box whose buttons carry the program's own texts ("Overwrite", "Rename",
// "Yes to All"...): a modal dialog with the text, an icon (MB_ICONxxx) and one
// push button per entry, left to right. Returns the id of the button chosen,
// or `cancelId` when the box is closed without one.
struct BoxButton {
  int id;
  std::string text;
};
int ShowButtonBox(HWND owner, const std::string& text, const std::string& caption, UINT icon,
                  const std::vector<BoxButton>& buttons, int defaultId, int cancelId);

}  // namespace tw::mfc

// The box is captioned with the program's name and owned by its main window.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
