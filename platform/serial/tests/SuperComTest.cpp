#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/os/Sync.h"
#include "platform/serial/LineEvents.h"

#include "platform/serial/LineSettings.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"

namespace {

using tw::serial::CPseudoTerminal;
using tw::serial::SLineSettings;

constexpr int kPort = 4;  // COM5

class SuperComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Valid());
    tw::serial::SetPortDevice(kPort, pty.SlaveName());
  }
  void TearDown() override {
    ComReset(kPort);
    tw::serial::ClearPortDevice(kPort);
  }
  // What the program sent, as the far end reads it.
  std::string ReadAtMaster(std::size_t count) {
    std::string got;
    while (got.size() < count) {
      pollfd fd{pty.Master(), POLLIN, 0};
      if (poll(&fd, 1, 5000) <= 0) break;
      char buffer[256];
      const ssize_t n = read(pty.Master(), buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  CPseudoTerminal pty;
};

TEST_F(SuperComTest, EveryRateAndFramingReachesTheFarEnd) {
  // The far end sees the rate on the line; a pseudo-terminal keeps no
  // framing, which reaches it through the seam.
  std::mutex lock;
  SLineSettings reported;
  tw::serial::RegisterLineEventSink(pty.SlaveName(), [&](const tw::serial::SLineEventRecord& e) {
    std::lock_guard<std::mutex> guard(lock);
    if (e.event == tw::serial::ELineEvent::kLineSettings) reported = e.line;
  });
  ASSERT_TRUE(ComInit(kPort));
  const LONG rates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 33600, 38400, 57600, 115200};
  const std::pair<int, char> framings[] = {{8, 'N'}, {7, 'E'}};
  for (LONG baud : rates) {
    for (const auto& [dataBits, parity] : framings) {
      SCOPED_TRACE(std::to_string(baud) + " " + std::to_string(dataBits) + parity);
      ASSERT_TRUE(ComSetState(kPort, baud, dataBits, 1, parity, COM_FLOW_DEFAULT));
      SLineSettings atMaster;
      ASSERT_TRUE(tw::serial::ReadLine(pty.Master(), &atMaster));
      EXPECT_EQ(atMaster.baud, baud);
      EXPECT_FALSE(atMaster.xonXoffIn || atMaster.xonXoffOut);
      SLineSettings seen;
      {
        std::lock_guard<std::mutex> guard(lock);
        seen = reported;
      }
      EXPECT_EQ(seen.baud, baud);
      EXPECT_EQ(seen.dataBits, dataBits);
      EXPECT_EQ(seen.parity, parity);
      EXPECT_EQ(seen.stopBits, 1);
      SLineSettings applied;
      ASSERT_TRUE(tw::serial::AppliedLineSettings(kPort, &applied));
      EXPECT_TRUE(applied.SameFraming(seen));
    }
  }
  tw::serial::UnregisterLineEventSink(pty.SlaveName());
}

TEST_F(SuperComTest, EveryByteValuePassesBothWays) {
  ASSERT_TRUE(ComInit(kPort));
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (char c : all) ASSERT_TRUE(ComWrite(kPort, static_cast<unsigned char>(c)));
  EXPECT_EQ(ReadAtMaster(all.size()), all);

  ASSERT_EQ(write(pty.Master(), all.data(), all.size()), 256);
  std::string got;
  while (got.size() < all.size() && ComWaitForInput(kPort, 5000)) {
    char c;
    while (ComRead(kPort, &c)) got.push_back(c);
  }
  EXPECT_EQ(got, all);
}

// A receive buffer far smaller than what comes: the rest waits in the
// device, every byte arrives in order, and a full buffer is no hang-up.
TEST_F(SuperComTest, AFullReceiveBufferLosesNothingAndIsNoHangUp) {
  ASSERT_TRUE(ComSetBufSize(kPort, 16, 1024));
  ASSERT_TRUE(ComInit(kPort));
  std::string sent(3000, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 13 % 256);
  ASSERT_EQ(write(pty.Master(), sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  std::string got;
  while (got.size() < sent.size() && ComWaitForInput(kPort, 5000)) {
    EXPECT_LE(ComBufCount(kPort, DIR_IN), 16);
    char c;
    while (ComRead(kPort, &c)) got.push_back(c);
    EXPECT_EQ(ComResult(kPort), COM_ERR_NO_CHARACTER);
  }
  EXPECT_EQ(got, sent);
  EXPECT_FALSE(tw::serial::IsPortInErrorState(kPort));
  ComReset(kPort);
  ASSERT_TRUE(ComSetBufSize(kPort, 32767, 8192));
}

TEST_F(SuperComTest, PortStateFollowsTheMapAndTheHolder) {
  constexpr int kUnmapped = 9;
  tw::serial::SetPortDevice(kUnmapped, "/dev/no-such-serial-device");
  EXPECT_EQ(ComPortPresent(kUnmapped), COM_PORT_ABSENT);
  EXPECT_FALSE(ComInit(kUnmapped));
  EXPECT_EQ(ComResult(kUnmapped), COM_ERR_NOT_PRESENT);
  tw::serial::SetPortDevice(kUnmapped, "");
  EXPECT_EQ(ComPortPresent(kUnmapped), COM_PORT_ABSENT);
  tw::serial::ClearPortDevice(kUnmapped);

  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_FREE);

  // Another program (here run by the same user, root on the build machine)
  // takes the same exclusive lock and holds it until its input ends.
  tw::os::ProcessOptions options;
  options.input = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess holder;
  ASSERT_TRUE(tw::os::StartProcess({"flock", "--exclusive", pty.SlaveName(), "cat"}, options, &holder));
  int state = COM_PORT_FREE;
  for (int i = 0; i < 500 && state != COM_PORT_IN_USE; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = ComPortPresent(kPort);
  }
  EXPECT_EQ(state, COM_PORT_IN_USE);
  EXPECT_FALSE(ComInit(kPort));
  EXPECT_EQ(ComResult(kPort), COM_ERR_IN_USE);

  CloseHandle(holder.input);
  WaitForSingleObject(holder.process, INFINITE);
  CloseHandle(holder.process);
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_FREE);

  // Our own open holds it against every other open.
  ASSERT_TRUE(ComInit(kPort));
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_IN_USE);
  ComReset(kPort);
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_FREE);
}

