#pragma once
// The symbol legend of an overlay plot drawn in monochrome: the symbol each
// input file has on each axis; a double click on a cell highlights that
// curve in the plot with the legend's highlight symbol.
#include "platform/builddlg/DynDlg.h"
#include "processing/chartix/Chartix.h"

class CSymbolLegendDlg;

class SymbolLegendGrid : public CUGCtrlDlg {
 public:
  explicit SymbolLegendGrid(CSymbolLegendDlg& legend) : m_Legend(legend) {}
  void OnSetup() override;
  void OnDClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;

 private:
  CSymbolLegendDlg& m_Legend;
};

class CSymbolLegendDlg : public CModelessGridDlg {
 public:
  CSymbolLegendDlg(CChartix* module, CWnd* plotWindow);
  BOOL CreateLegend();

  void ToggleHighlight(int row, int column);
  int Rows() const { return m_nRows; }
  int Columns() const { return m_nColumns; }
  int HighlightSymbol() const { return m_nHighlightSymbol; }
  bool IsHighlightOn() const { return m_bHighlightOn; }
  std::string CellText(int row, int column) const;
  std::string ColumnHeading(int column) const;
  std::string FileName(int row) const;
  void SetHighlight(int row, int column, bool on);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  CChartix* m_pModule;
  CChartixPsu& m_Setup;
  CWnd* m_pPlotWindow;
  int m_nRows, m_nColumns;
  bool m_bTS;
  int m_nHighlightSymbol;
  int m_nRow = -1, m_nColumn = -1;
  bool m_bHighlightOn = false;
  SymbolLegendGrid m_Grid{*this};
  CGridAssist m_Assist;
};

CSymbolLegendDlg* DispSymbolLegendDlg(CChartix* module, CWnd* plotWindow);
