// Playback of files the simulated instruments wrote, through the data
// provider and the hub as the start command runs it: every scan in order,
// the counts asked for, the wrong files refused with their reasons, the pace,
// pause and stop, the status texts and the bottles of the bottle log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "castview/hub/playback/PlaybackBottleSource.h"
#include "castview/hub/playback/tests/PlaybackFixture.h"
#include "castview/outputs/FiringSequence.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/72PlusCTD.h"

namespace CV2004 {
namespace {

using tw::instruments::ERawFormat;

tw::instruments::SCastPlan ShortCast(double depth = 6.0) {
  tw::instruments::SCastPlan plan;
  plan.maxDepth = depth;
  plan.soakDepth = 1.0;
  plan.soakSeconds = 1.0;
  plan.descentRate = 2.0;
  plan.ascentRate = 2.0;
  plan.pumpDelaySeconds = 0.0;
  return plan;
}

std::vector<int> OneTo(int n, int first = 1) {
  std::vector<int> numbers(static_cast<std::size_t>(n));
  std::iota(numbers.begin(), numbers.end(), first);
  return numbers;
}

class PlaybackCast : public PlaybackFixture {};

struct SFormatCase {
  const char* name;
  int type;
  ERawFormat format;
};

class PlaybackFormats : public PlaybackFixture, public ::testing::WithParamInterface<SFormatCase> {};

TEST_P(PlaybackFormats, EveryScanReachesTheHubInOrderOnTheUserInterfaceThread) {
  const SFormatCase& c = GetParam();
  const std::string data = WriteCast(c.type, c.format, "cast", ShortCast());
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  const int scans = m_cast->GetScanCount();
  ASSERT_GT(scans, 20);
  EXPECT_EQ(display.ScanNumbers(), OneTo(scans));
  EXPECT_EQ(Reader()->GetScansSent(), scans);
  EXPECT_EQ(Provider()->GetScanCounter(), scans);
  EXPECT_EQ(display.queued, 0) << "played records go straight to the display";
  for (const std::thread::id& id : display.threads) ASSERT_EQ(id, std::this_thread::get_id());
  // The temperature the hub computed is the water's.
  ASSERT_EQ(display.records.size(), static_cast<std::size_t>(scans));
  for (int i : {0, scans / 2, scans - 1})
    EXPECT_NEAR(display.records[static_cast<std::size_t>(i)][1], m_cast->Water(i).temperature90, 2e-3) << i;
  EXPECT_EQ(display.begun, 1);
  EXPECT_EQ(display.ended, 1);
  EXPECT_EQ(Reader()->GetFinalStatus(), IDS_PLAYBACK_COMPLETED);
  EXPECT_EQ(StatusLine(), "Playback completed: " + data.substr(data.rfind('/') + 1));
  EXPECT_EQ(CCastviewCalculator::GetBadScanCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, PlaybackFormats,
                         ::testing::Values(SFormatCase{"Hex264plus", CTD_264PLUS, ERawFormat::kHex},
                                           SFormatCase{"Dat264plus", CTD_264PLUS, ERawFormat::kDat},
                                           SFormatCase{"Hex69plus", CTD_69PLUS, ERawFormat::kHex},
                                           SFormatCase{"Xml72plus", CTD_72PLUS, ERawFormat::kXml72Plus}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackCast, AtARateTheReaderSleepsItsDelayAfterEveryScan) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast(2.0));
  CurrentSetup().m_playback.m_dSecondsBetweenComputations = 0.0405;
  CRecordingDisplay& display = AddDisplay();
  const uint64_t before = tw::os::Ticks();
  Start();
  EXPECT_EQ(Reader()->GetDelay(), 40u);
  ASSERT_TRUE(PumpUntilEnded());
  const int scans = m_cast->GetScanCount();
  EXPECT_EQ(display.ScanNumbers(), OneTo(scans));
  EXPECT_GE(tw::os::Ticks() - before, 40ull * static_cast<uint64_t>(scans));
}

TEST_F(PlaybackCast, WithoutReadToEndExactlyTheScansAskedForAreSent) {
  // Sent: N scans, not N + 1.
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast());
  CurrentSetup().m_playback.m_bReadToEndOfFile = 0;
  CurrentSetup().m_playback.m_nNumberOfScansToRead = 10;
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(display.ScanNumbers(), OneTo(10));
}

TEST_F(PlaybackCast, WithoutReadToEndNoScanToReadSendsNone) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast());
  CurrentSetup().m_playback.m_bReadToEndOfFile = 0;
  CurrentSetup().m_playback.m_nNumberOfScansToRead = 0;
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_TRUE(display.records.empty());
  EXPECT_EQ(Reader()->GetScansSent(), 0);
}

