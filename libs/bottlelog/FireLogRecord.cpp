#include "libs/bottlelog/FireLogRecord.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/utility/DateTime.h"

namespace TWBottleLog {

namespace {

// A firing time whose seconds rounded up to 60 moves on to the next minute,
// and on through the hour, the day, the month and the year.
void CarryMinute(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  if (second < 60) return;
  second -= 60;
  if (++minute < 60) return;
  minute = 0;
  if (++hour < 24) return;
  hour = 0;
  if (month < 1 || month > 12) return;
  if (++day <= TWUtility::GetDaysInMonth(month, year)) return;
  day = 1;
  if (++month <= 12) return;
  month = 1;
  ++year;
}

}  // namespace

SFireLogRecord ParseFireLogRecord(const char* line) {
  SFireLogRecord r;
  double seconds = 0.0;
  if (std::strchr(line, '/') != nullptr) {
    // month/day/two-digit year; the seconds are rounded.
    r.fields = std::sscanf(line, " %d %d %d/%d/%d %d:%d:%lf", &r.sequence, &r.position, &r.month, &r.day, &r.year,
                           &r.hour, &r.minute, &seconds);
    // Two-digit years pivot inside the years a firing time may have (1977 to 2075).
    if (r.fields >= 5 && r.year >= 0 && r.year < 100) r.year += r.year <= 75 ? 2000 : 1900;
    if (r.fields >= 8 && std::isfinite(seconds) && std::fabs(seconds) < 1e6) {
      r.second = static_cast<int>(std::floor(seconds + 0.5));
      CarryMinute(r.year, r.month, r.day, r.hour, r.minute, r.second);
    }
  } else {
    // day, month name, four-digit year; the seconds are truncated.
    char name[512] = {};
    r.nameForm = true;
    r.fields = std::sscanf(line, " %d %d %d %511s %d %d:%d:%lf", &r.sequence, &r.position, &r.day, name, &r.year,
                           &r.hour, &r.minute, &seconds);
    if (r.fields >= 4) {
      r.month = TWUtility::GetMonth(name) + 1;
      r.monthValid = r.month >= 1 && r.month <= 12;
    }
    if (r.fields >= 8 && std::isfinite(seconds) && std::fabs(seconds) < 1e6) r.second = static_cast<int>(seconds);
  }
  if (r.fields < 0) r.fields = 0;
  return r;
}

}  // namespace TWBottleLog
