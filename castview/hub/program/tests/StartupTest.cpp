// Castview started as a child process with the known folders in the test's
// sandbox: its settings file, its log, its temporary files and the ways an
// automatic start ends a run that cannot begin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/TempFolderInstances.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/os/Handles.h"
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

// Runs the built program as a child and judges it from outside, by its exit code, its error output
// and the files it leaves under the known folders. The path helpers read those folders from
// environment variables, which must be set before they are called, as a null from getenv cannot
// make a path. Most tests arrange files first, then use RunEndingAtOnce, whose two conflicting
// options stop the program early but after its settings, log and temporary files have been dealt
// with. The later tests give one automatic option and a setup that fails at a chosen stage, then
// look for the reason and the shutdown line.
fs::path Known(const char* variable) { return fs::path(std::getenv(variable)); }
fs::path IniFile() { return Known("LOCALAPPDATA") / "Tarnwell/IniFiles/Castview.ini"; }
fs::path LogFile() { return Known("LOCALAPPDATA") / "Tarnwell/Castview/CVLog.txt"; }
fs::path TempFolder() { return Known("TMP") / "Tarnwell/Castview"; }

// The fallback text keeps an absent key apart from one that is present but empty, which the check
// of the CastviewAcq path relies on.
std::string IniValue(const std::string& section, const std::string& key) {
  return tw::os::ReadProfileString(IniFile().string(), section, key).value_or("<missing>");
}

// Holds no state of its own; what a test arranges lies in the sandbox's files and in the objects
// it keeps alive.
class CastviewStartup : public ::testing::Test {};

// The run that ends at once: automatic playback and acquisition together.
tw::testsupport::ProgramRun RunEndingAtOnce() { return RunProgram(BinPath("Castview"), {"/aa=a.psa", "/autostart=b.psa"}); }

// Another program using the temporary folder, as a running one holds it.
std::unique_ptr<CTempFolderInstances> AnotherProgramRunning(const std::string& program) {
  // No Castview may have run yet in this sandbox, so the folder is made here. The other program
  // counts as running for as long as the returned object lives, so the caller has to keep it in a
  // variable.
  fs::create_directories(TempFolder());
  return std::make_unique<CTempFolderInstances>(TempFolder().string() + "/", program);
}

// One leftover file per prefix, and one that is not Castview's.
std::vector<fs::path> WriteLeftovers() {
  std::vector<fs::path> files;
  // The prefixes come from the program's own list, so one added there is covered here without a
  // change.
  for (const char* prefix : kTempFilePrefixes) files.push_back(WriteFile(TempFolder() / (std::string(prefix) + "1A2B.tmp"), "x"));
  // This file is left out of the returned list, because it must survive even when the others are
  // deleted.
  WriteFile(TempFolder() / "OTHER.tmp", "x");
  return files;
}

TEST_F(CastviewStartup, TheFirstRunWritesBothLogPathsAndLogsItsStart) {
  const auto run = RunEndingAtOnce();
  // Exit code 1 comes with a written log and settings file: the command-line error is raised only
  // after both have been set up.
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
  // This early end happens before the stage that logs a shutdown; the automatic starts that fail
  // later do log it.
  EXPECT_EQ(log.find("Castview is shutting down."), std::string::npos);
}

TEST_F(CastviewStartup, WithTheLogOffNoLogIsKeptButBothPathsAreWritten) {
  // Only the switch is given and no path, so the path found afterwards must have been written by
  // the run itself.
  WriteFile(IniFile(), "[Diagnostics for Castview]\r\nLog=0\r\n");
  RunEndingAtOnce();
  EXPECT_FALSE(fs::exists(LogFile()));
  EXPECT_EQ(IniValue("Diagnostics for Castview", "Path"), LogFile().string());
  EXPECT_NE(IniValue("Diagnostics for CastviewAcq", "Path"), "<missing>");
}

