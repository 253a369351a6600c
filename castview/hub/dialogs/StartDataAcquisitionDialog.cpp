/*
 * Runs the modal dialog in which the user sets up a real-time cast, and tells the caller whether
 * to start it. RunStartDialog builds the template, shows the dialog and turns its answer into a
 * result code. The controls are filled from the current program setup when the dialog opens and
 * are written back by Save on Start or on Exit, while Cancel leaves the setup alone. Follow-up
 * steps such as reopening Configure Inputs are posted as WM_COMMAND messages, so they run after
 * the current handler has returned. The host supplies the checks and the other dialogs.
 */
#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

constexpr const char* kCaption = "Start Real-Time Data Acquisition";
constexpr DWORD kDialogStyle = 0x90C80080;  // popup, visible, caption, system menu, modal frame
constexpr int kTwl267plus = 2;              // the TWL 264plus configuration's deck unit value

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;

// Null when there is no setup manager, so callers test the result before using it. The pointer
// leads to the live setup: writing through it changes the program's settings at once.
CProgramSetupData* CurrentSetup() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  return manager ? &manager->GetCurrentSetup() : nullptr;
}

CCTD* CurrentConfiguration() { return GetConfigCTD()->GetCTD(); }

// Records that the setup differs from what was stored; without a manager it does nothing.
void MarkSetupChanged() {
  if (CProgramSetupManager* manager = GetProgramSetupManager()) manager->SetModified();
}

// Both the type and the deck unit value must match. A null configuration, or one of another class,
// gives false.
bool IsTwl267plus(const CCTD* configuration) {
  const auto* ctd = dynamic_cast<const C264PlusCTD*>(configuration);
  return ctd && ctd->GetDeckUnit() == kTwl267plus;
}

// The TWL 72plus configuration's two answers: made for real-time data, or
// uploaded from the instrument's memory.
bool HasRealTimeProperty(const C72PlusCTD& ctd) { return ctd.GetMode() == 1; }
bool HasUploadedProperty(const C72PlusCTD& ctd) { return ctd.GetMode() == 0; }

// "SetBaudConsole=" of the configuration agrees with the instrument port.
bool ConsoleBaudAgrees(const C72PlusCTD& ctd) {
  const CProgramSetupData* setup = CurrentSetup();
  const int port = setup ? setup->m_instrumentPort.m_nBaudRate : 0;
  // atoi reads the digits at the start of the description and gives 0 when there are none.
  const int console = std::atoi(ctd.GetInstrumentBaudDescription());
  // Equal rates agree, and so do any two rates of 9600 or more: 9600 with 19200 passes, while 4800
  // with 9600 does not.
  return console == port || (console >= 9600 && port >= 9600);
}

// True for NMEA data that is added to the configuration but not marked as coming in through the
// PC.
bool HasNmeaCondition(const CCTD& configuration) {
  return configuration.GetbNMEA_Added() && !configuration.GetbNMEA_PC();
}

}  // namespace

// Two groups of instruments differ in what counts. With SPAR added and no NMEA, a CTD_71 gives
// FALSE but a CTD_69 gives TRUE. Save relies on the same answer as the dialog's display, so both
// must keep asking this function.
BOOL ShowsDeckUnitReset(const CCTD* configuration) {
  if (!configuration) return FALSE;
  switch (configuration->GetCTD_ID()) {
    case CTD_66:
    case CTD_66PLUS:
    case CTD_71:
    case CTD_66PLUS_V2:
      return HasNmeaCondition(*configuration);
    case CTD_69:
    case CTD_69PLUS:
    case CTD_72:
    case CTD_69PLUS_V2:
    case CTD_72PLUS:
      return HasNmeaCondition(*configuration) || configuration->GetbSPAR_Added();
    default:
      return FALSE;
  }
}

