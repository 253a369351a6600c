// The instrument commands of the main window against the simulated TWL 69plus
// family, and against a bare pseudo-terminal where the test is the
// instrument: status and headers filling the class's state, Stop's ten
// pairs, Log data only confirming what was asked, Init Log not taking a stale
// prompt, the diagnostics of an RS-485 instrument, and the bounds of every
// wait when the instrument is silent or its line goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <poll.h>
#include <unistd.h>

#include "classic/portalk/tests/ClassicInstrumentFixture.h"
#include "platform/serial/SuperCom.h"

using namespace portalk;
using portalktest::ClassicInstrumentTest;
using portalktest::IniWithSection;
using portalktest::PortalkTest;
using tw::mfc::TestDriver;

namespace {

// What the program wrote to the bare pseudo-terminal.
std::string Drain(int master) {
  std::string bytes;
  char buffer[512];
  pollfd fd{master, POLLIN, 0};
  // Reads until the line has been quiet for 20 ms of real time, so the whole output is collected
  // however it was split up. A closed or failed line ends the loop through the read that returns 0
  // or less.
  while (poll(&fd, 1, 20) > 0) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

TEST_F(ClassicInstrumentTest, StatusAndHeadersFillTheClasssState) {
  StartWith();
  ConnectNow();
  ASSERT_TRUE(frame->State().Connected);
  frame->Commands().InstrumentStatus();
  EXPECT_EQ(frame->CurInstrument->Mode(), "PROFILE");
  // rfind with position 0 can match at the start only, so this asks whether the text begins with
  // the line. The text itself is added to show what came instead.
  EXPECT_EQ(frame->State().StatusText.rfind("* TWL 69plus V 1.4  SERIAL NO. 4711", 0), 0u) << frame->State().StatusText;
  EXPECT_NE(frame->State().StatusText.find("* samples = " + std::to_string(Ctd().Scans())), std::string::npos);
  EXPECT_EQ(frame->CurInstrument->Casts(), 1);
  frame->Commands().DataHeaders();
  EXPECT_EQ(frame->State().HeaderText.rfind("* cast   1 05 Mar 2024  14:00:00 samples 1 to ", 0), 0u)
      << frame->State().HeaderText;
  // Casts count from 1, and the class keeps the header without the "* " that HeaderText puts
  // before each line.
  EXPECT_EQ(frame->CurInstrument->Header(1).rfind("cast   1 ", 0), 0u);
  frame->Commands().DataCoefficients();
  // Four characters of the echo are skipped: "dcal" leaves its line end as an empty first line.
  EXPECT_EQ(frame->State().CoeffText.rfind("* \r\n* TWL 69plus V 1.4  SERIAL NO. 4711", 0), 0u)
      << frame->State().CoeffText;
  EXPECT_TRUE(BoxTexts().empty());
  const std::string heard = Heard();
  // Heard puts a bar after each command, so the bars on both sides ask for the whole command "ds"
  // and do not accept "*ds". The leading bar also needs an earlier command, which connecting has
  // sent.
  EXPECT_NE(heard.find("|ds|"), std::string::npos) << heard;
  EXPECT_NE(heard.find("|dh|"), std::string::npos);
  EXPECT_NE(heard.find("|dcal|"), std::string::npos);
}

TEST_F(PortalkTest, StopSendsTenPairsOfCtrlZAndEscape) {
  ASSERT_TRUE(Start());
  // The answer is set before the command runs, because the box opens inside Stop and would
  // otherwise find no answer waiting.
  driver.AnswerBox("", "Halting the TWL69plus", IDOK);
  frame->Commands().Stop();
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "\x1A\x1B";
  // Compares all that was written, so an eleventh pair or a stray line end fails as well.
  EXPECT_EQ(Drain(line.Master()), expected);
}

TEST_F(PortalkTest, LogDataSendsNoConfirmationUnlessTheInstrumentAsked) {
  ASSERT_TRUE(Start());
  // Stands for a prompt seen earlier, so the command goes out although nothing answers on this
  // bare line.
  frame->State().PromptSeen = true;
  // Yes sends "rl", while No sends "gl", as the test with an answering instrument shows.
  driver.AnswerBox("", "FOR TWL69 IN PROFILING MODE MAGNETIC SWITCH MUST BE ON*", IDYES);
  driver.AnswerBox("", "The TWL69plus is not responding, try reconnecting", IDOK);
  const uint64_t start = tw::os::Ticks();
  frame->Commands().LogData();
  EXPECT_EQ(Drain(line.Master()), "rl\r") << "no y and no Ctrl-Y without the question";
  EXPECT_FALSE(frame->State().DataLogging);
  // Up to 2000 ms for the question that never comes, with 80 ms to spare for the steps of the
  // clock.
  EXPECT_LE(tw::os::Ticks() - start, 2000u + 3 * 20 + 20);
}

TEST_F(ClassicInstrumentTest, InitLogWaitsForTheRealAnswerNotAStalePrompt) {
  StartWith();
  ConnectNow();
  ASSERT_TRUE(frame->State().Connected);
  // There must be scans to begin with, or the check for none at the end would prove nothing.
  ASSERT_GT(Ctd().Scans(), 0u);
  // A prompt from before, in the reply buffer and in the port's.
  frame->State().ReplyBuffer = "S>";
  driver.AnswerBox("", "Do you want to reset the TWL69plus memory pointers and initialize log?", IDYES);
  driver.AnswerBox("", "Instrument is ready", IDOK);
  frame->Commands().InitializeDataLog();
  // The scans go only if the program waited for the instrument's question. Had it taken the old
  // "S>" for the answer, the confirmation would not have been sent at the right moment.
  EXPECT_EQ(Ctd().Scans(), 0u) << "the question was answered: y, then Ctrl-Y";
  const std::string heard = Heard();
  EXPECT_NE(heard.find("|initlogging|y|"), std::string::npos) << heard;
  EXPECT_NE(heard.find("|qs|"), std::string::npos) << "the instrument is put to sleep";
}

TEST_F(ClassicInstrumentTest, LogDataAnsweredStartsLogging) {
  StartWith();
  ConnectNow();
  driver.AnswerBox("", "FOR TWL69 IN PROFILING MODE MAGNETIC SWITCH MUST BE ON*", IDNO);
  frame->Commands().LogData();
  EXPECT_TRUE(Ctd().Logging());
  EXPECT_TRUE(frame->State().DataLogging);
  EXPECT_NE(Heard().find("|gl|y|"), std::string::npos) << Heard();
  // The short status reads it back: logging, the indicator and the check mark.
  frame->State().DataLogging = false;
  EXPECT_EQ(frame->CurInstrument->ParseShortStatus(), 0);
  EXPECT_TRUE(frame->State().DataLogging);
}

TEST_F(ClassicInstrumentTest, TheDiagnosticsOfAnRs485InstrumentWithId7) {
  // The type and address must be set before StartWith, which builds the instrument from these
  // options.
  options.identity.deviceType = "TWL66plus";
  options.address = 7;
  StartWith(IniWithSection("TWL66plus", "OptRS485Value=True\r\nOptRS232Value=False\r\nOptAutoIDValue=True\r\n"));
  ConnectNow();
  // The settings give no ID, only that it is to be found, so 7 can have come from the instrument
  // alone.
  ASSERT_EQ(frame->CurInstrument->HalfDuplexID(), 7);
  // Connecting sends commands of its own. Their number is kept so that the comparison starts with
  // the first diagnostic command.
  const std::size_t before = Commands().size();
  const std::string dia = (tw::testing::SandboxDir() / "check.dia").string();
  driver.AnswerFileDialog(dia);
  driver.AnswerBox("", "Diagnostic check complete", IDOK);
  frame->Commands().PrepareDiagnostics();
  // Commands returns a new vector at each call, so one copy is kept for both iterators; taken from
  // two calls they would belong to different vectors.
  const std::vector<std::string> all = Commands();
  const std::vector<std::string> heard(all.begin() + static_cast<long>(before), all.end());
  // Twelve commands in a fixed order: status, coefficients, then twice an output format followed
  // by four samples, each addressed with "@@#07".
  std::vector<std::string> expected = {"@@#07ds", "@@#07dcal", "@@#07outputformat=3"};
  for (int i = 0; i < 4; ++i) expected.push_back("@@#07ts");
  expected.push_back("@@#07outputformat=2");
  for (int i = 0; i < 4; ++i) expected.push_back("@@#07ts");
  EXPECT_EQ(heard, expected);
  const std::string file = tw::testing::ReadFile(dia);
  EXPECT_NE(file.find("TWL 66plus V 1.1"), std::string::npos) << "the diagnostics file holds what came";
  EXPECT_NE(file.find("@@#07ds\r"), std::string::npos) << "and the local echo of what went";
  EXPECT_FALSE(frame->State().DiagnosticsOpen);
  EXPECT_FALSE(frame->ToolButtonPressed(10));
}

TEST_F(ClassicInstrumentTest, ASilentInstrumentEndsEveryCommandWithinItsBound) {
  StartWith();
  ConnectNow();
  ASSERT_TRUE(frame->State().Connected);
  // The silence starts at the byte count reached so far, so connecting went normally and whatever
  // is asked from here on gets no reply.
  instrument->AddFault({tw::instruments::EFault::kSilence, instrument->Line().Statistics().produced, 0, 0.0, 0});
  struct Case {
    const char* name;
    std::function<void()> run;
    uint64_t bound;  // ms of the clock
  } cases[] = {
      {"status", [&] { frame->Commands().InstrumentStatus(); }, 1000 + 20000 + 1000},
      {"headers", [&] { frame->Commands().DataHeaders(); }, 10000 + 500},
      {"coefficients", [&] { frame->Commands().DataCoefficients(); }, 10000 + 500},
      {"init log", [&] { frame->Commands().InitializeDataLog(); }, 4000 + 1000},
  };
  for (const Case& c : cases) {
    frame->State().PromptSeen = true;  // as if it had answered before
    if (std::string(c.name) == "init log") {
      // Two boxes in the order they appear: the question before the command, then the report that
      // nothing answered. Headers and coefficients have no box set up.
      driver.AnswerBox("", "Do you want to reset the TWL69plus memory pointers and initialize log?", IDYES);
      driver.AnswerBox("", "The TWL69plus is not responding, try reconnecting", IDOK);
    }
    if (std::string(c.name) == "status") driver.AnswerBox("", "The TWL69plus is not responding, try reconnecting", IDOK);
    // Measured on the program's clock, which the fixture moves, so a bound of 20 seconds does not
    // take that long to test.
    const uint64_t start = tw::os::Ticks();
    c.run();
    EXPECT_LE(tw::os::Ticks() - start, c.bound) << c.name;
  }
}

TEST_F(ClassicInstrumentTest, AReplyThatKeepsSendingLinesEndsAtThreeTimesItsTime) {
  StartWith();
  ConnectNow();
  // Lines without a prompt, for ever: the reply and all after it.
  instrument->AddFault({tw::instruments::EFault::kChatter, instrument->Line().Statistics().produced + 2, 0, 0.0, 0});
  const uint64_t start = tw::os::Ticks();
  frame->Commands().DataHeaders();
  // Lines that keep coming extend the wait of 10 seconds, but not beyond three times that: 30000
  // ms, with 500 ms to spare.
  EXPECT_LE(tw::os::Ticks() - start, 3u * 10000 + 500);
  // The lower bound shows that the chatter really kept the wait going and that the command did not
  // give up at once.
  EXPECT_GE(tw::os::Ticks() - start, 10000u);
}

TEST_F(ClassicInstrumentTest, AHangUpInAReplyGivesAMessageNotAHang) {
  StartWith();
  ConnectNow();
  // The line goes 20 bytes after what has been sent so far, which puts the break inside the reply
  // and not before it.
  instrument->AddFault({tw::instruments::EFault::kHangUp, instrument->Line().Statistics().produced + 20, 0, 0.0, 0});
  driver.AnswerBox("", "The line to the TWL69plus is gone: com port 1 is closed.", IDOK);
  const uint64_t start = tw::os::Ticks();
  frame->Commands().DataHeaders();
  // A lost line ends the command within the plain 10 seconds, without the extension that arriving
  // lines get.
  EXPECT_LE(tw::os::Ticks() - start, 10000u + 500);
  EXPECT_EQ(frame->State().PortOpen, 0);
  const std::vector<std::string> boxes = BoxTexts();
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "The line to the TWL69plus is gone: com port 1 is closed."),
            boxes.end());
}
