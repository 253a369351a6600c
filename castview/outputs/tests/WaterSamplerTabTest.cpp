// The water sampler's checks as one table with their exact texts, the tab's
// controls by sampler type, the two table dialogs on copies, and Configure
// Inputs stopping on the tab that failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castview/hub/ProgramSetupData.h"
#include "castview/outputs/ConfigureInputs.h"
#include "castview/outputs/FiringTableChecks.h"
#include "castview/outputs/FiringTableDialogs.h"
#include "castview/outputs/WaterSamplerTab.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

// Both headings stand before the particular problem in a box text. The tests compare whole texts,
// so a changed space or line break in the checks shows up as a failure here.
const std::string kTable = "Data for table driven firing of bottles is not valid.\n\n";
const std::string kAuto = "Data for automatic firing of bottles is not valid.\n\n";
const std::string kAnyway =
    "\n\nHit OK to continue and use these settings anyway, cancel to return to the dialog to fix the problem.";

// Each test gets a fresh driver, an empty setup and an instrument that can take samples. The tests
// about an instrument that cannot sample replace it through holder.SetCTD.
class WaterSampler : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    holder.SetCTD(CreateCTDObject(CTD_69PLUS));
  }
  // The downcast switch is set through a free function and is no member of the fixture, so it
  // would outlast the test that turned it on. Left on, it would change the wording that later
  // tests expect for the upcast.
  void TearDown() override { SetAutoFireOnDowncast(false); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : driver.Boxes()) texts.push_back(box.text);
    return texts;
  }
  TestDriver driver;
  CProgramSetupData setup;
  CConfigCTD holder;
};

// Fills the settings for automatic firing. Each row is a bottle number and the pressure or depth
// at which it fires, stored in the order given. The number of bottles is passed separately from
// the rows, and entries past the last row keep what they had, which matters when a test calls this
// twice on the same settings.
void AutoFire(SWaterSamplerData& s, int type, int bottles, std::vector<std::pair<int, double>> rows, double limit) {
  s.m_nType = type;
  s.m_nNumberOfBottles = bottles;
  s.m_nFiringSequence = kFireAuto;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    s.m_autoFire.m_table[i].m_nBottleNumber = rows[i].first;
    s.m_autoFire.m_table[i].m_dFireAt = rows[i].second;
  }
  // This is the limit of the upcast, which the entries should stay below. The downcast test sets
  // m_dMinPressureDepth instead.
  s.m_autoFire.m_dMaxPressureOrDepth = limit;
}

