// The main of every test program: each test gets a fresh sandbox folder that
// is removed when it ends (set TW_KEEP_TEST_FOLDERS to keep them).
//
// TW_TEST_SHARD=<i>/<n> runs every n-th test from the i-th (from 0) of the
// program, still in one process: a long program's whole run is cut into
// shards that run side by side. The variable is taken out of the
// environment before any test runs, so that a test which starts this
// program again for one of its tests runs that test, whatever its shard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testing/Sandbox.h"

namespace {
class SandboxPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    tw::testing::EnterSandbox(std::string(info.test_suite_name()) + "." + info.name());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { tw::testing::LeaveSandbox(); }
};

// The filter of the shard's tests, in the order they were registered; false
// with a line on standard error when the variable is not of the form i/n.
bool ShardFilter(const char* shard, std::string* filter) {
  unsigned index = 0, count = 0;
  char end = 0;
  if (std::sscanf(shard, "%u/%u%c", &index, &count, &end) != 2 || count == 0 || index >= count) {
    std::fprintf(stderr, "TW_TEST_SHARD is \"%s\": it must be <index>/<count>, the index from 0\n", shard);
    return false;
  }
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  unsigned position = 0;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t, ++position) {
      if (position % count != index) continue;
      const ::testing::TestInfo& info = *suite.GetTestInfo(t);
      if (!filter->empty()) *filter += ':';
      *filter += std::string(info.test_suite_name()) + '.' + info.name();
    }
  }
  // A shard with no test of its own runs none (a filter that matches nothing).
  if (filter->empty()) *filter = "-*";
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const char* shard = std::getenv("TW_TEST_SHARD")) {
    std::string filter;
    if (!ShardFilter(shard, &filter)) return 2;
    GTEST_FLAG_SET(filter, filter);
    unsetenv("TW_TEST_SHARD");
  }
  ::testing::UnitTest::GetInstance()->listeners().Append(new SandboxPerTest);
  return RUN_ALL_TESTS();
}
