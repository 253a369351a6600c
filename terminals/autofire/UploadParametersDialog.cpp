/*
 * Lets the user narrow an upload to a cast or a range, in two modal dialogs whose templates are
 * built in code. Each Run or Ask function copies the selection and gives the dialog a reference to
 * the copy; the constructor takes the allowed limits from it, and OnOK writes the accepted values
 * into it. Only after IDOK does the function carry the copy's values over to the caller's
 * selection. The limits therefore have to be in first and last before the dialog is made.
 */
#include "terminals/autofire/UploadParametersDialog.h"

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Resources.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace ptaf {

using tw::os::CrtFormat;

namespace {

constexpr UINT kInformationIcon = 0x40;

void TraceSelection(const char* what, const SUploadSelection& s) {
  OutputDebugString(
      CrtFormat("%s: option = %d, first = %d, last = %d, result = %d\n", what, s.option, s.first, s.last, s.result)
          .c_str());
}

}  // namespace

// ---- upload parameters

void CUploadParametersDialog::RegisterTemplate() {
  if (tw::mfc::HoldsDialogResource(IDD, kCaption)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
  t.caption = kCaption;
  t.cx = 210;
  t.cy = 86;
  tw::mfc::AddDialogItem(t, "Static", IDC_PROMPT, SS_LEFT, "", 7, 7, 196, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_FIRST_LABEL, SS_LEFT, "Single cast to upload", 7, 26, 100, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_FIRST, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 120, 24, 83, 12);
  tw::mfc::AddDialogItem(t, "Static", IDC_LAST_LABEL, SS_LEFT, "Second Upload Param", 7, 44, 100, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_LAST, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 120, 42, 83, 12);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 41, 65, 60, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel Upload", 109, 65, 60, 14);
  tw::mfc::AddDialogResource(IDD, t);
}

CUploadParametersDialog::CUploadParametersDialog(SUploadSelection& selection, CWnd* parent)
    : CDialog(IDD, parent), m_nMin(selection.first), m_nMax(selection.last), m_selection(selection) {
  // The template must be registered before DoModal asks for it, and doing it here spares the
  // caller that step.
  RegisterTemplate();
  const bool single = selection.option == UPLOAD_SINGLE_CAST;
  // A single cast is proposed as the last one, a range as the whole: with casts 1 to 12 the field
  // opens with 12, or the two fields with 1 and 12.
  m_nFirst = single ? m_nMax : m_nMin;
  m_nLast = m_nMax;
  switch (selection.option) {
    case UPLOAD_SINGLE_CAST: m_strPrompt = CrtFormat("Select cast number from %d to %d.", m_nMin, m_nMax); break;
    case UPLOAD_CAST_RANGE: m_strPrompt = CrtFormat("Select cast numbers from %d to %d.", m_nMin, m_nMax); break;
    case UPLOAD_SCAN_RANGE: m_strPrompt = CrtFormat("Select scan numbers from %d to %d.", m_nMin, m_nMax); break;
    default: break;
  }
}

void CUploadParametersDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_FIRST, m_nFirst);
  DDX_Text(dx, IDC_LAST, m_nLast);
}

BOOL CUploadParametersDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The single cast's texts stand unless one of the two range options replaces them.
  const char* first = "Cast number to upload:";
  const char* second = "";
  const char* title = "Select Single Cast to Upload";
  if (m_selection.option == UPLOAD_SCAN_RANGE) {
    first = "First scan number:";
    second = "Last scan number:";
    title = "Select Scan Number Range to Upload";
  } else if (m_selection.option == UPLOAD_CAST_RANGE) {
    first = "First cast number:";
    second = "Last cast number:";
    title = "Select Cast Number Range to Upload";
  }
  SetWindowText(title);
  SetDlgItemText(IDC_FIRST_LABEL, first);
  SetDlgItemText(IDC_LAST_LABEL, second);
  SetDlgItemText(IDC_PROMPT, m_strPrompt.c_str());
  // With a single cast the second field is hidden but still exchanged. It keeps the maximum, so
  // the order test in Refusal holds for that option as well.
  const bool range = m_selection.option == UPLOAD_SCAN_RANGE || m_selection.option == UPLOAD_CAST_RANGE;
  GetDlgItem(IDC_LAST_LABEL)->ShowWindow(range ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_LAST)->ShowWindow(range ? SW_SHOW : SW_HIDE);
  return TRUE;
}

// The rules are tried in order, and the focus goes to the first field unless the last number alone
// is too high.
std::string CUploadParametersDialog::Refusal(int* focus) const {
  const char* noun = m_selection.option == UPLOAD_SCAN_RANGE ? "scan" : "cast";
  *focus = IDC_FIRST;
  // One chain covers both limits and the order. With limits 1 to 12, the pairs 3 and 9 or 5 and 5
  // pass.
  if (m_nMin <= m_nFirst && m_nFirst <= m_nLast && m_nLast <= m_nMax) return {};
  // One sentence covers both ends, since only one field is visible.
  if (m_selection.option == UPLOAD_SINGLE_CAST)
    return CrtFormat("Please select a cast number from %d to %d.", m_nMin, m_nMax);
  if (m_nFirst < m_nMin) return CrtFormat("The %s number must be greater than or equal to %d.", noun, m_nMin);
  // With limits 1 to 12, 8 and 5 end here: each lies within the limits, but they are turned round.
  if (m_nLast < m_nFirst) return CrtFormat("First %s number must be less than or equal to second %s number.", noun, noun);
  *focus = IDC_LAST;
  // What is left is a last number above the maximum: with limits 1 to 12, 5 and 20 are refused
  // here and the focus goes to the second field.
  return CrtFormat("The %s number must be less than or equal to %d.", noun, m_nMax);
}

