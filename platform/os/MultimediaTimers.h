#pragma once
// The multimedia timer services: the range of timer periods, the finest
// period asked for the length of a task, and one-shot events whose callback
// runs on a thread of its own, all on the suite clock (so under a test's
// ManualClock a one-shot event fires exactly when the clock has been moved
// on by its delay). The terminals time their set-clock commands with them.
//
// The timer period changes nothing here: every wait already follows the
// clock to the millisecond. It is kept and checked as the callers expect.
#include <cstdint>

#include "platform/os/Win.h"

using MMRESULT = UINT;
using DWORD_PTR = uintptr_t;

inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;

// Kinds of timeSetEvent. Only one-shot events are offered; a periodic one is refused.
inline constexpr UINT TIME_ONESHOT = 0x0000;
inline constexpr UINT TIME_PERIODIC = 0x0001;
inline constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
inline constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};
using LPTIMECAPS = TIMECAPS*;

// The callback of an event: its identifier, 0, the caller's value and two zeros.
using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

// The range of periods: 1 ms to 1,000,000 ms. MMSYSERR_INVALPARAM without a
// record or with a size smaller than one.
MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size);
// A period inside the range is noted until its timeEndPeriod; any other gives
// TIMERR_NOCANDO, and so does an end without its begin.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

// A one-shot event: `callback` runs once, on a thread of its own, `delay`
// milliseconds of the suite clock from the call (however late its thread
// first runs). The event's identifier (never 0), or 0 when the event cannot
// be had (no callback, a periodic event, a delay outside the period range).
// The event is gone once its callback returned.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT event);
// Cancels an event that has not fired and waits for a callback that runs now
// (unless called from that callback); TIMERR_NOERROR, or MMSYSERR_INVALPARAM
// for an identifier that names no event (one that fired and ended).
MMRESULT timeKillEvent(UINT timerId);

namespace tw::os {

// For tests: the periods begun and not yet ended, and the events not yet gone.
int MultimediaPeriodsInUse();
int MultimediaEventsPending();
// For tests: the tick at which the first of the events not yet gone fires
// (kNoDeadline when there is none).
uint64_t MultimediaEventDue();

}  // namespace tw::os
