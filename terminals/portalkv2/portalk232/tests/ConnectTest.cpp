// Connecting over a pseudo-terminal: the wake-up, the baud search in the
// program's order, the prompt or the Executed element, the hardware data and
// the command set of the device type, and each way a connect fails.
#include <filesystem>

#include "terminal/link/PortalkEdit.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;
using tw::instruments::EFault;

class Connecting : public Portalk232Test {
 protected:
  // The program started with a stored port and rate, connecting only when asked.
  void StartWithStoredRate(const char* baud, std::vector<std::string> arguments = {},
                           std::string programFolder = TW_BIN_DIR) {
    Write(TWTerminal::KEY_SERIAL_PORT, "0");
    Write(TWTerminal::KEY_BAUD_RATE, baud);
    arguments.push_back("/ConnectAtStartup=0");
    StartProgram(arguments, programFolder);
  }
  bool CommandSetLoaded() { return View()->Tree().GetRootItem() != nullptr; }
};

TEST_F(Connecting, TheSearchFromAStoredRateGoesRoundTheTableAndStoresTheRateFound) {
  StartInstrument(Options(9600));
  StartWithStoredRate("19200");
  ASSERT_TRUE(Connect());
  // 19200 (the wake-up and two tries), then each rate of the table in turn.
  EXPECT_EQ(RatesApplied(), (std::vector<long>{19200, 19200, 33600, 38400, 57600, 115200, 600, 1200, 2400, 4800, 9600}));
  // Two wake-ups and two tries at 19200, two tries at each of eight rates, one at 9600; then GetHD.
  EXPECT_EQ(instrument->Line().Statistics().received, 4u + 4u + 8u * 4u + 2u + 7u);
  EXPECT_EQ(instrument->Instrument()->Commands(), std::vector<std::string>{"GetHD"});
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "9600");
  EXPECT_EQ(Key(TWTerminal::KEY_SERIAL_PORT), "0");
  EXPECT_EQ(SerialFrameTitle(), "Serial Port - COM1, Baud Rate 9600");
  EXPECT_TRUE(PumpUntil([&] { return CommandSetLoaded(); }));
  EXPECT_EQ(Status(), "");
}

TEST_F(Connecting, ATwl95StartsAt9600WhateverIsStored) {
  auto options = Options(9600);
  options.identity.deviceType = "TWL95";
  StartInstrument(options);
  driver.AnswerBox("Portalk232", "Missing command file:*", IDOK);  // no command set for the TWL 95 here
  StartWithStoredRate("19200", {"/DeviceType=TWL95"});
  ASSERT_TRUE(Connect());
  EXPECT_EQ(RatesApplied(), (std::vector<long>{19200, 9600})) << "the port as stored, then the connect's 9600";
  EXPECT_STREQ(Controller()->GetHardwareData().m_szDeviceType, "TWL95");
  EXPECT_TRUE(Controller()->IsTWL95());
  CString title;
  Frame()->GetWindowText(title);
  EXPECT_EQ(title, "Portalk232 - TWL95");
}

TEST_F(Connecting, AnExecutedElementWithoutThePromptIsFoundAsWell) {
  auto options = Options(9600);
  options.settings.output.executedTag = true;
  options.settings.output.prompt = false;
  StartInstrument(options);
  StartWithStoredRate("9600");
  ASSERT_TRUE(Connect());
  EXPECT_STREQ(Controller()->GetHardwareData().m_szDeviceType, "TWL69plus");
  EXPECT_STREQ(Controller()->GetHardwareData().m_szSerialNumber, "01694711");
  EXPECT_STREQ(Controller()->GetHardwareData().m_szFirmwareVersion, "2.3.1");
  EXPECT_TRUE(PumpUntil([&] { return CommandSetLoaded(); }));
}

TEST_F(Connecting, TheCommandSetFileIsNamedByDeviceTypeAndVersionWithBlanksMadeUnderscores) {
  const fs::path folder = tw::testing::SandboxDir() / "program";
  fs::create_directories(folder);
  fs::copy_file(fs::path(TW_BIN_DIR) / "TWL69plus_CommandSet.XML", folder / "TWL_69plus_2_CommandSet.XML");
  auto options = Options(9600);
  options.identity.deviceType = "TWL 69plus";
  options.identity.version = "2";
  StartInstrument(options);
  StartWithStoredRate("9600", {}, folder.string() + "/");
  ASSERT_TRUE(Connect());
  EXPECT_EQ(fs::path(Controller()->GetCommandFilePath()), folder / "TWL_69plus_2_CommandSet.XML");
  EXPECT_STREQ(Controller()->GetHardwareData().m_szVersion, "2");
  EXPECT_TRUE(PumpUntil([&] { return CommandSetLoaded(); }));
}

