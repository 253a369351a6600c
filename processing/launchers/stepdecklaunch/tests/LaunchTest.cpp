// The launcher driven headless in this process over a recording module
// registered in the sandbox's registry file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The process's environment table, ended by a null pointer. The unattended test at the end copies
// it for the child program.
extern char** environ;

#include "platform/com/Com.h"
#include "platform/config/ConfigDlg.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "processing/launchers/driver/tests/module/RecordingModule.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/launchers/folders/Folders.h"
#include "processing/launchers/stepdecklaunch/LaunchApp.h"
#include "processing/launchers/stepdecklaunch/LaunchDlg.h"
#include "processing/launchers/stepdecklaunch/LaunchOptionsDlg.h"

namespace {

using tw::mfc::TestDriver;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// Shared ground of the tests. Two recording modules stand for kinds 6 (Data Conversion) and 3 (Bin
// Average); what the launcher asks of them lands in calls.txt, which Calls() reads back. Answers
// are queued on the driver before the step that needs them, because a modal dialog holds up the
// calling code until it closes.
class LaunchTest : public ::testing::Test {
 protected:
  // Registers the modules before a launcher exists, since the launcher finds them through the
  // registry.
  void SetUp() override {
    recordingmodule::InstallRecordingModule("RecordingUnitize.so", 6);
    recordingmodule::InstallRecordingModule("RecordingSlabmean.so", 3);
    CoInitialize(nullptr);
    // Turns anything the driver reports as unexpected into a test failure, so a test need not
    // check for stray windows itself.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }
  // Windows left on this thread would otherwise still be there for the next test, which runs in
  // the same process.
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  // Shows the launcher; `script` runs with it up, after its start-up
  // pop-up menu (dismissed) was handled, and ends with Exit.
  void WithLauncher(CStepdeckLaunchDlg& dialog, const std::function<void(HWND)>& script, bool runMenuPops = true) {
    // Queued before DoModal because the menu pops up during start. Tests whose launcher starts
    // with a setup file or a loadable configuration pass false, as no menu appears then and the
    // queued answer would be left over for a later one.
    if (runMenuPops) driver.AnswerPopupMenu(0);
    // The handler must be in place before DoModal, which returns only after the launcher closes.
    // Choosing Exit as the last step is what lets the test go on.
    driver.OnDialog("TWL Data Processing", [&](HWND d) {
      script(d);
      EXPECT_TRUE(driver.ChooseMenu(d, "Run|Exit"));
    });
    // Leaving through Exit counts as OK, not as a cancel.
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }

  // The whole log since it was last emptied. Tests that look at one run alone first overwrite
  // calls.txt with an empty string.
  static std::string Calls() { return ReadFile("calls.txt"); }

  TestDriver driver;
};

// Looks for menu texts together with their command numbers, so a renamed entry and a renumbered
// one both fail. The ampersands mark the access keys: "1&9." is reached with 9.
TEST_F(LaunchTest, TheMenusListEveryModuleTheToolsAndTheInstruments) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    const std::string shown = TestDriver::Render(d);
    for (const char* text : {"&1. Data Conversion... (32777)", "&7. Derive TEOS-10... (32813)",
                             "1&9. Translate... (32786)", "2&0. Chartix... (32801)", "2&1. Reckona III... (32802)",
                             "&Command Line Options... (32798)", "E&xit (32789)", " 1. TWL 66 Oxbow CTD... (32790)",
                             "14. TWL Glider Payload CTD... (32809)", "Confirm Configuration Change [checked] (32795)",
                             "About TWL Data Processing... (57664)"})
      EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    // The entry starts checked, as the rendered text above shows, so choosing it once must clear
    // the mark.
    EXPECT_TRUE(driver.ChooseMenu(d, "Configure|Confirm Configuration Change"));
    EXPECT_EQ(::GetMenuState(::GetMenu(d), Stepdeck::ID_LAUNCH_CONFIRM_CHANGE, MF_BYCOMMAND) & MF_CHECKED, 0u);
  });
  // The start pops the Run menu up.
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  // rfind with position 0 can match only at the very start, so this tests that the pop-up begins
  // with the Data Conversion entry.
  EXPECT_EQ(driver.PopupMenus().front().rfind("&1. Data Conversion... (32777)\n", 0), 0u);
}

