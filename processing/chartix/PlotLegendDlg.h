#pragma once
// What the colour and symbol legends share: the module and its working
// setup, the plot window they report to, one row per input file and one
// column per axis beside the shared one (one for a TS plot), and, when they
// close, their place kept in the module and the plot window told.
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "processing/chartix/Chartix.h"

class CPlotLegendDlg : public CModelessGridDlg {
 public:
  int Rows() const { return m_nRows; }
  int Columns() const { return m_nColumns; }
  std::string FileName(int row) const;
  std::string ColumnHeading(int column) const;

 protected:
  // closedKind: the WM_PLOT_LEGEND_CLOSED wParam (1 colour legend, 0 symbol legend).
  CPlotLegendDlg(CChartix* module, CWnd* plotWindow, WPARAM closedKind);
  // The WM_PLOT_LEGEND_CLOSED lParam: the highlight colour or symbol.
  virtual LPARAM ClosedValue() const = 0;
  // The file name heading's width in dialog units (at most 240).
  int RowHeadingWidth(CBuildDlg& builder, int atLeast) const;
  void MoveToStoredPlace();
  void Highlight(int row, int column, int color, int symbol);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  CChartix* m_pModule;
  CChartixPsu& m_Setup;
  CWnd* m_pPlotWindow;
  int m_nRows, m_nColumns;
  bool m_bTS;

 private:
  WPARAM m_ClosedKind;
};
