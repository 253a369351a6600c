/*
 * Runs tabbed dialogs and wizards: a sheet builds a dialog template large enough for its biggest
 * page and creates a page's window when that page is first activated. DoModal and Create both go
 * through BuildSheetWindow, after which OnInitDialog fills the tabs and shows the start page. Tab
 * clicks, wizard buttons and SetActivePage on an open sheet then lead to Activate, which asks the
 * pages, swaps their windows and records the result in active_. Sheet and pages hold plain
 * pointers to each other without ownership, and the destructor on either side undoes the link.
 */
#include "platform/mfc/PropertySheet.h"

#include <algorithm>

#include "platform/mfc/App.h"
#include "platform/mfc/Renderer.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/TextMetrics.h"

namespace {

// Sheet layout in dialog units of the dialog font.
constexpr short kMargin = 4;
// Height kept for the row of tabs: a page 50 units high puts the end of the page area at 4 + 14 +
// 50 + 6 = 74.
constexpr short kTabRow = 14;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;
constexpr short kWizardHeaderHeight = 24;

const char* const kWizardBackText = "< &Back";
const char* const kWizardNextText = "&Next >";
const char* const kWizardFinishText = "Finish";

// A template set in m_psp wins over the one given to Construct, and the numeric id is looked up
// last. The result can be null, which callers must test.
LPCDLGTEMPLATE PageTemplate(const CPropertyPage& page) {
  if (page.m_psp.pResource) return page.m_psp.pResource;
  if (page.m_lpDialogTemplate) return page.m_lpDialogTemplate;
  return tw::mfc::FindDialogResource(page.m_nIDTemplate);
}

}  // namespace

// ---- CPropertyPage

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) { Construct(templateId, captionId); }

CPropertyPage::CPropertyPage(LPCTSTR templateName, UINT captionId) {
  // An integer resource carries its id in the pointer value itself, so it is cast back and not
  // read as text.
  if (IS_INTRESOURCE(templateName)) Construct(static_cast<UINT>(reinterpret_cast<uintptr_t>(templateName)), captionId);
}

CPropertyPage::CPropertyPage(LPCDLGTEMPLATE dialogTemplate, LPCTSTR caption) { Construct(dialogTemplate, caption); }

CPropertyPage::~CPropertyPage() {
  if (m_pSheet) m_pSheet->RemovePage(this);
}

void CPropertyPage::Construct(UINT templateId, UINT captionId) {
  m_nIDTemplate = templateId;
  // The title flag is set only when the string loads; otherwise GetTabText falls back to the
  // template's caption.
  if (captionId && m_strCaption.LoadString(captionId)) {
    m_psp.dwFlags |= PSP_USETITLE;
    // This borrows the buffer of m_strCaption, so code that changes the string later must set
    // pszTitle again.
    m_psp.pszTitle = m_strCaption;
  }
}

void CPropertyPage::Construct(LPCDLGTEMPLATE dialogTemplate, LPCTSTR caption) {
  m_lpDialogTemplate = dialogTemplate;
  // The pointer is kept, not a copy of the template, so the template must stay alive as long as
  // the page can be measured or created.
  m_psp.pResource = dialogTemplate;
  m_psp.dwFlags |= PSP_DLGINDIRECT;
  if (caption) {
    m_strCaption = caption;
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strCaption;
  }
}

CString CPropertyPage::GetTabText() const {
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
  LPCDLGTEMPLATE t = PageTemplate(*this);
  return t ? CString(t->caption) : CString();
}

// Later activations reload the controls from the page's members; the first one just clears the
// flag. RemovePage and PostNcDestroy set the flag again because the page's next window will be a
// new one.
BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
  else UpdateData(FALSE);
  return TRUE;
}

// Stores the controls into the members. A failed validation gives FALSE, which the sheet takes as
// a refusal to leave, apply or close with OK.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

