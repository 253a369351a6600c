#pragma once
// The multiple-selection file dialog that keeps the order in which the user
// selected the files (the plots come in that order), not the folder's.
//
// Its hook follows the dialog's notifications: each selection change grows
// or shrinks the ordered list by the one name clicked, a change of folder
// empties it, and at OK the list is final; the hook then refuses the OK and
// presses Cancel, so the dialog ends with IDCANCEL while IsCompleted() is 1
// and the list and folder are the outcome. A selection made in one step
// (a Shift range, everything at once) stops the tracking: the list is then
// taken from the dialog's result at OK, in the dialog's order.
//
// The hook's state is held once per process: one such dialog is open at a
// time, on the user-interface thread, and the dialog made last is the
// current one.
#include "platform/mfc/Collections.h"
#include "platform/mfc/CommonDialogs.h"

class CSelOrderFileDlg : public CFileDialog {
 public:
  // The common dialog's construction, in the explorer style that runs the
  // hook; then the dialog is the current one, with a selection buffer of 8192
  // characters, no names and both flags 0.
  CSelOrderFileDlg(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                   CWnd* parent);
  ~CSelOrderFileDlg() override;

  // The selection text buffer, in characters (before the dialog runs).
  static void SetBufferSize(int characters);
  static int IsCompleted();
  static CString GetFolder();
  static int GetCount();
  // Throws CInvalidArgException (by pointer) for an index outside the list.
  static CString GetName(int i);
  // For an OK the hook did not take: the names of the dialog's result (each
  // path's file name, in its order) and the folder of the first; sets the
  // completed flag; the count.
  int CollectSelection();

  // The dialog's notification hook: it handles only the dialog's notifications.
  static UINT_PTR HookProc(HWND hookDialog, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static void OnSelectionChange(HWND dialog);
  static void OnFolderChange(HWND dialog);
  static void OnFileOk();
};
