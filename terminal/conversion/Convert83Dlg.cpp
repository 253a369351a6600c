/*
 * Lets the user choose an upload, the output formats and paths, and the .cnv options, and returns
 * them as conversion parameters. DisplayDialog builds the template in memory and runs the dialog
 * on a copy, m_params. Choosing an upload parses its configuration, derives new output paths and
 * updates which options are visible. OnButtonConvert reads the controls into m_params, checks the
 * latitude, asks about existing files and then closes with IDOK, the one result that makes
 * DisplayDialog hand the copy back.
 */
#include "terminal/conversion/Convert83Dlg.h"

#include <cstdlib>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/SystemError.h"
#include "platform/utility/EditHelpers.h"
#include "platform/utility/Paths.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/ConvertText.h"
#include "terminal/conversion/FamilyNotice.h"
#include "terminal/conversion/ParseConfigurationData.h"
#include "terminal/link/Application.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

// Also the title of the list that QueryOverwritePaths shows.
constexpr char kCaption[] = "Convert Data for TWL 83plus";
constexpr DWORD kDialogStyle = 0x90C80080;
constexpr DWORD kGroupBoxStyle = 0x50010007;
constexpr DWORD kPushButtonStyle = 0x50010000;
constexpr DWORD kDefaultButtonStyle = 0x50010001;
constexpr DWORD kReadOnlyEditStyle = 0x50810880;
constexpr DWORD kEditStyle = 0x50810080;
constexpr DWORD kCheckBoxStyle = 0x50010003;
constexpr DWORD kFirstRadioStyle = 0x50030009;
constexpr DWORD kRadioStyle = 0x50010009;
constexpr DWORD kLabelStyle = 0x50000000;


// Splits a path for a file dialog's starting folder and name. A path without a separator, such as
// "data.xml", gives the user's profile folder and an empty name; if USERPROFILE is not set, the
// folder is empty too.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  folder.clear();
  name.clear();
  if (path.empty() || LastPathSeparator(path) == std::string::npos) {
    folder = tw::os::EnvironmentVariable("USERPROFILE").value_or(std::string());
    return;
  }
  ExtractDirectory(path, folder, 1);
  ExtractFileName(path, name, 1);
}

}  // namespace

// The caller's parameters change only on IDOK, so after a cancel they are as before. The builder
// is declared before the dialog and therefore outlives it.
int CConvert83Dlg::DisplayDialog(CConvert83DlgParams& params) {
  CBuildDlg builder(1024, 512);
  BuildDialogResource(builder);
  CConvert83Dlg dialog(builder, params, AfxGetMainWnd());
  const int result = static_cast<int>(dialog.DoModal());
  if (result == IDOK) params = dialog.Params();
  return result;
}

