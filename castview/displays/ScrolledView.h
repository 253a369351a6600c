#pragma once
// The scrolled display: the last scans as rows of a table, one column per
// variable, the newest at the bottom.
#include <deque>
#include <mutex>

#include "castview/displays/ScrollViewData.h"
#include "castview/displays/TextView.h"
#include "platform/mfc/Font.h"
#include "platform/mfc/Menu.h"

namespace CV2004 {

class CScrolledView;

class CScrollGrid : public CTextViewGrid {
 public:
  CScrollGrid(int fontSize, CScrolledView* view);
  ~CScrollGrid() override;

  void SetSettings(CScrollViewData* settings) { m_pSettings = settings; }
  // Appends the record; beyond TotalRows the oldest go.
  void SetLatestRecord(CProcessedData* record) override;
  void FillCells() override;
  void ClearRecord() override;
  void GetTextForPrinting(std::vector<std::string>& lines) override;
  int GetRecordCount();

  void OnSetup() override;
  int OnCanMove(int, long, int, long) override { return TRUE; }
  int OnCanViewMove(int, long, int, long) override { return TRUE; }
  void OnColSized(int col, int* width) override;
  int OnGetContextHelpID(int, long, int) override { return 0; }
  COLORREF OnGetDefBackColor(int) override { return RGB(255, 255, 255); }
  int OnMenuStart(int col, long row, int section) override;
  void OnMenuCommand(int col, long row, int section, int item) override;

 private:
  CScrolledView* m_pView;
  std::deque<std::unique_ptr<CProcessedData>> m_records;
  CScrollViewData* m_pSettings = nullptr;
  int m_nFontSize;
  CFont m_font;
  std::mutex m_lock;
};

class CScrolledView : public CTextView {
 public:
  CScrolledView(CScrollViewData* settings, const RECT& rect);
  ~CScrolledView() override;

  void OnWindowsSystemSettingsChange(WPARAM, LPARAM) override {}
  void SetWindowNumber(int number) override;
  void InitializeAllCalcObjects(CCTD* configuration) override { ReInitializeCalcObjects(configuration); }
  BOOL ReInitializeCalcObjects(CCTD* configuration);
  CDisplaySettings* GetDisplaySettings() override { return m_pSettings.get(); }
  void BringUpAMenu() override;
  void GetPrintLines(std::vector<std::string>& lines) override;
  BOOL ReplaceWithNew();
  // Modify...: the setup dialog on a copy of the settings; on OK a new
  // window from them replaces this one (none when every variable went).
  BOOL RunSetupDialog();
  // A column dragged to a new width is remembered in its row.
  void OnColSizing(int column, int width);
  CScrollGrid* GetScrollGrid() const { return m_pScrollGrid; }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The caption gets the warning; the title the settings keep does not.
  void ShowVariablesMissing() override;

  CMenu m_menu;
  CScrollGrid* m_pScrollGrid = nullptr;
  std::unique_ptr<CScrollGrid> m_grid;
  std::unique_ptr<CScrollViewData> m_pSettings;
  int m_nWindowNumber = 0;
};

CScrolledView* CreateScrolledDisplay(CScrollViewData* settings, const RECT& rect, CWnd* parent);

}  // namespace CV2004
