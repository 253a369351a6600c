#pragma once
// The window of Cnv81IMHex: the file, a status line, Select File, Convert
// File and Exit.
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "tools/converters/cnv81imhex/Format0File.h"

class CCnv81IMHexDlg : public CDynDlg {
 public:
  enum : UINT { IDC_PATH = 1000, IDC_STATUS = 1001, IDC_SELECT_FILE = 1002, IDC_CONVERT_FILE = 1003 };

  explicit CCnv81IMHexDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnSelectFile();
  void OnConvertFile();
  void ShowStatus(const std::string& text);

  std::string m_strPath;
  CFormat0File m_file;
};
