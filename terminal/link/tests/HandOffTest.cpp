// The hand-off of a TWL 81 upload to data conversion, with the real
// LaunchUnitize of the build's program folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/os/Process.h"
#include "processing/launchers/driver/tests/module/RecordingModule.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/Application.h"
#include "terminal/link/LaunchUnitize.h"
#include "terminal/link/OptionUnitizeDialog.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "terminal/link/UploadParameters.h"
#include "terminal/link/tests/KeepOutputs.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
namespace fs = std::filesystem;
using terminal_test::KeepOutput;

constexpr char kCaption[] = "Convert raw data to engineering units";

// One of the build's programs, run to its end; its exit code.
int RunProgram(const std::string& program, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), std::string(TW_BIN_DIR "/") + program);
  tw::os::StartedProcess started;
  if (!tw::os::StartProcess(arguments, tw::os::ProcessOptions(), &started)) return -1;
  WaitForSingleObject(started.process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.process, &code);
  CloseHandle(started.process);
  return static_cast<int>(code);
}

class CTestController : public CAlgorithm {
 public:
  CTestController() { SetLaunchUnitizeFolder(TW_BIN_DIR "/"); }
  void OnRxChar(char) override {}
  void SendCommand(CString) override {}
  void EndTaskSendCommand(int) override {}
  void EndTaskSendCommandEx(int) override {}
  void ClearFlags(int) override {}
  void ResetFlags(int) override {}
};

class HandOff : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
    // As a program does at its start, in this test's temporary folder.
    ASSERT_TRUE(InitializeTempFolder());
    logPath = (tw::testing::SandboxDir() / "handoff.log").string();
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1));
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
    upload.SetDeviceType("TWL81SM-RS232");
    upload.SetOutputPath((tw::testing::SandboxDir() / "cast.d" / "cast.xml").c_str());
  }
  void TearDown() override {
    TWUtility::CDiagnostics::Cleanup();
    SetApplication(0);  // the process's first row again, for the tests that follow in it
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  std::string SetupFolder() {
    return (fs::path(std::getenv("LOCALAPPDATA")) / "Tarnwell" / "PortalkV2").string() + "/";
  }
  std::string IniFolder() { return fs::path(GetIniFullPath()).parent_path().string() + "/"; }
  std::string SetupPath() {
    char text[300] = {};
    GetStringFromIniFileSection("Data Conversion", "program setup path", "[NOT FOUND]", text, sizeof text);
    return text;
  }
  void AnswerYes() {
    driver.OnDialog(kCaption, [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDYES)); });
  }

  tw::mfc::TestDriver driver;
  std::string logPath;
  CUploadParameters upload;
};

TEST_F(HandOff, TheBatchLineAndItsRefusedPaths) {
  EXPECT_EQ(CLaunchUnitize::BatchLine("/d/c%1.xmlcon", "/d/c.hex", "/d", "c.cnv", "/s/Unitize.psa"),
            "Unitize /w /c\"/d/c%1.xmlcon\" /i\"/d/c.hex\" /o\"/d\" /f\"c.cnv\" /p\"/s/Unitize.psa\"\r\n");
  for (const char* bad : {"/d/a\"b.hex", "/d/a\rb.hex", "/d/a\nUnitize /w.hex"})
    EXPECT_EQ(CLaunchUnitize::BatchLine("/d/c.xmlcon", bad, "/d", "c.cnv", "/s/U.psa"), "") << bad;
}

