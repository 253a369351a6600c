// Configure Outputs' alarm tabs driven as a user drives them: what each
// shows for the sensors of the configuration, the numbers refused naming
// their field, and the test of the PC alarm's sound.
#include <gtest/gtest.h>

#include <vector>

#include "castview/outputs/AlarmDisplayLink.h"
#include "castview/outputs/configureoutputs/AlarmTabs.h"
#include "platform/mfc/Sound.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

// The alarm display: what message 1378 told it.
class CAlarmDisplayRecorder : public CWnd {
 public:
  // Each entry is the message's wParam and lParam, kept in the order of arrival so that a test can
  // compare the whole sequence.
  std::vector<std::pair<WPARAM, LPARAM>> told;
  // The message is noted and still handed to the base, so creating and destroying the window work
  // as for any other CWnd.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ALARM_DISPLAY) told.emplace_back(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class AlarmTabs : public ::testing::Test {
 protected:
  // A dialog or message box that no test prepared an answer for becomes a test failure.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  // Windows a test leaves behind are destroyed here, so that they do not reach into the next test
  // on this thread.
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  // Shows the page in a sheet, runs `script` on it, then Cancel.
  void Run(CPropertyPage& page, const std::function<void(HWND)>& script) {
    CPropertySheet sheet("Configure Outputs");
    sheet.AddPage(&page);
    // The script is registered before DoModal, which returns only once the dialog is closed. Since
    // the sheet ends with Cancel, a record changes through a save only where the script itself
    // calls SaveAndValidate.
    driver.OnDialog("Configure Outputs", [&](HWND d) {
      script(page.GetSafeHwnd());
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    sheet.DoModal();
  }
  // Every alarm is on, so a flag found 0 afterwards was cleared by the tab or by a click. The
  // minimum pressure set point and the hysteresis keep their defaults.
  static SAlarmSettings AllOn() {
    SAlarmSettings s;
    s.m_bAltimeterEnable = s.m_bMinimumPressureEnable = s.m_bMaximumPressureEnable = s.m_bBottomContactEnable = 1;
    s.m_dAltimeterSetPoint = 10;
    s.m_dMaximumPressureSetPoint = 6000;
    return s;
  }
  TestDriver driver;
};

TEST_F(AlarmTabs, WithoutAnAltimeterItsAlarmIsClearedAndCannotBeChosen) {
  SAlarmSettingsPC pc;
  // Assigning through the base reference replaces only the shared alarm settings; the fields that
  // SAlarmSettingsPC adds keep their defaults.
  static_cast<SAlarmSettings&>(pc) = AllOn();
  CBuildDlg builder;
  BuildPCAlarmsTemplate(builder);
  // The three sensor flags stand for altimeter, bottom contact switch and pressure, in that order;
  // here only pressure is present.
  CConfigureOutputs_PC_Alarms tab(TRUE, builder, pc, SAlarmSensors{false, false, true});
  Run(tab, [&](HWND page) {
    EXPECT_EQ(TestDriver::CheckState(page, IDC_ALARM_ALT_ENABLE), BST_UNCHECKED);
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_ALARM_ALT_ENABLE));
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_ALARM_ALT_SET_POINT));
    EXPECT_NE(TestDriver::Text(page, IDC_ALARM_ALT_NOTE).find("Altimeter sensor not selected"), std::string::npos);
    EXPECT_EQ(TestDriver::CheckState(page, IDC_ALARM_BOTTOM_ENABLE), BST_UNCHECKED);  // no switch either
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_ALARM_BOTTOM_ENABLE));
    EXPECT_TRUE(TestDriver::IsEnabled(page, IDC_ALARM_MAX_SET_POINT));
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_ALARM_TEST));  // during a cast
    // The click clears a box that AllOn had set, and its set point edit must be disabled with it.
    EXPECT_TRUE(driver.Click(page, IDC_ALARM_MAX_ENABLE));
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_ALARM_MAX_SET_POINT));
    EXPECT_EQ(tab.SaveAndValidate(), 1);
  });
  // The altimeter flag went in as 1 and comes out as 0 although the user never touched it: saving
  // stores the box as shown, cleared for want of a sensor.
  EXPECT_EQ(pc.m_bAltimeterEnable, 0);
  EXPECT_EQ(pc.m_bMaximumPressureEnable, 0);
  // Switching the alarm off keeps its number, so 6000 is still there when it is switched on again.
  EXPECT_EQ(pc.m_dMaximumPressureSetPoint, 6000);
}

