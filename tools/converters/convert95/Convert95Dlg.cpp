/*
 * Shows the window that converts an upload into a pressure file and a reference oscillator file.
 * Paths, formats and columns live in members; ShowValues copies them to the controls and
 * TakeValues reads the choices back. OnButtonConvert checks the input and starts a converter on
 * its own thread, which reports through posted messages that WindowProc hands to
 * OnConversionProgress and OnConversionDone. The window and the thread share m_cancelFlag: setting
 * it to 1 asks the conversion to stop, and JoinConversion waits until it has.
 */
#include "tools/converters/convert95/Convert95Dlg.h"

#include <cstring>

#include "platform/mfc/App.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/Controls.h"
#include "platform/mfc/Menu.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Help.h"
#include "platform/utility/Paths.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/ConvertDialogLayout.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using TWTerminal::CConvert;
using TWTerminal::PortalkMessageBox;
using D = CConvert95Dlg;

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
constexpr int kEditWidth = 250;

// The columns of the pressure file, check box by column.
constexpr UINT kColumnBoxes[PT95::kColumnCount] = {D::IDC_SAMPLE_NUMBER, D::IDC_SECONDS,
                                                   D::IDC_DATE_TIME,     D::IDC_PSI,
                                                   D::IDC_DBAR,          D::IDC_SENSOR_TEMPERATURE,
                                                   D::IDC_BOARD_TEMPERATURE};

// Formats a text of any length: the first snprintf only measures, the second writes. `format` must
// take exactly one string, such as "Input file %s not created.". A formatting error on measuring
// gives an empty text.
std::string Printf(const char* format, const std::string& a) {
  const int size = std::snprintf(nullptr, 0, format, a.c_str());
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  // The size passed is one more than the text's, for the terminator, which falls on the string's
  // own closing zero.
  std::snprintf(text.data(), text.size() + 1, format, a.c_str());
  return text;
}

bool Exists(const std::string& path) { return !path.empty() && IsFile(path.c_str()) != 0; }

}  // namespace

// The end code is the index into the table, so the order of the texts must follow the codes, and a
// text inserted in the middle would shift all later ones. The empty entries at 6 and 18 keep their
// places for this reason. A code outside 0 to 22 gives an empty text.
const char* CConvert95Dlg::EndCodeText(int code) {
  static const char* const kTexts[] = {"Success.",
                                       "Unexpected end of file.",
                                       "System resources are too low.",
                                       "Failed to parse data file.",
                                       "Software error.",
                                       "Failed to parse configuration data.",
                                       "",
                                       "Completed successfully.",
                                       "Cancelled.",
                                       "No more data.",
                                       "No more data.",
                                       "Data section missing required information.",
                                       "Failed. See error log for details.",
                                       "End of file reached.",
                                       "System resources are too low.",
                                       "Required field missing.",
                                       "Start of page missing.",
                                       "Data block not complete.",
                                       "",
                                       "Canceled at user request.",
                                       "Incomplete page header.",
                                       "Invalid page header.",
                                       "Write failed."};
  return code >= 0 && code < static_cast<int>(std::size(kTexts)) ? kTexts[code] : "";
}

