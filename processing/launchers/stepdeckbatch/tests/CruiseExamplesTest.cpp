// The example setups of docs/examples, one for every module, and the cruise
// batch beside them. Each setup is the file its module writes (a module that
// reads it writes it again byte for byte), saved as a module's window saves
// it: with the files of the station it was made on, stn001. The cruise batch
// then processes three stations, and each output is named after its own
// station, whatever the setups were saved with.
//
// TW_WRITE_EXAMPLES=<folder of the demonstration's road-*.psa> writes the
// examples anew through the modules before checking them (Chartix's, which
// cannot share a program with the data conversion module, in its own tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/NumberFormat.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/modules/bottletab/Bottletab.h"
#include "processing/modules/buoyancy/Buoyancy.h"
#include "processing/modules/derive/Derive.h"
#include "processing/modules/flagpoint/Flagpoint.h"
#include "processing/modules/heatlag/Heatlag.h"
#include "processing/modules/heavecut/Heavecut.h"
#include "processing/modules/kernelsmooth/Kernelsmooth.h"
#include "processing/modules/saltprops/Saltprops.h"
#include "processing/modules/sensorlag/Sensorlag.h"
#include "processing/modules/slabmean/Slabmean.h"
#include "processing/modules/spikecut/Spikecut.h"
#include "processing/modules/split/Split.h"
#include "processing/modules/testsupport/ModuleTests.h"
#include "processing/modules/textexport/Textexport.h"
#include "processing/modules/textimport/Textimport.h"
#include "processing/modules/unitize/Unitize.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

void NoLock() {}

const fs::path kExamples = fs::path(TW_TEST_SOURCE_DIR) / "../../../../docs/examples";

struct SExample {
  const char* file;
  int kind;
  const char* source;          // the demonstration's setup it was made from; null: the module's defaults
  const char* inputDir;        // as the window saved it, relative to the cruise's folder
  const char* input;           // the station's file the window had selected
  const char* outputDir;
  const char* outputFile;      // what the window proposed for it
  bool configuration;          // raw/stn001.xmlcon
};

const SExample kExampleSetups[] = {
    {"convert.psa", 6, "road-convert.psa", "raw", "stn001.hex", "out", "stn001.cnv", true},
    {"wildedit.psa", 18, nullptr, "out", "stn001.cnv", "out", "stn001.cnv", false},
    {"loopedit.psa", 10, "road-loop.psa", "out", "stn001.cnv", "out", "stn001.cnv", false},
    {"windowfilter.psa", 8, "road-filter.psa", "out", "stn001.cnv", "out", "stn001.cnv", false},
    {"align.psa", 0, "road-align.psa", "out", "stn001.cnv", "out", "stn001.cnv", false},
    {"cellthermalmass.psa", 5, "road-mass.psa", "out", "stn001.cnv", "out", "stn001.cnv", false},
    {"derive.psa", 7, "road-derive.psa", "out", "stn001.cnv", "out", "stn001.cnv", true},
    {"teos10.psa", 19, "road-teos.psa", "out", "stn001.cnv", "out", "stn001.cnv", false},
    {"binaverage.psa", 3, "road-bins.psa", "out", "stn001.cnv", "out/binned", "stn001.cnv", false},
    {"bottles.psa", 12, "road-bottles.psa", "out", "stn001.ros", "out", "stn001.btl", true},
    {"buoyancy.psa", 4, nullptr, "out/binned", "stn001.cnv", "out/binned", "stn001.cnv", false},
    {"asciiout.psa", 2, nullptr, "out/binned", "stn001.cnv", "out/binned", "stn001.asc", false},
    {"split.psa", 15, nullptr, "out", "stn001.cnv", "out/split", "stn001.cnv", false},
    {"asciiin.psa", 1, nullptr, "tables", "stn001.asc", "out/tables", "stn001.cnv", false},
    {"markscan.psa", 11, nullptr, "raw", "stn001.mrk", "out", "stn001.bsr", false},
};

