#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"

using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

// Mixed line ends on purpose: LF and CR LF files both occur.
const char kFixture[] =
    "; settings of the test\r\n"
    "[Options]\r\n"
    "Confirm = 1 \r\n"
    "Empty=\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\n"
    "Half=\"open\n"
    "Inner=a \"b\" c\r\n"
    "Negative=-5\r\n"
    "Hex=0x1F\r\n"
    "Words=12abc\r\n"
    "Confirm=second\r\n"
    "; a comment = not a key\r\n"
    "\r\n"
    "[ Setup ]\r\n"
    "Path=C:\\data\\cast.psa\r\n"
    "[options]\r\n"
    "Late=ignored\r\n";

std::string Get(const char* section, const char* key, const char* fallback, DWORD size = 256,
                DWORD* length = nullptr) {
  std::vector<char> buffer(size + 1, '#');
  DWORD n = GetPrivateProfileString(section, key, fallback, buffer.data(), size, "test.ini");
  if (length) *length = n;
  return std::string(buffer.data(), n);
}

}  // namespace

TEST(Profile, ReadingFollowsTheWindowsRules) {
  WriteFile("test.ini", kFixture);
  struct Case {
    const char* section;
    const char* key;
    const char* fallback;
    std::string value;
  };
  const Case cases[] = {
      {"Options", "Confirm", "d", "1"},            // blanks trimmed; the first of equal keys
      {"OPTIONS", "confirm", "d", "1"},            // sections and keys in any case
      {"Options", "Empty", "d", ""},               // present and empty is not missing
      {"Options", "Missing", "d", "d"},            // missing gives the default
      {"Options", "Missing", "dflt  ", "dflt"},    // ... without its trailing blanks
      {"Options", "Missing", nullptr, ""},
      {"Nowhere", "Confirm", "d", "d"},
      {"Options", "Quoted", "d", "  padded  "},    // one pair of quotes stripped after trimming
      {"Options", "Single", "d", "x"},
      {"Options", "Half", "d", "\"open"},
      {"Options", "Inner", "d", "a \"b\" c"},
      {"Options", "; a comment", "d", "d"},        // comment lines are no keys
      {"Setup", "Path", "d", "C:\\data\\cast.psa"},  // header names trimmed
      {"Options", "Late", "d", "d"},               // only the first of equal sections counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    DWORD length = 0;
    EXPECT_EQ(Get(c.section, c.key, c.fallback, 256, &length), c.value);
    EXPECT_EQ(length, c.value.size());
  }
  EXPECT_EQ(tw::os::ReadProfileString("test.ini", "options", "EMPTY"), std::string());
  EXPECT_EQ(tw::os::ReadProfileString("test.ini", "options", "nothing"), std::nullopt);
  EXPECT_EQ(Get("Options", "Confirm", "d", 256), "1");
  // A missing file reads as an empty one.
  std::vector<char> buffer(16);
  EXPECT_EQ(GetPrivateProfileString("A", "B", "none", buffer.data(), 16, "missing.ini"), 4u);
}

TEST(Profile, ValuesAreCutToTheBufferAndNamesListedWithNuls) {
  WriteFile("test.ini", kFixture);
  DWORD length = 0;
  EXPECT_EQ(Get("Setup", "Path", "", 5, &length), "C:\\d");  // size-1 characters and a NUL
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(Get("Setup", "Path", "", 1, &length), "");
  EXPECT_EQ(Get("Options", "Missing", "long default", 5), "long");

  EXPECT_EQ(Get(nullptr, nullptr, "", 256, &length), std::string("Options\0Setup\0", 14));
  EXPECT_EQ(length, 14u);
  std::vector<char> buffer(20, '#');
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), 20, "test.ini"), 14u);
  EXPECT_EQ(buffer[14], '\0');  // the list's closing NUL
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer.data(), 20, "test.ini"), 14u);
  // Cut short: the last name is cut and the list ends in two NULs.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), 11, "test.ini"), 9u);
  EXPECT_EQ(std::string(buffer.data(), 11), std::string("Options\0S\0\0", 11));

  EXPECT_EQ(Get("Setup", nullptr, "", 256), std::string("Path\0", 5));
  const std::string keys = Get("options", nullptr, "", 256);
  EXPECT_EQ(keys, std::string("Confirm\0Empty\0Quoted\0Single\0Half\0Inner\0Negative\0Hex\0Words\0", 58));
  EXPECT_EQ(Get("Nowhere", nullptr, "", 256), "");
  EXPECT_EQ(tw::os::ProfileKeyNames("test.ini", "setup"), std::vector<std::string>{"Path"});
  EXPECT_EQ(tw::os::ProfileSectionNames("test.ini"), (std::vector<std::string>{"Options", "Setup"}));

  char section[64];
  EXPECT_EQ(GetPrivateProfileSection("SETUP", section, sizeof section, "test.ini"), 22u);
  EXPECT_EQ(std::string(section, 23), std::string("Path=C:\\data\\cast.psa\0\0", 23));
}

