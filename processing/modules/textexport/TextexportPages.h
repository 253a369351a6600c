#pragma once
// The text export module's pages: File Setup, whose first input file sets
// the variables to write, and Data Setup with the files' layout.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/textexport/TextexportPsu.h"

class CTextexport;

class CTextexportFilePropPage : public CCnvFilePropPageOf<CTextexportPsu> {
 public:
  explicit CTextexportFilePropPage(CTextexport* module);

  // Every variable of the file, each new one selected.
  int CheckInputFile(const std::string& path) override;
  int CanStartProcessing() override;
  // The one input's name as the file that alone is written has it; bare for both.
  std::string OutputExtension() const override;
  // The output name follows the files wanted.
  void RefreshOutputFile();
};

class CTextexportDataPage : public CModuleDataPage {
 public:
  enum : UINT {
    IDC_LINES_LABEL = 201, IDC_LABELS_LABEL = 202, IDC_SEPARATOR_LABEL = 203, IDC_NAME_LABEL = 204,
    IDC_VALUE_LABEL = 205, IDC_FLAG_LABEL = 206,
    IDC_HEADER_FILE = 301, IDC_DATA_FILE = 302, IDC_EXCLUDE_BAD = 303, IDC_LINES_PER_PAGE = 304,
    IDC_LABEL_COLUMNS = 305, IDC_SEPARATOR = 306, IDC_TIME_FORMATS = 307, IDC_ADD_FIRST = 308,
    IDC_FIRST_NAME = 309, IDC_FIRST_VALUE = 310, IDC_REPLACE_FLAG = 311, IDC_NEW_FLAG = 312,
    IDC_SELECT_VARIABLES = 313,
  };

  static void BuildTemplate(CBuildDlg& builder);
  CTextexportDataPage(CBuildDlg& builder, CTextexportPsu* setup, CTextexportFilePropPage* filePage);

 protected:
  void InitControls() override;
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableControls();

  CTextexportPsu* m_pSetup;
  CTextexportFilePropPage* m_pFilePage;
};
