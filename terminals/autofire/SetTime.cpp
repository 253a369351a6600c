/*
 * A worker thread sets the clock of the firing controller or of the CTD, whichever is the
 * controller's target, so that the time sent matches the moment it arrives. TimedCommand sends a
 * whole command, started early by its transmission time so that it ends near a second boundary.
 * The ST dialogues instead type date and time piece by piece, each piece waiting for an echo or a
 * prompt. That waiting joins two sides: AwaitTarget arms a search and sleeps on an event, and
 * OnRxChar feeds the search and sets the event. The command last built is kept under a lock for
 * readers on other threads.
 */
#include "terminals/autofire/SetTime.h"

#include <algorithm>
#include <cstring>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/MultimediaTimers.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/os/Waits.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/GetPrompt.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr int kPauseMs = 20;
constexpr const char* kWakeUp = "\x1b\r\n";
constexpr const char* kSeeErrorLog = "Failed to set time. See error log.";
constexpr DWORD kTargetWaitMs = 3000;
constexpr DWORD kSTWaitMs = 5000;
constexpr size_t kMaxCommand = 63;

// The templates whose lengths are timed, by format.
constexpr const char* kTemplates[] = {"DateTime=ddmmyyyyhhmmss", "hhmmss", "HHMMSS=hhmmss",
                                      "SetDateTime=2012-04-01T00:00:00"};

void LogError(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS); }

std::string WithSystemError(const char* text) {
  const DWORD error = GetLastError();
  if (!error) return text;
  return tw::os::CrtFormat("%s Error %u.", text, static_cast<unsigned>(error));
}

void CALLBACK_TimerFired(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  static_cast<std::atomic<bool>*>(reinterpret_cast<void*>(user))->store(true);
}

// tm_year counts from 1900, so 2012 arrives as 112 and gives 12.
int TwoDigitYear(const std::tm& t) { return t.tm_year + 1900 - 2000; }

}  // namespace

// Finds how long after a second boundary to start sending, and how many seconds ahead the text
// must be. A character is counted as 10 bits, and 20 ms are added. "DateTime=" with 14 digits is
// 23 characters: at 9600 baud 23 ms, so the delay is 1000 - 43 = 957 ms and the text is 1 second
// ahead. The 31 characters of SetDateTime at 300 baud take 1033 ms, so the text is 2 seconds ahead
// and the delay 947 ms. The delay stays within 1 to 1000 ms.
STimedCommandDelay TimedCommandDelay(int format, int baud) {
  // The format is the index into kTemplates, so the order of that table must match the format
  // values; one out of range takes the nearest entry.
  const int length = static_cast<int>(std::strlen(kTemplates[std::clamp(format, 0, 3)]));
  STimedCommandDelay delay;
  delay.transmissionMs = baud > 0 ? length * 10000 / baud : 0;
  delay.seconds = (delay.transmissionMs + 20) / 1000 + 1;
  delay.delayMs = delay.seconds * 1000 - (delay.transmissionMs + 20);
  return delay;
}

std::string TimedCommandText(int format, const std::tm& t) {
  const int year = t.tm_year + 1900, month = t.tm_mon + 1;
  switch (format) {
    case kFormatDateTime:
      // Month, day, year, as the instruments read it (the template names the fields' widths only).
      return tw::os::CrtFormat("DateTime=%02d%02d%04d%02d%02d%02d\r\n", month, t.tm_mday, year, t.tm_hour, t.tm_min,
                               t.tm_sec);
    case kFormatHhmmss: return tw::os::CrtFormat("%02d%02d%02d\r\n", t.tm_hour, t.tm_min, t.tm_sec);
    case kFormatHHMMSSCommand: return tw::os::CrtFormat("HHMMSS=%02d%02d%02d\r\n", t.tm_hour, t.tm_min, t.tm_sec);
    default:
      return tw::os::CrtFormat("SetDateTime=%04d-%02d-%02dT%02d:%02d:%02d\r\n", year, month, t.tm_mday, t.tm_hour,
                               t.tm_min, t.tm_sec);
  }
}

CSetTime::CSetTime() : m_TargetFound(CreateEvent(nullptr, TRUE, FALSE, nullptr)) { SetNickname("CSetTime"); }

CSetTime::~CSetTime() {
  // The thread must have ended before the event is closed, since AwaitTarget may still be waiting
  // on it.
  WaitForThread();
  if (m_TargetFound) CloseHandle(m_TargetFound);
}

std::string CSetTime::Command() const {
  std::lock_guard<std::mutex> hold(m_commandLock);
  return m_Command;
}

