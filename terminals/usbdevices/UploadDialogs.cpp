/*
 * Runs the two upload dialogs on templates built in code, and writes the choices to the
 * CUploadSettings they were given. Each constructor registers its template, OnInitDialog fills the
 * controls from the settings, OnCommand shows the range controls that fit the chosen radio button,
 * and OnOK checks the input. Settings change only after every check and question in OnOK has
 * passed, so a refused or cancelled dialog leaves them as they were. The record is held by
 * reference and has to outlive the dialog.
 */
#include "terminals/usbdevices/UploadDialogs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/builddlg/StandardDialogs.h"
#include "terminal/link/SummaryColumns.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/TimeDialogs.h"
#include "terminals/usbdevices/UploadNames.h"

namespace usbDevices {

namespace {

// The error_code overload does not throw for a path the system cannot query; such a path counts as
// not existing.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// The slash is kept: "C:\data\a.xml" gives "C:\data\", and "C:\a.xml" gives "C:\", the root, where
// "C:" would mean the drive's current folder. A bare "a.xml" gives ".", the current folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// An id the dialog does not have is skipped.
void Show(CWnd& dialog, std::initializer_list<int> ids, bool shown) {
  for (int id : ids)
    if (CWnd* control = dialog.GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// The sample range's controls of both dialogs, at the same place.
void AddSampleRange(DLGTEMPLATE& t, short top) {
  // Labels sit 2 units below the top of their edits, to line the text up. With top 64 the edits
  // are at 64 and 82.
  tw::mfc::AddDialogItem(t, "Static", IDC_FIRST_SAMPLE_LABEL, SS_RIGHT, "Start: ", 120, top + 2, 30, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_FIRST_SAMPLE, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 152, top, 60, 14);
  tw::mfc::AddDialogItem(t, "Static", IDC_LAST_SAMPLE_LABEL, SS_RIGHT, "End:  ", 120, top + 20, 30, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_LAST_SAMPLE, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 152, top + 18, 60, 14);
}

// The edit starts 12 units down and is 46 high, so it ends 6 units above the bottom of the 64-unit
// box. ES_WANTRETURN makes Enter start a new line instead of pressing the default button.
void AddComments(DLGTEMPLATE& t, short top) {
  tw::mfc::AddDialogItem(t, "Button", 0, BS_GROUPBOX, "Comments for Upload File Header", 7, top, 296, 64);
  tw::mfc::AddDialogItem(t, "Edit", IDC_COMMENTS,
                         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "", 14,
                         top + 12, 282, 46);
}

void AddOutputFile(DLGTEMPLATE& t) {
  tw::mfc::AddDialogItem(t, "Static", 0, SS_LEFT, "Output file:", 7, 9, 50, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_UPLOAD_PATH, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 58, 7, 245, 14);
}

}  // namespace

// The whole trimmed text has to be a number: " 12 " gives 12, while "12a" stops at the "a" and is
// refused. On a refusal *value keeps what it held.
BOOL ReadWholeNumber(CDialog& dialog, int id, int* value) {
  CString text;
  dialog.GetDlgItemText(id, text);
  text.Trim();
  // strtol sets errno on overflow but does not clear it, so an older error would look like a bad
  // number.
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(text.GetString(), &end, 10);
  // The empty test is needed because strtol gives 0 for empty text with end at the terminator,
  // which would pass as a number.
  if (text.IsEmpty() || *end != '\0' || errno != 0 || number < INT_MIN || number > INT_MAX) {
    dialog.MessageBox("Please enter an integer.", nullptr, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* edit = dialog.GetDlgItem(id)) {
      edit->SetFocus();
      // 0 to -1 selects the whole text, so typing replaces it.
      edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;
  }
  *value = static_cast<int>(number);
  return TRUE;
}

std::string FolderRefusal(const std::string& path) {
  const std::string folder = FolderOf(path);
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return std::string();
  // Why, as the system says it: a folder that is missing, or a file where the folder should be.
  const std::string why = error ? error.message() : std::generic_category().message(ENOTDIR);
  return TWTerminal::TextWithReason("Folder is not valid: '" + folder + "'.", why);
}

// ---- TWL 83plus

CUpload83plusDialog::CUpload83plusDialog(CUploadSettings& settings, CWnd* parent)
    : CDialog(IDD_UPLOAD_83PLUS, parent), m_settings(settings) {
  // The base class gets only the id, so the template has to be registered under it before the
  // dialog is shown. Later dialogs find it already there.
  RegisterTemplate();
}

void CUpload83plusDialog::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_UPLOAD_83PLUS)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.caption = "Upload Data";
  t.cx = 310;
  t.cy = 226;
  AddOutputFile(t);
  tw::mfc::AddDialogItem(t, "Button", 0, BS_GROUPBOX, "Upload format", 7, 26, 104, 46);
  // WS_GROUP starts a new radio group here and at "All data", so the format and the range are
  // chosen independently; the one on the Upload button ends the second group.
  tw::mfc::AddDialogItem(t, "Button", IDC_FORMAT_TEXT, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "Text", 14, 38, 90, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_FORMAT_BINARY, BS_AUTORADIOBUTTON, "Binary", 14, 54, 90, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_ALL_DATA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "All data", 120, 30, 90, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_BY_RANGE, BS_AUTORADIOBUTTON, "By sample number range", 120, 46, 110, 12);
  AddSampleRange(t, 64);
  tw::mfc::AddDialogItem(t, "Button", 0, BS_GROUPBOX, "Memory summary", 7, 100, 296, 50);
  tw::mfc::AddDialogItem(t, "Static", IDC_MEMORY_SUMMARY, SS_LEFTNOWORDWRAP | SS_NOPREFIX, "", 14, 112, 70, 34);
  tw::mfc::AddDialogItem(t, "Static", IDC_MEMORY_SUMMARY_VALUES, SS_LEFTNOWORDWRAP | SS_NOPREFIX, "", 88, 112, 208, 34);
  AddComments(t, 154);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "Upload", 194, 220, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 253, 220, 50, 14);
  // The buttons end at 220 + 14 = 234, past the 226 set above; 240 leaves 6 units below them.
  t.cy = 240;
  tw::mfc::AddDialogResource(IDD_UPLOAD_83PLUS, t);
}

void CUpload83plusDialog::ShowRange(bool shown) {
  Show(*this, {IDC_FIRST_SAMPLE_LABEL, IDC_FIRST_SAMPLE, IDC_LAST_SAMPLE_LABEL, IDC_LAST_SAMPLE}, shown);
}

// The caller sets m_strMemorySummary before showing the dialog, as it is read here once. The edits
// can be reached only after the base call.
BOOL CUpload83plusDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_path.SubclassDlgItem(IDC_UPLOAD_PATH, this);
  m_path.EnableFileBrowseButton(".XML", "XML files (*.xml)|*.xml||");
  m_path.SetWindowText(m_settings.m_strOutputPath.c_str());
  m_nFirstSample = 0;
  // Samples count from 0: 500 samples give 0 to 499. A count of zero or less gives 0 to 0.
  m_nLastSample = m_settings.m_nSamples > 0 ? m_settings.m_nSamples - 1 : 0;
  SetDlgItemInt(IDC_FIRST_SAMPLE, static_cast<UINT>(m_nFirstSample), TRUE);
  SetDlgItemInt(IDC_LAST_SAMPLE, static_cast<UINT>(m_nLastSample), TRUE);
  TWTerminal::ShowSummaryColumns(*this, IDC_MEMORY_SUMMARY, IDC_MEMORY_SUMMARY_VALUES, m_strMemorySummary.str());
  // CheckRadioButton clears the ids from the first to the last and checks the third, so the ids of
  // a group have to stay consecutive.
  CheckRadioButton(IDC_ALL_DATA, IDC_BY_RANGE, IDC_ALL_DATA);
  CheckRadioButton(IDC_FORMAT_BINARY, IDC_FORMAT_TEXT, IDC_FORMAT_BINARY);
  // Matches "All data", checked just above; checking it from code sends no click that would hide
  // the edits.
  ShowRange(false);
  return TRUE;
}

