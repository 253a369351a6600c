// The client hub's scan road: scans to records for every consumer that is
// due and not backed up, casts begun and ended, modal states and the fixed
// consumers' life.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/calc/CalcTypes.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/testing/Sandbox.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

constexpr int kTemperature = 81, kITS90 = 6;

// A variable list that owns its objects; a null place stays empty.
class CTestCalcArray : public CCalcArrayInterface {
 public:
  // Takes ownership of calc. A null is stored too and counts in GetCalcCount, so the places after
  // it keep their index.
  void Add(CCalc* calc) { m_calcs.emplace_back(calc); }
  int GetCalcCount() override { return static_cast<int>(m_calcs.size()); }
  // The index has to lie between 0 and GetCalcCount() - 1; it is not checked.
  CCalc* GetCalc(int index) override { return m_calcs[static_cast<std::size_t>(index)].get(); }

 private:
  std::vector<std::unique_ptr<CCalc>> m_calcs;
};

// A fixed consumer that keeps what it is given and how.
class CTestClient : public CClient {
 public:
  // A nonzero beginResult makes this consumer refuse a new cast.
  explicit CTestClient(int beginResult = 0) : m_nBeginResult(beginResult) {}
  ~CTestClient() override {
    // Queued records belong to the consumer. They are kept until here so that a test can look at
    // them after the scan.
    for (CProcessedData* data : queued) delete data;
  }
  void OnProcessedData(CProcessedData* data) override {
    // The record is copied because it is owned here and deleted below. The thread is noted to show
    // whether the call came from inside OnData or from a queue thread.
    direct.push_back(*data);
    directThreads.push_back(std::this_thread::get_id());
    delete data;
  }
  int BeginNewCast() override {
    ++begun;
    return m_nBeginResult;
  }
  void EndOfCast() override { ++ended; }
  BOOL IsQueueBackedUp() override { return backedUp; }
  // An update is due at each scan, so backedUp alone decides whether this consumer is passed over.
  BOOL IsUpdateDue(int) override { return TRUE; }
  void QueueProcessedData(CProcessedData* data) override { queued.push_back(data); }
  CCalcArrayInterface* GetCalcArray() override { return &calcs; }
  void InitializeAllCalcObjects(CCTD*) override { ++initialized; }

  CTestCalcArray calcs;
  std::vector<CProcessedData*> queued;
  std::vector<CProcessedData> direct;
  std::vector<std::thread::id> directThreads;
  BOOL backedUp = FALSE;
  int begun = 0, ended = 0, initialized = 0;

 private:
  int m_nBeginResult;
};

// A display window that takes records and can ask to be closed.
class CTestDisplay : public CDisplayWindow {
 public:
  void OnProcessedData(CProcessedData* data) override { delete data; }
  void StopQueueThread() override {}
  void InitializeAllCalcObjects(CCTD*) override {}
  int BeginNewCast() override { return 0; }
  void EndOfCast() override {}
  void OnInputSettingsChange() override {}
  BOOL IsQueueBackedUp() override { return FALSE; }
  BOOL IsUpdateDue(int) override { return TRUE; }
  void QueueProcessedData(CProcessedData* data) override {
    ++queued;
    // The record is counted and freed at once, since this window has become its owner.
    delete data;
  }
  CCalcArrayInterface* GetCalcArray() override { return &calcs; }
  // Counts the message without passing it to the base class, so WM_CLOSE does not destroy the
  // window and the test has to do that itself.
  void OnClose() override { ++closeMessages; }
  bool IsXYPlot() const override { return plot; }
  void ErasePlot() override { ++erased; }

  CTestCalcArray calcs;
  int queued = 0;
  int closeMessages = 0;
  bool plot = false;
  int erased = 0;
};

class CPlaybackHost : public CClientManagerHost {
 public:
  bool IsArchivedPlaybackRunning() override { return true; }
};