TEST_F(PlaybackCast, SkippedScansAreNotSentAndTheCountGoesOnFromThem) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast());
  CurrentSetup().m_playback.m_nNumberOfScansToSkipOverAtStart = 25;
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  const int scans = m_cast->GetScanCount();
  EXPECT_EQ(display.ScanNumbers(), OneTo(scans - 25, 26));
}

TEST_F(PlaybackCast, TheStartTimeIsTheCastsAndIsLoggedWithItsSource) {
  for (int type : {CTD_264PLUS, CTD_69PLUS}) {
    SCOPED_TRACE(type);
    tw::instruments::SCastPlan plan = ShortCast(2.0);
    WriteCast(type, ERawFormat::kHex, "cast" + std::to_string(type), plan);
    AddDisplay();
    Start();
    ASSERT_TRUE(PumpUntilEnded());
    GetClientManager()->SetDisplayWindowLocked(m_displayIndex, nullptr);
    m_display.reset();
    // Seconds since 1988 of the cast's start (the plan's, since 1970).
    EXPECT_NEAR(Reader()->GetStartTime(), static_cast<double>(plan.startTime) - 567993600.0, 1.0)
        << Reader()->GetStartTimeSource();
    EXPECT_NE(Reader()->GetStartTimeSource(), "Start time not found - using current time.");
    EXPECT_NE(Log().find("Start time = 05 Mar 2024 14:00:0"), std::string::npos);
    EXPECT_NE(Log().find("[" + Reader()->GetStartTimeSource() + "]"), std::string::npos);
  }
}

TEST_F(PlaybackCast, ASkipCountAboveTheScansEndsWithTheReadError) {
  const std::string data = WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast(2.0));
  const int skip = m_cast->GetScanCount() + 1;
  CurrentSetup().m_playback.m_nNumberOfScansToSkipOverAtStart = skip;
  const std::string text =
      "Scans to skip " + std::to_string(skip) + " is more than number of scans in file '" + data + "'.";
  m_driver.AnswerBox("Cannot Read Data", text, IDOK);
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_TRUE(display.records.empty());
  EXPECT_EQ(Reader()->GetFinalStatus(), IDS_PLAYBACK_READ_ERROR);
  EXPECT_EQ(StatusLine(), "Playback terminated - error reading file. cast.hex");
  EXPECT_NE(Log().find(text), std::string::npos);
}

// A .hex of the cast's header with lines of the tester's choosing.
std::string WriteHex(const std::string& path, const std::string& header, const std::vector<std::string>& lines) {
  std::string text = header;
  for (const std::string& line : lines) text += line + "\r\n";
  tw::testing::WriteFile(path, text);
  return path;
}

TEST_F(PlaybackCast, ShortLinesAreNeitherSentNorCountedAndWrongLengthsAreDroppedByTheProvider) {
  const std::string data = WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast(2.0));
  std::vector<std::string> lines;
  for (int i = 0; i < 6; ++i) {
    lines.push_back(m_cast->ScanText(i));
    lines.push_back("123456");  // shorter than any scan
    lines.push_back("");
  }
  lines.insert(lines.begin() + 4, m_cast->ScanText(99) + "00");  // the wrong length
  WriteHex(data, m_cast->HeaderText(data), lines);
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(Reader()->GetScansSent(), 7);
  EXPECT_EQ(Provider()->GetScanCounter(), 7);
  // The dropped scan keeps its place in the count.
  EXPECT_EQ(display.ScanNumbers(), (std::vector<int>{1, 2, 4, 5, 6, 7}));
  EXPECT_EQ(CCastviewCalculator::GetBadScanCount(), 1);
}

