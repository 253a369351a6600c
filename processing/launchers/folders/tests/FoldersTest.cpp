/*
 * Runs the folder functions against real files in a sandbox directory and checks results, disk
 * contents and message texts. Several tests read LOCALAPPDATA and USERPROFILE without setting
 * them, so both must be set before a test starts. Where boxes matter, a MessageBoxAnswerer
 * collects the texts in a vector and answers OK, so a test can check what the user would have been
 * told.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "processing/launchers/folders/Folders.h"

namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

namespace {
std::string Dir(const fs::path& p) { return p.string(); }
// The same chain that GetIniFilesFolder uses; the count passed along decides how much of it is
// built.
const char* const kIniNames[] = {"LOCALAPPDATA", "Tarnwell", "IniFiles"};
}  // namespace

TEST(Folders, PathTestsGiveTheModeBits) {
  WriteFile(SandboxDir() / "f.ini", "x");
  EXPECT_EQ(IsDirectory(Dir(SandboxDir()).c_str()), 0x4000);
  EXPECT_EQ(IsFile(Dir(SandboxDir() / "f.ini").c_str()), 0x8000);
  EXPECT_EQ(IsDirectory(Dir(SandboxDir() / "f.ini").c_str()), 0);
  EXPECT_EQ(IsFile(Dir(SandboxDir()).c_str()), 0);
  EXPECT_EQ(IsFile(Dir(SandboxDir() / "missing").c_str()), 0);
}

TEST(Folders, IsDirectoryExIgnoresTrailingSeparatorsAndKeepsTheRoot) {
  const std::string d = Dir(SandboxDir());
  EXPECT_EQ(TWUtility::IsDirectoryEx(d + "//"), 1);
  // On a POSIX system a backslash is an ordinary character in a name, so this passes only because
  // the function strips it as a separator.
  EXPECT_EQ(TWUtility::IsDirectoryEx(d + "\\\\"), 1);
  // Compared with 0 and not 1, because the root succeeds in the second test, which returns the
  // directory bit.
  EXPECT_NE(TWUtility::IsDirectoryEx("/"), 0);  // the bare root fails, "/" does
  EXPECT_EQ(TWUtility::IsDirectoryEx(d + "/missing/"), 0);
}

TEST(Folders, GetOrCreateFolderBuildsTheChainAndEndsWithASeparator) {
  std::string out;
  ASSERT_EQ(TWUtility::GetOrCreateFolder(out, kIniNames, 1), 1);
  EXPECT_EQ(out, std::string(getenv("LOCALAPPDATA")) + "/");
  EXPECT_TRUE(fs::is_empty(getenv("LOCALAPPDATA")));  // count 1 creates nothing

  // With the first level present and the second missing, one call has to both accept a folder and
  // create one.
  fs::create_directories(fs::path(getenv("LOCALAPPDATA")) / "Tarnwell");  // one exists already
  ASSERT_EQ(TWUtility::GetOrCreateFolder(out, kIniNames, 3), 1);
  EXPECT_EQ(out, std::string(getenv("LOCALAPPDATA")) + "/Tarnwell/IniFiles/");
  EXPECT_TRUE(fs::is_directory(out));
  ASSERT_EQ(TWUtility::GetOrCreateFolder(out, kIniNames, 3), 1);  // again: all there
}

TEST(Folders, GetOrCreateFolderTellsTheUserWhatIsWrong) {
  std::vector<std::string> shown;
  // The lambda holds `shown` by reference, so the vector is declared first and outlives the
  // answerer.
  tw::os::MessageBoxAnswerer answer([&](const std::string&, const std::string& text, UINT) {
    shown.push_back(text);
    return IDOK;
  });
  // The variable is set but names no folder, which leads to the same message as a missing
  // variable.
  setenv("LOCALAPPDATA", (SandboxDir() / "not-there").c_str(), 1);
  std::string out;
  EXPECT_EQ(TWUtility::GetOrCreateFolder(out, kIniNames, 3), 0);

  setenv("LOCALAPPDATA", Dir(SandboxDir()).c_str(), 1);
  WriteFile(SandboxDir() / "Tarnwell", "a file stands where the folder should be");
  EXPECT_EQ(TWUtility::GetOrCreateFolder(out, kIniNames, 3), 0);
  // Making "Tarnwell" reports "already exists", so the chain goes on and fails
  // one folder deeper; the result holds the path built so far.
  EXPECT_EQ(out, Dir(SandboxDir()) + "/Tarnwell/IniFiles");

  // Each of the two failing calls must show exactly one box, in this order.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Please ask your system administrator to set the environment variable 'LOCALAPPDATA'.");
  // Matching at position 0 checks only the beginning, so text after the error number may vary.
  // Error 3 is ERROR_PATH_NOT_FOUND: the parent of "IniFiles" is a plain file.
  EXPECT_EQ(shown[1].rfind("Failed to create the folder '" + Dir(SandboxDir()) + "/Tarnwell/IniFiles' - error #3.", 0), 0u);
}

TEST(Folders, CheckOldIniPathCopiesOnlyWhenTheNewFileIsMissing) {
  const fs::path oldFile = fs::path(getenv("USERPROFILE")) / "Local Settings/Apps/Tarnwell/StepdeckSuite.ini";
  const fs::path newFile = fs::path(getenv("LOCALAPPDATA")) / "Tarnwell/IniFiles/StepdeckSuite.ini";
  EXPECT_EQ(TWUtility::CheckOldIniPath("StepdeckSuite.ini"), 0);  // nothing to copy
  EXPECT_FALSE(fs::exists(newFile));

  WriteFile(oldFile, "[Batch]\r\nold=1\r\n");
  EXPECT_EQ(TWUtility::CheckOldIniPath("StepdeckSuite.ini"), 1);
  EXPECT_EQ(ReadFile(newFile), "[Batch]\r\nold=1\r\n");
  EXPECT_TRUE(fs::exists(oldFile));  // left in place

  // The content differs from the old file's, so an overwrite would show in the comparison below.
  WriteFile(newFile, "[Batch]\r\nnew=1\r\n");
  EXPECT_EQ(TWUtility::CheckOldIniPath("StepdeckSuite.ini"), 0);
  EXPECT_EQ(ReadFile(newFile), "[Batch]\r\nnew=1\r\n");  // never overwritten
}

TEST(Folders, WithoutTheWindowsVariablesTheXdgFolderIsUsedAndMade) {
  // A fresh account: no LOCALAPPDATA, and the XDG data folder not made yet.
  unsetenv("LOCALAPPDATA");
  // None of these levels exists yet. GetOrCreateFolder creates only the names after the first and
  // refuses a base that is no directory, so success shows that the lookup of the variable supplied
  // this folder and that it was there by the time it was checked.
  const fs::path xdg = SandboxDir() / "fresh" / ".local" / "share";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  std::vector<std::string> shown;
  tw::os::MessageBoxAnswerer answer([&](const std::string&, const std::string& text, UINT) {
    shown.push_back(text);
    return IDOK;
  });
  std::string out;
  ASSERT_EQ(TWUtility::GetIniFilesFolder(out), 1);
  EXPECT_EQ(out, xdg.string() + "/Tarnwell/IniFiles/");
  EXPECT_TRUE(fs::is_directory(out));
  EXPECT_TRUE(shown.empty());
}
