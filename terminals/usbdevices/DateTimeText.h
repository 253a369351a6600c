#pragma once
// The date texts of PortalkUSB's panels and dialogs ("24-Aug-2012 12:10:58"),
// the program's folder, and the clock times its set-clock commands and live
// captions show.
#include <ctime>
#include <string>

#include "platform/mfc/String.h"
#include "platform/utility/DateTime.h"

namespace usbDevices {

// Exactly 20 characters "dd-Mmm-yyyy hh:mm:ss": day 1 to the days of the
// month, the month's English abbreviation in any letter case, 2000 <= year
// < 2100, hours, minutes and seconds in range. Valid: the record takes the
// date (month 1 to 12) and the text's month is written "Aug". Otherwise
// FALSE and neither changes.
BOOL ParseDateTimeText(CString& text, TWUtility::dateTime& date);
// "%02d-%s-%04d %02d:%02d:%02d", or without the seconds.
CString FormatDateTimeText(const TWUtility::dateTime& date, BOOL withSeconds);

// The folder PortalkUSB finds the suite's programs in (PortalkUSB_Terminal,
// TWLTempFileViewer), with a trailing separator; empty when it cannot be had.
std::string GetModuleFolder();

// The time bases of an instrument's clock.
enum ETimeOption { TIME_OPTION_UTC = 0, TIME_OPTION_LOCAL = 1, TIME_OPTION_CUSTOM = 2 };

// The seconds since 1 January 2000 of a calendar record (base year 2000).
long long SecondsSince2000(const TWUtility::dateTime& date);
TWUtility::dateTime DateTimeFromSecondsSince2000(long long seconds);
// The calendar record of a time_t in UTC, or in the computer's local time.
TWUtility::dateTime UtcDateTime(std::time_t time);
TWUtility::dateTime LocalDateTime(std::time_t time);
// The clock time of a time_t in a time base: UTC, the computer's local time
// of that moment, or UTC and the custom offset (seconds, negative west).
TWUtility::dateTime ClockDateTime(std::time_t time, int timeOption, int customOffsetSeconds);
// What the panels' live caption adds to UTC for a time option: 0, the
// local-minus-UTC difference now, or the custom offset.
double DisplayOffsetFor(int timeOption, int customOffsetSeconds);
// "Set time to 24-Aug-2012 12:10:58": the computer's UTC time now and the
// display offset.
CString LiveClockCaption(double displayOffsetSeconds);

}  // namespace usbDevices
