#pragma once
// The variable selection dialogs: the shared template (the grid of selected
// variables beside the variable tree), the dialog base of the display setup
// dialogs and of Select Variables, and Select a Variable.
#include <vector>

#include "castview/displays/CalcTreeAct.h"
#include "castview/displays/SelCalcGrid.h"

class CCTD;

namespace CV2004 {

class CSelectVariablesData;

// What the template's grid is: its side heading width, rows shown, column
// widths (dialog units) and capacity; the template's first row goes below
// `placeBelow` when that names a control.
struct SSelCalcGridParams {
  int rowHeadingWidth = 0;
  int visibleRows = 11;
  std::vector<int> columnWidths;
  int capacity = kSelCalcDisplayCapacity;
  UINT placeBelow = 0;
  int placeBelowGap = 6;
  // Heading and row heights and the scroll bar's room; 0: the defaults.
  int topHeadingHeight = 0;
  int rowHeight = 0;
  int scrollBarWidth = -1;
  // When above 0, the seconds label follows Delete All at that gap (Data... is hidden anyway).
  int secondsAfterDeleteAll = 0;
};

// Adds the controls 401 to 418 to the builder and makes the grid's assistant.
void BuildSelCalcTemplate(CBuildDlg& builder, CGridAssist*& assistant, const SSelCalcGridParams& params);

// OK and Cancel below the tree, or below the group box where that reaches
// lower, Cancel's right edge on the box's and OK left of it.
void PlaceOkCancelBelowTree(CBuildDlg& builder, int buttonHeight);

class CSelCalcPartDlg : public CGridDlg {
 public:
  // Builds from `builder` (kept for measuring texts at OK); the assistant is
  // owned by the dialog.
  CSelCalcPartDlg(CBuildDlg& builder, CGridAssist* assistant, int gridKind, int capacity, CCTD* configuration,
                  CSelCalcData* settings, CWnd* parent = nullptr);
  ~CSelCalcPartDlg() override;

  CSelCalcGridAct& GridAct() { return m_gridAct; }
  CCalcTreeAct& TreeAct() { return m_treeAct; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // 1 Add, 2 Insert, 3 Change.
  void SetAction(int action);
  void PerformAction();
  // Whether the seconds between updates are part of this dialog.
  virtual bool HasUpdateInterval() const { return true; }
  // A derived dialog's own fields at OK: checked first (false keeps the
  // dialog open, nothing changed), then saved before the variables.
  virtual bool ValidateOwnFields() { return true; }
  virtual void SaveOwnFields() {}

  CSelCalcGridAct m_gridAct;
  CCalcTreeAct m_treeAct;
  int m_nAction = 1;
  CCTD* m_pCTD;
  CSelCalcData* m_pSettings;
  CBuildDlg* m_pBuilder;
  std::unique_ptr<CGridAssist> m_assistant;
};

// Runs Select Variables on the list; TRUE for OK (the list then holds the choice).
BOOL RunSelectVariablesDialog(const char* outputName, int capacity, CCTD* configuration, CSelectVariablesData* list);
// The chosen variable (the caller owns it), or null after Cancel.
CCalc* RunSelectSingleVariableDialog(CWnd* parent, CCTD* configuration, int treeMode);

}  // namespace CV2004
