// The configuration dialog as the Configure menu runs it in the program: its
// tabs by kind, OK, Cancel and Default, the enable rules of the logic and
// pressures pages, the Communications lists, the Holdfast's firmware, the
// refusals, the Setup File page with real configuration files, and the PSA
// report handed to a recording viewer.
#include "platform/config/69OxbowCTD.h"
#include "platform/config/72StowlogCTD.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/SensorKinds.h"
#include "platform/testing/GoldenFile.h"
#include "terminal/link/TempFolder.h"
#include "terminals/autofire/ConfigurationDialog.h"
#include "terminals/autofire/ConfigureBattery.h"
#include "terminals/autofire/ConfigureBottleClosurePressureTime.h"
#include "terminals/autofire/ConfigureComm.h"
#include "terminals/autofire/ConfigureFileSetup.h"
#include "terminals/autofire/ConfigureHeaderOptions.h"
#include "terminals/autofire/ConfigureLogic.h"
#include "terminals/autofire/SettingsImportExport.h"
#include "terminals/autofire/tests/ProgramHarness.h"

namespace autofire_test {
namespace {

using namespace ptaf;
using Logic = CConfigureLogic;
using Pressures = CConfigureBottleClosurePressureTime;
using Comm = CConfigureComm;

// The program is already running when a test body begins. Configure opens the modal dialog and
// passes it to a script; inside the script, Enter brings a tab forward and returns that page's
// window for the driver to work on. Edits in progress are read from the dialog's Copy(), and what
// OK stored is read from CProgramSetupManager::CurrentSettings() once Configure has returned.
class ConfigurationDialog : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    KeepLog();
    // Comes before StartProgram so that the answers are in place when the program runs.
    AnswerFirstRun();
    StartProgram();
  }
  void TearDown() override {
    // The report test points this at its own recording program. Setting it here, not at the end of
    // that test, covers a test that an ASSERT left early.
    SetViewerFolder("");
    ProgramTest::TearDown();
  }

  // The Configure menu's entry of `type`, the dialog worked by `script`
  // (which ends it).
  void Configure(int type, const std::function<void(CConfigurationDialog&)>& script) {
    // The script's checks sit in a callback, so they would be skipped silently if the dialog did
    // not open. This flag turns that into a failure.
    bool ran = false;
    // Registered before the command is chosen, because the dialog runs modally inside
    // ChooseCommand: by the time that call returns, the script has finished and the dialog has
    // closed.
    driver.OnDialog(std::string(ConfigurationTypeOf(type).name) + CConfigurationDialog::kTitleSuffix, [&](HWND h) {
      // FromHandlePermanent finds only a C++ object really attached to the window and makes no
      // temporary wrapper, so the cast tests the dialog's true class.
      auto* dialog = dynamic_cast<CConfigurationDialog*>(CWnd::FromHandlePermanent(h));
      // An ASSERT here returns from the handler, not from Configure. `ran` then stays false, and
      // the check after the command fails as well.
      ASSERT_NE(dialog, nullptr);
      ran = true;
      script(*dialog);
      // Ends a dialog that the script left open: one that only read controls, one whose OK was
      // refused, or one where an ASSERT returned early. Without it the modal loop would go on and
      // ChooseCommand would not return. IsWindow comes first because the script may already have
      // closed the dialog.
      if (::IsWindow(h) && ::IsWindowVisible(h)) driver.Click(h, IDCANCEL);
    });
    ASSERT_TRUE(driver.ChooseCommand(Frame()->GetSafeHwnd(), static_cast<UINT>(ConfigurationTypeOf(type).menuCommand)));
    EXPECT_TRUE(ran);
  }
  // Does not bring the tab forward: the tests read the Communications page as index 1 while page 0
  // is still current. Use Enter where the change of tab itself matters.
  static HWND Page(CConfigurationDialog& d, int index) { return d.Tabs().Page(index)->GetPageWindow()->GetSafeHwnd(); }
  // The index of the page with the title.
  static int TabOf(CConfigurationDialog& d, UINT title) {
    // Matches on the label's resource id, not on the title text, which holds line breaks and
    // doubled ampersands.
    for (int i = 0; i < d.Tabs().PageCount(); ++i)
      if (d.Tabs().Page(i)->GetTabLabelId() == static_cast<int>(title)) return i;
    return -1;
  }
  // Changing tabs also makes the page being left check and store its input, so tests call this
  // both to reach a page and to make the previous one store. The checks are EXPECTs because
  // gtest's ASSERT macros need a function that returns void.
  HWND Enter(CConfigurationDialog& d, UINT title) {
    const int index = TabOf(d, title);
    EXPECT_GE(index, 0);
    EXPECT_TRUE(driver.SelectTab(d.Tabs().GetSafeHwnd(), index));
    return Page(d, index);
  }
};