BOOL CUpload83plusDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDC_ALL_DATA || LOWORD(wParam) == IDC_BY_RANGE)) {
    ShowRange(LOWORD(wParam) == IDC_BY_RANGE);
    return TRUE;
  }
  // Upload and Cancel clicks go on to the base class, which calls OnOK and OnCancel.
  return CDialog::OnCommand(wParam, lParam);
}

// A plain return keeps the dialog open for a correction; only the EndDialog at the end closes it.
void CUpload83plusDialog::OnOK() {
  const bool range = IsDlgButtonChecked(IDC_BY_RANGE) == BST_CHECKED;
  // The || stops at the first bad edit, so one message appears and the focus stays there. With
  // "All data" the hidden edits are not read, so their text cannot block the upload.
  if (range && (!ReadWholeNumber(*this, IDC_FIRST_SAMPLE, &m_nFirstSample) ||
                !ReadWholeNumber(*this, IDC_LAST_SAMPLE, &m_nLastSample)))
    return;
  GetDlgItemText(IDC_COMMENTS, m_strComments);
  CString path;
  m_path.GetWindowText(path);
  const std::string chosen = path.str();
  std::vector<std::string> existing;
  // The chosen path and its twin are both looked for, whichever format is checked, and one
  // question names those that exist.
  for (const std::string& candidate : {chosen, AscTwinOf(chosen)})
    if (Exists(candidate)) existing.push_back(candidate);
  if (!existing.empty()) {
    CStringArray lines;
    for (const std::string& file : existing) lines.Add(file.c_str());
    if (TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(lines, "Overwrite the following files?", "Upload All",
                                                        TWBuildDlg::CMultipleMessagesDlg::kYesNo, this) != IDOK)
      return;
  }
  if (const std::string refusal = FolderRefusal(chosen); !refusal.empty()) {
    MessageBox(refusal.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  StoreHeaderComments(m_strComments, m_settings);
  m_settings.m_nUploadType = range ? UPLOAD_TYPE_SAMPLE_RANGE : UPLOAD_TYPE_ALL;
  // With "All data" the sample numbers in the settings are left alone; m_nUploadType tells which
  // choice was made.
  if (range) {
    m_settings.m_nFirstSample = m_nFirstSample;
    m_settings.m_nLastSample = m_nLastSample;
  }
  m_settings.m_bBinaryFormat = IsDlgButtonChecked(IDC_FORMAT_BINARY) == BST_CHECKED;
  m_settings.m_strOutputPath = chosen.substr(0, 259);
  EndDialog(IDOK);
}

// ---- TWL 97

CUpload97Dialog::CUpload97Dialog(CUploadSettings& settings, CWnd* parent)
    : CDialog(IDD_UPLOAD_97, parent),
      m_start(DateTimeFromSecondsSince2000(static_cast<long long>(settings.m_dStartTime))),
      m_end(DateTimeFromSecondsSince2000(static_cast<long long>(settings.m_dEndTime))),
      m_settings(settings) {
  // The date range starts from the times in the settings, in seconds since 2000, so these have to
  // be filled in before the dialog is constructed.
  RegisterTemplate();
}

void CUpload97Dialog::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_UPLOAD_97)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.caption = "Upload Data from an TWL97";
  t.cx = 310;
  t.cy = 200;
  AddOutputFile(t);
  tw::mfc::AddDialogItem(t, "Button", IDC_ALL_DATA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "All data", 7, 30, 100,
                         12);
  tw::mfc::AddDialogItem(t, "Button", IDC_BY_RANGE, BS_AUTORADIOBUTTON, "By date range", 7, 46, 100, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_BY_SAMPLE_RANGE_97, BS_AUTORADIOBUTTON, "By sample number range", 7, 62, 110,
                         12);
  tw::mfc::AddDialogItem(t, "Static", IDC_START_DATE_LABEL, SS_RIGHT, "Start:", 120, 66, 30, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_START_DATE, SS_LEFT | SS_SUNKEN, "", 152, 64, 100, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_START_DATE_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, "...", 256, 64, 20, 14);
  tw::mfc::AddDialogItem(t, "Static", IDC_END_DATE_LABEL, SS_RIGHT, "End:", 120, 86, 30, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_END_DATE, SS_LEFT | SS_SUNKEN, "", 152, 84, 100, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_END_DATE_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, "...", 256, 84, 20, 14);
  // These controls share the area of the date controls above (rows at 64 and 82 against 64 and
  // 84), so ShowChoice must not show both sets together.
  AddSampleRange(t, 64);
  AddComments(t, 108);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "Upload", 194, 178, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 253, 178, 50, 14);
  tw::mfc::AddDialogResource(IDD_UPLOAD_97, t);
}

