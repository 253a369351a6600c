// The controller's services on the manual clock: the instrument's clock set
// on a second boundary for each family, the configuration data and cast
// headers read as text for the upload thread, and the capture of the
// traffic to a file.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "platform/instruments/ExchangeRecord.h"
#include "platform/os/MultimediaTimers.h"
#include "terminal/link/PortalkArchive.h"
#include "terminal/link/PortalkEdit.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;
using tw::instruments::EFault;

class Services : public Portalk232Test {
 protected:
  // An awake instrument on the open port, the program told its family.
  void StartAwake(long baud, std::vector<std::string> arguments = {}, bool record = false) {
    auto options = Options(baud);
    options.settings.startAwake = true;
    if (record) options.line.recordPath = (tw::testing::SandboxDir() / "exchange.txt").string();
    StartInstrument(options);
    Write(TWTerminal::KEY_SERIAL_PORT, "0");
    Write(TWTerminal::KEY_BAUD_RATE, std::to_string(baud).c_str());
    arguments.push_back("/ConnectAtStartup=0");
    StartProgram(arguments);
    ASSERT_TRUE(Controller()->IsConnected());
  }
  // `work` on a thread of its own, as the upload thread calls the
  // controller, while this thread handles the window messages.
  int OnWorker(const std::function<int()>& work) {
    std::atomic<int> result{-1};
    std::atomic<bool> done{false};
    std::thread worker([&] {
      result = work();
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 120));
    worker.join();
    return result;
  }
  std::unique_ptr<TWTerminal::CPortalkArchive> NewArchive(const std::string& name) {
    auto archive = std::make_unique<TWTerminal::CPortalkArchive>();
    const std::string path = (tw::testing::SandboxDir() / name).string();
    DWORD error = 0;
    EXPECT_TRUE(archive->SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)));
    EXPECT_TRUE(archive->CreateInitial(&error));
    return archive;
  }
};

// The timer runs the rest of the second (1000 - delay) from the boundary, so
// that the command's last character arrives as the second it names begins.
class SettingTheClock : public Services {
 protected:
  void Check(const char* deviceType, long baud, const char* prefix, int delay) {
    StartAwake(baud, {std::string("/DeviceType=") + deviceType});
    {
      CSetClockDriver driver(*clock);
      ASSERT_EQ(Controller()->SetDateTime(1), 1);
      ASSERT_TRUE(PumpUntil([&] { return instrument->Instrument()->ClockCommands().size() == 1; }));
    }
    const tw::instruments::SClockCommand command = instrument->Instrument()->ClockCommands()[0];
    EXPECT_EQ(command.text.rfind(prefix, 0), 0u) << command.text;
    // The time of day it names: "...THH:MM:SS" or "...HHMMSS".
    std::string time = command.text.substr(command.text.size() - (command.text.find(':') != std::string::npos ? 8 : 6));
    time.erase(std::remove(time.begin(), time.end(), ':'), time.end());
    const int seconds = 3600 * std::stoi(time.substr(0, 2)) + 60 * std::stoi(time.substr(2, 2)) + std::stoi(time.substr(4, 2));
    const uint64_t boundary = kStartTicks + static_cast<uint64_t>(seconds) * 1000;
    ASSERT_GT(boundary, command.ticks) << command.text;
    const uint64_t before = boundary - command.ticks;
    // The timer fires `delay` ms before the second; the command follows it at
    // once (a millisecond later when the program looked at its flag just
    // before the timer set it).
    EXPECT_LE(before, static_cast<uint64_t>(delay));
    EXPECT_GE(before + 1, static_cast<uint64_t>(delay)) << "sent as the timer fired";
    EXPECT_NE(Log().find("requested delay = " + std::to_string(1000 - delay) + "."), std::string::npos) << Log();
  }
};