// Works in two passes: the controls are first created with their sizes, then placed, mostly
// relative to one another. A control must be placed before another is positioned from it, so the
// order of the second pass matters.
void CConvert83Dlg::BuildDialogResource(CBuildDlg& b) {
  b.SetDlg(kDialogStyle, kCaption);
  b.SetMargins(8, 6);
  const int W = 290;
  b.SetControl(IDC_INPUT_GROUP, WC_BUTTON, kGroupBoxStyle, "Input file (.xml)", W, 29);
  b.SetControl(IDC_BROWSE_XML, WC_BUTTON, kPushButtonStyle, "Browse...", 42, 14);
  // The browse button starts at 10 and is 42 wide, and with a gap of 5 the field starts at 57. A
  // width of 290 - 57 = 233 ends it at 290, 5 short of the group's right edge at 295.
  b.SetControl(IDC_XML_PATH, WC_EDIT, kReadOnlyEditStyle, "", W - 57, 14);
  b.SetControl(IDC_FORMAT_GROUP, WC_BUTTON, kGroupBoxStyle, "Conversion format options", W, 29);
  // Radio buttons and check boxes get the measured width of their text plus 16 for the mark beside
  // it. The width must be measured from the same text that the control shows.
  const int radio = b.FindExtent(".CNV file for TWL Data Processing") + 16;
  b.SetControl(IDC_RADIO_ASC, WC_BUTTON, kFirstRadioStyle, ".ASC file", b.FindExtent(".ASC file") + 16, 12);
  b.SetControl(IDC_RADIO_CNV, WC_BUTTON, kRadioStyle, ".CNV file for TWL Data Processing", radio, 12);
  b.SetControl(IDC_RADIO_BOTH, WC_BUTTON, kRadioStyle, "Both", b.FindExtent("Both") + 16, 12);
  b.SetControl(IDC_ASC_GROUP, WC_BUTTON, kGroupBoxStyle, "Output file (.asc)", W, 29);
  b.SetControl(IDC_BROWSE_ASC, WC_BUTTON, kPushButtonStyle, "Browse...", 42, 14);
  b.SetControl(IDC_ASC_PATH, WC_EDIT, kReadOnlyEditStyle, "", W - 57, 14);
  b.SetControl(IDC_CNV_GROUP, WC_BUTTON, kGroupBoxStyle, "Output file (.cnv)", W, 29);
  b.SetControl(IDC_BROWSE_CNV, WC_BUTTON, kPushButtonStyle, "Browse...", 42, 14);
  b.SetControl(IDC_CNV_PATH, WC_EDIT, kReadOnlyEditStyle, "", W - 57, 14);
  b.SetControl(IDC_OPTIONS_GROUP, WC_BUTTON, kGroupBoxStyle, "Options for .cnv file for TWL Data Processing", W, 62);
  b.SetControl(IDC_OUTPUT_DEPTH, WC_BUTTON, kCheckBoxStyle, "Convert pressure to depth",
               b.FindExtent("Convert pressure to depth") + 16, 12);
  b.SetControl(IDC_RESET_JULIAN_DAYS, WC_BUTTON, kCheckBoxStyle, "Reset Julian day to 1 on January 1",
               b.FindExtent("Reset Julian day to 1 on January 1") + 16, 12);
  b.SetControl(IDC_LATITUDE_LABEL, WC_STATIC, kLabelStyle, "Latitude for depth calculation",
               b.FindExtent("Latitude for depth calculation"), 10);
  // Sized by a sample text, "1000.000", and not by the current value.
  b.SetControl(IDC_LATITUDE, WC_EDIT, kEditStyle, "", b.FindExtent("1000.000") + 8, 14);
  b.SetControl(IDC_HELP_BUTTON, WC_BUTTON, kPushButtonStyle, "Help", 42, 14);
  b.SetControl(IDOK, WC_BUTTON, kDefaultButtonStyle, "Convert", 42, 14);
  b.SetControl(IDCANCEL, WC_BUTTON, kPushButtonStyle, "Cancel", 42, 14);

  b.SetX(5, IDC_INPUT_GROUP);
  b.SetY(5, IDC_INPUT_GROUP);
  b.SetX(10, IDC_BROWSE_XML);
  b.SetY(15, IDC_BROWSE_XML);
  b.PosRight(IDC_XML_PATH, IDC_BROWSE_XML, 5, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_FORMAT_GROUP, IDC_INPUT_GROUP, 5, CBuildDlg::kAlignLeft);
  // Measured from the group above, as the frame itself is: the frame starts 5 below it and the
  // buttons 17, so they sit 12 inside the frame. The other groups are laid out the same way, with
  // 10 for the browse buttons.
  b.PosBelow(IDC_RADIO_ASC, IDC_INPUT_GROUP, 17, CBuildDlg::kAlignLeft);
  // PosBelow has aligned the button with the left edge of the frame; this moves it inside. The
  // call has to follow PosBelow, which would otherwise undo it.
  b.SetX(10, IDC_RADIO_ASC);
  b.PosRight(IDC_RADIO_CNV, IDC_RADIO_ASC, 10, CBuildDlg::kAlignTop);
  b.PosRight(IDC_RADIO_BOTH, IDC_RADIO_CNV, 10, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_ASC_GROUP, IDC_FORMAT_GROUP, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_BROWSE_ASC, IDC_FORMAT_GROUP, 15, CBuildDlg::kAlignLeft);
  b.SetX(10, IDC_BROWSE_ASC);
  b.PosRight(IDC_ASC_PATH, IDC_BROWSE_ASC, 5, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_CNV_GROUP, IDC_ASC_GROUP, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_BROWSE_CNV, IDC_ASC_GROUP, 15, CBuildDlg::kAlignLeft);
  b.SetX(10, IDC_BROWSE_CNV);
  b.PosRight(IDC_CNV_PATH, IDC_BROWSE_CNV, 5, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_OPTIONS_GROUP, IDC_CNV_GROUP, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_OUTPUT_DEPTH, IDC_CNV_GROUP, 17, CBuildDlg::kAlignLeft);
  b.SetX(10, IDC_OUTPUT_DEPTH);
  b.PosBelow(IDC_RESET_JULIAN_DAYS, IDC_OUTPUT_DEPTH, 4, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_LATITUDE_LABEL, IDC_RESET_JULIAN_DAYS, 8, CBuildDlg::kAlignLeft);
  b.PosRight(IDC_LATITUDE, IDC_LATITUDE_LABEL, 5, CBuildDlg::kAlignMiddle);
  b.PosBelow(IDOK, IDC_OPTIONS_GROUP, 8, CBuildDlg::kAlignCenter);
  b.PosLeft(IDC_HELP_BUTTON, IDOK, 40, CBuildDlg::kAlignTop);
  b.PosRight(IDCANCEL, IDOK, 40, CBuildDlg::kAlignTop);
}

