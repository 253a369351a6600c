// Castview started as a child process with the known folders in the test's
// sandbox: its settings file, its log, its temporary files and the ways an
// automatic start ends a run that cannot begin.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "castview/hub/program/CastviewApp.h"
#include "platform/os/Handles.h"
#include "platform/os/Instances.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

fs::path Known(const char* variable) { return fs::path(std::getenv(variable)); }
fs::path IniFile() { return Known("LOCALAPPDATA") / "Tarnwell/IniFiles/Castview.ini"; }
fs::path LogFile() { return Known("LOCALAPPDATA") / "Tarnwell/Castview/CVLog.txt"; }
fs::path TempFolder() { return Known("TMP") / "Tarnwell/Castview"; }

std::string IniValue(const std::string& section, const std::string& key) {
  return tw::os::ReadProfileString(IniFile().string(), section, key).value_or("<missing>");
}

class CastviewStartup : public ::testing::Test {};

// The run that ends at once: automatic playback and acquisition together.
tw::testsupport::ProgramRun RunEndingAtOnce() { return RunProgram(BinPath("Castview"), {"/aa=a.psa", "/autostart=b.psa"}); }

// A process whose program file is named `name` (a copy of sleep), running
// until the object ends; so a test sees another copy of a program running.
class CRunningProgram {
 public:
  explicit CRunningProgram(const std::string& name) {
    const fs::path copy = SandboxDir() / "others" / name;
    fs::create_directories(copy.parent_path());
    fs::copy_file("/bin/sleep", copy);
    const int before = tw::os::CountRunningInstances(name);
    tw::os::ProcessOptions options;
    EXPECT_TRUE(tw::os::StartProcess({copy.string(), "300"}, options, &m_started));
    for (int i = 0; i < 3000 && tw::os::CountRunningInstances(name) <= before; ++i) ::usleep(10000);
  }
  ~CRunningProgram() {
    if (m_started.processId) ::kill(static_cast<pid_t>(m_started.processId), SIGKILL);
    if (m_started.process) {
      WaitForSingleObject(m_started.process, INFINITE);
      CloseHandle(m_started.process);
    }
  }

 private:
  tw::os::StartedProcess m_started;
};

// One leftover file per prefix, and one that is not Castview's.
std::vector<fs::path> WriteLeftovers() {
  std::vector<fs::path> files;
  for (const char* prefix : kTempFilePrefixes) files.push_back(WriteFile(TempFolder() / (std::string(prefix) + "1A2B.tmp"), "x"));
  WriteFile(TempFolder() / "OTHER.tmp", "x");
  return files;
}

TEST_F(CastviewStartup, TheFirstRunWritesBothLogPathsAndLogsItsStart) {
  const auto run = RunEndingAtOnce();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(IniValue("Diagnostics for Castview", "Path"), LogFile().string());
  EXPECT_EQ(IniValue("Diagnostics for CastviewAcq", "Path"),
            (Known("LOCALAPPDATA") / "Tarnwell/Castview/CALog.txt").string());
  const std::string log = ReadFile(LogFile());
  EXPECT_NE(log.find("Castview is starting up - version 7.23.1."), std::string::npos) << log;
  // Both automatic starts: the command-line error, before any window.
  EXPECT_NE(log.find("Castview command line specified both 'autostart=' and 'aa='. Castview cannot continue."),
            std::string::npos);
  EXPECT_NE(run.err.find("Command line error. Castview cannot continue. See error log for details."),
            std::string::npos);
  EXPECT_EQ(log.find("Castview is shutting down."), std::string::npos);
}

TEST_F(CastviewStartup, WithTheLogOffNoLogIsKeptButBothPathsAreWritten) {
  WriteFile(IniFile(), "[Diagnostics for Castview]\r\nLog=0\r\n");
  RunEndingAtOnce();
  EXPECT_FALSE(fs::exists(LogFile()));
  EXPECT_EQ(IniValue("Diagnostics for Castview", "Path"), LogFile().string());
  EXPECT_NE(IniValue("Diagnostics for CastviewAcq", "Path"), "<missing>");
}

TEST_F(CastviewStartup, ASettingsFileOfTheOlderFolderIsMovedBeforeItIsRead) {
  const fs::path ownLog = SandboxDir() / "own.log";
  WriteFile(Known("USERPROFILE") / "Local Settings/Apps/Tarnwell/Castview.ini",
            "[Diagnostics for Castview]\r\nPath=" + ownLog.string() + "\r\n");
  RunEndingAtOnce();
  EXPECT_EQ(IniValue("Diagnostics for Castview", "Path"), ownLog.string());
  EXPECT_NE(ReadFile(ownLog).find("Castview is starting up - version 7.23.1."), std::string::npos);
}

TEST_F(CastviewStartup, ASingleCastviewDeletesItsLeftoverTemporaryFiles) {
  const auto files = WriteLeftovers();
  RunEndingAtOnce();
  for (const fs::path& file : files) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(TempFolder() / "OTHER.tmp"));
}

TEST_F(CastviewStartup, ASecondCastviewWarnsAndLeavesTheTemporaryFiles) {
  const auto files = WriteLeftovers();
  const CRunningProgram first("Castview");
  RunEndingAtOnce();
  for (const fs::path& file : files) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_NE(ReadFile(LogFile()).find("WARNING: there are now 2 instances of Castview running."), std::string::npos);
}

TEST_F(CastviewStartup, TheLiveFilesOfARunningCastviewRemAreLeftAlone) {
  const auto files = WriteLeftovers();
  const CRunningProgram remote("CastviewRem");
  RunEndingAtOnce();
  for (const fs::path& file : files) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(CastviewStartup, AnAutomaticStartWhoseSetupCannotBeReadEndsTheRunWithItsReason) {
  const std::string missing = (SandboxDir() / "missing.psa").string();
  for (const std::string option : {"/autostart=", "/aa="}) {
    SCOPED_TRACE(option);
    const auto run = RunProgram(BinPath("Castview"), {option + missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Invalid PSA path on command line: " + missing), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Failed to read settings."), std::string::npos);
    EXPECT_NE(ReadFile(LogFile()).find("Castview is shutting down."), std::string::npos);
  }
}

}  // namespace
}  // namespace CV2004
