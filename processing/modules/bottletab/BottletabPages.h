#pragma once
// The bottle summary module's pages: File Setup, whose first input file
// gives the variables that can be averaged and, with the configuration,
// those that can be derived; Data Setup with the min/max and tau check boxes
// and the buttons of the two variable dialogs.
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/bottletab/BottletabPsu.h"
#include "processing/modules/derivesupport/DerivableInput.h"

class CBottletab;

class CBottletab_FilePropPage : public CDeriveFilePropPageOf<CBottletabPsu> {
 public:
  explicit CBottletab_FilePropPage(CBottletab* module);

  int CheckInputFile(const std::string& path) override;
  int ConfirmConfigurationChange(int reason) override;
  int CanStartProcessing() override;
  std::string OutputExtension() const override { return "btl"; }

  bool Derivable(const CCalc& calc) const;

  // What the first input file offers; every sensor until a file was checked.
  Stepdeck::SInputSensors m_Sensors;
};

class CBottletab_DataPage : public CModuleDataPage {
 public:
  enum : UINT {
    IDC_MIN_MAX = 301, IDC_SELECT_AVERAGED = 302, IDC_SELECT_DERIVED = 303, IDC_OXYGEN_GROUP = 304,
    IDC_TAU_CORRECTION = 305,
  };

  static void BuildTemplate(CBuildDlg& builder);
  CBottletab_DataPage(CBuildDlg& builder, CBottletabPsu* setup, CBottletab_FilePropPage* filePage);

 protected:
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override {
    return {IDC_MIN_MAX, IDC_SELECT_AVERAGED, IDC_SELECT_DERIVED, IDC_TAU_CORRECTION};
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CBottletabPsu* m_pSetup;
  CBottletab_FilePropPage* m_pBottleFilePage;
};
