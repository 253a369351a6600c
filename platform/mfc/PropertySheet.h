#pragma once
// Property sheets and their pages. A sheet is a dialog with a tab control,
// its pages (child dialogs created when first shown) and a button row (OK,
// Cancel, Apply unless PSH_NOAPPLYNOW, Help with PSH_HASHELP; Back, Next,
// Finish in wizard mode). Pages may be added and removed while the sheet is
// open; leaving a page asks its OnKillActive, which may refuse.
//
// A wizard moves by its Back and Next buttons: the page's OnWizardBack or
// OnWizardNext answers -1 to stay, 0 for the neighbouring page, or a page's
// template id to go there. A page whose OnSetActive declines to be shown is
// passed over in the direction of travel, so a route skips the pages that do
// not apply. A Wizard97 sheet with a header bitmap shows the active page's
// title in a band above the pages.
#include <vector>

#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"

class CPropertySheet;

struct PROPSHEETPAGE {
  DWORD dwSize = sizeof(PROPSHEETPAGE);
  DWORD dwFlags = PSP_DEFAULT;
  LPCDLGTEMPLATE pResource = nullptr;
  LPCSTR pszTitle = nullptr;
  LPARAM lParam = 0;
};

struct PROPSHEETHEADER {
  DWORD dwSize = sizeof(PROPSHEETHEADER);
  DWORD dwFlags = PSH_DEFAULT;
  HWND hwndParent = nullptr;
  LPCSTR pszCaption = nullptr;
  UINT nStartPage = 0;
  HICON hIcon = nullptr;
  HBITMAP hbmWatermark = nullptr;
  HBITMAP hbmHeader = nullptr;
};

class CPropertyPage : public CDialog {
 public:
  CPropertyPage();
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  explicit CPropertyPage(LPCTSTR templateName, UINT captionId = 0);
  // A page on a template built in code.
  explicit CPropertyPage(LPCDLGTEMPLATE dialogTemplate, LPCTSTR caption = nullptr);
  // A page leaves its sheet when it goes, so a sheet that outlives its pages
  // (declared before them) never reaches a destroyed one.
  ~CPropertyPage() override;
  void Construct(UINT templateId, UINT captionId = 0);
  void Construct(LPCDLGTEMPLATE dialogTemplate, LPCTSTR caption = nullptr);

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  void OnOK() override;
  void OnCancel() override;
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  virtual BOOL OnWizardFinish();
  void SetModified(BOOL changed = TRUE);
  void CancelToClose();
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
  BOOL PreTranslateMessage(MSG* msg) override;

  // The sheet this page is on (null before AddPage).
  CPropertySheet* GetSheet() const { return m_pSheet; }
  // The tab text: PSP_USETITLE's title, else the template's caption.
  CString GetTabText() const;

  PROPSHEETPAGE m_psp;
  BOOL m_bFirstSetActive = TRUE;
  CString m_strCaption;

 protected:
  friend class CPropertySheet;
  CPropertySheet* m_pSheet = nullptr;
};

class CPropertySheet : public CWnd {
 public:
  CPropertySheet();
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  // A Wizard97 sheet's bitmaps: the watermark (beside the first and last
  // pages) and the header (in the title band); either may be null.
  CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette = nullptr,
                 HBITMAP header = nullptr);
  ~CPropertySheet() override;
  void Construct(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const;
  CPropertyPage* GetPage(int index) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  int GetPageIndex(CPropertyPage* page) const;
  // False when the page could not be made active (the current page refused to go).
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(LPCTSTR title, UINT style = 0);
  CTabCtrl* GetTabControl() const;
  void SetWizardMode();
  BOOL IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }
  void SetWizardButtons(DWORD flags);
  void SetFinishText(LPCTSTR text);
  void EndDialog(int result);
  // Presses one of the sheet's buttons (PSBTN_OK, PSBTN_CANCEL, ...).
  BOOL PressButton(int button);

  virtual INT_PTR DoModal();
  virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
  virtual BOOL OnInitDialog();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;

  PROPSHEETHEADER m_psh;
  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;

 protected:
  // The sheet's own buttons' paths.
  virtual void OnSheetOK();
  virtual void OnSheetApply();
  virtual void OnSheetCancel();
  virtual void OnSheetHelp();
  void OnWizard(int button);

 private:
  bool Activate(int index, bool askCurrent, bool reshowOnRefusal = true);
  bool HasWizardHeader() const;
  void UpdateWizardHeader();
  bool CreatePageWindow(int index);
  RECT PageRect() const;
  void BuildSheetWindow(HWND owner, bool modal);
  void UpdateWizardButtons();

  std::vector<CPropertyPage*> pages_;
  int active_ = -1;
  bool modal_ = false;
  bool changed_ = false;
  DWORD wizardFlags_ = PSWIZB_NEXT;
  CString finishText_;
  DLGTEMPLATE template_;
  CTabCtrl* tab_ = nullptr;
  // While a page is being made active: a page it removes (the one being
  // left) does not make the sheet choose another.
  bool activating_ = false;
  std::string wizardCaption_;  // the caption the sheet was made with
};
