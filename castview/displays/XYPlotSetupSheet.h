#pragma once
// The plot setup sheet: the "Plot Setup" page, one page per used axis and
// the print, save and copy option pages, rearranged while the user changes
// the plot type or the number of axes; OK checks every page in turn and
// the axis ticks before it closes.
//
// RunXYPlotSetupDialog edits the settings it is given: a caller keeps its
// own copy, as a cancelled sheet leaves what the pages stored while
// switching.
#include <memory>

#include "castview/displays/XYPlotAxisPage.h"
#include "castview/displays/XYPlotDialogs.h"
#include "castview/displays/XYPlotModifyDialogs.h"
#include "castview/displays/XYPlotOutputPages.h"
#include "castview/outputs/ConfigurePropertySheet.h"

class CCTD;

namespace CV2004 {

inline constexpr UINT WM_ARRANGE_SETUP_PAGES = 1332;
inline constexpr UINT WM_SETUP_SHEET_QUERY = 1333;

class CXYPlotSetupPropertySheet;

class CXYPlotSetupPropertyPage : public CDynPropertyPage {
 public:
  static void BuildTemplate(CBuildDlg& builder);
  CXYPlotSetupPropertyPage(CBuildDlg& builder, CXYPlotSetupPropertySheet* sheet, CCTD* configuration,
                           CXYPlotSetupData* settings, int plotNumber);

  // Reads the controls into the settings: 0, or 1 with the edit that holds
  // no number in GetErrorControl.
  int ReadPage();
  UINT GetErrorControl() const { return m_nErrorControl; }
  // Enables and disables the controls by the settings and the plot type.
  void EnableControls();
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPlotTypeOrAxesChange();
  void OnButtonFont();
  void OnButtonColors();
  int SelectedData(UINT combo, int fallback) const;

  CXYPlotSetupPropertySheet* m_pSheet;
  CCTD* m_pCTD;
  CXYPlotSetupData* m_pSettings;
  int m_nPlotNumber;
  bool m_bPressureFieldsEnabled = false;
  UINT m_nErrorControl = 0;
};

// What the configuration sheets' base reports on; the plot sheet shows no
// report, so these are the program's current settings or, without them, defaults.
struct SPlotSheetReportSources {
  SPlotSheetReportSources();
  CProgramSetupData* setup;
  CConfigCTD* holder;
  CTextOutputClientsData* textOutputs;
  SAlarmSettings* deckUnitAlarms;
  CTWL65RemoteDisplaySettings* remoteDisplay;
  SAlarmSettingsPC* pcAlarms;

 private:
  struct SDefaults;
  std::shared_ptr<SDefaults> m_defaults;
};

class CXYPlotSetupPropertySheet : public CConfigurePropertySheet, public CXYPlotSetupPageSink {
 public:
  CXYPlotSetupPropertySheet(const SPlotSheetReportSources& sources, CWnd* parent, int plotNumber,
                            CXYPlotSetupData* settings, CCTD* configuration, CBuildDlg& firstAxisTemplate,
                            CBuildDlg& otherAxisTemplate);
  ~CXYPlotSetupPropertySheet() override;

  void SetOtherPages(CXYPlotSetupPropertyPage* setup, CXYPlotOutputPropertyPage* print,
                     CXYPlotOutputPropertyPage* file, CXYPlotOutputPropertyPage* clipboard);
  void SetCurrentPageKind(int kind) override { m_nCurrentPageKind = kind; }
  int GetCurrentPageKind() const { return m_nCurrentPageKind; }
  CXYPlotAxisPropertyPage* GetAxisPage(int index) const;

  BOOL OnInitDialog() override;
  // Stores what every page shows, unchecked; 1.
  int SaveAllPages(int argument) override;
  void OnDefaultButtonPressed() override { OnButtonOK(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnButtonOK();

 private:
  void ArrangePages(int axes, int plotType);
  void FocusControl(CPropertyPage* page, UINT id);

  int m_nCurrentPageKind;
  bool m_bFirstActivation = true;
  int m_nPlotNumber;
  CXYPlotSetupData* m_pSettings;
  CCTD* m_pCTD;
  CBuildDlg& m_firstAxisTemplate;
  CBuildDlg& m_otherAxisTemplate;
  std::unique_ptr<CXYPlotAxisPropertyPage> m_axisPages[kMaxPlotAxes];
  int m_nAxes = 2;
  int m_nPlotType = 0;
  CXYPlotSetupPropertyPage* m_pSetupPage = nullptr;
  CXYPlotOutputPropertyPage* m_pPrintPage = nullptr;
  CXYPlotOutputPropertyPage* m_pFilePage = nullptr;
  CXYPlotOutputPropertyPage* m_pClipboardPage = nullptr;
};

// RunXYPlotSetupDialog, RunXYPlotModifyRangesDialog and RunXYPlotModifyColorsDialog
// (XYPlotDialogs.h) are the plot window's entries to the sheet and the two dialogs.

}  // namespace CV2004
