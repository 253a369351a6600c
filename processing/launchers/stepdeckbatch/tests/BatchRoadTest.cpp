// The whole processing road of the demonstration: its step script, with its
// batch file, run as a process on a small simulated cast, and the derived
// salinity of the processed cast and of its bottle summary compared with
// the water the simulated instrument measured, before and after binning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/instruments/Ocean.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testsupport::RunProgram;

// The salinity the conversion of a typically calibrated instrument resolves
// after the editing steps (alignment, cell thermal mass) shifted it a little.
constexpr double kSalinityResolution = 0.01;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<double> Values(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

TEST(BatchRoad, TheDemonstrationsBatchFileTakesACastDownTheWholeRoad) {
  const std::string bin = BinPath("").string();
  const std::string dir = fs::current_path().string();
  ASSERT_EQ(setenv("TW_BIN", bin.c_str(), 1), 0);
  ASSERT_EQ(setenv("TW_DEMO_DIR", dir.c_str(), 1), 0);
  const auto cast = RunProgram(BinPath("SimulateCast"),
                               {"--type", "8", "--out", "cast01", "--nmea", "--bottles", "40,20", "--depth", "50"});
  ASSERT_EQ(cast.exitCode, 0) << cast.err;
  const fs::path script = fs::path(TW_TEST_SOURCE_DIR) / "../../../../scripts/demo.d/80-cruiseroad.sh";
  const auto run = RunProgram("/bin/bash", {script.string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("road/cast01.cnv"), std::string::npos) << run.out;

  // Columns: pressure, temperature, conductivity, depth, salinity, density,
  // potential temperature, absolute salinity, conservative temperature, flag.
  // The binned cast keeps the columns, one row per 1 dbar bin of the downcast.
  const tw::instruments::SOceanProfile ocean;
  const auto checkSalinity = [&](const char* path, int minimumRows) {
    bool data = false;
    int rows = 0;
    for (const std::string& line : Lines(ReadFile(path))) {
      if (line.rfind("*END*", 0) == 0) {
        data = true;
        continue;
      }
      if (!data) continue;
      const std::vector<double> v = Values(line);
      ASSERT_EQ(v.size(), 10u) << path << ": " << line;
      if (v[9] != 0.0 || v[3] < 2.0) continue;  // flagged bad by the loop edit, or at the surface
      EXPECT_NEAR(v[4], ocean.Salinity(v[3]), kSalinityResolution) << path << ": " << line;
      EXPECT_GT(v[7], v[4]) << "absolute salinity exceeds practical salinity";
      ++rows;
    }
    EXPECT_GE(rows, minimumRows) << path;
  };
  checkSalinity("road/cast01.cnv", 100);
  checkSalinity("road/binned/cast01.cnv", 40);
  EXPECT_NE(run.out.find("road/binned/cast01.cnv, the first bins:"), std::string::npos) << run.out;

  // The bottle summary: per bottle its mean line, salinity first.
  const double bottleDepths[] = {40.0, 20.0};
  int bottle = 0;
  for (const std::string& line : Lines(ReadFile("road/cast01.btl"))) {
    if (line.find("(avg)") == std::string::npos) continue;
    std::istringstream in(line);
    int number = 0;
    std::string month, day, year;
    double salinity = 0.0, pressure = 0.0, temperature = 0.0, conductivity = 0.0, depth = 0.0;
    in >> number >> month >> day >> year >> salinity >> pressure >> temperature >> conductivity >> depth;
    ASSERT_LT(bottle, 2) << line;
    EXPECT_EQ(number, bottle + 1);
    EXPECT_NEAR(depth, bottleDepths[bottle], 0.5) << line;
    EXPECT_NEAR(salinity, ocean.Salinity(depth), kSalinityResolution) << line;
    ++bottle;
  }
  EXPECT_EQ(bottle, 2);

  // The wrappers of the three configuration modules, with the configuration
  // on their command line, over the road's outputs; a failing run ends non-zero.
  const std::pair<const char*, std::vector<std::string>> wrappers[] = {
      {"DeriveCmd", {"/Proad-derive.psa", "/Ccast01.xmlcon", "/Iroad/cast01.cnv", "/Owrapped", "/S"}},
      {"SaltpropsCmd", {"/Proad-teos.psa", "/Iroad/cast01.cnv", "/Owrapped", "/S"}},
      {"BottletabCmd", {"/Proad-bottles.psa", "/Ccast01.xmlcon", "/Iroad/cast01.ros", "/Owrapped", "/S"}},
  };
  // They find the modules in the registry and settings folders the script used.
  const std::pair<const char*, std::string> folders[] = {{"LOCALAPPDATA", dir + "/appdata/local"},
                                                         {"APPDATA", dir + "/appdata/roaming"},
                                                         {"XDG_DATA_HOME", dir + "/appdata/local"},
                                                         {"XDG_CONFIG_HOME", dir + "/appdata/config"}};
  for (const auto& [name, value] : folders) ASSERT_EQ(setenv(name, value.c_str(), 1), 0);
  fs::create_directories("wrapped");
  for (const auto& [program, args] : wrappers) {
    const auto wrapped = RunProgram(BinPath(program), args);
    EXPECT_EQ(wrapped.exitCode, 0) << program << ": " << wrapped.err;
  }
  EXPECT_TRUE(fs::exists("wrapped/cast01.cnv"));
  EXPECT_TRUE(fs::exists("wrapped/cast01.btl"));
  const auto refused = RunProgram(BinPath("BottletabCmd"),
                                  {"/Proad-bottles.psa", "/Ccast01.xmlcon", "/Iroad/cast01.cnv", "/Owrapped", "/S"});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.err.find("Input files must use a '.ros' extension."), std::string::npos) << refused.err;
}

}  // namespace
