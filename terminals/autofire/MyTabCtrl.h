#pragma once
// The tab control of the configuration dialog: one tab per page, its title
// from the string table in two or three lines, the page of the selected tab
// shown in the dialog's page rectangle.
#include <memory>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/mfc/Afx.h"
#include "terminals/autofire/ConfigurationDialogPageInterface.h"

namespace ptaf {

class CMyTabCtrl : public CTabCtrl {
 public:
  ~CMyTabCtrl() override = default;
  // Creates the page as a child of the tab control's parent and adds its
  // tab: 1; 0 when the page could not be made (no tab).
  int AddPage(CConfigurationDialogPageInterface* page);
  void ShowPage(int index);
  void SetPageRect(const CRect& rect) { m_pPageRect = std::make_unique<CRect>(rect); }
  const CRect* PageRect() const { return m_pPageRect.get(); }
  int CurrentPage() const { return m_nCurrentPage; }
  int PageCount() const { return static_cast<int>(m_Pages.size()); }
  CConfigurationDialogPageInterface* Page(int index) const;
  // The title of the tab of a page; empty when there is no such page.
  CString TabTitle(int index) const;
  // Where the title of a tab is drawn: its rectangle narrowed by 3 pixels at
  // the sides and lowered by 7 at the top.
  static CRect TitleRect(const CRect& tab);

  // The selection is about to change: the page is left, or keeps its tab
  // when it refuses a value (true).
  bool OnTcnSelchanging();
  // The selection changed: the page left (unless that was asked already),
  // the new one shown and entered.
  void OnTcnSelchange();
  // Draws the title of one tab (and the selected tab's strip) into `dc`.
  void DrawItem(CDC& dc, int index, const CRect& tab, bool selected);

 private:
  void OnSelchange(NMHDR* header, LRESULT* result);
  void OnSelchanging(NMHDR* header, LRESULT* result);

  std::vector<CConfigurationDialogPageInterface*> m_Pages;
  int m_nCurrentPage = 0;
  bool m_bLeft = false;  // the current page was left as the change was asked
  std::unique_ptr<CRect> m_pPageRect;
  DECLARE_MESSAGE_MAP()
};

}  // namespace ptaf
