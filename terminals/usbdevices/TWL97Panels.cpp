/*
 * Builds the two TWL97 panels, one showing what the instrument reported and one editing the
 * settings to send to it, and runs the update. BuildTWL97MiddlePanel turns an SInstrumentState
 * into finished texts before the window exists, and OnInitDialog then puts them in the controls.
 * The right panel fills its controls from the shared settings record and writes them back through
 * ValidateAndSaveSettings, so choices outlast the panel. An update runs from OnUpdateConfiguration
 * through the steps of MakePlan, and its result code returns to the panel as
 * WM_CONFIGURATION_DONE.
 */
#include "terminals/usbdevices/TWL97Panels.h"

#include <cmath>
#include <cstdio>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"
#include "terminal/link/Launchers.h"
#include "terminal/link/Settings.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/Endurance.h"
#include "terminals/usbdevices/MostRecentUploads.h"
#include "terminals/usbdevices/SetClock.h"
#include "terminals/usbdevices/TWL83plusPanel.h"
#include "terminals/usbdevices/TimeDialogs.h"
#include "terminals/usbdevices/UsbDevicesApp.h"
#include "terminals/usbdevices/UsbDevicesDlg.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

// Static storage, so a reference from GetTWL97Settings stays valid after the panel that took it is
// destroyed. The panels edit this record in place.
CTWL97Settings g_settings;
// Handed to LiveClockCaption for the "Set time to" caption. OnTimeOptions replaces it when the
// user confirms another time option.
double g_displayOffset = 0;

// The order matters: the combo index is used directly as the unit, both in ShowSamplePeriod and
// when ValidateAndSaveSettings reads GetCurSel. kUnitSeconds is indexed by the same number, so the
// two tables must change together.
const TWUtility::SComboItem kUnits[] = {{"seconds", UNIT_SECONDS}, {"minutes", UNIT_MINUTES}, {"hours", UNIT_HOURS}};
const int kUnitSeconds[] = {1, 60, 3600};

// Formats into a local buffer, and the returned CString takes its own copy before that buffer goes
// away.
CString Reformatted(const TWUtility::dateTime& time) {
  char text[64] = "";
  TWUtility::RTC_formatDateTimeStr(time, text, sizeof text);
  return text;
}

// Adds one label and value pair at height y. The label gets id 0 because no code looks it up
// later. SS_NOPREFIX keeps an ampersand in a value from being drawn as an underline, and extra
// carries SS_NOTIFY for the rows that must report clicks.
void AddRow(DLGTEMPLATE& t, short y, const char* label, int id, const char* value, DWORD extra = 0) {
  tw::mfc::AddDialogItem(t, "Static", 0, SS_LEFT, label, 5, y, 112, 10);
  tw::mfc::AddDialogItem(t, "Static", id, SS_LEFT | SS_NOPREFIX | extra, value, 120, y, 160, 10);
}

}  // namespace

CTWL97Settings& GetTWL97Settings() { return g_settings; }
double& TWL97DisplayOffset() { return g_displayOffset; }

// Sets the default delayed start to the current UTC time plus 86400 seconds, one day ahead. The
// list of recent uploads is loaded only when a path for it is configured.
void InitializeTWL97Settings() {
  g_settings.startDateTime = DateTimeFromSecondsSince2000(SecondsSince2000(UtcDateTime(tw::os::CurrentTime())) + 86400);
  const std::string& recent = GetProgramPaths().mostRecentUploads;
  if (!recent.empty()) CMostRecentUploads::Instance().Load(recent);
}

// Writes the options to the debug output; startDateTime is not among them.
void CTWL97Settings::DebugDump() const {
  OutputDebugString(tw::os::CrtFormat("CTWL97Settings: set sample period %d, sample period %d, unit %d, set time %d, "
                                      "time option %d, offset %d, clear memory %d, clear events %d, new battery %d, "
                                      "start on disconnect %d\n",
                                      setSamplePeriod, samplePeriod, displayUnit, setTime, timeOption, customOffset,
                                      clearMemory, clearEvents, newBatteryInstalled, startOnDisconnect)
                        .c_str());
}

