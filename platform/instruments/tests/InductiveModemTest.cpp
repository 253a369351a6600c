// The simulated inductive modems through the serial layer, as a terminal
// opens the port: the SIM and the IMM with their own commands and prompts,
// the cable to the remote modem and the instruments (in this process, or in
// another over TCP on 127.0.0.1), its cut, delay and garbling, and the
// modem's latency per command.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/instruments/SimulatedModem.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/Sandbox.h"

namespace {

using namespace tw::instruments;
using std::chrono::milliseconds;

constexpr int kPort = 8;  // COM9

// What has come until it ends with `tail`, or (a fault of the test, or what
// must not come) `seconds` of real time pass.
std::string ReadUntil(const std::string& tail, double seconds = 5) {
  std::string got;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < giveUp) {
    char c;
    if (ComRead(kPort, &c)) {
      got.push_back(c);
      if (got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0) break;
    } else {
      std::this_thread::sleep_for(milliseconds(1));
    }
  }
  return got;
}

void Send(const std::string& text) {
  for (char c : text) ASSERT_TRUE(ComWrite(kPort, static_cast<unsigned char>(c)));
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class InductiveModemTest : public ::testing::Test {
 protected:
  static SSimulatedModemOptions Options(EModemKind kind) {
    SSimulatedModemOptions options;
    options.line.paced = false;
    options.line.port = kPort;
    options.modem.kind = kind;
    options.modem.replyQuietMs = 50;
    options.modem.wakeupToneMs = 300;
    return options;
  }
  // A plain instrument on the cable (asleep until a CR LF reaches it).
  CSimulatedInstrument& AddInstrument(const std::string& deviceType = "TWL66plus-IM") {
    SSimulatedInstrumentOptions options;
    options.identity.deviceType = deviceType;
    instruments.push_back(std::make_unique<CSimulatedInstrument>(options));
    return *instruments.back();
  }
  void Start(const SSimulatedModemOptions& options) {
    modem = std::make_unique<CSimulatedModem>(options);
    for (auto& instrument : instruments) modem->AddStation(instrument->Responder());
    std::string error;
    ASSERT_TRUE(modem->Start(&error)) << error;
    ASSERT_TRUE(ComInit(kPort));
  }
  void TearDown() override {
    ComReset(kPort);
    if (modem) modem->Stop();
  }
  std::string Ask(const std::string& command, const std::string& prompt = "\r\nS>") {
    Send(command + "\r\n");
    return ReadUntil(prompt);
  }
  void SetConditions(bool cut, uint32_t delayMs, double garble) {
    SLinkConditions conditions;
    conditions.cut = cut;
    conditions.delayMs = delayMs;
    conditions.garbleRate = garble;
    modem->Link().SetConditions(conditions);
  }

  std::optional<tw::os::ManualClock> manualClock;  // outlives the modem's thread
  std::vector<std::unique_ptr<CSimulatedInstrument>> instruments;
  std::unique_ptr<CSimulatedModem> modem;
};

TEST_F(InductiveModemTest, SurfaceModemAnswersItsOwnAndForwardsTheRest) {
  CSimulatedInstrument& instrument = AddInstrument();
  Start(Options(EModemKind::kSim));
  const std::string status = Ask("ds");
  EXPECT_NE(status.find("SURFACE MODEM"), std::string::npos) << status;
  EXPECT_TRUE(EndsWith(status, "\r\nS>"));
  EXPECT_EQ(Ask(""), "\r\nS>");

  // The instrument sleeps until the power-on's CR LF crosses the cable.
  EXPECT_FALSE(instrument.Instrument()->Awake());
  Ask("PWRON");
  for (int i = 0; i < 500 && !instrument.Instrument()->Awake(); ++i) std::this_thread::sleep_for(milliseconds(2));
  EXPECT_TRUE(instrument.Instrument()->Awake());
  ReadUntil("\r\nS>\r\nS>", 0.5);  // the instrument's answer to the wake-up and the modem's prompt

  // Not the modem's: down the cable, the instrument's reply back, the modem's prompt last.
  const std::string hardware = Ask("GetHD", "</HardwareData>\r\n\r\nS>\r\nS>");
  EXPECT_NE(hardware.find("<HardwareData DeviceType='TWL66plus-IM'"), std::string::npos) << hardware;
  EXPECT_EQ(instrument.Instrument()->Commands().back(), "GetHD");

  const std::vector<SModemRequest> requests = modem->Modem().Requests();
  ASSERT_GE(requests.size(), 4u);
  EXPECT_FALSE(requests[0].forwarded);
  EXPECT_EQ(requests.back().text, "GetHD");
  EXPECT_TRUE(requests.back().forwarded);
  EXPECT_EQ(requests.back().byteTicks.size(), 7u);  // the CR and LF with the command
}

TEST_F(InductiveModemTest, ModuleSettingsPromptAndWakeUp) {
  SSimulatedModemOptions options = Options(EModemKind::kImm);
  options.modem.configType = 2;
  options.modem.enableBinaryData = 1;
  options.modem.modemPrompt = "Mooring>";
  Start(options);
  const std::string prompt = "\r\nMooring>";
  const std::string hardware = Ask("gethd", prompt);
  EXPECT_EQ(hardware.rfind("\r\n<HardwareData DeviceType='IMM'", 0), 0u) << hardware;
  EXPECT_TRUE(EndsWith(hardware, "</HardwareData>\r\n<Executed/>\r\nMooring>"));
  const std::string configuration = Ask("GetCD", prompt);
  EXPECT_NE(configuration.find("<Settings ConfigType='2' DebugLevel='0' EnableBinaryData='1' ModemPrompt='Mooring>'/>"),
            std::string::npos)
      << configuration;
  // The SIM's status is not the IMM's.
  EXPECT_NE(Ask("ds", prompt).find("<Error type='INVALID COMMAND' msg='ds'/>"), std::string::npos);

  EXPECT_EQ(Ask("FCL", prompt), "\r\n<Executed/>\r\nMooring>");
  EXPECT_TRUE(modem->Modem().LineCaptured());
  Send("SendWakeupTone\r\n");
  EXPECT_EQ(ReadUntil("<Executing/>"), "\r\n<Executing/>");
  EXPECT_EQ(ReadUntil(prompt), "\r\n<Executed/>\r\nMooring>");

  // Without the attributes a configuration lacks.
  options.modem.configType = -1;
  options.modem.debugLevel = -1;
  ComReset(kPort);
  modem->Stop();
  Start(options);
  EXPECT_NE(Ask("GetCD", prompt).find("<Settings EnableBinaryData='1' ModemPrompt='Mooring>'/>"), std::string::npos);
}

TEST_F(InductiveModemTest, RemoteModemAnswersOnlyItsOwnId) {
  SSimulatedModemOptions options = Options(EModemKind::kImm);
  SRemoteModemSettings remote;
  remote.id = 5;
  options.remoteModem = remote;
  Start(options);
  const std::string reply = Ask("!05GetHD", "\r\nIMM>");
  EXPECT_NE(reply.find("<RemoteReply><HardwareData DeviceType='IMM'"), std::string::npos) << reply;
  EXPECT_TRUE(EndsWith(reply, "</RemoteReply>\r\n\r\n<Executed/>\r\nIMM>"));
  // Another ID: nobody answers, and the modem gives the line up after the quiet time.
  EXPECT_EQ(Ask("!07GetHD", "\r\nIMM>"), "\r\n<Executed/>\r\nIMM>");
  EXPECT_EQ(modem->RemoteModem()->Commands(), std::vector<std::string>{"GetHD"});

  ComReset(kPort);
  modem->Stop();
  remote.kind = ERemoteModemKind::kObplus;
  options.remoteModem = remote;
  Start(options);
  EXPECT_EQ(Ask("!05GetHD", "\r\nIMM>"), "\r\n<Executed/>\r\nIMM>");
  EXPECT_NE(Ask("!05DS", "\r\nIMM>").find("OBplus IM"), std::string::npos);
}

TEST_F(InductiveModemTest, CutDelayedAndGarbledCable) {
  manualClock.emplace();
  SSimulatedModemOptions options = Options(EModemKind::kSim);
  SRemoteModemSettings remote;
  options.remoteModem = remote;
  Start(options);
  tw::os::ManualClock& clock = *manualClock;
  // Moves the clock on until `tail` has come.
  const auto askAdvancing = [&](const std::string& command, const std::string& tail) {
    Send(command + "\r\n");
    std::string got;
    for (int i = 0; i < 200 && !EndsWith(got, tail); ++i) {
      clock.Advance(10);
      got += ReadUntil(tail, 0.01);
    }
    return got;
  };

  SetConditions(true, 0, 0);
  // The serial port stays up: the modem answers; nothing comes over the cable.
  EXPECT_NE(askAdvancing("ds", "\r\nS>").find("SURFACE MODEM"), std::string::npos);
  EXPECT_EQ(askAdvancing("!05GetHD", "\r\nS>"), "\r\nS>");
  EXPECT_GT(modem->Link().Statistics().lost, 0u);

  SetConditions(false, 400, 0);
  Send("!05GetHD\r\n");
  std::string early;
  for (int i = 0; i < 30; ++i) {
    clock.Advance(10);
    early += ReadUntil("<", 0.01);
  }
  EXPECT_EQ(early, "");  // 300 ms: the request is still on its way
  std::string reply;
  for (int i = 0; i < 200 && !EndsWith(reply, "\r\nS>"); ++i) {
    clock.Advance(10);
    reply += ReadUntil("\r\nS>", 0.01);
  }
  EXPECT_NE(reply.find("<RemoteReply>"), std::string::npos) << reply;

  // Garbled on its way down, the request reaches the remote modem as nothing it knows.
  const std::size_t heard = modem->RemoteModem()->Commands().size();
  const uint64_t garbledBefore = modem->Link().Statistics().garbled;
  SetConditions(false, 0, 1.0);
  EXPECT_EQ(askAdvancing("!05GetHD", "\r\nS>"), "\r\nS>");
  EXPECT_EQ(modem->Link().Statistics().garbled - garbledBefore, 10u);
  EXPECT_EQ(modem->RemoteModem()->Commands().size(), heard);
}

TEST_F(InductiveModemTest, LatencyPerCommandAndTheTimesOfItsBytes) {
  manualClock.emplace();
  SSimulatedModemOptions options = Options(EModemKind::kSim);
  options.modem.latencyMs = 200;
  Start(options);
  tw::os::ManualClock& clock = *manualClock;
  uint64_t sent = 0;
  for (char c : std::string("ds\r\n")) {
    Send(std::string(1, c));
    ++sent;
    // Each byte is taken before the clock moves on.
    for (int i = 0; i < 2000 && modem->Line().Statistics().received < sent; ++i)
      std::this_thread::sleep_for(milliseconds(1));
    clock.Advance(4);
  }
  clock.Advance(150);
  EXPECT_EQ(ReadUntil("\r\nS>", 0.2), "");
  clock.Advance(100);
  EXPECT_NE(ReadUntil("\r\nS>").find("SURFACE MODEM"), std::string::npos);
  const std::vector<SModemRequest> requests = modem->Modem().Requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].byteTicks.size(), 4u);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(requests[0].byteTicks[i] - requests[0].byteTicks[i - 1], 4u);
}

