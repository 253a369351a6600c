#pragma once
// Calendar helpers of the utility library: the date-time record that the
// bottle files carry, month names and the days of a month.
#include <cstdint>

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

}  // namespace TWUtility
