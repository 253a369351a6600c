// The Finish page's own work: the test script that the internal switch
// offers (the library's script, which TestQLE replays into the same report),
// the report in the user's text viewer, and help.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"
#include "tools/endurance/longhaul/tests/LonghaulTestSupport.h"
#include "tools/endurance/qle/tests/EnduranceTestSupport.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the child runs
// with this process's environment.
extern char** environ;

namespace longhaul_test {
namespace {

namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

// TestQLE on a script; its exit code, with the report file it wrote.
int RunTestQLE(const fs::path& script, const fs::path& report) {
  // argv holds plain pointers into these strings, so they have to stay alive and unchanged until
  // the spawn is done.
  const std::string program = tw::testing::BinPath("TestQLE").string();
  std::string in = script.string(), out = report.string();
  char* argv[] = {const_cast<char*>(program.c_str()), in.data(), out.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 is the child's standard output; its error output still reaches the test log.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number and does not report through errno. A failed start and a
  // death by signal both come back as -1, so 0 means that the tool ran and exited normally.
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FinishPageTest : public LonghaulTest {
 protected:
  // The TWL 66plus of the library's wizard script, entered page by page, up
  // to the Finish page.
  void EnterDeployment(HWND d) {
    // The first page already has this model checked, so Next alone accepts it. The sequence
    // therefore needs a freshly opened sheet.
    EXPECT_TRUE(Next(d));  // the TWL 66plus
    EXPECT_TRUE(Next(d));  // RS-232, 2.5 and higher
    EXPECT_TRUE(Choose(d, IDC_PRESSURE_TYPE, "Digiquartz"));
    EXPECT_TRUE(Type(d, IDC_PAROS_TIME, "3"));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Choose(d, IDC_PUMP_TYPE, "8M"));
    // Choosing a pump checks mode 1 again, so this click has to follow the choice.
    EXPECT_TRUE(Click(d, IDC_PUMP_MODE2));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Type(d, IDC_INTERVAL, "600"));
    EXPECT_TRUE(Type(d, IDC_NCYCLES, "2"));
    EXPECT_TRUE(Type(d, IDC_DELAY_BEFORE, "1.5"));
    EXPECT_TRUE(Type(d, IDC_DELAY_AFTER, "12.5"));
    EXPECT_TRUE(Next(d));
    // The count comes first because it reveals the rows and disables their currents. Choosing
    // "Other" then opens the third current for typing, while the two TWL types bring their own.
    EXPECT_TRUE(Choose(d, IDC_AUX_COUNT, 3));
    EXPECT_TRUE(Choose(d, IDC_AUX_TYPE_FIRST, "TWL 68"));
    EXPECT_TRUE(Choose(d, IDC_AUX_TYPE_FIRST + 1, "TWL 98"));
    EXPECT_TRUE(Choose(d, IDC_AUX_TYPE_FIRST + 2, "Other"));
    EXPECT_TRUE(Type(d, IDC_AUX_CURRENT_FIRST + 2, "0.01"));
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Choose(d, IDC_BATTERY_TYPE, 1));
    EXPECT_TRUE(Type(d, IDC_TEMP, "4"));
    EXPECT_TRUE(Next(d));
    EXPECT_EQ(Title(d), "Finish");
  }
};

TEST_F(FinishPageTest, TheInternalSwitchSavesTheLibrarysScriptWhichTestQLEReplaysIntoTheSameReport) {
  const fs::path script = SandboxDir() / "scripts" / "wizard.xml";
  fs::create_directories(script.parent_path());
  std::string report;
  // The lower-case switch also shows that its spelling is matched without regard to case.
  const int code = Run({"/twlinternaltest"}, [&](HWND d) {
    EnterDeployment(d);
    EXPECT_TRUE(TestDriver::IsVisible(Page(d), IDC_SAVE_SCRIPT));
    // Copied while the sheet is up, because the window is gone once Run returns.
    report = Text(d, IDC_RESULTS);
    driver.AnswerFileDialog(script.string());
    EXPECT_TRUE(Click(d, IDC_SAVE_SCRIPT));
    // A cancelled dialog saves nothing.
    driver.CancelFileDialog();
    EXPECT_TRUE(Click(d, IDC_SAVE_SCRIPT));
    EXPECT_TRUE(driver.Click(d, ID_WIZFINISH));
  });
  EXPECT_EQ(code, 0);
  // Both dialogs are counted, the cancelled one too. This is an assertion that ends the test,
  // since the lines below index the first request.
  ASSERT_EQ(driver.FileRequests().size(), 2u);
  EXPECT_FALSE(driver.FileRequests()[0].open);
  EXPECT_EQ(driver.FileRequests()[0].filter, "XML Files (*.xml)|*.xml||");
  EXPECT_EQ(driver.FileRequests()[0].defaultExtension, ".xml");
  EXPECT_NE(driver.FileRequests()[0].flags & OFN_OVERWRITEPROMPT, 0u);
  // The comparison is exact, so a change to a value in EnterDeployment needs the same change in
  // kWizardScript.
  EXPECT_EQ(ReadFile(script), endurance_test::kWizardScript);
  EXPECT_EQ(std::distance(fs::directory_iterator(script.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file is left beside the script";

  const fs::path replayed = SandboxDir() / "replayed.txt";
  EXPECT_EQ(RunTestQLE(script, replayed), 0);
  EXPECT_EQ(ReadFile(replayed), report);
}

TEST_F(FinishPageTest, ASaveThatCannotBeWrittenSaysSo) {
  Run({"-TWLInternalTest"}, [&](HWND d) {
    ChooseModel(d, 8);
    EXPECT_TRUE(Next(d));
    // The parent folder does not exist, so the file cannot be created. The answers for the dialog
    // and the message are registered before the click that raises both.
    driver.AnswerFileDialog((SandboxDir() / "no-such-folder" / "wizard.xml").string());
    ExpectMessage("Failed!");
    EXPECT_TRUE(Click(d, IDC_SAVE_SCRIPT));
    EXPECT_TRUE(driver.Click(d, ID_WIZFINISH));
  });
  EXPECT_FALSE(fs::exists(SandboxDir() / "no-such-folder"));
}

TEST_F(FinishPageTest, ASaveOntoAFullDiskSaysSoAndLeavesTheEarlierScript) {
  const fs::path script = SandboxDir() / "wizard.xml";
  tw::testing::WriteFile(script, "earlier script\n");
  Run({"/TWLInternalTest"}, [&](HWND d) {
    ChooseModel(d, 8);
    EXPECT_TRUE(Next(d));
    driver.AnswerFileDialog(script.string());
    driver.AnswerBox("Save As", "wizard.xml already exists.\nDo you want to replace it?", IDYES);
    ExpectMessage("Failed!");
    {
      // The disk fills up after the first hundred bytes of any file.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit old{};
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit full = old;
      // Lowering just the soft limit lets the process raise it again afterwards without
      // privileges.
      full.rlim_cur = 100;
      setrlimit(RLIMIT_FSIZE, &full);
      EXPECT_TRUE(Click(d, IDC_SAVE_SCRIPT));
      // The limit holds for the whole process, so it is lifted before anything else is written.
      setrlimit(RLIMIT_FSIZE, &old);
    }
    EXPECT_TRUE(driver.Click(d, ID_WIZFINISH));
  });
  EXPECT_EQ(ReadFile(script), "earlier script\n");
  // The old script and a folder without an extension pass; a leftover with another suffix fails.
  for (const auto& entry : fs::directory_iterator(SandboxDir()))
    EXPECT_EQ(entry.path().extension(), entry.is_directory() ? "" : ".xml") << "no temporary file is left: " << entry.path();
}

TEST_F(FinishPageTest, TheReportOpensInTheTextViewerFromAFolderOfTheUsersOwn) {
  const fs::path viewer = tw::testing::WriteRecordingProgram("viewer");
  setenv("VISUAL", viewer.c_str(), 1);
  std::string report;
  Run({}, [&](HWND d) {
    ChooseModel(d, 8);
    EXPECT_TRUE(Next(d));
    report = Text(d, IDC_RESULTS);
    EXPECT_TRUE(Click(d, IDC_VIEW_TEXT));
    EXPECT_TRUE(driver.Click(d, IDHELP));
    EXPECT_TRUE(driver.Click(d, ID_WIZFINISH));
  });
  const fs::path file = fs::path(getenv("TMP")) / ("LonghaulEstimator-" + std::to_string(getuid())) / "TWLbatteryend.txt";
  EXPECT_EQ(tw::testing::RecordedArguments("viewer"), file.string() + "\n");
  // The file holds the page's text plus one closing line break.
  EXPECT_EQ(ReadFile(file), report + "\r\n");
  // Masked with all permission bits, this must equal the owner's bits exactly: group and others
  // get none.
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  const auto help = tw::help::Requests();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].file, tw::os::ProgramFolder() + "Longhaul_Wizard.chm");
  EXPECT_EQ(help[0].command, HH_DISPLAY_TOC);

  // A link planted under the report's name is not followed, and a viewer
  // that cannot start is reported with the shell's text.
  fs::remove(file);
  const fs::path victim = SandboxDir() / "victim.txt";
  tw::testing::WriteFile(victim, "keep");
  fs::create_symlink(victim, file);
  setenv("VISUAL", (SandboxDir() / "no-viewer").c_str(), 1);
  Run({}, [&](HWND d) {
    ChooseModel(d, 8);
    EXPECT_TRUE(Next(d));
    ExpectMessage("Unable to open temporary file");
    EXPECT_TRUE(Click(d, IDC_VIEW_TEXT));
    // With the link gone the report can be written, so the second click gets as far as starting
    // the viewer, which does not exist.
    fs::remove(file);
    ExpectMessage(
        "There is no application associated with the given file name extension. This error will also be returned "
        "if you attempt to print a file that is not printable.");
    EXPECT_TRUE(Click(d, IDC_VIEW_TEXT));
    EXPECT_TRUE(driver.Click(d, ID_WIZFINISH));
  });
  // The link's target must still hold its own text after both clicks.
  EXPECT_EQ(ReadFile(victim), "keep");
  unsetenv("VISUAL");
}

}  // namespace
}  // namespace longhaul_test