class ClientHub : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    m_cast = std::make_unique<tw::instruments::CSimulatedCast>(*m_ctd);
    CCastviewCalculator::SetCTD(m_ctd.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
    // Makes this hub the program-wide one, which free functions such as IsModalStateActive and
    // CastviewMessageBox work on.
    SetClientManager(&m_hub);
  }
  void TearDown() override {
    // The consumers are mostly locals of the test body and no longer exist here. Their places are
    // emptied first so that Cleanup meets no dangling pointer.
    for (int i = 0; i < kClientCount; ++i) m_hub.SetClient(i, nullptr);
    m_hub.Cleanup();
    SetClientManager(nullptr);
    CCastviewCalculator::SetCTD(nullptr);
  }
  // A consumer of the temperature and an empty place.
  void AddTemperatureAndAGap(CTestClient& client) {
    auto* calc = CreateCalcObject(kTemperature);
    calc->SetUnitID(kITS90);
    // Registered before the list takes it over: the hub only reads values, and a variable unknown
    // to the calculator would give 0.0 instead of a temperature.
    ASSERT_TRUE(CCastviewCalculator::RegisterCalc(calc));
    client.calcs.Add(calc);
    client.calcs.Add(nullptr);
  }
  void Scan(int i) {
    // The string of length 3 adds CR, LF and a null byte, and the null is counted in the length
    // given to OnData.
    const std::string text = m_cast->ScanText(i) + std::string("\r\n", 3);
    m_hub.OnData(text.c_str(), static_cast<int>(text.size()));
  }

  tw::mfc::TestDriver m_driver;
  std::unique_ptr<CCTD> m_ctd;
  std::unique_ptr<tw::instruments::CSimulatedCast> m_cast;
  CClientManagerImp m_hub;
};

TEST_F(ClientHub, EveryConsumerGetsItsValuesAndTheMissingValueWhereItHasNoVariable) {
  CTestClient a, b;
  AddTemperatureAndAGap(a);
  AddTemperatureAndAGap(b);
  m_hub.SetClient(kSharedFileOutput, &a);
  m_hub.SetClient(kAlarmManager, &b);
  Scan(20);
  ASSERT_EQ(a.queued.size(), 1u);
  ASSERT_EQ(b.queued.size(), 1u);
  const CProcessedData& record = *a.queued[0];
  // Both places are counted, the empty one too, so a value's index in the record matches the
  // variable's index in the list.
  EXPECT_EQ(record.m_nCount, 2);
  EXPECT_EQ(record.m_dwFlags, 0u);
  EXPECT_NEAR(record.m_pValues[0], m_cast->Water(20).temperature90, 0.01);
  EXPECT_EQ(record.m_pValues[1], kMissingValue);
  // The two records are equal in content but separate objects, as each consumer deletes its own.
  EXPECT_TRUE(record == *b.queued[0]);
  EXPECT_NEAR(m_hub.GetCurrentPressure(), m_cast->Water(20).pressure, 0.05);
}

TEST_F(ClientHub, AScanOf255BytesIsProcessedOneOf256Dropped) {
  CTestClient client;
  AddTemperatureAndAGap(client);
  m_hub.SetClient(kSerialOutput, &client);
  Scan(5);
  // The pressure shows how far a scan got: unchanged means that OnData dropped it, kBadFlag that
  // the calculator ran and could not use it.
  const float pressure = m_hub.GetCurrentPressure();
  const std::string tooLong(256, '0');
  m_hub.OnData(tooLong.c_str(), 256);
  EXPECT_EQ(m_hub.GetCurrentPressure(), pressure) << "dropped before the calculator";
  const std::string longest(255, '0');
  m_hub.OnData(longest.c_str(), 255);
  EXPECT_EQ(m_hub.GetCurrentPressure(), static_cast<float>(CalcCTD::kBadFlag))
      << "the calculator took it (and found it unusable)";
  // The one record is from Scan(5); neither of the two long scans added to it.
  EXPECT_EQ(client.queued.size(), 1u) << "nothing delivered for an unusable scan";
}

TEST_F(ClientHub, ABackedUpConsumerMissesTheScanWhileTheOthersAreFed) {
  CTestClient slow, fast;
  AddTemperatureAndAGap(slow);
  AddTemperatureAndAGap(fast);
  slow.backedUp = TRUE;
  m_hub.SetClient(kMarkWriter, &slow);
  m_hub.SetClient(kRemoteDisplay, &fast);
  for (int i = 0; i < 3; ++i) Scan(i);
  EXPECT_TRUE(slow.queued.empty());
  EXPECT_EQ(fast.queued.size(), 3u);
  slow.backedUp = FALSE;
  // Scans 0 to 2 are lost to the slow consumer and not made up for: after it has caught up it
  // receives scan 3 alone.
  Scan(3);
  EXPECT_EQ(slow.queued.size(), 1u);
}

TEST_F(ClientHub, DuringPlaybackRecordsAreHandedOverInsideOnData) {
  CPlaybackHost host;
  m_hub.SetHost(&host);
  CTestClient client;
  AddTemperatureAndAGap(client);
  m_hub.SetClient(kFireBottleClient, &client);
  ASSERT_EQ(m_hub.BeginNewCast(), 0);
  Scan(1);
  Scan(2);
  EXPECT_TRUE(client.queued.empty()) << "no queue thread during playback";
  ASSERT_EQ(client.direct.size(), 2u);
  // The same thread as the test's means that the record was handed over before OnData returned.
  EXPECT_EQ(client.directThreads[0], std::this_thread::get_id());
  // The host is a local of this test, so the hub has to let go of it before it is destroyed.
  m_hub.SetHost(nullptr);
}