// Lays the window out from top to bottom. Each group names the one it is placed under, so a
// control has to be set before another is positioned by it, and moving one moves what follows.
CBuildDlg CConvert95Dlg::Template() {
  CBuildDlg b(4096, 2048);
  b.SetDlg(kDialogStyle, "Convert95");
  b.SetMargins(8, 6);
  using TWTerminal::AddBrowsePathGroup;
  using TWTerminal::AddRadioPairGroup;
  // The first group passes 0 where the later ones pass the group above them.
  AddBrowsePathGroup(b, IDC_GROUP_INPUT, IDC_BROWSE_INPUT, IDC_INPUT_PATH, "Input file (.xml)", 0, kEditWidth);
  AddRadioPairGroup(b, IDC_GROUP_DEFAULT, IDC_INPUT_FOLDER, "Input directory", IDC_LAST_OUTPUT_FOLDER, "Last output directory",
             "Output directory default", IDC_GROUP_INPUT);
  AddBrowsePathGroup(b, IDC_GROUP_PRESSURE, IDC_BROWSE_PRESSURE, IDC_PRESSURE_PATH, "Output file for Pressure samples",
                     IDC_GROUP_DEFAULT, kEditWidth);
  AddRadioPairGroup(b, IDC_GROUP_PRESSURE_FORMAT, IDC_PRESSURE_RAW, "Raw instrument data", IDC_PRESSURE_ENGINEERING,
             "Data in engineering units", "Format for output file for pressure samples", IDC_GROUP_PRESSURE);
  // In the order of kColumnBoxes: the same index picks the identifier here and the flag in
  // m_bColumns.
  const char* const columnTexts[PT95::kColumnCount] = {"Sample number",       "Seconds since Y2K",    "yyyy-mm-ddThh:mm:ss",
                                                       "Pressure (PSI)",      "Pressure (DBAR)",      "Pressure temperature",
                                                       "PCB temperature"};
  // All boxes get the width of the longest text, so that the second column starts clear of every
  // text in the first.
  const int columnWidth = b.FindMaxExtent(columnTexts, PT95::kColumnCount) + 16;
  for (int i = 0; i < PT95::kColumnCount; ++i) {
    b.SetControl(kColumnBoxes[i], WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, columnTexts[i], columnWidth, 10);
    if (i == 0) {
      b.PosBelow(kColumnBoxes[i], IDC_GROUP_PRESSURE_FORMAT, 18, CBuildDlg::kAlignKeep);
      b.SetX(16, kColumnBoxes[i]);
    } else if (i == 4) {
      // Box 4 starts the second column at the height of box 0. Boxes 1 to 3 hang below box 0,
      // boxes 5 and 6 below box 4.
      b.PosRight(kColumnBoxes[i], kColumnBoxes[0], 20, CBuildDlg::kAlignTop);
    } else {
      b.PosBelow(kColumnBoxes[i], kColumnBoxes[i - 1], 3, CBuildDlg::kAlignLeft);
    }
  }
  b.SetControl(IDC_GROUP_COLUMNS, WC_BUTTON, kGroup, "Data to include if 'Data in engineering units' is selected", 0, 0);
  // Drawn once the check boxes have their positions, as the frame is fitted around them.
  b.DrawBox(IDC_GROUP_COLUMNS, kColumnBoxes[0], kColumnBoxes[PT95::kColumnCount - 1], 8, 6, 12);
  AddBrowsePathGroup(b, IDC_GROUP_REFERENCE, IDC_BROWSE_REFERENCE, IDC_REFERENCE_PATH,
                     "Output file for Reference Oscillator samples", IDC_GROUP_COLUMNS, kEditWidth);
  AddRadioPairGroup(b, IDC_GROUP_REFERENCE_FORMAT, IDC_REFERENCE_RAW, "Raw instrument data", IDC_REFERENCE_ENGINEERING,
             "Data in engineering units", "Format for output file for reference oscillator samples",
             IDC_GROUP_REFERENCE);

  b.SetControl(IDC_PROGRESS_GROUP, WC_BUTTON, kGroup, "", 0, 0);
  b.SetControl(IDC_STATUS, WC_STATIC, WS_VISIBLE | SS_LEFT, "", kEditWidth + 56, 10);
  b.PosBelow(IDC_STATUS, IDC_GROUP_REFERENCE_FORMAT, 14, CBuildDlg::kAlignKeep);
  b.SetX(16, IDC_STATUS);
  b.SetControl(IDC_PROGRESS, "msctls_progress32", WS_VISIBLE | WS_BORDER, "", kEditWidth + 56, 10);
  b.PosBelow(IDC_PROGRESS, IDC_STATUS, 4, CBuildDlg::kAlignLeft);
  // Like the columns' frame, drawn after the status line and the bar it encloses have been placed.
  b.DrawBox(IDC_PROGRESS_GROUP, IDC_STATUS, IDC_PROGRESS, 8, 6, 8);

  b.SetControl(IDC_CONVERT, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "Convert", 56, 14);
  b.PosBelow(IDC_CONVERT, IDC_PROGRESS_GROUP, 8, CBuildDlg::kAlignLeft);
  // Takes the same place as Convert, but starts hidden and disabled. ShowConvertButton swaps the
  // two.
  b.SetControl(IDC_CANCEL_CONVERSION, WC_BUTTON, WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, "Cancel", 56, 14);
  b.PosBelow(IDC_CANCEL_CONVERSION, IDC_PROGRESS_GROUP, 8, CBuildDlg::kAlignLeft);
  // Exit has the identifier 1 and closes like Escape and the close box.
  b.SetControl(IDOK, WC_BUTTON, kPush, "Exit", 56, 14);
  b.PosRight(IDOK, IDC_CONVERT, 6, CBuildDlg::kAlignTop);
  b.SetControl(IDC_DIAGNOSTICS, WC_BUTTON, kPush, "Diagnostics...", 56, 14);
  b.PosRight(IDC_DIAGNOSTICS, IDOK, 6, CBuildDlg::kAlignTop);
  b.SetControl(IDC_HELP_BUTTON, WC_BUTTON, kPush, "Help...", 56, 14);
  b.PosRight(IDC_HELP_BUTTON, IDC_DIAGNOSTICS, 6, CBuildDlg::kAlignTop);
  return b;
}

