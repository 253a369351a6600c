// The time options dialog: the custom offset's range, its refusal, and a
// western offset stored negative; the date and time dialog's fields.
#include <gtest/gtest.h>

#include "platform/mfc/TestDriver.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/TimeDialogs.h"

namespace usbtest {
namespace {

using namespace usbDevices;
using tw::mfc::TestDriver;

class TimeOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // A box or dialog that no test has announced becomes a test failure carrying its text.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  }
  TestDriver driver;
};

// The offset is stored in seconds: 23:59:59 is 23 * 3600 + 59 * 60 + 59 = 86399, and 01:30:00 to
// the west is -5400. Zero is the same on either side.
TEST_F(TimeOptions, TheCustomOffsetIsAtMostADayLessASecondAndWestIsNegative) {
  struct {
    const char* offset;
    bool west;
    int stored;
  } cases[] = {{"23:59:59", false, 86399}, {"01:30:00", true, -5400}, {"00:00:00", true, 0}};
  for (const auto& c : cases) {
    CTimeOptionsDialog dialog;
    // Starts on another option, so that the custom one found afterwards can only come from the
    // click.
    dialog.m_nTimeOption = TIME_OPTION_UTC;
    // Set up before DoModal, which returns only after the handler has closed the dialog.
    driver.OnDialog("Set Time Options", [&](HWND box) {
      EXPECT_TRUE(driver.Click(box, IDC_OPTION_CUSTOM));
      EXPECT_TRUE(driver.SetText(box, IDC_OFFSET, c.offset));
      EXPECT_TRUE(driver.Click(box, c.west ? IDC_WESTERN : IDC_EASTERN));
      EXPECT_TRUE(driver.Click(box, IDOK));
    });
    ASSERT_EQ(dialog.DoModal(), IDOK) << c.offset;
    EXPECT_EQ(dialog.m_nTimeOption, TIME_OPTION_CUSTOM);
    EXPECT_EQ(dialog.m_nOffset, c.stored) << c.offset;
  }
  // A day or more is refused, and the dialog stays open until it is mended.
  CTimeOptionsDialog dialog;
  driver.AnswerBox("", "Invalid offset", IDOK);
  driver.OnDialog("Set Time Options", [&](HWND box) {
    EXPECT_TRUE(driver.Click(box, IDC_OPTION_CUSTOM));
    EXPECT_TRUE(driver.SetText(box, IDC_OFFSET, "24:00:00"));
    EXPECT_TRUE(driver.Click(box, IDOK));
    // The refused OK has left the dialog open, so Cancel is needed for DoModal to return.
    EXPECT_TRUE(TestDriver::IsVisible(box, IDC_OFFSET));
    EXPECT_TRUE(driver.Click(box, IDCANCEL));
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The driver has served the whole test, so a count of one also shows that the three offsets
  // above were accepted without a box.
  EXPECT_EQ(driver.Boxes().size(), 1u);
}

TEST_F(TimeOptions, TheDateAndTimeDialogGivesTheChosenMomentBack) {
  CSelectTimeDialog dialog;
  // Month, day and hour differ from the moment chosen below, so handing the start back unchanged
  // would fail. The year is 2024 in both.
  TWUtility::dateTime start;
  start.day = 5;
  start.month = 3;
  start.year = 2024;
  start.hour = 7;
  dialog.SetDateTime(start);
  driver.OnDialog("Select Date and Time", [&](HWND box) {
    // The 29th of February exists because 2024 is a leap year; another year here needs another
    // day.
    EXPECT_TRUE(driver.SelectDate(box, IDC_CALENDAR, 2024, 2, 29));
    EXPECT_TRUE(driver.SetText(box, IDC_HOURS, "23"));
    EXPECT_TRUE(driver.SetText(box, IDC_MINUTES, "59"));
    EXPECT_TRUE(driver.SetText(box, IDC_SECONDS, "58"));
    EXPECT_TRUE(driver.Click(box, IDOK));
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const TWUtility::dateTime chosen = dialog.GetDateTime();
  EXPECT_EQ(chosen.year, 2024);
  EXPECT_EQ(chosen.month, 2);
  EXPECT_EQ(chosen.day, 29);
  EXPECT_EQ(chosen.hour, 23);
  EXPECT_EQ(chosen.minute, 59);
  EXPECT_EQ(chosen.second, 58);
}

}  // namespace
}  // namespace usbtest