std::unique_ptr<CStepdeck> CreateModule(int kind) {
  switch (kind) {
    case 0: return std::make_unique<CSensorlag>(NoLock, NoLock);
    case 1: return std::make_unique<CTextimport>(NoLock, NoLock);
    case 2: return std::make_unique<CTextexport>(NoLock, NoLock);
    case 3: return std::make_unique<CSlabmean>(NoLock, NoLock);
    case 4: return std::make_unique<CBuoyancy>(NoLock, NoLock);
    case 5: return std::make_unique<CHeatlag>(NoLock, NoLock);
    case 6: return std::make_unique<CUnitize>(NoLock, NoLock);
    case 7: return std::make_unique<CDerive>(NoLock, NoLock);
    case 8: return std::make_unique<CKernelsmooth>(NoLock, NoLock);
    case 10: return std::make_unique<CHeavecut>(NoLock, NoLock);
    case 11: return std::make_unique<CFlagpoint>(NoLock, NoLock);
    case 12: return std::make_unique<CBottletab>(NoLock, NoLock);
    case 15: return std::make_unique<CSplit>(NoLock, NoLock);
    case 18: return std::make_unique<CSpikecut>(NoLock, NoLock);
    case 19: return std::make_unique<CSaltprops>(NoLock, NoLock);
    default: return nullptr;
  }
}

// The text table that the ASCII In example reads: pressure, the two
// temperatures and conductivities, salinity and the flag of a cast.
void WriteTable(const std::string& path) {
  std::string table;
  for (int scan = 0; scan < 10; ++scan) table += tw::os::CrtFormat("%d.0 15.0 4.2 15.0 4.2 35.0 0\r\n", scan + 1);
  WriteFile(path, table);
}

// Writes the examples through their modules.
void WriteExamples(const fs::path& sources) {
  for (const SExample& e : kExampleSetups) {
    std::unique_ptr<CStepdeck> module = CreateModule(e.kind);
    ASSERT_NE(module, nullptr) << e.file;
    if (e.source != nullptr) {
      ASSERT_EQ(module->ReadPsuFile((sources / e.source).string(), 0), 1) << e.file;
    } else {
      module->m_pPsu->SetDefaults();
    }
    CStepdeckPsu& setup = *module->m_pPsu;
    setup.m_InputDir = e.inputDir;
    setup.m_InputFileArray = {e.input};
    setup.m_OutputDir = e.outputDir;
    setup.m_OutputFile = e.outputFile;
    setup.m_NameAppend.clear();
    setup.m_LastProcessed = 0;
    setup.m_InstrumentPath = e.configuration ? "raw/stn001.xmlcon" : "";
    if (e.kind == 1) {
      // The columns of the table, named as the cast's own columns are.
      moduletest::WriteCast("columns.cnv");
      std::string error;
      ASSERT_EQ(ReadCnvVariables("columns.cnv", static_cast<CTextimport&>(*module).Setup().m_CalcArray, nullptr, error), 1)
          << error;
    }
    ASSERT_EQ(module->WritePsaFileXML((kExamples / e.file).string()), 1) << e.file;
  }
}

// Simulated stations in raw/: each its .hex, .xmlcon, .hdr, .bl, and a
// mark file; and a text table of each in tables/.
void WriteStations(int count) {
  for (int n = 1; n <= count; ++n) {
    const std::string station = tw::os::CrtFormat("stn%03d", n);
    const auto cast = RunProgram(BinPath("SimulateCast"), {"--type", "8", "--out", "raw/" + station, "--nmea",
                                                           "--bottles", "40,20", "--depth", std::to_string(40 + n * 5)});
    ASSERT_EQ(cast.exitCode, 0) << cast.err;
    WriteFile("raw/" + station + ".mrk", "raw/" + station + ".mrk:\r\n       Scan\r\n"
                                         "mark number 1, system time is Mar 05 2026 14:07:09\r\n       100\r\n");
    WriteTable("tables/" + station + ".asc");
  }
}

class CruiseExamples : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* sources = std::getenv("TW_WRITE_EXAMPLES"); sources != nullptr && *sources) {
      WriteExamples(sources);
    }
    for (const char* library : {"Unitize.so", "Spikecut.so", "Heavecut.so", "Kernelsmooth.so", "Sensorlag.so",
                                "Heatlag.so", "Derive.so", "Saltprops.so", "Slabmean.so", "Bottletab.so",
                                "Buoyancy.so", "Textexport.so", "Chartix.so", "Split.so", "Textimport.so",
                                "Flagpoint.so"}) {
      ASSERT_EQ(tw::com::RegisterModule(BinPath(library).string()), S_OK) << library;
    }
    for (const auto& entry : fs::directory_iterator(kExamples)) fs::copy(entry.path(), entry.path().filename());
    fs::create_directories("out/binned");
    fs::create_directories("out/split");
    fs::create_directories("out/tables");
    fs::create_directories("tables");
    fs::create_directories("raw");
  }
};