// Break and the modem lines reach the far end through the seam, with the
// clock's time.
TEST_F(SuperComTest, BreakAndDtrReachTheSinkWithTheirTimes) {
  tw::os::ManualClock clock;
  std::mutex lock;
  std::vector<tw::serial::SLineEventRecord> events;
  tw::serial::RegisterLineEventSink(pty.SlaveName(), [&](const tw::serial::SLineEventRecord& e) {
    std::lock_guard<std::mutex> guard(lock);
    if (e.event != tw::serial::ELineEvent::kLineSettings) events.push_back(e);
  });
  const uint64_t start = tw::os::Ticks();
  ASSERT_TRUE(ComInit(kPort));
  clock.Advance(250);
  ASSERT_TRUE(ComDTROff(kPort));
  ASSERT_TRUE(ComBreakOn(kPort));
  std::thread delay([] { ComDelay(5000); });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(5000);
  delay.join();
  ASSERT_TRUE(ComBreakOff(kPort));
  ASSERT_TRUE(ComDTROn(kPort));
  ComReset(kPort);
  tw::serial::UnregisterLineEventSink(pty.SlaveName());

  using E = tw::serial::ELineEvent;
  const std::vector<std::pair<E, uint64_t>> expected = {
      {E::kDtrOn, 0},       {E::kRtsOn, 0},      {E::kDtrOff, 250},    {E::kBreakOn, 250},
      {E::kBreakOff, 5250}, {E::kDtrOn, 5250},   {E::kDtrOff, 5250},   {E::kRtsOff, 5250}};
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].event, expected[i].first);
    EXPECT_EQ(events[i].ticks - start, expected[i].second);
  }
}