BOOL IsRealTimeSupported(const CCTD* configuration) {
  // No configuration counts as supported, which keeps the unsupported prompt away; EnableStart
  // disables the Start button for that case instead.
  if (!configuration) return TRUE;
  switch (configuration->GetCTD_ID()) {
    case CTD_264PLUS:
      return !IsTwl267plus(configuration);
    case CTD_81:
      return FALSE;
    case CTD_72PLUS: {
      const auto* ctd = dynamic_cast<const C72PlusCTD*>(configuration);
      if (!ctd || !HasRealTimeProperty(*ctd)) return FALSE;
      if (HasUploadedProperty(*ctd)) return TRUE;
      return ConsoleBaudAgrees(*ctd);
    }
    default:
      return TRUE;
  }
}

// The text for a configuration that IsRealTimeSupported has already refused. This function does
// not repeat the deck unit or baud rate tests: a CTD_264PLUS gets its text whatever its deck unit,
// so ask IsRealTimeSupported first.
const char* UnsupportedConfigurationText(const CCTD* configuration) {
  if (!configuration) return "";
  switch (configuration->GetCTD_ID()) {
    case CTD_264PLUS:
      return "The instrument configuration, TWL 267plus, is not supported for real-time data acquisition with "
             "Castview.  Click OK to open Configure Inputs to select a different instrument configuration.  Click "
             "Cancel to cancel.";
    case CTD_72PLUS: {
      const auto* ctd = dynamic_cast<const C72PlusCTD*>(configuration);
      if (!ctd || HasUploadedProperty(*ctd))
        return "The instrument configuration is for playback of .XML data file uploaded from TWL 72 memory.\r\n"
               "It is not supported for real-time data acquisition with Castview.\r\n"
               "Click OK to open Configure Inputs to select a different instrument configuration.  Click Cancel to "
               "cancel.";
      return "The setting for 'SetBaudConsole=' in the .XMLCON file is not consistent with the baud rate set on "
             "Serial Ports tab of Configure Inputs.  Click OK to open Configure Inputs.  Click Cancel to cancel.";
    }
    default:
      return "";
  }
}

