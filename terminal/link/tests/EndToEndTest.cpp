// The whole receive pipeline against a simulated instrument on a real
// pseudo-terminal: the link's reader, the routing controller, the queue
// thread and the reply parser, with the window thread pumped by the test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Clock.h"
#include "platform/serial/PortInfo.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/tests/PipelineHarness.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using pipeline_test::CRecordingCommandView;
using pipeline_test::CRoutingController;
using pipeline_test::PumpUntil;

constexpr int kPort = 7;  // COM8

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "e2e.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    ASSERT_TRUE(view.CreateEx(0, nullptr, "Commands", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    controller.Construct(&view);
    link.SetAlgorithm(&controller);
    options.line.port = kPort;
    options.line.paced = false;
  }
  void TearDown() override {
    link.CleanupThread();
    if (instrument) instrument->Stop();
    StopClock();
    controller.Shutdown();
    view.DestroyWindow();
    TWUtility::CDiagnostics::Cleanup();
  }
  // The manual clock, moved on by a thread of its own a millisecond at a time
  // (ten times as fast as the wall clock). It runs on while a loaded machine
  // keeps the other threads waiting, so the upper bounds below leave a
  // second of it (a tenth of a second of real time) for their scheduling.
  void RunClock() {
    clock = std::make_unique<tw::os::ManualClock>();
    keeper = std::thread([this] {
      while (!stopClock) {
        clock->Advance(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
  }
  void StopClock() {
    stopClock = true;
    if (keeper.joinable()) keeper.join();
    clock.reset();
  }
  // The instrument started, the port opened and the instrument woken.
  void Connect() {
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    ASSERT_TRUE(link.StartThread());
    ASSERT_EQ(link.RS232init(kPort, 9600), 1);
    tw::serial::SPortStatistics start;
    ASSERT_TRUE(tw::serial::PortStatistics(kPort, &start));
    ASSERT_TRUE(PumpUntil([&] {
      tw::serial::SPortStatistics now;
      return tw::serial::PortStatistics(kPort, &now) && now.deviceReads > start.deviceReads + 1;
    }));
    controller.connecting = true;
    ASSERT_EQ(link.SendString("\r\n", 0), 1);
    ASSERT_TRUE(PumpUntil([&] {
      std::lock_guard<std::mutex> hold(controller.lock);
      return controller.promptFound;
    }));
    std::lock_guard<std::mutex> hold(controller.lock);
    controller.connecting = false;
  }
  // Where the GetHD reply's byte `index` stands among what the instrument sent.
  uint64_t ReplyOffset(uint64_t index) { return instrument->Line().Statistics().produced + 2 + index; }
  int GetHD(DWORD overallMs = CCharQueueThread::kDefaultTaskLimitMs) {
    std::atomic<int> result{-2};
    std::thread worker([&] {
      result = controller.SendCommandEx([&](const char* command) { link.SendString(command, 0); }, "GetHD\r\n",
                                        "<HardwareData", "HardwareData", 201, overallMs);
    });
    const bool ended = PumpUntil([&] { return result != -2; }, 120);
    worker.join();
    EXPECT_TRUE(ended);
    return result;
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  std::string logPath;
  CRecordingCommandView view;
  CRoutingController controller;
  CSuperComReadWrite link;
  tw::instruments::SSimulatedInstrumentOptions options;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
  std::unique_ptr<tw::os::ManualClock> clock;
  std::thread keeper;
  std::atomic<bool> stopClock{false};
};

TEST_F(EndToEnd, TheHardwareDataOfAWokenInstrumentArriveAsAReplyTree) {
  Connect();
  EXPECT_EQ(GetHD(), 201);
  CXMLElement* hardware = controller.parser->GetChildByName("HardwareData");
  ASSERT_NE(hardware, nullptr);
  ASSERT_GE(hardware->GetNumberOfAttributes(), 2);
  EXPECT_EQ(hardware->GetAttribute(0)->GetName(), "DeviceType");
  EXPECT_EQ(hardware->GetAttribute(0)->GetValue(), "TWL69plus");
  EXPECT_EQ(hardware->GetAttribute(1)->GetName(), "SerialNumber");
  EXPECT_EQ(hardware->GetAttribute(1)->GetValue(), "01694711");
  EXPECT_NE(controller.parser->GetChildByXmlPath("HardwareData/FirmwareVersion"), nullptr);
  EXPECT_EQ(controller.Reports(), std::vector<int>{201});
}

TEST_F(EndToEnd, AnInstrumentThatSendsExecutedEndsTheReplyThereOnce) {
  options.settings.output.executedTag = true;
  Connect();
  EXPECT_EQ(GetHD(), 201);
  EXPECT_EQ(controller.params.m_nResult, 5);
  PumpUntil([] { return true; });
  EXPECT_EQ(controller.Reports(), std::vector<int>{201}) << "the prompt after Executed is ignored";
}

TEST_F(EndToEnd, AGarbledByteEndsTheReplyWithAParseErrorAndItsContext) {
  Connect();
  // The '=' after DeviceType, with one bit flipped.
  instrument->AddFault({tw::instruments::EFault::kFlipBits, ReplyOffset(24), 1, 0.0, 0});
  EXPECT_EQ(GetHD(), 1);
  EXPECT_NE(std::string(controller.params.m_szErrorText).find("context = attribute name."), std::string::npos)
      << controller.params.m_szErrorText;
}

TEST_F(EndToEnd, SilenceInsideTheReplyEndsItThreeToFiveSecondsAfterTheLastCharacter) {
  RunClock();
  Connect();
  instrument->AddFault({tw::instruments::EFault::kSilence, ReplyOffset(40), 1, 0.0, 0});
  EXPECT_EQ(GetHD(), 4);
  std::lock_guard<std::mutex> hold(controller.lock);
  ASSERT_EQ(controller.reportTicks.size(), 1u);
  const uint64_t quiet = controller.reportTicks[0] - controller.lastCharTick;
  EXPECT_GT(quiet, 3000u);
  EXPECT_LE(quiet, 6000u);
}

TEST_F(EndToEnd, EndlessChatterEndsARequestAtItsOverallLimitAndAnAbortFreesTheWaiter) {
  RunClock();
  Connect();
  instrument->AddFault({tw::instruments::EFault::kChatter, ReplyOffset(0), 1, 0.0, 0});
  const uint64_t start = tw::os::Ticks();
  EXPECT_EQ(GetHD(10000), 0);
  const uint64_t took = tw::os::Ticks() - start;
  // At the first of the task's 4 s checks after the limit, not the one after.
  EXPECT_GE(took, 10000u);
  EXPECT_LT(took, 16000u);
  // The line still chatters: an abort ends the next request at once.
  std::atomic<int> result{-2};
  std::thread worker([&] {
    result = controller.SendCommandEx([&](const char* command) { link.SendString(command, 0); }, "GetSD\r\n",
                                      "<StatusData", "StatusData", 205);
  });
  ASSERT_TRUE(PumpUntil([&] { return controller.queueThread->GetTask() == TASK_SEND_COMMAND_EX; }));
  const uint64_t abortAt = tw::os::Ticks();
  controller.queueThread->EndAllParsing();
  worker.join();
  EXPECT_EQ(result, 0);
  EXPECT_LT(tw::os::Ticks() - abortAt, 4000u) << "before any check of the task's time";
}

TEST_F(EndToEnd, AHangUpInsideTheReplyIsReportedAndNothingWaitsForEver) {
  RunClock();
  Connect();
  instrument->AddFault({tw::instruments::EFault::kHangUp, ReplyOffset(40), 1, 0.0, 0});
  EXPECT_EQ(GetHD(), 4);
  EXPECT_TRUE(PumpUntil([&] {
    const auto notices = controller.PortNotices();
    return !notices.empty() && notices.back() == 0;
  }));
  EXPECT_EQ(link.IsSerialPortConnected(), 0);
}

}  // namespace
