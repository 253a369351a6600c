// Each program of the suite, asked for its usage the ways a user tries,
// prints it on standard output and ends with 0; no program in the programs'
// folder is left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testsupport::RunProgram;

// The programs whose own rules answer "/?" otherwise (a usage exit code
// that batch files test): --help and -h only.
const std::set<std::string> kOwnQuestionMark = {"ConfigLister", "ConfigPeek", "ZeroPurge", "TestQLE"};

const char* const kPrograms[] = {
    "StepdeckBatch", "LaunchUnitize", "StepdeckLaunch", "SensorlagCmd", "TextexportCmd", "SlabmeanCmd",
    "BuoyancyCmd", "HeatlagCmd", "UnitizeCmd", "DeriveCmd", "KernelsmoothCmd", "FilterCmd", "HeavecutCmd",
    "FlagpointCmd", "BottletabCmd", "ChartixCmd", "SectionCmd", "SplitCmd", "StripCmd", "RecodeCmd",
    "SpikecutCmd", "SaltpropsCmd", "twregsvr", "ConfigLister", "ConfigPeek", "RawRepair", "ZeroPurge",
    "FixLineEnds", "PhCalFit", "TestQLE", "SimulateCast", "TWLTempFileViewer", "ReckonaII",
    "LonghaulEstimator", "Plot83Dev", "SimulateInstrument", "CastviewAcq", "Hex81", "Castview", "CastviewRem",
    "Convert95", "Cnv81IMHex",
    "Portalk232", "PortalkUSB_Terminal", "PortalkLaunch", "PortalkUSB",
    "Portalk",
    "PortalkAF",
    "PortalkAF2",
    "Portalk485",
    "PortalkIM"};

TEST(Usage, EveryProgramPrintsItsUsageAndEndsWithZero) {
  for (const char* program : kPrograms) {
    for (const char* request : {"--help", "-h", "/?"}) {
      if (std::string(request) == "/?" && kOwnQuestionMark.count(program)) continue;
      SCOPED_TRACE(std::string(program) + " " + request);
      const auto run = RunProgram(BinPath(program), {request});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.out.rfind(std::string("usage: ") + program, 0), 0u) << run.out;
      EXPECT_EQ(run.err, "");
    }
  }
}

TEST(Usage, TheListHoldsEveryProgramOfTheProgramsFolder) {
  const std::set<std::string> listed(std::begin(kPrograms), std::end(kPrograms));
  for (const auto& entry : fs::directory_iterator(fs::path(BinPath("")))) {
    const std::string name = entry.path().filename().string();
    const auto permissions = entry.status().permissions();
    if (!entry.is_regular_file() || (permissions & fs::perms::owner_exec) == fs::perms::none) continue;
    if (name.rfind("bench_", 0) == 0 || entry.path().has_extension()) continue;  // benchmarks, libraries
    EXPECT_TRUE(listed.count(name)) << name << " is a program of the suite whose usage is not tested";
  }
}

}  // namespace