// Lays the dialog out from measured text, top to bottom. Each control is placed relative to one
// set before it, so moving a block means changing the control that the next block names as its
// neighbour.
void CStartDataAcquisitionDialog::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(kDialogStyle, kCaption);
  const char* configurationLabel =
      "Instrument configuration [.xmlcon or .con] file: (to change select Configure Inputs)";
  const char* bottom[] = {"Report", "Help", "Start", "Exit", "Cancel"};
  const char* large[] = {"Select Output Data File &Name", "Configure Inputs", "Configure Outputs",
                         "Start Real-Time Acquisition"};
  int width = b.FindExtent(configurationLabel) + 8;
  width = std::max(width, b.FindExtent("Delay storing data to disk until Start Archiving command is sent") + 20);
  width = std::max(width, 4 * b.FindMaxExtent(bottom, 5) + 12);
  width = std::max(width, 2 * b.FindMaxExtent(large, 4) + 4);
  // Two large buttons and the gap of 4 fill the width: a width of 300 gives two buttons of 148.
  const int largeButton = (width - 4) / 2;
  const int bottomButton = (width - 12) / 5;

  auto radio = [&](UINT id, const char* text, DWORD extra) {
    b.SetControl(id, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | extra, text, b.FindExtent(text) + 20, 10);
  };
  auto label = [&](UINT id, const char* text) { b.SetControl(id, WC_STATIC, kLabel, text, b.FindExtent(text) + 8, 12); };

  b.SetControl(IDC_ARCHIVE_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Data Archiving Options", width, 10);
  b.SetX(5, IDC_ARCHIVE_GROUP);
  b.SetY(5, IDC_ARCHIVE_GROUP);
  // Of the three radio buttons this one alone carries WS_GROUP, so they form one group and
  // choosing one clears the others.
  radio(IDC_ARCHIVE_NOW, "Begin archiving data immediately", WS_GROUP);
  b.PosBelow(IDC_ARCHIVE_NOW, IDC_ARCHIVE_GROUP, 4);
  radio(IDC_ARCHIVE_LATER, "Begin archiving data when 'Start Archiving' command is sent", 0);
  b.PosBelow(IDC_ARCHIVE_LATER, IDC_ARCHIVE_NOW, 4);
  radio(IDC_ARCHIVE_NEVER, "Do not archive data for this cast", 0);
  b.PosBelow(IDC_ARCHIVE_NEVER, IDC_ARCHIVE_LATER, 4);
  label(IDC_DATA_FILE_LABEL, "Output data [.HEX] file");
  b.PosBelow(IDC_DATA_FILE_LABEL, IDC_ARCHIVE_NEVER, 4);
  b.SetControl(IDC_DATA_FILE, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, "", width, 12);
  b.PosBelow(IDC_DATA_FILE, IDC_DATA_FILE_LABEL, 4);
  b.SetControl(IDC_SELECT_DATA_FILE, WC_BUTTON, kButton, "Select Output Data File &Name", largeButton, 14);
  b.PosBelow(IDC_SELECT_DATA_FILE, IDC_DATA_FILE, 4);

  b.SetControl(IDC_CONFIGURATION_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Configuration Options", width, 10);
  b.PosBelow(IDC_CONFIGURATION_GROUP, IDC_SELECT_DATA_FILE, 12);
  label(IDC_CONFIGURATION_LABEL, configurationLabel);
  b.PosBelow(IDC_CONFIGURATION_LABEL, IDC_CONFIGURATION_GROUP, 8);
  b.SetControl(IDC_CONFIGURATION_FILE, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, "",
               width, 12);
  b.PosBelow(IDC_CONFIGURATION_FILE, IDC_CONFIGURATION_LABEL, 4);
  b.SetControl(IDC_CONFIGURE_INPUTS, WC_BUTTON, kButton, "Configure Inputs", largeButton, 14);
  b.PosBelow(IDC_CONFIGURE_INPUTS, IDC_CONFIGURATION_FILE, 4);
  b.SetControl(IDC_CONFIGURE_OUTPUTS, WC_BUTTON, kButton, "Configure Outputs", largeButton, 14);
  // Configure Outputs stands beside Configure Inputs, and the timeout edits below are aligned
  // under it while their labels follow the left column.
  b.PosRight(IDC_CONFIGURE_OUTPUTS, IDC_CONFIGURE_INPUTS, 4);

  const int timeoutEdit = b.FindExtent("00000") + 8;
  // ES_NUMBER keeps typed characters to digits, which suits the whole seconds that GetDlgItemInt
  // reads back in Save.
  constexpr DWORD kNumberEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
  label(IDC_TIMEOUT_STARTUP_LABEL, "Timeout in seconds at startup");
  b.PosBelow(IDC_TIMEOUT_STARTUP_LABEL, IDC_CONFIGURE_INPUTS, 12);
  b.SetControl(IDC_TIMEOUT_STARTUP, WC_EDIT, kNumberEdit, "", timeoutEdit, 12);
  b.PosBelow(IDC_TIMEOUT_STARTUP, IDC_CONFIGURE_OUTPUTS, 12);
  label(IDC_TIMEOUT_SCANS_LABEL, "Timeout in seconds between scans");
  b.PosBelow(IDC_TIMEOUT_SCANS_LABEL, IDC_TIMEOUT_STARTUP_LABEL, 4);
  b.SetControl(IDC_TIMEOUT_SCANS, WC_EDIT, kNumberEdit, "", timeoutEdit, 12);
  b.PosBelow(IDC_TIMEOUT_SCANS, IDC_TIMEOUT_STARTUP, 4);

  const char* reset = "Reset deck unit to state 1 when acquisition stops";
  b.SetControl(IDC_RESET_DECK_UNIT, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, reset, b.FindExtent(reset) + 20,
               14);
  b.PosBelow(IDC_RESET_DECK_UNIT, IDC_TIMEOUT_SCANS_LABEL, 12);

  // The entries run in the same order as the captions in `bottom`, since one index serves both.
  // Start is the default button, so Enter presses it.
  const std::pair<UINT, DWORD> row[] = {{IDC_START_REPORT, kButton},
                                        {IDC_START_HELP, kButton},
                                        {IDC_START_ACQUISITION, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
                                        {IDC_SAVE_AND_EXIT, kButton},
                                        {IDC_START_CANCEL, kButton}};
  for (int i = 0; i < 5; ++i) {
    b.SetControl(row[i].first, WC_BUTTON, row[i].second, bottom[i], bottomButton, 14);
    // The first button opens the row below the check box; each later one goes to the right of the
    // button before it.
    if (i == 0)
      b.PosBelow(row[i].first, IDC_RESET_DECK_UNIT, 8);
    else
      b.PosRight(row[i].first, row[i - 1].first, 4);
  }
  // The boxes are drawn last because each one spans from its own heading to the final control of
  // its section, which must have its place by then.
  b.DrawBox(IDC_ARCHIVE_GROUP, IDC_ARCHIVE_GROUP, IDC_SELECT_DATA_FILE);
  b.DrawBox(IDC_CONFIGURATION_GROUP, IDC_CONFIGURATION_GROUP, IDC_CONFIGURE_INPUTS);
  b.SetMargins(8, 6);
}

CStartDataAcquisitionDialog::CStartDataAcquisitionDialog(CBuildDlg& builder, CStartDialogHost& host, CWnd* parent)
    : CDynDlg(builder, parent), m_host(host) {}

// Start needs a configuration. This is called when the dialog opens and again after Configure
// Inputs, which can change whether there is one.
void CStartDataAcquisitionDialog::EnableStart() {
  if (CWnd* start = GetDlgItem(IDC_START_ACQUISITION)) start->EnableWindow(CurrentConfiguration() != nullptr);
}

void CStartDataAcquisitionDialog::ShowDeckUnitReset() {
  CWnd* box = GetDlgItem(IDC_RESET_DECK_UNIT);
  if (!box) return;
  const CProgramSetupData* setup = CurrentSetup();
  if (ShowsDeckUnitReset(CurrentConfiguration())) {
    box->ShowWindow(SW_SHOW);
    CheckDlgButton(IDC_RESET_DECK_UNIT, setup && setup->m_bResetDeckUnitToState1 ? BST_CHECKED : BST_UNCHECKED);
  } else {
    // The box is cleared as well as hidden, so a tick from an earlier configuration does not
    // linger. Save does not read it in this state.
    box->ShowWindow(SW_HIDE);
    CheckDlgButton(IDC_RESET_DECK_UNIT, BST_UNCHECKED);
  }
}

BOOL CStartDataAcquisitionDialog::OnInitDialog() {
  CDynDlg::OnInitDialog();
  const CProgramSetupData* setup = CurrentSetup();
  if (setup) {
    SetDlgItemText(IDC_CONFIGURATION_FILE, setup->m_strConfigurationFilePath.c_str());
    SetDlgItemText(IDC_DATA_FILE, setup->m_strDataFilePath.c_str());
    SetDlgItemInt(IDC_TIMEOUT_STARTUP, static_cast<UINT>(setup->m_nTimeoutAtStartup), TRUE);
    SetDlgItemInt(IDC_TIMEOUT_SCANS, static_cast<UINT>(setup->m_nTimeoutBetweenScans), TRUE);
    UINT archive = IDC_ARCHIVE_NEVER;
    // The three choices come from two flags: not archiving gives NEVER whatever the delay flag
    // says; archiving gives LATER with the delay and NOW without it.
    if (setup->m_bArchiveData) archive = setup->m_bDelayWrite ? IDC_ARCHIVE_LATER : IDC_ARCHIVE_NOW;
    CheckRadioButton(IDC_ARCHIVE_NOW, IDC_ARCHIVE_NEVER, archive);
    // Setting the radio button from code sends no click, so OnArchiveChoice does not run and the
    // file button has to be enabled or disabled here.
    if (CWnd* select = GetDlgItem(IDC_SELECT_DATA_FILE)) select->EnableWindow(archive != IDC_ARCHIVE_NEVER);
  }
  EnableStart();
  // Filling the timeout edits sends EN_CHANGE, which OnCommand takes for a user's change. The flag
  // is therefore cleared after the fields are filled; clearing it earlier would mark an untouched
  // setup as modified.
  m_bModified = 0;
  ShowDeckUnitReset();
  // Posted, not called, so that the prompt waits until initialisation is over. The high word of
  // wParam is 0, which equals BN_CLICKED, so the message passes the code test in OnCommand.
  if (!IsRealTimeSupported(CurrentConfiguration())) PostMessage(WM_COMMAND, IDC_UNSUPPORTED_PROMPT);
  return TRUE;
}

// Edit changes are handled first, because the test after them sends every notification other than
// BN_CLICKED to the base class. Posted commands arrive here just as real clicks do.
BOOL CStartDataAcquisitionDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if ((id == IDC_TIMEOUT_STARTUP || id == IDC_TIMEOUT_SCANS) && code == EN_CHANGE) {
    m_bModified = 1;
    return TRUE;
  }
  if (code != BN_CLICKED) return CDynDlg::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_CONFIGURE_INPUTS:
      OnButtonConfigureInputs();
      return TRUE;
    case IDC_CONFIGURE_OUTPUTS:
      OnButtonConfigureOutputs();
      return TRUE;
    case IDC_START_ACQUISITION:
      OnButtonStartDataAcquisition();
      return TRUE;
    case IDC_START_REPORT:
      OnButtonReport();
      return TRUE;
    case IDC_START_HELP:
      m_host.ShowHelp(kStartDialogHelpTopic);
      return TRUE;
    case IDC_SAVE_AND_EXIT:
      OnButtonSaveAndExit();
      return TRUE;
    case IDC_START_CANCEL:
      EndDialog(IDCANCEL);
      return TRUE;
    case IDC_SELECT_DATA_FILE:
      OnButtonSelectDataFile();
      return TRUE;
    case IDC_ARCHIVE_NOW:
    case IDC_ARCHIVE_LATER:
    case IDC_ARCHIVE_NEVER:
      OnArchiveChoice(id);
      return TRUE;
    case IDC_UNSUPPORTED_PROMPT:
      OnUnsupportedPrompt();
      return TRUE;
    default:
      return CDynDlg::OnCommand(wParam, lParam);
  }
}

