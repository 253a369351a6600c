// The viewer as a program: started with nobody to read the report (no
// screen, no test driving it), it says so, does what closing would do with
// the report, and ends non-zero instead of waiting.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/Process.h"
#include "platform/os/Sync.h"
#include "platform/testing/Sandbox.h"

namespace {

namespace fs = std::filesystem;

// Runs the viewer; its exit code, its standard error in `error`.
DWORD RunViewer(const std::vector<std::string>& arguments, std::string* error) {
  std::vector<std::string> argv{tw::testing::BinPath("TWLTempFileViewer").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  tw::os::ProcessOptions options;
  options.error = tw::os::ChildStream::Pipe;
  options.environment = std::vector<std::string>{"TW_DISPLAY=headless", "HOME=" + tw::testing::SandboxDir().string()};
  tw::os::StartedProcess started;
  if (!tw::os::StartProcess(argv, options, &started)) return 255;
  char buffer[512];
  DWORD read = 0;
  while (ReadFile(started.error, buffer, sizeof buffer, &read, nullptr) && read > 0) error->append(buffer, read);
  WaitForSingleObject(started.process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.process, &code);
  CloseHandle(started.error);
  CloseHandle(started.process);
  return code;
}

TEST(ViewerProgram, WithNobodyToReadItTheReportToDeleteGoesAndTheViewerEndsNonZero) {
  const fs::path report = tw::testing::WriteFile(tw::testing::SandboxDir() / "RKC00A1.tmp", "depth = 1\r\n");
  std::string error;
  EXPECT_EQ(RunViewer({"/Path=" + report.string(), "/Delete=1", "/WindowTitle=Reckona II Results"}, &error), 1u);
  EXPECT_NE(error.find("there is no screen to show the report on"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(report));

  const fs::path kept = tw::testing::WriteFile(tw::testing::SandboxDir() / "kept.txt", "x\r\n");
  error.clear();
  EXPECT_EQ(RunViewer({"/Path=" + kept.string()}, &error), 1u);
  EXPECT_TRUE(fs::exists(kept)) << "without /Delete the file stays";
}

}  // namespace
