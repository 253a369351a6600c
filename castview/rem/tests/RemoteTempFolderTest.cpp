// CastviewRem's start-up clean-up of temporary files: its own folder only,
// never Castview's live files, and nothing while another CastviewRem runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "castview/rem/RemoteTempFolder.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/testing/Sandbox.h"

namespace CVRem {
namespace {

TEST(RemoteTempFolder, CleansItsOwnFolderOnlyAndOnlyWhenAlone) {
  const auto temp = tw::testing::SandboxDir() / "tmp";
  std::filesystem::create_directories(temp / "Tarnwell" / "Castview");
  ASSERT_EQ(setenv("TMP", temp.c_str(), 1), 0);
  ASSERT_EQ(setenv("TMPDIR", temp.c_str(), 1), 0);
  // Castview's live output settings, and CastviewRem's leftovers.
  const auto castviewFile = tw::testing::WriteFile(temp / "Tarnwell" / "Castview" / "SFO1234.tmp", "live");
  CRemoteTempFolder first;
  ASSERT_TRUE(first.Prepare());
  EXPECT_EQ(first.GetFolder(), (temp / "Tarnwell" / "CastviewRem").string() + "/");
  const auto leftover = tw::testing::WriteFile(first.GetFolder() + "PSA0001.tmp", "old");
  const auto other = tw::testing::WriteFile(first.GetFolder() + "notes.txt", "kept");
  {
    // While a second CastviewRem runs (it holds the lock of its own process
    // number), the files may be its live ones.
    const std::string lock = first.GetFolder() + "CastviewRem-1.lock";
    HANDLE other = CreateFile(lock.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(tw::os::LockRange(other, 0, 1, true, 0));
    EXPECT_EQ(first.CleanUp(), 1);
    EXPECT_TRUE(std::filesystem::exists(leftover));
    CloseHandle(other);
  }
  EXPECT_EQ(first.CleanUp(), 0);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_TRUE(std::filesystem::exists(castviewFile));
}

}  // namespace
}  // namespace CVRem