// OK and Apply both reach a page through here, so a page that overrides just OnOK takes part in
// both.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::SetModified(BOOL changed) {
  if (m_pSheet && m_pSheet->m_hWnd) m_pSheet->SendMessage(changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

void CPropertyPage::CancelToClose() {
  if (m_pSheet && m_pSheet->m_hWnd) m_pSheet->SendMessage(PSM_CANCELTOCLOSE);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  return m_pSheet && m_pSheet->m_hWnd ? m_pSheet->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

// The sheet handles the dialog keys of its pages.
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }

// ---- CPropertySheet

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) {
  CString caption;
  caption.LoadString(captionId);
  Construct(caption, parent, selectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage) { Construct(caption, parent, selectPage); }

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE,
                               HBITMAP header) {
  Construct(caption, parent, selectPage);
  if (watermark) {
    m_psh.dwFlags |= PSH_WATERMARK | PSH_USEHBMWATERMARK;
    m_psh.hbmWatermark = watermark;
  }
  // PSH_HEADER is half of what HasWizardHeader asks; the band appears only if PSH_WIZARD97 is set
  // too.
  if (header) {
    m_psh.dwFlags |= PSH_HEADER | PSH_USEHBMHEADER;
    m_psh.hbmHeader = header;
  }
}

// Clears the back pointer only where it still names this sheet, since a page may have been added
// to another one since.
CPropertySheet::~CPropertySheet() {
  for (CPropertyPage* page : pages_)
    if (page->m_pSheet == this) page->m_pSheet = nullptr;
}

void CPropertySheet::Construct(LPCTSTR caption, CWnd* parent, UINT selectPage) {
  m_strCaption = caption;
  // Kept apart from m_strCaption, which SetTitle overwrites, so that Activate can restore a
  // wizard's own title. A null caption becomes empty text because a std::string cannot be assigned
  // from null.
  wizardCaption_ = caption ? caption : "";
  m_pParentWnd = parent;
  m_psh.nStartPage = selectPage;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->m_pSheet = this;
  pages_.push_back(page);
  // Tab indexes and page indexes must stay equal, as a tab selection is used directly to find a
  // page: the third page added goes in at 3 - 1 = 2. Before the window exists nothing is inserted,
  // and OnInitDialog adds the tabs.
  if (m_hWnd && tab_ && !IsWizard()) tab_->InsertItem(static_cast<int>(pages_.size()) - 1, page->GetTabText());
  // An open sheet that shows no page, for example after its last one was removed, turns to its
  // first page at once.
  if (m_hWnd && active_ < 0) Activate(0, false);
}

// A page that is not on this sheet gives index -1, which the range test below turns into no
// action.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
  const bool wasActive = index == active_;
  // The page's window goes while the page is still linked to the sheet; the flag and link are then
  // reset so that the page can be added again.
  if (page->m_hWnd) page->DestroyWindow();
  page->m_bFirstSetActive = TRUE;
  page->m_pSheet = nullptr;
  pages_.erase(pages_.begin() + index);
  if (tab_ && tab_->m_hWnd && !IsWizard()) tab_->DeleteItem(index);
  if (!m_hWnd) return;
  if (wasActive) {
    active_ = -1;
    // The page that moved into the gap takes over, or the last one if there is none: removing
    // index 2 of three pages gives min(2, 1) = 1.
    if (!activating_ && !pages_.empty()) Activate(std::min(index, GetPageCount() - 1), false);
  } else if (active_ > index) {
    // The same page stays in view and only its number changes: with page 2 shown, removing page 0
    // makes it page 1.
    --active_;
    if (tab_) tab_->SetCurSel(active_);
  }
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(pages_.size()); }

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

