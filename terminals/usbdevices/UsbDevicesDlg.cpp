/*
 * Runs the main window: it builds the dialog template in code, lays out the button row, starts
 * device discovery and shows panels for the selected instrument. A command sets m_nTask and starts
 * a worker, EnableForTask(false) locks the controls, and the worker's end comes back as a window
 * message to WindowProc. For a state reading that leads to OnInstrumentStateThreadExit, which uses
 * m_nTask to decide whether to rebuild panels or move a batch on. The workers and panels must be
 * released while the window is being destroyed, before its children go.
 */
#include "terminals/usbdevices/UsbDevicesDlg.h"

#include <cstdio>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Shell.h"
#include "platform/utility/Help.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/usbdevices/Capture.h"
#include "terminals/usbdevices/ComplianceTest.h"
#include "terminals/usbdevices/CustomTask.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/MonitorTerminal.h"
#include "terminals/usbdevices/Panels.h"
#include "terminals/usbdevices/TWL83plusPanel.h"
#include "terminals/usbdevices/TWL97Panels.h"
#include "terminals/usbdevices/UploadManager.h"
#include "terminals/usbdevices/UsbDevicesApp.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "terminals/usbdevices/UsbResources.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

// Shown by both the terminal and the compliance test when no usable device is selected.
constexpr char kSelectDevice[] = "Please select a device and try again.";
// Travels as the lParam of OnInstrumentStateThreadExit, so a reading that cannot start is reported
// in the same way as one that fails.
constexpr char kDeviceInUse[] =
    "Failed to obtain instrument state - device may be in use by terminal or upload application";

// The buttons of the row, in their order, with their images and tips.
struct SButton {
  // Serves both as the control's ID in the template and as the command ID that OnCommand switches
  // on.
  int id;
  const char* text;
  UINT normal, hot, disabled;
  const char* tip;
};
// The order matters: entry i belongs to m_buttons[i], and PlaceButtons puts entries 0 to 7 in the
// first run of buttons and the others in the second. An entry whose normal image is 0 gets no
// images and keeps its text.
const SButton kButtons[] = {
    {IDC_EXIT, "Exit", 136, 137, 138, "Close this application"},
    {IDC_REFRESH, "Refresh", 148, 149, 150, "Update instrument state display"},
    {IDC_CANCEL_TASK, "Cancel", 158, 159, 160, "Stop whatever software thread is running"},
    {IDC_UPLOAD, "Upload", 151, 152, 153, "Upload data from selected instrument."},
    {IDC_UPLOAD_ALL, "Upload All", 151, 152, 153, "Upload all data from all instruments."},
    {IDC_CAPTURE, "Capture", 134, 135, 133, "Save instrument's response to a file"},
    {IDC_TERMINAL, "Terminal", 139, 140, 141, "Open a terminal window for selected instrument."},
    {IDC_CONVERT, "Convert\nXML\nData", 0, 0, 0, "Convert XML data file to engineering units."},
    {IDC_EXECUTE, "Execute", 1097, 1098, 1099, "Launch a user-configurable task"},
    {IDC_EC_TEST, "E. C. Test", 1097, 1098, 1099, "Gather data continuously until cancelled"},
    {IDC_OPTIONS, "Options", 1138, 1139, 1140, "Configure this application"},
    {IDC_DIAGNOSTICS, "Diagnostics", 154, 155, 156, "Configure error log settings"},
    {IDC_ABOUT, "About", 142, 143, 144, "Display version information for this application"},
    {IDC_HELP_BUTTON, "Help", 142, 143, 144, "Display help file"},
};
// Stops the build when an entry is added or removed, as a reminder that m_buttons and the split at
// index 8 in PlaceButtons depend on the table.
static_assert(std::size(kButtons) == 14);

// The commands that a running task disables.
const int kTaskControls[] = {IDC_DEVICE_LIST, IDC_EXECUTE, IDC_OPTIONS,  IDC_UPLOAD, IDC_UPLOAD_ALL,
                             IDC_REFRESH,     IDC_TERMINAL, IDC_EC_TEST, IDC_CAPTURE};

}  // namespace

