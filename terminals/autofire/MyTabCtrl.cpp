/*
 * A tab change arrives as two notifications: TCN_SELCHANGING lets the current page refuse, and
 * TCN_SELCHANGE then hides it and shows and enters the selected one. m_bLeft carries from the
 * first to the second that the page has already been asked to leave. Tabs and m_Pages are filled
 * together, so a tab's index is also its page's index. The list holds plain pointers and deletes
 * no page, so the pages must stay alive while the control uses them.
 */
#include "terminals/autofire/MyTabCtrl.h"

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace ptaf {

BEGIN_MESSAGE_MAP(CMyTabCtrl, CTabCtrl)
  ON_NOTIFY_REFLECT(TCN_SELCHANGING, &CMyTabCtrl::OnSelchanging)
  ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CMyTabCtrl::OnSelchange)
END_MESSAGE_MAP()

namespace {
CString LoadTitle(int id) {
  CString text;
  text.LoadString(static_cast<UINT>(id));
  return text;
}
constexpr int kTitleSideInset = 3;
constexpr int kTitleTopInset = 7;
constexpr int kStripHeight = 4;
}  // namespace

int CMyTabCtrl::AddPage(CConfigurationDialogPageInterface* page) {
  // The page is created before its tab is inserted, so a failure leaves the tabs and m_Pages in
  // step.
  if (!page || !page->CreatePage(GetParent())) return 0;
  const CString title = LoadTitle(page->GetTabLabelId());
  InsertItem(GetItemCount(), title);
  m_Pages.push_back(page);
  return 1;
}

CConfigurationDialogPageInterface* CMyTabCtrl::Page(int index) const {
  return index >= 0 && index < PageCount() ? m_Pages[static_cast<std::size_t>(index)] : nullptr;
}

CString CMyTabCtrl::TabTitle(int index) const {
  CConfigurationDialogPageInterface* page = Page(index);
  return page ? LoadTitle(page->GetTabLabelId()) : CString();
}

CRect CMyTabCtrl::TitleRect(const CRect& tab) {
  // A tab at (0, 0, 100, 40) gets the title rectangle (3, 7, 97, 40).
  return CRect(tab.left + kTitleSideInset, tab.top + kTitleTopInset, tab.right - kTitleSideInset, tab.bottom);
}

void CMyTabCtrl::ShowPage(int index) {
  if (CConfigurationDialogPageInterface* current = Page(m_nCurrentPage))
    if (CWnd* window = current->GetPageWindow(); window && window->m_hWnd) window->ShowWindow(SW_HIDE);
  // An index without a page is stored as well: the old page is hidden, none is shown, and Page()
  // gives null for it from then on.
  m_nCurrentPage = index;
  CConfigurationDialogPageInterface* page = Page(index);
  CWnd* window = page ? page->GetPageWindow() : nullptr;
  if (!window || !window->m_hWnd) return;
  window->ShowWindow(SW_SHOW);
  if (m_pPageRect) window->MoveWindow(m_pPageRect.get(), TRUE);
}

bool CMyTabCtrl::OnTcnSelchanging() {
  CConfigurationDialogPageInterface* page = Page(m_nCurrentPage);
  if (page && !page->OnPageLeaving()) return true;
  m_bLeft = true;
  return false;
}

void CMyTabCtrl::OnSelchanging(NMHDR*, LRESULT* result) {
  const bool refused = OnTcnSelchanging();
  if (result) *result = refused ? TRUE : FALSE;
}

void CMyTabCtrl::OnTcnSelchange() {
  const int previous = m_nCurrentPage;
  // Reached without a preceding TCN_SELCHANGING, the old page is still told, but its answer is
  // ignored because the selection has already moved.
  if (CConfigurationDialogPageInterface* page = Page(previous); page && !m_bLeft) page->OnPageLeaving();
  m_bLeft = false;
  const int selected = GetCurSel();
  OutputDebugString(tw::os::CrtFormat("CMyTabCtrl::OnTcnSelchange - from %d to %d\n", previous, selected).c_str());
  ShowPage(selected);
  if (CConfigurationDialogPageInterface* page = Page(selected)) page->OnPageEntered();
}

void CMyTabCtrl::OnSelchange(NMHDR*, LRESULT* result) {
  OnTcnSelchange();
  if (result) *result = 0;
}

void CMyTabCtrl::DrawItem(CDC& dc, int index, const CRect& tab, bool selected) {
  OutputDebugString(tw::os::CrtFormat("CMyTabCtrl::DrawItem - tab %d\n", index).c_str());
  CRect text = TitleRect(tab);
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(TabTitle(index), &text, DT_CENTER);
  if (selected)
    dc.FillSolidRect(CRect(tab.left + kTitleSideInset, tab.bottom - kStripHeight, tab.right - kTitleSideInset, tab.bottom),
                     GetSysColor(COLOR_BTNFACE));
}

}  // namespace ptaf
