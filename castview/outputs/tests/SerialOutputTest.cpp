// The serial output on a pseudo-terminal, read at the far end: the line
// settings, the settings document ahead of the scans, reopening during a
// cast, a far end that stops reading in real time and in playback, a port
// that cannot open or goes away; and the hub feeding it a simulated cast.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "castview/hub/ClientManager.h"
#include "castview/outputs/SerialOutput.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/config/ConfigCTD.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"
#include "platform/serial/LineSettings.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

constexpr int kPort = 5;  // COM6

// What the output sent, as the far end reads it: at least `count` bytes,
// or what came before the line stayed quiet for `quietMs`.
std::string ReadFarEnd(tw::serial::CPseudoTerminal& pty, std::size_t count, int quietMs = 20000) {
  std::string got;
  while (got.size() < count) {
    pollfd fd{pty.Master(), POLLIN, 0};
    if (poll(&fd, 1, quietMs) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(pty.Master(), buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

class SerialOutput : public SerialPortOutputsTest {
 protected:
  SerialOutput() : SerialPortOutputsTest(kPort) {}
  void SetUp() override {
    SerialPortOutputsTest::SetUp();
    ASSERT_TRUE(m_output.FinalConstruct());
    CSerialPortOutputData& serial = Serial();
    AddTwoVariables(serial);
    serial.m_bEnabled = 1;
    serial.m_SerialPortConfig.m_nPort = kPort;
    serial.m_SerialPortConfig.m_nBaudRate = 19200;
  }
  void TearDown() override {
    m_output.StopThread();
    m_output.DoClosePort();
    SerialPortOutputsTest::TearDown();
  }
  CSerialPortOutputData& Serial() { return m_settings.m_SerialOutputData; }
  int Apply() { return m_output.OnChangeSettings(m_ctd.get(), &m_settings, TRUE); }
  static CProcessedData* Record(double value) {
    auto* record = new CProcessedData(2);
    record->m_pValues[0] = record->m_pValues[1] = value;
    return record;
  }
  // The line a scan of this value makes.
  std::string Line(double value) {
    char text[200];
    if (Serial().m_bFormatXML)
      std::snprintf(text, sizeof text, "<Scan index='%d'><Field0>%.4f</Field0><Field1>%.3f</Field1></Scan>\r\n",
                    m_nIndex++, value, value);
    else
      std::snprintf(text, sizeof text, "%15.4f%14.3f\r\n", value, value);
    return text;
  }
  // A scan through the output's queue (real time), and its line.
  std::string Queue(double value) {
    m_output.QueueProcessedData(Record(value));
    return Line(value);
  }
  void BeginCast() {
    m_host.stopped = false;
    m_nIndex = 0;
    ASSERT_EQ(m_output.BeginNewCast(), 0);
  }
  void EndCast() {
    m_output.EndOfCast();
    m_host.stopped = true;
  }

  CTextexportSerialPort m_output;
  CTextOutputClientsData m_settings;
  int m_nIndex = 0;
};

TEST_F(SerialOutput, TheRecordsLineSettingsReachTheFarEndAndTheLayer) {
  SSerialPortConfig& port = Serial().m_SerialPortConfig;
  port.m_nBaudRate = 4800;
  port.m_nDataBits = 7;
  port.m_nStopBits = 2;
  port.m_nParity = 'E';
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  tw::serial::SLineSettings farEnd;
  ASSERT_TRUE(tw::serial::ReadLine(m_pty.Master(), &farEnd));
  EXPECT_EQ(farEnd.baud, 4800);
  EXPECT_EQ(farEnd.stopBits, 2);
  tw::serial::SLineSettings applied;
  ASSERT_TRUE(tw::serial::AppliedLineSettings(kPort, &applied));
  EXPECT_EQ(tw::serial::OpenDevice(kPort), std::filesystem::canonical(m_pty.SlaveName()).string());
  EXPECT_EQ(applied.baud, 4800);
  EXPECT_EQ(applied.dataBits, 7);
  EXPECT_EQ(applied.stopBits, 2);
  EXPECT_EQ(applied.parity, 'E');
  const std::string line = Queue(1.5);
  EXPECT_EQ(ReadFarEnd(m_pty, line.size()), line);
  EndCast();
  EXPECT_FALSE(m_output.IsPortOpen());
}

TEST_F(SerialOutput, InXmlFormTheWholeDocumentGoesFirstAndIsNotRepeatedWhenSettingsChange) {
  Serial().m_bFormatXML = 1;
  ASSERT_EQ(Apply(), 1);
  const std::string document = Serial().MakeSettingsXML();
  ASSERT_GT(document.size(), 200u);  // several pieces of at most 99 characters
  m_host.stopped = false;
  m_nIndex = 0;
  ASSERT_EQ(m_output.BeginNewCast(), 0);
  // Scans flow from the first moment: they wait for the document.
  std::string expected = document;
  for (int i = 0; i < 8; ++i) expected += Queue(i);
  ASSERT_EQ(ReadFarEnd(m_pty, expected.size()), expected);
  // A change of the update interval only: the port reopens at the same
  // rate, the next scan goes, no second document.
  Serial().m_dSecondsBetweenUpdates = 0.5;
  ASSERT_EQ(Apply(), 1);
  EXPECT_TRUE(m_output.IsPortOpen());
  m_output.QueueProcessedData(Record(99));  // may carry the old variables
  std::string more;
  for (int i = 10; i < 13; ++i) more += Queue(i);
  EXPECT_EQ(ReadFarEnd(m_pty, more.size()), more);
  EndCast();
}

TEST_F(SerialOutput, ABaudChangeDuringACastReopensAtTheNewRateAndDropsTheNextScan) {
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  const std::string first = Queue(1);
  ASSERT_EQ(ReadFarEnd(m_pty, first.size()), first);
  Serial().m_SerialPortConfig.m_nBaudRate = 2400;
  ASSERT_EQ(Apply(), 1);
  tw::serial::SLineSettings farEnd;
  ASSERT_TRUE(tw::serial::ReadLine(m_pty.Master(), &farEnd));
  EXPECT_EQ(farEnd.baud, 2400);
  m_output.QueueProcessedData(Record(2));
  const std::string third = Queue(3);
  EXPECT_EQ(ReadFarEnd(m_pty, third.size()), third);
  EndCast();
  // Between casts a change takes effect at the next cast.
  Serial().m_SerialPortConfig.m_nBaudRate = 38400;
  ASSERT_EQ(Apply(), 1);
  EXPECT_FALSE(m_output.IsPortOpen());
  BeginCast();
  ASSERT_TRUE(tw::serial::ReadLine(m_pty.Master(), &farEnd));
  EXPECT_EQ(farEnd.baud, 38400);
  EndCast();
}

TEST_F(SerialOutput, PlaybackKeepsItsFirstScanInEitherForm) {
  for (int xml = 0; xml < 2; ++xml) {
    SCOPED_TRACE(xml);
    Serial().m_bFormatXML = xml;
    ASSERT_EQ(Apply(), 1);
    ASSERT_EQ(Apply(), 1);  // the hub re-initialising at the start: the next scan would go
    m_output.ClearSkipCount();
    BeginCast();
    // Handed over on this thread, as the hub does during playback.
    std::string expected = xml ? Serial().MakeSettingsXML() : std::string();
    for (int i = 0; i < 3; ++i) {
      m_output.OnProcessedData(Record(i));
      expected += Line(i);
    }
    EXPECT_EQ(ReadFarEnd(m_pty, expected.size()), expected);
    EndCast();
  }
}

TEST_F(SerialOutput, InRealTimeAFarEndThatStopsReadingMakesSendsWaitUntilTheCastEnds) {
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  // Nobody reads: the pseudo-terminal's buffer, then the layer's send queue
  // fill, until a line no longer fits in 90 % of the queue and the output's
  // queue thread waits for room.
  const LONG full = static_cast<LONG>(0.9 * ComBufSize(kPort, DIR_OUT)) - static_cast<LONG>(Line(0).size());
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int i = 0; !(m_output.HasRecordsInHand() && ComBufCount(kPort, DIR_OUT) > full) &&
                  std::chrono::steady_clock::now() < limit;
       ++i) {
    if (!m_output.IsQueueBackedUp()) m_output.QueueProcessedData(Record(i));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_GT(ComBufCount(kPort, DIR_OUT), full);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_TRUE(m_output.HasRecordsInHand());  // still waiting
  const auto start = std::chrono::steady_clock::now();
  EndCast();
  // The wait ends within one 50 ms step; the bound allows a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(m_output.IsPortOpen());
  EXPECT_EQ(m_output.GetDroppedLines(), 0);  // real time drops nothing itself
}

TEST_F(SerialOutput, InPlaybackAFarEndThatNeverReadsStallsNothingAndTheDropsAreLoggedOnce) {
  Serial().m_bFormatXML = 1;
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  // Until far more than the line takes; none of these calls may wait for
  // room, or this loop would never end.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int i = 0; m_output.GetDroppedLines() < 100 && std::chrono::steady_clock::now() < limit; ++i) {
    if (m_output.IsQueueBackedUp())
      std::this_thread::yield();  // the hub skips the output meanwhile
    else
      m_output.OnProcessedData(Record(i));
  }
  EXPECT_GE(m_output.GetDroppedLines(), 100);
  EndCast();
  const std::string log = tw::testing::ReadFile(OutputsLogPath());
  EXPECT_EQ(CountOccurrences(log, "scan lines dropped in this cast, COM6 could not take them."), 1) << log;
}

TEST_F(SerialOutput, APortThatGoesAwayIsAbandonedForTheCastAndLoggedOnce) {
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  const std::string first = Queue(1);
  ASSERT_EQ(ReadFarEnd(m_pty, first.size()), first);
  m_pty.HangUp();
  for (int i = 0; i < 20; ++i) m_output.QueueProcessedData(Record(i));
  m_output.WaitForEmptyQueue();
  EndCast();
  const std::string log = tw::testing::ReadFile(OutputsLogPath());
  EXPECT_EQ(CountOccurrences(log, "Serial Port Output of processed data: COM6 failed; nothing more is sent until the next cast."),
            1)
      << log;
}

TEST_F(SerialOutput, APortThatCannotOpenRefusesTheCastWith61325) {
  tw::serial::SetPortDevice(kPort, (tw::testing::SandboxDir() / "no-such-device").string());
  ASSERT_EQ(Apply(), 1);
  EXPECT_EQ(m_output.BeginNewCast(), kSerialOutputPortFailure);
  EXPECT_EQ(m_output.GetPortNumber(), kPort);
  EXPECT_FALSE(m_output.IsPortOpen());
  // Switched off, the port is not needed.
  Serial().m_bEnabled = 0;
  ASSERT_EQ(Apply(), 1);
  EXPECT_EQ(m_output.BeginNewCast(), 0);
}

// The hub as it stands feeds the serial output with a simulated cast.
class HubSerialOutput : public HubOutputsTest {
 protected:
  void SetUp() override {
    HubOutputsTest::SetUp();
    ASSERT_TRUE(m_pty.Valid());
    tw::serial::SetPortDevice(kPort, m_pty.SlaveName());
  }
  void TearDown() override {
    HubOutputsTest::TearDown();
    tw::serial::ClearPortDevice(kPort);
  }
  void Apply(int port) {
    CTextOutputClientsData text;
    CSerialPortOutputData& serial = text.m_SerialOutputData;
    serial.m_bEnabled = 1;
    serial.m_SerialPortConfig.m_nPort = port;
    serial.m_variables.Add(MakeVariable(81, 6, 0, 4));
    m_hub.OnOutputSettingsChange(SAlarmSettings(), CTWL65RemoteDisplaySettings(), text, SAlarmSettingsPC());
  }
  tw::serial::CPseudoTerminal m_pty;
};

TEST_F(HubSerialOutput, ASimulatedCastReachesTheFarEndOneLinePerScan) {
  Apply(kPort);
  ASSERT_EQ(m_hub.BeginNewCast(), 0);
  constexpr int kScans = 8;  // within the queue's limit, so the hub skips none
  for (int i = 0; i < kScans; ++i) Scan(i);
  const std::string received = ReadFarEnd(m_pty, static_cast<std::size_t>(kScans) * 17u);
  m_hub.EndOfCast();
  ASSERT_EQ(received.size(), static_cast<std::size_t>(kScans) * 17u);  // "%15.4f" CR LF
  for (std::size_t at = 15; at < received.size(); at += 17) EXPECT_EQ(received.substr(at, 2), "\r\n");
}

TEST_F(HubSerialOutput, APortThatCannotOpenStopsTheCastWith61325) {
  Apply(kPort + 1);  // no device behind COM7
  tw::serial::SetPortDevice(kPort + 1, (tw::testing::SandboxDir() / "no-such-device").string());
  EXPECT_EQ(m_hub.BeginNewCast(), kSerialOutputPortFailure);
  EXPECT_EQ(m_hub.GetSerialOutput()->GetPortNumber() + 1, 7);
  m_hub.EndOfCast();
  tw::serial::ClearPortDevice(kPort + 1);
}

}  // namespace
}  // namespace CV2004
