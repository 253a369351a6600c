#pragma once
// The Header View page: the header of any selected input file, with Prior
// and Next to step through the list.
#include <string>

#include "platform/builddlg/DynDlg.h"

class CStepdeckPsu;

class CHeadPropPage : public CDynPropertyPage {
 public:
  enum : UINT { IDC_HEADER_TEXT = 301, IDC_NEXT = 302, IDC_PRIOR = 303, IDC_FILE_LIST = 304 };
  // The most header lines shown before "*END*" counts as missing.
  static constexpr int kMaxHeaderLines = 1000;

  // `pageZero` is the template of the sheet's first page: the text reaches
  // to its height less 12 units.
  CHeadPropPage(CStepdeckPsu* setup, const DLGTEMPLATE* pageZero);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Fills the list from the setup's input files and shows the first one.
  void Refresh();
  // The text the page shows for a file.
  static std::string HeaderText(const std::string& path);

 private:
  void ShowFile(int index);

  CStepdeckPsu* m_pPsu;
  int m_nCurrent = 0;
  bool m_bFilled = false;
};