TEST_F(ClientHub, AConsumerThatCannotBeginStopsTheCastForTheOthers) {
  CTestClient first, failing(0xA0000005), later;
  m_hub.SetClient(kSharedFileOutput, &first);
  m_hub.SetClient(kWinsockOutput, &failing);
  m_hub.SetClient(kSerialOutput, &later);
  // The code is above the largest int and turns negative in the conversion, so both sides are
  // compared as int.
  EXPECT_EQ(m_hub.BeginNewCast(), static_cast<int>(0xA0000005));
  EXPECT_EQ(first.begun, 1);
  EXPECT_EQ(failing.begun, 1);
  EXPECT_EQ(later.begun, 0) << "later consumers are not told";
  m_hub.EndOfCast();
  // The end is told to all three, including the one that refused and the one that was not asked. A
  // consumer's EndOfCast must therefore cope without a BeginNewCast before it.
  EXPECT_EQ(first.ended + failing.ended + later.ended, 3);
}

TEST_F(ClientHub, AWindowThatAsksToCloseLeavesItsPlaceAndGetsWMClose) {
  CTestDisplay display;
  ASSERT_TRUE(display.CreateEx(0, nullptr, "Fixed Display 1", 0x00CE0000, 0, 0, 200, 100, nullptr, nullptr));
  auto* calc = CreateCalcObject(kTemperature);
  calc->SetUnitID(kITS90);
  display.calcs.Add(calc);
  display.m_bReady = 1;
  m_hub.AddDisplayWindow(&display);
  EXPECT_EQ(display.m_nWindowID, 1);
  Scan(1);
  EXPECT_EQ(display.queued, 1);
  // The request is only a flag; the hub acts on it during the next scan.
  display.m_bCloseRequest = 1;
  Scan(2);
  EXPECT_EQ(m_hub.GetDisplayWindow(0), nullptr);
  EXPECT_EQ(m_hub.GetWindowCount(), 1) << "the place stays, empty";
  // Scan 2 was not delivered: the window left its place before its turn for a record.
  EXPECT_EQ(display.queued, 1);
  // WM_CLOSE reaches the window only when the queue is pumped, after the scan is over.
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(display.closeMessages, 1);
  Scan(3);  // later walks pass over the empty place
  display.DestroyWindow();
}

TEST_F(ClientHub, NestedModalStatesDisableTheDisplayWindowsUntilTheLastEnds) {
  CTestDisplay display;
  ASSERT_TRUE(display.CreateEx(0, nullptr, "Fixed Display 1", 0x00CE0000, 0, 0, 200, 100, nullptr, nullptr));
  m_hub.AddDisplayWindow(&display);
  m_hub.EnterModalState();
  m_hub.EnterModalState();
  EXPECT_TRUE(IsModalStateActive());
  m_hub.LeaveModalState();
  // Two entries and one leave make 1, so the window has to stay disabled.
  EXPECT_EQ(m_hub.GetModalStateCount(), 1);
  EXPECT_FALSE(display.IsWindowEnabled());
  m_hub.LeaveModalState();
  EXPECT_TRUE(display.IsWindowEnabled());
  // One leave too many stops at 0. If the count fell to -1, the next entry would only bring it
  // back to 0 and the windows would stay enabled under a dialog.
  m_hub.LeaveModalState();
  EXPECT_EQ(m_hub.GetModalStateCount(), 0);
  EXPECT_FALSE(IsModalStateActive());
  // A message box counts as a modal state while it is up.
  int countInside = -1;
  // The answer runs while the box is up, the one moment at which the raised count can be seen.
  m_driver.AnswerBox("Castview", "Inside", [&](const std::string&, const std::string&, UINT) {
    countInside = m_hub.GetModalStateCount();
    return IDOK;
  });
  EXPECT_EQ(CastviewMessageBox(nullptr, "Inside"), IDOK);
  EXPECT_EQ(countInside, 1);
  EXPECT_EQ(m_hub.GetModalStateCount(), 0);
  m_hub.Cleanup();  // before the window goes
}

TEST_F(ClientHub, TheFixedConsumersTakeTheirRecordsAndEndWithTheHub) {
  ASSERT_TRUE(m_hub.CreateFixedClients(nullptr));
  for (int i = 0; i < kClientCount; ++i) ASSERT_NE(m_hub.GetClient(i), nullptr) << i;
  m_hub.InitializeAllCalcObjects(1);
  for (int i = 0; i < 50; ++i) Scan(i);
  // Follows the last scan without a wait, so the consumers have to end properly even if records
  // are still queued. The hub owns these consumers, and their places are empty afterwards.
  m_hub.Cleanup();
  for (int i = 0; i < kClientCount; ++i) EXPECT_EQ(m_hub.GetClient(i), nullptr) << i;
}

