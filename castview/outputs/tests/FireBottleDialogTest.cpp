// The bottle-fire dialogs through the headless driver: each mode's
// caption and controls, the Fire button's enabling, the user-input field,
// the sequence on one line, and how closing leaves the saved place.
#include <gtest/gtest.h>

#include <memory>

#include "castview/outputs/FireBottleAutoFire.h"
#include "castview/outputs/FireBottleDialog.h"
#include "castview/outputs/FireBottleModes.h"
#include "castview/outputs/FiringSequence.h"
#include "castview/outputs/tests/FireBottleFixture.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "platform/mfc/TestDriver.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/Clock.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

// Runs the bottle-fire dialogs as real windows over a control whose link only records what it is
// told to send. Make builds the control, Open shows its dialog, m_driver types and clicks, and the
// static TestDriver calls read back the result. Confirmations are fed in as text frames: queue
// them, wait until they are handled, then pump messages, and only then read the dialog. The firing
// sequence and the saved dialog place live outside the control, so they outlast it.
class FireBottleDialogTest : public OutputsTest {
 protected:
  void SetUp() override {
    OutputsTest::SetUp();
    // Neither the sequence nor the dialog place belongs to a control, so without these resets one
    // test's bottles and window position would show up in the next.
    ClearBottleFiringSequence();
    FireBottleDialogPlace().m_current = CModelessDialogPosition();
  }
  void TearDown() override {
    // The control is ended while it still exists, then freed, and the leftover messages are pumped
    // before the base fixture goes down.
    if (m_control) m_control->Terminate();
    m_control.reset();
    TestDriver::PumpPending();
    OutputsTest::TearDown();
  }
  // The returned pointer is borrowed: m_control owns the object, and the next Make or TearDown
  // ends it. A control of another class gives null and a recorded failure, but the test runs on.
  CFireBottleControlImp* Make(int type, int sequence, int bottles = 12, int manual = 0) {
    SWaterSamplerData s;
    s.m_nType = type;
    s.m_nFiringSequence = sequence;
    s.m_nNumberOfBottles = bottles;
    s.m_autoFire.m_bAllowManualFiring = manual;
    s.m_autoFire.m_dMaxPressureOrDepth = 500;
    // The assignment below drops the previous control, so it has to be ended here first. This is
    // what lets a test call Make in a loop.
    if (m_control) m_control->Terminate();
    m_control = CreateFireBottleControl(&m_link, s);
    auto* control = dynamic_cast<CFireBottleControlImp*>(m_control.get());
    EXPECT_NE(control, nullptr);
    return control;
  }
  // The handle is fetched after pumping, and holds only until the dialog closes; after that
  // GetDialog gives null and Open must be called again.
  HWND Open(CFireBottleControlImp* control) {
    control->ShowDialog(TRUE);
    TestDriver::PumpPending();
    return control->GetDialog();
  }
  static std::string Caption(HWND window) {
    // Zero-filled, so a failed call gives an empty string; a caption over 255 characters would be
    // cut.
    char text[256] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
  }

  TestDriver m_driver;
  // Declared before m_control because the control keeps a pointer to it: members are destroyed in
  // reverse order, so the link goes last.
  CRecordingLink m_link;
  FireBottleControlPtr m_control;
};

