// The data provider over real loopback connections: a TCP stream of
// Castview's output reaching the hub scan by scan, a server that sends
// nothing disconnected after about 2.5 s, a connection broken inside a scan
// followed by one that works at once, and the table's missing values,
// pressure and psi.
#include <unistd.h>

#include <atomic>

// The window layer's headers come before the socket layer's.
#include "castview/rem/tests/RemoteFixture.h"
#include "castview/rem/RemoteDataProvider.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/calc/Calc.h"
#include "platform/os/Clock.h"

namespace CVRem {
namespace {

// The hub as the provider sees it: records, at each hand-over, the values
// of the display variables it was given.
class CTestHub : public CRemoteHub {
 public:
  void LockScanProcessing() override { m_lock.lock(); }
  void UnlockScanProcessing() override { m_lock.unlock(); }
  void InitializeAllCalcObjects() override { ++m_nRebinds; }
  void HandOverScan() override {
    ScanValues values;
    {
      std::lock_guard<std::recursive_mutex> lock(m_lock);
      for (const auto& calc : m_shown) values.push_back(m_pProvider->GetTransmittedValue(calc.get()));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scans.push_back(values);
    m_changed.notify_all();
  }
  BOOL AreDisplayQueuesClear() override { return TRUE; }
  void EraseAllPlots() override { ++m_nErases; }

  void Show(int calcID, int unitID, int ordinal) {
    std::unique_ptr<CCalc> calc(CreateCalcObject(calcID));
    calc->SetUnitID(unitID);
    calc->SetOrdinal(ordinal);
    m_shown.push_back(std::move(calc));
  }
  bool WaitForScans(std::size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_scans.size() >= count; });
  }
  std::vector<ScanValues> Scans() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scans;
  }

  CRemoteDataProvider* m_pProvider = nullptr;
  std::recursive_mutex m_lock;
  std::atomic<int> m_nRebinds{0};
  int m_nErases = 0;
  std::vector<std::unique_ptr<CCalc>> m_shown;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<ScanValues> m_scans;
};

// A server on 127.0.0.1 that accepts one connection, sends the bytes and
// then closes, or holds the connection until the client closes it.
class CTestServer {
 public:
  CTestServer() { m_listener = ListenOnLoopback(5, &m_nPort); }
  ~CTestServer() {
    if (m_thread.joinable()) m_thread.join();
    closesocket(m_listener);
  }
  void Serve(const std::string& bytes, bool close) {
    m_thread = std::thread([this, bytes, close] {
      SOCKET s = accept(m_listener, nullptr, nullptr);
      if (s == INVALID_SOCKET) return;
      send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (!close) {
        char c;
        while (recv(s, &c, 1, 0) > 0) {
        }
        m_bSawClose = true;
      }
      closesocket(s);
    });
  }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  int Port() const { return m_nPort; }
  std::atomic<bool> m_bSawClose{false};

 private:
  SOCKET m_listener;
  int m_nPort = 0;
  std::thread m_thread;
};

class ProviderTest : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    TWUtility::CDiagnostics::Initialize(CV2004::OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
    m_hub.m_pProvider = &m_provider;
    ASSERT_TRUE(m_provider.Initialize());
  }
  void TearDown() override {
    m_provider.Disconnect();
    TWUtility::CDiagnostics::Cleanup();
    RemoteTest::TearDown();
  }
  void ConnectTo(int port) {
    SRemoteSourceSettings settings;
    settings.m_nProcessedDataPort = port;
    m_provider.SetSourceSettings(settings);
    ASSERT_TRUE(m_provider.Connect());
  }
  bool WaitUntilStopped() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!m_provider.IsStopped() || m_provider.GetTCPPartition()->IsThreadRunning())
      if (std::chrono::steady_clock::now() > limit) return false;
      else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
  }

  CTestHub m_hub;
  CRemoteDataProvider m_provider{&m_hub};
};

