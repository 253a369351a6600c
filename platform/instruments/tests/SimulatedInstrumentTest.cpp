// The simulated RS-232 instrument, through the serial layer as a terminal
// opens it: over a fresh pseudo-terminal whose slave the port map names.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/Sandbox.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using namespace tw::instruments;
using std::chrono::milliseconds;

constexpr int kPort = 7;  // COM8

// Reads what has come until `tail` ends it, `count` bytes have come, or
// (a fault of the test) five real seconds pass.
std::string ReadUntil(const std::string& tail, std::size_t count = SIZE_MAX) {
  std::string got;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < giveUp && got.size() < count) {
    char c;
    if (ComRead(kPort, &c)) {
      got.push_back(c);
      if (!tail.empty() && got.size() >= tail.size() &&
          got.compare(got.size() - tail.size(), tail.size(), tail) == 0)
        break;
    } else {
      std::this_thread::sleep_for(milliseconds(1));
    }
  }
  return got;
}

// Everything that comes within a short real time: for what must not come.
std::string ReadFor(milliseconds span) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    char c;
    if (ComRead(kPort, &c)) got.push_back(c);
    else std::this_thread::sleep_for(milliseconds(1));
  }
  return got;
}

void Send(const std::string& text) {
  for (char c : text) ASSERT_TRUE(ComWrite(kPort, static_cast<unsigned char>(c)));
}

std::string Ask(const std::string& command) {
  Send(command + "\r\n");
  return ReadUntil("S>");
}

bool HoldsPromptCharacters(const std::string& text) {
  return text.find_first_of("<>S\r\n") != std::string::npos;
}

class SimulatedInstrumentTest : public ::testing::Test {
 protected:
  void Start(SSimulatedInstrumentOptions options = Unpaced()) {
    options.line.port = kPort;
    instrument = std::make_unique<CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    ASSERT_TRUE(ComInit(kPort));
  }
  static SSimulatedInstrumentOptions Unpaced() {
    SSimulatedInstrumentOptions options;
    options.line.paced = false;
    return options;
  }
  static SSimulatedInstrumentOptions AwakeUnpaced() {
    SSimulatedInstrumentOptions options = Unpaced();
    options.settings.startAwake = true;
    return options;
  }
  void TearDown() override {
    ComReset(kPort);
    if (instrument) instrument->Stop();
  }
  uint64_t Produced() { return instrument->Line().Statistics().produced; }
  // The clock outlives the instrument's thread, which reads it until TearDown stops it.
  tw::os::ManualClock& InstallManualClock() { return manualClock.emplace(); }

  std::optional<tw::os::ManualClock> manualClock;
  std::unique_ptr<CSimulatedInstrument> instrument;
};

TEST_F(SimulatedInstrumentTest, AsleepUntilACarriageReturnAndLineFeed) {
  SSimulatedInstrumentOptions options = Unpaced();
  options.settings.sleepAfterMs = 60000;
  tw::os::ManualClock& clock = InstallManualClock();
  Start(options);
  // Asleep, a command is not heard; its CR LF wakes the instrument.
  EXPECT_EQ(Ask("GetSD"), "\r\nS>");
  const std::string hardware = Ask("GetHD");
  EXPECT_EQ(hardware.rfind("\r\n<HardwareData DeviceType='TWL69plus' SerialNumber='01694711'>", 0), 0u)
      << hardware;
  EXPECT_NE(hardware.find("</HardwareData>\r\n\r\nS>"), std::string::npos);

  clock.Advance(60000);
  for (int i = 0; i < 500 && instrument->Instrument()->Awake(); ++i)
    std::this_thread::sleep_for(milliseconds(10));
  EXPECT_FALSE(instrument->Instrument()->Awake());
  EXPECT_EQ(Ask("GetHD"), "\r\nS>");
}

