#pragma once
// The multiple-selection file dialog that keeps the order in which the user
// selected the files (the plots come in that order), not the folder's. The
// dialog's notifications drive the order: a selection change, a folder
// change and OK.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/mfc/CommonDialogs.h"

class CSelOrderFileDlg : public CFileDialog {
 public:
  CSelOrderFileDlg(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                   CWnd* parent);

  void SetBufferSize(int characters) { m_Buffer.reserve(static_cast<std::size_t>(std::max(characters, 0))); }
  int IsCompleted() const { return m_bCompleted; }
  std::string GetFolder() const { return m_strFolder; }
  int GetCount() const { return static_cast<int>(m_Names.size()); }
  // Throws CInvalidArgException outside the list.
  std::string GetName(int i) const;
  // The names and folder from the dialog's result, in its order; the count.
  int CollectSelection();

  // The dialog's notifications. The selection text is the file-name field:
  // one name, or several quoted names with the newest first.
  void OnSelectionChange(const std::string& selectionText);
  void OnFolderChange(const std::string& currentPath, const std::string& fileNameText);
  // OK: the list is final; the dialog then ends as cancelled.
  void OnFileOk();

  int m_bTracking = 0;

 private:
  std::vector<std::string> ResultNames(std::string* folder) const;

  std::string m_Buffer;
  std::vector<std::string> m_Names;
  int m_bCompleted = 0;
  std::string m_strFolder;
};
