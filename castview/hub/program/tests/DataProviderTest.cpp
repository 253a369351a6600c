// The data provider: scans sent from other threads, the length check, the
// raw-data publisher, the backlog warning, the bottle-fire server's status
// request, the serial-port conflicts and the stopped state.
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/os/Clock.h"
#include "platform/os/Sync.h"
#include "platform/os/Waits.h"

namespace CV2004 {
namespace {

class DataProvider : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    MakeFrame();
    ASSERT_NE(Provider(), nullptr);
  }
  // Every scan sent as the pipe server sends them: from a thread of its
  // own, each send waiting until the window has handled it.
  static void SendFromWorker(const std::vector<std::string>& scans) {
    const HWND window = Provider()->GetSafeHwnd();
    std::atomic<bool> done{false};
    std::thread worker([&] {
      for (const std::string& scan : scans)
        ::SendMessage(window, WM_RAW_SCAN, scan.size(), reinterpret_cast<LPARAM>(scan.c_str()));
      done = true;
      KernelNotifyAll();
    });
    EXPECT_TRUE(tw::mfc::TestDriver::RunLoopUntil([&] { return done.load(); }));
    worker.join();
  }
  // A TWL 264plus configuration loaded by the hub.
  void LoadConfiguration() {
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    const std::string path = (tw::testing::SandboxDir() / "ship.xmlcon").string();
    ASSERT_NE(WriteConFile(m_ctd.get(), path.c_str()), 0);
    ASSERT_EQ(GetClientManager()->SelectConfigurationFile(path.c_str()), 0);
  }
  std::unique_ptr<CCTD> m_ctd;
};

TEST_F(DataProvider, ScansOfTheWrongLengthAreCountedDroppedAndReportedOncePerRun) {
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
  EXPECT_EQ(Provider()->GetScanCounter(), 7);
}

TEST_F(DataProvider, TheLengthWarningIsShownOnlyWithCheckScanLength) {
  CurrentSetup().m_bCheckScanLength = 1;
  Provider()->SetExpectedScanLength(5);
  SendFromWorker({"ABC", "ABC"});
  tw::mfc::TestDriver::PumpPending();
  const HWND box = tw::mfc::TestDriver::FindTopLevel("Castview");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(tw::mfc::TestDriver::Text(box, 1034), "Scan length error: expected = 5, actual = 3");
}

TEST(DataProviderLength, TheExpectedLengthFollowsTheInstrumentType) {
  struct Case {
    int type, scanBytes, previous, expected;
  };
  for (const Case& c : std::vector<Case>{{6, 20, 7, 0}, {8, 20, 7, 43}, {9, 20, 7, 7}, {13, 20, 7, 7},
                                         {14, 20, 7, 7}, {3, 20, 7, 23}}) {
    EXPECT_EQ(CDataProvider::ExpectedRealTimeScanLength(c.type, c.scanBytes, c.previous), c.expected) << c.type;
  }
}

TEST_F(DataProvider, TheRawPublisherGetsEveryNthScanAndTheClientsReadThem) {
  TWSockets::CRemotePublisherEx::InitializeStaticMembers();  // as start-up does
  CPublishRawData* publisher = Provider()->GetRawDataPublisher();
  ASSERT_NE(publisher, nullptr);
  SRawDataOutputSettings settings;
  settings.m_bOutputRawDataToSocket = 1;
  settings.m_dSecondsBetweenRawDataUpdates = 0.25;
  settings.m_dScanIntervalSeconds = 0.125;  // every second scan
  settings.m_nPort = tw::testing::FreePort();
  settings.m_strListenAddress = "127.0.0.1";
  ASSERT_EQ(publisher->OnChangeOutputSettings(settings), 1);
  EXPECT_EQ(publisher->GetInterval(), 2);
  tw::testing::CTestClient client;
  ASSERT_TRUE(client.ConnectWhenListening(settings.m_nPort));
  // The client is served from when the publisher lists it.
  for (int i = 0; i < 6000 && publisher->GetClientCount() == 0; ++i) {
    tw::mfc::TestDriver::PumpPending();
    ::usleep(5000);
  }
  ASSERT_EQ(publisher->GetClientCount(), 1);
  Provider()->SendMessage(WM_DATA_PROVIDER_STARTUP, 0, 0);
  // Raw output is on from a real-time start; here it is switched on alone.
  Provider()->SetRawOutputOn(1);
  SendFromWorker({"S1 \r\n", "S2 \r\n", "S3\r\n", "S4\t\r\n"});
  EXPECT_EQ(client.Read(6), "S2\nS4\n");
}

