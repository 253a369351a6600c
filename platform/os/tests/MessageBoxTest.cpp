/*
 * Raises message boxes where no one can click them and checks the three outcomes: the text written
 * to standard error, the button returned and the record kept of the box. A MessageBoxAnswerer in
 * scope takes over the choice of button from the built-in default. The record is shared between
 * the tests, so both clear it before raising their first box and count from there.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/os/MessageBox.h"

using tw::os::MessageBoxAnswerer;

TEST(MessageBox, HeadlessBoxGoesToStandardErrorAndTakesItsDefaultButton) {
  tw::os::ClearShownMessageBoxes();
  struct Case {
    UINT type;
    int want;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // past the set: the first button
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Failed to open COM1", "Portalk", c.type), c.want);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Portalk: Failed to open COM1\n");
  }
  testing::internal::CaptureStderr();
  MessageBox(nullptr, "no caption", nullptr, MB_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: no caption\n");
  // Nine boxes from the table plus the one without a caption make ten, which holds only because
  // the record was emptied first.
  EXPECT_EQ(tw::os::ShownMessageBoxes().size(), std::size(cases) + 1);
}

TEST(MessageBox, AnswererDecidesAndEveryBoxIsRecorded) {
  tw::os::ClearShownMessageBoxes();
  HWND owner = reinterpret_cast<HWND>(0x1234);
  {
    // Returning 0 means "no decision" and leaves the box to its default button; a button
    // identifier is returned as it is.
    MessageBoxAnswerer answerer([](const std::string& caption, const std::string& text, UINT) {
      return caption == "Castview" && text.find("overwrite") != std::string::npos ? IDNO : 0;
    });
    EXPECT_EQ(MessageBox(owner, "OK to overwrite 'a.cnv'?", "Castview", MB_YESNO), IDNO);
    {
      MessageBoxAnswerer inner([](const std::string&, const std::string&, UINT) { return IDCANCEL; });
      EXPECT_EQ(MessageBox(nullptr, "Retry?", "Castview", MB_RETRYCANCEL), IDCANCEL);
    }
    // Back to the outer answerer, which leaves this one to its default.
    testing::internal::CaptureStderr();
    // "Save?" does not contain "overwrite", so the answerer returns 0 and the second button, No,
    // is taken. Nothing reaches standard error, since an answerer is in place.
    EXPECT_EQ(MessageBox(nullptr, "Save?", "Castview", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  const auto shown = tw::os::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].owner, owner);
  EXPECT_EQ(shown[0].caption, "Castview");
  EXPECT_EQ(shown[0].text, "OK to overwrite 'a.cnv'?");
  EXPECT_EQ(shown[0].type, MB_YESNO);
  EXPECT_EQ(shown[0].result, IDNO);
  EXPECT_EQ(shown[1].result, IDCANCEL);
  EXPECT_EQ(shown[2].text, "Save?");
  tw::os::ClearShownMessageBoxes();
  EXPECT_TRUE(tw::os::ShownMessageBoxes().empty());
}
