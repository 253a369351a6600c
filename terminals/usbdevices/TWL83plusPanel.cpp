/*
 * Lets the user edit the TWL 83plus settings and sends them to the instrument. One settings object
 * shared by successive panels holds the values: the panel fills its controls from it and stores
 * them back before an update or its own removal. An update validates first, asks before erasing,
 * then starts a job whose thread turns the settings into an ordered list of command steps. The
 * job's result code comes back to the panel as a message, and the panel asks the main window to
 * refresh.
 */
#include "terminals/usbdevices/TWL83plusPanel.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/SetClock.h"
#include "terminals/usbdevices/TimeDialogs.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

const TWUtility::SComboItem kBaudRates[] = {{"600", 600},     {"1200", 1200},   {"2400", 2400},
                                            {"4800", 4800},   {"9600", 9600},   {"19200", 19200},
                                            {"38400", 38400}, {"57600", 57600}, {"115200", 115200}};
const TWUtility::SComboItem kUnits[] = {{"seconds", UNIT_SECONDS}, {"minutes", UNIT_MINUTES}, {"hours", UNIT_HOURS}};
// Indexed by a UNIT_ value, as are the messages and names below. The same value is used as the
// position in the unit combo box, so the entries here and in kUnits must keep the order of the
// UNIT_ constants.
const int kUnitSeconds[] = {1, 60, 3600};
const char* const kUnitMessages[] = {"Seconds must be blank, 0.5, or an integer.", "Minutes must be blank or an integer.",
                                     "Hours must be blank or an integer."};
const char* const kUnitNames[] = {"seconds", "minutes", "hours"};

// Outlives the panels, so a panel made for the next selection starts from what the previous one
// stored.
CTWL83plusSettings g_settings;
double g_displayOffset = 0;

}  // namespace

CTWL83plusSettings& GetTWL83plusSettings() { return g_settings; }
double& TWL83plusDisplayOffset() { return g_displayOffset; }

// Proposes a start of sampling one day (86400 seconds) after the current UTC time. The sum is done
// in seconds since 2000, so the ends of months and years come out right.
void InitializeTWL83plusSettings() {
  g_settings.startDateTime = DateTimeFromSecondsSince2000(SecondsSince2000(UtcDateTime(tw::os::CurrentTime())) + 86400);
}

void CTWL83plusSettings::DebugDump() const {
  OutputDebugString(tw::os::CrtFormat("CTWL83plusSettings: set sample period %d, sample period %d, unit %d, set time %d, "
                                      "time option %d, offset %d, clear memory %d, clear events %d, set baud %d, baud "
                                      "%d, sampling %d, real time %d\n",
                                      setSamplePeriod, samplePeriod, displayUnit, setTime, timeOption, customOffset,
                                      clearMemory, clearEvents, setBaudRate, baudRate, samplingOption, transmitRealTime)
                        .c_str());
}

// Returns 0 for blank text, 1 with *seconds set, or -1 with *message set; the outputs are
// otherwise left alone, so a caller can keep its old value. "90" in minutes gives 5400. A unit
// outside the known range, such as the -1 of a combo box without a selection, counts as seconds.
int ParseSampleInterval(const std::string& text, int unit, bool halfSecondInAnyUnit, int* seconds, std::string* message) {
  if (unit < UNIT_SECONDS || unit > UNIT_HOURS) unit = UNIT_SECONDS;
  if (text.empty()) return 0;
  // Half a second does not fit a whole number of seconds, so it is stored as 0. ShowSamplePeriod
  // and MakePlan both turn that 0 back into 0.5.
  if ((unit == UNIT_SECONDS && text == "0.5") || (halfSecondInAnyUnit && text == ".5")) {
    *seconds = 0;
    return 1;
  }
  long long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      *message = kUnitMessages[unit];
      return -1;
    }
    // Checked before it is scaled: no number of any length comes out negative.
    value = value * 10 + (c - '0');
    // Tested after each digit, so value stays small enough for its 64 bits however long the text
    // is. In hours the limit is 596523: that makes 2147482800 seconds, while 596524 would make
    // 2147486400 and pass INT_MAX.
    if (value * kUnitSeconds[unit] > INT_MAX) {
      *message = tw::os::CrtFormat("The sample interval may be at most %d %s.", INT_MAX / kUnitSeconds[unit],
                                   kUnitNames[unit]);
      return -1;
    }
  }
  *seconds = static_cast<int>(value * kUnitSeconds[unit]);
  return 1;
}