// Adds the dialog's layout to the resources at run time, in dialog units. The check for an
// existing resource lets each new dialog object call it without adding the template twice.
void CUsbDevicesDlg::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_USBDEVICES_DIALOG)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
            DS_SETFONT;
  t.caption = "PortalkUSB";
  t.cx = kDesignWidth;
  t.cy = kDesignHeight;
  // These positions are provisional: the buttons are set out in one unbroken run here, and
  // PlaceButtons moves them once the command line's options are known.
  int left = kFirstButtonLeft;
  for (const SButton& button : kButtons) {
    const DWORD multi = button.id == IDC_CONVERT ? BS_MULTILINE : 0;
    tw::mfc::AddDialogItem(t, "Button", button.id, BS_PUSHBUTTON | WS_TABSTOP | multi, button.text,
                           static_cast<short>(left), kButtonTop, kButtonWidth, kButtonHeight);
    left += kButtonStep;
  }
  tw::mfc::AddDialogItem(t, "Button", IDC_LEFT_GROUP, BS_GROUPBOX, "", 7, 42, 150, 270);
  tw::mfc::AddDialogItem(t, "Static", IDC_CONNECTED_DEVICES, SS_LEFT, "Connected Devices", 13, 52, 138, 10);
  tw::mfc::AddDialogItem(t, "ListBox", IDC_DEVICE_LIST, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "", 13, 64,
                         138, 242);
  tw::mfc::AddDialogItem(t, "Button", IDC_MIDDLE_GROUP, BS_GROUPBOX, "", 162, 42, 228, 270);
  // This empty static and IDC_RIGHT_AREA below are placeholders: AreaRect reads their rectangles
  // to tell where the panels go.
  tw::mfc::AddDialogItem(t, "Static", IDC_MIDDLE_AREA, SS_LEFT, "", 166, 50, 220, 258);
  tw::mfc::AddDialogItem(t, "Button", IDC_RIGHT_GROUP, BS_GROUPBOX, "", 395, 42, 239, 270);
  tw::mfc::AddDialogItem(t, "Static", IDC_RIGHT_AREA, SS_LEFT, "", 399, 50, 231, 258);
  tw::mfc::AddDialogItem(t, "Button", IDC_STATUS_GROUP, BS_GROUPBOX, "", 7, 314, 627, 36);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATUS, SS_LEFT | SS_NOPREFIX, "No devices connected", 13, 327, 300, 12);
  tw::mfc::AddDialogItem(t, "msctls_progress32", IDC_PROGRESS, WS_BORDER, "", 318, 327, 150, 12);
  tw::mfc::AddDialogItem(t, "Static", IDC_CAPTURE_LABEL, SS_LEFT | SS_NOPREFIX, "", 474, 327, 154, 12);
  tw::mfc::AddDialogResource(IDD_USBDEVICES_DIALOG, t);
}

// The base class receives only the template's ID, so registering the template in the body is early
// enough: it has to exist by the time DoModal or Create looks it up. Discovery is built here but
// started in OnInitDialog, when the device list has been attached.
CUsbDevicesDlg::CUsbDevicesDlg(const CCommandLineInfoUSB& commandLine, std::string idString, CWnd* parent)
    : CDialog(IDD_USBDEVICES_DIALOG, parent), m_commandLine(commandLine), m_strIdString(std::move(idString)) {
  RegisterTemplate();
  m_pDiscovery = std::make_unique<CDeviceDiscovery>(*this, m_strIdString);
}

// A window that still exists is destroyed here, while WindowProc still resolves to this class, so
// WM_DESTROY can release the workers. ReleaseWorkers then runs a second time, or for the first
// time if no window was ever created; resetting pointers that are already null does nothing.
CUsbDevicesDlg::~CUsbDevicesDlg() {
  if (m_hWnd) DestroyWindow();
  ReleaseWorkers();
}

void CUsbDevicesDlg::ReleaseWorkers() {
  // The workers end before the windows they report to and the parser
  // windows they use go (the children go after their parent's WM_DESTROY).
  m_pTest.reset();
  m_pAllStates.reset();
  m_customRuns.clear();
  m_pTerminal.reset();
  m_pStateReader.reset();
  // From here on m_pDiscovery is null, which is why the handlers for device changes, timers and
  // finished discovery steps test it before using it.
  if (m_pDiscovery) m_pDiscovery.reset();
  RemovePanels();
  m_pUploadManager = nullptr;  // goes with its window
}

