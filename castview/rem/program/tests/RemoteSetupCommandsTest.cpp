// The main window's File menu on real setup files, with the file dialogs and
// message boxes answered by the test: Open, Save, Save As and Restore, what
// is refused, the recent setup files, Diagnostics and About.
#include <gtest/gtest.h>

#include <string>

#include "castview/rem/RemoteProgramSetupData.h"
#include "castview/rem/program/RemoteDiagnostics.h"
#include "castview/rem/program/tests/RemoteShellFixture.h"
#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {
namespace {

using tw::mfc::TestDriver;
using tw::testing::SandboxDir;

// Description and pattern are separated by a bar and the list ends with two. The tests compare the
// whole string with what the frame asked for.
constexpr const char* kFilter = "ASCII program setup files (*.psa)|*.psa||";

// Each test queues the answers to the dialogs it expects, sends a menu command, and then compares
// the store, the files on disk, the settings file and the window. The answers must be queued
// first, since the dialogs open and close inside the command.
class RemoteSetupCommandsTest : public RemoteFrameTest {
 protected:
  void SetUp() override {
    RemoteFrameTest::SetUp();
    // Makes a box or dialog without a queued answer a failure, so a test also proves that nothing
    // else was asked.
    m_driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  }
  std::string Path(const char* name) const { return (SandboxDir() / name).string(); }
  // A setup file that differs from the defaults in what opening it must apply.
  std::string WriteSetup(const char* name, int dataPort) {
    // Writes over a file of the same name, which the tests with several passes rely on. The
    // rectangle is left, top, right, bottom: a window 700 wide and 500 high.
    CRemoteProgramSetupData setup;
    setup.m_nRemoteProcessedDataPort = dataPort;
    setup.m_bStatusWindowIsVisible = 1;
    setup.m_mainWindowPosition = RECT{20, 10, 720, 510};
    const std::string path = Path(name);
    EXPECT_EQ(WriteRemoteProgramSetupFile(path, setup, "7.23.1"), 0);
    return path;
  }
  std::string IniValue(const char* section, const char* key) const {
    return tw::os::ReadProfileString(Ini(), section, key).value_or("<missing>");
  }
  // Reads the file into fresh data without going through the store, so it shows what was really
  // written and not what is in memory.
  CRemoteProgramSetupData ReadBack(const std::string& path) {
    CRemoteProgramSetupData read;
    EXPECT_EQ(ReadRemoteProgramSetupFile(path, read), 0) << path;
    return read;
  }
  TestDriver m_driver;
};

TEST_F(RemoteSetupCommandsTest, OpenAppliesTheChosenSetupAndNamesItInTheSettingsFileAndTheRecentFiles) {
  // The menu is built first because the recent files are asked of it below.
  BuildMenu();
  const std::string psa = WriteSetup("Opened.psa", 50001);
  m_driver.AnswerFileDialog(psa);
  Command(ID_REMOTE_OPEN_SETUP);
  // Fatal, because the next line takes element 0 of the list.
  ASSERT_EQ(m_driver.FileRequests().size(), 1u);
  const tw::mfc::FileDialogRequest& request = m_driver.FileRequests()[0];
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.filter, kFilter);
  EXPECT_EQ(request.defaultExtension, ".psa");

  EXPECT_EQ(m_store.Current().m_nRemoteProcessedDataPort, 50001);
  EXPECT_EQ(m_store.GetSetupFilePath(), psa);
  EXPECT_FALSE(m_store.IsModified()) << "placing the window from the setup is no change";
  EXPECT_TRUE(m_pFrame->GetStatusWindow()->IsWindowVisible());
  CRect placed;
  m_pFrame->GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(20, 10, 720, 510));
  // The blank after the path is part of the title.
  EXPECT_EQ(Title(), "Castview Remote - " + psa + " ");
  EXPECT_EQ(IniValue("Setup", "SetupFilePath"), psa);
  // The menu counts recent files from 0 and the settings file from 1, so entry 0 is ITEM_1.
  EXPECT_EQ(m_pFrame->GetLocalMenu()->GetRecentFile(0), psa);
  EXPECT_EQ(IniValue("Recent PSA files", "ITEM_1"), psa);
}

