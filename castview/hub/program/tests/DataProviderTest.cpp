// The data provider: scans sent from other threads, the length check, the
// raw-data publisher, a program setup that switches the TCP output on, the
// backlog warning, the bottle-fire server's status
// request, the serial-port conflicts and the stopped state.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "castview/outputs/ConfigureInputs.h"
#include "castview/outputs/configureoutputs/ConfigureOutputs.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "castview/outputs/TextexportSettings.h"
#include "castview/outputs/WinsockOutput.h"
#include "libs/sockets/RemoteBottleFireServer.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/os/Clock.h"
#include "platform/os/Sync.h"
#include "platform/os/Waits.h"

namespace CV2004 {
namespace {

// Gives each test a main frame and a live data provider window, with helpers to load a
// configuration, to send scans from another thread and to count a publisher's clients.
class DataProvider : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    MakeFrame();
    // An ASSERT ends the set-up at once, since every test here goes through the provider.
    ASSERT_NE(Provider(), nullptr);
  }
  // Every scan sent as the pipe server sends them: from a thread of its
  // own, each send waiting until the window has handled it; real-time scans
  // count their terminator.
  static void SendFromWorker(const std::vector<std::string>& scans, bool withTerminator = false) {
    const HWND window = Provider()->GetSafeHwnd();
    std::atomic<bool> done{false};
    // The thread may borrow the scans and the flag by reference because it is joined before this
    // function returns.
    std::thread worker([&] {
      for (const std::string& scan : scans)
        ::SendMessage(window, WM_RAW_SCAN, scan.size() + (withTerminator ? 1 : 0),
                      reinterpret_cast<LPARAM>(scan.c_str()));
      // Set after the last SendMessage has returned, so a true flag means that every scan has been
      // handled. The notification wakes the main loop, which may be waiting with no message left
      // to handle.
      done = true;
      KernelNotifyAll();
    });
    // The window belongs to this thread, so each SendMessage from the worker completes only while
    // messages are being handled here. Joining without this loop would leave both threads waiting
    // for each other.
    EXPECT_TRUE(tw::mfc::TestDriver::RunLoopUntil([&] { return done.load(); }));
    worker.join();
  }
  // A TWL 264plus configuration loaded by the hub.
  void LoadConfiguration() {
    // The instrument is kept in the fixture because tests make their simulated scans from it, to
    // match the configuration the hub has read.
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    m_strConfigurationPath = (tw::testing::SandboxDir() / "ship.xmlcon").string();
    // The two results read in opposite ways: WriteConFile gives 0 when it fails,
    // SelectConfigurationFile gives 0 when it succeeds.
    ASSERT_NE(WriteConFile(m_ctd.get(), m_strConfigurationPath.c_str()), 0);
    ASSERT_EQ(GetClientManager()->SelectConfigurationFile(m_strConfigurationPath.c_str()), 0);
    CurrentSetup().m_headerForm.m_nHeaderChoice = 0;  // no header asked at a start
  }
  static int Clients(TWSockets::CRemotePublisherEx* publisher) {
    TWSockets::SPublisherThreadStatus status[16];
    int count = 0;
    // No publisher counts as no clients, so the function can be polled before one exists.
    if (publisher) publisher->GetStatus(status, 16, &count);
    return count;
  }
  std::unique_ptr<CCTD> m_ctd;
  std::string m_strConfigurationPath;
};

// Five characters are expected and two of the five scans differ, with 6 and with 3. The counter
// still reaches 5, because dropped scans are counted as well. The log gets a line for the first
// bad scan and none for the second, while the status window's count covers both.
TEST_F(DataProvider, ScansOfTheWrongLengthAreCountedDroppedAndReportedOncePerRun) {
  // Switches off the warning box; the check itself depends on the expected length.
  CurrentSetup().m_bCheckScanLength = 0;
  Provider()->SetExpectedScanLength(5);
  SendFromWorker({"ABCDE", "ABCDEF", "ABCDE", "ABC", "ABCDE"});
  EXPECT_EQ(Provider()->GetScanCounter(), 5);
  EXPECT_EQ(Count(Log(), "Scan length error: expected = 5, actual = 6"), 1u) << Log();
  EXPECT_EQ(Count(Log(), "Scan length error"), 1u);
  // The status window heard of both bad scans.
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(tw::mfc::TestDriver::Text(GetStatusWindow()->GetSafeHwnd(), IDC_STATUS_SCAN_LENGTH_ERRORS),
            "2 scan length errors");
  // Without a check every length passes.
  Provider()->SetExpectedScanLength(0);
  SendFromWorker({"A", std::string(300, 'B')});
  // Five scans from before and these two make 7.
  EXPECT_EQ(Provider()->GetScanCounter(), 7);
}