TEST_F(SimulatedInstrumentTest, RepliesCarryWhatTheReadersNeed) {
  Start(AwakeUnpaced());
  EXPECT_EQ(Ask("OutputExecutedTag=Y"), "\r\n<Executed/>\r\nS>");
  const std::string status = Ask("GetSD");
  for (const char* element : {"<MemorySummary>", "<Bytes>11000</Bytes>", "<Samples>1000</Samples>",
                              "<SamplesFree>", "<SampleLength>11</SampleLength>",
                              "<Profiles>3</Profiles>", "<DateTime>"})
    EXPECT_NE(status.find(element), std::string::npos) << element;
  EXPECT_NE(status.find("</StatusData>\r\n<Executed/>\r\nS>"), std::string::npos);
  const std::string calibration = Ask("GetCC");
  EXPECT_NE(calibration.find("<Calibration format='TEMP1' id='Temperature'>"), std::string::npos);
  EXPECT_NE(calibration.find("<SerialNum>4711</SerialNum>"), std::string::npos);
  EXPECT_NE(calibration.find("<A0>"), std::string::npos);
  EXPECT_NE(Ask("GetCD").find("<SampleInterval>"), std::string::npos);
  EXPECT_NE(Ask("GetEC").find("<EventList"), std::string::npos);
  EXPECT_NE(Ask("GetHeaders:2,2").find("<Header cast='2'><![CDATA[cast   2 "), std::string::npos);
  EXPECT_NE(Ask("DH").find("cast   3 "), std::string::npos);
  const std::string address = Ask("GetProfileAddr:2");
  EXPECT_NE(address.find("<Addr>3663</Addr>"), std::string::npos) << address;
  EXPECT_NE(Ask("GetProfileAddr:4").find("<Error type='INVALID PROFILE'"), std::string::npos);
  EXPECT_NE(Ask("Bogus").find("<Error type='INVALID COMMAND'"), std::string::npos);
  EXPECT_EQ(Ask("EchoCharacters=Y"), "\r\n<Executed/>\r\nS>");
  EXPECT_EQ(Ask("Stop"), "Stop\r\n\r\n<Executed/>\r\nS>");
}

// Told to end its replies with the executed tag alone, the instrument never
// sends the prompt: not after a reply, not as the answer to the wake-up.
TEST_F(SimulatedInstrumentTest, WithoutThePromptRepliesEndWithTheExecutedTagAlone) {
  SSimulatedInstrumentOptions options = Unpaced();
  options.settings.output.executedTag = true;
  options.settings.output.prompt = false;
  Start(options);
  Send("\r\n");
  EXPECT_EQ(ReadUntil("<Executed/>"), "\r\n<Executed/>");
  Send("GetHD\r\n");
  const std::string hardware = ReadUntil("</HardwareData>\r\n<Executed/>");
  EXPECT_EQ(hardware.rfind("\r\n<HardwareData DeviceType=", 0), 0u) << hardware;
  Send("Stop\r\n");
  EXPECT_EQ(ReadUntil("<Executed/>"), "\r\n<Executed/>");
  EXPECT_EQ(ReadFor(milliseconds(50)).find("S>"), std::string::npos);
}

// DataCRC is the CRC-32 register without its final inversion: over the digit
// characters of a text block, over the bytes of a binary one.
TEST_F(SimulatedInstrumentTest, UploadBlocksInTextAndBinary) {
  EXPECT_EQ(UploadBlockCrc("123456789"), 0x340BC6D9u);
  Start(AwakeUnpaced());
  const std::string text = Ask("uploadData:16,20");
  const std::size_t data = text.find("<Data>"), end = text.find("</Data>");
  ASSERT_NE(end, std::string::npos) << text;
  EXPECT_NE(text.find("<TWLDataUpload startAddr='16'><Type>0</Type><Bytes>20</Bytes><Data>\r\n"),
            std::string::npos);
  std::string digits;
  std::string bytes;
  for (std::size_t i = data + 6; i < end; ++i)
    if (std::isxdigit(static_cast<unsigned char>(text[i]))) digits.push_back(text[i]);
  ASSERT_EQ(digits.size(), 40u);
  char crc[40];
  std::snprintf(crc, sizeof crc, "<DataCRC>%08X</DataCRC>", UploadBlockCrc(digits));
  EXPECT_NE(text.find(crc), std::string::npos);
  for (std::size_t i = 0; i < 20; ++i) bytes.push_back(static_cast<char>(instrument->Replies().Memory().ByteAt(16 + static_cast<uint32_t>(i))));

  Ask("SetUploadType=1");
  const std::string binary = Ask("uploadData:16,20");
  EXPECT_NE(binary.find("<Type>1</Type><Bytes>20</Bytes><Data>" + bytes + "</Data>"), std::string::npos);
  std::snprintf(crc, sizeof crc, "<DataCRC>%08X</DataCRC>", UploadBlockCrc(bytes));
  EXPECT_NE(binary.find(crc), std::string::npos);
  EXPECT_NE(Ask("uploadData:10990,20").find("<Error type='INVALID RANGE'"), std::string::npos);
}

