// Configure Outputs' Diagnostics tab, driven as a user drives it: the
// settings change at once, Castview's own log follows, equal paths are
// refused, Erase empties the log without stopping it, and Display Log File
// hands the path to the viewer as one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <thread>

#include "castview/outputs/configureoutputs/DiagnosticsTab.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using TWUtility::CDiagnostics;

// Keeps the settings in memory for both logs and counts the setter calls, so a test can tell that
// a change was written, and how often. Index 0 is Castview's log and index 1 is CastviewAcq's.
class CRecordedSettings : public CDiagnosticsSettingsAccess {
 public:
  // The starting state differs on purpose between the blocks: Castview's log is kept at level 2,
  // CastviewAcq's is not kept and has level 1. The tests rely on this, for instance when they
  // expect block 1's controls to start disabled.
  int enabled[2] = {1, 0};
  int level[2] = {2, 1};
  std::string path[2];
  int writes = 0;
  int GetLogEnabled(int b) const override { return enabled[b]; }
  int GetLogLevel(int b) const override { return level[b]; }
  std::string GetLogPath(int b) const override { return path[b]; }
  void SetLogEnabled(int b, int v) override { enabled[b] = v, ++writes; }
  void SetLogLevel(int b, int v) override { level[b] = v, ++writes; }
  void SetLogPath(int b, const std::string& v) override { path[b] = v, ++writes; }
};

// Gives each test its own settings, a running Castview log and a driver that plays the user. The
// settings are a member, so they outlive the tab that Run builds on them and can be checked after
// the sheet has closed.
class DiagnosticsTab : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dialog or box that no test announced becomes a test failure instead of passing unnoticed.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    settings.path[0] = (SandboxDir() / "CVLog.txt").string();
    settings.path[1] = (SandboxDir() / "AcqLog.txt").string();
    // Castview's log starts on the same path as settings.path[0], so the tab and the running log
    // agree before the first click.
    CDiagnostics::Initialize(settings.path[0].c_str(), 2, 1);
  }
  void TearDown() override {
    // The erase test has already called Cleanup when it gets here, so a second call in a row has
    // to be harmless.
    CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
  }
  // Opens the tab in a sheet, runs `script` on the page, then closes the sheet.
  void Run(BOOL running, const std::function<void(HWND)>& script) {
    // The order of the locals matters: the tab is built from the filled template, and the sheet,
    // which holds a pointer to the tab, is declared last and so destroyed first.
    CBuildDlg builder;
    BuildDiagnosticsTabTemplate(builder);
    CConfigureOutputsDiagnostics tab(running, builder, settings);
    CPropertySheet sheet("Configure Outputs");
    sheet.AddPage(&tab);
    // Registered before DoModal, because DoModal does not return until the sheet is closed. The
    // script therefore runs while the sheet is open, and the click that follows it is what lets
    // Run return.
    driver.OnDialog("Configure Outputs", [&](HWND d) {
      script(tab.GetSafeHwnd());
      // The sheet is left with Cancel, so whatever a test finds in the settings afterwards was
      // written by the change itself and not by an OK.
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    sheet.DoModal();
  }
  // Maps a control of block 0 to its counterpart in the given block. The tests use the plain IDC_
  // values for block 0, Castview's own log.
  static UINT Id(UINT control, int block) { return DiagnosticsControl(control, block); }

  TestDriver driver;
  CRecordedSettings settings;
};

TEST_F(DiagnosticsTab, EachChangeIsWrittenAtOnceAndCastviewsLogFollowsTheBox) {
  Run(FALSE, [&](HWND page) {
    EXPECT_EQ(TestDriver::Text(page, IDC_DIAGNOSTICS_NOTE), "'Cancel' will not undo the changes you make on this form.");
    EXPECT_EQ(TestDriver::Text(page, Id(IDC_DIAGNOSTICS_KEEP_LOG, 1)), "Keep a diagnostics log for CastviewAcq.exe");
    EXPECT_EQ(TestDriver::Items(page, IDC_DIAGNOSTICS_LEVEL),
              (std::vector<std::string>{"Log errors", "Log warnings", "Log information"}));
    // The level is the index in the list: level 2 selects "Log information", and picking "Log
    // errors" further down stores 0.
    EXPECT_EQ(TestDriver::Selection(page, IDC_DIAGNOSTICS_LEVEL), 2);
    EXPECT_TRUE(TestDriver::IsEnabled(page, IDC_DIAGNOSTICS_SELECT_PATH));
    EXPECT_FALSE(TestDriver::IsEnabled(page, Id(IDC_DIAGNOSTICS_SELECT_PATH, 1)));  // follows its box
    EXPECT_FALSE(TestDriver::IsEnabled(page, Id(IDC_DIAGNOSTICS_LEVEL, 1)));
    EXPECT_TRUE(driver.Click(page, IDC_DIAGNOSTICS_KEEP_LOG));
    EXPECT_EQ(settings.enabled[0], 0);
    // Clearing the box stops the running log at once, while the sheet is still open; ticking it
    // again below starts it.
    EXPECT_FALSE(CDiagnostics::IsInitialized());
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_DIAGNOSTICS_LEVEL));
    EXPECT_TRUE(driver.Click(page, IDC_DIAGNOSTICS_KEEP_LOG));
    EXPECT_TRUE(CDiagnostics::IsInitialized());
    EXPECT_TRUE(driver.SelectCombo(page, IDC_DIAGNOSTICS_LEVEL, "Log errors"));
    EXPECT_EQ(settings.level[0], 0);
    // A result of 0 means the line was not logged: the running log has taken level 0, errors, so a
    // warning is above it.
    EXPECT_EQ(CDiagnostics::Log("a warning", CDiagnostics::LOG_WARNINGS), 0);  // the new level holds
    EXPECT_TRUE(driver.Click(page, Id(IDC_DIAGNOSTICS_KEEP_LOG, 1)));
    EXPECT_EQ(settings.enabled[1], 1);
    EXPECT_TRUE(TestDriver::IsEnabled(page, Id(IDC_DIAGNOSTICS_LEVEL, 1)));
    EXPECT_TRUE(driver.SelectCombo(page, Id(IDC_DIAGNOSTICS_LEVEL, 1), "Log information"));
    EXPECT_EQ(settings.level[1], 2);
  });
  // Five user changes, five writes: Castview's box off, its box on, its level, the other box on,
  // the other level. A write on opening or closing the sheet, or a double write, would change the
  // count.
  EXPECT_EQ(settings.writes, 5);
}

