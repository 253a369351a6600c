#pragma once
// The sensor alignment module's pages: File Setup, whose first input file
// sets the columns that may be aligned, and Data Setup with the button of
// the advance dialog.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/sensorlag/SensorlagPsu.h"

class CSensorlag;

class CSensorlag_FilePropPage : public CCnvFilePropPageOf<CSensorlag_Psu> {
 public:
  explicit CSensorlag_FilePropPage(CSensorlag* module);

  // The file's columns that may be aligned, every new one at 0 seconds.
  int CheckInputFile(const std::string& path) override;
  int CanStartProcessing() override;
};

class CSensorlag_DataPage : public CModuleDataPage {
 public:
  enum : UINT { IDC_ENTER_ADVANCES = 301 };

  static void BuildTemplate(CBuildDlg& builder);
  CSensorlag_DataPage(CBuildDlg& builder, CSensorlag_Psu* setup, CFilePropPage* filePage);

 protected:
  void LoadControls() override;
  bool ReadControls() override { return true; }
  std::vector<UINT> ControlIds() const override { return {IDC_ENTER_ADVANCES}; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CSensorlag_Psu* m_pSetup;
};
