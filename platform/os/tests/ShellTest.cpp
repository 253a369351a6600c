// Opening documents with their associated program: a text file goes to the
// user's text viewer (a recording program here), and a missing file, folder
// or verb gives the shell's codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

// Run only as a child of the test below, in an environment without a text
// viewer or a desktop opener.
TEST(ShellChild, OpensTheDocument) {
  const char* document = std::getenv("TW_SHELL_DOCUMENT");
  if (document == nullptr) GTEST_SKIP() << "only as a child";
  EXPECT_GT(Code(ShellExecute(nullptr, "open", document, nullptr, nullptr, 1)), 32);
}

TEST(Shell, WithoutATextViewerOrADesktopATextFileOpensInTheSuitesViewer) {
  // A copy of this program beside a recording viewer, as a program of the
  // suite sits beside it.
  namespace fs = std::filesystem;
  const fs::path bin = tw::testing::WriteRecordingProgram("TWLTempFileViewer").parent_path();
  const fs::path copy = bin / "ShellProbe";
  fs::copy_file(tw::os::ModuleFileName(), copy);
  const fs::path nothing = tw::testing::SandboxDir() / "path";
  fs::create_directories(nothing);
  fs::create_symlink("/bin/mv", nothing / "mv");  // all the recording program needs
  const auto report = tw::testing::WriteFile(tw::testing::SandboxDir() / "TWLbatteryend.txt", "days\r\n");
  tw::os::ProcessOptions options;
  options.environment = std::vector<std::string>{"TW_SHELL_DOCUMENT=" + report.string(), "PATH=" + nothing.string()};
  tw::os::StartedProcess child;
  ASSERT_TRUE(tw::os::StartProcess({copy.string(), "--gtest_filter=ShellChild.OpensTheDocument"}, options, &child));
  WaitForSingleObject(child.process, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(child.process, &code);
  CloseHandle(child.process);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(tw::testing::RecordedArguments("TWLTempFileViewer"), "/Path=" + report.string() + "\n");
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