TEST_F(ConfigurationDialog, TheTabsOfEachKind) {
  struct SCase {
    int type;
    std::vector<std::string> tabs;
  };
  // The ampersand is doubled because Windows takes a single one in a label as the mark of a
  // shortcut letter.
  const std::string setup = "Setup\r\nFile", comm = "Communication\r\nSetup", logic = "Bottle Closure\r\nLogic",
                    either = "Bottle Closure\r\nPressures\r\nor Times", header = "Upload &&\r\nHeader\r\nOptions";
  // The two kinds without a CTD have no logic page and a page of times alone. The Sipper kinds
  // have no battery page, and the Holdfast's closure page offers pressures without times.
  for (const SCase& c : {SCase{kHoldfast2plus, {setup, comm, logic, "Bottle Closure\r\nPressures", header,
                                                "Holdfast\r\nBattery &&\r\nFirmware"}},
                         SCase{kAFM69, {setup, comm, logic, either, header, "AFM\r\nBattery"}},
                         SCase{kAFMNoCTD, {setup, comm, "Bottle Closure\r\nTimes", header, "AFM\r\nBattery"}},
                         SCase{kSipper69, {setup, comm, logic, either, header}},
                         SCase{kSipperNoCTD, {setup, comm, "Bottle Closure\r\nTimes", header}}}) {
    Configure(c.type, [&](CConfigurationDialog& d) {
      std::vector<std::string> tabs;
      for (int i = 0; i < d.Tabs().PageCount(); ++i) tabs.push_back(d.Tabs().TabTitle(i).str());
      EXPECT_EQ(tabs, c.tabs) << c.type;
      // Compares the tab control's own item count with the list of pages, so that an item without
      // a page, or a page without an item, is noticed.
      EXPECT_EQ(d.Tabs().GetItemCount(), static_cast<int>(c.tabs.size()));
      EXPECT_EQ(d.Tabs().CurrentPage(), 0);
    });
  }
}

TEST_F(ConfigurationDialog, OkStoresCancelLeavesAndDefaultGivesTheDefaults) {
  // Kept as a pointer on purpose: after Cancel the same object must still be in use, not merely an
  // equal one.
  CSettings* before = CProgramSetupManager::CurrentSettings();
  ASSERT_NE(before, nullptr);
  // Copied as a number because it is compared after OK, when the settings are fetched afresh and
  // `before` is no longer read.
  const double first = before->m_Bottles[0].m_FireAt;
  Configure(kAFM69plusV2, [&](CConfigurationDialog& d) {
    const HWND page = Enter(d, IDS_TAB_PRESSURES_OR_TIMES);
    // Row 1 is the second bottle. The edit is still on the open page when Cancel is clicked, so it
    // must reach neither the settings object nor its values.
    ASSERT_TRUE(driver.SetText(page, Pressures::IDC_VALUE_FIRST + 1, "1234"));
    driver.Click(d.GetSafeHwnd(), IDCANCEL);
  });
  EXPECT_EQ(CProgramSetupManager::CurrentSettings(), before) << "Cancel keeps the settings in use";
  EXPECT_EQ(before->m_Bottles[1].m_FireAt, 0.0);

  Configure(kAFM69plusV2, [&](CConfigurationDialog& d) {
    const HWND page = Enter(d, IDS_TAB_PRESSURES_OR_TIMES);
    ASSERT_TRUE(driver.SetText(page, Pressures::IDC_VALUE_FIRST + 1, "1234"));
    ASSERT_TRUE(driver.SetText(page, Pressures::IDC_POSITION_FIRST + 1, "17"));
    driver.Click(d.GetSafeHwnd(), IDOK);
  });
  // Fetched again because OK may have put another object in place of the earlier one.
  CSettings* edited = CProgramSetupManager::CurrentSettings();
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->m_Bottles[1].m_FireAt, 1234.0);
  // Positions are shown from 1 and stored from 0: the 17 typed above is stored as 16, and the
  // default 1 checked further down appears as "2" in the box.
  EXPECT_EQ(edited->m_Bottles[1].m_Position, 16);
  EXPECT_EQ(edited->m_Bottles[0].m_FireAt, first);
  EXPECT_TRUE(CProgramSetupManager::Modified());

  Configure(kAFM69plusV2, [&](CConfigurationDialog& d) {
    const HWND page = Enter(d, IDS_TAB_PRESSURES_OR_TIMES);
    EXPECT_EQ(TestDriver::Text(page, Pressures::IDC_VALUE_FIRST + 1), "1234");
    // Default must refresh the page on screen at once, so the boxes are read before OK is clicked.
    // The settings in use are looked at only after OK.
    driver.Click(d.GetSafeHwnd(), CConfigurationDialog::IDC_DEFAULT);
    EXPECT_EQ(TestDriver::Text(page, Pressures::IDC_VALUE_FIRST + 1), "0");
    EXPECT_EQ(TestDriver::Text(page, Pressures::IDC_POSITION_FIRST + 1), "2");
    driver.Click(d.GetSafeHwnd(), IDOK);
  });
  // Newly created settings of the same kind serve as the reference, so the block size needs no
  // number written here.
  std::unique_ptr<CSettings> defaults(CSettings::Create(kAFM69plusV2));
  CSettings* reset = CProgramSetupManager::CurrentSettings();
  EXPECT_EQ(reset->m_Bottles[1].m_FireAt, 0.0);
  EXPECT_EQ(reset->m_Bottles[1].m_Position, 1);
  EXPECT_EQ(reset->m_UploadBlockSize, defaults->m_UploadBlockSize);
}