// Before the window exists the start page stands in for the active one, which matches what
// SetActivePage records at that stage.
CPropertyPage* CPropertySheet::GetActivePage() const {
  return m_hWnd ? GetPage(active_) : GetPage(static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return m_hWnd ? active_ : static_cast<int>(m_psh.nStartPage); }

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

// Without a window this only stores the start page and asks no page. On an open sheet the current
// page may refuse through OnKillActive.
BOOL CPropertySheet::SetActivePage(int index) {
  if (!m_hWnd) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  return Activate(index, true) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

// PSH_PROPTITLE sticks once it has been given, so later calls without it still show the prefix.
// The prefix goes into the window text alone and m_strCaption keeps the bare title; OnInitDialog
// can therefore pass m_strCaption back in without doubling it.
void CPropertySheet::SetTitle(LPCTSTR title, UINT style) {
  if (style & PSH_PROPTITLE) m_psh.dwFlags |= PSH_PROPTITLE;
  m_strCaption = title;
  if (m_hWnd) {
    CString text = (m_psh.dwFlags & PSH_PROPTITLE) ? CString("Properties for ") + m_strCaption : m_strCaption;
    SetWindowText(text);
  }
}

CTabCtrl* CPropertySheet::GetTabControl() const { return tab_ && tab_->m_hWnd ? tab_ : nullptr; }

void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }

// The flags replace the whole earlier set. They are remembered even without a window, and
// OnInitDialog applies them once the buttons exist.
void CPropertySheet::SetWizardButtons(DWORD flags) {
  wizardFlags_ = flags;
  UpdateWizardButtons();
}

void CPropertySheet::SetFinishText(LPCTSTR text) {
  finishText_ = text;
  // Adds the Finish bit and leaves the others, so Back keeps its state while Finish takes the
  // place of Next.
  wizardFlags_ |= PSWIZB_FINISH;
  UpdateWizardButtons();
}

void CPropertySheet::UpdateWizardButtons() {
  if (!m_hWnd || !IsWizard()) return;
  if (CWnd* back = GetDlgItem(ID_WIZBACK)) back->EnableWindow((wizardFlags_ & PSWIZB_BACK) != 0);
  CWnd* next = GetDlgItem(ID_WIZNEXT);
  CWnd* finish = GetDlgItem(ID_WIZFINISH);
  // Next and Finish occupy the same spot, so one must be hidden whenever the other shows.
  // PSWIZB_DISABLEDFINISH alone shows Finish but leaves it disabled, because only PSWIZB_FINISH
  // enables it below.
  const bool showFinish = (wizardFlags_ & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  if (next) {
    next->ShowWindow(showFinish ? SW_HIDE : SW_SHOWNA);
    next->EnableWindow((wizardFlags_ & PSWIZB_NEXT) != 0);
  }
  if (finish) {
    finish->ShowWindow(showFinish ? SW_SHOWNA : SW_HIDE);
    finish->EnableWindow((wizardFlags_ & PSWIZB_FINISH) != 0);
    if (!finishText_.IsEmpty()) finish->SetWindowText(finishText_);
  }
}

// A modal sheet just leaves its loop here, and DoModal destroys the window afterwards. A modeless
// sheet is hidden and keeps its window and pages until its owner destroys it.
void CPropertySheet::EndDialog(int result) {
  m_nModalResult = result;
  if (modal_) {
    if (ContinueModal()) EndModalLoop(result);
  } else if (m_hWnd) {
    ShowWindow(SW_HIDE);
  }
}

BOOL CPropertySheet::PressButton(int button) {
  // Indexed by the PSBTN_ values, so the order must be theirs: Back is 0, OK is 3 and Help, the
  // last, is 6.
  static const int kIds[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
  if (button < 0 || button > PSBTN_HELP || !m_hWnd) return FALSE;
  const int id = kIds[button];
  CWnd* control = GetDlgItem(id);
  // A disabled button refuses the press, but a button the sheet does not have still sends its
  // command, with a null handle. The command takes the same path as a click, through OnCommand.
  if (control && !control->IsWindowEnabled()) return FALSE;
  SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control ? control->m_hWnd : nullptr));
  return TRUE;
}

bool CPropertySheet::HasWizardHeader() const {
  return (m_psh.dwFlags & PSH_WIZARD97) && (m_psh.dwFlags & PSH_HEADER);
}

// The band above a Wizard97 sheet's pages names the page shown.
void CPropertySheet::UpdateWizardHeader() {
  if (!m_hWnd || !HasWizardHeader()) return;
  CPropertyPage* page = GetPage(active_);
  if (CWnd* header = GetDlgItem(ID_WIZHEADER)) header->SetWindowText(page ? page->GetTabText() : CString());
}

// Gives the area for pages in client pixels. A wizard uses the space between the header band and
// the buttons; a tabbed sheet uses the inside of its tab control, and the result is empty if that
// control is missing.
RECT CPropertySheet::PageRect() const {
  RECT r{};
  if (IsWizard()) {
    ::GetClientRect(m_hWnd, &r);
    if (CWnd* header = HasWizardHeader() ? GetDlgItem(ID_WIZHEADER) : nullptr) {
      RECT band{};
      // The band comes in screen coordinates, and just its lower right corner is converted since
      // only its bottom edge is used.
      header->GetWindowRect(&band);
      ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&band.right));
      r.top = band.bottom;
    }
    RECT button{};
    // Cancel is measured because both kinds of sheet have it and the buttons share one top edge.
    if (CWnd* next = GetDlgItem(IDCANCEL)) {
      next->GetWindowRect(&button);
      ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&button));
      r.bottom = button.top - 8;
    }
    return r;
  }
  if (!tab_ || !tab_->m_hWnd) return r;
  tab_->GetWindowRect(&r);
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
  // Shrinks the control's rectangle to the display area inside it, clear of the tabs.
  tab_->AdjustRect(FALSE, &r);
  return r;
}