TEST_F(AlarmTabs, TheDeckUnitTabNeverShowsBottomContactAndIsOnlyForATwl264plus) {
  // The sensors are the same in both passes, so whatever differs between them comes from the
  // instrument type alone.
  for (BOOL is264plus : {TRUE, FALSE}) {
    SAlarmSettings deck = AllOn();
    CBuildDlg builder;
    BuildDeckUnitAlarmsTemplate(builder);
    CConfigureOutputs64plusAlarms tab(FALSE, builder, deck, SAlarmSensors{true, false, true}, is264plus);
    Run(tab, [&](HWND page) {
      EXPECT_FALSE(::IsWindowVisible(TestDriver::Control(page, IDC_ALARM_BOTTOM_ENABLE)));
      EXPECT_EQ(TestDriver::IsEnabled(page, IDC_ALARM_ALT_ENABLE), is264plus != FALSE);
      EXPECT_EQ(TestDriver::IsEnabled(page, IDC_ALARM_ALT_SET_POINT), is264plus != FALSE);
      // With another instrument the box is disabled but stays checked, unlike a missing sensor,
      // which clears it.
      EXPECT_EQ(TestDriver::CheckState(page, IDC_ALARM_ALT_ENABLE), BST_CHECKED);  // the record's flag
      if (is264plus) {
        EXPECT_EQ(TestDriver::Text(page, IDC_ALARM_ALT_NOTE), "");
      }
      EXPECT_EQ(TestDriver::Text(page, IDC_ALARM_TOP_NOTE),
                is264plus ? "" : "TWL 264plus is not the instrument type selected in Configure Inputs.");
      // The deck unit note has the same text in both passes; only its visibility follows the
      // instrument type.
      EXPECT_EQ(::IsWindowVisible(TestDriver::Control(page, IDC_ALARM_DECK_UNIT_NOTE)) != FALSE, is264plus != FALSE);
      EXPECT_EQ(TestDriver::Text(page, IDC_ALARM_DECK_UNIT_NOTE),
                "Alarm for a bottom contact switch on TWL 2plus is automatically enabled.  No setup is required.");
    });
  }
}

TEST_F(AlarmTabs, WithoutAPressureSensorTheRemoteDisplayAndThePressureAlarmsAreOff) {
  CTWL65RemoteDisplaySettings display;
  display.m_bEnableRemoteDisplay = 1;
  display.m_AlarmSettings = AllOn();
  CBuildDlg remoteBuilder;
  BuildRemoteDisplayTemplate(remoteBuilder);
  CConfigureOutputsRemoteDisplay remote(FALSE, remoteBuilder, display, SAlarmSensors{true, true, false});
  Run(remote, [&](HWND page) {
    EXPECT_EQ(TestDriver::CheckState(page, IDC_REMOTE_ENABLE), BST_UNCHECKED);
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_REMOTE_ENABLE));
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_REMOTE_SECONDS));
    // The altimeter is present, yet its alarm cannot be chosen: on this tab the alarms depend on
    // the display, and the display needs the pressure sensor.
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_ALARM_ALT_ENABLE));
    EXPECT_EQ(TestDriver::Text(page, IDC_ALARM_TOP_NOTE),
              "Pressure sensor not selected in instrument configuration file in Configure Inputs.");
    EXPECT_EQ(remote.SaveAndValidate(), 1);
  });
  EXPECT_EQ(display.m_bEnableRemoteDisplay, 0);

  SAlarmSettingsPC pc;
  static_cast<SAlarmSettings&>(pc) = AllOn();
  CBuildDlg pcBuilder;
  BuildPCAlarmsTemplate(pcBuilder);
  // The same sensors on the PC tab: only the pressure alarms are cleared there, and the bottom
  // contact note stays empty.
  CConfigureOutputs_PC_Alarms tab(TRUE, pcBuilder, pc, SAlarmSensors{true, true, false});
  Run(tab, [&](HWND page) {
    EXPECT_EQ(TestDriver::CheckState(page, IDC_ALARM_MIN_ENABLE), BST_UNCHECKED);
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_ALARM_MAX_ENABLE));
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_ALARM_MAX_LABEL));
    EXPECT_EQ(TestDriver::Text(page, IDC_ALARM_BOTTOM_NOTE), "");  // a switch is there
    EXPECT_EQ(tab.SaveAndValidate(), 1);
  });
  EXPECT_EQ(pc.m_bMinimumPressureEnable, 0);
  EXPECT_EQ(pc.m_bMaximumPressureEnable, 0);
}

