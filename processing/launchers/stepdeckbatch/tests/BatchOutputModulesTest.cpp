// The bin average, split, text export, buoyancy, text import and mark scan
// modules end to end: the batch
// runner and their wrappers run as processes over the real module
// libraries, registered in the sandbox's registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "processing/framework/InputFileChecks.h"
#include "processing/modules/buoyancy/Buoyancy.h"
#include "processing/modules/flagpoint/Flagpoint.h"
#include "processing/modules/slabmean/Slabmean.h"
#include "processing/modules/split/Split.h"
#include "processing/modules/testsupport/ModuleTests.h"
#include "processing/modules/textexport/Textexport.h"
#include "processing/modules/textimport/Textimport.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using moduletest::HeaderLine;
using moduletest::Name;
using tw::testing::BinPath;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

// Prepares a cast, a mark file, a text table and a setup for each of six modules, then runs the
// modules from batch files and through wrappers. The outputs of some steps are the inputs of later
// ones, so the order of lines and table rows matters: Split makes the downcast, Slabmean bins it,
// and Textexport and Buoyancy read the bins. Success is read from the exit code, the output names
// and the header lines.
class BatchOutputModules : public ::testing::Test {
 protected:
  void SetUp() override {
    // In order Textimport, Textexport, Slabmean, Buoyancy, Flagpoint and Split, as CreateModule in
    // CruiseExamplesTest.cpp numbers them.
    for (int kind : {1, 2, 3, 4, 11, 15})
      ASSERT_EQ(tw::com::RegisterModule(Stepdeck::ModuleLibraryPath(BinPath("").string(), kind)), S_OK);
    fs::create_directories("out");
    // Written first, as the text import setup below reads its columns from this file.
    moduletest::WriteCast("out/cast.cnv");
    CSlabmean bins(nullptr, nullptr);
    ASSERT_EQ(bins.WritePsaFileXML("bins.psa"), 1);
    CSplit split(nullptr, nullptr);
    ASSERT_EQ(split.WritePsaFileXML("split.psa"), 1);
    CTextexport text(nullptr, nullptr);
    ASSERT_EQ(text.WritePsaFileXML("text.psa"), 1);  // no variables yet: the header file is what it must write
    CBuoyancy buoyancy(nullptr, nullptr);
    ASSERT_EQ(buoyancy.WritePsaFileXML("buoyancy.psa"), 1);
    CFlagpoint marks(nullptr, nullptr);
    ASSERT_EQ(marks.WritePsaFileXML("marks.psa"), 1);
    // A mark file with a single mark: a title, a column heading, then the mark's line followed by
    // its values, here scan 100.
    WriteFile("out/cast.mrk", "/data/cast.mrk:\r\n       Scan\r\nmark number 1, system time is Mar 05 2026 14:07:09\r\n"
                              "       100\r\n");
    CTextimport import(nullptr, nullptr);
    std::string error;
    // No exclusion list is given, unlike for the editing modules, so that the variables can match
    // the table's columns one for one.
    ASSERT_EQ(ReadCnvVariables("out/cast.cnv", import.Setup().m_CalcArray, nullptr, error), 1) << error;
    ASSERT_EQ(import.WritePsaFileXML("import.psa"), 1);
    std::string table;
    // Ten equal rows of seven values: pressure, two pairs of temperature and conductivity,
    // salinity and flag. Their number and order must stay those of the cast written above.
    for (int scan = 0; scan < 10; ++scan) table += "1.0 15.0 4.2 15.0 4.2 35.0 0\r\n";
    WriteFile("out/table.asc", table);
  }
};

