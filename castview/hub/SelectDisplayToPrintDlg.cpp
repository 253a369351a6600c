/*
 * Builds the display-choosing dialog's template in code and runs its list. The constructor
 * registers the template and keeps the entries; OnInitDialog turns them into rows, with the window
 * handle as item data. The choice lives in m_hChosen, set by the preselection or a selection
 * change and cleared by Cancel, so it is final only once the dialog has ended.
 */
#include "castview/hub/SelectDisplayToPrintDlg.h"

#include "castview/hub/ClientManager.h"

namespace CV2004 {

void RegisterSelectDisplayToPrintTemplate() {
  // Every construction comes here, so a template that is already registered is left alone.
  if (tw::mfc::FindDialogResource(IDD_SELECT_DISPLAY_TO_PRINT)) return;
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.caption = "Select Display";
  t.cx = 240;
  t.cy = 153;
  tw::mfc::AddDialogItem(t, "Static", IDC_SELECT_DISPLAY_PROMPT, SS_LEFT, "Please select a display window to print.", 7,
                         7, 226, 10);
  tw::mfc::AddDialogItem(t, "ListBox", IDC_SELECT_DISPLAY_LIST,
                         LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "", 7, 21, 226, 100);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 64, 130, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 126, 130, 50, 14);
  tw::mfc::AddDialogResource(IDD_SELECT_DISPLAY_TO_PRINT, t);
}

BEGIN_MESSAGE_MAP(CSelectDisplayToPrintDlg, CDialog)
  ON_LBN_SELCHANGE(IDC_SELECT_DISPLAY_LIST, &CSelectDisplayToPrintDlg::OnSelectionChange)
END_MESSAGE_MAP()

CSelectDisplayToPrintDlg::CSelectDisplayToPrintDlg(std::vector<SEntry> entries, int preselected, CWnd* parent)
    : CDialog(IDD_SELECT_DISPLAY_TO_PRINT, parent), m_entries(std::move(entries)), m_nPreselected(preselected) {
  RegisterSelectDisplayToPrintTemplate();
}

BOOL CSelectDisplayToPrintDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_SELECT_DISPLAY_PROMPT, m_strPrompt.c_str());
  for (const SEntry& entry : m_entries) {
    const LRESULT index = SendDlgItemMessage(IDC_SELECT_DISPLAY_LIST, LB_ADDSTRING, 0,
                                             reinterpret_cast<LPARAM>(entry.title.c_str()));
    SendDlgItemMessage(IDC_SELECT_DISPLAY_LIST, LB_SETITEMDATA, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(entry.window));
  }
  // The list has no LBS_SORT style, so row 2 is m_entries[2] and one index serves both.
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the choice is stored by hand. An index out of range,
  // such as -1, leaves nothing selected.
  if (m_nPreselected >= 0 && m_nPreselected < static_cast<int>(m_entries.size())) {
    SendDlgItemMessage(IDC_SELECT_DISPLAY_LIST, LB_SETCURSEL, static_cast<WPARAM>(m_nPreselected));
    m_hChosen = m_entries[static_cast<std::size_t>(m_nPreselected)].window;
  }
  return TRUE;
}

void CSelectDisplayToPrintDlg::OnSelectionChange() {
  const LRESULT index = SendDlgItemMessage(IDC_SELECT_DISPLAY_LIST, LB_GETCURSEL);
  // Without a selection LB_GETCURSEL gives LB_ERR (-1), and the earlier choice stays.
  if (index >= 0)
    m_hChosen = reinterpret_cast<HWND>(SendDlgItemMessage(IDC_SELECT_DISPLAY_LIST, LB_GETITEMDATA,
                                                          static_cast<WPARAM>(index)));
}

void CSelectDisplayToPrintDlg::OnOK() {
  // An empty list lets OK through with a null choice; otherwise the dialog stays open until a row
  // is chosen.
  if (!m_hChosen && !m_entries.empty()) {
    // The same words whether the dialog was opened to print or to modify.
    CastviewMessageBox(this, "Please select a display to print.", nullptr, MB_OK);
    return;
  }
  CDialog::OnOK();
}

void CSelectDisplayToPrintDlg::OnCancel() {
  // A preselection or a click may already have set the choice.
  m_hChosen = nullptr;
  CDialog::OnCancel();
}

}  // namespace CV2004
