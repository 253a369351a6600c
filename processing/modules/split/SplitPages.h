#pragma once
// The split module's pages: File Setup with the framework's checks only,
// and Data Setup with the casts to write.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/split/SplitPsu.h"

class CSplit;

class CSplitFilePropPage : public CCnvFilePropPageOf<CSplitPsu> {
 public:
  explicit CSplitFilePropPage(CSplit* module);

  // Any existing .cnv file will do.
  int CheckInputFile(const std::string& path) override;
};

class CSplitDataPage : public CModuleDataPage {
 public:
  enum : UINT { IDC_OUTPUT_LABEL = 201, IDC_EXCLUDE_BAD = 301, IDC_OUTPUT_FILES = 302 };

  static void BuildTemplate(CBuildDlg& builder);
  CSplitDataPage(CBuildDlg& builder, CSplitPsu* setup, CFilePropPage* filePage);

 protected:
  void InitControls() override;
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;

 private:
  CSplitPsu* m_pSetup;
};