TEST_F(HandOff, TheDefaultSetupFileTakesTheFirstFreeNameAndNeverOverwrites) {
  const std::string setup = CLaunchUnitize::DefaultSetupFile();
  int lines = 0;
  for (char c : setup) lines += c == '\n';
  EXPECT_EQ(lines, 54);
  EXPECT_EQ(setup.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Data_Conversion >\r\n  <Version value=\"7.21b\" />\r\n", 0), 0u);
  EXPECT_NE(setup.find("\r\n    <Oxygen >\r\n      <WindowSize value=\"2.000000\" />\r\n"), std::string::npos);
  EXPECT_NE(setup.find("  <InputFileArray size=\"0\" GrowBy=\"-1\" />\r\n"), std::string::npos);
  EXPECT_TRUE(setup.ends_with("    </PotentialTempAnomaly>\r\n  </MiscellaneousDataForCalculations>\r\n</Data_Conversion>\r\n"));

  const fs::path folder = tw::testing::SandboxDir() / "setups";
  fs::create_directories(folder);
  tw::testing::WriteFile(folder / "Unitize.psa", "mine");
  tw::testing::WriteFile(folder / "Unitize0.psa", "mine too");
  EXPECT_EQ(CLaunchUnitize::WriteDefaultSetupFile(folder.string() + "/"), (folder / "Unitize1.psa").string());
  EXPECT_EQ(tw::testing::ReadFile(folder / "Unitize1.psa"), setup);
  EXPECT_EQ(tw::testing::ReadFile(folder / "Unitize.psa"), "mine");
  for (int i = 2; i <= 999; ++i) tw::testing::WriteFile(folder / ("Unitize" + std::to_string(i) + ".psa"), "x");
  EXPECT_EQ(CLaunchUnitize::WriteDefaultSetupFile(folder.string() + "/"), "");
  EXPECT_EQ(tw::testing::ReadFile(folder / "Unitize999.psa"), "x");
  EXPECT_NE(Log().find("Every name from Unitize.psa to Unitize999.psa is taken"), std::string::npos);
}

TEST_F(HandOff, NoQuestionWhenItIsTurnedOffOrTheUploadIsNoTwl81) {
  CTestController controller;
  CUploadParameters oxbow;
  oxbow.SetDeviceType("TWL69plus");
  controller.MessageUseTWLZezuDozu(oxbow);
  SetOption_PromptLaunchUnitize(0);
  controller.MessageUseTWLZezuDozu(upload);
  EXPECT_TRUE(driver.Dialogs().empty());
  SetOption_PromptLaunchUnitize(1);
  driver.OnDialog(kCaption, [&](HWND dialog) {
    EXPECT_EQ(tw::mfc::TestDriver::Text(dialog, COptionUnitizeDialog::kLine2Id),
              "TWL Data Processing version 7.21c or greater is required.");
    EXPECT_TRUE(driver.Check(dialog, COptionUnitizeDialog::kDoNotShowId));
    EXPECT_TRUE(driver.Click(dialog, IDNO));
  });
  controller.MessageUseTWLZezuDozu(upload);
  EXPECT_EQ(driver.Dialogs().size(), 1u);
  EXPECT_EQ(GetOption_PromptLaunchUnitize(), 0);
  EXPECT_FALSE(controller.IsLaunchUnitizeRunning());
}

TEST_F(HandOff, ANonZeroExitOfLaunchUnitizeIsReportedAndKeepsTheSetupPath) {
  // No data conversion module is registered in this test's registry.
  CTestController controller;
  AnswerYes();
  controller.MessageUseTWLZezuDozu(upload);
  EXPECT_TRUE(controller.IsLaunchUnitizeRunning() || Log().find("exit code") != std::string::npos);
  const int code = controller.WaitForLaunchUnitize();
  EXPECT_NE(code, 0);
  EXPECT_NE(Log().find("Data Conversion failed: LaunchUnitize ended with exit code " + std::to_string(code) + "."),
            std::string::npos)
      << Log();
  // The default setup was written, the batch file is gone and nothing was remembered.
  EXPECT_EQ(tw::testing::ReadFile(SetupFolder() + "Unitize.psa"), CLaunchUnitize::DefaultSetupFile());
  EXPECT_EQ(SetupPath(), "[NOT FOUND]");
  for (const auto& entry : fs::recursive_directory_iterator(tw::testing::SandboxDir()))
    EXPECT_NE(entry.path().filename().string().rfind("BAT", 0), 0u) << entry.path();
}