// What a full disk or a crash leaves in a file: a line far too long, a line
// of letters or NUL bytes of a scan's length, a scan cut at the end (with
// and without its line end). Each line is one scan, left out and counted;
// the playback goes on to the end and tells what it left out.
TEST_F(PlaybackCast, DamagedLinesAreOneScanEachLeftOutAndToldWithTheCountAtTheEnd) {
  const std::string data = WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast(2.0));
  const std::string good = m_cast->ScanText(0);
  struct SCase {
    const char* name;
    std::string line;
    bool last;
    const char* told;  // the end's line
  } cases[] = {
      {"a line of a million characters", std::string(1000000, 'A'), false, "10 scans played, 1 of the wrong length"},
      {"letters", std::string(good.size(), 'Z'), false, "10 scans played, 1 unreadable left out"},
      {"NUL bytes", std::string(good.size(), '\0'), false, "10 scans played, 1 unreadable left out"},
      {"a scan cut at the end", good.substr(0, 30), true, "last scan incomplete, 10 scans played"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) lines.push_back(m_cast->ScanText(i));
    lines.insert(c.last ? lines.end() : lines.begin() + 5, c.line);
    WriteHex(data, m_cast->HeaderText(data), lines);
    CRecordingDisplay& display = AddDisplay();
    Start();
    ASSERT_TRUE(PumpUntilEnded());
    EXPECT_EQ(Reader()->GetScansSent(), 11);
    EXPECT_EQ(display.records.size(), 10u);
    EXPECT_NE(Log().find("Playback of " + data + ": " + c.told), std::string::npos) << Log();
    GetClientManager()->SetDisplayWindowLocked(m_displayIndex, nullptr);
    m_display.reset();
  }
  // Each kind is told once per playback: the log's first line of it.
  EXPECT_NE(Log().find("Unreadable scan: scan 6 is no scan of the instrument."), std::string::npos);
  // Without its line end the cut scan is the same.
  std::string text = tw::testing::ReadFile(data);
  text.erase(text.size() - 2);
  tw::testing::WriteFile(data, text);
  AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(Reader()->GetScansSent(), 11);
  EXPECT_EQ(Count(Log(), "last scan incomplete, 10 scans played"), 2u);
}

TEST_F(PlaybackCast, AHundredLinesOfTheWrongLengthAbortTheStart) {
  const std::string data = WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast(2.0));
  std::vector<std::string> lines(101, m_cast->ScanText(0) + "AB");
  lines.push_back(m_cast->ScanText(1));
  WriteHex(data, m_cast->HeaderText(data), lines);
  m_driver.AnswerBox("Cannot Read Data", "Found 100 scan length errors - CDataReaderThread can not continue.", IDOK);
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_TRUE(display.records.empty());
  EXPECT_EQ(display.ended, 1);
  EXPECT_EQ(StatusLine(), "Playback terminated - error reading file. cast.hex");
  // One line fewer is still a start.
  lines.erase(lines.begin());
  WriteHex(data, m_cast->HeaderText(data), lines);
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(display.records.size(), 1u);
}

TEST_F(PlaybackCast, PauseHoldsTheReaderAndStopWhilePausedEndsIt) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast());
  CurrentSetup().m_playback.m_dSecondsBetweenComputations = 0.5;
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntil([&] { return display.records.size() >= 3; }));
  Provider()->SendMessage(WM_COMMAND, ID_ARCHIVED_PAUSE, 0);
  EXPECT_TRUE(Playback()->HasState(kStatePaused));
  EXPECT_TRUE(Provider()->IsPlaybackPaused());
  ASSERT_TRUE(PumpUntil([] { return StatusLine() == "Playback paused: cast.hex"; }));
  // While paused at most the scan in hand goes on.
  const std::size_t atPause = display.records.size();
  const uint64_t until = tw::os::Ticks() + 5000;
  ASSERT_TRUE(PumpUntil([&] { return tw::os::Ticks() > until; }));
  EXPECT_LE(display.records.size(), atPause + 1);
  const std::size_t held = display.records.size();

  Provider()->SendMessage(WM_COMMAND, ID_ARCHIVED_PAUSE, 0);
  EXPECT_FALSE(Playback()->HasState(kStatePaused));
  ASSERT_TRUE(PumpUntil([&] { return display.records.size() >= held + 2; }));
  EXPECT_EQ(StatusLine(), "Playing archived data: cast.hex");

  Provider()->SendMessage(WM_COMMAND, ID_ARCHIVED_PAUSE, 0);
  ASSERT_TRUE(Playback()->HasState(kStatePaused));
  Provider()->SendMessage(WM_COMMAND, ID_ARCHIVED_STOP, 0);
  ASSERT_TRUE(PumpUntilEnded());
  Playback()->JoinStopThread();
  tw::mfc::TestDriver::PumpPending();
  EXPECT_FALSE(Playback()->HasState(kStatePaused));
  EXPECT_LT(display.records.size(), static_cast<std::size_t>(m_cast->GetScanCount()));
  // The user's stop shows first; the thread's own end after it.
  EXPECT_EQ(StatusLine(), "Playback completed: cast.hex");
  EXPECT_NE(Log().find("CDataReaderThread pausing playback."), std::string::npos);
  EXPECT_NE(Log().find("CDataReaderThread resuming playback."), std::string::npos);
  EXPECT_NE(Log().find("CDataReaderThread::OnStop() took"), std::string::npos);
}

