/*
 * Asks the user how a TWL81 upload is to be converted and then starts the conversion on a thread
 * of its own. CConvert::OnConvertMinnow_obsolete derives the default output paths, DisplayDialog
 * lays out the dialog in memory and runs it, and after OK the chosen CConvert81DlgParams go to a
 * new CConvert81. While the dialog is open the choices sit in members loaded from the ini file;
 * the click handlers keep them in step with the controls, and OnOK copies them into m_params and
 * back to the ini file. What the upload itself tells (pressure sensor, reference pressure,
 * latitude) comes from CParse81ConfigurationData::Parse and decides which controls can be used.
 */
#include "terminal/conversion/Convert81Dlg.h"

#include <cstdlib>
#include <cstring>

#include "platform/mfc/Afx.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Profile.h"
#include "platform/utility/Paths.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/Convert81.h"
#include "terminal/conversion/ConvertText.h"
#include "terminal/conversion/FamilyNotice.h"
#include "terminal/conversion/ParseConfigurationData.h"
#include "terminal/conversion/PathRules.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

constexpr DWORD kDialogStyle = 0x90C80080;
constexpr DWORD kGroupBoxStyle = 0x50010007;
constexpr DWORD kPushButtonStyle = 0x50010000;
constexpr DWORD kDefaultButtonStyle = 0x50010001;
constexpr DWORD kReadOnlyEditStyle = 0x50810880;
constexpr DWORD kEditStyle = 0x50810080;
constexpr DWORD kCheckBoxStyle = 0x50010003;
// Goes to the first button of each radio pair; the second one takes kRadioStyle.
constexpr DWORD kFirstRadioStyle = 0x50030009;
constexpr DWORD kRadioStyle = 0x50010009;
constexpr DWORD kLabelStyle = 0x50000000;
// Passed as the default of an ini read, so that a missing key can be told from one that is present
// but empty.
constexpr char kNotFound[] = "<NOT_FOUND>";
constexpr char kMakeFileSection[] = "Minnow Convert File Options";

// Returns false when the key is missing, and value then holds the marker, not a setting. The
// buffer leaves room for 63 characters and the terminator. An empty entry counts as found, and the
// callers' atoi or atof turns it into 0.
bool ReadKey(int index, std::string& value) {
  char buffer[64];
  GetStringFromIniFile(index, kNotFound, buffer, sizeof buffer);
  value = buffer;
  return value != kNotFound;
}

// A missing key leaves flag as it was, so the value the caller put there beforehand is the
// default. The number is not reduced to 0 or 1, which is why the time unit can be read this way
// too.
void ReadFlag(int index, int& flag) {
  std::string value;
  if (ReadKey(index, value)) flag = std::atoi(value.c_str());
}

void ReadNumber(int index, double& number) {
  std::string value;
  if (ReadKey(index, value)) number = std::atof(value.c_str());
}

void WriteFlag(int index, int flag) { WriteStringToIniFile(index, flag ? "1" : "0"); }


}  // namespace