// The same check with the setting on: the first bad scan now opens a box as well. The box does not
// hold up the sending thread, since both scans are through before the test looks for it.
TEST_F(DataProvider, TheLengthWarningIsShownOnlyWithCheckScanLength) {
  CurrentSetup().m_bCheckScanLength = 1;
  Provider()->SetExpectedScanLength(5);
  SendFromWorker({"ABC", "ABC"});
  tw::mfc::TestDriver::PumpPending();
  const HWND box = tw::mfc::TestDriver::FindTopLevel("Castview");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(tw::mfc::TestDriver::Text(box, 1034), "Scan length error: expected = 5, actual = 3");
}

// For 20 bytes type 8 expects 43 characters, which is 2 * 20 + 3, and type 3 expects 23, which is
// 20 + 3. Type 6 gives 0, the value that turns the check off, and types 9, 13 and 14 keep the
// previous length, here 7.
TEST(DataProviderLength, TheExpectedLengthFollowsTheInstrumentType) {
  struct Case {
    int type, scanBytes, previous, expected;
  };
  for (const Case& c : std::vector<Case>{{6, 20, 7, 0}, {8, 20, 7, 43}, {9, 20, 7, 7}, {13, 20, 7, 7},
                                         {14, 20, 7, 7}, {3, 20, 7, 23}}) {
    EXPECT_EQ(CDataProvider::ExpectedRealTimeScanLength(c.type, c.scanBytes, c.previous), c.expected) << c.type;
  }
}

// The raw stream carries every second scan, with its trailing blanks and line ending replaced by
// one line feed, and does not cut a long one. Of the first five scans the second and the fourth go
// out.
TEST_F(DataProvider, TheRawPublisherGetsEveryNthScanWholeAndTheClientsReadThem) {
  LoadConfiguration();
  // A port free at this moment, so that a fixed number taken by another program cannot fail the
  // test.
  const int port = tw::testing::FreePort();
  CurrentSetup().m_nRemoteRawDataPort = port;
  CWindowsSocketOutputData& tcp = GetClientManager()->GetTextOutputClientsData()->m_WindowsSocketOutputData;
  tcp.m_bOutputRawDataToSocket = 1;
  // Two and a half scans: every second scan.
  tcp.m_dSecondsBetweenRawDataUpdates = 2.5 * CCastviewCalculator::GetCTD()->GetScanIntervalCalc();
  // As after every configuration change.
  Provider()->OnChangeCTD();
  CPublishRawData* publisher = Provider()->GetRawDataPublisher();
  ASSERT_NE(publisher, nullptr);
  // The 2.5 scans asked for are cut down to 2.
  EXPECT_EQ(publisher->GetInterval(), 2);
  tw::testing::CTestClient client;
  ASSERT_TRUE(client.ConnectWhenListening(port));
  // Connecting is not enough: a line sent before the publisher has taken the client on would not
  // reach it.
  ASSERT_TRUE(PumpUntil([&] { return Clients(publisher->GetPublisher()) == 1; }));
  // Raw output is on from a real-time start; here it is switched on alone.
  Provider()->SetRawOutputOn(1);
  // A scan far beyond the hub's 256 characters still reaches the raw stream whole.
  const std::string longScan(600, 'L');
  SendFromWorker({"S1 \r\n", "S2 \r\n", "S3\r\n", longScan + "\t\r\n", "S5\r\n"});
  // Three characters for S2 and its line feed, then 600 and one more: 604 in all.
  EXPECT_EQ(client.Read(3 + longScan.size() + 1), "S2\n" + longScan + "\n");
  // Off: the scans reach only the hub.
  Provider()->SetRawOutputOn(0);
  SendFromWorker({"S6\r\n", "S7\r\n", "S8\r\n"});
  Provider()->SetRawOutputOn(1);
  SendFromWorker({"S9\r\n", "S10\r\n"});
  // S10 is the second scan after the output came back on. Had S6, S7 or S8 been queued, it would
  // be read here first.
  EXPECT_EQ(client.Read(4), "S10\n");
}

