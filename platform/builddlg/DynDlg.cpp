/*
 * Turns templates from the dialog builder into dialogs, property pages and grid hosts. Fetching
 * the template from a builder also computes its size, so the controls must be complete by then;
 * the dialog or page copies the result and hands the framework a pointer to that copy. For grids,
 * the assistant reserves a placeholder in the template in dialog units, and once the dialog's
 * window exists it attaches the grid there and converts the same measures to pixels.
 */
#include "platform/builddlg/DynDlg.h"

#include <numeric>

CDynDlg::CDynDlg(CBuildDlg& builder, CWnd* parent) {
  m_pParentWnd = parent;
  SetTemplate(builder);
}

CDynDlg::CDynDlg(CBuildDlg* builder, CWnd* parent) {
  m_pParentWnd = parent;
  if (builder) SetTemplate(*builder);
}

CDynDlg::CDynDlg(const DLGTEMPLATE* dialogTemplate, CWnd* parent) {
  m_pParentWnd = parent;
  SetTemplate(dialogTemplate);
}

void CDynDlg::SetTemplate(CBuildDlg& builder) { SetTemplate(builder.GetTemplate()); }

// Null leaves the current template in place. The framework's pointer is aimed at the member copy,
// not at the argument, so the caller's template need not outlive this call.
void CDynDlg::SetTemplate(const DLGTEMPLATE* dialogTemplate) {
  if (!dialogTemplate) return;
  m_template = *dialogTemplate;
  m_lpDialogTemplate = &m_template;
}

BOOL CModelessDynDlg::CreateModelessDynDlg(CBuildDlg& builder, CWnd* parent) {
  return CreateModelessDynDlg(builder.GetTemplate(), parent);
}

BOOL CModelessDynDlg::CreateModelessDynDlg(const DLGTEMPLATE* dialogTemplate, CWnd* parent) {
  SetTemplate(dialogTemplate);
  return CreateIndirect(&m_template, parent);
}

CDynPropertyPage::CDynPropertyPage(CBuildDlg& builder, LPCTSTR caption)
    : CDynPropertyPage(builder.GetTemplate(), caption) {}

CDynPropertyPage::CDynPropertyPage(const DLGTEMPLATE* dialogTemplate, LPCTSTR caption) {
  if (dialogTemplate) m_template = *dialogTemplate;
  // Construct gets the address of the member, so the copy has to be made first.
  Construct(&m_template, caption);
}

// The column count serves only to copy the widths; a null array or a count of 0 or less gives a
// grid assistant without columns.
CGridAssist::CGridAssist(int sideHeadingWidth, int topHeadingHeight, const int* columnWidths, int rowHeight, int columns,
                         int visibleRows, int scrollBarWidth, int flags)
    : CGridAssist(sideHeadingWidth, topHeadingHeight,
                  columnWidths && columns > 0 ? std::vector<int>(columnWidths, columnWidths + columns) : std::vector<int>(),
                  rowHeight, visibleRows, scrollBarWidth, flags) {}

CGridAssist::CGridAssist(int sideHeadingWidth, int topHeadingHeight, std::vector<int> columnWidths, int rowHeight,
                         int visibleRows, int scrollBarWidth, int flags)
    : sideHeadingWidth_(sideHeadingWidth),
      topHeadingHeight_(topHeadingHeight),
      rowHeight_(rowHeight),
      visibleRows_(visibleRows),
      scrollBarWidth_(scrollBarWidth),
      flags_(flags),
      widths_(std::move(columnWidths)) {}

void CGridAssist::StaticInitialize() { tw::grid::RegisterGridClass(); }

// A side heading of 20, columns of 30 and 40 and a scroll bar of 10 give a width of 20 + 70 + 10 +
// 2 = 102.
CSize CGridAssist::GetGridSize() const {
  // One unit of border round the cells.
  const int width = sideHeadingWidth_ + std::accumulate(widths_.begin(), widths_.end(), 0) + scrollBarWidth_ + 2;
  const int height = topHeadingHeight_ + rowHeight_ * visibleRows_ + 2;
  return CSize(width, height);
}

BOOL CGridAssist::AddPlaceholder(CBuildDlg& builder, UINT id, DWORD style) const {
  const CSize size = GetGridSize();
  return builder.SetControl(id, WC_STATIC, style, "", size.cx, size.cy);
}

// Needs SetParent first and a parent whose window already exists, because the unit conversion goes
// through that window; otherwise it returns FALSE and leaves the grid untouched.
BOOL CGridAssist::BuildGridEx(CUGCtrl& grid, UINT id) {
  if (!parent_ || !parent_->m_hWnd) return FALSE;
  StaticInitialize();
  if (!grid.AttachGrid(parent_, id)) return FALSE;
  // Widths and heights are converted separately, since a dialog unit has a different pixel size in
  // each direction.
  auto pixelsX = [&](int units) {
    CRect r(0, 0, units, 0);
    parent_->MapDialogRect(&r);
    return r.right;
  };
  auto pixelsY = [&](int units) {
    CRect r(0, 0, 0, units);
    parent_->MapDialogRect(&r);
    return r.bottom;
  };
  // Columns are only added: a grid that already has more keeps them, and the extra ones keep their
  // widths.
  if (grid.GetNumberCols() < static_cast<int>(widths_.size())) grid.SetNumberCols(static_cast<int>(widths_.size()));
  for (std::size_t c = 0; c < widths_.size(); ++c) grid.SetColWidth(static_cast<int>(c), pixelsX(widths_[c]));
  grid.SetDefRowHeight(pixelsY(rowHeight_));
  grid.SetSH_Width(pixelsX(sideHeadingWidth_));
  grid.SetTH_Height(pixelsY(topHeadingHeight_));
  (void)flags_;
  return TRUE;
}

// Call it once the dialog's window exists, for example from OnInitDialog. The assistant keeps
// pointing to this dialog afterwards.
BOOL CGridDlg::CreateGrid(CUGCtrl& grid, CGridAssist& assist, UINT placeholderId) {
  assist.SetParent(this);
  return assist.BuildGridEx(grid, placeholderId);
}

BOOL CModelessGridDlg::CreateGrid(CUGCtrl& grid, CGridAssist& assist, UINT placeholderId) {
  assist.SetParent(this);
  return assist.BuildGridEx(grid, placeholderId);
}
