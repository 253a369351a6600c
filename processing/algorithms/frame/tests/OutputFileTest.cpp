/*
 * Checks that COutputFile puts new content under its target name only at Commit, whether the
 * output is a separate file or the very file being read. The first two tests leave an output half
 * written, then commit one, and read the disk back after each. Their file counts show whether a
 * temporary file was left behind, so they rely on a folder that holds nothing but the test's own
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"
#include "processing/algorithms/frame/OutputFile.h"

namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

int FilesIn(const fs::path& folder) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

}  // namespace

TEST(OutputFile, SeparateOutputAppearsOnlyWhenComplete) {
  WriteFile("in.hex", "input");
  WriteFile("out.cnv", "previous");
  {
    // A stopped run: the previous file of the name stays, no partial file appears.
    COutputFile out;
    ASSERT_TRUE(out.Open("out.cnv", "in.hex"));
    EXPECT_FALSE(out.IsInPlace());
    std::fputs("half", out.Get());
    // Without the flush the half text could still sit in the stream's buffer, and the check below
    // would pass even if it were headed for out.cnv itself.
    std::fflush(out.Get());
    EXPECT_EQ(ReadFile("out.cnv"), "previous");
  }
  EXPECT_EQ(ReadFile("out.cnv"), "previous");
  // The two are in.hex and out.cnv; a leftover partial file would make three.
  EXPECT_EQ(FilesIn("."), 2);

  COutputFile out;
  ASSERT_TRUE(out.Open("out.cnv", "in.hex"));
  std::fputs("converted", out.Get());
  EXPECT_TRUE(out.Commit());
  EXPECT_EQ(ReadFile("out.cnv"), "converted");
  EXPECT_EQ(ReadFile("in.hex"), "input");
  EXPECT_EQ(FilesIn("."), 2);

  // A dropped output leaves the file of its name as it was.
  ASSERT_TRUE(out.Open("out.cnv", "in.hex"));
  std::fputs("dropped", out.Get());
  out.Delete();
  EXPECT_EQ(ReadFile("out.cnv"), "converted");
  EXPECT_EQ(FilesIn("."), 2);
}

TEST(OutputFile, OutputOverItsInputReplacesItOnlyWhenComplete) {
  fs::create_directory("data");
  WriteFile("data/cast.cnv", "original");
  fs::create_symlink("data/cast.cnv", "link.cnv");
  {
    // Abandoned (a failed run): the input stays and no temporary file is left.
    COutputFile out;
    // The input is named through the link, so the two paths differ as text though they lead to one
    // file.
    ASSERT_TRUE(out.Open("data/cast.cnv", "link.cnv", "cnv"));
    EXPECT_TRUE(out.IsInPlace());
    EXPECT_EQ(fs::path(out.WritePath()).parent_path(), fs::path("data"));
    std::fputs("half", out.Get());
    std::fflush(out.Get());
    EXPECT_EQ(ReadFile("data/cast.cnv"), "original");
  }
  EXPECT_EQ(ReadFile("data/cast.cnv"), "original");
  EXPECT_EQ(FilesIn("data"), 1);

  COutputFile out;
  ASSERT_TRUE(out.Open("data/cast.cnv", "data/cast.cnv"));
  std::fputs("rewritten", out.Get());
  EXPECT_TRUE(out.Commit());
  EXPECT_EQ(ReadFile("data/cast.cnv"), "rewritten");
  EXPECT_EQ(FilesIn("data"), 1);
}

TEST(OutputFile, UnwritableOutputFails) {
  COutputFile out;
  EXPECT_FALSE(out.Open("missing/folder/out.cnv", "in.hex"));
  // A commit after a failed Open has to report failure too.
  EXPECT_FALSE(out.Commit());
}
