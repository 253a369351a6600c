#pragma once
// The small controls and the dialog base that PortalkUSB's main window and
// panels share: a label in a colour of its own, optionally underlined (a
// link); a line across a label's middle; a tab control that shows one page
// at a time; the base of the panels; and the Options dialog.
#include <vector>

#include "platform/mfc/Afx.h"

namespace usbDevices {

class CMyLink : public CStatic {
 public:
  COLORREF m_color = GetSysColor(COLOR_BTNTEXT);
  bool m_bUnderline = false;
  void SetLinkColor(COLORREF color, bool underline) {
    m_color = color;
    m_bUnderline = underline;
    if (m_hWnd) Invalidate();
  }
};

class CMyLine : public CStatic {};

// A page a CMyTabCtrl shows.
class CMyTabPage {
 public:
  virtual ~CMyTabPage() = default;
  virtual CWnd* GetPageWindow() = 0;
  virtual void OnPageLeaving() {}
  virtual void OnPageEntered() {}
};

class CMyTabCtrl : public CTabCtrl {
 public:
  void AddPage(CMyTabPage* page) { m_pages.push_back(page); }
  void SetPageRect(const CRect& rect) { m_pageRect = rect; }
  int GetCurrentPage() const { return m_nCurrent; }
  // TCN_SELCHANGE: the leaving page, then the new one at the page rectangle.
  void OnSelectionChanged();
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::vector<CMyTabPage*> m_pages;
  int m_nCurrent = 0;
  CRect m_pageRect;
};

// The base of the panels: the first data exchange with a window removes the
// tips the framework's image buttons among its children carry, once.
class CDialogRequiringMFC_Workaround : public CDialog {
 public:
  using CDialog::CDialog;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool m_bTipsRemoved = false;
};

inline constexpr UINT IDD_OPTIONS = 192;
inline constexpr int IDC_EXECUTE_PATH = 1138;
inline constexpr int IDC_EXECUTE_GROUP = 1139;

class COptionsDialog : public CDialog {
 public:
  explicit COptionsDialog(CWnd* parent = nullptr);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_strExecutePath;

 private:
  CMFCEditBrowseCtrl m_path;
};

}  // namespace usbDevices