TEST_F(CastviewStartup, ASettingsFileOfTheOlderFolderIsMovedBeforeItIsRead) {
  const fs::path ownLog = SandboxDir() / "own.log";
  // The older file names a log of its own. If it were moved only after the settings had been read,
  // the start-up line would go to the default log and not to own.log.
  WriteFile(Known("USERPROFILE") / "Local Settings/Apps/Tarnwell/Castview.ini",
            "[Diagnostics for Castview]\r\nPath=" + ownLog.string() + "\r\n");
  RunEndingAtOnce();
  // IniValue reads the new location, so finding the path there shows the move, and the default
  // path has not replaced it.
  EXPECT_EQ(IniValue("Diagnostics for Castview", "Path"), ownLog.string());
  EXPECT_NE(ReadFile(ownLog).find("Castview is starting up - version 7.23.1."), std::string::npos);
}

TEST_F(CastviewStartup, ASingleCastviewDeletesItsLeftoverTemporaryFiles) {
  const auto files = WriteLeftovers();
  // A run that stops on its command line still cleans up, so no complete session is needed here.
  RunEndingAtOnce();
  for (const fs::path& file : files) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(TempFolder() / "OTHER.tmp"));
}

TEST_F(CastviewStartup, ASecondCastviewWarnsAndLeavesTheTemporaryFiles) {
  const auto files = WriteLeftovers();
  // The variable keeps the first instance registered while the child runs: one held here and one
  // started make the 2 in the warning.
  const auto first = AnotherProgramRunning("Castview");
  RunEndingAtOnce();
  for (const fs::path& file : files) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_NE(ReadFile(LogFile()).find("WARNING: there are now 2 instances of Castview running."), std::string::npos);
}

TEST_F(CastviewStartup, TheLiveFilesOfARunningCastviewRemAreLeftAlone) {
  // The same files serve both runs: they must survive the first, with CastviewRem registered, and
  // be gone after the second.
  const auto files = WriteLeftovers();
  auto remote = AnotherProgramRunning("CastviewRem");
  RunEndingAtOnce();
  for (const fs::path& file : files) EXPECT_TRUE(fs::exists(file)) << file;
  // Once it has ended, its lock is a leftover too.
  remote.reset();
  // An empty lock written by hand stands for one left by a program that has ended. No object holds
  // it, so its mere presence must not count as a running instance.
  WriteFile(TempFolder() / "CastviewRem-1.lock", "");
  RunEndingAtOnce();
  for (const fs::path& file : files) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(TempFolder() / "CastviewRem-1.lock"));
}

TEST_F(CastviewStartup, AnAutomaticStartWhoseSetupCannotBeReadEndsTheRunWithItsReason) {
  const std::string missing = (SandboxDir() / "missing.psa").string();
  // Acquisition and playback must fail alike; the trace adds the option to a failure message so
  // that the two passes can be told apart.
  for (const std::string option : {"/autostart=", "/aa="}) {
    SCOPED_TRACE(option);
    const auto run = RunProgram(BinPath("Castview"), {option + missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Invalid PSA path on command line: " + missing), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Failed to read settings."), std::string::npos);
    EXPECT_NE(ReadFile(LogFile()).find("Castview is shutting down."), std::string::npos);
  }
}

TEST_F(CastviewStartup, AnAutomaticAcquisitionWithoutAnInstrumentConfigurationEndsTheRun) {
  const fs::path setup = SandboxDir() / "default.psa";
  // The child gets a copy in the sandbox, so nothing it might write to its setup reaches the
  // golden file.
  fs::copy_file(fs::path(TW_TEST_SOURCE_DIR) / "../../tests/golden/default.psa", setup);
  const auto run = RunProgram(BinPath("Castview"), {"/autostart=" + setup.string()});
  EXPECT_EQ(run.exitCode, 1);
  // A setup that names no instrument configuration is not taken at all.
  EXPECT_NE(run.err.find("Failed to read settings. The automatic start is canceled."), std::string::npos) << run.err;
  EXPECT_NE(ReadFile(LogFile()).find("Castview is shutting down."), std::string::npos);
}