TEST(Profile, IntegersReadTheLeadingNumber) {
  WriteFile("test.ini", kFixture);
  struct Case {
    const char* key;
    INT fallback;
    INT value;
  };
  const Case cases[] = {
      {"Confirm", 9, 1}, {"Negative", 9, -5}, {"Hex", 9, 31},     {"Words", 9, 12},
      {"Quoted", 9, 0},  {"Empty", 9, 9},     {"Missing", -1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<INT>(GetPrivateProfileInt("Options", c.key, c.fallback, "test.ini")),
              c.value)
        << c.key;
}

TEST(Profile, WritingChangesOnlyWhatItMustAndEndsItsLinesWithCrLf) {
  WriteFile("test.ini", "; keep me\n[One]\nA=1\nB=2\n\n[Two]\r\nC=3");
  struct Step {
    const char* section;
    const char* key;
    const char* value;
    std::string fileAfter;
  };
  const Step steps[] = {
      {"one", "b", "two", "; keep me\n[One]\nA=1\nB=two\r\n\n[Two]\r\nC=3"},
      {"One", "New", "", "; keep me\n[One]\nA=1\nB=two\r\nNew=\r\n\n[Two]\r\nC=3"},
      {"Two", "D", " spaced ", "; keep me\n[One]\nA=1\nB=two\r\nNew=\r\n\n[Two]\r\nC=3\r\nD= spaced \r\n"},
      {"Three", "E", "5", "; keep me\n[One]\nA=1\nB=two\r\nNew=\r\n\n[Two]\r\nC=3\r\nD= spaced \r\n"
                          "[Three]\r\nE=5\r\n"},
      {"ONE", "a", nullptr, "; keep me\n[One]\nB=two\r\nNew=\r\n\n[Two]\r\nC=3\r\nD= spaced \r\n"
                            "[Three]\r\nE=5\r\n"},
      {"two", nullptr, nullptr, "; keep me\n[One]\nB=two\r\nNew=\r\n\n[Three]\r\nE=5\r\n"},
      {"Nowhere", "X", nullptr, "; keep me\n[One]\nB=two\r\nNew=\r\n\n[Three]\r\nE=5\r\n"},
      {"Nowhere", nullptr, nullptr, "; keep me\n[One]\nB=two\r\nNew=\r\n\n[Three]\r\nE=5\r\n"},
      // A line break in a value would make a line of its own.
      {"Three", "E", "x\r\n[Evil]\r\nF=1", "; keep me\n[One]\nB=two\r\nNew=\r\n\n[Three]\r\n"
                                           "E=x  [Evil]  F=1\r\n"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.section) + "/" + (s.key ? s.key : "(null)"));
    EXPECT_TRUE(WritePrivateProfileString(s.section, s.key, s.value, "test.ini"));
    EXPECT_EQ(ReadFile("test.ini"), s.fileAfter);
  }
  EXPECT_EQ(tw::os::ReadProfileString("test.ini", "One", "New"), std::string());
  EXPECT_EQ(tw::os::ReadProfileString("test.ini", "One", "A"), std::nullopt);
  EXPECT_EQ(tw::os::ReadProfileString("test.ini", "Two", "C"), std::nullopt);

  // A new file is made; deleting from a missing file makes none.
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "V", "fresh.ini"));
  EXPECT_EQ(ReadFile("fresh.ini"), "[S]\r\nK=V\r\n");
  EXPECT_TRUE(WritePrivateProfileString("S", "K", nullptr, "none.ini"));
  EXPECT_FALSE(std::filesystem::exists("none.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "V", "no-folder/x.ini"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // No temporary file stays behind.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// Setting a value that reads as the file's reads already keeps the file
// itself, as it is (no new file renamed over it); any other value makes a new one.
TEST(Profile, AValueTheFileHoldsAlreadyLeavesTheFileAlone) {
  const std::string fixture = "[S]\nK=V\nL = \"spaced\"\n";
  WriteFile("same.ini", fixture);
  const auto inode = [] {
    struct stat info {};
    EXPECT_EQ(::stat("same.ini", &info), 0);
    return info.st_ino;
  };
  const auto first = inode();
  EXPECT_TRUE(WritePrivateProfileString("s", "k", "V", "same.ini"));
  EXPECT_TRUE(WritePrivateProfileString("S", "L", " spaced", "same.ini"));
  EXPECT_EQ(inode(), first);
  EXPECT_EQ(ReadFile("same.ini"), fixture);
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "W", "same.ini"));
  EXPECT_NE(inode(), first);
  EXPECT_EQ(ReadFile("same.ini"), "[S]\nK=W\r\nL = \"spaced\"\n");
  EXPECT_TRUE(WritePrivateProfileString("S", "M", "", "same.ini"));  // a new key, even empty
  EXPECT_EQ(tw::os::ReadProfileString("same.ini", "S", "M"), std::string());
  // Names with a line break are written with a blank in its place, the first time too.
  EXPECT_TRUE(WritePrivateProfileString("T\nU", "K\r\nL", "1", "same.ini"));
  EXPECT_EQ(tw::os::ReadProfileString("same.ini", "T U", "K  L"), std::string("1"));
}