CConvert95Dlg::CConvert95Dlg(TWBuildDlg::SDiagnosticsDlgParamaters& diagnostics, CWnd* parent)
    : m_diagnostics(diagnostics) {
  m_pParentWnd = parent;
  CBuildDlg b = Template();
  SetTemplate(b);
}

CConvert95Dlg::~CConvert95Dlg() {
  // Never leave a conversion writing after its window.
  m_cancelFlag = 1;
  // The flag has to be set first, or this would wait for the rest of the upload to be converted.
  JoinConversion();
}

void CConvert95Dlg::JoinConversion() {
  // joinable() is false when no thread was started or it was already joined, so repeated calls do
  // nothing. This lets the end message, the closing of the window and the destructor each call it
  // without knowing about the others.
  if (m_thread.joinable()) m_thread.join();
}

BOOL CConvert95Dlg::OnInitDialog() {
  // The base class comes first, since the lines below need the controls to exist.
  CDynDlg::OnInitDialog();
  if (CMenu* menu = GetSystemMenu(FALSE)) {
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, "&About Convert95...");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_DIAGNOSTICS, "Diagnostics...");
  }
  if (auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS))) {
    // A range of 0 to 100 lets OnConversionProgress set the percentage as the position.
    progress->SetRange(0, 100);
    progress->SetStep(2);
  }
  // Shown again by OnButtonConvert once a conversion has started.
  GetDlgItem(IDC_PROGRESS_GROUP)->ShowWindow(SW_HIDE);
  // Before ShowValues, so that an input named on the command line appears together with its output
  // names.
  DeriveOutputNames();
  // This choice is kept in the settings, not in a member, so ShowValues does not cover it.
  CheckRadioButton(IDC_INPUT_FOLDER, IDC_LAST_OUTPUT_FOLDER,
                   CConvert::GetOutputDirectoryOption() ? IDC_LAST_OUTPUT_FOLDER : IDC_INPUT_FOLDER);
  ShowValues();
  return TRUE;
}

void CConvert95Dlg::DeriveOutputNames() {
  // Without an input the output names stay as they are. With one, both are replaced, including
  // names chosen by hand earlier.
  if (m_strInputPath.empty()) return;
  m_strPressurePath = CConvert::ConstructOutputPathFromInputPath(m_strInputPath.c_str(), ".txt", "_press").GetString();
  m_strReferencePath = CConvert::ConstructOutputPathFromInputPath(m_strInputPath.c_str(), ".txt", "_ref").GetString();
}