std::string ThermistorTemperatureText(const SInstrumentState& state) {
  // A3 this close to zero means there is no usable calibration. The negated comparison also
  // catches a NaN, which a plain "less than" test would let through.
  if (!(std::fabs(state.A3) > 1e-11)) return "unknown";
  // Shown as "-99.9000" when the ratio is zero or negative, since no logarithm can be taken of it.
  double temperature = -99.9;
  if (state.ADCRatio > 0) {
    const double l = std::log(state.ADCRatio);
    // The polynomial in the logarithm yields the reciprocal of the temperature in kelvin, so it is
    // inverted and then shifted by 273.15.
    temperature = 1.0 / (state.A0 + state.A1 * l + state.A2 * l * l + state.A3 * l * l * l) - 273.15;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%10.4lf", temperature);
  std::string shown = text;
  // The format pads to ten characters, so 20.9676 arrives with three leading blanks. There is
  // always a character that is not a blank, so the search cannot fail.
  shown.erase(0, shown.find_first_not_of(' '));
  return shown;
}

// ---- the middle panel

CTWL97MiddlePanel::CTWL97MiddlePanel() : CRemovablePanel(IDD_TWL97_MIDDLE_PANEL) { RegisterTemplate(); }

// Registers the dialog template in memory the first time it is needed; later calls find it and
// return. The constructor calls this, so the template exists before the window is created.
void CTWL97MiddlePanel::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_TWL97_MIDDLE_PANEL)) return;
  DLGTEMPLATE t;
  t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
  t.cx = 284;
  t.cy = 300;
  tw::mfc::AddDialogItem(t, "Static", IDC_97_TITLE, SS_LEFT, "Current Configuration", 5, 4, 274, 10);
  AddRow(t, 20, "Serial Number:", IDC_97_SERIAL, "unknown");
  AddRow(t, 34, "Firmware Version:", IDC_97_FIRMWARE, "");
  AddRow(t, 48, "Sample Period:", IDC_97_PERIOD, "");
  AddRow(t, 62, "Date/Time:", IDC_97_CLOCK, "");
  AddRow(t, 76, "Start sampling at:", IDC_97_DELAYED_START, "");
  AddRow(t, 90, "Current temperature:", IDC_97_TEMPERATURE, "");
  // Without SS_NOTIFY a static control sends no STN_CLICKED, and OnCommand would never see a click
  // on this row. The calibration row needs it for the same reason.
  AddRow(t, 104, "Events recorded:", IDC_97_EVENTS, "", SS_NOTIFY);
  AddRow(t, 118, "Battery changed:", IDC_97_BATTERY_CHANGED, "");
  AddRow(t, 132, "Number of samples in memory: ", IDC_97_SAMPLES, "");
  AddRow(t, 146, "Memory remaining:", IDC_97_MEMORY, "");
  tw::mfc::AddDialogItem(t, PROGRESS_CLASS, IDC_97_MEMORY_BAR, WS_BORDER, "", 120, 158, 150, 8);
  AddRow(t, 170, "Calculated battery life remaining:", IDC_97_BATTERY, "");
  tw::mfc::AddDialogItem(t, PROGRESS_CLASS, IDC_97_BATTERY_BAR, WS_BORDER, "", 120, 182, 150, 8);
  AddRow(t, 196, "View calibration coefficients:", IDC_97_CALIBRATION, "", SS_NOTIFY);
  tw::mfc::AddDialogItem(t, "Static", IDC_97_SORT_LINE, SS_LEFT, "", 5, 212, 274, 6);
  tw::mfc::AddDialogItem(t, "Static", IDC_97_SORT_TITLE, SS_LEFT, "Calibration Files to Sort", 5, 220, 274, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_97_CAL_BATH_LABEL, SS_LEFT, "Cal Bath:", 5, 234, 60, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_97_CAL_BATH_LIST, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 68, 232,
                         80, 60);
  tw::mfc::AddDialogItem(t, "Static", IDC_97_SUMMARY_LABEL, SS_LEFT, "Summary Files:", 152, 234, 60, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_97_SUMMARY_LIST, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 212, 232,
                         68, 60);
  tw::mfc::AddDialogItem(t, "Button", IDC_97_UPLOAD_AND_SORT, BS_PUSHBUTTON | WS_TABSTOP, "Upload && Sort All", 5, 254,
                         88, 16);
  tw::mfc::AddDialogItem(t, "Button", IDC_97_LOAD_AND_VERIFY, BS_PUSHBUTTON | WS_TABSTOP, "Load && Verify", 98, 254, 88, 16);
  tw::mfc::AddDialogItem(t, "Button", IDC_97_LOAD_AND_VERIFY_ALL, BS_PUSHBUTTON | WS_TABSTOP, "Load && Verify All", 191,
                         254, 88, 16);
  tw::mfc::AddDialogResource(IDD_TWL97_MIDDLE_PANEL, t);
}