BOOL CUsbDevicesDlg::CreateModeless() { return Create(IDD_USBDEVICES_DIALOG, m_pParentWnd); }

// Prepares the window in a fixed order: settings, buttons, list and progress bar first, then
// discovery, which needs the list, then the upload manager and the terminal. The layout's
// reference rectangles are recorded near the end, and m_bInitialized is set last.
BOOL CUsbDevicesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitializeTWL97Settings();
  InitializeTWL83plusSettings();
  char path[MAX_PATH] = "";
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_USB_OPTIONS_EXECUTE_PATH, "", path, sizeof path);
  // The stored marker "<<NOT SET>>" is turned into an empty path, so an unset task and a missing
  // entry look the same afterwards.
  m_strCustomTaskPath = std::string(path) == "<<NOT SET>>" ? "" : path;
  SetWindowText(CString("PortalkUSB - ") + m_commandLine.m_strDeviceType);
  if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr) {
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
  }
  m_pStateReader = std::make_unique<CGetInstrumentState>(this);
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    m_buttons[i].SubclassDlgItem(kButtons[i].id, this);
    // Convert has no images (its entry holds zeros) and stays a plain text button.
    if (kButtons[i].normal) m_buttons[i].SetImage(kButtons[i].normal, kButtons[i].hot, kButtons[i].disabled);
    m_buttons[i].SetTooltip(kButtons[i].tip);
  }
  PlaceButtons();
  m_list.SubclassDlgItem(IDC_DEVICE_LIST, this);
  m_progress.SubclassDlgItem(IDC_PROGRESS, this);
  m_progress.SetRange(0, 100);
  m_progress.SetStep(1);
  m_connectedDevices.SubclassDlgItem(IDC_CONNECTED_DEVICES, this);
  m_pDiscovery->Start();
  // A failure here is logged and the window still opens.
  if (!m_pStateReader->CreateParserWindow())
    CDiagnostics::Log("Failed to instantiate or initialize an essential component.", CDiagnostics::LOG_ERRORS);
  m_pUploadManager = new CUploadManager;
  if (!m_pUploadManager->CreateManagerWindow(this)) {
    CDiagnostics::Log("Failed to create the upload manager", CDiagnostics::LOG_ERRORS);
    // Without its window the manager is of no use, so it is deleted and the pointer set to null;
    // OnCancelTask checks for that. Once the window exists, the manager's lifetime follows the
    // window's.
    delete m_pUploadManager;
    m_pUploadManager = nullptr;
  } else {
    m_pUploadManager->SetMostRecentUploadsPath(GetProgramPaths().mostRecentUploads);
  }
  m_pTerminal = std::make_unique<CMonitorTerminal>(m_hWnd);
  m_connectedDevices.SetWindowText("Connected Devices");
  // The template's rectangles, for the layout.
  CRect client;
  GetClientRect(&client);
  // The client size at this moment is the reference that goes with the child rectangles recorded
  // below.
  m_designClient = client;
  m_design.clear();
  if (const tw::mfc::WindowData* self = tw::mfc::FindWindowData(m_hWnd))
    for (HWND child : self->children) {
      CRect rect;
      ::GetWindowRect(child, &rect);
      ScreenToClient(&rect);
      // Each child is kept by control ID with its rectangle in client coordinates. This runs after
      // PlaceButtons, so the buttons are recorded where that method put them and not where the
      // template had them.
      m_design.push_back({::GetDlgCtrlID(child), rect});
    }
  // Sets the idle state: Cancel off, the task commands on.
  EnableForTask(true);
  // WM_SIZE and WM_MOVE can arrive while the window is being set up; until this flag is set they
  // leave the controls and panels alone.
  m_bInitialized = true;
  return TRUE;
}