// Returns 0 only when the thread cannot be started; a cancelled dialog counts as handled and gives
// 1.
int CConvert::OnConvertMinnow_obsolete(const char* path) {
  SaveFolderToIniFile(path, 1);
  CConvert81DlgParams params;
  params.InputPath = path ? path : "";
  params.OutputPath = ConstructOutputPathFromInputPath(path, ".cnv", "").GetString();
  params.XmlconPath = ConstructOutputPathFromInputPath(path, ".xmlcon", "").GetString();
  params.HexPath = ConstructOutputPathFromInputPath(path, ".hex", "").GetString();
  if (CConvert81dlg::DisplayDialog(params) != IDOK) return 1;
  auto* converter = new CConvert81(params);
  // Both paths are taken from params and not from path, since the user may have picked other files
  // in the dialog.
  converter->SetInputPath(params.InputPath.c_str());
  converter->SetOutputPath(params.OutputPath.c_str());
  if (!converter->StartThread()) {
    // Fetched before the delete, because the destructor may make system calls that replace the
    // thread's last error.
    const DWORD error = GetLastError();
    delete converter;
    CDiagnostics::LogError("CreateThread failed in Convert.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // The converter deletes itself when its thread ends.
  return 1;
}

// The dialog works on its own copy of params, which is copied back only on IDOK. After a cancel
// the caller's values are unchanged, whatever was clicked.
int CConvert81dlg::DisplayDialog(CConvert81DlgParams& params) {
  CBuildDlg builder(1024, 512);
  BuildDialogResource(builder);
  CConvert81dlg dialog(builder, params, AfxGetMainWnd());
  const int result = static_cast<int>(dialog.DoModal());
  if (result == IDOK) params = dialog.Params();
  return result;
}

// Works in two passes: the SetControl calls give each control its style, text and size, then the
// positioning calls place them from top to bottom. A control is placed relative to one that
// already has its place, so moving a line up in the second pass can make it refer to a position
// not yet set.
void CConvert81dlg::BuildDialogResource(CBuildDlg& b) {
  b.SetDlg(kDialogStyle, "Convert Data for TWL81");
  b.SetMargins(8, 6);
  const int W = 300;
  // The 16 units added to the text width make room for the box itself; the radio buttons below use
  // the same allowance.
  const auto check = [&b](UINT id, const char* text) {
    b.SetControl(id, WC_BUTTON, kCheckBoxStyle, text, b.FindExtent(text) + 16, 12);
  };
  const auto label = [&b](UINT id, const char* text) {
    b.SetControl(id, WC_STATIC, kLabelStyle, text, b.FindExtent(text), 10);
  };
  // A button is at least 42 units wide, the width of OK, Cancel and Help, and grows with its text:
  // an extent of 50 gives 62.
  const auto button = [&b](UINT id, const char* text) {
    b.SetControl(id, WC_BUTTON, kPushButtonStyle, text, std::max(42, b.FindExtent(text) + 12), 14);
  };
  b.SetControl(IDC_INPUT_GROUP, WC_BUTTON, kGroupBoxStyle, "Input file (.xml)", W, 29);
  button(IDC_BROWSE_XML, "Browse...");
  // The 57 is the button's left edge at 10, its minimum width of 42 and the gap of 5. The edit
  // then starts at 57 and ends at 300, which is 5 short of the group's right edge at 305.
  b.SetControl(IDC_XML_PATH, WC_EDIT, kReadOnlyEditStyle, "", W - 57, 14);
  b.SetControl(IDC_DIRECTORY_GROUP, WC_BUTTON, kGroupBoxStyle, "Output directory default", W, 27);
  b.SetControl(IDC_INPUT_DIRECTORY, WC_BUTTON, kFirstRadioStyle, "Input directory",
               b.FindExtent("Input directory") + 16, 12);
  b.SetControl(IDC_LAST_OUTPUT_DIRECTORY, WC_BUTTON, kRadioStyle, "Last output directory",
               b.FindExtent("Last output directory") + 16, 12);
  b.SetControl(IDC_CNV_GROUP, WC_BUTTON, kGroupBoxStyle, "Output file (.cnv)", W, 29);
  button(IDC_BROWSE_CNV, "Browse...");
  b.SetControl(IDC_CNV_PATH, WC_EDIT, kReadOnlyEditStyle, "", W - 57, 14);
  b.SetControl(IDC_PRESSURE_GROUP, WC_BUTTON, kGroupBoxStyle, "Deployment presssure", W, 62);
  label(IDC_PRESSURE_NOTE, "Ignored if instrument has pressure sensor.");
  check(IDC_INSERT_PRESSURE, "Insert deployment pressure");
  label(IDC_PRESSURE_LABEL, "Deployment pressure (decibars)");
  b.SetControl(IDC_PRESSURE, WC_EDIT, kEditStyle, "", b.FindExtent("1000.000") + 8, 14);
  button(IDC_GET_REFERENCE_PRESSURE, "Get reference pressure");
  b.SetControl(IDC_VARIABLES_GROUP, WC_BUTTON, kGroupBoxStyle, "Optional output variables", W, 46);
  check(IDC_DEPTH, "Depth");
  check(IDC_SALINITY, "Salinity");
  check(IDC_SOUND_VELOCITY, "Sound velocity");
  check(IDC_DENSITY, "Density");
  check(IDC_DATE_TIME, "Date and time");
  b.SetControl(IDC_TIME_GROUP, WC_BUTTON, kGroupBoxStyle, "Time format", W, 62);
  b.SetControl(IDC_TIME_SECONDS, WC_BUTTON, kFirstRadioStyle, "Seconds since January 1, 2000",
               b.FindExtent("Seconds since January 1, 2000") + 16, 12);
  b.SetControl(IDC_TIME_JULIAN, WC_BUTTON, kRadioStyle, "Julian days", b.FindExtent("Julian days") + 16, 12);
  check(IDC_RESET_JULIAN_DAYS, "Reset Julian day to 1 on January 1");
  label(IDC_LATITUDE_LABEL, "Latitude for depth calculation");
  b.SetControl(IDC_LATITUDE, WC_EDIT, kEditStyle, "", b.FindExtent("1000.000") + 8, 14);
  button(IDC_GET_LATITUDE, "Get latitude from data file");
  b.SetControl(IDOK, WC_BUTTON, kDefaultButtonStyle, "OK", 42, 14);
  b.SetControl(IDCANCEL, WC_BUTTON, kPushButtonStyle, "Cancel", 42, 14);
  b.SetControl(IDC_HELP_BUTTON, WC_BUTTON, kPushButtonStyle, "Help", 42, 14);

  b.SetX(5, IDC_INPUT_GROUP);
  b.SetY(5, IDC_INPUT_GROUP);
  b.SetX(10, IDC_BROWSE_XML);
  b.SetY(15, IDC_BROWSE_XML);
  b.PosRight(IDC_XML_PATH, IDC_BROWSE_XML, 5, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_DIRECTORY_GROUP, IDC_INPUT_GROUP, 5, CBuildDlg::kAlignLeft);
  // Measured from the group above, not from the one the button sits in. The directory group starts
  // 5 below the input group and this button 16 below it, so it lies 11 under the top of its own
  // frame. The other groups place their first control the same way; a change to one offset needs
  // the same change to the other.
  b.PosBelow(IDC_INPUT_DIRECTORY, IDC_INPUT_GROUP, 16, CBuildDlg::kAlignLeft);
  // Replaces the left edge just taken over from the group (5) with the indent used inside the
  // frames; the same pair of calls recurs for the first control of the later groups.
  b.SetX(10, IDC_INPUT_DIRECTORY);
  b.PosRight(IDC_LAST_OUTPUT_DIRECTORY, IDC_INPUT_DIRECTORY, 20, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_CNV_GROUP, IDC_DIRECTORY_GROUP, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_BROWSE_CNV, IDC_DIRECTORY_GROUP, 15, CBuildDlg::kAlignLeft);
  b.SetX(10, IDC_BROWSE_CNV);
  b.PosRight(IDC_CNV_PATH, IDC_BROWSE_CNV, 5, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_PRESSURE_GROUP, IDC_CNV_GROUP, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_PRESSURE_NOTE, IDC_CNV_GROUP, 16, CBuildDlg::kAlignLeft);
  b.SetX(10, IDC_PRESSURE_NOTE);
  b.PosBelow(IDC_INSERT_PRESSURE, IDC_PRESSURE_NOTE, 4, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_PRESSURE_LABEL, IDC_INSERT_PRESSURE, 7, CBuildDlg::kAlignLeft);
  b.PosRight(IDC_PRESSURE, IDC_PRESSURE_LABEL, 5, CBuildDlg::kAlignMiddle);
  b.PosRight(IDC_GET_REFERENCE_PRESSURE, IDC_PRESSURE, 8, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_VARIABLES_GROUP, IDC_PRESSURE_GROUP, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_DEPTH, IDC_PRESSURE_GROUP, 16, CBuildDlg::kAlignLeft);
  b.SetX(10, IDC_DEPTH);
  b.PosBelow(IDC_SALINITY, IDC_DEPTH, 4, CBuildDlg::kAlignLeft);
  b.PosRight(IDC_SOUND_VELOCITY, IDC_DEPTH, 60, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_DENSITY, IDC_SOUND_VELOCITY, 4, CBuildDlg::kAlignLeft);
  b.PosRight(IDC_DATE_TIME, IDC_SOUND_VELOCITY, 40, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_TIME_GROUP, IDC_VARIABLES_GROUP, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_TIME_SECONDS, IDC_VARIABLES_GROUP, 16, CBuildDlg::kAlignLeft);
  b.SetX(10, IDC_TIME_SECONDS);
  b.PosRight(IDC_TIME_JULIAN, IDC_TIME_SECONDS, 20, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_RESET_JULIAN_DAYS, IDC_TIME_SECONDS, 4, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_LATITUDE_LABEL, IDC_RESET_JULIAN_DAYS, 8, CBuildDlg::kAlignLeft);
  b.PosRight(IDC_LATITUDE, IDC_LATITUDE_LABEL, 5, CBuildDlg::kAlignMiddle);
  b.PosRight(IDC_GET_LATITUDE, IDC_LATITUDE, 8, CBuildDlg::kAlignTop);
  // Cancel is centred under the last group, and OK and Help are hung on its two sides, so the
  // three move together.
  b.PosBelow(IDCANCEL, IDC_TIME_GROUP, 8, CBuildDlg::kAlignCenter);
  b.PosLeft(IDOK, IDCANCEL, 40, CBuildDlg::kAlignTop);
  b.PosRight(IDC_HELP_BUTTON, IDCANCEL, 40, CBuildDlg::kAlignTop);
}

// Takes a copy of params, so nothing done in the dialog reaches the caller directly. The template
// has to be set before DoModal is called.
CConvert81dlg::CConvert81dlg(CBuildDlg& builder, const CConvert81DlgParams& params, CWnd* parent)
    : m_params(params) {
  m_pParentWnd = parent;
  SetTemplate(builder);
}

// An id without a control is passed over.
void CConvert81dlg::Show(int id, bool visible) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

// Gives exactly 1 or 0, so the result can be stored as a flag or, for the Julian button, as the
// time unit.
int CConvert81dlg::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }

// Loads the stored choices, sets the controls from them and then runs the click handlers once to
// bring the dependent controls into line. The handlers read the controls back into the members, so
// each check box and radio button must be set before its handler is called.
BOOL CConvert81dlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  const char* ini = GetIniFullPath();
  // The three Make settings have no control here. They go straight into m_params, and each counts
  // as on when its key is missing.
  m_params.MakeCnv = static_cast<int>(GetPrivateProfileInt(kMakeFileSection, "Make_CNV_file", 1, ini));
  m_params.MakeHex = static_cast<int>(GetPrivateProfileInt(kMakeFileSection, "Make_HEX_file", 1, ini));
  m_params.MakeXmlcon = static_cast<int>(GetPrivateProfileInt(kMakeFileSection, "Make_XMLCON_file", 1, ini));
  ReadFlag(KEY_OUTPUT_DENSITY, m_bOutputDensity);
  ReadFlag(KEY_OUTPUT_SALINITY, m_bOutputSalinity);
  ReadFlag(KEY_OUTPUT_SOUND_VELOCITY, m_bOutputSoundVelocity);
  ReadFlag(KEY_OUTPUT_TIME, m_bOutputDateTime);
  ReadFlag(KEY_OUTPUT_DEPTH, m_bOutputDepth);
  ReadFlag(KEY_INSERT_DEPLOYMENT_PRESSURE, m_bInsertDeploymentPressure);
  ReadNumber(KEY_DEPLOYMENT_PRESSURE, m_dDeploymentPressure);
  ReadNumber(KEY_LATITUDE, m_dLatitude);
  ReadFlag(KEY_TIME_UNIT, m_nTimeUnit);
  ReadFlag(KEY_RESET_JULIAN_DAYS, m_bResetJulianDays);
  // CheckRadioButton clears every id from the first to the last one given, so the two ids must
  // enclose this pair alone. A stored unit other than 1 selects seconds, and ApplyTimeFormatRule
  // then sets m_nTimeUnit to 0.
  CheckRadioButton(IDC_TIME_SECONDS, IDC_TIME_JULIAN, m_nTimeUnit == 1 ? IDC_TIME_JULIAN : IDC_TIME_SECONDS);
  CheckRadioButton(IDC_INPUT_DIRECTORY, IDC_LAST_OUTPUT_DIRECTORY,
                   CConvert::GetOutputDirectoryOption() ? IDC_LAST_OUTPUT_DIRECTORY : IDC_INPUT_DIRECTORY);
  SetDlgItemText(IDC_CNV_PATH, m_params.OutputPath.c_str());
  SetDlgItemText(IDC_XML_PATH, m_params.InputPath.c_str());
  // Must come before OnCheckOutputDepth and EnableOptionalOutputVariables, which read
  // LatitudeFound, PressureSensorInstalled and ReferencePressureFound.
  CParse81ConfigurationData::Parse(m_params);
  CheckDlgButton(IDC_DEPTH, m_bOutputDepth);
  CheckDlgButton(IDC_SALINITY, m_bOutputSalinity);
  CheckDlgButton(IDC_SOUND_VELOCITY, m_bOutputSoundVelocity);
  CheckDlgButton(IDC_DENSITY, m_bOutputDensity);
  CheckDlgButton(IDC_DATE_TIME, m_bOutputDateTime);
  SetDlgItemText(IDC_PRESSURE, Format("%lf", m_dDeploymentPressure).c_str());
  // Setting the text raises EN_CHANGE, and OnCommand then reads the number back from it. A stored
  // 47.123456 is shown as 47.12346, and that is what m_dLatitude holds from here on.
  SetDlgItemText(IDC_LATITUDE, Format("%2.5lf", m_dLatitude).c_str());
  OnCheckOutputDateTime();
  OnCheckOutputDepth();
  EnableOptionalOutputVariables();
  return TRUE;
}

