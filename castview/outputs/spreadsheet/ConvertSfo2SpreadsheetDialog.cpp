/*
 * Lets the user pick a shared file and an output path, and turns button clicks and the converter's
 * posted messages into one run at a time. OnOK takes the paths, asks before overwriting, waits out
 * the previous thread, then opens the files and starts the next. From there the messages lead: the
 * start locks the controls, progress moves the bar, the end unlocks them and reports an empty
 * result. m_bMayClose ties this together: the start and end handlers set it, OnOK reads it to
 * choose between converting and aborting, and OnCancel reads it to decide whether closing is
 * allowed.
 */
#include "castview/outputs/spreadsheet/ConvertSfo2SpreadsheetDialog.h"

#include <cerrno>

#include "platform/mfc/Resources.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

// Title of the dialog and of its message boxes; the tests find both by this exact text.
constexpr const char* kCaption = "Convert Shared File Output";

}  // namespace

// Posted messages arrive through the message loop on the dialog's own thread, so the handlers can
// touch controls and m_bMayClose without a lock.
BEGIN_MESSAGE_MAP(CConvertSfo2SpreadsheetDialog, CDialog)
ON_MESSAGE(WM_SFO_CONVERSION_DONE, &CConvertSfo2SpreadsheetDialog::OnConversionDone)
ON_MESSAGE(WM_SFO_CONVERSION_STARTED, &CConvertSfo2SpreadsheetDialog::OnConversionStarted)
ON_MESSAGE(WM_SFO_CONVERSION_PROGRESS, &CConvertSfo2SpreadsheetDialog::OnConversionProgress)
END_MESSAGE_MAP()

void CConvertSfo2SpreadsheetDialog::RegisterTemplate() {
  // The constructor calls this for each dialog, so a second one finds the template already
  // registered and adds nothing.
  if (tw::mfc::FindDialogResource(IDD_CONVERT_SFO)) return;
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 280;
  t.cy = 150;
  t.caption = kCaption;
  constexpr DWORD kVisible = WS_VISIBLE | WS_CHILD;
  constexpr DWORD kEdit = kVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  constexpr DWORD kButton = kVisible | WS_TABSTOP | BS_PUSHBUTTON;
  tw::mfc::AddDialogItem(t, "Static", IDC_SFO_TEXT, kVisible | SS_LEFT,
                         "Convert shared file output from XML format to tab delimited text file.", 8, 8, 264, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_SFO_INPUT_GROUP, kVisible | BS_GROUPBOX, "Input file", 8, 22, 264, 32);
  tw::mfc::AddDialogItem(t, "Edit", IDC_SFO_INPUT_PATH, kEdit, "", 14, 34, 196, 13);
  tw::mfc::AddDialogItem(t, "Button", IDC_SFO_BROWSE_INPUT, kButton, "Browse...", 216, 33, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_SFO_OUTPUT_GROUP, kVisible | BS_GROUPBOX, "Output file", 8, 58, 264, 32);
  tw::mfc::AddDialogItem(t, "Edit", IDC_SFO_OUTPUT_PATH, kEdit, "", 14, 70, 196, 13);
  tw::mfc::AddDialogItem(t, "Button", IDC_SFO_BROWSE_OUTPUT, kButton, "Browse...", 216, 69, 50, 14);
  tw::mfc::AddDialogItem(t, "msctls_progress32", IDC_SFO_PROGRESS, kVisible | WS_BORDER, "", 8, 96, 264, 10);
  tw::mfc::AddDialogItem(t, "Button", IDOK, kButton | BS_DEFPUSHBUTTON, "Convert", 8, 128, 50, 14);
  // Exit carries IDCANCEL, so the button and Escape both go through OnCancel and its check.
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, kButton, "Exit", 115, 128, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_SFO_HELP, kButton, "Help...", 222, 128, 50, 14);
  tw::mfc::AddDialogResource(IDD_CONVERT_SFO, t);
}

CConvertSfo2SpreadsheetDialog::CConvertSfo2SpreadsheetDialog(CWnd* parent) : CDialog(IDD_CONVERT_SFO, parent) {
  RegisterTemplate();
}

CConvertSfo2SpreadsheetDialog::~CConvertSfo2SpreadsheetDialog() = default;

BOOL CConvertSfo2SpreadsheetDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The control exists only once the dialog's window does, and it must be attached before the
  // range is set. With 0 to 100 the percentage in a progress message serves directly as the
  // position.
  m_progress.SubclassDlgItem(IDC_SFO_PROGRESS, this);
  m_progress.SetRange(0, 100);
  m_progress.SetStep(1);
  SetDlgItemText(IDC_SFO_INPUT_PATH, m_strInputPath.c_str());
  SetDlgItemText(IDC_SFO_OUTPUT_PATH, m_strOutputPath.c_str());
  return TRUE;
}

