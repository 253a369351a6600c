#pragma once
// COleDateTime: a date and time as the automation date, a count of days
// since 30 December 1899 00:00 (the fraction is the time of day), with the
// platform's parser of date and time texts and strftime-style formatting.
//
// The locale is fixed to English (US): month names and their three-letter
// abbreviations in English, numeric dates as month/day/year, and "%x" writes
// the short date "%m/%d/%y".
#include "platform/mfc/String.h"

class COleDateTime {
 public:
  enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTime() = default;
  COleDateTime(double days) : m_dt(days) {}  // NOLINT: converts like the original
  COleDateTime(int year, int month, int day, int hour, int minute, int second);

  // Accepts a date, a time, or both in either order: "25 January 1998",
  // "25 Jan 1998 8:30:00", "14:30:00 January 1998" (a month without a day is
  // its first day), "January 25, 1998", "1/25/1998", "1998-01-25", times
  // "h:mm[:ss]" with an optional AM or PM. A date alone is at midnight; a
  // time alone is on day 0. FALSE (and the status invalid) for anything else.
  BOOL ParseDateTime(LPCTSTR text, DWORD flags = 0);
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }

  // strftime's conversions %a %A %b %B %d %H %I %j %m %M %p %S %x %X %y %Y %%.
  CString Format(LPCTSTR format) const;

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 Sunday ... 7 Saturday
  int GetDayOfYear() const;

  operator double() const { return m_dt; }  // NOLINT: as the original (DATE)

  double m_dt = 0.0;
  DateTimeStatus m_status = valid;
};
