#pragma once
// The bin average module's pages: File Setup, whose input check takes only
// time-based files and notes which level variables they hold, and Data
// Setup with the bins' settings.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/slabmean/SlabmeanPsu.h"

class CSlabmean;

class CSlabmeanFilePropPage : public CCnvFilePropPageOf<CSlabmeanPsu> {
 public:
  explicit CSlabmeanFilePropPage(CSlabmean* module);

  // Time-based files only; sets which level bins the file allows.
  int CheckInputFile(const std::string& path) override;

  int m_PressureAvailable = 1;
  int m_DepthAvailable = 1;
};

class CSlabmeanDataPage : public CModuleDataPage {
 public:
  enum : UINT {
    IDC_TYPE_LABEL = 201, IDC_SIZE_LABEL = 202, IDC_SKIP_LABEL = 203, IDC_CAST_LABEL = 204,
    IDC_SURFACE_MIN_LABEL = 205, IDC_SURFACE_MAX_LABEL = 206, IDC_SURFACE_VALUE_LABEL = 207,
    IDC_BIN_SIZE = 301, IDC_BIN_TYPE = 302, IDC_CAST = 303, IDC_EXCLUDE_BAD = 304, IDC_INCLUDE_SCANS = 305,
    IDC_INCLUDE_SURFACE = 306, IDC_SCANS_TO_SKIP = 307, IDC_SURFACE_MAX = 308, IDC_SURFACE_MIN = 309,
    IDC_SURFACE_VALUE = 310,
  };

  static void BuildTemplate(CBuildDlg& builder);
  CSlabmeanDataPage(CBuildDlg& builder, CSlabmeanPsu* setup, CSlabmeanFilePropPage* filePage);

 protected:
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The table index of the chosen bin type, -1 for none.
  int ChosenBinType();
  // The surface bin is for level bins only; its values while it is checked.
  void EnableSurfaceBin();

  CSlabmeanPsu* m_pSetup;
  CSlabmeanFilePropPage* m_pFilePage;
};
