/*
 * Turns a broken-down time into the header text, with the month taken from a table by index.
 */
#include "processing/algorithms/frame/HeaderTime.h"

#include <algorithm>

#include "platform/os/NumberFormat.h"

namespace {
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

const char* MonthAbbreviation(int month) { return kMonths[std::clamp(month, 0, 11)]; }

std::string HeaderTimeText(const std::tm& time) {
  // tm_year counts from 1900, so 126 prints as 2026; tm_mon counts from 0, so 2 gives Mar.
  return tw::os::CrtFormat("%s %02d %d %02d:%02d:%02d", MonthAbbreviation(time.tm_mon), time.tm_mday,
                           time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
}