// Lays the sheet out in dialog units and creates its window. The sizes come from the page
// templates because the page windows do not exist yet; pages smaller than 100 by 50 count as that
// size.
void CPropertySheet::BuildSheetWindow(HWND owner, bool modal) {
  short pageCx = 100, pageCy = 50;
  for (CPropertyPage* page : pages_)
    if (LPCDLGTEMPLATE t = PageTemplate(*page)) {
      pageCx = std::max(pageCx, t->cx);
      pageCy = std::max(pageCy, t->cy);
    }
  template_ = DLGTEMPLATE{};
  // A modeless sheet is visible from creation, while a modal one starts hidden and is handed to
  // ShowAndRunModal by DoModal.
  template_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT | (modal ? 0 : WS_VISIBLE);
  template_.caption = m_strCaption.str();
  const bool wizard = IsWizard();
  const short headerHeight = wizard && HasWizardHeader() ? kWizardHeaderHeight : 0;
  const short areaBottom = wizard ? static_cast<short>(headerHeight + pageCy)
                                  : static_cast<short>(kMargin + kTabRow + pageCy + 6);
  const short areaRight = wizard ? pageCx : static_cast<short>(kMargin + pageCx + 4);
  if (!wizard) {
    DLGITEMTEMPLATE tab;
    tab.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
    tab.x = kMargin;
    tab.y = kMargin;
    tab.cx = static_cast<short>(pageCx + 4);
    // For a page 120 units high this is 14 + 120 + 6 - 4 = 136, so the control runs from 4 to 140
    // and the buttons start at 148.
    tab.cy = static_cast<short>(kTabRow + pageCy + 6 - kMargin);
    tab.id = AFX_IDC_TAB_CONTROL;
    tab.className = WC_TABCONTROL;
    template_.items.push_back(tab);
  }
  struct Button {
    int id;
    const char* text;
    bool isDefault;
  };
  std::vector<Button> buttons;
  if (wizard) {
    buttons = {{ID_WIZBACK, kWizardBackText, false}, {ID_WIZNEXT, kWizardNextText, true},
               {ID_WIZFINISH, kWizardFinishText, false}, {IDCANCEL, "Cancel", false}};
  } else {
    buttons = {{IDOK, "OK", true}, {IDCANCEL, "Cancel", false}};
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, "&Apply", false});
  }
  if (m_psh.dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help", false});
  const int visibleButtons = static_cast<int>(buttons.size()) - (wizard ? 1 : 0);  // Next and Finish share a place
  // The wider of page area and button row decides. With three buttons a 200-unit page gives
  // max(212, 166) = 212, and a 100-unit page gives max(112, 166) = 166.
  const short width = std::max<short>(static_cast<short>(areaRight + kMargin),
                                      static_cast<short>(kMargin + visibleButtons * (kButtonWidth + kButtonGap)));
  // Aligns the row to the right: three buttons in a width of 212 start at 212 - 4 - 150 - 8 = 50,
  // follow at 104 and 158, and end at 208, one margin from the edge.
  short x = static_cast<short>(width - kMargin - visibleButtons * kButtonWidth - (visibleButtons - 1) * kButtonGap);
  const short y = static_cast<short>(areaBottom + kMargin);
  for (const Button& b : buttons) {
    DLGITEMTEMPLATE item;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // Apply stays disabled until a page reports a change with PSM_CHANGED.
    if (b.id == ID_APPLY_NOW) item.style |= WS_DISABLED;
    if (b.id == ID_WIZFINISH) item.style &= ~WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = kButtonWidth;
    item.cy = kButtonHeight;
    item.id = static_cast<WORD>(b.id);
    item.className = WC_BUTTON;
    item.text = b.text;
    template_.items.push_back(item);
    // Next does not advance x, so the button after it lands on the same spot. Finish must
    // therefore directly follow Next in the list.
    if (b.id != ID_WIZNEXT) x = static_cast<short>(x + kButtonWidth + kButtonGap);
  }
  if (headerHeight) {
    DLGITEMTEMPLATE band;
    band.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    band.x = kMargin * 2;
    band.y = kMargin;
    band.cx = static_cast<short>(width - kMargin * 4);
    band.cy = static_cast<short>(headerHeight - kMargin);
    band.id = static_cast<WORD>(ID_WIZHEADER);
    band.className = WC_STATIC;
    template_.items.push_back(band);
  }
  template_.cx = width;
  template_.cy = static_cast<short>(y + kButtonHeight + kMargin);
  // Set before the window is created, since a page activated during creation may already call
  // EndDialog, which chooses its path by this flag.
  modal_ = modal;
  HWND sheet = tw::mfc::CreateDialogFromTemplate(template_, owner, nullptr, 0, this);
  if (sheet)
    if (tw::mfc::WindowData* d = tw::mfc::FindWindowData(sheet)) d->modal = modal;
}