// Copies the members to the controls. A handler that calls this takes the current choices with
// TakeValues first, or clicks made since then would be undone.
void CConvert95Dlg::ShowValues() {
  SetDlgItemText(IDC_INPUT_PATH, m_strInputPath.c_str());
  SetDlgItemText(IDC_PRESSURE_PATH, m_strPressurePath.c_str());
  SetDlgItemText(IDC_REFERENCE_PATH, m_strReferencePath.c_str());
  CheckRadioButton(IDC_PRESSURE_RAW, IDC_PRESSURE_ENGINEERING,
                   m_nPressureFormat == PT95::FORMAT_RAW ? IDC_PRESSURE_RAW : IDC_PRESSURE_ENGINEERING);
  CheckRadioButton(IDC_REFERENCE_RAW, IDC_REFERENCE_ENGINEERING,
                   m_nReferenceFormat == PT95::FORMAT_RAW ? IDC_REFERENCE_RAW : IDC_REFERENCE_ENGINEERING);
  for (int i = 0; i < PT95::kColumnCount; ++i) CheckDlgButton(kColumnBoxes[i], m_bColumns[i] ? BST_CHECKED : BST_UNCHECKED);
  // Comes last, as it reads the pressure format button checked above.
  EnableColumns();
}

// The counterpart of ShowValues for the formats and columns. The paths are not read back from
// their fields; they change through the file dialogs and the derived names.
void CConvert95Dlg::TakeValues() {
  m_nPressureFormat = IsDlgButtonChecked(IDC_PRESSURE_RAW) == BST_CHECKED ? PT95::FORMAT_RAW : PT95::FORMAT_ENGINEERING;
  m_nReferenceFormat =
      IsDlgButtonChecked(IDC_REFERENCE_RAW) == BST_CHECKED ? PT95::FORMAT_RAW : PT95::FORMAT_ENGINEERING;
  for (int i = 0; i < PT95::kColumnCount; ++i) m_bColumns[i] = IsDlgButtonChecked(kColumnBoxes[i]) == BST_CHECKED;
}

// Goes by the button itself, not by m_nPressureFormat. Disabled boxes keep their check marks, so
// switching to raw data and back loses no selection.
void CConvert95Dlg::EnableColumns() {
  const BOOL engineering = IsDlgButtonChecked(IDC_PRESSURE_ENGINEERING) == BST_CHECKED;
  for (UINT id : kColumnBoxes) GetDlgItem(id)->EnableWindow(engineering);
}

BOOL CConvert95Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Notifications other than a click go to the base class unhandled.
  if (HIWORD(wParam) != BN_CLICKED) return CDynDlg::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_BROWSE_INPUT:
      OnButtonSelectPathXML();
      return TRUE;
    case IDC_BROWSE_PRESSURE:
      SelectOutput(true);
      return TRUE;
    case IDC_BROWSE_REFERENCE:
      SelectOutput(false);
      return TRUE;
    case IDC_INPUT_FOLDER:
    case IDC_LAST_OUTPUT_FOLDER:
      // Both buttons end here, and the choice is stored at once instead of waiting for a
      // conversion.
      CConvert::SetOutputDirectoryOption(IsDlgButtonChecked(IDC_LAST_OUTPUT_FOLDER) == BST_CHECKED ? 1 : 0);
      return TRUE;
    case IDC_PRESSURE_RAW:
    case IDC_PRESSURE_ENGINEERING:
      // Only the pressure format acts at once, because the column boxes depend on it. The
      // reference format and the columns have no case here; TakeValues collects them when they are
      // needed.
      TakeValues();
      EnableColumns();
      return TRUE;
    case IDC_CONVERT:
      OnButtonConvert();
      return TRUE;
    case IDC_CANCEL_CONVERSION:
      OnButtonCancelConversion();
      return TRUE;
    case IDC_DIAGNOSTICS:
      OnDiagnostics();
      return TRUE;
    case IDC_HELP_BUTTON:
      TWUtility::CHelp::LaunchHtmlHelp(kHelpTopic, TWUtility::CHelp::kContext);
      return TRUE;
    default:
      return CDynDlg::OnCommand(wParam, lParam);
  }
}

// The converter's messages are handled here on the window's own thread, so their handlers can
// change controls and join the worker. The end message carries the end code in wParam; the
// progress message carries the position in wParam and the total size in lParam.
LRESULT CConvert95Dlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PT95::WM_CONVERSION_DONE:
      OnConversionDone(static_cast<int>(wParam));
      return 0;
    case PT95::WM_CONVERSION_PROGRESS:
      OnConversionProgress(wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam in WM_SYSCOMMAND itself, so they are masked off
      // before comparing.
      if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
        TWBuildDlg::CAboutDlg::DisplayAboutDialog(129, "Convert95", "2.3.0", 2013, this);
        return 0;
      }
      if ((wParam & 0xFFF0) == IDM_DIAGNOSTICS) {
        OnDiagnostics();
        return 0;
      }
      // Other system commands, closing and moving among them, still have to reach the base class.
      break;
    default:
      break;
  }
  return CDynDlg::WindowProc(message, wParam, lParam);
}

