/*
 * Checks what ConfigPeek shows, logs and returns. All tests but the last run the built program and
 * look at its exit code, error stream and log file; the last calls Run directly, because displays
 * that fail or throw can only be passed in from code. Logs are compared as whole lists of lines
 * without their time stamps. Since the program appends to an existing log, tests that go through
 * several cases with an exact log remove it after each one.
 */
#include <gtest/gtest.h>

#include "platform/mfc/Exception.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/config/TW_ConfigCTD.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/configpeek/ConfigPeek.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

tw::testsupport::ProgramRun ConfigPeek(const std::vector<std::string>& args) {
  return RunProgram(BinPath("ConfigPeek"), args);
}

// The folder of the path must exist already. A failed ASSERT ends only this helper, not the test
// that called it.
void WriteConfiguration(int type, const std::string& path) {
  std::unique_ptr<CCTD> configuration(CreateCTDObject(type));
  ASSERT_TRUE(configuration);
  ASSERT_TRUE(WriteConFile(configuration.get(), path.c_str())) << path;
}

// What the display shows of the file: its report under the instrument's name.
std::string Shown(const std::string& path) {
  CConfigCTD holder;
  if (!holder.SelectConFile(path.c_str())) return "(does not load)";
  // The form in which the message box of a run without a screen arrives on the error stream:
  // caption, colon, text and a line end.
  return std::string(holder.GetCTD()->GetCTD_Name()) + ": " +
         holder.GetCTD()->GetReportText(path.c_str()) + "\n";
}

// The texts of the log's lines, without their time stamps; the empty line
// each start of the log writes stays as "".
std::vector<std::string> LogTexts(const std::string& path) {
  std::vector<std::string> texts;
  std::string log = ReadFile(path);
  static const std::regex stamp(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d (.*)$)");
  std::size_t start = 0;
  // Adding 2 steps over both characters of the line end. For "a\r\nb\r\n" the ends are found at 1
  // and 4, so start goes 0, 3, 6 and finishes at the log's size; the check after the loop relies
  // on that.
  for (std::size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = log.substr(start, end - start);
    std::smatch m;
    // A line without a stamp is kept whole. The match points into line, so its text is copied out
    // while line still exists.
    texts.push_back(std::regex_match(line, m, stamp) ? m[1].str() : line);
  }
  EXPECT_EQ(start, log.size()) << "the log ends in the middle of a line";
  return texts;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(ConfigPeek, ShowsTheConfigurationAndLogsOnlyWhenAskedTo) {
  WriteConfiguration(CTD_69, "a.con");
  auto run = ConfigPeek({"a.con"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, Shown("a.con"));
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::current_path()))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"a.con", "env"}));  // no file was written

  // Any level that is not a non-negative number logs at the default level,
  // which takes the error lines; an existing log is appended to.
  WriteConfiguration(CTD_81, "b.xmlcon");
  WriteFile("log.txt", "earlier\r\n");
  // The empty entry stands for no third argument at all: it is not added to the command line
  // below.
  for (const char* level : {"", "-1", "0", "3", "x"}) {
    // The file on disk is b.xmlcon; the capitals check that it is found whatever the case and
    // named as typed.
    std::vector<std::string> args = {"B.XMLCON", "log.txt"};
    if (*level) args.push_back(level);
    auto logged = ConfigPeek(args);
    EXPECT_EQ(logged.exitCode, 0) << level;
    EXPECT_NE(logged.err.find(Shown("B.XMLCON")), std::string::npos) << logged.err;
  }
  // Level 3 takes the developer's traces too: the XML reader's of the .xmlcon.
  Texts once = {"", "ConfigPeek is starting up.", "ConfigPeek is shutting down."};
  Texts traced = {"", "ConfigPeek is starting up.", "XML document loaded successfully", "ConfigPeek is shutting down."};
  Texts expected = {"earlier"};
  // Index 3 is the level "3" in the list above, the one run with the extra trace line. Together
  // with "earlier" that makes 1 + 4 * 3 + 4 = 17 lines.
  for (int i = 0; i < 5; ++i) {
    const Texts& run = i == 3 ? traced : once;
    expected.insert(expected.end(), run.begin(), run.end());
  }
  EXPECT_EQ(LogTexts("log.txt"), expected);
}

