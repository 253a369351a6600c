// The batch runner, LaunchUnitize and the wrappers, run as real processes
// (and in this process where a test answers the resume question) over a
// recording module registered in the sandbox's registry file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/Com.h"
#include "platform/os/Handles.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Pipe.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "processing/launchers/driver/tests/module/RecordingModule.h"
#include "processing/launchers/driver/BatchRunner.h"
#include "processing/launchers/driver/Switches.h"

namespace {

using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

struct Finished {
  int exitCode = -1;
  std::string errors;  // what the program's message boxes said
};

// A program of the build by its name, or any program by its path.
Finished RunProgram(const std::string& name, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{name.find('/') == std::string::npos ? BinPath(name).string() : name};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  tw::os::ProcessOptions options;
  options.error = tw::os::ChildStream::Pipe;
  options.input = tw::os::ChildStream::Null;
  tw::os::StartedProcess started;
  Finished finished;
  if (!tw::os::StartProcess(argv, options, &started)) return finished;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(started.error, buffer, sizeof buffer, &read, nullptr) && read > 0) finished.errors.append(buffer, read);
  WaitForSingleObject(started.process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.process, &code);
  finished.exitCode = static_cast<int>(code);
  CloseHandle(started.error);
  CloseHandle(started.process);
  return finished;
}

std::string SuiteIni() { return Stepdeck::SuiteIniPath(); }

std::string Record(const char* key) {
  char buffer[512] = {};
  GetPrivateProfileString("Batch", key, "", buffer, sizeof buffer, SuiteIni().c_str());
  return buffer;
}

void WriteRecord(const std::string& path, const std::string& line, const std::string& file) {
  WritePrivateProfileString("Batch", "path", path.c_str(), SuiteIni().c_str());
  WritePrivateProfileString("Batch", "line stopped", line.c_str(), SuiteIni().c_str());
  WritePrivateProfileString("Batch", "file stopped", file.c_str(), SuiteIni().c_str());
}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recordingmodule::InstallRecordingModule("RecordingUnitize.so", 6);
    recordingmodule::InstallRecordingModule("RecordingSlabmean.so", 3);
    WriteFile("cast1.hex", "1");
    WriteFile("cast2.hex", "2");
    WriteFile("cast3.hex", "3");
  }
  static std::string Calls() { return ReadFile("calls.txt"); }
};

TEST(SwitchScanner, FindsValuesAsEveryLauncherReadsThem) {
  struct Case {
    const char* text;
    char letter;
    const char* value;  // null: no switch
  } cases[] = {
      {"/Pa.psa", 'P', "a.psa"},
      {"-pa.psa", 'P', "a.psa"},
      {"x /p\"my setups/a.psa\" /Ib", 'P', "my setups/a.psa"},
      {"/P /Ifile.cnv", 'P', nullptr},  // empty value counts as none
      {"/P /Ifile.cnv", 'I', "file.cnv"},
      {"/Idata/cast-1.cnv", 'I', "data/cast-1.cnv"},  // a hyphen inside a word is no switch
      {"/Ia /Ib", 'I', "a"},                           // the first one counts
      {"/I\"odd /Pevil.psa\" /Pgood.psa", 'P', "good.psa"},  // quoted stretches are passed over
      {"/Oout/", 'O', "out/"},
      {"/X\"unterminated value", 'X', "unterminated value"},
  };
  for (const Case& c : cases) {
    const auto value = Stepdeck::GetSwitchValue(c.text, c.letter);
    if (c.value) {
      ASSERT_TRUE(value.has_value()) << c.text;
      EXPECT_EQ(*value, c.value) << c.text;
    } else {
      EXPECT_FALSE(value.has_value()) << c.text;
    }
  }
  EXPECT_NE(Stepdeck::FindSwitch("Unitize /Wait", 'W'), 0u);
  EXPECT_FALSE(Stepdeck::HasAnySwitch("Unitize -1 /Q", "PIOAFXWMD"));
  EXPECT_TRUE(Stepdeck::HasAnySwitch("Unitize /d", "PIOAFXWMD"));
}

