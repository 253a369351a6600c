// Connecting over the simulated RS-485 line: the ID search in the program's
// order of rates, the answers that are no ID, the fixed-ID connect, Abort,
// start-up without a stored port, the command-set pair, and the pause after
// each try of the search by rate.
#include <filesystem>
#include <sstream>

#include "terminals/portalkv2/portalk485/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk485/tests/Portalk485Harness.h"

namespace p485test {
namespace {

namespace fs = std::filesystem;

TEST_F(Portalk485Test, TheIdSearchFromAStoredRateFindsTheInstrumentAtItsOwnAndStoresTheRate) {
  StartLine(Line({7}, 19200));
  StoreLink("9600");
  StartProgram();
  ASSERT_TRUE(Connect());
  // 9600 as stored (eight tries), then 19200: its first try looks for "id=",
  // which an answer "id = 07" is not; the second for "id = ".
  EXPECT_EQ(RatesApplied(), (std::vector<long>{9600, 9600, 19200}));
  EXPECT_EQ(Controller()->GetDetectedId(), 7);
  EXPECT_TRUE(Controller()->IsIdKnown());
  EXPECT_EQ(Requests(7), (std::vector<std::string>{"id?\r\n", "id?\r\n", "GetHD\r\n"}));
  EXPECT_STREQ(Controller()->GetHardwareData().m_szDeviceType, "TWL66plus-RS485");
  EXPECT_STREQ(Controller()->GetHardwareData().m_szSerialNumber, "01694707");
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "19200");
  EXPECT_EQ(Key(TWTerminal::KEY_USE_FIXED_ID), "0");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(SerialFrameTitle(), "Serial Port - COM1, Baud Rate 19200");
  // The pair beside the program: the global set with "!07", the device set with "#07".
  EXPECT_TRUE(PumpUntil([&] { return CommandSetLoaded(); }));
  EXPECT_EQ(View()->FormatPrefix('!'), "!07");
  EXPECT_EQ(View()->FormatPrefix('#'), "#07");

  // Pulled while nothing runs: the frame and the status bar say so, with the port.
  instrument->Line().HangUp();
  ASSERT_TRUE(PumpUntil([&] { return SerialFrameTitle() == "Serial Port - Not Connected"; }));
  EXPECT_EQ(Status(), "The line of COM1 is gone; the port was closed.");
}

TEST_F(Portalk485Test, AnAnswerWithOneDigitIsNoIdAndAbortEndsTheSearchAfterItsTry) {
  auto options = Line({7});
  options.idAnswer = "id=%d\r\n";
  StartLine(options);
  StoreLink("9600");
  StartProgram();
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Disconnect and reconnect"));
  // Two tries answered "id=7" and CR (no ID), then Abort.
  ASSERT_TRUE(PumpUntil([&] { return Requests(7).size() >= 2; }));
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Command|Abort"));
  ASSERT_TRUE(WaitForConnectEnd());
  EXPECT_EQ(Status(), "Connect canceled");
  EXPECT_FALSE(Controller()->IsIdKnown());
  EXPECT_LE(Requests(7).size(), 3u);
  EXPECT_EQ(RatesApplied(), (std::vector<long>{9600, 9600}));
}

TEST_F(Portalk485Test, AConnectNobodyAnswersGoesRoundTheNineRatesAndSaysSoWithThePort) {
  struct SCase {
    int fixedId;  // -1: the ID search
    const char* status;
  };
  for (const SCase& c : {SCase{-1, "Connect failed - see log. No instrument answered id? on COM1."},
                         SCase{7, "Connect failed - see log. Instrument 07 did not answer on COM1."}}) {
    SCOPED_TRACE(c.fixedId);
    TearDown();
    SetUp();
    // A line cut beyond the port: nothing the program sends is answered at any rate.
    StartLine(Line({7}));
    instrument->AddFault({tw::instruments::EFault::kSilence, 0, 1, 0.0, 0});
    // Nothing can answer, so the minutes of waits go by at the clock's pace.
    clock->RunWithNothingToAnswer(20);
    StoreLink("9600", c.fixedId);
    StartProgram();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Status(), c.status);
    if (c.fixedId < 0) {
      EXPECT_FALSE(Controller()->IsIdKnown());
    }
    // The start-up's opening, each rate once from the stored one round the
    // list, and the stored rate again: it stays the one offered and kept.
    EXPECT_EQ(RatesApplied(), (std::vector<long>{9600, 9600, 19200, 38400, 57600, 115200, 600, 1200, 2400, 4800, 9600}));
    EXPECT_EQ(Controller()->GetLink()->GetBaud(), 9600);
    EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "9600");
  }
}

