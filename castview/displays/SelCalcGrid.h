#pragma once
// The grid of selected variables in the selection dialogs: its controller
// (the rows, the actions that add, insert, change and delete variables,
// saving into the settings) and the grid control (editing the digits,
// choosing the colours).
#include <memory>
#include <vector>

#include "castview/displays/SelCalcData.h"
#include "platform/builddlg/BuildDlg.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/grid/UGCtrl.h"
#include "platform/mfc/Controls.h"

namespace CV2004 {

class CCalcTreeAct;
class CSelCalcGridAct;

enum : UINT {
  IDC_SELCALC_ADD = 401,
  IDC_SELCALC_CHANGE = 403,
  IDC_SELCALC_DATA = 404,
  IDC_SELCALC_DELETE = 405,
  IDC_SELCALC_DELETE_ALL = 406,
  IDC_SELCALC_GRID = 409,
  IDC_SELCALC_GRID_NAV = 410,
  IDC_SELCALC_INSERT = 411,
  IDC_SELCALC_GROUP = 412,
  IDC_SELCALC_SECONDS_LABEL = 413,
  IDC_SELCALC_SECONDS = 414,
  IDC_SELCALC_ACTION = 418,
};

// Grid kinds: the fixed display's setup, the scrolled display's setup and
// the outputs' Select Variables.
inline constexpr int kSelCalcGridFixed = 1;
inline constexpr int kSelCalcGridScrolled = 2;
inline constexpr int kSelCalcGridSelectVariables = 3;
inline constexpr int kSelCalcDisplayCapacity = 30;

// Columns of the grid.
inline constexpr int kSelCalcNameColumn = 0;
inline constexpr int kSelCalcDigitsColumn = 1;
inline constexpr int kSelCalcTextColumn = 2;
inline constexpr int kSelCalcBackColumn = 3;

class CSelCalcGridCtrl : public CUGCtrlDlg {
 public:
  explicit CSelCalcGridCtrl(CSelCalcGridAct& act) : m_act(act) {}

  void OnSetup() override;
  COLORREF OnGetDefBackColor(int section) override;
  void OnCellChange(int oldCol, int newCol, long oldRow, long newRow) override;
  void OnLClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed) override;
  void OnDClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;
  void OnTH_DClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;
  void OnCharDown(UINT* vcKey, BOOL processed) override;
  int OnEditStart(int col, long row, CWnd** edit) override;
  int OnEditFinish(int col, long row, CWnd* edit, LPCTSTR text, BOOL cancelFlag) override;

 private:
  CSelCalcGridAct& m_act;
};

class CSelCalcGridAct {
 public:
  CSelCalcGridAct(int kind, int capacity);
  ~CSelCalcGridAct();
  CSelCalcGridAct(const CSelCalcGridAct&) = delete;
  CSelCalcGridAct& operator=(const CSelCalcGridAct&) = delete;

  // Takes the dialog, its grid assistant and the edited settings; settings
  // of a fixed or scrolled display give the grid with colour columns.
  void SetpSelCalcData(CGridDlg* dialog, CGridAssist* assist, CSelCalcData* settings);
  // Attaches the buttons, makes the grid in frame 409 and shows the rows.
  BOOL SetupGrid();
  // The tree that follows the current row (may be null).
  void SetTreeAct(CCalcTreeAct* tree) { m_pTreeAct = tree; }

  // The actions with a variable from the tree (owned from here on).
  void AddVariable(CCalc* calc);
  void InsertVariable(CCalc* calc);
  void ChangeVariable(CCalc* calc);
  void DeleteCurrentRow();
  void DeleteAllRows();
  // Writes the rows into the settings; the widest name measured by the
  // builder becomes MaxExtent. The number of rows saved.
  int SaveToSettings(CBuildDlg* builder);

  // What the grid control asks and tells.
  bool IsRowUsed(long row) const { return row >= 0 && row < m_nRowsUsed; }
  bool HasColor() const { return m_nColorFlag == 1; }
  void OnCurrentRowChanged(long row);
  // A valid digits entry of a used row.
  void SetDigits(long row, int digits);
  void SetColor(int column, long row, COLORREF color);
  COLORREF GetColor(int column, long row) const;
  void ResetAllDigits();
  // Every remembered column width (scrolled displays) times the factor, truncated.
  void ScaleColumnWidths(double factor);
  CWnd* GetDialog() const { return m_pDialog; }
  CSelCalcGridCtrl& Grid() { return m_grid; }
  int GetRowsUsed() const { return m_nRowsUsed; }
  void UpdateButtons();

 private:
  // One place of the grid. Kinds 1 and 3 keep the colours with the place
  // (they are the cells'); kind 2 keeps them with the variable's row.
  struct SPlace {
    std::unique_ptr<CCalc> calc;
    int digits = 0;
    COLORREF text = 0;
    COLORREF back = RGB(255, 255, 255);
    int32_t columnWidthSet = 0;
    int32_t columnWidth = 0;
  };
  bool IsFull() const { return m_nRowsUsed >= m_nCapacity; }
  void ShowRow(long row);
  void ShowAllRows();
  void MoveToNextFreeRow();
  void PlaceNewVariable(long row, CCalc* calc);
  void RefuseFull(CCalc* calc, const char* caption);

  int m_nKind;
  int m_nCapacity;
  int m_nRowsUsed = 0;
  int m_nColorFlag = 2;
  int m_nColumns = 2;
  std::vector<SPlace> m_places;
  CSelCalcGridCtrl m_grid;
  CButton m_delete;
  CButton m_deleteAll;
  CButton m_data;
  CButton m_navigation;
  CGridDlg* m_pDialog = nullptr;
  CGridAssist* m_pAssist = nullptr;
  CSelCalcData* m_pSettings = nullptr;
  CCalcTreeAct* m_pTreeAct = nullptr;
};

}  // namespace CV2004