TEST_F(HandOff, LaunchUnitizeWithoutItsBatchFileEndsWithTwoWhichIsReported) {
  CLaunchUnitize launcher(nullptr, "", "", "");
  launcher.SetProgramFolder(TW_BIN_DIR "/");
  EXPECT_EQ(launcher.RunLaunchUnitize((tw::testing::SandboxDir() / "BATgone").string()), 2);
  EXPECT_EQ(launcher.GetExitCode(), 2);
  EXPECT_NE(Log().find("Data Conversion failed: LaunchUnitize ended with exit code 2."), std::string::npos) << Log();
  // A program folder without LaunchUnitize: it never ran.
  launcher.SetProgramFolder((tw::testing::SandboxDir() / "nowhere").string() + "/");
  EXPECT_EQ(launcher.RunLaunchUnitize((tw::testing::SandboxDir() / "BATgone").string()), -1);
  EXPECT_NE(Log().find("CreateProcess() failed."), std::string::npos) << Log();
}

TEST_F(HandOff, ExitZeroOfLaunchUnitizeRemembersTheSetupFileThatDataConversionKept) {
  // LaunchUnitize reaches a recording module where it asks for data conversion.
  recordingmodule::InstallRecordingModule("RecordingUnitize.so", 6);
  ASSERT_TRUE(WritePrivateProfileString("Data Conversion", "program setup path", "/s/kept.psa",
                                        (IniFolder() + "StepdeckSuite.ini").c_str()));
  CTestController controller;
  AnswerYes();
  // The upload's outputs, as the TWL 81 conversion leaves them.
  tw::testing::WriteFile(tw::testing::SandboxDir() / "d.1" / "cast.hex", "* raw\r\n");
  tw::testing::WriteFile(tw::testing::SandboxDir() / "d.1" / "cast.xmlcon", "<TWLInstrumentConfiguration/>\r\n");
  upload.SetOutputPath((tw::testing::SandboxDir() / "d.1" / "cast.xml").c_str());
  controller.MessageUseTWLZezuDozu(upload);
  EXPECT_EQ(driver.Dialogs().size(), 1u);
  EXPECT_EQ(controller.WaitForLaunchUnitize(), 0) << Log();
  EXPECT_EQ(SetupPath(), "/s/kept.psa");
  // The module was given the upload's three files and the default setup file, paths unchanged.
  const std::string calls = tw::testing::ReadFile(tw::testing::SandboxDir() / "calls.txt");
  const std::string folder = (tw::testing::SandboxDir() / "d.1").string();
  for (const std::string& path : {folder + "/cast.xmlcon", folder + "/cast.hex", folder, std::string("cast.cnv"),
                                  SetupFolder() + "Unitize.psa"})
    EXPECT_NE(calls.find(path), std::string::npos) << path << "\n" << calls;
}

// What the TWL 81 conversion of an upload leaves beside its data file: a
// simulated cast's raw file and configuration, and the upload's record.
fs::path SimulatedTwl81Cast(CUploadParameters& upload) {
  const fs::path folder = tw::testing::SandboxDir() / "cast.d";
  fs::create_directories(folder);
  EXPECT_EQ(RunProgram("SimulateCast", {"--type", "14", "--out", (folder / "cast").string()}), 0);
  upload.SetOutputPath((folder / "cast.xml").c_str());
  return folder;
}

// This process's standard error, which the programs it starts inherit, goes
// to a file while the scope lasts: what a program with nobody at the screen
// showed in its message boxes.
class CapturedErrors {
 public:
  explicit CapturedErrors(fs::path file) : m_file(std::move(file)) {
    std::fflush(stderr);
    m_saved = ::dup(2);
    const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~CapturedErrors() { Restore(); }
  std::string Text() {
    Restore();
    return tw::testing::ReadFile(m_file);
  }

 private:
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    m_saved = -1;
  }
  fs::path m_file;
  int m_saved = -1;
};

