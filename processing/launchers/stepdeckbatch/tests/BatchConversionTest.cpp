// Batch conversion end to end: the batch runner, LaunchUnitize and the data
// conversion wrapper run as processes over the real data conversion module,
// registered in the sandbox's registry, converting simulated casts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/Profile.h"
#include "processing/framework/StepdeckSettings.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

// Runs the conversion programs as child processes on small simulated casts and judges them by exit
// code, error text and the files they leave. The fixture registers the module and writes the casts
// and the setup file first, as the batch lines refer to them by name. Record and WriteRecord read
// and set the Batch section of the settings file, which the tests share with the runner's process.
// Through it a test can plant an interrupted run, or see at which line a run stopped.
std::string Record(const char* key) {
  char buffer[512] = {};
  // A missing key gives the empty default, and a value longer than 511 characters is cut to fit
  // the buffer.
  GetPrivateProfileString("Batch", key, "", buffer, sizeof buffer, CStepdeckSettings::FindIniPath().c_str());
  return buffer;
}

// Plants the record that the next runner finds at its start. The path is the batch file of an
// unfinished run, or "run completed" when none is pending; line and file count from 1 and are kept
// as text.
void WriteRecord(const std::string& path, const std::string& line, const std::string& file) {
  const std::string ini = CStepdeckSettings::FindIniPath();
  WritePrivateProfileString("Batch", "path", path.c_str(), ini.c_str());
  WritePrivateProfileString("Batch", "line stopped", line.c_str(), ini.c_str());
  WritePrivateProfileString("Batch", "file stopped", file.c_str(), ini.c_str());
}

class BatchConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tw::com::RegisterModule(BinPath("Unitize.so").string()), S_OK);
    fs::create_directories("raw");
    fs::create_directories("out");
    // The six casts name the same configuration file, so one /C argument fits each batch line.
    for (const char* name : {"c1", "c2", "c3", "d1", "d2", "d3"}) {
      unitizetest::WriteCast(std::string("raw/") + name, "raw/deck.xmlcon");
    }
    unitizetest::WriteSetup("convert.psa", (SandboxDir() / "raw" / "deck.xmlcon").string());
  }
  // One batch line with its own line end, so that lines can be joined by plain concatenation. The
  // input may be a pattern such as raw/d*.hex.
  static std::string Line(const std::string& input) {
    return "Unitize /Pconvert.psa /Craw/deck.xmlcon /I" + input + " /Oout\r\n";
  }
};

TEST_F(BatchConversion, ThreeUnitizeLinesConvertEveryCastAndEndWithZero) {
  // The first line begins with @ and names no module; the run must pass over it and still end with
  // zero.
  WriteFile("cruise.txt", "@ the casts of the day\r\n" + Line("raw/c1.hex") + Line("raw/c2.hex") + Line("raw/c3.hex"));
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"cruise.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"c1", "c2", "c3"}) {
    const std::string cnv = ReadFile(std::string("out/") + name + ".cnv");
    EXPECT_NE(cnv.find("# nquan = 6\r\n"), std::string::npos) << name;
    // The batch line gives a relative input path, but the header must hold the absolute one.
    EXPECT_NE(cnv.find("# unitize_in = " + (SandboxDir() / "raw" / name).string() + ".hex"), std::string::npos);
  }
  EXPECT_EQ(Record("path"), "run completed");
}