// Each row starts from default settings, changes a few and runs the tab's whole check. A result of
// 1 lets the settings pass and 0 stops them, while the failure code tells which part of the tab is
// to blame.
TEST_F(WaterSampler, TheChecksTellTheFirstProblemInTheirOwnWords) {
  struct Case {
    const char* name;
    std::function<void(SWaterSamplerData&)> settings;
    // The answer decides the result just where the box offers a choice: the texts ending in
    // kAnyway pass with IDOK and fail with IDCANCEL. After a plain error IDOK still leaves the
    // result at 0.
    int answer;
    int result;
    int failure;
    // An empty list means that no box may appear, which is not the same as passing: the last row
    // fails with kSequenceNotOffered and says nothing.
    std::vector<std::string> boxes;
  } cases[] = {
      {"a Sipper with 7 bottles", [](SWaterSamplerData& s) { s.m_nType = kSamplerSipper; s.m_nNumberOfBottles = 7; },
       IDOK, 0, kBottleCount, {"Number of Bottles must be between 1 and 6."}},
      {"a Carousel with 0 bottles", [](SWaterSamplerData& s) { s.m_nType = kSamplerCarousel; s.m_nNumberOfBottles = 0; },
       IDOK, 0, kBottleCount, {"Number of Bottles must be between 1 and 36."}},
      {"positions 1 2 2",
       [](SWaterSamplerData& s) {
         s.m_nType = kSamplerCarousel;
         s.m_nNumberOfBottles = 3;
         s.m_nFiringSequence = kFireTableDriven;
         // Bottles 2 and 3 share position 2, and the message names that position, not the bottles.
         s.m_positions = {1, 2, 2};
       },
       IDOK, 0, kPositionTable, {kTable + "Bottle position 2 is used more than once."}},
      {"positions 1 0 2",
       [](SWaterSamplerData& s) {
         s.m_nType = kSamplerGO1016;
         s.m_nNumberOfBottles = 3;
         s.m_nFiringSequence = kFireTableDriven;
         // The 0 is reported as out of range. The upper end in the text is 36 although there are
         // three bottles, so positions are not limited by the bottle count.
         s.m_positions = {1, 0, 2};
       },
       IDOK, 0, kPositionTable, {kTable + "Use only bottle positions 1 through 36."}},
      {"a Carousel's auto-fire numbers are checked",
       [](SWaterSamplerData& s) { AutoFire(s, kSamplerCarousel, 2, {{3, 100}, {3, 50}}, 200); }, IDOK, 0,
       kAutoFireTable, {kAuto + "Bottle position 3 is used more than once."}},
      {"a fire-next sampler's are not",
       [](SWaterSamplerData& s) { AutoFire(s, kSamplerGO1015, 2, {{3, 100}, {3, 50}}, 200); }, IDOK, 1, kSamplerValid,
       {}},
      {"a limit of 0 without manual firing",
       [](SWaterSamplerData& s) { AutoFire(s, kSamplerGO1015, 1, {{1, 100}}, 0); }, IDOK, 0, kAutoFireTable,
       {kAuto + "Pressure entered in \"Fire bottles on upcast when pressure (db) is less than\" must be > 0.0."}},
      {"manual firing with limit 0 tests no entry",
       [](SWaterSamplerData& s) {
         // Neither -5 nor 20000 would lie between 0 and a sensible limit, and the limit of 0 alone
         // fails in the row above. That this row passes without a box shows that manual firing
         // turns off both tests.
         AutoFire(s, kSamplerGO1015, 2, {{1, -5}, {2, 20000}}, 0);
         s.m_autoFire.m_bAllowManualFiring = 1;
       },
       IDOK, 1, kSamplerValid, {}},
      {"an entry deeper than the upcast limit, cancelled",
       [](SWaterSamplerData& s) { AutoFire(s, kSamplerCarousel, 2, {{1, 300}, {2, 100}}, 200); }, IDCANCEL, 0,
       kAutoFireTable,
       {kAuto + "All entries in the Pressure column should be greater than 0.0 and less than 200.000000, the number "
                "entered in \"Fire bottles on upcast when pressure (db) is less than\". " +
        kAnyway}},
      {"an upcast limit of 12000 warns and OK keeps it",
       [](SWaterSamplerData& s) {
         // Both entries, 300 and 100, lie below 12000, so the only thing left to warn about is the
         // limit itself, which is above 10500.
         AutoFire(s, kSamplerCarousel, 2, {{1, 300}, {2, 100}}, 12000);
         // With pressure switched off the box quotes the depth wording in meters. The rows above
         // that leave this flag alone get the pressure wording in db.
         s.m_autoFire.m_bUsePressure = 0;
       },
       IDOK, 1, kSamplerValid,
       {"Data for automatic firing of bottles may not be valid.\n\nThe entry for \"Fire bottles on upcast when depth "
        "(meters) is less than\" is greater than 10500 meters. " +
        kAnyway}},
      {"remote firing skips the checks",
       [](SWaterSamplerData& s) {
         s.m_nType = kSamplerCarousel;
         s.m_nNumberOfBottles = 3;
         s.m_nFiringSequence = kFireTableDriven;
         s.m_positions = {1, 1, 1};
         // Positions 1 1 1 would fail as duplicates under table-driven firing. The flag alone
         // makes the row pass, without a box.
         s.m_bEnableRemoteFiring = 1;
       },
       IDOK, 1, kSamplerValid, {}},
      {"a fire-next sampler with table-driven firing stored",
       [](SWaterSamplerData& s) {
         s.m_nType = kSamplerIOW;
         s.m_nFiringSequence = kFireTableDriven;
       },
       IDOK, 0, kSequenceNotOffered, {}},
  };
  for (const Case& c : cases) {
    // A driver and a setup for each row keep boxes, prepared answers and settings from leaking
    // into the next one.
    TestDriver caseDriver;
    caseDriver.onUnexpected = [&c](const std::string& what) { ADD_FAILURE() << c.name << ": " << what; };
    CProgramSetupData caseSetup;
    c.settings(caseSetup.m_waterSampler);
    // The answers have to be ready before SaveAndValidate, because the boxes come up inside that
    // call.
    for (const std::string& text : c.boxes) caseDriver.AnswerBox("", text, c.answer);
    CBuildDlg builder;
    BuildWaterSamplerTabTemplate(builder);
    CConfigureInputsTabWaterSampler tab(builder, caseSetup, holder);  // never shown: the stored settings count
    EXPECT_EQ(tab.SaveAndValidate(), c.result) << c.name;
    EXPECT_EQ(tab.GetFailure(), c.failure) << c.name;
    std::vector<std::string> shown;
    for (const auto& box : caseDriver.Boxes()) shown.push_back(box.text);
    // Comparing the whole list catches a missing box, an extra one and a wrong order alike.
    EXPECT_EQ(shown, c.boxes) << c.name;
  }
  // An instrument that cannot sample passes whatever the settings hold.
  holder.SetCTD(CreateCTDObject(CTD_66));
  // A Sipper takes at most 6 bottles, so 99 would fail if it were looked at. The result of 1 shows
  // that the instrument is asked before the bottle count.
  setup.m_waterSampler.m_nType = kSamplerSipper;
  setup.m_waterSampler.m_nNumberOfBottles = 99;
  CBuildDlg builder;
  BuildWaterSamplerTabTemplate(builder);
  CConfigureInputsTabWaterSampler tab(builder, setup, holder);
  EXPECT_EQ(tab.SaveAndValidate(), 1);
}