// Fits the controls to what the current upload contains; called at the start and again after
// another upload is chosen. With a pressure sensor the box is cleared and disabled, but
// m_bInsertDeploymentPressure keeps its value, so the user's choice returns when an upload without
// a sensor is picked next.
void CConvert81dlg::EnableOptionalOutputVariables() {
  if (m_params.PressureSensorInstalled) {
    CheckDlgButton(IDC_INSERT_PRESSURE, BST_UNCHECKED);
    if (CWnd* box = GetDlgItem(IDC_INSERT_PRESSURE)) box->EnableWindow(FALSE);
    Show(IDC_PRESSURE_LABEL, false);
    Show(IDC_PRESSURE, false);
    Show(IDC_GET_REFERENCE_PRESSURE, false);
  } else {
    if (CWnd* box = GetDlgItem(IDC_INSERT_PRESSURE)) box->EnableWindow(TRUE);
    CheckDlgButton(IDC_INSERT_PRESSURE, m_bInsertDeploymentPressure);
    Show(IDC_PRESSURE_LABEL, m_bInsertDeploymentPressure);
    Show(IDC_PRESSURE, m_bInsertDeploymentPressure);
    Show(IDC_GET_REFERENCE_PRESSURE, m_bInsertDeploymentPressure && m_params.ReferencePressureFound);
  }
  // Offered only if the upload holds a latitude and the depth column, whose latitude field it
  // fills, is wanted.
  Show(IDC_GET_LATITUDE, m_params.LatitudeFound && m_bOutputDepth);
}