TEST_F(Connecting, AMissingCommandSetFileIsShownAndLogged) {
  auto options = Options(9600);
  options.identity.deviceType = "TWL77";
  StartInstrument(options);
  driver.AnswerBox("Portalk232", "Missing command file:*", IDOK);
  StartWithStoredRate("9600");
  ASSERT_TRUE(Connect());
  TestDriver::PumpPending();
  EXPECT_NE(Log().find("Missing command file:  " + std::string(TW_BIN_DIR) + "/TWL77_CommandSet.XML.  Please contact"),
            std::string::npos)
      << Log();
  EXPECT_FALSE(CommandSetLoaded());
}

TEST_F(Connecting, AHardwareDataReplyCutBeforeItsElementClosesFailsTheConnect) {
  StartInstrument(Options(9600));
  // After the wake-up's prompt (4 bytes): CR LF and 40 bytes of the element.
  instrument->AddFault({EFault::kSilence, 4 + 2 + 40, 1, 0.0, 0});
  StartWithStoredRate("9600");
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Status(), "Connect failed.");
  EXPECT_NE(Log().find("XML parser timed out while parsing GetHD."), std::string::npos);
  EXPECT_EQ(Controller()->GetHardwareData().m_szDeviceType[0], '\0');
  TestDriver::PumpPending();
  EXPECT_FALSE(CommandSetLoaded());
  EXPECT_TRUE(TestDriver::IsEnabled(View()->GetSafeHwnd(), TWTerminal::CCommandView::IDC_TREE));
  EXPECT_EQ(Controller()->GetBusyFlags(), 0);
}

TEST_F(Connecting, NoPromptInTwentyTriesEndsWithTheFailureAndTheRatesTried) {
  StartInstrument(Options(9600));
  instrument->AddFault({EFault::kSilence, 0, 1, 0.0, 0});
  StartWithStoredRate("9600");
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Status(), "Failed to connect. No prompt from the instrument on COM1 at 9600, 19200, 33600, 38400, 57600, "
                      "115200, 600, 1200, 2400, 4800 baud.");
  EXPECT_NE(Log().find("Failed to connect: no prompt from the instrument on COM1 at 9600, 19200, 33600, 38400, 57600, "
                       "115200, 600, 1200, 2400, 4800 baud."),
            std::string::npos)
      << Log();
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "9600") << "nothing found, nothing stored";
  EXPECT_TRUE(TestDriver::IsEnabled(View()->GetSafeHwnd(), TWTerminal::CCommandView::IDC_TREE));
}

TEST_F(Connecting, AnAbortDuringTheSearchEndsItAfterTheCurrentSleep) {
  StartInstrument(Options(9600));
  instrument->AddFault({EFault::kSilence, 0, 1, 0.0, 0});
  StartWithStoredRate("9600");
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Disconnect and reconnect"));
  ASSERT_TRUE(PumpUntil([&] { return RatesApplied().size() >= 4; }));  // 9600, 9600, 19200, 33600
  driver.AnswerBox("Portalk232", "Failed to connect.", IDOK);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Command|Abort"));
  const std::size_t ratesAtAbort = RatesApplied().size();
  ASSERT_TRUE(WaitForConnectEnd());
  EXPECT_LE(RatesApplied().size(), ratesAtAbort + 1) << "at most the rate whose try was under way";
  EXPECT_EQ(Status(), "Failed to connect.");
  EXPECT_EQ(driver.Boxes().size(), 1u);
}

TEST_F(Connecting, AHangUpDuringTheConnectReportsThePortClosed) {
  StartInstrument(Options(9600));
  // The wake-up's answer never comes: the line goes at its first byte.
  instrument->AddFault({EFault::kHangUp, 0, 1, 0.0, 0});
  StartWithStoredRate("9600");
  ASSERT_TRUE(Connect());
  EXPECT_FALSE(Controller()->IsConnected());
  EXPECT_EQ(SerialFrameTitle(), "Serial Port - Not Connected");
  EXPECT_NE(Log().find("the line of COM1 is gone; the port was closed."), std::string::npos) << Log();
  // The search's next rate finds the port gone with the line.
  EXPECT_EQ(Status(), "Failed to connect - see error log. COM1 is not present.");
}

// Pulled while nothing runs: the frame and the status bar say so, with the port.
TEST_F(Connecting, ALineGoneWhileIdleIsToldWithItsPort) {
  StartInstrument(Options(9600));
  StartWithStoredRate("9600");
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(PumpUntil([&] { return CommandSetLoaded(); }));
  Frame()->SetStatusPaneText(0, "Upload completed.");  // what an earlier task left
  instrument->Line().HangUp();
  ASSERT_TRUE(PumpUntil([&] { return SerialFrameTitle() == "Serial Port - Not Connected"; }));
  EXPECT_EQ(Status(), "The line of COM1 is gone; the port was closed.");
  EXPECT_TRUE(PumpUntil([&] { return !CommandSetLoaded(); }));
  // A line typed now is answered.
  for (char c : std::string("GetSD\r"))
    Controller()->SendMessage(TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR, static_cast<WPARAM>(c), 0);
  EXPECT_EQ(Status(), "COM1 is not open - nothing was sent.");
}

}  // namespace
}  // namespace p232test
