// The application table, the settings file and its keys, the options, the
// temporary folder, the default log path, the message box and the small text
// helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "platform/os/StagedNames.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

namespace fs = std::filesystem;
using namespace TWTerminal;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

// The current row and the settings file name outlive a single test, so each test starts on row 1
// and goes back to row 0 at the end. Tests that switch rows need not restore them.
class TerminalSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
  }
  void TearDown() override {
    TWUtility::CDiagnostics::Cleanup();
    SetApplication(0);
  }
  // The folder in which the settings file is expected, with its closing slash. LOCALAPPDATA must
  // be set, since a string cannot be built from a null pointer.
  static std::string IniFolder() { return std::string(std::getenv("LOCALAPPDATA")) + "/Tarnwell/IniFiles/"; }
};

TEST_F(TerminalSettings, TheCurrentRowIsChosenOnlyAmongTheProgramsThatRunThemselves) {
  struct Case {
    unsigned index;
    int current;
    const char* section;
  };
  // The first number is the row asked for, the second the row that is current afterwards. Asking
  // for 5, 6 or 7, or for 10, which has no row, ends on row 1, while 0, 3 and 9 become current
  // themselves.
  const Case cases[] = {{1, 1, "RS232"}, {6, 1, "RS232"},  {5, 1, "RS232"}, {7, 1, "RS232"},
                        {10, 1, "RS232"}, {3, 3, "SIM and IMM"}, {9, 9, "PortalkUSB"}, {0, 0, "Portalk Launch"}};
  for (const Case& c : cases) {
    SetApplication(c.index);
    EXPECT_EQ(GetApplication(), c.current) << c.index;
    EXPECT_STREQ(GetIniFileSectionName(), c.section) << c.index;
  }
  // Rows 0 to 9 exist, and one past the end gives null. The data of a row can be read even when it
  // cannot be made current, as with 7. A base name may be null, as in row 4, so callers have to
  // test for it before using it as text.
  EXPECT_EQ(GetApplicationData(10), nullptr);
  ASSERT_NE(GetApplicationData(9), nullptr);
  EXPECT_STREQ(GetApplicationData(9)->m_szProgramName, "PortalkUSB");
  EXPECT_STREQ(GetApplicationData(7)->m_szExeName, "PortalkUSB-TWL97\\PortalkUSB-TWL97.exe");
  EXPECT_STREQ(GetApplicationData(8)->m_szBaseName, "PortalkUSB_Terminal");
  EXPECT_EQ(GetApplicationData(4)->m_szBaseName, nullptr);
}

TEST_F(TerminalSettings, EveryKeyOfTheTableIsReadAndWrittenInTheRowsSection) {
  struct Case {
    int index;
    const char* key;
  };
  const Case cases[] = {{0, "Prompt0"},
                        {11, "Prompt11"},
                        {12, "IncludeHeaderInformation"},
                        {21, "SerialPort"},
                        {24, "UseFixedID"},
                        {36, "UploadFormat"},
                        {43, "ScriptResultsPath"},
                        {53, "DiagnosticsLogKeepALog"},
                        {65, "OutputSoundVelocity"},
                        {67, "OutputTime"},
                        {73, "ResetJulianDays"},
                        {78, "TWL83ConvertFileType"},
                        {83, "USB_OPTIONS_ExecutePath"},
                        {84, "Connect_at_Startup"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(GetKeyStringFromIndex(c.index), c.key);
    // Each key's own name is stored as its value, so an index that led to another key's entry
    // would read back the wrong text. The length returned does not count the terminator.
    ASSERT_TRUE(WriteStringToIniFile(c.index, c.key));
    char buffer[64] = {};
    EXPECT_EQ(GetStringFromIniFile(c.index, "<ENTRY NOT FOUND>", buffer, sizeof buffer), std::strlen(c.key));
    EXPECT_STREQ(buffer, c.key);
  }
  char value[64] = {};
  // Reads the file directly by section and key name, without the index table. This shows where the
  // value really went, which a round trip through the same two functions could not.
  GetPrivateProfileString("RS232", "SerialPort", "", value, sizeof value, (IniFolder() + "PortalkV2.ini").c_str());
  EXPECT_STREQ(value, "SerialPort") << "the file is the one in the settings folder";
  // The getter returns an unsigned number, so a default of -1 comes back as a very large value and
  // has to be cast before it is compared. This check must run before the baud rate is written
  // below.
  EXPECT_EQ(static_cast<int>(GetIntFromIniFile(KEY_BAUD_RATE, -1)), -1) << "a missing integer gives its default";
  WriteStringToIniFile(KEY_BAUD_RATE, "19200");
  EXPECT_EQ(GetIntFromIniFile(KEY_BAUD_RATE, -1), 19200u);
}

TEST_F(TerminalSettings, AnIndexOutsideTheTableIsLoggedAndUsesAHarmlessKey) {
  const std::string log = (SandboxDir() / "log.txt").string();
  ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(log.c_str(), 2, 1));
  // The fallback key is given a value of its own, so a bad index shows by reading "planted" and
  // not the default text.
  WritePrivateProfileString("RS232", "this_is_not_the_correct_key", "planted", GetIniFullPath());
  // Most of these are gaps inside the table: 66 lies between 65 and 67, which are real keys, so a
  // plain range check would not be enough. The last two lie just past the end and below the start.
  for (int index : {66, 13, 20, 25, 30, 37, 40, 44, 50, 54, 60, 85, -1}) {
    char buffer[32] = {};
    GetStringFromIniFile(index, "<ENTRY NOT FOUND>", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "planted") << index;
  }
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("Programmer error - bad index in GetKeyStringFromIndex: 66."), std::string::npos) << text;
  EXPECT_NE(text.find("Programmer error - bad index in GetKeyStringFromIndex: -1."), std::string::npos);
}