// Follows the switch text from the options dialog into the calls on the module: a run without
// options, a run with them by a kind that takes /C, then one by a kind that does not, and last a
// cancelled edit.
TEST_F(LaunchTest, ARunEntryCreatesItsModuleByClassIdentifierAndRunsItWithTheOptions) {
  WriteFile("cast1.hex", "1");
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    // No switch: the module keeps its own setup and runs without auto start.
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|8. Bin Average..."));
    // With no switches there are no setup, configuration, input or output lines, just the run with
    // all flags 0 and the release.
    EXPECT_EQ(Calls(), "Run 0 0 0\nRelease\n");
    driver.OnDialog("Command Line Options", [&](HWND o) {
      // The minimize box stays hidden until auto start is checked, so the order of the next steps
      // matters: checking auto start has to reveal it first.
      EXPECT_FALSE(TestDriver::IsVisible(o, CLaunchOptionsDlg::IDC_RUN_MINIMIZED));
      EXPECT_TRUE(driver.SetText(o, CLaunchOptionsDlg::IDC_OPTIONS_TEXT, "/Pa.psa /C\"my con.xmlcon\" /Icast*.hex /Oout"));
      EXPECT_TRUE(driver.Check(o, CLaunchOptionsDlg::IDC_AUTO_START));
      EXPECT_TRUE(TestDriver::IsVisible(o, CLaunchOptionsDlg::IDC_RUN_MINIMIZED));
      EXPECT_TRUE(driver.Check(o, CLaunchOptionsDlg::IDC_RUN_MINIMIZED));
      EXPECT_TRUE(driver.Click(o, IDOK));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|Command Line Options..."));
    // The text was typed without a leading blank and is kept with one. The later checks compare
    // against this stored form.
    EXPECT_EQ(dialog.m_options, " /Pa.psa /C\"my con.xmlcon\" /Icast*.hex /Oout");
    tw::testing::WriteFile("calls.txt", "");
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|1. Data Conversion..."));
    // Traces the switch text: /Pa.psa gives the P line, /C"my con.xmlcon" gives the C line without
    // its quotes, then come /I and /O. The first two figures of "Run 1 1 0" follow the two boxes
    // checked in the dialog.
    EXPECT_EQ(Calls(), "P a.psa 1\nC my con.xmlcon\nI cast*.hex\nO out\nRun 1 1 0\nRelease\n");
    // The options stay for the next run; a kind without /C ignores it.
    tw::testing::WriteFile("calls.txt", "");
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|8. Bin Average..."));
    // The same options as before, yet without a C line: Bin Average leaves the configuration out
    // instead of refusing the run.
    EXPECT_EQ(Calls(), "P a.psa 1\nI cast*.hex\nO out\nRun 1 1 0\nRelease\n");
    EXPECT_EQ(TestDriver::Text(d, 0), "");
    char title[128] = {};
    ::GetWindowText(d, title, sizeof title);
    EXPECT_STREQ(title, "TWL Data Processing");
    // The run was a minimized one, so this shows that the launcher's window is back to normal once
    // the module has finished.
    EXPECT_FALSE(::IsIconic(d));
    // Cancel changes nothing.
    driver.OnDialog("Command Line Options", [&](HWND o) {
      // The dialog opens with the stored text, leading blank included, and not with what was typed
      // the first time.
      EXPECT_EQ(TestDriver::Text(o, CLaunchOptionsDlg::IDC_OPTIONS_TEXT), " /Pa.psa /C\"my con.xmlcon\" /Icast*.hex /Oout");
      EXPECT_TRUE(driver.SetText(o, CLaunchOptionsDlg::IDC_OPTIONS_TEXT, "/Ielse"));
      EXPECT_TRUE(driver.Click(o, IDCANCEL));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|Command Line Options..."));
    EXPECT_EQ(dialog.m_options, " /Pa.psa /C\"my con.xmlcon\" /Icast*.hex /Oout");
    // Cancel must leave both run flags as they were too, not just the text.
    EXPECT_TRUE(dialog.m_bAutoStart);
    EXPECT_TRUE(dialog.m_bRunMinimized);
  });
}

// Sets the minimize flag directly on the dialog object, a state the options dialog hides while
// auto start is off.
TEST_F(LaunchTest, RunMinimizedWithoutAutoStartMinimizesOnlyTheLauncher) {
  CStepdeckLaunchDlg dialog;
  dialog.m_bRunMinimized = TRUE;
  WithLauncher(dialog, [&](HWND d) {
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|1. Data Conversion..."));
    // The module gets 0 as its second figure although the flag is set: without auto start the
    // request to minimize is not passed on to it.
    EXPECT_EQ(Calls(), "Run 0 0 0\nRelease\n");
    EXPECT_FALSE(::IsIconic(d));
  });
}

// Goes through three ways for a run to fail, in one launcher: no module registered, switches that
// do not fit together, and input files that match nothing. The box count and the log are carried
// through all three.
TEST_F(LaunchTest, FailuresToCreateOrSetUpAModuleAreShownAndNothingRuns) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    // No Filter module is registered.
    driver.AnswerBox("Error", "", IDOK);
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|2. Filter..."));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    // The wording of the error is left open; it just must not be empty.
    EXPECT_FALSE(driver.Boxes().back().text.empty());
    // /C without /I: the data conversion is not run.
    dialog.m_options = " /Ca.con";
    driver.AnswerBox("Data Conversion", "Must specify input files when an instrument configuration is specified.", IDOK);
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|1. Data Conversion..."));
    // Input files matching nothing are refused by the module.
    dialog.m_options = " /Inothing*.hex";
    // No answer is queued here, since the launcher shows no box of its own for this failure. The
    // count of 2 below confirms it: one box for Filter and one for the /C switch.
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|1. Data Conversion..."));
    // Looks for "Run" alone and not for an empty log, because the switches may already have been
    // handed to the module when it refuses them.
    EXPECT_EQ(Calls().find("Run"), std::string::npos) << Calls();
    EXPECT_EQ(driver.Boxes().size(), 2u);
  });
}