TEST_F(BatchConversion, FailuresAreToldAndEndNonZero) {
  // A raw file whose serial numbers are not those of its configuration.
  std::string raw = ReadFile("raw/c2.hex");
  // 21 is the length of the text replaced, and the new text is as long, so nothing after it in the
  // header moves. If the text were not found, replace would throw and the test would fail instead
  // of going on with an unchanged file.
  raw.replace(raw.find("Temperature SN = 4711"), 21, "Temperature SN = 9999");
  WriteFile("raw/wrong.hex", raw);
  // A configuration that data conversion does not take: the reason is only logged.
  std::unique_ptr<CCTD> uctd(CreateCTDObject(CTD_48271S));
  Config2004::CCTDImportExport::WriteConFileXML(uctd.get(), "raw/uctd.xmlcon");
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"Filter /Iout/c1.cnv\r\n", "Class not registered"},
      {"Unitize /Pconvert.psa /Craw/deck.xmlcon /Iraw/nothing*.hex /Oout\r\n", "No input files were found using"},
      {"Unitize /Pconvert.psa /Craw/deck.xmlcon /Iraw/wrong.hex /Oout\r\n",
       "Error, temperature serial numbers do not match:\nheader = '9999', .xmlcon or .con file = '4711'"},
      {"Unitize /Pconvert.psa /Craw/uctd.xmlcon /Iraw/c2.hex /Oout\r\n",
       "Unsupported CTD.\nData Conversion: Processing stopped, 1/1: c2.hex\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A case that wrongly ran its third line would leave this file behind and make the following
    // cases fail too. Removing a file that does not exist is no error.
    fs::remove("out/c3.cnv");
    // The case before left "line stopped" at 2. Starting from 0 and a completed run shows that the
    // 2 read below comes from this run.
    WriteRecord("run completed", "0", "0");
    WriteFile("cruise.txt", Line("raw/c1.hex") + c.line + Line("raw/c3.hex"));
    const auto run = RunProgram(BinPath("StepdeckBatch"), {"cruise.txt"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Batch Run Halted: cruise.txt halted on line 2"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists("out/c3.cnv")) << "no line runs after the failed one";
    EXPECT_EQ(Record("line stopped"), "2");
  }
  // The module's diagnostics log ran with its window and holds the reasons too.
  char log[512] = {};
  // The log's place is read from the settings file that the child processes use too, not assumed
  // here.
  GetPrivateProfileString("Diagnostics", "Path for diagnostics log", "", log, sizeof log,
                          CStepdeckSettings::FindIniPath().c_str());
  const std::string lines = ReadFile(log);
  EXPECT_NE(lines.find("Data Conversion is starting up, version 7.23.1"), std::string::npos) << log;
  EXPECT_NE(lines.find("Unsupported CTD."), std::string::npos) << lines;
  EXPECT_NE(lines.find("Data Conversion is shutting down."), std::string::npos) << lines;
}

TEST_F(BatchConversion, AnInterruptedBatchResumesAtItsLineAndFile) {
  WriteFile("cruise.txt", Line("raw/c1.hex") + Line("raw/d*.hex") + Line("raw/c3.hex"));
  // The run was interrupted in line 2 at its second file: the batch record
  // says so, and the module's setup keeps the index it resumes from.
  WriteRecord("cruise.txt", "2", "2");
  // Replaces the setup written by SetUp. The index 1 goes with file 2 of the record: d1.hex is
  // done and d2.hex is next.
  unitizetest::WriteSetup("convert.psa", (SandboxDir() / "raw" / "deck.xmlcon").string(),
                          [](CUnitizePsu& setup) { setup.m_LastProcessed = 1; });
  const auto run = RunProgram(BinPath("StepdeckBatch"), {"cruise.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Nobody answers the question in a child process; it is printed to the error output and the run
  // goes on as if the answer were yes.
  EXPECT_NE(run.err.find("Press 'Yes' to resume processing from line 2, file 2."), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists("out/c1.cnv")) << "lines before the resume line are done";
  EXPECT_FALSE(fs::exists("out/d1.cnv")) << "files before the resume file are done";
  EXPECT_TRUE(fs::exists("out/d2.cnv"));
  EXPECT_TRUE(fs::exists("out/d3.cnv"));
  EXPECT_TRUE(fs::exists("out/c3.cnv"));
  // A resumed run that reaches its end must clear the record, or the next run would resume again.
  EXPECT_EQ(Record("path"), "run completed");
}

TEST_F(BatchConversion, LaunchUnitizeConvertsItsOneLine) {
  // LaunchUnitize is given a batch file, like the runner, and not the conversion's own switches.
  WriteFile("upload.txt", "Unitize /Pconvert.psa /Craw/deck.xmlcon /Iraw/c2.hex /Oout\r\n");
  const auto run = RunProgram(BinPath("LaunchUnitize"), {"upload.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists("out/c2.cnv"));
}

TEST_F(BatchConversion, WrapperConvertsAPatternTheModuleExpands) {
  // The switches are in lower case here and in upper case below; both must be understood.
  auto run = RunProgram(BinPath("UnitizeCmd"),
                        {"/pconvert.psa", "/craw/deck.xmlcon", "/iraw/d*.hex", "/oout", "/s"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"d1", "d2", "d3"}) EXPECT_TRUE(fs::exists(std::string("out/") + name + ".cnv")) << name;

  // Emptied so that the last check can show that the refused run wrote nothing.
  fs::remove_all("out");
  fs::create_directories("out");
  run = RunProgram(BinPath("UnitizeCmd"), {"/Pconvert.psa", "/Craw/deck.xmlcon", "/S"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Must specify input files when an instrument configuration is specified."), std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_empty("out"));
}

}  // namespace

// Works in two stages. First the output is a link to a device on which each write fails for lack
// of space; then a file size limit stops the program part way. A run without the limit closes the
// test.
TEST_F(BatchConversion, AFullDiskFailsTheRunSaysWhyAndLeavesNoPartialOutput) {
  // The output's name leads to a full device.
  fs::create_symlink("/dev/full", "out/c1.cnv");
  WriteFile("cruise.txt", Line("raw/c1.hex"));
  struct Program {
    const char* name;
    std::vector<std::string> arguments;
  } programs[] = {
      {"UnitizeCmd", {"/Pconvert.psa", "/Craw/deck.xmlcon", "/Iraw/c1.hex", "/Oout", "/S"}},
      {"StepdeckBatch", {"cruise.txt"}},
  };
  // The second program needs the link as well: if the first had put an ordinary file in its place,
  // the second would find room and succeed.
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const auto run = RunProgram(BinPath(p.name), p.arguments);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("Unitize cannot continue. Error #112 - There is not enough space on the disk."),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Data Conversion: Processing stopped, 1/1: c1.hex"), std::string::npos) << run.err;
  }

  // A disk that fills up, and a run killed half-way (the file size limit's
  // signal kills it): the previous file of the name stays as it was.
  fs::remove("out/c1.cnv");
  // The link had to be removed first, as text written through it would go to the device and not to
  // a file in out.
  WriteFile("out/c1.cnv", "previous");
  // With exec the program takes the shell's place, so its own exit or death by signal is what
  // RunProgram sees.
  const std::string command = "exec '" + BinPath("UnitizeCmd").string() +
                              "' /Pconvert.psa /Craw/deck.xmlcon /Iraw/c1.hex /Oout /S";
  // With XFSZ ignored, which lasts across exec, a write beyond the limit returns an error that the
  // program can handle; without the trap the signal ends it at once. The limit is two blocks, 1024
  // bytes where the shell counts in units of 512.
  for (const char* limit : {"trap '' XFSZ; ulimit -f 2; ", "ulimit -f 2; "}) {
    SCOPED_TRACE(limit);
    const auto run = RunProgram("/bin/sh", {"-c", std::string(limit) + command});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(ReadFile("out/c1.cnv"), "previous");
    for (const auto& entry : fs::directory_iterator("out")) {
      // Cleared in each round, so that the count of entries at the end speaks of the last run
      // alone.
      if (entry.path().extension() == ".tmp") fs::remove(entry.path());  // what a killed run leaves at most
    }
  }
  // The same conversion without a limit must succeed, so the failed runs left nothing that blocks
  // the name.
  const auto run = RunProgram(BinPath("UnitizeCmd"), {"/Pconvert.psa", "/Craw/deck.xmlcon", "/Iraw/c1.hex", "/Oout", "/S"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadFile("out/c1.cnv").find("*END*"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator("out"), fs::directory_iterator{}), 1) << "the .cnv alone";
}