TEST_F(BatchOutputModules, ABatchRunsEachModuleByItsKeyword) {
  fs::create_directories("binned");
  // Split puts d and u before the name, so cast.cnv becomes dcast.cnv and ucast.cnv. /Abuoy adds
  // buoy after it, so Buoyancy writes dcastbuoy.cnv and does not replace its input in the same
  // folder.
  WriteFile("run.txt",
            "Split /Psplit.psa /Iout/cast.cnv /Oout\r\n"
            "Slabmean /Pbins.psa /Iout/dcast.cnv /Obinned\r\n"
            "Textexport /Ptext.psa /Ibinned/dcast.cnv /Obinned\r\n"
            "Buoyancy /Pbuoyancy.psa /Ibinned/dcast.cnv /Obinned /Abuoy\r\n"
            "Flagpoint /Pmarks.psa /Iout/cast.mrk /Obinned\r\n"
            "Textimport /Pimport.psa /Iout/table.asc /Obinned\r\n");
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"run.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Only the upcast needs a check of its own; without dcast.cnv the second line would have failed.
  EXPECT_TRUE(fs::exists("out/ucast.cnv"));
  // The size 1 comes from the setup as constructed; a new default in CSlabmean changes this text.
  EXPECT_EQ(HeaderLine("binned/dcast.cnv", "# slabmean_binsize"), "# slabmean_binsize = 1");
  EXPECT_TRUE(fs::exists("binned/dcast.hdr"));
  EXPECT_NE(HeaderLine("binned/dcastbuoy.cnv", "# buoyancy_vars"), "");
  EXPECT_TRUE(fs::exists("binned/cast.bsr"));
  EXPECT_NE(HeaderLine("binned/table.cnv", "# nquan"), "");
}

TEST_F(BatchOutputModules, AnAveragedInputFailsTheBatchNonZero) {
  fs::create_directories("binned");
  // The first line has to succeed, since the second takes its output. Averaged data is spaced by
  // bins and no longer by seconds, and so it is refused.
  WriteFile("run.txt", "Slabmean /Pbins.psa /Iout/cast.cnv /Obinned\r\nSlabmean /Pbins.psa /Ibinned/cast.cnv /Obinned\r\n");
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"run.txt"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("cast.cnv does not have an interval type of 'seconds'."), std::string::npos) << run.err;
}

TEST_F(BatchOutputModules, EachWrapperRunsItsModuleAndTellsFailureByItsExitCode) {
  // Buoyancy takes pressure bins: the bin average wrapper's output, made first.
  const struct {
    const char* program;
    const char* setup;
    const char* input;
    // The name expected in the wrapper's own folder. It follows from the input's name: d before it
    // for Split, .hdr for Textexport, .bsr for Flagpoint.
    const char* output;
  } wrappers[] = {{"SlabmeanCmd", "bins.psa", "out/cast.cnv", "cast.cnv"},
                  {"SplitCmd", "split.psa", "out/cast.cnv", "dcast.cnv"},
                  {"TextexportCmd", "text.psa", "out/cast.cnv", "cast.hdr"},
                  {"FlagpointCmd", "marks.psa", "out/cast.mrk", "cast.bsr"},
                  {"BuoyancyCmd", "buoyancy.psa", "wrapped-SlabmeanCmd/cast.cnv", "cast.cnv"}};
  for (const auto& w : wrappers) {
    // Buoyancy's row spells out wrapped-SlabmeanCmd as its input folder, so this naming and that
    // row must change together.
    const std::string folder = std::string("wrapped-") + w.program;
    fs::create_directories(folder);
    const std::string input = std::string("/I") + w.input;
    const auto run = RunProgram(BinPath(w.program), {std::string("/P") + w.setup, input, "/O" + folder, "/S"});
    EXPECT_EQ(run.exitCode, 0) << w.program << ": " << run.err;
    EXPECT_TRUE(fs::exists(folder + "/" + w.output)) << w.program;
    // The input is the one that just worked, which leaves the missing setup as the reason for the
    // failure.
    const auto missing = RunProgram(BinPath(w.program), {"/Pmissing.psa", input, "/S"});
    EXPECT_NE(missing.exitCode, 0) << w.program;
  }
  // Input and output are both called cast.cnv; this header line tells that the file is Buoyancy's
  // own result and no mere copy of the bins.
  EXPECT_NE(HeaderLine("wrapped-BuoyancyCmd/cast.cnv", "# buoyancy_vars"), "");
}

}  // namespace
