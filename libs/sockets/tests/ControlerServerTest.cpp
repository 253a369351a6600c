// The local control server with real peers on its two receive ports and its
// send port.
#include <gtest/gtest.h>

#include <string>

#include "libs/sockets/ControlerServer.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "libs/sockets/testsupport/TestClient.h"

using namespace TWSockets;
using tw::testing::COwnerWindow;
using tw::testing::CTestClient;
using tw::testing::SRecordedMessage;

namespace {

class ControlerServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.m_hook = [](SRecordedMessage& m) {
      if (m.message == MSG_TEXT_FIRST || m.message == MSG_TEXT_SECOND)
        m.text = reinterpret_cast<const char*>(m.lParam);
    };
    configuration.m_nSendPort = tw::testing::FreePort();
    configuration.m_nFirstReceivePort = tw::testing::FreePort();
    configuration.m_nSecondReceivePort = tw::testing::FreePort();
    configuration.m_hWnd = window.Handle();
  }
  void TearDown() override {
    server.Shutdown();
    tw::os::PumpUntilIdle();
  }
  // The ports of the peer-connected messages, in order.
  std::vector<WPARAM> Peers(UINT message) const {
    std::vector<WPARAM> ports;
    for (const auto& m : window.Of(message)) ports.push_back(m.wParam);
    return ports;
  }

  COwnerWindow window;
  SControlerServerConfigData configuration;
  CControlerServer server;
};

}  // namespace

TEST_F(ControlerServerTest, StartupNeedsInitialize) {
  EXPECT_EQ(server.Startup(), 0);
  EXPECT_EQ(server.SendCommand("x", 1), 0);
  ASSERT_EQ(server.Initialize(configuration), 1);
  EXPECT_EQ(server.Startup(), 1);
  EXPECT_EQ(server.SendCommand("x", 1), 0) << "no peer on the send port";
}

TEST_F(ControlerServerTest, ReceivedBytesAreCutIntoTextsAtZeroBytesAndAt512) {
  ASSERT_EQ(server.Initialize(configuration), 1);
  ASSERT_EQ(server.Startup(), 1);
  CTestClient first, second;
  ASSERT_TRUE(first.ConnectWhenListening(configuration.m_nFirstReceivePort));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PEER_CONNECTED, 1));
  EXPECT_EQ(window.Of(MSG_PEER_CONNECTED)[0].wParam, static_cast<WPARAM>(configuration.m_nFirstReceivePort));
  ASSERT_TRUE(first.Send(std::string("AB\0C", 4)));
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 1));
  EXPECT_EQ(window.Of(MSG_TEXT_FIRST)[0].wParam, 3u);
  EXPECT_EQ(window.Of(MSG_TEXT_FIRST)[0].text, "AB");
  ASSERT_TRUE(first.Send(std::string("D\0", 2)));
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 2));
  EXPECT_EQ(window.Of(MSG_TEXT_FIRST)[1].text, "CD") << "the C waited for its 0 byte";

  ASSERT_TRUE(second.ConnectWhenListening(configuration.m_nSecondReceivePort));
  ASSERT_TRUE(second.Send(std::string(600, 'z')));
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_SECOND, 1));
  EXPECT_EQ(window.Of(MSG_TEXT_SECOND)[0].wParam, 512u);
  EXPECT_EQ(window.Of(MSG_TEXT_SECOND)[0].text, std::string(512, 'z'));
  ASSERT_TRUE(second.Send(std::string(1, '\0')));
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_SECOND, 2));
  EXPECT_EQ(window.Of(MSG_TEXT_SECOND)[1].wParam, 89u) << "the 88 bytes that waited and the 0";
  EXPECT_EQ(window.CountOf(MSG_TEXT_FIRST), 2u);
}