TEST_F(SimulatedInstrumentTest, AnswersOnlyAtItsOwnRate) {
  Start(AwakeUnpaced());
  EXPECT_NE(Ask("GetHD").find("<HardwareData"), std::string::npos);
  ASSERT_TRUE(ComSetState(kPort, 19200, 8, 1, 'N', 0x80));
  Send("GetHD\r\n");
  const std::string garbage = ReadUntil("", 7);
  EXPECT_EQ(garbage.size(), 7u);
  EXPECT_FALSE(HoldsPromptCharacters(garbage));
  EXPECT_EQ(ReadFor(milliseconds(50)), "");
  // The framing counts too: 7E1 at the right rate is no better.
  ASSERT_TRUE(ComSetState(kPort, 9600, 7, 1, 'E', 0x80));
  Send("GetHD\r\n");
  EXPECT_FALSE(HoldsPromptCharacters(ReadUntil("", 7)));
  ASSERT_TRUE(ComSetState(kPort, 9600, 8, 1, 'N', 0x80));
  EXPECT_NE(Ask("GetHD").find("<HardwareData"), std::string::npos);
}

TEST_F(SimulatedInstrumentTest, NewRateAfterTheConfirmation) {
  Start(AwakeUnpaced());
  EXPECT_EQ(Ask("SetBaudRate=19200"), "\r\n\r\nS>");
  EXPECT_EQ(instrument->Line().Baud(), 9600);
  EXPECT_EQ(Ask("SetBaudRate=19200"), "\r\n\r\nS>");  // the confirmation's reply still at 9600
  EXPECT_EQ(instrument->Line().Baud(), 19200);
  Send("GetHD\r\n");
  EXPECT_FALSE(HoldsPromptCharacters(ReadUntil("", 7)));
  ASSERT_TRUE(ComSetState(kPort, 19200, 8, 1, 'N', 0x80));
  EXPECT_NE(Ask("GetHD").find("<HardwareData"), std::string::npos);
  EXPECT_NE(Ask("SetBaudRate=12345").find("<Error"), std::string::npos);
}

// Pacing follows the clock byte for byte: at 9600 baud a character takes
// 10 bit times, so 960 of them in a second, and no drift over ten.
TEST_F(SimulatedInstrumentTest, PacedAtTenBitTimesACharacter) {
  tw::os::ManualClock& clock = InstallManualClock();
  SSimulatedInstrumentOptions options;
  options.settings.startAwake = true;
  options.line.paced = true;
  options.samples = 10000;
  Start(options);
  // A reply's first byte goes at once, so its arrival shows that the
  // instrument has the request before the clock moves on.
  Send("SetUploadType=1\r\n");
  ASSERT_EQ(ReadUntil("", 1).size(), 1u);
  clock.Advance(10);
  ASSERT_NE(ReadUntil("S>").find("S>"), std::string::npos);
  // Then ask for 12000 bytes and count as time moves on.
  Send("uploadData:0,12000\r\n");
  std::size_t received = ReadUntil("", 1).size();
  ASSERT_EQ(received, 1u);
  for (int second = 1; second <= 10; ++second) {
    for (int step = 0; step < 10; ++step) {
      clock.Advance(100);
      std::this_thread::sleep_for(milliseconds(3));
    }
    // Everything due by now arrives (a little real time for the threads).
    const uint64_t due = static_cast<uint64_t>(second) * 960;
    for (int i = 0; i < 200 && received < due; ++i) {
      received += ReadFor(milliseconds(5)).size();
    }
    received += ReadFor(milliseconds(5)).size();
    EXPECT_NEAR(static_cast<double>(received), static_cast<double>(due), 1.0) << second << " s";
  }
}