// A slow raw client must not hold up acquisition. With twenty lines waiting, the publisher is
// passed over and the scan goes to the hub all the same: of 25 scans 20 are queued, the last five
// are not, and the hub counts all 25.
TEST_F(DataProvider, WhileTwentyRawLinesWaitTheRawPublisherIsSkippedAndTheHubStillFed) {
  LoadConfiguration();
  CurrentSetup().m_nRemoteRawDataPort = tw::testing::FreePort();
  CWindowsSocketOutputData& tcp = GetClientManager()->GetTextOutputClientsData()->m_WindowsSocketOutputData;
  tcp.m_bOutputRawDataToSocket = 1;
  // No time between updates means that every scan is published.
  tcp.m_dSecondsBetweenRawDataUpdates = 0.0;
  Provider()->OnChangeCTD();
  CPublishRawData* publisher = Provider()->GetRawDataPublisher();
  ASSERT_NE(publisher, nullptr);
  ASSERT_EQ(publisher->IsEnabled(), 1) << Log();
  // Its sending thread ended: every line queued from now on stays waiting,
  // as behind a sender that no longer keeps up.
  publisher->GetQueueThread()->StopAndWait();
  Provider()->SetRawOutputOn(1);
  // The hub calculates from these scans, so they have to be real ones for the loaded instrument,
  // not arbitrary letters.
  tw::instruments::CSimulatedCast cast(*m_ctd);
  std::vector<std::string> scans;
  for (int i = 0; i < 25; ++i) scans.push_back(cast.ScanText(i) + "\r\n");
  // The count is shared and may not start at zero, so the test compares the difference.
  const int scansBefore = CCastviewCalculator::GetSharedScanCount();
  SendFromWorker(scans);
  EXPECT_EQ(publisher->GetQueueThread()->GetQueueSize(), CPublishRawData::kBackedUpLines);
  EXPECT_TRUE(publisher->IsQueueBackedUp());
  EXPECT_EQ(CCastviewCalculator::GetSharedScanCount() - scansBefore, 25);
  EXPECT_EQ(Provider()->GetScanCounter(), 25);
}

// A Castview whose program setup switches the TCP output on: what it reads
// starts both publishers, and a real-time cast reaches their clients.
// A socket listening on the port of 127.0.0.1 and any address, or -1 when
// another program has it already.
int HoldPort(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  // The tests run left to right and stop at the first failure, so bind is never tried on a
  // descriptor that was not made.
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 1) != 0) {
    // A socket that could not be bound or could not listen is closed here, since the caller gets
    // only -1 back.
    if (s >= 0) close(s);
    return -1;
  }
  return s;
}

