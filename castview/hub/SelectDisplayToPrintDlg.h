#pragma once
// The "Select Display" dialog (205): the open display windows by title, for
// the Modify and Print commands of the Window menu.
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

namespace CV2004 {

inline constexpr UINT IDD_SELECT_DISPLAY_TO_PRINT = 205;
inline constexpr UINT IDC_SELECT_DISPLAY_LIST = 1127;
inline constexpr UINT IDC_SELECT_DISPLAY_PROMPT = 1157;

class CSelectDisplayToPrintDlg : public CDialog {
 public:
  struct SEntry {
    HWND window;
    std::string title;
    int windowID;
  };

  CSelectDisplayToPrintDlg(std::vector<SEntry> entries, int preselected, CWnd* parent = nullptr);

  // The window chosen when the dialog ended with OK, else null.
  HWND GetChosenWindow() const { return m_hChosen; }
  std::string m_strPrompt = "Please select a display window to print.";

 protected:
  DECLARE_MESSAGE_MAP()
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSelectionChange();

 private:
  std::vector<SEntry> m_entries;
  int m_nPreselected;
  HWND m_hChosen = nullptr;
};

// The template of dialog 205, for the resource table.
void RegisterSelectDisplayToPrintTemplate();

}  // namespace CV2004