TEST(RawDataLine, ALineThatWouldNotFitIsRefusedWhole) {
  struct Case {
    std::size_t length;
    bool wrapped;
    bool fits;
  };
  // "<scan index='7'>" is 16 characters, "</scan>\n" 8: 231 of scan fill 255.
  for (const Case& c : std::vector<Case>{{231, true, true}, {232, true, false}, {254, false, true}, {255, false, false}}) {
    const std::string text(c.length, 'A');
    SRawDataLine line;
    EXPECT_EQ(line.Build(SRawScan{text.c_str(), static_cast<int>(text.size())}, c.wrapped, 7), c.fits) << c.length;
    EXPECT_EQ(line.m_nLength, c.fits ? static_cast<int>(c.length + (c.wrapped ? 24 : 1)) : 0);
    EXPECT_EQ(line.m_szText[255], '\0');
  }
  SRawDataLine line;
  ASSERT_TRUE(line.Build(SRawScan{"12 34  \r\n", 9}, true, 3));
  EXPECT_EQ(std::string(line.m_szText, line.m_nLength), "<scan index='3'>12 34</scan>\n");
}

TEST_F(DataProvider, OnlyThePipeServersBacklogReportsRaiseTheWarning) {
  Provider()->SendMessage(WM_PIPE_BACKLOG, 0, 20);
  Provider()->SendMessage(WM_PIPE_BACKLOG, 0, 30);   // below the raised threshold
  Provider()->SendMessage(WM_PIPE_BACKLOG, 49163, 100);
  Provider()->SendMessage(WM_PIPE_BACKLOG, 0, 37);
  EXPECT_EQ(Count(Log(), "WARNING: Queue for receiving real-time data is backed up: queue size = "), 2u) << Log();
  EXPECT_NE(Log().find("queue size = 20."), std::string::npos);
  EXPECT_NE(Log().find("queue size = 37."), std::string::npos);
}

TEST_F(DataProvider, ARemoteClientGetsTheSamplersStatusTwoSecondsAfterItConnects) {
  tw::os::ManualClock clock;
  Provider()->SendMessage(WM_BOTTLE_FIRE_SERVER, kBottleFireClientConnected, 0);
  EXPECT_EQ(Provider()->BottleFireControlEvents(), std::vector<int>{kBottleFireClientConnected});
  clock.Advance(1999);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(Provider()->BottleFireControlEvents().size(), 1u);
  clock.Advance(1);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(Provider()->BottleFireControlEvents(), (std::vector<int>{kBottleFireClientConnected, kBottleFireSendStatus}));
}

TEST_F(DataProvider, TwoSerialUsersOnOnePortAreRefusedOrAskedAbout) {
  LoadConfiguration();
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
  EXPECT_EQ(m_driver.Boxes()[2].text.rfind("The settings are not valid.\n\nCOM3 cannot be used", 0), 0u);
  // A playback uses neither port.
  EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckPlayback), 1);
  CurrentSetup().m_waterSampler.m_nPort = 1;
  EXPECT_EQ(Provider()->CheckSerialPortConflicts(Frame(), kCheckRealTime), 1);
  EXPECT_EQ(m_driver.Boxes().size(), 3u);
}

TEST_F(DataProvider, APlaybackBeingPreparedStillCountsAsStopped) {
  CDataProviderPartitionArchivedPlayback* playback = Provider()->GetPlaybackPartition();
  CDataProviderPartitionRealTime* realTime = Provider()->GetRealTimePartition();
  EXPECT_TRUE(Provider()->IsStopped());
  playback->SetState(kStatePreparing);
  EXPECT_TRUE(Provider()->IsStopped());
  playback->SetStateBits(kStateStarting | kStateAcquiring);
  EXPECT_FALSE(Provider()->IsStopped());
  playback->SetState(0);
  realTime->SetState(kStateLinked);
  EXPECT_FALSE(Provider()->IsStopped());
  realTime->SetState(0);
}

TEST(PartitionState, EachChangeIsWrittenAsBits) {
  EXPECT_EQ(CDataProviderPartition::StateLine("L", 0x80000005u), "L:\t1000 0000 0000 0000 0000 0000 0000 0101 \n");
}

}  // namespace
}  // namespace CV2004