// Takes the settings through a whole round: set in memory, saved, wiped, read back by the start-up
// code, and then used by a cast whose scans must arrive at a raw and a converted client.
TEST_F(DataProvider, ASetupThatEnablesTheTcpOutputPublishesRawAndConvertedScans) {
  LoadConfiguration();
  const int rawPort = tw::testing::FreePort();
  const int convertedPort = tw::testing::FreePort();
  CurrentSetup().m_nRemoteRawDataPort = rawPort;
  CurrentSetup().m_nRemoteProcessedDataPort = convertedPort;
  CurrentSetup().SetConfigurationFilePath(m_strConfigurationPath);
  CClientManager* hub = GetClientManager();
  {
    // The reference lives in a block of its own, because the settings it refers to are replaced
    // further down.
    CWindowsSocketOutputData& tcp = hub->GetTextOutputClientsData()->m_WindowsSocketOutputData;
    tcp.m_bOutputRawDataToSocket = 1;
    tcp.m_bEnabled = 1;
    auto* temperature = new CTextexportVariable;
    temperature->SetCalc(CreateCalcObject(81));
    // The digits are set before MakeFormat, which builds the "%15.4f" that the line lengths below
    // rely on.
    temperature->m_nDecimalDigits = 4;
    temperature->MakeFormat();
    tcp.m_variables.Add(temperature);
  }
  const std::string path = (tw::testing::SandboxDir() / "tcp.psa").string();
  // Saved before anything is reset, so that from then on the file alone holds the ports and the
  // switches.
  ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs(path));
  // Makes sure that the switch is in the file; without it the later steps would fail with no hint
  // of the cause.
  ASSERT_NE(tw::testing::ReadFile(path).find("<OutputConvertedDataToSocket value=\"1\" />"), std::string::npos);
  // Back to nothing on, as a Castview starts, and the setup read as start-up reads it.
  hub->OnOutputSettingsChange(SAlarmSettings(), CTWL65RemoteDisplaySettings(), CTextOutputClientsData(),
                              SAlarmSettingsPC());
  CurrentSetup() = CProgramSetupData();
  m_app.GetCommandLine().m_strPsaPath = path;
  // The default ports are taken (here by the test, when nobody has them yet):
  // the publishers start on the setup's ports only, and never fail on these.
  const int taken[] = {HoldPort(49160), HoldPort(49161)};
  ASSERT_EQ(GetProgramSetupManager()->OnStartup(), 1) << Log();
  EXPECT_EQ(CurrentSetup().m_nRemoteRawDataPort, rawPort);
  // The unfinished number matches a failure on either default port, 49160 or 49161.
  EXPECT_EQ(Log().find("Startup() failed. Port = 4916"), std::string::npos) << Log();
  for (int socket : taken)
    if (socket >= 0) close(socket);

  tw::testing::CTestClient raw;
  ASSERT_TRUE(raw.ConnectWhenListening(rawPort)) << Log();
  tw::testing::CTestClient converted;
  ASSERT_TRUE(converted.ConnectWhenListening(convertedPort)) << Log();
  auto* output = static_cast<CTextexportWinsock*>(hub->GetClient(kWinsockOutput));
  // Both publishers must have taken their client on before the first scan, or its line would be
  // lost to that client.
  ASSERT_TRUE(PumpUntil([&] {
    return Clients(Provider()->GetRawDataPublisher()->GetPublisher()) == 1 && Clients(output->GetPublisher()) == 1;
  }));
  // Without an acquisition program to launch the link's cast ends at once
  // (its end of cast handled); the test then plays the instrument's part.
  Provider()->GetRealTimeHost()->SetProgramFolder((tw::testing::SandboxDir() / "no-acquisition").string() + "/");
  ASSERT_EQ(Provider()->OnRealtimeStart(), 1);
  EXPECT_EQ(Provider()->AreOutputsEnabled(), 1);
  // The link's own cast has to be over before the test begins one by hand, or its end would close
  // the outputs in the middle of the scans.
  ASSERT_TRUE(PumpUntil([] { return !Provider()->GetRealTimePartition()->HasRunningMonitor(); }));
  tw::mfc::TestDriver::PumpPending();
  CloseMonitorDialog();
  // Zero means that every output of the hub could be started.
  ASSERT_EQ(hub->BeginNewCast(), 0);
  tw::instruments::CSimulatedCast cast(*m_ctd);
  std::vector<std::string> scans;
  // The raw client gets each scan's text with a line feed alone, although it is sent with CR LF.
  std::string rawExpected;
  for (int i = 0; i < 5; ++i) {
    scans.push_back(cast.ScanText(i) + "\r\n");
    rawExpected += cast.ScanText(i) + "\n";
  }
  // Sent as real-time scans are, with the terminator counted in the length; the raw text below
  // shows that it does not reach the clients.
  SendFromWorker(scans, true);
  EXPECT_EQ(raw.Read(rawExpected.size()), rawExpected);
  // One "%15.4f" line a scan, CR LF.
  const std::string lines = converted.Read(5 * 17);
  // Five lines of 15 characters and two for the line ending make 85.
  ASSERT_EQ(lines.size(), 5u * 17u);
  // Line i begins at i * 17, so its CR LF stands at offset 15 from there. The layout is checked
  // here, not the calculated temperatures.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines.substr(i * 17 + 15, 2), "\r\n") << lines;
  hub->EndOfCast();
}