TEST_F(SettingTheClock, ATwl72plusAt9600IsTimed52MsBeforeTheSecond) { Check("TWL72plus", 9600, "SetDateTime=2000-01-01T", 52); }
TEST_F(SettingTheClock, ATwl95At600IsTimed470MsBeforeTheSecond) { Check("TWL95", 600, "SetTime=2000-01-01T", 470); }
TEST_F(SettingTheClock, ATwl83plusAt9600IsTimed47MsBeforeTheSecond) { Check("TWL83plus", 9600, "SetDateTime=01012000", 47); }

TEST_F(Services, TheConfigurationDataReadAsTextIsMendedAndCheckedBeforeItIsWritten) {
  StartAwake(9600);
  auto archive = NewArchive("state.xml");
  ASSERT_EQ(OnWorker([&] { return Controller()->WriteInstrumentStateBlock_GetCD_TheHardWay(*archive); }), 1);
  archive->Close();
  const std::string written = tw::testing::ReadFile(archive->GetFullPath());
  EXPECT_EQ(written.rfind("<ConfigurationData", 0), 0u) << written;
  EXPECT_EQ(written.size() - written.rfind("</ConfigurationData>"), 20u) << "up to the end of the closing tag";

  // A reply whose element cannot be read: logged, nothing written.
  const std::string body = instrument->Replies().ConfigurationData({});
  const uint64_t replyStart = instrument->Line().Statistics().produced + 2;
  instrument->AddFault({EFault::kFlipBits, replyStart + body.find("<ProfileMode>") + 1, 1, 0.0, 0});
  auto broken = NewArchive("broken.xml");
  EXPECT_EQ(OnWorker([&] { return Controller()->WriteInstrumentStateBlock_GetCD_TheHardWay(*broken); }), 0);
  broken->Close();
  EXPECT_EQ(tw::testing::ReadFile(broken->GetFullPath()), "");
  EXPECT_NE(Log().find("Failed to parse GetCD reply."), std::string::npos);
}

TEST_F(Services, AConfigurationReplyWithoutItsClosingTagEndsAfterFifteenSeconds) {
  StartAwake(9600);
  const std::string body = instrument->Replies().ConfigurationData({});
  instrument->AddFault({EFault::kDropBytes, 2 + body.find("</ConfigurationData>"), 20, 0.0, 0});
  auto archive = NewArchive("state.xml");
  const uint64_t start = tw::os::Ticks();
  EXPECT_EQ(OnWorker([&] { return Controller()->WriteInstrumentStateBlock_GetCD_TheHardWay(*archive); }), 0);
  const uint64_t took = tw::os::Ticks() - start;
  EXPECT_GE(took, 15000u);
  EXPECT_LT(took, 16000u);
  EXPECT_EQ(Log().find("Failed to parse GetCD reply."), std::string::npos) << "no line for a missing tag";
}

TEST_F(Services, ACastHeaderIsWrittenWhenItHoldsCastElseThreeTriesReturnNothing) {
  StartAwake(9600);
  auto archive = NewArchive("header.txt");
  ASSERT_EQ(OnWorker([&] { return Controller()->WriteCastHeader_DH(2, *archive); }), 1);
  archive->Close();
  const std::string header = tw::testing::ReadFile(archive->GetFullPath());
  EXPECT_NE(header.find("cast   2 "), std::string::npos) << header;
  EXPECT_EQ(instrument->Instrument()->Commands().back(), "DH2,2");

  auto none = NewArchive("none.txt");
  const uint64_t start = tw::os::Ticks();
  EXPECT_EQ(OnWorker([&] { return Controller()->WriteCastHeader_DH(9, *none); }), 0) << "no cast 9 in memory";
  const uint64_t took = tw::os::Ticks() - start;
  EXPECT_GE(took, 4500u);
  EXPECT_LT(took, 5000u);
  none->Close();
  EXPECT_EQ(tw::testing::ReadFile(none->GetFullPath()), "");
  const auto commands = instrument->Instrument()->Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "DH9,9"), 3);
}