void CUploadParametersDialog::OnOK() {
  // Fails when a field's text is no number; the dialog then stays open and the selection is
  // untouched.
  if (!UpdateData(TRUE)) return;
  int focus = IDC_FIRST;
  const std::string refusal = Refusal(&focus);
  if (refusal.empty()) {
    m_selection.first = m_nFirst;
    // For a single cast this is still the maximum; the chosen cast is in first.
    m_selection.last = m_nLast;
    EndDialog(IDOK);
    return;
  }
  // EndDialog is not reached, so the dialog stays open, with the refused field's text selected to
  // be typed over.
  MessageBox(refusal.c_str(), "PortalkAF2", kInformationIcon);
  auto* edit = static_cast<CEdit*>(GetDlgItem(focus));
  edit->SetFocus();
  edit->SetSel(0, -1);
}

void RunUploadParametersDialog(SUploadSelection& selection, CWnd* parent) {
  SUploadSelection copy = selection;
  CUploadParametersDialog dialog(copy, parent);
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) {
    selection.first = copy.first;
    selection.last = copy.last;
  }
  // Anything but IDOK counts as a cancel, the -1 of a dialog that could not be opened included.
  selection.result = result == IDOK ? IDOK : IDCANCEL;
  TraceSelection("RunUploadParametersDialog", selection);
}

// ---- moored mode

void CMooredModeWarningsDlg::RegisterTemplate() {
  if (tw::mfc::HoldsDialogResource(IDD, kCaption)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
  t.caption = kCaption;
  t.cx = 230;
  t.cy = 124;
  tw::mfc::AddDialogItem(t, "Static", IDC_MESSAGE, SS_LEFT,
                         "The TWL 69plus is in moored mode.  Please select one of the following upload options:", 7,
                         7, 216, 20);
  tw::mfc::AddDialogItem(t, "Button", IDC_ALL_DATA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         "All data as a single file", 14, 32, 150, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_SCAN_RANGE, BS_AUTORADIOBUTTON, "By scan number range", 14, 46, 150, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_FIRST_LABEL, SS_LEFT, "First scan number:", 24, 64, 90, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_FIRST_SCAN, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 120, 62, 80, 12);
  tw::mfc::AddDialogItem(t, "Static", IDC_LAST_LABEL, SS_LEFT, "Last scan number:", 24, 80, 90, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_LAST_SCAN, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 120, 78, 80, 12);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 56, 102, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 124, 102, 50, 14);
  tw::mfc::AddDialogResource(IDD, t);
}

// The incoming first and last serve twice, as the fields' starting values and as the limits that
// OnOK tests against, so the dialog opens with the whole memory as its range.
CMooredModeWarningsDlg::CMooredModeWarningsDlg(SUploadSelection& selection, CWnd* parent)
    : CDialog(IDD, parent),
      m_nFirstScan(selection.first),
      m_nLastScan(selection.last),
      m_nSmallest(selection.first),
      m_nLargest(selection.last),
      m_selection(selection) {
  RegisterTemplate();
}

void CMooredModeWarningsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_FIRST_SCAN, m_nFirstScan);
  DDX_Text(dx, IDC_LAST_SCAN, m_nLastScan);
}

void CMooredModeWarningsDlg::ShowRange(bool show) {
  for (int id : {IDC_FIRST_LABEL, IDC_LAST_LABEL, IDC_FIRST_SCAN, IDC_LAST_SCAN})
    GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CMooredModeWarningsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kCaption);
  // All data is checked whatever option came in, and the scan fields are hidden to match.
  CheckRadioButton(IDC_ALL_DATA, IDC_SCAN_RANGE, IDC_ALL_DATA);
  ShowRange(false);
  return TRUE;
}

// The auto radio buttons move their own check mark, so only the fields have to follow. Other
// commands must reach CDialog, which calls OnOK and OnCancel.
BOOL CMooredModeWarningsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_ALL_DATA: ShowRange(false); return TRUE;
    case IDC_SCAN_RANGE: ShowRange(true); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

void CMooredModeWarningsDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // First and last are not written here, so they keep the limits they came in with.
  if (IsDlgButtonChecked(IDC_ALL_DATA)) {
    m_selection.option = UPLOAD_ALL_DATA_SINGLE_FILE;
    EndDialog(IDOK);
    return;
  }
  // Set even when the range is then turned down: it lands in the copy, which is read back only
  // after IDOK.
  m_selection.option = UPLOAD_SCAN_RANGE;
  // A range outside the memory, or turned round, keeps the dialog open.
  if (m_nSmallest <= m_nFirstScan && m_nFirstScan <= m_nLastScan && m_nLastScan <= m_nLargest) {
    // With scans 1 to 500, 100 to 200 gets here; 200 to 100 and 1 to 501 do not.
    m_selection.first = m_nFirstScan;
    m_selection.last = m_nLastScan;
    EndDialog(IDOK);
  }
}

void AskMooredModeUploadOption(CWnd* parent, SUploadSelection& selection) {
  SUploadSelection copy = selection;
  CMooredModeWarningsDlg dialog(copy, parent);
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) {
    // Here the option comes back too, because this dialog lets the user change it.
    selection.option = copy.option;
    selection.first = copy.first;
    selection.last = copy.last;
  }
  selection.result = result == IDOK ? IDOK : IDCANCEL;
  TraceSelection("AskMooredModeUploadOption", selection);
}

}  // namespace ptaf
