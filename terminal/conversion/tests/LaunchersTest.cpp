// The companion programs of the dispatcher's TWL 95 and TWL 97 families: the
// real Convert95 of the build started for a TWL 95 upload, and recording
// programs in place of the logger's Java run-time and its checker.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/os/Process.h"
#include "platform/testing/RunTestHelper.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/tests/TestFiles.h"
#include "terminal/link/Application.h"
#include "terminal/link/Launchers.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TerminalCommandLineInfo.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
namespace fs = std::filesystem;

// Waits for a file another process writes whole (a generous limit that
// only a hang reaches).
bool WaitForFile(const fs::path& path) {
  // 6000 tries with 10 ms between them allow about a minute. The check comes before the sleep, so
  // a file that is already there costs no wait.
  for (int i = 0; i < 6000; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Only text closed by a newline counts as a line: "a\nb" gives one line, "a", and an empty text
// gives none. The sizes the tests compare are therefore counts of finished lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// A program that writes its folder and arguments, one a line, to `record`.
void WriteRecordingProgram(const fs::path& path, const fs::path& record) {
  fs::create_directories(path.parent_path());
  // The script collects its output under a .tmp name and renames it only once the group has
  // succeeded, so WaitForFile cannot catch a half-written record. /bin/mv is named by its full
  // path because one test starts such a program with a PATH that holds no tools. The working
  // folder is the first recorded line, then one line per argument.
  tw::testing::WriteFile(path, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                                   record.string() + ".tmp' && /bin/mv '" + record.string() + ".tmp' '" +
                                   record.string() + "'\n");
  // Without the execute permission the launchers could not start the script.
  fs::permissions(path, fs::perms::owner_all);
}

// Shared setting for the launcher tests: a log in the sandbox, a driver that fails the test on
// anything not announced to it, and the process-wide state the tests change. That state is the
// PATH, the program folder and the global command line, and TearDown puts it back.
class Launchers : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplication(1);
    SetIniFileName("abc.ini");
    logPath = (tw::testing::SandboxDir() / "convert.log").string();
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1));
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
    // A program the launchers start has nobody at its screen.
    setenv("TW_DISPLAY", "headless", 1);
    // The value is copied into a string because the pointer getenv returns need not survive a
    // later setenv of the same name.
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "/usr/bin:/bin";
  }
  // This runs after a failed assertion as well, so the next test does not inherit a changed PATH.
  // The global command line is cleared because the object a test registered is a local variable of
  // that test.
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    SetLauncherProgramFolder("");
    CTerminalCommandLineInfo::SetGlobalInstance(nullptr);
    TWUtility::CDiagnostics::Cleanup();
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  tw::mfc::TestDriver driver;
  std::string logPath;
  std::string savedPath;
};

