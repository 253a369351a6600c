// CastviewRem started as a child process with the known folders in the test's
// sandbox: with nobody at the screen it starts, opens its setup, writes its
// settings file and log, and ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "castview/rem/RemoteProgramSetupData.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace CVRem {
namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testsupport::RunProgram;

fs::path Known(const char* variable) { return fs::path(std::getenv(variable)); }
fs::path IniFile() { return Known("LOCALAPPDATA") / "Tarnwell/IniFiles/CastviewRem.ini"; }
fs::path LogFile() { return Known("LOCALAPPDATA") / "Tarnwell/CastviewRem/CRLog.txt"; }

std::string IniValue(const std::string& section, const std::string& key) {
  return tw::os::ReadProfileString(IniFile().string(), section, key).value_or("<missing>");
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CastviewRemRun, AnInternalTestOpensItsSetupTriesTheAutoStartAndEnds) {
  CRemoteProgramSetupData setup;
  setup.m_nRemoteProcessedDataPort = 50001;
  const fs::path psa = SandboxDir() / "Internal.psa";
  ASSERT_EQ(WriteRemoteProgramSetupFile(psa.string(), setup, "7.23.1"), 0);

  const auto run = RunProgram(BinPath("CastviewRem"), {"/InternalTest=" + psa.string()});
  // The automatic start never connects: the run says so and its exit code tells.
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_TRUE(Contains(run.err, "Castview Remote: Auto-Start Failed. Closing.")) << run.err;
  const std::string log = ReadFile(LogFile());
  EXPECT_TRUE(Contains(log, "Castview Remote is starting up - version 7.23.1.")) << log;
  EXPECT_TRUE(Contains(log, "Auto-Start Failed.")) << log;
  EXPECT_FALSE(Contains(log, "Failed to read settings.")) << log;
  EXPECT_TRUE(Contains(log, "Castview Remote is shutting down.")) << log;
  EXPECT_EQ(IniValue("Diagnostics for Castview Remote", "Path"), LogFile().string());
  // The setup it opened heads the recent files.
  EXPECT_EQ(IniValue("Recent PSA files", "ITEM_1"), psa.string());
  // Nothing changed, so the setup file is left as it was.
  CRemoteProgramSetupData reread;
  ASSERT_EQ(ReadRemoteProgramSetupFile(psa.string(), reread), 0);
  EXPECT_EQ(reread.m_nRemoteProcessedDataPort, 50001);
}

TEST(CastviewRemRun, AMissingCommandLineSetupIsLoggedAndTheDefaultsStay) {
  const std::string missing = (SandboxDir() / "NoSuch.psa").string();
  const auto run = RunProgram(BinPath("CastviewRem"), {"-InternalTest=" + missing, "/queuetest"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::string log = ReadFile(LogFile());
  EXPECT_TRUE(Contains(log, "Invalid PSA path on command line: " + missing)) << log;
  EXPECT_TRUE(Contains(log, "Failed to read settings.")) << log;
  EXPECT_TRUE(Contains(log, "Castview Remote is shutting down.")) << log;
}

TEST(CastviewRemRun, WithoutASwitchItOpensTheSetupItsSettingsFileNamesAndEndsCleanly) {
  CRemoteProgramSetupData setup;
  const fs::path psa = SandboxDir() / "Last.psa";
  ASSERT_EQ(WriteRemoteProgramSetupFile(psa.string(), setup, "7.23.1"), 0);
  tw::testing::WriteFile(IniFile(), "[Setup]\r\nSetupFilePath=" + psa.string() + "\r\n");
  const auto run = RunProgram(BinPath("CastviewRem"), {});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "Castview Remote: nobody at the screen to connect. Closing.")) << run.err;
  EXPECT_EQ(IniValue("Recent PSA files", "ITEM_1"), psa.string());
  EXPECT_TRUE(Contains(ReadFile(LogFile()), "Castview Remote is shutting down."));
}

}  // namespace
}  // namespace CVRem