// ---- the panel

CTWL83plusRightPanel::CTWL83plusRightPanel(const char* symbolicLink)
    : CRemovablePanel(IDD_TWL83PLUS_PANEL),
      m_bDevice(symbolicLink != nullptr),
      m_strSymbolicLink(symbolicLink ? std::string(symbolicLink).substr(0, 519) : std::string()) {
  // The template has to be registered before the window is made from it. A null link means that no
  // instrument is attached: the settings can still be edited, but the update button stays
  // disabled.
  RegisterTemplate();
}

CTWL83plusRightPanel::~CTWL83plusRightPanel() = default;

// Registers the template once; later panels find it and return at the first line. The four
// sampling buttons need consecutive ids in the order of the SAMPLING_ constants, because other
// methods loop over that range and convert between id and option by subtraction.
void CTWL83plusRightPanel::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_TWL83PLUS_PANEL)) return;
  DLGTEMPLATE t;
  t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
  t.cx = 230;
  t.cy = 244;
  tw::mfc::AddDialogItem(t, "Static", IDC_PANEL_TITLE, SS_LEFT, "Configuration Options", 5, 4, 220, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_SET_TIME, BS_AUTOCHECKBOX | WS_TABSTOP, "Set time to ", 5, 20, 152, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_TIME_OPTIONS, BS_PUSHBUTTON | WS_TABSTOP, "Time Options", 160, 19, 64, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_CLEAR_MEMORY, BS_AUTOCHECKBOX | WS_TABSTOP, "Clear memory", 5, 38, 150, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_CLEAR_EVENTS, BS_AUTOCHECKBOX | WS_TABSTOP, "Clear events", 5, 52, 150, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_SAMPLING_GROUP, BS_GROUPBOX, "Select sampling scheme on USB  cable disconnect",
                         5, 68, 220, 88);
  tw::mfc::AddDialogItem(t, "Button", IDC_START_SAMPLING, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "Start sampling",
                         11, 80, 150, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_START_SAMPLING_AT, BS_AUTORADIOBUTTON, "Start sampling at ", 11, 96, 78, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_DO_NOT_START, BS_AUTORADIOBUTTON, "Do not start sampling", 11, 112, 150, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_SYNC_MODE, BS_AUTORADIOBUTTON, "Enable serial line sync mode", 11, 128, 150, 12);
  // WS_GROUP ends the radio group that "Start sampling" opened, so the automatic radio buttons
  // clear one another and nothing beyond them.
  tw::mfc::AddDialogItem(t, "Edit", IDC_START_TIME, WS_BORDER | WS_TABSTOP | WS_GROUP, "", 90, 95, 104, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_START_TIME_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, "...", 198, 95, 20, 14);
  tw::mfc::AddDialogItem(t, "Static", IDC_INTERVAL_LABEL, SS_LEFT, "Sample interval:  ", 5, 166, 64, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_INTERVAL, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 72, 164, 50, 14);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_INTERVAL_UNIT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 126, 164, 60, 60);
  tw::mfc::AddDialogItem(t, "Button", IDC_REAL_TIME, BS_AUTOCHECKBOX | WS_TABSTOP, "Transmit data in real-time", 5, 184,
                         150, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_SET_BAUD, BS_AUTOCHECKBOX | WS_TABSTOP, "Set RS232 baud rate to:", 5, 202, 100,
                         12);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_BAUD, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 108, 200, 60, 90);
  tw::mfc::AddDialogItem(t, "Button", IDC_UPDATE_CONFIGURATION, BS_PUSHBUTTON | WS_TABSTOP, "Update Configuration", 60,
                         222, 110, 16);
  tw::mfc::AddDialogResource(IDD_TWL83PLUS_PANEL, t);
}