// First checks how an argument is read, without a window, then starts a launcher with one and
// follows it through the messages that run a module or pop the menu up.
TEST_F(LaunchTest, ASetupFileArgumentOpensItsModuleOnceWithItsPath) {
  struct Case {
    const char* head;
    int kind;
  };
  // The kind is found by a module name near the start of the file, at offset 0 or after a few
  // other bytes. "Derive TEOS-10" must give 19 and not the 7 of the shorter "Derive" it begins
  // with, and both "Rosette Summary" and "Bottle Summary" give 12. The literals are split after
  // some escapes because a hex escape would swallow a following D, A or B as another digit.
  const std::vector<Case> cases = {
      {"\x01\x02Rosette Summary\0", 12}, {"xxBin Average....", 3}, {"Data Conversion", 6}, {"nothing here", -1},
      {"\x01\x0E" "Derive TEOS-10", 19}, {"\x01\x06" "Derive", 7}, {"\x01\x08" "ASCII In", 1}, {"\x01\x09" "ASCII Out", 2},
      {"\x01\x0E" "Bottle Summary", 12}};
  for (const Case& c : cases) {
    // The head ends at its first zero byte when it becomes a string; the 200 blanks make each file
    // longer than the part that is searched.
    WriteFile("old.psu", std::string(c.head) + std::string(200, ' '));
    // The quotes around the name are part of the argument and have to be removed before the file
    // is opened.
    EXPECT_EQ(Stepdeck::ReadLaunchArgument({"\"old.psu\""}).setupKind, c.kind) << c.head;
  }
  // 100 blanks put the name at offset 100, the first byte outside the part searched, so no kind is
  // found.
  WriteFile("far.psu", std::string(100, ' ') + "Data Conversion");
  EXPECT_EQ(Stepdeck::ReadLaunchArgument({"far.psu"}).setupKind, -1) << "beyond the first 100 bytes";
  // A setup file that cannot be read gives -1, the same as one without a known name.
  EXPECT_EQ(Stepdeck::ReadLaunchArgument({"missing.psu"}).setupKind, -1);
  // A .psa file is not taken as a setup argument.
  EXPECT_EQ(Stepdeck::ReadLaunchArgument({"a.PSA"}).setupKind, -1);
  // The extension is matched whatever its case, and the path is returned as given although no such
  // file was written: reading the argument does not check that it exists.
  EXPECT_EQ(Stepdeck::ReadLaunchArgument({"ship.CON"}).configurationPath, "ship.CON");

  WriteFile("bins.psu", std::string("Bin Average") + std::string(50, ' '));
  CStepdeckLaunchDlg dialog;
  const Stepdeck::SLaunchArgument argument = Stepdeck::ReadLaunchArgument({"bins.psu"});
  // Kind and path are handed over before the launcher is shown, because it acts on them while
  // starting.
  dialog.m_nCommandLineKind = argument.setupKind;
  dialog.m_setupPath = argument.setupPath;
  WithLauncher(dialog, [&](HWND d) {
    // The run is already in the log when the script begins, with the path passed on as a setup
    // switch and auto start off.
    EXPECT_EQ(Calls(), "P bins.psu 1\nRun 0 0 0\nRelease\n");
    EXPECT_EQ(dialog.m_options, "");
    // The kind is back at -1, which keeps the setup file from opening its module a second time.
    EXPECT_EQ(dialog.m_nCommandLineKind, -1);
    // Message 1026 runs the kind given, then forgets the options.
    dialog.m_options = " /Xx";
    tw::testing::WriteFile("calls.txt", "");
    ::SendMessage(d, Stepdeck::WM_LAUNCH_RUN_MODULE, 6, 0);
    // The second run no longer receives bins.psu: the path belonged to the start alone. The /X
    // text still arrives, and the options are empty afterwards, unlike after a run from the menu.
    EXPECT_EQ(Calls(), "P PSU not found 0\nX x\nRun 0 0 0\nRelease\n");
    EXPECT_EQ(dialog.m_options, "");
    // Message 1025 pops the Run menu up, here choosing Bin Average.
    tw::testing::WriteFile("calls.txt", "");
    // 32774 is the command of the Bin Average entry. The choice from a pop-up menu arrives as a
    // posted command, so pending messages are pumped before the log is read.
    driver.AnswerPopupMenu(32774);
    ::SendMessage(d, Stepdeck::WM_LAUNCH_POPUP_RUN_MENU, 0, 0);
    TestDriver::PumpPending();
    EXPECT_EQ(Calls(), "Run 0 0 0\nRelease\n");
  }, false);
  // The one pop-up is the one asked for by message 1025; the start with a setup file showed none.
  EXPECT_TRUE(driver.PopupMenus().size() == 1u);
}