TEST_F(ClientHub, AConfigurationThatCannotBeSelectedIsReported) {
  // The answer is set up before the call that shows the box; the star lets it match any error
  // code.
  m_driver.AnswerBox("Castview", "Failed to initialize calculations*", IDOK);
  GetConfigCTD()->SetConFilePath("");
  EXPECT_EQ(m_hub.ReInitializeTheCalcLibrary(), kNoConfigurationFile);
  GetConfigCTD()->SetConFilePath("missing.xmlcon");
  // An empty path and a file that does not exist give the same result.
  EXPECT_EQ(m_hub.ReInitializeTheCalcLibrary(), kNoConfigurationFile);
  const auto boxes = m_driver.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "Failed to initialize calculations. Error code = 80004005.");
  EXPECT_EQ(boxes.back().caption, "Castview");
  // The configuration holder is shared by the whole program, so the path is cleared for the tests
  // that follow.
  GetConfigCTD()->SetConFilePath("");
}

TEST_F(ClientHub, EraseAllPlotsUnderCastviewsAndCastviewRemsCommand) {
  // The hub needs a real window here, because the commands reach it as WM_COMMAND messages.
  ASSERT_TRUE(m_hub.CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
  CTestDisplay plot, text;
  plot.plot = true;
  m_hub.AddDisplayWindow(&plot);
  m_hub.AddDisplayWindow(&text);
  m_hub.SendMessage(WM_COMMAND, ID_ERASE_ALL_PLOTS, 0);
  m_hub.SendMessage(WM_COMMAND, ID_ERASE_ALL_PLOTS_REM, 0);
  // Each of the two commands erases the plot once. The other window is passed over because its
  // IsXYPlot returns false.
  EXPECT_EQ(plot.erased, 2);
  EXPECT_EQ(text.erased, 0);
  m_hub.Cleanup();
  m_hub.DestroyWindow();
}

TEST_F(ClientHub, ANewConfigurationReinitialisesEveryConsumer) {
  const std::string path = (tw::testing::SandboxDir() / "ship.xmlcon").string();
  ASSERT_NE(WriteConFile(m_ctd.get(), path.c_str()), 0);
  CTestClient client;
  m_hub.SetClient(kSerialOutput, &client);
  EXPECT_EQ(m_hub.SelectConfigurationFile(path.c_str()), 0);
  EXPECT_EQ(m_hub.GetSelectedCTDID(), CTD_264PLUS);
  // The calculator has moved from the fixture's configuration to the one read from the file.
  EXPECT_EQ(CCastviewCalculator::GetCTD(), GetConfigCTD()->GetCTD());
  EXPECT_EQ(client.initialized, 1);
  // Success is 1 here, but 0 for SelectConfigurationFile above.
  EXPECT_EQ(m_hub.ReReadConFile(), 1);
  EXPECT_EQ(client.initialized, 2);
  // The calculations now run on the holder's configuration.
  AddTemperatureAndAGap(client);
  Scan(30);
  ASSERT_EQ(client.queued.size(), 1u);
  // The scan was made from the fixture's configuration and computed with the one from the file, so
  // the match also shows that the temperature calibration survived writing and reading.
  EXPECT_NEAR(client.queued[0]->m_pValues[0], m_cast->Water(30).temperature90, 0.01);
  // Taken from the calculator first, as DeleteCTD would leave it with a pointer to a deleted
  // configuration.
  CCastviewCalculator::SetCTD(nullptr);
  GetConfigCTD()->DeleteCTD();
  GetConfigCTD()->SetConFilePath("");
}

TEST_F(ClientHub, MarksAreCountedAndToldToTheDataProvider) {
  m_hub.OnFlagpoint(0, 0);
  m_hub.OnFlagpoint(0, 0);
  EXPECT_EQ(m_hub.GetMarkNumber(), 2);
  // A change of the input settings starts the mark count again from 0.
  m_hub.OnInputSettingsChange();
  EXPECT_EQ(m_hub.GetMarkNumber(), 0);
  // Each call hands out a new number, beginning with 1, so asking for one also uses it up.
  EXPECT_EQ(m_hub.GetNextWindowID(), 1);
  EXPECT_EQ(m_hub.GetNextWindowID(), 2);
  m_hub.SetActiveWindowID(7);
  // 0 stands for no active window and does not replace the last one remembered.
  m_hub.SetActiveWindowID(0);
  EXPECT_EQ(m_hub.GetLastActiveWindowID(), 7);
}

}  // namespace
}  // namespace CV2004