TEST_F(AlarmTabs, TheRemoteDisplayOffersTheDataTypesOfItsSensors) {
  CTWL65RemoteDisplaySettings display;
  // The stored data type is not the place in the list: 5 selects place 3, "Altimeter height +
  // depth", while "Pressure" at place 2 is stored as 2 below.
  display.m_nRemoteDisplayDataType = 5;
  display.m_nDepthType = 1;
  CBuildDlg builder;
  BuildRemoteDisplayTemplate(builder);
  CConfigureOutputsRemoteDisplay remote(FALSE, builder, display, SAlarmSensors{true, true, true});
  Run(remote, [&](HWND page) {
    EXPECT_EQ(TestDriver::Items(page, IDC_REMOTE_DATA_TYPE),
              (std::vector<std::string>{"Altimeter height", "Depth", "Pressure", "Altimeter height + depth",
                                        "Altimeter height + pressure"}));
    EXPECT_EQ(TestDriver::Selection(page, IDC_REMOTE_DATA_TYPE), 3);
    EXPECT_EQ(TestDriver::Selection(page, IDC_REMOTE_DEPTH_TYPE), 1);
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_REMOTE_SECONDS));  // follows the box
    EXPECT_TRUE(driver.Click(page, IDC_REMOTE_ENABLE));
    EXPECT_TRUE(TestDriver::IsEnabled(page, IDC_REMOTE_SECONDS));
    EXPECT_TRUE(TestDriver::IsEnabled(page, IDC_ALARM_BOTTOM_ENABLE));
    EXPECT_TRUE(driver.SelectCombo(page, IDC_REMOTE_DATA_TYPE, "Pressure"));
    EXPECT_TRUE(driver.SetText(page, IDC_REMOTE_SECONDS, "2.5"));
    EXPECT_EQ(remote.SaveAndValidate(), 1);
  });
  EXPECT_EQ(display.m_bEnableRemoteDisplay, 1);
  EXPECT_EQ(display.m_nRemoteDisplayDataType, 2);
  EXPECT_EQ(display.m_dSecondsBetweenUpdates, 2.5);
}

// A text that is no number, and negative seconds, are refused naming the
// field; nothing is stored and the tab cannot be left.
TEST_F(AlarmTabs, NumbersThatAreNoNumbersAreRefusedNamingTheField) {
  // An empty edit counts as no number, and so does "12abc", whose leading digits must not be taken
  // as 12.
  const struct {
    UINT edit;
    const char* text;
    const char* field;
  } cases[] = {
      {IDC_ALARM_ALT_SET_POINT, "ten", "Alarm set point (meters)"},
      {IDC_ALARM_ALT_HYSTERESIS, "", "Alarm hysteresis (meters)"},
      {IDC_ALARM_MIN_SET_POINT, "12abc", "Sound alarm when pressure is less than (decibars)"},
      {IDC_REMOTE_SECONDS, "-1", "Seconds between updates"},
      {IDC_REMOTE_SECONDS, "soon", "Seconds between updates"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CTWL65RemoteDisplaySettings display;
    display.m_bEnableRemoteDisplay = 1;
    display.m_AlarmSettings = AllOn();
    // The copy is compared with the record after both refusals, to show that no field was stored,
    // not even one that was valid.
    const CTWL65RemoteDisplaySettings before = display;
    CBuildDlg builder;
    BuildRemoteDisplayTemplate(builder);
    CConfigureOutputsRemoteDisplay remote(FALSE, builder, display, SAlarmSensors{true, true, true});
    std::vector<std::string> told;
    // Two answers are queued because the script is refused twice, once by SaveAndValidate and once
    // by OnKillActive.
    driver.AnswerBox("", "", [&](const std::string&, const std::string& text, UINT) {
      told.push_back(text);
      return IDOK;
    });
    driver.AnswerBox("", "", [&](const std::string&, const std::string& text, UINT) {
      told.push_back(text);
      return IDOK;
    });
    Run(remote, [&](HWND page) {
      EXPECT_TRUE(driver.SetText(page, c.edit, c.text));
      EXPECT_EQ(remote.SaveAndValidate(), 0);
      // A page that returns FALSE here keeps the sheet from switching to another tab.
      EXPECT_FALSE(remote.OnKillActive());
    });
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find(c.field), std::string::npos) << told[0];
    EXPECT_TRUE(display == before);
  }
}