CConvert83Dlg::CConvert83Dlg(CBuildDlg& builder, const CConvert83DlgParams& params, CWnd* parent)
    : m_params(params) {
  m_pParentWnd = parent;
  SetTemplate(builder);
}

BOOL CConvert83Dlg::OnInitDialog() {
  // The base class goes first, so that the controls exist before they are filled.
  CDynDlg::OnInitDialog();
  SetDlgItemText(IDC_XML_PATH, m_params.XMLpath.c_str());
  SetDlgItemText(IDC_CNV_PATH, m_params.CNVpath.c_str());
  SetDlgItemText(IDC_ASC_PATH, m_params.ASCpath.c_str());
  // Brings m_params up to date with the upload, including whether it has a pressure sensor, before
  // the visibility is decided below. The result is not tested, so the dialog opens even when there
  // is no readable upload yet.
  CParse83ConfigurationData::Parse(m_params);
  CheckDlgButton(IDC_OUTPUT_DEPTH, m_bOutputDepth ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_RESET_JULIAN_DAYS, m_bResetJulianDays ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_LATITUDE, Format("%2.5lf", m_dLatitude).c_str());
  // When both outputs or neither is set, the choice shown is Both.
  const int radio = m_params.MakeASCfile && !m_params.MakeCNVfile   ? IDC_RADIO_ASC
                    : m_params.MakeCNVfile && !m_params.MakeASCfile ? IDC_RADIO_CNV
                                                                    : IDC_RADIO_BOTH;
  // Clears the buttons in the id range before checking one, so the ids of the three radio buttons
  // must be consecutive, with .ASC first and Both last.
  CheckRadioButton(IDC_RADIO_ASC, IDC_RADIO_BOTH, radio);
  EnableOptionalOutputVariables();
  return TRUE;
}

// Depth is computed from pressure, so its check box is shown only for a recorder with the sensor,
// and the latitude only when depth is also checked. Hiding does not clear the check box, which is
// why OnButtonConvert tests PressureInstalled again.
void CConvert83Dlg::EnableOptionalOutputVariables() {
  const bool pressure = m_params.PressureInstalled != 0;
  const auto show = [this](int id, bool visible) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
  };
  show(IDC_OUTPUT_DEPTH, pressure);
  show(IDC_LATITUDE_LABEL, pressure && m_bOutputDepth);
  show(IDC_LATITUDE, pressure && m_bOutputDepth);
}