// Changes not yet saved are offered for saving before another file is
// opened: Cancel keeps them and the file open, No drops them, Yes saves them.
TEST_F(RemoteSetupCommandsTest, OpeningAnotherFileOffersTheUnsavedChangesFirst) {
  struct SCase {
    int answer;
    int portOpen;  // the data port in use afterwards
    int portSaved;  // the data port of the first file afterwards
  };
  // 50009 is the unsaved change to the first file. With IDYES it is written there, so First.psa
  // reads back 50009, and then Second.psa is opened with its 50002.
  const SCase cases[] = {{IDCANCEL, 50009, 50001}, {IDNO, 50002, 50001}, {IDYES, 50002, 50009}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.answer);
    // Both files are written anew in each pass, as the Yes answer changes the first one.
    const std::string first = WriteSetup("First.psa", 50001);
    const std::string second = WriteSetup("Second.psa", 50002);
    // Opening through the store asks nothing, so a change left over from the Cancel pass is
    // dropped here without a box.
    ASSERT_TRUE(m_store.OpenFile(first));
    m_store.Current().m_nRemoteProcessedDataPort = 50009;
    ASSERT_TRUE(m_store.IsModified());
    m_driver.AnswerBox("Castview Remote", "Save changes to program setup file?", c.answer);
    // Queued for Cancel as well. The path is the same in each pass, so it does not matter which
    // pass an answer came from.
    m_driver.AnswerFileDialog(second);
    Command(ID_REMOTE_OPEN_SETUP);
    EXPECT_EQ(m_store.Current().m_nRemoteProcessedDataPort, c.portOpen);
    EXPECT_EQ(m_store.GetSetupFilePath(), c.answer == IDCANCEL ? first : second);
    EXPECT_EQ(ReadBack(first).m_nRemoteProcessedDataPort, c.portSaved);
  }
}

TEST_F(RemoteSetupCommandsTest, SaveAsOffersCastviewRemPsaForAnUntitledSetupAndSaveWritesTheNamedFile) {
  // The port goes up by one at each step, from 40001 to 40004, so the number read back from a file
  // tells which save wrote it.
  m_store.Current().m_nRemoteBottleFireCommandPort = 40001;
  const std::string psa = Path("Saved.psa");
  // Save on a setup without a file is Save As.
  m_driver.AnswerFileDialog(psa);
  Command(ID_REMOTE_SAVE_SETUP);
  ASSERT_EQ(m_driver.FileRequests().size(), 1u);
  EXPECT_FALSE(m_driver.FileRequests()[0].open);
  EXPECT_EQ(m_driver.FileRequests()[0].fileName, "CastviewRem.psa");
  EXPECT_EQ(m_driver.FileRequests()[0].filter, kFilter);
  EXPECT_EQ(ReadBack(psa).m_nRemoteBottleFireCommandPort, 40001);
  EXPECT_FALSE(m_store.IsModified());
  EXPECT_EQ(Title(), "Castview Remote - " + psa + " ");
  EXPECT_EQ(IniValue("Setup", "SetupFilePath"), psa);

  // Once named, Save writes that file without asking.
  m_store.Current().m_nRemoteBottleFireCommandPort = 40002;
  Command(ID_REMOTE_SAVE_SETUP);
  // The requests add up over the test, so a count still at 1 means no dialog was opened.
  EXPECT_EQ(m_driver.FileRequests().size(), 1u);
  EXPECT_EQ(ReadBack(psa).m_nRemoteBottleFireCommandPort, 40002);

  // Save As offers the present file and writes the new one; the old stays.
  const std::string copy = Path("Copy.psa");
  m_store.Current().m_nRemoteBottleFireCommandPort = 40003;
  m_driver.AnswerFileDialog(copy);
  Command(ID_REMOTE_SAVE_SETUP_AS);
  ASSERT_EQ(m_driver.FileRequests().size(), 2u);
  EXPECT_EQ(m_driver.FileRequests()[1].fileName, psa);
  EXPECT_EQ(ReadBack(copy).m_nRemoteBottleFireCommandPort, 40003);
  // The first file still has the value of its own last save, while the store now works on the
  // copy.
  EXPECT_EQ(ReadBack(psa).m_nRemoteBottleFireCommandPort, 40002);
  EXPECT_EQ(m_store.GetSetupFilePath(), copy);

  // Cancelled, nothing is written and the changes stay unsaved.
  m_store.Current().m_nRemoteBottleFireCommandPort = 40004;
  m_driver.CancelFileDialog();
  // The copy keeps 40003 because 40004 exists only in memory.
  Command(ID_REMOTE_SAVE_SETUP_AS);
  EXPECT_EQ(ReadBack(copy).m_nRemoteBottleFireCommandPort, 40003);
  EXPECT_TRUE(m_store.IsModified());
}

