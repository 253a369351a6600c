// The previous-instance count, with a second copy of a program running.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"
#include "platform/utility/CountInstances.h"

namespace {

// Reads a child's standard output to its end.
std::string ReadAll(HANDLE pipe) {
  std::string text;
  char buffer[256];
  DWORD n = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  return text;
}

}  // namespace

// Run only as a child of the test below: one role each.
TEST(CountInstancesChild, Role) {
  const char* role = std::getenv("TW_COUNT_INSTANCES_ROLE");
  if (role == nullptr) GTEST_SKIP() << "only as a child";
  if (std::string(role) == "wait") {
    char c;
    while (std::fread(&c, 1, 1, stdin) == 1) {
    }
    return;
  }
  TWUtility::CCountInstances counter("Castview_1BA67F61CAC140208A8B9B46674CDBE1");
  std::cout << "previous=" << counter.GetPreviousInstanceCount() << "\n";
}

TEST(CountInstances, ASecondCopyCountsTheFirst) {
  // A copy of this program under a name no other test runs.
  const std::filesystem::path copy = tw::testing::SandboxDir() / "CountInstancesProbe";
  std::filesystem::copy_file(tw::os::ModuleFileName(), copy);
  auto start = [&](const char* role, tw::os::StartedProcess* p) {
    tw::os::ProcessOptions options;
    options.input = options.output = tw::os::ChildStream::Pipe;
    options.environment = std::vector<std::string>{std::string("TW_COUNT_INSTANCES_ROLE=") + role};
    return tw::os::StartProcess({copy.string(), "--gtest_filter=CountInstancesChild.Role"}, options, p);
  };
  tw::os::StartedProcess alone, first, second;
  ASSERT_TRUE(start("count", &alone));
  CloseHandle(alone.input);
  EXPECT_NE(ReadAll(alone.output).find("previous=0"), std::string::npos);
  ASSERT_TRUE(start("wait", &first));
  ASSERT_TRUE(start("count", &second));
  CloseHandle(second.input);
  const std::string answer = ReadAll(second.output);
  CloseHandle(first.input);  // the waiting copy ends
  WaitForSingleObject(first.process, INFINITE);
  for (auto* p : {&alone, &first, &second}) {
    WaitForSingleObject(p->process, INFINITE);
    CloseHandle(p->process);
    CloseHandle(p->output);
  }
  EXPECT_NE(answer.find("previous=1"), std::string::npos) << answer;
}
