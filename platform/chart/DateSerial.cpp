#include "platform/chart/DateSerial.h"

#include <cmath>

namespace tw::chart {

namespace {
// Days from 1970-01-01 of a proleptic Gregorian date, by the usual era-of-400-years count.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int* y, int* m, int* d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (*m <= 2));
}

constexpr long long kSerialOf1970 = 25569;
}  // namespace

double DateToSerial(const SDateRecord& r) {
  // Months outside 1..12 carry into the year, as a calendar counts them.
  long long year = 1900LL + r.year;
  long long month = r.month - 1;
  year += month >= 0 ? month / 12 : (month - 11) / 12;
  month = ((month % 12) + 12) % 12;
  const long long days = DaysFromCivil(year, static_cast<unsigned>(month + 1), 1) + (r.day - 1) + kSerialOf1970;
  return static_cast<double>(days) + ((r.hour * 60.0 + r.minute) * 60.0 + r.second) / 86400.0;
}

SDateRecord SerialToDate(double serial) {
  SDateRecord r;
  const double whole = std::floor(serial);
  long long seconds = static_cast<long long>(std::floor((serial - whole) * 86400.0 + 1e-6));
  long long days = static_cast<long long>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    ++days;
  }
  int y = 0, m = 0, d = 0;
  CivilFromDays(days - kSerialOf1970, &y, &m, &d);
  r.month = m;
  r.day = d;
  r.year = y - 1900;
  r.hour = static_cast<int>(seconds / 3600);
  r.minute = static_cast<int>(seconds / 60 % 60);
  r.second = static_cast<int>(seconds % 60);
  return r;
}

}  // namespace tw::chart