// A configuration that fails to load must not leave the user with nothing: the start falls back to
// the Run menu, so the default answer queued by WithLauncher is used.
TEST_F(LaunchTest, AConfigurationArgumentThatDoesNotLoadPopsTheRunMenuUp) {
  WriteFile("broken.con", "not a configuration");
  CStepdeckLaunchDlg dialog;
  dialog.m_configurationPath = "broken.con";
  WithLauncher(dialog, [&](HWND) {});
  EXPECT_EQ(driver.PopupMenus().size(), 1u);
}

// The program folder is not set to one that holds the calculator. The entry then does nothing
// visible, and the Bin Average run afterwards shows that the launcher still works.
TEST_F(LaunchTest, AMissingCalculatorLeavesTheLauncherAsItWas) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|21. Reckona III..."));
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(driver.ChooseMenu(d, "Run|8. Bin Average..."));
    EXPECT_EQ(Calls(), "Run 0 0 0\nRelease\n");
  });
}

TEST_F(LaunchTest, EveryRunEntryStartsAModuleOrProgramOfThisBuildOrSaysItIsNotPartOfIt) {
  // The launcher starts the calculator from its own folder: a stand-in there
  // tells that it was started, and the build's folder holds the real one.
  const std::string folder = tw::testing::WriteRecordingProgram(Stepdeck::kCalculatorProgram).parent_path().string() + "/";
  // Checks the build's own folder, while the launcher below is pointed at the sandbox folder with
  // the recording program.
  EXPECT_TRUE(std::filesystem::exists(BinPath(Stepdeck::kCalculatorProgram)));
  CStepdeckLaunchDlg dialog;
  dialog.m_programFolder = folder;
  WithLauncher(dialog, [&](HWND d) {
    HMENU run = ::GetSubMenu(::GetMenu(d), 0);
    int modules = 0;
    bool calculator = false;
    // Walks the menu by position instead of from a list, so an entry added to the Run menu is
    // tested without a change here.
    for (int position = 0; position < ::GetMenuItemCount(run); ++position) {
      const UINT command = ::GetMenuItemID(run, position);
      // Negative for entries that run no module, such as Exit; these fall through both branches
      // and are not chosen.
      const int kind = Stepdeck::LaunchCommandKind(command);
      if (command == Stepdeck::ID_LAUNCH_RECKONA) {
        ::SendMessage(d, WM_COMMAND, command, 0);
        // A record of a lone line end means the program was started and given no arguments.
        calculator = tw::testing::RecordedArguments(Stepdeck::kCalculatorProgram) == "\n";
      } else if (kind >= 0) {
        ++modules;
        const Stepdeck::SModuleKind* row = Stepdeck::FindModuleKind(kind);
        SCOPED_TRACE(row->displayName);
        // For a module that belongs to the build it is enough that its library file exists, so it
        // is not started. The others are chosen, and must answer with one error box.
        if (row->deliverable) {
          EXPECT_TRUE(std::filesystem::exists(Stepdeck::ModuleLibraryPath(BinPath("").string(), kind)));
        } else {
          driver.AnswerBox("Error", "", IDOK);
          // Counted anew for each entry, since the list of boxes grows over the whole loop.
          const size_t before = driver.Boxes().size();
          ::SendMessage(d, WM_COMMAND, command, 0);
          ASSERT_EQ(driver.Boxes().size(), before + 1);
          EXPECT_NE(driver.Boxes().back().text.find("is not part of this build."), std::string::npos)
              << driver.Boxes().back().text;
        }
      }
    }
    // Guards the loop itself: if the menu were empty or the kinds were not recognized, the checks
    // inside would be passed over unnoticed.
    EXPECT_EQ(modules, 20);
    EXPECT_TRUE(calculator);
  });
}