// Copies the members filled by BuildTWL97MiddlePanel into the controls, so they must be set before
// the window is created.
BOOL CTWL97MiddlePanel::OnInitDialog() {
  CRemovablePanel::OnInitDialog();
  // Appends to the stored text itself, so a percentage of 42 adds " (42%)". Running this twice on
  // one panel would add the suffix twice.
  m_strMemoryRemaining.AppendFormat(" (%d%%)", m_nMemoryPercentage);
  m_strBatteryRemaining.AppendFormat(" (%d%%)", m_nBatteryPercentage);
  const struct {
    int id;
    const CString* text;
  } values[] = {{IDC_97_SERIAL, &m_strSerialNumber},          {IDC_97_FIRMWARE, &m_strFirmwareVersion},
                {IDC_97_PERIOD, &m_strSamplePeriod},          {IDC_97_CLOCK, &m_strDateTime},
                {IDC_97_DELAYED_START, &m_strStartSamplingAt}, {IDC_97_TEMPERATURE, &m_strTemperature},
                {IDC_97_BATTERY_CHANGED, &m_strBatteryChanged}, {IDC_97_SAMPLES, &m_strSamples},
                {IDC_97_MEMORY, &m_strMemoryRemaining},       {IDC_97_BATTERY, &m_strBatteryRemaining}};
  for (const auto& value : values) SetDlgItemText(value.id, *value.text);
  for (const auto& bar : {std::pair<int, int>{IDC_97_MEMORY_BAR, m_nMemoryPercentage},
                          std::pair<int, int>{IDC_97_BATTERY_BAR, m_nBatteryPercentage}}) {
    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(bar.first));
    progress->SetRange(0, 100);
    progress->SetStep(1);
    progress->SetPos(bar.second);
  }
  m_events.SubclassDlgItem(IDC_97_EVENTS, this);
  m_events.SetWindowText(m_strEvents);
  // The count looks like a link only when there is something to show, matching OnCommand, which
  // opens the summary only for a count above 0.
  if (m_nEvents > 0) m_events.SetLinkColor(GetSysColor(COLOR_HOTLIGHT), true);
  m_calibration.SubclassDlgItem(IDC_97_CALIBRATION, this);
  m_calibration.SetWindowText("View calibration coefficients");
  m_calibration.SetLinkColor(GetSysColor(COLOR_HIGHLIGHT), true);
  m_sortLine.SubclassDlgItem(IDC_97_SORT_LINE, this);
  m_uploadAndSort.SubclassDlgItem(IDC_97_UPLOAD_AND_SORT, this);
  m_uploadAndSort.SetTooltip("Upload all data from all TWL97's and sort");
  m_loadAndVerify.SubclassDlgItem(IDC_97_LOAD_AND_VERIFY, this);
  m_loadAndVerify.SetTooltip("Load coefficents into selected TWL97 and verify");
  m_loadAndVerifyAll.SubclassDlgItem(IDC_97_LOAD_AND_VERIFY_ALL, this);
  m_loadAndVerifyAll.SetTooltip("Load coefficients and verify for all TWL97's");
  // The sorting and coefficient controls appear only with the m_bCal command line option. A
  // missing command line object counts as the option being off.
  const auto* line = TWTerminal::CTerminalCommandLineInfo::GetGlobalInstance();
  const bool cal = line && line->m_bCal;
  for (int id : {IDC_97_SORT_LINE, IDC_97_SORT_TITLE, IDC_97_CAL_BATH_LABEL, IDC_97_CAL_BATH_LIST, IDC_97_SUMMARY_LABEL,
                 IDC_97_SUMMARY_LIST, IDC_97_UPLOAD_AND_SORT, IDC_97_LOAD_AND_VERIFY, IDC_97_LOAD_AND_VERIFY_ALL})
    GetDlgItem(id)->ShowWindow(cal ? SW_SHOW : SW_HIDE);
  // Set last, so that WindowProc ignores moves that arrive while the window is still being
  // created.
  m_bInitialized = true;
  return TRUE;
}

// Opens the event summary or the coefficients when their row is clicked. STN_CLICKED is 0, a code
// that button clicks share, so the control id has to be checked as well; other commands go on to
// the base class.
BOOL CTWL97MiddlePanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD code = HIWORD(wParam);
  if (code == STN_CLICKED || code == STN_DBLCLK) {
    if (LOWORD(wParam) == IDC_97_EVENTS) {
      if (m_nEvents > 0) MessageBox(m_strEventSummary, "Recorded Events", MB_OK | MB_ICONINFORMATION);
      else OutputDebugString("No events recorded.\n");
      // Handled even when there were no events, so the click does not travel on to the base class.
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_97_CALIBRATION) {
      MessageBox(m_strCalibration, "Calibration Coefficients", MB_OK | MB_ICONINFORMATION);
      return TRUE;
    }
  }
  return CRemovablePanel::OnCommand(wParam, lParam);
}

// Lets the base class process the message first, then repaints the whole panel after a move.
LRESULT CTWL97MiddlePanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CRemovablePanel::WindowProc(message, wParam, lParam);
  if (message == WM_MOVE && m_bInitialized) Invalidate();
  return result;
}

