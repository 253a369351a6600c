// The TWL 65 remote display: its four-byte updates as a table, and the
// display on a pseudo-terminal read at the far end: its line, what each
// data type sends, the update interval, a configuration without pressure,
// a port that cannot open or takes nothing; and its settings record.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "castview/hub/ClientManager.h"
#include "castview/outputs/AlarmManager.h"
#include "castview/outputs/RemoteDisplay.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/Minnow.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/serial/LineSettings.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

// Beyond COM10 and COM16: every port the port list offers works.
constexpr int kPort = 20;  // COM21

std::string Hex(const RemoteDisplayUpdate& bytes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

TEST(RemoteDisplayEncoding, EachValueGivesItsFourBytes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct SCase {
    double value;
    bool zeroPadded, altimeter;
    uint8_t alarm;
    const char* bytes;
    bool overflow;
  } cases[] = {
      {1234.6, false, false, 0, "31 22 13 05", false},
      {7.4, false, false, 0x40, "7F 6F 5F 47", false},  // three blanks and 7, each with the alarm bit
      {-2.0, false, false, 0, "3A 2F 1F 02", false},    // the minus takes the leftmost position
      {123.0, true, false, 0, "30 21 12 03", false},    // an alternating type's first value: leading zeros
      {45.3, false, true, 0, "3F 20 14 05", false},     // then the altimeter height, its leftmost blank
      {2.5, false, false, 0, "3F 2F 1F 03", false},     // halves away from zero
      {-2.5, false, false, 0, "3A 2F 1F 03", false},
      {9999.4, false, false, 0, "39 29 19 09", false},
      {-999.4, false, false, 0, "3A 29 19 09", false},
      {-123.0, true, false, 0, "3A 21 12 03", false},
      {0.0, false, false, 0, "3F 2F 1F 00", false},
      // What four positions cannot hold: four blanks, the alarm bit kept.
      {9999.5, false, false, 0, "3F 2F 1F 0F", true},
      {10000.0, false, false, 0, "3F 2F 1F 0F", true},
      {123456.0, true, false, 0x40, "7F 6F 5F 4F", true},
      {-999.5, false, false, 0, "3F 2F 1F 0F", true},
      {-1000.0, true, false, 0, "3F 2F 1F 0F", true},
      {1000.0, false, true, 0, "3F 2F 1F 0F", true},
      {nan, false, false, 0, "3F 2F 1F 0F", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    bool overflow = !c.overflow;
    EXPECT_EQ(Hex(EncodeRemoteDisplayUpdate(c.value, c.zeroPadded, c.altimeter, c.alarm, &overflow)), c.bytes);
    EXPECT_EQ(overflow, c.overflow);
  }
}

TEST(RemoteDisplaySettings, XmlRoundTripMissingElementsAndReport) {
  CTWL65RemoteDisplaySettings settings;
  settings.m_bEnableRemoteDisplay = 1;
  settings.m_nComPort = 3;
  settings.m_dSecondsBetweenUpdates = 1.5;
  settings.m_nRemoteDisplayDataType = kDisplayDepthAndAltimeter;
  settings.m_nDepthType = 1;
  settings.m_AlarmSettings.m_bMaximumPressureEnable = 1;
  settings.m_AlarmSettings.m_dMaximumPressureSetPoint = 2000;
  const std::string path = (tw::testing::SandboxDir() / "remote.xml").string();
  CRoot<CTWL65RemoteDisplaySettings> root("RemoteDisplaySettings");
  root.m_settings = settings;
  ASSERT_EQ(Write(path, &root), 0);
  CRoot<CTWL65RemoteDisplaySettings> read("RemoteDisplaySettings");
  ASSERT_EQ(Read(path, &read), 0);
  EXPECT_TRUE(read.m_settings == settings);
  // A missing element leaves its field.
  tw::testing::WriteFile(path, "<Root><RemoteDisplaySettings><ComPort value=\"7\" /></RemoteDisplaySettings></Root>\r\n");
  ASSERT_EQ(Read(path, &read), 0);
  CTWL65RemoteDisplaySettings expected = settings;
  expected.m_nComPort = 7;
  EXPECT_TRUE(read.m_settings == expected);

  std::FILE* report = std::tmpfile();
  settings.WriteReport(report);
  std::rewind(report);
  char text[2000] = {};
  text[std::fread(text, 1, sizeof text - 1, report)] = '\0';
  std::fclose(report);
  EXPECT_STREQ(text,
               "---------------------------------------------\n"
               "TWL 65 Remote Display\n"
               "   Enable TWL 65 Remote Display:     YES\n"
               "   Seconds between updates:          1.5\n"
               "   Com port:                         COM4\n"
               "   Data type:                        altimeter height, depth\n"
               "   Depth type:                       Salt water\n"
               "   Enable minimum pressure alarm:    NO\n"
               "   Enable maximum pressure alarm:    YES\n"
               "      Set point:                     2000\n"
               "   Enable altimeter alarm:           NO\n"
               "   Enable bottom contact alarm:      NO\n");
}

class RemoteDisplay : public SerialPortOutputsTest {
 protected:
  RemoteDisplay() : SerialPortOutputsTest(kPort) {}
  void SetUp() override {
    SerialPortOutputsTest::SetUp();
    ASSERT_TRUE(m_display.FinalConstruct());
    m_settings.m_bEnableRemoteDisplay = 1;
    m_settings.m_nComPort = kPort;
    m_settings.m_nRemoteDisplayDataType = kDisplayPressure;
  }
  void TearDown() override {
    m_display.StopThread();
    m_display.CloseSerialPort();
    SerialPortOutputsTest::TearDown();
  }
  int Apply() { return m_display.OnSettingsChange(&m_settings); }
  void Queue(double first, double second = 0.0) {
    auto* record = new CProcessedData(m_display.GetCalcCount());
    record->m_pValues[0] = first;
    if (m_display.GetCalcCount() > 1) record->m_pValues[1] = second;
    m_display.QueueProcessedData(record);
    ++m_nQueued;
  }
  // Until the display has taken every record queued.
  bool AllTaken() {
    return PumpUntil([&] { return m_display.GetReceivedCount() == m_nQueued; });
  }
  // The next update as the far end reads it.
  std::string NextUpdate() {
    std::string got;
    while (got.size() < 4) {
      pollfd fd{m_pty.Master(), POLLIN, 0};
      if (poll(&fd, 1, 20000) <= 0) break;
      char buffer[4];
      const ssize_t n = read(m_pty.Master(), buffer, 4 - got.size());
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    if (got.size() < 4) return "(nothing)";
    RemoteDisplayUpdate bytes;
    for (int k = 0; k < 4; ++k) bytes[static_cast<std::size_t>(k)] = static_cast<uint8_t>(got[static_cast<std::size_t>(k)]);
    return Hex(bytes);
  }
  bool FarEndQuiet() {
    pollfd fd{m_pty.Master(), POLLIN, 0};
    return poll(&fd, 1, 200) == 0;
  }

  CTWL65RemoteDisplay m_display;
  CTWL65RemoteDisplaySettings m_settings;
  long m_nQueued = 0;
};

TEST_F(RemoteDisplay, TheLineIs300Baud7DataBits2StopBitsNoParity) {
  ASSERT_EQ(Apply(), 1);
  ASSERT_EQ(m_display.BeginNewCast(), 0);
  EXPECT_EQ(CTWL65RemoteDisplay::GetOpenDisplayPort(), kPort);
  tw::serial::SLineSettings farEnd;
  ASSERT_TRUE(tw::serial::ReadLine(m_pty.Master(), &farEnd));
  EXPECT_EQ(farEnd.baud, 300);
  EXPECT_EQ(farEnd.stopBits, 2);
  tw::serial::SLineSettings applied;
  ASSERT_TRUE(tw::serial::AppliedLineSettings(kPort, &applied));
  EXPECT_EQ(applied.dataBits, 7);
  EXPECT_EQ(applied.parity, 'N');
  m_display.EndOfCast();
  // Closed on every port number, not only the first sixteen.
  EXPECT_EQ(CTWL65RemoteDisplay::GetOpenDisplayPort(), -1);
  EXPECT_FALSE(tw::serial::AppliedLineSettings(kPort, &applied));
}

TEST_F(RemoteDisplay, PressureAndTheOverflowFormReachTheFarEnd) {
  ASSERT_EQ(Apply(), 1);
  ASSERT_EQ(m_display.GetCalcCount(), 1);
  ASSERT_EQ(m_display.BeginNewCast(), 0);
  Queue(1234.6);
  EXPECT_EQ(NextUpdate(), "31 22 13 05");
  Queue(-2.0);
  EXPECT_EQ(NextUpdate(), "3A 2F 1F 02");
  Queue(12345.0);
  EXPECT_EQ(NextUpdate(), "3F 2F 1F 0F");
  Queue(-5000.0);
  EXPECT_EQ(NextUpdate(), "3F 2F 1F 0F");
  m_display.EndOfCast();
  EXPECT_EQ(CountOccurrences(tw::testing::ReadFile(OutputsLogPath()), "a value the four digits cannot show"), 1);
}

TEST_F(RemoteDisplay, TheAlternatingTypeTakesTurnsAcrossCasts) {
  AddAltimeterAndBottomContact();
  m_settings.m_nRemoteDisplayDataType = kDisplayPressureAndAltimeter;
  ASSERT_EQ(Apply(), 1);
  ASSERT_EQ(m_display.GetCalcCount(), 2);
  ASSERT_EQ(m_display.BeginNewCast(), 0);
  const std::string pressure = "30 21 12 03", altimeter = "3F 20 14 05";
  Queue(123.0, 45.3);
  // The turn is the program's, so an earlier cast may have left either.
  const std::string first = NextUpdate();
  ASSERT_TRUE(first == pressure || first == altimeter) << first;
  Queue(123.0, 45.3);
  const std::string second = NextUpdate();
  EXPECT_EQ(second, first == pressure ? altimeter : pressure);
  Queue(123.0, 45.3);
  EXPECT_EQ(NextUpdate(), first);
  m_display.EndOfCast();
  ASSERT_EQ(m_display.BeginNewCast(), 0);
  Queue(123.0, 45.3);
  EXPECT_EQ(NextUpdate(), second);  // the turn goes on from where it stopped
  m_display.EndOfCast();
}

// During a cast the hub's hand-over wakes nothing (a wake-up on the hub's
// thread per update was most of the display's cost there): the update goes
// out when the display's thread looks on its own, within 100 ms. Between
// casts a queued record wakes the thread at once again.
TEST_F(RemoteDisplay, DuringACastTheHandOverWakesNothingAndTheUpdateGoesOutWithin100Ms) {
  tw::os::ManualClock clock;
  ASSERT_EQ(Apply(), 1);
  ASSERT_EQ(m_display.BeginNewCast(), 0);
  // The display's queue thread is the one thread here that waits on the
  // clock. The clock moves on 10 ms at a time, each step only once the thread
  // sits in its period's wait again (after whatever the last step let it do),
  // so that it sees every step however late the machine runs it.
  const auto advanceUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
      if (!clock.WaitForTimedWaiters(1)) return false;
      if (done()) return true;
      clock.Advance(10);
    }
    return false;
  };
  Queue(1234.6);
  ASSERT_TRUE(advanceUntil([&] { return m_display.GetReceivedCount() == 1; }));
  // With the clock standing, the thread sleeps its period: a hand-over now
  // wakes nothing.
  Queue(-2.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(m_display.GetReceivedCount(), 1);
  // Within 100 ms of the suite's clock it is taken.
  const DWORD queued = GetTickCount();
  ASSERT_TRUE(advanceUntil([&] { return m_display.GetReceivedCount() == 2; }));
  EXPECT_LE(GetTickCount() - queued, 100u);
  // Both updates were written before the thread went back to its wait.
  EXPECT_EQ(NextUpdate(), "31 22 13 05");
  EXPECT_EQ(NextUpdate(), "3A 2F 1F 02");
  m_display.EndOfCast();
  Queue(1.0);  // after the cast: taken at once, the port closed
  EXPECT_TRUE(AllTaken());
  EXPECT_TRUE(FarEndQuiet());
}

TEST_F(RemoteDisplay, OneSecondWithQuarterSecondScansUpdatesEveryFourthScan) {
  SetScanInterval(6);  // 6 / 24 s
  m_settings.m_dSecondsBetweenUpdates = 1.0;
  ASSERT_EQ(Apply(), 1);
  EXPECT_EQ(m_display.GetInterval(), 4);
  for (int scan = 0; scan < 12; ++scan) EXPECT_EQ(m_display.IsUpdateDue(scan) != FALSE, scan % 4 == 0) << scan;
}

TEST_F(RemoteDisplay, WithoutAPressureSensorNothingIsSent) {
  CMinnow minnow;
  minnow.SetPressureSensorPresent(0);
  CCastviewCalculator::SetCTD(&minnow);
  ASSERT_EQ(Apply(), 1);
  EXPECT_EQ(m_display.IsEnabled(), 0);
  EXPECT_EQ(m_display.IsUpdateDue(0), FALSE);
  EXPECT_EQ(m_display.BeginNewCast(), 0);
  EXPECT_EQ(CTWL65RemoteDisplay::GetOpenDisplayPort(), -1);
  m_display.EndOfCast();
  CCastviewCalculator::SetCTD(m_ctd.get());
}

TEST_F(RemoteDisplay, APortThatCannotOpenRefusesTheCastWith61320) {
  tw::serial::SetPortDevice(kPort, (tw::testing::SandboxDir() / "no-such-device").string());
  ASSERT_EQ(Apply(), 1);
  EXPECT_EQ(m_display.BeginNewCast(), kRemoteDisplayPortFailure);
  EXPECT_EQ(m_display.GetPortNumber() + 1, 21);
  EXPECT_EQ(CTWL65RemoteDisplay::GetOpenDisplayPort(), -1);
}

TEST_F(RemoteDisplay, APortThatTakesNothingCostsOneUpdatePeriodAndIsLoggedOnce) {
  ComSetBufSize(kPort, 64, 8);  // a small send queue fills soon
  ASSERT_EQ(Apply(), 1);
  ASSERT_EQ(m_display.BeginNewCast(), 0);
  // Nobody reads: once the line is full every update is given up after one
  // update period (a scan, here) instead of being offered for ever.
  const std::string giveUp = "TWL 65 Remote Display: COM21 took no byte for one update period; the update was given up.";
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (CountOccurrences(tw::testing::ReadFile(OutputsLogPath()), giveUp) == 0 && std::chrono::steady_clock::now() < limit) {
    if (!m_display.IsQueueBackedUp()) Queue(100.0);
    std::this_thread::yield();
  }
  for (int i = 0; i < 5; ++i) Queue(100.0);
  ASSERT_TRUE(AllTaken());
  EXPECT_EQ(m_display.GetDroppedUpdates(), 0);  // the queue thread drops nothing
  // Handed over directly (playback on the user-interface thread): dropped
  // at once, counted.
  for (int i = 0; i < 3; ++i) {
    auto* record = new CProcessedData(1);
    record->m_pValues[0] = 1.0;
    m_display.OnProcessedData(record);
  }
  EXPECT_EQ(m_display.GetDroppedUpdates(), 3);
  m_display.EndOfCast();
  const std::string log = tw::testing::ReadFile(OutputsLogPath());
  EXPECT_EQ(CountOccurrences(log, giveUp), 1) << log;
  EXPECT_EQ(CountOccurrences(log, "TWL 65 Remote Display: 3 updates dropped in this cast, COM21 could not take them."), 1)
      << log;
  ComSetBufSize(kPort, 32767, 8192);
}

TEST_F(RemoteDisplay, APortThatGoesAwayIsAbandonedForTheCast) {
  ASSERT_EQ(Apply(), 1);
  ASSERT_EQ(m_display.BeginNewCast(), 0);
  Queue(1.0);
  EXPECT_EQ(NextUpdate(), "3F 2F 1F 01");
  m_pty.HangUp();
  for (int i = 0; i < 5; ++i) Queue(2.0);
  ASSERT_TRUE(AllTaken());
  m_display.EndOfCast();
  EXPECT_EQ(CountOccurrences(tw::testing::ReadFile(OutputsLogPath()),
                        "TWL 65 Remote Display: COM21 failed; nothing more is sent until the next cast."),
            1);
}


// The hub's display and alarm manager together: the indicator lights while
// the remote display's alarm is raised.
class CHubWithAlarms : public CClientManagerImp {
 public:
  explicit CHubWithAlarms(CAlarmManager* alarms) : m_pAlarms(alarms) {}
  CAlarmManager* GetAlarmManager() override { return m_pAlarms; }

 private:
  CAlarmManager* m_pAlarms;
};

TEST_F(RemoteDisplay, TheAlarmBitLightsEveryPositionWhileTheAlarmIsRaised) {
  // The alarm may not rise within 2 s of the manager's start: the clock is
  // moved on rather than waited for.
  tw::os::ManualClock clock;
  CAlarmManager alarms;
  ASSERT_TRUE(alarms.FinalConstruct());
  CHubWithAlarms hub(&alarms);
  SetClientManager(&hub);
  m_settings.m_AlarmSettings.m_bMaximumPressureEnable = 1;
  m_settings.m_AlarmSettings.m_dMaximumPressureSetPoint = 5;
  SAlarmSettings deckUnit;
  SAlarmSettingsPC pc;
  ASSERT_EQ(Apply(), 1);
  alarms.OnSettingsChange(&deckUnit, &m_settings, &pc);
  ASSERT_EQ(m_display.BeginNewCast(), 0);
  // A scan to both, handed over as during playback.
  const auto update = [&](double pressure) {
    auto* scan = new CProcessedData(alarms.GetCalcCount());
    for (int i = 0; i < scan->GetCount(); ++i) scan->m_pValues[i] = pressure;
    alarms.OnProcessedData(scan);
    auto* record = new CProcessedData(1);
    record->m_pValues[0] = pressure;
    m_display.OnProcessedData(record);
    return NextUpdate();
  };
  EXPECT_EQ(update(7.4), "3F 2F 1F 07");  // within 2 s of the start
  clock.Advance(3000);
  EXPECT_EQ(update(7.4), "7F 6F 5F 47");
  EXPECT_EQ(update(1234.6), "71 62 53 45");
  EXPECT_EQ(update(2.0), "3F 2F 1F 02");  // the alarm has ended
  m_display.EndOfCast();
  SetClientManager(nullptr);
}

}  // namespace
}  // namespace CV2004