TEST_F(ConfigurationDialog, TheEnableRulesOfTheLogicAndPressuresPages) {
  struct SCase {
    UINT radio;
    bool bottom;
    bool first, decrease, bottomFields, stationary;
    const char* firstLabel;
    int bottomRow;  // the row labelled "Bottom bottle", -1 none
    bool allStationary;
  };
  // With the bottom bottle chosen, its row depends on the direction of the cast. On the upcast it
  // closes first and takes row 0; on the downcast it closes last, which with 24 bottles is row 23.
  // The first field is then enabled in both directions and carries the bottom bottle label.
  const SCase cases[] = {
      {Logic::IDC_UPCAST, false, true, true, false, false, Logic::kUpcastLabel, -1, false},
      {Logic::IDC_UPCAST, true, true, true, true, false, Logic::kBottomBottleLabel, 0, false},
      {Logic::IDC_DOWNCAST, false, false, false, false, false, Logic::kUpcastLabel, -1, false},
      {Logic::IDC_DOWNCAST, true, true, false, true, false, Logic::kBottomBottleLabel, 23, false},
      {Logic::IDC_STATIONARY, false, false, false, false, true, Logic::kUpcastLabel, -1, true},
      {Logic::IDC_ELAPSED_RECORD, false, false, false, false, false, Logic::kUpcastLabel, -1, false},
      {Logic::IDC_ELAPSED_NO_RECORD, false, false, false, false, false, Logic::kUpcastLabel, -1, false},
  };
  Configure(kAFM69, [&](CConfigurationDialog& d) {
    for (const SCase& c : cases) {
      const HWND logic = Enter(d, IDS_TAB_LOGIC);
      // All cases share one dialog, so the check box carries over from the case before. It is
      // cleared while the previous radio button is still selected, and only if enabled. The second
      // case leaves it checked, for example, and the third needs it clear.
      if (TestDriver::IsEnabled(logic, Logic::IDC_BOTTOM_BOTTLE) && TestDriver::CheckState(logic, Logic::IDC_BOTTOM_BOTTLE)) {
        ASSERT_TRUE(driver.Click(logic, Logic::IDC_BOTTOM_BOTTLE));
      }
      ASSERT_TRUE(driver.Click(logic, static_cast<int>(c.radio)));
      if (c.bottom) {
        ASSERT_TRUE(driver.Click(logic, Logic::IDC_BOTTOM_BOTTLE));
      }
      // The edit boxes have consecutive ids in field order, so a field's number is its offset from
      // the first box.
      const auto box = [](int field) { return static_cast<int>(Logic::IDC_FIELD_EDIT_FIRST) + field; };
      const std::string name = std::to_string(c.radio) + (c.bottom ? " with the bottom bottle" : "");
      EXPECT_EQ(TestDriver::IsEnabled(logic, box(Logic::kFirstField)), c.first) << name;
      EXPECT_EQ(TestDriver::IsEnabled(logic, box(Logic::kPressureDecrease)), c.decrease) << name;
      EXPECT_EQ(TestDriver::IsEnabled(logic, box(Logic::kStationaryTimeOnBottom)), c.bottomFields) << name;
      EXPECT_EQ(TestDriver::IsEnabled(logic, box(Logic::kBottomPressureWindow)), c.bottomFields) << name;
      EXPECT_EQ(TestDriver::IsEnabled(logic, box(Logic::kTimeToHold)), c.stationary) << name;
      EXPECT_EQ(TestDriver::Text(logic, Logic::IDC_FIELD_LABEL_FIRST), c.firstLabel) << name;
      // Leaving the logic page hands its choice to the rows, so each case goes through both tabs.
      const HWND rows = Enter(d, IDS_TAB_PRESSURES_OR_TIMES);
      for (int r = 0; r < 24; ++r) {
        const bool bottom = r == c.bottomRow;
        // The bottom bottle takes over a label without shifting the others: with bottomRow 0, row
        // 1 still reads "2" and row 23 reads "24".
        EXPECT_EQ(TestDriver::Text(rows, Pressures::IDC_ORDER_FIRST + r), bottom ? "Bottom bottle" : std::to_string(r + 1))
            << name << " row " << r;
        // A bottle closed when stationary has no pressure to enter, so its value box is closed and
        // shows a word instead. Its position can still be chosen, which is why the position box is
        // expected to be enabled in every row.
        EXPECT_EQ(TestDriver::IsEnabled(rows, Pressures::IDC_VALUE_FIRST + r), !bottom && !c.allStationary) << name;
        EXPECT_TRUE(TestDriver::IsEnabled(rows, Pressures::IDC_POSITION_FIRST + r));
        if (bottom || c.allStationary) {
          EXPECT_EQ(TestDriver::Text(rows, Pressures::IDC_VALUE_FIRST + r), "stationary");
        }
      }
      if (c.allStationary) {
        EXPECT_EQ(TestDriver::Text(rows, Pressures::IDC_HEADING_FIRST + 2), "Closed when\nstationary");
      }
    }
  });
  // Six rows in one column for the Sipper; fewer bottles close fewer rows.
  Configure(kSipper69, [&](CConfigurationDialog& d) {
    const HWND rows = Enter(d, IDS_TAB_PRESSURES_OR_TIMES);
    EXPECT_EQ(TestDriver::Items(rows, Pressures::IDC_COUNT), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_NE(TestDriver::Control(rows, Pressures::IDC_VALUE_FIRST + 5), nullptr);
    // Rows are numbered from 0, so the sixth is +5 and no control exists at +6. Rows beyond the
    // kind's bottle count are not created at all, unlike those closed by a smaller count below.
    EXPECT_EQ(TestDriver::Control(rows, Pressures::IDC_VALUE_FIRST + 6), nullptr);
    EXPECT_EQ(TestDriver::Control(rows, Pressures::IDC_HEADING_FIRST + 3), nullptr) << "one column";
    // The 3 is a list index and selects "4". Rows 0 to 3 therefore stay open, while row 4 is
    // disabled and blank.
    ASSERT_TRUE(driver.SelectCombo(rows, Pressures::IDC_COUNT, 3));
    EXPECT_TRUE(TestDriver::IsEnabled(rows, Pressures::IDC_POSITION_FIRST + 3));
    EXPECT_FALSE(TestDriver::IsEnabled(rows, Pressures::IDC_POSITION_FIRST + 4));
    EXPECT_EQ(TestDriver::Text(rows, Pressures::IDC_VALUE_FIRST + 4), "");
  });
}

TEST_F(ConfigurationDialog, TheCommunicationListsOfEachKind) {
  using Items = std::vector<std::string>;
  const Items fixedBaud{"4800"}, seven{"7"}, even{"Even"}, realTime{"600", "1200", "4800", "9600"};
  // Used twice: for the CTD's rates on the AFM and for the controller's own rates on the Holdfast.
  const Items listA{"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};
  Configure(kAFM69, [&](CConfigurationDialog& d) {
    const HWND page = Page(d, 1);
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CONTROLLER_BAUD), fixedBaud);
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CONTROLLER_BITS), seven);
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CONTROLLER_PARITY), even);
    // Each of these lists holds a single fixed value, so it is shown but cannot be changed.
    for (int id : {Comm::IDC_CONTROLLER_BAUD, Comm::IDC_CONTROLLER_BITS, Comm::IDC_CONTROLLER_PARITY})
      EXPECT_FALSE(TestDriver::IsEnabled(page, id));
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CTD_BAUD), listA);
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CTD_BITS), (Items{"7", "8"}));
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CTD_PARITY), (Items{"Even", "Odd", "None"}));
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_REAL_TIME_BAUD), realTime);
    EXPECT_TRUE(TestDriver::IsEnabled(page, Comm::IDC_UPLOAD_BAUD)) << "firmware 3.0 or later";
    // Elapsed time without CTD data on the logic page turns the real-time rate off.
    const HWND logic = Enter(d, IDS_TAB_LOGIC);
    ASSERT_TRUE(driver.Click(logic, Logic::IDC_ELAPSED_NO_RECORD));
    // The page is entered again so that it takes up the choice just made on the logic page.
    const HWND comm = Enter(d, IDS_TAB_COMMUNICATIONS);
    EXPECT_FALSE(TestDriver::IsEnabled(comm, Comm::IDC_REAL_TIME_BAUD));
    // A list left without a selection keeps its setting.
    ::SendMessage(TestDriver::Control(comm, Comm::IDC_CTD_BAUD), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // CB_SETCURSEL sends the page no CBN_SELCHANGE, so the page learns of the missing selection
    // only when it is left. The rate is read before that and compared after it.
    const int baud = d.Copy()->m_BaudRate;
    Enter(d, IDS_TAB_SETUP_FILE);
    EXPECT_EQ(d.Copy()->m_BaudRate, baud);
  });
  Configure(kAFM91, [&](CConfigurationDialog& d) {
    const HWND page = Enter(d, IDS_TAB_COMMUNICATIONS);
    EXPECT_FALSE(TestDriver::IsVisible(page, Comm::IDC_UPLOAD_BAUD));
    EXPECT_EQ(TestDriver::Text(page, Comm::IDC_CTD_GROUP), "Communications between computer and TWL 91 through AFM");
    ASSERT_TRUE(driver.SelectCombo(page, Comm::IDC_CTD_BAUD, "2400"));
    // The copy changes as soon as the list does, before the page is left.
    EXPECT_EQ(d.Copy()->m_UploadBaudRate, 2400) << "the upload follows the communication rate";
    // Leaving the page stores its lists a second time. The upload list is hidden for this kind, so
    // the rate must not be taken from its selection then.
    Enter(d, IDS_TAB_SETUP_FILE);
    EXPECT_EQ(d.Copy()->m_UploadBaudRate, 2400) << "never -1";
  });
  Configure(kAFM72plus, [&](CConfigurationDialog& d) {
    const HWND page = Page(d, 1);
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_REAL_TIME_BAUD), Items{"9600"});
    EXPECT_FALSE(TestDriver::IsEnabled(page, Comm::IDC_REAL_TIME_BAUD));
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CTD_BITS), Items{"8"});
  });
  Configure(kSipper69, [&](CConfigurationDialog& d) {
    const HWND page = Page(d, 1);
    EXPECT_EQ(TestDriver::Text(page, Comm::IDC_CONTROLLER_GROUP), "Communications between computer and TWL 96");
    EXPECT_EQ(TestDriver::Text(page, Comm::IDC_REAL_TIME_NOTE),
              "Not applicable if 'Close on elapsed time, do not record CTD data' selected on 'TWL 96 Bottle Closure "
              "Logic' tab.");
  });
  Configure(kHoldfast2plus, [&](CConfigurationDialog& d) {
    const HWND page = Page(d, 1);
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CONTROLLER_BAUD), listA);
    EXPECT_TRUE(TestDriver::IsEnabled(page, Comm::IDC_CONTROLLER_BAUD));
    EXPECT_EQ(TestDriver::Items(page, Comm::IDC_CONTROLLER_BITS), Items{"8"});
    EXPECT_FALSE(TestDriver::IsVisible(page, Comm::IDC_CTD_BAUD));
    EXPECT_FALSE(TestDriver::IsVisible(page, Comm::IDC_REAL_TIME_BAUD));
  });
}

