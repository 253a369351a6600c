#pragma once
// A test of a file that cannot grow, as on a full disk, which even root
// meets: the test runs again by itself in a child process of its test
// program, which limits the size of every file it writes from a point the
// test chooses (after its set-up). A write past the limit fails with "File
// too large" (SIGXFSZ is ignored there) where a full disk fails with "No
// space left on device": the road a program takes is the same, and no disk
// of the machine is filled.
//
//   TEST_F(Upload, AFullDisk...) {
//     if (tw::testsupport::RanInWriteLimitedChild()) return;
//     ... set-up, free of the limit ...
//     tw::testsupport::CWriteLimit limit(10240);
//     ... the upload ...
//     limit.Lift();
//     ... what the test checks and writes itself ...
//   }
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/utilities/testsupport/RunProgram.h"

namespace tw::testsupport {

// Set in the child's environment.
inline constexpr char kWriteLimitVariable[] = "TW_TEST_WRITE_LIMITED_CHILD";

// In the test's own process: runs the test in the child, expects it to pass
// and returns true (the test then returns). In the child: false, and the
// test goes on.
inline bool RanInWriteLimitedChild() {
  if (std::getenv(kWriteLimitVariable)) return false;
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();
  const ProgramRun run =
      RunProgram("/usr/bin/env", {std::string(kWriteLimitVariable) + "=1",
                                  std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + name});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
  return true;
}

// In the child: no file of the process grows past `bytes` while it lives,
// or until Lift (for what the test itself writes afterwards).
class CWriteLimit {
 public:
  explicit CWriteLimit(rlim_t bytes) {
    if (!std::getenv(kWriteLimitVariable)) {
      ADD_FAILURE() << "a write limit only in RanInWriteLimitedChild's child";
      return;
    }
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit soft{};
    getrlimit(RLIMIT_FSIZE, &soft);
    soft.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &soft), 0);
  }
  ~CWriteLimit() { Lift(); }
  CWriteLimit(const CWriteLimit&) = delete;
  CWriteLimit& operator=(const CWriteLimit&) = delete;
  void Lift() {
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    unlimited.rlim_cur = unlimited.rlim_max;
    setrlimit(RLIMIT_FSIZE, &unlimited);
  }
};

}  // namespace tw::testsupport
