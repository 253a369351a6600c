// Mistakes on a command line or a batch line that would otherwise pass
// silently: each is refused or told on standard error, with an exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "processing/launchers/driver/Switches.h"
#include "processing/launchers/driver/tests/module/RecordingModule.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

class CommandLineMistakes : public ::testing::Test {
 protected:
  void SetUp() override {
    recordingmodule::InstallRecordingModule("RecordingSlabmean.so", 3);
    WriteFile("cast1.cnv", "1");
  }
};

TEST(SwitchMistake, NamesTheWordOrTheSwitchWithoutItsTextAndLeavesSoundWordsAlone) {
  WriteFile("top", "");
  const std::string existing = (SandboxDir() / "top").string();
  struct Case {
    std::string text;
    std::string mistake;  // empty: none
  } cases[] = {
      {"/Pa.psa /Icast*.cnv /Oout /M", ""},
      {"/Pa.psa /Qout /S", "/Qout is no switch of this program."},
      {"/Pa.psa /Ob", "/Ob is no switch"},  // wrong letter set below
      {"/Pa.psa /O out/binned", "The switch /O has no text"},
      {"/P\"\" /Icast.cnv", "The switch /P has no text"},
      {"/P\"my setups/a.psa\" /Wait /m", ""},
      // A mistyped letter before an absolute path, and paths without a switch:
      // nothing here takes a path of its own.
      {"/Pa.psa /Q/data/out", "/Q/data/out is no switch of this program."},
      {"/Pa.psa /home/me/cast1.cnv", "/home/me/cast1.cnv is no switch of this program."},
      {"/Pa.psa " + existing, existing + " is a path, but this command line takes paths only after a switch's letter."},
      {"/Pa.psa /O" + existing + " /I\"" + existing + "\"", ""},  // paths after their letters
      {"/Pa.psa /Ccon.xmlcon", ""},        // /C is ignored where it is not taken
      {"/Pa.psa -q", ""},                  // only words that begin with '/' are looked at
      {"/Pa.psa /", "/ is a path, but"},  // the root folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* letters = std::string(c.text).find("/Ob") != std::string::npos ? "PIAFX" : "PIOAFXWMD";
    const std::string found = Stepdeck::FindSwitchMistake(c.text, letters);
    if (c.mistake.empty()) {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_EQ(found.rfind(c.mistake, 0), 0u) << found;
      EXPECT_NE(found.find("The switches are:\n  /P<file>"), std::string::npos) << found;
    }
  }
  // The list is the program's own.
  const std::string listed = Stepdeck::FindSwitchMistake("/Q", "PIOAFXSM");
  EXPECT_NE(listed.find("  /S          start processing at once\n"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("/W "), std::string::npos) << listed;
}

TEST_F(CommandLineMistakes, AreRefusedByTheBatchRunnerAndTheWrapperWithANonZeroEnd) {
  const std::string existing = (SandboxDir() / "cast1.cnv").string();
  const std::string outside = (SandboxDir() / "nowhere" / "out").string();
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string batchLine;  // for StepdeckBatch
    std::string message;
  } cases[] = {
      {"StepdeckBatch", {"b.txt"}, "Slabmean /Icast1.cnv /Qout\n",
       "Batch Run Error, line 1: /Qout is no switch of this program."},
      {"StepdeckBatch", {"b.txt"}, "Slabmean /Icast1.cnv /O out/binned\n",
       "Batch Run Error, line 1: The switch /O has no text"},
      {"SlabmeanCmd", {"/Icast1.cnv", "/Qout", "/S"}, "", "Bin Average: /Qout is no switch of this program."},
      {"SlabmeanCmd", {"/Icast1.cnv", "/O", "out", "/S"}, "", "Bin Average: The switch /O has no text"},
      // A path that exists, and a mistyped letter before an absolute path:
      // refused the same.
      {"StepdeckBatch", {"b.txt"}, "Slabmean /Icast1.cnv " + existing + "\n",
       "Batch Run Error, line 1: " + existing + " is a path, but this command line takes paths only after"},
      {"StepdeckBatch", {"b.txt"}, "Slabmean /Icast1.cnv /Q" + outside + "\n",
       "Batch Run Error, line 1: /Q" + outside + " is no switch of this program."},
      {"SlabmeanCmd", {"/Icast1.cnv", "/Q" + outside, "/S"}, "", "Bin Average: /Q" + outside + " is no switch"},
      {"SlabmeanCmd", {"/Icast1.cnv", existing, "/S"}, "", "Bin Average: " + existing + " is a path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.batchLine);
    std::filesystem::remove("calls.txt");
    if (!c.batchLine.empty()) WriteFile("b.txt", c.batchLine);
    const auto run = RunProgram(BinPath(c.program), c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("/O<folder>  output folder"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile("calls.txt").find("Run"), std::string::npos) << "the module must not run";
  }
  EXPECT_FALSE(std::filesystem::exists(SandboxDir() / "nowhere"));
  // The same line with its path after /O runs.
  WriteFile("b.txt", "Slabmean /Icast1.cnv /O" + SandboxDir().string() + "\n");
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"b.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadFile("calls.txt").find("Run 1 0 1"), std::string::npos);
}

TEST_F(CommandLineMistakes, AnEmptyBatchFileSaysSoAndCompletes) {
  WriteFile("empty.txt", "@ nothing here yet\r\n\r\n");
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"empty.txt"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "empty.txt holds no module line and no command: nothing was run.\n");
}

TEST_F(CommandLineMistakes, AModuleThatCannotBeCreatedIsNamedWithWhatToDo) {
  const std::string registerHint = "Class not registered\n\nThe Loop Edit module is not registered. Register it with:\n"
                                   "  twregsvr " + BinPath("Heavecut.so").string();
  WriteFile("b.txt", "Heavecut /Icast1.cnv\n");
  auto run = RunProgram(BinPath("StepdeckBatch"), {"b.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(registerHint), std::string::npos) << run.err;
  run = RunProgram(BinPath("HeavecutCmd"), {"/Icast1.cnv", "/S"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(registerHint), std::string::npos) << run.err;
  // Filter is listed by every launcher but is no module of this build.
  WriteFile("b.txt", "Filter /Icast1.cnv\n");
  run = RunProgram(BinPath("StepdeckBatch"), {"b.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Class not registered\n\nThe Filter module (Filter) is not part of this build."),
            std::string::npos)
      << run.err;
}

}  // namespace