TEST_F(ConfigurationDialog, HoldfastFirmwareBelow16ForcesNickelCadmium) {
  Configure(kHoldfast2plus, [&](CConfigurationDialog& d) {
    const HWND page = Enter(d, IDS_TAB_HOLDFAST_BATTERY);
    // Starts from the other battery type so that the change forced by the firmware can be seen.
    // The checks show the stored codes: 1 for IDC_NIMH and 2 for IDC_NICAD.
    ASSERT_TRUE(driver.Click(page, IDC_NIMH));
    EXPECT_EQ(d.Copy()->m_BatteryType, 1);
    ASSERT_TRUE(driver.SelectCombo(page, IDC_FIRMWARE, "Less than 1.6"));
    EXPECT_EQ(d.Copy()->m_BatteryType, 2);
    EXPECT_EQ(TestDriver::CheckState(page, IDC_NICAD), BST_CHECKED);
    EXPECT_FALSE(TestDriver::IsEnabled(page, IDC_NIMH));
    ASSERT_TRUE(driver.SelectCombo(page, IDC_FIRMWARE, "1.6 or greater"));
    EXPECT_TRUE(TestDriver::IsEnabled(page, IDC_NIMH));
    // Newer firmware opens the choice again but does not bring back the earlier one: the type
    // stays 2 until the user changes it.
    EXPECT_EQ(d.Copy()->m_BatteryType, 2);
  });
}

