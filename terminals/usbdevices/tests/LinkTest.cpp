// The USB command link: commands and their parsed replies through a fake
// TWL 83plus on a socket node, and the silence, abort and shutdown rules
// through a far end the test scripts, on the manual clock.
#include <memory>

#include "platform/instruments/UsbInstrument.h"
#include "platform/os/Clock.h"
#include "terminals/usbdevices/tests/UsbHarness.h"

namespace {

using namespace usbtest;
using usbDevices::CCommandThread;
using usbDevices::WM_USB_READER_DONE;

class LinkTest : public CUsbFixture {
 protected:
  std::unique_ptr<tw::instruments::CUsbInstrument> PlugTwl83(const std::string& recordPath = "") {
    return StartUsbInstrument("TWL83plus", "0831234", recordPath);
  }
  // Moves the clock on a second at a time, `seconds` times, each time once
  // the worker waits again having looked at the clock; the second after
  // which the first time-out was logged.
  int AdvanceSeconds(tw::os::ManualClock& clock, CScriptedLink& link, int seconds) {
    int firstTimeout = -1;
    for (int s = 1; s <= seconds; ++s) {
      EXPECT_TRUE(clock.WaitForTimedWaiters(1));
      if (firstTimeout < 0 && LogCount("timeout.") > 0) firstTimeout = s - 1;
      clock.Advance(1000);
    }
    EXPECT_TRUE(link.WaitDone());
    if (firstTimeout < 0 && LogCount("timeout.") > 0) firstTimeout = seconds;
    return firstTimeout;
  }
  static int Escapes(const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find("\\x1B"); at != std::string::npos; at = text.find("\\x1B", at + 1)) ++n;
    return n;
  }

  CRecordingWindow window;
};

TEST_F(LinkTest, CommandsGetTheirParsedRepliesAndAfterTheExitFlagOnlyTheEscape) {
  const std::string record = (tw::testing::SandboxDir() / "twl83.rec").string();
  auto instrument = PlugTwl83(record);
  CScriptedLink link(instrument->SymbolicLink(), window.GetSafeHwnd());
  BOOL hardware = FALSE, status = FALSE, escape = FALSE;
  std::string deviceType;
  link.Run([&](CScriptedWorker& worker) {
    hardware = worker.SendCommandEx("GetHD\r\n");
    if (auto* element = worker.GetParser()->GetChildByName("HardwareData"))
      deviceType = element->GetAttribute(0)->GetValue().GetString();
    status = worker.SendCommandEx("GetSD\r\n");
    worker.SetExitFlag();
    escape = worker.SendCommandEx("GetCD\r\n");
  });
  ASSERT_TRUE(link.WaitDone());
  EXPECT_TRUE(hardware);
  EXPECT_TRUE(status);
  EXPECT_TRUE(escape);  // the escape's own reply
  EXPECT_EQ(deviceType, "TWL83plus");
  EXPECT_NE(Log().find("CCommandThread instance 0: Sending command GetHD"), std::string::npos);
  instrument->Stop();
  const std::string exchange = tw::testing::ReadFile(record);
  EXPECT_EQ(Escapes(exchange), 1) << exchange;
  EXPECT_EQ(exchange.find("GetCD"), std::string::npos);
}

TEST_F(LinkTest, UnpluggedTheReaderLogsCleansUpAndPostsItsEnd) {
  auto instrument = PlugTwl83();
  CScriptedLink link(instrument->SymbolicLink(), window.GetSafeHwnd());
  link.Run([](CScriptedWorker& worker) { worker.SendCommandEx("GetHD\r\n"); });
  ASSERT_TRUE(link.WaitDone());
  instrument->Unplug();
  ASSERT_TRUE(window.PumpUntil([&] { return window.Count(WM_USB_READER_DONE) == 1; }));
  link.connection.Cleanup();
  const std::string log = Log();
  EXPECT_TRUE(log.find("GetOverlappedResult failed, reading from USB device.") != std::string::npos ||
              log.find("Failed to read from the device.") != std::string::npos)
      << log;
  EXPECT_NE(log.find("CUSBReadWriteParse::Cleanup() is all done."), std::string::npos);
}

