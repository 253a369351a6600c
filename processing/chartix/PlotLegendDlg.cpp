/*
 * Gives the legend windows their rows, columns and file names from the module's working setup, and
 * links them to the plot window. Highlight requests are sent and waited for, while the notice of
 * closing is only posted. The module has to outlive the window, because the setup is held by
 * reference and the position is written back on closing.
 */
#include "processing/chartix/PlotLegendDlg.h"

#include <algorithm>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/TextMetrics.h"

#include "processing/chartix/PlotView.h"
#include "processing/chartix/SelectLineDlg.h"

namespace {

// Cuts after the last slash or backslash: "in/run/a.txt" gives "a.txt", and a path that ends in a
// separator gives an empty name.
std::string BaseName(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace

CPlotLegendDlg::CPlotLegendDlg(CChartix* module, CWnd* plotWindow, WPARAM closedKind)
    : m_pModule(module),
      m_Setup(module->m_WorkingPsu),
      m_pPlotWindow(plotWindow),
      m_nRows(static_cast<int>(module->m_WorkingPsu.m_InputFileArray.size())),
      m_nColumns(module->m_WorkingPsu.IsTSPlot() ? 1 : module->m_WorkingPsu.GetAxisCount() - 1),
      m_bTS(module->m_WorkingPsu.IsTSPlot()),
      m_ClosedKind(closedKind) {}

std::string CPlotLegendDlg::FileName(int row) const {
  return row >= 0 && row < m_nRows ? BaseName(m_Setup.m_InputFileArray[static_cast<std::size_t>(row)]) : std::string();
}

std::string CPlotLegendDlg::ColumnHeading(int column) const { return OverlayColumnHeading(m_Setup, column); }

int CPlotLegendDlg::RowHeadingWidth(CBuildDlg& b, int atLeast) const {
  // The file names are measured in Arial 14, in the units of the legend's own font.
  const HFONT arial = tw::mfc::CreateFontObject(tw::mfc::LogFontFromPoints("Arial", 14));
  const SIZE base = tw::mfc::DialogBaseUnits(tw::mfc::TemplateFont(b.Template()));
  int widest = atLeast;
  for (const std::string& name : m_Setup.m_InputFileArray)
    widest = std::max(widest, tw::mfc::PixelsToDialogUnitsX(tw::mfc::TextExtent(arial, BaseName(name)).cx, base));
  tw::mfc::DeleteFontObject(arial);
  // A widest name of 100 units gives 112; from 228 on, the limit of 240 applies.
  return std::min(widest + 12, 240);
}

void CPlotLegendDlg::MoveToStoredPlace() {
  SetWindowPos(nullptr, m_pModule->m_nLegendX, m_pModule->m_nLegendY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CPlotLegendDlg::Highlight(int row, int column, int color, int symbol) {
  // The array may live on the stack because SendMessage returns only after the plot window has
  // handled it; a posted message would find the pointer dangling.
  int request[4] = {row, column, color, symbol};
  if (m_pPlotWindow != nullptr && m_pPlotWindow->GetSafeHwnd())
    ::SendMessage(m_pPlotWindow->GetSafeHwnd(), WM_PLOT_HIGHLIGHT, 0, reinterpret_cast<LPARAM>(request));
}

LRESULT CPlotLegendDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    RECT r{};
    GetWindowRect(&r);
    m_pModule->m_nLegendX = r.left;
    m_pModule->m_nLegendY = r.top;
    if (m_pPlotWindow != nullptr && m_pPlotWindow->GetSafeHwnd())
      ::PostMessage(m_pPlotWindow->GetSafeHwnd(), WM_PLOT_LEGEND_CLOSED, m_ClosedKind, ClosedValue());
  }
  return CModelessGridDlg::WindowProc(message, wParam, lParam);
}

// The window frees itself here, so it must be created with new, and no member may be touched
// afterwards.
void CPlotLegendDlg::PostNcDestroy() { delete this; }
