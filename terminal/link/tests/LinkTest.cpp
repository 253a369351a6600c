// The serial link against the far end of a real pseudo-terminal, with a
// controller of the tests.
#include <gtest/gtest.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Messages.h"
#include "platform/os/Waits.h"
#include "platform/serial/LineEvents.h"
#include "platform/serial/LineSettings.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/SuperComReadWrite.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using tw::serial::CPseudoTerminal;

// Exercises the serial link through a pseudo-terminal whose slave side is mapped to a COM port
// number, so a test plays the instrument by reading and writing the master side. Characters reach
// the controller on the link's reader thread and are gathered under its lock, while notices of
// opening and closing reach it as window messages, which the test's own thread must pump when
// another thread caused them. Tests that expect characters through the reader start it, open the
// port and, where a flush could swallow input, wait until it polls before they write. Tests about
// durations put a manual clock in place of real time.
constexpr int kPort = 2;       // COM3
constexpr int kOtherPort = 5;  // the same device opened as another program would

// Records what the link hands it: characters on the reader thread, port
// notices on its window's thread.
class TestController : public CAlgorithm {
 public:
  // Wakes a waiter once the total reaches `awaited`, not for each character: with two awaited, the
  // first one notifies nobody and the second does.
  void OnRxChar(char c) override {
    std::lock_guard<std::mutex> hold(lock);
    received += c;
    if (received.size() >= awaited) arrived.notify_all();
  }
  void SendCommand(CString) override {}
  void EndTaskSendCommand(int) override {}
  void EndTaskSendCommandEx(int) override {}
  void ClearFlags(int) override {}
  void ResetFlags(int) override {}
  // The lParam of a port notice is 1 for an opening and 0 for a closing. The list grows before the
  // count does, so a thread that sees the count at n finds at least n entries in Notices().
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PORT_OPENED_OR_CLOSED) {
      std::lock_guard<std::mutex> hold(lock);
      notices.push_back(static_cast<int>(lParam));
      ++noticeCount;
      return 0;
    }
    return CAlgorithm::WindowProc(message, wParam, lParam);
  }

  // Waits (real time, a generous bound) until `count` characters came.
  bool WaitForCharacters(std::size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    // The count is a total since the test began, not a number of further characters. It is set
    // under the lock that OnRxChar takes, so no character can slip in between the check and the
    // wait.
    awaited = count;
    return arrived.wait_for(hold, std::chrono::seconds(60), [&] { return received.size() >= count; });
  }
  std::string Received() {
    std::lock_guard<std::mutex> hold(lock);
    return received;
  }
  std::vector<int> Notices() {
    std::lock_guard<std::mutex> hold(lock);
    return notices;
  }

  // Atomic so that a message loop's condition can read it without taking the lock.
  std::atomic<int> noticeCount{0};

 private:
  std::mutex lock;
  std::condition_variable arrived;
  std::string received;
  std::size_t awaited = 0;
  std::vector<int> notices;
};