// Fills a new panel from the instrument's state and creates its window inside parent. Times that
// cannot be read as ISO are shown as the instrument sent them. Returns null if the window cannot
// be created.
CRemovablePanel* BuildTWL97MiddlePanel(const SInstrumentState& state, CWnd* parent, const CRect& rect) {
  auto* panel = new CTWL97MiddlePanel;
  panel->m_strSerialNumber = state.SerialNumber.c_str();
  // The instrument's own clock in seconds since 2000, not the computer's. It stays 0 when the
  // clock text cannot be read, and the delayed start below tests for that.
  long long now = 0;
  TWUtility::dateTime clock;
  if (TWUtility::ReadISO_Time(state.DateTime.c_str(), clock)) {
    now = SecondsSince2000(clock);
    panel->m_strDateTime = Reformatted(clock);
  } else {
    panel->m_strDateTime = state.DateTime.c_str();
  }
  TWUtility::dateTime delayed;
  // A start before the instrument's clock is shown as "USB cable disconnect", which is how the
  // date 2000-01-01 sent by MakePlan for that choice reads back. With no readable clock there is
  // nothing to compare with, so the raw text is shown.
  if (TWUtility::ReadISO_Time(state.DelayedStart.c_str(), delayed) && now != 0)
    panel->m_strStartSamplingAt = SecondsSince2000(delayed) < now ? CString("USB cable disconnect") : Reformatted(delayed);
  else
    panel->m_strStartSamplingAt = state.DelayedStart.c_str();
  long long batteryTime = 0;
  TWUtility::dateTime installed;
  if (TWUtility::ReadISO_Time(state.BatteryInstalled.c_str(), installed)) {
    batteryTime = SecondsSince2000(installed);
    panel->m_strBatteryChanged = Reformatted(installed);
  } else {
    panel->m_strBatteryChanged = state.BatteryInstalled.c_str();
  }
  panel->m_strTemperature = ThermistorTemperatureText(state).c_str();
  // The same limit as in ThermistorTemperatureText, so a temperature of "unknown" and coefficients
  // of "none" appear together.
  if (std::fabs(state.A3) > 1e-11)
    panel->m_strCalibration.Format("Calibration date = %s\nA0 = %14.6e\nA1 = %14.6e\nA2 = %14.6e\nA3 = %14.6e",
                                   state.CalDate.c_str(), state.A0, state.A1, state.A2, state.A3);
  else
    panel->m_strCalibration = "none";
  panel->m_strFirmwareVersion = state.FirmwareVersion.c_str();
  panel->m_nEvents = state.NumEvents;
  panel->m_strEvents.Format("%d", state.NumEvents);
  panel->m_strEventSummary = GetEventSummaryText(state).c_str();
  CMemoryEndurance memory(state.Bytes, state.BytesFree, state.SamplePeriod);
  panel->m_strMemoryRemaining = memory.GetText().c_str();
  panel->m_strSamples.Format("%d", state.Samples);
  panel->m_nMemoryPercentage = memory.GetPercentage();
  panel->m_strSamplePeriod.Format("%1.1lf seconds", state.SamplePeriod);
  CBatteryEndurance battery(state.BatterySamples, state.SamplePeriod, static_cast<double>(batteryTime),
                            static_cast<double>(now));
  battery.Calculate();
  panel->m_strBatteryRemaining = battery.GetText().c_str();
  panel->m_nBatteryPercentage = battery.GetPercentage();
  // Creating the window runs OnInitDialog, so every text and percentage above has to be in place
  // by now. On failure the panel is still owned here and must be deleted.
  if (!panel->CreatePanel(parent, rect, "Failed to create a 97 display window.")) {
    delete panel;
    return nullptr;
  }
  return panel;
}

// ---- the right panel

CTWL97RightPanel::CTWL97RightPanel(const char* symbolicLink)
    : CRemovablePanel(IDD_TWL97_RIGHT_PANEL),
      m_bDevice(symbolicLink != nullptr),
      m_strSymbolicLink(symbolicLink ? std::string(symbolicLink).substr(0, 519) : std::string()) {
  // Must run before the window is created from the template; it does nothing if the template is
  // already registered.
  RegisterTemplate();
}

CTWL97RightPanel::~CTWL97RightPanel() = default;

void CTWL97RightPanel::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_TWL97_RIGHT_PANEL)) return;
  DLGTEMPLATE t;
  t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
  t.cx = 230;
  t.cy = 244;
  tw::mfc::AddDialogItem(t, "Static", IDC_PANEL_TITLE, SS_LEFT, "Configuration Options            ", 5, 4, 220, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_INTERVAL_LABEL, SS_LEFT, "Sample period:  ", 5, 20, 64, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_INTERVAL, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 72, 18, 50, 14);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_INTERVAL_UNIT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 126, 18, 60, 60);
  tw::mfc::AddDialogItem(t, "Button", IDC_SET_TIME, BS_AUTOCHECKBOX | WS_TABSTOP, "Set time to ", 5, 38, 152, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_TIME_OPTIONS, BS_PUSHBUTTON | WS_TABSTOP, "Time Options", 160, 37, 64, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_CLEAR_MEMORY, BS_AUTOCHECKBOX | WS_TABSTOP, "Clear memory", 5, 56, 150, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_CLEAR_EVENTS, BS_AUTOCHECKBOX | WS_TABSTOP, "Clear events", 5, 70, 150, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_97_NEW_BATTERY, BS_AUTOCHECKBOX | WS_TABSTOP, "New battery installed", 5, 84,
                         150, 12);
  // WS_GROUP opens the radio group here, and the one on the start time edit closes it. Without the
  // second, later controls would belong to the group too.
  tw::mfc::AddDialogItem(t, "Button", IDC_97_START_ON_DISCONNECT, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         "Start sampling on USB  cable disconnect", 5, 102, 200, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_97_START_AT, BS_AUTORADIOBUTTON, "Start sampling at ", 5, 118, 78, 12);
  tw::mfc::AddDialogItem(t, "Edit", IDC_START_TIME, WS_BORDER | WS_TABSTOP | WS_GROUP, "", 86, 117, 104, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_START_TIME_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, "...", 194, 117, 20, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_UPDATE_CONFIGURATION, BS_PUSHBUTTON | WS_TABSTOP, "Update Configuration", 60,
                         140, 110, 16);
  tw::mfc::AddDialogItem(t, "Static", IDC_97_PROCESSING_TITLE, SS_LEFT, "Data Upload and Processing            ", 5,
                         170, 220, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_97_UPLOAD, BS_PUSHBUTTON | WS_TABSTOP, "Upload", 5, 186, 68, 16);
  tw::mfc::AddDialogItem(t, "Button", IDC_97_PLOT, BS_PUSHBUTTON | WS_TABSTOP, "Plot", 80, 186, 68, 16);
  tw::mfc::AddDialogItem(t, "Button", IDC_97_EXPORT, BS_PUSHBUTTON | WS_TABSTOP, "Export", 155, 186, 68, 16);
  tw::mfc::AddDialogResource(IDD_TWL97_RIGHT_PANEL, t);
}