TEST_F(HandOff, AnUnregisteredModuleIsToldWithTheLineThatRegistersIt) {
  // The suite is installed beside the terminal but its module was never
  // registered for this user.
  const fs::path folder = SimulatedTwl81Cast(upload);
  CTestController controller;
  AnswerYes();
  CapturedErrors errors(tw::testing::SandboxDir() / "errors.txt");
  controller.MessageUseTWLZezuDozu(upload);
  EXPECT_EQ(controller.WaitForLaunchUnitize(), 1);
  const std::string told = errors.Text();
  EXPECT_NE(told.find("Failed to Launch Data Conversion: Class not registered\n\nThe Data Conversion module is not "
                      "registered. Register it with:\n  twregsvr " TW_BIN_DIR "/Unitize.so"),
            std::string::npos)
      << told;
  EXPECT_EQ(told.find("not installed"), std::string::npos) << told;
  EXPECT_FALSE(fs::exists(folder / "cast.cnv"));
}

TEST_F(HandOff, WithNobodyAtTheScreenTheWindowClosesUnconvertedAndTheHandOffFails) {
  ASSERT_EQ(RunProgram("twregsvr", {TW_BIN_DIR "/Unitize.so"}), 0);
  const fs::path folder = SimulatedTwl81Cast(upload);
  CTestController controller;
  AnswerYes();
  controller.MessageUseTWLZezuDozu(upload);
  EXPECT_EQ(controller.WaitForLaunchUnitize(), 1);
  EXPECT_NE(Log().find("Data Conversion failed: LaunchUnitize ended with exit code 1."), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(folder / "cast.cnv"));
  EXPECT_EQ(SetupPath(), "[NOT FOUND]");
}

TEST_F(HandOff, ATwl81CastComesOutAsACnvFromTheWindowItOpensForTheUser) {
  // The data conversion module registered as an installation does; the
  // person at its window is a stand-in that makes the real module.
  ASSERT_EQ(RunProgram("twregsvr", {TW_BIN_DIR "/Unitize.so"}), 0);
  ASSERT_EQ(tw::com::RegisterModule(tw::testing::TestHelperPath("UserAtDataConversion.so").string()), S_OK);
  ASSERT_EQ(CoTreatAsClass(Stepdeck::FindModuleKind(6)->clsid, recordingmodule::RecordingClsid(0x86)), S_OK);
  const fs::path folder = SimulatedTwl81Cast(upload);

  CTestController controller;
  AnswerYes();
  controller.MessageUseTWLZezuDozu(upload);
  EXPECT_EQ(controller.WaitForLaunchUnitize(), 0) << Log();
  const std::string user = tw::testing::ReadFile(tw::testing::SandboxDir() / "user.txt");
  // The window showed the upload's files; the user picked what to convert, started and left.
  for (const std::string& line :
       {"configuration " + (folder / "cast.xmlcon").string(), "output folder " + folder.string(),
        std::string("output file cast.cnv"), std::string("picked Temperature"), std::string("picked Conductivity"),
        std::string("status Processing complete"), std::string("completed 1")})
    EXPECT_NE(user.find(line + "\n"), std::string::npos) << line << "\n" << user;
  for (const char* fault : {"unexpected", "could not", "missing"})
    EXPECT_EQ(user.find(fault), std::string::npos) << user;

  const std::string cnv = tw::testing::ReadFile(folder / "cast.cnv");
  KeepOutput(folder / "cast.cnv");
  // The two variables the user picked (and the flag column), a row for every scan of the cast.
  for (const char* line : {"# nquan = 3\r\n", "# name 0 = t090C: Temperature [ITS-90, deg C]\r\n",
                           "# name 1 = c0S/m: Conductivity [S/m]\r\n"})
    EXPECT_NE(cnv.find(line), std::string::npos) << line << cnv.substr(0, 1500);
  const std::size_t end = cnv.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(std::count(cnv.begin() + static_cast<std::ptrdiff_t>(end) + 7, cnv.end(), '\n'), 43);
  // The setup the module kept is the one the next hand-off uses.
  char kept[300] = {};
  GetPrivateProfileString("Data Conversion", "program setup path", "[NOT FOUND]", kept, sizeof kept,
                          (IniFolder() + "StepdeckSuite.ini").c_str());
  EXPECT_STRNE(kept, "[NOT FOUND]");
  EXPECT_EQ(SetupPath(), kept);
}

}  // namespace
