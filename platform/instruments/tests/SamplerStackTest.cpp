// The sampler stack: a firing controller and the CTD cabled to it on one
// line, DTR choosing who listens, through the serial layer as the auto-fire
// terminal opens it; and SimulateInstrument running one for a shell.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using namespace tw::instruments;
using std::chrono::milliseconds;

constexpr int kPort = 9;  // COM10

// What has come until `tail` ends it, or `count` bytes came, or (a fault of
// the test) five real seconds passed.
std::string ReadUntil(const std::string& tail, std::size_t count = SIZE_MAX) {
  std::string got;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < giveUp && got.size() < count) {
    char c;
    if (ComRead(kPort, &c)) {
      got.push_back(c);
      if (!tail.empty() && got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0)
        break;
    } else {
      std::this_thread::sleep_for(milliseconds(1));
    }
  }
  return got;
}

void Send(const std::string& text) {
  for (char c : text) ASSERT_TRUE(ComWrite(kPort, static_cast<unsigned char>(c)));
}

void SetLine(long baud, int dataBits, char parity, bool dtr) {
  ASSERT_TRUE(ComSetState(kPort, baud, dataBits, 1, parity, 0x80));
  ASSERT_TRUE(dtr ? ComDTROn(kPort) : ComDTROff(kPort));
}

class SamplerStackTest : public ::testing::Test {
 protected:
  void Start(const std::string& controller, const std::string& ctd, bool echo = false) {
    options.line.paced = false;
    options.line.port = kPort;
    options.line.recordPath = (tw::testing::SandboxDir() / "stack.rec").string();
    options.firingController = controller;
    options.ctd = ctd;
    options.settings.output.echo = echo;
    instrument = std::make_unique<CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    ASSERT_TRUE(ComInit(kPort));
  }
  // The TWL 91 behind the module: silent until the module has had "pon";
  // the line then at the CTD's.
  void PowerTheTwl91() {
    SetLine(9600, 8, 'N', false);
    Send("\r\n");
    std::this_thread::sleep_for(milliseconds(50));
    char c;
    EXPECT_FALSE(ComRead(kPort, &c)) << "no power, no answer";
    SetLine(4800, 7, 'E', true);
    EXPECT_EQ(Ask("", "A>"), "\r\nA>");
    EXPECT_EQ(Ask("pon", "A>"), "\r\nCTD power on\r\nA>");
    SetLine(9600, 8, 'N', false);
  }
  // The reply lines of a classic CTD to `command` (its echo and prompt taken off).
  std::string AskClassic(const std::string& command) {
    const std::string reply = Ask(command, "S>");
    const std::string echo = command + "\r\n";
    if (reply.rfind(echo, 0) != 0 || reply.size() < echo.size() + 2) return "(reply: " + reply + ")";
    // A prompt alone, or lines and CR LF before it.
    std::string lines = reply.substr(echo.size(), reply.size() - echo.size() - 2);
    if (lines.size() >= 2 && lines.compare(lines.size() - 2, 2, "\r\n") == 0) lines.resize(lines.size() - 2);
    return lines;
  }

  SSimulatedInstrumentOptions options;
  void TearDown() override {
    ComReset(kPort);
    if (instrument) instrument->Stop();
  }
  // A command and its reply up to the prompt.
  std::string Ask(const std::string& command, const std::string& prompt) {
    Send(command + "\r\n");
    return ReadUntil("\r\n" + prompt);
  }

  // Scan i of the instrument's cast as a cast of its own makes it (the
  // instrument's own is its line thread's).
  std::string ScanText(int i) const {
    const CSimulatedCast cast(instrument->Cast()->Configuration(), instrument->Cast()->Plan());
    return cast.ScanText(i);
  }

  std::unique_ptr<CSimulatedInstrument> instrument;
  char c_ = 0;
};

