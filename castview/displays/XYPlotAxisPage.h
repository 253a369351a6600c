#pragma once
// The page of one axis in the plot setup sheet: its variable, range, scale,
// label, divisions, decimal digits, auto paging and (axes 1 to 4) line type.
#include "castview/displays/XYPlotSetupData.h"
#include "platform/builddlg/DynDlg.h"

class CCTD;

namespace CV2004 {

// What SaveAndValidate finds.
enum : int {
  kAxisValid = 0,
  kAxisNotANumber = 1,
  kAxisNoVariable = 2,
  kAxisMaximumNotGreater = 3,
  kAxisLogIncludesZero = 4,
  kAxisAutoPagePercent = 5,
};

// The width of the setup sheet's pages' content, in dialog units.
int PlotSetupContentWidth(CBuildDlg& builder);

class CXYPlotAxisPropertyPage : public CDynPropertyPage {
 public:
  // The template of the page of axis `index` (axis 0 has no line type).
  static void BuildTemplate(CBuildDlg& builder, int index);
  CXYPlotAxisPropertyPage(int index, CBuildDlg& builder, CCTD* configuration, CXYPlotSetupData* settings);

  // Stores the controls (when the page exists) and checks the axis; the
  // auto page percent only when `checkPercent` and this is the sheet's
  // current page. 0 when the axis can be drawn, else the code (the control
  // to focus in GetErrorControl).
  int SaveAndValidate(bool checkPercent);
  UINT GetErrorControl() const { return m_nErrorControl; }
  // A TS plot's temperature (axis 0) or salinity (axis 1) axis.
  void SetTSMode(bool on);
  bool IsInitialized() const { return m_bInitialized; }
  void SetNotInitialized() { m_bInitialized = false; }
  int GetIndex() const { return m_nIndex; }
  // The message the sheet shows for a code (empty for 5).
  static const char* MessageForCode(int code);

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { m_bInitialized = false; }

 private:
  void EnableControls();
  void RefreshFromRecord();
  void OnSelectVariable();
  CXYPlotAxisSetupData& Axis() const { return m_pSettings->m_Axes[m_nIndex]; }

  int m_nIndex;
  CCTD* m_pCTD;
  CXYPlotSetupData* m_pSettings;
  bool m_bTSMode = false;
  bool m_bInitialized = false;
  UINT m_nErrorControl = 0;
};

}  // namespace CV2004
