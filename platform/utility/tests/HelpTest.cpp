// The help file named at start-up lies beside the program; a topic is asked
// by its context number, any other request shows the contents.
#include <gtest/gtest.h>

#include "platform/os/Process.h"
#include "platform/utility/Help.h"

TEST(Help, TheFileBesideTheProgramAtATopicOrItsContents) {
  tw::help::ClearRequests();
  TWUtility::CHelp::InitializeHtmlHelpPath("Longhaul_Wizard.chm");
  EXPECT_EQ(TWUtility::CHelp::GetHtmlHelpPath(), tw::os::ProgramFolder() + "Longhaul_Wizard.chm");
  TWUtility::CHelp::LaunchHtmlHelp(1010, TWUtility::CHelp::kContext);
  TWUtility::CHelp::LaunchHtmlHelp(0, TWUtility::CHelp::kContents);
  TWUtility::CHelp::InitializeHtmlHelpPath("/opt/help/Plot83.chm");
  TWUtility::CHelp::LaunchHtmlHelp(7, 0);
  const auto requests = tw::help::Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].file, tw::os::ProgramFolder() + "Longhaul_Wizard.chm");
  EXPECT_EQ(requests[0].command, HH_HELP_CONTEXT);
  EXPECT_EQ(requests[0].data, 1010u);
  EXPECT_EQ(requests[1].command, HH_DISPLAY_TOC);
  EXPECT_EQ(requests[2].file, "/opt/help/Plot83.chm");
  EXPECT_EQ(requests[2].command, HH_DISPLAY_TOC);
}
