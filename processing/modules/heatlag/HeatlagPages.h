#pragma once
// The cell thermal-mass module's pages: File Setup, which notes which
// temperatures and conductivities the first input file holds, and Data
// Setup with one group of settings per conductivity sensor.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/heatlag/HeatlagPsu.h"

class CHeatlag;

class CHeatlag_FilePropPage : public CCnvFilePropPageOf<CHeatlag_Psu> {
 public:
  enum { kPrimaryTemperature, kSecondaryTemperature, kPrimaryConductivity, kSecondaryConductivity };

  explicit CHeatlag_FilePropPage(CHeatlag* module);

  int CheckInputFile(const std::string& path) override;
  int CanStartProcessing() override;

  // What the first input file holds (all set while there is none).
  int m_bPresent[4] = {1, 1, 1, 1};
};

class CHeatlag_DataPage : public CModuleDataPage {
 public:
  // The primary sensor's controls; the secondary's follow at kSecondary.
  enum : UINT {
    IDC_SENSOR_LABEL = 201, IDC_ALPHA_LABEL = 202, IDC_TAU_LABEL = 203,
    IDC_CORRECT = 301, IDC_ALPHA = 302, IDC_TAU = 303, IDC_TEMP_SENSOR = 304,
  };
  static constexpr UINT kSecondaryLabels = 3;
  static constexpr UINT kSecondary = 4;

  static void BuildTemplate(CBuildDlg& builder);
  CHeatlag_DataPage(CBuildDlg& builder, CHeatlag_Psu* setup, CHeatlag_FilePropPage* filePage);

  // Whether sensor `s` is to be corrected, as the page shows it once it has been shown.
  bool Corrects(int s) const;

 protected:
  void InitControls() override;
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableGroup(int s);

  CHeatlag_Psu* m_pSetup;
  CHeatlag_FilePropPage* m_pHeatlagFilePage;
};