TEST_F(SamplerStackTest, DtrChoosesTheDeviceAndTheLineFollowsIt) {
  Start("AFM", "TWL69");
  SetLine(4800, 7, 'E', true);
  EXPECT_EQ(Ask("", "A>"), "\r\nA>") << "the auto-fire module wakes";
  SetLine(9600, 8, 'N', false);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>") << "the TWL 69 at its own line";
  SetLine(4800, 7, 'E', false);
  Send("\r\n");
  const std::string garbage = ReadUntil("", 2);
  EXPECT_EQ(garbage.size(), 2u);
  EXPECT_EQ(garbage.find_first_of("<>S\r\n"), std::string::npos) << "at the module's line the CTD hears nothing";
  // With DTR on, the CTD's line reaches nobody who understands it either.
  SetLine(9600, 8, 'N', true);
  Send("\r\n");
  EXPECT_EQ(ReadUntil("", 2).find_first_of("<>S\r\n"), std::string::npos);
}

TEST_F(SamplerStackTest, TheDialectOfTheModuleAndOfTheOlderCtds) {
  Start("AFM", "TWL69");
  SetLine(4800, 7, 'E', true);
  EXPECT_EQ(Ask("", "A>"), "\r\nA>");
  const std::string status = Ask("ds", "A>");
  ASSERT_EQ(status.rfind("\r\nTWL 52817 AFM V 2.1  SERIAL NO. 0412  ", 0), 0u) << status;
  EXPECT_GE(status.size(), 50u + 4u);
  EXPECT_EQ(Ask("DH", "A>"), "\r\nunknown command: DH\r\nA>") << "the module keeps no casts";
  EXPECT_EQ(Ask("bogus", "A>"), "\r\nunknown command: bogus\r\nA>");
  // ESC drops what was typed; CR LF then brings the prompt alone.
  EXPECT_EQ(Ask("d\x1b", "A>"), "\r\nA>");

  SetLine(9600, 8, 'N', false);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  const std::string ctdStatus = Ask("DS", "S>");
  EXPECT_NE(ctdStatus.find("TWL 69 V 4.3  SERIAL NO. 694711"), std::string::npos) << ctdStatus;
  EXPECT_NE(ctdStatus.find("mode = PROFILE"), std::string::npos) << "the TWL 69 names its mode in capitals";
  const std::string headers = Ask("dh", "S>");
  EXPECT_NE(headers.find("\r\ncast   1 "), std::string::npos) << headers;
  EXPECT_NE(headers.find(" samples 0 to 332, avg = 1"), std::string::npos) << headers;
  EXPECT_NE(headers.find("\r\ncast   3 "), std::string::npos);
  EXPECT_EQ(instrument->FiringController()->Commands(), (std::vector<std::string>{"ds", "DH", "bogus", ""}));
}

TEST_F(SamplerStackTest, EchoSendsBackWhatIsHeard) {
  Start("Sipper", "TWL72", true);
  SetLine(4800, 7, 'E', true);
  EXPECT_EQ(Ask("", "A>"), "\r\nA>") << "asleep, nothing is echoed";
  const std::string status = Ask("ds", "A>");
  EXPECT_EQ(status.rfind("ds\r\n\r\nTWL 96 Sipper V 1.2", 0), 0u) << status;
  SetLine(9600, 8, 'N', false);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  const std::string headers = Ask("dh", "S>");
  EXPECT_EQ(headers.rfind("dh\r\n\r\ncast   1 ", 0), 0u) << headers;
  EXPECT_NE(headers.find(" smpls 0 to "), std::string::npos) << "the TWL 72 counts smpls";
}