// Loads the shared settings into the controls, so a newly built panel shows what the previous one
// saved.
BOOL CTWL97RightPanel::OnInitDialog() {
  CRemovablePanel::OnInitDialog();
  const CTWL97Settings& s = GetTWL97Settings();
  SetDlgItemText(IDC_PANEL_TITLE, "TWL97 Configuration Options");
  SetDlgItemText(IDC_97_PROCESSING_TITLE, "Data Upload and Processing");
  const struct {
    CMFCButton* button;
    int id;
    const char* tip;
  } buttons[] = {{&m_timeOptions, IDC_TIME_OPTIONS, "Select time zone"},
                 {&m_startTimeButton, IDC_START_TIME_BUTTON, "Select start time"},
                 {&m_update, IDC_UPDATE_CONFIGURATION, "Configure selected instrument."},
                 {&m_upload, IDC_97_UPLOAD, "Upload data from selected instrument."},
                 {&m_plot, IDC_97_PLOT, "Plot uploaded data"},
                 {&m_export, IDC_97_EXPORT, "Export data to spreadsheet"}};
  for (const auto& b : buttons) {
    b.button->SubclassDlgItem(b.id, this);
    b.button->SetTooltip(b.tip);
  }
  m_startTime.SubclassDlgItem(IDC_START_TIME, this);
  // The mask and the input template must have the same length, 20 characters here, because they
  // are matched position by position: d takes a digit and A a letter. A text such as 05-Jan-2024
  // 13:30:00 fits.
  m_startTime.EnableMask("dd AAA dddd dd dd dd", "__-___-____ __:__:__", '_');
  m_startTime.SetValidChars("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  m_startTime.SetWindowText(FormatDateTimeText(s.startDateTime, TRUE));
  TWUtility::FillCombo(GetDlgItem(IDC_INTERVAL_UNIT), kUnits, 3, s.displayUnit);
  ShowSamplePeriod();
  // CheckRadioButton clears every button in the id range before checking one, so these two ids
  // must remain the first and last of their group.
  CheckRadioButton(IDC_97_START_ON_DISCONNECT, IDC_97_START_AT,
                   s.startOnDisconnect ? IDC_97_START_ON_DISCONNECT : IDC_97_START_AT);
  // Ticks once a second; WindowProc then redraws the clock in the "Set time to" caption, and
  // SaveBeforeRemoval stops the timer.
  SetTimer(kLiveCaptionTimer, 1000, nullptr);
  CheckDlgButton(IDC_SET_TIME, s.setTime ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_CLEAR_MEMORY, s.clearMemory ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_CLEAR_EVENTS, s.clearEvents ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_97_NEW_BATTERY, s.newBatteryInstalled ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_SET_TIME, LiveClockCaption(TWL97DisplayOffset()));
  // Upload and update need an instrument. Plot and Export stay enabled because they work from the
  // stored list of uploads.
  if (!m_bDevice) {
    GetDlgItem(IDC_97_UPLOAD)->EnableWindow(FALSE);
    GetDlgItem(IDC_UPDATE_CONFIGURATION)->EnableWindow(FALSE);
  }
  // From here on the controls hold real values. SaveBeforeRemoval checks this so that a half-built
  // panel cannot overwrite the settings.
  m_bInitialized = true;
  s.DebugDump();
  return TRUE;
}

// Shows the stored period in its unit: 120 seconds with minutes selected appears as 2. The edit is
// blank when the period is not to be changed, and 0 appears as 0.5. The division loses nothing as
// long as the period is a whole number of the stored unit.
void CTWL97RightPanel::ShowSamplePeriod() {
  const CTWL97Settings& s = GetTWL97Settings();
  // A stored unit outside the table falls back to seconds, since it is used below as an index into
  // kUnitSeconds.
  const int unit = s.displayUnit >= UNIT_SECONDS && s.displayUnit <= UNIT_HOURS ? s.displayUnit : UNIT_SECONDS;
  static_cast<CComboBox*>(GetDlgItem(IDC_INTERVAL_UNIT))->SetCurSel(unit);
  SetDlgItemText(IDC_INTERVAL, !s.setSamplePeriod     ? CString("")
                               : s.samplePeriod == 0 ? CString("0.5")
                                                     : CString(tw::os::CrtFormat("%d", s.samplePeriod / kUnitSeconds[unit]).c_str()));
}

// Reads the controls into the shared settings. With quiet set, problems go to the log instead of
// message boxes, which suits a panel being removed. An invalid field keeps its old value and makes
// the result false, but the other fields are still saved.
bool CTWL97RightPanel::ValidateAndSaveSettings(bool quiet) {
  CTWL97Settings& s = GetTWL97Settings();
  bool valid = true;
  const bool startAt = IsDlgButtonChecked(IDC_97_START_AT) == BST_CHECKED;
  // The edit is read only when its radio button is chosen, so text left there cannot block a start
  // on disconnect, and the stored time is kept.
  if (startAt) {
    CString text;
    m_startTime.GetWindowText(text);
    TWUtility::dateTime start;
    if (ParseDateTimeText(text, start)) {
      s.startDateTime = start;
      // Rewrites the accepted time in the standard form; in quiet mode the edit is left alone.
      if (!quiet) m_startTime.SetWindowText(FormatDateTimeText(start, TRUE));
    } else if (quiet) {
      CDiagnostics::Log("WARNING: time string is not valid and will not be saved.", CDiagnostics::LOG_WARNINGS);
      valid = false;
    } else {
      MessageBox("Time string is not valid.", nullptr, MB_OK | MB_ICONEXCLAMATION);
      MessageBox("Start time is not valid - 'Update Configuration' cannot continue.", "Data Validation Falied",
                 MB_OK | MB_ICONEXCLAMATION);
      valid = false;
    }
  }
  s.startOnDisconnect = IsDlgButtonChecked(IDC_97_START_ON_DISCONNECT) == BST_CHECKED;
  CString interval;
  GetDlgItemText(IDC_INTERVAL, interval);
  const int unit = static_cast<CComboBox*>(GetDlgItem(IDC_INTERVAL_UNIT))->GetCurSel();
  int seconds = 0;
  std::string message;
  switch (ParseSampleInterval(interval.str(), unit, false, &seconds, &message)) {
    // A blank edit means the instrument's period stays as it is. Only the flag changes; the stored
    // number and unit are kept.
    case 0: s.setSamplePeriod = false; break;
    case 1:
      s.samplePeriod = seconds;
      // Half a second is stored as 0 and can only be shown in seconds, so that unit is forced. A
      // combo with no selection gives -1 and also counts as seconds.
      s.displayUnit = seconds == 0 ? UNIT_SECONDS : (unit >= 0 ? unit : UNIT_SECONDS);
      s.setSamplePeriod = true;
      break;
    default:
      if (quiet)
        CDiagnostics::Log(("WARNING: Invalid sample period will not be saved. " + message).c_str(),
                          CDiagnostics::LOG_WARNINGS);
      else
        MessageBox(message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
      valid = false;
      break;
  }
  s.setTime = IsDlgButtonChecked(IDC_SET_TIME) == BST_CHECKED;
  s.clearMemory = IsDlgButtonChecked(IDC_CLEAR_MEMORY) == BST_CHECKED;
  s.clearEvents = IsDlgButtonChecked(IDC_CLEAR_EVENTS) == BST_CHECKED;
  s.newBatteryInstalled = IsDlgButtonChecked(IDC_97_NEW_BATTERY) == BST_CHECKED;
  // OnTimeOptions changes these two only in memory; this is where they reach the ini file, even
  // when the result is going to be false.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_TWL97_TIME_OPTION, tw::os::CrtFormat("%d", s.timeOption).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_TWL97_CUSTOM_OFFSET_SECONDS,
                                   tw::os::CrtFormat("%d", s.customOffset).c_str());
  s.DebugDump();
  return valid;
}

// Opens the time dialog on the time typed in the edit, or on the stored time if that text cannot
// be read.
void CTWL97RightPanel::OnStartTime() {
  CTWL97Settings& s = GetTWL97Settings();
  CString text;
  m_startTime.GetWindowText(text);
  TWUtility::dateTime start;
  if (ParseDateTimeText(text, start)) s.startDateTime = start;
  else CDiagnostics::Log("WARNING: time string is not valid and will not be saved.", CDiagnostics::LOG_WARNINGS);
  CSelectTimeDialog dialog(this);
  dialog.SetDateTime(s.startDateTime);
  // Cancelling discards only the dialog's choice; a readable time from the edit was already stored
  // above.
  if (dialog.DoModal() != IDOK) return;
  s.startDateTime = dialog.GetDateTime();
  m_startTime.SetWindowText(FormatDateTimeText(s.startDateTime, TRUE));
}

// Lets the user choose the time option and custom offset. Cancel changes nothing; after OK the
// caption follows at the next timer tick.
void CTWL97RightPanel::OnTimeOptions() {
  CTWL97Settings& s = GetTWL97Settings();
  CTimeOptionsDialog dialog(this);
  dialog.m_nTimeOption = s.timeOption;
  dialog.m_nOffset = s.customOffset;
  if (dialog.DoModal() != IDOK) return;
  s.timeOption = dialog.m_nTimeOption;
  s.customOffset = dialog.m_nOffset;
  TWL97DisplayOffset() = DisplayOffsetFor(s.timeOption, s.customOffset);
}

// Validates the settings, asks before erasing anything and starts the update. The outcome arrives
// later as WM_CONFIGURATION_DONE, handled in WindowProc.
void CTWL97RightPanel::OnUpdateConfiguration() {
  // The previous job is closed before anything can return early, so after a failed validation or a
  // "No" there is no job left and GetUpdate gives null.
  if (m_pUpdate) m_pUpdate->Cleanup("OnButtonUpdateConfiguration\n");
  m_pUpdate.reset();
  if (!ValidateAndSaveSettings(false)) return;
  const CTWL97Settings& s = GetTWL97Settings();
  // Null when neither erase option is ticked, in which case no question is asked.
  const char* question = s.clearEvents && s.clearMemory ? "Erase memory and event list?"
                         : s.clearEvents                ? "Erase event list?"
                         : s.clearMemory                ? "Erase memory?"
                                                        : nullptr;
  if (question && MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CWnd* main = GetParent();
  const HWND panel = m_hWnd;
  // The callback holds a reference to the settings, which works because the record is static. The
  // window handles are taken now and passed on as plain values.
  m_pUpdate = CConfigurationUpdateJob::Prepare(
      m_strSymbolicLink.c_str(), this, main,
      [&s, panel, main](CLinkConnection& connection, TWTerminal::CCommandParserXML* parser) -> CConfigurationUpdateThread* {
        return new CTWL97UpdateConfiguration(connection, parser, s, panel, main ? main->GetSafeHwnd() : nullptr);
      });
  if (!m_pUpdate) return;
  // Sent before the threads start, so the controls are already switched when the update begins. If
  // the start fails, the same message with 1 reverses it.
  if (main) main->SendMessage(WM_ENABLE_FOR_TASK, 0, 0);
  if (!m_pUpdate->StartUpdateThreads("Failed to start the thread to update the configuration.")) {
    MessageBox("Failed.  See error log for details.", nullptr, MB_OK | MB_ICONERROR);
    m_pUpdate.reset();
    if (main) main->SendMessage(WM_ENABLE_FOR_TASK, 0, 1);
  }
}

// Starts the companion program for plotting or exporting, passing the list of uploads and a
// settings file. If either path is empty, the failure text is logged and nothing is started.
void CTWL97RightPanel::Launch(const char* which, const std::string& settingsPath, const char* failure) {
  const SProgramPaths& paths = GetProgramPaths();
  if (paths.mostRecentUploads.empty() || settingsPath.empty()) {
    CDiagnostics::Log(failure, CDiagnostics::LOG_ERRORS);
    return;
  }
  CWnd* main = GetParent();
  TWTerminal::LaunchPortalkUSBTWL97(9, main ? main->GetSafeHwnd() : nullptr,
                                    {which, "-MRU=" + paths.mostRecentUploads, "-PSU=" + settingsPath});
}

// Has to be called while the controls still exist, because the settings are read from them. It
// saves quietly, so removing a panel never opens a message box.
void CTWL97RightPanel::SaveBeforeRemoval() {
  OutputDebugString(" CTWL97RightPanel::SaveBeforeRemoval() - was called.\n");
  if (m_bInitialized) ValidateAndSaveSettings(true);
  KillTimer(kLiveCaptionTimer);
}

// Switches the two buttons that need the instrument. Without a device it returns at once, so the
// end of a task cannot enable what OnInitDialog disabled.
void CTWL97RightPanel::EnableForTask(bool enable) {
  if (!m_bDevice) return;
  for (int id : {IDC_UPDATE_CONFIGURATION, IDC_97_UPLOAD})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

// Sends button clicks to their handlers; other commands and notifications go on to the base class.
BOOL CTWL97RightPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_START_TIME_BUTTON: OnStartTime(); return TRUE;
      case IDC_TIME_OPTIONS: OnTimeOptions(); return TRUE;
      case IDC_UPDATE_CONFIGURATION: OnUpdateConfiguration(); return TRUE;
      case IDC_97_UPLOAD:
        // The upload belongs to the main dialog. If the parent is of another type, the click is
        // consumed without any effect.
        if (auto* main = dynamic_cast<CUsbDevicesDlg*>(GetParent())) main->OnUpload();
        return TRUE;
      case IDC_97_PLOT: Launch("-plot97", GetProgramPaths().plotSettings, "Pointer error - Plot cannot continue."); return TRUE;
      case IDC_97_EXPORT:
        Launch("-export97", GetProgramPaths().exportSettings, "Pointer error - Export cannot continue.");
        return TRUE;
      default: break;
    }
  }
  return CRemovablePanel::OnCommand(wParam, lParam);
}

