#pragma once
// The wild edit module's pages: File Setup, whose first input file sets the
// variables to edit, and Data Setup with the passes' settings.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/spikecut/SpikecutPsu.h"

class CSpikecut;

class CSpikecutFilePropPage : public CCnvFilePropPageOf<CSpikecutPsu> {
 public:
  explicit CSpikecutFilePropPage(CSpikecut* module);

  // The file's editable variables, every new one selected.
  int CheckInputFile(const std::string& path) override;
  int CanStartProcessing() override;
};

class CSpikecutDataPage : public CModuleDataPage {
 public:
  enum : UINT {
    IDC_PASS_ONE_LABEL = 201, IDC_PASS_TWO_LABEL = 202, IDC_BLOCK_LABEL = 203, IDC_DELTA_LABEL = 204,
    IDC_PASS_ONE = 301, IDC_PASS_TWO = 302, IDC_SCANS_PER_BLOCK = 303, IDC_MIN_DELTA = 304, IDC_EXCLUDE_BAD = 305,
    IDC_SELECT_VARIABLES = 306,
  };

  static void BuildTemplate(CBuildDlg& builder);
  CSpikecutDataPage(CBuildDlg& builder, CSpikecutPsu* setup, CFilePropPage* filePage);

 protected:
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CSpikecutPsu* m_pSetup;
};