void CStartDataAcquisitionDialog::OnCancel() { EndDialog(IDCANCEL); }

// Copies the controls into the given setup, which may be the live one or a copy. It marks nothing
// as modified; that is left to the callers.
void CStartDataAcquisitionDialog::Save(CProgramSetupData& setup) {
  CString path;
  GetDlgItemText(IDC_DATA_FILE, path);
  setup.SetDataFilePath(static_cast<const char*>(path));
  // The reverse of the choice made in OnInitDialog: NEVER stores 0 and 0, LATER stores 1 and 1,
  // NOW stores 1 and 0 for archiving and delay.
  setup.m_bArchiveData = IsDlgButtonChecked(IDC_ARCHIVE_NEVER) ? 0 : 1;
  setup.m_bDelayWrite = IsDlgButtonChecked(IDC_ARCHIVE_LATER) ? 1 : 0;
  setup.m_nTimeoutAtStartup = static_cast<int>(GetDlgItemInt(IDC_TIMEOUT_STARTUP, nullptr, TRUE));
  setup.m_nTimeoutBetweenScans = static_cast<int>(GetDlgItemInt(IDC_TIMEOUT_SCANS, nullptr, TRUE));
  // When the configuration does not offer the reset, 1 is stored and not the state of the hidden
  // box. The box then appears ticked if a later configuration offers it.
  setup.m_bResetDeckUnitToState1 =
      ShowsDeckUnitReset(CurrentConfiguration()) ? (IsDlgButtonChecked(IDC_RESET_DECK_UNIT) ? 1 : 0) : 1;
}