TEST_F(InductiveModemTest, InstrumentsWithIdsBehindTheModem) {
  SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL66plus-IM";
  options.ids = {5, 7};
  instruments.push_back(std::make_unique<CSimulatedInstrument>(options));
  Start(Options(EModemKind::kSim));
  Ask("PWRON");
  ReadUntil("\r\nS>", 0.3);
  // Only 07 answers its request.
  const std::string hardware = Ask("#07GetHD", "</HardwareData>\r\n\r\nS>\r\nS>");
  EXPECT_NE(hardware.find("<HardwareData DeviceType='TWL66plus-IM'"), std::string::npos) << hardware;
  EXPECT_EQ(instruments.back()->Member(7)->Commands().back(), "GetHD");
  EXPECT_TRUE(instruments.back()->Member(5)->Commands().empty());
  // Both answer "id?": their answers collide on the cable.
  Send("id?\r\n");
  ReadUntil("\r\nS>");
  EXPECT_GT(instruments.back()->Rs485()->Collisions(), 0u);
}

// A modem and an instrument as SimulateInstrument processes, the instrument
// on the modem's cable over TCP on 127.0.0.1.
TEST(InductiveModemProgramTest, InstrumentBehindAModemInAnotherProcess) {
  tw::os::ProcessOptions options;
  options.output = tw::os::ChildStream::Pipe;
  const auto readLine = [](HANDLE output) {
    std::string line;
    char c;
    DWORD got = 0;
    while (ReadFile(output, &c, 1, &got, nullptr) && got == 1 && c != '\n') line.push_back(c);
    return line;
  };
  const std::string program = tw::testing::BinPath("SimulateInstrument").string();
  tw::os::StartedProcess modemProcess;
  ASSERT_TRUE(tw::os::StartProcess({program, "--modem", "sim", "--unpaced"}, options, &modemProcess));
  const std::string slave = readLine(modemProcess.output);
  const std::string address = readLine(modemProcess.output);
  ASSERT_EQ(slave.rfind("/dev/pts/", 0), 0u) << slave;
  ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
  tw::os::StartedProcess instrumentProcess;
  ASSERT_TRUE(tw::os::StartProcess({program, "--behind-modem", address, "--type", "TWL81-IM", "--awake"}, options,
                                   &instrumentProcess));
  EXPECT_EQ(readLine(instrumentProcess.output), address);

  tw::serial::SetPortDevice(kPort, slave);
  ASSERT_TRUE(ComInit(kPort));
  std::string hardware;
  // The station may join a moment after it printed its address.
  for (int i = 0; i < 50 && hardware.find("<HardwareData") == std::string::npos; ++i) {
    Send("GetHD\r\n");
    hardware = ReadUntil("\r\nS>\r\nS>", 1);
  }
  EXPECT_NE(hardware.find("<HardwareData DeviceType='TWL81-IM'"), std::string::npos) << hardware;
  ComReset(kPort);
  tw::serial::ClearPortDevice(kPort);

  // The instrument ends when its modem goes.
  kill(static_cast<pid_t>(modemProcess.processId), SIGTERM);
  for (const tw::os::StartedProcess* process : {&modemProcess, &instrumentProcess}) {
    EXPECT_EQ(WaitForSingleObject(process->process, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process->process, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process->output);
    CloseHandle(process->process);
  }
}

}  // namespace

