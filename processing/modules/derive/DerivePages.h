#pragma once
// The derive module's pages: File Setup, whose first input file and
// configuration decide which variables can be derived, and Data Setup with
// the button of the variable dialog.
#include "processing/framework/MiscellaneousPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/derive/DerivePsu.h"
#include "processing/modules/derivesupport/DerivableInput.h"

class CDerive;

class CDerive_FilePropPage
    : public CMiscellaneousFilePageOf<CDeriveFilePropPageOf<CDerivePsu>, &CDerivePsu::m_MiscellaneousData> {
 public:
  explicit CDerive_FilePropPage(CDerive* module);

  int CheckInputFile(const std::string& path) override;
  int ConfirmConfigurationChange(int reason) override;
  int CanStartProcessing() override;

  // Whether the first input file can give `calc`.
  bool Derivable(const CCalc& calc) const;

  // What the first input file offers; every sensor until a file was checked.
  Stepdeck::SInputSensors m_Sensors;
  bool m_bTimeBased = true;
};

class CDerive_DataPage : public CModuleDataPage {
 public:
  enum : UINT { IDC_SELECT_DERIVED = 301, IDC_EOS80_NOTE = 302 };

  static void BuildTemplate(CBuildDlg& builder);
  CDerive_DataPage(CBuildDlg& builder, CDerivePsu* setup, CDerive_FilePropPage* filePage);

 protected:
  void LoadControls() override;
  bool ReadControls() override { return true; }
  std::vector<UINT> ControlIds() const override { return {IDC_SELECT_DERIVED}; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CDerivePsu* m_pSetup;
  CDerive_FilePropPage* m_pDeriveFilePage;
};
