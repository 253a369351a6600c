// The archive file: created anew, reopened to append, short writes told.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "platform/testing/Sandbox.h"
#include "platform/utility/CastviewArchive.h"

using TWUtility::CCastviewArchive;

namespace {

std::string PathIn(const char* name) { return (tw::testing::SandboxDir() / name).string(); }

// True only when Write reports success and took the whole text; the count goes to the caller in
// either case, so a failed write can be examined too.
bool WriteText(CCastviewArchive& archive, const std::string& text, DWORD* written = nullptr) {
  DWORD n = 0;
  const int ok = archive.Write(text.data(), static_cast<DWORD>(text.size()), &n);
  if (written) *written = n;
  return ok != 0 && n == text.size();
}

}  // namespace

// Follows one archive through create, write, close and reopen. The path set at the start serves
// ReOpen as well, and the old contents must be gone after CreateInitial but the header kept after
// ReOpen.
TEST(CastviewArchive, CreateEmptiesReopenAppendsAndEachWriteIsInTheFileAtOnce) {
  const std::string path = PathIn("cast.hex");
  tw::testing::WriteFile(path, "old contents\r\n");
  CCastviewArchive archive;
  ASSERT_NE(archive.SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)), 0);
  // Starts at 1 so that the 0 expected below must have been written by CreateInitial.
  DWORD error = 1;
  ASSERT_NE(archive.CreateInitial(&error), 0);
  EXPECT_EQ(error, 0u);
  ASSERT_TRUE(WriteText(archive, "* header\r\n"));
  EXPECT_EQ(tw::testing::ReadFile(path), "* header\r\n") << "nothing waits in a buffer";
  EXPECT_EQ(archive.SetFullPath("other", 6), 0) << "not while open";
  EXPECT_NE(archive.Close(), 0);
  EXPECT_EQ(archive.Close(), 0);
  ASSERT_NE(archive.ReOpen(&error), 0);
  ASSERT_TRUE(WriteText(archive, "0A0B0C\r\n"));
  archive.Close();
  EXPECT_EQ(tw::testing::ReadFile(path), "* header\r\n0A0B0C\r\n");
  EXPECT_EQ(archive.Write("x", 1, nullptr), 0) << "closed";

  CCastviewArchive fresh;  // reopening a missing file makes it
  const std::string other = PathIn("new.bl");
  fresh.SetFullPath(other.c_str(), static_cast<int>(other.size() + 1));
  ASSERT_NE(fresh.ReOpen(&error), 0);
  EXPECT_TRUE(WriteText(fresh, "line\r\n"));
}

TEST(CastviewArchive, APathIsCutToItsGivenLengthAndAMissingFolderIsReported) {
  CCastviewArchive archive;
  EXPECT_EQ(archive.SetFullPath(nullptr, 10), 0);
  EXPECT_EQ(archive.SetFullPath("", 1), 0);
  const std::string path = PathIn("cut.hexTAIL");
  // The length counts the terminator, as in the calls above: taking 4 off drops "TAIL" and leaves
  // a path ending in "cut.hex".
  ASSERT_NE(archive.SetFullPath(path.c_str(), static_cast<int>(path.size() - 4 + 1)), 0);
  EXPECT_EQ(std::string(archive.GetFullPath()), PathIn("cut.hex"));
  CCastviewArchive missing;
  const std::string bad = PathIn("no/such/folder/cast.hex");
  missing.SetFullPath(bad.c_str(), static_cast<int>(bad.size() + 1));
  DWORD error = 0;
  EXPECT_EQ(missing.CreateInitial(&error), 0);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The first record fills 60 bytes and the limit is 100, so only 40 of the next 150 bytes fit. The
// archive must then report 0 written and the file must be back at 60 bytes, with no B left in it.
TEST(CastviewArchive, AWriteCutShortIsTakenBackSoTheFileEndsWithItsLastWholeRecord) {
  const std::string path = PathIn("full.hex");
  CCastviewArchive archive;
  archive.SetFullPath(path.c_str(), static_cast<int>(path.size() + 1));
  DWORD error = 0;
  ASSERT_NE(archive.CreateInitial(&error), 0);
  DWORD written = 0;
  ASSERT_TRUE(WriteText(archive, std::string(60, 'A'), &written));
  // A file size limit makes the system take only part of the next record.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
  // write fail with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Copying the saved limits keeps the hard limit as it was. Only the soft one is lowered, so it
  // can be raised again afterwards.
  struct rlimit limit = saved;
  limit.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool whole = WriteText(archive, std::string(150, 'B'), &written);
  // Limit and signal handler apply to the whole process, so both are put back before the checks,
  // whose output may itself go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(whole);
  EXPECT_EQ(written, 0u);
  archive.Close();
  EXPECT_EQ(tw::testing::ReadFile(path), std::string(60, 'A'));
}
