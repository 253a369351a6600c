/*
 * Builds and runs a small modeless window with a label and a value for up to five plotted axes.
 * Create lays the template out in the dialog's own builder, and CreateCursorWindow must follow to
 * make the window from it. After that, WindowProc takes in arrays of values and ShowValues writes
 * them into the controls. The window's position is kept in the module, so the next window opens
 * where this one was closed.
 */
#include "processing/chartix/CursorPositionDlg.h"

#include <algorithm>

#include "processing/chartix/DisplayHelpers.h"
#include "processing/chartix/PlotView.h"

namespace {

enum : UINT { IDC_CURSOR_LABEL = 301, IDC_CURSOR_VALUE = 306 };

}  // namespace

CCursorPositionDlg* CCursorPositionDlg::Create(CChartix* module, CWnd* parent) {
  auto* dlg = new CCursorPositionDlg(module, parent);
  CBuildDlg& b = dlg->m_Builder;
  b.SetDlg(0x90C80080, "");
  const CChartixPsu& w = module->m_WorkingPsu;
  const CnvReaders readers = module->GetFileReaders();
  const CCnvFileManager* first = readers && !readers->empty() ? (*readers)[0].get() : nullptr;
  // Five is the most the control ids allow: labels take 301 to 305 and values 306 to 310, so a
  // sixth label would collide with the first value.
  const int axes = std::min(w.GetAxisCount(), 5);
  std::vector<std::string> names;
  for (int a = 0; a < axes; ++a) {
    const int column = module->m_nAxisColumn[static_cast<std::size_t>(a)];
    // An axis without a usable column in the first file still gets an empty name, which keeps
    // names and m_Formats in step with the axis index.
    names.push_back(first && column >= 0 && column < first->GetColumnCount() ? first->GetVariableName(column) : std::string());
    const CCalc* calc = CChartix::PlottedAxis(w, a).GetCalc();
    dlg->m_Formats.push_back(calc ? calc->DefaultFormat(1) : std::string("%g"));
  }
  int labelWidth = 0;
  for (const std::string& name : names) labelWidth = std::max(labelWidth, b.FindExtent(name.c_str()));
  labelWidth += 12;
  // The width comes from a long sample number, because the controls are laid out before a value is
  // known.
  const int valueWidth = b.FindExtent("-9.77506e+000  ") + 13;
  for (int a = 0; a < axes; ++a) {
    const UINT label = IDC_CURSOR_LABEL + static_cast<UINT>(a), value = IDC_CURSOR_VALUE + static_cast<UINT>(a);
    b.SetControl(label, WC_STATIC, WS_VISIBLE | SS_LEFT | SS_LEFTNOWORDWRAP, (names[static_cast<std::size_t>(a)] + ", ").c_str(),
                 labelWidth, 10);
    if (a == 0) b.SetX(8, label), b.SetY(6, label);
    else b.PosBelow(label, label - 1, 2, CBuildDlg::kAlignLeft);
    b.SetControl(value, WC_STATIC, WS_VISIBLE | SS_RIGHT, "", valueWidth, 10);
    b.PosRight(value, label, 0, CBuildDlg::kAlignTop);
  }
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 40, 14);
  if (axes > 0) b.PosBelow(IDCANCEL, IDC_CURSOR_VALUE + static_cast<UINT>(axes - 1), 8, CBuildDlg::kAlignRight);
  b.SetMargins(8, 6);
  return dlg;
}

BOOL CCursorPositionDlg::CreateCursorWindow() {
  if (!CreateModelessDynDlg(m_Builder, m_pParent)) return FALSE;
  ModifyStyle(0, WS_MINIMIZEBOX);
  return TRUE;
}

BOOL CCursorPositionDlg::OnInitDialog() {
  CModelessDynDlg::OnInitDialog();
  SetWindowText("Cursor Position");
  SetWindowPos(nullptr, m_pModule->m_nCursorX, m_pModule->m_nCursorY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

void CCursorPositionDlg::ShowValues(const double* values) {
  for (int a = 0; a < Axes(); ++a) {
    const std::string shown = chartix::FormatWithoutTrailingBlanks(m_Formats[static_cast<std::size_t>(a)], values[a]);
    SetDlgItemText(IDC_CURSOR_VALUE + a, shown.c_str());
  }
}

// The message carries a bare pointer, so the sender's array must still exist when it is handled
// and hold at least Axes() doubles.
LRESULT CCursorPositionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PLOT_CURSOR_VALUES && wParam != 0) {
    ShowValues(reinterpret_cast<const double*>(wParam));
    return 0;
  }
  if (message == WM_DESTROY) {
    // The rectangle has to be read here, while the window still exists; OnInitDialog uses it next
    // time.
    RECT r{};
    GetWindowRect(&r);
    m_pModule->m_nCursorX = r.left;
    m_pModule->m_nCursorY = r.top;
    if (m_pParent != nullptr && m_pParent->GetSafeHwnd()) ::PostMessage(m_pParent->GetSafeHwnd(), WM_PLOT_CURSOR_CLOSED, 0, 0);
  }
  return CModelessDynDlg::WindowProc(message, wParam, lParam);
}

// The object frees itself once its window is gone, so it must come from new, as in Create.
void CCursorPositionDlg::PostNcDestroy() { delete this; }
