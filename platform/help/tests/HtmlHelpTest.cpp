// Help requests are recorded; on a screen the help file beside the program
// (found in any case of its letters) is opened with the desktop's opener,
// a recording program here; headless nothing is opened.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/help/HtmlHelp.h"
#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"

namespace {

TEST(HtmlHelp, RequestsAreRecordedAndTheFileOpensOnlyOnAScreen) {
  tw::help::ClearRequests();
  const auto opener = tw::testing::WriteRecordingProgram("xdg-open");
  const std::string path = std::getenv("PATH");
  setenv("PATH", (opener.parent_path().string() + ":" + path).c_str(), 1);
  const std::string file = (tw::testing::SandboxDir() / "Manual.CHM").string();
  tw::testing::WriteFile(file, "help");

  EXPECT_EQ(HtmlHelp(nullptr, (tw::testing::SandboxDir() / "manual.chm").c_str(), HH_HELP_CONTEXT, 1000), nullptr);
  setenv("TW_DISPLAY", "screen", 1);
  HtmlHelp(nullptr, (tw::testing::SandboxDir() / "manual.chm").c_str(), HH_DISPLAY_TOC, 0);
  HtmlHelp(nullptr, "NotBesideTheProgram.chm", HH_DISPLAY_TOC, 0);
  unsetenv("TW_DISPLAY");
  setenv("PATH", path.c_str(), 1);

  const auto requests = tw::help::Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].command, HH_HELP_CONTEXT);
  EXPECT_EQ(requests[0].data, 1000u);
  EXPECT_EQ(requests[0].shownPath, "") << "headless";
  EXPECT_EQ(requests[1].command, HH_DISPLAY_TOC);
  EXPECT_EQ(requests[1].shownPath, file);
  EXPECT_EQ(tw::testing::RecordedArguments("xdg-open"), file + "\n");
  EXPECT_EQ(requests[2].file, "NotBesideTheProgram.chm");
  EXPECT_EQ(requests[2].shownPath, "");
}

}  // namespace
