// The editing modules end to end: the batch runner and the modules' wrappers
// run as processes over the real module libraries, registered in the
// sandbox's registry, editing a converted cast.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "processing/algorithms/frame/CnvPass.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/heatlag/Heatlag.h"
#include "processing/modules/heavecut/Heavecut.h"
#include "processing/modules/kernelsmooth/Kernelsmooth.h"
#include "processing/modules/sensorlag/Sensorlag.h"
#include "processing/modules/spikecut/Spikecut.h"
#include "processing/modules/testsupport/ModuleTests.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using moduletest::HeaderLine;
using moduletest::Name;
using tw::testing::BinPath;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

// Edits one converted cast with the five editing modules, through a batch file or through each
// module's wrapper. SetUp writes each setup through the module's own class, so the child processes
// read files in the form the modules write. The tests then look for the header lines that each
// module adds to the cast. The batch tests write back to out/cast.cnv, while the wrappers write to
// folders of their own.
class BatchEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    // In order Sensorlag, Heatlag, Kernelsmooth, Heavecut and Spikecut, as CreateModule in
    // CruiseExamplesTest.cpp numbers them. A module added to these tests needs its kind here.
    for (int kind : {0, 5, 8, 10, 18})
      ASSERT_EQ(tw::com::RegisterModule(Stepdeck::ModuleLibraryPath(BinPath("").string(), kind)), S_OK);
    fs::create_directories("out");
    // Must come before the setups, because two of them take their variable lists from this file.
    moduletest::WriteCast("out/cast.cnv");
    std::string error;
    // This object only writes a setup and processes no cast; both of its function arguments are
    // null.
    CSensorlag align(nullptr, nullptr);
    ASSERT_EQ(ReadCnvVariables("out/cast.cnv", align.Setup().m_CalcArray, kSensorlagExcludedVariables, error), 1);
    // The advances run parallel to m_CalcArray, so their order must follow the cast's columns.
    // Only the second variable is shifted, by 0.073.
    align.Setup().m_AdvanceValues = {0.0, 0.073, 0.0, 0.0, 0.0};
    ASSERT_EQ(align.WritePsaFileXML("align.psa"), 1);
    CKernelsmooth filter(nullptr, nullptr);
    ASSERT_EQ(ReadCnvVariables("out/cast.cnv", filter.Setup().m_CalcArray, kUnfilterableVariables, error), 1);
    // Makes six default parameters, so that element 0 exists for the next line; the other five
    // keep their default filter type.
    filter.Setup().m_FilterParamArray.assign(6, CKernelsmoothParam());
    filter.Setup().m_FilterParamArray[0].FilterType = CKernelsmoothParam::kBoxcar;
    ASSERT_EQ(filter.WritePsaFileXML("filter.psa"), 1);
    CHeatlag mass(nullptr, nullptr);
    // Heatlag's and Heavecut's setups are written just as constructed.
    ASSERT_EQ(mass.WritePsaFileXML("mass.psa"), 1);
    CHeavecut loop(nullptr, nullptr);
    ASSERT_EQ(loop.WritePsaFileXML("loop.psa"), 1);
    // Empty variable lists: the input file's editable variables, every one selected.
    CSpikecut wild(nullptr, nullptr);
    ASSERT_EQ(wild.WritePsaFileXML("wild.psa"), 1);
  }
};

// Each line reads and replaces the same file, so the header lines add up: after the fifth step the
// first step's line must still be there.
TEST_F(BatchEditing, OneBatchFileRunsEveryEditingModuleOverTheCastAndEndsWithZero) {
  WriteFile("edit.txt",
            "@ the editing steps, each over the output of the one before\r\n"
            "Kernelsmooth /Pfilter.psa /Iout/cast.cnv /Oout\r\n"
            "Sensorlag /Palign.psa /Iout/cast.cnv /Oout\r\n"
            "Heatlag /Pmass.psa /Iout/cast.cnv /Oout\r\n"
            "Heavecut /Ploop.psa /Iout/cast.cnv /Oout\r\n"
            "Spikecut /Pwild.psa /Iout/cast.cnv /Oout\r\n");
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"edit.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // HeaderLine gives an empty string when the file has no such line, which would mean a step did
  // not run or a later one dropped its lines.
  for (const char* line : {"# kernelsmooth", "# sensorlag_adv", "# heatlag_alpha", "# heavecut_minVelocity",
                           "# spikecut_npoint"}) {
    EXPECT_NE(HeaderLine("out/cast.cnv", line), "") << line;
  }
}

TEST_F(BatchEditing, AFailingModuleLineEndsTheBatchNonZero) {
  // Three variables, none of them pressure, which Heavecut cannot do without.
  moduletest::WriteCast("out/nopressure.cnv", {Name(81, 6), Name(12, 58), Name(20)});
  // The second line would succeed on the good cast, so a missing Spikecut header there shows that
  // it never ran.
  WriteFile("edit.txt", "Heavecut /Ploop.psa /Iout/nopressure.cnv /Oout\r\nSpikecut /Pwild.psa /Iout/cast.cnv /Oout\r\n");
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"edit.txt"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("Pressure data is missing in nopressure.cnv."), std::string::npos) << run.err;
  EXPECT_EQ(HeaderLine("out/cast.cnv", "# spikecut_npoint"), "") << "the batch stopped at the failure";
}

TEST_F(BatchEditing, EachWrapperRunsItsModuleAndTellsFailureByItsExitCode) {
  const std::pair<const char*, const char*> wrappers[] = {{"KernelsmoothCmd", "filter.psa"},
                                                          {"SensorlagCmd", "align.psa"},
                                                          {"HeatlagCmd", "mass.psa"},
                                                          {"HeavecutCmd", "loop.psa"},
                                                          {"SpikecutCmd", "wild.psa"}};
  // The wrappers share one input and never write to it, so their order does not matter.
  for (const auto& [program, setup] : wrappers) {
    const std::string folder = std::string("wrapped-") + program;
    fs::create_directories(folder);
    const std::string output = folder + "/cast.cnv";
    // With /S no window waits for an answer.
    const auto run = RunProgram(BinPath(program), {std::string("/P") + setup, "/Iout/cast.cnv", "/O" + folder, "/S"});
    EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
    EXPECT_TRUE(fs::exists(output)) << program;
  }
  // A setup file that is not there, and a window nobody answers.
  auto run = RunProgram(BinPath("SpikecutCmd"), {"/Pmissing.psa", "/Iout/cast.cnv", "/S"});
  EXPECT_NE(run.exitCode, 0);
  // The same arguments as Spikecut's run in the loop, which succeeded, but without /S; the failure
  // is therefore the window's. The output of the earlier run is still in the folder, so only the
  // exit code can tell.
  run = RunProgram(BinPath("SpikecutCmd"), {"/Pwild.psa", "/Iout/cast.cnv", "/Owrapped-SpikecutCmd"});
  EXPECT_NE(run.exitCode, 0);
}

}  // namespace
