// The README's main command, the demonstration, run whole on this build in
// the test's folder: the outputs of each step of the technician's day, every
// .cnv it writes read as the field's .cnv readers read it, and a step that
// cannot run ending the demonstration with its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testsupport::RunProgram;

const fs::path kSources = fs::path(TW_TEST_SOURCE_DIR) / "../..";

// Runs scripts/demo-steps.sh with the programs of `bin`, its files in the test's folder.
tw::testsupport::ProgramRun RunDemonstration(const fs::path& bin) {
  EXPECT_EQ(setenv("TW_BIN", bin.string().c_str(), 1), 0);
  EXPECT_EQ(setenv("TW_HELPERS", tw::testing::TestHelperPath("").string().c_str(), 1), 0);
  EXPECT_EQ(setenv("TW_DEMO_DIR", SandboxDir().string().c_str(), 1), 0);
  return RunProgram("/bin/bash", {(kSources / "scripts/demo-steps.sh").string()});
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// The scans of a raw .hex file: its lines after "*END*".
std::size_t HexScans(const fs::path& path) {
  const std::string hex = ReadFile(path);
  const std::size_t end = hex.find("*END*");
  if (end == std::string::npos) return 0;
  return Lines(hex.substr(hex.find('\n', end) + 1));
}

// The one file of `folder` with `extension`.
fs::path OnlyFile(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> found;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == extension) found.push_back(entry.path());
  EXPECT_EQ(found.size(), 1u) << folder << " " << extension;
  return found.empty() ? fs::path() : found[0];
}

// The short names of a .cnv's name lines ("# name 0 = prDM: Pressure, ...").
std::vector<std::string> ShortNames(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line) && line.rfind("*END*", 0) != 0;) {
    if (line.rfind("# name ", 0) != 0) continue;
    const std::size_t equals = line.find("= ");
    const std::size_t colon = line.find(':', equals);
    if (equals != std::string::npos && colon != std::string::npos) names.push_back(line.substr(equals + 2, colon - equals - 2));
  }
  return names;
}

void ExpectEveryCnvNamesItsColumnsAsTheFieldsReadersKnowThem() {
  const std::vector<std::pair<const char*, std::set<std::string>>> quantities = {
      {"pressure", {"prDM", "prSM", "prdM", "pr"}},
      {"temperature", {"t090C", "t190C", "t068C", "t168C"}},
      {"conductivity", {"c0S/m", "c1S/m", "c0mS/cm", "c1mS/cm"}},
      {"salinity", {"sal00", "sal11"}},
  };
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SandboxDir())) {
    if (entry.path().extension() != ".cnv") continue;
    ++files;
    const std::vector<std::string> names = ShortNames(ReadFile(entry.path()));
    for (const auto& quantity : quantities) {
      const std::set<std::string>& known = quantity.second;
      const bool found = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return known.count(n) > 0; });
      EXPECT_TRUE(found) << entry.path() << " has no " << quantity.first << " by a name the readers know";
      // Nor does another column's name hold one of them.
      for (const std::string& name : names)
        for (const std::string& field : known)
          if (name.find(field) != std::string::npos && known.count(name) == 0)
            ADD_FAILURE() << entry.path() << ": " << name << " holds " << field;
    }
  }
  EXPECT_GE(files, 4) << "the converted, edited, processed and binned casts";
}

TEST(Demonstration, TheDayRunsToItsEndAndEachStepLeavesItsOutputs) {
  const auto run = RunDemonstration(BinPath(""));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("== demonstration finished in "), std::string::npos) << run.out;
  {
    SCOPED_TRACE("the upload, converted");
    EXPECT_NE(ReadFile("instrument/twl81.xml").find("</TWLDataUploadFile>"), std::string::npos);
    EXPECT_EQ(HexScans("instrument/twl81.hex"), 2000u);
    EXPECT_NE(ReadFile("instrument/twl81.xmlcon").find("<DeviceType value=\"TWL81\" />"), std::string::npos);
  }
  const fs::path archive = OnlyFile("realtime/casts", ".hex");
  const std::size_t scans = HexScans(archive);
  {
    SCOPED_TRACE("the real-time cast");
    // A minute of a 24 Hz instrument, give or take the start and the stop.
    EXPECT_GT(scans, 1000u);
    // The client connects as soon as Castview listens, which may be after
    // the cast's first scans went out (as any lab's client may): from then on
    // it gets every scan, so it may miss at most the first second's.
    const std::size_t sent = Lines(ReadFile("realtime/tcp-scans.txt"));
    EXPECT_LE(sent, scans) << "the TCP client got no scan the archive lacks";
    EXPECT_LE(scans - std::min(sent, scans), 24u) << "the TCP client got every scan from its connect on";
    const std::string bottles = ReadFile(fs::path(archive).replace_extension(".bl"));
    EXPECT_NE(bottles.find("\r\n1, 3, "), std::string::npos) << bottles;
  }
  {
    SCOPED_TRACE("the road and its plot");
    EXPECT_NE(ReadFile("cruise/out/binned/stn001.cnv").find("# slabmean_binsize"), std::string::npos);
    const std::string summary = ReadFile("cruise/out/stn001.btl");
    EXPECT_NE(summary.find("\n      3    "), std::string::npos) << "bottle 3 in the bottle summary\n" << summary;
    EXPECT_GT(fs::file_size("cruise/out/binned/stn001.bmp"), 0u);
    EXPECT_GT(fs::file_size("cruise/out/binned/stn001.png"), 0u);
    EXPECT_GT(fs::file_size("plots/cast01_ts.png"), 0u);
  }
  {
    SCOPED_TRACE("the playback");
    EXPECT_EQ(Lines(ReadFile("realtime/playback.txt")), scans);
    EXPECT_NE(run.out.find("holds " + std::to_string(scans) + " scans; the playback wrote " + std::to_string(scans) +
                           " lines"),
              std::string::npos)
        << run.out;
  }
  ExpectEveryCnvNamesItsColumnsAsTheFieldsReadersKnowThem();
}

// The real-time step without Castview: the demonstration stops there, says
// which step, and the steps after it do not run.
TEST(Demonstration, AStepThatCannotRunEndsItWithTheStepsName) {
  const fs::path bin = SandboxDir() / "bin";
  fs::create_directories(bin);
  for (const auto& entry : fs::directory_iterator(BinPath("")))
    if (entry.path().filename() != "Castview") fs::create_symlink(entry.path(), bin / entry.path().filename());
  const auto run = RunDemonstration(bin);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("the demonstration stopped: step 02-realtime failed"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists("instrument/twl81.hex")) << "the step before ran";
  EXPECT_FALSE(fs::exists("cruise")) << "the steps after did not";
}

}  // namespace