TEST_F(LaunchTest, HelpAndTheAboutBoxFromTheMenuAndTheSystemMenu) {
  CStepdeckLaunchApp app;
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    // The list of help requests may already hold some, so the two new ones are read from this
    // index on.
    const size_t before = tw::mfc::HelpRequests().size();
    EXPECT_TRUE(driver.ChooseMenu(d, "Help|Contents and Index..."));
    EXPECT_TRUE(driver.ChooseMenu(d, "Help|Current Topic..."));
    const auto requests = tw::mfc::HelpRequests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].data, 0u);
    EXPECT_EQ(requests[before].command, 3u);
    // The topic request carries a number, 2048, and another command than the contents request,
    // which carries 0.
    EXPECT_EQ(requests[before + 1].data, 2048u);
    EXPECT_EQ(requests[before + 1].command, 1u);
    int shown = 0;
    driver.OnDialog("About TWL Data Processing", [&](HWND about) {
      ++shown;
      EXPECT_TRUE(driver.Click(about, IDOK));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Help|About TWL Data Processing..."));
    // Opens the box a second time by the system menu. The shared counter must reach 2, so a route
    // that opens nothing is caught.
    driver.OnDialog("About TWL Data Processing", [&](HWND about) {
      ++shown;
      EXPECT_TRUE(driver.Click(about, IDOK));
    });
    ::SendMessage(d, WM_SYSCOMMAND, Stepdeck::IDM_LAUNCH_SYSTEM_ABOUT, 0);
    EXPECT_EQ(shown, 2);
  });
}

// The instruments of the Configure menu, by command, with the name the
// configuration library gives the instrument type.
struct SConfigureEntry {
  // Menu command that opens the entry; the numbers do not rise with the position in the menu.
  UINT command;
  // Serves both as the title of a new configuration's dialog and as the text after "Instrument: ".
  const char* instrument;
};
// Kept in menu order: the fourth row, 32791, is the entry "4. TWL 69 Oxbow CTD" and the twelfth,
// 32803, is "12. TWL 89 Darter CTD".
const std::vector<SConfigureEntry> kConfigureEntries = {
    {32790, "TWL 66 Oxbow CTD"},
    {32799, "TWL 66plus Oxbow CTD"},
    {32805, "TWL 66plus V2 Oxbow CTD"},
    {32791, "TWL 69 Oxbow CTD"},
    {32800, "TWL 69plus Oxbow CTD"},
    {32806, "TWL 69plus V2 Oxbow CTD"},
    {32792, "TWL 71 Oxbow Thermosalinograph"},
    {32793, "TWL 72 Stowlog CTD"},
    {32812, "TWL 72plus Stowlog CTD"},
    {32811, "TWL 81 Minnow"},
    {32804, "TWL 87 Wakeline Thermosalinograph"},
    {32803, "TWL 89 Darter CTD"},
    {32794, "TWL 264plus/267plus CTD"},
    {32809, "TWL Glider Payload CTD"},
};