// Fills the controls from the shared settings. The order matters towards the end: the radio
// buttons and the interval must be set before ApplySamplingOption reads the one and possibly
// blanks the other.
BOOL CTWL83plusRightPanel::OnInitDialog() {
  CRemovablePanel::OnInitDialog();
  const CTWL83plusSettings& s = GetTWL83plusSettings();
  SetDlgItemText(IDC_PANEL_TITLE, "TWL83plus Configuration Options");
  m_timeOptions.SubclassDlgItem(IDC_TIME_OPTIONS, this);
  m_timeOptions.SetTooltip("Select time zone");
  m_startTimeButton.SubclassDlgItem(IDC_START_TIME_BUTTON, this);
  m_startTimeButton.SetTooltip("Select start time");
  m_update.SubclassDlgItem(IDC_UPDATE_CONFIGURATION, this);
  m_update.SetTooltip("Configure selected instrument.");
  m_startTime.SubclassDlgItem(IDC_START_TIME, this);
  // The mask takes two digits, three letters and four digits for the date, then three pairs of
  // digits for the time. It checks the shape alone; whether the text is a real date is left to
  // ParseDateTimeText when the settings are saved.
  m_startTime.EnableMask("dd AAA dddd dd dd dd", "__-___-____ __:__:__", '_');
  m_startTime.SetValidChars("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  m_startTime.SetWindowText(FormatDateTimeText(s.startDateTime, TRUE));
  TWUtility::FillCombo(GetDlgItem(IDC_INTERVAL_UNIT), kUnits, 3, s.displayUnit);
  ShowSamplePeriod();
  CheckRadioButton(IDC_START_SAMPLING, IDC_SYNC_MODE, IDC_START_SAMPLING + s.samplingOption);
  // Ticks once a second so that the "Set time" caption follows the clock; SaveBeforeRemoval stops
  // it.
  SetTimer(kLiveCaptionTimer, 1000, nullptr);
  CheckDlgButton(IDC_SET_TIME, s.setTime ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_CLEAR_MEMORY, s.clearMemory ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_CLEAR_EVENTS, s.clearEvents ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SET_BAUD, s.setBaudRate ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_REAL_TIME, s.transmitRealTime ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_SET_TIME, LiveClockCaption(TWL83plusDisplayOffset()));
  if (!m_bDevice) GetDlgItem(IDC_UPDATE_CONFIGURATION)->EnableWindow(FALSE);
  TWUtility::FillCombo(GetDlgItem(IDC_BAUD), kBaudRates, static_cast<int>(std::size(kBaudRates)), s.baudRate);
  // From here on the controls hold real settings. SaveBeforeRemoval tests this flag so that a
  // panel whose dialog was not set up does not overwrite the shared settings with empty controls.
  m_bInitialized = true;
  ApplySamplingOption();
  s.DebugDump();
  return TRUE;
}

// Shows the period in the unit it was entered in. ValidateAndSaveSettings stores it as a multiple
// of that unit, so the division leaves no remainder: 5400 seconds with unit minutes reads 90.
void CTWL83plusRightPanel::ShowSamplePeriod() {
  const CTWL83plusSettings& s = GetTWL83plusSettings();
  const int unit = s.displayUnit >= UNIT_SECONDS && s.displayUnit <= UNIT_HOURS ? s.displayUnit : UNIT_SECONDS;
  static_cast<CComboBox*>(GetDlgItem(IDC_INTERVAL_UNIT))->SetCurSel(unit);
  if (!s.setSamplePeriod) {
    SetDlgItemText(IDC_INTERVAL, "");
    return;
  }
  SetDlgItemText(IDC_INTERVAL, s.samplePeriod == 0 ? CString("0.5")
                                                   : CString(tw::os::CrtFormat("%d", s.samplePeriod / kUnitSeconds[unit]).c_str()));
}

// Brings the dependent controls in line with the chosen radio button. Real-time transmission makes
// no sense without sampling, so it is cleared and disabled for "Do not start". The interval is
// offered for the two options that start sampling by the instrument's own clock; in sync mode it
// is disabled while real-time transmission stays available.
void CTWL83plusRightPanel::ApplySamplingOption() {
  int option = SAMPLING_START;
  for (int id = IDC_START_SAMPLING; id <= IDC_SYNC_MODE; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) option = id - IDC_START_SAMPLING;
  GetDlgItem(IDC_REAL_TIME)->EnableWindow(option != SAMPLING_DO_NOT_START);
  if (option == SAMPLING_DO_NOT_START) CheckDlgButton(IDC_REAL_TIME, BST_UNCHECKED);
  const bool interval = option == SAMPLING_START || option == SAMPLING_START_AT;
  for (int id : {IDC_INTERVAL_LABEL, IDC_INTERVAL, IDC_INTERVAL_UNIT}) GetDlgItem(id)->EnableWindow(interval);
  // ValidateAndSaveSettings reads the blank as "no interval", so setSamplePeriod becomes false at
  // the next save and no SampleInterval command is planned.
  if (!interval) SetDlgItemText(IDC_INTERVAL, "");
}

// Copies the controls into the shared settings and returns false if the start time or the interval
// was invalid. It goes on after a bad field, so the valid ones are still stored and the bad one
// keeps its earlier value. With quiet set, used when the panel is being removed, problems go to
// the log instead of message boxes.
bool CTWL83plusRightPanel::ValidateAndSaveSettings(bool quiet) {
  CTWL83plusSettings& s = GetTWL83plusSettings();
  bool valid = true;
  int option = SAMPLING_START;
  for (int id = IDC_START_SAMPLING; id <= IDC_SYNC_MODE; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) option = id - IDC_START_SAMPLING;
  // The start time is read for this option alone; with the others its text may be unfinished, and
  // the stored time stays as it is.
  if (option == SAMPLING_START_AT) {
    CString text;
    m_startTime.GetWindowText(text);
    TWUtility::dateTime start;
    if (ParseDateTimeText(text, start)) {
      s.startDateTime = start;
      // Writes the parsed time back, so the user sees exactly what will be sent.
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
  s.samplingOption = option;
  CString interval;
  GetDlgItemText(IDC_INTERVAL, interval);
  const int unit = static_cast<CComboBox*>(GetDlgItem(IDC_INTERVAL_UNIT))->GetCurSel();
  int seconds = 0;
  std::string message;
  switch (ParseSampleInterval(interval.str(), unit, true, &seconds, &message)) {
    case 0: s.setSamplePeriod = false; break;
    case 1:
      s.samplePeriod = seconds;
      // ".5" is accepted in any unit, but it is shown again as 0.5, which is valid text in seconds
      // alone; the unit is switched to match. Without this, a saved half second under "hours"
      // would be rejected the next time it was read.
      s.displayUnit = seconds == 0 ? UNIT_SECONDS : (unit >= 0 ? unit : UNIT_SECONDS);
      s.setSamplePeriod = true;
      break;
    // The interval was rejected: samplePeriod, displayUnit and setSamplePeriod keep their earlier
    // values.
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
  s.transmitRealTime = IsDlgButtonChecked(IDC_REAL_TIME) == BST_CHECKED;
  s.setBaudRate = IsDlgButtonChecked(IDC_SET_BAUD) == BST_CHECKED;
  auto* bauds = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD));
  // The rate is the item's data, not its position or text. Without a selection the stored rate
  // stays.
  if (const int selected = bauds->GetCurSel(); selected >= 0) s.baudRate = static_cast<int>(bauds->GetItemData(selected));
  // Of the settings, the time option and its offset are what this method writes to the ini file;
  // the others are kept in memory.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_TWL97_TIME_OPTION, tw::os::CrtFormat("%d", s.timeOption).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_TWL97_CUSTOM_OFFSET_SECONDS,
                                   tw::os::CrtFormat("%d", s.customOffset).c_str());
  s.DebugDump();
  return valid;
}

// Stores the typed time first, so that the dialog opens on it. If the text does not parse, the
// dialog opens on the last stored time instead. Cancelling the dialog keeps a typed time that was
// already stored here.
void CTWL83plusRightPanel::OnStartTime() {
  CTWL83plusSettings& s = GetTWL83plusSettings();
  CString text;
  m_startTime.GetWindowText(text);
  TWUtility::dateTime start;
  if (ParseDateTimeText(text, start)) s.startDateTime = start;
  else CDiagnostics::Log("WARNING: time string is not valid and will not be saved.", CDiagnostics::LOG_WARNINGS);
  CSelectTimeDialog dialog(this);
  dialog.SetDateTime(s.startDateTime);
  if (dialog.DoModal() != IDOK) return;
  s.startDateTime = dialog.GetDateTime();
  m_startTime.SetWindowText(FormatDateTimeText(s.startDateTime, TRUE));
}

// The dialog works on copies, so Cancel changes nothing. After OK the display offset is computed
// anew, and the caption of "Set time" shows it at the next timer tick.
void CTWL83plusRightPanel::OnTimeOptions() {
  CTWL83plusSettings& s = GetTWL83plusSettings();
  CTimeOptionsDialog dialog(this);
  dialog.m_nTimeOption = s.timeOption;
  dialog.m_nOffset = s.customOffset;
  if (dialog.DoModal() != IDOK) return;
  s.timeOption = dialog.m_nTimeOption;
  s.customOffset = dialog.m_nOffset;
  TWL83plusDisplayOffset() = DisplayOffsetFor(s.timeOption, s.customOffset);
}

void CTWL83plusRightPanel::OnUpdateConfiguration() {
  // An earlier job is cleaned up before its owner lets go of it, and before a new one is prepared
  // for the same instrument.
  if (m_pUpdate) m_pUpdate->Cleanup("OnButtonUpdateConfiguration\n");
  m_pUpdate.reset();
  // Must come before the question and the job, since both work from the settings that this call
  // stores.
  if (!ValidateAndSaveSettings(false)) return;
  const CTWL83plusSettings& s = GetTWL83plusSettings();
  const char* question = s.clearEvents && s.clearMemory ? "Erase memory and event list?"
                         : s.clearEvents                ? "Erase event list?"
                         : s.clearMemory                ? "Erase memory?"
                                                        : nullptr;
  if (question && MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CWnd* main = GetParent();
  const HWND panel = m_hWnd;
  m_pUpdate = CConfigurationUpdateJob::Prepare(
      m_strSymbolicLink.c_str(), this, main,
      [&s, panel, main](CLinkConnection& connection, TWTerminal::CCommandParserXML* parser) -> CConfigurationUpdateThread* {
        // The reference s may be captured because it names the shared settings object, not a local
        // one that would be gone when the thread is made.
        return new CTWL83plusUpdateConfiguration(connection, parser, s, panel, main ? main->GetSafeHwnd() : nullptr);
      });
  if (!m_pUpdate) return;
  // Sent once the job exists and before its threads start, so the panels are switched to the
  // running task first. If the start fails, the same message with lParam 1 ends that state again;
  // leaving it out would keep the buttons disabled.
  if (main) main->SendMessage(WM_ENABLE_FOR_TASK, 0, 0);
  if (!m_pUpdate->StartUpdateThreads("Failed to start the thread to update the configuration.")) {
    MessageBox("Failed.  See error log for details.", nullptr, MB_OK | MB_ICONERROR);
    m_pUpdate.reset();
    if (main) main->SendMessage(WM_ENABLE_FOR_TASK, 0, 1);
  }
}

// Saves quietly, because a message box would hold up the removal of the panel. An invalid start
// time or interval is logged and dropped.
void CTWL83plusRightPanel::SaveBeforeRemoval() {
  OutputDebugString(" CTWL83plusRightPanel::SaveBeforeRemoval() - was called.\n");
  if (m_bInitialized) ValidateAndSaveSettings(true);
  KillTimer(kLiveCaptionTimer);
}

void CTWL83plusRightPanel::EnableForTask(bool enable) {
  // The end of a task must not enable the button when there is no instrument to update, hence the
  // test of m_bDevice.
  if (CWnd* update = GetDlgItem(IDC_UPDATE_CONFIGURATION)) update->EnableWindow(m_bDevice && enable);
}

BOOL CTWL83plusRightPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    // A click on one of the radio buttons stores nothing; it adjusts the dependent controls, and
    // the option is read when the settings are saved.
    if (id >= IDC_START_SAMPLING && id <= IDC_SYNC_MODE) {
      ApplySamplingOption();
      return TRUE;
    }
    switch (id) {
      case IDC_START_TIME_BUTTON: OnStartTime(); return TRUE;
      case IDC_TIME_OPTIONS: OnTimeOptions(); return TRUE;
      case IDC_UPDATE_CONFIGURATION: OnUpdateConfiguration(); return TRUE;
      default: break;
    }
  }
  return CRemovablePanel::OnCommand(wParam, lParam);
}