TEST_F(DiagnosticsTab, DuringACastOnlyTheLogsCanBeLookedAt) {
  Run(TRUE, [&](HWND page) {
    EXPECT_EQ(TestDriver::Text(page, IDC_DIAGNOSTICS_NOTE),
              "Castview's diagnostic settings cannot be changed during real-time data acquisition or playback of "
              "archived data.");
    // Both blocks are checked because they start differently: block 0 is kept and block 1 is not.
    // While data are running that makes no difference, and Display stays enabled even for the log
    // that is not kept.
    for (int block : {0, 1}) {
      for (UINT control : {IDC_DIAGNOSTICS_KEEP_LOG, IDC_DIAGNOSTICS_LEVEL, IDC_DIAGNOSTICS_SELECT_PATH,
                           IDC_DIAGNOSTICS_ERASE_LOG})
        EXPECT_FALSE(TestDriver::IsEnabled(page, Id(control, block))) << control << " " << block;
      EXPECT_TRUE(TestDriver::IsEnabled(page, Id(IDC_DIAGNOSTICS_DISPLAY_LOG, block)));
    }
  });
}

TEST_F(DiagnosticsTab, TheTwoLogsMayNotShareAPathWhateverItsCase) {
  // Both logs are kept in this test; the fixture starts with the second one off.
  settings.enabled[1] = 1;
  const std::string moved = (SandboxDir() / "Moved.txt").string();
  std::string upper = settings.path[1];
  // The whole path is raised, directories included, so it differs from the other log's path in
  // case alone. The cast to unsigned char is needed because toupper is undefined for negative char
  // values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The answers are lined up before Run, since the dialogs open while the click is being handled.
  // The first click gets the raised path and then the box that refuses it; the second click gets
  // the new path.
  driver.AnswerFileDialog(upper);
  driver.AnswerBox("Castview", "Paths must be different for Castview diagnostics and CastviewAcq diagnostics.", IDOK);
  driver.AnswerFileDialog(moved);
  Run(FALSE, [&](HWND page) {
    EXPECT_TRUE(driver.Click(page, IDC_DIAGNOSTICS_SELECT_PATH));
    // After the refusal the page still shows the old path.
    EXPECT_EQ(TestDriver::Text(page, IDC_DIAGNOSTICS_PATH), (SandboxDir() / "CVLog.txt").string());
    EXPECT_TRUE(driver.Click(page, IDC_DIAGNOSTICS_SELECT_PATH));
    EXPECT_EQ(TestDriver::Text(page, IDC_DIAGNOSTICS_PATH), moved);
  });
  EXPECT_EQ(settings.path[0], moved);
  // Stops the test here if the count is wrong, as the lines below index the list. Two requests for
  // two clicks also show that the refusal does not reopen the file dialog by itself.
  ASSERT_EQ(driver.FileRequests().size(), 2u);
  EXPECT_EQ(driver.FileRequests()[0].title, "Path for Castview's Diagnostics");
  EXPECT_EQ(driver.FileRequests()[0].filter, "Text Files (*.txt)|*.txt||");
  EXPECT_EQ(driver.FileRequests()[0].defaultExtension, ".txt");
  // No overwrite question is asked when an existing file is picked.
  EXPECT_EQ(driver.FileRequests()[0].flags & OFN_OVERWRITEPROMPT, 0u);
  // The running log has moved too, not just the setting: a line logged now lands in the new file.
  CDiagnostics::Log("now here", CDiagnostics::LOG_ERRORS);
  EXPECT_NE(ReadFile(moved).find("now here"), std::string::npos);
}