void CSetTime::OnRxChar(char c) {
  // The base class gets the character first, so the one that completes a match has already been
  // passed on when the waiter wakes.
  CCmdThread::OnRxChar(c);
  if (m_SearchActive && m_TargetSearch.Search(c)) {
    // Cleared before the event is set: the woken thread may arm the next search at once, and a
    // later store here would switch that one off.
    m_SearchActive = false;
    SetEvent(m_TargetFound);
  }
}

void CSetTime::OpenProgress(const char* text) {
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_SET_TIME_STATE, 2, 2);
  ShowProgressText(text);
}

void CSetTime::CloseProgress() { ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_SET_TIME_STATE, 3, 3); }

void CSetTime::WakeUp() {
  m_pController->SendString(kWakeUp, kPauseMs);
  Sleep(250);
}

std::tm CSetTime::At(std::time_t seconds) const {
  std::tm parts{};
  if (m_UseUTC)
    gmtime_r(&seconds, &parts);
  else
    localtime_r(&seconds, &parts);
  return parts;
}

std::tm CSetTime::Now(std::time_t* seconds) const {
  const std::time_t now = tw::os::CurrentTime();
  if (seconds) *seconds = now;
  return At(now);
}

// Holds back a dialogue that sends date and time separately, since midnight between the two would
// pair the old date with the new time. A margin of 20 waits from 23:59:41 on, one of 30 from
// 23:59:31. A cancel ends the wait without a result, so callers meet it at their next step.
void CSetTime::WaitForDayChange(int margin) {
  const auto inLastStretch = [&] {
    const std::tm t = Now();
    return t.tm_hour == 23 && t.tm_min == 59 && t.tm_sec > 60 - margin;
  };
  if (!inLastStretch()) return;
  OpenProgress("Waiting for day to change.");
  while (inLastStretch() && !m_bCancelled) Sleep(250);
  CloseProgress();
}

// Sends one complete command timed to a second boundary. True means that the command left the
// port, not that the instrument accepted it.
bool CSetTime::TimedCommand(int format) {
  {
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_Command.clear();
  }
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) {
    LogError("Cannot set time - timeGetDevCaps failed.");
    ShowInformation("Failed to set time.  See error log.");
    return false;
  }
  OutputDebugString(tw::os::CrtFormat("TIMECAPS: periodMax = %d, periodMin = %d\n", static_cast<int>(caps.wPeriodMax),
                                      static_cast<int>(caps.wPeriodMin))
                        .c_str());
  m_pController->ClearReceiveBuffer();
  // The second boundary: the clock polled until its second changes.
  const std::time_t first = tw::os::CurrentTime();
  // The clock gives whole seconds, so the start of a second is found by polling until the value
  // changes. Sleep(0) gives up the time slice without adding a fixed delay.
  std::time_t boundary = first;
  while ((boundary = tw::os::CurrentTime()) == first) {
    if (m_bCancelled) return false;
    Sleep(0);
  }
  const DWORD start = GetTickCount();
  const STimedCommandDelay delay = TimedCommandDelay(format, m_pController->BaudRate());
  // The resolution is kept at 1 ms or more and within the device's range; timeEndPeriod must later
  // be given the same value.
  const UINT resolution = std::clamp<UINT>(caps.wPeriodMin, 1, std::max<UINT>(caps.wPeriodMax, 1));
  if (timeBeginPeriod(resolution) != TIMERR_NOERROR) {
    ShowInformation(kSeeErrorLog);
    LogError(WithSystemError("timePeriodBegin failed."));
    return false;
  }
  // The timer callback writes to this local through a pointer, so the wait for it has no cancel
  // test: returning while the timer is pending would leave the callback a dead address. The wait
  // is about a second at most.
  std::atomic<bool> timerFired{false};
  const MMRESULT timer = timeSetEvent(static_cast<UINT>(delay.delayMs), resolution, CALLBACK_TimerFired,
                                      reinterpret_cast<DWORD_PTR>(&timerFired), TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
  if (!timer) {
    LogError(WithSystemError("Cannot set time - timeSetEvent() failed."));
    timeEndPeriod(resolution);
    ShowInformation(kSeeErrorLog);
    return false;
  }
  while (!timerFired) Sleep(1);
  const DWORD measured = GetTickCount() - start;
  timeKillEvent(timer);
  timeEndPeriod(resolution);
  // With a boundary at 12:00:05 and DateTime at 9600 baud, the timer fires 957 ms later and the
  // text says 12:00:06, the second about to begin when the last digit has gone.
  std::string command = TimedCommandText(format, At(boundary + delay.seconds));
  if (command.size() > kMaxCommand) command.resize(kMaxCommand);
  {
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_Command = command;
  }
  // No pause between characters here: the delay was computed for an unbroken transmission, and
  // pauses would make the command arrive late.
  const bool sent = m_pController->SendString(command.c_str(), 0) != 0;
  const std::string shown = command.substr(0, command.find_last_not_of("\r\n") + 1);
  const std::string line =
      tw::os::CrtFormat("SetDateTime: measured delay = %d milliseconds; requested delay = %d milliseconds. Command sent: '%s'.",
                        static_cast<int>(measured), delay.delayMs, shown.c_str());
  CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_INFORMATION);
  OutputDebugString((line + "\n").c_str());
  if (!sent) {
    // The time never left the port: the instrument's clock is as it was.
    LogError("SetDateTime: the command could not be sent.");
    ShowInformation(kSeeErrorLog);
    return false;
  }
  Sleep(250);
  m_pController->SetShowReceivedCharacters(true);
  // Asks the instrument for its status so that the user can see the new time in the terminal; the
  // reply is not examined.
  m_pController->SendString(format == kFormatSetDateTime ? "GetSD\r\n" : "ds\r\n", kPauseMs);
  return true;
}

