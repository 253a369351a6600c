// The controller's services: the instrument's clock on a second boundary,
// the menu commands' enabling by rate and ID, a late report of an earlier
// request, and the program as a process with nobody at the screen.
#include <thread>

#include "platform/os/Clock.h"
#include "terminals/portalkv2/portalk485/tests/Portalk485Harness.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace p485test {
namespace {

using p232test::CSetClockDriver;
using p232test::kStartTicks;
using tw::instruments::EFault;

class Services : public Portalk485Test {
 protected:
  void StartConnected(long baud) {
    StartLine(Line({7}, baud));
    StoreLink(std::to_string(baud).c_str());
    StartProgram({});
    ASSERT_TRUE(WaitForConnectEnd());
    ASSERT_TRUE(Controller()->IsIdKnown());
  }
  bool Enabled(UINT command) {
    CCmdUI state;
    state.m_nID = command;
    state.m_bEnabled = FALSE;
    state.DoUpdate(Controller(), FALSE);
    return state.m_bEnabled != FALSE;
  }
};

TEST_F(Services, AtNinetySixHundredTheClockCommandIsTimed47MsBeforeTheSecondItNames) {
  StartConnected(9600);
  EXPECT_TRUE(Enabled(PT95::ID_COMMAND_SET_UTC_TIME));
  {
    CSetClockDriver setting(*clock, 2);  // "@@" first
    ASSERT_EQ(Controller()->SetDateTime(1), 1);
    ASSERT_TRUE(PumpUntil([&] { return instrument->Member(7)->ClockCommands().size() == 1; }));
  }
  const tw::instruments::SClockCommand command = instrument->Member(7)->ClockCommands()[0];
  // "DateTime=01012000HHMMSS", addressed to 07 on the wire.
  ASSERT_EQ(command.text.rfind("DateTime=01012000", 0), 0u) << command.text;
  const std::string time = command.text.substr(command.text.size() - 6);
  const int seconds = 3600 * std::stoi(time.substr(0, 2)) + 60 * std::stoi(time.substr(2, 2)) + std::stoi(time.substr(4, 2));
  const uint64_t boundary = kStartTicks + static_cast<uint64_t>(seconds) * 1000;
  ASSERT_GT(boundary, command.ticks);
  EXPECT_LE(boundary - command.ticks, 47u);
  EXPECT_GE(boundary - command.ticks + 1, 47u) << "sent as the timer fired";
  EXPECT_NE(Log().find("SetDateTime - measured delay = "), std::string::npos);
  EXPECT_NE(Log().find("requested delay = 953."), std::string::npos) << Log();
  bool addressed = false;
  for (const auto& e : instrument->Rs485()->Exchanges())
    addressed = addressed || (e.id == 7 && !e.reply && e.bytes == command.text + "\r\n");
  EXPECT_TRUE(addressed);
}

TEST_F(Services, AtTheHighestRateTheClockCommandsAreNotOffered) {
  StartConnected(115200);
  EXPECT_FALSE(Enabled(PT95::ID_COMMAND_SET_LOCAL_TIME));
  EXPECT_FALSE(Enabled(PT95::ID_COMMAND_SET_UTC_TIME));
  EXPECT_TRUE(Enabled(PT95::ID_COMMAND_SEND_STOP));
  EXPECT_TRUE(Enabled(PT95::ID_UPLOAD));
}

TEST_F(Services, ALateReportOfAnEarlierRequestReleasesNothing) {
  StartConnected(9600);
  // The instrument falls silent: the next request waits for its reply.
  instrument->Rs485()->AddFault(7, {EFault::kSilence, 0, 1, 0.0, 0});
  const uint64_t before = instrument->Line().Statistics().received;
  std::atomic<int> result{-1};
  std::thread request([&] {
    result = Controller()->SendCommandEx("GetSD\r\n", "<StatusData", "StatusData", PT485::kResultRequest);
  });
  // Sent ("#07GetSD" and CR LF): from here the clock stands, so no limit ends the wait.
  ASSERT_TRUE(PumpUntil([&] { return instrument->Line().Statistics().received >= before + 10; }));
  const uint64_t sent = tw::os::Ticks();
  ASSERT_TRUE(PumpUntil([&] { return tw::os::Ticks() >= sent + 40; }));  // the pause after the last character
  clock->Hold(true);
  // A report of an earlier request (number 1, the connect's GetHD) comes now.
  Controller()->PostMessage(TWTerminal::WM_PARSER_REPORT, PT485::kResultRequest, 1);
  for (int i = 0; i < 50; ++i) {
    TestDriver::PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(result, -1) << "still waiting";
  // Abort ends the wait at once.
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Command|Abort"));
  ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
  request.join();
  clock->Hold(false);
  EXPECT_EQ(result, 0);
  EXPECT_NE(Log().find("A late report (205) of request 1 dropped."), std::string::npos) << Log();
}

TEST(Portalk485Program, WithNobodyAtTheScreenItSaysSoAndEnds) {
  const tw::testsupport::ProgramRun run = tw::testsupport::RunProgram(tw::testing::BinPath("Portalk485"), {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Portalk485: there is nobody at the screen"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace p485test
