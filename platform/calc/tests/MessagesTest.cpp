// The library's messages go to a box of the assigned window's program.
#include <gtest/gtest.h>

#include "platform/calc/Messages.h"
#include "platform/os/MessageBox.h"

namespace {

TEST(CalcMessages, ErrorTextAndSubjectInOneBox) {
  // The boxes are kept in a list that outlives a test, so it is emptied first; otherwise boxes
  // shown earlier would count towards the three expected.
  tw::os::ClearShownMessageBoxes();
  AssignMsgWnd(nullptr);
  DisplayErrorText("Error, can't open ", "/data/cast 1.cnv");
  DisplayErrorText("Error, not enough memory", "");
  // A null subject must act like the empty one above: the text stands alone, with nothing
  // appended.
  DisplayErrorText("Derive Error, did not know how to convert", nullptr);
  const auto shown = tw::os::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "Error, can't open /data/cast 1.cnv");
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_EQ(shown[1].text, "Error, not enough memory");
  EXPECT_EQ(shown[2].text, "Derive Error, did not know how to convert");
  EXPECT_EQ(GetAssignedMsgWnd(), nullptr);
}

}  // namespace