// An escape stops the reply being sent; the CR LF after it gets the prompt.
TEST_F(SimulatedInstrumentTest, EscapeStopsTheReplyInProgress) {
  tw::os::ManualClock& clock = InstallManualClock();
  SSimulatedInstrumentOptions options;
  options.settings.startAwake = true;
  Start(options);
  Send("uploadData:0,400\r\n");
  std::string got = ReadUntil("", 1);  // the first character goes at once
  ASSERT_EQ(got.size(), 1u);
  clock.Advance(50);  // about 48 characters more at 9600 baud
  got += ReadUntil("", 40);
  Send("\x1b\r\n");
  std::this_thread::sleep_for(milliseconds(20));
  for (int i = 0; i < 20; ++i) {
    clock.Advance(50);
    std::this_thread::sleep_for(milliseconds(5));
    got += ReadFor(milliseconds(5));
  }
  got += ReadFor(milliseconds(300));  // what a busy machine held back; the stopped clock lets nothing more go
  EXPECT_EQ(got.find("</TWLDataUpload>"), std::string::npos) << got;
  ASSERT_GE(got.size(), 6u);
  EXPECT_EQ(got.substr(got.size() - 6), "\r\n\r\nS>");
  EXPECT_LT(got.size(), 200u);
}

struct SFaultCase {
  const char* name;
  SFault fault;
};

// Each fault acts at the byte it was given (counted from the instrument's
// start): here the eleventh byte of a hardware data reply.
TEST_F(SimulatedInstrumentTest, ByteFaultsActAtTheirOffset) {
  Start(AwakeUnpaced());
  const std::string clean = Ask("GetHD");
  ASSERT_GT(clean.size(), 100u);
  const SFaultCase cases[] = {
      {"flip", {EFault::kFlipBits, 10, 2}},
      {"drop", {EFault::kDropBytes, 10, 3}},
      {"insert", {EFault::kInsertBytes, 10, 2}},
  };
  for (const SFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    SFault fault = c.fault;
    fault.offset += Produced();
    instrument->AddFault(fault);
    const std::string got = Ask("GetHD");
    ASSERT_GE(got.size(), 12u);
    EXPECT_EQ(got.substr(0, 10), clean.substr(0, 10));
    switch (fault.kind) {
      case EFault::kFlipBits:
        ASSERT_EQ(got.size(), clean.size());
        for (std::size_t i = 0; i < got.size(); ++i)
          EXPECT_EQ(got[i] != clean[i], i == 10 || i == 11) << i;
        break;
      case EFault::kDropBytes: EXPECT_EQ(got, clean.substr(0, 10) + clean.substr(13)); break;
      default:
        EXPECT_EQ(got.size(), clean.size() + 2);
        EXPECT_EQ(got.substr(12), clean.substr(10));
        break;
    }
  }
  // Garbling at a rate of one: every byte from the offset on is flipped,
  // dropped or doubled, none before it.
  instrument->AddFault({EFault::kGarbleRate, Produced() + 10, 1, 1.0});
  Send("GetHD\r\n");
  const std::string garbled = ReadUntil("", 30);
  ASSERT_EQ(garbled.size(), 30u);
  EXPECT_EQ(garbled.substr(0, 10), clean.substr(0, 10));
  EXPECT_NE(garbled.substr(10, 20), clean.substr(10, 20));
}

