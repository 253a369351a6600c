#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Thread.h"

using tw::os::ManualClock;

namespace {

// Fixes the local time zone for one test, so local and UTC differ by a known amount.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      old_ = old;
      hadOld_ = true;
    }
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    if (hadOld_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace

TEST(Clock, TickCountWrapsAt32BitsWhileThe64BitCountGoesOn) {
  ManualClock clock(0xFFFFFF00u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
  clock.Advance(0x200);
  EXPECT_EQ(GetTickCount(), 0x100u);
  EXPECT_EQ(timeGetTime(), 0x100u);
  EXPECT_EQ(GetTickCount64(), 0x100000100ull);
  // Elapsed times computed the Windows way survive the wrap.
  EXPECT_EQ(GetTickCount() - DWORD{0xFFFFFF00u}, 0x200u);
}

TEST(Clock, ManualWallClockIsSetInLocalTimeAndMovesWithTheTicks) {
  TimeZone zone("XST-3");  // three hours east of UTC, no summer time
  ManualClock clock;
  clock.SetLocalTime(SYSTEMTIME{2013, 3, 0, 5, 7, 4, 9, 0});

  SYSTEMTIME local{};
  GetLocalTime(&local);
  EXPECT_EQ(local.wYear, 2013);
  EXPECT_EQ(local.wMonth, 3);
  EXPECT_EQ(local.wDay, 5);
  EXPECT_EQ(local.wDayOfWeek, 2);  // a Tuesday
  EXPECT_EQ(local.wHour, 7);
  EXPECT_EQ(local.wMinute, 4);
  EXPECT_EQ(local.wSecond, 9);

  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  EXPECT_EQ(utc.wHour, 4);
  EXPECT_EQ(utc.wMinute, 4);

  // The log formats CurrentTime with localtime_r.
  const std::time_t now = tw::os::CurrentTime();
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%d %b %Y %H:%M:%S", &parts);
  EXPECT_STREQ(text, "05 Mar 2013 07:04:09");

  clock.Advance(1500);
  GetLocalTime(&local);
  EXPECT_EQ(local.wSecond, 10);
  EXPECT_EQ(local.wMilliseconds, 500);

  clock.SetSystemTime(SYSTEMTIME{2020, 12, 0, 31, 23, 59, 59, 999});
  GetLocalTime(&local);
  EXPECT_EQ(local.wYear, 2021);
  EXPECT_EQ(local.wHour, 2);
}

TEST(Clock, SleepEndsWhenTheManualClockHasBeenAdvancedByItsSpan) {
  ManualClock clock;
  HANDLE sleeper = tw::os::StartThread([] {
    Sleep(1000);
    return DWORD{0};
  });
  ASSERT_NE(sleeper, nullptr);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(999);
  // The sleeper has looked at the clock again and sleeps on.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(WaitForSingleObject(sleeper, 0), WAIT_TIMEOUT);
  clock.Advance(1);
  EXPECT_EQ(WaitForSingleObject(sleeper, INFINITE), WAIT_OBJECT_0);
  CloseHandle(sleeper);
}