void CStartDataAcquisitionDialog::OnArchiveChoice(UINT id) {
  if (CWnd* select = GetDlgItem(IDC_SELECT_DATA_FILE)) select->EnableWindow(id != IDC_ARCHIVE_NEVER);
  m_bModified = 1;
}

bool CStartDataAcquisitionDialog::HasDataFileToArchiveTo() {
  CString text;
  GetDlgItemText(IDC_DATA_FILE, text);
  // Passes when nothing is to be archived or a file is named; whether that file can be written is
  // not tested here.
  if (IsDlgButtonChecked(IDC_ARCHIVE_NEVER) || !text.IsEmpty()) return true;
  // Without a file the cast could only fail later, at its bottle log or
  // its archive: the user chooses one now.
  CastviewMessageBox(this,
                     "No output data [.HEX] file is selected. Select the file to archive the data to, or choose "
                     "'Do not archive data for this cast'.",
                     "Castview", MB_OK | MB_ICONINFORMATION);
  PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SELECT_DATA_FILE, BN_CLICKED));
  return false;
}

bool CStartDataAcquisitionDialog::MakeDataFileFolder() {
  CString text;
  GetDlgItemText(IDC_DATA_FILE, text);
  const std::string path = static_cast<const char*>(text);
  // An existing file proves its folder exists, and an empty path has no folder to make.
  if (path.empty() || tw::os::FileExists(path)) return true;
  const std::size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return true;
  // The separator stays on the folder, so a file directly under the root gives "/" and not an
  // empty name.
  const std::string folder = path.substr(0, cut + 1);
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  // create_directory makes a single level, so the parent must exist. It returns false for a folder
  // that is already there, hence the second test. That test takes no error argument, which leaves
  // the code from the creation in `error` for the message below.
  if (std::filesystem::create_directory(folder, error) || std::filesystem::is_directory(folder)) return true;
  const DWORD code = static_cast<DWORD>(error.value());
  CDiagnostics::LogError("CreateDirectory() failed to create the folder for the .hex, .hdr, and configuration files.",
                         code, CDiagnostics::LOG_ERRORS);
  char message[1024];
  std::snprintf(message, sizeof message, "Failed to create the folder for the .hex file, %s. Error #%d - %s",
                folder.c_str(), static_cast<int>(code), tw::os::SystemErrorText(code).c_str());
  CastviewMessageBox(this, message, "Castview", MB_OK | MB_ICONINFORMATION);
  // Opens the file chooser once this handler has returned, so the user can pick another place; the
  // false result stops the start.
  PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SELECT_DATA_FILE, BN_CLICKED));
  return false;
}