// The first parameter names the source, 0 for the pipe server, and the second the queue size. A
// size of 20 warns and raises the threshold, so 30 stays silent and 37 warns again.
TEST_F(DataProvider, OnlyThePipeServersBacklogReportsRaiseTheWarning) {
  Provider()->SendMessage(WM_PIPE_BACKLOG, 0, 20);
  Provider()->SendMessage(WM_PIPE_BACKLOG, 0, 30);   // below the raised threshold
  // A report from another source is ignored however large it is, and the warning at 37 shows that
  // it has not moved the threshold either.
  Provider()->SendMessage(WM_PIPE_BACKLOG, 49163, 100);
  Provider()->SendMessage(WM_PIPE_BACKLOG, 0, 37);
  EXPECT_EQ(Count(Log(), "WARNING: Queue for receiving real-time data is backed up: queue size = "), 2u) << Log();
  EXPECT_NE(Log().find("queue size = 20."), std::string::npos);
  EXPECT_NE(Log().find("queue size = 37."), std::string::npos);
}

// The connection starts a delay that the manual clock measures exactly: after 1999 milliseconds
// only the connection is on record, and one more brings the status request.
TEST_F(DataProvider, ARemoteClientGetsTheSamplersStatusTwoSecondsAfterItConnects) {
  tw::os::ManualClock clock;
  Provider()->SendMessage(WM_BOTTLE_FIRE_SERVER, kBottleFireClientConnected, 0);
  EXPECT_EQ(Provider()->BottleFireControlEvents(), std::vector<int>{kBottleFireClientConnected});
  clock.Advance(1999);
  // Messages are handled after each step, so that a delay that is due gets its chance to act and
  // the check for "not yet" means something.
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(Provider()->BottleFireControlEvents().size(), 1u);
  clock.Advance(1);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(Provider()->BottleFireControlEvents(), (std::vector<int>{kBottleFireClientConnected, kBottleFireSendStatus}));
}

// Runs the same edits twice, first closing with Cancel and then with OK, so the two outcomes
// differ by the button alone.
TEST_F(DataProvider, ConfigureInputsEditsCopiesThatOnlyOkApplies) {
  LoadConfiguration();
  using tw::mfc::TestDriver;
  // The handler is registered first and works inside DoConfigureInputs, which is modal and returns
  // after the click: 0 for Cancel, 1 for OK.
  auto run = [&](int closeWith) {
    m_driver.OnDialog("Configure Inputs*", [&, closeWith](HWND d) {
      const std::vector<std::string> tabs = TestDriver::Items(d, AFX_IDC_TAB_CONTROL);
      EXPECT_EQ(tabs[static_cast<std::size_t>(TestDriver::Selection(d, AFX_IDC_TAB_CONTROL))], "Serial Ports")
          << "the start dialog's choice of tab";
      EXPECT_TRUE(m_driver.SelectCombo(d, IDC_REMOTE_DISPLAY_PORT, "COM5"));
      EXPECT_TRUE(m_driver.SelectTab(d, 3));
      EXPECT_TRUE(m_driver.SetText(d, IDC_RAW_PORT, "50001"));
      EXPECT_TRUE(m_driver.Click(d, closeWith));
    });
    // Page 1 is the Serial Ports tab that the handler expects to find selected; it is chosen anew
    // for each run.
    Provider()->SetConfigureInputsPage(1);
    return Provider()->DoConfigureInputs(Frame());
  };
  // Loading the configuration may have marked the setup as changed, which would hide what Cancel
  // does.
  GetProgramSetupManager()->ClearModified();
  EXPECT_EQ(run(IDC_CONFIGURE_CANCEL), 0);
  EXPECT_FALSE(GetProgramSetupManager()->IsModified()) << "Cancel changes nothing";
  EXPECT_EQ(CurrentSetup().m_nRemoteRawDataPort, 49160);
  EXPECT_EQ(GetClientManager()->GetRemoteDisplaySettings()->m_nComPort, 0);
  EXPECT_EQ(run(IDC_CONFIGURE_OK), 1);
  EXPECT_EQ(CurrentSetup().m_nRemoteRawDataPort, 50001);
  // COM5 is stored as 4, since ports count from zero.
  EXPECT_EQ(GetClientManager()->GetRemoteDisplaySettings()->m_nComPort, 4);
  EXPECT_EQ(CurrentSetup().m_strConfigurationFilePath, m_strConfigurationPath) << "the tab was not shown";
}

