/*
 * Runs the built ConfigLister program and compares its exit code, both output streams and the
 * report files with what is expected. The input files are written with the configuration library,
 * and the same library supplies the expected report text, so the tests check the program's choices
 * and not the report's wording. Paths are given relative to the current folder, while the program
 * prints absolute ones, hence the conversion before comparing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/config/TW_ConfigCTD.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

tw::testsupport::ProgramRun ConfigLister(const std::vector<std::string>& args) {
  return RunProgram(BinPath("ConfigLister"), args);
}

// Writes a configuration of the type with the library, as the instrument
// programs do.
void WriteConfiguration(int type, const std::string& path) {
  // A failed ASSERT leaves only this helper; the test that called it goes on.
  std::unique_ptr<CCTD> configuration(CreateCTDObject(type));
  ASSERT_TRUE(configuration);
  // A bare name such as "x.xmlcon" has an empty parent path, so the current folder stands in for
  // it.
  fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
  ASSERT_TRUE(WriteConFile(configuration.get(), path.c_str())) << path;
}

// The report the library gives for the file, read under the path the
// program names it by.
std::string ExpectedReport(const std::string& path) {
  CConfigCTD holder;
  // A fixed text instead of a failure here: a file that does not load shows up as a mismatch in
  // the caller's comparison.
  if (!holder.SelectConFile(path.c_str()) || !holder.GetCTD()) return "(does not load)";
  return holder.GetCTD()->GetReportText(path.c_str());
}

std::string Full(const std::string& path) { return (fs::current_path() / path).string(); }

}  // namespace

TEST(ConfigLister, ReportsEveryLoadableConfigurationThatMatchesAWildcard) {
  WriteConfiguration(CTD_69, "cfg/a.con");
  WriteConfiguration(CTD_81, "cfg/b.xmlcon");
  WriteConfiguration(CTD_264PLUS, "cfg/c.CON");
  WriteFile("cfg/broken.con", "TWL instrument configuration\r\nformat version = 1\r\n");
  WriteFile("cfg/notes.txt", "not a configuration\r\n");
  WriteFile("cfg/notes.concon", "matches the pattern, has no configuration extension\r\n");
  fs::create_directories("cfg/folder.con");
  WriteFile("cfg/a.txt", std::string(10000, 'x'));  // an older, longer report is replaced

  auto run = ConfigLister({"cfg/*.*con"});
  // This 3 is the exit code for reports written, not the number of reports; a single report gives
  // it too.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, Full("cfg/a.txt") + "\n" + Full("cfg/b.txt") + "\n" + Full("cfg/c.txt") +
                         "\n3 reports written to " + Full("cfg") + "\n");
  // The library told why it refused the damaged file.
  EXPECT_NE(run.err.find("cfg/broken.con: "), std::string::npos) << run.err;
  // One refused file does not bring up the message for an empty search as long as others were
  // reported.
  EXPECT_EQ(run.err.find("No configuration files"), std::string::npos);

  EXPECT_EQ(ReadFile("cfg/a.txt"), ExpectedReport("cfg/a.con"));
  EXPECT_EQ(ReadFile("cfg/b.txt"), ExpectedReport("cfg/b.xmlcon"));
  EXPECT_EQ(ReadFile("cfg/c.txt"), ExpectedReport("cfg/c.CON"));
  EXPECT_NE(ReadFile("cfg/c.txt").find("\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("cfg/broken.txt"));
  EXPECT_FALSE(fs::exists("cfg/folder.txt"));
}

TEST(ConfigLister, PutsReportsInTheOutputFolderWhenItExistsAndIsQuietOnRequest) {
  WriteConfiguration(CTD_72PLUS, "in/a.con");
  fs::create_directories("out");
  struct Case {
    std::vector<std::string> args;
    std::string report;  // where the report lands
    bool quiet;
  };
  const Case cases[] = {
      {{"in/a.con", "out", "/S"}, "out/a.txt", true},
      {{"in/a.con", "out", "-s"}, "out/a.txt", true},
      {{"in/a.con", "out/", "-Silent"}, "out/a.txt", true},
      {{"in/a.con", "out"}, "out/a.txt", false},
      {{"in/a.con", Full("out")}, "out/a.txt", false},  // an absolute path is no switch
      {{"in/a.con", "missing", "/s"}, "in/a.txt", true},
      {{"in/a.con", "missing"}, "in/a.txt", false},
      {{"in/a.con", "/s"}, "in/a.txt", true},
      {{"in/A.CON", "out", "/x"}, "out/a.txt", false},  // found without regard to case
  };
  for (const auto& c : cases) {
    // Each row has at least two arguments, so only the third needs a check.
    SCOPED_TRACE(c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : ""));
    // Both possible places are cleared, so a report left by the row before cannot satisfy this
    // one.
    fs::remove("out/a.txt");
    fs::remove("in/a.txt");
    auto run = ConfigLister(c.args);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "");
    std::string folder = Full(fs::path(c.report).parent_path().string());
    // The + binds tighter than ?:, so a quiet run must print nothing at all and any other run both
    // lines.
    EXPECT_EQ(run.out, c.quiet ? "" : Full(c.report) + "\n1 report written to " + folder + "\n");
    // The row that asks for "in/A.CON" is compared under "in/a.con" as well, because the report
    // names the file as it was found on disk.
    EXPECT_EQ(ReadFile(c.report), ExpectedReport("in/a.con"));
  }
}

TEST(ConfigLister, WithoutAFolderPartReportsIntoTheCurrentFolder) {
  WriteConfiguration(CTD_89, "x.xmlcon");
  auto run = ConfigLister({"*.xmlcon"});
  EXPECT_EQ(run.exitCode, 3);
  // The current folder is used directly, since Full(".") would end in "/." and not match the
  // normalized path.
  EXPECT_EQ(run.out, Full("x.txt") + "\n1 report written to " + fs::current_path().string() + "\n");
  EXPECT_EQ(ReadFile("x.txt"), ExpectedReport("x.xmlcon"));
}

TEST(ConfigLister, EndsWithZeroWhenNoReportWasWritten) {
  WriteFile("notes.txt", "TWL instrument configuration\r\n");
  // An empty file has the right extension but does not load, so it counts as not read.
  WriteFile("bad.con", "");
  struct Case {
    std::vector<std::string> args;
    std::string errStart;  // what the library said first, if anything
  };
  // The first two rows name a file that the extension check turns away, the next two match
  // nothing, and the last is refused by the library. All of them end in the same message.
  const Case cases[] = {
      {{"notes.txt"}, ""},
      {{"notes.txt", ".", "/S"}, ""},  // also in quiet mode
      {{"nothing*.con"}, ""},
      {{"no/such/folder/*.con"}, ""},
      {{"bad.con", "-s"}, "bad.con: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    auto run = ConfigLister(c.args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    const std::string message = "No configuration files were found using " + c.args[0] + "\n";
    // An ASSERT, because with a shorter text the subtraction below would wrap around and substr
    // would throw.
    ASSERT_GE(run.err.size(), message.size());
    EXPECT_EQ(run.err.substr(run.err.size() - message.size()), message);
    // rfind from position 0 tests for a prefix; an empty errStart fits whatever was written.
    EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
  }
  EXPECT_FALSE(fs::exists("bad.txt"));
}

TEST(ConfigLister, AReportThatCannotBeWrittenIsNotCounted) {
  WriteConfiguration(CTD_66, "a.con");
  WriteConfiguration(CTD_71, "b.con");
  fs::create_directories("a.txt");  // a folder stands where the report would go
  auto run = ConfigLister({"*.con"});
  // One report out of two is enough for the success code, although the line for the failed a.txt
  // was already printed.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, Full("a.txt") + "\n" + Full("b.txt") + "\n1 report written to " +
                         fs::current_path().string() + "\n");
  // Only the start is compared; the number after it is left open.
  EXPECT_EQ(run.err.rfind("Unable to write report file '" + Full("a.txt") + "'. Error code = ", 0),
            0u)
      << run.err;
  EXPECT_EQ(ReadFile("b.txt"), ExpectedReport("b.con"));

  // It found and read the file: what failed is the report.
  auto alone = ConfigLister({"a.con"});
  // With the same failing file alone no report is left to count, so the code drops to 0.
  EXPECT_EQ(alone.exitCode, 0);
  EXPECT_NE(alone.err.find("No report could be written to " + fs::current_path().string() + "\n"),
            std::string::npos)
      << alone.err;
  EXPECT_EQ(alone.err.find("No configuration files were found"), std::string::npos) << alone.err;
}

TEST(ConfigLister, AFullDiskLeavesNoPartialReport) {
  WriteConfiguration(CTD_66, "a.con");
  // Every write to /dev/full fails for lack of space, so the report fails on the disk and not on
  // opening a folder.
  fs::create_symlink("/dev/full", "a.txt");
  auto run = ConfigLister({"a.con"});
  // 112 is the Windows code ERROR_DISK_FULL.
  EXPECT_EQ(run.err.rfind("Unable to write report file '" + Full("a.txt") + "'. Error code = 112.\n", 0), 0u)
      << run.err;
  // The link is still there, so the failed attempt did not replace the target, and the loop below
  // checks that no temporary file stayed behind.
  EXPECT_TRUE(fs::is_symlink("a.txt"));
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST(ConfigLister, PrintsItsUsage) {
  const std::string usage =
      "usage: ConfigLister infile [outdir [/S]]\n"
      "\tinfile:\tpath to .con or .xmlcon file(s) - wildcard *.*con permitted\n"
      "\toutdir:\tdirectory for report files - defaults to input directory\n"
      "\t/S\tno messages to console\n";
  // Only the first argument decides, so the words after "/?" and "-?" are ignored.
  const std::vector<std::string> cases[] = {{}, {"?"}, {"/?", "out"}, {"-?", "out", "/S"}};
  for (const auto& args : cases) {
    auto run = ConfigLister(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, usage);
    EXPECT_EQ(run.err, "");
  }
}