TEST_F(ControlerServerTest, APeerThatLeavesIsReportedAndTheNextIsAcceptedAtOnce) {
  ASSERT_EQ(server.Initialize(configuration), 1);
  ASSERT_EQ(server.Startup(), 1);
  const WPARAM port = static_cast<WPARAM>(configuration.m_nFirstReceivePort);
  {
    CTestClient peer;
    ASSERT_TRUE(peer.ConnectWhenListening(configuration.m_nFirstReceivePort));
    ASSERT_TRUE(window.PumpUntilCount(MSG_PEER_CONNECTED, 1));
  }
  ASSERT_TRUE(window.PumpUntilCount(MSG_PEER_DISCONNECTED, 1));
  EXPECT_EQ(window.Of(MSG_PEER_DISCONNECTED)[0].wParam, port);
  CTestClient next;
  ASSERT_TRUE(next.Connect(configuration.m_nFirstReceivePort));
  ASSERT_TRUE(next.Send(std::string("next\0", 5)));
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 1));
  EXPECT_EQ(window.Of(MSG_TEXT_FIRST)[0].text, "next");
  EXPECT_EQ(Peers(MSG_PEER_CONNECTED), (std::vector<WPARAM>{port, port}));
}

TEST_F(ControlerServerTest, CommandsReachTheOnePeerOfTheSendPortAndAFailedSendLetsTheNextIn) {
  ASSERT_EQ(server.Initialize(configuration), 1);
  ASSERT_EQ(server.Startup(), 1);
  const WPARAM port = static_cast<WPARAM>(configuration.m_nSendPort);
  CTestClient first, second;
  ASSERT_TRUE(first.ConnectWhenListening(configuration.m_nSendPort));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PEER_CONNECTED, 1));
  std::string command;
  for (int i = 0; i < 1100; ++i) command += static_cast<char>('0' + i % 10);
  EXPECT_EQ(server.SendCommand(command.data(), 1100), 1100);
  EXPECT_EQ(first.Read(1100), command);
  EXPECT_EQ(server.SendCommand(command.data(), 0), 0);

  ASSERT_TRUE(second.Connect(configuration.m_nSendPort)) << "waits in the backlog";
  EXPECT_EQ(server.SendCommand("still first", 11), 11);
  EXPECT_EQ(first.Read(11), "still first");
  tw::os::PumpUntilIdle();
  EXPECT_EQ(window.CountOf(MSG_PEER_CONNECTED), 1u);

  first.Close(true);
  int result = 1;
  for (int i = 0; i < 100 && result != 0; ++i) result = server.SendCommand("lost?", 5);
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(window.PumpUntilCount(MSG_PEER_CONNECTED, 2));
  EXPECT_EQ(Peers(MSG_PEER_DISCONNECTED), (std::vector<WPARAM>{port}));
  EXPECT_EQ(window.Messages().back().message, MSG_PEER_CONNECTED) << "1231, then the next peer's 1230";
  EXPECT_EQ(server.SendCommand("to second", 9), 9);
  EXPECT_EQ(second.Read(9), "to second");
}

TEST_F(ControlerServerTest, ShutdownEndsConnectedPeersAtOnce) {
  ASSERT_EQ(server.Initialize(configuration), 1);
  ASSERT_EQ(server.Startup(), 1);
  CTestClient receiving, sending;
  ASSERT_TRUE(receiving.ConnectWhenListening(configuration.m_nFirstReceivePort));
  ASSERT_TRUE(sending.ConnectWhenListening(configuration.m_nSendPort));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PEER_CONNECTED, 2));
  ASSERT_TRUE(receiving.Send(std::string("unfinished", 10)));
  server.Shutdown();  // returns only when every thread has ended
  EXPECT_TRUE(receiving.SeesEnd());
  EXPECT_TRUE(sending.SeesEnd());
  tw::os::PumpUntilIdle();
  EXPECT_EQ(window.CountOf(MSG_TEXT_FIRST), 0u) << "a text without its end is dropped";
  CTestClient late;
  EXPECT_FALSE(late.Connect(configuration.m_nFirstReceivePort)) << "nothing listens any more";
}