TEST_F(AlarmTabs, TestAlarmPressedTwiceEndsSilent) {
  // The tone is timed by this clock, which moves only when the test advances it, so the tone
  // cannot end before the second click.
  tw::os::ManualClock clock;
  CAlarmDisplayRecorder alarms;
  ASSERT_TRUE(alarms.CreateEx(0, nullptr, "Alarms", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
  SetAlarmDisplayWindow(alarms.GetSafeHwnd());
  // The recorded sounds are shared by the whole process; clearing them makes sounds[0] the first
  // one of this test.
  tw::mfc::ClearRecordedSounds();
  SAlarmSettingsPC pc;
  // The record starts on the sound card, so the 1 found at the end can only come from the click
  // and the save.
  pc.m_bUseInternalSpeaker = 0;
  CBuildDlg builder;
  BuildPCAlarmsTemplate(builder);
  {
    // The inner scope destroys the tab before the messages and sounds are examined.
    CConfigureOutputs_PC_Alarms tab(FALSE, builder, pc, SAlarmSensors{true, true, true});
    Run(tab, [&](HWND page) {
      EXPECT_EQ(TestDriver::Text(page, IDC_ALARM_TEST_NOTE), "");
      EXPECT_EQ(TestDriver::CheckState(page, IDC_ALARM_SOUND_CARD), BST_CHECKED);
      EXPECT_TRUE(driver.Click(page, IDC_ALARM_INTERNAL_SPEAKER));
      EXPECT_TRUE(driver.Click(page, IDC_ALARM_TEST));
      EXPECT_EQ(TestDriver::Text(page, IDC_ALARM_TEST), "Silence");
      // A failed ASSERT leaves only this lambda; Run still goes on to click Cancel and close the
      // sheet.
      ASSERT_NE(tab.GetAlarmThread(), nullptr);
      EXPECT_FALSE(tab.GetAlarmThread()->IsSuspended());
      // Without this wait the second click could come before the alarm thread had started a tone,
      // and no sound might be recorded.
      ASSERT_TRUE(clock.WaitForTimedWaiters(1));  // the first tone is under way
      EXPECT_TRUE(driver.Click(page, IDC_ALARM_TEST));
      EXPECT_EQ(TestDriver::Text(page, IDC_ALARM_TEST), "Test Alarm");
      // The thread already counts as suspended here, although its tone lasts until the clock is
      // advanced.
      EXPECT_TRUE(tab.GetAlarmThread()->IsSuspended());
      clock.Advance(500);  // the tone under way ends; the pause ends at once, silenced
      EXPECT_EQ(tab.SaveAndValidate(), 1);
    });
  }
  // Messages still queued for the recorder are delivered before its list is read.
  TestDriver::PumpPending();
  const std::vector<std::pair<WPARAM, LPARAM>> test = {{kAlarmDisplayTest, 1}, {kAlarmDisplayTest, 0}};
  // Other kinds of alarm message are left out; the test messages must be exactly one start (1)
  // followed by one stop (0).
  std::vector<std::pair<WPARAM, LPARAM>> told;
  for (const auto& m : alarms.told)
    if (m.first == kAlarmDisplayTest) told.push_back(m);
  EXPECT_EQ(told, test);
  const auto sounds = tw::mfc::RecordedSounds();
  ASSERT_FALSE(sounds.empty());
  EXPECT_TRUE(sounds[0].tone);  // the internal speaker's tone
  EXPECT_EQ(sounds[0].frequency, 550u);
  EXPECT_EQ(pc.m_bUseInternalSpeaker, 1);
  // The link is cleared before the window goes, so that it never names a destroyed window.
  SetAlarmDisplayWindow(nullptr);
  alarms.DestroyWindow();
}

}  // namespace
}  // namespace CV2004
