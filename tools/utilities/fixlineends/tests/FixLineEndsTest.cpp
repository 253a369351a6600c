/*
 * Checks the line-end repair in two ways: through the built program, whose dialogue, exit code and
 * files are compared byte for byte, and through direct calls of the repair function for short byte
 * patterns. The program tests write in.txt to the current folder first and then pass both file
 * names as console input. Expected texts are built from a shared header and dialogue, so a changed
 * prompt breaks several tests at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/fixlineends/FixLineEnds.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

// These lines already end in CR LF and are expected unchanged in the output, which shows that the
// repair starts after the header.
const std::string kHeader = "* Tarnwell data file\r\n* ship = Example\r\n*END*\r\n";
// Both prompts stand on one line because the typed file names are not echoed into the captured
// output.
const std::string kDialogue = "FixLineEnds V 1.0\ninput file = output file = ";

}  // namespace

TEST(FixLineEnds, RemovesTheCrOfEachCrLfPairAndRecordsTheBytes) {
  WriteFile("in.txt", kHeader + "\x41\r\n\x42");
  auto run = RunProgram(BinPath("FixLineEnds"), {}, "in.txt out.txt\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kDialogue + "number of CRLF = 1\nremoving CR preceeding LF\n");
  EXPECT_EQ(ReadFile("out.txt"), kHeader + "\x41\n\x42");
  EXPECT_EQ(ReadFile("diag1"), "410d0a42");
  EXPECT_EQ(ReadFile("diag2"), "410a42");
}

TEST(FixLineEnds, KeepsEveryByteThatIsNotTheCrOfAPair) {
  struct Case {
    std::string data, repaired, written;
  };
  // In the second case the first CR is held, then written when 42 follows it; the second CR is
  // dropped at the LF, which gives 41 0d 42 0a. In the case ending in a CR, the held byte is
  // written after the loop.
  const Case cases[] = {
      {"\x41\r\n\x42", "\x41\n\x42", "410a42"},
      {"\x41\r\x42\r\n", "\x41\r\x42\n", "410d420a"},
      // Of two CRs before an LF only the second precedes it.
      {"\r\r\n", "\r\n", "0d0a"},
      {"\r\r\x42", "\r\r\x42", "0d0d42"},
      {"\x41\r", "\x41\r", "410d"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    auto r = tw::fixlineends::RemoveCrBeforeLf(c.data);
    EXPECT_EQ(r.data, c.repaired);
    EXPECT_EQ(r.diag2, c.written);
  }
}

TEST(FixLineEnds, DiagnosticLinesBreakEveryThirtyBytesWrittenWithCrLf) {
  // The CR is held without being written, so the LF is output byte 30 and sets off the line break.
  // By then 31 bytes have been read, so the first line of diag1 is one byte longer than that of
  // diag2.
  std::string data = std::string(29, 'A') + "\r\n" + "B";
  WriteFile("in.txt", kHeader + data);
  auto run = RunProgram(BinPath("FixLineEnds"), {}, "in.txt out.txt\n");
  EXPECT_EQ(run.exitCode, 0);
  std::string a29;
  for (int i = 0; i < 29; ++i) a29 += "41";
  EXPECT_EQ(ReadFile("diag1"), a29 + "0d0a\r\n42");
  EXPECT_EQ(ReadFile("diag2"), a29 + "0a\r\n42");
  EXPECT_EQ(ReadFile("out.txt"), kHeader + std::string(29, 'A') + "\nB");
}

TEST(FixLineEnds, DataWithoutCrLfPairsAreCopiedUnchanged) {
  // A lone CR and a lone LF, kept apart by 03, must not count as a pair.
  const std::string data = "\x01\x02\r\x03\n\x04";
  WriteFile("in.txt", kHeader + data);
  auto run = RunProgram(BinPath("FixLineEnds"), {}, "in.txt out.txt\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kDialogue + "number of CRLF = 0\n");
  EXPECT_EQ(ReadFile("out.txt"), kHeader + data);
}

TEST(FixLineEnds, BadHeadersAndSameFilesEndWithExitCodeOne) {
  struct Case {
    std::string file, dialogue, message;
  };
  // The last two cases name the input file again, once in other letter case and once through a
  // relative path; both must be refused.
  const Case cases[] = {
      {"* Tarnwell\r\n* no end line\r\n", "in.txt out.txt\n",
       "error -> end of file before a header line beginning with *END*\n"},
      {"Tarnwell\r\n*END*\r\n", "in.txt out.txt\n",
       "error -> first line of data file must start with * Tarnwell\n"},
      {kHeader, "in.txt IN.TXT\n", "error -> input and output file names must be different\n"},
      {kHeader, "in.txt ./in.txt\n", "error -> input and output file names must be different\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    WriteFile("in.txt", c.file);
    WriteFile("out.txt", "an earlier output");
    auto run = RunProgram(BinPath("FixLineEnds"), {}, c.dialogue);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, kDialogue + c.message);
    EXPECT_EQ(ReadFile("in.txt"), c.file);
    // A refused file makes no output: the earlier one stays as it was.
    EXPECT_EQ(ReadFile("out.txt"), "an earlier output");
  }
  // A missing input is reported before the output name is asked for, so the second prompt is
  // absent.
  auto missing = RunProgram(BinPath("FixLineEnds"), {}, "nothing.txt out.txt\n");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "FixLineEnds V 1.0\ninput file = error -> can not open nothing.txt for read\n");
}

TEST(FixLineEnds, AFullDiskFailsAndWritesNoDiagnostics) {
  WriteFile("in.txt", kHeader + "\x41\r\n\x42");
  // The device can be opened but refuses the written bytes, so the failure comes after the repair
  // messages and before the diagnostic files are committed.
  auto run = RunProgram(BinPath("FixLineEnds"), {}, "in.txt /dev/full\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, kDialogue + "number of CRLF = 1\nremoving CR preceeding LF\nerror -> can not write /dev/full\n");
  EXPECT_FALSE(std::filesystem::exists("diag1"));
  EXPECT_FALSE(std::filesystem::exists("diag2"));
}
