/*
 * Two modal dialogs, one for a date and time and one for a time base with an optional offset from
 * UTC. Each constructor registers a template built in memory, the members carry the values in and
 * out, and OnInitDialog copies them into the controls. OnOK reads the controls back and closes the
 * dialog only when the entries it needs are valid; otherwise the dialog stays open for another
 * try.
 */
#include "terminals/usbdevices/TimeDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/Clock.h"
#include "terminals/usbdevices/DateTimeText.h"

namespace usbDevices {

CSelectTimeDialog::CSelectTimeDialog(CWnd* parent) : CDialog(IDD_SELECT_TIME, parent) {
  // The base class has only been given the id so far; the template must be registered before the
  // dialog is created from it.
  RegisterTemplate();
  SetDateTime(UtcDateTime(tw::os::CurrentTime()));
}

void CSelectTimeDialog::RegisterTemplate() {
  // Every construction calls this, so an id that is already registered is left alone.
  if (tw::mfc::FindDialogResource(IDD_SELECT_TIME)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.caption = "Select Date and Time";
  t.cx = 232;
  t.cy = 168;
  tw::mfc::AddDialogItem(t, MONTHCAL_CLASS, IDC_CALENDAR, WS_BORDER | WS_TABSTOP, "", 7, 7, 140, 110);
  tw::mfc::AddDialogItem(t, "Static", 0, SS_LEFT, "Hours (0-23) ", 156, 9, 70, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_HOURS, ES_NUMBER | WS_BORDER | WS_TABSTOP, "", 156, 21, 40, 14);
  // UDS_SETBUDDYINT makes the spin control write its position into its buddy edit, which
  // OnInitDialog assigns.
  tw::mfc::AddDialogItem(t, UPDOWN_CLASS, IDC_HOURS_SPIN, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_ALIGNRIGHT, "", 196, 21,
                         11, 14);
  tw::mfc::AddDialogItem(t, "Static", 0, SS_LEFT, "Minutes", 156, 41, 70, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_MINUTES, ES_NUMBER | WS_BORDER | WS_TABSTOP, "", 156, 53, 40, 14);
  tw::mfc::AddDialogItem(t, UPDOWN_CLASS, IDC_MINUTES_SPIN, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_ALIGNRIGHT, "", 196,
                         53, 11, 14);
  tw::mfc::AddDialogItem(t, "Static", IDC_SECONDS_LABEL, SS_LEFT, "Seconds", 156, 73, 70, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_SECONDS, ES_NUMBER | WS_BORDER | WS_TABSTOP, "", 156, 85, 40, 14);
  tw::mfc::AddDialogItem(t, UPDOWN_CLASS, IDC_SECONDS_SPIN, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_ALIGNRIGHT, "", 196,
                         85, 11, 14);
  // Without SS_NOTIFY a static control sends no click messages, and OnCommand would never see this
  // one.
  tw::mfc::AddDialogItem(t, "Static", IDC_SET_TO_NOW, SS_LEFT | SS_NOTIFY, "Set to current date and time", 7, 124,
                         140, 10);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 116, 146, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 174, 146, 50, 14);
  tw::mfc::AddDialogResource(IDD_SELECT_TIME, t);
}

// Returns the members, not what the controls show; typed values reach them only through OnOK.
TWUtility::dateTime CSelectTimeDialog::GetDateTime() const {
  TWUtility::dateTime time;
  time.day = m_nDay;
  time.month = m_nMonth;
  time.year = m_nYear;
  time.hour = m_nHour;
  time.minute = m_nMinute;
  time.second = m_nSecond;
  return time;
}

// Changes the members only. Once the dialog is on screen, ShowFields has to follow to make the new
// values visible.
void CSelectTimeDialog::SetDateTime(const TWUtility::dateTime& time) {
  m_nDay = time.day;
  m_nMonth = time.month;
  m_nYear = time.year;
  m_nHour = time.hour;
  m_nMinute = time.minute;
  m_nSecond = time.second;
}

// Needs the calendar already attached to its control, so OnInitDialog calls it last. The seconds
// are written even when their edit is hidden.
void CSelectTimeDialog::ShowFields() {
  SYSTEMTIME date{};
  date.wYear = static_cast<WORD>(m_nYear);
  date.wMonth = static_cast<WORD>(m_nMonth);
  date.wDay = static_cast<WORD>(m_nDay);
  m_calendar.SetCurSel(date);
  SetDlgItemInt(IDC_HOURS, static_cast<UINT>(m_nHour), FALSE);
  SetDlgItemInt(IDC_MINUTES, static_cast<UINT>(m_nMinute), FALSE);
  SetDlgItemInt(IDC_SECONDS, static_cast<UINT>(m_nSecond), FALSE);
}

BOOL CSelectTimeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_calendar.SubclassDlgItem(IDC_CALENDAR, this);
  m_hours.SubclassDlgItem(IDC_HOURS_SPIN, this);
  m_minutes.SubclassDlgItem(IDC_MINUTES_SPIN, this);
  m_seconds.SubclassDlgItem(IDC_SECONDS_SPIN, this);
  m_now.SubclassDlgItem(IDC_SET_TO_NOW, this);
  // One row for each spin control: its edit and its upper limit. The limits match those OnOK
  // passes to ReadEdit, since a typed number doesn't go through the spin's range.
  const struct {
    CSpinButtonCtrl* spin;
    int edit;
    short maximum;
  } spins[] = {{&m_hours, IDC_HOURS, 23}, {&m_minutes, IDC_MINUTES, 59}, {&m_seconds, IDC_SECONDS, 59}};
  for (const auto& spin : spins) {
    spin.spin->SetRange(0, spin.maximum);
    spin.spin->SetBuddy(GetDlgItem(spin.edit));
  }
  m_now.SetWindowText("Set to current date and time");
  m_now.SetLinkColor(GetSysColor(COLOR_HIGHLIGHT), true);
  if (m_bNoSeconds)
    for (int id : {IDC_SECONDS_SPIN, IDC_SECONDS, IDC_SECONDS_LABEL})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  ShowFields();
  return TRUE;
}

