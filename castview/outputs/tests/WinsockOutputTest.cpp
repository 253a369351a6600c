// The converted-data stream through the real publisher on 127.0.0.1: the
// settings document before the scans, port changes, the client limit, a
// republish in the middle of a stream, who may connect, and bad ports.
#include <atomic>
#include <chrono>
#include <thread>

#include "castview/outputs/WinsockOutput.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using tw::testing::CTestClient;
using TWUtility::CDiagnostics;

// The output, counting its clients' comings and goings.
class CCountingWinsock : public CTextexportWinsock {
 public:
  int OnClientConnect(WPARAM wParam, LPARAM lParam) override {
    ++connected;
    return CTextexportWinsock::OnClientConnect(wParam, lParam);
  }
  int OnClientDisconnect(WPARAM wParam, LPARAM lParam) override {
    ++disconnected;
    return CTextexportWinsock::OnClientDisconnect(wParam, lParam);
  }
  std::atomic<int> connected{0}, disconnected{0};
};

class WinsockOutput : public OutputsTest {
 protected:
  void SetUp() override {
    OutputsTest::SetUp();
    CDiagnostics::Initialize((tw::testing::SandboxDir() / "castview.log").string().c_str(),
                             CDiagnostics::LOG_INFORMATION, 1);
    SetPort(tw::testing::FreePort());
    ASSERT_TRUE(m_output.FinalConstruct(nullptr));
    AddTwoVariables(m_settings);
    m_settings.m_bEnabled = 1;
    m_settings.m_bFormatXML = 1;
  }
  void TearDown() override {
    m_output.ShutdownPublisher();
    m_output.StopThread();
    CDiagnostics::Cleanup();
    OutputsTest::TearDown();
  }
  void SetPort(int port) {
    m_nPort = port;
    GetProgramSetupManager()->GetCurrentSetup().m_nRemoteProcessedDataPort = port;
  }
  int Apply() { return m_output.OnChangeSettings(m_ctd.get(), &m_settings); }
  // Connects and waits until the output has the client.
  CTestClient Connect() {
    CTestClient client;
    const int before = m_output.connected;
    EXPECT_TRUE(client.ConnectWhenListening(m_nPort));
    // The publisher takes a client into its list just after telling of it.
    EXPECT_TRUE(PumpUntil([&] {
      return m_output.connected > before &&
             PublisherClients(m_output.GetPublisher()) == m_output.connected - m_output.disconnected;
    }));
    return client;
  }
  // One scan through the output's queue, and the line it makes.
  std::string Send(double value) {
    CProcessedData* record = new CProcessedData(2);
    record->m_pValues[0] = value;
    record->m_pValues[1] = value;
    m_output.QueueProcessedData(record);
    return Line(value);
  }
  std::string Line(double value) {
    char text[200];
    if (m_settings.m_bFormatXML)
      std::snprintf(text, sizeof text, "<Scan index='%d'><Field0>%.4f</Field0><Field1>%.3f</Field1></Scan>\r\n",
                    m_nIndex++, value, value);
    else
      std::snprintf(text, sizeof text, "%15.4f%14.3f\r\n", value, value);
    return text;
  }
  // The publisher reads the document as text, as the program it stands in
  // for did: its clients get LF line ends.
  std::string Document() const {
    std::string document = m_settings.MakeSettingsXML();
    for (std::size_t at; (at = document.find("\r\n")) != std::string::npos;) document.erase(at, 1);
    return document;
  }
  static std::string Log() { return tw::testing::ReadFile(tw::testing::SandboxDir() / "castview.log"); }

  CCountingWinsock m_output;
  CWindowsSocketOutputData m_settings;
  int m_nPort = 0;
  int m_nIndex = 0;
};

TEST_F(WinsockOutput, EveryClientGetsTheDocumentFirstThenTheScans) {
  m_settings.m_bEnabled = 0;
  ASSERT_EQ(Apply(), 1);
  EXPECT_FALSE(m_output.GetPublisher()->IsInitialized());
  // On, but plain: a client connects before the XML form is switched on.
  m_settings.m_bEnabled = 1;
  m_settings.m_bFormatXML = 0;
  ASSERT_EQ(Apply(), 1);
  CTestClient early = Connect();
  m_settings.m_bFormatXML = 1;
  ASSERT_EQ(Apply(), 1);
  const std::string document = Document();
  EXPECT_EQ(early.Read(document.size()), document);
  m_output.BeginNewCast();
  std::string scans;
  for (int i = 0; i < 5; ++i) scans += Send(10.0 + i);
  EXPECT_EQ(early.Read(scans.size()), scans);
  CTestClient late = Connect();
  EXPECT_EQ(late.Read(document.size()), document);
  const std::string more = Send(20.0);
  EXPECT_EQ(early.Read(more.size()), more);
  EXPECT_EQ(late.Read(more.size()), more);
  // FormatXML off: bare lines, and no document for later clients.
  m_settings.m_bFormatXML = 0;
  ASSERT_EQ(Apply(), 1);
  CTestClient bare = Connect();
  const std::string line = Send(30.0);
  EXPECT_EQ(line, "        30.0000        30.000\r\n");
  EXPECT_EQ(bare.Read(line.size()), line);
  EXPECT_EQ(early.Read(line.size()), line);
}