TEST(BatchParameters, SubstitutesWordsAndRefusesBadOnes) {
  const std::vector<std::string> words{"b.txt", "one", "two words", "it's"};
  struct Case {
    const char* line;
    bool forShell;
    const char* out;    // null: an error
    const char* error;
  } cases[] = {
      {"Unitize /I%1", false, "Unitize /Ione", nullptr},
      {"Unitize /I%2", false, "Unitize /I\"two words\"", nullptr},
      {"echo %2 %3", true, "echo 'two words' 'it'\\''s'", nullptr},
      {"echo %0", false, nullptr, "Invalid parameter: %0\n\n"},
      {"echo %%", false, nullptr, "Invalid parameter: %%\n\n"},
      {"echo %a", false, nullptr, "Invalid parameter: %a\n\n"},
      {"echo %4", false, nullptr, "Parameter was not specified: %4\n\n"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    const bool ok = Stepdeck::SubstituteParameters(c.line, words, c.forShell, out, error);
    EXPECT_EQ(ok, c.out != nullptr) << c.line;
    if (c.out) { EXPECT_EQ(out, c.out) << c.line; }
    if (c.error) { EXPECT_EQ(error, c.error) << c.line; }
  }
  EXPECT_EQ(Stepdeck::AppendHashParameters("Unitize", {"#b.txt", "x", "#Xfast"}), "Unitize /b.txt /Xfast");
}

TEST_F(DriverTest, ThreeModuleLinesRunInOrderAndTheRunCompletes) {
  WriteFile("b.txt",
            "@ three casts\r\n"
            "\r\n"
            "Unitize /Psetup.psa /Ccon.xmlcon /Icast1.hex /Ooutput/ /Aa /Fone.cnv /Xx\r\n"
            "unitize /W /M /Icast2.hex\r\n"
            "SLABMEAN /M\r\n");
  const Finished run = RunProgram("StepdeckBatch", {"b.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Calls(),
            "P setup.psa 1\nC con.xmlcon\nI cast1.hex\nO output\nA a\nF one.cnv\nX x\nRun 1 0 1\nRelease\n"
            "P PSU not found 0\nI cast2.hex\nRun 0 0 1\nRelease\n"
            "P PSU not found 0\nRun 1 1 1\nRelease\n");
  EXPECT_EQ(Record("path"), "run completed");
  EXPECT_EQ(Record("line stopped"), "0");
  EXPECT_EQ(Record("file stopped"), "0");
}

TEST_F(DriverTest, FailingLinesHaltTheRunWithTheirMessageAndRecordWhereItStopped) {
  struct Case {
    const char* secondLine;
    const char* message;
    const char* fileStopped;  // the last file index reported, plus 1
  } cases[] = {
      {"Filter /Ia", "Error: Class not registered", "4"},       // a module that is not there
      {"Unitize /Inothing*.hex", "I nothing*.hex", "4"},       // input files that do not exist
      {"Unitize /Xfail", "Batch Run Halted", "1"},             // a run that did not finish
      {"Unitize /Ccon.xmlcon", "Must specify input files when an instrument configuration is specified.", "4"},
      {"Unitize /Icast1.hex /F../elsewhere.cnv", "must be a file name without a folder", "4"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("calls.txt");
    WriteRecord("run completed", "0", "0");
    WriteFile("b.txt", std::string("Unitize /Icast1.hex /Xindex=3\n") + c.secondLine + "\nUnitize /Icast3.hex\n");
    const Finished run = RunProgram("StepdeckBatch", {"b.txt"});
    EXPECT_EQ(run.exitCode, 1) << c.secondLine;
    EXPECT_NE((run.errors + Calls()).find(c.message), std::string::npos) << c.secondLine << "\n" << run.errors;
    EXPECT_NE(run.errors.find(std::string("Batch Run Halted: b.txt halted on line 2, file ") + c.fileStopped + "."),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(Calls().find("cast3"), std::string::npos) << c.secondLine;
    EXPECT_EQ(Record("path"), "b.txt");
    EXPECT_EQ(Record("line stopped"), "2");
    EXPECT_EQ(Record("file stopped"), c.fileStopped);
    EXPECT_EQ(Record("run failed"), "1");
  }
}

// A run that stopped on a line that failed is offered again as failed, not
// as interrupted; one killed on its line, or stopped at a pause, as
// interrupted.
TEST_F(DriverTest, TheNextStartOffersAFailedRunAsFailedAndAnInterruptedOneAsInterrupted) {
  WriteFile("b.txt", "Unitize /Icast1.hex\nUnitize /Xfail\nUnitize /Icast3.hex\n");
  Finished run = RunProgram("StepdeckBatch", {"b.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Record("run failed"), "1");
  std::filesystem::remove("calls.txt");
  WriteFile("b.txt", "Unitize /Icast1.hex\nUnitize /Icast2.hex\nUnitize /Icast3.hex\n");
  // Headless, the question takes its default: again from the line that failed.
  run = RunProgram("StepdeckBatch", {"b.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("Prior Batch Run Failed: Your batch file,\nb.txt, failed on line 2, file 1.\n\n"
                            "Press 'Yes' to run it again from line 2, file 1.\n"
                            "Press 'No' to start at the beginning of the batch file."),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("Interruped"), std::string::npos) << run.errors;
  EXPECT_EQ(Calls().find("cast1"), std::string::npos) << "the lines before it had run";
  EXPECT_NE(Calls().find("cast3"), std::string::npos);
  EXPECT_EQ(Record("path"), "run completed");
  EXPECT_EQ(Record("run failed"), "0");

  // No at the pause after line 1: the user interrupted the run.
  WriteFile("b.txt", "Unitize /Icast1.hex /D\nUnitize /Icast2.hex\n");
  {
    tw::os::MessageBoxAnswerer answerer([](const std::string&, const std::string&, UINT) { return IDNO; });
    EXPECT_EQ(Stepdeck::RunBatchProgram({"b.txt"}, Stepdeck::BatchVariant::StepdeckBatch), 1);
  }
  EXPECT_EQ(Record("line stopped"), "1");
  EXPECT_EQ(Record("file stopped"), "1");
  EXPECT_EQ(Record("run failed"), "0");
  // (Line 1, file 1 asks nothing; a later line does, as interrupted.)
  WritePrivateProfileString("Batch", "line stopped", "2", SuiteIni().c_str());
  std::vector<std::string> captions;
  tw::os::MessageBoxAnswerer answerer([&](const std::string& caption, const std::string&, UINT) {
    captions.push_back(caption);
    return IDCANCEL;
  });
  EXPECT_EQ(Stepdeck::RunBatchProgram({"b.txt"}, Stepdeck::BatchVariant::StepdeckBatch), 1);
  EXPECT_EQ(captions, std::vector<std::string>{"Prior Batch Run Was Interruped"});
}

TEST_F(DriverTest, ResumeQuestionAnswers) {
  WriteFile("b.txt", "Unitize /Icast1.hex\n%9 is never examined\nUnitize /Icast2.hex\n");
  struct Case {
    int answer;
    int exitCode;
    const char* calls;
    const char* pathAfter;
  } cases[] = {
      {IDYES, 0, "I cast2.hex\nRun 1 0 1\nRelease\n", "run completed"},
      {IDCANCEL, 1, "", "b.txt"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("calls.txt");
    WriteRecord("b.txt", "3", "2");
    std::vector<std::string> questions;
    tw::os::MessageBoxAnswerer answerer([&](const std::string& caption, const std::string& text, UINT) {
      questions.push_back(caption + ": " + text);
      return c.answer;
    });
    EXPECT_EQ(Stepdeck::RunBatchProgram({"b.txt"}, Stepdeck::BatchVariant::StepdeckBatch), c.exitCode);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "Prior Batch Run Was Interruped: Do you want to resume processing your batch file,\nb.txt, from the "
              "point of interruption?\n\nPress 'Yes' to resume processing from line 3, file 2.\nPress 'No' to start "
              "at the beginning of the batch file.");
    const std::string calls = Calls();
    EXPECT_NE(calls.find(c.calls), std::string::npos) << calls;
    if (*c.calls == 0) { EXPECT_EQ(calls, ""); }
    EXPECT_EQ(Record("path"), c.pathAfter);
    if (c.answer == IDCANCEL) {
      EXPECT_EQ(Record("line stopped"), "3");  // the interruption point is kept
      EXPECT_EQ(Record("file stopped"), "2");
    }
  }
  // No: every module starts over from its first file; the bad parameter on
  // line 2 now stops the run there.
  std::filesystem::remove("calls.txt");
  WriteRecord("b.txt", "3", "2");
  tw::os::MessageBoxAnswerer answerer([](const std::string& caption, const std::string&, UINT) {
    return caption == "Prior Batch Run Was Interruped" ? IDNO : IDOK;
  });
  EXPECT_EQ(Stepdeck::RunBatchProgram({"b.txt"}, Stepdeck::BatchVariant::StepdeckBatch), 1);
  EXPECT_EQ(Calls(), "P PSU not found 0\nI cast1.hex\nStart 0\nRun 1 0 1\nRelease\n");
  EXPECT_EQ(Record("line stopped"), "2");
  // Another spelling of the path is another batch file: no question.
  WriteRecord("B.TXT", "3", "2");
  EXPECT_EQ(Stepdeck::RunBatchProgram({"b.txt"}, Stepdeck::BatchVariant::StepdeckBatch), 1);
}

TEST_F(DriverTest, PauseAfterAModuleAsksWhetherToGoOn) {
  WriteFile("b.txt", "Unitize /Icast1.hex /D\nUnitize /Icast2.hex /D");
  std::vector<std::string> asked;
  tw::os::MessageBoxAnswerer answerer([&](const std::string& caption, const std::string& text, UINT) {
    asked.push_back(caption + ": " + text);
    return IDYES;
  });
  EXPECT_EQ(Stepdeck::RunBatchProgram({"b.txt"}, Stepdeck::BatchVariant::StepdeckBatch), 0);
  // The last line has no line end, so no question follows it.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Batch Run Paused: Data Conversion program, on line 1, has finished processing.\nDo you want to continue?");
}

TEST_F(DriverTest, CommandLinesRunThroughTheShellAndAreWaitedFor) {
  // The parameter carries shell syntax; it must arrive as one plain word.
  WriteFile("b.txt", "  echo %1 >> calls.txt; sleep 0\nUnitize /I%2 #ignored\n");
  const Finished run = RunProgram("StepdeckBatch", {"b.txt", "x; touch pwned", "cast1.hex", "#Xindex=1"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Calls(), "x; touch pwned\nP PSU not found 0\nI cast1.hex\nX index=1\nRun 1 0 1\nRelease\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DriverTest, ACommandThatFailsIsToldAndTheBatchEndsNonZeroAfterItsLines) {
  // A mistyped module keyword and a missing program reach the shell.
  WriteFile("b.txt", "Unitise /Icast1.hex\nexit 3\nUnitize /Icast2.hex\n");
  const Finished run = RunProgram("StepdeckBatch", {"b.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("b.txt, line 1: the command \"Unitise /Icast1.hex\" ended with status 127.\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("b.txt, line 2: the command \"exit 3\" ended with status 3.\n"), std::string::npos)
      << run.errors;
  EXPECT_EQ(Calls(), "P PSU not found 0\nI cast2.hex\nRun 1 0 1\nRelease\n") << "the lines after it ran";
  EXPECT_EQ(Record("path"), "run completed");
}

TEST_F(DriverTest, LongLinesAreRefused) {
  WriteFile("b.txt", "Unitize /Icast1.hex /X" + std::string(1010, 'x') + " %1\n");
  const Finished run = RunProgram("StepdeckBatch", {"b.txt", std::string(20, 'y')});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Batch Run Error, line 1"), std::string::npos) << run.errors;
  EXPECT_EQ(Calls(), "");
}

TEST_F(DriverTest, LaunchUnitizeDifferences) {
  WriteFile("b.txt", "Unitize /w /ccon.xmlcon /icast1.hex /oout /fone.cnv /psetup.psa\nSaltprops /Icast2.hex\n");
  WriteRecord("other.txt", "2", "1");
  Finished run = RunProgram("LaunchUnitize", {"\"b.txt\""});
  EXPECT_EQ(run.exitCode, 1);
  // A Derive TEOS-10 line is refused, never handed to the shell.
  EXPECT_NE(run.errors.find("Saltprops cannot be run by this program."), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("Batch Run Halted"), std::string::npos);
  EXPECT_EQ(Calls(), "P setup.psa 1\nC con.xmlcon\nI cast1.hex\nO out\nF one.cnv\nRun 0 0 0\nRelease\n");
  EXPECT_EQ(Record("path"), "other.txt");  // LaunchUnitize only reads the record

  WriteFile("b.txt", "Unitize /icast1.hex\n");
  EXPECT_EQ(RunProgram("LaunchUnitize", {"b.txt"}).exitCode, 0);
  std::filesystem::remove_all(SandboxDir() / "local");
  for (const char* program : {"LaunchUnitize", "StepdeckBatch"}) {
    run = RunProgram(program, {"missing.txt"});
    EXPECT_EQ(run.exitCode, 2) << program;
    EXPECT_NE(run.errors.find("missing.txt could not be opened."), std::string::npos) << run.errors;
    run = RunProgram(program, {});
    EXPECT_EQ(run.exitCode, 2) << program;
    EXPECT_NE(run.errors.find("Batch file not specified."), std::string::npos) << run.errors;
  }
}

TEST_F(DriverTest, LaunchUnitizeTellsAMissingSuiteFromAnUnregisteredModule) {
  tw::com::UnregisterModule(tw::testing::TestHelperPath("RecordingUnitize.so").string());
  WriteFile("b.txt", "Unitize /icast1.hex\n");
  // LaunchUnitize in a folder of its own, with and without the module's
  // library beside it.
  const std::filesystem::path folder = SandboxDir() / "programs";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(BinPath("LaunchUnitize"), folder / "LaunchUnitize");
  const std::string copy = (folder / "LaunchUnitize").string();

  Finished run = RunProgram(copy, {"b.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Failed to Launch Data Conversion: TWL Data Processing is not installed."),
            std::string::npos)
      << run.errors;

  WriteFile(folder / "Unitize.so", "the module's library");
  run = RunProgram(copy, {"b.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Failed to Launch Data Conversion: Class not registered\n\nThe Data Conversion module is "
                            "not registered. Register it with:\n  twregsvr " +
                            (folder / "Unitize.so").string()),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("not installed"), std::string::npos) << run.errors;
}

TEST_F(DriverTest, WrappersDriveTheirOneModule) {
  // The pattern reaches the module unexpanded: the module expands it.
  Finished run = RunProgram("UnitizeCmd", {"/ccon.xmlcon", "/icast*.hex", "/oout dir/", "/s"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Calls(), "P PSU not found 0\nC con.xmlcon\nI cast*.hex\nO out dir\nRun 1 0 0\nRelease\n");

  std::filesystem::remove("calls.txt");
  run = RunProgram("UnitizeCmd", {"/Ccon.xmlcon", "/S"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Data Conversion: Must specify input files when an instrument configuration is specified."),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(Calls().find("Run"), std::string::npos);

  // A plain-form wrapper ignores /C; /M only counts with /S; no switch at all
  // opens the window with the module's own setup. Without /S and with nobody
  // at the screen the window closes unprocessed, which the wrapper tells.
  std::filesystem::remove("calls.txt");
  EXPECT_EQ(RunProgram("SlabmeanCmd", {"/Ccon.xmlcon", "/M"}).exitCode, 1);
  run = RunProgram("SlabmeanCmd", {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors, "Bin Average: nobody is at the screen, so its window closed without processing (/S processes "
                        "the files).\n");
  EXPECT_EQ(RunProgram("SlabmeanCmd", {"/S", "/Xfail"}).exitCode, 1);
  EXPECT_EQ(Calls(), "P PSU not found 0\nRun 0 0 0\nRelease\nRun 0 0 0\nRelease\nP PSU not found 0\nX fail\nRun 1 0 0\nRelease\n");
}

}  // namespace

namespace {

TEST_F(DriverTest, AKilledRunResumesAtTheLineItWasOn) {
  // Line 2 kills the runner the first time it runs, as a power cut would.
  WriteFile("b.txt",
            "Unitize /Icast1.hex /Xindex=2\n"
            "test -f once || { touch once; kill -9 $PPID; }\n"
            "Unitize /Icast3.hex\n");
  Finished run = RunProgram("StepdeckBatch", {"b.txt"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(Record("path"), "b.txt");
  EXPECT_EQ(Record("line stopped"), "2");
  EXPECT_EQ(Record("file stopped"), "3");
  EXPECT_EQ(Record("run failed"), "0");
  std::filesystem::remove("calls.txt");
  // Headless, the question takes its default: resume.
  run = RunProgram("StepdeckBatch", {"b.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("Press 'Yes' to resume processing from line 2, file 3."), std::string::npos);
  EXPECT_EQ(Calls(), "P PSU not found 0\nI cast3.hex\nRun 1 0 1\nRelease\n");
  EXPECT_EQ(Record("path"), "run completed");
}

// The stations of a cruise run at once, each its own process over the same
// batch file: the record one of them keeps in the settings file while it
// runs is no interrupted run to the others, which start at their first line
// and leave it alone while they run beside it; a run alone again records its
// lines again.
TEST_F(DriverTest, ARunGoingOnBesideThisOneIsNotTakenForAnInterruptedOne) {
  WriteFile("b.txt",
            "echo one-%1 >> calls.txt\n"
            "test %1 != a || while [ ! -f go ]; do sleep 0.01; done\n"
            "echo three-%1 >> calls.txt\n"
            "grep -a 'line stopped' '" + SuiteIni() + "' | tr -d '\\r' >> calls.txt\n");
  std::vector<std::string> argv{BinPath("StepdeckBatch").string(), "b.txt", "a"};
  tw::os::ProcessOptions options;
  options.input = tw::os::ChildStream::Null;
  tw::os::StartedProcess first;
  ASSERT_TRUE(tw::os::StartProcess(argv, options, &first));
  // Until the first run waits on its second line, at most ten seconds.
  for (int i = 0; i < 1000 && Record("line stopped") != "2"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Record("line stopped"), "2");
  const Finished second = RunProgram("StepdeckBatch", {"b.txt", "b"});
  EXPECT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(second.errors.find("Prior Batch Run"), std::string::npos) << second.errors;
  WriteFile("go", "");
  WaitForSingleObject(first.process, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(first.process, &code);
  CloseHandle(first.process);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(Calls(), "one-a\none-b\nthree-b\nline stopped=2\nthree-a\nline stopped=4\n");
  EXPECT_EQ(Record("path"), "run completed");
}

}  // namespace
