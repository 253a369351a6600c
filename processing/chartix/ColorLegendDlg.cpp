/*
 * Builds the modeless colour legend and keeps its cells in step with the highlight in the plot.
 * The constructor fills m_Shown with the overlay colours, CreateLegend lays out the window, and
 * OnInitDialog creates the grid, whose OnSetup reads headings and colours back from the legend.
 * Double clicks in the grid return through ToggleHighlight, which recolours cells by way of
 * SetCell and then passes the target to the base class's Highlight. Both the grid and the
 * clipboard picture take their colours from m_Shown.
 */
#include "processing/chartix/ColorLegendDlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/gdi/MetaFileDC.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Clipboard.h"
#include "platform/utility/Help.h"
#include "tools/utilities/diagnostics/Diagnostics.h"
#include "processing/chartix/PlotView.h"
#include "processing/chartix/Swatch.h"

namespace {

enum : UINT { IDC_LEGEND_GRID = 301, IDC_LEGEND_HELP = 302, IDC_LEGEND_HIGHLIGHT = 303, IDC_LEGEND_SWATCH = 304,
              IDC_LEGEND_COPY = 305 };
constexpr int kVisibleRows = 10;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;


}  // namespace

// The sizes go first, since the headings and cells set after them must lie within the grid. A cell
// gets no text, only a background colour.
void ColorLegendGrid::OnSetup() {
  SetNumberCols(m_Legend.Columns());
  SetNumberRows(m_Legend.Rows());
  UseHints(TRUE);
  QuickSetText(-1, -1, "File");
  for (int c = 0; c < m_Legend.Columns(); ++c) QuickSetText(c, -1, m_Legend.ColumnHeading(c).c_str());
  for (long r = 0; r < m_Legend.Rows(); ++r) {
    QuickSetText(-1, r, m_Legend.FileName(static_cast<int>(r)).c_str());
    QuickSetAlignment(-1, r, UG_ALIGNLEFT);
    for (int c = 0; c < m_Legend.Columns(); ++c) QuickSetBackColor(c, r, m_Legend.ShownColor(static_cast<int>(r), c));
  }
}

void ColorLegendGrid::OnDClicked(int col, long row, RECT*, POINT*, BOOL) { m_Legend.ToggleHighlight(static_cast<int>(row), col); }
void ColorLegendGrid::OnTH_DClicked(int col, long, RECT*, POINT*, BOOL) {
  if (col >= 0) m_Legend.ToggleHighlight(-1, col);
}
void ColorLegendGrid::OnSH_DClicked(int, long row, RECT*, POINT*, BOOL) {
  if (row >= 0) m_Legend.ToggleHighlight(static_cast<int>(row), -1);
}

int ColorLegendGrid::OnHint(int col, long row, int, CString* string) {
  char text[48];
  std::snprintf(text, sizeof text, "Col:%d Row:%ld", col, row);
  *string = text;
  return TRUE;
}

CColorLegendDlg::CColorLegendDlg(CChartix* module, CWnd* plotWindow)
    : CPlotLegendDlg(module, plotWindow, 1),
      m_Assist(0, 0, std::vector<int>{}, 0, 0, 0),
      m_HighlightColor(static_cast<COLORREF>(module->m_WorkingPsu.m_OverlaySetup.m_HighlightColor)) {
  // The max with 0 keeps a negative count from turning into a huge unsigned size. Cells lie row
  // after row: 3 files on 2 axes give 6, with file 1 on axis 1 at 1 * 2 + 1 = 3.
  m_Shown.resize(static_cast<std::size_t>(std::max(m_nRows, 0) * std::max(m_nColumns, 0)));
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nColumns; ++c) m_Shown[static_cast<std::size_t>(r * m_nColumns + c)] = OverlayColor(r, c);
}

CColorLegendDlg* CreateColorLegendDlg(CChartix* module, CWnd* plotWindow) { return new CColorLegendDlg(module, plotWindow); }