TEST_F(WinsockOutput, APortChangeMovesThePublisherAndSwitchingOffDropsEveryClient) {
  m_settings.m_bFormatXML = 0;
  ASSERT_EQ(Apply(), 1);
  CTestClient old = Connect();
  SetPort(tw::testing::FreePort());
  ASSERT_EQ(Apply(), 1);
  EXPECT_TRUE(old.SeesEnd());
  CTestClient moved = Connect();
  m_output.BeginNewCast();
  const std::string line = Send(1.5);
  EXPECT_EQ(moved.Read(line.size()), line);
  m_settings.m_bEnabled = 0;
  ASSERT_EQ(Apply(), 1);
  EXPECT_TRUE(moved.SeesEnd());
  CTestClient refused;
  EXPECT_FALSE(refused.Connect(m_nPort));
}

TEST_F(WinsockOutput, AnEleventhClientIsServedWhenOneOfTenLeaves) {
  m_settings.m_bFormatXML = 0;
  ASSERT_EQ(Apply(), 1);
  std::vector<CTestClient> clients;
  for (int i = 0; i < CTextexportWinsock::kMaxClients; ++i) clients.push_back(Connect());
  CTestClient eleventh;
  ASSERT_TRUE(eleventh.Connect(m_nPort));  // waits in the backlog
  m_output.BeginNewCast();
  const std::string first = Send(1.0);
  for (CTestClient& client : clients) EXPECT_EQ(client.Read(first.size()), first);
  clients.front().Close();
  ASSERT_TRUE(PumpUntil([&] {
    return m_output.disconnected >= 1 && m_output.connected >= 11 &&
           PublisherClients(m_output.GetPublisher()) == CTextexportWinsock::kMaxClients;
  }));
  const std::string second = Send(2.0);
  EXPECT_EQ(eleventh.Read(second.size()), second);
  EXPECT_EQ(clients.back().Read(second.size()), second);
}

TEST_F(WinsockOutput, ARepublishDuringTheStreamLosesNoScan) {
  ASSERT_EQ(Apply(), 1);
  std::vector<CTestClient> clients;
  for (int i = 0; i < 3; ++i) clients.push_back(Connect());
  const std::string document = Document();
  for (CTestClient& client : clients) ASSERT_EQ(client.Read(document.size()), document);
  m_output.BeginNewCast();
  constexpr int kScans = 240;
  // Each client reads on a thread of its own and counts the scan lines that
  // arrive whole and in order; the stream keeps no more than a few scans
  // ahead of the slowest client, as a 24 Hz stream would.
  std::vector<std::string> lines;
  for (int i = 0; i < kScans; ++i) lines.push_back(Line(i));
  std::vector<std::unique_ptr<std::atomic<int>>> received;
  std::vector<std::thread> readers;
  for (CTestClient& client : clients) {
    received.push_back(std::make_unique<std::atomic<int>>(0));
    std::atomic<int>* count = received.back().get();
    readers.emplace_back([&client, count, &lines] {
      std::string pending;
      while (*count < kScans) {
        const std::string byte = client.Read(1);
        if (byte.empty()) return;
        pending += byte;
        if (byte != "\n") continue;
        if (pending.rfind("<Scan", 0) == 0) {
          if (pending != lines[static_cast<std::size_t>(count->load())]) return;
          ++*count;
        }
        pending.clear();
      }
    });
  }
  auto slowest = [&] {
    int least = kScans;
    for (const auto& count : received) least = std::min(least, count->load());
    return least;
  };
  std::atomic<int> sent{0};
  std::thread stream([&] {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < kScans; ++i) {
      while (i - slowest() > 4 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
      CProcessedData* record = new CProcessedData(2);
      record->m_pValues[0] = record->m_pValues[1] = i;
      m_output.OnProcessedData(record);  // as the queue thread hands it over
      ++sent;
    }
  });
  // The settings applied again and again in the middle of the stream.
  for (int republish = 1; republish <= 5; ++republish) {
    while (sent < republish * kScans / 6) std::this_thread::yield();
    m_output.GetPublisher()->PublishSettingsToAllClients(m_output.GetSettingsFilePath(), 0, 0.0);
  }
  stream.join();
  for (std::thread& reader : readers) reader.join();
  for (const auto& count : received) EXPECT_EQ(count->load(), kScans);
}

