#pragma once
// The advance dialog: one grid row per variable, its full name as the row
// heading and its advance in seconds in the one column, with "&Clear All".
#include <string>
#include <vector>

#include "platform/builddlg/DynDlg.h"
#include "platform/calc/Calc.h"
#include "processing/framework/CalcListSelectDlg.h"

class CalcListSensorlag_Grid : public CUGCtrlDlg {
 public:
  CalcListSensorlag_Grid(std::vector<std::string> names, const std::vector<double>& advances);

  void OnSetup() override;
  // Editing starts on a click or a key typed in a cell.
  void OnLClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed) override;
  void OnCharDown(UINT* vcKey, BOOL processed) override;

  void ClearAll();
  // Each cell's number; a text that is no number gives 0.
  std::vector<double> GetAdvances();

 private:
  std::vector<std::string> m_names;
  std::vector<double> m_advances;
};

class CCalcListSensorlag_Dlg : public CCalcListGridDlg {
 public:
  enum : UINT { IDC_CLEAR_ALL = 301, IDC_GRID = 302 };

  // Builds and runs the dialog; after OK `advances` holds one value per
  // variable. TRUE when the user pressed OK.
  static BOOL EnterAdvanceValues(const CCalcArray& variables, std::vector<double>& advances, CWnd* parent = nullptr);

 protected:
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CCalcListSensorlag_Dlg(CBuildDlg& builder, const CGridAssist& assist, const CCalcArray& variables,
                         std::vector<double>& advances, CWnd* parent);

  std::vector<double>& m_advances;
  CalcListSensorlag_Grid m_grid;
};
