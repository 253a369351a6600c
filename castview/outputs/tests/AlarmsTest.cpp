// The alarms: one table of scans through the manager's rules for each set,
// the deck unit told only with a TWL 264plus, the remote display's 2 s rule
// and the PC alarm's sound on the manual clock, what the display is told;
// and the alarm settings' XML and reports.
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "castview/outputs/AlarmDisplay.h"
#include "castview/outputs/AlarmDisplayLink.h"
#include "castview/outputs/AlarmManager.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "platform/config/Minnow.h"
#include "platform/mfc/Sound.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"

namespace CV2004 {
namespace {

using tw::mfc::SSoundCall;

// The host that records what the deck unit is told.
class CDeckUnitHost : public CTestOutputHost {
 public:
  // Records the state under the lock that DeckUnit() also takes, so a call from another thread
  // cannot touch the vector while it is being copied.
  void SetDeckUnitAlarm(int state) override {
    std::lock_guard<std::mutex> hold(lock);
    deckUnit.push_back(state);
  }
  // Returns a copy made under the lock, so a test compares a list that no longer changes.
  std::vector<int> DeckUnit() {
    std::lock_guard<std::mutex> hold(lock);
    return deckUnit;
  }
  std::mutex lock;
  std::vector<int> deckUnit;
};

// Stands where the "Alarms" window stands: keeps every message 1378.
class CAlarmDisplayRecorder : public CWnd {
 public:
  // wParam says which item is told and lParam its value; they become first and second of the pair.
  // The message still goes on to CWnd, so the recorder otherwise behaves as a plain window.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ALARM_DISPLAY) told.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<int, int>> told;
};

// Dispatches what waits in this thread's queue and returns once it is empty, where GetMessage
// would block. A posted message changes nothing until it is dispatched, so the tests call this,
// directly or through Told(), before they look at a window.
void Pump() {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
}

class Alarms : public OutputsTest {
 protected:
  // The base fixture comes first, then the recording host and the sensors, so that a manager made
  // later finds an instrument with pressure, altimeter and bottom contact: the three values Scan()
  // fills. The manager itself is not made here, because several tests must put their manual clock
  // in place first.
  void SetUp() override {
    OutputsTest::SetUp();
    SetOutputHost(&m_deckHost);
    AddAltimeterAndBottomContact();
    // The display is reached through a window handle, so the recorder needs a real window; a popup
    // of size zero that is never shown is enough.
    ASSERT_TRUE(m_recorder.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    SetAlarmDisplayWindow(m_recorder.GetSafeHwnd());
    // The record of sounds is not part of the fixture. Cleared here, it lets the tests count from
    // zero.
    tw::mfc::ClearRecordedSounds();
  }
  // The manager goes first, while its host and the display window still exist; then the handle is
  // withdrawn, and only then is the window destroyed. The base fixture is taken down last, the
  // reverse of SetUp().
  void TearDown() override {
    m_manager.reset();
    SetAlarmDisplayWindow(nullptr);
    m_recorder.DestroyWindow();
    OutputsTest::TearDown();
  }
  // Call this after a test has made its ManualClock, if it uses one. It returns void because
  // ASSERT_TRUE can only be used in a function that does.
  void MakeManager() {
    m_manager = std::make_unique<CAlarmManager>();
    ASSERT_TRUE(m_manager->FinalConstruct());
  }
  // Hands over all three sets together. A test edits the fixture's sets and then calls this; the
  // manager drops its alarm states at the change, which the table test checks at the start of each
  // case.
  void Apply() { m_manager->OnSettingsChange(&m_deck, &m_remote, &m_pc); }
  // One scan handed over as the hub does during playback: evaluated at once.
  void Scan(double pressure, double altimeter, double bottomContact = 0.0) {
    // The indexes below hold only for three calculations in the order pressure, altimeter, bottom
    // contact. With another instrument the count differs, and a test has to build its own record.
    ASSERT_EQ(m_manager->GetCalcCount(), 3);
    auto* record = new CProcessedData(3);
    record->m_pValues[0] = pressure;
    record->m_pValues[1] = altimeter;
    record->m_pValues[2] = bottomContact;
    m_manager->OnProcessedData(record);
  }
  // Gives the messages for one item in the order they came. The recorder is never emptied during a
  // test, so an expected list covers everything told since SetUp(), not just what followed the
  // last step.
  std::vector<std::pair<int, int>> Told(int item) {
    Pump();
    std::vector<std::pair<int, int>> found;
    for (const auto& message : m_recorder.told)
      if (message.first == item) found.push_back(message);
    return found;
  }

  tw::mfc::TestDriver m_driver;
  CDeckUnitHost m_deckHost;
  CAlarmDisplayRecorder m_recorder;
  std::unique_ptr<CAlarmManager> m_manager;
  SAlarmSettings m_deck;
  CTWL65RemoteDisplaySettings m_remote;
  SAlarmSettingsPC m_pc;
};

TEST_F(Alarms, EachScanGivesTheStateTheRulesSay) {
  struct SStep {
    double pressure, altimeter, bottomContact;
    // A sum of bits: 1 for pressure below the minimum, 2 for pressure above the maximum, 4 for
    // bottom contact and 8 for the altimeter.
    int expected;
  };
  struct SCase {
    const char* name;
    void (*set)(SAlarmSettings&);
    std::vector<SStep> steps;
  } cases[] = {
      {"altimeter at or below 10 with 20 dbar, until above 10 + 2",
       [](SAlarmSettings& s) {
         // With 25 dbar the alarm comes on at exactly 10 and holds at 11.9 and at 12, as 12 is not
         // above 10 + 2; 12.01 ends it. The later 11 stays off, since the band only holds an alarm
         // that is already on. At 15 dbar even a reading of 5 gives nothing, while exactly 20 dbar
         // is enough.
         s.m_bAltimeterEnable = 1;
         s.m_dAltimeterSetPoint = 10;
         s.m_dHysteresis = 2;
         s.m_dMinimumPressureToEnable = 20;
       },
       {{25, 15, 0, 0}, {25, 10.01, 0, 0}, {25, 10, 0, 8}, {25, 11.9, 0, 8}, {25, 12, 0, 8}, {25, 12.01, 0, 0},
        {25, 11, 0, 0}, {25, 9, 0, 8}, {5, 30, 0, 0}, {15, 5, 0, 0}, {15, 0, 0, 0}, {20, 5, 0, 8}}},
      {"a set point of 0 is no altimeter alarm",
       [](SAlarmSettings& s) {
         // The set point keeps its default of 0. Readings of 0 and -1 are at or below it and would
         // otherwise raise the alarm.
         s.m_bAltimeterEnable = 1;
         s.m_dHysteresis = 2;
       },
       {{25, 0, 0, 0}, {25, -1, 0, 0}}},
      {"bottom contact above 0.99",
       [](SAlarmSettings& s) { s.m_bBottomContactEnable = 1; },
       {{25, 50, 0.99, 0}, {25, 50, 1.0, 4}, {25, 50, 0.5, 0}}},
      {"pressure below the minimum, above the maximum",
       [](SAlarmSettings& s) {
         // Both limits are exclusive: 5 and 100 themselves give no alarm, 4.9 gives 1 and 100.1
         // gives 2.
         s.m_bMinimumPressureEnable = 1;
         s.m_dMinimumPressureSetPoint = 5;
         s.m_bMaximumPressureEnable = 1;
         s.m_dMaximumPressureSetPoint = 100;
       },
       {{4.9, 50, 0, 1}, {5, 50, 0, 0}, {100, 50, 0, 0}, {100.1, 50, 0, 2}}},
      {"a further condition joins the state",
       [](SAlarmSettings& s) {
         // At 150 dbar with a reading of 5 the state is 2 + 8 = 10, and the switch makes it 14.
         // The last step clears all three conditions in a single scan.
         s.m_bAltimeterEnable = 1;
         s.m_dAltimeterSetPoint = 10;
         s.m_bMaximumPressureEnable = 1;
         s.m_dMaximumPressureSetPoint = 100;
         s.m_bBottomContactEnable = 1;
       },
       {{50, 5, 0, 8}, {150, 5, 0, 10}, {150, 5, 1, 14}, {50, 20, 0, 0}}},
      {"nothing enabled",
       [](SAlarmSettings&) {},
       {{1e6, -5, 1, 0}}},
  };
  tw::os::ManualClock clock;  // the remote display's 2 s rule runs on it
  MakeManager();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One manager serves all cases, so each starts from default settings; an enable flag left over
    // from the case before would change the expected states.
    m_deck = SAlarmSettings();
    c.set(m_deck);
    m_remote.m_AlarmSettings = m_deck;
    // Assigns only the part the PC set shares with the other two. The PC's own speaker switch
    // keeps its default.
    static_cast<SAlarmSettings&>(m_pc) = m_deck;
    Apply();
    // The first case ends with its alarm on, in state 8, so a 0 here shows that new settings clear
    // the old state before any scan arrives.
    EXPECT_EQ(m_manager->GetPCAlarmState(), 0);
    for (const SStep& step : c.steps) {
      SCOPED_TRACE(testing::Message() << "P " << step.pressure << " A " << step.altimeter << " B "
                                      << step.bottomContact);
      clock.Advance(3000);  // past the remote display's 2 s each time
      Scan(step.pressure, step.altimeter, step.bottomContact);
      EXPECT_EQ(m_manager->GetPCAlarmState(), step.expected);
      EXPECT_EQ(m_manager->GetRemoteDisplayAlarmState(), step.expected);
      // The deck unit's set always has bottom contact when the switch is there.
      EXPECT_EQ(m_manager->GetDeckUnitAlarmState(), step.expected | (step.bottomContact > 0.99 ? 4 : 0));
    }
  }
  // The clock is local and ends with this function, before TearDown() would reset the manager, so
  // the manager has to go here. The other tests with a manual clock do the same.
  m_manager.reset();  // its sound thread waits on the clock
}

TEST_F(Alarms, WithoutAnAltimeterItsAlarmIsNeverOnAndWithoutPressureNoneIs) {
  // The typical TWL 264plus again, without the altimeter.
  m_ctd = std::make_unique<C264PlusCTD>();
  tw::instruments::FillTypicalCalibration(*m_ctd);
  CCastviewCalculator::SetCTD(m_ctd.get());
  // The shared calculations belong to the instrument set just before, so this has to follow
  // SetCTD().
  ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  MakeManager();
  m_pc.m_bAltimeterEnable = 1;
  m_pc.m_dAltimeterSetPoint = 10;
  m_pc.m_bBottomContactEnable = 1;
  m_pc.m_bMaximumPressureEnable = 1;
  Apply();
  EXPECT_EQ(m_manager->GetCalcCount(), 2);  // pressure and the deck unit's bottom-contact word
  // The altimeter alarm is enabled with a set point, yet its 8 is missing from the mask because
  // the instrument has no altimeter. The deck unit's mask holds 4 although its set enables
  // nothing.
  EXPECT_EQ(m_manager->GetPCMask(), 2 | 4);
  EXPECT_EQ(m_manager->GetDeckUnitMask(), 4);
  // No pressure at all: no calculations, never due.
  CMinnow minnow;
  minnow.SetPressureSensorPresent(0);
  CCastviewCalculator::SetCTD(&minnow);
  Apply();
  EXPECT_EQ(m_manager->GetCalcCount(), 0);
  EXPECT_EQ(m_manager->IsUpdateDue(0), FALSE);
  // The calculator was given a pointer to the local Minnow, so the fixture's instrument is put
  // back before the Minnow goes out of scope.
  CCastviewCalculator::SetCTD(m_ctd.get());
}

TEST_F(Alarms, OnlyATwl264plusDeckUnitIsTold) {
  MakeManager();
  m_deck.m_bMaximumPressureEnable = 1;
  m_deck.m_dMaximumPressureSetPoint = 100;
  Apply();
  Scan(150, 50);
  Scan(160, 50);  // unchanged: not told again
  Scan(150, 50, 1.0);
  Scan(50, 50);
  // The settings change gives 0 and 150 dbar gives 2. The scan at 160 leaves the state at 2 and
  // adds no entry. The switch then makes it 2 + 4 = 6, though the deck set does not enable bottom
  // contact, and 50 dbar ends both.
  EXPECT_EQ(m_deckHost.DeckUnit(), (std::vector<int>{0, 2, 6, 0}));  // off at the settings change first
  // Another instrument with a pressure sensor: the deck unit hears nothing.
  m_deckHost.deckUnit.clear();
  CMinnow minnow;
  minnow.SetPressureSensorPresent(1);
  tw::instruments::FillTypicalCalibration(minnow);
  CCastviewCalculator::SetCTD(&minnow);
  ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  Apply();
  // The number of calculations depends on the instrument, so Scan() with its fixed three values
  // cannot be used.
  ASSERT_GE(m_manager->GetCalcCount(), 1);
  auto* record = new CProcessedData(m_manager->GetCalcCount());
  // Every value is 500, so the pressure is above the set point of 100 whichever index it has. The
  // deck unit's silence therefore comes from the instrument and not from a low reading.
  for (int i = 0; i < record->GetCount(); ++i) record->m_pValues[i] = 500;
  m_manager->OnProcessedData(record);
  EXPECT_EQ(m_manager->GetDeckUnitAlarmState(), 0);
  EXPECT_TRUE(m_deckHost.DeckUnit().empty());
  CCastviewCalculator::SetCTD(m_ctd.get());
}

TEST_F(Alarms, TheRemoteDisplayAlarmRisesAtMostOnceInTwoSeconds) {
  tw::os::ManualClock clock;
  // Made after the clock, so the first 2 s are counted from the clock's time at this point.
  MakeManager();  // the program's start
  m_remote.m_AlarmSettings.m_bMaximumPressureEnable = 1;
  m_remote.m_AlarmSettings.m_dMaximumPressureSetPoint = 100;
  Apply();
  // Counted from the start, the scans come at 0, 2000, 3000, 3500 twice, and 6500 ms. The alarm
  // rises at 3000, the first scan more than 2 s after the start, and again at 6500, which is 3500
  // ms after that rise.
  Scan(150, 50);
  EXPECT_EQ(m_manager->GetRemoteDisplayAlarmState(), 0);  // within 2 s of the start
  clock.Advance(2000);
  Scan(150, 50);
  EXPECT_EQ(m_manager->GetRemoteDisplayAlarmState(), 0);  // not more than 2 s yet
  clock.Advance(1000);
  Scan(150, 50);
  EXPECT_EQ(m_manager->GetRemoteDisplayAlarmState(), 2);
  clock.Advance(500);
  Scan(50, 50);
  // Only a rise is held back. The alarm falls with the first scan below the limit, here 500 ms
  // after it rose.
  EXPECT_EQ(m_manager->GetRemoteDisplayAlarmState(), 0);
  Scan(150, 50);
  EXPECT_EQ(m_manager->GetRemoteDisplayAlarmState(), 0);  // within 2 s of its last rise
  clock.Advance(3000);
  Scan(150, 50);
  EXPECT_EQ(m_manager->GetRemoteDisplayAlarmState(), 2);
  // Only the remote display's set enables an alarm; the same scans leave the PC's state alone.
  EXPECT_EQ(m_manager->GetPCAlarmState(), 0);
  m_manager.reset();
}

TEST_F(Alarms, ThePCAlarmSoundsOncePerStartInItsRhythm) {
  tw::os::ManualClock clock;
  MakeManager();
  m_pc.m_bAltimeterEnable = 1;
  m_pc.m_dAltimeterSetPoint = 10;
  m_pc.m_bMaximumPressureEnable = 1;
  m_pc.m_dMaximumPressureSetPoint = 100;
  m_pc.m_bUseInternalSpeaker = 1;
  Apply();
  EXPECT_EQ(Told(kAlarmDisplayPCAlarmsEnabled), (std::vector<std::pair<int, int>>{{2, 1}}));
  // The sound thread exists before any alarm but stays suspended until the PC state leaves 0.
  CAlarmThread* sound = m_manager->GetSoundThread();
  EXPECT_TRUE(sound->IsSuspended());
  Scan(50, 5);
  EXPECT_FALSE(sound->IsSuspended());
  // The state grows from 8 to 8 + 2 = 10 while the alarm is already on, so the display still has
  // just one message that it started.
  Scan(150, 5);  // a further condition: no new start
  EXPECT_EQ(m_manager->GetPCAlarmState(), 10);
  EXPECT_EQ(Told(kAlarmDisplayPCAlarm), (std::vector<std::pair<int, int>>{{4, 1}}));
  // 550 Hz for 100 ms, 400 ms pause, 380 Hz for 100 ms, 400 ms pause, ...
  const std::vector<SSoundCall> rhythm = {{true, 550, 100, 0}, {true, 380, 100, 0}, {true, 550, 100, 0}};
  // Each wait returns once the sound thread is itself waiting on the clock, so the count is read
  // at a settled moment and the next advance is sure to reach the thread. Advancing 100 ms ends
  // the tone and 400 ms more ends the pause, so a beat takes 500 ms.
  for (std::size_t i = 0; i < rhythm.size(); ++i) {
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    ASSERT_EQ(tw::mfc::RecordedSoundCount(), i + 1);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    EXPECT_EQ(tw::mfc::RecordedSoundCount(), i + 1);  // the pause
    clock.Advance(400);
  }
  // The last advance has started a fourth tone. Waiting for it keeps the thread from adding to the
  // record while it is copied, and the resize then cuts the copy to the three beats compared.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  std::vector<SSoundCall> sounds = tw::mfc::RecordedSounds();
  sounds.resize(rhythm.size());
  EXPECT_EQ(sounds, rhythm);
  // The display shows the red pictures in turn with the beats.
  const auto blinks = Told(kAlarmDisplayBlinkPhase);
  // At least three, since a fourth beat has already begun; only the first three phases are
  // checked.
  ASSERT_GE(blinks.size(), 3u);
  EXPECT_EQ(blinks[0].second, 1);
  EXPECT_EQ(blinks[1].second, 0);
  EXPECT_EQ(blinks[2].second, 1);
  // The alarm ends: the sound stops, the display is told.
  Scan(50, 20);
  EXPECT_TRUE(sound->IsSuspended());
  EXPECT_EQ(Told(kAlarmDisplayPCAlarm), (std::vector<std::pair<int, int>>{{4, 1}, {4, 0}}));
  clock.Advance(400);  // let a tone under way end before the manager goes
  m_manager.reset();
}

TEST_F(Alarms, WithoutTheInternalSpeakerTheSystemSoundBeatsEveryHalfSecond) {
  tw::os::ManualClock clock;
  MakeManager();
  m_pc.m_bBottomContactEnable = 1;
  Apply();
  Scan(50, 50, 1.0);
  // The speaker switch keeps its default of off. This sound has no length of its own to wait for,
  // so each beat has one wait of 500 ms where the tone has two, 100 and 400.
  for (std::size_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    EXPECT_EQ(tw::mfc::RecordedSoundCount(), i);
    clock.Advance(500);
  }
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  for (const SSoundCall& call : tw::mfc::RecordedSounds()) EXPECT_FALSE(call.tone);
  // The last scan still had bottom contact, so it is the end of the cast that silences the alarm
  // here, without any scan that clears it.
  m_manager->EndOfCast();
  EXPECT_TRUE(m_manager->GetSoundThread()->IsSuspended());
  EXPECT_EQ(Told(kAlarmDisplayRunning).back(), std::make_pair(1, 0));
  m_manager.reset();
}

TEST_F(Alarms, TheCastsStartTellsTheDisplayWhenOutputsAreEnabled) {
  MakeManager();
  Apply();
  EXPECT_EQ(m_manager->BeginNewCast(), 0);
  m_manager->EndOfCast();
  // With outputs disabled the start of a cast still returns 0 but tells the display nothing, so
  // the list ends with the message from EndOfCast().
  m_deckHost.enabled = false;
  EXPECT_EQ(m_manager->BeginNewCast(), 0);
  EXPECT_EQ(Told(kAlarmDisplayRunning), (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
  EXPECT_EQ(m_manager->IsUpdateDue(0), FALSE);
}

// What the "Alarms" window shows after each message 1378.
TEST(AlarmDisplay, ThePictureFollowsEachMessage) {
  tw::mfc::TestDriver driver;
  // The display marks the program setup as changed when it is toggled, so the setup manager has to
  // exist first. It is released at the end, after the window is gone.
  ASSERT_TRUE(CProgramSetupManager::Create());
  CAlarmDisplay display;
  ASSERT_TRUE(display.Create(nullptr));
  EXPECT_EQ(display.GetPicture(), IDI_ALARM_GREY);
  const struct {
    int what, value;
    UINT picture;
  } steps[] = {
      {kAlarmDisplayPCAlarmsEnabled, 1, IDI_ALARM_GREY},  // no cast yet
      {kAlarmDisplayRunning, 1, IDI_ALARM_GREEN},
      {kAlarmDisplayPCAlarm, 1, IDI_ALARM_RED_1},
      {kAlarmDisplayBlinkPhase, 1, IDI_ALARM_RED_2},
      {kAlarmDisplayBlinkPhase, 0, IDI_ALARM_RED_1},
      {kAlarmDisplayPCAlarm, 0, IDI_ALARM_GREEN},
      {kAlarmDisplayRunning, 0, IDI_ALARM_GREY},
      {kAlarmDisplayTest, 1, IDI_ALARM_RED_1},  // the test button, no cast running
      {kAlarmDisplayBlinkPhase, 1, IDI_ALARM_RED_2},
      {kAlarmDisplayTest, 0, IDI_ALARM_GREY},
      {kAlarmDisplayTest, 1, IDI_ALARM_RED_2},
      {kAlarmDisplayPCAlarmsEnabled, 0, IDI_ALARM_GREY},  // a settings change ends the test
      {kAlarmDisplayRunning, 1, IDI_ALARM_GREY},          // PC alarms off
  };
  // All steps go to the same window, so each picture depends on those before it. The second test,
  // for instance, starts with the second red picture because the blink phase is still 1 from two
  // steps earlier.
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.what << ", " << step.value);
    // SendMessage returns only after the window has handled the message, so no pumping is needed
    // here.
    display.SendMessage(WM_ALARM_DISPLAY, static_cast<WPARAM>(step.what), step.value);
    EXPECT_EQ(display.GetPicture(), step.picture);
  }
  // The menu command shows and hides it and marks the program setup changed.
  EXPECT_FALSE(display.IsWindowVisible());
  display.ToggleVisible();
  EXPECT_TRUE(display.IsWindowVisible());
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
  // Closing the window only hides it; it still exists and is destroyed explicitly below.
  display.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_FALSE(display.IsWindowVisible());
  display.DestroyWindow();
  CProgramSetupManager::Cleanup();
}

TEST_F(Alarms, TheManagersMessagesReachTheAlarmsWindow) {
  CAlarmDisplay display;
  ASSERT_TRUE(display.Create(nullptr));
  // Takes the recorder's place, so in this test messages go to the real window and Told() would
  // find nothing new.
  SetAlarmDisplayWindow(display.GetSafeHwnd());
  MakeManager();
  m_pc.m_bMaximumPressureEnable = 1;
  m_pc.m_dMaximumPressureSetPoint = 100;
  Apply();
  ASSERT_EQ(m_manager->BeginNewCast(), 0);
  Pump();
  EXPECT_EQ(display.GetPicture(), IDI_ALARM_GREEN);
  Scan(150, 50);
  Pump();
  // No manual clock is in place, so the sound thread beats in real time and either red picture may
  // be showing.
  EXPECT_TRUE(display.GetPicture() == IDI_ALARM_RED_1 || display.GetPicture() == IDI_ALARM_RED_2);
  Scan(50, 50);
  m_manager->EndOfCast();
  Pump();
  EXPECT_EQ(display.GetPicture(), IDI_ALARM_GREY);
  // The same order as in TearDown(), needed here because the display is local and would be gone by
  // then.
  m_manager.reset();
  SetAlarmDisplayWindow(nullptr);
  display.DestroyWindow();
}

// Writes the report to a temporary file, which vanishes when closed, and reads it back. The rewind
// is required between writing and reading the same stream. At most 3999 characters are read, which
// leaves room for the terminating zero.
std::string Report(const SAlarmSettings& settings, int kind) {
  std::FILE* file = std::tmpfile();
  settings.WriteReport(file, kind);
  std::rewind(file);
  char text[4000] = {};
  text[std::fread(text, 1, sizeof text - 1, file)] = '\0';
  std::fclose(file);
  return text;
}

TEST(AlarmSettings, TheReportsOfTheThreeKinds) {
  SAlarmSettings settings;
  // With default settings the alarms show NO, and the set points of a disabled alarm are not
  // printed.
  EXPECT_EQ(Report(settings, kDeckUnitAlarmReport),
            "---------------------------------------------\n"
            "TWL 64plus Deck Unit Alarms\n"
            "   Enable minimum pressure alarm:    NO\n"
            "   Enable maximum pressure alarm:    NO\n"
            "   Enable altimeter alarm:           NO\n");
  settings.m_bMinimumPressureEnable = 1;
  settings.m_dMinimumPressureSetPoint = 2.5;
  settings.m_bAltimeterEnable = 1;
  settings.m_dAltimeterSetPoint = 10;
  settings.m_dHysteresis = 2;
  settings.m_dMinimumPressureToEnable = 20;
  settings.m_bBottomContactEnable = 1;
  const std::string body =
      "   Enable minimum pressure alarm:    YES\n"
      "      Set point:                     2.5\n"
      "   Enable maximum pressure alarm:    NO\n"
      "   Enable altimeter alarm:           YES\n"
      "      Set point:                     10\n"
      "      Hysteresis:                    2\n"
      "      Minimum pressure:              20\n";
  // The remote display's report has neither rule nor title, unlike the other two kinds. Bottom
  // contact is enabled in the settings for all three, but the deck unit's report has no line for
  // it.
  EXPECT_EQ(Report(settings, kRemoteDisplayAlarmReport), body + "   Enable bottom contact alarm:      YES\n");
  EXPECT_EQ(Report(settings, kPCAlarmReport), "---------------------------------------------\nPC Alarms\n" + body +
                                                  "   Enable bottom contact alarm:      YES\n");
  EXPECT_EQ(Report(settings, kDeckUnitAlarmReport),
            "---------------------------------------------\nTWL 64plus Deck Unit Alarms\n" + body);
}

TEST(AlarmSettings, TheXmlKeepsItsSpellingAndItsMissingElementRules) {
  CRoot<SAlarmSettingsPC> root("PC_AlarmSettings");
  SAlarmSettingsPC& pc = root.m_settings;
  pc.m_bUseInternalSpeaker = 1;
  pc.m_bMaximumPressureEnable = 1;
  pc.m_dMaximumPressureSetPoint = 1500;
  pc.m_bAltimeterEnable = 1;
  pc.m_dAltimeterSetPoint = 10;
  ASSERT_EQ(Write("alarms.xml", &root), 0);
  // Compared byte for byte: the CRLF line ends, the space before each closing bracket, the six
  // decimals and the element names exactly as spelled, MaxiumuPressureAlarm included, are all part
  // of the format.
  EXPECT_EQ(tw::testing::ReadFile("alarms.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<Root >\r\n"
            "  <PC_AlarmSettings >\r\n"
            "    <UseInternalSpeaker value=\"1\" />\r\n"
            "    <AltimeterAlarm >\r\n"
            "      <Enable value=\"1\" />\r\n"
            "      <SetPoint value=\"10.000000\" />\r\n"
            "      <Hysteresis value=\"0.000000\" />\r\n"
            "      <MinimumPressureToEnable value=\"0.000000\" />\r\n"
            "    </AltimeterAlarm>\r\n"
            "    <MinimumPressureAlarm >\r\n"
            "      <Enable value=\"0\" />\r\n"
            "      <SetPoint value=\"0.000000\" />\r\n"
            "    </MinimumPressureAlarm>\r\n"
            "    <MaxiumuPressureAlarm >\r\n"
            "      <Enable value=\"1\" />\r\n"
            "      <SetPoint value=\"1500.000000\" />\r\n"
            "    </MaxiumuPressureAlarm>\r\n"
            "    <BottomContactSwitchAlarm >\r\n"
            "      <Enable value=\"0\" />\r\n"
            "    </BottomContactSwitchAlarm>\r\n"
            "  </PC_AlarmSettings>\r\n"
            "</Root>\r\n");
  // A separate object with default values, so the equality below can only come from what was read.
  CRoot<SAlarmSettingsPC> read("PC_AlarmSettings");
  ASSERT_EQ(Read("alarms.xml", &read), 0);
  EXPECT_TRUE(read.m_settings == pc);
  // Missing elements: every enable flag clears, the speaker switch reads 0,
  // the values of the missing elements stay.
  tw::testing::WriteFile("partial.xml",
                         "<Root><PC_AlarmSettings><MinimumPressureAlarm><SetPoint value=\"3\" /></MinimumPressureAlarm>"
                         "</PC_AlarmSettings></Root>\r\n");
  // Reads into the object that still holds the first file's values, which is what shows the
  // difference between elements that are cleared and those that stay: the altimeter's enable flag
  // drops to 0 while its set point remains 10.
  ASSERT_EQ(Read("partial.xml", &read), 0);
  SAlarmSettingsPC expected = pc;
  expected.m_bUseInternalSpeaker = 0;
  expected.m_bAltimeterEnable = expected.m_bMaximumPressureEnable = 0;
  expected.m_dMinimumPressureSetPoint = 3;
  EXPECT_TRUE(read.m_settings == expected);
  EXPECT_EQ(read.m_settings.m_dMaximumPressureSetPoint, 1500);
}

}  // namespace
}  // namespace CV2004