// The TWL 69 and the TWL 72 echo as the instruments do, whatever the
// settings say; the TWL 72 sends a cast whole for its cast command, at the
// rate the command names once the program has followed, held by XOFF until
// XON, and then listens at its own rate again; a firmware before 3.0 does
// not know the command.
TEST_F(SamplerStackTest, TheTwl69EchoesAndTheTwl72SendsACastForItsCommand) {
  Start("AFM", "TWL69");
  SetLine(9600, 8, 'N', false);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  EXPECT_EQ(Ask("ds", "S>").rfind("ds\r\n\r\nTWL 69 V 4.3  SERIAL NO. ", 0), 0u);
  ComReset(kPort);
  instrument->Stop();

  options.samples = 60;
  Start("AFM", "TWL72");
  SetLine(9600, 8, 'N', false);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  // The memory's cast as the stack makes it: casts 1 to 3 of 20 scans each.
  std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_72));
  FillTypicalCalibration(*configuration);
  const CSimulatedCast cast(*configuration, options.cast);
  const auto scans = [&](int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += cast.ScanText(i % cast.GetScanCount()) + "\r\n";
    return text;
  };
  Send("da1\r\n");
  EXPECT_EQ(ReadUntil("da1\r\n"), "da1\r\n") << "the echo at its own rate";
  SetLine(38400, 8, 'N', false);
  EXPECT_EQ(ReadUntil("\r\nS>"), "\r\n" + scans(0, 19) + "S>");
  SetLine(9600, 8, 'N', false);
  EXPECT_EQ(Ask("", "S>"), "\r\n\r\nS>") << "its own rate again";

  Send("da2\r\n");
  EXPECT_EQ(ReadUntil("da2\r\n"), "da2\r\n");
  SetLine(38400, 8, 'N', false);
  Send("\x13");
  std::this_thread::sleep_for(milliseconds(600));
  char c;
  EXPECT_FALSE(ComRead(kPort, &c)) << "held by XOFF";
  Send("\x11");
  EXPECT_EQ(ReadUntil("\r\nS>"), "\r\n" + scans(20, 39) + "S>");
  SetLine(9600, 8, 'N', false);

  instrument->TextCtd()->SetFirmware("TWL 72 V 2.9");
  EXPECT_EQ(Ask("db1", "S>"), "db1\r\n\r\nunknown command: db1\r\nS>");
}

TEST_F(SamplerStackTest, TheRecordNamesTheDeviceEachRequestReached) {
  Start("AFM", "TWL69plusV2");
  SetLine(4800, 7, 'E', true);
  Ask("", "A>");
  Ask("ds", "A>");
  SetLine(9600, 8, 'N', false);
  Ask("", "S>");
  const std::string hardware = Ask("GetHD", "S>");
  EXPECT_NE(hardware.find("<HardwareData DeviceType='TWL69plus'"), std::string::npos) << "the XML interpreter";
  const std::vector<SStackRequest> requests = instrument->Stack()->Requests();
  std::vector<std::string> described;
  for (const SStackRequest& request : requests) described.push_back(DescribeRequest(request));
  EXPECT_EQ(described, (std::vector<std::string>{
                           "AFM took \"\\r\\n\" at 4800 7E1, DTR on",
                           "AFM took \"ds\\r\\n\" at 4800 7E1, DTR on",
                           "TWL69plusV2 took \"\\r\\n\" at 9600 8N1, DTR off",
                           "TWL69plusV2 took \"GetHD\\r\\n\" at 9600 8N1, DTR off",
                       }));
  ComReset(kPort);
  instrument->Stop();
  const std::string record = tw::testing::ReadFile(tw::testing::SandboxDir() / "stack.rec");
  EXPECT_NE(record.find(" RX \"ds\\r\\n\"\n"), std::string::npos) << record;
  EXPECT_NE(record.find(" EV \"AFM took \\\"ds\\\\r\\\\n\\\" at 4800 7E1, DTR on\"\n"), std::string::npos) << record;
  EXPECT_NE(record.find(" EV \"TWL69plusV2 took \\\"GetHD\\\\r\\\\n\\\" at 9600 8N1, DTR off\"\n"), std::string::npos);
}

TEST_F(SamplerStackTest, TheHoldfastListensWhateverDtrSays) {
  Start("Holdfast", "");
  for (const bool dtr : {false, true}) {
    SetLine(9600, 8, 'N', dtr);
    EXPECT_EQ(Ask("", "S>"), "\r\nS>") << dtr;
  }
  EXPECT_EQ(Ask("ds", "S>").rfind("\r\nTWL 67plus V2 Holdfast V 1.6  SERIAL NO. 6701", 0), 0u);
  EXPECT_NE(Ask("dh", "S>").find(" smpls 0 to "), std::string::npos);
}

