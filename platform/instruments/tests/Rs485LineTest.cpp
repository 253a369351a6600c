// Instruments on one simulated RS-485 pair, through the serial layer as a
// terminal opens it: the addressed commands, the ID query that every
// instrument answers, one instrument's rate and faults, and SimulateInstrument
// with its IDs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <signal.h>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using namespace tw::instruments;
using std::chrono::milliseconds;

constexpr int kPort = 9;  // COM10

// It uses up the whole span even when bytes come early, so an empty result means that nothing
// arrived in all that time. The tests use it to show silence.
std::string ReadFor(milliseconds span) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    char c;
    if (ComRead(kPort, &c))
      got.push_back(c);
    else
      std::this_thread::sleep_for(milliseconds(1));
  }
  return got;
}

// What has come until `tail` ends it (or, a fault of the test, five real seconds).
std::string ReadUntil(const std::string& tail) {
  // Bytes are taken one at a time, so nothing after `tail` is consumed; it stays for the next
  // read. On a timeout the partial text is returned, and the caller's comparison then fails and
  // shows it.
  std::string got;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < giveUp) {
    char c;
    if (!ComRead(kPort, &c)) {
      std::this_thread::sleep_for(milliseconds(1));
      continue;
    }
    got.push_back(c);
    if (got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0) break;
  }
  return got;
}

// A failed ASSERT returns from this helper only. The test that called it goes on, with the failure
// recorded.
void Send(const std::string& text) {
  for (char c : text) ASSERT_TRUE(ComWrite(kPort, static_cast<unsigned char>(c)));
}

class Rs485LineTest : public ::testing::Test {
 protected:
  // The faults are added before the instrument starts, and the port is opened only once it runs.
  // The pairs hold the id first, while AddFault takes it last.
  void Start(std::vector<int> ids, const std::vector<std::pair<int, SFault>>& faults = {}) {
    SSimulatedInstrumentOptions options;
    options.identity.deviceType = "TWL66plus-RS485";
    options.line.paced = false;
    options.line.port = kPort;
    options.samples = 200;
    options.ids = std::move(ids);
    instrument = std::make_unique<CSimulatedInstrument>(options);
    for (const auto& [id, fault] : faults) ASSERT_TRUE(instrument->AddFault(fault, id));
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    ASSERT_TRUE(ComInit(kPort));
  }
  // `instrument` is still null if a test ends before Start has made one.
  void TearDown() override {
    ComReset(kPort);
    if (instrument) instrument->Stop();
  }
  // "#NN" and the command, after the wake-up.
  std::string Ask(int id, const std::string& command) {
    Send("@@");
    char prefix[8];
    // Two digits with a leading zero: id 5 gives "#05", so Ask(5, "GetHD") sends "@@#05GetHD" and
    // CR LF.
    std::snprintf(prefix, sizeof prefix, "#%02d", id);
    Send(prefix + command + "\r\n");
    return ReadUntil("S>");
  }
  // The exchanges of one id in the order the line recorded them, requests and replies mixed;
  // `reply` tells them apart.
  std::vector<SBusExchange> ExchangesOf(int id) {
    std::vector<SBusExchange> of;
    for (const SBusExchange& e : instrument->Rs485()->Exchanges())
      if (e.id == id) of.push_back(e);
    return of;
  }

  std::unique_ptr<CSimulatedInstrument> instrument;
};