// The reply may take any time while bytes come; three seconds of silence
// end it, measured afresh when the tick count wraps.
TEST_F(LinkTest, SilenceEndsAReplyAndAWrappedTickCountMeasuresItAfresh) {
  const struct {
    const char* name;
    uint64_t startTicks;
    int seconds;  // until the worker gives up
  } cases[] = {{"plain", 1'000'000, 3}, {"wrapping", 0xFFFFFFFFull - 1500, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tw::os::ManualClock clock(c.startTicks);
    CScriptedDevice device(root, std::string("SIL") + c.name);
    CScriptedLink link(device.Link(), window.GetSafeHwnd());
    BOOL result = TRUE;
    link.Run([&](CScriptedWorker& worker) { result = worker.SendCommandEx("GetSD\r\n"); });
    EXPECT_EQ(device.ReceiveUntil("GetSD\r\n"), "GetSD\r\n");
    // Timed out; its one escape, not answered either, three seconds later.
    EXPECT_EQ(AdvanceSeconds(clock, link, c.seconds + 3), c.seconds);
    EXPECT_FALSE(result);
    EXPECT_EQ(device.ReceiveUntil("\x1B\r\n"), "\x1B\r\n");
    EXPECT_EQ(LogCount("Instance 0 - timeout."), 2);
    link.connection.Cleanup();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  }
}

TEST_F(LinkTest, ALongReplyIsNotTimedOutWhileBytesKeepComing) {
  tw::os::ManualClock clock;
  CScriptedDevice device(root, "LONG");
  CScriptedLink link(device.Link(), window.GetSafeHwnd());
  BOOL result = FALSE;
  link.Run([&](CScriptedWorker& worker) { result = worker.SendCommandEx("GetCC\r\n"); });
  EXPECT_EQ(device.ReceiveUntil("GetCC\r\n"), "GetCC\r\n");
  // Ten seconds of reply, a little every two seconds.
  for (int part = 0; part < 5; ++part) {
    device.Send("<CalibrationCoefficients>");
    const int expected = 25 * (part + 1);
    for (int i = 0; i < 5000 && link.worker->GetReceivedByteCount() < expected; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int second = 0; second < 2; ++second) {
      ASSERT_TRUE(clock.WaitForTimedWaiters(1));
      clock.Advance(1000);
    }
  }
  ASSERT_FALSE(link.worker->done);
  device.Send("<Executed/>");
  ASSERT_TRUE(link.WaitDone());
  EXPECT_TRUE(result);
  EXPECT_EQ(LogCount("timeout."), 0);
}

TEST_F(LinkTest, BytesBeforeACommandAreCountedAndThenReset) {
  CScriptedDevice device(root, "EARLY");
  CScriptedLink link(device.Link(), window.GetSafeHwnd());
  std::atomic<bool> go{false};
  int before = -1;
  BOOL result = FALSE;
  link.Run([&](CScriptedWorker& worker) {
    while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    before = worker.GetReceivedByteCount();
    result = worker.SendCommandEx("GetHD\r\n");
  });
  device.Connection();
  device.Send("S>\r\nS>");
  for (int i = 0; i < 5000 && link.worker->GetReceivedByteCount() < 6; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  go = true;
  EXPECT_EQ(device.ReceiveUntil("GetHD\r\n"), "GetHD\r\n");
  device.Send("<HardwareData DeviceType='TWL83plus' SerialNumber='1'/><Executed/>");
  ASSERT_TRUE(link.WaitDone());
  EXPECT_EQ(before, 6);
  EXPECT_TRUE(result);
  EXPECT_EQ(link.worker->GetReceivedByteCount(), 66);
}

TEST_F(LinkTest, AShutdownDuringAPendingWriteEndsItWithoutAnEscape) {
  CScriptedDevice device(root, "STUCK");
  CScriptedLink link(device.Link(), window.GetSafeHwnd());
  const std::string command = std::string(8 << 20, 'x') + "\r\n";  // more than the node holds
  BOOL result = TRUE;
  link.Run([&](CScriptedWorker& worker) { result = worker.SendCommandEx(command.c_str()); });
  device.Connection();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the write is pending by now
  SetEvent(link.connection.m_hEventShutdown);
  ASSERT_TRUE(link.WaitDone());
  EXPECT_FALSE(result);
  EXPECT_NE(Log().find("SendCommandEx - shutdown event was signaled."), std::string::npos);
  link.connection.Cleanup();
  const std::string written = device.ReceiveUntil("\x1B");
  EXPECT_EQ(written.find('\x1B'), std::string::npos);
  EXPECT_LT(written.size(), command.size());
}

TEST_F(LinkTest, ARejectedReplyIsToldByTheParsersResult) {
  const struct {
    const char* reply;
    std::size_t repeat;
    const char* text;
  } cases[] = {
      {"<1>", 1, "Instance 0 - parse error."},
      // Elements cost the parser far more than their characters: a megabyte
      // of them passes what one reply may hold.
      {"<a/>", 270000, "Instance 0 - catastrophic error while parsing reply to command."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CScriptedDevice device(root, c.repeat > 1 ? "HUGE" : "BAD");
    CScriptedLink link(device.Link(), window.GetSafeHwnd());
    BOOL result = TRUE;
    link.Run([&](CScriptedWorker& worker) { result = worker.SendCommandEx("GetSD\r\n"); });
    EXPECT_EQ(device.ReceiveUntil("GetSD\r\n"), "GetSD\r\n");
    std::string reply = c.repeat > 1 ? "<StatusData>" : "";
    for (std::size_t i = 0; i < c.repeat; ++i) reply += c.reply;
    std::thread sender([&] { device.Send(reply); });
    // The abort's escape, answered (a bound with room for a megabyte parsed
    // under a sanitizer on a busy machine).
    EXPECT_EQ(device.ReceiveUntil("\x1B\r\n", 90000).substr(0, 1), "\x1B");
    sender.join();
    device.Send("<Executed/>");
    ASSERT_TRUE(link.WaitDone());
    EXPECT_FALSE(result);
    EXPECT_NE(Log().find(c.text), std::string::npos);
  }
}

}  // namespace
