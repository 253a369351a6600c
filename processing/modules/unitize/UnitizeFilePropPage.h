#pragma once
// The File Setup page of data conversion: the framework's page with raw
// input files, the conversion's own checks before a start, the settings
// file defaults, the configuration change rules and the start-time prompt.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/MiscellaneousPage.h"
#include "processing/modules/unitize/UnitizePsu.h"

class CDataPropPage;
class CUnitize;

class CUnitizeFilePropPage
    : public CMiscellaneousFilePageOf<CFilePropPageOf<CUnitizePsu>, &CUnitizePsu::m_CalcStaticData> {
 public:
  explicit CUnitizeFilePropPage(CUnitize* module);

  int CheckInputFile(const std::string& path) override;
  void UpdateDataPage() override;
  int CanStartProcessing() override;
  void WriteIniDefaults() override;
  int ConfirmConfigurationChange(int reason) override;
  std::string OutputExtension() const override;
  std::string InputFilter() const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnModifyConfiguration() override;
  void EnableModulePages(bool enable) override;

  // The output file row again, after the Data Setup page changed what is made.
  void RefreshOutputFile();

  CUnitize* m_pUnitize;
  CDataPropPage* m_pDataPage = nullptr;

 private:
  // Whether the configuration asks for XML uploaded from a TWL 72plus's memory.
  bool TakesXmlInput() const;

  // While the configuration dialog's result is checked: the data source
  // before the edit, and whether a change of it was accepted.
  bool m_bModifying = false;
  bool m_bXmlBefore = false;
  bool m_bDataSourceChangeAccepted = false;
};