// Shows or hides the optional buttons and moves the visible ones into place. Two running positions
// are kept, one for each group, and both groups share the same top. Execute and Options need the
// internal switch, and the compliance test needs its own.
void CUsbDevicesDlg::PlaceButtons() {
  const bool internal = m_commandLine.m_bInternal != FALSE;
  const bool test = m_commandLine.m_bECTest != FALSE;
  int left = kFirstButtonLeft;
  int second = kSecondRowLeft;
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const int id = kButtons[i].id;
    bool shown = true;
    int* at = i < 8 ? &left : &second;
    if (id == IDC_EXECUTE || id == IDC_OPTIONS) shown = internal;
    if (id == IDC_EC_TEST) shown = test;
    m_buttons[i].ShowWindow(shown ? SW_SHOW : SW_HIDE);
    // A hidden button does not advance the position, so no gap is left. With both switches off,
    // entries 8 to 10 are hidden and Diagnostics, entry 11, takes kSecondRowLeft.
    if (!shown) continue;
    CRect rect(*at, kButtonTop, *at + kButtonWidth, kButtonTop + kButtonHeight);
    // Turns dialog units into pixels, which MoveWindow expects.
    MapDialogRect(&rect);
    m_buttons[i].MoveWindow(rect);
    *at += kButtonStep;
  }
}

void CUsbDevicesDlg::SetStatusText(const CString& text) {
  m_strStatusText = text;
  SetDlgItemText(IDC_STATUS, text);
}

void CUsbDevicesDlg::SetProgress(int percent) {
  // Progress can be reported when the bar has no window, before it is attached or after it is
  // destroyed; such a call is ignored.
  if (m_progress.m_hWnd) m_progress.SetPos(percent);
}