void CConvert95Dlg::OnButtonSelectPathXML() {
  // Keeps the clicks made so far, because ShowValues rewrites all controls after a successful
  // choice.
  TakeValues();
  std::string name;
  ExtractFileName(m_strInputPath, name, 1);
  static const char kNotFound[] = "<NOT_FOUND>";
  char folder[260] = {};
  std::string initial;
  // As the marker is also the default, a missing key is told apart from a stored folder. A missing
  // or empty value falls back to the user's profile folder, or to no folder if that variable is
  // not set.
  if (TWTerminal::GetStringFromIniFile(TWTerminal::KEY_CONVERT_PATH, kNotFound, folder, sizeof folder) > 0 &&
      std::strcmp(folder, kNotFound) != 0)
    initial = folder;
  else
    initial = tw::os::EnvironmentVariable("USERPROFILE").value_or(std::string());
  CFileDialog dialog(TRUE, ".xml", name.c_str(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                     "XML files (*.xml)|*.xml||", this);
  // Only the pointer is stored, so `initial` has to live until DoModal has returned.
  dialog.m_ofn.lpstrInitialDir = initial.c_str();
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName().GetString();
  CString deviceType;
  // The file is examined before anything changes: only a Tsunameter file replaces the input and
  // the output names. In every other case a message is shown and the former paths remain.
  switch (CConvert::PreProcessDataFile(path.c_str(), deviceType)) {
    case TWTerminal::CONVERT_TSUNAMETER:
      m_strInputPath = path;
      DeriveOutputNames();
      // The 1 marks the folder as that of an input; SelectOutput passes 0 for an output.
      CConvert::SaveFolderToIniFile(path.c_str(), 1);
      ShowValues();
      return;
    case TWTerminal::CONVERT_FILE_ERROR:
      TWUtility::CDiagnostics::LogError(
          Printf("CConvert81dlg::OnButtonSelectPathXML() cannot open file '%s' for reading.", path).c_str(),
          GetLastError(), TWUtility::CDiagnostics::LOG_ERRORS);
      PortalkMessageBox("The file you selected cannot be read. See error log for details.", MB_ICONINFORMATION);
      return;
    case TWTerminal::CONVERT_NO_DEVICE_TYPE:
      PortalkMessageBox(Printf("'%s' is not a data file for a Tarnwell instrument.", path).c_str(), MB_ICONINFORMATION);
      return;
    default:
      PortalkMessageBox(Printf("'%s' is not a data file from an TWL95 Tsunameter.", path).c_str(), MB_ICONINFORMATION);
      return;
  }
}

void CConvert95Dlg::SelectOutput(bool pressure) {
  // A reference to the member, so the assignment after the dialog changes the pressure or the
  // reference path itself.
  std::string& current = pressure ? m_strPressurePath : m_strReferencePath;
  std::string name;
  ExtractFileName(current, name, 1);
  const std::string folder = CConvert::GetDefaultOutputFolder(current.c_str()).GetString();
  CFileDialog dialog(FALSE, ".txt", name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Text files (*.txt)|*.txt||",
                     this);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  // Taken after the dialog was accepted and before ShowValues, which would otherwise reset the
  // format and column choices to older values.
  TakeValues();
  current = dialog.GetPathName().GetString();
  CConvert::SaveFolderToIniFile(current.c_str(), 0);
  ShowValues();
}

// Exactly one of the two buttons sharing the place is visible and enabled: Convert while idle,
// Cancel during a conversion.
void CConvert95Dlg::ShowConvertButton(bool convert) {
  CWnd* convertButton = GetDlgItem(IDC_CONVERT);
  CWnd* cancelButton = GetDlgItem(IDC_CANCEL_CONVERSION);
  convertButton->ShowWindow(convert ? SW_SHOW : SW_HIDE);
  convertButton->EnableWindow(convert);
  cancelButton->ShowWindow(convert ? SW_HIDE : SW_SHOW);
  cancelButton->EnableWindow(!convert);
}

// Each check that fails shows a message and returns before anything is started or written. Only
// then is a converter created and its thread begun.
void CConvert95Dlg::OnButtonConvert() {
  TakeValues();
  if (!Exists(m_strInputPath)) {
    PortalkMessageBox("Please select an input file and try again.", MB_OK);
    // Posted, not called, so the file dialog opens after this handler has returned. The user gets
    // straight to the missing choice, here and in the two checks below.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSE_INPUT, BN_CLICKED), 0);
    return;
  }
  if (m_strPressurePath.empty()) {
    PortalkMessageBox("Please select an output file for pressure samples and try again.", MB_OK);
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSE_PRESSURE, BN_CLICKED), 0);
    return;
  }
  if (m_strReferencePath.empty()) {
    PortalkMessageBox("Please select an output file for reference oscillator samples and try again.", MB_OK);
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSE_REFERENCE, BN_CLICKED), 0);
    return;
  }
  const bool pressureExists = Exists(m_strPressurePath);
  const bool referenceExists = Exists(m_strReferencePath);
  // With both files present the question reads "OK to overwrite 'a' and 'b'?", with one of them
  // "OK to overwrite 'a'?". Any answer but Yes leaves both untouched.
  if (pressureExists || referenceExists) {
    std::string question = "OK to overwrite '";
    if (pressureExists) question += m_strPressurePath;
    if (pressureExists && referenceExists) question += "' and '";
    if (referenceExists) question += m_strReferencePath;
    question += "'?";
    if (PortalkMessageBox(question.c_str(), MB_YESNO) != IDYES) return;
  }
  // The columns apply to engineering units only, so raw data passes with none checked.
  if (m_nPressureFormat == PT95::FORMAT_ENGINEERING) {
    bool any = false;
    for (int flag : m_bColumns) any = any || flag;
    if (!any) {
      PortalkMessageBox(
          "Please check the options you want included in the output file, or select Instrument raw data, and try "
          "again.",
          MB_OK);
      return;
    }
  }
  // An earlier thread has to be joined before m_thread is assigned again: assigning over a
  // joinable std::thread ends the program.
  JoinConversion();
  auto* converter = new PT95::CConvert95data(&m_cancelFlag);
  // The flag is still 1 from the end of the previous conversion. It has to be cleared before the
  // thread starts, or the new conversion would see itself cancelled.
  m_cancelFlag = 0;
  ShowConvertButton(false);
  PT95::CBeginDataConversionParams params;
  std::strncpy(params.m_szInputPath, m_strInputPath.c_str(), sizeof params.m_szInputPath - 1);
  std::strncpy(params.m_szPressurePath, m_strPressurePath.c_str(), sizeof params.m_szPressurePath - 1);
  std::strncpy(params.m_szReferencePath, m_strReferencePath.c_str(), sizeof params.m_szReferencePath - 1);
  // Gives the converter the window that receives its progress and end messages.
  params.m_hOwner = m_hWnd;
  params.m_nPressureFormat = m_nPressureFormat;
  params.m_nReferenceFormat = m_nReferenceFormat;
  std::memcpy(params.m_bColumns, m_bColumns, sizeof m_bColumns);
  const int started = converter->BeginDataConversion(params);
  if (started == PT95::START_OK) {
    // The thread is handed back in the parameters and moved to the member, where JoinConversion
    // finds it. Even if the conversion is already over, its posted end message waits until this
    // handler has returned, so m_thread is set by then. The converter is not deleted on this path.
    m_thread = std::move(params.m_thread);
    GetDlgItem(IDC_PROGRESS_GROUP)->ShowWindow(SW_SHOW);
    return;
  }
  std::string text;
  switch (started) {
    case PT95::START_NO_INPUT:
      text = Printf("Input file %s not created.", m_strInputPath);
      break;
    case PT95::START_PRESSURE_FILE:
      text = Printf("Output file %s not created.", m_strPressurePath);
      break;
    case PT95::START_REFERENCE_FILE:
      text = Printf("Output file %s not created.", m_strReferencePath);
      break;
    case PT95::START_THREAD:
      text = "Failed to start up a thread to do the conversion.";
      break;
    default:
      text = "Failed to allocate memory for doing the conversion.";
      break;
  }
  // The system's reason is added when there is one. Text beyond the 260 bytes of the buffer is cut
  // off by snprintf.
  if (params.m_dwSystemError != 0) {
    char withError[260];
    std::snprintf(withError, sizeof withError, "%s Error #%d - %s", text.c_str(),
                  static_cast<int>(params.m_dwSystemError),
                  TWTerminal::GetErrorMessage(params.m_dwSystemError).GetString());
    text = withError;
  }
  // The start failed, so the converter is still this function's to delete.
  delete converter;
  // Back to the idle state, the same value OnConversionDone leaves.
  m_cancelFlag = 1;
  PortalkMessageBox(text.c_str(), MB_ICONEXCLAMATION);
  ShowConvertButton(true);
}