// The counterpart for the outputs, with edits on two tabs that are stored in different places: the
// file's settings in the hub and the raw port in the program setup. Both must wait for OK.
TEST_F(DataProvider, ConfigureOutputsEditsCopiesThatOnlyOkApplies) {
  LoadConfiguration();
  auto run = [&](int closeWith) {
    m_driver.OnDialog("Configure Outputs*", [&, closeWith](HWND d) {
      // Every click is checked inside the handler, so a control that has moved fails here and not
      // as a puzzling value later.
      EXPECT_TRUE(m_driver.SelectTab(d, 2));  // Shared File Out
      EXPECT_TRUE(m_driver.Check(d, IDC_TEXT_OUT_ENABLE));
      EXPECT_TRUE(m_driver.SetText(d, IDC_TEXT_OUT_FILE, (tw::testing::SandboxDir() / "shared.txt").string()));
      EXPECT_TRUE(m_driver.SelectTab(d, 5));  // TCP/IP Ports
      EXPECT_TRUE(m_driver.SetText(d, IDC_RAW_PORT, "50002"));
      EXPECT_TRUE(m_driver.Click(d, closeWith));
    });
    return Provider()->DoConfigureOutputs(Frame(), TRUE);
  };
  GetProgramSetupManager()->ClearModified();
  run(IDC_CONFIGURE_CANCEL);
  EXPECT_FALSE(GetProgramSetupManager()->IsModified()) << "Cancel changes nothing";
  EXPECT_EQ(CurrentSetup().m_nRemoteRawDataPort, 49160);
  // The edit of the hub's data must be dropped as well, not just the port in the setup.
  EXPECT_EQ(GetClientManager()->GetTextOutputClientsData()->m_SharedFileOutputData.m_bEnabled, 0);
  run(IDC_CONFIGURE_OK);
  EXPECT_EQ(CurrentSetup().m_nRemoteRawDataPort, 50002);
  EXPECT_EQ(GetClientManager()->GetTextOutputClientsData()->m_SharedFileOutputData.m_bEnabled, 1);
  EXPECT_EQ(GetClientManager()->GetTextOutputClientsData()->m_SharedFileOutputData.GetFilePath(),
            (tw::testing::SandboxDir() / "shared.txt").string());
}

// Changing the ports in the dialog has to move a server that is already running: it listens on
// both new ports after OK and has left the old one.
TEST_F(DataProvider, RemoteBottleFirePortsSetInConfigureOutputsMoveTheServerOnOk) {
  LoadConfiguration();
  const int oldCommand = tw::testing::FreePort(), oldStatus = tw::testing::FreePort();
  CurrentSetup().m_waterSampler.m_nType = kSamplerCarousel;
  CurrentSetup().m_waterSampler.m_bEnableRemoteFiring = 1;
  CurrentSetup().m_nRemoteBottleFireCommandPort = oldCommand;
  CurrentSetup().m_nRemoteBottleFireStatusPort = oldStatus;
  // Starts the server on the old ports; the check that follows makes sure there is something to
  // move.
  Provider()->OnProgramSetupApplied();
  ASSERT_EQ(TWSockets::CRemoteBottleFireServer::GetInputPort(), oldCommand);
  const int newCommand = tw::testing::FreePort(), newStatus = tw::testing::FreePort();
  m_driver.OnDialog("Configure Outputs*", [&](HWND d) {
    EXPECT_TRUE(m_driver.SelectTab(d, 5));  // TCP/IP Ports
    EXPECT_TRUE(m_driver.SetText(d, IDC_COMMAND_PORT, std::to_string(newCommand)));
    EXPECT_TRUE(m_driver.SetText(d, IDC_STATUS_PORT, std::to_string(newStatus)));
    EXPECT_TRUE(m_driver.Click(d, IDC_CONFIGURE_OK));
  });
  Provider()->DoConfigureOutputs(Frame(), TRUE);
  EXPECT_EQ(TWSockets::CRemoteBottleFireServer::GetInputPort(), newCommand);
  EXPECT_EQ(TWSockets::CRemoteBottleFireServer::GetOutputPort(), newStatus);
  // Real connections show that the ports are open, which the stored numbers alone would not.
  tw::testing::CTestClient commands, status;
  EXPECT_TRUE(commands.ConnectWhenListening(newCommand));
  EXPECT_TRUE(status.ConnectWhenListening(newStatus));
  EXPECT_FALSE(tw::testing::CTestClient().Connect(oldCommand)) << "nobody listens on the old port";
}

