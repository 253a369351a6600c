#pragma once
// The buoyancy module's pages: File Setup, whose first input file must hold
// pressure, temperature and conductivity or salinity, and Data Setup with
// gravity, the window and the variables to add.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/buoyancy/BuoyancyPsu.h"

class CBuoyancy;

class CBuoyancyFilePropPage : public CCnvFilePropPageOf<CBuoyancyPsu> {
 public:
  explicit CBuoyancyFilePropPage(CBuoyancy* module);

  int CheckInputFile(const std::string& path) override;
  int CanStartProcessing() override;
};

class CBuoyancyDataPage : public CModuleDataPage {
 public:
  enum : UINT {
    IDC_VARIABLE_LABEL = 201, IDC_LATITUDE_LABEL = 202, IDC_GRAVITY_LABEL = 203, IDC_WINDOW_LABEL = 204,
    IDC_VARIABLE = 301, IDC_LATITUDE = 302, IDC_GRAVITY = 303, IDC_WINDOW_SIZE = 304,
    IDC_STABILITY_E = 305, IDC_STABILITY_E8 = 306, IDC_FREQUENCY_N2 = 307, IDC_FREQUENCY_N = 308,
  };

  static void BuildTemplate(CBuildDlg& builder);
  CBuoyancyDataPage(CBuildDlg& builder, CBuoyancyPsu* setup, CFilePropPage* filePage);

  // Once the page has been shown its boxes, not the stored settings, tell
  // whether Start has anything to do.
  bool SelectsACalculation() const;

 protected:
  void InitControls() override;
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The edit of the chosen way to gravity is open, the other greyed.
  void EnableEdits();
  // When the choice changes: the value typed into the edit about to be
  // greyed is kept in the setup, or refused (its message shown) and the
  // choice put back, so no typed value is dropped without a word.
  void ChangeChoice();

  CBuoyancyPsu* m_pSetup;
  int m_nShownChoice = 0;  // the choice whose edit is open
};
