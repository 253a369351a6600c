/*
 * Lays out three property pages for alarm settings and moves the values between their controls and
 * the caller's settings. The builder functions describe a page's controls by placing them one
 * after another; the page classes then fill them, grey out what does not apply and read them back.
 * Pages write straight into settings objects held by reference, so those must outlive the page.
 * Showing a page comes first: until OnInitDialog has run, SaveAndValidate stores nothing. The
 * common page does the alarm work, and the derived pages call its OnInitDialog before adjusting
 * the result for their own sensors.
 */
#include "castview/outputs/configureoutputs/AlarmTabs.h"

#include <cstdio>

#include "castview/outputs/AlarmDisplayLink.h"
#include "platform/utility/EditHelpers.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

// A property sheet takes the tab's text from the caption of the page's template, so the title
// given to TopNote is what the user sees on the tab.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// An auto check box flips its own mark before it sends BN_CLICKED, so the click handlers below can
// read the new state with Checked.
constexpr DWORD kBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr int kInner = 296;

// The templates start out with the "not selected" notes in place, and a page blanks a note when
// its sensor exists. The pressure note works the other way round: it is written into the empty top
// note when the sensor is missing.
constexpr const char* kAltimeterNote = "Altimeter sensor not selected in instrument configuration file in Configure Inputs.";
constexpr const char* kBottomNote =
    "Bottom contact switch not selected in instrument configuration file in Configure Inputs.";
constexpr const char* kPressureNote = "Pressure sensor not selected in instrument configuration file in Configure Inputs.";

// The five edits in the order their values are read, with the names the
// messages give them.
constexpr UINT kValueEdits[] = {IDC_ALARM_ALT_SET_POINT, IDC_ALARM_ALT_HYSTERESIS, IDC_ALARM_ALT_MIN_PRESSURE,
                                IDC_ALARM_MAX_SET_POINT, IDC_ALARM_MIN_SET_POINT};
// Runs parallel to kValueEdits, and the same index is used again in StoreAlarms and AlarmGroups.
// Index 3 is the maximum and 4 the minimum, so a change of order in one place must be made in all
// of them.
constexpr const char* kValueNames[] = {"Alarm set point (meters)", "Alarm hysteresis (meters)",
                                       "Minimum pressure to enable alarm (decibars)",
                                       "Sound alarm when pressure is greater than (decibars)",
                                       "Sound alarm when pressure is less than (decibars)"};
// DisableAlarmControls greys exactly these. A new alarm control must be added here, or it stays
// usable on a page that does not apply.
constexpr UINT kAlarmControls[] = {IDC_ALARM_ALT_ENABLE,    IDC_ALARM_MIN_ENABLE,     IDC_ALARM_MAX_ENABLE,
                                   IDC_ALARM_BOTTOM_ENABLE, IDC_ALARM_ALT_SET_POINT,  IDC_ALARM_ALT_HYSTERESIS,
                                   IDC_ALARM_ALT_MIN_PRESSURE, IDC_ALARM_MAX_SET_POINT, IDC_ALARM_MIN_SET_POINT};

// A labelled edit: the label, and the edit right of it.
void LabelledEdit(CBuildDlg& b, UINT label, const char* text, UINT edit, UINT below, int labelWidth, int editWidth) {
  // The next row is hung from the label, not from the edit, so callers pass the previous row's
  // label as `below`. This keeps all labels on one left edge.
  b.SetControl(label, WC_STATIC, kLabel, text, labelWidth, 8);
  b.PosBelow(label, below, 6, CBuildDlg::kAlignLeft);
  b.SetControl(edit, WC_EDIT, kEdit, "", editWidth, 12);
  b.PosRight(edit, label, 4, CBuildDlg::kAlignTop);
}

// A boxed group: its check box below `below` (or at the top), its rows, the box around.
UINT PressureGroup(CBuildDlg& b, UINT group, const char* caption, UINT box, const char* boxText, UINT label,
                   const char* labelText, UINT edit, UINT below, int labelWidth, int editWidth) {
  b.SetControl(box, WC_BUTTON, kBox, boxText, b.FindExtent(boxText) + 20, 10);
  b.PosBelow(box, below, 16, CBuildDlg::kAlignKeep);
  b.SetX(14, box);
  LabelledEdit(b, label, labelText, edit, box, labelWidth, editWidth);
  b.SetControl(group, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, caption, 0, 0);
  // The group box is made with no size and drawn last, since its frame is worked out from the
  // first and last controls inside it, which must already be placed.
  b.DrawBox(group, box, edit, 6, 4, 10);
  // Returning the frame rather than the edit lets the next group start below the whole box.
  return group;
}