TEST_F(SimulatedInstrumentTest, PauseBeforeTheByteItWasGiven) {
  tw::os::ManualClock& clock = InstallManualClock();
  Start(AwakeUnpaced());
  instrument->AddFault({EFault::kPause, Produced() + 10, 1, 0, 500});
  Send("GetHD\r\n");
  EXPECT_EQ(ReadUntil("", 10).size(), 10u);
  EXPECT_EQ(ReadFor(milliseconds(100)), "");
  clock.Advance(499);
  EXPECT_EQ(ReadFor(milliseconds(50)), "");
  clock.Advance(1);
  EXPECT_NE(ReadUntil("S>").find("</HardwareData>"), std::string::npos);
}

TEST_F(SimulatedInstrumentTest, SilenceFromAByteOn) {
  Start(AwakeUnpaced());
  instrument->AddFault({EFault::kSilence, Produced() + 10});
  Send("GetHD\r\n");
  EXPECT_EQ(ReadUntil("", 10).size(), 10u);
  EXPECT_EQ(ReadFor(milliseconds(100)), "");
  Send("GetSD\r\n");
  EXPECT_EQ(ReadFor(milliseconds(100)), "");
  EXPECT_FALSE(tw::serial::IsPortInErrorState(kPort));  // the port is still open and well
}

TEST_F(SimulatedInstrumentTest, HangUpAndReturnUnderTheSameName) {
  tw::os::ManualClock& clock = InstallManualClock();
  Start(AwakeUnpaced());
  const std::string first = instrument->SlaveName();
  instrument->AddFault({EFault::kHangUp, Produced() + 10, 1, 0, 2000});
  Send("GetHD\r\n");
  EXPECT_EQ(ReadUntil("", 10).size(), 10u);
  char c;
  for (int i = 0; i < 500 && ComResult(kPort) != COM_ERR_LINE_GONE; ++i) {
    ComRead(kPort, &c);
    std::this_thread::sleep_for(milliseconds(2));
  }
  EXPECT_EQ(ComResult(kPort), COM_ERR_LINE_GONE);
  EXPECT_TRUE(instrument->Line().IsHungUp());
  // Meanwhile the port names no device, as a pulled adapter's: the freed
  // number may already be another pseudo-terminal's.
  EXPECT_EQ(tw::serial::PortDevice(kPort), "");
  EXPECT_EQ(ComPortPresent(kPort), COM_PORT_ABSENT);

  clock.Advance(2000);
  for (int i = 0; i < 500 && instrument->Line().IsHungUp(); ++i)
    std::this_thread::sleep_for(milliseconds(2));
  ASSERT_FALSE(instrument->Line().IsHungUp());
  EXPECT_NE(instrument->SlaveName(), first);
  EXPECT_EQ(tw::serial::PortDevice(kPort), instrument->SlaveName());
  ASSERT_TRUE(ComInit(kPort));
  EXPECT_NE(Ask("GetHD").find("<HardwareData"), std::string::npos);
}

TEST_F(SimulatedInstrumentTest, EndlessChatterWithoutAPrompt) {
  Start(AwakeUnpaced());
  instrument->AddFault({EFault::kChatter, Produced() + 4});
  Send("GetHD\r\n");
  const std::string got = ReadUntil("", 20000);
  ASSERT_EQ(got.size(), 20000u);
  // The reply's first four bytes, then garbage without one character of a prompt.
  EXPECT_EQ(got.substr(0, 4), "\r\n<H");
  EXPECT_FALSE(HoldsPromptCharacters(got.substr(4)));
}

TEST_F(SimulatedInstrumentTest, SlowInstrument) {
  tw::os::ManualClock& clock = InstallManualClock();
  SSimulatedInstrumentOptions options;
  options.settings.startAwake = true;
  Start(options);
  instrument->AddFault({EFault::kSlow, 0, 1, 0, 99});
  Send("GetHD\r\n");
  // 99 ms more than the 1.04 ms a character needs at 9600: about one a 100 ms,
  // the first at once, before the clock moves.
  std::size_t received = ReadUntil("", 1).size();
  ASSERT_EQ(received, 1u);
  for (int step = 0; step < 10; ++step) {
    clock.Advance(100);
    std::this_thread::sleep_for(milliseconds(10));
    received += ReadFor(milliseconds(5)).size();
  }
  received += ReadFor(milliseconds(300)).size();  // what a busy machine held back; the stopped clock lets nothing more go
  EXPECT_GE(received, 9u);
  EXPECT_LE(received, 11u);
}