BOOL CPropertySheet::OnInitDialog() {
  if (!IsWizard()) {
    // The tabs have to be in place before a page is activated, because PageRect measures the page
    // area through this control.
    tab_ = static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
    for (int i = 0; i < GetPageCount(); ++i) tab_->InsertItem(i, GetPage(i)->GetTabText());
  }
  SetTitle(m_strCaption);
  // A start page past the end becomes the last page: 5 with three pages gives 2. A sheet without
  // pages gives -1 and activates nothing.
  const int start = std::min<int>(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
  if (start >= 0 && !Activate(start, false) && start != 0) Activate(0, false);
  // Brings the buttons in line even if no page called SetWizardButtons; the initial PSWIZB_NEXT
  // leaves Back disabled.
  UpdateWizardButtons();
  return TRUE;
}

bool CPropertySheet::CreatePageWindow(int index) {
  CPropertyPage* page = GetPage(index);
  LPCDLGTEMPLATE source = page ? PageTemplate(*page) : nullptr;
  if (!source) return false;
  // The styles are changed on a copy, so the template that the page points to stays as it was.
  DLGTEMPLATE child = *source;
  // A page must not bring its own frame or caption into the sheet. WS_VISIBLE is dropped so that
  // the page stays hidden until Activate has its consent, and WS_DISABLED because page templates
  // often carry it.
  child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME | WS_DLGFRAME |
                                 WS_BORDER | WS_VISIBLE | WS_DISABLED)) |
                WS_CHILD | DS_CONTROL;
  // Lets the Tab key move from the sheet's buttons into the controls of the page.
  child.dwExtendedStyle |= WS_EX_CONTROLPARENT;
  const RECT area = PageRect();
  const SIZE base = tw::mfc::DialogBaseUnits(tw::mfc::TemplateFont(child));
  child.x = static_cast<short>(tw::mfc::PixelsToDialogUnitsX(area.left, base));
  child.y = static_cast<short>(tw::mfc::PixelsToDialogUnitsY(area.top, base));
  // Linked before creation, so the page can already reach its sheet while its dialog is being
  // initialised.
  page->m_pSheet = this;
  if (!tw::mfc::CreateDialogFromTemplate(child, m_hWnd, nullptr, 0, page)) return false;
  // Dialog units are rounded, so the exact pixel rectangle is set here; this also stretches
  // smaller pages over the whole area.
  page->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
  return true;
}