TEST_F(PlaybackCast, CastviewClosedDuringAPlaybackStopsAndJoinsTheReader) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast());
  CurrentSetup().m_playback.m_dSecondsBetweenComputations = 0.2;
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntil([&] { return display.records.size() >= 2; }));
  CDataReaderThread* reader = Reader();
  ASSERT_TRUE(reader->IsThreadRunning());
  // The provider's clean-up, as the main frame's at exit: the reader goes
  // with the partition, its thread joined.
  GetClientManager()->SetDisplayWindowLocked(m_displayIndex, nullptr);
  m_display.reset();
  Provider()->Cleanup();
  EXPECT_EQ(Provider()->GetPlaybackPartition(), nullptr);
}

TEST_F(PlaybackCast, SpeedCommandsChangeTheDelayAtOnce) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast());
  CurrentSetup().m_playback.m_dSecondsBetweenComputations = 0.0405;
  AddDisplay();
  Start();
  std::vector<uint32_t> delays;
  for (int i = 0; i < 8; ++i) {
    Provider()->SendMessage(WM_COMMAND, ID_ARCHIVED_FASTER, 0);
    delays.push_back(Reader()->GetDelay());
  }
  EXPECT_EQ(delays, (std::vector<uint32_t>{26, 17, 11, 7, 4, 2, 1, 0}));
  delays.clear();
  for (int i = 0; i < 5; ++i) {
    Provider()->SendMessage(WM_COMMAND, ID_ARCHIVED_SLOWER, 0);
    delays.push_back(Reader()->GetDelay());
  }
  EXPECT_EQ(delays, (std::vector<uint32_t>{1, 3, 4, 6, 9}));
  Provider()->SendMessage(WM_COMMAND, ID_ARCHIVED_NO_WAIT, 0);
  EXPECT_EQ(Reader()->GetDelay(), 0u);
  ASSERT_TRUE(PumpUntilEnded());
}

TEST_F(PlaybackCast, BottlesOfTheBottleLogReachTheHubAtTheirScans) {
  tw::instruments::SCastPlan plan = ShortCast(20.0);
  plan.bottleDepths = {15.0, 8.0, 3.0};
  plan.stopSeconds = 4.0;
  const std::string data = WriteCast(CTD_69PLUS, ERawFormat::kHex, "cast", plan);
  ASSERT_EQ(m_cast->Firings().size(), 3u);
  // The log's name in capitals: found whatever its case.
  std::filesystem::rename(Path("cast.bl"), Path("cast.BL"));
  EXPECT_EQ(BottleLogPathFor(data), Path("cast.BL"));
  CRecordingDisplay& display = AddDisplay(true);
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  tw::mfc::TestDriver::PumpPending();
  std::vector<int> expected;
  for (const auto& firing : m_cast->Firings()) expected.push_back(firing.position);
  EXPECT_EQ(GetBottleFiringSequence(), expected);
  EXPECT_EQ(Playback()->GetBottlesHandled(), 3);
  // Each bottle's line reaches the plots once, not before the scan at which it fired.
  ASSERT_EQ(display.bottles.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(display.bottles[i].first, m_cast->Firings()[i].position);
    EXPECT_GE(display.bottles[i].second + 1, static_cast<std::size_t>(m_cast->Firings()[i].firstScan));
  }
}

TEST_F(PlaybackCast, WithoutAConfigurationThePreparationStops) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast(2.0));
  CRecordingDisplay& display = AddDisplay();
  ASSERT_EQ(GetClientManager()->BeginNewCast(), 0);
  // The configuration goes after the hub began the cast: the reader's own
  // preparation must notice.
  CCastviewCalculator::SetCTD(nullptr);
  GetConfigCTD()->DeleteCTD();
  Playback()->OnStart();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_TRUE(display.records.empty());
  EXPECT_NE(Log().find("FATAL ERROR: no intstrument configuration selected.  Castview cannot continue."),
            std::string::npos);
  EXPECT_EQ(Playback()->GetState(), 0u);
}

// A configuration whose binary scans are far longer than a text line.
class CWideScan264Plus : public C264PlusCTD {
 public:
  static constexpr int kScanBytes = 600;
  int GetScanLen() const override { return kScanBytes; }
};