TEST_F(WaterSampler, TheDowncastChecksItsOwnLimitAndWords) {
  SetAutoFireOnDowncast(true);
  SAutoFireData data;
  data.m_dMinPressureDepth = 100;
  // 50 is not greater than the downcast limit of 100, so the entry draws the warning. On the
  // downcast the limit is a lower bound and 10500 the upper one, the reverse of the upcast, where
  // entries lie between 0 and the limit.
  data.m_table[0].m_dFireAt = 50;
  driver.AnswerBox("",
                   kAuto + "All entries in the Pressure column should be less than 10500 and greater than 100.000000, "
                           "the number entered in \"Fire bottles on downcast when pressure (db) is greater than\". " +
                       kAnyway,
                   IDOK);
  EXPECT_EQ(ValidateAutoFireData(nullptr, 0, 1, data, 36), 1) << "OK keeps the table";
}

// The check before a start takes the settings and the instrument type directly, without a tab. The
// same settings object is changed step by step, so each call depends on what the steps above it
// left behind.
TEST_F(WaterSampler, BeforeAStartTheStoredModesTableIsChecked) {
  SWaterSamplerData sampler;
  sampler.m_nType = kSamplerCarousel;
  sampler.m_nNumberOfBottles = 2;
  sampler.m_nFiringSequence = kFireTableDriven;
  sampler.m_positions = {4, 4};
  EXPECT_EQ(ValidateWaterSamplerForStart(nullptr, sampler, CTD_66), 1) << "an instrument that cannot sample";
  // This answer is prepared only after the CTD_66 call, which must pass the same doubled position
  // without asking anything.
  driver.AnswerBox("", kTable + "Bottle position 4 is used more than once.", IDOK);
  EXPECT_EQ(ValidateWaterSamplerForStart(nullptr, sampler, CTD_69PLUS), 0);
  sampler.m_bEnableRemoteFiring = 1;
  EXPECT_EQ(ValidateWaterSamplerForStart(nullptr, sampler, CTD_69PLUS), 1) << "remote firing uses no table";
  // Remote firing has to be off again, or the next call would skip the auto-fire table and return
  // 1.
  sampler.m_bEnableRemoteFiring = 0;
  // The positions 4 4 are still stored, but the mode is now automatic firing. The box that follows
  // is about the limit of 0, so the table of a mode not in use is left unread.
  AutoFire(sampler, kSamplerGO1015, 1, {{1, 100}}, 0);
  driver.AnswerBox("", kAuto + "Pressure entered in \"Fire bottles on upcast when pressure (db) is less than\" must be > 0.0.",
                   IDOK);
  EXPECT_EQ(ValidateWaterSamplerForStart(nullptr, sampler, CTD_264PLUS), 0);
  // Four calls and two boxes: the instrument that cannot sample and remote firing both passed
  // silently.
  EXPECT_EQ(driver.Boxes().size(), 2u);
}

TEST_F(WaterSampler, ThePositionsCheckTakesTheRemoteProgramsCaption) {
  const int positions[] = {1, 1};
  // Here the caption is part of the match, so the box must carry the text handed in as the last
  // argument.
  driver.AnswerBox("Castview Remote", kTable + "Bottle position 1 is used more than once.", IDOK);
  EXPECT_EQ(ValidateTableDrivenPositions(nullptr, 2, positions, 36, "Castview Remote"), 0);
  EXPECT_EQ(driver.Boxes().size(), 1u);
}