LRESULT CTWL83plusRightPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kLiveCaptionTimer) {
    SetDlgItemText(IDC_SET_TIME, LiveClockCaption(TWL83plusDisplayOffset()));
    return 0;
  }
  // The update's result arrives here as a message to the panel's window, so the refresh is
  // requested from the panel's own thread. Code 0 is passed on as 1 for success, and other codes
  // as 0.
  if (message == WM_CONFIGURATION_DONE) {
    // wParam: the update's result code, 0 when every command went through.
    if (CWnd* main = GetParent()) main->SendMessage(WM_REFRESH_AFTER_UPDATE, wParam == 0 ? 1 : 0, 0);
    return 0;
  }
  return CRemovablePanel::WindowProc(message, wParam, lParam);
}

// ---- the update

CTWL83plusUpdateConfiguration::CTWL83plusUpdateConfiguration(CLinkConnection& connection,
                                                             TWTerminal::CCommandParserXML* parser,
                                                             const CTWL83plusSettings& settings, HWND panel, HWND main)
    : CConfigurationUpdateThread(connection, parser, panel, main), m_settings(settings) {
  SetNickname("CTWL83plusUpdateConfiguration");
}

BOOL CTWL83plusUpdateConfiguration::SetClock() {
  return SetInstrumentClock(*this, EClockCommand::kTwl83plusDateTime, m_settings.timeOption, m_settings.customOffset);
}