// The reset option applies only to Julian days in a date and time column; otherwise its box is
// cleared and disabled. CheckDlgButton sends no BN_CLICKED, so clearing the box here does not
// touch m_bResetJulianDays, which only a click by the user changes.
void CConvert81dlg::ApplyTimeFormatRule() {
  m_nTimeUnit = Checked(IDC_TIME_JULIAN);
  const bool julian = m_nTimeUnit == 1 && m_bOutputDateTime;
  if (CWnd* box = GetDlgItem(IDC_RESET_JULIAN_DAYS)) box->EnableWindow(julian);
  // The stored choice comes back with Julian days.
  CheckDlgButton(IDC_RESET_JULIAN_DAYS, julian && m_bResetJulianDays ? BST_CHECKED : BST_UNCHECKED);
}

void CConvert81dlg::OnRadioButton_TimeFormatGroup() { ApplyTimeFormatRule(); }

// Without a date and time column the unit buttons are disabled but keep their selection. The time
// format rule runs last because it needs the new m_bOutputDateTime.
void CConvert81dlg::OnCheckOutputDateTime() {
  m_bOutputDateTime = Checked(IDC_DATE_TIME);
  for (int id : {IDC_TIME_SECONDS, IDC_TIME_JULIAN})
    if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(m_bOutputDateTime);
  ApplyTimeFormatRule();
}

