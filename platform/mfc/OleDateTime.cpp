/*
 * Converts between automation dates, which are doubles counting days from 30 December 1899 with
 * the time as a fraction, and calendar fields or English text. MakeDate checks and packs the
 * fields, Split unpacks them, and both rest on the same pair of day-count conversions.
 * ParseDateTime sorts words into date and time fields and passes any date on to SetDateTime for
 * the range check. The setter and the parser record success in m_status, which Format consults
 * before it writes anything.
 */
#include "platform/mfc/OleDateTime.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kUnixEpochDay = 25569;  // 1 January 1970 as an automation date
// Both the parser and Format use this table, so the month texts they accept and write are English
// whatever the locale.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, which puts the leap day last and keeps the month offsets
  // fixed. January and February therefore belong to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // falls in era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March counts as month 0 and February as 11. The formula yields the days before the month: 31
  // for April, 61 for May. For 1 March 2000 the era is 5 and doe is 0, giving 5 * 146097 - 719468
  // = 11017.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, by the same years from March: 11017 gives era 5 and day 0 of it,
// hence 1 March 2000.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days passed so far, so that the last day of a leap year is
  // not counted into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the calendar year that follows their March-based one.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  // The month must be 1 to 12, as it indexes the table; MakeDate tests it before calling.
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

struct Parts {
  long long day = 0;  // automation day number
  int hour = 0, minute = 0, second = 0;
  int year = 1899, month = 12, dayOfMonth = 30;
};

// The calendar parts of an automation date, rounded to the second. The time
// of a date before day 0 counts forward from its day, as automation dates do.
Parts Split(double dt) {
  Parts p;
  double whole = std::trunc(dt);
  // The sign belongs to the day alone: -1.25 is day -1, 29 December 1899, at 06:00.
  double fraction = std::fabs(dt - whole);
  // Rounding matters because most times have no exact binary fraction, and truncation could show a
  // second too few.
  long long seconds = std::llround(fraction * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    whole += dt < 0 ? -1 : 1;
  }
  p.day = static_cast<long long>(whole);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  CivilFromDays(p.day - kUnixEpochDay, p.year, p.month, p.dayOfMonth);
  return p;
}

// Packs checked fields into an automation date, leaving `out` untouched on failure. For 29
// December 1899 at 06:00 the day is -1 and the time 0.25, so the result is -1.25, which Split
// reads back.
bool MakeDate(int year, int month, int day, int hour, int minute, int second, double& out) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return false;
  const double days = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDay);
  const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before day 0 the time still counts forward from the day.
  out = days < 0 ? days - time : days + time;
  return true;
}

// The month (1-12) of an English name or its abbreviation of three letters or more; 0 for none.
int MonthOfName(const std::string& word) {
  if (word.size() < 3) return 0;
  for (int i = 0; i < 12; ++i) {
    const std::string name = kMonths[i];
    // A longer word cannot be a prefix, and skipping it keeps name[k] within the name. Three
    // letters are enough to tell the twelve months apart, so "sept" can only give 9.
    if (word.size() > name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(word[k])) == std::tolower(static_cast<unsigned char>(name[k]));
    if (same) return i + 1;
  }
  return 0;
}