class SerialLink : public ::testing::Test {
 protected:
  // The port number is mapped before anything opens it, and the window exists before the link gets
  // the controller, because the link's notices go to that window. Message boxes left by earlier
  // tests are cleared, since some tests compare the exact number shown.
  void SetUp() override {
    ASSERT_TRUE(pty.Valid());
    tw::serial::SetPortDevice(kPort, pty.SlaveName());
    logPath = (tw::testing::SandboxDir() / "link.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    ASSERT_TRUE(controller.CreateEx(0, nullptr, "Controller", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    link.SetAlgorithm(&controller);
    tw::os::ClearShownMessageBoxes();
  }
  // The link goes first: its reader is stopped and its port closed while the controller's window
  // still exists to take the closing notice. The port mappings are cleared last, when nothing has
  // them open.
  void TearDown() override {
    link.CleanupThread();
    controller.DestroyWindow();
    TWUtility::CDiagnostics::Cleanup();
    tw::serial::ClearPortDevice(kPort);
    tw::serial::ClearPortDevice(kOtherPort);
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  // What the link wrote, as the far end reads it.
  std::string ReadAtMaster(std::size_t count, int timeoutMs = 5000) {
    std::string got;
    // The timeout applies to each wait, not to the whole call, and running into it returns what
    // came so far. One read may also bring more than `count` bytes, so a test that compares the
    // whole text notices surplus output too.
    while (got.size() < count) {
      pollfd fd{pty.Master(), POLLIN, 0};
      if (poll(&fd, 1, timeoutMs) <= 0) break;
      char buffer[4096];
      const ssize_t n = read(pty.Master(), buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  void WriteAtMaster(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(pty.Master(), bytes.data() + done, bytes.size() - done);
      // EAGAIN means the terminal's buffer is full, so this waits for the link to drain it. After
      // five seconds without room the rest is given up without a failure here; the test notices by
      // the characters that do not arrive.
      if (n < 0 && errno == EAGAIN) {
        pollfd fd{pty.Master(), POLLOUT, 0};
        if (poll(&fd, 1, 5000) <= 0) return;
        continue;
      }
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  // Waits until the reader looks at the open port: past its first flush, so
  // what comes now is handed on.
  void WaitUntilReaderPolls() { WaitUntilPolling(kPort); }
  // Takes the port number so that a test using the second port can wait as well. A failure in here
  // ends this helper but not the test that called it.
  static void WaitUntilPolling(int port) {
    tw::serial::SPortStatistics start;
    ASSERT_TRUE(tw::serial::PortStatistics(port, &start));
    for (int i = 0; i < 2000; ++i) {
      tw::serial::SPortStatistics now;
      // A single further read may belong to a pass that was already under way, so two are needed:
      // starting from 3, the wait ends at 5.
      if (tw::serial::PortStatistics(port, &now) && now.deviceReads > start.deviceReads + 1) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the reader does not look at the port";
  }
  // Handles the notices the link sends from other threads until `count` came.
  void PumpUntilNotices(int count) {
    // The count is a total since the test began: 2 stands for the opening and the closing that
    // follows it.
    tw::mfc::TestDriver::RunLoopUntil([&] { return controller.noticeCount.load() >= count; });
  }

  // Members are destroyed in reverse order, so the link goes before the controller it reports to
  // and before the terminal behind its port.
  CPseudoTerminal pty;
  std::string logPath;
  TestController controller;
  CSuperComReadWrite link;
};

TEST_F(SerialLink, OpensAt8N1AndTellsTheControllerOfEveryOpenAndClose) {
  EXPECT_EQ(link.IsSerialPortConnected(), 0);
  ASSERT_EQ(link.RS232init(kPort, 9600), 1);
  EXPECT_EQ(link.IsSerialPortConnected(), 1);
  EXPECT_EQ(link.GetPort(), kPort);
  EXPECT_EQ(link.GetBaud(), 9600);
  // No pumping is needed here, because the opening runs on the window's own thread and its notice
  // is handled before RS232init returns.
  EXPECT_EQ(controller.Notices(), std::vector<int>{1});
  ASSERT_EQ(link.RS232init(kPort, 19200), 1) << "a second open closes the port first";
  EXPECT_EQ(controller.Notices(), (std::vector<int>{1, 0, 1}));
  tw::serial::SLineSettings line;
  ASSERT_TRUE(tw::serial::AppliedLineSettings(kPort, &line));
  EXPECT_EQ(line.baud, 19200);
  EXPECT_EQ(line.dataBits, 8);
  EXPECT_EQ(line.stopBits, 1);
  EXPECT_EQ(line.parity, 'N');
  EXPECT_EQ(link.RS232cleanup(), 0);
  EXPECT_EQ(link.RS232cleanup(), 0);
  EXPECT_EQ(controller.Notices(), (std::vector<int>{1, 0, 1, 0})) << "a closed port is not closed again";
  EXPECT_EQ(link.IsSerialPortConnected(), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("RS232init - Initializing COM3, Baud rate = 9600."), std::string::npos) << log;
  EXPECT_NE(log.find("RS232init - Initializing COM3, Baud rate = 19200."), std::string::npos);
  EXPECT_TRUE(tw::os::ShownMessageBoxes().empty());
}

TEST_F(SerialLink, AnAbsentPortIsLoggedByItsNameAndLeftClosed) {
  tw::serial::SetPortDevice(kPort, "");
  EXPECT_EQ(link.RS232init(kPort, 9600), 0);
  EXPECT_NE(Log().find("RS232 initialization failed: COM3 is not present."), std::string::npos) << Log();
  EXPECT_TRUE(controller.Notices().empty());
  EXPECT_TRUE(tw::os::ShownMessageBoxes().empty()) << "the caller reports it";
  // A failed opening leaves its reason with the link, and this text adds that reason to the
  // general message. An absent port does not count as a line that has gone, which is kept for a
  // port lost while open.
  EXPECT_EQ(TWTerminal::OpenPortFailedText(&link), "Failed to open serial port - see error log. COM3 is not present.");
  EXPECT_FALSE(link.IsLineGone());
  tw::serial::SetPortDevice(kPort, pty.SlaveName());
  EXPECT_EQ(link.RS232init(kPort, 9600), 1);
  EXPECT_EQ(link.GetPortFailure(), "") << "a good opening clears the reason";
  EXPECT_EQ(TWTerminal::ClosedPortReason(&link), "");
}

TEST_F(SerialLink, ALineThePortRefusesIsShownAndThePortClosed) {
  // The device exists and is free, but 10 baud is not a rate it takes. The failure therefore comes
  // at the line settings, and the port has to be released again without any notice having been
  // sent.
  EXPECT_EQ(link.RS232init(kPort, 10), 0);
  const auto boxes = tw::os::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "RS232init failed");
  EXPECT_EQ(boxes[0].caption, "PortalkV2");
  EXPECT_EQ(link.IsSerialPortConnected(), 0);
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_FREE) << "the port was closed again";
  EXPECT_TRUE(controller.Notices().empty());
}

TEST_F(SerialLink, APortInUseIsTriedForASecondThenLogged) {
  tw::serial::SetPortDevice(kOtherPort, pty.SlaveName());
  // Opening the same device under another number makes kPort look taken, as if a different program
  // held it.
  ASSERT_TRUE(ComInit(kOtherPort));
  ASSERT_EQ(ComPortPresent(kPort), COM_PORT_IN_USE);
  tw::os::ManualClock clock;
  const uint64_t start = tw::os::Ticks();
  std::atomic<int> result{-1};
  // The opening waits on the manual clock, so it needs a thread of its own while this one moves
  // the clock.
  std::thread opener([&] { result = link.RS232init(kPort, 9600); });
  for (int i = 0; i < 10; ++i) {
    // The clock moves when the opener is known to be waiting on it. An advance made earlier would
    // be missed by that wait, and ten steps of 100 ms would no longer add up to exactly 1000.
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    clock.Advance(100);
  }
  opener.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tw::os::Ticks() - start, 1000u) << "ten tests 100 ms apart";
  EXPECT_NE(Log().find("RS232 initialization failed: COM3 is in use by another application."), std::string::npos);
  EXPECT_EQ(TWTerminal::ClosedPortReason(&link), "COM3 is in use by another application.");
  ComReset(kOtherPort);
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_FREE);
}

TEST_F(SerialLink, TextsAreWrittenOnlyWhileThePortIsOpen) {
  EXPECT_EQ(link.SendString("GetHD\r\n", 0), 0);
  EXPECT_EQ(link.SendString("", 0), 0);
  link.SendChar('x');
  EXPECT_EQ(link.CheckComBuffer(), 0);
  char c = 0;
  EXPECT_EQ(link.DoComRead(&c), 0);
  ASSERT_EQ(link.RS232init(kPort, 9600), 1);
  EXPECT_EQ(ReadAtMaster(1, 200), "") << "nothing was written while closed";
  EXPECT_EQ(link.SendString("", 0), 1);
  EXPECT_EQ(link.SendString("GetHD\r\n", 0), 1);
  // A byte above 0x7F shows that the line carries all eight bits and that a negative char is
  // written unchanged.
  link.SendChar('\xE9');
  EXPECT_EQ(ReadAtMaster(8), "GetHD\r\n\xE9");
  WriteAtMaster("S>");
  // The reader is not started in this test, so what arrives stays in the port's buffer for
  // CheckComBuffer and DoComRead to find. The loop gives up after about five seconds.
  for (int i = 0; i < 500 && link.CheckComBuffer() < 2; ++i) ComWaitForInput(kPort, 10);
  EXPECT_EQ(link.CheckComBuffer(), 2);
  ASSERT_EQ(link.DoComRead(&c), 1);
  EXPECT_EQ(c, 'S');
  ASSERT_EQ(link.DoComRead(&c), 1);
  EXPECT_EQ(c, '>');
  EXPECT_EQ(link.DoComRead(&c), 0) << "a character that is not there is not handed on";
}

TEST_F(SerialLink, EveryByteValueArrivesAtTheControllerInOrder) {
  // The reader runs before the port opens, as the controllers start it: its
  // first act empties the port of what came before.
  ASSERT_TRUE(link.StartThread());
  ASSERT_EQ(link.RS232init(kPort, 115200), 1);
  WaitUntilReaderPolls();
  std::string sent(1 << 20, '\0');
  // Seven is odd, so each run of 256 bytes holds every value once, and i / 256 shifts each run by
  // one: byte 0 is 0 and byte 256 is 1. A lost or repeated run of 256 therefore shows up as a
  // difference, which a plain repeating pattern would hide.
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  // A megabyte is far more than the terminal buffers, so the writer can finish only as the reader
  // drains it. On its own thread it leaves this one free to wait with a bound.
  std::thread instrument([&] { WriteAtMaster(sent); });
  const bool all = controller.WaitForCharacters(sent.size());
  instrument.join();
  ASSERT_TRUE(all) << controller.Received().size();
  const std::string got = controller.Received();
  // Equal lengths are established first, since the search for the first difference below walks
  // both texts by the length of one.
  ASSERT_EQ(got.size(), sent.size());
  EXPECT_TRUE(got == sent) << "first difference at " << std::mismatch(got.begin(), got.end(), sent.begin()).first - got.begin();
}

TEST_F(SerialLink, TheBreakReachesTheInstrumentAsOneBreakOfFiveSeconds) {
  std::mutex lock;
  std::vector<tw::serial::SLineEventRecord> events;
  // The sink is called from whichever thread changes the line, hence the lock around the list.
  // Other line events, such as those of the opening, are left out.
  tw::serial::RegisterLineEventSink(pty.SlaveName(), [&](const tw::serial::SLineEventRecord& e) {
    std::lock_guard<std::mutex> hold(lock);
    if (e.event == tw::serial::ELineEvent::kBreakOn || e.event == tw::serial::ELineEvent::kBreakOff) events.push_back(e);
  });
  link.SendFiveSecondBreak();  // closed: nothing
  {
    tw::os::ManualClock clock;
    std::atomic<bool> opened{false};
    // RS232init waits 100 ms on the manual clock and then sends its notice to the window, so it
    // runs on another thread while this one advances the clock and afterwards pumps messages.
    std::thread opener([&] {
      link.RS232init(kPort, 9600);
      opened = true;
      KernelNotifyAll();  // the loop below waits for messages, and for this flag
    });
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    clock.Advance(100);
    tw::mfc::TestDriver::RunLoopUntil([&] { return opened.load(); });  // its notice comes to this thread
    opener.join();
    std::thread breaker([&] { link.SendFiveSecondBreak(); });
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    clock.Advance(4999);
    // At 4999 ms the breaker must still be waiting, and seeing it as a waiter again proves that it
    // has looked at the new time. The last millisecond then ends the break at exactly 5000.
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    {
      std::lock_guard<std::mutex> hold(lock);
      EXPECT_EQ(events.size(), 1u) << "still in the break";
    }
    clock.Advance(1);
    breaker.join();
  }
  tw::serial::UnregisterLineEventSink(pty.SlaveName());
  // The breaker has been joined and the sink removed, so the list can be read without the lock.
  // Exactly two events also show that the call on the closed port sent no break.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, tw::serial::ELineEvent::kBreakOn);
  EXPECT_EQ(events[1].event, tw::serial::ELineEvent::kBreakOff);
  EXPECT_EQ(events[1].ticks - events[0].ticks, 5000u);
}

TEST_F(SerialLink, WhileShuttingDownCharactersAreDroppedAndClosingTellsNobody) {
  ASSERT_TRUE(link.StartThread());
  ASSERT_EQ(link.RS232init(kPort, 9600), 1);
  WaitUntilReaderPolls();
  link.SetShuttingDown(-1);
  WriteAtMaster("S>S>");
  for (int i = 0; i < 1000; ++i) {
    tw::serial::SPortStatistics statistics;
    // Both conditions are needed: the buffer is also empty before the four bytes arrive, so the
    // byte count has to show that they came and the empty buffer that the reader took them.
    if (tw::serial::PortStatistics(kPort, &statistics) && statistics.bytesReceived >= 4 && link.CheckComBuffer() == 0)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(link.CheckComBuffer(), 0) << "the characters were read";
  link.CleanupThread();
  EXPECT_EQ(controller.Received(), "");
  EXPECT_EQ(controller.Notices(), std::vector<int>{1}) << "no notice of the close";
  EXPECT_FALSE(link.IsThreadRunning()) << "the reader was joined";
  EXPECT_NE(Log().find("CleanupThread - about to close serial port 3."), std::string::npos);
}

TEST_F(SerialLink, ALinkDestroyedWhileItsReaderRunsStopsTheReaderFirst) {
  for (int round = 0; round < 5; ++round) {
    auto other = std::make_unique<CSuperComReadWrite>();
    other->SetAlgorithm(&controller);
    ASSERT_TRUE(other->StartThread());
    ASSERT_EQ(other->RS232init(kPort, 9600), 1);
    // There is no wait for the reader here, so it may be flushing, reading or handing characters
    // on when the link is destroyed. Several rounds give it the chance to be caught at different
    // points.
    WriteAtMaster(std::string(512, 'x'));
    // Shutting down comes before the controller is taken away, so the reader is already dropping
    // characters by the time it has nobody to give them to.
    other->SetShuttingDown(-1);
    other->SetAlgorithm(nullptr);
    other.reset();  // joins the reader, closes the port, then the lock goes
  }
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_FREE);
}

// A stop asked before the reader ran its first line holds (the reader must
// not clear it and run on), and the link starts again after it.
TEST_F(SerialLink, AReaderStoppedBeforeItRunsEndsAndStartsAgain) {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  // A reader that missed its stop would block CleanupThread in the join, where no assertion can be
  // reached. The watchdog turns that into a message and a failed process after a minute.
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> hold(lock);
    if (!finished.wait_for(hold, std::chrono::minutes(1), [&] { return done; })) {
      std::fprintf(stderr, "a reader stopped right after its start never ended\n");
      std::_Exit(1);
    }
  });
  // Stopping straight after starting, with nothing in between, makes it likely that some rounds
  // stop the reader before its first line has run.
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(link.StartThread()) << round;
    link.CleanupThread();
    ASSERT_FALSE(link.IsThreadRunning()) << round;
  }
  ASSERT_TRUE(link.StartThread());
  ASSERT_EQ(link.RS232init(kPort, 9600), 1);
  WaitUntilReaderPolls();
  WriteAtMaster("S>");
  EXPECT_TRUE(controller.WaitForCharacters(2));
  {
    std::lock_guard<std::mutex> hold(lock);
    // Set under the lock, so the watchdog cannot check the flag, miss the change and then sleep
    // through the notification.
    done = true;
  }
  finished.notify_all();
  watchdog.join();
}