BOOL CColorLegendDlg::CreateLegend() {
  CBuildDlg b;
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, "Plot Legend");
  b.SetFont("MS Sans Serif", 8);
  b.SetMargins(8, 6);
  // The grid shows at least one and at most ten rows: 14 files give 10 rows and a last argument of
  // 11, 4 files give 4 rows and 0.
  m_Assist = CGridAssist(RowHeadingWidth(b, 40), 11, std::vector<int>(static_cast<std::size_t>(m_nColumns), 40), 11,
                         std::clamp(m_nRows, 1, kVisibleRows), m_nRows > kVisibleRows ? 11 : 0);
  b.SetControl(IDC_LEGEND_HIGHLIGHT, WC_BUTTON, kButton, "Highlight Color...", 70, 14);
  b.SetX(8, IDC_LEGEND_HIGHLIGHT);
  b.SetY(6, IDC_LEGEND_HIGHLIGHT);
  b.SetControl(IDC_LEGEND_SWATCH, WC_STATIC, WS_VISIBLE | SS_BLACKFRAME, "", 20, 14);
  b.PosRight(IDC_LEGEND_SWATCH, IDC_LEGEND_HIGHLIGHT, 4, CBuildDlg::kAlignTop);
  m_Assist.AddPlaceholder(b, IDC_LEGEND_GRID);
  b.PosBelow(IDC_LEGEND_GRID, IDC_LEGEND_HIGHLIGHT, 12, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_LEGEND_HELP, WC_BUTTON, kButton, "Help", 40, 14);
  b.PosBelow(IDC_LEGEND_HELP, IDC_LEGEND_GRID, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_LEGEND_COPY, WC_BUTTON, kButton, "Copy", 40, 14);
  b.PosRight(IDC_LEGEND_COPY, IDC_LEGEND_HELP, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
  b.PosRight(IDCANCEL, IDC_LEGEND_COPY, 4, CBuildDlg::kAlignTop);
  return CreateModelessDynDlg(b, m_pPlotWindow);
}

BOOL CColorLegendDlg::OnInitDialog() {
  CPlotLegendDlg::OnInitDialog();
  CreateGrid(m_Grid, m_Assist, IDC_LEGEND_GRID);
  MoveToStoredPlace();
  return TRUE;
}

// A TS plot takes its colours from column 4 of the overlay table, whatever column is asked for.
COLORREF CColorLegendDlg::OverlayColor(int row, int column) const {
  return static_cast<COLORREF>(m_Setup.m_OverlaySetup.GetColor(row, m_bTS ? 4 : column));
}

COLORREF CColorLegendDlg::ShownColor(int row, int column) const {
  if (row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns) return 0;
  return m_Shown[static_cast<std::size_t>(row * m_nColumns + column)];
}

// The colour is stored even while the grid has no window; OnSetup then picks it up from m_Shown
// later. Grid calls take the column before the row.
void CColorLegendDlg::SetCell(int row, int column, COLORREF color) {
  if (row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns) return;
  m_Shown[static_cast<std::size_t>(row * m_nColumns + column)] = color;
  if (m_Grid.GetSafeHwnd()) m_Grid.QuickSetBackColor(column, row, color);
}

// A negative index matches everything in its direction: row -1 with column 2 and three files sets
// (0,2), (1,2) and (2,2). Switching off reads the overlay colours afresh, so no earlier colours
// need saving.
void CColorLegendDlg::PaintTarget(int row, int column, bool highlighted) {
  // A column target is every file on that axis, a row target every axis of that file.
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nColumns; ++c)
      if ((row < 0 || r == row) && (column < 0 || c == column)) SetCell(r, c, highlighted ? m_HighlightColor : OverlayColor(r, c));
}