TEST_F(SamplerStackTest, ATwl91IsSilentUntilTheModuleSwitchesItOn) {
  Start("AFM", "TWL91");
  PowerTheTwl91();
  Send("\r\n");
  EXPECT_EQ(ReadUntil("0F2A1C3B4D5E6F70\r\n"), "\r\n0F2A1C3B4D5E6F70\r\n") << "a reply line, no prompt";
  EXPECT_TRUE(instrument->TextCtd()->Powered());
}

// The CTDs of the classic text commands behind the module answer what the
// classic auto-fire terminal asks beyond the classic terminal: the short
// status and short header, the TWL 91 once the module powered it, the
// half-duplex address in front of a block.
TEST_F(SamplerStackTest, ClassicCtdsAnswerTheShortStatusAndHeaderAndTheTwl91NeedsPower) {
  options.classicCommands = true;
  options.profiles = 2;
  Start("AFM", "TWL91");
  PowerTheTwl91();
  EXPECT_EQ(Ask("", "S>"), "\r\nS>") << "powered, it answers with its prompt";
  const uint32_t scans = instrument->Classic()->Scans();
  const std::string shortStatus = AskClassic("*ds");
  EXPECT_EQ(shortStatus.rfind("OBP91,", 0), 0u) << shortStatus;
  EXPECT_NE(shortStatus.find(",1.3," + std::to_string(scans) + ",2,"), std::string::npos) << shortStatus;
  EXPECT_EQ(shortStatus.substr(shortStatus.size() - 2), ",N");
  const std::string headers = AskClassic("dh");
  EXPECT_EQ(headers.rfind("cast   1 ", 0), 0u) << headers;
  EXPECT_NE(headers.find("\r\ncast   2 "), std::string::npos) << headers;
  const std::string header = AskClassic("*dh2,2");
  EXPECT_EQ(header.rfind("cast 2 ", 0), 0u) << header;
  EXPECT_NE(header.find(",samples," + std::to_string(scans / 2 + 1) + "," + std::to_string(scans) + ",avg = 1"),
            std::string::npos)
      << header;
  EXPECT_EQ(AskClassic("*dh3,3"), "no such cast");
}

// The settings a sampler's arming gives the CTD behind it: the TWL 69plus's
// output format, the TWL 91's stop, format, autorun, averaging and start.
TEST_F(SamplerStackTest, ClassicCtdsKeepTheSettingsTheyAreArmedWith) {
  options.classicCommands = true;
  Start("AFM", "TWL69plus");
  SetLine(9600, 8, 'N', false);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  EXPECT_EQ(instrument->Classic()->OutputFormat(), 4);
  EXPECT_EQ(AskClassic("outputformat=0"), "") << "the prompt alone";
  EXPECT_EQ(instrument->Classic()->OutputFormat(), 0);
  EXPECT_EQ(AskClassic("navg=10"), "\r\nunknown command: navg=10") << "a setting of the TWL 91 only";
  ComReset(kPort);
  instrument->Stop();

  Start("AFM", "TWL91");
  PowerTheTwl91();
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  for (const char* command : {"startnow", "stop", "outputformat=7", "autorun=y", "navg=10"})
    EXPECT_EQ(AskClassic(command), "") << command;
  EXPECT_FALSE(instrument->Classic()->Logging()) << "stopped after it started";
  EXPECT_EQ(instrument->Classic()->OutputFormat(), 7);
  EXPECT_EQ(instrument->Classic()->Setting("autorun"), "y");
  EXPECT_EQ(instrument->Classic()->Setting("navg"), "10");
  EXPECT_EQ(AskClassic("startnow"), "");
  EXPECT_TRUE(instrument->Classic()->Logging());
  EXPECT_EQ(AskClassic("*ds").back(), 'Y') << "its short status says it logs";
}

