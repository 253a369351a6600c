/*
 * Builds a clock command and times its sending so that the second it names begins as the command
 * goes out. SetInstrumentClock passes the thread a callback, and the waiting happens inside that
 * callback, so the text is made at the last moment. The delay measured here and the two reported
 * by the thread end up in one log line. The callback gives an empty string when no timer can be
 * had.
 */
#include "terminals/usbdevices/SetClock.h"

#include <atomic>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/MultimediaTimers.h"
#include "platform/os/NumberFormat.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

// Runs on a thread of the multimedia timer, so the flag it reaches through the user value has to
// be atomic.
void TimerFired(UINT, UINT, DWORD_PTR flag, DWORD_PTR, DWORD_PTR) { reinterpret_cast<std::atomic<bool>*>(flag)->store(true); }

}  // namespace

std::string FormatClockCommand(EClockCommand kind, const TWUtility::dateTime& t) {
  if (kind == EClockCommand::kTwl97SetTime)
    return tw::os::CrtFormat("SetTime=%04d-%02d-%02dT%02d:%02d:%02d\r\n", t.year, t.month, t.day, t.hour, t.minute,
                             t.second);
  return tw::os::CrtFormat("DateTime=%02d%02d%04d%02d%02d%02d\r\n", t.month, t.day, t.year, t.hour, t.minute, t.second);
}

BOOL SetInstrumentClock(CCommandThread& thread, EClockCommand kind, int timeOption, int customOffsetSeconds) {
  DWORD measured = 0;
  const auto timeTheCommand = [&]() -> std::string {
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) {
      CDiagnostics::Log("Cannot set time - timeGetDevCaps failed.", CDiagnostics::LOG_ERRORS);
      return {};
    }
    OutputDebugString(tw::os::CrtFormat("TIMECAPS: periodMax = %d, periodMin = %d\n", static_cast<int>(caps.wPeriodMax),
                                        static_cast<int>(caps.wPeriodMin))
                          .c_str());
    // The second after the one that begins now is the one the command names.
    const std::time_t start = tw::os::CurrentTime();
    while (tw::os::CurrentTime() == start) Sleep(1);
    const DWORD began = timeGetTime();
    // If the boundary just seen is 12:00:05, the command names 12:00:06, which is when the 1000 ms
    // timer started below runs out.
    const std::time_t toSend = tw::os::CurrentTime() + 1;
    UINT resolution = caps.wPeriodMin > 1 ? caps.wPeriodMin : 1;
    if (resolution > caps.wPeriodMax) resolution = caps.wPeriodMax;
    // Must be matched by timeEndPeriod with the same value, hence that call on the failure path as
    // well as after the wait.
    timeBeginPeriod(resolution);
    // The flag lives in this stack frame; the wait below keeps the frame alive until the callback
    // has written to it.
    std::atomic<bool> fired{false};
    const MMRESULT timer = timeSetEvent(kClockTimerMs, resolution, &TimerFired, reinterpret_cast<DWORD_PTR>(&fired),
                                        TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
    if (!timer) {
      timeEndPeriod(resolution);
      CDiagnostics::Log("Cannot set time - timeSetEvent() failed.", CDiagnostics::LOG_ERRORS);
      return {};
    }
    while (!fired) Sleep(1);
    measured = timeGetTime() - began;
    timeKillEvent(timer);
    timeEndPeriod(resolution);
    return FormatClockCommand(kind, ClockDateTime(toSend, timeOption, customOffsetSeconds));
  };
  DWORD writeMs = 0, replyMs = 0;
  if (!thread.SendTimedCommand(timeTheCommand, kClockReplyLimitMs, &writeMs, &replyMs)) return FALSE;
  CDiagnostics::Log(tw::os::CrtFormat("%s - measured delay = %d, requested delay = %d. Sending the command took %d "
                                      "millis.  Execution and transmission of </Executed> took %d millis",
                                      kind == EClockCommand::kTwl97SetTime ? "SetDateTime" : "DateTime",
                                      static_cast<int>(measured), static_cast<int>(kClockTimerMs),
                                      static_cast<int>(writeMs), static_cast<int>(replyMs))
                        .c_str(),
                    CDiagnostics::LOG_ERRORS);
  return TRUE;
}

}  // namespace usbDevices