TEST_F(FireBottleDialogTest, EachModeHasItsCaptionAndControls) {
  // Two rules run through the rows: the sequence shows for the carousel and not for the GO1015,
  // whatever the mode, and the Fire button is missing only in auto fire with manual firing off.
  const struct {
    int type, sequence, manual;
    const char* caption;
    bool fireShown, sequenceShown, disconnect;
  } cases[] = {
      {kSamplerGO1015, kFireSequential, 0, "Sequential Bottle Fire", true, false, false},
      {kSamplerCarousel, kFireUserInput, 0, "User Input Bottle Fire", true, true, false},
      {kSamplerCarousel, kFireTableDriven, 0, "Table Driven Bottle Fire", true, true, false},
      {kSamplerGO1015, kFireAuto, 1, "Auto Fire Bottle Fire", true, false, false},
      {kSamplerGO1015, kFireAuto, 0, "Auto Fire Bottle Fire", false, false, false},
      {kSamplerCarousel, kFireAuto, 0, "Auto Fire Bottle Fire", false, true, false},
      {kSamplerCarousel, kFireAuto, 1, "Auto Fire Bottle Fire", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption + std::string(" ") + std::to_string(c.sequence) + " " + std::to_string(c.manual));
    HWND dialog = Open(Make(c.type, c.sequence, 12, c.manual));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Caption(dialog), c.caption);
    EXPECT_EQ(TestDriver::IsVisible(dialog, IDC_FIRE_BUTTON), c.fireShown);
    EXPECT_EQ(TestDriver::IsVisible(dialog, IDC_SEQUENCE), c.sequenceShown);
    EXPECT_EQ(TestDriver::Text(dialog, IDC_FIRED_TEXT), "#Fired: 0");
  }
}

TEST_F(FireBottleDialogTest, TheFireButtonIsOnWhileCastviewIsReadyAndTheModeCanFire) {
  // Set before the dialog opens, so the button starts off although both bottles are still unfired.
  m_link.ready = FALSE;
  CFireBottleControlImp* control = Make(kSamplerGO1015, kFireSequential, 2);
  control->ResetSequence();
  HWND dialog = Open(control);
  EXPECT_FALSE(TestDriver::IsEnabled(dialog, IDC_FIRE_BUTTON));
  m_link.ready = TRUE;
  // The flag is a plain field that announces nothing, so the control has to be told to look again.
  control->UpdateDialog();
  TestDriver::PumpPending();
  EXPECT_TRUE(TestDriver::IsEnabled(dialog, IDC_FIRE_BUTTON));
  EXPECT_EQ(TestDriver::Text(dialog, IDC_NEXT_BOTTLE), "1");
  // The button fires; the confirmation refreshes the dialog.
  tw::os::ManualClock clock;
  ASSERT_TRUE(m_driver.Click(dialog, IDC_FIRE_BUTTON));
  // The link records the command id, a space and the payload, so 10 is the id here.
  EXPECT_EQ(m_link.Commands(), std::vector<std::string>{"10 Fire next bottle."});
  EXPECT_FALSE(TestDriver::IsEnabled(dialog, IDC_FIRE_BUTTON));
  // Two confirmations follow a single click: the count goes by confirmed bottles, not by clicks,
  // and reaches 2 of 2.
  for (const char* frame : {"000A 00000027 00000010 5F000000 x", "000A 00000027 00000011 5F000000 x"})
    control->QueueStatusMessage(frame);
  control->WaitUntilFramesHandled();
  TestDriver::PumpPending();
  EXPECT_EQ(TestDriver::Text(dialog, IDC_FIRED_TEXT), "#Fired: 2");
  // With no bottle left to fire, the next bottle reads 0.
  EXPECT_EQ(TestDriver::Text(dialog, IDC_NEXT_BOTTLE), "0");
  EXPECT_FALSE(TestDriver::IsEnabled(dialog, IDC_FIRE_BUTTON)) << "every bottle fired";
  clock.Advance(1000);
  TestDriver::PumpPending();
}

