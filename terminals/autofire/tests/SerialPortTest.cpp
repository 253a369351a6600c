// PortalkAF2's serial port object over a pseudo-terminal with the simulated
// auto-fire module and the CTD behind it, on the manual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Messages.h"
#include "platform/os/Process.h"
#include "platform/os/Waits.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/Sandbox.h"
#include "terminals/autofire/SuperComReadWrite.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace ptaf;
using tw::instruments::CSimulatedInstrument;
using tw::instruments::SSimulatedInstrumentOptions;
using tw::instruments::SStackRequest;

constexpr int kPort = 3;  // COM4
constexpr BYTE kFlow = 0x80;

// The controller's share of the link: the characters on the reader thread,
// 1527 and 1043 on its window's thread.
class Receiver : public CWnd, public TWTerminal::CLinkReceiver {
 public:
  void OnRxChars(std::span<const char> chars) override {
    std::lock_guard<std::mutex> hold(lock);
    received.append(chars.data(), chars.size());
    arrived.notify_all();
  }
  HWND GetLinkWindow() const override { return GetSafeHwnd(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard<std::mutex> hold(lock);
    if (message == WM_PTAF_PORT_STATE) {
      notices.push_back(static_cast<int>(lParam));
      ++noticeCount;
      return 1;
    }
    if (message == WM_PTAF_SHOW_MESSAGE) {
      texts.push_back(reinterpret_cast<const char*>(lParam));
      ++noticeCount;
      if (onText) onText();
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Waits (real time, a generous bound) until what came after the first
  // `from` characters ends with `tail`.
  bool WaitForTail(const std::string& tail, std::size_t from = 0,
                   std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::unique_lock<std::mutex> hold(lock);
    return arrived.wait_for(hold, limit, [&] {
      return received.size() >= from + tail.size() &&
             received.compare(received.size() - tail.size(), tail.size(), tail) == 0;
    });
  }
  std::string Received() {
    std::lock_guard<std::mutex> hold(lock);
    return received;
  }
  std::vector<int> Notices() {
    std::lock_guard<std::mutex> hold(lock);
    return notices;
  }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> hold(lock);
    return texts;
  }
  std::atomic<int> noticeCount{0};
  std::function<void()> onText;  // called while the text is shown

 private:
  std::mutex lock;
  std::condition_variable arrived;
  std::string received;
  std::vector<int> notices;
  std::vector<std::string> texts;
};

class SerialPortObject : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "port.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    ASSERT_TRUE(receiver.CreateEx(0, nullptr, "Controller", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    port.SetReceiver(&receiver);
  }
  void TearDown() override {
    // The reader and the instrument may sleep on the manual clock: it moves
    // on until they have stopped, then goes (no thread looks at it any more).
    std::atomic<bool> stopped{false};
    std::thread keeper;
    if (manual)
      keeper = std::thread([&] {
        while (!stopped) {
          manual->Advance(5);
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
    port.CleanupThread();
    if (instrument) instrument->Stop();
    stopped = true;
    if (keeper.joinable()) keeper.join();
    manual.reset();
    receiver.DestroyWindow();
    TWUtility::CDiagnostics::Cleanup();
    tw::serial::ClearPortDevice(kPort);
  }
  void StartStack(bool echo = false, bool paced = false) {
    SSimulatedInstrumentOptions options;
    options.line.port = kPort;
    options.line.paced = paced;
    options.firingController = "AFM";
    options.ctd = "TWL69";
    options.settings.output.echo = echo;
    instrument = std::make_unique<CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  // Opens on a thread of its own while the clock moves on past the settling
  // time (the reader, when it runs, sleeps on the clock too) and this thread
  // handles the notices.
  int OpenOnTheManualClock(tw::os::ManualClock& clock, long baud, int dataBits, char parity, int dtr, int quiet = 0) {
    std::atomic<int> result{-1};
    const int before = receiver.noticeCount;
    std::thread opener([&] {
      result = port.RS232init(kPort, baud, dataBits, parity, kFlow, dtr, quiet);
      KernelNotifyAll();
    });
    std::thread timeKeeper([&] {
      while (result.load() < 0) {
        clock.Advance(5);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    tw::mfc::TestDriver::RunLoopUntil([&] { return result.load() >= 0 && receiver.noticeCount > before; });
    opener.join();
    timeKeeper.join();
    return result;
  }
  // Waits until the reader looks at the open port, so what comes now is handed
  // on. On the manual clock the reader's pause between looks ends only as the
  // clock moves, so it is moved on meanwhile.
  void WaitUntilReaderPolls() {
    tw::serial::SPortStatistics start;
    ASSERT_TRUE(tw::serial::PortStatistics(kPort, &start));
    for (int i = 0; i < 5000; ++i) {
      tw::serial::SPortStatistics now;
      if (tw::serial::PortStatistics(kPort, &now) && now.deviceReads > start.deviceReads + 1) return;
      if (manual) manual->Advance(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the reader does not look at the port";
  }

  std::string logPath;
  Receiver receiver;
  // The manual clock, once a test has asked for it: it stays until the
  // instrument's threads, which look at the time, have stopped.
  tw::os::ManualClock& Clock() {
    if (!manual) manual.emplace();
    return *manual;
  }

  CSuperComReadWrite port;
  std::unique_ptr<CSimulatedInstrument> instrument;
  std::optional<tw::os::ManualClock> manual;
};

TEST_F(SerialPortObject, OpensTheModulesLineAndTheModuleAnswers) {
  StartStack();
  tw::os::ManualClock& clock = Clock();
  ASSERT_EQ(OpenOnTheManualClock(clock, 4800, 7, 'E', 1), 1);
  EXPECT_EQ(receiver.Notices(), std::vector<int>{1});
  EXPECT_EQ(port.GetBaud(), 4800);
  EXPECT_EQ(port.GetDataBits(), 7);
  EXPECT_EQ(port.GetParity(), 'E');
  EXPECT_EQ(port.GetDtr(), 1);
  EXPECT_EQ(ComBufSize(kPort, DIR_IN), 32767);
  EXPECT_EQ(ComBufSize(kPort, DIR_OUT), 1024);
  EXPECT_EQ(tw::serial::RecordedSetupCalls(kPort), (std::vector<std::string>{"ComEnableFIFO(64)", "ComSetRIQuard(1)"}));
  EXPECT_NE(Log().find("RS232init - Initializing COM 4, Baud rate = 4800, Data bits = 7, stop bits = 1, parity = 'E', "
                       "flow = 0x80, DTR = ON."),
            std::string::npos)
      << Log();

  ASSERT_TRUE(port.StartThread());
  WaitUntilReaderPolls();
  ASSERT_EQ(port.WriteString("\r\n", 0), 1);
  ASSERT_TRUE(receiver.WaitForTail("\r\nA>")) << receiver.Received();
  const std::vector<SStackRequest> requests = instrument->Stack()->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(tw::instruments::DescribeRequest(requests[0]), "AFM took \"\\r\\n\" at 4800 7E1, DTR on");

  // The CTD behind it, at its own line with DTR off; a reopen tells of the close first.
  ASSERT_EQ(OpenOnTheManualClock(clock, 9600, 8, 'N', 0), 1);
  EXPECT_EQ(receiver.Notices(), (std::vector<int>{1, 0, 1}));
  ASSERT_EQ(port.WriteString("\r\n", 0), 1);
  ASSERT_TRUE(receiver.WaitForTail("\r\nS>")) << receiver.Received();
  EXPECT_EQ(receiver.Received(), "\r\nA>\r\nS>");
  EXPECT_EQ(tw::instruments::DescribeRequest(instrument->Stack()->Requests().back()),
            "TWL69 took \"\\r\\n\" at 9600 8N1, DTR off");
  EXPECT_NE(Log().find("Baud rate = 9600, Data bits = 8, stop bits = 1, parity = 'N', flow = 0x80, DTR = OFF."),
            std::string::npos);
  // Quiet: the close that comes first is not told.
  ASSERT_EQ(OpenOnTheManualClock(clock, 19200, 8, 'N', 0, 1), 1);
  EXPECT_EQ(receiver.Notices(), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_TRUE(receiver.Texts().empty());
}

TEST_F(SerialPortObject, AnIndexWithoutADeviceIsLoggedAndNothingIsTold) {
  tw::serial::SetPortDevice(kPort, "");
  EXPECT_EQ(port.RS232init(kPort, 4800, 7, 'E', kFlow, 1, 0), 0);
  EXPECT_NE(Log().find("RS232 initialization failed: COM4 is not present."), std::string::npos) << Log();
  tw::mfc::TestDriver::PumpPending();
  EXPECT_TRUE(receiver.Notices().empty());
  EXPECT_TRUE(receiver.Texts().empty());
  EXPECT_EQ(port.WriteString("", 0), 0) << "nothing is written to a closed port";
}

TEST_F(SerialPortObject, ALineThePortRefusesSendsItsTextAfterTheLock) {
  StartStack();
  tw::os::ManualClock& clock = Clock();
  std::atomic<int> result{-1};
  // While the text is shown the window's thread may take the port's lock
  // (a paste writing to the port): the opener has let it go.
  bool lockWasFree = false;
  receiver.onText = [&] { lockWasFree = port.WriteString("", 0) == 0; };
  std::thread opener([&] {
    result = port.RS232init(kPort, 10, 8, 'N', kFlow, 0, 0);
    KernelNotifyAll();
  });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(100);
  tw::mfc::TestDriver::RunLoopUntil([&] { return result.load() >= 0; });
  opener.join();
  EXPECT_TRUE(lockWasFree);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"Failed to initialize COM4"});
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_FREE) << "the port was reset";
  EXPECT_EQ(port.IsSerialPortConnected(), 0);
}

TEST_F(SerialPortObject, APortAnotherProcessHoldsIsTriedTenTimesThenReportedClosed) {
  StartStack();
  const std::string device = instrument->SlaveName();
  // Another program takes the same exclusive lock and holds it until its input ends.
  tw::os::ProcessOptions options;
  options.input = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess holder;
  ASSERT_TRUE(tw::os::StartProcess({"flock", "--exclusive", device, "cat"}, options, &holder));
  for (int i = 0; i < 5000 && ComPortPresent(kPort) != COM_PORT_IN_USE; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(ComPortPresent(kPort), COM_PORT_IN_USE);
  {
    tw::os::ManualClock& clock = Clock();
    const uint64_t start = tw::os::Ticks();
    std::atomic<int> result{-1};
    std::thread opener([&] {
      result = port.RS232init(kPort, 4800, 7, 'E', kFlow, 1, 0);
      KernelNotifyAll();
    });
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(clock.WaitForTimedWaiters(1));
      clock.Advance(100);
    }
    tw::mfc::TestDriver::RunLoopUntil([&] { return result.load() >= 0 && receiver.noticeCount > 0; });
    opener.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tw::os::Ticks() - start, 1000u) << "ten further tests 100 ms apart";
  }
  CloseHandle(holder.input);
  WaitForSingleObject(holder.process, INFINITE);
  CloseHandle(holder.process);
  EXPECT_EQ(receiver.Notices(), std::vector<int>{0});
  EXPECT_NE(Log().find("RS232 initialization failed: COM4 is in use by another application."), std::string::npos);
}

// The lock is held across the pauses: what the module echoes meanwhile waits
// in the serial layer and comes afterwards, in order.
TEST_F(SerialPortObject, APacedTextGoesACharacterAPauseAndTheAnswerComesAfterIt) {
  StartStack(true);
  tw::os::ManualClock& clock = Clock();
  ASSERT_EQ(OpenOnTheManualClock(clock, 4800, 7, 'E', 1), 1);
  ASSERT_TRUE(port.StartThread());
  WaitUntilReaderPolls();
  ASSERT_EQ(port.WriteString("\r\n", 0), 1);
  ASSERT_TRUE(receiver.WaitForTail("\r\nA>"));
  const std::size_t before = receiver.Received().size();
  const uint64_t sentBefore = instrument->Line().Statistics().received;

  // Pauses shorter than the module's wait for the LF of a CR LF, so that
  // the module takes "ds\r\n" as one line however late its thread reads.
  constexpr int kPause = 20;
  std::atomic<int> written{-1};
  std::thread writer([&] { written = port.WriteString("ds\r\n", kPause); });
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    // One character a pause: the module has the i-th only.
    for (int k = 0; k < 5000 && instrument->Line().Statistics().received < sentBefore + i; ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(instrument->Line().Statistics().received, sentBefore + i);
    if (i == 4) {
      // The echo and the whole status have come to the layer by now...
      for (int k = 0; k < 5000 && ComBufCount(kPort, DIR_IN) < 60; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(receiver.Received().size(), before) << "...but nothing is handed on during the text";
    clock.Advance(kPause);
  }
  writer.join();
  EXPECT_EQ(written, 1);
  // What waits is handed on at the reader's next look, which on the manual
  // clock comes only as the clock moves: on a busy machine the reader may
  // have looked, and found the port's lock still held, in the moment the
  // last pause ended.
  bool answered = false;
  for (int i = 0; i < 30000 && !answered; ++i) {
    answered = receiver.WaitForTail("\r\nA>", before, std::chrono::milliseconds(1));
    if (!answered) clock.Advance(1);
  }
  ASSERT_TRUE(answered) << receiver.Received().substr(before);
  const std::string after = receiver.Received().substr(before);
  EXPECT_EQ(after.rfind("ds\r\n\r\nTWL 52817 AFM V 2.1  SERIAL NO. 0412", 0), 0u) << after;
}

TEST_F(SerialPortObject, AHangUpClosesThePortOnceAndItIsNotReadAgain) {
  StartStack();
  tw::os::ManualClock& clock = Clock();
  ASSERT_EQ(OpenOnTheManualClock(clock, 4800, 7, 'E', 1), 1);
  ASSERT_TRUE(port.StartThread());
  WaitUntilReaderPolls();
  instrument->Line().HangUp();
  tw::mfc::TestDriver::RunLoopUntil([&] { return receiver.noticeCount >= 2; });
  EXPECT_EQ(receiver.Notices(), (std::vector<int>{1, 0}));
  EXPECT_EQ(port.IsSerialPortConnected(), 0);
  tw::serial::SPortStatistics statistics;
  EXPECT_FALSE(tw::serial::PortStatistics(kPort, &statistics)) << "the layer's port is closed: no more device reads";
  EXPECT_EQ(port.WriteString("ds\r\n", 0), 0);
  clock.Advance(1000);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(receiver.Notices(), (std::vector<int>{1, 0})) << "once";
}

// The reader is joined before the port closes and the lock goes, whatever is
// coming in at the time.
TEST_F(SerialPortObject, AnObjectDestroyedWhileItsReaderRunsStopsTheReaderFirst) {
  StartStack(true);
  for (int round = 0; round < 5; ++round) {
    auto other = std::make_unique<CSuperComReadWrite>();
    other->SetReceiver(&receiver);
    ASSERT_EQ(other->RS232init(kPort, 4800, 7, 'E', kFlow, 1, 1), 1);  // on the real clock
    tw::mfc::TestDriver::PumpPending();
    ASSERT_GT(receiver.noticeCount, round);
    ASSERT_TRUE(other->StartThread());
    ASSERT_EQ(other->WriteString("ds\r\n", 0), 1);
    other->SetShuttingDown(-1);
    other.reset();  // joins the reader, closes the port, then the lock goes
  }
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_FREE);
}

TEST_F(SerialPortObject, TypingWhileAnotherThreadReopensThePortNeverLocksUp) {
  StartStack();
  std::atomic<bool> stop{false};
  tw::os::ManualClock& clock = Clock();
  std::thread timeKeeper([&] {
    while (!stop) {
      clock.Advance(10);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  ASSERT_TRUE(port.StartThread());
  constexpr int kReopens = 1000;
  std::atomic<int> opened{0};
  std::atomic<bool> done{false};
  std::thread connect([&] {
    for (int i = 0; i < kReopens; ++i) opened += port.RS232init(kPort, 4800, 7, 'E', kFlow, 1, 0);
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  int typed = 0;
  while (!done) {
    port.WriteChar('a' + typed++ % 26);
    tw::os::PumpUntilIdle();
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "the window thread and the connect thread locked up after %d opens\n", opened.load());
      std::_Exit(1);
    }
  }
  connect.join();
  port.CleanupThread();
  tw::os::PumpUntilIdle();
  stop = true;
  timeKeeper.join();
  EXPECT_EQ(opened, kReopens);
  const std::vector<int> notices = receiver.Notices();
  EXPECT_EQ(std::count(notices.begin(), notices.end(), 1), kReopens);
  EXPECT_EQ(std::count(notices.begin(), notices.end(), 0), kReopens);
  EXPECT_GT(typed, 0);
}

// The discard before a wake-up takes what waits at the call: an instrument
// that chatters faster than the discarding does not hold it.
TEST_F(SerialPortObject, ADiscardOnAChatteringLineEnds) {
  tw::serial::CPseudoTerminal pty;
  ASSERT_TRUE(pty.Valid());
  tw::serial::SetPortDevice(kPort, pty.SlaveName());
  ASSERT_EQ(port.RS232init(kPort, 4800, 7, 'E', kFlow, 1, 1), 1);  // on the real clock
  tw::mfc::TestDriver::PumpPending();
  port.SetShuttingDown(-1);  // what the reader takes is not handed on
  ASSERT_TRUE(port.StartThread());
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    const std::string chatter(4096, 'x');
    while (!stop)
      if (write(pty.Master(), chatter.data(), chatter.size()) <= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    port.DiscardWaitingNow();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  stop = true;
  writer.join();
  port.CleanupThread();
}

}  // namespace
