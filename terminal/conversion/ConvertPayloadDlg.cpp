/*
 * Runs the dialog that gathers the paths and oxygen options for one payload conversion, and the
 * parameter object that carries them. DisplayDialog lets the user edit a copy of the caller's
 * parameters and writes it back only on OK. Choosing an input file drives the rest: its device
 * type is checked, the oxygen controls are shown or hidden, and both output paths are derived
 * again from the new input. Each handler stores its change in the parameters first and then
 * refreshes the controls from them, so the parameters, not the edit boxes, hold the result. OnOK
 * asks about existing files before it lets the dialog close.
 */
#include "terminal/conversion/ConvertPayloadDlg.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "platform/config/ConfigDlg.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/mfc/App.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Paths.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/ConvertDialogLayout.h"
#include "terminal/conversion/ConvertPayloadCTD.h"
#include "terminal/link/Application.h"
#include "terminal/link/QueryOverwriteMultipleFilesDialog.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
constexpr int kEditWidth = 260;

// Clearing the whole buffer and copying at most kPathSize - 1 characters keeps the text
// terminated: a path of 300 characters is cut to its first 259. A null path gives an empty text.
// Because the buffer is cleared first, `path` must not point into it.
void CopyPath(char* buffer, const char* path) {
  std::memset(buffer, 0, CConvertPayloadDlgParams::kPathSize);
  std::strncpy(buffer, path ? path : "", CConvertPayloadDlgParams::kPathSize - 1);
}

// Measures with a null buffer first, then prints into a string of exactly that size; the extra
// byte in the second call is the string's own terminator. A format with a single %s ignores `b`.
// `format` has to be one of the literals here, never a path, since a '%' in it would be
// interpreted.
std::string Printf(const char* format, const std::string& a, const std::string& b = std::string()) {
  const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str());
  return text;
}

}  // namespace

CConvertPayloadDlgParams::CConvertPayloadDlgParams() = default;
CConvertPayloadDlgParams::~CConvertPayloadDlgParams() = default;

// The sensor sits in a unique_ptr, so it needs a deep copy, which SetOverrideOxygenSensor makes.
// Each parameter object therefore owns its own sensor, and the dialog's working copy can change
// without touching the caller's.
CConvertPayloadDlgParams::CConvertPayloadDlgParams(const CConvertPayloadDlgParams& other)
    : m_bOxygenSensorPresent(other.m_bOxygenSensorPresent),
      m_bApplyHysteresisCorrection(other.m_bApplyHysteresisCorrection) {
  std::memcpy(m_szInputPath, other.m_szInputPath, kPathSize);
  std::memcpy(m_szOutputPath, other.m_szOutputPath, kPathSize);
  std::memcpy(m_szConfigurationPath, other.m_szConfigurationPath, kPathSize);
  SetOverrideOxygenSensor(other.m_pOverrideOxygenSensor.get());
}

CConvertPayloadDlgParams& CConvertPayloadDlgParams::operator=(const CConvertPayloadDlgParams& other) {
  // Contents are compared, not addresses, so assigning an equal object also leaves the present
  // sensor copy in place.
  if (*this == other) return *this;
  std::memcpy(m_szInputPath, other.m_szInputPath, kPathSize);
  std::memcpy(m_szOutputPath, other.m_szOutputPath, kPathSize);
  std::memcpy(m_szConfigurationPath, other.m_szConfigurationPath, kPathSize);
  m_bOxygenSensorPresent = other.m_bOxygenSensorPresent;
  m_bApplyHysteresisCorrection = other.m_bApplyHysteresisCorrection;
  SetOverrideOxygenSensor(other.m_pOverrideOxygenSensor.get());
  return *this;
}