TEST_F(TerminalSettings, AWorkerWritesWhileTheWindowThreadReads) {
  // The starting value is written before the thread begins, so even the earliest read finds a path
  // and not the default.
  WriteStringToIniFile(KEY_CONVERT_PATH, "/data/0");
  std::thread writer([] {
    for (int i = 1; i <= 200; ++i) WriteStringToIniFile(KEY_CONVERT_PATH, ("/data/" + std::to_string(i)).c_str());
  });
  int last = 0;
  for (int i = 0; i < 200; ++i) {
    char buffer[32] = {};
    GetStringFromIniFile(KEY_CONVERT_PATH, "<NOT_FOUND>", buffer, sizeof buffer);
    ASSERT_EQ(std::string(buffer).rfind("/data/", 0), 0u) << buffer;
    // Skips the six characters of "/data/", so "/data/57" gives 57. The writer only counts
    // upwards, which makes a smaller number than the last one seen a sign of an older file.
    const int seen = std::atoi(buffer + 6);
    EXPECT_GE(seen, last) << "a value once read is never followed by an older one";
    last = seen;
  }
  // Only after the join is the last write certain to be done, so the final value can be checked
  // exactly.
  writer.join();
  char buffer[32] = {};
  GetStringFromIniFile(KEY_CONVERT_PATH, "<NOT_FOUND>", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/data/200");
}

TEST_F(TerminalSettings, ASettingsPathPastTheLimitLeavesTheBareName) {
  const std::size_t folder = IniFolder().size();
  // Keeps the subtractions below from wrapping around and leaves room for a real name. With a
  // folder of 60 characters, a name of 200 gives a path of exactly 260, which is kept, and a name
  // of 201 gives 261, so the bare name is used.
  ASSERT_LT(folder, 200u);
  struct Case {
    std::size_t nameLength;
    bool inFolder;
  };
  const Case cases[] = {{260 - folder, true}, {261 - folder, false}, {260, false}};
  for (const Case& c : cases) {
    const std::string name(c.nameLength, 'n');
    SetIniFileName(name.c_str());
    EXPECT_EQ(std::string(GetIniFileName()), name);
    EXPECT_EQ(std::string(GetIniFullPath()), c.inFolder ? IniFolder() + name : name) << c.nameLength;
  }
  SetIniFileName(std::string(300, 'x').c_str());
  EXPECT_EQ(std::string(GetIniFileName()), std::string(260, 'x')) << "a longer name is cut to 260 characters";
}

TEST_F(TerminalSettings, TheTwoOptionsStartOnTheirDefaultsAndAreKept) {
  EXPECT_EQ(GetOption_PromptLaunchUnitize(), 1);
  EXPECT_EQ(GetOption_BriefHeaderForOxbows(), 0);
  SetOption_PromptLaunchUnitize(0);
  // Any value other than zero is meant to count as on: the 5 written here is read back as 1 once
  // row 1 is current again.
  SetOption_BriefHeaderForOxbows(5);
  SetApplication(3);
  EXPECT_EQ(GetOption_PromptLaunchUnitize(), 0) << "one option for every program";
  EXPECT_EQ(GetOption_BriefHeaderForOxbows(), 0) << "the other is the row's own";
  SetApplication(1);
  EXPECT_EQ(GetOption_BriefHeaderForOxbows(), 1);
  char value[8] = {};
  // The launch option is stored under a section of its own and not under the current row's, which
  // is why row 3 sees the same value. The other option stays 0 for row 3 while row 1 has it set.
  GetPrivateProfileString("Data Conversion", "Prompt launch Unitize after Minnow upload", "", value, sizeof value,
                          GetIniFullPath());
  EXPECT_STREQ(value, "0");
}

TEST_F(TerminalSettings, TheTemporaryFolderIsTheUsersOwnAndFitsATempFileName) {
  const char* folder = GetTempFolder();
  ASSERT_NE(folder, nullptr);
  const std::string own = std::string(std::getenv("TMP")) + "/Tarnwell-" + std::to_string(::getuid());
  EXPECT_EQ(std::string(folder), own + "/PortalkV2/");
  struct stat info {};
  // lstat looks at the entry itself, so a link standing in the folder's place would not be
  // reported with its target's mode.
  ASSERT_EQ(::lstat(own.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "nobody else may look in or plant a file";
  // Compares the two pointers, not the texts: the second call has to return the same buffer.
  EXPECT_EQ(GetTempFolder(), folder) << "made once, then reused";
}

// The uploads' state files that a killed terminal left go when the folder is
// taken; one another running terminal holds stays.
TEST_F(TerminalSettings, TakingTheTemporaryFolderClearsTheStaleStateFiles) {
  const fs::path temp = SandboxDir() / "stale";
  const fs::path folder = temp / ("Tarnwell-" + std::to_string(::getuid())) / "PortalkV2";
  fs::create_directories(folder);
  // create_directories leaves the mode to the process's umask, so it is set here to the owner-only
  // mode that the user's folder is expected to have.
  fs::permissions(folder.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
  for (const char* name : {"HDR1A.tmp", "IST2B.tmp", "HDR3C.tmp"}) {
    tw::testing::WriteFile(folder / name, "<InstrumentState>");
    // All three files are given the same age, so what spares HDR3C.tmp below can only be the
    // holder. The holder is made before the folder is taken and lives to the end of the test.
    fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  const tw::os::RemovedAtStopSignal held((folder / "HDR3C.tmp").string());
  ::setenv("TMP", temp.c_str(), 1);
  ASSERT_EQ(InitializeTempFolder(), 1);
  EXPECT_FALSE(fs::exists(folder / "HDR1A.tmp"));
  EXPECT_FALSE(fs::exists(folder / "IST2B.tmp"));
  EXPECT_TRUE(fs::exists(folder / "HDR3C.tmp"));
}

TEST_F(TerminalSettings, ATemporaryFolderThatOthersControlOrTooLongIsRefused) {
  const std::string own = "Tarnwell-" + std::to_string(::getuid());
  // Without room for a file name (folder, separator and 13 characters within 260).
  const std::string tail = "/" + own + "/PortalkV2/";
  for (std::size_t length : {247u, 248u}) {
    fs::path temp = SandboxDir() / ("t" + std::to_string(length));
    // Pads the path so that the finished folder has exactly the wanted length; the extra 1 is the
    // separator before the padding. With a tail of 30 and a start of 50, 247 needs 166 more.
    // Adding 13 for a file name, 247 just reaches 260 and is accepted, and 248 would need 261.
    const std::size_t pad = length - tail.size() - temp.string().size() - 1;
    temp /= std::string(pad, 'd');
    fs::create_directories(temp);
    ::setenv("TMP", temp.c_str(), 1);
    ASSERT_EQ(temp.string().size() + tail.size(), length);
    EXPECT_EQ(InitializeTempFolder(), length < 248 ? 1 : 0) << length;
  }
  // A link planted under the user's folder name.
  const fs::path planted = SandboxDir() / "planted";
  fs::create_directories(planted / "target");
  fs::create_directory_symlink(planted / "target", planted / own);
  ::setenv("TMP", planted.c_str(), 1);
  EXPECT_EQ(InitializeTempFolder(), 0);
  // A refused folder leaves null behind, although an earlier pass of this same test had been given
  // a valid one. Nothing may have been created through the link either.
  EXPECT_EQ(GetTempFolder(), nullptr);
  EXPECT_FALSE(fs::exists(planted / "target" / "PortalkV2"));
  ::setenv("TMP", (SandboxDir() / "missing").c_str(), 1);
  // The refusals above may have shown boxes of their own. Clearing them makes the count of one
  // belong to the missing folder alone.
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(InitializeTempFolder(), 0);
  ASSERT_EQ(tw::os::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(tw::os::ShownMessageBoxes()[0].text.rfind("The folder designated for your temporary files, '", 0), 0u);
}

TEST_F(TerminalSettings, TheDefaultLogIsNamedAfterTheProgram) {
  EXPECT_EQ(std::string(GetDefaultErrorLogPath().GetString()),
            std::string(std::getenv("LOCALAPPDATA")) + "/Tarnwell/PortalkV2/Portalk232_Log.txt");
  // The folder exists once the path has been asked for, so a log can be opened there directly.
  EXPECT_TRUE(fs::is_directory(std::string(std::getenv("LOCALAPPDATA")) + "/Tarnwell/PortalkV2"));
}

TEST_F(TerminalSettings, MessageBoxesAreCaptionedWithTheProgramAndTakeTheirDefaultHeadless) {
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(PortalkMessageBox("Failed to open COM3", MB_OK), IDOK);
  SetApplication(3);
  // With nobody to answer, the default button decides: the second button of a Yes/No box is No.
  // The row was changed just before, so the caption shows that it follows the current program.
  EXPECT_EQ(PortalkMessageBox("Go on?", MB_YESNO | MB_DEFBUTTON2), IDNO);
  const auto boxes = tw::os::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Portalk232");
  EXPECT_EQ(boxes[0].text, "Failed to open COM3");
  EXPECT_EQ(boxes[1].caption, "PortalkIM");
}

TEST_F(TerminalSettings, TextsAreCopiedIntoFixedBuffersTerminated) {
  struct Case {
    const char* text;
    unsigned size;
    int result;
    const char* copied;
  };
  // The size includes the terminator, so "abc" in 3 keeps "ab", and that still counts as success.
  // Only an empty text or a size of 0 gives 0. The rest of the buffer up to the size is filled
  // with zeros.
  const Case cases[] = {{"abc", 3, 1, "ab"}, {"abc", 4, 1, "abc"}, {"abc", 10, 1, "abc"}, {"", 4, 0, ""},
                        {"abc", 1, 1, ""}};
  for (const Case& c : cases) {
    char buffer[12];
    // The filler makes stray writes visible. The largest size is 10 and the buffer has 12, so the
    // byte just past the size can be read in each case.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(CopyCString2buffer(c.text, buffer, c.size), c.result) << c.text << " " << c.size;
    EXPECT_STREQ(buffer, c.copied);
    for (unsigned i = static_cast<unsigned>(std::strlen(c.copied)); i < c.size; ++i) EXPECT_EQ(buffer[i], 0);
    EXPECT_EQ(buffer[c.size], 'x') << "nothing past the size is touched";
  }
  char untouched = 'x';
  EXPECT_EQ(CopyCString2buffer("abc", &untouched, 0), 0);
  EXPECT_EQ(untouched, 'x');
}

TEST_F(TerminalSettings, ErrorTextsComeFromTheSystem) {
  EXPECT_FALSE(GetErrorMessage(ERROR_FILE_NOT_FOUND).IsEmpty());
  EXPECT_EQ(std::string(GetErrorMessageEx(ERROR_FILE_NOT_FOUND).GetString()),
            "Error #2: " + std::string(GetErrorMessage(ERROR_FILE_NOT_FOUND).GetString()));
  // A number the system has no text for gives an empty string and no placeholder.
  EXPECT_TRUE(GetErrorMessage(0x1FFFFFFF).IsEmpty());
}

}  // namespace
