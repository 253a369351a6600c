// Castview's command line: one table of options, its markers and letter
// case, the path problems and what validation logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castview/hub/program/CastviewCommandLineInfo.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// Hands the words over one at a time as the framework does for a program's command line: a switch
// loses its one marker character and is flagged TRUE, another word is passed whole with FALSE, and
// the final word is marked as last. An empty list leaves every field at its default.
CCastviewCommandLineInfo Parse(const std::vector<std::string>& words) {
  CCastviewCommandLineInfo info;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char* word = words[i].c_str();
    const BOOL last = i + 1 == words.size();
    if (info.IsSwitch(word)) info.ParseParam(word + 1, TRUE, last);
    else info.ParseParam(word, FALSE, last);
  }
  return info;
}

class CommandLine : public ::testing::Test {
 protected:
  // The log goes to a file in the sandbox, where Log() can read back what parsing and validation
  // wrote.
  void SetUp() override {
    TWUtility::CDiagnostics::Initialize((SandboxDir() / "log.txt").string().c_str(), 3, 1);
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  static std::string Log() { return ReadFile(SandboxDir() / "log.txt"); }
  tw::mfc::TestDriver m_driver;
};

TEST_F(CommandLine, MarkersAndLetterCaseSelectTheSameOptionAndWordsWithoutMarkerAreIgnored) {
  for (const char* word : {"/u", "-u", "/U", "-U"}) EXPECT_EQ(Parse({word}).m_bUniqueDataFile, 1) << word;
  EXPECT_EQ(Parse({"u"}).m_bUniqueDataFile, 0);
  EXPECT_EQ(Parse({"/ux"}).m_bUniqueDataFile, 0);  // whole words only
  // This option is matched by its beginning, unlike /u above, so extra letters do not spoil it.
  EXPECT_EQ(Parse({"-CalcTestAnything"}).m_bCalcTest, 1);
  EXPECT_EQ(Parse({"/ignorenmeachecksum=1"}).m_bIgnoreNMEAChecksum, 1);
  EXPECT_EQ(Parse({"/?"}).m_bHelpRequested, 1);
  EXPECT_EQ(Parse({"-h"}).m_bHelpRequested, 1);
}

// One command line sets many fields at once, so an option that disturbed another's field would
// show. Numbers are read from their leading digits: "30min" gives 30, while "x" gives 0.
TEST_F(CommandLine, TheOptionsSetTheirFields) {
  const std::string setup = (SandboxDir() / "a.psa").string();
  const CCastviewCommandLineInfo info =
      Parse({"/AUTOSTART=" + setup, "/autostop=30min", "-Counters=250", "/NoDeckUnit", "/ShowAlarms", "/QueueTest",
             "/AutoFireOnDowncast", "/t0pcor=0.5", "/t1pcor=x", "/wrap71cond=12.25"});
  EXPECT_EQ(info.m_bAutomaticAcquisition, 1);
  EXPECT_EQ(info.m_strPsaPath, setup);
  EXPECT_EQ(info.m_nAutoStopMinutes, 30);
  EXPECT_EQ(info.m_bStartupDelayGiven, 1);
  EXPECT_EQ(info.m_nStartupDelay, 250);
  // /NoDeckUnit has no flag of its own; it is stored as -1 in the deck unit's field.
  EXPECT_EQ(info.m_nDeckUnit, -1);
  EXPECT_EQ(info.m_bShowAlarms, 1);
  EXPECT_EQ(info.m_bQueueTest, 1);
  EXPECT_EQ(info.m_bAutoFireOnDowncast, 1);
  // Two of the three corrections could be read, which is enough to set the flag. When the sole
  // correction is letters, as in the case further down, it stays 0.
  EXPECT_EQ(info.m_bSensorOptionsGiven, 1);
  EXPECT_DOUBLE_EQ(info.m_sensorOptions.m_t0pcor, 0.5);
  EXPECT_DOUBLE_EQ(info.m_sensorOptions.m_t1pcor, 0.0);  // letters leave it
  EXPECT_DOUBLE_EQ(info.m_sensorOptions.m_wrap71cond, 12.25);
  EXPECT_EQ(Parse({"/t1pcor=abc"}).m_bSensorOptionsGiven, 0);
  EXPECT_EQ(Parse({"/autostop=x"}).m_nAutoStopMinutes, 0);
  EXPECT_EQ(Parse({"/p=" + setup}).m_strPsaPath, setup);
  // /p= and /autostart= fill the same path; the flag is what tells opening a setup from starting a
  // cast with it.
  EXPECT_EQ(Parse({"/p=" + setup}).m_bAutomaticAcquisition, 0);
}

// A path of 255 characters is accepted and one of 256 is not. The path is then left empty while
// the flag stays set, which is how validation can still name the option that went wrong.
TEST_F(CommandLine, AnOverlongSetupPathIsProblemOneAndKeepsTheFlag) {
  const CCastviewCommandLineInfo info = Parse({"/aa=" + std::string(260, 'x')});
  EXPECT_EQ(info.m_bAutomaticPlayback, 1);
  EXPECT_EQ(info.m_strPsaPath, "");
  EXPECT_EQ(info.m_nProblem, 1);
  EXPECT_EQ(Parse({"/autostart=" + std::string(256, 'x')}).m_nProblem, 1);
  EXPECT_EQ(Parse({"/autostart=" + std::string(255, 'x')}).m_nProblem, 0);
  // Validation runs on a copy because the parsed object is const.
  CCastviewCommandLineInfo copy = info;
  EXPECT_EQ(copy.Validate(), 1);
  EXPECT_NE(Log().find("Command line 'aa' flag ignored. Program setup [.psa] file not specified."), std::string::npos);
}

// Parsing sets the problem number, 2 for /c=, 3 for /o= and 4 for /i=, and validation writes the
// text. Each of these is survivable: Validate returns 1 and the option is dropped. A good path
// without /aa= is no problem, hence 0, but is still logged as ignored.
TEST_F(CommandLine, PathProblemsAreLoggedAndThePlaybackFilesNeedAutomaticPlayback) {
  struct Case {
    std::vector<std::string> words;
    int problem;
    std::string logged;
  };
  const std::string existing = WriteFile(SandboxDir() / "a.xmlcon", "x").string();
  const std::string missing = (SandboxDir() / "missing.hex").string();
  const std::vector<Case> cases = {
      {{"/c=" + missing}, 2, "Command line '/c=' flag ignored - file '" + missing + "' not found."},
      {{"/c="}, 2, "Command line '/c=' flag ignored. Instrument configuration [.xmlcon or .con] file not specified."},
      {{"/o="}, 3, "Command line '/o=' flag ignored. Shared file output path not specified."},
      {{"/i=" + missing}, 4, "Command line '/i=' flag ignored - file '" + missing + "' not found."},
      {{"/i="}, 4, "Command line '/i=' flag ignored. File to playback [.hex or .dat file] not specified."},
      {{"/c=" + existing}, 0, "Command line '/c=' option ignored - only vaild if '/aa=' option is also specified."},
      {{"/o=out.xml"}, 0, "Command line '/o=' option ignored - only vaild if '/aa=' option is also specified."},
      // The last problem found is the one reported.
      {{"/o=", "/c=" + missing}, 2, "Command line '/c=' flag ignored - file '" + missing + "' not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    TWUtility::CDiagnostics::Initialize((SandboxDir() / "log.txt").string().c_str(), 3, 1);
    CCastviewCommandLineInfo info = Parse(c.words);
    EXPECT_EQ(info.m_nProblem, c.problem);
    EXPECT_EQ(info.Validate(), 1);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    // The sum is zero when none of the three files was accepted.
    EXPECT_EQ(info.m_bConFileValid + info.m_bSharedFilePathValid + info.m_bPlaybackFileValid, 0);
  }
  // The same two options count once /aa= is there. The shared output file does not exist yet, and
  // need not.
  CCastviewCommandLineInfo playback = Parse({"/aa=a.psa", "/c=" + existing, "/o=out.xml"});
  EXPECT_EQ(playback.Validate(), 1);
  EXPECT_EQ(playback.m_bConFileValid, 1);
  EXPECT_EQ(playback.m_bSharedFilePathValid, 1);
}

TEST_F(CommandLine, AutomaticPlaybackAndAcquisitionTogetherEndCastview) {
  // Validate shows its message box itself, so the answer has to be waiting.
  m_driver.AnswerBox("", "", IDOK);
  CCastviewCommandLineInfo info = Parse({"/aa=a.psa", "/autostart=b.psa"});
  // Zero tells the caller to stop, where the problems in the tests above still gave 1.
  EXPECT_EQ(info.Validate(), 0);
  EXPECT_NE(Log().find("Castview command line specified both 'autostart=' and 'aa='. Castview cannot continue."),
            std::string::npos);
  ASSERT_FALSE(m_driver.Boxes().empty());
  EXPECT_EQ(m_driver.Boxes().back().text, "Command line error. Castview cannot continue. See error log for details.");
}

}  // namespace
}  // namespace CV2004