bool CSetTime::DateThenTime() {
  WaitForDayChange(20);
  const std::tm t = Now();
  const std::string date = tw::os::CrtFormat("MMDDYY=%02d%02d%02d\r\n", t.tm_mon + 1, t.tm_mday, TwoDigitYear(t));
  // The date must be acknowledged with a prompt before the time follows. After a cancel no message
  // is shown.
  if (!SendCommandAndSaveReply(date.c_str(), 1000, 1000)) {
    if (!m_bCancelled) TellNotResponding();
    return false;
  }
  return TimedCommand(kFormatHHMMSSCommand);
}

// Sends text and waits until the target string is received, the user cancels or the time runs out.
// Only one search can be active at a time.
CSetTime::EWaitResult CSetTime::AwaitTarget(const char* text, const char* target, int pauseMs, DWORD waitMs) {
  // The event is manual-reset, so a match left from an earlier call would end this wait at once.
  if (!ResetEvent(m_TargetFound)) return kWaitFailed;
  m_TargetSearch.BeginSearch(target);
  // The search is armed before the text is sent, because the echo can begin while SendString is
  // still running.
  m_SearchActive = true;
  m_pController->SendString(text, pauseMs);
  const HANDLE handles[2] = {m_TargetFound, m_pController->CancelEvent()};
  // When both events are set, the lower index is returned, so a target found wins over a cancel.
  const DWORD result = WaitForMultipleObjects(2, handles, FALSE, waitMs);
  m_SearchActive = false;
  if (result == WAIT_OBJECT_0) return kFound;
  if (result == WAIT_OBJECT_0 + 1) {
    // Recorded here so that callers which test m_bCancelled show no failure message of their own.
    m_bCancelled = true;
    return kCancelled;
  }
  if (result == WAIT_TIMEOUT) return kTimedOut;
  return kWaitFailed;
}

bool CSetTime::SendCommandAndWaitForTarget(const char* text, const char* target, int pauseMs) {
  switch (AwaitTarget(text, target, pauseMs, kTargetWaitMs)) {
    case kFound: return true;
    case kCancelled: ShowInformation("Cancelled."); return false;
    case kTimedOut: ShowInformation("Timed out."); return false;
    default:
      CloseProgress();
      ShowInformation("Unexpected result of WaitForMultipleObjects in CSetTime::SendCommandAndWaitForTarget().");
      return false;
  }
}

void CSetTime::DoST_Command() {
  WaitForDayChange(20);
  {
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_Command.clear();
  }
  OpenProgress("Sending the ST Command.");
  m_bTakesCharacters = true;
  m_bCapture = true;
  // The early returns below leave m_bTakesCharacters and m_bCapture set; ThreadFunction clears
  // them at its end.
  EWaitResult result = AwaitTarget("ST\r\n", "date (MMDDYY) =", 40, kSTWaitMs);
  if (result != kFound) {
    CloseProgress();
    if (result == kTimedOut) ShowInformation("ST command timed out - didn't get expected 'date (mmddyy) =' prompt.");
    if (result == kWaitFailed) ShowInformation("Unexpected result of WaitForMultipleObjects in DoST_Command().");
    return;
  }
  const std::tm t = Now();
  const std::string date = tw::os::CrtFormat("%02d%02d%02d\r\n", t.tm_mon + 1, t.tm_mday, TwoDigitYear(t));
  result = AwaitTarget(date.c_str(), "time (HHMMSS) =", 40, kSTWaitMs);
  if (result != kFound) {
    CloseProgress();
    if (result == kTimedOut) ShowInformation("ST command timed out - didn't get expected 'time (hhmmss) =' prompt.");
    if (result == kWaitFailed) ShowInformation("Unexpected result of WaitForMultipleObjects in DoST_Command()...");
    return;
  }
  CloseProgress();
  m_bTakesCharacters = false;
  m_bCapture = false;
  // The instrument is now waiting at its time prompt, so the bare six digits are sent as the
  // answer, timed like any other command.
  TimedCommand(kFormatHhmmss);
}