// Opens and cancels all the entries in one launcher, so a leftover from one instrument would show
// in the next.
TEST_F(LaunchTest, EachConfigureEntryOpensANewConfigurationOfItsInstrument) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    for (const SConfigureEntry& entry : kConfigureEntries) {
      SCOPED_TRACE(entry.instrument);
      // Reset for each entry; without it a command that opens no dialog would pass on the strength
      // of the one before.
      bool shown = false;
      driver.OnDialog(entry.instrument, [&](HWND config) {
        shown = true;
        EXPECT_EQ(TestDriver::Text(config, Config2004::IDC_CONFIG_INSTRUMENT),
                  std::string("Instrument: ") + entry.instrument);
        EXPECT_TRUE(driver.Click(config, IDCANCEL));
      });
      EXPECT_TRUE(driver.ChooseCommand(d, entry.command));
      EXPECT_TRUE(shown);
    }
    // Nothing was loaded or written.
    EXPECT_EQ(dialog.m_pConfig->GetCTD(), nullptr);
    EXPECT_TRUE(driver.FileRequests().empty());
  });
}

// Saves a new configuration through one entry, opens that entry again and then another one, to
// show that the file is remembered for its instrument type alone.
TEST_F(LaunchTest, AConfigureEntrySavesItsFileAndOpensItNextTime) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    // A new configuration: Save As asks for the file, OK closes.
    driver.OnDialog("TWL 69 Oxbow CTD", [&](HWND config) {
      EXPECT_EQ(TestDriver::Text(config, Config2004::IDC_CONFIG_FIELDS + 3), "External voltage channels");
      EXPECT_TRUE(driver.SetText(config, Config2004::IDC_CONFIG_FIELDS + 2, "2", Config2004::IDC_CONFIG_SENSORS));
      // Queued before the click, because Save As opens the file dialog from inside it.
      driver.AnswerFileDialog((tw::testing::SandboxDir() / "ship69.xmlcon").string());
      EXPECT_TRUE(driver.Click(config, Config2004::IDC_CONFIG_SAVE_AS));
      EXPECT_TRUE(driver.Click(config, IDOK));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Configure| 4. TWL 69 Oxbow CTD..."));
    ASSERT_EQ(driver.FileRequests().size(), 1u);
    EXPECT_EQ(driver.FileRequests().back().title, "Save Instrument Configuration As");
    CConfigCTD saved;
    // Reads the file with a fresh object, so the checks see what was written to disk and not what
    // the dialog held in memory.
    ASSERT_TRUE(saved.SelectConFile("ship69.xmlcon")) << saved.GetLastError();
    EXPECT_EQ(saved.m_selCTD_ID, CTD_69);
    EXPECT_EQ(saved.GetCTD()->GetNumVoltAdd(), 2);
    // Kept so that the cancelled edit below can be compared byte for byte.
    const std::string bytes = ReadFile("ship69.xmlcon");

    // The next time the saved file opens; an edit cancelled leaves it alone.
    driver.OnDialog("ship69.xmlcon", [&](HWND config) {
      // The 2 saved above comes back, which shows that the file was loaded and not a new
      // configuration with its default.
      EXPECT_EQ(TestDriver::Text(config, Config2004::IDC_CONFIG_FIELDS + 2), "2");
      EXPECT_TRUE(driver.SetText(config, Config2004::IDC_CONFIG_FIELDS + 2, "3", Config2004::IDC_CONFIG_SENSORS));
      EXPECT_TRUE(driver.Click(config, IDCANCEL));
    });
    EXPECT_TRUE(driver.ChooseMenu(d, "Configure| 4. TWL 69 Oxbow CTD..."));
    EXPECT_EQ(ReadFile("ship69.xmlcon"), bytes);
    // Another instrument type still starts new.
    driver.OnDialog("TWL 89 Darter CTD", [&](HWND config) { EXPECT_TRUE(driver.Click(config, IDCANCEL)); });
    EXPECT_TRUE(driver.ChooseMenu(d, "Configure|12. TWL 89 Darter CTD..."));
    // The launcher's own configuration is not touched.
    EXPECT_EQ(dialog.m_pConfig->GetCTD(), nullptr);
    EXPECT_STREQ(dialog.m_pConfig->GetConFilePath(), "");
    EXPECT_TRUE(driver.Boxes().empty());
  });
}

