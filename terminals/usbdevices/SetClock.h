#pragma once
// Setting an instrument's clock over its USB link on a second's boundary:
// the start of the next second is watched for, a one-shot multimedia timer
// of 1000 ms runs from there, and when it fires the command naming the
// second that begins then is written; its reply has 3000 ms to end. The
// TWL 83plus takes "DateTime=MMDDYYYYhhmmss", the TWL 97
// "SetTime=YYYY-MM-DDThh:mm:ss", each in the time base of the settings.
#include <ctime>
#include <string>

#include "platform/utility/DateTime.h"
#include "terminals/usbdevices/CommandThread.h"

namespace usbDevices {

enum class EClockCommand { kTwl83plusDateTime, kTwl97SetTime };

inline constexpr DWORD kClockTimerMs = 1000;
inline constexpr DWORD kClockReplyLimitMs = 3000;

// The command for a clock time, with its line end.
std::string FormatClockCommand(EClockCommand kind, const TWUtility::dateTime& time);
// TRUE when the command was written and its reply ended in time.
BOOL SetInstrumentClock(CCommandThread& thread, EClockCommand kind, int timeOption, int customOffsetSeconds);

}  // namespace usbDevices
