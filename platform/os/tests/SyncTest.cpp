/*
 * Exercises critical sections, semaphores and events through their return values and last-error
 * codes, on one thread wherever possible. The waits have a zero timeout, so they poll instead of
 * blocking, and a successful one may use up a count or signal that later lines rely on. The order
 * of the calls therefore matters. Only the critical section needs a second thread, to see the lock
 * as a non-owner does.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/os/Handles.h"
#include "platform/os/Sync.h"

using tw::os::UniqueHandle;

namespace {

// Whether another thread could take the section now.
bool FreeForOthers(CRITICAL_SECTION& section) {
  bool free = false;
  // The owner may re-enter the section, so a try on the calling thread would not show whether
  // others are shut out. Joining before the return makes the result visible and keeps the captured
  // references valid.
  std::thread([&] {
    free = section.mutex.try_lock();
    if (free) section.mutex.unlock();
  }).join();
  return free;
}

}  // namespace

TEST(CriticalSection, IsReEnteredByItsOwnerAndFreedByTheLastLeave) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  {
    tw::os::CriticalSectionLock again(section);
    EXPECT_FALSE(FreeForOthers(section));
  }
  // The inner lock has undone one of two entries, so the section is still held.
  EXPECT_FALSE(FreeForOthers(section));
  LeaveCriticalSection(&section);
  EXPECT_TRUE(FreeForOthers(section));
  DeleteCriticalSection(&section);
}

TEST(Semaphore, ReleaseBeyondTheMaximumChangesNothing) {
  UniqueHandle s(CreateSemaphore(nullptr, 1, 2, nullptr));
  ASSERT_TRUE(s);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(s.Get(), 1, &previous));
  EXPECT_EQ(previous, 1);
  // Preset so that a failed release can be seen to leave it alone.
  previous = -1;
  SetLastError(0);
  EXPECT_FALSE(ReleaseSemaphore(s.Get(), 1, &previous));
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
  EXPECT_EQ(previous, -1);
  // Still exactly two counts.
  EXPECT_EQ(WaitForSingleObject(s.Get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s.Get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s.Get(), 0), WAIT_TIMEOUT);
  // A release of several that would pass the maximum fails whole.
  EXPECT_FALSE(ReleaseSemaphore(s.Get(), 3, nullptr));
  // The waits left the count at 0: 3 would pass the maximum of 2, while 2 just fits.
  EXPECT_TRUE(ReleaseSemaphore(s.Get(), 2, nullptr));
  EXPECT_FALSE(ReleaseSemaphore(s.Get(), 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Semaphore, RefusesCountsOutsideItsRange) {
  struct Case { LONG initial, maximum; };
  for (const Case c : {Case{2, 1}, Case{-1, 1}, Case{0, 0}}) {
    SetLastError(0);
    EXPECT_EQ(CreateSemaphore(nullptr, c.initial, c.maximum, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

TEST(Event, AutoResetWakesOneWaitManualResetStaysSet) {
  UniqueHandle autoReset(CreateEvent(nullptr, FALSE, TRUE, nullptr));
  // Created set; this wait consumes the signal, so the next times out.
  EXPECT_EQ(WaitForSingleObject(autoReset.Get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(autoReset.Get(), 0), WAIT_TIMEOUT);

  UniqueHandle manual(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  EXPECT_EQ(WaitForSingleObject(manual.Get(), 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(manual.Get()));
  EXPECT_EQ(WaitForSingleObject(manual.Get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual.Get(), 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(manual.Get()));
  EXPECT_EQ(WaitForSingleObject(manual.Get(), 0), WAIT_TIMEOUT);

  UniqueHandle semaphore(CreateSemaphore(nullptr, 0, 1, nullptr));
  EXPECT_FALSE(SetEvent(semaphore.Get()));  // not an event
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}
