// The calculator as a program: with nobody at a screen it says so and ends
// non-zero at once, before its splash screen would wait.
#include <gtest/gtest.h>

#include "platform/os/Process.h"
#include "platform/os/Sync.h"
#include "platform/testing/Sandbox.h"

namespace {

TEST(ReckonaProgram, WithoutAScreenItSaysSoAndEndsNonZero) {
  tw::os::ProcessOptions options;
  options.error = tw::os::ChildStream::Pipe;
  options.environment = std::vector<std::string>{"TW_DISPLAY=headless", "HOME=" + tw::testing::SandboxDir().string()};
  tw::os::StartedProcess started;
  ASSERT_TRUE(tw::os::StartProcess({tw::testing::BinPath("ReckonaII").string()}, options, &started));
  std::string error;
  char buffer[512];
  DWORD read = 0;
  while (ReadFile(started.error, buffer, sizeof buffer, &read, nullptr) && read > 0) error.append(buffer, read);
  WaitForSingleObject(started.process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.process, &code);
  CloseHandle(started.error);
  CloseHandle(started.process);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(error, "ReckonaII: there is no screen to show the calculator on.\n");
}

}  // namespace