TEST_F(DiagnosticsTab, EraseEmptiesTheLogsAndCastviewsGoesOn) {
  CDiagnostics::Log("before the erase", CDiagnostics::LOG_ERRORS);
  // Nothing in this test logs for CastviewAcq, so its file is written by hand. Its box is off, and
  // Erase is expected to empty it all the same.
  tw::testing::WriteFile(settings.path[1], "acquisition lines\r\n");
  Run(FALSE, [&](HWND page) {
    EXPECT_TRUE(driver.Click(page, IDC_DIAGNOSTICS_ERASE_LOG));
    EXPECT_TRUE(driver.Click(page, Id(IDC_DIAGNOSTICS_ERASE_LOG, 1)));
  });
  EXPECT_TRUE(CDiagnostics::IsInitialized());
  CDiagnostics::Log("after the erase", CDiagnostics::LOG_ERRORS);
  const std::string log = ReadFile(settings.path[0]);
  EXPECT_EQ(log.find("before the erase"), std::string::npos);
  EXPECT_NE(log.find("after the erase"), std::string::npos);
  EXPECT_EQ(ReadFile(settings.path[1]), "");
  // Not kept: the file is emptied as well; a missing file stays missing.
  settings.enabled[0] = 0;
  // Closes the log, so that the second round erases a file that no running log holds.
  CDiagnostics::Cleanup();
  std::filesystem::remove(settings.path[1]);
  Run(FALSE, [&](HWND page) {
    EXPECT_TRUE(driver.Click(page, IDC_DIAGNOSTICS_ERASE_LOG));
    EXPECT_TRUE(driver.Click(page, Id(IDC_DIAGNOSTICS_ERASE_LOG, 1)));
  });
  EXPECT_EQ(ReadFile(settings.path[0]), "");
  EXPECT_FALSE(std::filesystem::exists(settings.path[1]));
}

// The viewer gets the path as one argument, whatever it holds.
TEST_F(DiagnosticsTab, DisplayLogFileStartsTheViewerWithThePathAsOneArgument) {
  // The name holds a space, a semicolon, quotes, a dollar sign and backticks. A shell that parsed
  // it would split or expand it, so it arrives unchanged only if it is passed as a single
  // argument.
  const std::string odd = (SandboxDir() / "log; rm -rf \"$HOME\" `x`.txt").string();
  settings.path[1] = odd;
  const std::string record = (SandboxDir() / "viewer-args.txt").string();
  const std::string viewer = (SandboxDir() / "viewer.sh").string();
  // The script writes the argument count and the first argument to a .part file and then renames
  // it. The record thus appears complete, and the loop that waits for it cannot read a
  // half-written file.
  tw::testing::WriteFile(viewer, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record + ".part'\nmv '" + record +
                                     ".part' '" + record + "'\n");
  ::chmod(viewer.c_str(), 0755);
  setenv("VISUAL", viewer.c_str(), 1);
  Run(FALSE, [&](HWND page) { EXPECT_TRUE(driver.Click(page, Id(IDC_DIAGNOSTICS_DISPLAY_LOG, 1))); });
  // The viewer is a process of its own and may still be at work when Run returns, so the test
  // polls for its record, for at most 60 seconds.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  unsetenv("VISUAL");
  // The count 1 comes first, then the path exactly as it was set.
  EXPECT_EQ(ReadFile(record), "1\n" + odd + "\n");
}

}  // namespace
}  // namespace CV2004
