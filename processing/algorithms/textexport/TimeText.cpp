/*
 * Turns a time column's number into date and time text. A column is first sorted into a kind, the
 * kind fixes the base year and how the value becomes seconds, and the seconds are rounded, split
 * into calendar fields and printed. The labels of TimeLabel are as wide as the texts TimeText
 * prints in the same format with the space separator.
 */
#include "processing/algorithms/textexport/TimeText.h"

#include <cmath>
#include <ctime>

#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/DateTime.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace textexport {

namespace {
constexpr int kUnitHours = 22, kUnitMinutes = 39, kUnitSeconds = 52, kUnitJulianDays = 27;
}

ETimeKind TimeKindOf(const VARIABLE& v) {
  if (v.calcID == 85) return ETimeKind::kSystem;
  // Identifier 84 in Julian days falls through to the unit test below and becomes kJulianDays; the
  // system time is matched whatever its unit.
  if (v.calcID == 84 && v.unitID != kUnitJulianDays) return ETimeKind::kElapsed;
  if (v.calcID == 126 && v.unitID != kUnitJulianDays) return ETimeKind::kInstrument;
  if (v.calcID == 117 || v.calcID == 125) return ETimeKind::kNmea;
  if (v.unitID == kUnitJulianDays) return ETimeKind::kJulianDays;
  return ETimeKind::kNone;
}

std::string TimeText(ETimeKind kind, const VARIABLE& v, double value, int format, const STimeBase& base,
                     char separator) {
  // Seconds since 1 January of the base year.
  double seconds = value;
  int baseYear = 1970;
  switch (kind) {
    case ETimeKind::kElapsed: {
      // A unit not listed scales by 0, which leaves the start time itself. With a start of 5494029
      // s (5 March 14:07:09 in a common year), 3600.4 s gives 5497629.4, or 15:07:09.
      const double scale = v.unitID == kUnitHours ? 3600.0 : v.unitID == kUnitMinutes ? 60.0 : v.unitID == kUnitSeconds ? 1.0 : 0.0;
      seconds = static_cast<double>(base.startSeconds) + value * scale;
      baseYear = base.startYear;
      break;
    }
    case ETimeKind::kJulianDays:
      // Day 1 is 1 January, so 64.5 lies 63.5 days after it: noon on 5 March in a common year.
      seconds = (value - 1.0) * 86400.0;
      baseYear = base.startYear;
      break;
    case ETimeKind::kInstrument:
      baseYear = 2000;
      break;
    case ETimeKind::kNmea:
      baseYear = v.calcID == 125 ? 2000 : 1970;
      break;
    default:
      break;
  }
  // Whole seconds, nearest; format 2 keeps hundredths.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) seconds = 0.0;
  double hundredths = 0.0;
  long long whole;
  if (format == 2) {
    // Rounding before the split lets 59.996 s carry into the next minute instead of printing as
    // 60.00. The floor keeps the hundredths from going negative: -0.25 becomes -1 and 0.75.
    const double rounded = std::round(seconds * 100.0) / 100.0;
    whole = static_cast<long long>(std::floor(rounded));
    hundredths = rounded - static_cast<double>(whole);
  } else {
    whole = std::llround(seconds);
  }
  TWUtility::dateTime t = TWUtility::SecondsToDateTime(whole, baseYear);
  // The system time keeps the base year 1970, so its seconds already are a time_t. If localtime_r
  // fails, the UTC fields stay.
  if (kind == ETimeKind::kSystem && base.systemToLocal) {
    const std::time_t utc = static_cast<std::time_t>(whole);
    struct tm local {};
    if (localtime_r(&utc, &local) != nullptr) {
      t = {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec};
    } else {
      TWUtility::CDiagnostics::LogError("localtime_s failed.", tw::os::SetLastErrorFromErrno(),
                                        TWUtility::CDiagnostics::LOG_ERRORS);
    }
  }
  const char* month = TWUtility::GetMonthName(t.month);
  switch (format) {
    case 1:
      return tw::os::CrtFormat("   %02d:%02d:%02d", t.hour, t.minute, t.second);
    case 2:
      return tw::os::CrtFormat(" %02d:%02d:%05.2f", t.hour, t.minute, t.second + hundredths);
    case 3:
      return tw::os::CrtFormat(" %s %02d %d %02d:%02d:%02d", month, t.day, t.year, t.hour, t.minute, t.second);
    case 4:
      return tw::os::CrtFormat(" %02d %s %d %02d:%02d:%02d", t.day, month, t.year, t.hour, t.minute, t.second);
    default:
      if (separator == 0)
        return tw::os::CrtFormat(" %02d/%02d/%04d   %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
      // The separator also stands between date and time, which makes them two fields of the line.
      return tw::os::CrtFormat("%02d/%02d/%04d%c%02d:%02d:%02d", t.month, t.day, t.year, separator, t.hour, t.minute,
                               t.second);
  }
}

std::string TimeLabel(int format, char separator, bool shortLabels) {
  switch (format) {
    case 1:
      return "   HH:MM:SS";
    case 2:
      return " HH:MM:SS.SS";
    case 3:
      return " MMM DD YYYY HH:MM:SS";
    case 4:
      return " DD MMM YYYY HH:MM:SS";
    default:
      if (shortLabels) return separator == 0 ? " mon/day/yr   hh:mm   " : tw::os::CrtFormat("mon/day/yr%chh:mm", separator);
      return separator == 0 ? " mm/dd/yyyy   hh:mm:ss" : tw::os::CrtFormat("mm/dd/yyyy%chh:mm:ss", separator);
  }
}

}  // namespace textexport