TEST_F(SamplerStackTest, AClassicTwl69plusTakesABlockAddressedToItAndNoOther) {
  options.classicCommands = true;
  options.address = 12;
  Start("AFM", "TWL69plus");
  SetLine(9600, 8, 'N', false);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  EXPECT_EQ(Ask("outputformat=0", "S>"), "outputformat=0\r\nS>");
  // An addressed line is not echoed; its samples come one a line, then the prompt.
  const std::string block = Ask("#12dd1,3", "S>");
  EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 3) << block;
  EXPECT_EQ(block.rfind(ScanText(0) + "\r\n", 0), 0u) << block;
  Send("#07dd1,3\r\n");
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_FALSE(ComRead(kPort, &c_)) << "another's address: silence";
  EXPECT_EQ(instrument->Classic()->Blocks(), std::vector<std::string>{"1,3"});
}

// The TWL 67plus V2 logger stands alone on its line: "ncasts = " in its
// status, "smpls" in its cast lines, blocks asked for with a blank after dd,
// and its memory map.
TEST_F(SamplerStackTest, TheClassicTwl67plusV2AsksABlankAfterDd) {
  options.classicCommands = true;
  options.identity.deviceType = "TWL67plusV2";
  options.profiles = 3;
  Start("", "");
  SetLine(9600, 8, 'N', true);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  const uint32_t scans = instrument->Classic()->Scans();
  ASSERT_GT(scans, 6u);
  const std::string status = AskClassic("ds");
  EXPECT_EQ(status.rfind("TWL 67plus V2 V 1.6  SN ", 0), 0u) << status;
  EXPECT_NE(status.find("ncasts = 3 \r\n"), std::string::npos) << status;
  EXPECT_NE(status.find("samples = " + std::to_string(scans) + " "), std::string::npos) << status;
  EXPECT_NE(status.find("logdata = no "), std::string::npos) << status;
  const std::string headers = AskClassic("dh");
  EXPECT_EQ(headers.rfind("cast 0 ", 0), 0u) << headers;
  EXPECT_NE(headers.find(" smpls 0 to " + std::to_string(scans / 3 - 1) + " avg = 1 "), std::string::npos) << headers;
  EXPECT_NE(headers.find("\r\ncast 2 "), std::string::npos) << headers;
  EXPECT_EQ(AskClassic("dd0,3"), "\r\nunknown command: dd0,3") << "the firmware wants the blank";
  const std::string block = Ask("dd 0,3", "S>");
  EXPECT_EQ(block, "dd 0,3\r\n" + ScanText(0) + "\r\n" + ScanText(1) +
                       "\r\n" + ScanText(2) + "\r\n" + ScanText(3) +
                       "\r\nS>");
  EXPECT_EQ(AskClassic("flash map"), "flash pages = 2048, used = " + std::to_string((scans + 511) / 512) +
                                         ", bad = 0\r\ncasts = 3, last sample = " + std::to_string(scans - 1));
}

// The TWL 67plus V2's own bottle logic as its programming commands leave it;
// a command of that set that is malformed or out of range is refused.
TEST_F(SamplerStackTest, TheClassicTwl67plusV2KeepsItsBottleProgram) {
  options.classicCommands = true;
  options.identity.deviceType = "TWL67plusV2";
  Start("", "");
  SetLine(9600, 8, 'N', true);
  EXPECT_EQ(Ask("", "S>"), "\r\nS>");
  for (const char* command : {"pc1=-4.15620e+04", "pc2=1.20000e+00", "pt1=3.11000e+01", "padb=-1.00000e-02",
                              "batterytype=nicad", "bby", "bbt=", "bbp=10", "bup=500", "bud=10", "nb=2", "bs 1,5",
                              "bs 2,6", "bc 1,300", "bc 2,150"})
    EXPECT_EQ(AskClassic(command), "") << command;
  for (const char* command : {"pc3=abc", "batterytype=lead", "bs 0,5", "bs 1,25", "bc 25,1", "nb=25", "bbt=x"})
    EXPECT_EQ(AskClassic(command), "?CMD") << command;
  SBottleProgram expected;
  expected.values = {{"pc1", "-4.15620e+04"}, {"pc2", "1.20000e+00"}, {"pt1", "3.11000e+01"}, {"padb", "-1.00000e-02"},
                     {"batterytype", "nicad"}, {"bbt", ""}, {"bbp", "10"}, {"bup", "500"}, {"bud", "10"}, {"nb", "2"}};
  expected.bottomBottle = true;
  expected.positions = {{1, 5}, {2, 6}};
  expected.closures = {{1, 300}, {2, 150}};
  EXPECT_EQ(instrument->Classic()->BottleProgram(), expected);
  // "cp" lists what it keeps as the commands that stored it.
  EXPECT_EQ(AskClassic("cp"),
            "batterytype=nicad\r\nbbp=10\r\nbbt=\r\nbud=10\r\nbup=500\r\nnb=2\r\npadb=-1.00000e-02\r\n"
            "pc1=-4.15620e+04\r\npc2=1.20000e+00\r\npt1=3.11000e+01\r\nbby\r\nbs 1,5\r\nbs 2,6\r\nbc 1,300\r\nbc 2,150");
  EXPECT_EQ(instrument->Classic()->RefusedCommands(),
            (std::vector<std::string>{"pc3=abc", "batterytype=lead", "bs 0,5", "bs 1,25", "bc 25,1", "nb=25", "bbt=x"}));
}