// The radio buttons are exclusive, so at most one set is shown; with "All data" both are hidden.
void CUpload97Dialog::ShowChoice() {
  const bool dates = IsDlgButtonChecked(IDC_BY_RANGE) == BST_CHECKED;
  const bool samples = IsDlgButtonChecked(IDC_BY_SAMPLE_RANGE_97) == BST_CHECKED;
  Show(*this,
       {IDC_START_DATE_LABEL, IDC_START_DATE, IDC_START_DATE_BUTTON, IDC_END_DATE_LABEL, IDC_END_DATE,
        IDC_END_DATE_BUTTON},
       dates);
  Show(*this, {IDC_FIRST_SAMPLE_LABEL, IDC_FIRST_SAMPLE, IDC_LAST_SAMPLE_LABEL, IDC_LAST_SAMPLE}, samples);
}

BOOL CUpload97Dialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_path.SubclassDlgItem(IDC_UPLOAD_PATH, this);
  m_path.EnableFileBrowseButton(".XML", "XML files (*.xml)|*.xml||");
  m_path.SetWindowText(m_settings.m_strOutputPath.c_str());
  SetDlgItemText(IDC_START_DATE, FormatDateTimeText(m_start, FALSE));
  SetDlgItemText(IDC_END_DATE, FormatDateTimeText(m_end, FALSE));
  m_startButton.SubclassDlgItem(IDC_START_DATE_BUTTON, this);
  m_endButton.SubclassDlgItem(IDC_END_DATE_BUTTON, this);
  m_startButton.SetImage(1011);
  m_endButton.SetImage(1011);
  m_nFirstSample = 0;
  m_nLastSample = m_settings.m_nSamples > 0 ? m_settings.m_nSamples - 1 : 0;
  SetDlgItemInt(IDC_FIRST_SAMPLE, static_cast<UINT>(m_nFirstSample), TRUE);
  SetDlgItemInt(IDC_LAST_SAMPLE, static_cast<UINT>(m_nLastSample), TRUE);
  CheckRadioButton(IDC_ALL_DATA, IDC_BY_SAMPLE_RANGE_97, IDC_ALL_DATA);
  // Has to follow CheckRadioButton, as it reads the buttons' state.
  ShowChoice();
  return TRUE;
}

