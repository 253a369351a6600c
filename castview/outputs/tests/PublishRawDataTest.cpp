// The raw-data stream through the real publisher on 127.0.0.1: bare lines
// at the interval, the configuration and interval first with wrapped and
// numbered scans, what each application of the settings sends again, long
// scans and bad ports.
#include <atomic>

#include "castview/hub/ClientManager.h"
#include "castview/outputs/PublishRawData.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using tw::testing::CTestClient;
using TWUtility::CDiagnostics;

class CCountingRawPublisher : public CPublishRawData {
 public:
  int OnClientConnect(WPARAM wParam, LPARAM lParam) override {
    ++connected;
    return CPublishRawData::OnClientConnect(wParam, lParam);
  }
  std::atomic<int> connected{0};
};

class PublishRawData : public OutputsTest {
 protected:
  void SetUp() override {
    OutputsTest::SetUp();
    CDiagnostics::Initialize(LogPath().c_str(), CDiagnostics::LOG_INFORMATION, 1);
    m_nPort = tw::testing::FreePort();
    GetProgramSetupManager()->GetCurrentSetup().m_nRemoteRawDataPort = m_nPort;
    ASSERT_TRUE(m_raw.CreatePublisherWindow(nullptr));
    m_settings.m_bOutputRawDataToSocket = 1;
    m_host.configurationFile = (tw::testing::SandboxDir() / "configuration.xml").string();
    tw::testing::WriteFile(m_host.configurationFile, "<Instrument>\r\n  <Type>8</Type>\r\n</Instrument>\r\n");
  }
  void TearDown() override {
    SetClientManager(nullptr);
    CDiagnostics::Cleanup();
    OutputsTest::TearDown();
  }
  static std::string LogPath() { return (tw::testing::SandboxDir() / "castview.log").string(); }
  CTestClient Connect() {
    CTestClient client;
    const int before = m_raw.connected;
    EXPECT_TRUE(client.ConnectWhenListening(m_nPort));
    EXPECT_TRUE(PumpUntil([&] {
      return m_raw.connected > before && PublisherClients(m_raw.GetPublisher()) == m_raw.connected;
    }));
    return client;
  }
  // The data provider's feeding: counted, published when due.
  void Feed(const std::string& text) {
    if (m_raw.IsScanToPublish(m_nCount) && !m_raw.IsQueueBackedUp()) {
      SRawScan scan{text.c_str(), static_cast<int32_t>(text.size())};
      m_raw.QueueScan(&scan);
    }
    ++m_nCount;
  }
  static std::string Seconds(double seconds) {
    char text[100];
    std::snprintf(text, sizeof text, "<SecondsBetweenUpdates>%1.3lf</SecondsBetweenUpdates>\r\n", seconds);
    return text;
  }
  // The configuration as the publisher reads it: as text, LF line ends.
  static std::string Configuration() { return "<Instrument>\n  <Type>8</Type>\n</Instrument>\n"; }

  CCountingRawPublisher m_raw;
  CWindowsSocketOutputData m_settings;
  int m_nPort = 0;
  int m_nCount = 0;
};

TEST_F(PublishRawData, WithoutSettingsBareLinesAtTheInterval) {
  SetScanInterval(6);  // 0.25 s
  m_settings.m_dSecondsBetweenRawDataUpdates = 1.0;
  ASSERT_EQ(m_raw.OnChangeOutputSettings(&m_settings), 1);
  EXPECT_EQ(m_raw.GetInterval(), 4);
  CTestClient client = Connect();
  std::string expected;
  for (int i = 0; i < 9; ++i) {
    const std::string scan = "0A1B2C" + std::to_string(i);
    Feed(scan + " \t\r\n");
    if (i % 4 == 0) expected += scan + "\n";
  }
  EXPECT_EQ(client.Read(expected.size()), expected);
  // Switched off: the publisher goes and its clients with it.
  m_settings.m_bOutputRawDataToSocket = 0;
  ASSERT_EQ(m_raw.OnChangeOutputSettings(&m_settings), 1);
  EXPECT_TRUE(client.SeesEnd());
}