TEST_F(ConfigurationDialog, BadInputIsRefusedAndKeepsItsTab) {
  struct SCase {
    int type;
    UINT tab;
    UINT check;  // a check box clicked first (0: none)
    UINT box;
    const char* text;
    const char* message;
  };
  // Each text breaks one rule of its box, for instance 25 where 24 positions exist, 7 where there
  // are 6, or 30 minutes against a limit of 12. The bottom time case first clicks the check box,
  // because its field is disabled without the bottom bottle.
  const SCase cases[] = {
      {kAFM69, IDS_TAB_PRESSURES_OR_TIMES, 0, Pressures::IDC_POSITION_FIRST, "25", "Bottle position range is 1 - 24."},
      {kSipper69, IDS_TAB_PRESSURES_OR_TIMES, 0, Pressures::IDC_POSITION_FIRST + 2, "7",
       "Bottle position range is 1 - 6."},
      {kAFM69, IDS_TAB_PRESSURES_OR_TIMES, 0, Pressures::IDC_VALUE_FIRST + 3, "abc", "Field requires a decimal value."},
      {kAFMNoCTD, IDS_TAB_TIMES, 0, Pressures::IDC_VALUE_FIRST + 1, "-5",
       "Elapsed times since Arm must not be negative."},
      {kAFM69, IDS_TAB_LOGIC, Logic::IDC_BOTTOM_BOTTLE, Logic::IDC_FIELD_EDIT_FIRST + static_cast<UINT>(Logic::kStationaryTimeOnBottom),
       "30", "Bottom time range is 1 - 12 minutes."},
      {kAFM69, IDS_TAB_LOGIC, 0, Logic::IDC_FIELD_EDIT_FIRST, "", "Field must not be blank."},
      {kAFM69plusV2, IDS_TAB_HEADER_OPTIONS, 0, CConfigureHeaderOptions::IDC_BLOCK_SIZE, "x",
       "Field requires a whole number."},
  };
  for (const SCase& c : cases) {
    // A clone, because it has to hold the old values for comparison after the dialog has closed.
    std::unique_ptr<CSettings> before(CProgramSetupManager::CurrentSettings()->Clone());
    Configure(c.type, [&](CConfigurationDialog& d) {
      const HWND page = Enter(d, c.tab);
      // Taken after the tab is entered and before the bad text goes in, so later differences can
      // come only from the refused input.
      const std::unique_ptr<CSettings> copy(d.Copy()->Clone());
      if (c.check) {
        ASSERT_TRUE(driver.Click(page, static_cast<int>(c.check)));
      }
      // Pasted, as the block size's box takes digits alone from the keyboard.
      ASSERT_TRUE(::SetWindowText(TestDriver::Control(page, static_cast<int>(c.box)), c.text));
      // The message box is modal, so its answer is queued before the action that raises it. One
      // answer serves one refusal, hence the second call before OK.
      driver.AnswerBox(kInputErrorCaption, c.message, IDOK);
      std::string refusal;
      // SelectTab reports a refused change through onUnexpected. The report is caught here and
      // compared, and the earlier handler is put back before OK is tried, so that other surprises
      // reach it again.
      const auto unexpected = driver.onUnexpected;
      driver.onUnexpected = [&](const std::string& what) { refusal = what; };
      // Tab 0 is a real change in every case, since none of the cases works on the Setup File
      // page.
      EXPECT_FALSE(driver.SelectTab(d.Tabs().GetSafeHwnd(), 0)) << c.text;
      driver.onUnexpected = unexpected;
      EXPECT_EQ(refusal, "input refused: the tab change was refused");
      EXPECT_EQ(d.Tabs().CurrentPage(), TabOf(d, c.tab));
      // The focus must go back to the offending box, not just to its page.
      EXPECT_EQ(::GetFocus(), TestDriver::Control(page, static_cast<int>(c.box))) << c.text;
      driver.AnswerBox(kInputErrorCaption, c.message, IDOK);
      // OK has to run the same check as a change of tab. The dialog stays open afterwards, and
      // Configure cancels it.
      driver.Click(d.GetSafeHwnd(), IDOK);
      EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd())) << "OK refused: " << c.text;
      // A refused page must not be stored in part: with 25 in the first position box, the first
      // bottle's position in the copy stays what it was.
      EXPECT_EQ(d.Copy()->m_Bottles[0].m_Position, copy->m_Bottles[0].m_Position);
      EXPECT_EQ(d.Copy()->m_UploadBlockSize, copy->m_UploadBlockSize);
      EXPECT_EQ(d.Copy()->m_StationaryTimeOnBottom, copy->m_StationaryTimeOnBottom);
    });
    EXPECT_TRUE(CProgramSetupManager::CurrentSettings()->IsEqualTo(*before)) << c.text;
  }
  // Each case raises its message twice, once for the tab and once for OK, so the seven cases need
  // at least 14 boxes. The count is a lower bound because other boxes may have been recorded too.
  EXPECT_TRUE(driver.Boxes().size() >= 2 * std::size(cases));
}

