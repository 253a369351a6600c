/*
 * Checks environment lookups and the folder functions, including which variable wins and what is
 * used when it is unset. Changes made with setenv last for the whole process, so the folder case
 * works in stages: Windows names set, then XDG names, then only HOME, which is carried over from
 * the stage before.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/os/KnownFolders.h"

namespace {

// Returns an empty string for a missing, an empty or an oversized value; the count in result and
// the last error tell them apart. A count of at least the buffer size means the value did not fit,
// so the buffer is not read.
std::string Variable(const char* name, DWORD* result = nullptr) {
  char buffer[512];
  DWORD n = GetEnvironmentVariable(name, buffer, sizeof buffer);
  if (result) *result = n;
  return n < sizeof buffer ? std::string(buffer, n) : std::string();
}

}  // namespace

TEST(Environment, MissingIsNotEmptyAndASmallBufferGetsTheSizeNeeded) {
  setenv("TW_EMPTY", "", 1);
  setenv("TW_SET", "value", 1);
  unsetenv("TW_MISSING");
  DWORD n = 99;
  EXPECT_EQ(Variable("TW_SET", &n), "value");
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(Variable("TW_EMPTY", &n), "");
  EXPECT_EQ(n, 0u);
  // Empty and missing both return 0, so only the last error separates them.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(Variable("TW_MISSING", &n), "");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
  char small[3];
  // Five characters plus the NUL; a call that succeeds returns 5, without it.
  EXPECT_EQ(GetEnvironmentVariable("TW_SET", small, sizeof small), 6u);
  EXPECT_EQ(tw::os::EnvironmentVariable("TW_EMPTY"), std::string());
  EXPECT_EQ(tw::os::EnvironmentVariable("TW_MISSING"), std::nullopt);
}

TEST(KnownFolders, TheWindowsNamesWinAndTheXdgFoldersStandInForThem) {
  setenv("LOCALAPPDATA", "/la", 1);
  setenv("USERPROFILE", "/profile", 1);
  setenv("TMP", "/tmp-here", 1);
  setenv("XDG_CONFIG_HOME", "/config", 1);
  EXPECT_EQ(Variable("LOCALAPPDATA"), "/la");
  EXPECT_EQ(Variable("USERPROFILE"), "/profile");
  EXPECT_EQ(tw::os::TempFolder(), "/tmp-here/");
  char path[MAX_PATH];
  // Nine characters plus the slash that gets appended.
  EXPECT_EQ(GetTempPath(MAX_PATH, path), 10u);
  EXPECT_EQ(std::string(path), "/tmp-here/");
  EXPECT_EQ(GetTempPath(4, path), 11u);  // the size with the NUL
  EXPECT_EQ(GetWindowsDirectory(path, MAX_PATH), 7u);
  EXPECT_EQ(std::string(path), "/config");

  unsetenv("LOCALAPPDATA");
  unsetenv("APPDATA");
  unsetenv("USERPROFILE");
  unsetenv("TMP");
  setenv("XDG_DATA_HOME", "/data", 1);
  setenv("HOME", "/home/someone", 1);
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(Variable("LOCALAPPDATA"), "/data");
  EXPECT_EQ(Variable("localappdata"), "/data");
  EXPECT_EQ(Variable("APPDATA"), "/data");
  EXPECT_EQ(Variable("USERPROFILE"), "/home/someone");
  EXPECT_EQ(tw::os::TempFolder(), "/var/tmp/");

  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("TMPDIR");
  EXPECT_EQ(tw::os::LocalAppDataFolder(), "/home/someone/.local/share");
  EXPECT_EQ(tw::os::WindowsFolder(), "/home/someone/.config");
  EXPECT_EQ(tw::os::TempFolder(), "/tmp/");
  // A relative path counts as unset, so the default under HOME is used.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(tw::os::LocalAppDataFolder(), "/home/someone/.local/share");
}

TEST(KnownFolders, TheSystemIsACurrentOne) {
  OSVERSIONINFO info{};
  // The caller must fill in the structure's size before the call.
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwMajorVersion, 10u);
  EXPECT_EQ(info.dwOSVersionInfoSize, sizeof info);
  EXPECT_GE(tw::os::OsMajorVersion(), 6u);
}