// Hiding the latitude field does not clear it; m_dLatitude stays and OnOK still passes it on.
void CConvert81dlg::OnCheckOutputDepth() {
  m_bOutputDepth = Checked(IDC_DEPTH);
  Show(IDC_LATITUDE_LABEL, m_bOutputDepth);
  Show(IDC_LATITUDE, m_bOutputDepth);
  Show(IDC_GET_LATITUDE, m_bOutputDepth && m_params.LatitudeFound);
}

void CConvert81dlg::OnCheckInsertDeploymnetPressure() {
  m_bInsertDeploymentPressure = Checked(IDC_INSERT_PRESSURE);
  Show(IDC_PRESSURE_LABEL, m_bInsertDeploymentPressure);
  Show(IDC_PRESSURE, m_bInsertDeploymentPressure);
  Show(IDC_GET_REFERENCE_PRESSURE, m_bInsertDeploymentPressure);
}

// Keeps the members in step with the controls. Text changes of the two number fields are taken
// first, then button clicks; whatever else arrives, including OK and Cancel, goes to the base
// class.
BOOL CConvert81dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == EN_CHANGE && (id == IDC_PRESSURE || id == IDC_LATITUDE)) {
    CString text;
    GetDlgItemText(id, text);
    // atof stops at the first character that does not fit: "12abc" gives 12, and an empty field
    // gives 0.
    if (id == IDC_LATITUDE) m_dLatitude = std::atof(text.GetString());
    if (id == IDC_PRESSURE && m_bInsertDeploymentPressure) m_dDeploymentPressure = std::atof(text.GetString());
    return TRUE;
  }
  if (HIWORD(wParam) != BN_CLICKED) return CDynDlg::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_BROWSE_XML: OnButtonSelectPathXML(); return TRUE;
    case IDC_BROWSE_CNV: OnButtonSelectPathCNV(); return TRUE;
    case IDC_HELP_BUTTON:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpContext);
      return TRUE;
    case IDC_INSERT_PRESSURE: OnCheckInsertDeploymnetPressure(); return TRUE;
    case IDC_TIME_SECONDS:
    case IDC_TIME_JULIAN: OnRadioButton_TimeFormatGroup(); return TRUE;
    case IDC_RESET_JULIAN_DAYS: m_bResetJulianDays = Checked(IDC_RESET_JULIAN_DAYS); return TRUE;
    case IDC_INPUT_DIRECTORY:
    // Handed to CConvert on the click itself, so leaving the dialog with Cancel does not take it
    // back.
    case IDC_LAST_OUTPUT_DIRECTORY: CConvert::SetOutputDirectoryOption(Checked(IDC_LAST_OUTPUT_DIRECTORY)); return TRUE;
    case IDC_DEPTH: OnCheckOutputDepth(); return TRUE;
    case IDC_SALINITY: m_bOutputSalinity = Checked(IDC_SALINITY); return TRUE;
    case IDC_SOUND_VELOCITY: m_bOutputSoundVelocity = Checked(IDC_SOUND_VELOCITY); return TRUE;
    case IDC_DENSITY: m_bOutputDensity = Checked(IDC_DENSITY); return TRUE;
    case IDC_DATE_TIME: OnCheckOutputDateTime(); return TRUE;
    case IDC_GET_LATITUDE:
      // The member is set along with the text, here and for the reference pressure below, so that
      // the field and the value used by OnOK agree.
      m_dLatitude = m_params.Latitude;
      SetDlgItemText(IDC_LATITUDE, Format("%2.5lf", m_dLatitude).c_str());
      return TRUE;
    case IDC_GET_REFERENCE_PRESSURE:
      m_dDeploymentPressure = m_params.ReferencePressure;
      SetDlgItemText(IDC_PRESSURE, Format("%lf", m_dDeploymentPressure).c_str());
      return TRUE;
    default: return CDynDlg::OnCommand(wParam, lParam);
  }
}