// Only asks for the stop and returns at once. The Convert button comes back when the thread's end
// message reaches OnConversionDone.
void CConvert95Dlg::OnButtonCancelConversion() { m_cancelFlag = 1; }

void CConvert95Dlg::OnConversionDone(int code) {
  // The thread posts this as its last act.
  JoinConversion();
  // The buttons change only after the join, so a new conversion cannot be started while the old
  // thread is still running.
  ShowConvertButton(true);
  m_cancelFlag = 1;
  SetDlgItemText(IDC_STATUS, EndCodeText(code));
  if (auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS))) progress->SetPos(0);
}

void CConvert95Dlg::OnConversionProgress(WPARAM position, LPARAM size) {
  // A size below 101 counts as 0 percent, which also keeps a size of 0 from being divided by.
  // Position 5000 of 20000 gives 25.00. The position becomes a double before it is multiplied, so
  // a large one does not overflow.
  const double percent = size >= 101 ? static_cast<double>(position) * 100.0 / static_cast<double>(size) : 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "Conversion is %7.2lf percent complete.", percent);
  SetDlgItemText(IDC_STATUS, text);
  // The fraction is dropped for the bar: 25.75 percent sets it to 25, while the text keeps two
  // decimals.
  if (auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS))) progress->SetPos(static_cast<int>(percent));
}

