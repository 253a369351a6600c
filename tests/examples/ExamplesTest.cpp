// The README's recipes, pasted into a shell in an empty folder as a new user
// would (the sandbox, with its own home), run to their outputs: the cruise
// through StepdeckBatch, and Castview's unattended playback and one-minute
// cast. The Castview setups of docs/examples are what Castview writes
// (TW_WRITE_EXAMPLES=1 writes them anew through Castview).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testsupport::RunProgram;

const fs::path kSources = fs::path(TW_TEST_SOURCE_DIR) / "../..";

// The shell block of the README that follows `marker`, with its BIN= line
// pointing at this build.
std::string ReadmeRecipe(const std::string& marker) {
  const std::string readme = ReadFile(kSources / "README.md");
  const std::size_t at = readme.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  const std::size_t begin = readme.find("```sh\n", at);
  const std::size_t end = readme.find("```\n", begin + 6);
  EXPECT_NE(end, std::string::npos) << marker;
  std::string recipe = readme.substr(begin + 6, end - begin - 6);
  const std::string bin = "BIN=/path/to/the/suite/build/bin\n";
  const std::size_t line = recipe.find(bin);
  EXPECT_EQ(line, 0u) << recipe;
  recipe.replace(0, bin.size(), "BIN='" + fs::path(TW_BIN_DIR).string() + "'\n");
  return recipe;
}

// Runs a recipe in the sandbox as a shell runs what is pasted into it,
// stopping at the first command that fails.
tw::testsupport::ProgramRun RunRecipe(const std::string& recipe) {
  return RunProgram("/bin/sh", {"-e", "-c", recipe});
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(ReadmeRecipes, TheCruiseRunsAsWrittenToEveryStationsOutputs) {
  const auto run = RunRecipe(ReadmeRecipe("**A cruise.**"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* station : {"stn001", "stn002", "stn003"}) {
    SCOPED_TRACE(station);
    const std::string name(station);
    EXPECT_NE(ReadFile("out/" + name + ".cnv").find("# unitize_in = "), std::string::npos);
    EXPECT_NE(ReadFile("out/binned/" + name + ".cnv").find("# slabmean_binsize"), std::string::npos);
    EXPECT_TRUE(fs::exists("out/" + name + ".btl"));
    EXPECT_TRUE(fs::exists("out/binned/" + name + "buoy.cnv"));
    EXPECT_TRUE(fs::exists("out/binned/" + name + ".bmp"));
  }
}

// The playback ends when its file does; the cast runs its minute of real
// time, which is what the command asks for.
TEST(ReadmeRecipes, CastviewsPlaybackAndOneMinuteCastRunAsWrittenToTheirOutputs) {
  const auto run = RunRecipe(ReadmeRecipe("**Castview unattended.**"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string hex = ReadFile("cast.hex");
  const std::size_t scans = Lines(hex.substr(hex.find("*END*\r\n") + 7));
  const std::string played = ReadFile("playback.txt");
  EXPECT_GT(scans, 1000u);
  EXPECT_EQ(Lines(played), scans);
  // Pressure, temperature and conductivity.
  std::istringstream first(played.substr(0, played.find('\n')));
  std::vector<double> values;
  for (double v; first >> v;) values.push_back(v);
  EXPECT_EQ(values.size(), 3u) << played.substr(0, 200);

  std::vector<fs::path> archives;
  for (const auto& entry : fs::directory_iterator("casts")) archives.push_back(entry.path());
  std::sort(archives.begin(), archives.end());
  ASSERT_EQ(archives.size(), 2u);
  EXPECT_EQ(archives[0].extension(), ".hdr");
  EXPECT_EQ(archives[1].extension(), ".hex");
  const std::string archived = ReadFile(archives[1]);
  const std::size_t end = archived.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos);
  // A minute of a 24 Hz instrument, give or take the start and the stop.
  EXPECT_GT(Lines(archived.substr(end + 7)), 1000u);
}

// Each Castview example read by Castview and saved again is the same file.
class CastviewExamples : public ProgramFixture {};

TEST_F(CastviewExamples, AreWhatCastviewWrites) {
  const auto cast = RunProgram(BinPath("SimulateCast"), {"--type", "8", "--out", "cast"});
  ASSERT_EQ(cast.exitCode, 0) << cast.err;
  MakeFrame();
  for (const char* example : {"castview-playback.psa", "castview-cast.psa"}) {
    SCOPED_TRACE(example);
    const fs::path path = SandboxDir() / example;
    fs::copy_file(kSources / "docs/examples" / example, path, fs::copy_options::overwrite_existing);
    // As a Castview starts with it on its command line.
    m_app.GetCommandLine().m_strPsaPath = path.string();
    ASSERT_EQ(GetProgramSetupManager()->OnStartup(), 1) << Log();
    tw::mfc::TestDriver::PumpPending();
    // Its configuration, named by its bare name, is the one beside it; it is
    // written by its bare name again.
    EXPECT_EQ(fs::path(CurrentSetup().m_strConfigurationFilePath).lexically_normal(),
              (SandboxDir() / "cast.xmlcon").lexically_normal());
    CurrentSetup().SetSetupFilePath(kUntitledSetupFile);
    ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs("again.psa"));
    // TW_WRITE_EXAMPLES=1 takes what Castview wrote as the example.
    if (const char* write = std::getenv("TW_WRITE_EXAMPLES"); write && *write)
      fs::copy_file("again.psa", kSources / "docs/examples" / example, fs::copy_options::overwrite_existing);
    EXPECT_EQ(ReadFile("again.psa"), ReadFile(path));
  }
}

}  // namespace
}  // namespace CV2004
