#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

tw::testsupport::ProgramRun ZeroPurge(const std::vector<std::string>& args) {
  return RunProgram(BinPath("ZeroPurge"), args);
}

using namespace std::string_literals;

}  // namespace

TEST(ZeroPurge, CleansInPlaceUnderAnySpellingOfTheFile) {
  struct Case {
    std::vector<std::string> args;
    std::string before, after;
  };
  std::string full = (fs::current_path() / "a.dat").string();
  const Case cases[] = {
      {{"a.dat"}, "\x41\0\x42\0\0\r\n"s, "\x41\x42\r\n"},
      {{"a.dat", "A.DAT"}, "\0x\0"s, "x"},
      {{"a.dat", "./a.dat"}, "\0\0y"s, "y"},
      {{"a.dat", full}, "z\0"s, "z"},
      {{"a.dat"}, "no zeros\r\n", "no zeros\r\n"},
      {{"a.dat"}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    WriteFile("a.dat", c.before);
    auto run = ZeroPurge(c.args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile("a.dat"), c.after);
    EXPECT_FALSE(fs::exists("A.DAT"));
  }
  // No temporary file is left behind.
  EXPECT_TRUE(fs::is_empty(std::getenv("TMP")));
}

TEST(ZeroPurge, WritesTheCleanedCopyToASecondFile) {
  WriteFile("a.dat", "1\0002\0003"s);
  WriteFile("b.dat", "an older and longer b.dat");
  auto run = ZeroPurge({"a.dat", "b.dat"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFile("a.dat"), "1\0002\0003"s);
  EXPECT_EQ(ReadFile("b.dat"), "123");
}

TEST(ZeroPurge, FailuresAreReportedWithNonZeroExitCodes) {
  auto missing = ZeroPurge({"missing.dat", "out.dat"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "Unable to open file 'missing.dat' for reading. Error code = 2.\r\n");
  EXPECT_FALSE(fs::exists("out.dat"));

  WriteFile("a.dat", "a\0"s);
  auto noFolder = ZeroPurge({"a.dat", "no/folder/out.dat"});
  EXPECT_EQ(noFolder.exitCode, 1);
  EXPECT_EQ(noFolder.out,
            "Unable to open file 'no/folder/out.dat' for writing. Error code = 3.\r\n");
  EXPECT_EQ(ReadFile("a.dat"), "a\0"s);
}

TEST(ZeroPurge, KeepsAndNamesTheCleanCopyWhenTheInputCannotBeReplaced) {
  // The kernel's files can be read but not replaced; this one holds NULs.
  auto run = ZeroPurge({"/proc/self/cmdline"});
  EXPECT_EQ(run.exitCode, 1);
  const std::string kept = "The cleaned copy is kept in '";
  auto at = run.out.find(kept);
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_EQ(run.out.rfind("Failed to copy the temporary file.  Error code = ", 0), 0u);
  std::string temp = run.out.substr(at + kept.size());
  temp = temp.substr(0, temp.find('\''));
  EXPECT_EQ(fs::path(temp).parent_path(), fs::path(std::getenv("TMP")));
  EXPECT_EQ(ReadFile(temp), BinPath("ZeroPurge").string() + "/proc/self/cmdline");
}

TEST(ZeroPurge, PrintsItsUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {{{}, 1}, {{"a", "b", "c"}, 1}, {{"-H"}, 0}, {{"/?"}, 0}, {{"?", "x"}, 0}};
  for (const auto& c : cases) {
    auto run = ZeroPurge(c.args);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_EQ(run.out, "usage: ZeroPurge filein [fileout]\n");
  }
}

TEST(ZeroPurge, AFullDiskFailsAndLeavesThePreviousCopy) {
  WriteFile("a.dat", "a\0b"s);
  auto full = ZeroPurge({"a.dat", "/dev/full"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.out, "Unable to write file '/dev/full'. Error code = 112.\r\n");
  EXPECT_EQ(ReadFile("a.dat"), "a\0b"s);
}