// The classic terminal's modem commands on the SIM, with a classic TWL 83-IM
// at ID 7 on the cable: "@pwron" wakes it, "id?" crosses and it answers its
// ID, "#07ds" reaches it by its address, "pwroff" is the modem's own.
TEST_F(InductiveModemTest, SurfaceModemTakesTheClassicTerminalsCommands) {
  SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL83IM";
  options.classicCommands = true;
  options.address = 7;
  instruments.push_back(std::make_unique<CSimulatedInstrument>(options));
  Start(Options(EModemKind::kSim));
  Ask("@pwron");  // the instrument wakes without a word
  const std::string id = Ask("id?", "id = 07\r\nS>\r\nS>");
  EXPECT_NE(id.find("id = 07"), std::string::npos) << id;
  const std::string status = Ask("#07ds", "not logging\r\nS>\r\nS>");
  EXPECT_NE(status.find("TWL 83IM V 2.3"), std::string::npos) << status;
  EXPECT_EQ(Ask("pwroff"), "\r\nS>");
  const std::vector<SModemRequest> requests = modem->Modem().Requests();
  ASSERT_GE(requests.size(), 4u);
  EXPECT_FALSE(requests.front().forwarded) << requests.front().text;
  EXPECT_TRUE(requests[requests.size() - 3].forwarded);
  EXPECT_TRUE(requests[requests.size() - 2].forwarded);
  EXPECT_FALSE(requests.back().forwarded);
}

// As the classic terminal meets the SIM: a lone CR gives the prompt and ends
// a command, a LF right after it adds nothing.
TEST_F(InductiveModemTest, ASurfaceModemThatEndsLinesAtACarriageReturn) {
  SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL83IM";
  options.classicCommands = true;
  options.address = 7;
  instruments.push_back(std::make_unique<CSimulatedInstrument>(options));
  SSimulatedModemOptions modemOptions = Options(EModemKind::kSim);
  modemOptions.modem.carriageReturnEndsLine = true;
  Start(modemOptions);
  Send("\r");
  EXPECT_EQ(ReadUntil("S>"), "\r\nS>");
  Send("@pwron\r\n");
  EXPECT_EQ(ReadUntil("S>"), "\r\nS>") << "one prompt for the CR LF";
  Send("#07ds\r");
  const std::string status = ReadUntil("not logging\r\nS>");
  EXPECT_NE(status.find("TWL 83IM V 2.3"), std::string::npos) << status;
  const std::vector<SModemRequest> requests = modem->Modem().Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].text, "@pwron");
  EXPECT_EQ(requests[2].text, "#07ds");
  EXPECT_TRUE(requests[2].forwarded);
}
