#include <gtest/gtest.h>

#include <string>

#include "tools/utilities/testsupport/RunProgram.h"

using tw::testsupport::RunProgram;

// The helper must neither lose bytes nor block when a child answers more
// than a pipe holds while its input is still being written.
TEST(RunProgram, FeedsInputAndCollectsLargeOutputAndExitCode) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "line " + std::to_string(i) + "\n";
  auto run = RunProgram("/bin/cat", {}, input);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, input);

  auto failing = RunProgram("/bin/cat", {"no-such-file"});
  EXPECT_NE(failing.exitCode, 0);
  EXPECT_NE(failing.err.find("no-such-file"), std::string::npos);

  EXPECT_EQ(RunProgram("/no/such/program", {}).exitCode, -1);
}