TEST_F(RemoteSetupCommandsTest, AFailedSaveIsShownAndKeepsTheOldFileAndTheChanges) {
  const std::string psa = Path("Kept.psa");
  // A successful save first gives the store a named file whose content can be compared afterwards.
  ASSERT_TRUE(m_store.SaveAs(psa));
  // The raw text is kept, so a file emptied or half written by the failed save would be noticed.
  const std::string before = tw::testing::ReadFile(psa);
  m_store.Current().m_nRemoteProcessedDataPort = 50999;
  // The folder does not exist, so the file cannot be created. The star in the expected box text
  // stands for the rest of the message.
  const std::string unwritable = Path("no-such-folder/Other.psa");
  m_driver.AnswerBox("Castview Remote", "Failed to save *", IDOK);
  m_driver.AnswerFileDialog(unwritable);
  Command(ID_REMOTE_SAVE_SETUP_AS);
  EXPECT_EQ(m_driver.Boxes().size(), 1u);
  EXPECT_TRUE(m_store.IsModified());
  // The store must not take over the name of a file it could not write, or the next Save would go
  // there.
  EXPECT_EQ(m_store.GetSetupFilePath(), psa);
  EXPECT_EQ(tw::testing::ReadFile(psa), before);
}

TEST_F(RemoteSetupCommandsTest, RestoreGoesBackToTheSetupAsLastSavedAndAppliesIt) {
  const std::string psa = WriteSetup("Restored.psa", 50002);
  ASSERT_TRUE(m_store.OpenFile(psa));
  // Opening through the store only loads the data; this step places the windows from it. The
  // status window is then visible, and the command below hides it.
  m_pFrame->ApplyProgramSetup();
  Command(ID_REMOTE_DISPLAY_STATUS);  // hides the status window
  m_store.Current().m_nRemoteProcessedDataPort = 50003;
  ASSERT_TRUE(m_store.IsModified());
  // No answer is queued, so Restore must work without asking. It has two things to undo: the port,
  // 50003 back to 50002, and the hidden status window.
  Command(ID_REMOTE_RESTORE_SETUP);
  EXPECT_FALSE(m_store.IsModified());
  EXPECT_EQ(m_store.Current().m_nRemoteProcessedDataPort, 50002);
  EXPECT_TRUE(m_pFrame->GetStatusWindow()->IsWindowVisible());
  EXPECT_EQ(Title(), "Castview Remote - " + psa + " ");
}

