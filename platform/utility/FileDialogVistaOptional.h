#pragma once
// The suite's file dialog: the newer style of file dialog when the user chose
// it (the process-wide option each program sets at start from the suite's
// settings), else the older one.
#include <atomic>

#include "platform/mfc/Afx.h"

namespace TWUtility {

class CFileDialogVistaOptional : public CFileDialog {
 public:
  explicit CFileDialogVistaOptional(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr,
                                    LPCTSTR fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                    LPCTSTR filter = nullptr, CWnd* parent = nullptr);

  // Non-zero: the dialogs made from now on are of the newer style.
  static void SetVistaStyle(int style);
  static int GetVistaStyle();

  // The option itself, process-wide (1: the newer style); off until a program reads the user's choice.
  static std::atomic<int> m_bOptionVistaStyle;
};

}  // namespace TWUtility