// The default setup of a real instrument configuration, with the changes
// (text found, text put in its place) made to it.
fs::path SetupOfARealConfiguration(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& changes) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  const fs::path configuration = SandboxDir() / "ship.xmlcon";
  EXPECT_NE(WriteConFile(ctd.get(), configuration.string().c_str()), 0);
  std::string setup = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "../../tests/golden/default.psa");
  // Replaces the first match only. A text that is not found fails the test here, so a changed
  // golden file cannot quietly leave a setup without its intended change.
  auto replace = [&setup](const std::string& from, const std::string& to) {
    const std::size_t at = setup.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    setup.replace(at, from.size(), to);
  };
  // The default setup has no configuration entry, so one is added behind the data file entry. The
  // search text is the escaped form, as it stands in the file.
  replace("<DataFilePath value=\"&lt;none selected&gt;\" />",
          "<DataFilePath value=\"&lt;none selected&gt;\" />\r\n    <ConfigurationFilePath value=\"" +
              configuration.string() + "\" />");
  // Runs after the insertion, which leaves the data file entry as it was, so a caller can still
  // replace that entry and the configuration line behind it stays.
  for (const auto& [from, to] : changes) replace(from, to);
  return WriteFile(SandboxDir() / name, setup);
}

// Serial data output on, on a port whose device is not there.
fs::path SetupWithSerialOutputOnAMissingPort() {
  // Archiving goes off and the data file stays at none selected, so the serial output is the part
  // of this setup that is meant to fail.
  return SetupOfARealConfiguration("serial.psa",
                                   {{"<ArchiveData value=\"1\" />", "<ArchiveData value=\"0\" />"},
                                    {"<EnableSerialPortOutput value=\"0\" />", "<EnableSerialPortOutput value=\"1\" />"}});
}

TEST_F(CastviewStartup, AnAutomaticAcquisitionWhoseSerialOutputCannotOpenEndsTheRunNamingThePort) {
  const fs::path setup = SetupWithSerialOutputOnAMissingPort();
  // The variable ties COM3 to a path that does not exist. It is set before the child starts and
  // removed after it has ended, so later tests in this process do not see it.
  setenv("TW_COM3", (SandboxDir() / "no-such-device").c_str(), 1);
  const auto run = RunProgram(BinPath("Castview"), {"/autostart=" + setup.string()});
  unsetenv("TW_COM3");
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // The message must give the port by its name, COM3, and not by the device path behind it.
  EXPECT_NE(run.err.find("Failed to initialize serial port, COM3, for Serial Port Output of processed data."),
            std::string::npos)
      << run.err;
  EXPECT_NE(ReadFile(LogFile()).find("Castview is shutting down."), std::string::npos);
}

TEST_F(CastviewStartup, AnAutomaticAcquisitionWhoseBottleLogCannotBeMadeEndsTheRunWithItsReason) {
  // A folder where the cast's bottle log would go: the log cannot be made.
  const fs::path data = SandboxDir() / "cast.hex";
  // The bottle log takes the data file's name with another ending: cast.hex leads to cast.bl, so
  // the folder must have exactly this name to be in the way.
  fs::create_directory(SandboxDir() / "cast.bl");
  // Archiving keeps its default of 1 here and a real data path is given. The sampler text ends
  // right after the type, so the element's other attributes stay as they are.
  const fs::path setup = SetupOfARealConfiguration(
      "sampler.psa", {{"<DataFilePath value=\"&lt;none selected&gt;\" />", "<DataFilePath value=\"" + data.string() + "\" />"},
                      {"<WaterSamplerConfiguration Type=\"0\"", "<WaterSamplerConfiguration Type=\"5\""}});
  const auto run = RunProgram(BinPath("Castview"), {"/autostart=" + setup.string()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("Failed to initialize the .bl file."), std::string::npos) << run.err;
  EXPECT_NE(ReadFile(LogFile()).find("Castview is shutting down."), std::string::npos);
}

}  // namespace
}  // namespace CV2004