// Years of one or two digits fall in 1930 to 2029: 29 is 2029 and 30 is 1930. The digit count is
// passed separately because the value loses leading zeros, and "0029" must stay 29.
int FullYear(int year, std::size_t digits) {
  if (digits > 2) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

struct Number {
  int value;
  std::size_t digits;
};

// Refusing the empty string matters to the callers, which pass accepted fields to std::stoi, and
// that throws when there are no digits.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Splits "7:30" or "7:30:15" and takes missing seconds as 0. Only the shape is checked, so 99:99
// passes here and the caller must test the ranges.
bool ParseTime(const std::string& word, int& h, int& m, int& s) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = word.find(':', start);
    fields.push_back(word.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (fields.size() < 2 || fields.size() > 3) return false;
  for (const auto& f : fields)
    if (!AllDigits(f) || f.size() > 2) return false;
  h = std::stoi(fields[0]);
  m = std::stoi(fields[1]);
  s = fields.size() == 3 ? std::stoi(fields[2]) : 0;
  return true;
}

// A numeric date of three fields split by '/', '-' or '.': year first when it
// has four digits (1998-01-25), else month/day/year.
bool ParseNumericDate(const std::string& word, int& y, int& mo, int& d) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : word) {
    if (c == '/' || c == '-' || c == '.') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  if (fields.size() != 3) return false;
  // The limit of four digits also keeps std::stoi from overflowing. Month and day ranges are left
  // to MakeDate.
  for (const auto& f : fields)
    if (!AllDigits(f) || f.size() > 4) return false;
  if (fields[0].size() == 4) {
    y = std::stoi(fields[0]);
    mo = std::stoi(fields[1]);
    d = std::stoi(fields[2]);
  } else {
    mo = std::stoi(fields[0]);
    d = std::stoi(fields[1]);
    y = FullYear(std::stoi(fields[2]), fields[2].size());
  }
  return true;
}

}  // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

// On failure m_dt keeps its former value and only the status tells that the date is invalid.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (MakeDate(year, month, day, hour, minute, second, m_dt)) {
    m_status = valid;
    return 0;
  }
  m_status = invalid;
  return 1;
}

BOOL COleDateTime::ParseDateTime(LPCTSTR text, DWORD /*flags*/) {
  // Set first, so that each early return below leaves the object invalid.
  m_status = invalid;
  if (!text) return FALSE;
  // Words split at blanks and commas; a word of letters directly before a
  // number ("Jan1998") is not split, so it is refused as a whole.
  std::vector<std::string> words;
  std::string word;
  // The loop also handles the terminating zero, which flushes the last word.
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c == '\0' || std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (c == '\0') break;
    } else {
      word += c;
    }
  }
  if (words.empty()) return FALSE;

  bool haveTime = false, haveDate = false, pm = false, am = false;
  int hour = 0, minute = 0, second = 0, year = 0, month = 0, day = 0;
  std::vector<Number> numbers;
  for (const auto& w : words) {
    int h, m, s, y, mo, d;
    // The order of tests matters: a colon commits the word to being a time, so "3:05PM" without a
    // blank is refused instead of being tried as something else.
    if (w.find(':') != std::string::npos) {
      if (haveTime || !ParseTime(w, h, m, s)) return FALSE;
      hour = h, minute = m, second = s, haveTime = true;
    } else if (ParseNumericDate(w, y, mo, d)) {
      if (haveDate || month) return FALSE;
      year = y, month = mo, day = d, haveDate = true;
    } else if (AllDigits(w) && w.size() <= 4) {
      numbers.push_back({std::stoi(w), w.size()});
    } else if (int named = MonthOfName(w)) {
      if (month) return FALSE;
      month = named;
    } else {
      std::string upper;
      for (char c : w) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // AM and PM count only after a time, so "PM 3:05" is refused. Weekday names are refused here
      // too.
      if (upper == "PM" && haveTime) {
        pm = true;
      } else if (upper == "AM" && haveTime) {
        am = true;
      } else {
        return FALSE;
      }
    }
  }
  if (!haveDate && month) {
    // A month name with a day and a year in either order, or with a year alone.
    if (numbers.size() == 1) {
      year = FullYear(numbers[0].value, numbers[0].digits);
      day = 1;
    } else if (numbers.size() == 2) {
      // "25 Jan 98" is read as day 25 of 1998, and "98 Jan 25" gives the same date because 98
      // cannot be a day. If both could be days, the first is the day.
      const bool firstIsYear = numbers[0].digits > 2 || numbers[0].value > 31;
      const Number& y = firstIsYear ? numbers[0] : numbers[1];
      const Number& d = firstIsYear ? numbers[1] : numbers[0];
      year = FullYear(y.value, y.digits);
      day = d.value;
    } else {
      return FALSE;
    }
    haveDate = true;
  } else if (!numbers.empty()) {
    return FALSE;
  }
  if (!haveDate && !haveTime) return FALSE;
  if (am || pm) {
    if (hour < 1 || hour > 12) return FALSE;
    // 3 PM becomes 15 and 12 PM stays 12, while 12 AM becomes 0.
    if (pm && hour != 12) hour += 12;
    if (am && hour == 12) hour = 0;
  }
  if (!haveDate) {
    // A time alone lies on day 0, so 06:00 is stored as 0.25. It bypasses SetDateTime and needs
    // its own range check.
    if (hour > 23 || minute > 59 || second > 59) return FALSE;
    m_dt = (hour * 3600 + minute * 60 + second) / 86400.0;
    m_status = valid;
    return TRUE;
  }
  return SetDateTime(year, month, day, hour, minute, second) == 0;
}

