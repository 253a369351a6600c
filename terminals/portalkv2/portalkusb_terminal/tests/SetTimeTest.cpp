// The clock command of PortalkUSB_Terminal on the manual clock: it waits
// for the next second to begin, then writes, at the start of the second
// after, the command that names it.
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <memory>

#include "platform/os/Clock.h"
#include "platform/os/MultimediaTimers.h"
#include "terminals/portalkv2/portalkusb_terminal/tests/UsbTerminalHarness.h"

namespace usbterminaltest {
namespace {

int64_t WallMilliseconds() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  std::tm parts{};
  parts.tm_year = now.wYear - 1900;
  parts.tm_mon = now.wMonth - 1;
  parts.tm_mday = now.wDay;
  parts.tm_hour = now.wHour;
  parts.tm_min = now.wMinute;
  parts.tm_sec = now.wSecond;
  return static_cast<int64_t>(timegm(&parts)) * 1000 + now.wMilliseconds;
}

TEST_F(UsbTerminalTest, SetUtcTimeAtTheYearsEndNamesTheNextYearAtItsFirstMoment) {
  Plug();
  StartOnDevice();
  auto clock = std::make_unique<tw::os::ManualClock>();
  SYSTEMTIME start{};
  start.wYear = 2024;
  start.wMonth = 12;
  start.wDay = 31;
  start.wHour = 23;
  start.wMinute = 59;
  start.wSecond = 58;
  start.wMilliseconds = 400;
  clock->SetSystemTime(start);
  ASSERT_GE(device->Descriptor(), 0);
  std::atomic<int64_t> writtenAt{0};
  std::string written;
  std::tm first{};
  first.tm_year = 2025 - 1900;
  first.tm_mday = 1;
  const int64_t newYear = static_cast<int64_t>(timegm(&first)) * 1000;
  // Moves the clock on in tenths of a second, each time once the program's
  // thread sits in its wait again, and no further than the new year's first
  // moment: a command written before it, or not written within its tenth of
  // a second, is caught.
  // The second's change is waited for until the program has set its timer.
  std::thread keeper([&] {
    const int fd = device->Descriptor();
    // The program's thread has read the second it starts in and sleeps (it
    // and the queue thread wait on the clock).
    clock->WaitForTimedWaiters(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int step = 0; step < 100 && WallMilliseconds() < newYear; ++step) {
      pollfd in{fd, POLLIN, 0};
      if (poll(&in, 1, 0) == 1) break;
      const bool timerSet = tw::os::MultimediaEventsPending() > 0;
      clock->WaitForTimedWaiters(timerSet ? 3 : 2);
      clock->Advance(100);
      if (!timerSet && WallMilliseconds() % 1000 == 0)
        for (int i = 0; i < 10000 && tw::os::MultimediaEventsPending() == 0; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The program polls its timer's flag a millisecond at a time: the
    // command may need the clock to move on by one more.
    for (int ms = 0; ms < 99; ++ms) {
      pollfd in{fd, POLLIN, 0};
      if (poll(&in, 1, 200) == 1) break;
      clock->WaitForTimedWaiters(2);
      clock->Advance(1);
    }
    writtenAt = WallMilliseconds();
    written = device->ReceiveUntil("\r\n", 10000);
  });
  EXPECT_EQ(Controller()->SetTime(1), 1);
  keeper.join();
  EXPECT_EQ(written, "DateTime=01012025000000\r\n");
  // At 00:00:00.0.
  EXPECT_GE(writtenAt, newYear);
  EXPECT_LT(writtenAt, newYear + 100);
  EXPECT_EQ(tw::os::MultimediaPeriodsInUse(), 0);
  EXPECT_TRUE(Controller()->IsBusy());  // until its <Executed/>
  clock.reset();
}

}  // namespace
}  // namespace usbterminaltest
