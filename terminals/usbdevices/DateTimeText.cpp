#include "terminals/usbdevices/DateTimeText.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/os/Clock.h"
#include "terminal/link/Launchers.h"

namespace usbDevices {

BOOL ParseDateTimeText(CString& text, TWUtility::dateTime& date) {
  std::string t = text.GetString();
  if (t.size() != 20) return FALSE;
  TWUtility::dateTime parsed;
  if (std::sscanf(t.c_str(), "%02d", &parsed.day) != 1) return FALSE;
  if (std::sscanf(t.c_str() + 7, "%04d %02d:%02d:%02d", &parsed.year, &parsed.hour, &parsed.minute,
                  &parsed.second) != 4)
    return FALSE;
  std::string month = t.substr(3, 3);
  month[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(month[0])));
  for (std::size_t i = 1; i < 3; ++i) month[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(month[i])));
  const int index = TWUtility::GetMonth(month.c_str());
  if (index < 0) return FALSE;
  parsed.month = index + 1;
  if (parsed.year < 2000 || parsed.year >= 2100) return FALSE;
  if (parsed.day < 1 || parsed.day > TWUtility::GetDaysInMonth(parsed.month, parsed.year)) return FALSE;
  if (parsed.hour < 0 || parsed.hour > 23 || parsed.minute < 0 || parsed.minute > 59 || parsed.second < 0 ||
      parsed.second > 59)
    return FALSE;
  date = parsed;
  t.replace(3, 3, month);
  text = t.c_str();
  return TRUE;
}

CString FormatDateTimeText(const TWUtility::dateTime& date, BOOL withSeconds) {
  char text[64];
  if (withSeconds)
    std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d:%02d", date.day, TWUtility::GetMonthName(date.month),
                  date.year, date.hour, date.minute, date.second);
  else
    std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d", date.day, TWUtility::GetMonthName(date.month),
                  date.year, date.hour, date.minute);
  return text;
}

std::string GetModuleFolder() { return TWTerminal::GetLauncherProgramFolder(); }

long long SecondsSince2000(const TWUtility::dateTime& date) {
  return TWUtility::DateTimeToSeconds(date, TWUtility::kRtcBaseYear);
}

TWUtility::dateTime DateTimeFromSecondsSince2000(long long seconds) {
  return TWUtility::SecondsToDateTime(seconds, TWUtility::kRtcBaseYear);
}

TWUtility::dateTime UtcDateTime(std::time_t time) {
  std::tm parts{};
  gmtime_r(&time, &parts);
  return TWUtility::TmToDateTime(parts);
}

TWUtility::dateTime LocalDateTime(std::time_t time) {
  std::tm parts{};
  localtime_r(&time, &parts);
  return TWUtility::TmToDateTime(parts);
}

TWUtility::dateTime ClockDateTime(std::time_t time, int timeOption, int customOffsetSeconds) {
  switch (timeOption) {
    case TIME_OPTION_LOCAL: return LocalDateTime(time);
    case TIME_OPTION_CUSTOM:
      return DateTimeFromSecondsSince2000(SecondsSince2000(UtcDateTime(time)) + customOffsetSeconds);
    default: return UtcDateTime(time);
  }
}

double DisplayOffsetFor(int timeOption, int customOffsetSeconds) {
  switch (timeOption) {
    case TIME_OPTION_LOCAL: return static_cast<double>(TWTerminal::LocalTimeZoneOffsetSeconds());
    case TIME_OPTION_CUSTOM: return customOffsetSeconds;
    default: return 0;
  }
}

CString LiveClockCaption(double displayOffsetSeconds) {
  const long long now = SecondsSince2000(UtcDateTime(tw::os::CurrentTime()));
  const TWUtility::dateTime shown =
      DateTimeFromSecondsSince2000(now + static_cast<long long>(std::floor(displayOffsetSeconds)));
  char text[64] = "";
  TWUtility::RTC_formatDateTimeStr(shown, text, sizeof text);
  if (text[2]) text[2] = '-';
  if (text[2] && text[6]) text[6] = '-';
  return CString("Set time to ") + text;
}

}  // namespace usbDevices
