// Hex81 as a process: its arguments, outputs and exit codes, on an upload of
// a simulated TWL 81 made over a pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testsupport::RunProgram;

class Hex81 : public convert81test::Convert81Fixture {};

TEST_F(Hex81, ConvertsWithAndWithoutPromptAndTellsItsOutcome) {
  const std::string upload = Upload("TWL81SMP-IDO-RS232", 50, "up.xml");
  ASSERT_FALSE(upload.empty());
  auto run = RunProgram(BinPath("Hex81"), {"up.xml", "nopromptX"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "success!!!\n");
  EXPECT_TRUE(fs::exists("up.hex"));
  EXPECT_TRUE(fs::exists("up.xmlcon"));
  // With one argument it asks before overwriting; nobody at the screen takes the default, Yes.
  run = RunProgram(BinPath("Hex81"), {"up.xml"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "success!!!\n");
  EXPECT_NE(run.err.find("OK to overwrite files"), std::string::npos) << run.err;
  // A file that is no upload fails, the reason on standard error.
  tw::testing::WriteFile("junk.xml", "<TWLDataUploadFile></TWLDataUploadFile>");
  run = RunProgram(BinPath("Hex81"), {"junk.xml", "NOPROMPT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "failed....\n");
  EXPECT_NE(run.err.find("Failed to parse <HardwareData/>"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists("junk.hex"));
}

TEST_F(Hex81, WrongArgumentsPrintTheUsageAndConvertNothing) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    bool onStandardOutput;
  } cases[] = {{{}, 2, false},          {{"a.xml", "yes"}, 2, false}, {{"a.xml", "NOPROMPT", "x"}, 2, false},
               {{"/H"}, 0, true},      {{"-?"}, 0, true},            {{"/h", "a.xml"}, 0, true},
               {{"--help"}, 0, true}};
  tw::testing::WriteFile("a.xml", "<TWLDataUploadFile/>");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto run = RunProgram(BinPath("Hex81"), c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(c.onStandardOutput ? run.out : run.err, "usage: Hex81 datafilename.xml\n");
    EXPECT_FALSE(fs::exists("a.hex"));
  }
}

}  // namespace