// How a conflict is handled depends on the occasion. Before a real-time start it is refused with a
// plain message; when saving, the user is asked, and Cancel gives 0 while OK gives 1 and lets the
// conflict stand.
TEST_F(DataProvider, TwoSerialUsersOnOnePortAreRefusedOrAskedAbout) {
  LoadConfiguration();
  // Ports count from zero, so 2 is the COM3 of the message.
  CurrentSetup().m_instrumentPort.m_nPort = 2;
  CurrentSetup().m_waterSampler.m_nType = 1;
  CurrentSetup().m_waterSampler.m_nPort = 2;
  m_driver.AnswerBox("Castview", "", IDOK);
  EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckRealTime), 0);
  ASSERT_EQ(m_driver.Boxes().size(), 1u);
  EXPECT_EQ(m_driver.Boxes()[0].text,
            "COM3 cannot be used for both CTD Serial Port and Water Sampler or Pump Control.\nPlease correct the "
            "problem on the Serial Ports tab of Configure Inputs and try again.\n\nReal-time data acquisition is "
            "canceled.");
  m_driver.AnswerBox("Castview", "", IDCANCEL);
  EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckSaving), 0);
  m_driver.AnswerBox("Castview", "", IDOK);
  EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckSaving), 1);
  // Searching backwards from position 0 tests whether the text begins with these words. This is
  // the third box, after the refusal and the first question.
  EXPECT_EQ(m_driver.Boxes()[2].text.rfind("The settings are not valid.\n\nCOM3 cannot be used", 0), 0u);
  // A playback uses neither port.
  EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckPlayback), 1);
  // On COM2 the sampler no longer shares the instrument's port, and the same check passes.
  CurrentSetup().m_waterSampler.m_nPort = 1;
  EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckRealTime), 1);
  // Still three: the playback and the corrected setup passed without a message.
  EXPECT_EQ(m_driver.Boxes().size(), 3u);
}

// Puts each output in turn on the instrument's port, COM6, and looks for a refusal that names it.
TEST_F(DataProvider, TheSerialOutputAndRemoteDisplayTakePartInThePortChecksWhileTheyAreOn) {
  LoadConfiguration();
  CSerialPortOutputData& serial = GetClientManager()->GetTextOutputClientsData()->m_SerialOutputData;
  CTWL65RemoteDisplaySettings& remote = *GetClientManager()->GetRemoteDisplaySettings();
  // The pointers lead to the live settings in the hub, so one loop can switch either output on and
  // off.
  struct SCase {
    const char* name;
    int* enabled;
    int* port;
  } cases[] = {{"Serial Data Output", &serial.m_bEnabled, &serial.m_SerialPortConfig.m_nPort},
               {"TWL 65 Remote Display", &remote.m_bEnableRemoteDisplay, &remote.m_nComPort}};
  CurrentSetup().m_instrumentPort.m_nPort = 5;
  // Counts the boxes expected so far; it goes up by one for each refusal and must not change for
  // the checks that pass.
  std::size_t boxes = 0;
  for (const SCase& c : cases) {
    *c.enabled = 1;
    *c.port = 5;
    m_driver.AnswerBox("Castview", "", IDOK);
    EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckRealTime), 0) << c.name;
    ASSERT_EQ(m_driver.Boxes().size(), ++boxes);
    const std::string expected = std::string("COM6 cannot be used for both CTD Serial Port and ") + c.name + ".\n";
    EXPECT_EQ(m_driver.Boxes().back().text.rfind(expected, 0), 0u) << m_driver.Boxes().back().text;
    // A playback leaves the instrument's port alone; off, the output takes no part.
    EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckPlayback), 1);
    *c.enabled = 0;
    // Switched off while its port number still clashes, the output is ignored. That also keeps it
    // out of the next round, where the other output is tried alone.
    EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckRealTime), 1);
    EXPECT_EQ(m_driver.Boxes().size(), boxes);
  }
}

