#include "platform/utility/DateTime.h"

#include <strings.h>

#include <cstring>

namespace TWUtility {

namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

const char* GetMonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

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