// Each getter splits m_dt afresh without looking at m_status, so callers should check that first.
int COleDateTime::GetYear() const { return Split(m_dt).year; }
int COleDateTime::GetMonth() const { return Split(m_dt).month; }
int COleDateTime::GetDay() const { return Split(m_dt).dayOfMonth; }
int COleDateTime::GetHour() const { return Split(m_dt).hour; }
int COleDateTime::GetMinute() const { return Split(m_dt).minute; }
int COleDateTime::GetSecond() const { return Split(m_dt).second; }

int COleDateTime::GetDayOfWeek() const {
  // Day 0 (30 December 1899) was a Saturday.
  const long long day = Split(m_dt).day;
  // Sunday is 1 and Saturday 7: day 0 gives 6 + 1 = 7. Adding 7 after the first remainder keeps
  // days before 0 in range.
  return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

int COleDateTime::GetDayOfYear() const {
  const Parts p = Split(m_dt);
  return static_cast<int>(DaysFromCivil(p.year, p.month, p.dayOfMonth) - DaysFromCivil(p.year, 1, 1)) + 1;
}

CString COleDateTime::Format(LPCTSTR format) const {
  if (m_status != valid || !format) return CString();
  const Parts p = Split(m_dt);
  std::string out;
  char buffer[32];
  auto two = [&](int v) {
    std::snprintf(buffer, sizeof buffer, "%02d", v);
    out += buffer;
  };
  for (const char* f = format; *f; ++f) {
    // A lone '%' at the end is copied as it stands, so the switch never steps past the terminator.
    if (*f != '%' || !f[1]) {
      out += *f;
      continue;
    }
    switch (*++f) {
      case 'a': out += std::string(kDays[GetDayOfWeek() - 1]).substr(0, 3); break;
      case 'A': out += kDays[GetDayOfWeek() - 1]; break;
      case 'b': out += std::string(kMonths[p.month - 1]).substr(0, 3); break;
      case 'B': out += kMonths[p.month - 1]; break;
      case 'd': two(p.dayOfMonth); break;
      case 'H': two(p.hour); break;
      // Midnight and noon both show as 12, and 13 shows as 01.
      case 'I': two(p.hour % 12 == 0 ? 12 : p.hour % 12); break;
      case 'j':
        std::snprintf(buffer, sizeof buffer, "%03d", GetDayOfYear());
        out += buffer;
        break;
      case 'm': two(p.month); break;
      case 'M': two(p.minute); break;
      case 'p': out += p.hour < 12 ? "AM" : "PM"; break;
      case 'S': two(p.second); break;
      case 'x':
        two(p.month), out += '/', two(p.dayOfMonth), out += '/', two(p.year % 100);
        break;
      case 'X':
        two(p.hour), out += ':', two(p.minute), out += ':', two(p.second);
        break;
      case 'y': two(p.year % 100); break;
      case 'Y':
        std::snprintf(buffer, sizeof buffer, "%d", p.year);
        out += buffer;
        break;
      case '%': out += '%'; break;
      // An unknown code is written out unchanged, with its percent sign: "%Q" stays "%Q".
      default:
        out += '%';
        out += *f;
    }
  }
  return CString(out);
}
