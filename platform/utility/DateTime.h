#pragma once
// Calendar helpers of the utility library: the date-time record that the
// bottle files carry, month names and the days of a month.
#include <cstdint>
#include <ctime>

namespace TWUtility {

// A date and time as the suite's files give them: month 1 to 12, year with
// four digits.
struct dateTime {
  int32_t day = 0;
  int32_t month = 0;
  int32_t year = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// The English abbreviation ("Jan" ... "Dec") of month 1 to 12; "" otherwise.
const char* GetMonthName(int month);
// The zero-based month of a name whose first three letters are an English
// abbreviation, in any case ("mar", "March"); -1 for any other text.
int GetMonth(const char* name);
// Days of month 1 to 12 in the year (Gregorian leap years); 0 for another month.
int GetDaysInMonth(int month, int year);

// The calendar date and time `seconds` after 00:00:00 on 1 January of
// `baseYear` (before it when negative), in the Gregorian calendar.
dateTime SecondsToDateTime(long long seconds, int baseYear);
// The same for the instruments' own calendar, in which every year divisible
// by 4 is a leap year; `leapBaseYear` is one of them (1980, 2000).
dateTime SecondsToDateTimeFourYearCycles(unsigned long long seconds, int leapBaseYear);
// The seconds from 00:00:00 on 1 January of `baseYear` to the date and time
// (negative before it); fields out of their range carry into the next
// (second 60 is the next minute).
long long DateTimeToSeconds(const dateTime& time, int baseYear);
// The C library's calendar record as a date-time (year with four digits,
// month from 1).
dateTime TmToDateTime(const struct tm& time);

// Days of a common year before month 1 to 12 (0, 31, 59, ...); month 13
// gives the whole year, 365. 0 for another month.
int GetCumMonthDays(int month);

// The instruments' real-time clock and the NMEA times count unsigned
// seconds from 00:00:00 on 1 January 2000.
inline constexpr int kRtcBaseYear = 2000;
void RTC_secondsToDateTime(dateTime& time, uint32_t seconds);
// "05 Mar 2024 14:07:59" into a buffer of `size` characters (64 holds any
// date); cut to fit, and always terminated when size is at least 1.
void RTC_formatDateTimeStr(const dateTime& time, char* buffer, int size);

// An instrument's ISO time "YYYY-MM-DDThh:mm:ss" (nothing after it but blanks);
// false, with `time` unchanged, for any other text or a date that does not exist.
bool ReadISO_Time(const char* text, dateTime& time);

}  // namespace TWUtility
