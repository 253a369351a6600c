#pragma once
// The "Bottle Closure Pressures" / "Times" page: how many bottles close and,
// for each closure in order, the bottle position and the pressure (upcast,
// downcast) or the minutes since arming (elapsed time) at which it closes.
// Its template is built in memory for the sampler's positions: 24 rows in
// two columns for the AFM and the Holdfast, 6 in one for the Sipper. The
// closure mode and the bottom bottle of the logic page decide which rows are
// open and how they are labelled. A position outside 1 to the sampler's
// positions, or a value that is not a number, is refused.
#include "platform/builddlg/BuildDlg.h"
#include "terminals/autofire/ConfigurationPage.h"

namespace ptaf {

class CConfigureBottleClosurePressureTime : public CConfigurationPage {
 public:
  enum : UINT {
    IDC_COUNT_LABEL = 1300,
    IDC_COUNT = 1301,
    IDC_MESSAGE = 1302,
    IDC_HEADING_FIRST = 1310,  // three a column: order, position, value
    IDC_ORDER_FIRST = 1400,
    IDC_POSITION_FIRST = 1440,
    IDC_VALUE_FIRST = 1480,
  };
  static constexpr int kRowsPerColumn = 12;
  static constexpr const char* kStationary = "stationary";

  // The template of `type`'s page into `builder`, which outlives the page. 1.
  static int BuildPressureTimeTemplate(int type, CBuildDlg& builder);
  static int TabLabelOf(int type);

  CConfigureBottleClosurePressureTime(int type, CSettings* settings, CBuildDlg& builder);

  int LoadFromSettings() override;
  int SaveToSettings() override;
  int OnDefault() override;
  int OnPageEntered() override;
  void OnDialogEnding() override;
  void OnSelchangeCount();
  // Row i closes the bottom bottle.
  bool IsBottomBottle(int row) const;
  int Positions() const { return m_nPositions; }

 protected:
  void BuildTemplate(DLGTEMPLATE&) override {}
  BOOL CreatePageWindow(CWnd* parent) override;
  void OnPageCreated() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void SetRowLabels();
  void EnableRows();
  int SelectedCount();

  CBuildDlg& m_builder;
  const int m_nPositions;
  CWnd* m_pCount = nullptr;
  CWnd* m_pMessage = nullptr;
};

}  // namespace ptaf