// Paths are compared with their case, unlike in ChangeInput, so two spellings of one file count as
// different parameters here.
bool CConvertPayloadDlgParams::operator==(const CConvertPayloadDlgParams& other) const {
  if (std::strcmp(m_szInputPath, other.m_szInputPath) != 0 || std::strcmp(m_szOutputPath, other.m_szOutputPath) != 0 ||
      std::strcmp(m_szConfigurationPath, other.m_szConfigurationPath) != 0)
    return false;
  if (m_bOxygenSensorPresent != other.m_bOxygenSensorPresent ||
      m_bApplyHysteresisCorrection != other.m_bApplyHysteresisCorrection)
    return false;
  // Two absent sensors are equal and one absent sensor is a difference; only when both exist are
  // their contents compared, so SensorObjectsEqual is not handed a null.
  if (!m_pOverrideOxygenSensor || !other.m_pOverrideOxygenSensor)
    return !m_pOverrideOxygenSensor && !other.m_pOverrideOxygenSensor;
  return SensorObjectsEqual(m_pOverrideOxygenSensor.get(), other.m_pOverrideOxygenSensor.get()) != 0;
}

void CConvertPayloadDlgParams::SetInputPath(const char* path) { CopyPath(m_szInputPath, path); }
void CConvertPayloadDlgParams::SetOutputPath(const char* path) { CopyPath(m_szOutputPath, path); }
void CConvertPayloadDlgParams::SetConfigurationPath(const char* path) { CopyPath(m_szConfigurationPath, path); }

void CConvertPayloadDlgParams::SetOverrideOxygenSensor(const COxTWL_F_Sensor* sensor) {
  if (!sensor) {
    m_pOverrideOxygenSensor.reset();
    return;
  }
  // The copy is complete before the old sensor is released, so passing in the sensor this object
  // already holds works too.
  auto copy = std::make_unique<COxTWL_F_Sensor>();
  CopySensorObject(copy.get(), sensor);
  m_pOverrideOxygenSensor = std::move(copy);
}

// Builds the layout from top to bottom. Each control is placed relative to one that was set before
// it, so moving a block means checking which identifier it is anchored to.
CBuildDlg CConvertPayloadDlg::Template() {
  CBuildDlg b(1024, 512);
  b.SetDlg(kDialogStyle, "Convert Data for TWL Glider Payload CTD");
  b.SetMargins(8, 6);
  AddBrowsePathGroup(b, kInputBox, kInputBrowse, kInputEdit, "Input file (.xml)", 0, kEditWidth);
  AddRadioPairGroup(b, kDefaultBox, kInputFolderRadio, "Input directory", kLastOutputRadio, "Last output directory",
                    "Output directory default", kInputBox);
  AddBrowsePathGroup(b, kOutputBox, kOutputBrowse, kOutputEdit, "Output file (.cnv)", kDefaultBox, kEditWidth);
  AddBrowsePathGroup(b, kConfigurationBox, kConfigurationBrowse, kConfigurationEdit,
                     "Output instrument configuration (.xmlcon) file for Derive", kOutputBox, kEditWidth);

  // The width is that of the caption plus 16 for the check square beside it.
  b.SetControl(kHysteresisCheck, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Apply hysteresis correction",
               b.FindExtent("Apply hysteresis correction") + 16, 10);
  b.PosBelow(kHysteresisCheck, kConfigurationBox, 20, CBuildDlg::kAlignKeep);
  b.SetX(16, kHysteresisCheck);
  b.SetControl(kCoefficients, WC_BUTTON, kPush, "Coefficients", 60, 14);
  b.PosRight(kCoefficients, kHysteresisCheck, 12, CBuildDlg::kAlignMiddle);
  // The group box starts without a size; DrawBox sets it around the check box and the button, so
  // both must already be in place.
  b.SetControl(kOxygenBox, WC_BUTTON, kGroup, "Oxygen", 0, 0);
  b.DrawBox(kOxygenBox, kHysteresisCheck, kCoefficients, 8, 6, 12);

  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelow(IDOK, kOxygenBox, 10, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, kPush, "Cancel", 50, 14);
  b.PosRight(IDCANCEL, IDOK, 6, CBuildDlg::kAlignTop);
  b.SetControl(kHelp, WC_BUTTON, kPush, "Help", 50, 14);
  b.PosRight(kHelp, IDCANCEL, 6, CBuildDlg::kAlignTop);
  return b;
}

