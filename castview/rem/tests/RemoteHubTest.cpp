// Castview's client hub fed by CastviewRem: the display windows get records
// of the received values on the user-interface thread, a variable Castview
// does not send carries the missing value, and the calculator's questions
// are answered from the transmitted variables.
#include "castview/rem/tests/RemoteFixture.h"
// (after the window layer's headers)
#include "castview/hub/queue/CalcArrayInterface.h"
#include "castview/rem/RemoteHub.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/calc/Calc.h"

namespace CVRem {
namespace {

class CCalcList : public CV2004::CCalcArrayInterface {
 public:
  void Add(int calcID, int unitID, int ordinal) {
    CCalc* calc = CreateCalcObject(calcID);
    calc->SetUnitID(unitID);
    calc->SetOrdinal(ordinal);
    m_calcs.emplace_back(calc);
  }
  int GetCalcCount() override { return static_cast<int>(m_calcs.size()); }
  CCalc* GetCalc(int index) override { return m_calcs[static_cast<std::size_t>(index)].get(); }
  std::vector<std::unique_ptr<CCalc>> m_calcs;
};

// A display window that keeps the records it is given, every second scan.
class CRecordingDisplay : public CV2004::CDisplayWindow {
 public:
  void OnProcessedData(CV2004::CProcessedData* data) override { delete data; }
  void StopQueueThread() override {}
  void InitializeAllCalcObjects(CCTD*) override { ++m_nRebinds; }
  int BeginNewCast() override { return 0; }
  void EndOfCast() override {}
  void OnInputSettingsChange() override {}
  BOOL IsQueueBackedUp() override { return FALSE; }
  BOOL IsUpdateDue(int scanNumber) override { return scanNumber % 2 == 0; }
  void QueueProcessedData(CV2004::CProcessedData* data) override {
    m_records.emplace_back(data->GetValues(), data->GetValues() + data->GetCount());
    delete data;
  }
  CV2004::CCalcArrayInterface* GetCalcArray() override { return &m_list; }

  CCalcList m_list;
  std::vector<ScanValues> m_records;
  int m_nRebinds = 0;
};

class RemoteHubTest : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    CV2004::SetClientManager(&m_hub);
    m_display.m_bReady = 1;
    ASSERT_GE(m_hub.AddDisplayWindow(&m_display), 0);
    // Castview's output code formats the stream with Castview's calculator.
    m_stream = TypicalStream();
    std::vector<std::vector<double>> rows(2000, std::vector<double>{1.5});
    m_longStream = RecordStream({CV2004::MakeVariable(81, 6, 0, 4)}, rows);
    CV2004::CCastviewCalculator::SetHooks(&m_hooks);
    ASSERT_TRUE(m_provider.Initialize());
  }
  void TearDown() override {
    m_provider.Disconnect();
    CV2004::CCastviewCalculator::SetHooks(nullptr);
    m_hub.SetDisplayWindow(0, nullptr);
    CV2004::SetClientManager(nullptr);
    RemoteTest::TearDown();
  }

  CV2004::CClientManagerImp m_hub;
  CRecordingDisplay m_display;
  CClientManagerRemoteHub m_remoteHub{&m_hub};
  CRemoteDataProvider m_provider{&m_remoteHub};
  CRemoteCalculatorHooks m_hooks{&m_provider};
  std::string m_stream;
  std::string m_longStream;
};

TEST_F(RemoteHubTest, DisplaysGetTheReceivedValuesOnTheUserInterfaceThread) {
  m_display.m_list.Add(81, 6, 0);
  m_display.m_list.Add(81, 6, 1);  // not sent
  m_display.m_list.Add(65, 3, 0);
  // A server standing in for Castview's TCP output.
  int port = 0;
  SOCKET listener = ListenOnLoopback(1, &port);
  SRemoteSourceSettings settings;
  settings.m_nProcessedDataPort = port;
  m_provider.SetSourceSettings(settings);
  ASSERT_TRUE(m_provider.Connect());
  SOCKET peer = accept(listener, nullptr, nullptr);
  ASSERT_EQ(send(peer, m_stream.data(), m_stream.size(), MSG_NOSIGNAL), static_cast<ssize_t>(m_stream.size()));
  ASSERT_TRUE(CV2004::PumpUntil([&] { return m_hub.GetTransmittedScanCount() == 3; }));
  // Scans 0 and 2 were due.
  ASSERT_EQ(m_display.m_records.size(), 2u);
  EXPECT_EQ(m_display.m_records[0], (ScanValues{12.3456, kMissingValue, 10.125}));
  EXPECT_EQ(m_display.m_records[1], (ScanValues{-1.5, kMissingValue, 11.0}));
  EXPECT_GE(m_display.m_nRebinds, 1);

  // The calculator knows what is sent, and stands pressure in for pressure.
  CCalc* sent = m_display.m_list.GetCalc(0);
  EXPECT_TRUE(CV2004::CCastviewCalculator::RegisterCalc(sent));
  EXPECT_FALSE(CV2004::CCastviewCalculator::RegisterCalc(m_display.m_list.GetCalc(1)));
  std::unique_ptr<CCalc> otherPressure(CreateCalcObject(95));
  otherPressure->SetUnitID(3);
  std::unique_ptr<CCalc> substitute(CV2004::CCastviewCalculator::FindSubstituteCalc(otherPressure.get()));
  ASSERT_NE(substitute, nullptr);
  EXPECT_EQ(substitute->GetCalcID(), 65);
  EXPECT_EQ(CV2004::CCastviewCalculator::FindSubstituteCalc(m_display.m_list.GetCalc(1)), nullptr);
  EXPECT_DOUBLE_EQ(CV2004::CCastviewCalculator::GetValue(sent), -1.5);

  closesocket(peer);
  closesocket(listener);
}

TEST_F(RemoteHubTest, ClosingWhileAScanIsBeingHandedOverDoesNotHang) {
  m_display.m_list.Add(81, 6, 0);
  int port = 0;
  SOCKET listener = ListenOnLoopback(1, &port);
  auto provider = std::make_unique<CRemoteDataProvider>(&m_remoteHub);
  ASSERT_TRUE(provider->Initialize());
  SRemoteSourceSettings settings;
  settings.m_nProcessedDataPort = port;
  provider->SetSourceSettings(settings);
  ASSERT_TRUE(provider->Connect());
  SOCKET peer = accept(listener, nullptr, nullptr);
  ASSERT_EQ(send(peer, m_longStream.data(), m_longStream.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(m_longStream.size()));
  // This thread handles nothing now: the parser's thread waits in a
  // hand-over while the provider is destroyed here.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  provider.reset();
  closesocket(peer);
  closesocket(listener);
}

}  // namespace
}  // namespace CVRem