// The low word of wParam is the control and the high word its notification. What is not handled
// here, the OK and Cancel buttons included, goes to the base class.
BOOL CConvert83Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == EN_CHANGE && id == IDC_LATITUDE) {
    CString text;
    GetDlgItemText(IDC_LATITUDE, text);
    // Follows the typing without complaint: a half-typed "-" gives 0. The strict check comes with
    // EditToDouble on conversion.
    m_dLatitude = std::atof(text.GetString());
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case IDC_BROWSE_XML: OnButtonSelectPathXML(); return TRUE;
      case IDC_BROWSE_CNV: OnButtonSelectPathCNV(); return TRUE;
      case IDC_BROWSE_ASC: OnButtonSelectPathASC(); return TRUE;
      case IDC_HELP_BUTTON: OnButtonHelp(); return TRUE;
      case IDC_OUTPUT_DEPTH: OnCheckOutputDepth(); return TRUE;
      case IDC_RESET_JULIAN_DAYS: m_bResetJulianDays = IsDlgButtonChecked(IDC_RESET_JULIAN_DAYS) == BST_CHECKED; return TRUE;
      default: break;
    }
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

// The new state must be stored first, because EnableOptionalOutputVariables reads m_bOutputDepth
// and not the control.
void CConvert83Dlg::OnCheckOutputDepth() {
  m_bOutputDepth = IsDlgButtonChecked(IDC_OUTPUT_DEPTH) == BST_CHECKED;
  EnableOptionalOutputVariables();
}

void CConvert83Dlg::OnButtonHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpContext);
}

