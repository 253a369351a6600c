#pragma once
// The fixed display: the newest value of each variable beside its name, in
// one or two column pairs.
#include <mutex>

#include "castview/displays/FixedViewData.h"
#include "castview/displays/TextView.h"
#include "platform/mfc/Font.h"
#include "platform/mfc/Menu.h"

namespace CV2004 {

class CFixedView;

class CFixedGrid : public CTextViewGrid {
 public:
  CFixedGrid(int twoColumns, int fontSize, CFixedView* view);
  ~CFixedGrid() override;

  void SetSettings(CFixedViewData* settings) { m_pSettings = settings; }
  void SetLatestRecord(CProcessedData* record) override;
  void FillCells() override;
  void ClearRecord() override;
  void GetTextForPrinting(std::vector<std::string>& lines) override;
  // Where variable i's name and value stand.
  void PlaceOf(int i, int& row, int& nameColumn, int& valueColumn) const;

  void OnSetup() override;
  int OnCanMove(int, long, int, long) override { return TRUE; }
  int OnCanViewMove(int, long, int, long) override { return TRUE; }
  int OnCanSizeCol(int col) override { return col >= 0 && col <= 3; }
  void OnColSized(int col, int* width) override;
  void OnRowSizing(long row, int* height) override;
  void OnTopHdgSizing(int* height) override;
  void OnSideHdgSized(int* width) override;
  int OnGetContextHelpID(int, long, int) override { return 0; }
  COLORREF OnGetDefBackColor(int) override { return RGB(255, 255, 255); }
  int OnMenuStart(int col, long row, int section) override;
  void OnMenuCommand(int col, long row, int section, int item) override;

 private:
  std::unique_ptr<CProcessedData> m_pRecord;
  CFixedViewData* m_pSettings = nullptr;
  CFixedView* m_pView;
  int m_bTwoColumns;
  int m_nFontSize;
  CFont m_font;
  std::mutex m_lock;
};

class CFixedView : public CTextView {
 public:
  // The window owns the settings from now on.
  CFixedView(CFixedViewData* settings, const RECT& rect);
  ~CFixedView() override;

  void OnWindowsSystemSettingsChange(WPARAM wParam, LPARAM lParam) override;
  void SetWindowNumber(int number) override;
  // The hub's call; FALSE (in ReInitializeCalcObjects) when the window cannot go on.
  void InitializeAllCalcObjects(CCTD* configuration) override { ReInitializeCalcObjects(configuration); }
  BOOL ReInitializeCalcObjects(CCTD* configuration);
  CDisplaySettings* GetDisplaySettings() override { return m_pSettings.get(); }
  void BringUpAMenu() override;
  void GetPrintLines(std::vector<std::string>& lines) override;
  // A new window from a copy of the settings takes this one's place and number.
  BOOL ReplaceWithNew();
  // Modify...: the setup dialog on a copy of the settings; on OK a new
  // window from them replaces this one (none when every variable went).
  BOOL RunSetupDialog();
  void FillNameColumn();
  CFixedGrid* GetFixedGrid() const { return m_pFixedGrid; }
  int GetWindowNumber() const { return m_nWindowNumber; }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  std::string NameOf(int i) const;

  CMenu m_menu;
  int m_bTwoColumns;
  CFixedGrid* m_pFixedGrid = nullptr;
  std::unique_ptr<CFixedGrid> m_grid;
  std::unique_ptr<CFixedViewData> m_pSettings;
  int m_nWindowNumber = 0;
};

// Makes and creates a fixed display window under `parent` (the hub's
// window), or null; without a window object the settings are deleted.
CFixedView* CreateFixedDisplay(CFixedViewData* settings, const RECT& rect, CWnd* parent);

}  // namespace CV2004
