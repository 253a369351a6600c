// Opening documents with their associated program: a text file goes to the
// user's text viewer (a recording program here), and a missing file, folder
// or verb gives the shell's codes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/Shell.h"
#include "platform/testing/Sandbox.h"

namespace {

intptr_t Code(HINSTANCE result) { return reinterpret_cast<intptr_t>(result); }

TEST(Shell, OpenStartsTheTextViewerOnATextFileAndReportsWhatCannotBeOpened) {
  const auto viewer = tw::testing::WriteRecordingProgram("viewer");
  setenv("VISUAL", (viewer.string() + " --read-only").c_str(), 1);
  const auto report = tw::testing::WriteFile(tw::testing::SandboxDir() / "report.TXT", "days\r\n");
  EXPECT_GT(Code(ShellExecute(nullptr, "open", report.c_str(), nullptr, nullptr, 1)), 32);
  EXPECT_EQ(tw::testing::RecordedArguments("viewer"), "--read-only\n" + report.string() + "\n");

  const std::string missing = (tw::testing::SandboxDir() / "none.txt").string();
  const std::string noFolder = (tw::testing::SandboxDir() / "no" / "none.txt").string();
  EXPECT_EQ(Code(ShellExecute(nullptr, "open", missing.c_str(), nullptr, nullptr, 1)), SE_ERR_FNF);
  EXPECT_EQ(Code(ShellExecute(nullptr, "open", noFolder.c_str(), nullptr, nullptr, 1)), SE_ERR_PNF);
  EXPECT_EQ(Code(ShellExecute(nullptr, "print", report.c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  setenv("VISUAL", (tw::testing::SandboxDir() / "no-such-viewer").c_str(), 1);
  EXPECT_EQ(Code(ShellExecute(nullptr, nullptr, report.c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  unsetenv("VISUAL");
}

TEST(Shell, AScreenSessionNeedsADisplayThatQtDoesNotBypass) {
  struct Case {
    const char *forced, *platform, *display;
    bool screen;
  } cases[] = {{"", "", ":0", true},        {"", "offscreen", ":0", false}, {"", "", "", false},
               {"screen", "offscreen", "", true}, {"headless", "", ":0", false}};
  for (const Case& c : cases) {
    setenv("TW_DISPLAY", c.forced, 1);
    setenv("QT_QPA_PLATFORM", c.platform, 1);
    setenv("DISPLAY", c.display, 1);
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(tw::os::HasScreenSession(), c.screen) << c.forced << "|" << c.platform << "|" << c.display;
  }
  unsetenv("TW_DISPLAY");
  unsetenv("DISPLAY");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace
