#pragma once
// The two dialogs that change part of a plot's settings without the setup
// sheet: every colour of the plot in a grid (each chosen with the colour
// dialog), and the range, divisions and decimal digits of every axis in a
// grid of edits whose arrow keys move between rows. Both can apply their
// changes to the open plot without closing (1377 colours, 1375 ranges, sent
// to the parent window).
#include <string>
#include <vector>

#include "castview/displays/XYPlotSetupData.h"
#include "platform/builddlg/DynDlg.h"

namespace CV2004 {

class CGridFocusButton;

inline constexpr UINT WM_APPLY_RANGES_NOW = 1375;
inline constexpr UINT WM_APPLY_COLORS_NOW = 1377;
inline constexpr UINT IDC_PLOT_APPLY = 10171;

// One colour of the plot: its name in the grid and the settings field.
struct CXYPlotColorItem {
  std::string name;
  int32_t* color;
};
// The plot's colours in the dialog's order, each under its condition.
std::vector<CXYPlotColorItem> BuildColorItems(CXYPlotSetupData& settings);
// The text colour of the marker shown on a colour while it is being
// chosen: white on a dark colour (red + green + blue below 383), else black.
COLORREF ColorMarkerTextColor(COLORREF color);

class CXYPlotModifyColors : public CDynDlg {
 public:
  // Edits the colours of `settings` (the caller's copy); 1 when closed with OK.
  static int DisplayDialog(CXYPlotSetupData* settings, int plotNumber, BOOL allowApply, CWnd* parent);
  CXYPlotModifyColors(CBuildDlg& builder, CGridAssist* assistant, std::vector<CXYPlotColorItem> items,
                      BOOL allowApply, int plotNumber, CWnd* parent);
  ~CXYPlotModifyColors() override;

  // Chooses the colour of item `row` with the colour dialog.
  void ChooseColorOfRow(long row);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class CGrid;
  std::vector<CXYPlotColorItem> m_items;
  CGridAssist* m_pAssistant;
  CGrid* m_pGrid = nullptr;
  CGridFocusButton* m_pBefore = nullptr;
  CGridFocusButton* m_pAfter = nullptr;
  BOOL m_bAllowApply;
  int m_nPlotNumber;
};

// The edit of the range dialog: Up and Down move to the edit above and
// below in the same column.
class CXYPlotGridEdit : public CEdit {
 public:
  CXYPlotGridEdit(UINT id, UINT above, UINT below) : m_nID(id), m_nAbove(above), m_nBelow(below) {}
  UINT GetAbove() const { return m_nAbove; }
  UINT GetBelow() const { return m_nBelow; }

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnKeyUp(UINT key, UINT repeat, UINT flags) override;

 private:
  UINT m_nID, m_nAbove, m_nBelow;
};

class CXYPlotModifyDimensions : public CDynDlg {
 public:
  // Edits the ranges of `settings` (the caller's copy); 1 when closed with
  // OK, 0 otherwise and for no settings.
  static int DisplayDialog(CXYPlotSetupData* settings, int plotNumber, CWnd* parent);
  CXYPlotModifyDimensions(CBuildDlg& builder, CXYPlotSetupData* settings, int plotNumber, CWnd* parent);
  ~CXYPlotModifyDimensions() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Checks every axis, then stores them and asks the tick check; true when both passed.
  bool ValidateAndStore();
  int m_nPlotNumber;
  std::vector<CXYPlotGridEdit*> m_edits;
  CXYPlotSetupData* m_pSettings;
};

}  // namespace CV2004