TEST_F(ProviderTest, CastviewsStreamReachesTheHubScanByScan) {
  m_hub.Show(81, 6, 0);  // sent
  m_hub.Show(81, 6, 1);  // the second temperature: not sent
  m_hub.Show(65, 3, 0);
  CTestServer server;
  server.Serve(TypicalStream(), false);
  ConnectTo(server.Port());
  ASSERT_TRUE(m_hub.WaitForScans(3));
  const auto scans = m_hub.Scans();
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(scans[i][0], TypicalScans()[i][0]);
    EXPECT_EQ(scans[i][1], kMissingValue);
    EXPECT_DOUBLE_EQ(scans[i][2], TypicalScans()[i][1]);
  }
  EXPECT_GE(m_hub.m_nRebinds.load(), 1);
  EXPECT_TRUE(m_provider.HaveVariableList());
  EXPECT_EQ(m_provider.GetTransmittedDigits(m_hub.m_shown[0].get()), 4);
  EXPECT_EQ(m_provider.GetTransmittedDigits(m_hub.m_shown[1].get()), -1);
  EXPECT_TRUE(m_provider.HasPressureField());
  EXPECT_DOUBLE_EQ(m_provider.GetLatestPressure(), 11.0);
  EXPECT_EQ(m_provider.GetTCPPartition()->GetStatusText(),
            "Data Source:  Connected to 127.0.0.1 on port " + std::to_string(server.Port()) + ".");
  EXPECT_TRUE(m_provider.CanDisconnect());
  EXPECT_FALSE(m_provider.CanConnect());
  m_provider.Disconnect();
  EXPECT_TRUE(m_provider.IsStopped());
  EXPECT_EQ(m_provider.GetTCPPartition()->GetStatusText(), "Data Source:  not connected.");
  server.Join();
  EXPECT_TRUE(server.m_bSawClose);
  EXPECT_EQ(m_hub.m_nErases, 1);
}

TEST_F(ProviderTest, AServerThatSendsNothingIsLeftAfterAboutTwoAndAHalfSeconds) {
  tw::os::ManualClock clock;
  CTestServer server;
  server.Serve("", false);
  ConnectTo(server.Port());
  for (int poll = 0; poll < kSettingsPolls; ++poll) {
    ASSERT_FALSE(m_provider.IsStopped()) << poll;
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    clock.Advance(kSettingsPollMs);
  }
  ASSERT_TRUE(WaitUntilStopped());
  server.Join();
  EXPECT_TRUE(server.m_bSawClose);
  EXPECT_EQ(CV2004::CountOccurrences(tw::testing::ReadFile(CV2004::OutputsLogPath()),
                                     "Failed to receive remote data settings via TCP/IP. Disconnecting."),
            1);
}

TEST_F(ProviderTest, AConnectionBrokenInsideAScanIsFollowedByOneThatWorksAtOnce) {
  m_hub.Show(81, 6, 0);
  const std::string stream = TypicalStream();
  {
    CTestServer first;
    first.Serve(stream.substr(0, stream.find("<Field1>", stream.find("<Scan index='1'>"))), true);
    ConnectTo(first.Port());
    ASSERT_TRUE(m_hub.WaitForScans(1));
    ASSERT_TRUE(WaitUntilStopped());
  }
  tw::os::ManualClock clock;  // the second connection must not need the 2.5 s wait
  CTestServer second;
  second.Serve(stream, false);
  ConnectTo(second.Port());
  ASSERT_TRUE(m_hub.WaitForScans(4));
  EXPECT_DOUBLE_EQ(m_hub.Scans()[3][0], TypicalScans()[2][0]);
  // The partition's wait ends at its first poll, on this connection's settings.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(kSettingsPollMs);
  EXPECT_FALSE(m_provider.IsStopped());
  m_provider.Disconnect();
}

TEST_F(ProviderTest, TheLatestPressureFollowsTheLastPressureFieldAndPsiBecomesDecibars) {
  struct SCase {
    const char* name;
    std::vector<CV2004::CTextexportVariable*> variables;
    std::vector<double> row;
    double latest;
  } cases[] = {
      {"two pressure fields: the last one", {CV2004::MakeVariable(65, 3, 0, 3), CV2004::MakeVariable(81, 6, 0, 3),
        CV2004::MakeVariable(65, 48, 0, 4)}, {100.0, 5.0, 145.0377}, 100.0},
      {"decibars as they are", {CV2004::MakeVariable(65, 3, 0, 3)}, {250.5}, 250.5},
  };
  for (SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTestServer server;
    const std::size_t before = m_hub.Scans().size();
    server.Serve(RecordStream(c.variables, {c.row}), false);
    ConnectTo(server.Port());
    ASSERT_TRUE(m_hub.WaitForScans(before + 1));
    EXPECT_NEAR(m_provider.GetLatestPressure(), c.latest, 1e-9);
    m_provider.Disconnect();
  }
}

}  // namespace
}  // namespace CVRem

