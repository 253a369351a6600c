#pragma once
// Asks whether the files an operation would replace may be overwritten,
// listing their paths (ten lines at most, the rest scrolls).
#include "platform/builddlg/DynDlg.h"

namespace TWTerminal {

class CQueryOverwriteMultipleFilesDialog : public CDynDlg {
 public:
  static constexpr UINT kPromptId = 1084;
  static constexpr UINT kListId = 1085;

  // IDYES (6) when the user agrees, IDNO (7) otherwise (No or closing).
  static int DisplayDialog(const CStringArray& paths, CWnd* parent);

  CQueryOverwriteMultipleFilesDialog(const CStringArray& paths, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  const CStringArray& m_paths;
};

}  // namespace TWTerminal
