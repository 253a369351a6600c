// The screen pass's driver itself (tests/screen/drive.py), where it needs no
// X server: a scenario name it does not have is refused, and a wait for a
// window of a program that has ended fails at once, saying how it ended and
// what it wrote on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testsupport::RunProgram;

const std::string kDriver = (fs::path(TW_TEST_SOURCE_DIR) / "screen" / "drive.py").string();

TEST(ScreenPass, AnUnknownScenarioIsRefusedWithTheNamesItHas) {
  const auto run = RunProgram("/usr/bin/python3", {kDriver, TW_BIN_DIR, "work", "castview", "no-such-scenario"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no scenario no-such-scenario; the scenarios are: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("data-conversion"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists("work")) << "nothing was run";
}

TEST(ScreenPass, AWaitForAProgramThatEndedFailsAtOnceWithHowItEndedAndItsStandardError) {
  // The program: a shell that writes a line on standard error and ends well.
  const std::string script = R"(
import sys, time
sys.path.insert(0, sys.argv[1])
import drive
drive.BIN, drive.WORK = "/bin", "work"
p = drive.Program("sh", "ended")
p.start("-c", "echo the reason >&2; exit 0")
started = time.monotonic()
try:
    p.wait(lambda: None, "window 'Data Conversion'", timeout=60)
    print("waited without failing")
except drive.Failure as failure:
    print(f"{time.monotonic() - started:.1f}")
    print(failure)
finally:
    p.stop()
)";
  const auto run = RunProgram("/usr/bin/python3", {"-c", script, (fs::path(TW_TEST_SOURCE_DIR) / "screen").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::size_t line = run.out.find('\n');
  ASSERT_NE(line, std::string::npos) << run.out;
  EXPECT_LT(std::stod(run.out.substr(0, line)), 30.0) << "not the wait's 60 s";
  EXPECT_EQ(run.out.substr(line + 1), "sh: no window 'Data Conversion'; on the screen: []; sh ended with exit code 0; "
                                      "its standard error:\nthe reason\n");
}

}  // namespace