TEST_F(PlaybackCast, BinaryScansOfALengthNoLayoutHasAreRefusedWithoutOverrunningABuffer) {
  const std::string data = WriteCast(CTD_264PLUS, ERawFormat::kDat, "wide", ShortCast(2.0));
  // The same cast with every scan padded to 600 bytes, far longer than a text
  // line, read through a configuration that gives that length: the reader
  // takes a line of twice the scan's length for its hexadecimal text, and the
  // calculation library, which knows no such layout, finds no good first
  // scan. The sanitizer builds watch that nothing is written past a buffer.
  std::ifstream in(data, std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::size_t headerEnd = original.find("*END*\r\n") + 7;
  const std::size_t realBytes = static_cast<std::size_t>(m_ctd->GetScanLen());
  const int scans = m_cast->GetScanCount();
  ASSERT_EQ(original.size(), headerEnd + realBytes * static_cast<std::size_t>(scans));
  std::string wide = original.substr(0, headerEnd);
  for (int i = 0; i < scans; ++i) {
    wide += original.substr(headerEnd + realBytes * static_cast<std::size_t>(i), realBytes);
    wide.append(CWideScan264Plus::kScanBytes - realBytes, '\0');
  }
  std::ofstream(data, std::ios::binary | std::ios::trunc) << wide;

  auto* configuration = new CWideScan264Plus;
  tw::instruments::FillTypicalCalibration(*configuration);
  GetConfigCTD()->SetCTD(configuration);
  CCastviewCalculator::SetCTD(configuration);
  CRecordingDisplay& display = AddDisplay();
  ASSERT_EQ(GetClientManager()->BeginNewCast(), 0);
  Playback()->OnStart();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_TRUE(display.records.empty());
  EXPECT_EQ(display.ended, 1);
  EXPECT_EQ(Reader()->GetFinalStatus(), IDS_PLAYBACK_READ_ERROR);
  EXPECT_EQ(StatusLine(), "Playback terminated - error reading file. wide.dat");
}

TEST_F(PlaybackCast, ASampleIntervalOtherThanTheConfigurationsAsksBeforeThePlayback) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast(2.0));
  auto* deck = dynamic_cast<C264PlusCTD*>(m_ctd.get());
  ASSERT_NE(deck, nullptr);
  deck->SetnScansToAvg(2);
  ASSERT_NE(WriteConFile(m_ctd.get(), Path("averaged.xmlcon").c_str()), 0);
  ASSERT_EQ(GetClientManager()->SelectConfigurationFile(Path("averaged.xmlcon").c_str()), 0);
  // The header's interval is compared first: 1 scan averaged at 24 Hz against 2.
  const std::string question =
      "Error, sample intervals do not match,\nData file 0.0417, .con or .xmlcon file 0.0833.\n\nHit 'OK' to continue "
      "playback, 'Cancel' to cancel.";
  CRecordingDisplay& display = AddDisplay();
  m_driver.AnswerBox("Cannot Read Data", question, IDCANCEL);
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_TRUE(display.records.empty());
  // OK plays the file at the file's own interval: 1 scan averaged, 1/24 s.
  m_driver.AnswerBox("Cannot Read Data", question, IDOK);
  display.records.clear();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(display.records.size(), static_cast<std::size_t>(m_cast->GetScanCount()));
  EXPECT_EQ(Reader()->GetScansAveraged(), 1);
  EXPECT_DOUBLE_EQ(Reader()->GetScanInterval(), 1.0 / 24.0);
}

TEST_F(PlaybackCast, SerialNumbersOfAnotherInstrumentRefuseThePlayback) {
  const std::string data = WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", ShortCast(2.0));
  m_ctd->GetSensor(0)->SetSerialNum("9999");
  const std::string conPath = Path("other.xmlcon");
  ASSERT_NE(WriteConFile(m_ctd.get(), conPath.c_str()), 0);
  ASSERT_EQ(GetClientManager()->SelectConfigurationFile(conPath.c_str()), 0);
  m_driver.AnswerBox("Cannot Read Data", "Error, temperature serial numbers do not match:*", IDOK);
  CRecordingDisplay& display = AddDisplay();
  Start();
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_TRUE(display.records.empty());
  ASSERT_FALSE(m_driver.Boxes().empty());
  EXPECT_NE(m_driver.Boxes().back().text.find("header = '4711'"), std::string::npos) << m_driver.Boxes().back().text;
}

}  // namespace
}  // namespace CV2004
