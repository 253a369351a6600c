#pragma once
// Chartix's Plot Setup page, in the place of the other modules' Data Setup
// page: the plot type, whose choice rebuilds the sheet's axis pages.
#include "platform/builddlg/DynDlg.h"

class CChartix;
class CChartixFilePropPage;

class CDataPropPage : public CDynPropertyPage {
 public:
  enum : UINT { IDC_PLOT_TYPE = 301 };

  static void BuildTemplate(CBuildDlg& builder);
  CDataPropPage(CBuildDlg& builder, CChartix* module, CChartixFilePropPage* filePage);

  void FillControls();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnKillActive() override;
  bool IsOpened() const { return m_bOpened != 0; }

 private:
  void OnPlotType();

  CChartix* m_pModule;
  CChartixFilePropPage* m_pFilePage;
  int m_bOpened = 0;
};