TEST_F(Rs485LineTest, AddressedCommandsReachOnlyTheirInstrument) {
  Start({5, 7});
  const std::string hardware = Ask(5, "GetHD");
  // The serial number ends in the instrument's id, 05 here and 07 for id 7, so it shows which one
  // answered.
  EXPECT_NE(hardware.find("SerialNumber='01694705'"), std::string::npos) << hardware;
  // The whole reply of one instrument, and its upload holds its own memory.
  const std::string block = Ask(5, "uploadData:0,100");
  EXPECT_EQ(block, "\r\n" + instrument->MemberReplies(5)->UploadBlock(0, 100, false) + "\r\nS>");
  // If both memories held the same samples, the match above would not prove that 5 had answered.
  EXPECT_NE(instrument->MemberReplies(5)->UploadBlock(0, 100, false),
            instrument->MemberReplies(7)->UploadBlock(0, 100, false));
  // Without an address nobody answers.
  Send("GetHD\r\n");
  EXPECT_EQ(ReadFor(milliseconds(100)), "");
  // Three commands went out, but the one without an address is in neither instrument's list.
  EXPECT_EQ(instrument->Member(5)->Commands(), (std::vector<std::string>{"GetHD", "uploadData:0,100"}));
  EXPECT_TRUE(instrument->Member(7)->Commands().empty());
  EXPECT_TRUE(ExchangesOf(7).empty());
  const std::vector<SBusExchange> five = ExchangesOf(5);
  // Two commands, each a request followed by its reply. The recorded request no longer has the
  // "@@" and the "#05".
  ASSERT_EQ(five.size(), 4u);
  EXPECT_FALSE(five[0].reply);
  EXPECT_EQ(five[0].bytes, "GetHD\r\n");
  EXPECT_TRUE(five[1].reply);
}

TEST_F(Rs485LineTest, EveryInstrumentAnswersTheIdQueryAndSeveralCollide) {
  Start({7});
  Send("@@");
  Send("id?\r\n");
  EXPECT_EQ(ReadUntil("\r\n"), "id = 07\r\n");
  // The second Start uses the same port, so the first instrument and the open port are given up
  // before it.
  instrument->Stop();
  instrument.reset();
  ComReset(kPort);

  Start({5, 7});
  Send("@@");
  Send("id?\r\n");
  std::this_thread::sleep_for(milliseconds(100));
  // Reading for a fixed time, not up to the first CR LF, also catches extra bytes: two replies one
  // after the other would give 18 instead of 9.
  const std::string collided = ReadFor(milliseconds(100));
  // The same length; where the two differ (the last digit) the program reads garbage.
  ASSERT_EQ(collided.size(), 9u) << collided;
  EXPECT_EQ(collided.substr(0, 6), "id = 0");
  EXPECT_NE(collided[6], '5');
  EXPECT_NE(collided[6], '7');
  EXPECT_EQ(collided.substr(7), "\r\n");
  EXPECT_EQ(instrument->Rs485()->Collisions(), 1u);
}

TEST_F(Rs485LineTest, OneInstrumentChangesItsRateAndTheLineMustFollow) {
  Start({5, 7});
  // The port stays at its first rate through both commands, so reading both prompts shows that the
  // instrument changes over only after its second reply.
  EXPECT_NE(Ask(5, "SetBaudRate=19200").find("S>"), std::string::npos);
  EXPECT_NE(Ask(5, "SetBaudRate=19200").find("S>"), std::string::npos);  // confirmed: its reply at the old rate
  EXPECT_EQ(instrument->Rs485()->Baud(5), 19200);
  EXPECT_EQ(instrument->Rs485()->Baud(7), 9600);
  // At 9600 only 7 hears; 5 has lost the line.
  EXPECT_NE(Ask(7, "GetSD").find("<StatusData"), std::string::npos);
  Send("@@#05GetSD\r\n");
  EXPECT_EQ(ReadFor(milliseconds(100)), "");
  // Now the port follows 5, and 7 is the one that no longer understands it.
  ASSERT_TRUE(ComSetState(kPort, 19200, 8, 1, 'N', 0x80));
  EXPECT_NE(Ask(5, "GetSD").find("<StatusData"), std::string::npos);
  Send("@@#07GetSD\r\n");
  EXPECT_EQ(ReadFor(milliseconds(100)), "");
  // Only the GetSD sent at 9600 counts; the one sent at 19200 never became a command.
  EXPECT_EQ(instrument->Member(7)->Commands().size(), 1u);
}