// Process time of the whole process, in seconds.
double ProcessSeconds() {
  timespec t{};
  // This clock adds up the processor time of all threads, so a reader spinning in the background
  // counts even while the test's thread sleeps.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST_F(SerialLink, APortWhoseFarEndIsGoneIsReportedClosedOnceAndNotReadAgain) {
  ASSERT_TRUE(link.StartThread());
  ASSERT_EQ(link.RS232init(kPort, 9600), 1);
  WaitUntilReaderPolls();
  WriteAtMaster("S>");
  ASSERT_TRUE(controller.WaitForCharacters(2));
  pty.HangUp();
  PumpUntilNotices(2);
  EXPECT_EQ(controller.Received(), "S>") << "what came before the hang-up was delivered";
  EXPECT_EQ(link.IsSerialPortConnected(), 0);
  const double before = ProcessSeconds();
  // A reader spinning on the dead port would use about 0.3 s of processor time here, well above
  // the 0.1 s allowed. Pumping meanwhile also lets a second closing notice arrive, which the exact
  // list below would show.
  tw::os::PumpFor(300);
  EXPECT_LT(ProcessSeconds() - before, 0.1) << "the reader sleeps while there is no port";
  EXPECT_EQ(controller.Notices(), (std::vector<int>{1, 0}));
  EXPECT_NE(Log().find("the line of COM3 is gone"), std::string::npos);
  EXPECT_TRUE(link.IsLineGone());
  EXPECT_EQ(TWTerminal::ClosedPortReason(&link), "The line of COM3 is gone; the port was closed.");
}