TEST_F(Portalk485Test, TwoInstrumentsAnsweringTheAutomaticIdAreToldAtOnceAndTheChosenRateStays) {
  // Both answer every "id?" together: at their rate the ID places collide.
  StartLine(Line({5, 7}, 19200));
  StoreLink("9600");
  StartProgram();
  driver.AnswerBox("Portalk485", "Several instruments answered at once*", IDOK);
  ASSERT_TRUE(Connect());
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_NE(driver.Boxes()[0].text.find("Choose a fixed ID"), std::string::npos) << driver.Boxes()[0].text;
  EXPECT_EQ(Status(), "Several instruments answered: choose a fixed ID.");
  EXPECT_FALSE(Controller()->IsIdKnown());
  EXPECT_GE(instrument->Rs485()->Collisions(), 2u);
  // The search stopped at the rate they answered at, without going round
  // the others, and the port is back at the rate the user chose.
  EXPECT_EQ(RatesApplied(), (std::vector<long>{9600, 9600, 19200, 9600}));
  EXPECT_LE(Requests(7).size(), 8u);
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "9600");
  EXPECT_NE(Log().find("several instruments answered id? at once at 19200 baud"), std::string::npos) << Log();
  driver.OnDialog("Configure Communications", [&](HWND dialog) {
    EXPECT_EQ(driver.Text(dialog, PT485::CConfigureSerialPort::IDC_BAUD), "9600");
    driver.Click(dialog, IDCANCEL);
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Configure..."));
  TestDriver::PumpPending();
  EXPECT_EQ(driver.Dialogs().size(), 1u);
}

TEST_F(Portalk485Test, AFixedIdConnectTriesTwiceARateAndLogsNoMissedTarget) {
  StartLine(Line({5, 7}, 19200));
  StoreLink("9600", 7);
  StartProgram();
  ASSERT_TRUE(Connect());
  EXPECT_EQ(RatesApplied(), (std::vector<long>{9600, 9600, 19200}));
  EXPECT_STREQ(Controller()->GetHardwareData().m_szSerialNumber, "01694707");
  EXPECT_EQ(Requests(7), std::vector<std::string>{"GetHD\r\n"});
  EXPECT_TRUE(Requests(5).empty());
  EXPECT_EQ(Log().find("not found"), std::string::npos) << Log();
  EXPECT_EQ(Key(TWTerminal::KEY_FIXED_ID), "7");
}

TEST_F(Portalk485Test, AFixedIdOutsideZeroToNinetyNineInTheSettingsIsNeverSent) {
  StartLine(Line({0}));
  StoreLink("9600", 100);
  StartProgram();
  ASSERT_TRUE(Connect());
  EXPECT_FALSE(Controller()->IsIdKnown());
  EXPECT_EQ(Status(), "Connect failed - see log. No fixed ID of 0 to 99 is set.");
  EXPECT_EQ(instrument->Line().Statistics().received, 0u);
  EXPECT_NE(Log().find("The fixed ID 100 of the settings is not one of 0 to 99"), std::string::npos);
}

TEST_F(Portalk485Test, WithoutAStoredPortThePortDialogOpensAndItsOkConnects) {
  StartLine(Line({3}));
  Write(TWTerminal::KEY_SERIAL_PORT, "-1");
  driver.OnDialog("Configure Communications", [&](HWND dialog) {
    EXPECT_EQ(driver.Items(dialog, PT485::CConfigureSerialPort::IDC_BAUD),
              (std::vector<std::string>{"600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    EXPECT_FALSE(driver.IsEnabled(dialog, PT485::CConfigureSerialPort::IDC_FIXED_ID_EDIT));
    driver.SelectCombo(dialog, PT485::CConfigureSerialPort::IDC_PORT, "COM1");
    driver.SelectCombo(dialog, PT485::CConfigureSerialPort::IDC_BAUD, "9600");
    driver.Click(dialog, IDOK);
  });
  app.m_arguments = {};
  ASSERT_TRUE(app.InitInstance());
  app.SetProgramFolder(TW_BIN_DIR);
  ASSERT_TRUE(PumpUntil([&] { return Controller() && Controller()->IsIdKnown() && !Controller()->IsConnectThreadRunning(); }));
  EXPECT_EQ(Controller()->GetDetectedId(), 3);
  EXPECT_EQ(Key(TWTerminal::KEY_SERIAL_PORT), "0");
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "9600");
}

TEST_F(Portalk485Test, TheFixedIdOfThePortDialogIsZeroToNinetyNine) {
  StartLine(Line({0}));
  StoreLink("9600");
  StartProgram();
  for (const char* id : {"100", "0", "99"}) {
    const bool refused = std::string(id) == "100";
    driver.OnDialog("Configure Communications", [&](HWND dialog) {
      driver.Click(dialog, PT485::CConfigureSerialPort::IDC_FIXED_ID);
      EXPECT_TRUE(driver.IsEnabled(dialog, PT485::CConfigureSerialPort::IDC_FIXED_ID_EDIT));
      driver.SetText(dialog, PT485::CConfigureSerialPort::IDC_FIXED_ID_EDIT, id);
      if (refused) {
        driver.AnswerBox("Portalk485", "Please enter a number from 0 to 99", IDOK);
        driver.Click(dialog, IDOK);
        EXPECT_TRUE(::IsWindow(dialog)) << "the dialog stays open";
        driver.Click(dialog, IDCANCEL);
      } else {
        driver.Click(dialog, IDOK);
      }
    });
    ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Configure..."));
    TestDriver::PumpPending();
    if (!refused) {
      EXPECT_TRUE(Controller()->UsesFixedId());
      EXPECT_EQ(Controller()->GetFixedId(), std::stoi(id));
      EXPECT_EQ(Key(TWTerminal::KEY_FIXED_ID), id);
    } else {
      EXPECT_FALSE(Controller()->UsesFixedId());
    }
  }
}

TEST_F(Portalk485Test, AMissingGlobalSetIsReportedAndTheDeviceSetLoaded) {
  const fs::path folder = tw::testing::SandboxDir() / "program";
  fs::create_directories(folder);
  fs::copy_file(fs::path(TW_BIN_DIR) / "TWL66plus-RS485_CommandSet.XML", folder / "TWL66plus-RS485_CommandSet.XML");
  StartLine(Line({12}));
  StoreLink("9600");
  StartProgram({"/ConnectAtStartup=0"}, folder.string() + "/");
  driver.AnswerBox("Portalk485", "Missing command file:*", IDOK);
  ASSERT_TRUE(Connect());
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_NE(driver.Boxes()[0].text.find("/TWL66plus-RS485_Global_CommandSet.XML.\n\nPlease contact"), std::string::npos);
  EXPECT_TRUE(PumpUntil([&] { return CommandSetLoaded(); }));
  EXPECT_NE(Log().find("Missing command file: "), std::string::npos);
}

TEST_F(Portalk485Test, WithoutAnIdNoCommandSetIsLoaded) {
  StartLine(Line({12}));
  StoreLink("9600");
  StartProgram();
  View()->SendMessage(PT95::WM_LOAD_COMMAND_SET, 1, 1);
  EXPECT_FALSE(CommandSetLoaded());
  EXPECT_NE(Log().find("Cannot load command file without ID!"), std::string::npos);
}

}  // namespace
}  // namespace p485test

namespace p485test {
namespace {

// The ID search from a stored rate at which the instrument does not listen:
// the stored rate, the pause after each of its tries, and the rate after it
// where the instrument is found.
struct SSearchPause {
  const char* stored;
  long instrumentBaud;
  long pauseMs;
};

void PrintTo(const SSearchPause& c, std::ostream* os) { *os << c.stored; }

class SearchPauses : public Portalk485Test, public ::testing::WithParamInterface<SSearchPause> {};

TEST_P(SearchPauses, EachTryUnansweredAtTheStoredRateIsFollowedByItsPause) {
  const SSearchPause& c = GetParam();
  auto options = Line({7}, c.instrumentBaud);
  options.line.recordPath = (tw::testing::SandboxDir() / "line.txt").string();
  StartLine(options);
  StoreLink(c.stored);
  StartProgram();
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Controller()->GetDetectedId(), 7);
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), std::to_string(c.instrumentBaud));
  instrument->Stop();
  // The line's record: "<ms> RX <bytes>" for each try's "@@" and "id?" as
  // the line end came. A try ends when its answer's time (2000 ms from the
  // try's start) is out, and the next begins after the pause; the first try
  // at the stored rate is left out (it waits for the port's opening too).
  std::istringstream record(tw::testing::ReadFile(options.line.recordPath));
  std::vector<long long> tries;
  std::string line;
  while (std::getline(record, line)) {
    if (line.find(" EV \"line settings " + std::to_string(c.instrumentBaud) + " ") != std::string::npos) break;
    if (line.find(" RX \"@@id?\\r\\n\"") != std::string::npos) tries.push_back(std::stoll(line));
  }
  ASSERT_EQ(tries.size(), 8u) << tw::testing::ReadFile(options.line.recordPath);
  // The mean of the tries after the first: a try's line end that came late
  // on a busy machine shortens one gap and lengthens the next, so only the
  // two ends' lateness is left, a sixth of it in the mean. The waits end on
  // the clock's milliseconds, a few early or late: the 10 ms of the fastest
  // rate is within that, the longer pauses are not.
  const double mean = static_cast<double>(tries.back() - tries[1]) / static_cast<double>(tries.size() - 2);
  EXPECT_GE(mean - 2000, c.pauseMs - 10);
  EXPECT_LE(mean - 2000, c.pauseMs + 100);
}

INSTANTIATE_TEST_SUITE_P(Rates, SearchPauses,
                         ::testing::Values(SSearchPause{"600", 1200, 1920}, SSearchPause{"9600", 19200, 120},
                                           SSearchPause{"115200", 600, 10}));

}  // namespace
}  // namespace p485test