// Handles the caption timer and the end of an update here, and passes the rest to the base class.
LRESULT CTWL97RightPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kLiveCaptionTimer) {
    SetDlgItemText(IDC_SET_TIME, LiveClockCaption(TWL97DisplayOffset()));
    return 0;
  }
  if (message == WM_CONFIGURATION_DONE) {
    // wParam: the update's result code, 0 when every command went through.
    if (CWnd* main = GetParent()) main->SendMessage(WM_REFRESH_AFTER_UPDATE, wParam == 0 ? 1 : 0, 0);
    return 0;
  }
  return CRemovablePanel::WindowProc(message, wParam, lParam);
}

// ---- the update

CTWL97UpdateConfiguration::CTWL97UpdateConfiguration(CLinkConnection& connection, TWTerminal::CCommandParserXML* parser,
                                                     const CTWL97Settings& settings, HWND panel, HWND main)
    : CConfigurationUpdateThread(connection, parser, panel, main), m_settings(settings) {
  SetNickname("CTWL97UpdateConfiguration");
}

// Uses the time option and offset of the settings, the same pair MakeBatteryDateCommand uses, so
// the clock and the battery date agree on the time zone.
BOOL CTWL97UpdateConfiguration::SetClock() {
  return SetInstrumentClock(*this, EClockCommand::kTwl97SetTime, m_settings.timeOption, m_settings.customOffset);
}

