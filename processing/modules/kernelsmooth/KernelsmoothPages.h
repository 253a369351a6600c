#pragma once
// The window filter module's pages: File Setup, whose first input file sets
// the filterable variables and whose list keeps one scan interval, and Data
// Setup with the interval, the bad-scan choice and the filter grid.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/kernelsmooth/KernelsmoothPsu.h"

class CKernelsmooth;

class CKernelsmoothFilePropPage : public CCnvFilePropPageOf<CKernelsmoothPsu> {
 public:
  explicit CKernelsmoothFilePropPage(CKernelsmooth* module);

  // The file's interval, then its filterable variables with default filters for new ones.
  int CheckInputFile(const std::string& path) override;
  int CanStartProcessing() override;

  // The first input file's interval as its header writes it.
  std::string m_strIntervalUnit;
  std::string m_strIntervalValue;
};

class CKernelsmoothDataPage : public CModuleDataPage {
 public:
  enum : UINT { IDC_INTERVAL = 201, IDC_EXCLUDE_BAD = 301, IDC_SPECIFY_FILTERS = 302 };

  static void BuildTemplate(CBuildDlg& builder);
  CKernelsmoothDataPage(CBuildDlg& builder, CKernelsmoothPsu* setup, CKernelsmoothFilePropPage* filePage);

 protected:
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override { return {IDC_EXCLUDE_BAD, IDC_SPECIFY_FILTERS}; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CKernelsmoothPsu* m_pSetup;
  CKernelsmoothFilePropPage* m_pKernelsmoothFilePage;
};