// Makes a page the active one. Pass askCurrent as false when the page being left has already
// agreed or must not be asked. On a refusal active_ is not moved to the new page and false is
// returned.
bool CPropertySheet::Activate(int index, bool askCurrent, bool reshowOnRefusal) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  CPropertyPage* old = GetPage(active_);
  // A page that is already active counts as success and gets no second OnSetActive.
  if (old == page && page->m_hWnd) return true;
  if (askCurrent && old && old->m_hWnd && !old->OnKillActive()) {
    // Puts the tab selection back on the page that is staying.
    if (tab_ && tab_->m_hWnd) tab_->SetCurSel(active_);
    return false;
  }
  // The window has to exist before OnSetActive, which works with the page's controls.
  if (!page->m_hWnd && !CreatePageWindow(index)) return false;
  // The page may rebuild the sheet as it becomes active (a wizard's first
  // page drops the route behind it, the page being left among them).
  // A title a wizard's page set (SetTitle as it became active) is that
  // page's: the next page shows the wizard's own caption unless it sets one.
  if (IsWizard() && m_strCaption != CString(wizardCaption_.c_str())) SetTitle(wizardCaption_.c_str());
  // The earlier value is restored, not plain false, because OnSetActive may itself activate
  // another page and nest this call.
  const bool wasActivating = activating_;
  activating_ = true;
  const BOOL accepted = page->OnSetActive();
  activating_ = wasActivating;
  // The page being left may have been removed, even destroyed, during OnSetActive. Searching for
  // its pointer in the list settles that without touching the page.
  if (GetPageIndex(old) < 0) old = nullptr;
  if (!accepted) {
    if (tab_ && tab_->m_hWnd) tab_->SetCurSel(active_);
    // The old page has already been through OnKillActive, so it is activated again. OnWizard turns
    // this off because it may try several pages in a row.
    if (reshowOnRefusal && old && old->m_hWnd) old->OnSetActive();
    return false;
  }
  if (old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
  // Looked up afresh, as pages added or removed during OnSetActive can have shifted the index.
  active_ = GetPageIndex(page);
  if (tab_ && tab_->m_hWnd) tab_->SetCurSel(active_);
  UpdateWizardHeader();
  page->ShowWindow(SW_SHOWNA);
  // Focus moves only in a visible sheet that is the active window, so a page change in the
  // background does not take the keyboard. Focus already inside the page, perhaps set by
  // OnSetActive, is left there.
  if (IsWindowVisible() && ::GetActiveWindow() == m_hWnd) {
    HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
    if (first && !::IsChild(page->m_hWnd, ::GetFocus())) ::SetFocus(first);
  }
  return true;
}

INT_PTR CPropertySheet::DoModal() {
  // The parent window comes first, then the handle in m_psh, and ModalOwner chooses when neither
  // is given.
  HWND owner = m_pParentWnd && m_pParentWnd->m_hWnd ? tw::mfc::ModalOwner(m_pParentWnd)
               : m_psh.hwndParent                  ? m_psh.hwndParent
                                                   : tw::mfc::ModalOwner(nullptr);
  tw::mfc::ModalOwnerLock lock(owner);
  m_nModalResult = -1;
  // Must be set before the sheet is built, so that EndDialog called by a page during creation
  // finds a modal state to end.
  m_bModalContinue = true;
  BuildSheetWindow(owner, true);
  INT_PTR result = -1;
  if (m_hWnd) {
    // Activate leaves the focus alone while the sheet is hidden, so the first control of the start
    // page gets it here.
    tw::mfc::ShowAndRunModal(*this, [this] {
      if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd)
        if (HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE)) ::SetFocus(first);
    });
    result = m_nModalResult;
  }
  m_bModalContinue = false;
  // The owner is released before the sheet's window goes, so that it can take the activation back.
  lock.Release();
  if (m_hWnd) DestroyWindow();
  return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD) {
  if (parent) m_pParentWnd = parent;
  m_psh.dwFlags |= PSH_MODELESS;
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  BuildSheetWindow(owner, false);
  return m_hWnd != nullptr;
}