// Builds the command from the current time, with every field zero-padded, as in
// SetBatteryDate=2024-03-05T07:08:09. The time is taken when the plan is made, not when the step
// is sent.
std::string CTWL97UpdateConfiguration::MakeBatteryDateCommand() const {
  const TWUtility::dateTime t = ClockDateTime(tw::os::CurrentTime(), m_settings.timeOption, m_settings.customOffset);
  return tw::os::CrtFormat("SetBatteryDate=%04d-%02d-%02dT%02d:%02d:%02d\r\n", t.year, t.month, t.day, t.hour, t.minute,
                           t.second);
}

// Turns the settings into an ordered list of steps. The number after the progress value is the
// code that ResultText explains, for example 2 for the sample period, so the two must be kept in
// line.
std::vector<SUpdateStep> CTWL97UpdateConfiguration::MakePlan() {
  const CTWL97Settings& s = m_settings;
  std::vector<SUpdateStep> plan;
  if (s.setSamplePeriod) {
    const std::string command = tw::os::CrtFormat("SetSamplePeriod=%d", s.samplePeriod);
    plan.push_back({"Setting the sample period.", 0, command + "\r\n", false, 10, 2, "", command});
  } else {
    // An option that is not chosen still adds an empty step with the same progress value, so the
    // bar passes 10, 20, 30, 40 and 50 whichever boxes are ticked.
    plan.push_back({"", 0, "", false, 10, 0, "", ""});
  }
  // This step has no command text; its flag is true instead, because the time is set through
  // SetClock rather than by a fixed string.
  if (s.setTime) plan.push_back({"Setting the time.", 0, "", true, 20, 1, "", "the time"});
  else plan.push_back({"", 0, "", false, 20, 0, "", ""});
  if (s.clearMemory) {
    // The second only once the first was answered.
    plan.push_back({"Erasing memory.", 0, "InitLogging\r\n", false, -1, 3, "", "InitLogging"});
    // Both InitLogging steps carry code 3, so a failure of either is reported as a failure to
    // erase memory. Only this second one has the progress value 30.
    plan.push_back({"", 100, "InitLogging\r\n", false, 30, 3, "", "InitLogging (confirmed)"});
  } else {
    plan.push_back({"", 0, "", false, 30, 0, "", ""});
  }
  if (s.clearEvents) plan.push_back({"Erasing recorded events.", 0, "ResetEC\r\n", false, 40, 4, "", "ResetEC"});
  else plan.push_back({"", 0, "", false, 40, 0, "", ""});
  if (s.newBatteryInstalled) {
    const std::string command = MakeBatteryDateCommand();
    // The last field is the command without its closing carriage return and line feed, which are
    // the two characters cut off.
    plan.push_back({"New battery installed.", 0, command, false, 50, 5, "", command.substr(0, command.size() - 2)});
  } else {
    plan.push_back({"", 0, "", false, 50, 0, "", ""});
  }
  TWUtility::dateTime start;
  // Starting on disconnect is expressed as a date long past, 1 January 2000. BuildTWL97MiddlePanel
  // recognises it by its being earlier than the instrument's clock.
  if (s.startOnDisconnect) {
    start.year = 2000;
    start.month = 1;
    start.day = 1;
  } else {
    start = s.startDateTime;
  }
  const std::string command = tw::os::CrtFormat("setDelayedSampleDate=%04d-%02d-%02dT%02d:%02d:%02d", start.year,
                                                start.month, start.day, start.hour, start.minute, start.second);
  // Added without a condition, so an update with no box ticked still sends the start time. Its
  // progress value of 50 is where FinishProgress takes over.
  plan.push_back({"Setting the start time.", 0, command + "\r\n", false, 50, 6, "", command});
  return plan;
}

// Ignores its argument and moves the bar from 50 to 99 in 50 steps of 10 ms, about half a second,
// before setting it to 100. The calling thread is blocked meanwhile.
void CTWL97UpdateConfiguration::FinishProgress(int) {
  for (int percent = 50; percent <= 99; ++percent) {
    Progress(percent);
    Sleep(10);
  }
  Progress(100);
}

// Gives the text for the codes set in MakePlan. Any other value is shown as a number, so a new
// step code needs a case here to get its own message.
std::string CTWL97UpdateConfiguration::ResultText(int code) const {
  switch (code) {
    case 0: return "Update Configuration succeeded.";
    case 1: return "Update Configuration failed to set time.";
    case 2: return "Update Configuration failed to set sample interval.";
    case 3: return "Update Configuration failed to erase memory.";
    case 4: return "Update Configuration failed to erase event counters.";
    case 5: return "Update Configuration failed to set battery installation date.";
    case 6: return "Update Configuration failed to set delayed start date/time.";
    default: return tw::os::CrtFormat("Update Configuration failed with code %d.", code);
  }
}

}  // namespace usbDevices
