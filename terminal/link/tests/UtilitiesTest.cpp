// The shared command line, the buffered archive, XML escaping, firmware
// versions and the wrapped-headers test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/SystemError.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/CompareFirmwareVersion.h"
#include "terminal/link/PortalkArchive.h"
#include "terminal/link/SummaryColumns.h"
#include "terminal/link/TerminalCommandLineInfo.h"
#include "terminal/link/TerminalUtilities.h"

namespace {

namespace fs = std::filesystem;
using namespace TWTerminal;
using tw::testing::SandboxDir;

// The words as the application's command-line parser hands them on.
void Parse(CTerminalCommandLineInfo& info, const std::vector<std::string>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char* word = words[i].c_str();
    const BOOL last = i + 1 == words.size();
    // Only a word that IsSwitch accepts loses its first character. A path such as
    // "/home/user/cast.xml" is passed on whole, as a plain parameter.
    if (info.IsSwitch(word)) info.ParseParam(word + 1, TRUE, last);
    else info.ParseParam(word, FALSE, last);
  }
}

TEST(TerminalCommandLine, EachSwitchSetsOnlyItsOwnSetting) {
  CTerminalCommandLineInfo info;
  // Switches are given with '/' and with '-' and in mixed case. The Java options come out with a
  // leading space and a '-', ready to be appended to a command line, and the case of their letters
  // is kept.
  Parse(info, {"/INIFILE=Field", "/Xmx512m", "-xms64m", "/Duser.timezone=UTC", "/ConnectAtStartup=0", "/CAL",
               "-loop", "/debug"});
  EXPECT_STREQ(info.m_strIniFileTitle, "Field");
  EXPECT_EQ(info.m_bIniFileTitleValid, 1);
  EXPECT_STREQ(info.m_strJavaMaximumHeapOption, " -Xmx512m");
  EXPECT_EQ(info.m_bHasJavaMaximumHeapOption, 1);
  EXPECT_STREQ(info.m_strJavaInitialHeapOption, " -xms64m");
  EXPECT_EQ(info.m_bHasJavaInitialHeapOption, 1);
  EXPECT_STREQ(info.m_strTimeZoneOption, " -Duser.timezone=UTC");
  EXPECT_EQ(info.m_bHasTimeZoneOption, 1);
  EXPECT_EQ(info.m_bConnectAtStartup, 0);
  // The sum is 3 only when all three flags are set to 1.
  EXPECT_EQ(info.m_bCal + info.m_bLoop + info.m_bDebug, 3);
}

TEST(TerminalCommandLine, OtherWordsAndUnknownSwitchesChangeNothing) {
  CTerminalCommandLineInfo info;
  // "/calibrate" and "/loopy" begin like the known switches "cal" and "loop", so a switch has to
  // match as a whole word.
  Parse(info, {"/home/user/cast.xml", "/calibrate", "/unknown", "-Field", "data.xml", "/loopy"});
  EXPECT_FALSE(info.IsSwitch("/home/user/cast.xml")) << "an absolute path stays a path";
  EXPECT_TRUE(info.IsSwitch("/inifile=Field"));
  // These are the defaults: the title is valid without any switch, and connecting at startup is
  // on.
  EXPECT_STREQ(info.m_strIniFileTitle, "PortalkV2");
  EXPECT_EQ(info.m_bIniFileTitleValid, 1);
  EXPECT_EQ(info.m_bCal + info.m_bLoop + info.m_bDebug + info.m_bHasJavaMaximumHeapOption, 0);
  EXPECT_EQ(info.m_bConnectAtStartup, 1);
}

TEST(TerminalCommandLine, ASettingsTitleMustNameAFileOfTheSettingsFolder) {
  std::vector<std::string> refused = {""};
  // Builds one title for each forbidden character, such as "a*b". The one with '=' also shows that
  // the title runs on after the first '=' of the switch.
  for (char c : std::string("*.\"/\\[]:;|=,\r\n")) refused.push_back(std::string("a") + c + "b");
  for (const std::string& title : refused) {
    CTerminalCommandLineInfo info;
    info.ParseParamBase(("inifile=" + title).c_str(), TRUE, TRUE);
    // A refused title is still stored as given. Only m_bIniFileTitleValid tells, so callers have
    // to look at the flag before they use the title.
    EXPECT_STREQ(info.m_strIniFileTitle, title.c_str());
    EXPECT_EQ(info.m_bIniFileTitleValid, 0) << "'" << title << "'";
  }
  CTerminalCommandLineInfo info;
  info.ParseParamBase("IniFile=Ship 2 (aft)", TRUE, TRUE);
  EXPECT_EQ(info.m_bIniFileTitleValid, 1);
}

