// Castview started as a child process to play a file by itself ("aa=" with
// "c=" and "i="): the files written by the SimulateCast program, the whole
// cast played, and Castview closed at the end with its exit status; a file
// that cannot be played ends the run with the reason on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testsupport::RunProgram;

fs::path LogFile() { return fs::path(std::getenv("LOCALAPPDATA")) / "Tarnwell/Castview/CVLog.txt"; }

// SimulateCast's files for a short cast of the instrument type: base.hex, .hdr, .xmlcon.
fs::path SimulatedCast(const std::string& base, const std::string& type) {
  const fs::path path = SandboxDir() / base;
  const auto run = RunProgram(BinPath("SimulateCast"), {"--type", type, "--out", path.string(), "--depth", "6"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return path;
}

// The default setup naming the configuration (a setup must name one Castview
// can read); with `outputs`, the playback feeds the outputs and the shared
// file output is on.
fs::path DefaultSetup(const fs::path& configuration, bool outputs = false) {
  std::string setup = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "../../tests/golden/default.psa");
  auto replace = [&setup](const std::string& from, const std::string& to) {
    const std::size_t at = setup.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    setup.replace(at, from.size(), to);
  };
  const std::string dataFile = "<DataFilePath value=\"&lt;none selected&gt;\" />";
  replace(dataFile, dataFile + "\r\n    <ConfigurationFilePath value=\"" + configuration.string() + "\" />");
  if (outputs) {
    replace("<EnableSelectedOutputs value=\"0\" />", "<EnableSelectedOutputs value=\"1\" />");
    replace("<EnableSharedFileOutput value=\"0\" />", "<EnableSharedFileOutput value=\"1\" />");
  }
  return tw::testing::WriteFile(SandboxDir() / "default.psa", setup);
}

TEST(AutomaticPlayback, PlaysTheWholeFileAndClosesCastview) {
  const fs::path cast = SimulatedCast("cast", "8");
  const fs::path setup = DefaultSetup(cast.string() + ".xmlcon");
  const auto run = RunProgram(BinPath("Castview"), {"/aa=" + setup.string(), "/c=" + cast.string() + ".xmlcon",
                                                   "/i=" + cast.string() + ".hex"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string log = ReadFile(LogFile());
  EXPECT_NE(log.find("Playing back " + cast.string() + ".hex."), std::string::npos) << log;
  EXPECT_NE(log.find("CDataReaderThread::ThreadFunction() has exited main loop. Scan Count = "), std::string::npos);
  EXPECT_NE(log.find("Castview is shutting down."), std::string::npos);
  EXPECT_EQ(log.find("Scan length error"), std::string::npos);
}

TEST(AutomaticPlayback, TheSharedOutputOfTheCommandLineGetsALineAScan) {
  const fs::path cast = SimulatedCast("cast", "8");
  const fs::path setup = DefaultSetup(cast.string() + ".xmlcon", true);
  const fs::path output = SandboxDir() / "shared.txt";
  const auto run = RunProgram(BinPath("Castview"), {"/aa=" + setup.string(), "/i=" + cast.string() + ".hex",
                                                   "/o=" + output.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string hex = ReadFile(cast.string() + ".hex");
  const std::size_t header = hex.find("*END*\r\n") + 7;
  const auto scans = std::count(hex.begin() + static_cast<std::ptrdiff_t>(header), hex.end(), '\n');
  const std::string shared = ReadFile(output);
  EXPECT_GT(scans, 100);
  EXPECT_EQ(std::count(shared.begin(), shared.end(), '\n'), scans);
}

// A file cut by a full disk, played with the scan-length box asked for and
// nobody at the screen: the box goes to standard error and the playback
// goes to its end, telling what it left out.
TEST(AutomaticPlayback, AFileCutInAScanPlaysToItsEndAndTellsWhatItLeftOut) {
  const fs::path cast = SimulatedCast("cast", "8");
  const fs::path setup = DefaultSetup(cast.string() + ".xmlcon");
  ASSERT_NE(ReadFile(setup).find("<CheckScanLength value=\"1\" />"), std::string::npos);
  std::string hex = ReadFile(cast.string() + ".hex");
  const std::size_t header = hex.find("*END*\r\n") + 7;
  const auto scans = std::count(hex.begin() + static_cast<std::ptrdiff_t>(header), hex.end(), '\n');
  hex.erase(hex.size() - 20);
  tw::testing::WriteFile(cast.string() + ".hex", hex);
  const auto run = RunProgram(BinPath("Castview"), {"/aa=" + setup.string(), "/c=" + cast.string() + ".xmlcon",
                                                   "/i=" + cast.string() + ".hex"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Castview: Scan length error: expected = "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(": last scan incomplete, " + std::to_string(scans - 1) + " scans played"), std::string::npos)
      << run.err;
}

TEST(AutomaticPlayback, AFileOfAnotherInstrumentEndsTheRunWithTheReason) {
  const fs::path cast = SimulatedCast("cast", "8");
  const fs::path other = SimulatedCast("other", "3");
  const fs::path setup = DefaultSetup(cast.string() + ".xmlcon");
  const auto run = RunProgram(BinPath("Castview"), {"/aa=" + setup.string(), "/c=" + other.string() + ".xmlcon",
                                                   "/i=" + cast.string() + ".hex"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Cannot Read Data"), std::string::npos) << run.err;
  EXPECT_NE(ReadFile(LogFile()).find("Castview is shutting down."), std::string::npos);
}

}  // namespace
}  // namespace CV2004