TEST_F(RemoteSetupCommandsTest, AFileThatIsNoCastviewRemSetupIsRefusedWithItsReasonAndChangesNothing) {
  const std::string mine = WriteSetup("Mine.psa", 50004);
  ASSERT_TRUE(m_store.OpenFile(mine));
  // This value is in memory only. It survives a refused file only if the data in use is not
  // replaced before the new file has been accepted.
  m_store.Current().m_nRemoteBottleFireStatusPort = 40100;  // an unsaved change, kept
  const std::string castview = Path("Castview.psa");
  const std::string broken = Path("Broken.psa");
  const std::string missing = Path("Missing.psa");
  // Well-formed XML with another root element, so it is refused by its root. The next file has the
  // right root but never closes its elements, so it fails in the parser.
  tw::testing::WriteFile(castview,
                         "<?xml version=\"1.0\"?>\r\n<CastviewProgramSetup>\r\n<Settings/>\r\n</CastviewProgramSetup>\r\n");
  tw::testing::WriteFile(broken, "<?xml version=\"1.0\"?>\r\n<CastviewRemoteProgramSetup><Settings>\r\n");
  struct SCase {
    std::string path;
    std::string caption;
    std::string text;
  } cases[] = {
      {castview, "Castview Remote",
       castview +
           " is not a program setup file for CastviewRem.\nIts root element is \"CastviewProgramSetup\".\n"
           "Expected \"CastviewRemoteProgramSetup\"."},
      {broken, "Error parsing the XML file", "*"},
      {missing, "Castview Remote", "Cannot open the program setup file.  The path " + missing + " is not valid."},
  };
  for (const SCase& c : cases) {
    // The boxes add up over the cases, so each case compares with the count at its start.
    const std::size_t shown = m_driver.Boxes().size();
    // Chosen in the dialog, the unsaved change is offered for saving first.
    if (c.path != missing) m_driver.AnswerBox("Castview Remote", "Save changes to program setup file?", IDNO);
    // Queued after the save offer, in the order in which the two boxes appear.
    m_driver.AnswerBox(c.caption, c.text, IDOK);
    // A missing file cannot be chosen in the dialog; a recent file may have gone.
    if (c.path == missing) {
      // The store makes no save offer, so this case shows one box where the menu command shows
      // two.
      m_store.OpenFile(c.path);
    } else {
      m_driver.AnswerFileDialog(c.path);
      Command(ID_REMOTE_OPEN_SETUP);
    }
    EXPECT_EQ(m_driver.Boxes().size(), shown + (c.path == missing ? 1 : 2)) << c.path;
    EXPECT_EQ(m_store.GetSetupFilePath(), mine) << c.path;
    EXPECT_EQ(m_store.Current().m_nRemoteProcessedDataPort, 50004) << c.path;
    EXPECT_EQ(m_store.Current().m_nRemoteBottleFireStatusPort, 40100) << c.path;
    EXPECT_EQ(IniValue("Setup", "SetupFilePath"), mine) << c.path;
  }
}

