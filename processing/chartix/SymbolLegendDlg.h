#pragma once
// The symbol legend of an overlay plot drawn in monochrome: the symbol each
// input file has on each axis; a double click on a cell highlights that
// curve in the plot with the legend's highlight symbol.
#include "processing/chartix/PlotLegendDlg.h"

class CSymbolLegendDlg;

class SymbolLegendGrid : public CUGCtrlDlg {
 public:
  explicit SymbolLegendGrid(CSymbolLegendDlg& legend) : m_Legend(legend) {}
  void OnSetup() override;
  void OnDClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;

 private:
  CSymbolLegendDlg& m_Legend;
};

class CSymbolLegendDlg : public CPlotLegendDlg {
 public:
  CSymbolLegendDlg(CChartix* module, CWnd* plotWindow);
  BOOL CreateLegend();

  void ToggleHighlight(int row, int column);
  int HighlightSymbol() const { return m_nHighlightSymbol; }
  bool IsHighlightOn() const { return m_bHighlightOn; }
  std::string CellText(int row, int column) const;
  void SetHighlight(int row, int column, bool on);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LPARAM ClosedValue() const override { return static_cast<LPARAM>(m_nHighlightSymbol); }

 private:
  int m_nHighlightSymbol;
  int m_nRow = -1, m_nColumn = -1;
  bool m_bHighlightOn = false;
  SymbolLegendGrid m_Grid{*this};
  CGridAssist m_Assist;
};

CSymbolLegendDlg* DispSymbolLegendDlg(CChartix* module, CWnd* plotWindow);