TEST(TerminalCommandLine, OneInstanceIsRegisteredForTheLauncher) {
  EXPECT_EQ(CTerminalCommandLineInfo::GetGlobalInstance(), nullptr);
  CTerminalCommandLineInfo info;
  CTerminalCommandLineInfo::SetGlobalInstance(&info);
  EXPECT_EQ(CTerminalCommandLineInfo::GetGlobalInstance(), &info);
  // The registered object is a local of this test. Its pointer is withdrawn before the object
  // ends, and the check for null at the top relies on nothing being left registered.
  CTerminalCommandLineInfo::SetGlobalInstance(nullptr);
}

TEST(TerminalUtilities, String2XMLEscapesMarkupAndEveryByteOutsidePlainText) {
  struct Case {
    std::string text, xml;
  };
  // Control characters and bytes from 80 up become references with two capital hexadecimal digits,
  // so a tab gives "&#x09;". The byte 7F passes unchanged. FF must come out as "&#xFF;", which
  // needs the character read as unsigned.
  const Case cases[] = {{"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
                        {"it's > 1", "it&apos;s &gt; 1"},
                        {"\t", "&#x09;"},
                        {"\r\n", "&#x0D;&#x0A;"},
                        {"caf\xE9", "caf&#xE9;"},
                        {"\x7F\x80\xFF", "\x7F&#x80;&#xFF;"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(std::string(String2XML(c.text.c_str()).GetString()), c.xml) << c.text;
}

TEST(TerminalUtilities, FirmwareVersionsAreReadAsTheInstrumentsWriteThem) {
  struct Case {
    const char* text;
    int major, minor;
    const char* letters;
    int valid;
  };
  // A version is valid only with digits on both sides of the first dot and no blank in front. What
  // follows the minor number counts as letters, so "7.0.1" gives 7, 0 and ".1". A major number too
  // large for an int wraps to a negative value and is invalid: 4294967295 becomes -1.
  const Case cases[] = {{"2.1b", 2, 1, "b", 1},   {"7.0.1", 7, 0, ".1", 1}, {"2", 2, 0, "", 0},
                        {"V2.1", 0, 0, "", 0},    {"2.", 2, 0, "", 0},      {" 2.1", 2, 0, "", 0},
                        {"4294967295.1", -1, 0, "", 0}, {"2147483648.1", INT32_MIN, 0, "", 0},
                        {"1.2147483647x", 1, 2147483647, "x", 1}, {"", 0, 0, "", 0}};
  for (const Case& c : cases) {
    const CCompareFirmwareVersion v(c.text);
    EXPECT_EQ(v.m_nMajor, c.major) << c.text;
    EXPECT_EQ(v.m_nMinor, c.minor) << c.text;
    EXPECT_STREQ(v.m_strLetters, c.letters) << c.text;
    EXPECT_EQ(v.m_bValid, c.valid) << c.text;
    EXPECT_EQ(!v, c.valid ? 0 : 1);
  }
  EXPECT_STREQ(CCompareFirmwareVersion("2.1b").dbgDump(), "Major Version = '2'; Minor Version = '1'; Letters = 'b'; Valid = YES;");
}

TEST(TerminalUtilities, FirmwareVersionsOrderByNumbersThenLettersWithoutCase) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Numbers are compared as numbers, so 2.10 is above 2.8. "V2.1" equals "0.0" because an
  // unreadable version keeps zeros and Compare does not look at validity.
  const Case cases[] = {{"2.10", "2.8", 1}, {"2.1B", "2.1b", 0}, {"2.1", "2.1a", -1}, {"3.0", "2.99z", 1},
                        {"V2.1", "0.0", 0}, {"2.2a", "2.2A", 0}, {"10.0", "9.0", 1}};
  for (const Case& c : cases) {
    const int got = CCompareFirmwareVersion(c.a).Compare(CCompareFirmwareVersion(c.b));
    // Reduces the result to -1, 0 or 1, since only the sign of Compare matters here.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(FirmwareVersionNotGreater(c.a, c.b), c.sign <= 0 ? 1 : 0) << c.a << " " << c.b;
  }
}

TEST(TerminalUtilities, WrappedHeadersDependOnDeviceTypeAndFirmware) {
  struct Case {
    const char* type;
    const char* version;
    int wrapped;
  };
  // The limit differs by type. TWL69plus needs more than 2.2, so "2.2" fails while "2.2a" and
  // "2.10" pass. TWL66plus passes from 2.1 and its IM variant at 2.2, while the RS485 variant
  // passes even with an unreadable version. Type names are matched with case, and "V3.0" fails
  // because it reads as 0.0.
  const Case cases[] = {{"TWL69plus", "2.2a", 1},        {"TWL69plus", "2.1", 0},       {"TWL69plus", "2.2", 0},
                        {"TWL69plus", "2.10", 1},         {"TWL66plus", "2.1", 1},       {"TWL66plus", "2.0z", 0},
                        {"TWL66plus-IM", "2.2", 1},       {"TWL66plus-IM", "2.1", 0},    {"TWL66plus-RS485", "junk", 1},
                        {"TWL Glider Payload CTD", "9.9", 0}, {"twl69plus", "3.0", 0},   {"TWL81", "9.0", 0},
                        {"TWL69plus", "V3.0", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(FirmwareSupportsWrappedHeaders(c.type, c.version), c.wrapped) << c.type << " " << c.version;
}

TEST(TerminalUtilities, ASummarysNamesAndValuesPartAtTheirTabsLineForLine) {
  const struct {
    const char* summary;
    const char* names;
    const char* values;
  } cases[] = {
      {"Bytes:\t\t1024\nSamples:\t40", "Bytes:\nSamples:", "1024\n40"},
      {"Sample length\t256\n", "Sample length", "256"},
      {"No value\nProfiles\t\t3", "No value\nProfiles", "\n3"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.summary);
    const SSummaryColumns columns = SplitSummaryColumns(c.summary);
    EXPECT_EQ(columns.names, c.names);
    EXPECT_EQ(columns.values, c.values);
  }
}

TEST(TerminalArchive, CharactersAreWrittenInBlocksOf4096) {
  const std::string path = (SandboxDir() / "upload.xml").string();
  CPortalkArchive archive;
  ASSERT_TRUE(archive.SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)));
  DWORD error = 0;
  ASSERT_TRUE(archive.CreateInitial(&error));
  EXPECT_EQ(archive.PutChar('x'), 0) << "no buffer yet";
  ASSERT_TRUE(archive.AllocateBuffer());
  // These characters stay in memory, one short of a full block, so the file is still empty
  // afterwards.
  for (int i = 0; i < 4095; ++i) ASSERT_EQ(archive.PutChar(static_cast<char>(i)), 1);
  EXPECT_EQ(fs::file_size(path), 0u);
  // As a signed char this byte equals -1. It has to be stored as data and not be mistaken for an
  // end or an error.
  EXPECT_EQ(archive.PutChar('\xFF'), 1);
  EXPECT_EQ(fs::file_size(path), 4096u) << "the 4096th character writes the block";
  EXPECT_EQ(archive.PutChar('y'), 1);
  EXPECT_EQ(fs::file_size(path), 4096u) << "the 4097th starts the next block";
  EXPECT_EQ(archive.FlushBuffer(), 1u);
  EXPECT_EQ(archive.FlushBuffer(), 1u) << "nothing left to write";
  archive.Close();
  const std::string bytes = tw::testing::ReadFile(path);
  ASSERT_EQ(bytes.size(), 4097u);
  EXPECT_EQ(bytes[4095], '\xFF');
  EXPECT_EQ(bytes[4096], 'y');
  // The path and the buffer outlast Close, so neither is set up again before the next character is
  // written.
  ASSERT_TRUE(archive.ReOpen(&error));
  archive.PutChar('z');
  archive.FlushBuffer();
  archive.Close();
  EXPECT_EQ(fs::file_size(path), 4098u) << "reopened, the file is appended to";
  ASSERT_TRUE(archive.CreateInitial(&error));
  archive.Close();
  EXPECT_EQ(fs::file_size(path), 0u) << "made anew, it starts empty";
}

TEST(TerminalArchive, AWriteToAFullDeviceIsReported) {
  CPortalkArchive archive;
  // On Linux this device opens normally but fails each write for lack of space. The length 10 is
  // nine characters and the terminating zero.
  archive.SetFullPath("/dev/full", 10);
  DWORD error = 0;
  ASSERT_TRUE(archive.CreateInitial(&error));
  ASSERT_TRUE(archive.AllocateBuffer());
  int last = 1;
  // The first 4095 calls only fill the buffer and succeed. The failure shows at the last one,
  // which writes the block.
  for (int i = 0; i < 4096; ++i) last = archive.PutChar('z');
  EXPECT_EQ(last, 0) << "the block that could not be written";
  // Puts a character in the buffer so that the flush has something to write, because an empty
  // flush reports success.
  archive.PutChar('z');
  EXPECT_EQ(archive.FlushBuffer(), 0u);
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  CPortalkArchive missing;
  const std::string missingPath = (SandboxDir() / "no" / "such" / "folder.xml").string();
  missing.SetFullPath(missingPath.c_str(), static_cast<int>(missingPath.size() + 1));
  // CreateInitial does not create missing folders. The reason comes back through its error
  // argument.
  EXPECT_FALSE(missing.CreateInitial(&error));
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

}  // namespace
