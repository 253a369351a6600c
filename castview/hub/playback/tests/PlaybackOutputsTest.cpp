// Castview's converted-data outputs fed by a playback of a simulated cast's
// file at full speed: the hub hands each record to them on the
// user-interface thread. The TCP output's readers on 127.0.0.1 and the shared
// file get every scan; the serial output on a pseudo-terminal keeps the
// first scan, and a far end that never reads holds nothing up.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "castview/hub/playback/tests/PlaybackFixture.h"
#include "castview/outputs/SerialOutput.h"
#include "castview/outputs/SharedFileOutput.h"
#include "castview/outputs/TextexportSettings.h"
#include "castview/outputs/WinsockOutput.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"

namespace CV2004 {
namespace {

using tw::instruments::ERawFormat;

constexpr int kSerialPort = 5;  // COM6

CTextexportVariable* Variable(int calcID, int unitID, int digits) {
  auto* variable = new CTextexportVariable;
  CCalc* calc = CreateCalcObject(calcID);
  if (unitID >= 0) calc->SetUnitID(unitID);
  variable->SetCalc(calc);
  variable->m_nDecimalDigits = digits;
  variable->MakeFormat();
  return variable;
}

// The scan number, then the temperature: each line names its scan.
void AddVariables(CTextexportDataEx& output) {
  output.m_variables.Add(Variable(kScanCountCalc, -1, 0));
  output.m_variables.Add(Variable(kTemperatureCalc, 6, 4));
  output.m_bFormatXML = 0;
  output.m_bEnabled = 1;
}

// The scan numbers that lines of text begin with, in their order.
std::vector<int> ScanNumbersOf(const std::string& text) {
  std::vector<int> numbers;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    numbers.push_back(std::atoi(text.substr(at, end - at).c_str()));
    at = end + 1;
  }
  return numbers;
}

std::vector<int> OneTo(int count) {
  std::vector<int> numbers;
  for (int i = 1; i <= count; ++i) numbers.push_back(i);
  return numbers;
}

// What reached the far end of a pseudo-terminal: until `lines` lines, or
// until the line stayed quiet for a generous while.
std::string ReadLines(tw::serial::CPseudoTerminal& pty, int lines) {
  std::string got;
  int seen = 0;
  while (seen < lines) {
    pollfd fd{pty.Master(), POLLIN, 0};
    if (poll(&fd, 1, 20000) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(pty.Master(), buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) seen += buffer[i] == '\n';
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

class PlaybackOutputs : public PlaybackFixture {
 protected:
  void SetUp() override {
    PlaybackFixture::SetUp();
    ASSERT_TRUE(m_pty.Valid());
    tw::serial::SetPortDevice(kSerialPort, m_pty.SlaveName());
    m_nPort = tw::testing::FreePort();
    CurrentSetup().m_nRemoteProcessedDataPort = m_nPort;
    CurrentSetup().m_playback.m_bEnableSelectedOutputs = 1;
    CurrentSetup().m_playback.m_dSecondsBetweenComputations = 0.0;  // as fast as it reads
  }
  void TearDown() override {
    PlaybackFixture::TearDown();
    tw::serial::ClearPortDevice(kSerialPort);
  }
  // A cast of about `seconds` of 24 Hz scans, its configuration loaded.
  int WriteCastOf(double seconds) {
    tw::instruments::SCastPlan plan;
    plan.soakSeconds = 1.0;
    plan.descentRate = plan.ascentRate = 1.0;
    plan.maxDepth = (seconds - plan.soakSeconds) / 2.0;
    WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", plan);
    return m_cast->GetScanCount();
  }
  // The outputs' settings as the Configure Outputs sheet applies them.
  void ApplyOutputs(const CTextOutputClientsData& text) {
    GetClientManager()->OnOutputSettingsChange(SAlarmSettings(), CTWL65RemoteDisplaySettings(), text,
                                               SAlarmSettingsPC());
  }
  static std::string SharedFilePath() { return Path("shared.txt"); }
  CTextOutputClientsData SharedFileAnd(bool tcp, bool serial) {
    CTextOutputClientsData text;
    AddVariables(text.m_SharedFileOutputData);
    text.m_SharedFileOutputData.SetFilePath(SharedFilePath());
    if (tcp) AddVariables(text.m_WindowsSocketOutputData);
    if (serial) {
      AddVariables(text.m_SerialOutputData);
      text.m_SerialOutputData.m_SerialPortConfig.m_nPort = kSerialPort;
      text.m_SerialOutputData.m_SerialPortConfig.m_nBaudRate = 9600;
    }
    return text;
  }

  tw::serial::CPseudoTerminal m_pty;
  int m_nPort = 0;
};

TEST_F(PlaybackOutputs, TheTcpReadersAndTheSharedFileGetEveryScanOfAFullSpeedPlayback) {
  const int scans = WriteCastOf(100.0);
  ASSERT_GT(scans, 2000);
  ApplyOutputs(SharedFileAnd(true, false));
  std::vector<tw::testing::CTestClient> readers(2);
  for (auto& reader : readers) ASSERT_TRUE(reader.ConnectWhenListening(m_nPort));
  ASSERT_TRUE(PumpUntil([] {
    TWSockets::SPublisherThreadStatus status[4];
    int count = 0;
    static_cast<CTextexportWinsock*>(GetClientManager()->GetClient(kWinsockOutput))
        ->GetPublisher()
        ->GetStatus(status, 4, &count);
    return count == 2;
  }));
  // Each reader drains its socket on its own thread, as a remote viewer does.
  std::vector<std::string> received(readers.size());
  std::vector<std::thread> threads;
  for (std::size_t r = 0; r < readers.size(); ++r)
    threads.emplace_back([&, r] {
      for (int lines = 0; lines < scans;) {
        const std::string bytes = readers[r].Read(1);
        if (bytes.empty()) return;
        received[r] += bytes;
        lines += bytes == "\n";
      }
    });

  Start();
  ASSERT_TRUE(PumpUntilEnded());
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Provider()->GetScanCounter(), scans);
  for (const std::string& text : received) EXPECT_EQ(ScanNumbersOf(text), OneTo(scans));
  EXPECT_EQ(ScanNumbersOf(tw::testing::ReadFile(SharedFilePath())), OneTo(scans));
}

TEST_F(PlaybackOutputs, ThePlaybackKeepsItsFirstScanAtTheSerialOutputAndTheSharedFile) {
  const int scans = WriteCastOf(4.0);
  // Applying the settings skips the next scan of the outputs it reopens; a
  // playback's start clears that, so its first scan goes out.
  ApplyOutputs(SharedFileAnd(false, true));
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(ScanNumbersOf(ReadLines(m_pty, scans)), OneTo(scans));
  EXPECT_EQ(ScanNumbersOf(tw::testing::ReadFile(SharedFilePath())), OneTo(scans));
}

TEST_F(PlaybackOutputs, ASerialFarEndThatNeverReadsHoldsUpNothingAndTheDropsAreLoggedOnce) {
  // Far more lines than the pseudo-terminal and the port's send buffer take.
  const int scans = WriteCastOf(200.0);
  ApplyOutputs(SharedFileAnd(false, true));
  CRecordingDisplay& display = AddDisplay();
  Start();
  // A send that waited for room would hold the reader here for ever.
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(Provider()->GetScanCounter(), scans);
  EXPECT_EQ(display.ScanNumbers(), OneTo(scans));
  EXPECT_EQ(ScanNumbersOf(tw::testing::ReadFile(SharedFilePath())), OneTo(scans));
  EXPECT_GT(GetClientManager()->GetSerialOutput()->GetDroppedLines(), 0);
  EXPECT_EQ(Count(Log(), "scan lines dropped in this cast, COM6 could not take them."), 1u) << Log();
}

}  // namespace
}  // namespace CV2004
