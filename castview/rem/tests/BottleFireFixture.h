#pragma once
// What the bottle-fire tests share: Castview's remote bottle-fire server of
// the sockets library on loopback ports, the events it reports to its owner
// window, and a status document as Castview sends it.
#include <cstdio>
#include <string>

#include "castview/rem/tests/RemoteFixture.h"
// (after the window layer's headers)
#include "libs/sockets/RemoteBottleFireServer.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/os/Clock.h"

namespace CVRem {

inline std::string Status(int type, int bottles, int enabled, int fired, const std::string& sequence) {
  char text[700];
  std::snprintf(text, sizeof text,
                "<Status><WaterSamplerType>%d<!--name--></WaterSamplerType><NumberOfBottles>%d</NumberOfBottles>"
                "<FiringEnabled>%d</FiringEnabled><NumberOfBottlesFired>%d</NumberOfBottlesFired>"
                "<BottleFireSequence>%s</BottleFireSequence></Status>\r\n",
                type, bottles, enabled, fired, sequence.c_str());
  return text;
}

// Castview's remote bottle-fire server of the sockets library on two ports
// the system picked, what it tells its owner recorded by a window of the
// test's thread.
class CBottleFireServerRun {
 public:
  CBottleFireServerRun() = default;
  CBottleFireServerRun(const CBottleFireServerRun&) = delete;
  CBottleFireServerRun& operator=(const CBottleFireServerRun&) = delete;
  ~CBottleFireServerRun() { Stop(); }
  // True once both ports listen.
  bool Start() {
    m_nCommandPort = tw::testing::FreePort();
    m_nStatusPort = tw::testing::FreePort();
    if (TWSockets::CRemoteBottleFireServer::Initialize(m_window.Handle(), m_nCommandPort, m_nStatusPort) != 0) return false;
    m_bStarted = true;
    return TWSockets::CRemoteBottleFireServer::StartServer() == 0 &&
           m_window.PumpUntil([&] { return Events(1) >= 1 && Events(2) >= 1; });
  }
  void Stop() {
    if (!m_bStarted) return;
    m_bStarted = false;
    TWSockets::CRemoteBottleFireServer::Cleanup();
    tw::os::PumpUntilIdle();
  }
  // The server's notifications of this event (and bottle, when given).
  std::size_t Events(int event, long lParam = -1) const {
    std::size_t n = 0;
    for (const auto& m : m_window.Of(TWSockets::MSG_BOTTLE_FIRE_SERVER))
      n += static_cast<int>(m.wParam) == event && (lParam < 0 || static_cast<long>(m.lParam) == lParam);
    return n;
  }

  tw::testing::COwnerWindow m_window;
  int m_nCommandPort = 0;
  int m_nStatusPort = 0;

 private:
  bool m_bStarted = false;
};

class BottleFireServerTest : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    TWUtility::CDiagnostics::Initialize(CV2004::OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
    ASSERT_TRUE(m_server.Start());
  }
  void TearDown() override {
    m_server.Stop();
    TWUtility::CDiagnostics::Cleanup();
    RemoteTest::TearDown();
  }
  std::size_t Events(int event, long lParam = -1) const { return m_server.Events(event, lParam); }

  CBottleFireServerRun m_server;
  tw::testing::COwnerWindow& m_window = m_server.m_window;
  int& m_nCommandPort = m_server.m_nCommandPort;
  int& m_nStatusPort = m_server.m_nStatusPort;
};

}  // namespace CVRem