// Switches the window between idle (true) and busy (false). Cancel gets the opposite state of the
// task commands, and the right panel follows them. The flag kept here also lets WindowProc drop
// progress messages that arrive after the task has ended.
void CUsbDevicesDlg::EnableForTask(bool enable) {
  CDiagnostics::Log("OnEnableDisableForTask starting.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  m_bTaskRunning = !enable;
  if (CWnd* cancel = GetDlgItem(IDC_CANCEL_TASK)) cancel->EnableWindow(enable ? FALSE : TRUE);
  for (int id : kTaskControls)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
  if (m_pRightPanel) m_pRightPanel->EnableForTask(enable);
}

void CUsbDevicesDlg::OnEnableDisableForTask(LPARAM enable) { EnableForTask(enable != 0); }

// ---- the panels

CRect CUsbDevicesDlg::AreaRect(int id) {
  // Stays an empty rectangle if the control does not exist. Otherwise the result is in client
  // coordinates, as needed to place a panel that is a child of this window.
  CRect rect;
  if (CWnd* area = GetDlgItem(id)) {
    area->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  return rect;
}

void CUsbDevicesDlg::RemoveMiddlePanel() {
  if (m_pMiddlePanel) RemovePanel(m_pMiddlePanel);
}

void CUsbDevicesDlg::RemoveRightPanel() {
  if (m_pRightPanel) RemovePanel(m_pRightPanel);
}

void CUsbDevicesDlg::RemovePanels() {
  RemoveMiddlePanel();
  RemoveRightPanel();
}

void CUsbDevicesDlg::ShowRightPanelForNoDevice() {
  RemoveRightPanel();
  m_pRightPanel = CreateRightPanel(this, nullptr, AreaRect(IDC_RIGHT_AREA));
  // The new panel has not seen earlier EnableForTask calls, so it is brought in line with a task
  // that may be running.
  if (m_pRightPanel) m_pRightPanel->EnableForTask(!m_bTaskRunning);
}

// Replaces the panels with new ones for this entry. With middleOnly the right panel stays as it
// is, which is how the reading after an update refreshes the displayed state without rebuilding
// the panel beside it.
void CUsbDevicesDlg::CreatePanelsFor(CDeviceListEntry* entry, bool middleOnly) {
  RemoveMiddlePanel();
  m_pMiddlePanel = CreateMiddlePanel(entry, this, AreaRect(IDC_MIDDLE_AREA));
  if (middleOnly) return;
  RemoveRightPanel();
  m_pRightPanel = CreateRightPanel(this, entry, AreaRect(IDC_RIGHT_AREA));
}

void CUsbDevicesDlg::MovePanels() {
  if (m_pMiddlePanel && m_pMiddlePanel->m_hWnd) m_pMiddlePanel->MoveWindow(AreaRect(IDC_MIDDLE_AREA), TRUE);
  if (m_pRightPanel && m_pRightPanel->m_hWnd) m_pRightPanel->MoveWindow(AreaRect(IDC_RIGHT_AREA), TRUE);
}

// ---- the state of the selected instrument

void CUsbDevicesDlg::ReadSelectedState() {
  // The task must be set before the reading starts, because OnInstrumentStateThreadExit uses it to
  // choose what happens next, and a reading that cannot start calls that method at once.
  m_nTask = TASK_SELECTION;
  ObtainSelectedInstrumentState();
}

// Starts reading the state of the selected instrument for the task in m_nTask. It returns with the
// worker running; the result arrives as WM_INSTRUMENT_STATE_DONE. With nothing selected, or while
// devices are still being identified, no reading starts and the controls stay as they were.
void CUsbDevicesDlg::ObtainSelectedInstrumentState() {
  if (!m_pDiscovery) return;
  // An lParam of 0 passes the check for stale progress, so this resets the status text and the bar
  // even when no task is running.
  SendMessage(WM_USB_PROGRESS, 0, 0);
  CDeviceListEntry* entry = m_pDiscovery->GetSelectedEntry();
  if (!entry) return;
  // Noted before the busy check, so the selection is remembered even if the reading does not start
  // now.
  m_strSelectedLink = entry->m_strSymbolicLink.c_str();
  if (m_pDiscovery->IsIdentificationBusy()) return;
  if (m_pStateReader && m_pStateReader->Start(entry)) {
    EnableForTask(false);
    return;
  }
  // A refused start goes through the normal end handler, which shows the text, rebuilds the panels
  // and unlocks the controls.
  OnInstrumentStateThreadExit(1, reinterpret_cast<LPARAM>(kDeviceInUse));
}

// Handles the end of a state reading, by message or by direct call when the start failed. A
// non-zero wParam means failure, and lParam may then point to a text for the status line. The
// reader's file is loaded into the entry first, then the status is settled, the reader is cleaned
// up, and the task decides what follows.
void CUsbDevicesDlg::OnInstrumentStateThreadExit(WPARAM wParam, LPARAM lParam) {
  CString status;
  CDeviceListEntry* entry = m_pStateReader ? m_pStateReader->GetEntry() : nullptr;
  bool read = false;
  if (m_pStateReader && entry) {
    read = entry->LoadInstrumentState(m_pStateReader->GetWorkingPath()) != FALSE;
    if (!read) status = "Failed to obtain instrument state.";
  }
  // A reported failure overrules a file that loaded, since that file may be left from before or be
  // incomplete.
  if (wParam) read = false;
  // The worker's own text replaces the general message set above.
  if (wParam && lParam) status = reinterpret_cast<const char*>(lParam);
  // A failed update has told its box; one that went through is told here,
  // once the panels show the instrument's new state.
  if (m_nTask == TASK_REFRESH_AFTER_UPDATE && m_bUpdateSucceeded && status.IsEmpty())
    status = "Update Configuration succeeded.";
  SetStatusText(status);
  SetProgress(0);
  // The reader lets go of the device before anything else may open it.
  if (m_pStateReader) m_pStateReader->Cleanup();
  // Readings in a batch build no panels and leave the controls locked: MoveOn takes over, and
  // unlocking here would let the user start another command between two instruments.
  if (m_nTask == TASK_UPLOAD_ALL || m_nTask == TASK_CUSTOM) {
    if (m_pAllStates) m_pAllStates->MoveOn();
    return;
  }
  // The panels are rebuilt even after a failure, so the old state is dropped first to keep them
  // from showing it as current.
  if (entry && !read) entry->ForgetInstrumentState();
  if (entry) CreatePanelsFor(entry, m_nTask == TASK_REFRESH_AFTER_UPDATE);
  EnableForTask(true);
}

void CUsbDevicesDlg::OnSelectionChange() {
  m_nTask = TASK_SELECTION;
  ObtainSelectedInstrumentState();
}

void CUsbDevicesDlg::OnRefresh() {
  m_nTask = TASK_REFRESH;
  ObtainSelectedInstrumentState();
}

// ---- the other commands

void CUsbDevicesDlg::OnExit() {
  // A list box stores only the pointers and does not free what they point to, so the items are
  // deleted before ResetContent discards them.
  for (int i = 0; i < m_list.GetCount(); ++i) delete static_cast<CListBoxItemData*>(m_list.GetItemDataPtr(i));
  m_list.ResetContent();
  EndDialog(IDOK);
}

// Escape and the close box come here in MFC; routing them through OnExit frees the list's items on
// that path too.
void CUsbDevicesDlg::OnCancel() { OnExit(); }

// Tells each worker that exists to stop, without working out which one is busy. The workers'
// objects are kept; a compliance test, for one, is released in OnTestDone when its end message
// arrives.
void CUsbDevicesDlg::OnCancelTask() {
  if (m_pStateReader) m_pStateReader->Shutdown();
  if (m_pUploadManager) m_pUploadManager->OnUploadsFinished(true);
  if (m_pTerminal) m_pTerminal->RequestStop();
  if (m_pTest) m_pTest->RequestExit();
  if (m_pAllStates) m_pAllStates->Stop();
}

void CUsbDevicesDlg::OnTerminal() {
  if (m_pDiscovery->IsIdentificationBusy()) return;
  CDeviceListEntry* entry = m_pDiscovery->GetSelectedEntry();
  if (!entry) {
    TWTerminal::PortalkMessageBox(kSelectDevice, 0);
    return;
  }
  m_pTerminal->StartTerminal(entry);
}

void CUsbDevicesDlg::OnECTest() {
  if (m_pDiscovery->IsIdentificationBusy()) return;
  CDeviceListEntry* entry = m_pDiscovery->GetSelectedEntry();
  if (!entry || !entry->m_pRecord) {
    TWTerminal::PortalkMessageBox(kSelectDevice, 0);
    return;
  }
  // The controls are locked before the check for an existing test: if one is already running,
  // locked is the right state and nothing more is done.
  EnableForTask(false);
  if (m_pTest) return;
  m_nTask = TASK_COMPLIANCE_TEST;
  m_pTest = std::make_unique<CEuropeanComplianceTest>(entry);
  if (!m_pTest->StartTest(this, this)) {
    // A test that fails to start sends no end message to rely on, so the task, the object and the
    // lock are all undone here.
    m_nTask = TASK_NONE;
    m_pTest.reset();
    EnableForTask(true);
  }
}

void CUsbDevicesDlg::OnTestDone() {
  m_pTest.reset();
  EnableForTask(true);
  // Leaving TASK_COMPLIANCE_TEST also switches the progress text back from the test's message to
  // the one for state readings.
  m_nTask = TASK_NONE;
  SetProgress(0);
  SetStatusText("");
}

// Picks the folder the dialog opens in: the stored path if there is one, otherwise the user's
// profile folder. If neither is found, the method logs that and returns without showing a dialog.
void CUsbDevicesDlg::OnConvert() {
  std::string folder;
  char stored[MAX_PATH] = "";
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_CONVERT_PATH, "", stored, sizeof stored);
  if (stored[0]) {
    folder = stored;
  } else if (auto profile = tw::os::EnvironmentVariable("USERPROFILE")) {
    folder = *profile;
  } else {
    CDiagnostics::Log("Failed to find value of USERPROFILE.", CDiagnostics::LOG_ERRORS);
    return;
  }
  CFileDialog dialog(TRUE, ".xml", nullptr, OFN_PATHMUSTEXIST | OFN_ENABLESIZING, "XML files (*.xml)|*.xml||", nullptr);
  // The dialog is given a pointer into the local string, which must stay unchanged until DoModal
  // returns.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  TWTerminal::CConvert::Convert(dialog.GetPathName());
}

void CUsbDevicesDlg::OnDiagnostics() {
  CUsbDevicesApp* app = GetUsbDevicesApp();
  // Edits a copy, so closing the dialog with Cancel leaves the running settings untouched.
  TWBuildDlg::SDiagnosticsDlgParamaters settings = app ? app->m_diagnostics : ReadDiagnosticsSettings();
  if (TWBuildDlg::CDiagnosticsDlg::DisplayDialog(settings, this) != IDOK) return;
  // The log is closed before it is reopened with the new path and level; with keepLog off it stays
  // closed.
  CDiagnostics::Cleanup();
  if (settings.keepLog) CDiagnostics::Initialize(settings.logPath, settings.level, 0);
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, settings.logPath);
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, settings.keepLog ? "1" : "0");
  // The level chosen, 0 to 3: developer debugging is kept as such.
  char level[16];
  std::snprintf(level, sizeof level, "%d", settings.level);
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, level);
  // Start-up read these settings once, so the program's copy is updated as well, and the next
  // opening of the dialog shows the new values.
  if (app) app->m_diagnostics = settings;
}

