// The clock command of PortalkUSB's loggers on the manual clock, as the
// simulated loggers record it: the start of a second is watched for, and
// 1000 ms later the command naming the second that begins then goes out.
#include <chrono>
#include <memory>
#include <thread>

#include "platform/instruments/UsbInstrument.h"
#include "platform/os/Clock.h"
#include "platform/os/MultimediaTimers.h"
#include "platform/usb/UsbDevice.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/SetClock.h"
#include "terminals/usbdevices/tests/UsbHarness.h"

namespace usbtest {
namespace {

using usbDevices::EClockCommand;

class SetClock : public CUsbFixture {
 protected:
  CRecordingWindow window;
};

TEST_F(SetClock, TheCommandGoesOutASecondAfterTheObservedSecondAndNamesTheNext) {
  struct {
    const char* type;
    const char* serial;
    EClockCommand kind;
    const char* recorded;
  } cases[] = {
      {"TWL83plus", "0831234", EClockCommand::kTwl83plusDateTime, "DateTime=01012025000000"},
      {"TWL97", "0970001234", EClockCommand::kTwl97SetTime, "SetTime=2025-01-01T00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The clock first, so that it goes last: the logger's line and the
    // link's threads read it until they stop.
    tw::os::ManualClock clock;
    auto instrument = StartUsbInstrument(c.type, c.serial);
    CScriptedLink link(instrument->SymbolicLink(), window.GetSafeHwnd());
    // 23:59:58.4 UTC on the last day of 2024: the second watched for begins
    // at 23:59:59.0, 600 ms on; the command names 00:00:00 and goes at it.
    const SYSTEMTIME start{2024, 12, 2, 31, 23, 59, 58, 400};  // a Tuesday
    clock.SetSystemTime(start);
    const uint64_t startTicks = tw::os::Ticks();
    BOOL set = FALSE;
    link.Run([&](CScriptedWorker& worker) {
      set = usbDevices::SetInstrumentClock(worker, c.kind, usbDevices::TIME_OPTION_UTC, 0);
    });
    // A millisecond at a time, each once a thread waits on the clock having
    // looked at it, until the command has been written (looked for while the
    // worker waits, so that the clock does not move on under a command on
    // its way).
    const auto written = [&] {
      tw::usb::SDeviceStatistics statistics;
      return tw::usb::GetDeviceStatistics(link.connection.m_hDevice, &statistics) && statistics.bytesWritten > 0;
    };
    // A worker whose reply came before it waited for it has ended without
    // a timed wait: its write is what is looked for then. The clock stays at
    // the timer's moment until the timer's thread has fired: on a busy
    // machine the worker's own sleeps would otherwise take it on and on
    // before that thread runs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!written() && std::chrono::steady_clock::now() < giveUp) {
      if (tw::os::Ticks() >= tw::os::MultimediaEventDue()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const bool waiting = clock.WaitForTimedWaiters(1);
      if (written()) break;
      ASSERT_TRUE(waiting);
      clock.Advance(1);
    }
    ASSERT_TRUE(written());
    const uint64_t writtenAfter = tw::os::Ticks() - startTicks;
    ASSERT_TRUE(link.WaitDone());
    EXPECT_TRUE(set);
    const auto commands = instrument->Instrument()->ClockCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, c.recorded);
    // Written at 00:00:00.0, the second it names, or after it: the timer's
    // 1000 ms from the second's start 600 ms on, never before. (While the
    // timer's own thread waits too, the clock can run ahead of the worker on
    // a busy machine, so how soon after is not asked here.)
    EXPECT_GE(commands[0].ticks - startTicks, 1600u);
    EXPECT_LE(commands[0].ticks - startTicks, writtenAfter);
    EXPECT_NE(Log().find("requested delay = 1000"), std::string::npos) << Log();
  }
}

}  // namespace
}  // namespace usbtest
