/*
 * Turns second counts into calendar records and back, and reads and writes such records as text.
 * The Gregorian conversions go through a day number counted from 1 January 1970: DaysFromCivil and
 * CivilFromDays undo each other, and a base year only shifts that number.
 * SecondsToDateTimeFourYearCycles does its own count, since its leap rule differs. No time zone is
 * applied.
 */
#include "platform/utility/DateTime.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace TWUtility {

namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days from 1 January 1970 to a date of the Gregorian calendar, and back
// (the civil-calendar arithmetic of eras of 400 years).
long long DaysFromCivil(long long year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  // Years are taken to begin in March, so that the leap day comes last and one formula fits the
  // month lengths. 1 January 1970 becomes month 10 of 1969: (153 * 10 + 2) / 5 gives day 306, and
  // the function returns 0.
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, long long& year, int& month, int& day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365. Day 1460, the first 29 February of an era,
  // gives (1460 - 1) / 365 = 3 and stays in its year; 1460 / 365 would give 4.
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

dateTime SecondsToDateTimeFourYearCycles(unsigned long long seconds, int leapBaseYear) {
  static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  unsigned long long days = seconds / 86400;
  const unsigned long long rest = seconds % 86400;
  dateTime time;
  time.year = leapBaseYear + static_cast<int32_t>(days / 1461) * 4;
  days %= 1461;
  // The first year of each cycle is the leap year.
  for (int i = 0; i < 3; ++i) {
    // Day 366 after a base of 1980 uses up the leap year and gives 1 January 1981. What is left
    // after three years belongs to the fourth.
    const unsigned length = i == 0 ? 366 : 365;
    if (days < length) break;
    days -= length;
    ++time.year;
  }
  // Here 2100 has a 29 February, which SecondsToDateTime would not give.
  const bool leap = time.year % 4 == 0;
  int month = 0;
  for (; month < 11; ++month) {
    const unsigned length = static_cast<unsigned>(kMonthDays[month] + (month == 1 && leap ? 1 : 0));
    if (days < length) break;
    days -= length;
  }
  time.month = month + 1;
  time.day = static_cast<int32_t>(days) + 1;
  time.hour = static_cast<int32_t>(rest / 3600);
  time.minute = static_cast<int32_t>(rest / 60 % 60);
  time.second = static_cast<int32_t>(rest % 60);
  return time;
}

dateTime SecondsToDateTime(long long seconds, int baseYear) {
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  // Division cuts toward zero, so a negative remainder borrows a day: -1 second from 2000 becomes
  // day -1 and second 86399, which is 31 December 1999 23:59:59.
  if (rest < 0) rest += 86400, --days;
  long long year = 0;
  int month = 0, day = 0;
  CivilFromDays(DaysFromCivil(baseYear, 1, 1) + days, year, month, day);
  dateTime t;
  t.year = static_cast<int32_t>(year);
  t.month = month;
  t.day = day;
  t.hour = static_cast<int32_t>(rest / 3600);
  t.minute = static_cast<int32_t>(rest / 60 % 60);
  t.second = static_cast<int32_t>(rest % 60);
  return t;
}

long long DateTimeToSeconds(const dateTime& time, int baseYear) {
  // Months beyond December carry into the years, as the days and the
  // clock fields carry by plain arithmetic.
  long long year = time.year;
  long long month = time.month - 1;
  // Rounds down for negative values too: month 0 becomes December of the year before, month 13
  // January of the next.
  year += month >= 0 ? month / 12 : (month - 11) / 12;
  month -= (month >= 0 ? month / 12 : (month - 11) / 12) * 12;
  const long long days = DaysFromCivil(year, static_cast<int>(month) + 1, 1) + (time.day - 1) -
                         DaysFromCivil(baseYear, 1, 1);
  return days * 86400 + static_cast<long long>(time.hour) * 3600 + static_cast<long long>(time.minute) * 60 +
         time.second;
}

dateTime TmToDateTime(const struct tm& time) {
  dateTime t;
  t.year = time.tm_year + 1900;
  t.month = time.tm_mon + 1;
  t.day = time.tm_mday;
  t.hour = time.tm_hour;
  t.minute = time.tm_min;
  t.second = time.tm_sec;
  return t;
}

int GetCumMonthDays(int month) {
  static const int kCumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  return month >= 1 && month <= 13 ? kCumulative[month - 1] : 0;
}

void RTC_secondsToDateTime(dateTime& time, uint32_t seconds) { time = SecondsToDateTime(seconds, kRtcBaseYear); }

void RTC_formatDateTimeStr(const dateTime& time, char* buffer, int size) {
  if (buffer == nullptr || size < 1) return;
  std::snprintf(buffer, static_cast<std::size_t>(size), "%02d %s %04d %02d:%02d:%02d", time.day,
                GetMonthName(time.month), time.year, time.hour, time.minute, time.second);
}

bool ReadISO_Time(const char* text, dateTime& time) {
  if (text == nullptr) return false;
  dateTime read;
  int used = 0;
  // %n does not count in the result and is reached only after all six numbers, so `used` then
  // marks where the time ends.
  if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &read.year, &read.month, &read.day, &read.hour, &read.minute,
                  &read.second, &used) != 6)
    return false;
  for (const char* rest = text + used; *rest; ++rest)
    if (*rest != ' ' && *rest != '\r' && *rest != '\n' && *rest != '\t') return false;
  // 29 February 2023 fails here because GetDaysInMonth gives 28; second 60 is refused as well.
  if (read.month < 1 || read.month > 12 || read.day < 1 || read.day > GetDaysInMonth(read.month, read.year) ||
      read.hour < 0 || read.hour > 23 || read.minute < 0 || read.minute > 59 || read.second < 0 || read.second > 59)
    return false;
  time = read;
  return true;
}

const char* GetMonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

// Zero-based, unlike GetMonthName: add 1 before passing the result on. A -1 then becomes 0, which
// gives the empty name.
int GetMonth(const char* name) {
  if (name == nullptr || std::strlen(name) < 3) return -1;
  for (int i = 0; i < 12; ++i)
    if (strncasecmp(name, kMonthNames[i], 3) == 0) return i;
  return -1;
}

int GetDaysInMonth(int month, int year) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

}  // namespace TWUtility