// The time is passed by reference and changed only on OK, together with its text, so the two stay
// in step. Cancel leaves both.
void CUpload97Dialog::ChooseDate(TWUtility::dateTime& time, int textId) {
  CSelectTimeDialog dialog(this);
  dialog.SetDateTime(time);
  dialog.m_bNoSeconds = TRUE;
  if (dialog.DoModal() != IDOK) return;
  time = dialog.GetDateTime();
  SetDlgItemText(textId, FormatDateTimeText(time, FALSE));
}

BOOL CUpload97Dialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_ALL_DATA:
      case IDC_BY_RANGE:
      case IDC_BY_SAMPLE_RANGE_97: ShowChoice(); return TRUE;
      case IDC_START_DATE_BUTTON: ChooseDate(m_start, IDC_START_DATE); return TRUE;
      case IDC_END_DATE_BUTTON: ChooseDate(m_end, IDC_END_DATE); return TRUE;
      // Leaves the switch, so that other clicks, Upload and Cancel among them, reach the base
      // class.
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Works as in the TWL 83plus dialog: checks first, settings last, and each early return leaves the
// dialog open.
void CUpload97Dialog::OnOK() {
  const bool dates = IsDlgButtonChecked(IDC_BY_RANGE) == BST_CHECKED;
  const bool samples = IsDlgButtonChecked(IDC_BY_SAMPLE_RANGE_97) == BST_CHECKED;
  if (samples && (!ReadWholeNumber(*this, IDC_FIRST_SAMPLE, &m_nFirstSample) ||
                  !ReadWholeNumber(*this, IDC_LAST_SAMPLE, &m_nLastSample)))
    return;
  GetDlgItemText(IDC_COMMENTS, m_strComments);
  CString path;
  m_path.GetWindowText(path);
  const std::string chosen = path.str();
  // The folder is checked only when the path does not exist, since an existing path already proves
  // its folder.
  if (Exists(chosen)) {
    CString question;
    question.Format("Overwrite file '%s'?", chosen.c_str());
    if (MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  } else if (const std::string refusal = FolderRefusal(chosen); !refusal.empty()) {
    MessageBox(refusal.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  StoreHeaderComments(m_strComments, m_settings);
  m_settings.m_nUploadType = dates ? UPLOAD_TYPE_DATE_RANGE : samples ? UPLOAD_TYPE_SAMPLE_RANGE : UPLOAD_TYPE_ALL;
  if (dates) {
    // Cut to whole minutes before the conversion: 10:15:42 becomes 10:15:00. The times loaded from
    // the settings can carry seconds even if no date was picked.
    m_start.second = 0;
    m_end.second = 0;
    m_settings.m_dStartTime = static_cast<double>(SecondsSince2000(m_start));
    m_settings.m_dEndTime = static_cast<double>(SecondsSince2000(m_end));
  }
  if (samples) {
    m_settings.m_nFirstSample = m_nFirstSample;
    m_settings.m_nLastSample = m_nLastSample;
  }
  m_settings.m_strOutputPath = chosen.substr(0, 259);
  EndDialog(IDOK);
}

}  // namespace usbDevices
