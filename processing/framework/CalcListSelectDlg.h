#pragma once
// The variable selection dialog: one grid row per variable, its full name
// as the row heading and a check box in the one column, with "&Select All"
// and "&Clear All". The caller's ticks change only when the user presses OK.
#include <string>
#include <vector>

#include "platform/builddlg/DynDlg.h"
#include "platform/calc/Calc.h"

// The template of a dialog over a grid of variables, shared by the modules'
// variable grids: the grid at the top left (its row headings 160 units wide,
// rows of 11, at most 15 rows shown and a scroll bar beyond), "&Select All"
// (only with a `selectAllId`) and "&Clear All" right of it, "Cancel" below
// whichever ends lower, right-aligned with "&Clear All", and "OK" left of
// "Cancel". The grid's assistant, for creating the grid over its placeholder.
CGridAssist BuildCalcListGridTemplate(CBuildDlg& b, LPCTSTR title, std::vector<int> columnWidths, int rows,
                                      UINT gridId, UINT clearAllId, UINT selectAllId = 0);
// The row headings of a grid: the variables' full names.
std::vector<std::string> CalcListNames(const CCalcArray& variables);

// A dialog over a grid of variables: the grid created over its placeholder
// when the dialog opens, scrolling beyond 15 rows, with the focus.
class CCalcListGridDlg : public CGridDlg {
 protected:
  CCalcListGridDlg(CBuildDlg& builder, const CGridAssist& assist, CUGCtrl& grid, UINT gridId, CWnd* parent)
      : CGridDlg(builder, parent), m_assist(assist), m_rGrid(grid), m_nGridId(gridId) {}
  BOOL OnInitDialog() override;

 private:
  CGridAssist m_assist;
  CUGCtrl& m_rGrid;  // the derived dialog's, made before the dialog opens
  UINT m_nGridId;
};

class CalcListSelectGrid : public CUGCtrlDlg {
 public:
  // The rows' headings (the variables' full names) and flags (1 ticked).
  CalcListSelectGrid(std::vector<std::string> names, std::vector<int> ticks, std::string heading);

  void OnSetup() override;
  COLORREF OnGetDefBackColor(int section) override;

  void SetAll(BOOL ticked);
  // One flag a row, 1 ticked, 0 not.
  std::vector<int> GetTicks();

 private:
  std::vector<std::string> m_names;
  std::vector<int> m_ticks;
  std::string m_heading;
};

class CCalcListSelectDlg : public CCalcListGridDlg {
 public:
  enum : UINT { IDC_CLEAR_ALL = 301, IDC_GRID = 302, IDC_SELECT_ALL = 303 };
  // Rows shown at most; more scroll.
  static constexpr int kMaxVisibleRows = 15;

  // Builds and runs the dialog; after OK `ticks` holds one flag per
  // variable. TRUE when the user pressed OK.
  static BOOL SelectVariables(const CCalcArray& variables, std::vector<int>& ticks, LPCTSTR title, LPCTSTR heading,
                              CWnd* parent = nullptr);
  static BOOL DisplayCalcListSelectDlg(const CCalcArray& variables, std::vector<int>& ticks, LPCTSTR title,
                                       LPCTSTR heading, CWnd* parent = nullptr) {
    return SelectVariables(variables, ticks, title, heading, parent);
  }

 protected:
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CCalcListSelectDlg(CBuildDlg& builder, const CGridAssist& assist, const CCalcArray& variables,
                     std::vector<int>& ticks, std::string heading, CWnd* parent);

  std::vector<int>& m_ticks;
  CalcListSelectGrid m_grid;
};