// Resets what belonged to the window and keeps the list of pages, so the same sheet object can be
// opened again.
void CPropertySheet::PostNcDestroy() {
  active_ = -1;
  tab_ = nullptr;
  for (CPropertyPage* page : pages_) page->m_bFirstSetActive = TRUE;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    // The close box takes the Cancel path, so the active page can refuse it through OnQueryCancel.
    case WM_CLOSE:
      OnSheetCancel();
      return 0;
    case PSM_GETTABCONTROL: return tab_ && tab_->m_hWnd ? reinterpret_cast<LRESULT>(tab_->m_hWnd) : 0;
    case PSM_GETCURRENTPAGEHWND: {
      CPropertyPage* page = GetPage(active_);
      return page ? reinterpret_cast<LRESULT>(page->m_hWnd) : 0;
    }
    case PSM_SETCURSEL: return Activate(static_cast<int>(wParam), true) ? TRUE : FALSE;
    case PSM_CHANGED:
    case PSM_UNCHANGED:
      // One flag serves the whole sheet, so the latest message from any page decides whether Apply
      // is enabled.
      changed_ = message == PSM_CHANGED;
      if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(changed_);
      return 0;
    case PSM_CANCELTOCLOSE:
      if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText("Close");
      if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
      return 0;
    case PSM_PRESSBUTTON: return PressButton(static_cast<int>(wParam));
    case PSM_SETWIZBUTTONS: SetWizardButtons(static_cast<DWORD>(lParam)); return 0;
    case PSM_SETFINISHTEXT: SetFinishText(reinterpret_cast<LPCTSTR>(lParam)); return 0;
    case PSM_SETTITLE: SetTitle(reinterpret_cast<LPCTSTR>(lParam), static_cast<UINT>(wParam)); return 0;
    case PSM_QUERYSIBLINGS:
      // Walks a copy of the list, because a page may add or remove pages while it answers. The
      // first nonzero answer ends the round.
      for (CPropertyPage* page : std::vector<CPropertyPage*>(pages_))
        if (page->m_hWnd)
          if (LRESULT r = page->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam)) return r;
      return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The program's own handlers (a replaced button, an added one) come first.
  if (CWnd::OnCmdMsg(LOWORD(wParam), HIWORD(wParam) == BN_CLICKED ? CN_COMMAND : HIWORD(wParam), nullptr, nullptr))
    return TRUE;
  if (HIWORD(wParam) != BN_CLICKED) return CWnd::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDOK: OnSheetOK(); return TRUE;
    case IDCANCEL: OnSheetCancel(); return TRUE;
    case ID_APPLY_NOW: OnSheetApply(); return TRUE;
    case IDHELP: OnSheetHelp(); return TRUE;
    case ID_WIZBACK: OnWizard(PSBTN_BACK); return TRUE;
    case ID_WIZNEXT: OnWizard(PSBTN_NEXT); return TRUE;
    case ID_WIZFINISH: OnWizard(PSBTN_FINISH); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (tab_ && header->hwndFrom == tab_->m_hWnd) {
    // Sent before the tab changes; a nonzero result keeps the current tab, so this is where the
    // page being left may refuse.
    if (header->code == TCN_SELCHANGING) {
      CPropertyPage* page = GetPage(active_);
      *result = page && page->m_hWnd && !page->OnKillActive() ? TRUE : FALSE;
      return TRUE;
    }
    if (header->code == TCN_SELCHANGE) {
      // By now the control has the new tab selected and the old page has agreed, so it is not
      // asked again.
      Activate(tab_->GetCurSel(), false);
      *result = 0;
      return TRUE;
    }
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && !IsWizard() &&
      GetPageCount() > 1) {
    // Going back is written as count - 1 steps forward, which keeps the remainder from being
    // negative: from page 0 of four, (0 + 3) % 4 = 3.
    const int step = GetKeyState(VK_SHIFT) < 0 ? GetPageCount() - 1 : 1;
    const int next = (active_ + step) % GetPageCount();
    // A notification made by hand puts the key through the same question as a click on a tab.
    NMHDR header{tab_->m_hWnd, AFX_IDC_TAB_CONTROL, TCN_SELCHANGING};
    LRESULT refused = 0;
    OnNotify(0, reinterpret_cast<LPARAM>(&header), &refused);
    if (!refused) Activate(next, false);
    return TRUE;
  }
  return ::IsDialogMessage(m_hWnd, msg);
}