// Goes through the real start command, so the refusal comes after the user has pressed the start
// button. It must leave the provider stopped and the real-time partition without a state bit.
TEST_F(DataProvider, WithoutATemporaryNameForCastviewAcqsCopyTheStartIsRefused) {
  const std::filesystem::path folder = m_app.GetTempFolder();
  // With the folder gone, no temporary file can be made in it.
  std::filesystem::remove_all(folder);
  LoadConfiguration();
  CurrentSetup().m_bArchiveData = 0;  // no data file to choose in the start dialog
  m_driver.OnDialog("Start Real-Time Data Acquisition",
                    [&](HWND d) { EXPECT_TRUE(m_driver.Click(d, IDC_START_ACQUISITION)); });
  // Queued before the command, like the dialog's handler: both are shown while the command runs.
  m_driver.AnswerBox("Castview - failed to start real-time data acquisition", "", IDOK);
  Provider()->OnRealtimeStartCommand();
  ASSERT_EQ(m_driver.Boxes().size(), 1u);
  EXPECT_EQ(m_driver.Boxes()[0].text,
            "Failed to make a temporary file for CastviewAcq's copy of the program setup. Real-time data acquisition "
            "is canceled.");
  EXPECT_TRUE(Provider()->IsStopped());
  EXPECT_EQ(Provider()->GetRealTimePartition()->GetState(), 0u);
  // Nothing was written in the temporary folder's place, under any name.
  EXPECT_FALSE(std::filesystem::exists(folder));
  // Puts back the folder that the application still regards as its own.
  std::filesystem::create_directories(folder);
}

// The error handler is called directly with the two codes, so no port has to fail. Each code picks
// its output, and the port number in the text comes from the hub's current settings: 3 is shown as
// COM4 and 6 as COM7.
TEST_F(DataProvider, AnOutputsPortThatCannotOpenIsNamedInTheMessage) {
  CTextOutputClientsData text;
  text.m_SerialOutputData.m_SerialPortConfig.m_nPort = 3;
  CTWL65RemoteDisplaySettings remote;
  remote.m_nComPort = 6;
  // The settings must reach the hub before the messages are made, as the codes carry no port.
  GetClientManager()->OnOutputSettingsChange(SAlarmSettings(), remote, text, SAlarmSettingsPC());
  const char* caption = "Castview - failed to start real-time data acquisition";
  m_driver.AnswerBox(caption, "", IDOK);
  Provider()->DisplayBeginNewCastError(61325, TRUE);
  m_driver.AnswerBox(caption, "", IDOK);
  Provider()->DisplayBeginNewCastError(61320, TRUE);
  ASSERT_EQ(m_driver.Boxes().size(), 2u);
  EXPECT_EQ(m_driver.Boxes()[0].text, "Failed to initialize serial port, COM4, for Serial Port Output of processed data.");
  EXPECT_EQ(m_driver.Boxes()[1].text, "Failed to initialize serial port, COM7, for TWL65 Remote Display.");
}

// The preparing bit alone does not count as running, but the starting and acquiring bits do. The
// provider is stopped when this holds for the playback and for the real-time side.
TEST_F(DataProvider, APlaybackBeingPreparedStillCountsAsStopped) {
  CDataProviderPartitionArchivedPlayback* playback = Provider()->GetPlaybackPartition();
  CDataProviderPartitionRealTime* realTime = Provider()->GetRealTimePartition();
  EXPECT_TRUE(Provider()->IsStopped());
  playback->SetState(kStatePreparing);
  EXPECT_TRUE(Provider()->IsStopped());
  playback->SetStateBits(kStateStarting | kStateAcquiring);
  EXPECT_FALSE(Provider()->IsStopped());
  // Cleared first, so that the next check depends on the real-time side alone.
  playback->SetState(0);
  realTime->SetState(kStateLinked);
  EXPECT_FALSE(Provider()->IsStopped());
  // Leaves both partitions idle for the end of the test.
  realTime->SetState(0);
}

TEST(PartitionState, EachChangeIsWrittenAsBits) {
  // Bits 31, 2 and 0 are set. They are written from the highest down in eight groups of four, each
  // followed by a blank, the last one too.
  EXPECT_EQ(CDataProviderPartition::StateLine("L", 0x80000005u), "L:\t1000 0000 0000 0000 0000 0000 0000 0101 \n");
}

}  // namespace
}  // namespace CV2004