// The order matters. The file and folder checks come first and leave the setup untouched if they
// fail. Save comes next, because the water sampler check reads the setup and not the controls. A
// failed check after that keeps the saved values and leads to Configure Inputs. The dialog ends
// with IDOK once they have all passed.
void CStartDataAcquisitionDialog::OnButtonStartDataAcquisition() {
  if (!HasDataFileToArchiveTo()) return;
  if (!MakeDataFileFolder()) return;
  CProgramSetupData* setup = CurrentSetup();
  if (!setup) return;
  Save(*setup);
  if (m_bModified) MarkSetupChanged();
  if (!m_host.ValidateWaterSampler(*setup, CurrentConfiguration())) {
    // The page is chosen before the click is posted, so that Configure Inputs finds it when it
    // opens.
    m_host.SetConfigureInputsPage(2);
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIGURE_INPUTS, BN_CLICKED));
    return;
  }
  if (!m_host.CheckPortsForStart(this)) {
    m_host.SetConfigureInputsPage(1);
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIGURE_INPUTS, BN_CLICKED));
    return;
  }
  EndDialog(IDOK);
}

void CStartDataAcquisitionDialog::OnButtonSaveAndExit() {
  if (CProgramSetupData* setup = CurrentSetup()) {
    Save(*setup);
    if (m_bModified) MarkSetupChanged();
  }
  // Ends with IDCANCEL although the values are saved, because RunStartDialog takes IDOK to mean
  // that acquisition should start.
  EndDialog(IDCANCEL);
}

void CStartDataAcquisitionDialog::OnButtonReport() {
  const CProgramSetupData* setup = CurrentSetup();
  if (!setup) return;
  // The report shows what the controls hold now, including changes not yet saved, so they are
  // written into a copy and the live setup stays as it is.
  CProgramSetupData copy = *setup;
  Save(copy);
  m_host.ShowSettingsReport(copy);
}

