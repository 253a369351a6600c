/*
 * Lets the user edit one advance per variable in a grid and hands the numbers back only on OK. The
 * caller's list is copied into the grid as text, edited there and parsed again when OK is pressed.
 * A list with too many nonzero advances is refused before anything is stored, so the caller's
 * vector changes only when the dialog is accepted. Clear All touches the cells alone, and Cancel
 * therefore still keeps the old advances.
 */
#include "processing/modules/sensorlag/CalcListSensorlag_Dlg.h"

#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/sensorlag/SensorlagData.h"
#include "processing/framework/CalcListSelectDlg.h"

CalcListSensorlag_Grid::CalcListSensorlag_Grid(std::vector<std::string> names, const std::vector<double>& advances)
    : m_names(std::move(names)), m_advances(advances) {
  // Brings the advances to one per name, as OnSetup indexes both by row: five names with three
  // advances give 0 for the last two rows.
  m_advances.resize(m_names.size(), 0.0);
}

void CalcListSensorlag_Grid::OnSetup() {
  SetDefFont(tw::mfc::StockFont(ANSI_VAR_FONT));
  SetNumberCols(1);
  SetNumberRows(static_cast<long>(m_names.size()));
  SetUserSizingMode(0);
  // Index -1 addresses the headings: row -1 is the top heading and column -1 the variable names.
  QuickSetText(-1, -1, "Variable Name [unit]");
  QuickSetText(0, -1, "Advance [s]");
  for (long row = 0; row < static_cast<long>(m_names.size()); ++row) {
    QuickSetText(-1, row, m_names[static_cast<std::size_t>(row)].c_str());
    QuickSetAlignment(-1, row, UG_ALIGNLEFT);
    QuickSetText(0, row, tw::os::CrtFormat("%g", m_advances[static_cast<std::size_t>(row)]).c_str());
  }
}

void CalcListSensorlag_Grid::OnLClicked(int col, long row, int updn, RECT*, POINT*, BOOL) {
  // The headings have index -1, so this test leaves the value cells of column 0 as the only ones a
  // click can edit.
  if (updn && col == 0 && row >= 0) StartEdit(col, row, 0);
}

void CalcListSensorlag_Grid::OnCharDown(UINT* vcKey, BOOL) {
  // Control characters such as Tab (9) and Enter (13) lie below the space and start no edit; the
  // typed character is passed on to the editor.
  if (vcKey != nullptr && *vcKey >= ' ') StartEdit(GetCurrentCol(), GetCurrentRow(), static_cast<int>(*vcKey));
}

void CalcListSensorlag_Grid::ClearAll() {
  for (long row = 0; row < GetNumberRows(); ++row) QuickSetText(0, row, "0");
  RedrawAll();
}

std::vector<double> CalcListSensorlag_Grid::GetAdvances() {
  std::vector<double> advances(static_cast<std::size_t>(GetNumberRows()), 0.0);
  for (long row = 0; row < GetNumberRows(); ++row) {
    double value = 0.0;
    if (TWUtility::StringToDouble(QuickGetText(0, row), value)) advances[static_cast<std::size_t>(row)] = value;
  }
  return advances;
}

// m_advances is a reference to the caller's vector, which therefore has to outlive the dialog.
CCalcListSensorlag_Dlg::CCalcListSensorlag_Dlg(CBuildDlg& builder, const CGridAssist& assist,
                                               const CCalcArray& variables, std::vector<double>& advances, CWnd* parent)
    : CCalcListGridDlg(builder, assist, m_grid, IDC_GRID, parent), m_advances(advances), m_grid(CalcListNames(variables), advances) {}

BOOL CCalcListSensorlag_Dlg::EnterAdvanceValues(const CCalcArray& variables, std::vector<double>& advances,
                                                CWnd* parent) {
  CBuildDlg b;
  const CGridAssist assist = BuildCalcListGridTemplate(b, "Enter Advance Values", {b.FindExtent("Advance [s]") + 12},
                                                       variables.GetSize(), IDC_GRID, IDC_CLEAR_ALL);
  CCalcListSensorlag_Dlg dialog(b, assist, variables, advances, parent);
  return dialog.DoModal() == IDOK;
}

void CCalcListSensorlag_Dlg::OnOK() {
  if (m_grid.GetSafeHwnd()) {
    const std::vector<double> advances = m_grid.GetAdvances();
    // The alignment refuses a run with more: the dialog stays open instead.
    if (CountAdvanced(advances) > kSensorlagMostAdvanced) {
      MessageBox(tw::os::CrtFormat("At most %d variables can be advanced at once.", kSensorlagMostAdvanced).c_str(),
                 "Enter Advance Values", MB_OK | MB_ICONWARNING);
      return;
    }
    // Reached only with an allowed count, so a refused OK leaves the caller's values as they were.
    m_advances = advances;
  }
  CCalcListGridDlg::OnOK();
}

BOOL CCalcListSensorlag_Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_CLEAR_ALL && HIWORD(wParam) == BN_CLICKED) {
    m_grid.ClearAll();
    return TRUE;
  }
  return CCalcListGridDlg::OnCommand(wParam, lParam);
}
