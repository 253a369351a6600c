#pragma once
// The colour legend of an overlay plot: a grid of the colour each input file
// has on each axis. A double click highlights one curve (a cell), every curve
// of an axis (a column heading) or of a file (a row heading) in the plot
// window; the highlight colour is the user's choice.
#include <vector>

#include "processing/chartix/PlotLegendDlg.h"

class CColorLegendDlg;

class ColorLegendGrid : public CUGCtrlDlg {
 public:
  explicit ColorLegendGrid(CColorLegendDlg& legend) : m_Legend(legend) {}
  void OnSetup() override;
  void OnDClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;
  void OnTH_DClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;
  void OnSH_DClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;
  int OnHint(int col, long row, int section, CString* string) override;

 private:
  CColorLegendDlg& m_Legend;
};

class CColorLegendDlg : public CPlotLegendDlg {
 public:
  CColorLegendDlg(CChartix* module, CWnd* plotWindow);
  // Builds the window modeless; it deletes itself when destroyed.
  BOOL CreateLegend();

  // A double click on row r, column c (-1 for a heading); the corner does nothing.
  void ToggleHighlight(int row, int column);
  // The colour a cell shows (the picture the legend copies).
  COLORREF ShownColor(int row, int column) const;
  int HighlightRow() const { return m_nRow; }
  int HighlightColumn() const { return m_nColumn; }
  bool IsHighlightOn() const { return m_bHighlightOn; }
  COLORREF HighlightColor() const { return m_HighlightColor; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The highlight colour's swatch.
  void OnPaint() override;
  LPARAM ClosedValue() const override { return static_cast<LPARAM>(m_HighlightColor); }

 private:
  // The legend as an enhanced metafile on the clipboard.
  void CopyToClipboard();
  COLORREF OverlayColor(int row, int column) const;
  void PaintTarget(int row, int column, bool highlighted);
  void SetCell(int row, int column, COLORREF color);

  ColorLegendGrid m_Grid{*this};
  CGridAssist m_Assist;
  // One colour per cell the grid shows, rows after rows: never indexed past the files.
  std::vector<COLORREF> m_Shown;
  int m_nRow = -1, m_nColumn = -1;
  bool m_bHighlightOn = false;
  COLORREF m_HighlightColor;
};

// The plot window's colour legend, not yet created.
CColorLegendDlg* CreateColorLegendDlg(CChartix* module, CWnd* plotWindow);