// Lets the user pick another upload. It is accepted only if PreProcessDataFile finds the Minnow
// family and its configuration can be parsed; otherwise m_params and the paths shown stay as they
// were.
void CConvert81dlg::OnButtonSelectPathXML() {
  std::string folder, name;
  // An input path without a folder part gives no place to start, so the dialog opens in the user's
  // profile folder with no file name filled in.
  if (m_params.InputPath.empty() || LastPathSeparator(m_params.InputPath) == std::string::npos) {
    folder = tw::os::EnvironmentVariable("USERPROFILE").value_or(std::string());
  } else {
    ExtractDirectory(m_params.InputPath, folder, 1);
    ExtractFileName(m_params.InputPath, name, 1);
  }
  CFileDialog dialog(TRUE, ".xml", name.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                     "XML files (*.xml)|*.xml||", this);
  // The structure keeps only the pointer, so folder has to stay alive and unchanged until DoModal
  // returns.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  const INT_PTR chosen = dialog.DoModal();
  // Zero means the dialog could not be shown; a cancel by the user returns IDCANCEL and leaves
  // quietly on the next line.
  if (chosen == 0) OutputDebugString("CConvert81dlg::OnButtonSelectPathXML() - Failed to present the dialog.\n");
  if (chosen != IDOK) return;
  const std::string path = dialog.GetPathName().GetString();
  CString deviceType;
  const int family = CConvert::PreProcessDataFile(path.c_str(), deviceType);
  if (family == CONVERT_MINNOW) {
    // Parsing goes into a copy so that a failure halfway cannot leave m_params with values from
    // two uploads. Starting from m_params keeps the settings that do not depend on the upload,
    // such as MakeCnv.
    CConvert81DlgParams copy = m_params;
    copy.InputPath = path;
    if (!CParse81ConfigurationData::Parse(copy)) return;
    m_params = copy;
    SetDlgItemText(IDC_XML_PATH, path.c_str());
    CConvert::SaveFolderToIniFile(path.c_str(), 1);
    // All three output paths are built anew from the new input, which also replaces a .cnv path
    // picked earlier with Browse.
    m_params.OutputPath = CConvert::ConstructOutputPathFromInputPath(path.c_str(), ".cnv", "").GetString();
    m_params.HexPath = CConvert::ConstructOutputPathFromInputPath(path.c_str(), ".hex", "").GetString();
    m_params.XmlconPath = CConvert::ConstructOutputPathFromInputPath(path.c_str(), ".xmlcon", "").GetString();
    SetDlgItemText(IDC_CNV_PATH, m_params.OutputPath.c_str());
    // The new upload may differ in its pressure sensor, reference pressure or latitude.
    EnableOptionalOutputVariables();
    return;
  }
  std::string text;
  if (family == CONVERT_FILE_ERROR) {
    CDiagnostics::LogError(Format("CConvert81dlg::OnButtonSelectPathXML() cannot open file '%s' for reading.",
                                  path.c_str())
                               .c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    text = "The file you selected cannot be read. See error log for details.";
  } else {
    text = FamilyNoticeText(family, path, deviceType);
  }
  PortalkMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

// Picks the .cnv path and makes the other two outputs follow it: choosing cast7.cnv also sets
// cast7.xmlcon and cast7.hex in the same folder.
void CConvert81dlg::OnButtonSelectPathCNV() {
  std::string name;
  ExtractFileName(m_params.OutputPath, name, 1);
  CFileDialog dialog(FALSE, ".cnv", name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                     "CNV files (*.cnv)|*.cnv||", this);
  const CString folder = CConvert::GetDefaultOutputFolder(m_params.OutputPath.c_str());
  dialog.m_ofn.lpstrInitialDir = folder.GetString();
  if (dialog.DoModal() != IDOK) return;
  m_params.OutputPath = dialog.GetPathName().GetString();
  SetDlgItemText(IDC_CNV_PATH, m_params.OutputPath.c_str());
  // The second argument tells the two remembered folders apart: 0 for the output, 1 for the input
  // as in OnButtonSelectPathXML.
  CConvert::SaveFolderToIniFile(m_params.OutputPath.c_str(), 0);
  const std::string base = RemoveExtension(m_params.OutputPath);
  m_params.XmlconPath = base + ".xmlcon";
  m_params.HexPath = base + ".hex";
}

// Moves the choices into m_params, stores them for the next run and closes the dialog.
// DisplayDialog hands m_params to the caller only because EndDialog is given IDOK.
void CConvert81dlg::OnOK() {
  m_params.Latitude = m_dLatitude;
  m_params.DebugDump();
  // The path may have been built from the input's name, in which case no file dialog has asked
  // about it. Any answer but Yes returns before EndDialog, so the dialog stays open and nothing
  // has been written to the ini file.
  if (tw::os::FileExists(m_params.OutputPath) &&
      PortalkMessageBox(Format("OK to overwrite '%s'?", m_params.OutputPath.c_str()).c_str(),
                        MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return;
  if (m_params.PressureSensorInstalled) {
    // A measured pressure takes precedence. The stored setting is not rewritten here, so the
    // choice made for instruments without a sensor survives.
    m_params.InsertDeploymentPressure = 0;
  } else {
    m_params.InsertDeploymentPressure = Checked(IDC_INSERT_PRESSURE);
    WriteFlag(KEY_INSERT_DEPLOYMENT_PRESSURE, m_params.InsertDeploymentPressure);
    if (m_params.InsertDeploymentPressure) {
      CString text;
      GetDlgItemText(IDC_PRESSURE, text);
      // Read from the field itself, because OnCommand passes over changes to it while the insert
      // box is not ticked.
      m_params.DeploymentPressure = std::atof(text.GetString());
      WriteStringToIniFile(KEY_DEPLOYMENT_PRESSURE, Format("%lf", m_params.DeploymentPressure).c_str());
    }
  }
  m_params.OutputDensity = m_bOutputDensity;
  WriteFlag(KEY_OUTPUT_DENSITY, m_bOutputDensity);
  // m_params received the latitude above in any case; only the stored value depends on these two
  // choices.
  if (m_bOutputDensity || m_bOutputDepth) WriteStringToIniFile(KEY_LATITUDE, Format("%lf", m_dLatitude).c_str());
  m_params.OutputDepth = m_bOutputDepth;
  WriteFlag(KEY_OUTPUT_DEPTH, m_bOutputDepth);
  m_params.OutputSalinity = m_bOutputSalinity;
  WriteFlag(KEY_OUTPUT_SALINITY, m_bOutputSalinity);
  m_params.OutputSoundVelocity = m_bOutputSoundVelocity;
  WriteFlag(KEY_OUTPUT_SOUND_VELOCITY, m_bOutputSoundVelocity);
  m_params.OutputDateTime = m_bOutputDateTime;
  WriteFlag(KEY_OUTPUT_TIME, m_bOutputDateTime);
  // The unit is passed on and stored only with a date and time column, and the reset flag only
  // with Julian days. Otherwise the stored settings keep their earlier values.
  if (m_bOutputDateTime) {
    m_params.TimeUnit = m_nTimeUnit;
    WriteStringToIniFile(KEY_TIME_UNIT, std::to_string(m_nTimeUnit).c_str());
    if (m_nTimeUnit == 1) {
      m_params.ResetJulianDays = m_bResetJulianDays;
      WriteFlag(KEY_RESET_JULIAN_DAYS, m_bResetJulianDays);
    }
  }
  EndDialog(IDOK);
}

}  // namespace TWTerminal