// A shell cannot raise DTR on a pseudo-terminal: --dtr on makes the stack
// act as if it stood so, and the module answers at its rate only.
TEST(SimulateInstrumentStackProgramTest, AnswersAShellAtTheModulesRate) {
  const std::string link = (tw::testing::SandboxDir() / "ttySampler").string();
  tw::os::ProcessOptions options;
  options.output = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess program;
  ASSERT_TRUE(tw::os::StartProcess({tw::testing::BinPath("SimulateInstrument").string(), "--type", "AFM", "--ctd",
                                    "TWL69", "--dtr", "on", "--link", link, "--unpaced"},
                                   options, &program));
  std::string slave;
  char c;
  DWORD got = 0;
  while (ReadFile(program.output, &c, 1, &got, nullptr) && got == 1 && c != '\n') slave.push_back(c);
  ASSERT_EQ(slave.rfind("/dev/pts/", 0), 0u) << slave;

  const std::string script =
      "exec 3<>\"$0\"\n"
      "stty -F \"$0\" 4800 raw -echo\n"
      "printf '\\r\\n' >&3\n"
      "timeout 5 dd bs=1 count=4 <&3 2>/dev/null\n"
      "printf '|'\n"
      "stty -F \"$0\" 9600\n"
      "printf '\\r\\n' >&3\n"
      "timeout 5 dd bs=1 count=2 <&3 2>/dev/null\n";
  const tw::testsupport::ProgramRun shell = tw::testsupport::RunProgram("/bin/sh", {"-c", script, link});
  EXPECT_EQ(shell.exitCode, 0) << shell.err;
  const std::size_t bar = shell.out.find('|');
  ASSERT_NE(bar, std::string::npos) << shell.out;
  EXPECT_EQ(shell.out.substr(0, bar), "\r\nA>");
  const std::string at9600 = shell.out.substr(bar + 1);
  EXPECT_EQ(at9600.size(), 2u);
  EXPECT_EQ(at9600.find_first_of("<>S\r\n"), std::string::npos) << "at 9600 no prompt";

  kill(static_cast<pid_t>(program.processId), SIGTERM);
  WaitForSingleObject(program.process, INFINITE);
  DWORD exitCode = 1;
  GetExitCodeProcess(program.process, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(program.output);
  CloseHandle(program.process);
}

TEST(SimulateInstrumentStackProgramTest, WrongStacksGiveTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--type", "AFM", "--ctd", "TWL99"}, {"--type", "TWL69plus", "--ctd", "TWL69"},
        {"--type", "AFM", "--dtr", "maybe"}}) {
    const tw::testsupport::ProgramRun run = tw::testsupport::RunProgram(tw::testing::BinPath("SimulateInstrument"), args);
    EXPECT_EQ(run.exitCode, 1) << args[3];
    EXPECT_NE(run.err.find("CTDs behind a sampler: TWL2plus TWL69 TWL69plus TWL72 TWL91 TWL69plusV2 TWL72plus"),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
