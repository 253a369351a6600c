#pragma once
// The two dialogs of the water sampler's tables: "Auto-Fire Table Entry"
// (the targets, the limit of the cast direction, pressure or depth, the
// depth type, manual firing) and "Bottle Positions for Table Driven" (the
// bottle position of each fire order). Each edits a copy of the settings
// and gives it back only at OK, after the table's check accepted it.
#include "castview/outputs/WaterSamplerData.h"
#include "platform/builddlg/DynDlg.h"

namespace CV2004 {

enum EFiringTableControl : UINT {
  IDC_TABLE_POSITION_HEADING = 13212,  // + column
  IDC_TABLE_VALUE_HEADING = 13215,     // + column
  IDC_TABLE_VALUE = 13218,             // + row
  IDC_TABLE_POSITION = 13254,          // + row
  IDC_AUTOFIRE_USE_PRESSURE = 13092,
  IDC_AUTOFIRE_USE_DEPTH = 13093,
  IDC_AUTOFIRE_LIMIT_LABEL = 13094,
  IDC_AUTOFIRE_LIMIT = 13095,
  IDC_AUTOFIRE_MANUAL = 13096,
  IDC_AUTOFIRE_DEPTH_TYPE_LABEL = 13144,
  IDC_AUTOFIRE_DEPTH_TYPE = 13145,
  IDC_TABLE_HELP = 13005,
};
inline constexpr UINT WM_MOVE_FROM_PARENT = 1341;
inline constexpr int kTableRowsPerColumn = 12;

// What both dialogs share: the settings copy, its number of bottles, the
// step aside from the parent (1341) and Help.
class CFiringTableDlg : public CDynDlg {
 public:
  CFiringTableDlg(const SWaterSamplerData& settings, CWnd* parent, UINT helpTopic);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const SWaterSamplerData& GetSettings() const { return m_settings; }

 protected:
  SWaterSamplerData m_settings;
  int m_nBottles;

 private:
  UINT m_nHelpTopic;
};

class CAutoFirePositionDlg : public CFiringTableDlg {
 public:
  CAutoFirePositionDlg(const SWaterSamplerData& settings, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateLabels();

  bool m_bFiresChosenPosition;
};

class CBottlePosForTableDriven : public CFiringTableDlg {
 public:
  // `largest`: the highest position accepted; 0 for the sampler type's.
  CBottlePosForTableDriven(const SWaterSamplerData& settings, CWnd* parent, int largest = 0);
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_nLargest;
};

// Nothing is shown for a number of bottles outside 1 to 36. The dialog's result.
INT_PTR RunAutoFireTableDialog(SWaterSamplerData& settings, CWnd* parent = nullptr);
// CastviewRem knows its sampler only from Castview's status, so it gives
// the highest position itself (`largest`; 0 for the sampler type's).
INT_PTR RunTableDrivenPositionsDialog(SWaterSamplerData& settings, CWnd* parent = nullptr, int largest = 0);

}  // namespace CV2004