TEST_F(Launchers, ATwl95UploadIsConvertedByTheRealConvert95WithTheTerminalsSettingsFile) {
  SetLauncherProgramFolder(TW_BIN_DIR);
  // Eight pages of the simulated recorder, uploaded over a pseudo-terminal.
  const fs::path input = tw::testing::SandboxDir() / "tsunami.xml";
  ASSERT_EQ(tw::testing::RunTestHelper("UploadFromSimulator", {"--type", "TWL95", "--samples", "8", "--out", input.string()}),
            0);
  // A result of 1 means only that the conversion was started. The two output files come from
  // another process, so the test has to wait for each before reading it.
  ASSERT_EQ(CConvert::Convert(input.c_str()), 1) << Log();
  ASSERT_TRUE(WaitForFile(tw::testing::SandboxDir() / "tsunami_press.txt"));
  ASSERT_TRUE(WaitForFile(tw::testing::SandboxDir() / "tsunami_ref.txt"));
  // Every fourth page holds reference samples; a page holds 34 samples.
  EXPECT_EQ(Lines(tw::testing::ReadFile(tw::testing::SandboxDir() / "tsunami_press.txt")).size(), 1u + 6 * 34);
  // Two of the eight pages are reference pages, which makes 2 * 34 = 68 lines here and 6 * 34 =
  // 204 in the press file, each with one further line on top: 69 and 205.
  EXPECT_EQ(Lines(tw::testing::ReadFile(tw::testing::SandboxDir() / "tsunami_ref.txt")).size(), 1u + 2 * 34);
  // Convert95 kept the upload's folder in the terminal's own settings file.
  for (int i = 0; i < 6000 && tw::testing::ReadFile(GetIniFullPath()).find("[Convert TWL95 Data]") == std::string::npos;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above ends on success and on running out of time alike, so the file is read once more
  // and the checks below decide, printing the text when they fail.
  const std::string settings = tw::testing::ReadFile(GetIniFullPath());
  EXPECT_NE(settings.find("[Convert TWL95 Data]"), std::string::npos) << settings;
  EXPECT_NE(settings.find("ConvertPath=" + tw::testing::SandboxDir().string()), std::string::npos) << settings;
}

TEST_F(Launchers, Convert95MissingFromTheProgramFolder) {
  // Nothing creates this folder, so the lookup of Convert95 in it has to fail.
  SetLauncherProgramFolder((tw::testing::SandboxDir() / "empty").string());
  // The answer is queued before the launch because the box appears inside the call. Its text must
  // name the full path that was tried.
  driver.AnswerBox("Portalk232", "Application not found:\n\n" + (tw::testing::SandboxDir() / "empty/Convert95").string(),
                   IDOK);
  EXPECT_EQ(LaunchConvert95(nullptr, "/data/t.xml", 1), 0);
}

TEST_F(Launchers, TheLoggerGetsItsJarOptionsTimeZoneAndTheExport) {
  const fs::path programs = tw::testing::SandboxDir() / "programs";
  const fs::path runtime = tw::testing::SandboxDir() / "runtime";
  const fs::path record = tw::testing::SandboxDir() / "javaw.txt";
  // The content of the jar does not matter, since the javaw that receives it is the recording
  // script.
  tw::testing::WriteFile(programs / "PortalkUSB-TWL97" / "LaunchPortalkUSB.jar", "jar");
  WriteRecordingProgram(runtime / "javaw", record);
  SetLauncherProgramFolder(programs.string());
  // The folder with the recording javaw comes first, so it is found ahead of a real one on the
  // machine.
  setenv("PATH", (runtime.string() + ":/usr/bin:/bin").c_str(), 1);
  const char* zone = std::getenv("TZ");
  // The text is copied before TZ is changed. The pointer itself serves afterwards only to tell
  // whether the variable was set at all.
  const std::string savedZone = zone ? zone : "";
  setenv("TZ", "EST5", 1);  // five hours west of UTC, no summer time
  // The C library takes over a changed TZ for certain only after tzset, here and again after the
  // restore.
  tzset();
  CTerminalCommandLineInfo line;
  line.m_strJavaMaximumHeapOption = "-Xmx512m";
  line.m_bHasJavaMaximumHeapOption = 1;
  line.m_bLoop = 1;
  // The launcher gets its heap and loop options through this global pointer, so it must be set
  // before Convert and the object must live through the call.
  CTerminalCommandLineInfo::SetGlobalInstance(&line);
  // A POSIX zone counts hours west of UTC as positive, while the offset is negative there: -5 *
  // 3600 = -18000 seconds.
  EXPECT_EQ(LocalTimeZoneOffsetSeconds(), -18000);
  // The name holds a space and two double quotes, which would split or merge arguments if the
  // command went through a quoted string.
  const fs::path input =
      tw::testing::WriteFile(tw::testing::SandboxDir() / "logger \"1\".xml",
                             conversion_test::DataFile("TWL97", conversion_test::Block(0, "abc")));
  ASSERT_EQ(CConvert::Convert(input.c_str()), 1) << Log();
  ASSERT_TRUE(WaitForFile(record));
  // The first recorded line is the script's own pwd, so the expected list below starts with this
  // folder: the logger must be started in the folder of its jar.
  const fs::path folder = programs / "PortalkUSB-TWL97";
  // Each value one argument: a quote in a path changes nothing.
  EXPECT_EQ(Lines(tw::testing::ReadFile(record)),
            (std::vector<std::string>{folder.string(), "-jar", (folder / "LaunchPortalkUSB.jar").string(), "-Xmx512m",
                                      "-loop", "-TimeZoneOffset=-18000", "-autoExport=" + input.string()}));
  // A TZ that was unset is removed again and not set to an empty text, which would select UTC
  // instead of the system's zone.
  if (zone)
    setenv("TZ", savedZone.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(Launchers, WithoutTheJavaRunTimeTheCheckerIsStarted) {
  const fs::path programs = tw::testing::SandboxDir() / "programs";
  const fs::path record = tw::testing::SandboxDir() / "check.txt";
  tw::testing::WriteFile(programs / "PortalkUSB-TWL97" / "LaunchPortalkUSB.jar", "jar");
  WriteRecordingProgram(programs / "PortalkUSB-TWL97" / "Check4Java", record);
  SetLauncherProgramFolder(programs.string());
  fs::create_directories(tw::testing::SandboxDir() / "nojava");
  // PATH names just this empty folder, so no javaw can be found, not even one installed on the
  // machine.
  setenv("PATH", (tw::testing::SandboxDir() / "nojava").c_str(), 1);
  driver.AnswerBox("PortalkUSB-TWL97",
                   "Failed to launch PortalkUSB.  Java runtime environment1.6.0_01 or greater is required.", IDOK);
  // The result is 0 although the checker was started, because the logger itself was not.
  EXPECT_EQ(LaunchPortalkUSBTWL97(7, nullptr, {}), 0);
  ASSERT_TRUE(WaitForFile(record));
  // A single recorded line, the folder, shows that the checker runs in its own folder and gets no
  // arguments.
  EXPECT_EQ(Lines(tw::testing::ReadFile(record)), std::vector<std::string>{(programs / "PortalkUSB-TWL97").string()});
  EXPECT_NE(Log().find("CreateProcess() failed."), std::string::npos);
}

TEST_F(Launchers, TheRunningLoggerByTitleAndByProcess) {
  // One matching title anywhere in the list is enough, and the text up to the V suffices. A title
  // without the V, or with a small first letter, does not match.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"PortalkUSB - TWL97 V1.2"}, 1},
      {{"Other", "PortalkUSB - TWL97 V"}, 1},
      {{"PortalkUSB - TWL97 "}, 0},
      {{"portalkUSB - TWL97 V1"}, 0},
      {{}, 0}};
  for (const auto& [titles, running] : cases) EXPECT_EQ(IsPortalkUSB_TWL97_Running(titles), running);
  EXPECT_NE(Log().find("PortalkUSB - TWL97 is already running."), std::string::npos);

  // A shell waiting on its input stands in for the logger: it starts no
  // other process, so ending it leaves nothing behind.
  tw::os::ProcessOptions options;
  // The shell blocks in read for as long as this end of the pipe stays open, so logger.input is
  // closed last.
  options.input = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess logger;
  // What follows the command text of sh -c becomes $0 and $1 and is not executed. The jar's path
  // thus appears in the process's command line, and the file itself need not exist.
  ASSERT_TRUE(tw::os::StartProcess(
      {"/bin/sh", "-c", "read line", "logger", "/opt/x/PortalkUSB-TWL97/LaunchPortalkUSB.jar"}, options, &logger));
  int running = 0;
  // The new process may not show up in the process list at once, so the query is repeated until it
  // reports 1 or the limit is reached.
  for (int i = 0; i < 6000 && !(running = IsPortalkUSB_TWL97_Running()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(running, 1);
  TerminateProcess(logger.process, 1);
  // Waiting before the handles are closed makes sure the process has ended when the test does.
  WaitForSingleObject(logger.process, INFINITE);
  CloseHandle(logger.process);
  CloseHandle(logger.input);
}

}  // namespace
