#pragma once
// One plot axis' page of Chartix's sheet: the axis' variable from the first
// input file, its label, line, scale, range and divisions, and on the X axis
// the display of time variables as dates. Leaving the page stores what it
// shows, refusing a range whose maximum is not above its minimum.
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "processing/chartix/ChartixPsu.h"

class CChartix;
class CChartixFilePropPage;

class CAxisPropPage : public CDynPropertyPage {
 public:
  enum : UINT {
    IDC_AUTO_DIVISIONS = 301, IDC_AUTO_LABEL = 302, IDC_AUTO_RANGE = 303, IDC_CUSTOM_LABEL = 304,
    IDC_MAXIMUM = 305, IDC_MINIMUM = 306, IDC_INCLUDE = 307, IDC_LINE_COLOR = 308, IDC_SWATCH = 309,
    IDC_SYMBOL = 310, IDC_LINE_TYPE = 311, IDC_LINEAR = 312, IDC_LOG = 313, IDC_MAJOR = 314, IDC_MINOR = 315,
    IDC_REVERSE = 316, IDC_DATE_TIME = 317, IDC_VARIABLE = 318, IDC_RANGE_TEXT = 319, IDC_LOCAL_TIME = 320,
  };

  // The page's controls for axis `axis` (the date row on axis 0, "Include axis" from axis 2).
  static void BuildTemplate(CBuildDlg& builder, int axis);

  CAxisPropPage(CBuildDlg& builder, int axis, CChartix* module, CChartixFilePropPage* filePage);

  void LoadControls();
  void ShowVariableRange();
  void UpdateDateTimeControls();
  void UpdateLocalTimeControl();
  void RefreshRange();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The swatch shows the current line colour.
  void OnPaint() override;
  // A page taken out of the sheet loses its controls: it fills them again
  // when it is next shown, and refreshing passes it by until then.
  void OnDestroy() override;

  // The record the page edits: the TS setup's axis in the TS layout.
  CAxis& Axis() const;
  int AxisIndex() const { return m_nAxis; }
  bool IsOpened() const { return m_bOpened != 0; }
  void SetIncluded(int included);

 private:
  CChartixPsu& Setup() const;
  bool IsTSLayout() const;
  int SelectedColumn() const;
  // The calculation identifier of the selected variable; -1 when none is selected.
  int SelectedCalcID() const;
  bool DateRowActive() const;
  void ApplyAutoDivisionsRule();
  void ApplyAutoRangeRule();
  void ApplyScaleRule();
  void ShowLineControls();
  void OnInclude();
  void OnLineColor();

  CChartix* m_pModule;
  CChartixFilePropPage* m_pFilePage;
  int m_nAxis = 0;
  int m_bOpened = 0;
  int m_bTimeFlag = 0;
  int m_nLineColor = 0;
  std::string m_strPrintFormat = "%g";
};