TEST_F(SimulatedInstrumentTest, BlockFaults) {
  Start(AwakeUnpaced());
  const std::string clean = Ask("uploadData:0,64");
  instrument->AddFault({EFault::kWrongCrc});
  const std::string wrong = Ask("uploadData:0,64");
  EXPECT_EQ(wrong.size(), clean.size());
  EXPECT_NE(wrong, clean);
  EXPECT_EQ(wrong.substr(0, wrong.find("<DataCRC>")), clean.substr(0, clean.find("<DataCRC>")));
  instrument->AddFault({EFault::kShortBlock});
  const std::string shortBlock = Ask("uploadData:0,64");
  EXPECT_NE(shortBlock.find("<Bytes>64</Bytes>"), std::string::npos);
  EXPECT_LT(shortBlock.size(), clean.size());
  instrument->AddFault({EFault::kFewerBytes});
  const std::string fewer = Ask("uploadData:0,64");
  EXPECT_NE(fewer.find("<Bytes>48</Bytes>"), std::string::npos) << fewer;
  EXPECT_EQ(fewer.substr(0, fewer.find("<Data>") + 6 + 2 + 32), clean.substr(0, clean.find("<Data>") + 6 + 2 + 32)
                                                                      .replace(clean.find("<Bytes>") + 7, 2, "48"));
  instrument->AddFault({EFault::kWrongEndTag});
  std::string expected = clean;
  expected[clean.rfind("</TWLDataUpload>") + 14] = 'e';
  EXPECT_EQ(Ask("uploadData:0,64"), expected) << "one bit of the end tag's last letter";
  EXPECT_EQ(Ask("uploadData:0,64"), clean);  // one block each
}

TEST_F(SimulatedInstrumentTest, BreakModemLinesAndClockCommandsReachTheInstrument) {
  tw::os::ManualClock& clock = InstallManualClock();
  Start(AwakeUnpaced());
  const uint64_t start = tw::os::Ticks();
  ASSERT_TRUE(ComBreakOn(kPort));
  clock.Advance(5000);
  ASSERT_TRUE(ComBreakOff(kPort));
  ASSERT_TRUE(ComDTROff(kPort));
  std::vector<std::pair<tw::serial::ELineEvent, uint64_t>> seen;
  for (const tw::serial::SLineEventRecord& e : instrument->Line().LineEvents())
    if (e.event == tw::serial::ELineEvent::kBreakOn || e.event == tw::serial::ELineEvent::kBreakOff ||
        e.event == tw::serial::ELineEvent::kDtrOff)
      seen.push_back({e.event, e.ticks - start});
  const std::vector<std::pair<tw::serial::ELineEvent, uint64_t>> expected = {
      {tw::serial::ELineEvent::kBreakOn, 0},
      {tw::serial::ELineEvent::kBreakOff, 5000},
      {tw::serial::ELineEvent::kDtrOff, 5000}};
  EXPECT_EQ(seen, expected);

  clock.Advance(250);
  Send("SetDateTime=2024-03-05T14:00:00\r\n");
  ReadUntil("S>");
  const std::vector<SClockCommand> commands = instrument->Instrument()->ClockCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].text, "SetDateTime=2024-03-05T14:00:00");
  EXPECT_EQ(commands[0].ticks - start, 5250u);
  EXPECT_NE(Ask("GetSD").find("<DateTime>2024-03-05T14:00:00</DateTime>"), std::string::npos);
}