TEST_F(SuperComTest, HangUpGivesTheErrorStateAndReadingStops) {
  ASSERT_TRUE(ComInit(kPort));
  ASSERT_EQ(write(pty.Master(), "ab", 2), 2);
  ASSERT_TRUE(ComWaitForInput(kPort, 5000));
  EXPECT_EQ(ComBufCount(kPort, DIR_IN), 2);
  pty.HangUp();

  // What came before the hang-up is still delivered; then the error state.
  char c = 0;
  ASSERT_TRUE(ComRead(kPort, &c));
  EXPECT_EQ(c, 'a');
  ASSERT_TRUE(ComRead(kPort, &c));
  EXPECT_EQ(c, 'b');
  EXPECT_FALSE(ComRead(kPort, &c));
  EXPECT_EQ(ComResult(kPort), COM_ERR_LINE_GONE);
  EXPECT_TRUE(tw::serial::IsPortInErrorState(kPort));
  EXPECT_FALSE(ComWrite(kPort, 'x'));

  tw::serial::SPortStatistics before, after;
  ASSERT_TRUE(tw::serial::PortStatistics(kPort, &before));
  {
    tw::os::ManualClock clock;
    std::thread reader([] {
      for (int i = 0; i < 3; ++i) EXPECT_FALSE(ComWaitForInput(kPort, 15));
    });
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(clock.WaitForTimedWaiters(1));
      clock.Advance(15);
    }
    reader.join();
  }
  EXPECT_EQ(ComBufCount(kPort, DIR_IN), 0);
  EXPECT_FALSE(ComRead(kPort, &c));
  ASSERT_TRUE(tw::serial::PortStatistics(kPort, &after));
  EXPECT_EQ(after.deviceReads, before.deviceReads);
  EXPECT_EQ(ComResult(kPort), COM_ERR_LINE_GONE);
}

TEST_F(SuperComTest, QueueAheadPeekAndClear) {
  ASSERT_TRUE(ComInit(kPort));
  ASSERT_EQ(write(pty.Master(), "xyz", 3), 3);
  ASSERT_TRUE(ComWaitForInput(kPort, 5000));
  char c = 0;
  ASSERT_TRUE(ComSpyChar(kPort, &c));
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(ComBufCount(kPort, DIR_IN), 3);
  ASSERT_TRUE(ComRead(kPort, &c));
  EXPECT_EQ(c, 'x');
  ASSERT_TRUE(ComBufClear(kPort, DIR_IN));
  EXPECT_EQ(ComBufCount(kPort, DIR_IN), 0);
  EXPECT_FALSE(ComRead(kPort, &c));
  EXPECT_EQ(ComResult(kPort), COM_ERR_NO_CHARACTER);

  ASSERT_TRUE(ComKickOutXOFF(kPort));
  ASSERT_TRUE(ComKickOutXON(kPort));
  ASSERT_TRUE(ComKickOut(kPort, 27));
  EXPECT_EQ(ReadAtMaster(3), "\x13\x11\x1b");
}

// What the program handed to the port goes out before it closes, as a
// serial driver drains its output on close: more than the line holds is
// queued, the far end reads only after the close began, and every byte and
// an escape sent last arrive.
TEST_F(SuperComTest, QueuedOutputGoesBeforeThePortCloses) {
  ASSERT_TRUE(ComInit(kPort));
  ComSetBufSize(kPort, 4096, 1 << 20);
  std::string sent;
  for (int i = 0; i < 300000; ++i) sent.push_back(static_cast<char>('a' + i % 26));
  for (char c : sent) ASSERT_TRUE(ComWrite(kPort, static_cast<unsigned char>(c)));
  ASSERT_TRUE(ComKickOut(kPort, 27));
  ASSERT_GT(ComBufCount(kPort, DIR_OUT), 0) << "the line took it all: the test shows nothing";
  std::string got;
  std::thread farEnd([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    got = ReadAtMaster(sent.size() + 1);
  });
  ComReset(kPort);
  farEnd.join();
  // The escape went ahead of the queue; the rest came in order.
  ASSERT_EQ(got.size(), sent.size() + 1);
  const std::size_t escape = got.find('\x1b');
  ASSERT_NE(escape, std::string::npos);
  got.erase(escape, 1);
  EXPECT_TRUE(got == sent);
}