void CSetTime::AutoFireModuleClock() {
  WakeUp();
  OpenProgress("Finding AFM firmware version.");
  m_bTakesCharacters = true;
  if (!SendCommandAndSaveReply("ds\r\n", 3000, 3000)) {
    CloseProgress();
    if (!m_bCancelled) TellNotResponding();
    return;
  }
  CloseProgress();
  const std::string reply = m_ReplyQueue.Contents().str();
  // The firmware version in the status reply decides the method: version 1 goes through the ST
  // dialogue, version 2 takes the single DateTime command. Any other reply leaves the clock
  // untouched.
  if (reply.find("TWL 52817 Auto Fire Module V 1.") != std::string::npos) {
    DoST_Command();
  } else if (reply.find("52817 AFM V 2.") != std::string::npos) {
    m_bTakesCharacters = false;
    TimedCommand(kFormatDateTime);
  } else {
    ShowInformation("Set time failed to parse AFM firmware version.");
  }
}

// GetTickCount returns to 0 after 2^32 ms, about 49.71 days. A tick value below start therefore
// means that the counter wrapped, and comparing it with the deadline would mislead. With start at
// 4294967000, the target 1000 ms later becomes 704 and the attempt is given up.
bool CSetTime::WrapFailure(DWORD start, DWORD now, DWORD target) {
  if (now >= start && target >= start) return false;
  ShowInformation("Failed.  See error log.");
  LogError("Set time failed because of a rare event that occurs once every 49.71 days.  Please try again.");
  return true;
}