TEST_F(WaterSampler, TheTabEnablesBySamplerAndAChangeOfTypeResetsTheSequence) {
  setup.m_waterSampler.m_nType = kSamplerCarousel;
  // Table-driven firing is valid for a Carousel but missing from the GO 1015 list, so the later
  // change of sampler has to replace it.
  setup.m_waterSampler.m_nFiringSequence = kFireTableDriven;
  CBuildDlg builder;
  BuildWaterSamplerTabTemplate(builder);
  CConfigureInputsTabWaterSampler tab(builder, setup, holder);
  CPropertySheet sheet("Sampler");
  sheet.AddPage(&tab);
  // DoModal returns only when the dialog has closed, so the checks run in this handler, on live
  // controls, and it must be registered first.
  driver.OnDialog("Sampler", [&](HWND d) {
    EXPECT_FALSE(TestDriver::IsVisible(d, IDC_SAMPLER_NOTICE));
    EXPECT_EQ(TestDriver::Items(d, IDC_SAMPLER_TYPE),
              (std::vector<std::string>{"None", "TWL Carousel", "GO 1015", "GO 1016", "Hydro-Bios", "IOW", "TWL Sipper"}));
    EXPECT_EQ(TestDriver::Items(d, IDC_FIRING_SEQUENCE).size(), 4u);
    // The two table buttons follow the sequence: table-driven firing enables the positions and
    // leaves the auto-fire setup grey.
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_TABLE_POSITIONS));
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_AUTO_FIRE_SETUP));
    EXPECT_FALSE(TestDriver::IsVisible(d, IDC_ARM_OFFSET));
    EXPECT_TRUE(driver.SelectCombo(d, IDC_SAMPLER_TYPE, "GO 1015"));
    EXPECT_EQ(TestDriver::Items(d, IDC_FIRING_SEQUENCE), (std::vector<std::string>{"Sequential", "Auto Fire"}));
    // The reset reaches the setup as soon as the type changes, with no OK needed.
    EXPECT_EQ(setup.m_waterSampler.m_nFiringSequence, kFireSequential);
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_TABLE_POSITIONS));
    EXPECT_TRUE(driver.SelectCombo(d, IDC_SAMPLER_TYPE, "GO 1016"));
    EXPECT_TRUE(TestDriver::IsVisible(d, IDC_ARM_OFFSET));
    EXPECT_TRUE(driver.Check(d, IDC_ENABLE_REMOTE_FIRING));
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_FIRING_SEQUENCE));
    EXPECT_TRUE(TestDriver::IsVisible(d, IDC_REMOTE_FIRING_HINT));
    // The handler has to close the sheet itself, or DoModal would not return.
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  sheet.DoModal();

  // An instrument that cannot sample greys the tab and says so.
  holder.SetCTD(CreateCTDObject(CTD_66));
  CConfigureInputsTabWaterSampler other(builder, setup, holder);
  CPropertySheet second("Sampler");
  second.AddPage(&other);
  driver.OnDialog("Sampler", [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, IDC_SAMPLER_NOTICE),
              std::string("The ") + GetInstrumentName(CTD_66) + " does not support water sampling.");
    for (int id : {IDC_SAMPLER_TYPE, IDC_FIRING_SEQUENCE, IDC_BOTTLES, IDC_TEST_TONE, IDC_ENABLE_REMOTE_FIRING})
      EXPECT_FALSE(TestDriver::IsEnabled(d, id)) << id;
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  second.DoModal();
}