// Takes a new upload only if it belongs to this recorder and its configuration can be parsed;
// otherwise the current choice stays as it is.
void CConvert83Dlg::OnButtonSelectPathXML() {
  std::string folder, name;
  SplitPath(m_params.XMLpath, folder, name);
  CFileDialog dialog(TRUE, ".xml", name.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                     "XML files (*.xml)|*.xml||", this);
  // The dialog keeps a pointer into folder, so the string must stay alive and unchanged until
  // DoModal returns.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  const INT_PTR chosen = dialog.DoModal();
  // 0 means that the dialog could not be shown, as opposed to IDCANCEL. Both leave the method on
  // the next line.
  if (chosen == 0) OutputDebugString("CConvert83Dlg::OnButtonSelectPathXML() - Failed to present the dialog.\n");
  if (chosen != IDOK) return;
  const std::string path = dialog.GetPathName().GetString();
  CString deviceType;
  const int family = CConvert::PreProcessDataFile(path.c_str(), deviceType);
  if (family == CONVERT_TWL83PLUS) {
    // Parsing works on a copy, so a file that fails leaves m_params and the paths on screen
    // untouched.
    CConvert83DlgParams copy = m_params;
    copy.XMLpath = path;
    if (!CParse83ConfigurationData::Parse(copy)) return;
    m_params = copy;
    SetDlgItemText(IDC_XML_PATH, path.c_str());
    CConvert::SaveFolderToIniFile(path.c_str(), 1);
    // Both output paths are derived again from the new upload, which replaces any chosen before.
    // This has to follow the assignment of the copy, which still carries the old paths.
    m_params.CNVpath = CConvert::ConstructOutputPathFromInputPath(path.c_str(), ".cnv", "").GetString();
    m_params.ASCpath = CConvert::ConstructOutputPathFromInputPath(path.c_str(), ".asc", "").GetString();
    SetDlgItemText(IDC_CNV_PATH, m_params.CNVpath.c_str());
    SetDlgItemText(IDC_ASC_PATH, m_params.ASCpath.c_str());
    // The new upload may differ from the last in having a pressure sensor.
    EnableOptionalOutputVariables();
    return;
  }
  std::string text;
  if (family == CONVERT_FILE_ERROR) {
    CDiagnostics::LogError(Format("CConvert83Dlg::OnButtonSelectPathXML() cannot open file '%s' for reading.",
                                  path.c_str())
                               .c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    text = "The file you selected cannot be read. See error log for details.";
  } else {
    text = FamilyNoticeText(family, path, deviceType);
  }
  PortalkMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

// Shared by the two output buttons. The path is passed by reference and changes only when the user
// confirms; who serves the debug message alone.
void CConvert83Dlg::SelectOutputPath(std::string& path, int edit, const char* extension, const char* filter,
                                     const char* who) {
  std::string name;
  ExtractFileName(path, name, 1);
  CFileDialog dialog(FALSE, extension, name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                     filter, this);
  // Held in a local variable because lpstrInitialDir points into it while the dialog runs.
  const CString folder = CConvert::GetDefaultOutputFolder(path.c_str());
  dialog.m_ofn.lpstrInitialDir = folder.GetString();
  const INT_PTR chosen = dialog.DoModal();
  if (chosen == 0) OutputDebugString(Format("CConvert83Dlg::%s() - Failed to present the dialog.\n", who).c_str());
  if (chosen != IDOK) return;
  path = dialog.GetPathName().GetString();
  SetDlgItemText(edit, path.c_str());
}

void CConvert83Dlg::OnButtonSelectPathCNV() {
  SelectOutputPath(m_params.CNVpath, IDC_CNV_PATH, ".cnv", "CNV files (*.cnv)|*.cnv||", "OnButtonSelectPathCNV");
}

void CConvert83Dlg::OnButtonSelectPathASC() {
  SelectOutputPath(m_params.ASCpath, IDC_ASC_PATH, ".asc", "ASC files (*.asc)|*.asc||", "OnButtonSelectPathASC");
}

// Reads a number from an edit field. On blank or invalid text it names the field in a message, for
// example "Latitude must not be blank.", returns 0 and leaves value unchanged.
int CConvert83Dlg::EditToDouble(int id, double& value, const char* fieldName) {
  const char* field = fieldName && *fieldName ? fieldName : "Field";
  CString text;
  GetDlgItemText(id, text);
  double parsed = 0;
  std::string problem;
  if (text.IsEmpty())
    problem = Format("%s must not be blank.", field);
  else if (!TWUtility::StringToDouble(text.GetString(), parsed))
    problem = Format("%s requires a decimal value.", field);
  if (problem.empty()) {
    value = parsed;
    return 1;
  }
  PortalkMessageBox(problem.c_str(), MB_OK | MB_ICONWARNING);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) {
    // Puts the user back in the field with its whole text selected, so that typing replaces it.
    edit->SetFocus();
    edit->SetSel(0, -1);
  }
  return 0;
}

// Looks only at the outputs that will be made, so a leftover .asc does not matter when just the
// .cnv is wanted. It is needed besides the prompt of the file dialog, because paths derived from
// the upload never pass through that dialog. With no existing file it returns 1 without asking.
int CConvert83Dlg::QueryOverwritePaths() {
  CStringArray existing;
  if (m_params.MakeCNVfile && tw::os::FileExists(m_params.CNVpath)) existing.Add(m_params.CNVpath.c_str());
  if (m_params.MakeASCfile && tw::os::FileExists(m_params.ASCpath)) existing.Add(m_params.ASCpath.c_str());
  if (existing.GetSize() == 0) return 1;
  if (existing.GetSize() == 1)
    return PortalkMessageBox(Format("Overwrite the file '%s'?", existing[0].GetString()).c_str(), MB_YESNO) == IDYES;
  // Reached when both files exist, so that one question covers the two.
  const INT_PTR answer = TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(
      existing, "Overwrite the following files?", kCaption, TWBuildDlg::CMultipleMessagesDlg::kYesNo);
  return answer == IDOK || answer == IDYES;
}

void CConvert83Dlg::OnButtonConvert() {
  const int radio = GetCheckedRadioButton(IDC_RADIO_ASC, IDC_RADIO_BOTH);
  // Each output is made unless the other one's button is checked: .ASC gives 1 and 0, .CNV gives 0
  // and 1, and Both gives 1 and 1.
  m_params.MakeASCfile = radio != IDC_RADIO_CNV;
  m_params.MakeCNVfile = radio != IDC_RADIO_ASC;
  m_params.OutputDepth = IsDlgButtonChecked(IDC_OUTPUT_DEPTH) == BST_CHECKED;
  m_params.ResetJulianDays = IsDlgButtonChecked(IDC_RESET_JULIAN_DAYS) == BST_CHECKED;
  // The latitude is checked only when a depth column will be made, so a hidden field with bad text
  // cannot block the conversion.
  if (m_params.PressureInstalled && m_params.OutputDepth && !EditToDouble(IDC_LATITUDE, m_params.Latitude, "Latitude"))
    return;
  // Like a bad latitude, a refusal leaves the dialog open for another choice.
  if (!QueryOverwritePaths()) return;
  EndDialog(IDOK);
}

}  // namespace TWTerminal