BOOL CConvertSfo2SpreadsheetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word is the notification and the low word the control. IDOK and IDCANCEL are left to
  // the base class, which calls OnOK and OnCancel.
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_SFO_BROWSE_INPUT: OnBrowseInput(); return TRUE;
      case IDC_SFO_BROWSE_OUTPUT: OnBrowseOutput(); return TRUE;
      case IDC_SFO_HELP:
        if (CWinApp* app = AfxGetApp()) app->WinHelp(kConvertSfoHelpTopic);
        return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CConvertSfo2SpreadsheetDialog::OnBrowseInput() {
  TWUtility::CFileDialogVistaOptional dialog(TRUE, ".XML", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                                             "Shared file output in XML format (*.xml)|*.xml|All files (*.*)|*.*||",
                                             this);
  if (dialog.DoModal() == IDOK) SetDlgItemText(IDC_SFO_INPUT_PATH, dialog.GetPathName());
}

// The dialog is not asked for an overwrite prompt, since OnOK puts that question for typed and
// browsed paths alike.
void CConvertSfo2SpreadsheetDialog::OnBrowseOutput() {
  TWUtility::CFileDialogVistaOptional dialog(FALSE, ".txt", nullptr, OFN_HIDEREADONLY,
                                             "Tab delimited text files (*.txt)|*.txt|All files (*.*)|*.*||", this);
  if (dialog.DoModal() == IDOK) SetDlgItemText(IDC_SFO_OUTPUT_PATH, dialog.GetPathName());
}

void CConvertSfo2SpreadsheetDialog::OnOK() {
  if (!m_bMayClose) {
    // Abort: the run ends at the converter's next character and says so by 1370.
    if (m_pConverter) m_pConverter->Stop();
    return;
  }
  CString input, output;
  GetDlgItemText(IDC_SFO_INPUT_PATH, input);
  GetDlgItemText(IDC_SFO_OUTPUT_PATH, output);
  m_strInputPath = static_cast<const char*>(input);
  m_strOutputPath = static_cast<const char*>(output);
  // An empty path skips the question and is turned down by Initialize with 2.
  if (!m_strOutputPath.empty() && tw::os::FileExists(m_strOutputPath)) {
    const std::string question = tw::os::CrtFormat("OK to overwrite file '%s'?", m_strOutputPath.c_str());
    if (MessageBox(question.c_str(), kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  if (!m_pConverter) m_pConverter = std::make_unique<CConvertSFO2Spreadsheet>();
  // The previous run has ended (its 1370 came), but its thread may still be in its last act.
  m_pConverter->WaitForEnd();
  // A failed open returns with m_bMayClose still true, so the user can correct the path and press
  // Convert again.
  switch (m_pConverter->Initialize(GetSafeHwnd(), m_strInputPath.c_str(), m_strOutputPath.c_str())) {
    case 1: MessageBox("Failed to open input file.", kCaption, MB_OK | MB_ICONERROR); return;
    case 2: MessageBox("Failed to open output file.", kCaption, MB_OK | MB_ICONERROR); return;
    default: break;
  }
  if (!m_pConverter->StartThread()) {
    CDiagnostics::LogError("Cannot convert shared file to spreadsheet format - CreateThread failed.",
                           tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
    MessageBox("Failed to start thread for conversion.", kCaption, MB_OK | MB_ICONERROR);
  }
}

void CConvertSfo2SpreadsheetDialog::OnCancel() {
  // Closing during a run is ignored. After the end message the thread may still be finishing, and
  // the converter is destroyed with the dialog, so the wait comes before the close.
  if (!m_bMayClose) return;
  if (m_pConverter) m_pConverter->WaitForEnd();
  CDialog::OnCancel();
}

// IDOK stays enabled in both states, because during a run it is the Abort button.
void CConvertSfo2SpreadsheetDialog::EnableControls(BOOL enable) {
  for (UINT id : std::initializer_list<UINT>{IDC_SFO_BROWSE_INPUT, IDC_SFO_BROWSE_OUTPUT, IDC_SFO_INPUT_PATH, IDC_SFO_OUTPUT_PATH,
                  static_cast<UINT>(IDCANCEL)})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
  SetDlgItemText(IDOK, enable ? "Convert" : "Abort");
}

LRESULT CConvertSfo2SpreadsheetDialog::OnConversionStarted(WPARAM, LPARAM) {
  m_bMayClose = false;
  EnableControls(FALSE);
  return 0;
}

LRESULT CConvertSfo2SpreadsheetDialog::OnConversionProgress(WPARAM percent, LPARAM) {
  m_progress.SetPos(static_cast<int>(percent));
  return 0;
}

// The state is restored before any box opens: a message box runs its own message loop, and the
// dialog must already count as idle by then. Settings 0 gives the error, settings 1 with scans 0
// gives the notice, and settings 1 with scans 2 gives no box. An aborted run ends here too.
LRESULT CConvertSfo2SpreadsheetDialog::OnConversionDone(WPARAM settingsSeen, LPARAM scans) {
  m_progress.SetPos(0);
  EnableControls(TRUE);
  m_bMayClose = true;
  ++m_nConversionsEnded;
  if (settingsSeen == 0) {
    MessageBox("Conversion failed - input file did not contain settings.", kCaption, MB_OK | MB_ICONERROR);
  } else if (scans == 0) {
    MessageBox("Output file has no data scans.", kCaption, MB_OK | MB_ICONINFORMATION);
  }
  return 0;
}

}  // namespace CV2004