// Waits (real time, a generous bound) until what came ends with `tail`.
bool WaitForTail(TestController& controller, const std::string& tail) {
  for (int i = 0; i < 1000; ++i) {
    const std::string got = controller.Received();
    // The length is checked first because the subtraction is unsigned: one character received
    // against a tail of two would wrap to a huge position, and compare would throw.
    if (got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(SerialLink, ASimulatedInstrumentIsWokenAndAnswersItsHardwareData) {
  tw::instruments::SSimulatedInstrumentOptions options;
  options.line.port = kOtherPort;
  options.line.paced = false;
  tw::instruments::CSimulatedInstrument instrument(options);
  std::string error;
  ASSERT_TRUE(instrument.Start(&error)) << error;
  ASSERT_TRUE(link.StartThread());
  ASSERT_EQ(link.RS232init(kOtherPort, 9600), 1);
  WaitUntilPolling(kOtherPort);
  ASSERT_EQ(link.SendString("\r\n", 0), 1);
  ASSERT_TRUE(WaitForTail(controller, "S>")) << controller.Received();
  ASSERT_EQ(link.SendString("GetHD\r\n", 0), 1);
  // The tail includes the closing tag because the text already ends in the prompt from the waking,
  // so waiting for the prompt alone would succeed before the reply came.
  ASSERT_TRUE(WaitForTail(controller, "</HardwareData>\r\n\r\nS>")) << controller.Received();
  EXPECT_NE(controller.Received().find("<HardwareData DeviceType='TWL69plus' SerialNumber='01694711'>"),
            std::string::npos);
  // At another rate the instrument's answer is only the garbage of a mismatched line.
  ASSERT_EQ(link.RS232init(kOtherPort, 19200), 1);
  // What came at the first rate stays in the received text, so the checks below count and search
  // from here. The command has seven bytes, hence seven more characters are awaited.
  const std::size_t before = controller.Received().size();
  ASSERT_EQ(link.SendString("GetHD\r\n", 0), 1);
  ASSERT_TRUE(controller.WaitForCharacters(before + 7)) << "a byte of garbage for each byte heard";
  EXPECT_EQ(controller.Received().find("S>", before), std::string::npos);
  EXPECT_EQ(controller.Received().find("<HardwareData", before), std::string::npos);
  // The port is closed before the instrument stops, so the link does not see its line hang up.
  link.CleanupThread();
  instrument.Stop();
}

TEST_F(SerialLink, TypingWhileAnotherThreadReopensThePortNeverLocksUp) {
  std::atomic<bool> stop{false};
  tw::os::ManualClock clock;
  // The clock runs fast, so each reopen's settling time passes quickly.
  std::thread timeKeeper([&] {
    // Ten milliseconds of clock pass for roughly each 200 microseconds of real time, so a thousand
    // settling times of 100 ms take seconds instead of well over a minute.
    while (!stop) {
      clock.Advance(10);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  // Drains what is typed. Left unread, it would fill the terminal's buffer and could hold up the
  // link's writes for a reason unrelated to locking.
  std::thread instrument([&] {
    while (!stop) {
      pollfd fd{pty.Master(), POLLIN, 0};
      if (poll(&fd, 1, 10) > 0) {
        char buffer[4096];
        if (read(pty.Master(), buffer, sizeof buffer) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  });
  ASSERT_TRUE(link.StartThread());
  constexpr int kReopens = 1000;
  std::atomic<int> opened{0};
  std::atomic<bool> connectDone{false};
  std::thread connect([&] {
    // RS232init returns 1 for a good opening, so the sum is the number of openings that succeeded.
    for (int i = 0; i < kReopens; ++i) opened += link.RS232init(kPort, 9600);
    connectDone = true;
  });
  // Measured on the real clock, because the manual one runs ahead of it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  int typed = 0;
  while (!connectDone) {
    link.SendChar('a' + typed++ % 26);
    // The connect thread's notices are handled here, on the window's thread, between typed
    // characters. That puts typing and reopening in each other's way, which is the situation under
    // test.
    tw::os::PumpUntilIdle();
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "the window thread and the connect thread locked up after %d opens\n", opened.load());
      std::_Exit(1);
    }
  }
  connect.join();
  // The link is closed while the clock still runs and the far end is still being drained, in case
  // the closing waits on either. The helper threads are stopped after that.
  link.CleanupThread();
  tw::os::PumpUntilIdle();
  stop = true;
  instrument.join();
  timeKeeper.join();
  EXPECT_EQ(opened, kReopens);
  const std::vector<int> notices = controller.Notices();
  EXPECT_EQ(std::count(notices.begin(), notices.end(), 1), kReopens);
  // The first opening finds no port to close and each of the other 999 closes one; CleanupThread
  // adds the last closing, which makes 1000.
  EXPECT_EQ(std::count(notices.begin(), notices.end(), 0), kReopens);
  EXPECT_GT(typed, 0);
}

}  // namespace
