// The instrument's clock, set on a second boundary: the command goes when
// the timer of the multimedia timers fires, so that it ends as the second it
// names begins.
#include <algorithm>
#include <atomic>
#include <ctime>
#include <string>
#include <thread>

#include "platform/os/Clock.h"
#include "platform/os/MultimediaTimers.h"
#include "platform/os/NumberFormat.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/portalk485/Rs485Protocol.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT485 {

using TWUtility::CDiagnostics;

namespace {

void CALLBACK_SetFlag(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<std::atomic<bool>*>(user)->store(true);
}

}  // namespace

int CAlgorithm::SetDateTime(int utc) {
  if (!m_pLink) return 0;
  CWaitCursor wait;
  WakeUp();
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) {
    CDiagnostics::Log("Cannot set time - timeGetDevCaps failed.", CDiagnostics::LOG_ERRORS);
    SetStatus("Cannot set time - see diagnostics for details.");
    return 0;
  }
  // The second boundary: the clock read again and again until its second changes.
  const std::time_t seen = tw::os::CurrentTime();
  std::time_t boundary = seen;
  while ((boundary = tw::os::CurrentTime()) == seen) std::this_thread::yield();
  const DWORD boundaryMs = timeGetTime();

  const int baud = m_nBaudRate > 0 ? m_nBaudRate.load() : 9600;
  const UINT timerMs = rs485::ClockTimerMs(baud);
  const UINT period = std::min(caps.wPeriodMax, std::max(caps.wPeriodMin, 1u));
  timeBeginPeriod(period);
  std::atomic<bool> fired{false};
  const UINT timer = timeSetEvent(timerMs, period, CALLBACK_SetFlag, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT);
  if (timer == 0) {
    CDiagnostics::Log("Cannot set time - timeSetEvent() failed.", CDiagnostics::LOG_ERRORS);
    timeEndPeriod(period);
    SetStatus("Cannot set time - see diagnostics for details.");
    return 0;
  }
  while (!fired) Sleep(1);
  const DWORD measured = timeGetTime() - boundaryMs;
  timeKillEvent(timer);
  timeEndPeriod(period);

  const std::time_t named = boundary + rs485::ClockSecondsAhead(baud);
  std::tm parts{};
  if (utc) gmtime_r(&named, &parts);
  else localtime_r(&named, &parts);
  m_pLink->SendString(rs485::ClockCommand(GetEffectiveId(), parts).c_str(), 0);
  CDiagnostics::Log(tw::os::CrtFormat("SetDateTime - measured delay = %d, requested delay = %d.",
                                      static_cast<int>(measured), static_cast<int>(timerMs))
                        .c_str(),
                    CDiagnostics::LOG_INFORMATION);
  return 1;
}

}  // namespace PT485
