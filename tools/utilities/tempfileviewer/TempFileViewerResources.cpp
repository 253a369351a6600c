// The viewer's menu bar and the dialog shown while printing.
#include <mutex>

#include "platform/mfc/Afx.h"
#include "platform/mfc/Resources.h"
#include "tools/utilities/tempfileviewer/TempFileViewerResource.h"

namespace TempFileViewer {

void RegisterResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    tw::mfc::AddMenuResource(IDR_MAINFRAME, [] {
      HMENU menu = CreateMenu();
      AppendMenu(menu, MF_STRING, ID_SAVE_AND_EXIT, "&Save and exit...");
      AppendMenu(menu, MF_STRING, ID_EXIT_WITHOUT_SAVING, "Exit &without saving");
      AppendMenu(menu, MF_STRING, ID_PRINT_REPORT, "&Print");
      return menu;
    });
    DLGTEMPLATE printing;
    printing.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    printing.caption = kDefaultTitle;
    printing.cx = 160;
    printing.cy = 62;
    tw::mfc::AddDialogItem(printing, WC_STATIC, -1, SS_CENTER, "Printing", 7, 7, 146, 8);
    tw::mfc::AddDialogItem(printing, WC_STATIC, IDC_PRINT_DOCUMENT, SS_CENTER | SS_NOPREFIX, "", 7, 19, 146, 8);
    tw::mfc::AddDialogItem(printing, WC_BUTTON, IDCANCEL, WS_TABSTOP | BS_DEFPUSHBUTTON, "Cancel", 55, 38, 50, 14);
    tw::mfc::AddDialogResource(IDD_PRINTING, printing);
  });
}

}  // namespace TempFileViewer
