#pragma once
// Dialogs, property pages and grid dialogs made from the dialog builder's
// templates. Each keeps its own copy of the template, so the builder may go
// once the dialog or page is made.
#include <vector>

#include "platform/builddlg/BuildDlg.h"
#include "platform/grid/UGCtrl.h"
#include "platform/mfc/Afx.h"

class CDynDlg : public CDialog {
 public:
  CDynDlg() = default;
  explicit CDynDlg(CBuildDlg& builder, CWnd* parent = nullptr);
  explicit CDynDlg(CBuildDlg* builder, CWnd* parent = nullptr);
  explicit CDynDlg(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
  // Takes (a copy of) the builder's template for the next DoModal.
  void SetTemplate(CBuildDlg& builder);
  void SetTemplate(const DLGTEMPLATE* dialogTemplate);

 protected:
  DLGTEMPLATE m_template;
};

class CModelessDynDlg : public CDynDlg {
 public:
  CModelessDynDlg() = default;
  // Creates the dialog at once, modeless, from the builder's template.
  BOOL CreateModelessDynDlg(CBuildDlg& builder, CWnd* parent = nullptr);
  BOOL CreateModelessDynDlg(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
};

class CDynPropertyPage : public CPropertyPage {
 public:
  // The page's tab text is `caption`, else the template's title.
  explicit CDynPropertyPage(CBuildDlg& builder, LPCTSTR caption = nullptr);
  explicit CDynPropertyPage(const DLGTEMPLATE* dialogTemplate, LPCTSTR caption = nullptr);

 protected:
  DLGTEMPLATE m_template;
};

// Sizes a grid in dialog units and builds it over a placeholder control.
// The arguments, in dialog units: the width of the side heading, the height
// of the top heading, the column widths, the row height, the number of
// columns, the number of rows shown, the room for the vertical scroll bar,
// and flags (none are used).
class CGridAssist {
 public:
  CGridAssist(int sideHeadingWidth, int topHeadingHeight, const int* columnWidths, int rowHeight, int columns,
              int visibleRows, int scrollBarWidth, int flags);
  CGridAssist(int sideHeadingWidth, int topHeadingHeight, std::vector<int> columnWidths, int rowHeight, int visibleRows,
              int scrollBarWidth, int flags = 0);
  // Registers the grid's window class; programs call it once at start-up.
  static void StaticInitialize();
  // The grid's size in dialog units, for its placeholder in a template.
  CSize GetGridSize() const;
  // Adds the placeholder (a frame of the grid's size) to a template.
  BOOL AddPlaceholder(CBuildDlg& builder, UINT id, DWORD style = WS_VISIBLE | SS_BLACKFRAME) const;
  void SetParent(CWnd* parent) { parent_ = parent; }
  CWnd* GetParent() const { return parent_; }
  // Makes `grid` in the place of the parent's control `id` with the columns,
  // widths, row height and headings in the parent's pixels.
  BOOL BuildGridEx(CUGCtrl& grid, UINT id);
  BOOL BuildGrid(CUGCtrl& grid, UINT id) { return BuildGridEx(grid, id); }

 private:
  int sideHeadingWidth_, topHeadingHeight_, rowHeight_, visibleRows_, scrollBarWidth_, flags_;
  std::vector<int> widths_;
  CWnd* parent_ = nullptr;
};

// A dialog from a template that hosts a grid through a grid assistant.
class CGridDlg : public CDynDlg {
 public:
  using CDynDlg::CDynDlg;
  BOOL CreateGrid(CUGCtrl& grid, CGridAssist& assist, UINT placeholderId);
};

class CModelessGridDlg : public CModelessDynDlg {
 public:
  BOOL CreateGrid(CUGCtrl& grid, CGridAssist& assist, UINT placeholderId);
};