// Tells apart the configuration in memory and the file on disk: both edits change the first, and
// neither may change the second.
TEST_F(LaunchTest, AConfigurationArgumentShowsItsDialogAndMessage1027ShowsItAgain) {
  std::unique_ptr<CCTD> cast(CreateCTDObject(CTD_69));
  ASSERT_TRUE(WriteConFile(cast.get(), "ship.con"));
  const std::string bytes = ReadFile("ship.con");
  // The edits count up from the default number, so they are real changes whatever that default is.
  const int voltages = cast->GetNumVoltAdd();

  CStepdeckLaunchDlg dialog;
  dialog.m_configurationPath = Stepdeck::ReadLaunchArgument({"\"ship.con\""}).configurationPath;
  // At start: an edit kept in memory only when the user declines to save it.
  driver.OnDialog("ship.con", [&](HWND config) {
    EXPECT_EQ(TestDriver::Text(config, Config2004::IDC_CONFIG_INSTRUMENT), "Instrument: TWL 69 Oxbow CTD");
    EXPECT_TRUE(driver.SetText(config, Config2004::IDC_CONFIG_FIELDS + 2, std::to_string(voltages + 1),
                               Config2004::IDC_CONFIG_SENSORS));
    // The question comes up while OK is being handled, so its answer is queued before the click.
    driver.AnswerBox("Instrument Configuration Changed", "Do you want to save the changes to ship.con?", IDNO);
    EXPECT_TRUE(driver.Click(config, IDOK));
  });
  WithLauncher(dialog, [&](HWND d) {
    ASSERT_NE(dialog.m_pConfig->GetCTD(), nullptr);
    // Declining to save keeps the edit for this session: the count is one higher in memory while
    // the file still has its old bytes.
    EXPECT_EQ(dialog.m_pConfig->GetCTD()->GetNumVoltAdd(), voltages + 1);
    EXPECT_EQ(ReadFile("ship.con"), bytes);
    // Without the confirmation the next edit is kept without a question.
    EXPECT_TRUE(driver.ChooseMenu(d, "Configure|Confirm Configuration Change"));
    driver.OnDialog("ship.con", [&](HWND config) {
      // Shows the value from memory. Had the file been loaded again, the field would hold the old
      // count.
      EXPECT_EQ(TestDriver::Text(config, Config2004::IDC_CONFIG_FIELDS + 2), std::to_string(voltages + 1));
      EXPECT_TRUE(driver.SetText(config, Config2004::IDC_CONFIG_FIELDS + 2, std::to_string(voltages + 2),
                                 Config2004::IDC_CONFIG_SENSORS));
      EXPECT_TRUE(driver.Click(config, IDOK));
    });
    ::SendMessage(d, Stepdeck::WM_LAUNCH_SHOW_CONFIGURATION, 0, 0);
    EXPECT_EQ(dialog.m_pConfig->GetCTD()->GetNumVoltAdd(), voltages + 2);
    EXPECT_EQ(ReadFile("ship.con"), bytes);
    // Still the single question from the start, so the second edit was taken over without one.
    EXPECT_EQ(driver.Boxes().size(), 1u);
  }, false);
  // The configuration took the place of the Run menu.
  EXPECT_TRUE(driver.PopupMenus().empty());
}

// The message must be harmless when no configuration is loaded, as after a plain start.
TEST_F(LaunchTest, Message1027WithNothingLoadedShowsNothing) {
  CStepdeckLaunchDlg dialog;
  WithLauncher(dialog, [&](HWND d) {
    ::SendMessage(d, Stepdeck::WM_LAUNCH_SHOW_CONFIGURATION, 0, 0);
    EXPECT_EQ(driver.Dialogs().size(), 1u);  // the launcher only
  });
}