void CStartDataAcquisitionDialog::OnButtonSelectDataFile() {
  CString text;
  GetDlgItemText(IDC_DATA_FILE, text);
  // A local string, because the file dialog is handed pointers into it that must stay valid until
  // DoModal returns.
  const std::string current = static_cast<const char*>(text);
  const CProgramSetupData* setup = CurrentSetup();
  DWORD flags = OFN_HIDEREADONLY | OFN_DONTADDTORECENT;
  if (setup && setup->m_bOverwriteOutputFileWarning) flags |= OFN_OVERWRITEPROMPT;
  const bool exists = !current.empty() && tw::os::FileExists(current);
  TWUtility::CFileDialogVistaOptional dialog(FALSE, ".hex", exists ? current.c_str() : nullptr, flags,
                                             "Hexadecimal Data File (*.hex)|*.hex||", this);
  dialog.m_ofn.lpstrTitle = "Save Archived Data As";
  if (!exists && !current.empty()) dialog.m_ofn.lpstrInitialDir = current.c_str();
  CClientManager* hub = GetClientManager();
  // The hub's modal state is entered and left around the dialog. Leaving comes before the answer
  // is tested, so a cancelled choice cannot skip it.
  if (hub) hub->EnterModalState();
  const INT_PTR answer = dialog.DoModal();
  if (hub) hub->LeaveModalState();
  if (answer != IDOK) return;
  SetDlgItemText(IDC_DATA_FILE, dialog.GetPathName());
  // OnCommand watches EN_CHANGE for the two timeout edits but not for this one, so the change is
  // recorded by hand.
  m_bModified = 1;
}

void CStartDataAcquisitionDialog::OnButtonConfigureInputs() {
  const CCTD* before = CurrentConfiguration();
  // The configuration may be altered or replaced while Configure Inputs is open, so a clone keeps
  // the earlier state for the comparison below; a pointer alone could not show a change.
  std::unique_ptr<CCTD> copy(before ? before->Clone() : nullptr);
  const bool wasSupported = IsRealTimeSupported(before) != FALSE;
  if (m_host.DoConfigureInputs(this)) {
    m_bInputsChanged = 1;
    if (const CProgramSetupData* setup = CurrentSetup())
      SetDlgItemText(IDC_CONFIGURATION_FILE, setup->m_strConfigurationFilePath.c_str());
    SetFocus();
    ShowDeckUnitReset();
  }
  // Runs whether or not the inputs were accepted, so the button matches the configuration in force
  // now.
  EnableStart();
  const CCTD* now = CurrentConfiguration();
  // Configurations are compared by their report texts, and having none before and none after also
  // counts as unchanged.
  const bool unchanged = (copy == nullptr && now == nullptr) || (copy && now && copy->GetReportText("") == now->GetReportText(""));
  // Stops the prompt from going round in circles. If a refused configuration comes back with the
  // same report text, the dialog closes; if it was changed to another unsupported one, the prompt
  // below appears again.
  if (!wasSupported && unchanged) {
    EndDialog(IDCANCEL);
    return;
  }
  if (!IsRealTimeSupported(now)) OnUnsupportedPrompt();
}

void CStartDataAcquisitionDialog::OnButtonConfigureOutputs() { m_host.DoConfigureOutputs(this); }

void CStartDataAcquisitionDialog::OnUnsupportedPrompt() {
  // Either answer is posted. OnButtonConfigureInputs calls this function itself, so calling it
  // back directly would nest one call inside another each time the user tried again.
  const int answer =
      CastviewMessageBox(this, UnsupportedConfigurationText(CurrentConfiguration()), kCaption, MB_OKCANCEL);
  if (answer == IDOK)
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIGURE_INPUTS, BN_CLICKED));
  else
    PostMessage(WM_COMMAND, IDCANCEL);
}

int RunStartDialog(CWnd* parent, CStartDialogHost& host) {
  // The builder and the host are declared outside the dialog and outlive it; the dialog keeps a
  // reference to the host.
  CBuildDlg builder;
  CStartDataAcquisitionDialog::BuildTemplate(builder);
  CStartDataAcquisitionDialog dialog(builder, host, parent);
  CClientManager* hub = GetClientManager();
  if (hub) hub->EnterModalState();
  const INT_PTR answer = dialog.DoModal();
  if (hub) hub->LeaveModalState();
  // A start takes precedence: changed inputs are reported just when the dialog ended without one.
  // The flag is read from the dialog object, which still exists after its window has closed.
  if (answer == IDOK) return kStartDialogStarted;
  return dialog.m_bInputsChanged ? kStartDialogInputsChanged : kStartDialogNotStarted;
}

}  // namespace CV2004