TEST_F(PublishRawData, WithSettingsTheConfigurationAndIntervalComeFirst) {
  m_settings.m_bPublishSettingsForRawData = 1;
  m_settings.m_dSecondsBetweenRawDataUpdates = 0.04;  // below one scan: every scan
  CClientManagerImp hub;
  hub.GetTextOutputClientsData()->m_WindowsSocketOutputData = m_settings;
  SetClientManager(&hub);
  ASSERT_EQ(m_raw.OnChangeOutputSettings(&m_settings), 1);
  CTestClient early = Connect();
  const std::string head = Configuration() + Seconds(0.04);
  EXPECT_EQ(early.Read(head.size()), head);
  m_raw.ResetScanIndex();
  for (int i = 0; i < 3; ++i) Feed("ABC" + std::to_string(i) + "\r\n");
  // Read whole before the next client comes: the queue thread sends on its
  // own time, and a line still waiting would reach the late client too.
  const std::string firstThree = "<scan index='0'>ABC0</scan>\n<scan index='1'>ABC1</scan>\n<scan index='2'>ABC2</scan>\n";
  EXPECT_EQ(early.Read(firstThree.size()), firstThree);
  // Mid-cast: the head, then the index running on.
  CTestClient late = Connect();
  EXPECT_EQ(late.Read(head.size()), head);
  Feed("DEF\r\n");
  const std::string next = "<scan index='3'>DEF</scan>\n";
  // Both have it before the settings records below, which are sent at once.
  for (CTestClient* client : {&early, &late}) EXPECT_EQ(client->Read(next.size()), next);
  // A real-time start: the interval record alone.
  m_raw.ResetScanIndex();
  ASSERT_EQ(m_raw.OnChangeOutputSettings(&m_settings), 1);
  // A configuration change: the record, then the configuration and the
  // record again, and the index from 0.
  m_raw.OnChangeAllSettings();
  Feed("GHI\r\n");
  const std::string expected = Seconds(0.04) + Seconds(0.04) + head + "<scan index='0'>GHI</scan>\n";
  for (CTestClient* client : {&early, &late}) EXPECT_EQ(client->Read(expected.size()), expected);
}

TEST_F(PublishRawData, ALongScanGoesOutWholeAndAnAbsurdOneIsRefusedOnce) {
  m_settings.m_bPublishSettingsForRawData = 1;
  ASSERT_EQ(m_raw.OnChangeOutputSettings(&m_settings), 1);
  CTestClient client = Connect();
  const std::string head = Configuration() + Seconds(0.0);
  ASSERT_EQ(client.Read(head.size()), head);
  const std::string scan(300, 'F');
  Feed(std::string(CPublishRawData::kLongestScan + 1, 'E'));
  Feed(std::string(CPublishRawData::kLongestScan + 1, 'E'));
  Feed(scan);
  const std::string expected = "<scan index='0'>" + scan + "</scan>\n";
  EXPECT_EQ(client.Read(expected.size()), expected);
  const std::string log = tw::testing::ReadFile(LogPath());
  const std::string line = "CPublishRawData::QueueScan() - a scan of 4097 characters is not published";
  ASSERT_NE(log.find(line), std::string::npos);
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos);
}

TEST_F(PublishRawData, ABadPortStartsNoPublisherAndIsLogged) {
  GetProgramSetupManager()->GetCurrentSetup().m_nRemoteRawDataPort = 0;
  EXPECT_EQ(m_raw.OnChangeOutputSettings(&m_settings), 0);
  EXPECT_FALSE(m_raw.IsEnabled());
  EXPECT_NE(tw::testing::ReadFile(LogPath()).find("CPublishRawData::CheckServerStatus() - publisher Startup() failed. "
                                                  "Port = 0."),
            std::string::npos);
}

}  // namespace
}  // namespace CV2004