// The dialog keeps a reference to `copy`, which therefore has to outlive it. Any result other than
// IDOK drops the copy and leaves `params` as it was.
INT_PTR CConvertPayloadDlg::DisplayDialog(CConvertPayloadDlgParams& params) {
  CBuildDlg builder = Template();
  CConvertPayloadDlgParams copy(params);
  CConvertPayloadDlg dialog(builder, copy);
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) params = copy;
  return result;
}

CConvertPayloadDlg::CConvertPayloadDlg(CBuildDlg& builder, CConvertPayloadDlgParams& params)
    : CDynDlg(builder, nullptr), m_params(params), m_bOxygenSensorPresent(params.m_bOxygenSensorPresent) {}

BOOL CConvertPayloadDlg::OnInitDialog() {
  // The base call comes first because the lines below need the child controls to exist.
  CDynDlg::OnInitDialog();
  CheckRadioButton(kInputFolderRadio, kLastOutputRadio,
                   CConvert::GetOutputDirectoryOption() == 0 ? kInputFolderRadio : kLastOutputRadio);
  SetDlgItemText(kInputEdit, m_params.GetInputPath());
  SetDlgItemText(kOutputEdit, m_params.GetOutputPath());
  SetDlgItemText(kConfigurationEdit, m_params.GetConfigurationPath());
  CheckDlgButton(kHysteresisCheck, m_params.m_bApplyHysteresisCorrection ? BST_CHECKED : BST_UNCHECKED);
  ShowOxygenControls();
  return TRUE;
}

// The box and the check box depend on the sensor alone, while the coefficients button also needs
// the correction switched on. Call this after either flag changes; it reads the flags and not the
// check box.
void CConvertPayloadDlg::ShowOxygenControls() {
  const int oxygen = m_bOxygenSensorPresent ? SW_SHOW : SW_HIDE;
  GetDlgItem(kOxygenBox)->ShowWindow(oxygen);
  GetDlgItem(kHysteresisCheck)->ShowWindow(oxygen);
  GetDlgItem(kCoefficients)
      ->ShowWindow(m_bOxygenSensorPresent && m_params.m_bApplyHysteresisCorrection ? SW_SHOW : SW_HIDE);
}

BOOL CConvertPayloadDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only clicks are handled here. Other notifications, such as those the edit boxes send while
  // SetDlgItemText fills them, go to the base, as do clicks on OK and Cancel through the default
  // case.
  if (HIWORD(wParam) != BN_CLICKED) return CDynDlg::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kInputBrowse:
      OnButtonSelectPathXML();
      return TRUE;
    case kOutputBrowse:
      OnButtonSelectPathCNV();
      return TRUE;
    case kConfigurationBrowse:
      OnButtonSelectPathXMLCON();
      return TRUE;
    case kInputFolderRadio:
    case kLastOutputRadio:
      OnRadioDefaultFolder();
      return TRUE;
    case kHysteresisCheck:
      OnCheckHysteresis();
      return TRUE;
    case kCoefficients:
      OnButtonCoefficients();
      return TRUE;
    case kHelp:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpContext, kHelpShowContext);
      return TRUE;
    default:
      return CDynDlg::OnCommand(wParam, lParam);
  }
}

