// CastviewRem's shell in the test's own process: the command line, which
// menu commands are enabled in which state, the program setup's round trip
// through its file and CastviewRem.ini, and what the frame saves at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/CastviewResources.h"
#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/RemoteProgramSetupData.h"
#include "castview/rem/program/RemoteCommandLine.h"
#include "castview/rem/program/RemoteMainFrame.h"
#include "castview/rem/program/RemoteMenu.h"
#include "castview/rem/program/RemoteSetupStore.h"
#include "castview/rem/ConfigureServerAddress.h"
#include "platform/mfc/App.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "castview/rem/program/tests/RemoteShellFixture.h"

namespace CVRem {
namespace {

namespace fs = std::filesystem;
using tw::testing::SandboxDir;

// Each row gives the words of a command line and what must come out of them. A slash or a dash
// makes a word a switch, and a bare word is ignored. The case of InternalTest matters: the all
// lower-case spelling sets nothing, not even the flag.
TEST(RemoteCommandLine, OnlySwitchesCountAndALongSetupPathIsNotTaken) {
  // At 260 characters the path is dropped, yet the switch still sets its flag. One character less,
  // the 259 of substr(1), is taken whole, so the two rows enclose the limit from both sides.
  const std::string longPath(260, 'a');
  struct SCase {
    std::vector<std::string> words;
    int internalTest;
    int queueTest;
    std::string path;
  } cases[] = {
      {{"/InternalTest=c:/a.psa"}, 1, 0, "c:/a.psa"},
      {{"-InternalTest=b.psa", "/QUEUETEST"}, 1, 1, "b.psa"},
      {{"InternalTest=b.psa", "queuetest"}, 0, 0, ""},
      {{"/InternalTest=" + longPath}, 1, 0, ""},
      {{"/InternalTest=" + longPath.substr(1)}, 1, 0, longPath.substr(1)},
      {{"/internaltest=b.psa"}, 0, 0, ""},
  };
  for (const SCase& c : cases) {
    const SRemoteCommandLine line = ParseRemoteCommandLine(c.words);
    // A failure is labelled with the first word of its row only, so the first words should stay
    // distinct.
    EXPECT_EQ(line.m_bInternalTest, c.internalTest) << c.words[0];
    EXPECT_EQ(line.m_bQueueTest, c.queueTest) << c.words[0];
    EXPECT_EQ(line.m_strPsaPath, c.path) << c.words[0];
  }
}

// The three commands share one rule, so they run through the same loop. The recent file is taken
// from the middle of its id range, and the upper end of the range has its own check below.
TEST(RemoteMenuStates, RecentFilesOpenAndRestoreNeedNoDialogNoPartitionAndNoBottleFireLink) {
  int check = 0;
  SRemoteMenuState idle;
  for (UINT id : {ID_REMOTE_RECENT_FILE_FIRST + 3, ID_REMOTE_OPEN_SETUP, ID_REMOTE_RESTORE_SETUP}) {
    EXPECT_TRUE(IsRemoteCommandEnabled(id, idle, check)) << id;
    // check starts at 0, so the first call has to write -1 itself. That is the value for an item
    // which carries no check mark, as opposed to 0 for unchecked and 1 for checked.
    EXPECT_EQ(check, -1);
    // Each busy state sets a single flag, which shows that any one of the three is enough to
    // disable the command.
    for (SRemoteMenuState busy : {SRemoteMenuState{.modal = true}, SRemoteMenuState{.dataPartitionActive = true},
                                  SRemoteMenuState{.bottleFireConnected = true}}) {
      EXPECT_FALSE(IsRemoteCommandEnabled(id, busy, check)) << id;
    }
  }
  // The recent file ids run from FIRST to FIRST + count - 1. The id one past the end must be
  // refused even in the idle state, where nothing else could disable it.
  EXPECT_FALSE(IsRemoteCommandEnabled(ID_REMOTE_RECENT_FILE_FIRST + kRemoteRecentFileCount, idle, check));
}

TEST(RemoteMenuStates, SaveNeedsChangesAndSavingAndAboutOnlyNoDialog) {
  int check = 0;
  // The empty braces are the default state: no dialog, no partition, no link and an unmodified
  // setup.
  EXPECT_FALSE(IsRemoteCommandEnabled(ID_REMOTE_SAVE_SETUP, {}, check));
  EXPECT_TRUE(IsRemoteCommandEnabled(ID_REMOTE_SAVE_SETUP, {.setupModified = true}, check));
  // A modal dialog outweighs unsaved changes.
  EXPECT_FALSE(IsRemoteCommandEnabled(ID_REMOTE_SAVE_SETUP, {.modal = true, .setupModified = true}, check));
  for (UINT id : {ID_REMOTE_SAVE_SETUP_AS, ID_REMOTE_ABOUT, ID_REMOTE_DIAGNOSTICS}) {
    // Both connections are up at once here, so these three commands are shown to ignore them,
    // unlike opening or restoring a setup.
    EXPECT_TRUE(IsRemoteCommandEnabled(id, {.dataPartitionActive = true, .bottleFireConnected = true}, check)) << id;
    EXPECT_FALSE(IsRemoteCommandEnabled(id, {.modal = true}, check)) << id;
  }
}

// Two of the options are read from one number, confirmProgramSetupChange: bit 0 checks the prompt
// item and bit 1 the save-on-exit item. The values 1 and 2 set one bit each, so an item that
// looked at the wrong bit, or at the whole number as a flag, would fail one of its two rows.
TEST(RemoteMenuStates, OptionsAreCheckedFromTheSetupAndDisabledUnderAModalDialog) {
  struct SCase {
    UINT id;
    SRemoteMenuState state;
    int check;
  } cases[] = {
      {ID_REMOTE_PROMPT_TO_SAVE, {.confirmProgramSetupChange = 1}, 1},
      {ID_REMOTE_PROMPT_TO_SAVE, {.confirmProgramSetupChange = 2}, 0},
      {ID_REMOTE_SAVE_ON_EXIT, {.confirmProgramSetupChange = 2}, 1},
      {ID_REMOTE_SAVE_ON_EXIT, {.confirmProgramSetupChange = 1}, 0},
      {ID_REMOTE_DO_NOT_ERASE_PLOTS, {.doNotErasePlotsOnConnect = 1}, 1},
      {ID_REMOTE_DISPLAY_STATUS, {.statusWindowVisible = true}, 1},
      {ID_REMOTE_DISPLAY_STATUS, {}, 0},
      {ID_REMOTE_MAXIMIZED_PLOT_MAY_COVER, {.maximizedPlotMayCover = 1}, 1},
  };
  // The row is copied, not referenced, because its state is changed further down to add the modal
  // dialog.
  for (SCase c : cases) {
    // Starting from -1 proves that the 0 of an unchecked option is written by the call and not
    // left over.
    int check = -1;
    EXPECT_TRUE(IsRemoteCommandEnabled(c.id, c.state, check)) << c.id;
    EXPECT_EQ(check, c.check) << c.id;
    c.state.modal = true;
    EXPECT_FALSE(IsRemoteCommandEnabled(c.id, c.state, check)) << c.id;
  }
}

// dataPartitionActive and dataReceiving together give three stages: idle, connecting and
// receiving. Connect belongs to the first and Disconnect to the last; in between, neither is
// offered.
TEST(RemoteMenuStates, ConnectAndDisconnectFollowThePartitions) {
  int check = -1;
  EXPECT_TRUE(IsRemoteCommandEnabled(ID_REMOTE_CONNECT, {}, check));
  EXPECT_FALSE(IsRemoteCommandEnabled(ID_REMOTE_DISCONNECT, {}, check));
  EXPECT_FALSE(IsRemoteCommandEnabled(ID_REMOTE_CONNECT, {.dataPartitionActive = true}, check));
  EXPECT_FALSE(IsRemoteCommandEnabled(ID_REMOTE_DISCONNECT, {.dataPartitionActive = true}, check))
      << "still connecting";
  EXPECT_TRUE(
      IsRemoteCommandEnabled(ID_REMOTE_DISCONNECT, {.dataPartitionActive = true, .dataReceiving = true}, check));
  // The data source is locked as soon as the partition is active, before data arrives.
  EXPECT_FALSE(IsRemoteCommandEnabled(ID_REMOTE_DATA_SOURCE, {.dataPartitionActive = true}, check));
}

TEST(RemoteMenu, TheVistaItemIsOfferedOnlyAboveVersionFive) {
  const std::string ini = (SandboxDir() / "Menu.ini").string();
  // The two versions lie on either side of the limit: 5 must not get the extra item, 6 must.
  for (DWORD version : {5u, 6u}) {
    CRemoteMenu menu(ini);
    ASSERT_TRUE(menu.BuildMenu(version));
    // Submenus count from 0, so this is the sixth menu of the bar. Another menu placed before it
    // would shift the index.
    CMenu* options = menu.GetMenuBar()->GetSubMenu(5);
    ASSERT_NE(options, nullptr);
    // The Vista item is the last of its menu when present; without it the diagnostics item ends
    // the menu. The check therefore depends on the order of items as well as on their presence.
    EXPECT_EQ(options->GetMenuItemID(options->GetMenuItemCount() - 1),
              version > 5 ? ID_REMOTE_VISTA_FILE_DIALOGS : ID_REMOTE_DIAGNOSTICS);
  }
}

TEST_F(RemoteSetupStoreTest, ASavedSetupIsOpenedAgainThroughTheSettingsFile) {
  {
    // The first store lives in its own block and is gone before the second is made, so what the
    // second knows can only have come from the two files.
    CRemoteSetupStore store(Ini(), "");
    // The top bit of the address is set, so as a signed number it is -1062731515. The round trip
    // has to keep the sign for the address to come back whole.
    store.Current().m_nIPAddressCastview = static_cast<int32_t>(0xC0A80105u);  // 192.168.1.5: negative
    store.Current().m_bStatusWindowIsVisible = 1;
    EXPECT_TRUE(store.IsModified());
    ASSERT_TRUE(store.SaveAs(Psa()));
    EXPECT_FALSE(store.IsModified());
    // The title ends in a space after the path. With unsaved changes a star goes between the path
    // and that space.
    EXPECT_EQ(store.Title(), "Castview Remote - " + Psa() + " ");
  }
  // SaveAs also records the path in the settings file. The next start depends on this entry, as it
  // is given no path of its own.
  EXPECT_EQ(tw::os::ReadProfileString(Ini(), "Setup", "SetupFilePath").value_or(""), Psa());
  CRemoteSetupStore again(Ini(), "");
  // With an empty path the store falls back on the one recorded in the settings file.
  ASSERT_TRUE(again.OnStartup("", false));
  EXPECT_EQ(again.Current().m_nIPAddressCastview, static_cast<int32_t>(0xC0A80105u));
  EXPECT_EQ(again.Current().m_bStatusWindowIsVisible, 1);
  EXPECT_EQ(again.GetSetupFilePath(), Psa());
  // The field is written directly through Current(), with no call that announces a change, and the
  // title must show the star all the same.
  again.Current().m_nRemoteBottleFireStatusPort = 1;
  EXPECT_EQ(again.Title(), "Castview Remote - " + Psa() + "* ");
}

// The file is well-formed XML but has the root element of a different setup. The start must report
// failure, keep the default setup and not count as a change.
TEST_F(RemoteSetupStoreTest, AFileOfAnotherProgramChangesNothing) {
  tw::testing::WriteFile(Psa(), "<?xml version=\"1.0\"?>\r\n<CastviewProgramSetup>\r\n</CastviewProgramSetup>\r\n");
  CRemoteSetupStore store(Ini(), "");
  EXPECT_FALSE(store.OnStartup(Psa(), true));
  EXPECT_EQ(store.Current(), CRemoteProgramSetupData{});
  EXPECT_FALSE(store.IsModified());
}

TEST_F(RemoteFrameTest, WithOnlyTheSaveBitSetChangesAreSavedAtExitWithoutAQuestion) {
  // Saving first gives the setup a path and a clean state, so that the save at exit has a file to
  // go to.
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  Command(ID_REMOTE_PROMPT_TO_SAVE);  // clears bit 0
  Command(ID_REMOTE_SAVE_ON_EXIT);    // sets bit 1
  Command(ID_REMOTE_DISPLAY_STATUS);
  // The setup starts with the value 1. The prompt command takes it to 0 and the save command to 2,
  // so changes are saved without asking.
  EXPECT_EQ(m_store.Current().m_nConfirmProgramSetupChange, 2);
  EXPECT_TRUE(m_pFrame->GetStatusWindow()->IsWindowVisible());
  ASSERT_TRUE(m_store.IsModified());
  // A result of 1 lets the program exit. The save has already happened by the time the call
  // returns.
  EXPECT_EQ(m_pFrame->ConfirmExit(), 1);
  EXPECT_FALSE(m_store.IsModified());
  CRemoteProgramSetupData saved;
  // The file is read back into a fresh structure, since the store's own copy would show the new
  // values even if nothing had been written.
  ASSERT_EQ(ReadRemoteProgramSetupFile(Psa(), saved), 0);
  EXPECT_EQ(saved.m_nConfirmProgramSetupChange, 2);
  EXPECT_EQ(saved.m_bStatusWindowIsVisible, 1);
}

TEST_F(RemoteFrameTest, WithBothBitsClearChangesAreLeftUnsaved) {
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  // One toggle takes the value from 1 to 0, so the program neither asks nor saves.
  Command(ID_REMOTE_PROMPT_TO_SAVE);
  EXPECT_EQ(m_pFrame->ConfirmExit(), 1);
  CRemoteProgramSetupData saved;
  ASSERT_EQ(ReadRemoteProgramSetupFile(Psa(), saved), 0);
  // The file still holds the 1 from SaveAs; the 0 in memory was dropped at exit.
  EXPECT_EQ(saved.m_nConfirmProgramSetupChange, 1);
}

TEST_F(RemoteFrameTest, TheSetupPlacesTheWindowUnchangedAndAUserMoveIsAChange) {
  // A RECT holds edges, not sizes: this one is 800 wide and 600 high.
  m_store.Current().m_mainWindowPosition = RECT{40, 30, 840, 630};
  m_store.Current().m_bStatusWindowIsVisible = 1;
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  m_pFrame->ApplyProgramSetup();
  CRect placed;
  m_pFrame->GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(40, 30, 840, 630));
  EXPECT_TRUE(m_pFrame->GetStatusWindow()->IsWindowVisible());
  // The move and the showing of the status window came from the setup, so they must not mark it as
  // changed.
  EXPECT_FALSE(m_store.IsModified());
  // The windows have been moved for the setup once its message 1378 came back.
  tw::mfc::TestDriver::PumpPending();
  EXPECT_FALSE(m_store.IsModified());
  m_pFrame->MoveWindow(100, 50, 800, 600, TRUE);
  EXPECT_TRUE(m_store.IsModified());
  // MoveWindow takes a width and a height while the setup keeps edges: 100 + 800 gives 900 and 50
  // + 600 gives 650.
  EXPECT_EQ(CRect(m_store.Current().m_mainWindowPosition), CRect(100, 50, 900, 650));
}

TEST_F(RemoteFrameTest, TheStatusWindowHasItsTwoLinesAlone) {
  // Castview's status window shares the template's number in this process.
  ASSERT_NE(m_pFrame->GetStatusWindow(), nullptr);
  CRemoteStatusWindow& status = *m_pFrame->GetStatusWindow();
  int labels = 0;
  // The children are counted by walking the sibling chain, so controls from another template with
  // the same number would show up as extra labels.
  for (CWnd* child = status.GetWindow(GW_CHILD); child; child = child->GetNextWindow()) ++labels;
  EXPECT_EQ(labels, 2);
  EXPECT_EQ(tw::mfc::TestDriver::Text(status.GetSafeHwnd(), IDC_DATA_SOURCE_TEXT), "Data Source: not connected.");
  EXPECT_EQ(tw::mfc::TestDriver::Text(status.GetSafeHwnd(), IDC_BOTTLE_FIRE_TEXT), "Bottle Fire: not connected.");
}

TEST_F(RemoteFrameTest, ThePortsCommandStoresTheNewPortInTheSetupAndMarksItChanged) {
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  tw::mfc::TestDriver driver;
  // The handler has to be in place before the command is sent, because the command runs a modal
  // dialog and returns only after it is closed.
  driver.OnDialog("TCP/IP Ports", [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, IDC_DATA_PORT, "50123"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  Command(ID_REMOTE_TCPIP_PORTS);
  EXPECT_EQ(m_store.Current().m_nRemoteProcessedDataPort, 50123);
  EXPECT_TRUE(m_store.IsModified());
  char title[600] = {};
  m_pFrame->GetWindowText(title, sizeof title);
  EXPECT_EQ(std::string(title), "Castview Remote - " + Psa() + "* ");
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST_F(RemoteFrameTest, BottleFireControlOpensTheDialogWhichKeepsBesideTheMainWindow) {
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  tw::mfc::TestDriver driver;
  auto menu = std::make_unique<CRemoteMenu>(Ini());
  ASSERT_TRUE(menu->BuildMenu(6));
  m_pFrame->SetLocalMenu(std::move(menu));
  m_pFrame->MoveWindow(100, 50, 800, 600, TRUE);
  // The move above has marked the setup as changed. Saving again clears the mark, so that the
  // later check sees only what opening the dialog did.
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  ASSERT_TRUE(driver.ChooseCommand(m_pFrame->GetSafeHwnd(), ID_BOTTLE_FIRE_CONTROL));
  CBottleFireDialog* dialog = CBottleFireDialog::GetOpen();
  ASSERT_NE(dialog, nullptr);
  char caption[100] = {};
  dialog->GetWindowText(caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "Sequential Remote Bottle Fire");
  // Opening it is a change of the setup, which the title shows.
  EXPECT_TRUE(m_store.IsModified());
  char title[600] = {};
  m_pFrame->GetWindowText(title, sizeof title);
  EXPECT_EQ(std::string(title), "Castview Remote - " + Psa() + "* ");

  CRect before, after;
  dialog->GetWindowRect(&before);
  // The size stays the same and the corner goes from (100, 50) to (130, 70), so the dialog has to
  // shift by 30 and 20.
  m_pFrame->MoveWindow(130, 70, 800, 600, TRUE);
  dialog->GetWindowRect(&after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);

  // The same command closes the dialog when it is open.
  ASSERT_TRUE(driver.ChooseCommand(m_pFrame->GetSafeHwnd(), ID_BOTTLE_FIRE_CONTROL));
  EXPECT_FALSE(CBottleFireDialog::IsOpen());
  // A setup whose dialog was showing opens it where it was.
  CBottleFireDialog::SavedPosition().m_bVisible = 1;
  m_pFrame->ApplyProgramSetup();
  ASSERT_TRUE(CBottleFireDialog::IsOpen());
  CBottleFireDialog::GetOpen()->GetWindowRect(&before);
  // The dialog was closed at the place held in after, so the reopened one must match that and not
  // the place where it first opened.
  EXPECT_EQ(before, after);
  // Cleanup closes the dialog too. TearDown calls it a second time, so it must stand being
  // repeated.
  m_pFrame->Cleanup();
  EXPECT_FALSE(CBottleFireDialog::IsOpen());
  EXPECT_TRUE(driver.Unexpected().empty());
}

}  // namespace
}  // namespace CVRem