// Lists the steps in the order they are to run: clock, memory, events, baud rate, sampling mode,
// sample period, real-time output. The codes 1 to 10 in the steps are the ones ResultText
// explains, so a new or changed code has to be entered in both places.
std::vector<SUpdateStep> CTWL83plusUpdateConfiguration::MakePlan() {
  const CTWL83plusSettings& s = m_settings;
  std::vector<SUpdateStep> plan;
  Progress(5);
  // This step has no command text: the second to send is not known until SetInstrumentClock
  // reaches a boundary.
  if (s.setTime) plan.push_back({"Setting the time.", 0, "", true, -1, 1, "", "the time"});
  // Steps without a command hold the place of work that was not chosen. They carry its progress
  // value, so the numbers rise in the same way whatever is ticked: 10 here, 15 and 20 for memory,
  // 25 and 30 for events, 35 and 40 for the baud rate.
  plan.push_back({"", 0, "", false, 10, 0, "", ""});
  int progress = 10;
  // Erasing memory, erasing events and setting the baud rate each put the same command in the plan
  // twice, with the second one labelled as the confirmation. Both rounds share one failure code.
  for (int round = 0; round < 2; ++round) {
    progress += 5;
    if (s.clearMemory)
      plan.push_back({round == 0 ? "Erasing memory." : "Confirming eraseing memory.", 100, "InitLogging\r\n", false,
                      progress, 3, "", round == 0 ? "InitLogging" : "InitLogging (confirmed)"});
    else
      plan.push_back({"", 0, "", false, progress, 0, "", ""});
  }
  for (int round = 0; round < 2; ++round) {
    progress += 5;
    if (s.clearEvents)
      plan.push_back({round == 0 ? "Erasing recorded events." : "Confirming erase recorded events", 0, "ResetEC\r\n",
                      false, progress, 4, "", round == 0 ? "ResetEC" : "ResetEC (confirmed)"});
    else
      plan.push_back({"", 0, "", false, progress, 0, "", ""});
  }
  for (int round = 0; round < 2; ++round) {
    progress += 5;
    if (s.setBaudRate) {
      const std::string command = tw::os::CrtFormat("BaudRate=%d", s.baudRate);
      plan.push_back({"", 0, command + "\r\n", false, progress, 5, "", round == 0 ? command : command + " (confirmed)"});
    } else {
      plan.push_back({"", 0, "", false, progress, 0, "", ""});
    }
  }
  // Sync mode is switched off before either way of starting, and both steps of a pair share a
  // code, so a failure of the first or the second is reported as a failed start. With progress at
  // 40, the two steps stand at 45 and 50.
  switch (s.samplingOption) {
    case SAMPLING_START:
      plan.push_back({"Sending 'SyncMode=0'.", 0, "SyncMode=0\r\n", false, progress + 5, 7, "Failed to send 'SyncMode=0'.",
                      "SyncMode=0"});
      plan.push_back({"Sending 'StartNow'.", 0, "StartNow\r\n", false, progress + 10, 7, "Failed to send 'StartNow'.",
                      "StartNow"});
      break;
    case SAMPLING_START_AT: {
      const TWUtility::dateTime& t = s.startDateTime;
      // The fields run month, day, year, then time, as in the DateTime command: month 3 and day 5
      // begin the number with 0305. The stored start time is sent as entered, with no time option
      // or offset applied here.
      const std::string command = tw::os::CrtFormat("StartDateTime=%02d%02d%04d%02d%02d%02d", t.month, t.day, t.year,
                                                    t.hour, t.minute, t.second);
      plan.push_back({"Sending 'SyncMode=0'.", 0, "SyncMode=0\r\n", false, progress + 5, 8, "Failed to send 'SyncMode=0'.",
                      "SyncMode=0"});
      plan.push_back({"Sending command '" + command + "'", 0, command + "\r\n", false, progress + 10, 8,
                      tw::os::CrtFormat("Failed to send '%s' command.", command.c_str()), command});
      break;
    }
    case SAMPLING_DO_NOT_START:
      plan.push_back({"Sending 'Stop' command.", 0, "Stop\r\n", false, -1, 9, "Failed to send 'Stop'.", "Stop"});
      break;
    default:
      plan.push_back({"Sending 'SyncMode=1'.", 0, "SyncMode=1\r\n", false, -1, 10, "Failed to send 'SyncMode=1'.",
                      "SyncMode=1"});
      break;
  }
  // Limited to the options for which the panel offers an interval. The period goes out in seconds
  // whatever unit was shown, so 90 minutes becomes SampleInterval=5400.
  if (s.setSamplePeriod && (s.samplingOption == SAMPLING_START || s.samplingOption == SAMPLING_START_AT)) {
    const std::string command =
        s.samplePeriod == 0 ? std::string("SampleInterval=0.5") : tw::os::CrtFormat("SampleInterval=%d", s.samplePeriod);
    plan.push_back({"Setting the sample period.", 0, command + "\r\n", false, -1, 2, "", command});
  }
  // Sent with 0 as well as 1, so clearing the box turns off a transmission that was enabled
  // earlier. After "Stop" the command is left out.
  if (s.samplingOption != SAMPLING_DO_NOT_START) {
    const std::string command = tw::os::CrtFormat("TxRealTime=%d", s.transmitRealTime ? 1 : 0);
    plan.push_back({tw::os::CrtFormat("Sending '%s' command.", command.c_str()), 0, command + "\r\n", false, -1, 6, "",
                    command});
  }
  return plan;
}