// A stopped clock reads the same whenever it is asked, and a clock command
// sets it where it then stays.
TEST_F(SimulatedInstrumentTest, AStoppedClockStandsWhereItWasSet) {
  tw::os::ManualClock& clock = InstallManualClock();
  SSimulatedInstrumentOptions options = AwakeUnpaced();
  options.settings.stoppedClock = 1709650800;  // 5 March 2024 15:00:00 UTC
  Start(options);
  EXPECT_NE(Ask("GetSD").find("<DateTime>2024-03-05T15:00:00</DateTime>"), std::string::npos);
  clock.Advance(3600000);
  EXPECT_NE(Ask("GetSD").find("<DateTime>2024-03-05T15:00:00</DateTime>"), std::string::npos);
  Send("SetDateTime=2024-03-06T09:30:00\r\n");
  ReadUntil("S>");
  clock.Advance(3600000);
  EXPECT_NE(Ask("GetSD").find("<DateTime>2024-03-06T09:30:00</DateTime>"), std::string::npos);
}

TEST_F(SimulatedInstrumentTest, RecordedExchangeReplaysAndReportsAChangedRequest) {
  const std::string record = (tw::testing::SandboxDir() / "exchange.rec").string();
  SSimulatedInstrumentOptions options = Unpaced();
  options.line.recordPath = record;
  Start(options);
  const std::string wake = Ask("");
  const std::string hardware = Ask("GetHD");
  const std::string status = Ask("GetSD");
  ComReset(kPort);
  instrument->Stop();

  SSimulatedInstrumentOptions replaying = Unpaced();
  replaying.replayPath = record;
  Start(replaying);
  EXPECT_EQ(Ask(""), wake);
  EXPECT_EQ(Ask("GetHD"), hardware);
  EXPECT_EQ(Ask("GetSD"), status);
  EXPECT_TRUE(instrument->Replay()->Finished());
  EXPECT_EQ(instrument->Replay()->Mismatch(), "");
  ComReset(kPort);
  instrument->Stop();

  Start(replaying);
  EXPECT_EQ(Ask(""), wake);
  Send("GetCD\r\n");
  EXPECT_EQ(ReadFor(milliseconds(100)), "");
  EXPECT_EQ(instrument->Replay()->Mismatch(),
            "request 2 differs: recorded \"GetHD\\r\\n\", received \"GetCD\\r\\n\"");
}