// The active page is validated first, then the pages that have windows are applied in order; a
// page that was never shown has nothing to apply. If one refuses, it is brought to the front and
// the sheet stays open, though the pages before it have already been applied.
void CPropertySheet::OnSheetOK() {
  CPropertyPage* current = GetPage(active_);
  if (current && current->m_hWnd && !current->OnKillActive()) return;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = GetPage(i);
    if (!page->m_hWnd) continue;
    if (!page->OnApply()) {
      Activate(i, false);
      return;
    }
  }
  changed_ = false;
  EndDialog(IDOK);
}

void CPropertySheet::OnSheetApply() {
  CPropertyPage* current = GetPage(active_);
  if (current && current->m_hWnd && !current->OnKillActive()) return;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = GetPage(i);
    if (page->m_hWnd && !page->OnApply()) {
      Activate(i, false);
      return;
    }
  }
  SendMessage(PSM_UNCHANGED);
  // Pairs with the OnKillActive above: the sheet stays open, so the page is activated again and by
  // default reloads its controls.
  if (current && current->m_hWnd) current->OnSetActive();
}

// Only the active page can veto the cancel. After that every page with a window gets OnReset.
void CPropertySheet::OnSheetCancel() {
  CPropertyPage* current = GetPage(active_);
  if (current && current->m_hWnd && !current->OnQueryCancel()) return;
  for (int i = 0; i < GetPageCount(); ++i)
    if (CPropertyPage* page = GetPage(i); page->m_hWnd) page->OnReset();
  EndDialog(IDCANCEL);
}

void CPropertySheet::OnSheetHelp() {
  if (CPropertyPage* page = GetPage(active_); page && page->m_hWnd)
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), 0);
}

void CPropertySheet::OnWizard(int button) {
  CPropertyPage* page = GetPage(active_);
  if (!page) return;
  if (button == PSBTN_FINISH) {
    // A finished wizard makes DoModal return ID_WIZFINISH, not IDOK.
    if (page->OnWizardFinish()) EndDialog(ID_WIZFINISH);
    return;
  }
  const LRESULT answer = button == PSBTN_NEXT ? page->OnWizardNext() : page->OnWizardBack();
  if (answer == -1) return;
  const int step = button == PSBTN_NEXT ? 1 : -1;
  int target = active_ + step;
  // A nonzero answer is matched against the template ids; if no page has that id, the target stays
  // the neighbouring page.
  if (answer != 0)
    for (int i = 0; i < GetPageCount(); ++i)
      if (GetPage(i)->m_nIDTemplate == static_cast<UINT>(answer)) target = i;
  // The page being left is asked once; pages that decline to be shown are
  // passed over in the direction of travel.
  if (target < 0 || target >= GetPageCount()) return;
  if (page->m_hWnd && !page->OnKillActive()) return;
  // If Next from page 1 finds that page 2 declines, page 3 is tried. The count is read on each
  // round because OnSetActive may change the list.
  for (; target >= 0 && target < GetPageCount(); target += step)
    if (Activate(target, false, false)) return;
  // No page further on would be shown: the page stays, as it was.
  if (CPropertyPage* current = GetPage(active_); current && current->m_hWnd) current->OnSetActive();
}