TEST_F(Rs485LineTest, FaultsOfOneInstrumentActOnItsRepliesAlone) {
  SFault silence;
  silence.kind = EFault::kSilence;
  SFault flip;
  flip.kind = EFault::kFlipBits;
  flip.offset = 2;  // "id = 05\r\n": the blank after "id"
  Start({5, 7}, {{7, silence}, {5, flip}});
  Send("@@id?\r\n");
  const std::string answer = ReadUntil("\r\n");
  ASSERT_EQ(answer.size(), 9u);
  EXPECT_NE(answer[2], ' ');
  // Everything from offset 3 on is intact, so the fault touched one byte only.
  EXPECT_EQ(answer.substr(3), "= 05\r\n");
  // With 7 silent, 5 is alone on the line, though both were asked.
  EXPECT_EQ(instrument->Rs485()->Collisions(), 0u);
  // Silent, it hears nothing either.
  Send("@@#07GetHD\r\n");
  EXPECT_EQ(ReadFor(milliseconds(100)), "");
  EXPECT_TRUE(instrument->Member(7)->Commands().empty());
  // A hang-up is the line's, not one instrument's.
  SFault hangUp;
  hangUp.kind = EFault::kHangUp;
  EXPECT_FALSE(instrument->AddFault(hangUp, 5));
  // Silence is a fault one instrument can have, as 7 does above; it is refused here because no
  // instrument has id 6.
  EXPECT_FALSE(instrument->AddFault(silence, 6));
}

TEST(SimulateInstrumentRs485Test, IdsOnTheCommandLine) {
  const std::string program = tw::testing::BinPath("SimulateInstrument");
  // The first element names its type so that the braces form a list of string vectors. The cases
  // are an id of three digits, a doubled id, one that is no number, a fault for an id not on the
  // line, and a hang-up for a single instrument.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--type", "TWL66plus-RS485", "--id", "100"},
        {"--type", "TWL66plus-RS485", "--id", "5,5"},
        {"--type", "TWL66plus-RS485", "--id", "5,x"},
        {"--type", "TWL66plus-RS485", "--id", "5", "--fault", "7:silence@0"},
        {"--type", "TWL66plus-RS485", "--id", "5", "--fault", "5:hangup@3"}}) {
    const tw::testsupport::ProgramRun run = tw::testsupport::RunProgram(program, args);
    EXPECT_EQ(run.exitCode, 1) << args.back();
    // No terminal path is printed either, so a caller waiting for one sees an empty output.
    EXPECT_EQ(run.out, "");
  }
}

TEST(SimulateInstrumentRs485Test, AnswersOnTheLineOfItsIds) {
  tw::os::ProcessOptions options;
  options.output = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess program;
  ASSERT_TRUE(tw::os::StartProcess({tw::testing::BinPath("SimulateInstrument").string(), "--type", "TWL66plus-RS485",
                                    "--id", "5,7", "--unpaced"},
                                   options, &program));
  // The program prints the path of its pseudo-terminal as its first line. Reading stops at the
  // newline, or when the pipe closes because the program has ended.
  std::string slave;
  char c;
  DWORD got = 0;
  while (ReadFile(program.output, &c, 1, &got, nullptr) && got == 1 && c != '\n') slave.push_back(c);
  ASSERT_EQ(slave.rfind("/dev/pts/", 0), 0u) << slave;
  // The mapping has to stand before ComInit, which then opens the program's terminal as this port.
  tw::serial::SetPortDevice(kPort, slave);
  ASSERT_TRUE(ComInit(kPort));
  Send("@@#07GetHD\r\n");
  EXPECT_NE(ReadUntil("S>").find("SerialNumber='01694707'"), std::string::npos);
  ComReset(kPort);
  // No fixture cleans up here, so the port is closed and its mapping removed by hand.
  tw::serial::ClearPortDevice(kPort);
  kill(static_cast<pid_t>(program.processId), SIGTERM);
  // The exit code is final only once the process has ended. It starts at 1, so a failed query
  // cannot pass for the 0 expected after SIGTERM.
  WaitForSingleObject(program.process, INFINITE);
  DWORD exitCode = 1;
  GetExitCodeProcess(program.process, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(program.output);
  CloseHandle(program.process);
}

}  // namespace
