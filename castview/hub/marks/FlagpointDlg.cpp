/*
 * Runs the single window through which marks are asked for and counted. ShowDialog creates it and
 * records it in one static pointer, which Close and PostNcDestroy clear again. The count is read
 * from the hub when the window opens and on WM_MARK_COUNT_CHANGED, while the button only posts a
 * request to the hub. The window takes its remembered place as it opens, compares it on later
 * moves and hands it back on closing.
 */
#include "castview/hub/marks/FlagpointDlg.h"

#include "castview/hub/ClientManager.h"
#include "castview/hub/marks/MarksHost.h"
#include "platform/mfc/Resources.h"

namespace CV2004 {

namespace {
CFlagpointDlg*& TheDialog() {
  static CFlagpointDlg* dialog = nullptr;
  return dialog;
}
}  // namespace

BEGIN_MESSAGE_MAP(CFlagpointDlg, CTabToDialog)
  ON_MESSAGE(WM_MARK_COUNT_CHANGED, &CFlagpointDlg::OnMarkCountChanged)
  ON_MESSAGE(WM_RAISE_CONTROL_WINDOW, &CFlagpointDlg::OnRaise)
  ON_MESSAGE(WM_ENABLE_MARK_BUTTON, &CFlagpointDlg::OnEnableMarkButton)
  ON_BN_CLICKED(IDC_MARK_SCAN, &CFlagpointDlg::OnMarkScan)
END_MESSAGE_MAP()

void CFlagpointDlg::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_FLAGPOINT)) return;
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.caption = "Mark Scan Control";
  t.cx = 128;
  t.cy = 44;
  tw::mfc::AddDialogItem(t, "Button", IDC_MARK_SCAN, BS_DEFPUSHBUTTON | WS_TABSTOP, "Mark Scan", 7, 7, 114, 14);
  tw::mfc::AddDialogItem(t, "Static", IDC_MARK_COUNT_LABEL, SS_LEFT, "# Marks:", 7, 27, 40, 8);
  tw::mfc::AddDialogItem(t, "Edit", IDC_MARK_COUNT, ES_READONLY | WS_BORDER, "", 55, 25, 66, 12);
  tw::mfc::AddDialogResource(IDD_FLAGPOINT, t);
}

CFlagpointDlg::CFlagpointDlg(CWnd* parent) : CTabToDialog(IDD_FLAGPOINT, parent) {
  // The template has to be registered before ShowDialog calls Create; for later dialogs the call
  // finds it and returns at once.
  RegisterTemplate();
  m_markButton.m_nWindowID = m_nWindowID;
  m_countEdit.m_nWindowID = m_nWindowID;
}

CFlagpointDlg* CFlagpointDlg::GetDialog() { return TheDialog(); }

CControlWindowPosition& CFlagpointDlg::Place() {
  static CControlWindowPosition place("FlagpointDialogPosition");
  return place;
}

CFlagpointDlg* CFlagpointDlg::ShowDialog(CWnd* parent) {
  if (TheDialog()) return TheDialog();
  auto* dialog = new (std::nothrow) CFlagpointDlg(parent);
  if (!dialog) return nullptr;
  if (!dialog->Create(IDD_FLAGPOINT, parent)) {
    delete dialog;
    return nullptr;
  }
  TheDialog() = dialog;
  dialog->ShowWindow(SW_SHOWNOACTIVATE);
  return dialog;
}

BOOL CFlagpointDlg::OnInitDialog() {
  CTabToDialog::OnInitDialog();
  m_markButton.SubclassDlgItem(IDC_MARK_SCAN, this);
  m_countEdit.SubclassDlgItem(IDC_MARK_COUNT, this);
  Place().TakePlace(*this);
  // Set only after TakePlace, so that moves made while the window is being placed do not reach
  // NoteMove through OnMove.
  m_bShown = true;
  CClientManager* hub = GetClientManager();
  m_nMarks = hub ? hub->GetMarkNumber() : 0;
  SetDlgItemInt(IDC_MARK_COUNT, static_cast<UINT>(m_nMarks));
  OnEnableMarkButton(0, 0);
  return TRUE;
}

LRESULT CFlagpointDlg::OnMarkCountChanged(WPARAM, LPARAM) {
  CClientManager* hub = GetClientManager();
  m_nMarks = hub ? hub->GetMarkNumber() : 0;
  CString text;
  text.Format("%d", m_nMarks);
  SetDlgItemText(IDC_MARK_COUNT, text);
  return 1;
}

LRESULT CFlagpointDlg::OnRaise(WPARAM, LPARAM) {
  // A null window here means HWND_TOP. Adding SWP_NOZORDER would cancel the raise.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 0;
}

LRESULT CFlagpointDlg::OnEnableMarkButton(WPARAM wParam, LPARAM) {
  // A mark is only worth making while the archive records the scans it names.
  const BOOL enable = wParam == 0 && GetMarksHost().IsArchiving();
  if (CWnd* button = GetDlgItem(IDC_MARK_SCAN)) button->EnableWindow(enable);
  return 1;
}

void CFlagpointDlg::OnMarkScan() {
  if (CClientManager* hub = GetClientManager(); hub && hub->GetSafeHwnd()) hub->PostMessage(WM_FLAGPOINT);
}

void CFlagpointDlg::OnMove(int x, int y) {
  CTabToDialog::OnMove(x, y);
  if (m_bShown) Place().NoteMove(*this);
}

void CFlagpointDlg::Close(bool visible) {
  // Leave reads the window's rectangle, so it must come before DestroyWindow. No member may be
  // touched after DestroyWindow, because PostNcDestroy deletes the object.
  Place().Leave(*this, visible);
  if (TheDialog() == this) TheDialog() = nullptr;
  DestroyWindow();
}

void CFlagpointDlg::OnOK() { Close(true); }
void CFlagpointDlg::OnCancel() { Close(false); }

void CFlagpointDlg::PostNcDestroy() {
  // Covers a window destroyed without Close, for example together with its parent; GetDialog would
  // otherwise return a deleted dialog.
  if (TheDialog() == this) TheDialog() = nullptr;
  delete this;
}

}  // namespace CV2004