TEST(ConfigPeek, AMissingOrUnloadableFileEndsWithOneAndIsLogged) {
  // The file exists but holds nothing beyond its first line, so it passes the file check and fails
  // in the load.
  WriteFile("bad.con", "TWL instrument configuration\r\n");
  fs::create_directories("folder.con");
  struct Case {
    std::string file, err, logged;
  };
  const Case cases[] = {
      {"missing.con", "input file not found: missing.con\n", "ConfigPeek: Input file not found"},
      {"folder.con", "input file not found: folder.con\n", "ConfigPeek: Input file not found"},
      {"bad.con", "SelectConFile failed for bad.con", "ConfigPeek: SelectConFile failed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A level of -1 falls back to the default, which still takes the error lines.
    auto run = ConfigPeek({c.file, "log.txt", "-1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(LogTexts("log.txt"),
              (Texts{"", "ConfigPeek is starting up.", c.logged, "ConfigPeek is shutting down."}));
    // Gives the next case an empty start, and lets the check below show that a run without a log
    // path creates no log.
    fs::remove("log.txt");

    auto unlogged = ConfigPeek({c.file});
    EXPECT_EQ(unlogged.exitCode, 1);
    EXPECT_EQ(unlogged.err, c.err);
    EXPECT_FALSE(fs::exists("log.txt"));
  }
}

TEST(ConfigPeek, MovesTheLibrarySettingsFileFromItsOldPlaceWhenLogging) {
  WriteConfiguration(CTD_72, "a.con");
  // Both environment variables must be set, since a path cannot be built from a null pointer.
  const fs::path old =
      fs::path(std::getenv("USERPROFILE")) / "Local Settings/Apps/Tarnwell/TW_ConfigCTD.ini";
  const fs::path current =
      fs::path(std::getenv("LOCALAPPDATA")) / "Tarnwell/IniFiles/TW_ConfigCTD.ini";
  WriteFile(old, "[Settings]\r\nKey=1\r\n");

  EXPECT_EQ(ConfigPeek({"a.con"}).exitCode, 0);
  // Without a log path the settings file is left where it is.
  EXPECT_FALSE(fs::exists(current));
  EXPECT_EQ(ConfigPeek({"a.con", "log.txt"}).exitCode, 0);
  EXPECT_EQ(ReadFile(current), "[Settings]\r\nKey=1\r\n");
  // The old file stays in place, so the settings are copied.
  EXPECT_TRUE(fs::exists(old));
}

TEST(ConfigPeek, PrintsItsUsage) {
  // Covers no arguments, the help words in either case, and one argument too many.
  const std::vector<std::string> cases[] = {{}, {"?"}, {"/?"}, {"h"}, {"H"}, {"/H"},
                                            {"a.con", "log.txt", "2", "more"}};
  for (const auto& args : cases) {
    auto run = ConfigPeek(args);
    // Usage shares the failure code 1 and goes to the error stream, leaving the output empty.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "usage: ConfigPeek con_file_path [log_file_path [log_level]]\n");
  }
  // Beside a log path, "?" is a file name.
  auto run = ConfigPeek({"?", "log.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "input file not found: ?\n");
}

TEST(ConfigPeek, ADisplayThatFailsOrThrowsEndsWithOne) {
  WriteConfiguration(CTD_87, "a.con");
  struct Case {
    tw::configpeek::Display display;
    std::string err, logged;
  };
  // The throwing lambdas need their "-> int": a body that only throws would be deduced as void and
  // not fit Display. The pointers made with new are released by Peek's handlers.
  const Case cases[] = {
      {[](CConfigCTD&) { return 0; }, "DispSelectedConFile failed for a.con",
       "ConfigPeek: DispSelectedConFile failed."},
      {[](CConfigCTD&) -> int { throw new CUserException; }, "",
       "DisplaySelectedConFile through a CUserException."},
      {[](CConfigCTD&) -> int { throw new CMemoryException; }, "",
       "DisplaySelectedConFile through a CException."},
      {[](CConfigCTD&) -> int { throw std::runtime_error("display"); }, "",
       "DisplaySelectedConFile through an Exception...No further information is available."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // Starts at a value Peek does not set, so the 4 expected below also proves that the display
    // was called.
    int setting = -1;
    // Wraps each case's display to record what the holder looks like at that moment: the setting
    // is already made and the file's type already loaded.
    auto display = [&](CConfigCTD& holder) {
      setting = holder.m_nSetting;
      EXPECT_EQ(holder.m_selCTD_ID, CTD_87);
      return c.display(holder);
    };
    std::ostringstream err;
    EXPECT_EQ(tw::configpeek::Run({"a.con", "log.txt"}, err, display), 1);
    EXPECT_EQ(setting, 4);
    EXPECT_EQ(err.str(), c.err);
    // The closing line must be there even after an exception, which shows that Run carried on to
    // its end.
    EXPECT_EQ(LogTexts("log.txt"),
              (Texts{"", "ConfigPeek is starting up.", c.logged, "ConfigPeek is shutting down."}));
    fs::remove("log.txt");
  }
}
