// The main of every test program: each test gets a fresh sandbox folder that
// is removed when it ends (set TW_KEEP_TEST_FOLDERS to keep them).
#include <gtest/gtest.h>

#include "platform/testing/Sandbox.h"

namespace {
class SandboxPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    tw::testing::EnterSandbox(std::string(info.test_suite_name()) + "." + info.name());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { tw::testing::LeaveSandbox(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new SandboxPerTest);
  return RUN_ALL_TESTS();
}
