#pragma once
// The main window: a sheet of the two pages with the buttons Calculate,
// Report, Exit and Help, and the About entry of its system menu.
#include "platform/mfc/Afx.h"
#include "tools/seawater/reckonaii/AbsoluteSalinity_TEOS_10_Tab.h"
#include "tools/seawater/reckonaii/PracticalSalinity_EOS80_Tab.h"

class CReckonaPropertySheet : public CPropertySheet {
 public:
  explicit CReckonaPropertySheet(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSysCommand(UINT id, LPARAM lParam) override;

  CPracticalSalinity_EOS80_Tab m_Eos80;
  CAbsoluteSalinity_TEOS_10_Tab m_Teos10;

 protected:
  // Calculate closes nothing: taking the focus from the edited box computes.
  void OnSheetOK() override {}
  void OnSheetHelp() override;
  void OnReport();
  LRESULT OnSetSheetFont(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  CButton m_btnReport;
  CFont m_font;
  HICON m_hIcon = nullptr;
};

// The About box: the program's name and version.
class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  BOOL OnInitDialog() override;
};