TEST_F(Services, ACaptureHoldsEveryByteTheInstrumentSentUnchanged) {
  StartAwake(9600, {}, true);
  const std::string path = (tw::testing::SandboxDir() / "traffic.cap").string();
  driver.AnswerFileDialog(path);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Capture..."));
  EXPECT_EQ(Controller()->GetCaptureState(), PT95::CAlgorithm::kCaptureOn);
  EXPECT_EQ(Status(3), "Capturing to traffic.cap.");
  EXPECT_EQ(Key(TWTerminal::KEY_CAPTURE_PATH), (tw::testing::SandboxDir() / "").string());
  // Typed into the terminal window: a binary block of 10000 bytes.
  for (const char* command : {"SetUploadType=1\r", "uploadData:0,10000\r"}) {
    for (const char* c = command; *c; ++c)
      Controller()->SendMessage(TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR, static_cast<WPARAM>(*c), PT95::kTerminalWindowId);
    ASSERT_TRUE(PumpUntil([&] { return instrument->Instrument()->Commands().size() >= 1; }));
  }
  ASSERT_TRUE(PumpUntil([&] {
    const auto commands = instrument->Instrument()->Commands();
    return commands.size() == 2 && instrument->Line().Statistics().sent > 10000;
  }));
  // Everything sent has come.
  ASSERT_TRUE(PumpUntil([&] {
    tw::serial::SPortStatistics port;
    tw::serial::PortStatistics(kPort, &port);
    return port.bytesReceived == instrument->Line().Statistics().sent;
  }));
  PumpUntil([] { return false; }, 1);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Capture..."));
  EXPECT_EQ(Controller()->GetCaptureState(), PT95::CAlgorithm::kCaptureOff);
  EXPECT_EQ(Status(3), "");

  instrument->Stop();
  std::vector<tw::instruments::SExchange> exchanges;
  std::string error;
  ASSERT_TRUE(tw::instruments::ReadExchangeRecord((tw::testing::SandboxDir() / "exchange.txt").string(), &exchanges,
                                                  &error))
      << error;
  std::string sent;
  for (const auto& exchange : exchanges)
    if (!exchange.received) sent += exchange.bytes;
  const std::string captured = tw::testing::ReadFile(path);
  ASSERT_GT(captured.size(), 10000u);
  EXPECT_TRUE(captured == sent) << captured.size() << " bytes captured, " << sent.size() << " sent";
  EXPECT_EQ(std::set<char>(captured.begin(), captured.end()).size(), 256u) << "every byte value";
}

// A capture whose file takes nothing (a full disk): the first block that
// cannot be written ends the capture, and the user is told.
TEST_F(Services, ACaptureWhoseWriteFailsEndsWithAMessage) {
  StartAwake(9600);
  const fs::path full = tw::testing::SandboxDir() / "full.cap";
  fs::create_symlink("/dev/full", full);
  driver.AnswerFileDialog(full.string());
  driver.AnswerBox("Portalk232", "Failed to write to the capture file " + full.string() + " - the capture was ended.",
                   IDOK);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Capture..."));
  ASSERT_EQ(Controller()->GetCaptureState(), PT95::CAlgorithm::kCaptureOn);
  // More than a block of 512 characters: the hardware data.
  for (const char* c = "GetHD\r"; *c; ++c)
    Controller()->SendMessage(TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR, static_cast<WPARAM>(*c), PT95::kTerminalWindowId);
  EXPECT_TRUE(PumpUntil([&] { return Controller()->GetCaptureState() == PT95::CAlgorithm::kCaptureOff; }));
  EXPECT_TRUE(PumpUntil([&] { return driver.Boxes().size() == 1; }));
  EXPECT_TRUE(fs::is_symlink(full)) << "the device is written through, the link kept";
  EXPECT_EQ(Status(3), "");
}

}  // namespace
}  // namespace p232test