// Replaces the input only when the chosen file is recognised as a payload upload. For every other
// type a message is shown and the paths, flags and coefficients stay as they were.
void CConvertPayloadDlg::OnButtonSelectPathXML() {
  const std::string current = m_params.GetInputPath();
  std::string folder;
  std::string name;
  // The file dialog opens where the current input lies: "C:\data\cast1.xml" gives the folder
  // "C:\data" and the name "cast1.xml". Without a folder in the path it opens in the user's
  // profile with no name filled in.
  const std::string::size_type separator = LastPathSeparator(current);
  if (current.empty() || separator == std::string::npos) {
    folder = tw::os::EnvironmentVariable("USERPROFILE").value_or(std::string());
  } else {
    folder = current.substr(0, separator);
    name = current.substr(separator + 1);
  }
  CFileDialog dialog(TRUE, ".xml", name.c_str(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                     "XML files (*.xml)|*.xml||", this);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName().GetString();
  CString deviceType;
  const int type = CConvert::PreProcessDataFile(path.c_str(), deviceType);
  std::string text;
  switch (type) {
    case CONVERT_PAYLOAD_FREQUENCY_OXYGEN:
    case CONVERT_PAYLOAD:
      // Both flags are set before ChangeInput, which calls ShowOxygenControls and so needs the new
      // value. The one in m_params travels back to the caller; the dialog's own decides what is
      // visible.
      m_bOxygenSensorPresent = type == CONVERT_PAYLOAD_FREQUENCY_OXYGEN ? 1 : 0;
      m_params.m_bOxygenSensorPresent = m_bOxygenSensorPresent;
      ChangeInput(path.c_str());
      return;
    case CONVERT_FILE_ERROR:
      TWUtility::CDiagnostics::LogError(
          Printf("CConvertPayloadDlg::OnButtonSelectPathXML() - cannot open '%s' for reading.", path).c_str(),
          GetLastError(), TWUtility::CDiagnostics::LOG_ERRORS);
      text = "The file you selected cannot be read. See error log for details.";
      break;
    case CONVERT_NO_DEVICE_TYPE:
      text = Printf("'%s' is not a data file for a Tarnwell instrument.", path);
      break;
    case CONVERT_UNKNOWN:
      text = Printf("'%s' contains a device type '%s' which is not supported.", path, deviceType.GetString());
      break;
    case CONVERT_OXBOW_PLUS:
      text = Printf("'%s' is a data file from a Oxbow Plus instrument.", path);
      break;
    case CONVERT_MINNOW:
      text = Printf("'%s' is a data file from a Minnow.", path);
      break;
    case CONVERT_TSUNAMETER:
      text = Printf("'%s' is a data file from an TWL 95 Tsunameter.", path);
      break;
    case CONVERT_TWL97:
      text = Printf("'%s' is a data file from a TWL 97.", path);
      break;
    case CONVERT_TWL72PLUS:
      text = Printf("'%s' is a data file from a TWL 72plus.", path);
      break;
    // Every type without a case of its own ends here, so a newly added device type needs its own
    // case to get the right text.
    default:
      text = Printf("'%s' is a data file from a TWL 83plus.", path);
      break;
  }
  PortalkMessageBox(text.c_str(), MB_ICONINFORMATION);
}

void CConvertPayloadDlg::ChangeInput(const char* path) {
  // Choosing the same file again, in any case of letters, keeps the output paths the user may have
  // edited and the coefficients entered for it.
  if (strcasecmp(path, m_params.GetInputPath()) == 0) return;
  // The override coefficients were entered for the previous file's sensor and must not be applied
  // to another upload.
  m_params.SetOverrideOxygenSensor(nullptr);
  CConvert::SaveFolderToIniFile(path, 1);
  ShowOxygenControls();
  m_params.SetInputPath(path);
  SetDlgItemText(kInputEdit, m_params.GetInputPath());
  const CString output = CConvert::ConstructOutputPathFromInputPath(path, ".cnv", "");
  m_params.SetOutputPath(output.GetString());
  // The configuration goes beside the .cnv under the same name: the last four characters, ".cnv",
  // are replaced, so "C:\out\cast1.cnv" gives "C:\out\cast1.xmlcon". The size test keeps the
  // subtraction from wrapping round on a text shorter than four.
  std::string configuration = m_params.GetOutputPath();
  configuration = configuration.substr(0, configuration.size() >= 4 ? configuration.size() - 4 : 0) + ".xmlcon";
  m_params.SetConfigurationPath(configuration.c_str());
  SetDlgItemText(kOutputEdit, m_params.GetOutputPath());
  SetDlgItemText(kConfigurationEdit, m_params.GetConfigurationPath());
}

void CConvertPayloadDlg::OnButtonSelectPathCNV() { SelectOutputPath(false); }
void CConvertPayloadDlg::OnButtonSelectPathXMLCON() { SelectOutputPath(true); }

// Serves both output buttons; `configuration` picks the path, the extension, the filter and the
// edit box. The two paths are independent here, so changing one does not rename the other.
void CConvertPayloadDlg::SelectOutputPath(bool configuration) {
  const std::string current = configuration ? m_params.GetConfigurationPath() : m_params.GetOutputPath();
  std::string name;
  ExtractFileName(current, name, 1);
  const std::string folder = CConvert::GetDefaultOutputFolder(current.c_str()).GetString();
  CFileDialog dialog(FALSE, configuration ? ".xmlcon" : ".cnv", name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                     configuration ? "Instrument configuration files (*.XMLCON)|*.xmlcon||" : "CNV files (*.cnv)|*.cnv||",
                     this);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (configuration) {
    m_params.SetConfigurationPath(path.GetString());
    // The text is read back from the parameters, so the box shows what was really stored,
    // including a cut at the buffer's size.
    SetDlgItemText(kConfigurationEdit, m_params.GetConfigurationPath());
  } else {
    m_params.SetOutputPath(path.GetString());
    SetDlgItemText(kOutputEdit, m_params.GetOutputPath());
  }
  // The 0 marks an output folder, where ChangeInput passes 1 for the input's.
  CConvert::SaveFolderToIniFile(path.GetString(), 0);
}

// The choice goes straight to CConvert and not into m_params, so Cancel does not undo it. Output
// paths already shown stay as they are; the rule counts when the next one is derived.
void CConvertPayloadDlg::OnRadioDefaultFolder() {
  CConvert::SetOutputDirectoryOption(IsDlgButtonChecked(kLastOutputRadio) == BST_CHECKED ? 1 : 0);
}

void CConvertPayloadDlg::OnCheckHysteresis() {
  // The flag is stored before the refresh, because ShowOxygenControls reads it to decide on the
  // coefficients button.
  m_params.m_bApplyHysteresisCorrection = IsDlgButtonChecked(kHysteresisCheck) == BST_CHECKED ? 1 : 0;
  ShowOxygenControls();
}

// The parsed sensor is owned here and freed on return. On OK, which is 1, SetOverrideOxygenSensor
// keeps its own copy; on Cancel an override from an earlier press stays in force.
void CConvertPayloadDlg::OnButtonCoefficients() {
  // Each press starts from the file's coefficients.
  std::unique_ptr<COxTWL_F_Sensor> sensor(CConvertPayloadCTD::ParseOxygenCoefficients(m_params.GetInputPath()));
  if (COxTWL_CalDlg::DisplayDialog(sensor.get()) == 1) m_params.SetOverrideOxygenSensor(sensor.get());
}

// Closes the dialog only once overwriting is settled. With neither file present, `answer` keeps
// its initial IDOK and no question is asked.
void CConvertPayloadDlg::OnOK() {
  const bool outputExists = IsFile(m_params.GetOutputPath()) != 0;
  const bool configurationExists = IsFile(m_params.GetConfigurationPath()) != 0;
  int answer = IDOK;
  if (outputExists && configurationExists) {
    CStringArray paths;
    paths.Add(m_params.GetOutputPath());
    paths.Add(m_params.GetConfigurationPath());
    answer = CQueryOverwriteMultipleFilesDialog::DisplayDialog(paths, this);
  } else if (outputExists || configurationExists) {
    // Exactly one of the two files exists in this branch, so the question names that one.
    const std::string path = outputExists ? m_params.GetOutputPath() : m_params.GetConfigurationPath();
    answer = PortalkMessageBox(Printf("OK to overwrite '%s'?", path).c_str(), MB_YESNO | MB_ICONINFORMATION);
  }
  // A No matches neither branch and leaves the dialog open, so another path can be chosen.
  // IDCANCEL closes the whole dialog, and DisplayDialog then discards the edits.
  if (answer == IDOK || answer == IDYES)
    EndDialog(IDOK);
  else if (answer == IDCANCEL)
    EndDialog(IDCANCEL);
}

}  // namespace TWTerminal