namespace CVRem {
namespace {

TEST_F(ProviderTest, ACastviewSetupWithTwentyOutputVariablesGivesFifteen) {
  CCastviewSetupFile setup;
  auto& outputs = setup.m_clients.m_outputs;
  for (int i = 0; i < 20; ++i) outputs.m_WindowsSocketOutputData.m_variables.Add(CV2004::MakeVariable(81, 6, i % 2, i % 5));
  outputs.m_SharedFileOutputData.m_variables.Add(CV2004::MakeVariable(70, 49, 0, 3));
  outputs.m_WindowsSocketOutputData.m_variables.Add(CV2004::MakeVariable(65, 3, 0, 3));
  const std::string path = (tw::testing::SandboxDir() / "cast.psa").string();
  ASSERT_TRUE(setup.Write(path));
  // Twenty-one variables, but only two different ones among the first fifteen.
  ASSERT_TRUE(m_provider.ReadVariableListFromCastviewFile(path, FALSE));
  EXPECT_EQ(m_provider.GetTable().GetCalcCount(), 2);
  EXPECT_TRUE(m_provider.HaveVariableList());
  EXPECT_TRUE(m_provider.GetTable().IsKnownFromFile());
  EXPECT_EQ(m_hub.m_nRebinds.load(), 1);
  std::unique_ptr<CCalc> pressure(CreateCalcObject(65));
  pressure->SetUnitID(3);
  EXPECT_FALSE(m_provider.IsTransmittedVariable(pressure.get()));
  ASSERT_TRUE(m_provider.ReadVariableListFromCastviewFile(path, TRUE));
  EXPECT_EQ(m_provider.GetTable().GetCalcCount(), 1);
  EXPECT_EQ(m_provider.GetTable().GetCalc(0)->GetCalcID(), 70);

  // Files that are no Castview setup leave the list as it was.
  const std::string other = (tw::testing::SandboxDir() / "other.psa").string();
  ASSERT_TRUE(setup.Write(other, "CastviewRemoteProgramSetup"));
  tw::testing::WriteFile(tw::testing::SandboxDir() / "broken.psa", "<CastviewProgramSetup><Clients>");
  for (const std::string& bad : {other, (tw::testing::SandboxDir() / "broken.psa").string(),
                                 (tw::testing::SandboxDir() / "missing.psa").string()}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(m_provider.ReadVariableListFromCastviewFile(bad, TRUE));
    EXPECT_EQ(m_provider.GetTable().GetCalcCount(), 1);
  }
}

}  // namespace
}  // namespace CVRem

namespace CVRem {
namespace {

// A listener whose queue of connections is full: the next connection
// attempt gets no answer, as from an address where nobody is.
class CUnansweringServer {
 public:
  CUnansweringServer() {
    m_listener = ListenOnLoopback(0, &m_nPort);
    sockaddr_in address = tw::testing::LoopbackAddress(m_nPort);
    // Fill the queue; nothing is ever accepted.
    for (int i = 0; i < 8; ++i) {
      SOCKET s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, IPPROTO_TCP);
      connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
      m_fillers.push_back(s);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~CUnansweringServer() {
    for (SOCKET s : m_fillers) closesocket(s);
    closesocket(m_listener);
  }
  int Port() const { return m_nPort; }

 private:
  SOCKET m_listener;
  int m_nPort = 0;
  std::vector<SOCKET> m_fillers;
};

TEST_F(ProviderTest, AConnectionAttemptEndsOnItsOwnTimeOutAndDisconnectCutsItShort) {
  tw::os::ManualClock clock;
  CUnansweringServer server;
  ConnectTo(server.Port());
  // The attempt waits; the time-out of the suite clock ends it (advanced
  // until the attempt has seen it, whenever it began).
  ASSERT_FALSE(m_provider.IsStopped());
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!m_provider.IsStopped() && std::chrono::steady_clock::now() < limit) {
    clock.Advance(kConnectTimeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(WaitUntilStopped());
  EXPECT_NE(tw::testing::ReadFile(CV2004::OutputsLogPath()).find("connect failed in CReceiverThread::InitializeBase"),
            std::string::npos);
  // Another attempt, cut short by Disconnect long before its time-out,
  // whether it has begun or not.
  ConnectTo(server.Port());
  ASSERT_FALSE(m_provider.IsStopped());
  m_provider.Disconnect();
  EXPECT_TRUE(m_provider.IsStopped());
  EXPECT_FALSE(m_provider.GetTCPPartition()->IsThreadRunning());
}

}  // namespace
}  // namespace CVRem