// Types the ST dialogue as a person would: each entry is sent without its line end, its echo is
// awaited, and only then does the line end go out. The time can so be typed in advance, leaving
// just the line end to be sent at the right moment.
void CSetTime::CtdSTDialogue(bool twl69) {
  const int stPause = twl69 ? 20 : 10, datePause = twl69 ? 20 : 150, timePause = twl69 ? 20 : 10;
  OpenProgress("Preparing to send the ST Command.");
  if (twl69) {
    m_pController->SendString("q", 0);
    Sleep(500);
    m_pController->SendString("s", 0);
    Sleep(500);
    m_pController->SendString("\r\n", 1);
    Sleep(1000);
    WakeUp();
  } else {
    m_pController->SetShowReceivedCharacters(true);
    WakeUp();
    m_pController->SendString(kWakeUp, kPauseMs);
    Sleep(2000);
    if (!m_pController->WakeUpInstrument(false)) {
      CloseProgress();
      if (!m_bCancelled) TellNotResponding();
      return;
    }
  }
  m_bTakesCharacters = true;
  CloseProgress();
  WaitForDayChange(30);
  OpenProgress("Sending the ST Command.");
  const auto fail = [&](const std::string& text, bool log) {
    CloseProgress();
    // A cancel closes the progress text but adds no message, as AwaitTarget's caller has already
    // shown one.
    if (m_bCancelled) return;
    if (log) LogError(text);
    ShowInformation(text.c_str());
  };
  if (!SendCommandAndWaitForTarget("ST", "ST", stPause)) return fail("Set time failed.  No echo of ST command.", false);
  if (!SendCommandAndWaitForTarget("\r\n", "date (MMDDYY) = ", 1))
    return fail("Set time failed.  No response to ST command.", true);
  const std::tm today = Now();
  const std::string date = tw::os::CrtFormat("%02d%02d%02d", today.tm_mon + 1, today.tm_mday, TwoDigitYear(today));
  if (!SendCommandAndWaitForTarget(date.c_str(), date.c_str(), datePause))
    return fail("Set time failed.  No response to MMDDYY.", true);
  if (!SendCommandAndWaitForTarget("\r\n", "(HHMMSS) = ", 1)) return fail("Set time failed.  Didn't get (HHMMSS) =.", false);
  // The next second boundary; the time typed is that of the second after it.
  int secondPolls = 0;
  const std::time_t first = tw::os::CurrentTime();
  std::time_t boundary = first;
  while ((boundary = tw::os::CurrentTime()) == first) {
    if (m_bCancelled) return CloseProgress();
    ++secondPolls;
    Sleep(0);
  }
  const DWORD start = GetTickCount();
  const std::tm t1 = At(boundary + 1);
  const DWORD target = start + 1000;
  // The line end goes out 2 ms before the target. With a boundary at 12:00:05, "120006" is typed
  // and echoed during that second and the CR follows about 998 ms after the boundary.
  const DWORD deadline = target - 2;
  // Only the target can have wrapped at this point; the loop below checks the running counter as
  // well.
  if (WrapFailure(start, start, target)) return CloseProgress();
  const std::string time = tw::os::CrtFormat("%02d%02d%02d", t1.tm_hour, t1.tm_min, t1.tm_sec);
  {
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_Command = time;
  }
  if (!SendCommandAndWaitForTarget(time.c_str(), time.c_str(), timePause))
    return fail(tw::os::CrtFormat("Set time failed. '%s' not echoed.", time.c_str()), false);
  int counterPolls = 0;
  DWORD now = GetTickCount();
  while (now < deadline) {
    // A wrapped counter would be far below the deadline and keep this loop running for weeks.
    if (WrapFailure(start, now, target)) return CloseProgress();
    ++counterPolls;
    Sleep(0);
    now = GetTickCount();
  }
  const DWORD beforeSending = now;
  m_pController->SendString("\r", 0);
  m_pController->SendString("\n", 0);
  const DWORD afterSending = GetTickCount();
  SYSTEMTIME clock{};
  GetLocalTime(&clock);
  const std::string line = tw::os::CrtFormat(
      "SetDateTime: command sent: '%s'. Milliseconds since system start: target = %u; before sending = %u; after "
      "sending = %u, %02d:%02d:%02d,",
      time.c_str(), static_cast<unsigned>(target), static_cast<unsigned>(beforeSending),
      static_cast<unsigned>(afterSending), clock.wHour, clock.wMinute, clock.wSecond);
  CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_INFORMATION);
  OutputDebugString((line + "\n").c_str());
  CloseProgress();
  OpenProgress("Verifying.");
  Sleep(3000);
  m_pController->SetShowReceivedCharacters(true);
  // The result is not used: the status is fetched so that the user can compare the time shown.
  SendCommandAndSaveReply("ds\r\n", 5000, 5000);
  OutputDebugString(tw::os::CrtFormat("Loop iterations: %d, %d.\r\n", secondPolls, counterPolls).c_str());
  CloseProgress();
}

DWORD CSetTime::ThreadFunction() {
  const HWND controller = m_pController->GetSafeHwnd();
  ::SendMessage(controller, WM_PTAF_SET_TIME_STATE, 0, 1);
  // The dialogue stays hidden from the terminal until a routine turns the display on for its
  // check, or until the end of this method.
  m_pController->SetShowReceivedCharacters(false);
  const int type = m_pController->ConfigurationType();
  if (m_pController->Target() == kTargetFiringController) {
    WakeUp();
    switch (ConfigurationTypeOf(type).sampler) {
      // No second WakeUp in this case, because AutoFireModuleClock begins with its own; the other
      // samplers get theirs here.
      case kSamplerAFM: AutoFireModuleClock(); break;
      case kSamplerHoldfast:
        WakeUp();
        DateThenTime();
        break;
      default:
        WakeUp();
        TimedCommand(kFormatDateTime);
        break;
    }
  } else if (m_pController->Target() == kTargetCtd) {
    switch (type) {
      case kAFM69:
      case kSipper69: CtdSTDialogue(true); break;
      case kAFM69plus:
      case kSipper69plus:
        WakeUp();
        DateThenTime();
        break;
      case kAFM72:
      case kSipper72: CtdSTDialogue(false); break;
      case kAFM69plusV2:
      case kSipper69plusV2: TimedCommand(kFormatDateTime); break;
      case kAFM72plus:
      case kSipper72plus: TimedCommand(kFormatSetDateTime); break;
      default: break;
    }
  }
  // Routines that return early may leave these flags set, so they are cleared here for every path,
  // and the display of received characters is restored.
  m_bCapture = false;
  m_bTakesCharacters = false;
  m_pController->SetShowReceivedCharacters(true);
  ::SendMessage(controller, WM_PTAF_SET_TIME_STATE, 3, 0);
  return 0;
}

}  // namespace ptaf