TEST_F(SuperComTest, StateSavedAndRestoredAndSetupRecorded) {
  ASSERT_TRUE(ComInit(kPort));
  ASSERT_TRUE(ComSetState(kPort, 4800, 7, 1, 'e', 0x80));
  ASSERT_TRUE(ComDTROff(kPort));
  SComState saved;
  ASSERT_TRUE(ComSaveStateEx(kPort, &saved));
  EXPECT_EQ(saved.baud, 4800);
  EXPECT_EQ(saved.dataBits, 7);
  EXPECT_EQ(saved.parity, 'E');
  EXPECT_FALSE(saved.dtr);
  ASSERT_TRUE(ComSetState(kPort, 115200, 8, 1, 'N', 0x80));
  ASSERT_TRUE(ComDTROn(kPort));
  ASSERT_TRUE(ComRestoreState(kPort, &saved));
  SComState now;
  ASSERT_TRUE(ComSaveStateEx(kPort, &now));
  EXPECT_EQ(now.baud, 4800);
  EXPECT_EQ(now.dataBits, 7);
  EXPECT_FALSE(now.dtr);
  SLineSettings atMaster;
  ASSERT_TRUE(tw::serial::ReadLine(pty.Master(), &atMaster));
  EXPECT_EQ(atMaster.baud, 4800);

  EXPECT_FALSE(ComSetState(kPort, 9600, 9, 1, 'N', 0x80));
  EXPECT_EQ(ComResult(kPort), COM_ERR_SETTING);
  EXPECT_FALSE(ComSetState(kPort, 9600, 8, 1, 'Q', 0x80));

  ASSERT_TRUE(ComSetBufSize(kPort, 32767, 1024));
  EXPECT_EQ(ComBufSize(kPort, DIR_IN), 32767);
  EXPECT_EQ(ComBufSize(kPort, DIR_OUT), 1024);
  EXPECT_TRUE(ComEnableFIFO(kPort, 64));
  EXPECT_TRUE(ComSetRIQuard(kPort, 1));
  EXPECT_TRUE(ComSetup(kPort, "SetRxThreshold", 8192));
  EXPECT_TRUE(ComSetup(kPort, "Prepare"));
  const std::vector<std::string> expected = {"ComEnableFIFO(64)", "ComSetRIQuard(1)",
                                             "SetRxThreshold(8192)", "Prepare()"};
  EXPECT_EQ(tw::serial::RecordedSetupCalls(kPort), expected);
}

TEST_F(SuperComTest, ClosedPortDoesNothing) {
  char c = 0;
  EXPECT_FALSE(ComWrite(kPort, 'a'));
  EXPECT_EQ(ComResult(kPort), COM_ERR_NOT_OPEN);
  EXPECT_FALSE(ComRead(kPort, &c));
  EXPECT_EQ(ComBufCount(kPort, DIR_IN), 0);
  EXPECT_FALSE(ComBreakOn(kPort));
  EXPECT_EQ(ComPortPresent(-1), COM_PORT_ABSENT);
  EXPECT_EQ(ComPortPresent(256), COM_PORT_ABSENT);
  EXPECT_FALSE(ComInit(256));
}

TEST(PortMapTest, DeviceFromTheProcessTheEnvironmentTheFileOrTheDefault) {
  EXPECT_EQ(tw::serial::PortName(2), "COM3");
  EXPECT_EQ(tw::serial::PortDevice(6), "") << "the machine's own devices are out of the tests' reach";
  setenv("TW_NO_SYSTEM_SERIAL_PORTS", "0", 1);
  EXPECT_EQ(tw::serial::PortDevice(6), "/dev/ttyS6");
  const std::string file = tw::serial::PortMapSettingsFile();
  ASSERT_EQ(system(("mkdir -p \"$(dirname '" + file + "')\"").c_str()), 0);
  ASSERT_TRUE(WritePrivateProfileString("Ports", "COM7", "/dev/ttyUSB0", file.c_str()));
  EXPECT_EQ(tw::serial::PortDevice(6), "/dev/ttyUSB0");
  setenv("TW_COM7", "/dev/ttyACM1", 1);
  EXPECT_EQ(tw::serial::PortDevice(6), "/dev/ttyACM1");
  tw::serial::SetPortDevice(6, "/dev/pts/77");
  EXPECT_EQ(tw::serial::PortDevice(6), "/dev/pts/77");
  tw::serial::ClearPortDevice(6);
  unsetenv("TW_COM7");
  EXPECT_EQ(tw::serial::PortDevice(6), "/dev/ttyUSB0");
}

}  // namespace
