#pragma once
// The text import module's pages: File Setup, whose files must all have the
// first file's count of numeric columns, and Data Setup with the scan
// interval and the columns' names.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/textimport/TextimportPsu.h"

class CTextimport;

class CTextimportFilePropPage : public CFilePropPageOf<CTextimportPsu> {
 public:
  explicit CTextimportFilePropPage(CTextimport* module);

  // The file's column count (0 refuses it); names beyond it are removed after asking.
  int CheckInputFile(const std::string& path) override;
  // Files with the first file's count of columns are kept, others left off after asking.
  int CheckInputFiles(const std::string& directory, std::vector<std::string>& list) override;
  // Text files have no header to test: their column count is their test.
  int CheckFileHeader(const std::string&, std::vector<std::string>&, std::vector<std::string>&, int, int) override {
    return 1;
  }
  int CanStartProcessing() override;

  int m_ColumnCount = 0;  // of the first input file
};

class CTextimportDataPage : public CModuleDataPage {
 public:
  enum : UINT { IDC_VARIABLE_LABEL = 201, IDC_VALUE_LABEL = 202, IDC_VARIABLE = 301, IDC_VALUE = 302, IDC_SELECT_NAMES = 303 };

  static void BuildTemplate(CBuildDlg& builder);
  CTextimportDataPage(CBuildDlg& builder, CTextimportPsu* setup, CTextimportFilePropPage* filePage);

 protected:
  void InitControls() override;
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CTextimportPsu* m_pSetup;
  CTextimportFilePropPage* m_pFilePage;
};