// A click on the link, single or double, overwrites the members at once with the current local
// time, without waiting for OK.
BOOL CSelectTimeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SET_TO_NOW && (HIWORD(wParam) == STN_CLICKED || HIWORD(wParam) == STN_DBLCLK)) {
    SetDateTime(LocalDateTime(tw::os::CurrentTime()));
    ShowFields();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Reads a whole number from 0 to maximum and writes it to value only on success. An empty edit
// just gets the focus back; other bad input also brings a message and is selected for retyping.
BOOL CSelectTimeDialog::ReadEdit(int id, int maximum, int* value) {
  CString text;
  GetDlgItemText(id, text);
  CWnd* edit = GetDlgItem(id);
  text.Trim();
  if (text.IsEmpty()) {
    if (edit) edit->SetFocus();
    return FALSE;
  }
  char* end = nullptr;
  // Base 10 keeps a leading zero harmless: "08" gives 8. With "12x" the parse stops at the x, so
  // end isn't at the terminator and the text is refused. A number too big for long comes back as
  // LONG_MAX and fails the maximum test.
  const long number = std::strtol(text.GetString(), &end, 10);
  if (*end != '\0' || number < 0 || number > maximum) {
    CString message;
    message.Format("Please enter an integer from %d to %d.", 0, maximum);
    MessageBox(message, nullptr, MB_OK | MB_ICONEXCLAMATION);
    if (edit) {
      edit->SetFocus();
      edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;
  }
  *value = static_cast<int>(number);
  return TRUE;
}

void CSelectTimeDialog::OnOK() {
  // The edits are read into locals first, so a refused entry leaves the members untouched. The
  // checks stop at the first failure, which keeps it to one message at a time.
  int hour = 0, minute = 0, second = 0;
  if (!ReadEdit(IDC_HOURS, 23, &hour) || !ReadEdit(IDC_MINUTES, 59, &minute)) return;
  if (!m_bNoSeconds && !ReadEdit(IDC_SECONDS, 59, &second)) return;
  SYSTEMTIME date{};
  m_calendar.GetCurSel(date);
  m_nYear = date.wYear;
  m_nMonth = date.wMonth;
  m_nDay = date.wDay;
  m_nHour = hour;
  m_nMinute = minute;
  // With the seconds hidden the result is always a full minute, whatever second SetDateTime
  // stored.
  m_nSecond = m_bNoSeconds ? 0 : second;
  EndDialog(IDOK);
}

CTimeOptionsDialog::CTimeOptionsDialog(CWnd* parent) : CDialog(IDD_TIME_OPTIONS, parent) { RegisterTemplate(); }

void CTimeOptionsDialog::RegisterTemplate() {
  const char* const caption = "Set Time Options";
  if (tw::mfc::HoldsDialogResource(IDD_TIME_OPTIONS, caption)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.caption = caption;
  t.cx = 200;
  t.cy = 150;
  // WS_GROUP starts a radio group here, another at the eastern button, and ends that one at OK.
  // Selecting a hemisphere therefore doesn't clear the chosen time base.
  tw::mfc::AddDialogItem(t, "Button", IDC_OPTION_UTC, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         "Universal coordinated time (UTC) ", 12, 10, 176, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_OPTION_LOCAL, BS_AUTORADIOBUTTON, "Localtime", 12, 26, 176, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_OPTION_CUSTOM, BS_AUTORADIOBUTTON, "Use custom offset from UTC", 12, 42, 176,
                         12);
  tw::mfc::AddDialogItem(t, "Button", IDC_OFFSET_GROUP, BS_GROUPBOX, "Offset from UTC (+|- hh:mm:ss)", 12, 60, 176, 60);
  tw::mfc::AddDialogItem(t, "Static", IDC_OFFSET_SIGN, SS_CENTER, "+", 20, 76, 10, 12);
  tw::mfc::AddDialogItem(t, "Edit", IDC_OFFSET, WS_BORDER | WS_TABSTOP, "11:11:11", 32, 74, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_EASTERN, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "Eastern hemisphere", 92,
                         74, 90, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_WESTERN, BS_AUTORADIOBUTTON, "Western hemisphere", 92, 92, 90, 12);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK", 84, 128, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 142, 128, 50, 14);
  tw::mfc::AddDialogResource(IDD_TIME_OPTIONS, t);
}

// Keeps the sign and the hemisphere buttons in step with m_bWest: west shows a minus, east a plus.
void CTimeOptionsDialog::ShowSign() {
  SetDlgItemText(IDC_OFFSET_SIGN, m_bWest ? "-" : "+");
  CheckRadioButton(IDC_EASTERN, IDC_WESTERN, m_bWest ? IDC_WESTERN : IDC_EASTERN);
}

// The offset controls are visible only while the custom option is checked, so the radio button
// must be set before this is called.
void CTimeOptionsDialog::ShowCustomControls() {
  const bool custom = IsDlgButtonChecked(IDC_OPTION_CUSTOM) == BST_CHECKED;
  for (int id : {IDC_OFFSET_GROUP, IDC_OFFSET, IDC_OFFSET_SIGN, IDC_EASTERN, IDC_WESTERN})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(custom ? SW_SHOW : SW_HIDE);
}

BOOL CTimeOptionsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_offset.SubclassDlgItem(IDC_OFFSET, this);
  m_offset.EnableMask("dd dd dd", "__:__:__", '_', "0123456789");
  // The edit holds no sign: a negative offset is split into m_bWest and its magnitude. For
  // example, -19800 seconds becomes west and "05:30:00".
  int offset = m_nOffset;
  if (offset < 0) {
    m_bWest = TRUE;
    offset = -offset;
  }
  ShowSign();
  char text[32];
  // The remainder by 100 holds the hours to two digits, as the mask has room for no more.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", offset / 3600 % 100, offset / 60 % 60, offset % 60);
  m_offset.SetWindowText(text);
  // An option outside 0 to 2 falls back to UTC, so that the sum below names one of the three radio
  // buttons. Their ids must be consecutive, in the order UTC, local, custom.
  if (m_nTimeOption < 0 || m_nTimeOption > 2) m_nTimeOption = 0;
  CheckRadioButton(IDC_OPTION_UTC, IDC_OPTION_CUSTOM, IDC_OPTION_UTC + m_nTimeOption);
  ShowCustomControls();
  return TRUE;
}

BOOL CTimeOptionsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= IDC_OPTION_UTC && id <= IDC_OPTION_CUSTOM) {
      ShowCustomControls();
      return TRUE;
    }
    if (id == IDC_EASTERN || id == IDC_WESTERN) {
      m_bWest = id == IDC_WESTERN;
      ShowSign();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTimeOptionsDialog::OnOK() {
  int option = 0;
  for (int id = IDC_OPTION_UTC; id <= IDC_OPTION_CUSTOM; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) option = id - IDC_OPTION_UTC;
  // UTC and local time close without looking at the offset, so m_nOffset keeps its earlier value
  // and text in the hidden edit can't block OK.
  if (option != 2) {
    m_nTimeOption = option;
    EndDialog(IDOK);
    return;
  }
  CString text;
  m_offset.GetWindowText(text);
  int hours = 0, minutes = 0, seconds = 0;
  // All three numbers must be read and lie within a day, so the largest offset is 23:59:59, or
  // 86399 seconds, either way.
  if (std::sscanf(text.GetString(), "%02d:%02d:%02d", &hours, &minutes, &seconds) != 3 || hours < 0 || hours >= 24 ||
      minutes < 0 || minutes >= 60 || seconds < 0 || seconds >= 60) {
    MessageBox("Invalid offset", nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_nTimeOption = option;
  // The sign comes back from the hemisphere: "05:30:00" with west gives (18000 + 1800) * -1 =
  // -19800, the value OnInitDialog splits again.
  m_nOffset = (hours * 3600 + minutes * 60 + seconds) * (m_bWest ? -1 : 1);
  EndDialog(IDOK);
}

}  // namespace usbDevices