void CUsbDevicesDlg::OnAbout() {
  TWBuildDlg::CAboutDlg::DisplayAboutDialog(IDR_MAINFRAME, kProgramName, kProgramVersion, kProgramYear, this);
}

// For a device type other than TWL97 this opens the help file named at start-up, through the
// application object if there is one. TWL97 has its own help page, found relative to the program's
// folder.
void CUsbDevicesDlg::OnHelpButton() {
  if (m_commandLine.m_strDeviceType != "TWL97") {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, TWUtility::CHelp::kContents);
    else TWUtility::CHelp::LaunchHtmlHelp(0, TWUtility::CHelp::kContents);
    return;
  }
  const std::string page = GetModuleFolder() + "PortalkUSB-TWL97/WebHelp/PortalkUSB.htm";
  ShellExecute(m_hWnd, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- capture

void CUsbDevicesDlg::OnCapture() {
  // The button is a toggle: pressing it during a capture ends the capture and clears the label.
  if (IsCapturing()) {
    EndCapture();
    SetDlgItemText(IDC_CAPTURE_LABEL, "");
    return;
  }
  std::string folder;
  char stored[MAX_PATH] = "";
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_CAPTURE_PATH, "", stored, sizeof stored);
  // Without a stored path or a profile folder this is empty, and the dialog is opened all the
  // same.
  folder = stored[0] ? stored : tw::os::EnvironmentVariable("USERPROFILE").value_or("");
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  CFileDialog dialog(FALSE, ".cap", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING,
                     "Text Files (*.cap)|*.cap||", this);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  // The label and the stored folder change only once the capture has begun.
  if (!BeginCapture(path)) return;
  // From now on a write failure can be reported to this window as WM_CAPTURE_FAILED.
  SetCaptureFailureWindow(m_hWnd);
  CString label;
  label.Format("%s %s.", "Capturing to", dialog.GetFileName().GetString());
  SetDlgItemText(IDC_CAPTURE_LABEL, label);
  std::string captureFolder = path.str();
  const std::size_t slash = captureFolder.find_last_of("/\\");
  if (slash != std::string::npos) {
    // Only the folder is remembered for next time: "C:\Data\run.cap" is stored as "C:\Data\".
    captureFolder.resize(slash + 1);
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_CAPTURE_PATH, captureFolder.c_str());
  }
}

