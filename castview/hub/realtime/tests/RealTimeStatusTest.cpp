// Statuses as the pipe server delivers them, straight to the partition:
// the ones CastviewAcq would never send wrong are sent wrong here. And the
// monitor's table of instrument types.
#include "castview/hub/acqframes/AcqFrame.h"
#include "castview/hub/realtime/Monitor.h"
#include "castview/hub/realtime/RealTimeTexts.h"
#include "castview/hub/realtime/tests/RealTimeFixture.h"
#include "platform/calc/Calc.h"
#include "platform/calc/SharedCalc.h"

namespace CV2004 {
namespace {

class RealTimeStatus : public RealTimeFixture {
 protected:
  void SetUp() override {
    RealTimeFixture::SetUp();
    LoadConfiguration();
  }
  // The frame as CastviewAcq writes it, its NUL counted.
  static void Status(int id, const std::string& payload) {
    const std::string frame = CastviewAcq::FormatFrame(static_cast<unsigned>(id), payload);
    RealTime()->OnAcqStatus(frame.size(), frame.c_str());
  }
  static void Raw(const std::string& text) { RealTime()->OnAcqStatus(text.size() + 1, text.c_str()); }
  static std::string MessageLine() { return GetStatusWindow()->GetMessageLine(); }
};

TEST_F(RealTimeStatus, NmeaTimesThatDoNotReadSetNoTimeBase) {
  struct SCase {
    const char* text;
    bool accepted;
  };
  const SCase cases[] = {
      {"Mar 05 2024 14:07:59", true},    {"03/05/13 14:07:59", true},   {"13/05/2013 10:00:00", false},
      {"03/05/1950 14:07:59", false},    {"Xyz 05 2024 14:07:59", false}, {"", false},
  };
  for (const SCase& c : cases) {
    const int before = m_companions.timeBases;
    Status(24, c.text);
    EXPECT_EQ(m_companions.timeBases - before, c.accepted ? 1 : 0) << c.text;
    EXPECT_NE(Log().find(std::string("From CastviewAcq: 0018")), std::string::npos);
    EXPECT_FALSE(RealTime()->StatusFlag(24));
  }
  // Once a second for a whole cast: one log line each.
  const std::string before = Log();
  Status(24, "Mar 05 2024 14:07:59");
  const std::string added = Log().substr(before.size());
  std::size_t lines = 0;
  for (std::size_t at = added.find("Mar 05 2024 14:07:59"); at != std::string::npos;
       at = added.find("Mar 05 2024 14:07:59", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << added;
  EXPECT_EQ(m_companions.lastTimeBase.tm_mon, 2);
  EXPECT_EQ(m_companions.lastTimeBase.tm_mday, 5);
  EXPECT_EQ(m_companions.lastTimeBase.tm_hour, 14);
  EXPECT_NE(MessageLine().find("Mar 05 2024 14:07:59"), std::string::npos);
}

TEST_F(RealTimeStatus, ArchivingStartSetsTheOffsetOnlyFromAHexadecimalCount) {
  Status(26, "0000000A 00000000 Archiving data to cast.hex");
  ASSERT_EQ(m_companions.offsets, std::vector<unsigned long>{10});
  EXPECT_TRUE(RealTime()->IsUploadTimeSet());
  EXPECT_TRUE(RealTime()->IsArchiving());
  EXPECT_NE(MessageLine().find("Archiving data to cast.hex"), std::string::npos);
  Status(26, "zzzzzzzz 00000000 Archiving again");
  EXPECT_EQ(m_companions.offsets.size(), 1u);
  // 18 characters or fewer: the status window keeps its text.
  const std::string line = MessageLine();
  Status(26, "0000000B 00000000 ");
  EXPECT_EQ(MessageLine(), line);
  EXPECT_EQ(m_companions.offsets.size(), 2u);
}

TEST_F(RealTimeStatus, AFrameOfFourteenCharactersOrFewerHasNoPayload) {
  Status(1, "started");
  EXPECT_NE(MessageLine().find("started"), std::string::npos);
  Raw("0001 0000000F ");
  EXPECT_TRUE(RealTime()->StatusFlag(1));
  EXPECT_EQ(MessageLine().find("started"), std::string::npos);
  Raw("0001 000");
  EXPECT_EQ(MessageLine().find("started"), std::string::npos);
}

TEST_F(RealTimeStatus, TheUploadTimeFollowsArchivingAndDataFlowing) {
  // 35 without 26 sets it; a later 26 sets it anew; a 35 after 26 keeps 26's.
  // Each takes effect with the first scan it counts from (none had come).
  Status(35, "Data flowing");
  ASSERT_TRUE(RealTime()->IsUploadTimeSet());
  RealTime()->OnScanArriving();
  const double flowing = CSharedCalc::s_dUploadTime;
  SetGate([] { return false; });
  m_clock->Advance(10'000);
  Status(26, "00000001 00000000 Archiving data to cast.hex");
  RealTime()->OnScanArriving();
  const double archiving = CSharedCalc::s_dUploadTime;
  EXPECT_GE(archiving - flowing, 10.0);
  m_clock->Advance(10'000);
  Status(35, "Data flowing");
  RealTime()->OnScanArriving();
  EXPECT_EQ(CSharedCalc::s_dUploadTime, archiving);
  m_clock->Advance(10'000);
  Status(26, "00000002 00000000 Archiving data to cast.hex");
  EXPECT_GE(CSharedCalc::s_dUploadTime - archiving, 20.0);
}

// The statuses come through one pipe, the scans through another: where the
// count restarts is decided by the scan count the status names, not by
// which of them Castview handles first.
TEST_F(RealTimeStatus, TheCountRestartsAtTheScanTheStatusNamesWhicheverArrivesFirst) {
  ASSERT_NE(CCalc::m_pSharedCalc, nullptr);
  // Archiving begins after 4 scans; 2 have come: the count restarts with the 5th.
  for (int i = 0; i < 2; ++i) RealTime()->OnScanArriving();
  CCalc::m_pSharedCalc->m_nScanIndex = 1;
  Status(26, "00000004 00000000 Archiving data to cast.hex");
  EXPECT_EQ(CCalc::m_pSharedCalc->m_nScanIndex, 1);
  for (int i = 0; i < 2; ++i) RealTime()->OnScanArriving();
  CCalc::m_pSharedCalc->m_nScanIndex = 3;
  RealTime()->OnScanArriving();
  EXPECT_EQ(CCalc::m_pSharedCalc->m_nScanIndex, -1);  // the 5th scan is the first of the new count

  // Archiving began after 6 scans but 9 came first: scans 7 to 9 stay
  // counted, so the next scan is the 4th of the new count.
  for (int i = 5; i < 9; ++i) RealTime()->OnScanArriving();
  CCalc::m_pSharedCalc->m_nScanIndex = 8;
  Status(26, "00000006 00000000 Archiving data to cast.hex");
  EXPECT_EQ(CCalc::m_pSharedCalc->m_nScanIndex, 2);
  // Data flowing after scans came: none is counted again either.
  Status(35, "Data flowing");
  EXPECT_EQ(CCalc::m_pSharedCalc->m_nScanIndex, 2);
}

TEST_F(RealTimeStatus, NoDataShowsTheTimeoutDialogOnlyOnceDataFlowed) {
  Status(25, "0000001F");
  EXPECT_TRUE(m_companions.timeoutCodes.empty());
  Status(35, "Data flowing");
  Status(25, "0000001F");
  EXPECT_EQ(m_companions.timeoutCodes, std::vector<unsigned long>{0x1F});
}

TEST_F(RealTimeStatus, UnknownAndOutOfRangeIdsAreLoggedAsTraces) {
  Status(5, "five");
  EXPECT_TRUE(RealTime()->StatusFlag(5));
  EXPECT_NE(Log().find("CDataProviderPartitionRealTime::OnAcqStatus - unknown ID - 5 ."), std::string::npos);
  Status(48, "x");
  Raw("zzzz 0000000F ");
  EXPECT_NE(Log().find("CDataProviderPartitionRealTime::OnAcqStatus - ID 48 is out of range"), std::string::npos);
  EXPECT_NE(Log().find("CDataProviderPartitionRealTime::OnAcqStatus - ID 0 is out of range"), std::string::npos);
  // Link-check answers are not logged.
  Status(28, "");
  EXPECT_EQ(Log().find("From CastviewAcq: 001C"), std::string::npos);
  EXPECT_TRUE(RealTime()->StatusFlag(28));
}

TEST_F(RealTimeStatus, FatalStatusesRecordTheirTexts) {
  struct SCase {
    int status;
    UINT text;
  };
  const SCase cases[] = {{14, 61305}, {15, 61306}, {16, 61307}, {18, 61309}, {19, 61344}, {20, 61290}, {21, 61310},
                         {22, 61311}, {37, 61337}, {40, 61341}, {42, 61343}, {43, 61345}, {44, 61346}};
  CurrentSetup().m_bEnablePumpControl = 1;
  for (const SCase& c : cases) {
    Status(c.status, "fault");
    EXPECT_EQ(RealTime()->GetErrorTextId(), c.text) << c.status;
    EXPECT_TRUE(RealTime()->StatusFlag(c.status));
  }
  CurrentSetup().m_bEnablePumpControl = 0;
  CurrentSetup().m_instrumentPort.m_nPort = 1;
  EXPECT_EQ(StatusTextId(19), 61291u);
  EXPECT_EQ(RealTimeText(61309), "Data Acquisition is canceled - failed to initialize CTD Serial Port, COM2.");
}

TEST_F(RealTimeStatus, TheMonitorDialogCountsDownAndCancelsTheStartAsTimedOut) {
  CurrentSetup().m_nTimeoutAtStartup = 60;
  SetGate([] { return false; });
  ASSERT_TRUE(ShowMonitorDialog(Provider()->GetRealTimeHost(), IDS_LAUNCHING, kMonitorModeCancel));
  const HWND dialog = GetMonitorDialog()->GetSafeHwnd();
  EXPECT_EQ(MonitorText(), "\r\nLaunching CastviewAcq.exe...");
  EXPECT_EQ(tw::mfc::TestDriver::Text(dialog, IDC_MONITOR_BUTTON), "Cancel");
  EXPECT_FALSE(tw::mfc::TestDriver::IsVisible(dialog, IDC_MONITOR_SECONDS));
  Status(33, "waiting");
  EXPECT_EQ(MonitorText(), "\r\nWaiting for data from the TWL 264plus CTD..");
  EXPECT_EQ(tw::mfc::TestDriver::Text(dialog, IDC_MONITOR_SECONDS), "60");
  EXPECT_TRUE(tw::mfc::TestDriver::IsVisible(dialog, IDC_MONITOR_SECONDS));
  // A tick is timed from when the last was taken, and the fixture's clock
  // moves on meanwhile: on a busy machine 59 ticks take a little more than
  // 59 s. Half-second steps see every second of the countdown.
  const auto pumpUntil = [&](const std::function<bool()>& ready) {
    for (int step = 0; step < 140 && !ready(); ++step) {
      tw::os::PumpFor(500);
      tw::mfc::TestDriver::PumpPending();
    }
    return ready();
  };
  EXPECT_TRUE(pumpUntil([&] { return tw::mfc::TestDriver::Text(dialog, IDC_MONITOR_SECONDS) != "60"; }));
  EXPECT_EQ(tw::mfc::TestDriver::Text(dialog, IDC_MONITOR_SECONDS), "59");
  EXPECT_TRUE(pumpUntil([&] { return tw::mfc::TestDriver::Text(dialog, IDC_MONITOR_SECONDS) == "1"; }));
  EXPECT_EQ(MonitorText(), "\r\nWaiting for data from the TWL 264plus CTD..");
  EXPECT_FALSE(tw::mfc::TestDriver::IsVisible(dialog, IDC_MONITOR_TROUBLESHOOT));
  EXPECT_TRUE(pumpUntil([&] { return MonitorText() != "\r\nWaiting for data from the TWL 264plus CTD.."; }));
  EXPECT_EQ(MonitorText(), "\r\nData acquisition is canceled - timed out.");
  EXPECT_EQ(tw::mfc::TestDriver::Text(dialog, IDC_MONITOR_BUTTON), "OK");
  EXPECT_TRUE(tw::mfc::TestDriver::IsVisible(dialog, IDC_MONITOR_TROUBLESHOOT));
  EXPECT_FALSE(tw::mfc::TestDriver::IsVisible(dialog, IDC_MONITOR_SECONDS));
  // Progress no longer changes an error; OK only closes the dialog.
  Status(31, "nmea");
  EXPECT_EQ(MonitorText(), "\r\nData acquisition is canceled - timed out.");
  EXPECT_EQ(GetClientManager()->GetModalStateCount(), 1);
  m_driver.Click(dialog, IDC_MONITOR_BUTTON);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(GetMonitorDialog(), nullptr);
  EXPECT_EQ(GetClientManager()->GetModalStateCount(), 0);
}

TEST_F(RealTimeStatus, CancelWhileStartingCancelsTheCast) {
  ASSERT_TRUE(ShowMonitorDialog(Provider()->GetRealTimeHost(), IDS_LAUNCHING, kMonitorModeCancel));
  Status(34, "establishing");
  EXPECT_EQ(MonitorText(), "\r\nEstablishing communication with the instrument.");
  m_driver.Click(GetMonitorDialog()->GetSafeHwnd(), IDC_MONITOR_BUTTON);
  tw::mfc::TestDriver::PumpPending();
  // The stop ran (its thread clears the cancelled state again as it ends).
  EXPECT_EQ(MonitorText(), "\r\nData acquisition has been canceled at user's request.");
  ASSERT_TRUE(PumpUntil([] { return RealTime()->GetShutdownState() == -1; }));
  CloseMonitorDialog();
}

TEST(Monitors, OneForEveryInstrumentTypeThatCanAcquire) {
  CDataProviderPartitionRealTime partition;
  const char* names[] = {"CMonitor66",   "CMonitor66plus", "CMonitor69",     "CMonitor69plus", "CMonitor71",
                         "CMonitor72",   "CMonitor87",     "CMonitor89",     "CMonitor264plus", nullptr,
                         "CMonitor66V2", "CMonitor69V2",   "CMonitor71V2",   nullptr,           nullptr,
                         "CMonitor72Plus", nullptr};
  for (int type = 0; type <= 16; ++type) {
    const std::unique_ptr<CMonitor> monitor = CreateMonitor(&partition, type);
    if (!names[type]) {
      EXPECT_EQ(monitor, nullptr) << type;
      continue;
    }
    ASSERT_NE(monitor, nullptr) << type;
    EXPECT_EQ(monitor->GetNickname(), names[type]);
  }
  EXPECT_EQ(CreateMonitor(nullptr, 8), nullptr);
}

TEST_F(RealTimeStatus, AStartWithoutAMonitorFailsWithItsReason) {
  m_driver.AnswerBox("Castview - failed to start real-time data acquisition", "Instrument is not supported.", IDOK);
  LoadConfiguration(9);
  Start();
  EXPECT_EQ(RealTime()->GetState(), 0u);
  EXPECT_FALSE(RealTime()->HasRunningMonitor());
  ASSERT_EQ(m_driver.Boxes().size(), 1u);
}

}  // namespace
}  // namespace CV2004