// The groups every alarm tab has, from `below` down; returns the last control.
UINT AlarmGroups(CBuildDlg& b, UINT below, bool bottomContact) {
  // One width for all five labels, taken from the longest text, lines up the edits of the three
  // groups in a single column.
  const int labelWidth = b.FindMaxExtent({kValueNames[0], kValueNames[1], kValueNames[2], kValueNames[3],
                                          kValueNames[4]}) + 4;
  const int editWidth = b.FindExtent("123.4567") + 8;
  UINT last = PressureGroup(b, IDC_ALARM_MIN_GROUP, "Minimum Pressure Alarm", IDC_ALARM_MIN_ENABLE,
                            "Enable minimum pressure alarm", IDC_ALARM_MIN_LABEL, kValueNames[4],
                            IDC_ALARM_MIN_SET_POINT, below, labelWidth, editWidth);
  last = PressureGroup(b, IDC_ALARM_MAX_GROUP, "Maximum Pressure Alarm", IDC_ALARM_MAX_ENABLE,
                       "Enable maximum pressure alarm", IDC_ALARM_MAX_LABEL, kValueNames[3], IDC_ALARM_MAX_SET_POINT,
                       last, labelWidth, editWidth);
  b.SetControl(IDC_ALARM_ALT_ENABLE, WC_BUTTON, kBox, "Enable altimeter alarm",
               b.FindExtent("Enable altimeter alarm") + 20, 10);
  b.PosBelow(IDC_ALARM_ALT_ENABLE, last, 16, CBuildDlg::kAlignKeep);
  b.SetX(14, IDC_ALARM_ALT_ENABLE);
  b.SetControl(IDC_ALARM_ALT_NOTE, WC_STATIC, kLabel, kAltimeterNote, kInner - 12, 8);
  b.PosBelow(IDC_ALARM_ALT_NOTE, IDC_ALARM_ALT_ENABLE, 4, CBuildDlg::kAlignLeft);
  // The altimeter rows form a chain: the first hangs from the note, each later one from the label
  // above it. A row put in between must also change the `below` of the row after it.
  LabelledEdit(b, IDC_ALARM_ALT_SET_POINT_LABEL, kValueNames[0], IDC_ALARM_ALT_SET_POINT, IDC_ALARM_ALT_NOTE,
               labelWidth, editWidth);
  LabelledEdit(b, IDC_ALARM_ALT_HYSTERESIS_LABEL, kValueNames[1], IDC_ALARM_ALT_HYSTERESIS,
               IDC_ALARM_ALT_SET_POINT_LABEL, labelWidth, editWidth);
  LabelledEdit(b, IDC_ALARM_ALT_MIN_PRESSURE_LABEL, kValueNames[2], IDC_ALARM_ALT_MIN_PRESSURE,
               IDC_ALARM_ALT_HYSTERESIS_LABEL, labelWidth, editWidth);
  b.SetControl(IDC_ALARM_ALT_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Altimeter Alarm", 0, 0);
  b.DrawBox(IDC_ALARM_ALT_GROUP, IDC_ALARM_ALT_ENABLE, IDC_ALARM_ALT_MIN_PRESSURE, 6, 4, 10);
  // The note's width reaches as far as the widest row.
  last = IDC_ALARM_ALT_GROUP;
  // Here the note comes above the check box, so the frame runs from the note to the box. The
  // returned id moves on to this group, so that whatever a builder adds next lands beneath it.
  if (bottomContact) {
    b.SetControl(IDC_ALARM_BOTTOM_NOTE, WC_STATIC, kLabel, kBottomNote, kInner - 12, 8);
    b.PosBelow(IDC_ALARM_BOTTOM_NOTE, last, 16, CBuildDlg::kAlignKeep);
    b.SetX(14, IDC_ALARM_BOTTOM_NOTE);
    b.SetControl(IDC_ALARM_BOTTOM_ENABLE, WC_BUTTON, kBox, "Enable bottom contact switch alarm",
                 b.FindExtent("Enable bottom contact switch alarm") + 20, 10);
    b.PosBelow(IDC_ALARM_BOTTOM_ENABLE, IDC_ALARM_BOTTOM_NOTE, 4, CBuildDlg::kAlignLeft);
    b.SetControl(IDC_ALARM_BOTTOM_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Bottom Contact Switch Alarm", 0, 0);
    b.DrawBox(IDC_ALARM_BOTTOM_GROUP, IDC_ALARM_BOTTOM_NOTE, IDC_ALARM_BOTTOM_ENABLE, 6, 4, 10);
    last = IDC_ALARM_BOTTOM_GROUP;
  }
  return last;
}

// Begins every template. The note is left empty and serves as the anchor for the controls below; a
// page later writes into it why its alarms cannot be used.
void TopNote(CBuildDlg& b, const char* title) {
  b.SetDlg(kPageStyle, title);
  b.SetMargins(8, 6);
  b.SetControl(IDC_ALARM_TOP_NOTE, WC_STATIC, kLabel, "", kInner, 8);
  b.SetX(8, IDC_ALARM_TOP_NOTE);
  b.SetY(6, IDC_ALARM_TOP_NOTE);
}

// "%g" into the edit.
void ShowNumber(CWnd* page, UINT id, double value) {
  char text[64];
  // "%g" keeps at most six significant digits and drops trailing zeros: 12.50 shows as 12.5, and
  // 1234.5678 as 1234.57.
  std::snprintf(text, sizeof text, "%g", value);
  page->SetDlgItemText(id, text);
}

}  // namespace

void BuildDeckUnitAlarmsTemplate(CBuildDlg& b) {
  TopNote(b, "TWL 64plus Alarms");
  const UINT last = AlarmGroups(b, IDC_ALARM_TOP_NOTE, true);
  const char* note = "Alarm for a bottom contact switch on TWL 2plus is automatically enabled.  No setup is required.";
  // The text is longer than one line of the page, so this note gets a height of 18 where the
  // single-line notes have 8.
  b.SetControl(IDC_ALARM_DECK_UNIT_NOTE, WC_STATIC, kLabel, note, kInner, 18);
  b.PosBelow(IDC_ALARM_DECK_UNIT_NOTE, last, 8, CBuildDlg::kAlignKeep);
  b.SetX(8, IDC_ALARM_DECK_UNIT_NOTE);
}

void BuildPCAlarmsTemplate(CBuildDlg& b) {
  TopNote(b, "PC Alarms");
  const UINT last = AlarmGroups(b, IDC_ALARM_TOP_NOTE, true);
  b.SetControl(IDC_ALARM_TEST, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Test Alarm", 50, 14);
  b.PosBelow(IDC_ALARM_TEST, last, 16, CBuildDlg::kAlignKeep);
  b.SetX(14, IDC_ALARM_TEST);
  // WS_GROUP on the first radio button and its absence on the second put both in one group, so
  // that choosing one clears the other. They must stay next to each other in the template for this
  // to hold.
  b.SetControl(IDC_ALARM_INTERNAL_SPEAKER, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
               "PC internal speaker", b.FindExtent("PC internal speaker") + 20, 10);
  b.PosRight(IDC_ALARM_INTERNAL_SPEAKER, IDC_ALARM_TEST, 12, CBuildDlg::kAlignTop);
  b.SetControl(IDC_ALARM_SOUND_CARD, WC_BUTTON, WS_VISIBLE | BS_AUTORADIOBUTTON, "PC sound card",
               b.FindExtent("PC sound card") + 20, 10);
  b.PosRight(IDC_ALARM_SOUND_CARD, IDC_ALARM_INTERNAL_SPEAKER, 8, CBuildDlg::kAlignTop);
  b.SetControl(IDC_ALARM_TEST_NOTE, WC_STATIC, kLabel,
               "Can not test alarms during real-time data acquisition or archived data playback.", kInner - 12, 8);
  b.PosBelow(IDC_ALARM_TEST_NOTE, IDC_ALARM_TEST, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_ALARM_TONE_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Tone for Alarms", 0, 0);
  b.DrawBox(IDC_ALARM_TONE_GROUP, IDC_ALARM_TEST, IDC_ALARM_TEST_NOTE, 6, 4, 10);
}

void BuildRemoteDisplayTemplate(CBuildDlg& b) {
  TopNote(b, "TWL 65 Remote Display");
  b.SetControl(IDC_REMOTE_ENABLE, WC_BUTTON, kBox, "Send data to TWL 65 remote display",
               b.FindExtent("Send data to TWL 65 remote display") + 20, 10);
  b.PosBelow(IDC_REMOTE_ENABLE, IDC_ALARM_TOP_NOTE, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_REMOTE_PORT_NOTE, WC_STATIC, kLabel,
               "Select the serial port for TWL 65 Remote Display on the Serial Ports tab.", kInner, 8);
  b.PosBelow(IDC_REMOTE_PORT_NOTE, IDC_REMOTE_ENABLE, 4, CBuildDlg::kAlignLeft);
  const int labelWidth = b.FindMaxExtent({"Remote display data type", "Depth type", "Seconds between updates"}) + 4;
  const int comboWidth = b.FindExtent("Altimeter height + pressure") + 24;
  b.SetControl(IDC_REMOTE_DATA_TYPE_LABEL, WC_STATIC, kLabel, "Remote display data type", labelWidth, 8);
  b.PosBelow(IDC_REMOTE_DATA_TYPE_LABEL, IDC_REMOTE_PORT_NOTE, 8, CBuildDlg::kAlignLeft);
  b.SetComboBox(IDC_REMOTE_DATA_TYPE, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, comboWidth, 70);
  b.PosRight(IDC_REMOTE_DATA_TYPE, IDC_REMOTE_DATA_TYPE_LABEL, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_REMOTE_DEPTH_LABEL, WC_STATIC, kLabel, "Depth type", labelWidth, 8);
  // A combo box's given height includes its dropped list, so rows after one are placed with
  // PosBelowCombo. The combo stands to the right of its label, which is why the x position is then
  // set back to 8.
  b.PosBelowCombo(IDC_REMOTE_DEPTH_LABEL, IDC_REMOTE_DATA_TYPE, 6, CBuildDlg::kAlignKeep);
  b.SetX(8, IDC_REMOTE_DEPTH_LABEL);
  b.SetComboBox(IDC_REMOTE_DEPTH_TYPE, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, comboWidth, 40);
  b.PosRight(IDC_REMOTE_DEPTH_TYPE, IDC_REMOTE_DEPTH_LABEL, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_REMOTE_SECONDS_LABEL, WC_STATIC, kLabel, "Seconds between updates", labelWidth, 8);
  b.PosBelowCombo(IDC_REMOTE_SECONDS_LABEL, IDC_REMOTE_DEPTH_TYPE, 6, CBuildDlg::kAlignKeep);
  b.SetX(8, IDC_REMOTE_SECONDS_LABEL);
  b.SetControl(IDC_REMOTE_SECONDS, WC_EDIT, kEdit, "", b.FindExtent("123.4567") + 8, 12);
  b.PosRight(IDC_REMOTE_SECONDS, IDC_REMOTE_SECONDS_LABEL, 4, CBuildDlg::kAlignTop);
  AlarmGroups(b, IDC_REMOTE_SECONDS_LABEL, true);
}

// ---- the common alarm page

CConfigureOutputsAlarms::CConfigureOutputsAlarms(BOOL running, CBuildDlg& builder, SAlarmSettings& settings,
                                                 const SAlarmSensors& sensors, BOOL notApplicable, UINT helpContext)
    : CDynPropertyPage(builder),
      m_settings(settings),
      m_sensors(sensors),
      m_bNotApplicable(notApplicable),
      m_bRunning(running),
      m_nHelpContext(helpContext) {}

// The order matters: ApplyEnableRule reads the check boxes that OpenAlarms has just set. The flag
// is raised last, and from then on SaveAndValidate accepts the page.
BOOL CConfigureOutputsAlarms::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  SetHelpID(m_nHelpContext);
  OpenAlarms();
  ApplyEnableRule();
  m_bInitialized = true;
  return TRUE;
}

void CConfigureOutputsAlarms::Enable(UINT id, BOOL enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CConfigureOutputsAlarms::OpenAlarms() {
  CheckDlgButton(IDC_ALARM_ALT_ENABLE, m_settings.m_bAltimeterEnable ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ALARM_MIN_ENABLE, m_settings.m_bMinimumPressureEnable ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ALARM_MAX_ENABLE, m_settings.m_bMaximumPressureEnable ? BST_CHECKED : BST_UNCHECKED);
  // The box is ticked only when the switch is also configured. Without it a stored 1 shows as
  // unticked, and the next save writes 0.
  CheckDlgButton(IDC_ALARM_BOTTOM_ENABLE,
                 m_settings.m_bBottomContactEnable && m_sensors.bottomContact ? BST_CHECKED : BST_UNCHECKED);
  ShowNumber(this, IDC_ALARM_ALT_SET_POINT, m_settings.m_dAltimeterSetPoint);
  ShowNumber(this, IDC_ALARM_ALT_HYSTERESIS, m_settings.m_dHysteresis);
  ShowNumber(this, IDC_ALARM_ALT_MIN_PRESSURE, m_settings.m_dMinimumPressureToEnable);
  ShowNumber(this, IDC_ALARM_MAX_SET_POINT, m_settings.m_dMaximumPressureSetPoint);
  ShowNumber(this, IDC_ALARM_MIN_SET_POINT, m_settings.m_dMinimumPressureSetPoint);
}

void CConfigureOutputsAlarms::DisableAlarmControls() {
  for (UINT id : kAlarmControls) Enable(id, FALSE);
}

// Brings the greying in line with the sensors and the current ticks; run at start and again after
// a click on one of the three boxes that own edits. A page that does not apply returns early with
// its ticks untouched, so saving it keeps the stored enable flags for altimeter and pressure.
void CConfigureOutputsAlarms::ApplyEnableRule() {
  if (m_bNotApplicable) {
    DisableAlarmControls();
    return;
  }
  if (m_sensors.altimeter) {
    Enable(IDC_ALARM_ALT_ENABLE, TRUE);
    const BOOL on = Checked(IDC_ALARM_ALT_ENABLE);
    for (UINT id : {IDC_ALARM_ALT_SET_POINT, IDC_ALARM_ALT_HYSTERESIS, IDC_ALARM_ALT_MIN_PRESSURE}) Enable(id, on);
    SetDlgItemText(IDC_ALARM_ALT_NOTE, "");
  } else {
    // Greying alone would leave the mark, and StoreAlarms reads marks even from disabled boxes.
    // Clearing it makes a save without an altimeter store the alarm as off.
    CheckDlgButton(IDC_ALARM_ALT_ENABLE, BST_UNCHECKED);
    for (UINT id : {IDC_ALARM_ALT_ENABLE, IDC_ALARM_ALT_SET_POINT, IDC_ALARM_ALT_HYSTERESIS, IDC_ALARM_ALT_MIN_PRESSURE})
      Enable(id, FALSE);
  }
  // The pressure sensor is not looked at here. The pages that depend on it deal with its absence
  // themselves, after this has run.
  Enable(IDC_ALARM_MIN_ENABLE, TRUE);
  Enable(IDC_ALARM_MIN_SET_POINT, Checked(IDC_ALARM_MIN_ENABLE));
  Enable(IDC_ALARM_MAX_ENABLE, TRUE);
  Enable(IDC_ALARM_MAX_SET_POINT, Checked(IDC_ALARM_MAX_ENABLE));
  Enable(IDC_ALARM_BOTTOM_ENABLE, m_sensors.bottomContact);
}

BOOL CConfigureOutputsAlarms::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word of wParam is the notification code and the low word the control's id. The bottom
  // contact box is not handled here because no other control depends on it.
  if (HIWORD(wParam) == BN_CLICKED && !m_bNotApplicable) {
    const UINT id = LOWORD(wParam);
    if (id == IDC_ALARM_ALT_ENABLE || id == IDC_ALARM_MIN_ENABLE || id == IDC_ALARM_MAX_ENABLE) {
      ApplyEnableRule();
      return TRUE;
    }
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

bool CConfigureOutputsAlarms::ReadValues(double values[5]) {
  // Told here, and the page stays open: no exception crosses the sheet's OK.
  TWUtility::CEditErrorModes modes(FALSE, TRUE);
  // Every edit is read, greyed ones too, and the first bad one ends the loop. If the second fails,
  // the entries from the third on are never written, so callers may use the array only after true.
  for (int i = 0; i < 5; ++i)
    if (!TWUtility::EditToDouble(GetDlgItem(kValueEdits[i]), values[i], kValueNames[i])) return false;
  return true;
}

bool CConfigureOutputsAlarms::Validate() {
  double values[5];
  return ReadValues(values);
}

// Validate is virtual, so on the remote display tab this also checks the seconds. Returning FALSE
// makes the property sheet stay on this tab.
BOOL CConfigureOutputsAlarms::OnKillActive() { return Validate() ? CDynPropertyPage::OnKillActive() : FALSE; }

// Takes the ticks from the controls but the numbers from the caller, who must have got them from a
// successful ReadValues. Nothing in here can fail, so the settings are never left half written.
void CConfigureOutputsAlarms::StoreAlarms(const double values[5]) {
  m_settings.m_bAltimeterEnable = Checked(IDC_ALARM_ALT_ENABLE) ? 1 : 0;
  m_settings.m_bMinimumPressureEnable = Checked(IDC_ALARM_MIN_ENABLE) ? 1 : 0;
  m_settings.m_bMaximumPressureEnable = Checked(IDC_ALARM_MAX_ENABLE) ? 1 : 0;
  m_settings.m_bBottomContactEnable = Checked(IDC_ALARM_BOTTOM_ENABLE) ? 1 : 0;
  m_settings.m_dAltimeterSetPoint = values[0];
  m_settings.m_dHysteresis = values[1];
  m_settings.m_dMinimumPressureToEnable = values[2];
  m_settings.m_dMaximumPressureSetPoint = values[3];
  m_settings.m_dMinimumPressureSetPoint = values[4];
}

// All edits are read before anything is stored, so a refusal leaves the settings as they were. A
// result of 0 also covers a page never opened; WasShown tells the two cases apart.
int CConfigureOutputsAlarms::SaveAndValidate() {
  if (!m_bInitialized) return 0;
  double values[5];
  if (!ReadValues(values)) return 0;
  StoreAlarms(values);
  return 1;
}

// ---- TWL 64plus Alarms

CConfigureOutputs64plusAlarms::CConfigureOutputs64plusAlarms(BOOL running, CBuildDlg& builder,
                                                             SAlarmSettings& settings, SAlarmSensors sensors,
                                                             BOOL is264plus)
    : CConfigureOutputsAlarms(running, builder, settings,
                              SAlarmSensors{sensors.altimeter, true, sensors.pressure}, !is264plus,
                              kDeckUnitAlarmsHelpContext) {}

BOOL CConfigureOutputs64plusAlarms::OnInitDialog() {
  CConfigureOutputsAlarms::OnInitDialog();
  // The constructor reports the switch as present whatever the configuration says, so the hidden
  // box still carries the stored flag: a 1 is loaded as a tick and saved as 1 again. Reporting it
  // as absent would clear the flag on every save.
  for (UINT id : {IDC_ALARM_BOTTOM_ENABLE, IDC_ALARM_BOTTOM_NOTE, IDC_ALARM_BOTTOM_GROUP})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  if (m_bNotApplicable) {
    SetDlgItemText(IDC_ALARM_TOP_NOTE, "TWL 264plus is not the instrument type selected in Configure Inputs.");
    if (CWnd* note = GetDlgItem(IDC_ALARM_DECK_UNIT_NOTE)) note->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

// ---- PC Alarms

CConfigureOutputs_PC_Alarms::CConfigureOutputs_PC_Alarms(BOOL running, CBuildDlg& builder,
                                                         SAlarmSettingsPC& settings, const SAlarmSensors& sensors)
    : CConfigureOutputsAlarms(running, builder, settings, sensors, FALSE, kPCAlarmsHelpContext),
      m_pcSettings(settings) {}

CConfigureOutputs_PC_Alarms::~CConfigureOutputs_PC_Alarms() {
  // The pointer is null when the page was never shown, when data was running or when the thread
  // did not start.
  if (m_pAlarmThread) m_pAlarmThread->Suspend();
  m_pAlarmThread.reset();  // ends and joins the thread
}

BOOL CConfigureOutputs_PC_Alarms::OnInitDialog() {
  CConfigureOutputsAlarms::OnInitDialog();
  if (m_sensors.bottomContact) SetDlgItemText(IDC_ALARM_BOTTOM_NOTE, "");
  if (!m_bRunning) {
    SetDlgItemText(IDC_ALARM_TEST_NOTE, "");
    auto thread = std::make_unique<CAlarmThread>();
    // Only a thread that has started is kept. After a failure the pointer stays null and
    // OnTestAlarm does nothing, while the rest of the page works as usual.
    if (thread->StartThread()) {
      m_pAlarmThread = std::move(thread);
    } else {
      CDiagnostics::LogError("Configure Outputs failed to set up Alarm Testing.", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    }
  } else {
    Enable(IDC_ALARM_TEST, FALSE);
  }
  // CheckRadioButton clears every id between the first and last given, so these two must stay
  // neighbours in the enum.
  CheckRadioButton(IDC_ALARM_INTERNAL_SPEAKER, IDC_ALARM_SOUND_CARD,
                   m_pcSettings.m_bUseInternalSpeaker ? IDC_ALARM_INTERNAL_SPEAKER : IDC_ALARM_SOUND_CARD);
  // Has to follow the base class's start, whose ApplyEnableRule has just enabled both pressure
  // boxes. With the marks cleared, a save stores both pressure alarms as off.
  if (!m_sensors.pressure) {
    CheckDlgButton(IDC_ALARM_MIN_ENABLE, BST_UNCHECKED);
    CheckDlgButton(IDC_ALARM_MAX_ENABLE, BST_UNCHECKED);
    for (UINT id : {IDC_ALARM_MIN_ENABLE, IDC_ALARM_MIN_LABEL, IDC_ALARM_MIN_SET_POINT, IDC_ALARM_MAX_ENABLE,
                    IDC_ALARM_MAX_LABEL, IDC_ALARM_MAX_SET_POINT})
      Enable(id, FALSE);
    SetDlgItemText(IDC_ALARM_TOP_NOTE, kPressureNote);
  }
  return TRUE;
}

BOOL CConfigureOutputs_PC_Alarms::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_ALARM_TEST) {
    OnTestAlarm();
    return TRUE;
  }
  // Without a pressure sensor the pressure alarms stay off whatever is clicked.
  if (HIWORD(wParam) == BN_CLICKED && !m_sensors.pressure &&
      (LOWORD(wParam) == IDC_ALARM_MIN_ENABLE || LOWORD(wParam) == IDC_ALARM_MAX_ENABLE))
    return TRUE;
  return CConfigureOutputsAlarms::OnCommand(wParam, lParam);
}

// One button both starts and silences the test, and the thread's own state decides which. The
// sound choice is taken from the radio buttons at each press, so it can be tried before it is
// saved.
void CConfigureOutputs_PC_Alarms::OnTestAlarm() {
  if (!m_pAlarmThread) return;
  m_pAlarmThread->SetUseInternalSpeaker(Checked(IDC_ALARM_INTERNAL_SPEAKER) ? 1 : 0);
  if (m_pAlarmThread->IsSuspended()) {
    // The display is told before the thread resumes and, in the other branch, after it is
    // suspended, so its test state spans the whole time the thread runs.
    TellAlarmDisplay(kAlarmDisplayTest, 1);
    m_pAlarmThread->Resume();
    SetDlgItemText(IDC_ALARM_TEST, "Silence");
  } else {
    m_pAlarmThread->Suspend();
    TellAlarmDisplay(kAlarmDisplayTest, 0);
    SetDlgItemText(IDC_ALARM_TEST, "Test Alarm");
  }
}

int CConfigureOutputs_PC_Alarms::SaveAndValidate() {
  if (!m_bInitialized) return 0;
  double values[5];
  if (!ReadValues(values)) return 0;
  // Both settings references were bound to the same object by the constructor, so this line and
  // StoreAlarms fill one record.
  m_pcSettings.m_bUseInternalSpeaker = Checked(IDC_ALARM_INTERNAL_SPEAKER) ? 1 : 0;
  StoreAlarms(values);
  return 1;
}

// ---- TWL 65 Remote Display

CConfigureOutputsRemoteDisplay::CConfigureOutputsRemoteDisplay(BOOL running, CBuildDlg& builder,
                                                               CTWL65RemoteDisplaySettings& settings,
                                                               const SAlarmSensors& sensors)
    : CConfigureOutputsAlarms(running, builder, settings.m_AlarmSettings, sensors, !sensors.pressure,
                              kRemoteDisplayHelpContext),
      m_display(settings) {}

BOOL CConfigureOutputsRemoteDisplay::OnInitDialog() {
  CConfigureOutputsAlarms::OnInitDialog();
  // Each entry carries its settings code as item data, because list positions vary: "Depth" is
  // code 4 but stands second with an altimeter and first without. A stored code that is not in the
  // list, such as 3 without an altimeter, leaves the box with no selection.
  auto fill = [this](UINT id, std::initializer_list<std::pair<const char*, int>> entries, int selected) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    for (const auto& [text, value] : entries) {
      const int item = combo->AddString(text);
      combo->SetItemData(item, static_cast<DWORD_PTR>(value));
      if (value == selected) combo->SetCurSel(item);
    }
  };
  if (m_sensors.altimeter) {
    fill(IDC_REMOTE_DATA_TYPE,
         {{"Altimeter height", 1}, {"Depth", 4}, {"Pressure", 2}, {"Altimeter height + depth", 5},
          {"Altimeter height + pressure", 3}},
         m_display.m_nRemoteDisplayDataType);
  } else {
    fill(IDC_REMOTE_DATA_TYPE, {{"Depth", 4}, {"Pressure", 2}}, m_display.m_nRemoteDisplayDataType);
  }
  fill(IDC_REMOTE_DEPTH_TYPE, {{"Fresh water", 0}, {"Salt water", 1}}, m_display.m_nDepthType);
  ShowNumber(this, IDC_REMOTE_SECONDS, m_display.m_dSecondsBetweenUpdates);
  // Must be set before ApplyBoxRule, which reads it. Without a pressure sensor the box starts
  // unticked whatever was stored.
  CheckDlgButton(IDC_REMOTE_ENABLE, m_display.m_bEnableRemoteDisplay && !m_bNotApplicable ? BST_CHECKED : BST_UNCHECKED);
  ApplyBoxRule();
  if (m_sensors.bottomContact) SetDlgItemText(IDC_ALARM_BOTTOM_NOTE, "");
  return TRUE;
}

void CConfigureOutputsRemoteDisplay::ApplyBoxRule() {
  if (m_bNotApplicable) {
    for (UINT id : {IDC_REMOTE_ENABLE, IDC_REMOTE_DATA_TYPE, IDC_REMOTE_DEPTH_TYPE, IDC_REMOTE_SECONDS})
      Enable(id, FALSE);
    SetDlgItemText(IDC_ALARM_TOP_NOTE, kPressureNote);
    DisableAlarmControls();
    return;
  }
  Enable(IDC_REMOTE_ENABLE, TRUE);
  const BOOL on = Checked(IDC_REMOTE_ENABLE);
  for (UINT id : {IDC_ALARM_MIN_ENABLE, IDC_ALARM_MAX_ENABLE, IDC_REMOTE_SECONDS, IDC_REMOTE_DATA_TYPE,
                  IDC_REMOTE_DEPTH_TYPE})
    Enable(id, on);
  // When the output is on, ApplyEnableRule refines the loop above, so that a set point opens only
  // if its own alarm is ticked. When it is off, the alarms are greyed but keep their marks, and
  // ticking the box again brings them back.
  if (on) {
    ApplyEnableRule();
  } else {
    DisableAlarmControls();
  }
}

BOOL CConfigureOutputsRemoteDisplay::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_REMOTE_ENABLE) {
    if (m_bInitialized) ApplyBoxRule();
    return TRUE;
  }
  return CConfigureOutputsAlarms::OnCommand(wParam, lParam);
}

bool CConfigureOutputsRemoteDisplay::ReadSeconds(double& seconds) {
  TWUtility::CEditErrorModes modes(FALSE, TRUE);
  return TWUtility::EditToDoubleTest(GetDlgItem(IDC_REMOTE_SECONDS), seconds, 2, 0.0, "Seconds between updates") !=
         FALSE;
}

bool CConfigureOutputsRemoteDisplay::Validate() {
  double seconds = 0;
  // The seconds are read only if the alarm numbers passed, so the user gets one message at a time.
  return CConfigureOutputsAlarms::Validate() && ReadSeconds(seconds);
}

int CConfigureOutputsRemoteDisplay::SaveAndValidate() {
  if (!m_bInitialized) return 0;
  double values[5];
  if (!ReadValues(values)) return 0;
  double seconds = 0;
  // Both reads come before the first assignment, so bad seconds leave the alarm settings unchanged
  // as well.
  if (!ReadSeconds(seconds)) return 0;
  m_display.m_bEnableRemoteDisplay = Checked(IDC_REMOTE_ENABLE) ? 1 : 0;
  m_display.m_dSecondsBetweenUpdates = seconds;
  const auto selected = [this](UINT id) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    const int item = combo->GetCurSel();
    // GetCurSel gives a negative index when nothing is selected, and that is stored as 0.
    // Otherwise the code comes from the item data that OnInitDialog attached.
    return item < 0 ? 0 : static_cast<int>(combo->GetItemData(item));
  };
  m_display.m_nDepthType = selected(IDC_REMOTE_DEPTH_TYPE);
  m_display.m_nRemoteDisplayDataType = selected(IDC_REMOTE_DATA_TYPE);
  StoreAlarms(values);
  return 1;
}

}  // namespace CV2004
