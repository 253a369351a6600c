#pragma once
// The time dialogs of the configuration panels and the TWL 97 upload dialog:
// a date and time chosen on a month calendar with hour, minute and second
// edits ("Select Date and Time"), and the time base of an instrument's clock
// (UTC, the computer's local time, or a custom offset from UTC, "Set Time
// Options").
#include "platform/mfc/Afx.h"
#include "platform/utility/DateTime.h"
#include "terminals/usbdevices/SmallControls.h"

namespace usbDevices {

inline constexpr UINT IDD_SELECT_TIME = 190;
inline constexpr UINT IDD_TIME_OPTIONS = 194;
inline constexpr int IDC_CALENDAR = 1136;
inline constexpr int IDC_HOURS = 1164;
inline constexpr int IDC_HOURS_SPIN = 1165;
inline constexpr int IDC_MINUTES = 1166;
inline constexpr int IDC_MINUTES_SPIN = 1167;
inline constexpr int IDC_SECONDS = 1168;
inline constexpr int IDC_SECONDS_SPIN = 1169;
inline constexpr int IDC_SECONDS_LABEL = 1173;
inline constexpr int IDC_SET_TO_NOW = 1171;
inline constexpr int IDC_OFFSET = 1144;
inline constexpr int IDC_OPTION_UTC = 1145;
inline constexpr int IDC_OPTION_LOCAL = 1146;
inline constexpr int IDC_OPTION_CUSTOM = 1147;
inline constexpr int IDC_OFFSET_GROUP = 1148;
inline constexpr int IDC_OFFSET_SIGN = 1206;
inline constexpr int IDC_EASTERN = 1207;
inline constexpr int IDC_WESTERN = 1208;

class CSelectTimeDialog : public CDialog {
 public:
  // The fields start as the computer's UTC date and time.
  explicit CSelectTimeDialog(CWnd* parent = nullptr);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  TWUtility::dateTime GetDateTime() const;
  void SetDateTime(const TWUtility::dateTime& time);

  int m_nDay, m_nMonth, m_nYear, m_nHour, m_nMinute, m_nSecond;
  BOOL m_bNoSeconds = FALSE;

 private:
  void ShowFields();
  // FALSE (the dialog stays open) for an empty or out-of-range edit.
  BOOL ReadEdit(int id, int maximum, int* value);

  CMonthCalCtrl m_calendar;
  CSpinButtonCtrl m_hours, m_minutes, m_seconds;
  CMyLink m_now;
};

class CTimeOptionsDialog : public CDialog {
 public:
  explicit CTimeOptionsDialog(CWnd* parent = nullptr);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_nTimeOption = 0;
  int m_nOffset = 0;  // seconds, negative west of Greenwich
  BOOL m_bWest = FALSE;

 private:
  void ShowCustomControls();
  void ShowSign();

  CMFCMaskedEdit m_offset;
};

}  // namespace usbDevices
