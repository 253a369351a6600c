// Portalk232's start-up: the settings file, the diagnostics log, the splash
// screen, the chain of messages that builds the frames and the controller,
// and what the controller does at its end (Configure, Connect or only open).
#include <filesystem>

#include "castview/hub/splash/CastviewSplashScreen.h"
#include "terminals/portalkv2/portalk232/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;

// Adds nothing to the base fixture. Start-up ends in the serial port dialog unless a port and rate
// are stored, so a test here either registers a handler for that dialog or writes both keys before
// it starts the program.
class Startup : public Portalk232Test {};

TEST_F(Startup, TheSettingsFileIsTheCommandLinesTitleOrPortalkV2AndABadTitleIsLogged) {
  struct SCase {
    const char* title;
    const char* file;
    bool logged;
  };
  // A plain title gets the extension, so "abc" gives abc.ini. The dot in "a.b" makes the title
  // invalid, and the name falls back to PortalkV2.ini. The loop calls the parsing steps by hand
  // and checks only the flag and the path; the log line needs the whole start-up further down.
  for (const SCase& c : {SCase{"abc", "abc.ini", false}, SCase{"a.b", "PortalkV2.ini", true}}) {
    SCOPED_TRACE(c.title);
    app.m_arguments = {std::string("/inifile=") + c.title};
    app.ParseCommandLine(app.GetCommandLine());
    EXPECT_EQ(app.GetCommandLine().m_bIniFileTitleValid, c.logged ? 0 : 1);
    // Has to follow ParseCommandLine, whose result decides the file name.
    app.UseSettingsFile();
    EXPECT_STREQ(TWTerminal::GetIniFileName(), c.file);
    EXPECT_EQ(fs::path(TWTerminal::GetIniFullPath()).parent_path().filename(), "IniFiles");
  }
  // The whole start-up with a bad title: the fall-back is logged at level 3.
  driver.OnDialog("Serial Port Configuration", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  StartProgram({"/inifile=a.b"});
  EXPECT_STREQ(TWTerminal::GetIniFileName(), "PortalkV2.ini");
  EXPECT_NE(Log().find("Portalk232 is starting up."), std::string::npos);
  EXPECT_NE(Log().find("Invalid title for .ini file specified on the command line - a.b.  Defaulting to PortalkV2.ini."),
            std::string::npos);
}

TEST_F(Startup, WithoutAStoredLogPathTheLogIsTheTerminalsDefault) {
  // This text stored as the path counts as no path at all, so start-up takes
  // GetDefaultErrorLogPath() instead.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, "<path not found>");
  driver.OnDialog("Serial Port Configuration", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  StartProgram();
  EXPECT_EQ(app.GetDiagnosticsSettings().logPath, TWTerminal::GetDefaultErrorLogPath());
  EXPECT_NE(tw::testing::ReadFile(TWTerminal::GetDefaultErrorLogPath().str()).find("Portalk232 is starting up."),
            std::string::npos);
  // Checked from the file name upwards: the path ends in Tarnwell/PortalkV2/Portalk232_Log.txt.
  const fs::path log = TWTerminal::GetDefaultErrorLogPath().str();
  EXPECT_EQ(log.filename(), "Portalk232_Log.txt");
  EXPECT_EQ(log.parent_path().filename(), "PortalkV2");
  EXPECT_EQ(log.parent_path().parent_path().filename(), "Tarnwell");
}

TEST_F(Startup, KeepALogZeroWritesNoLog) {
  Write(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, "0");
  driver.OnDialog("Serial Port Configuration", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  // The bad title would be logged if a log were kept, so the missing file shows that logging is
  // off and not that there was nothing to write.
  StartProgram({"/inifile=a.b"});
  EXPECT_FALSE(TWUtility::CDiagnostics::IsInitialized());
  EXPECT_FALSE(fs::exists(logPath));
  EXPECT_EQ(app.GetDiagnosticsSettings().level, 3) << "the stored level is used as it is";
}

TEST_F(Startup, TheSplashShowsUntilTheControllerStandsAndTheChainBuildsTheFrames) {
  driver.OnDialog("Serial Port Configuration", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  app.m_arguments = {};
  // InitInstance is called directly, without running the message loop, so that the state in
  // between can be seen: splash up, main frame created but hidden, its child frame not yet built.
  ASSERT_TRUE(app.InitInstance());
  ASSERT_NE(CV2004::CCastviewSplashScreen::Current(), nullptr);
  EXPECT_EQ(CV2004::CCastviewSplashScreen::Current()->GetText(), "Portalk232 version 2.3.0 - Copyright (c) 2013 Tarnwell");
  ASSERT_NE(Frame(), nullptr);
  EXPECT_FALSE(Frame()->IsWindowVisible());
  EXPECT_EQ(Frame()->GetSendCommandsFrame(), nullptr) << "built only when the loop runs";
  // Pumping delivers the chained messages. The controller is tested first because it is null until
  // its message has been handled.
  ASSERT_TRUE(PumpUntil([&] { return Controller() && Controller()->GetLink(); }));
  EXPECT_EQ(CV2004::CCastviewSplashScreen::Current(), nullptr);
  EXPECT_TRUE(Frame()->IsWindowVisible());
  CString title;
  Frame()->GetWindowText(title);
  EXPECT_EQ(title, "Portalk232");
  // Cancel in the dialog leaves the port closed, hence this title.
  EXPECT_EQ(SerialFrameTitle(), "Serial Port - Not Connected");
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetController(), Controller());
  EXPECT_NE(Controller()->GetTerminalWindow(), nullptr);
  EXPECT_NE(Controller()->GetParser(), nullptr);
}

// The body covers the stored port and rate; the switch and the missing port are covered by the two
// tests that follow.
TEST_F(Startup, AStoredPortAndRateConnectTheSwitchOnlyOpensAndNoStoredPortOpensConfigure) {
  StartInstrument(Options());
  // The stored port counts from zero: "0" is shown as COM1 in the title below.
  Write(TWTerminal::KEY_SERIAL_PORT, "0");
  Write(TWTerminal::KEY_BAUD_RATE, "9600");
  StartProgram();
  ASSERT_TRUE(WaitForConnectEnd());
  ASSERT_TRUE(PumpUntil([&] { return View()->Tree().GetRootItem() != nullptr; }));
  EXPECT_STREQ(Controller()->GetHardwareData().m_szDeviceType, "TWL69plus");
  EXPECT_EQ(SerialFrameTitle(), "Serial Port - COM1, Baud Rate 9600");
  Close();
}

TEST_F(Startup, ConnectAtStartupZeroOnlyOpensThePort) {
  StartInstrument(Options());
  Write(TWTerminal::KEY_SERIAL_PORT, "0");
  Write(TWTerminal::KEY_BAUD_RATE, "9600");
  StartProgram({"/ConnectAtStartup=0"});
  // True as soon as the port is open; it does not mean that an instrument has answered, as the
  // empty device type below shows.
  EXPECT_TRUE(Controller()->IsConnected());
  EXPECT_EQ(SerialFrameTitle(), "Serial Port - COM1, Baud Rate 9600");
  // Lets a connect that start-up might have posted run first, otherwise the two checks below could
  // pass too early.
  TestDriver::PumpPending();
  EXPECT_EQ(Controller()->GetHardwareData().m_szDeviceType[0], '\0') << "no connect";
  EXPECT_EQ(instrument->Instrument()->Commands(), std::vector<std::string>{});
}

TEST_F(Startup, WithoutAStoredPortConfigureOpensAndItsOkConnects) {
  StartInstrument(Options());
  // Set inside the handler, so the test fails if the dialog never opens.
  bool shown = false;
  driver.OnDialog("Serial Port Configuration", [&](HWND d) {
    shown = true;
    // Nothing stored: the dialog's own defaults, not the table's first rate.
    EXPECT_EQ(TestDriver::Text(d, PT95::CConfigureSerialPort::IDC_BAUD), "9600");
    EXPECT_EQ(TestDriver::Text(d, PT95::CConfigureSerialPort::IDC_PORT), "COM1");
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  StartProgram();
  EXPECT_TRUE(shown);
  // OK stores the port as its zero-based number, not as the "COM1" the dialog displays.
  EXPECT_EQ(Key(TWTerminal::KEY_SERIAL_PORT), "0");
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "9600");
  // The connect the dialog's OK posted: its request reaches the instrument, then it ends.
  ASSERT_TRUE(PumpUntil([&] { return !instrument->Instrument()->Commands().empty(); }));
  ASSERT_TRUE(WaitForConnectEnd());
  EXPECT_STREQ(Controller()->GetHardwareData().m_szDeviceType, "TWL69plus");
}

}  // namespace
}  // namespace p232test