// The style is a static value shared by the whole process, so each start has to set it from the
// settings file, and the test puts it back at the end.
TEST_F(LaunchTest, TheFileDialogStyleIsTheSavedChoiceAtEachStart) {
  std::string folder;
  ASSERT_TRUE(TWUtility::GetIniFilesFolder(folder));
  const std::string ini = folder + "StepdeckSuite.ini";
  // One start of the launcher's program, closed at once.
  auto start = [&] {
    CStepdeckLaunchApp app;
    driver.AnswerPopupMenu(0);
    driver.OnDialog("TWL Data Processing", [&](HWND d) { EXPECT_TRUE(driver.ChooseMenu(d, "Run|Exit")); });
    // False is the normal result here: the launcher's dialog has come and gone inside
    // InitInstance, and no message loop is to follow.
    EXPECT_FALSE(app.InitInstance());
    return TWUtility::CFileDialogVistaOptional::GetVistaStyle();
  };
  // Set to 1 first, so that the 0 read afterwards must come from the start itself.
  TWUtility::CFileDialogVistaOptional::SetVistaStyle(1);
  EXPECT_EQ(start(), 0) << "no settings file";
  struct Case {
    const char* value;
    int style;
  };
  // Each value asks for a style other than the one left by the start before it: 0 to 1, 1 to 0, 0
  // to 1, and the text that is no number back to 0. A start that ignored the setting would fail at
  // every step.
  for (const Case& c : std::vector<Case>{{"1", 1}, {"0", 0}, {"1", 1}, {"not a number", 0}}) {
    ASSERT_TRUE(WritePrivateProfileString("Options", "VistaStyleFileDialogs", c.value, ini.c_str()));
    const std::string before = ReadFile(ini);
    EXPECT_EQ(start(), c.style) << c.value;
    EXPECT_EQ(ReadFile(ini), before) << "the launcher only reads the choice";
  }
  // The dialogs made after the start take the choice.
  TWUtility::CFileDialogVistaOptional open(TRUE);
  // The last case left the style at 0, and a dialog made now takes it.
  EXPECT_EQ(open.m_bVistaStyle, FALSE);
  TWUtility::CFileDialogVistaOptional::SetVistaStyle(1);
  TWUtility::CFileDialogVistaOptional save(FALSE);
  EXPECT_EQ(save.m_bVistaStyle, TRUE);
  // Back to 0, so that tests run later in this process do not inherit the changed style.
  TWUtility::CFileDialogVistaOptional::SetVistaStyle(0);
}

// Starts the built program itself, as no driver can answer for it in another process. It must give
// up by itself, both with its menu and with a configuration dialog to show.
TEST_F(LaunchTest, TheProgramUnattendedEndsInsteadOfWaiting) {
  std::unique_ptr<CCTD> cast(CreateCTDObject(CTD_69));
  ASSERT_TRUE(WriteConFile(cast.get(), "ship.con"));
  const std::string bytes = ReadFile("ship.con");
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  // Added to a copy of the inherited variables, so the child still sees the sandbox settings of
  // this process.
  environment.emplace_back("TW_DISPLAY=headless");
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{}, {"ship.con"}}) {
    std::vector<std::string> command = {BinPath("StepdeckLaunch").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    tw::os::ProcessOptions options;
    options.environment = environment;
    options.output = tw::os::ChildStream::Null;
    options.error = tw::os::ChildStream::Pipe;
    tw::os::StartedProcess started;
    ASSERT_TRUE(tw::os::StartProcess(command, options, &started));
    // A line or two of standard error fit the pipe: the wait comes first.
    const DWORD waited = WaitForSingleObject(started.process, 30000);
    // A program that hangs is ended here; otherwise the read below would wait for a pipe that
    // stays open. The result of the wait is checked later, after the error text, so that a hang
    // still shows what was printed.
    if (waited != WAIT_OBJECT_0) TerminateProcess(started.process, 1);
    std::string errors;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(started.error, buffer, sizeof buffer, &read, nullptr) && read > 0) errors.append(buffer, read);
    CloseHandle(started.error);
    EXPECT_NE(errors.find("TWL Data Processing: nobody is at the screen, so the launcher closed without processing.\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the launcher waited for nobody, arguments: " << arguments.size();
    DWORD code = 0;
    GetExitCodeProcess(started.process, &code);
    EXPECT_EQ(code, 1u) << "nothing was processed";
    CloseHandle(started.process);
  }
  // The configuration given as an argument must come through the unattended start unchanged.
  EXPECT_EQ(ReadFile("ship.con"), bytes);
}

}  // namespace