TEST_F(FireBottleDialogTest, TheUserInputFieldTakesOnlyTheSamplersBottles) {
  // Created before the click, so the one-second hold on the button runs on this clock and no real
  // time is spent waiting.
  tw::os::ManualClock clock;
  CFireBottleControlImp* control = Make(kSamplerCarousel, kFireUserInput, 36);
  control->ResetSequence();
  HWND dialog = Open(control);
  ASSERT_TRUE(m_driver.SetText(dialog, IDC_NEXT_BOTTLE, "7"));
  EXPECT_EQ(TestDriver::Text(dialog, IDC_NEXT_BOTTLE), "7");
  // Bottles count from 1, so 0 is refused and the earlier 7 stays.
  ASSERT_TRUE(m_driver.SetText(dialog, IDC_NEXT_BOTTLE, "0"));
  EXPECT_EQ(TestDriver::Text(dialog, IDC_NEXT_BOTTLE), "7");
  // Typed a key at a time, "40" is taken as far as "4" and the 0 refused.
  ASSERT_TRUE(m_driver.SetText(dialog, IDC_NEXT_BOTTLE, "40"));
  EXPECT_EQ(TestDriver::Text(dialog, IDC_NEXT_BOTTLE), "4");
  ASSERT_TRUE(m_driver.Click(dialog, IDC_FIRE_BUTTON));
  // The 4 left in the field is what gets sent, padded to eight digits.
  EXPECT_EQ(m_link.Commands(), std::vector<std::string>{"11 00000004 Fire bottle n."});
  // The button stays off for a second, then comes back.
  EXPECT_FALSE(TestDriver::IsEnabled(dialog, IDC_FIRE_BUTTON));
  clock.Advance(1000);
  TestDriver::PumpPending();
  EXPECT_TRUE(TestDriver::IsEnabled(dialog, IDC_FIRE_BUTTON));
}

TEST_F(FireBottleDialogTest, TheSequenceShowsOnOneLine) {
  CFireBottleControlImp* control = Make(kSamplerCarousel, kFireUserInput, 12);
  control->ResetSequence();
  HWND dialog = Open(control);
  // The third field is the bottle in hexadecimal and the fourth counts up: 3, 1, 0000000C for 12,
  // then 2. The order of firing is kept, not sorted.
  for (const char* frame : {"000B 00000030 00000003 00000001 5F000000 x", "000B 00000030 00000001 00000002 5F000000 x",
                            "000B 00000030 0000000C 00000003 5F000000 x", "000B 00000030 00000002 00000004 5F000000 x"})
    control->QueueStatusMessage(frame);
  control->WaitUntilFramesHandled();
  TestDriver::PumpPending();
  // Each number is two wide and followed by a space. The dialog's text equals the stored one with
  // its line breaks taken out; those come after each heading word and after every third bottle.
  EXPECT_EQ(TestDriver::Text(dialog, IDC_SEQUENCE), "Bottle Firing Sequence  3  1 12  2 ");
  // The plots keep the line breaks.
  EXPECT_EQ(GetBottleFiringSequenceText(), "Bottle \nFiring \nSequence \n 3  1 12 \n 2 \n");
}

TEST_F(FireBottleDialogTest, TheCloseBoxAndEnterLeaveTheSavedFlagDifferent) {
  CFireBottleControlImp* control = Make(kSamplerGO1015, kFireSequential);
  HWND dialog = Open(control);
  EXPECT_EQ(FireBottleDialogPlace().m_current.m_bVisible, 1);
  ::SendMessage(dialog, WM_CLOSE, 0, 0);
  TestDriver::PumpPending();
  EXPECT_EQ(control->GetDialog(), nullptr);
  EXPECT_EQ(FireBottleDialogPlace().m_current.m_bVisible, 0);

  // The same control can open its dialog again after a close. The move that follows changes only
  // the corner, since SWP_NOSIZE makes the zero width and height ignored.
  dialog = Open(control);
  ::SetWindowPos(dialog, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
  TestDriver::PumpPending();
  EXPECT_EQ(control->GetDialog(), nullptr);
  // IDOK destroys the window as well, yet the flag stays 1 and the moved corner is stored.
  EXPECT_EQ(FireBottleDialogPlace().m_current.m_bVisible, 1);
  EXPECT_EQ(FireBottleDialogPlace().m_current.m_rect.left, 40);
  EXPECT_EQ(FireBottleDialogPlace().m_current.m_rect.top, 60);
  // Opened again, it is where it was.
  dialog = Open(control);
  RECT rect{};
  ::GetWindowRect(dialog, &rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 60);
}

}  // namespace
}  // namespace CV2004
