#pragma once
// The "Command Line Options" dialog: the switch text for the next module run
// and the two run options, edited on copies until OK.
#include <string>

#include "platform/builddlg/DynDlg.h"

class CLaunchOptionsDlg : public CDynDlg {
 public:
  enum { IDC_OPTIONS_LABEL = 201, IDC_OPTIONS_TEXT = 301, IDC_AUTO_START = 302, IDC_RUN_MINIMIZED = 303 };

  CLaunchOptionsDlg(const std::string& options, BOOL autoStart, BOOL runMinimized, CWnd* parent = nullptr);
  // True when OK was pressed; the results are then in the members below.
  bool Show();

  std::string m_options;
  BOOL m_bAutoStart;
  BOOL m_bRunMinimized;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAutoStart();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowRunMinimized();
};