TEST_F(RemoteSetupCommandsTest, TheRecentFilesListTheNewestFirstAndTheirCommandsOpenThem) {
  const std::string first = WriteSetup("First.psa", 50011);
  const std::string second = WriteSetup("Second.psa", 50012);
  // Known from an earlier run: the popup is on the File menu.
  WritePrivateProfileString("Recent PSA files", "ITEM_1", first.c_str(), Ini().c_str());
  // Comes after the entry is written to the settings file, since the menu takes its recent files
  // from there.
  BuildMenu();
  CMenu* file = m_pFrame->GetLocalMenu()->GetMenuBar()->GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  // The recent files popup is the last item of the File menu. GetSubMenu gives null if that item
  // is no popup, which the next check catches.
  CMenu* recent = file->GetSubMenu(static_cast<int>(file->GetMenuItemCount()) - 1);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->GetMenuItemCount(), 1);

  m_driver.AnswerFileDialog(second);
  Command(ID_REMOTE_OPEN_SETUP);
  EXPECT_EQ(m_pFrame->GetLocalMenu()->GetRecentFile(0), second);
  EXPECT_EQ(m_pFrame->GetLocalMenu()->GetRecentFile(1), first);
  // Asked of the popup fetched before the command, so the menu has to be updated in place and not
  // replaced.
  EXPECT_EQ(recent->GetMenuItemCount(), 2);
  EXPECT_EQ(recent->GetMenuItemID(1), ID_REMOTE_RECENT_FILE_FIRST + 1);

  // Command ids follow the positions from 0, so this one opens the second entry, First.psa. It
  // moves to the head and Second.psa slips to ITEM_2; the list holds no entry twice.
  Command(ID_REMOTE_RECENT_FILE_FIRST + 1);
  EXPECT_EQ(m_store.GetSetupFilePath(), first);
  EXPECT_EQ(m_store.Current().m_nRemoteProcessedDataPort, 50011);
  EXPECT_EQ(m_pFrame->GetLocalMenu()->GetRecentFile(0), first);
  EXPECT_EQ(IniValue("Recent PSA files", "ITEM_1"), first);
  EXPECT_EQ(IniValue("Recent PSA files", "ITEM_2"), second);
  // A saved setup heads the list too.
  const std::string third = Path("Third.psa");
  m_driver.AnswerFileDialog(third);
  Command(ID_REMOTE_SAVE_SETUP_AS);
  EXPECT_EQ(m_pFrame->GetLocalMenu()->GetRecentFile(0), third);
  // An entry beyond the list opens nothing.
  Command(ID_REMOTE_RECENT_FILE_FIRST + 5);
  EXPECT_EQ(m_store.GetSetupFilePath(), third);
}

TEST_F(RemoteSetupCommandsTest, AnUntitledSetupIsSavedAsAtExitWhenTheUserSaysSo) {
  m_store.Current().m_nRemoteProcessedDataPort = 50021;
  // Marks the setup as having no file, so a Yes at exit must lead on to Save As. The save gives it
  // a name, which is why the second half sets this again.
  m_store.Current().m_strSetupFilePath = kUntitledSetup;
  const std::string psa = Path("AtExit.psa");
  m_driver.AnswerBox("Castview Remote - shutting down", "Save changes to program setup file?", IDYES);
  m_driver.AnswerFileDialog(psa);
  // 1 lets the exit go ahead and 2, below, keeps the program open. With a Yes and then a cancelled
  // file dialog nothing has been saved, so leaving would lose the change.
  EXPECT_EQ(m_pFrame->ConfirmExit(), 1);
  EXPECT_EQ(ReadBack(psa).m_nRemoteProcessedDataPort, 50021);
  m_store.Current().m_nRemoteProcessedDataPort = 50022;
  m_store.Current().m_strSetupFilePath = kUntitledSetup;
  m_driver.AnswerBox("Castview Remote - shutting down", "Save changes to program setup file?", IDYES);
  m_driver.CancelFileDialog();
  EXPECT_EQ(m_pFrame->ConfirmExit(), 2) << "a cancelled Save As stays";
}