TEST_F(WaterSampler, TheTableDialogsWorkOnCopies) {
  SWaterSamplerData settings;
  settings.m_nType = kSamplerCarousel;
  // Thirteen bottles need a second pair of columns but no third. Control ids count up from a base,
  // so offset 12 is the thirteenth row and offset 13 must not exist.
  settings.m_nNumberOfBottles = 13;
  for (int i = 0; i < 13; ++i) settings.m_positions[static_cast<std::size_t>(i)] = i + 1;
  const SWaterSamplerData before = settings;
  driver.OnDialog("Bottle Positions for Table Driven", [&](HWND d) {
    EXPECT_NE(TestDriver::Control(d, IDC_TABLE_POSITION_HEADING + 1), nullptr) << "two column pairs";
    EXPECT_EQ(TestDriver::Control(d, IDC_TABLE_POSITION_HEADING + 2), nullptr);
    EXPECT_NE(TestDriver::Control(d, IDC_TABLE_POSITION + 12), nullptr);
    EXPECT_EQ(TestDriver::Control(d, IDC_TABLE_POSITION + 13), nullptr);
    EXPECT_EQ(TestDriver::Text(d, IDC_TABLE_VALUE + 12), "13");
    EXPECT_TRUE(driver.SetText(d, IDC_TABLE_POSITION, "7"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(RunTableDrivenPositionsDialog(settings), IDCANCEL);
  EXPECT_EQ(settings, before);
  driver.OnDialog("Bottle Positions for Table Driven", [&](HWND d) {
    // Bottle 2 already has position 2, so changing bottle 1 from 1 to 2 makes a duplicate. The
    // refused OK leaves the dialog open, and the steps below go on in the same window.
    EXPECT_TRUE(driver.SetText(d, IDC_TABLE_POSITION, "2"));
    driver.AnswerBox("", kTable + "Bottle position 2 is used more than once.", IDOK);
    EXPECT_TRUE(driver.Click(d, IDOK));
    // Position 14 is allowed with 13 bottles because the limit is 36. Bottle 2 then takes the
    // freed 1, and once the third field is back at 3 the positions 14, 1, 3 to 13 are unique.
    EXPECT_TRUE(driver.SetText(d, IDC_TABLE_POSITION, "14"));
    EXPECT_TRUE(driver.SetText(d, IDC_TABLE_POSITION + 1, "1"));
    driver.AnswerBox("", kTable + "Use only bottle positions 1 through 36.", IDOK);
    EXPECT_TRUE(driver.SetText(d, IDC_TABLE_POSITION + 2, "0"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(driver.SetText(d, IDC_TABLE_POSITION + 2, "3"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(RunTableDrivenPositionsDialog(settings), IDOK);
  EXPECT_EQ(settings.m_positions[0], 14);
  EXPECT_EQ(settings.m_positions[1], 1);

  // A fire-next sampler shows 1 to N in firing order, read-only.
  settings.m_nType = kSamplerGO1015;
  settings.m_nNumberOfBottles = 3;
  // Bottle 9 three times is no fault for a sampler that just fires the next one; the dialog shows
  // 1, 2, 3 in its place. The values 100, 300, 200 appear as 300, 200, 100, all below the limit of
  // 400.
  AutoFire(settings, kSamplerGO1015, 3, {{9, 100}, {9, 300}, {9, 200}}, 400);
  const SWaterSamplerData autoBefore = settings;
  driver.OnDialog("Auto-Fire Table Entry", [&](HWND d) {
    EXPECT_EQ(::GetWindowLong(TestDriver::Control(d, IDC_TABLE_POSITION), GWL_STYLE) & ES_READONLY,
              static_cast<LONG>(ES_READONLY));
    EXPECT_EQ(TestDriver::Text(d, IDC_TABLE_POSITION + 2), "3");
    EXPECT_EQ(TestDriver::Text(d, IDC_TABLE_VALUE), "300.000000") << "deepest first on the upcast";
    EXPECT_EQ(TestDriver::Text(d, IDC_TABLE_VALUE_HEADING), "Pressure");
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_AUTOFIRE_DEPTH_TYPE));
    EXPECT_TRUE(driver.Click(d, IDC_AUTOFIRE_USE_DEPTH));
    EXPECT_EQ(TestDriver::Text(d, IDC_TABLE_VALUE_HEADING), "Depth");
    EXPECT_EQ(TestDriver::Text(d, IDC_AUTOFIRE_LIMIT_LABEL), "Fire bottles on upcast when depth (meters) is less than ");
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_AUTOFIRE_DEPTH_TYPE));
    // Three things must be undone by Cancel: this number, the choice of depth and the sorted
    // order. The comparison with autoBefore covers them together.
    EXPECT_TRUE(driver.SetText(d, IDC_TABLE_VALUE, "350"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(RunAutoFireTableDialog(settings), IDCANCEL);
  EXPECT_EQ(settings, autoBefore) << "Cancel leaves the settings as they were";
  driver.OnDialog("Auto-Fire Table Entry", [&](HWND d) {
    // A number followed by a letter is refused as a whole and not read as 4. The dialog stays open
    // for the next try.
    EXPECT_TRUE(driver.SetText(d, IDC_AUTOFIRE_LIMIT, "4a"));
    driver.AnswerBox("", "Please enter a number.", IDOK);
    EXPECT_TRUE(driver.Click(d, IDOK));
    // 350.5 is above the deepest entry, 300, so no warning follows. It also has an exact binary
    // form, which lets the test compare doubles for equality.
    EXPECT_TRUE(driver.SetText(d, IDC_AUTOFIRE_LIMIT, "350.5"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(RunAutoFireTableDialog(settings), IDOK);
  EXPECT_EQ(settings.m_autoFire.m_dMaxPressureOrDepth, 350.5);
}

TEST_F(WaterSampler, ConfigureInputsStopsOnTheSamplerTabAndOpensWhatFailed) {
  setup.m_waterSampler.m_nType = kSamplerSipper;
  setup.m_waterSampler.m_nNumberOfBottles = 7;
  SSerialPortConfig serialOutput;
  int remoteDisplayPort = 0;
  driver.OnDialog(
      "Configure Inputs*",
      [&](HWND d) {
        const std::vector<std::string> tabs = TestDriver::Items(d, AFX_IDC_TAB_CONTROL);
        EXPECT_EQ(tabs, (std::vector<std::string>{"Instrument Configuration", "Serial Ports", "Water Sampler",
                                                  "TCP/IP Ports", "Miscellaneous", "Pump Control"}));
        // Tab 3, counted from 0, is "TCP/IP Ports". The port typed there is a valid change on
        // another tab, put in to show that a failure on the sampler tab keeps it from being
        // stored.
        EXPECT_TRUE(driver.SelectTab(d, 3));
        EXPECT_TRUE(driver.SetText(d, IDC_RAW_PORT, "50000"));
        driver.AnswerBox("", "Number of Bottles must be between 1 and 6.", IDOK);
        EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_OK));
        // Messages still waiting are handled first, so a change of tab or focus that was posted
        // has taken effect before it is read.
        TestDriver::PumpPending();
        EXPECT_EQ(tabs[static_cast<std::size_t>(TestDriver::Selection(d, AFX_IDC_TAB_CONTROL))], "Water Sampler");
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), static_cast<int>(IDC_BOTTLES));
        // A table that fails opens its dialog.
        EXPECT_TRUE(driver.SetText(d, IDC_BOTTLES, "2"));
        EXPECT_TRUE(driver.SelectCombo(d, IDC_FIRING_SEQUENCE, "Table Driven"));
        // The positions go straight into the setup the tab works on, while the dialog is open.
        // With 2 bottles both would sit in position 2.
        setup.m_waterSampler.m_positions = {2, 2};
        // The box and then the table dialog come up inside the click on OK below, so both must be
        // prepared before it.
        driver.AnswerBox("", kTable + "Bottle position 2 is used more than once.", IDOK);
        driver.OnDialog("Bottle Positions for Table Driven", [&](HWND table) {
          EXPECT_TRUE(driver.Click(table, IDCANCEL));
        });
        EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_OK));
        TestDriver::PumpPending();
        EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
      },
      false);
  EXPECT_EQ(RunConfigureInputsDialog(nullptr, setup, serialOutput, remoteDisplayPort, holder, 0),
            kConfigureInputsCancelled);
  EXPECT_EQ(setup.m_nRemoteRawDataPort, 49160) << "the other tabs stay unstored";
  // The positions dialog was the last one opened, which shows that the failed table brought it up.
  EXPECT_EQ(driver.Dialogs().back(), "Bottle Positions for Table Driven");
}

TEST_F(WaterSampler, ItOpensOnTheSamplerTabWhenAsked) {
  SSerialPortConfig serialOutput;
  int remoteDisplayPort = 0;
  driver.OnDialog(
      "Configure Inputs*",
      [&](HWND d) {
        const std::vector<std::string> tabs = TestDriver::Items(d, AFX_IDC_TAB_CONTROL);
        EXPECT_EQ(tabs[static_cast<std::size_t>(TestDriver::Selection(d, AFX_IDC_TAB_CONTROL))], "Water Sampler");
        EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
      },
      false);
  // The final argument picks the first tab shown, counted from 0: 2 is "Water Sampler" in the tab
  // list of the test above.
  RunConfigureInputsDialog(nullptr, setup, serialOutput, remoteDisplayPort, holder, 2);
}

}  // namespace
}  // namespace CV2004