TEST(InstrumentFaultTest, TextForms) {
  struct SCase {
    const char* text;
    bool ok;
    EFault kind;
    uint64_t offset, count;
    uint32_t milliseconds;
  };
  const SCase cases[] = {
      {"flip@100", true, EFault::kFlipBits, 100, 1, 0},
      {"drop@5:3", true, EFault::kDropBytes, 5, 3, 0},
      {"pause@7:1500", true, EFault::kPause, 7, 1, 1500},
      {"hangup@40:2000", true, EFault::kHangUp, 40, 1, 2000},
      {"silence@9", true, EFault::kSilence, 9, 1, 0},
      {"wrongcrc:2", true, EFault::kWrongCrc, 0, 2, 0},
      {"shortblock", true, EFault::kShortBlock, 0, 1, 0},
      {"refusedblock", true, EFault::kRefusedBlock, 0, 1, 0},
      {"unansweredblock:3", true, EFault::kUnansweredBlock, 0, 3, 0},
      {"wrongendtag:2", true, EFault::kWrongEndTag, 0, 2, 0},
      {"fewerbytes", true, EFault::kFewerBytes, 0, 1, 0},
      {"slow:20", true, EFault::kSlow, 0, 1, 20},
      {"garble@0:0.01", true, EFault::kGarbleRate, 0, 1, 0},
      {"pause@7", false, EFault::kPause, 0, 0, 0},
      {"flip", false, EFault::kFlipBits, 0, 0, 0},
      {"wrongcrc@3", false, EFault::kWrongCrc, 0, 0, 0},
      {"garble@0:2", false, EFault::kGarbleRate, 0, 0, 0},
      {"melt@3", false, EFault::kFlipBits, 0, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    SFault fault;
    ASSERT_EQ(ParseFault(c.text, &fault), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.offset, c.offset);
    EXPECT_EQ(fault.count, c.count);
    EXPECT_EQ(fault.milliseconds, c.milliseconds);
  }
}

// SimulateInstrument as another process: it prints the slave's name, makes
// the link, a terminal finds the port through it and tells its line events
// through the channel beside the link, and a hang-up in the middle of a
// reply puts the port into its error state.
TEST(SimulateInstrumentProgramTest, LinkLineEventsAndHangUp) {
  const std::string link = (tw::testing::SandboxDir() / "ttyInstrument").string();
  const std::string record = (tw::testing::SandboxDir() / "program.rec").string();
  tw::os::ProcessOptions options;
  options.output = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess program;
  ASSERT_TRUE(tw::os::StartProcess({tw::testing::BinPath("SimulateInstrument").string(), "--type",
                                    "TWL Glider Payload CTD", "--unpaced", "--awake", "--link", link,
                                    "--fault", "hangup@37", "--record", record},
                                   options, &program));
  std::string slave;
  char c;
  DWORD got = 0;
  while (ReadFile(program.output, &c, 1, &got, nullptr) && got == 1 && c != '\n') slave.push_back(c);
  ASSERT_EQ(slave.rfind("/dev/pts/", 0), 0u) << slave;
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), slave);

  tw::serial::SetPortDevice(kPort, link);
  ASSERT_TRUE(ComInit(kPort));
  ASSERT_TRUE(ComBreakOn(kPort));
  ASSERT_TRUE(ComBreakOff(kPort));
  // At another framing the instrument in the other process understands nothing.
  ASSERT_TRUE(ComSetState(kPort, 9600, 7, 1, 'E', 0x80));
  Send("GetHD\r\n");
  EXPECT_FALSE(HoldsPromptCharacters(ReadUntil("", 7)));
  ASSERT_TRUE(ComSetState(kPort, 9600, 8, 1, 'N', 0x80));
  Send("GetHD\r\n");
  const std::string reply = ReadUntil("", 30);
  // The 30 bytes before the hang-up (after the 7 of garbage).
  EXPECT_EQ(reply, "\r\n<HardwareData DeviceType='TW");
  for (int i = 0; i < 500 && ComResult(kPort) != COM_ERR_LINE_GONE; ++i) {
    ComRead(kPort, &c);
    std::this_thread::sleep_for(milliseconds(2));
  }
  EXPECT_EQ(ComResult(kPort), COM_ERR_LINE_GONE);
  ComReset(kPort);
  // The link went with the line: the port cannot be opened again through it.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  EXPECT_FALSE(ComInit(kPort));
  tw::serial::ClearPortDevice(kPort);

  kill(static_cast<pid_t>(program.processId), SIGTERM);
  WaitForSingleObject(program.process, INFINITE);
  DWORD exitCode = 1;
  GetExitCodeProcess(program.process, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  const std::string recorded = tw::testing::ReadFile(record);
  for (const char* line : {" EV \"line settings 9600 8N1\"", " EV \"DTR on\"", " EV \"break on\"",
                           " EV \"break off\"", " EV \"line settings 9600 7E1\"",
                           " RX \"GetHD\\r\\n\""})
    EXPECT_NE(recorded.find(line), std::string::npos) << line << "\n" << recorded;
  CloseHandle(program.output);
  CloseHandle(program.process);
}

}  // namespace

namespace {

TEST(ExchangeRecordTest, EveryByteValueRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string text = EscapeBytes(all);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(text.find('"'), text.find("\\\"") + 1);  // the one quote is escaped
  std::string back;
  ASSERT_TRUE(UnescapeBytes(text, &back));
  EXPECT_EQ(back, all);
  for (const char* bad : {"\\", "\\x4", "\\q", "\\xZZ"}) EXPECT_FALSE(UnescapeBytes(bad, &back)) << bad;
}

TEST(SimulateInstrumentProgramTest, WrongWordsGiveTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--type", "TWL99"}, {"--baud", "9600"}, {"--type", "TWL69plus", "--fault", "melt@1"},
        {"--type", "TWL69plus", "--framing", "8E2"}}) {
    const tw::testsupport::ProgramRun run =
        tw::testsupport::RunProgram(tw::testing::BinPath("SimulateInstrument"), args);
    EXPECT_EQ(run.exitCode, 1) << args[1];
    EXPECT_NE(run.err.find("\"TWL Glider Payload CTD\""), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