TEST_F(CruiseExamples, EachSetupIsWhatItsModuleWrites) {
  // Chartix's example (profile.psa) is checked by Chartix's own tests.
  ASSERT_EQ(std::size(kExampleSetups), 15u) << "one example of every module";
  for (const SExample& e : kExampleSetups) {
    SCOPED_TRACE(e.file);
    std::unique_ptr<CStepdeck> module = CreateModule(e.kind);
    ASSERT_EQ(module->ReadPsuFile(e.file, 0), 1);
    EXPECT_EQ(module->m_pPsu->m_InputFileArray, std::vector<std::string>{e.input});
    ASSERT_EQ(module->WritePsaFileXML("again.psa"), 1);
    EXPECT_EQ(ReadFile("again.psa"), ReadFile(e.file));
  }
}

TEST_F(CruiseExamples, TheCruiseBatchProcessesThreeStationsEachUnderItsOwnName) {
  WriteStations(3);
  for (const char* station : {"stn001", "stn002", "stn003"}) {
    const auto run = RunProgram(BinPath("StepdeckBatch"), {"cruise.txt", station});
    ASSERT_EQ(run.exitCode, 0) << station << ": " << run.err;
    // A first run replaces nothing and has nothing to tell; the XML reader's trace is the log's.
    EXPECT_EQ(run.err, "") << station;
  }
  for (const char* station : {"stn001", "stn002", "stn003"}) {
    SCOPED_TRACE(station);
    const std::string name(station);
    const fs::path raw = fs::current_path() / "raw" / name;
    EXPECT_EQ(moduletest::HeaderLine("out/" + name + ".cnv", "# unitize_in"),
              "# unitize_in = " + raw.string() + ".hex " + raw.string() + ".xmlcon");
    EXPECT_NE(moduletest::HeaderLine("out/binned/" + name + ".cnv", "# slabmean_binsize"), "");
    EXPECT_NE(moduletest::HeaderLine("out/binned/" + name + "buoy.cnv", "# buoyancy_vars"), "");
    EXPECT_TRUE(fs::exists("out/" + name + ".btl"));
    EXPECT_TRUE(fs::exists("out/binned/" + name + ".hdr"));
    EXPECT_TRUE(fs::exists("out/binned/" + name + ".bmp"));
  }
  EXPECT_FALSE(fs::exists("out/stn001.ros.cnv"));
}

TEST_F(CruiseExamples, TheOtherModulesExamplesRunOnTwoStations) {
  WriteStations(2);
  for (const char* station : {"stn001", "stn002"}) {
    ASSERT_EQ(RunProgram(BinPath("StepdeckBatch"), {"cruise.txt", station}).exitCode, 0) << station;
  }
  // Setups saved on station 1, two lines of each, no /F: every output is named after its input.
  WriteFile("more.txt",
            "Split /Psplit.psa /Iout/stn001.cnv /Oout/split\r\nSplit /Psplit.psa /Iout/stn002.cnv /Oout/split\r\n"
            "Textimport /Pasciiin.psa /Itables/stn001.asc /Oout/tables\r\n"
            "Textimport /Pasciiin.psa /Itables/stn002.asc /Oout/tables\r\n"
            "Flagpoint /Pmarkscan.psa /Iraw/stn001.mrk /Oout\r\nFlagpoint /Pmarkscan.psa /Iraw/stn002.mrk /Oout\r\n");
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"more.txt"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* station : {"stn001", "stn002"}) {
    SCOPED_TRACE(station);
    const std::string name(station);
    EXPECT_TRUE(fs::exists("out/split/d" + name + ".cnv"));
    EXPECT_NE(moduletest::HeaderLine("out/tables/" + name + ".cnv", "# nquan"), "");
    EXPECT_TRUE(fs::exists("out/" + name + ".bsr"));
  }
  // A second run replaces the outputs of the first, and says which.
  const auto again = RunProgram(BinPath("StepdeckBatch"), {"cruise.txt", "stn002"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  const std::string replaced = (fs::current_path() / "out" / "binned" / "stn002.cnv").string();
  EXPECT_NE(again.err.find("Bin Average: " + replaced + " was replaced.\n"), std::string::npos) << again.err;
}

}  // namespace