// ---- messages

BOOL CUsbDevicesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_DEVICE_LIST) {
    if (code == LBN_SELCHANGE) OnSelectionChange();
    // Other notifications from the list are treated as handled and go no further.
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_EXIT: OnExit(); return TRUE;
      case IDC_REFRESH: OnRefresh(); return TRUE;
      case IDC_CANCEL_TASK: OnCancelTask(); return TRUE;
      case IDC_UPLOAD: OnUpload(); return TRUE;
      case IDC_UPLOAD_ALL: OnUploadAll(); return TRUE;
      case IDC_CAPTURE: OnCapture(); return TRUE;
      case IDC_TERMINAL: OnTerminal(); return TRUE;
      case IDC_CONVERT: OnConvert(); return TRUE;
      case IDC_EXECUTE: OnExecute(); return TRUE;
      case IDC_OPTIONS: OnOptions(); return TRUE;
      case IDC_DIAGNOSTICS: OnDiagnostics(); return TRUE;
      case IDC_ABOUT: OnAbout(); return TRUE;
      case IDC_HELP_BUTTON: OnHelpButton(); return TRUE;
      case IDC_EC_TEST: OnECTest(); return TRUE;
      // Unlisted IDs go on to CDialog, which turns IDCANCEL into a call of OnCancel.
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CUsbDevicesDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Cast once for the cases that carry text; in the others lParam is a number or a different
  // pointer and must not be read through this variable. A sender must keep its string alive until
  // the message has been handled.
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (message) {
    case WM_USB_PROGRESS:
      // A reader's last percentages can arrive after its worker's end was
      // handled: once the task is over they are stale.
      if (lParam != 0 && !m_bTaskRunning) return 0;
      // The test reports progress with the same message, but it has no end to count towards, so a
      // fixed text replaces the percentage. Otherwise an lParam of 5 shows as "05% completed".
      if (m_nTask == TASK_COMPLIANCE_TEST) SetStatusText("Test in progress.  Hit 'Cancel' to end the test.");
      else SetStatusText(tw::os::CrtFormat("Obtaining instrument state %02d%% completed.", static_cast<int>(lParam)).c_str());
      SetProgress(static_cast<int>(lParam));
      return 0;
    case WM_INSTRUMENT_STATE_DONE: OnInstrumentStateThreadExit(wParam, lParam); return 0;
    case WM_ALL_STATES_DONE: OnAllStatesDone(wParam, lParam); return 0;
    case WM_SET_STATUS_TEXT: SetStatusText(text ? text : ""); return 0;
    case WM_REFRESH_AFTER_UPDATE:
      m_nTask = TASK_REFRESH_AFTER_UPDATE;
      // Kept until the new reading ends, because only then does the status line report that the
      // update succeeded.
      m_bUpdateSucceeded = wParam != 0;
      ObtainSelectedInstrumentState();
      return 0;
    case WM_PROGRESS_TEXT:
    case WM_UPLOAD_PROGRESS_TEXT:
      if (text) SetStatusText(text);
      SetProgress(static_cast<int>(wParam));
      return 0;
    case WM_ENABLE_FOR_TASK: OnEnableDisableForTask(lParam); return 0;
    case WM_SELECT_SINGLE_DEVICE:
      if (m_list.GetCount() == 1) {
        // Setting the selection from code sends no LBN_SELCHANGE, so the reading is started
        // explicitly. With no device or several, the choice is left to the user.
        m_list.SetCurSel(0);
        m_nTask = TASK_SELECTION;
        ObtainSelectedInstrumentState();
      }
      return 0;
    case WM_HARDWARE_DATA_DONE:
      if (m_pDiscovery) m_pDiscovery->OnHardwareDataDone();
      return 0;
    case WM_IDENTIFY_DONE:
      if (m_pDiscovery) m_pDiscovery->OnIdentifyDone();
      return 0;
    case WM_TEST_DONE: OnTestDone(); return 0;
    case WM_SHOW_INFO: MessageBox(text ? text : "", kProgramName, MB_OK | MB_ICONINFORMATION); return 0;
    case WM_CAPTURE_FAILED:
      SetDlgItemText(IDC_CAPTURE_LABEL, "");
      MessageBox("The capture file could not be written any more; the capture has ended.", kProgramName,
                 MB_OK | MB_ICONERROR);
      return 0;
    // The end of a reader needs no action here, and the message is marked as handled.
    case WM_USB_READER_DONE: return 0;
    case WM_DESTROY: {
      // The upload manager's jobs end with its window, after this.
      ReleaseWorkers();
      return CDialog::WindowProc(message, wParam, lParam);
    }
    // Returns 0 once discovery has been released.
    case WM_DEVICECHANGE: return m_pDiscovery ? m_pDiscovery->OnDeviceChange(wParam, lParam) : 0;
    case WM_TIMER:
      if (wParam == kRescanTimer) {
        if (m_pDiscovery) m_pDiscovery->OnTimer();
        return 0;
      }
      // Timers other than the rescan timer are passed to the base class below.
      break;
    case WM_SIZE: {
      // The base class handles the new size first; then the controls are arranged for the client
      // width and height packed in lParam.
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      if (m_bInitialized) AdjustControlPositions(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_MOVE: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      // The panels are placed again from their area controls after the window has moved.
      if (m_bInitialized) MovePanels();
      return result;
    }
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace usbDevices