// A TWL 69 configuration with a strain-gauge pressure sensor and firmware
// older than 3.0, and a TWL 72 one.
std::string WriteTwl69(const std::string& name) {
  C69OxbowCTD ctd;
  // The sensor type is set first, so that the strain gauge sensor looked up below is part of the
  // configuration.
  EXPECT_TRUE(ctd.SetPressureSensorType(1));
  EXPECT_TRUE(ctd.SetFirmwareVersion(0));
  auto* sensor = dynamic_cast<CPressureStrainGaugeSensor*>(ctd.GetSensor(ctd.FindSensor(SENSOR_PRESSURE_STRAIN_GAUGE, 0)));
  EXPECT_NE(sensor, nullptr);
  sensor->SetSerialNum("2471");
  // The coefficients differ in sign and size to exercise the page's number format: -12.5 is
  // expected as -1.250000e+001, with a three-digit exponent, while the offset is shown plainly as
  // 0.5.
  sensor->A0 = -12.5;
  sensor->A1 = 0.0625;
  sensor->A2 = 1e-7;
  sensor->Offset = 0.5;
  const std::string path = (tw::testing::SandboxDir() / name).string();
  EXPECT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(&ctd, path.c_str()));
  return path;
}

// Runs the dialog twice: first to choose a file, be refused another instrument's file and store
// the path with OK, then again after the file has been deleted.
TEST_F(ConfigurationDialog, TheSetupFilePageWithConfigurationFiles) {
  const std::string twl69 = WriteTwl69("twl69.xmlcon");
  C72StowlogCTD ctd72;
  const std::string twl72 = (tw::testing::SandboxDir() / "twl72.xmlcon").string();
  ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(&ctd72, twl72.c_str()));
  Configure(kAFM69, [&](CConfigurationDialog& d) {
    const HWND page = Page(d, 0);
    EXPECT_EQ(TestDriver::Text(page, CConfigureFileSetup::IDC_DESCRIPTION), CConfigureFileSetup::kNoFile);
    EXPECT_FALSE(TestDriver::IsVisible(page, CConfigureFileSetup::IDC_FIRMWARE_OLD));
    // Queued before the click, because Browse runs the file dialog modally.
    driver.AnswerFileDialog(twl69);
    ASSERT_TRUE(driver.Click(page, CConfigureFileSetup::IDC_BROWSE));
    EXPECT_EQ(TestDriver::Text(page, CConfigureFileSetup::IDC_CON_PATH), twl69);
    const std::string description = TestDriver::Text(page, CConfigureFileSetup::IDC_DESCRIPTION);
    EXPECT_EQ(description,
              "Strain gauge pressure sensor serial number = 2471\n\nCoefficients:\n\nA0 = -1.250000e+001\n"
              "A1 = 6.250000e-002\nA2 = 1.000000e-007\nOffset = 0.5\n\nFirmare version < 3.0.");
    // Choosing the file also fills the copy from it: the firmware code 0 written by WriteTwl69
    // arrives here. With that firmware the upload rate equals the communication rate.
    EXPECT_EQ(d.Copy()->m_FirmwareVersion, 0);
    EXPECT_EQ(d.Copy()->m_UploadBaudRate, d.Copy()->m_BaudRate);
    EXPECT_TRUE(TestDriver::IsEnabled(page, CConfigureFileSetup::IDC_MODIFY));
    // Another instrument's file is refused; the page keeps the first.
    driver.AnswerFileDialog(twl72);
    driver.AnswerBox("PortalkAF2",
                     "This dialog requires a .con or .xmlcon file for an TWL 69 Oxbow CTD.\nThe file you selected was "
                     "for an TWL 72 Stowlog CTD.",
                     IDOK);
    ASSERT_TRUE(driver.Click(page, CConfigureFileSetup::IDC_BROWSE));
    EXPECT_EQ(TestDriver::Text(page, CConfigureFileSetup::IDC_CON_PATH), twl69);
    // Modify opens the configuration library's dialog of the file.
    bool modified = false;
    // The library's dialog is recognised by its title, the bare file name without the folder. It
    // is cancelled, so only its opening is tested.
    driver.OnDialog("twl69.xmlcon", [&](HWND config) {
      modified = true;
      driver.Click(config, IDCANCEL);
    });
    ASSERT_TRUE(driver.Click(page, CConfigureFileSetup::IDC_MODIFY));
    EXPECT_TRUE(modified);
    driver.Click(d.GetSafeHwnd(), IDOK);
  });
  // An ASSERT, since the second half means nothing unless this path was stored.
  ASSERT_EQ(CProgramSetupManager::CurrentSettings()->m_XMLConPath, twl69);
  // The file gone: the page says so, and leaving it keeps the stored path.
  std::filesystem::remove(twl69);
  Configure(kAFM69, [&](CConfigurationDialog& d) {
    const HWND page = Page(d, 0);
    // The box is blank although a path is stored. Leaving the page must therefore not copy the box
    // back, or a file missing for a while would cost the user the setting. The copy is checked
    // after the tab change and the stored settings after OK.
    EXPECT_EQ(TestDriver::Text(page, CConfigureFileSetup::IDC_CON_PATH), "");
    EXPECT_NE(TestDriver::Text(page, CConfigureFileSetup::IDC_DESCRIPTION).find("was not found"), std::string::npos);
    Enter(d, IDS_TAB_COMMUNICATIONS);
    EXPECT_EQ(d.Copy()->m_XMLConPath, twl69);
    driver.Click(d.GetSafeHwnd(), IDOK);
  });
  EXPECT_EQ(CProgramSetupManager::CurrentSettings()->m_XMLConPath, twl69);
}