TEST_F(WinsockOutput, APlaybackAsFastAsItReadsLosesNoScanAtASlowClient) {
  m_settings.m_bFormatXML = 0;
  ASSERT_EQ(Apply(), 1);
  CTestClient client = Connect();
  m_output.BeginNewCast();
  constexpr int kScans = 3000;
  std::atomic<int> lines{0};
  std::thread reader([&] {
    while (lines < kScans) {
      const std::string byte = client.Read(1);
      if (byte.empty()) return;
      if (byte == "\n" && ++lines % 200 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // Handed over directly, as the hub does during playback.
  for (int i = 0; i < kScans; ++i) {
    CProcessedData* record = new CProcessedData(2);
    record->m_pValues[0] = record->m_pValues[1] = i;
    m_output.OnProcessedData(record);
  }
  reader.join();
  EXPECT_EQ(lines.load(), kScans);
}

TEST_F(WinsockOutput, APeerNotAllowedGetsNothingAndIsLogged) {
  m_host.iniFile = (tw::testing::SandboxDir() / "Castview.ini").string();
  tw::testing::WriteFile(m_host.iniFile, "[Network]\r\nDataPeers=10.1.2.3\r\n");
  ASSERT_EQ(Apply(), 1);
  CTestClient stranger;
  ASSERT_TRUE(stranger.ConnectWhenListening(m_nPort));
  EXPECT_TRUE(stranger.SeesEnd());
  EXPECT_EQ(m_output.connected, 0);
  EXPECT_NE(Log().find("Refused a connection from 127.0.0.1 on port " + std::to_string(m_nPort)), std::string::npos);
}

TEST_F(WinsockOutput, ABadPortStartsNoPublisherAndIsLogged) {
  SetPort(0);
  EXPECT_EQ(Apply(), 0);
  EXPECT_FALSE(m_output.GetPublisher()->IsInitialized());
  EXPECT_NE(Log().find("CTextexportWinsock::CheckServerStatus() - publisher Startup() failed. Port = 0."),
            std::string::npos);
  SetPort(70000);
  EXPECT_EQ(Apply(), 0);
  EXPECT_NE(Log().find("publisher Startup() failed. Port = 70000."), std::string::npos);
}

TEST_F(WinsockOutput, APortInUseFailsTheStartAndIsLogged) {
  // The port taken by someone else.
  const SOCKET taken = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = tw::testing::LoopbackAddress(0);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  socklen_t length = sizeof address;
  getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
  SetPort(ntohs(address.sin_port));
  EXPECT_EQ(Apply(), 0);
  EXPECT_NE(Log().find("CTextexportWinsock::CheckServerStatus() - publisher Startup() failed. Port = " +
                       std::to_string(m_nPort) + "."),
            std::string::npos);
  closesocket(taken);
  // Free again: the next application starts it.
  EXPECT_EQ(Apply(), 1);
  CTestClient client = Connect();
}

TEST_F(WinsockOutput, ConnectionsAreLoggedWithTheirAddress) {
  ASSERT_EQ(Apply(), 1);
  CTestClient client = Connect();
  EXPECT_NE(Log().find("CTextexportWinsock::OnClientConnect - 127.0.0.1"), std::string::npos);
}

// Castview closes right after a cast's last scans: those still in the
// output's queue reach the clients before the output goes.
TEST_F(WinsockOutput, TheScansStillQueuedWhenTheOutputGoesReachTheClient) {
  m_settings.m_bFormatXML = 0;
  auto output = std::make_unique<CTextexportWinsock>();
  ASSERT_TRUE(output->FinalConstruct(nullptr));
  ASSERT_EQ(output->OnChangeSettings(m_ctd.get(), &m_settings), 1);
  CTestClient client;
  ASSERT_TRUE(client.ConnectWhenListening(m_nPort));
  ASSERT_TRUE(PumpUntil([&] { return PublisherClients(output->GetPublisher()) == 1; }));
  output->BeginNewCast();
  // Fewer than back a client of the publisher up.
  std::string scans;
  for (int i = 0; i < 20; ++i) {
    auto* record = new CProcessedData(2);
    record->m_pValues[0] = record->m_pValues[1] = i;
    output->QueueProcessedData(record);
    scans += Line(i);
  }
  output.reset();
  EXPECT_EQ(client.ReadToEnd(), scans);
}

}  // namespace
}  // namespace CV2004