// Climbs to the end in steps of 5. From 50 the loop lands on 100; from 52 it would end at 97, and
// the last line then supplies the 100.
void CTWL83plusUpdateConfiguration::FinishProgress(int progress) {
  for (int percent = progress; percent <= 100; percent += 5) Progress(percent);
  if (m_nProgress != 100) Progress(100);
}

// Where a failure leaves the sampling state in doubt (codes 7 to 10), the text says so, because
// the instrument may then not be doing what the settings show.
std::string CTWL83plusUpdateConfiguration::ResultText(int code) const {
  switch (code) {
    case 0: return "Update Configuration succeeded.";
    case 1: return "Update Configuration failed to set time.";
    case 2: return "Update Configuration failed to set sample interval.";
    case 3: return "Update Configuration failed to erase memory.";
    case 4: return "Update Configuration failed to erase event counters.";
    case 5: return "Update Configuration failed to set RS232 Baud Rate.";
    case 6: return "Update Configuration failed to send 'TxRealTime=1' command.";
    case 7: return "Update Configuration failed to start sampling ('SyncMode=0', 'StartNow'): the instrument may not be sampling.";
    case 8: return "Update Configuration failed to set the start of sampling ('SyncMode=0', 'StartDateTime='): the instrument may not be sampling.";
    case 9: return "Update Configuration failed to stop sampling ('Stop'): the instrument may still be sampling.";
    case 10: return "Update Configuration failed to enable serial line sync mode ('SyncMode=1'): the instrument may not be sampling.";
    default: return tw::os::CrtFormat("Update Configuration failed with code %d.", code);
  }
}

}  // namespace usbDevices