TEST_F(ConfigurationDialog, ThePsaReportGoesToTheViewerInTheProgramsOwnFolder) {
  const fs::path viewer = tw::testing::WriteRecordingProgram("TWLTempFileViewer");
  SetViewerFolder(viewer.parent_path().string());
  // Kept because the path appears in the report's text and depends on where the test runs.
  const std::string setup = CProgramSetupManager::SetupPath();
  Configure(kAFM69plusV2, [&](CConfigurationDialog& d) {
    const HWND page = Enter(d, IDS_TAB_PRESSURES_OR_TIMES);
    ASSERT_TRUE(driver.SetText(page, Pressures::IDC_VALUE_FIRST, "850"));
    ASSERT_TRUE(driver.Click(d.GetSafeHwnd(), CConfigurationDialog::IDC_REPORT));
  });
  const std::string arguments = tw::testing::RecordedArguments("TWLTempFileViewer");
  const std::string folder = TWTerminal::GetTempFolder();
  const std::size_t start = arguments.find("/Path=");
  ASSERT_EQ(start, 0u) << arguments;
  // The 6 is the length of "/Path=", and the path runs to the end of its line. For "/Path=abc" and
  // a line break at 9, the length is 9 - 0 - 6 = 3.
  const std::string report = arguments.substr(start + 6, arguments.find('\n', start) - start - 6);
  // rfind with position 0 tests only the start of the string, so this checks a prefix.
  EXPECT_EQ(report.rfind(folder + "RPT", 0), 0u) << "a unique file of the terminals' own folder: " << report;
  // If the folder ends in a separator, as the join with "RPT" above implies, parent_path strips
  // just that. The comparison is then with the folder itself, which must not be the system's
  // shared temporary folder.
  EXPECT_NE(fs::path(folder).parent_path(), fs::temp_directory_path());
  // The whole text is compared, so the order of the arguments counts as well as their values.
  EXPECT_EQ(arguments, "/Path=" + report + "\n/IniFile=" + IniFile() +
                           "\n/Section=AFM with TWL 69plusV2\n/Key=folder_for_PSA_report\n/Delete=1\n"
                           "/WindowTitle=PSA Report\n/SaveFileName=Report.txt\n");
  std::string text = tw::testing::ReadFile(report);
  // Puts a fixed word in place of the setup path so that the golden file matches on any machine.
  // The search starts from the beginning each time and ends because the replacement does not
  // contain the path.
  for (std::size_t at; (at = text.find(setup)) != std::string::npos;) text.replace(at, setup.size(), "<setup>");
  tw::testing::ExpectSameAsGoldenFile(text, fs::path(TW_TEST_SOURCE_DIR) / "golden" / "psa_report.txt");
  // The recording program leaves the report in place despite /Delete=1, so the test removes it.
  fs::remove(report);
}

}  // namespace
}  // namespace autofire_test