TEST(Profile, SeveralKeysOfASectionAreWrittenInOneNewFile) {
  const auto inode = [] {
    struct stat info {};
    EXPECT_EQ(::stat("record.ini", &info), 0);
    return info.st_ino;
  };
  WriteFile("record.ini", "; kept\n[batch]\nPath=a.txt\nline stopped=3\n[Other]\nK=V\n");
  const auto first = inode();
  // Names found without regard to case, as one key at a time finds them; a new key after its section's last.
  ASSERT_TRUE(tw::os::WriteProfileStrings("record.ini", "Batch",
                                          {{"path", "a.txt"}, {"line stopped", "4"}, {"file stopped", "1"}}));
  EXPECT_EQ(ReadFile("record.ini"),
            "; kept\n[batch]\nPath=a.txt\nline stopped=4\r\nfile stopped=1\r\n[Other]\nK=V\n");
  const auto second = inode();
  EXPECT_NE(second, first);
  // Values the file holds already: the file stays the one it was.
  ASSERT_TRUE(tw::os::WriteProfileStrings("record.ini", "BATCH", {{"Path", "a.txt"}, {"file stopped", "1"}}));
  EXPECT_EQ(inode(), second);
  // A missing file is made, as a single key makes it.
  ASSERT_TRUE(tw::os::WriteProfileStrings("new.ini", "S", {{"A", "1"}, {"B", "2"}}));
  EXPECT_EQ(ReadFile("new.ini"), "[S]\r\nA=1\r\nB=2\r\n");
  EXPECT_FALSE(tw::os::WriteProfileStrings("no such folder/x.ini", "S", {{"A", "1"}}));
}

TEST(Profile, ConcurrentWritersLoseNoChange) {
  const int kThreads = 4, kKeys = 40;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int k = 0; k < kKeys; ++k) {
        std::string key = "Key" + std::to_string(t) + "_" + std::to_string(k);
        WritePrivateProfileString("Shared", key.c_str(), std::to_string(k).c_str(), "shared.ini");
      }
    });
  }
  for (auto& w : writers) w.join();
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kKeys; ++k) {
      std::string key = "Key" + std::to_string(t) + "_" + std::to_string(k);
      EXPECT_EQ(GetPrivateProfileInt("Shared", key.c_str(), -1, "shared.ini"),
                static_cast<UINT>(k))
          << key;
    }
}