TEST_F(RemoteSetupCommandsTest, DiagnosticsWritesTheSettingsAndStartsTheLogAgainWithThem) {
  using TWBuildDlg::CDiagnosticsDlg;
  const std::string first = Path("first-log.txt");
  const std::string second = Path("second-log.txt");
  // Starts a log with level 2, which the dialog must show as "Log information". Choosing "Log
  // warnings" later stores level 1.
  ASSERT_TRUE(StartRemoteLog({1, 2, first}, "Castview Remote"));
  tw::os::DebugOutputCapture debugger;
  // This file dialog is opened by the path button within the diagnostics dialog, so its answer is
  // queued before either appears.
  m_driver.AnswerFileDialog(second);
  m_driver.OnDialog("Error log for Castview Remote", [&](HWND d) {
    EXPECT_EQ(TestDriver::CheckState(d, CDiagnosticsDlg::kKeepLog), BST_CHECKED);
    EXPECT_EQ(TestDriver::Text(d, CDiagnosticsDlg::kLevel), "Log information");
    EXPECT_TRUE(m_driver.Click(d, CDiagnosticsDlg::kSelectPath));
    EXPECT_TRUE(m_driver.SelectCombo(d, CDiagnosticsDlg::kLevel, "Log warnings"));
    EXPECT_TRUE(m_driver.Click(d, IDOK));
  });
  Command(ID_REMOTE_DIAGNOSTICS);
  EXPECT_EQ(IniValue(kRemoteDiagnosticsSection, "Log"), "1");
  EXPECT_EQ(IniValue(kRemoteDiagnosticsSection, "Level"), "1");
  EXPECT_EQ(IniValue(kRemoteDiagnosticsSection, "Path"), second);
  EXPECT_NE(debugger.Joined().find("Diagnostics will be logged for Castview in " + second + ", level = 1"),
            std::string::npos)
      << debugger.Joined();
  using TWUtility::CDiagnostics;
  CDiagnostics::Log("a warning after the change", CDiagnostics::LOG_WARNINGS);
  // At level 1 the warning is kept and information is dropped. The first file is checked as well,
  // to show that logging has moved and does not go to both.
  CDiagnostics::Log("information, no longer kept", CDiagnostics::LOG_INFORMATION);
  const std::string log = tw::testing::ReadFile(second);
  EXPECT_NE(log.find("a warning after the change"), std::string::npos) << log;
  EXPECT_EQ(log.find("information, no longer kept"), std::string::npos) << log;
  EXPECT_EQ(tw::testing::ReadFile(first).find("a warning after the change"), std::string::npos);

  // No log kept: the log is closed and stays closed.
  m_driver.OnDialog("Error log for Castview Remote", [&](HWND d) {
    EXPECT_TRUE(m_driver.Check(d, CDiagnosticsDlg::kKeepLog, BST_UNCHECKED));
    EXPECT_TRUE(m_driver.Click(d, IDOK));
  });
  Command(ID_REMOTE_DIAGNOSTICS);
  EXPECT_EQ(IniValue(kRemoteDiagnosticsSection, "Log"), "0");
  EXPECT_FALSE(CDiagnostics::IsInitialized());

  // Cancel leaves the settings as they were.
  m_driver.OnDialog("Error log for Castview Remote", [&](HWND d) {
    // The box is checked before Cancel, so there is a change to throw away and the stored 0 proves
    // that it was.
    EXPECT_TRUE(m_driver.Check(d, CDiagnosticsDlg::kKeepLog, BST_CHECKED));
    EXPECT_TRUE(m_driver.Click(d, IDCANCEL));
  });
  Command(ID_REMOTE_DIAGNOSTICS);
  EXPECT_EQ(IniValue(kRemoteDiagnosticsSection, "Log"), "0");
  // The log is static and shared by the whole process, so it is closed here for the tests that
  // follow.
  CDiagnostics::Cleanup();
}

TEST_F(RemoteSetupCommandsTest, AboutNamesCastviewRemoteItsVersionAndYear) {
  using TWBuildDlg::CAboutDlg;
  m_driver.OnDialog("About Castview Remote", [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, CAboutDlg::kName), "Castview Remote");
    EXPECT_EQ(TestDriver::Text(d, CAboutDlg::kVersion), "Version 7.23.1");
    EXPECT_EQ(TestDriver::Text(d, CAboutDlg::kCopyright), "Copyright (C) 2013");
    EXPECT_TRUE(m_driver.Click(d, IDOK));
  });
  Command(ID_REMOTE_ABOUT);
  // The checks above run only if the dialog opens; this count makes sure that it did.
  EXPECT_EQ(m_driver.Dialogs().size(), 1u);
}

}  // namespace
}  // namespace CVRem