// A second double click on the same target switches it off and a third on again, because m_nRow
// and m_nColumn keep the target while it is off. A different target is switched on at once.
void CColorLegendDlg::ToggleHighlight(int row, int column) {
  if (row < 0 && column < 0) return;
  if (row == m_nRow && column == m_nColumn) {
    m_bHighlightOn = !m_bHighlightOn;
    PaintTarget(row, column, m_bHighlightOn);
  } else {
    // The old target is restored before the new one is painted, because they can overlap: going
    // from cell (1,2) to column 2 in the other order would wipe the highlight from that cell.
    if (m_nRow >= 0 || m_nColumn >= 0) PaintTarget(m_nRow, m_nColumn, false);
    m_nRow = row;
    m_nColumn = column;
    m_bHighlightOn = true;
    PaintTarget(row, column, true);
  }
  if (m_Grid.GetSafeHwnd()) m_Grid.RedrawAll();
  // The colour legend names no symbol: a highlighted curve keeps its own.
  Highlight(row, column, static_cast<int>(m_HighlightColor), -1);
}

void CColorLegendDlg::OnCancel() {
  // The plot loses its highlight before the legend goes.
  if (m_bHighlightOn) ToggleHighlight(m_nRow, m_nColumn);
  // A modeless dialog has to be destroyed, as EndDialog would only hide it. The object deletes
  // itself with its window, so nothing may use it after this call.
  DestroyWindow();
}

BOOL CColorLegendDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_LEGEND_HIGHLIGHT: {
      CColorDialog dialog(m_HighlightColor, 0, this);
      if (dialog.DoModal() == IDOK) {
        m_HighlightColor = dialog.GetColor();
        chartix::InvalidateSwatch(*this, IDC_LEGEND_SWATCH);
      }
      return TRUE;
    }
    case IDC_LEGEND_COPY:
      CopyToClipboard();
      return TRUE;
    case IDC_LEGEND_HELP:
      TWUtility::CHelp::LaunchHtmlHelp(1286, TWUtility::CHelp::kContext);
      return TRUE;
    default:
      return CPlotLegendDlg::OnCommand(wParam, lParam);
  }
}

void CColorLegendDlg::OnPaint() {
  CPaintDC dc(this);
  chartix::PaintSwatch(dc, *this, IDC_LEGEND_SWATCH, m_HighlightColor);
}

// Widths are the grid's own times 1.3; without a grid window 100 and 60 stand in, giving 130 and
// 78. The headings take the band from 1 to 19 and file r the band from 21 + 20r to 39 + 20r, so
// file 2 lies at 61 to 79.
void CColorLegendDlg::CopyToClipboard() {
  // The picture of the grid as shown, a little larger than on screen.
  const int heading = static_cast<int>((m_Grid.GetSafeHwnd() ? m_Grid.GetSH_Width() : 100) * 1.3);
  CClientDC window(this);  // the picture is recorded on the legend's own screen
  CMetaFileDC dc;
  if (!dc.CreateEnhanced(&window, nullptr, nullptr, "the_name")) return;
  RECT corner{1, 1, heading - 1, 19};
  dc.DrawText("File", -1, &corner, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  for (int r = 0; r < m_nRows; ++r) {
    RECT name{1, 21 + 20 * r, heading - 1, 39 + 20 * r};
    const std::string text = FileName(r);
    dc.DrawText(text.c_str(), -1, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  int x = heading + 1;
  for (int c = 0; c < m_nColumns; ++c) {
    const int width = static_cast<int>((m_Grid.GetSafeHwnd() ? m_Grid.GetColWidth(c) : 60) * 1.3);
    RECT title{x, 1, x + width - 2, 19};
    const std::string text = ColumnHeading(c);
    dc.DrawText(text.c_str(), -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    for (int r = 0; r < m_nRows; ++r) {
      CBrush brush;
      if (!brush.CreateSolidBrush(ShownColor(r, c))) {
        TWUtility::CDiagnostics::LogError("Copy to clipboard failed.", 0, 0);
        continue;
      }
      RECT cell{x, 21 + 20 * r, x + width - 2, 39 + 20 * r};
      dc.FillRect(&cell, &brush);
    }
    x += width;
  }
  // Closing ends the recording and hands over the metafile handle, which this method must delete.
  // On failure the clipboard is not touched.
  HENHMETAFILE picture = dc.CloseEnhanced();
  if (picture == nullptr) return;
  tw::mfc::SetClipboardBytes(CF_ENHMETAFILE, tw::gdi::MetafileBytes(picture));
  DeleteEnhMetaFile(picture);
}