void CConvert95Dlg::OnCancel() {
  OutputDebugString("void CConvert95Dlg::OnCommandCancel()\n");
  if (IsConverting()) {
    // Any answer but Yes returns without reaching the base class, so the window stays open and the
    // conversion goes on.
    if (PortalkMessageBox("Are you sure you want to quit?  A conversion is in progress!\n\nHit Yes to quit, NO to "
                          "continue the conversion that is in progress.",
                          MB_YESNO) != IDYES)
      return;
    // Set before the wait below, which otherwise would last until the whole upload is converted.
    // The wait cannot lock up on the end message, since the thread posts it without waiting for
    // this window to handle it. If the conversion ended while the question was open, the join
    // simply finds nothing to do.
    m_cancelFlag = 1;
    BeginWaitCursor();
    // The converter sees the flag at its next character: the thread ends
    // soon and its outputs are closed before the program goes.
    JoinConversion();
    OutputDebugString("Exited\n");
    EndWaitCursor();
  }
  CDynDlg::OnCancel();
}

void CConvert95Dlg::OnDiagnostics() {
  // Without OK neither the running log nor the settings file is touched.
  if (TWBuildDlg::CDiagnosticsDlg::DisplayDialog(m_diagnostics, this) != IDOK) return;
  using TWUtility::CDiagnostics;
  // The log is closed first and opened again with the new path and level. With keep-a-log off it
  // stays closed.
  CDiagnostics::Cleanup();
  if (m_diagnostics.keepLog)
    CDiagnostics::Initialize(m_diagnostics.logPath.GetString(), m_diagnostics.level, 0);
  // Stored under the same three keys that InitInstance reads, so the choices hold for the next
  // start.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, m_diagnostics.logPath.GetString());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, m_diagnostics.keepLog ? "1" : "0");
  // A level other than 0 or 1 is stored as "2", the default InitInstance uses when the key is
  // missing.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL,
                                   m_diagnostics.level == 0 ? "0" : m_diagnostics.level == 1 ? "1" : "2");
}
