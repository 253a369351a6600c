// The data conversion dialogs driven as a user drives them: the output
// variables offered for a configuration and what picking them gives, the
// check of a variable list against a new configuration, and the start-time
// dialog with its refusals and its note file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/builddlg/BuildDlg.h"
#include "platform/calc/Calc.h"
#include "platform/calc/CalcDlg.h"
#include "platform/calc/StaticData.h"
#include "platform/calc/StaticDataPage.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/calc/tests/CalcTreeHelpers.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/modules/unitize/ConvertCalcDlg.h"
#include "processing/modules/unitize/PromptForStartTimeDlg.h"
#include "processing/modules/unitize/VariablesSupported.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace CalcCTD;
using D = tw::mfc::TestDriver;

using calctest::Children;
using calctest::Find;
using calctest::TreeOf;

// The slot of the configuration's first added voltage.
int FirstVoltageChannel(const CCTD& cfg) {
  const std::vector<SChannel> channels = cfg.GetChannels();
  // The index in this list is also the slot number that ReplaceSensor and GetSensor take in the
  // tests.
  for (std::size_t c = 0; c < channels.size(); ++c)
    if (channels[c].addedVoltage) return static_cast<int>(c);
  // The callers use the result without testing for -1, so they must pass a configuration that has
  // an added voltage.
  return -1;
}

// A TWL 69plus with a named user polynomial and a fluorometer in chlorophyll units.
std::unique_ptr<CCTD> PolynomialAndFluorometer() {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  // Two added voltages are needed: the polynomial goes into the first slot and the fluorometer
  // into the one after it.
  EXPECT_TRUE(cfg->SetNumVoltAdd(2));
  const int v0 = FirstVoltageChannel(*cfg);
  auto* polynomial = static_cast<CUserPolynomialSensor*>(CreateSensorObject(SENSOR_USER_POLYNOMIAL));
  // This name, not the general one in the tree, is what the picked variable is expected to show.
  polynomial->SetActualName("Nitrate");
  EXPECT_TRUE(cfg->ReplaceSensor(v0, polynomial));
  auto* fluorometer = static_cast<CFluorometerSensor*>(CreateSensorObject(SENSOR_FLUOROMETER));
  // With 1 here the tests expect ug/l from the fluorometer, and with 0 they expect RFU.
  fluorometer->m_nUnits = 1;
  EXPECT_TRUE(cfg->ReplaceSensor(v0 + 1, fluorometer));
  return cfg;
}

// The common ground of the dialog tests. A test registers a script for a dialog title on the
// driver, then makes the call that opens the dialog; the script acts as the user and must end by
// closing it. The calculation library's settings outlive a test, so they are reset on both sides
// of it.
class UnitizeDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dialog or box that no script foresaw becomes a test failure with its description.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // A default-constructed settings object overwrites whatever the library held, so each test
    // starts from the defaults.
    SCalcStaticData().SetCalcLibraryStaticData();
  }
  void TearDown() override {
    // Undoes edits such as the latitude of 61.5 that one test leaves in the library, for tests
    // outside this fixture as well.
    SCalcStaticData().SetCalcLibraryStaticData();
    tw::mfc::DestroyThreadWindows();
  }
  bool Pick(HWND dialog, std::initializer_list<const char*> path) { return calctest::Pick(driver, dialog, path); }
  tw::mfc::TestDriver driver;
};

// Compares three configurations by the variables they bring: each serial channel set to 10 adds
// three WET Labs entries, so two channels give 6, one gives 3 and the TWL 69plus gives 0.
TEST_F(UnitizeDialogs, TreeOffersWhatTheConfigurationGives) {
  std::unique_ptr<CCTD> both(CreateCTDObject(CTD_72PLUS));
  auto* plus = static_cast<C72PlusCTD*>(both.get());
  ASSERT_TRUE(plus->SetSerialSensorSetting(0, 10));
  ASSERT_TRUE(plus->SetSerialSensorSetting(1, 10));
  std::unique_ptr<CCTD> one(CreateCTDObject(CTD_72PLUS));
  // Only the second channel is set here, so the entries must not depend on the first being in use.
  ASSERT_TRUE(static_cast<C72PlusCTD*>(one.get())->SetSerialSensorSetting(1, 10));
  std::unique_ptr<CCTD> none(CreateCTDObject(CTD_69PLUS));
  struct {
    CCTD* cfg;
    std::size_t wetLabs;
  } const cases[] = {{both.get(), 6}, {one.get(), 3}, {none.get(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wetLabs);
    CCalcArray list;
    int position = 0;
    driver.OnDialog("Select Output Variables", [&](HWND dlg) {
      CTreeCtrl* tree = TreeOf(dlg);
      EXPECT_EQ(Children(tree, Find(tree, {"RS-232 WET Labs Channel"})).size(), c.wetLabs);
      // A count of 0 could also come from an empty branch; this checks that the branch itself is
      // absent when there is nothing to put in it.
      EXPECT_EQ(Find(tree, {"RS-232 WET Labs Channel"}) != nullptr, c.wetLabs > 0);
      EXPECT_NE(Find(tree, {"Temperature", "ITS-90", "deg C"}), nullptr);
      EXPECT_EQ(Find(tree, {"Oxygen Current [uA]"}), nullptr) << "no oxygen sensor";
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    EXPECT_EQ(CConvertCalcDlg::SelectOutputVariables(&list, &position, c.cfg, 1, nullptr, nullptr), IDCANCEL);
  }

  // Without a configuration nothing can be converted, so nothing is offered.
  CCalcArray list;
  // The position pointer is null as well in this call, so the dialog must also cope without a
  // place to report it.
  driver.OnDialog("Select Output Variables", [&](HWND dlg) {
    EXPECT_EQ(TreeOf(dlg)->GetRootItem(), nullptr);
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_EQ(CConvertCalcDlg::SelectOutputVariables(&list, nullptr, nullptr, 1, nullptr, nullptr), IDCANCEL);
}

// What the user picks is only a request: the sensor decides the name and the unit. The first half
// has the fluorometer in chlorophyll units and the second in raw units, and each time the script
// asks for the other one.
TEST_F(UnitizeDialogs, PickedVariablesTakeTheirSensorsNamesAndUnits) {
  std::unique_ptr<CCTD> cfg = PolynomialAndFluorometer();
  CCalcArray list;
  int position = 0;
  driver.OnDialog("Select Output Variables", [&](HWND dlg) {
    EXPECT_TRUE(Pick(dlg, {"User Polynomial"}));
    // The user asks for raw units; the sensor gives chlorophyll.
    EXPECT_TRUE(Pick(dlg, {"Fluorescence, Field Fluorometer", "RFU"}));
    EXPECT_TRUE(Pick(dlg, {"Fluorescence, Field Fluorometer, Corrected Chlorophyll [ug/l]"}));
    // The dialog's own list must already show the sensor's name and unit, before OK hands the
    // variables over.
    EXPECT_EQ(D::Items(dlg, IDC_CALC_LIST),
              (std::vector<std::string>{"Nitrate", "Fluorescence, Field Fluorometer [ug/l]",
                                        "Fluorescence, Field Fluorometer, Corrected Chlorophyll [ug/l]"}));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  ASSERT_EQ(CConvertCalcDlg::SelectOutputVariables(&list, &position, cfg.get(), 1, nullptr, nullptr), IDOK);
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0]->FullName(), "Nitrate");
  EXPECT_EQ(list[1]->GetCalcID(), 91);
  // Unit 45 is the ug/l shown in the list above, although RFU was picked.
  EXPECT_EQ(list[1]->GetUnitID(), 45);
  EXPECT_EQ(list[2]->GetUnitID(), 45);
  // Three variables were added, so 2 is the zero-based index of the last.
  EXPECT_EQ(position, 2);

  // A fluorometer in raw units gives RFU whatever the user picked.
  auto* fluorometer = static_cast<CFluorometerSensor*>(cfg->GetSensor(FirstVoltageChannel(*cfg) + 1));
  // Changes the sensor inside the same configuration, so the next dialog sees raw units without a
  // new configuration being built.
  fluorometer->m_nUnits = 0;
  driver.OnDialog("Select Output Variables", [&](HWND dlg) {
    // The list still holds the three variables from the first dialog; without this the size would
    // not come down to 1.
    EXPECT_TRUE(driver.Click(dlg, IDC_CALC_DELETE_ALL));
    EXPECT_TRUE(Pick(dlg, {"Fluorescence, Field Fluorometer", "ug/l"}));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  ASSERT_EQ(CConvertCalcDlg::SelectOutputVariables(&list, &position, cfg.get(), 1, nullptr, nullptr), IDOK);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0]->GetUnitID(), 87);
}

// Whether the Parameters button is enabled depends on the variable and sometimes on its unit: 17
// has settings in unit 31 but none in unit 30.
TEST_F(UnitizeDialogs, ParametersButtonServesTheVariablesWithSettings) {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  struct {
    int calcID, unitID;
    bool parameters;
  } const cases[] = {{0, 16, true},  {2, 33, true},  {17, 31, true},  {17, 30, false}, {18, 21, true},
                     {51, -1, true}, {55, -1, true}, {57, 63, true},  {61, -1, true},  {63, 6, true},
                     {72, -1, false}, {70, -1, false}};
  CCalcArray list;
  for (const auto& c : cases) {
    CCalc* calc = CreateCalcObject(c.calcID);
    ASSERT_NE(calc, nullptr) << c.calcID;
    // A unit of -1 in the table means the variable keeps the unit it was created with.
    if (c.unitID >= 0) calc->SetUnitID(c.unitID);
    list.Add(calc);
  }
  driver.OnDialog("Select Output Variables", [&](HWND dlg) {
    for (int row = 0; row < list.GetSize(); ++row) {
      SCOPED_TRACE(row);
      // The variables were added in table order, so the row number also finds the expected state
      // in cases.
      EXPECT_TRUE(driver.SelectList(dlg, IDC_CALC_LIST, {row}));
      EXPECT_EQ(D::IsEnabled(dlg, IDC_CALC_PARAMETERS), cases[row].parameters);
    }
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_EQ(CConvertCalcDlg::SelectOutputVariables(&list, nullptr, cfg.get(), 1, nullptr, nullptr), IDCANCEL);
}

// The dialog works on a copy of the calculation settings. OK passes the copy to the library, and
// from there to the Miscellaneous page given to the call; Cancel drops it. The variable list
// follows the same rule.
TEST_F(UnitizeDialogs, OkGivesTheEditedSettingsToTheLibraryAndCancelDoesNot) {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  CBuildDlg builder;
  ASSERT_TRUE(BuildMiscellaneousTabTemplate(&builder, 1));
  CCalcStaticDataPropertyPage miscPage(builder);
  // The default latitude, which SetUp also put into the library, serves as the value expected when
  // nothing was taken over.
  const double latitude = SCalcStaticData().m_dLatitude;
  // Cancel has to come first: OK leaves 61.5 in the library, and a Cancel pass after it would no
  // longer find the default.
  for (int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    CCalcArray list;
    driver.OnDialog("Select Output Variables", [&](HWND dlg) {
      EXPECT_TRUE(Pick(dlg, {"Depth", "salt water", "m"}));
      // Registered before the click on Parameters, because that click opens the Depth dialog and
      // returns only after it has closed.
      driver.OnDialog("Depth", [&](HWND depth) {
        EXPECT_TRUE(driver.SetText(depth, IDC_LATITUDE, "61.5"));
        EXPECT_TRUE(driver.Click(depth, IDOK));
      });
      EXPECT_TRUE(driver.Click(dlg, IDC_CALC_PARAMETERS));
      SCalcStaticData library;
      library.GetCalcLibraryStaticData();
      EXPECT_EQ(library.m_dLatitude, latitude) << "the dialog edits its own copy";
      EXPECT_TRUE(driver.Click(dlg, button));
    });
    EXPECT_EQ(CConvertCalcDlg::SelectOutputVariables(&list, nullptr, cfg.get(), 1, &miscPage, nullptr), button);
    SCalcStaticData library;
    library.GetCalcLibraryStaticData();
    EXPECT_EQ(library.m_dLatitude, button == IDOK ? 61.5 : latitude);
    EXPECT_EQ(miscPage.GetData().m_dLatitude, button == IDOK ? 61.5 : latitude) << "the page shows the library";
    EXPECT_EQ(list.GetSize(), button == IDOK ? 1 : 0);
  }
}

// --- the variables against a configuration ---

// Pressure of a quartz sensor, oxygen current and oxygen sensor
// temperature, and salinity.
void FillForCheck(CCalcArray& list) {
  // The order matters to the test. On a TWL 69plus 65 gets a substitute, 52 and 56 have none and
  // 70 is supported, so the two to be removed stand on either side of one that stays. The list 65,
  // 52, 70, 56 must end as 67, 70.
  for (int id : {65, 52, 70, 56}) list.Add(CreateCalcObject(id));
}

// The part of the message common to all the questions. It has only the file's name though the test
// passes a full path, and the variables are joined by a comma and a line end with nothing after
// the last.
const char* const kMissingText =
    "Instrument configuration file, ship.xmlcon, is missing information needed\nin the following calculations:\n\n"
    "Oxygen Current [uA],\nOxygen Sensor Temperature [deg C]";

TEST_F(UnitizeDialogs, MissingVariablesAreAskedAboutAndRemovedOrKept) {
  // A TWL 69plus has a temperature-compensated strain gauge and no oxygen.
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  // Covers both forms of the question with both answers, and then the silent removal when warn is
  // 0.
  struct {
    int warn;
    bool longQuestion;
    int answer;  // 0: no question
    const char* question;
    bool result;
  } const cases[] = {
      {1, true, IDYES,
       "\n\nPress 'Yes' to remove these variables and retain your configuration selection.\nPress 'No' to keep these "
       "variables and undo your configuration selection",
       true},
      {1, true, IDNO,
       "\n\nPress 'Yes' to remove these variables and retain your configuration selection.\nPress 'No' to keep these "
       "variables and undo your configuration selection",
       false},
      {1, false, IDYES, "\n\nDo you want to remove these variables?", true},
      {1, false, IDNO, "\n\nDo you want to remove these variables?", false},
      {0, true, 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.warn) + " " + std::to_string(c.longQuestion) + " " + std::to_string(c.answer));
    CCalcArray list;
    FillForCheck(list);
    // Comparing the count before and after shows that exactly one question was asked, or none when
    // warn is off.
    const std::size_t boxesBefore = driver.Boxes().size();
    if (c.answer != 0)
      driver.AnswerBox("Output Variables Cannot Be Calculated", std::string(kMissingText) + c.question, c.answer);
    EXPECT_EQ(CheckVariablesSupported(list, cfg.get(), "/cruise/cfg/ship.xmlcon", c.warn, c.longQuestion, nullptr),
              c.result);
    EXPECT_EQ(driver.Boxes().size(), boxesBefore + (c.answer != 0 ? 1 : 0));
    if (c.result) {
      ASSERT_EQ(list.GetSize(), 2);
      EXPECT_EQ(list[0]->GetCalcID(), 67) << "the strain gauge stands in for the pressure";
      EXPECT_EQ(list[1]->GetCalcID(), 70);
    } else {
      ASSERT_EQ(list.GetSize(), 4) << "the list stays as it was";
      // A substitute for 65 was found before the question, but answering No returns before it is
      // put in the list, so the original must still be here.
      EXPECT_EQ(list[0]->GetCalcID(), 65);
      EXPECT_EQ(list[1]->GetCalcID(), 52);
    }
  }
}

// Only variables without a substitute add to the message. Here the text stays empty, so no box
// appears even though warn is 1.
TEST_F(UnitizeDialogs, SubstitutesAloneNeedNoQuestion) {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  CCalcArray list;
  CCalc* pressure = CreateCalcObject(65);
  // A unit chosen by hand, to show that the substitute takes over the original's unit and not its
  // own default.
  pressure->SetUnitID(48);
  list.Add(pressure);
  list.Add(CreateCalcObject(70));
  list.Add(nullptr);  // an entry the setup file could not name stays
  EXPECT_TRUE(CheckVariablesSupported(list, cfg.get(), "C:\\cfg\\ship.con", 1, true, nullptr));
  EXPECT_TRUE(driver.Boxes().empty());
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0]->GetCalcID(), 67);
  EXPECT_EQ(list[0]->GetUnitID(), 48) << "in the unit the user chose";
  EXPECT_EQ(list[1]->GetCalcID(), 70);
  EXPECT_EQ(list[2], nullptr);
}

// Complements the earlier path with slashes by one with backslashes. With a single missing
// variable the message has no comma, and removing the only entry leaves an empty list, which still
// counts as success.
TEST_F(UnitizeDialogs, MissingTextNamesTheFileWithoutItsFolder) {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  CCalcArray list;
  list.Add(CreateCalcObject(52));
  driver.AnswerBox("Output Variables Cannot Be Calculated",
                   "Instrument configuration file, ship.con, is missing information needed\nin the following "
                   "calculations:\n\nOxygen Current [uA]\n\nDo you want to remove these variables?",
                   IDYES);
  EXPECT_TRUE(CheckVariablesSupported(list, cfg.get(), "C:\\cfg\\ship.con", 1, false, nullptr));
  EXPECT_EQ(list.GetSize(), 0);
}

// --- the start-time dialog ---

using Prompt = CPromptForStartTimeDlg;

// Converts ordinary calendar numbers to the offsets struct tm uses: years from 1900 and months
// from 0, so March 2024 is stored as 124 and 2. The remaining fields stay zero.
struct tm Calendar(int year, int month, int day, int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Builds the question as the conversion would put it. The prompt only points to the configuration,
// header, first scan and start time, which are members here, so a test can change them and the
// next dialog sees the new values.
class StartTimeDialog : public UnitizeDialogs {
 protected:
  void SetUp() override {
    // The base's SetUp must run too, since it installs the failure handler and resets the library
    // settings.
    UnitizeDialogs::SetUp();
    configuration.reset(CreateCTDObject(CTD_69PLUS_V2));
    prompt.m_pConfiguration = configuration.get();
    prompt.m_pHeader = &header;
    prompt.m_pFirstScan = &firstScan;
    std::snprintf(prompt.m_szInputPath, sizeof prompt.m_szInputPath, "%s", "/cruise/raw/cast07.hex");
    // Only the name is made up here; the file does not exist until the dialog saves a note, which
    // lets tests check for its absence.
    notePath = (tw::testing::SandboxDir() / "HDR0001.tmp").string();
    std::snprintf(prompt.m_szNotePath, sizeof prompt.m_szNotePath, "%s", notePath.c_str());
    // The day comes first, then month and year: this is 15 April 2024, 10:20:30.
    start = {15, 4, 2024, 10, 20, 30};
    prompt.m_pStartTime = &start;
  }
  // Runs the dialog with `script`; its result.
  int Run(const std::function<void(HWND)>& script) {
    // The script has to be registered before the next line, which does not return until the dialog
    // is closed.
    driver.OnDialog("Modify Start Time and/or Enter a Note", script);
    return PromptForStartTime(prompt, nullptr);
  }
  std::unique_ptr<CCTD> configuration;
  UN2009::SRawHeaderInfo header;
  UN2009::SFirstScanInfo firstScan;
  UN2009::SStartTimePrompt prompt;
  TWUtility::dateTime start;
  std::string notePath;
};

// The first scan holds its times as counts of seconds from an epoch, the header as calendar
// fields. Setting every flag shows both kinds, their order and their wording in one list.
TEST_F(StartTimeDialog, ListsEveryTimeOnOfferAndShowsTheStartTime) {
  firstScan.bInstrumentTime = 1;
  // 31 days after 1 January 2000 is 1 February, and 3661 seconds are one hour, one minute and one
  // second, giving 01:01:01.
  firstScan.instrumentSeconds = 31 * 86400.0 + 3661.0;  // this instrument's clock counts from 2000
  firstScan.bNmeaTime = 1;
  // With both epoch flags set the same 86400 seconds are offered twice, as 2 January 1970 and as 2
  // January 2000.
  firstScan.bNmeaEpoch1970 = 1;
  firstScan.bNmeaEpoch2000 = 1;
  firstScan.nmeaSeconds = 86400.0;
  firstScan.bSystemTime = 1;
  // A count from 1970, which comes out as 14 November 2023, 22:13:20.
  firstScan.systemSeconds = 1700000000.0;
  header.bInstrumentTime = 1;
  header.instrumentTime = Calendar(2024, 3, 5, 14, 7, 9);
  header.bNmeaTime = 1;
  header.nmeaTime = Calendar(2024, 3, 5, 14, 7, 10);
  header.bSystemUTC = 1;
  header.systemUTC = Calendar(2024, 3, 5, 14, 7, 11);
  header.bUploadTime = 1;
  header.uploadTime = Calendar(2024, 12, 31, 23, 59, 59);
  const std::string expected =
      "/cruise/raw/cast07.hex\r\n"
      "Instrument time from first scan\t =\tFeb 01 2000 01:01:01\r\n"
      "Instrument time from header\t =\tMar 05 2024 14:07:09\r\n"
      "NMEA time from first scan\t =\tJan 02 1970 00:00:00\r\n"
      "NMEA time from first scan\t =\tJan 02 2000 00:00:00\r\n"
      "System time from first scan\t =\tNov 14 2023 22:13:20\r\n"
      "NMEA UTC Time from header\t =\tMar 05 2024 14:07:10\r\n"
      "System UTC from header\t =\tMar 05 2024 14:07:11\r\n"
      "System UpLoad time\t =\tDec 31 2024 23:59:59\r\n";
  EXPECT_EQ(Run([&](HWND dlg) {
              EXPECT_EQ(D::Text(dlg, Prompt::IDC_TIMES), expected);
              const std::pair<int, const char*> fields[] = {{Prompt::IDC_YEAR, "2024"}, {Prompt::IDC_MONTH, "4"},
                                                            {Prompt::IDC_DAY, "15"},    {Prompt::IDC_HOUR, "10"},
                                                            {Prompt::IDC_MINUTE, "20"}, {Prompt::IDC_SECOND, "30"}};
              for (auto [id, text] : fields) EXPECT_EQ(D::Text(dlg, id), text) << id;
              EXPECT_EQ(GetFocus(), D::Control(dlg, Prompt::IDC_NOTE)) << "the note is typed first";
              EXPECT_TRUE(driver.Click(dlg, IDOK));
            }),
            1);

  // An older instrument's clock counts from 1980; a file with no times lists only its path.
  configuration.reset(CreateCTDObject(CTD_69PLUS));
  prompt.m_pConfiguration = configuration.get();
  // Zero seconds make the line show the epoch itself.
  firstScan.instrumentSeconds = 0.0;
  const std::string older = Prompt::TimesOnOffer(prompt);
  // Only the beginning is compared, because the other times set above are still in the prompt and
  // follow this line.
  EXPECT_TRUE(older.starts_with("/cruise/raw/cast07.hex\r\nInstrument time from first scan\t =\tJan 01 1980 00:00:00\r\n"))
      << older;
  // Fresh objects have no time flags set, which leaves the path line alone.
  header = UN2009::SRawHeaderInfo();
  firstScan = UN2009::SFirstScanInfo();
  EXPECT_EQ(Prompt::TimesOnOffer(prompt), "/cruise/raw/cast07.hex\r\n");
}

// All the wrong entries are tried in one dialog, which must survive each refusal. Besides values
// just outside each range, a text that is no number gets the field's range message. The day's
// limit follows the year and month on show: 30 for April 2024.
TEST_F(StartTimeDialog, RefusesEachWrongFieldAndKeepsTheUserThere) {
  struct {
    int id;
    const char* text;
    const char* message;
    const char* valid;
  } const cases[] = {
      {Prompt::IDC_YEAR, "1979", "Year must be >= 1980", "2024"},
      {Prompt::IDC_MONTH, "13", "Month must be in the range 1 to 12.", "4"},
      {Prompt::IDC_MONTH, "0", "Month must be in the range 1 to 12.", "4"},
      {Prompt::IDC_DAY, "31", "Day must be in the range 1 to 30 for year 2024, month 4", "15"},
      {Prompt::IDC_DAY, "0", "Day must be in the range 1 to 30 for year 2024, month 4", "15"},
      {Prompt::IDC_HOUR, "24", "Hour must be in the range 0 .. 23.", "10"},
      {Prompt::IDC_HOUR, "-1", "Hour must be in the range 0 .. 23.", "10"},
      {Prompt::IDC_HOUR, "noon", "Hour must be in the range 0 .. 23.", "10"},
      {Prompt::IDC_MINUTE, "60", "Minute must be in the range 0 .. 59.", "20"},
      {Prompt::IDC_SECOND, "60", "Second must be in the range 0 .. 59.", "30"},
  };
  const int result = Run([&](HWND dlg) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.message) + " for " + c.text);
      EXPECT_TRUE(driver.SetText(dlg, c.id, c.text));
      driver.AnswerBox("", c.message, IDOK);
      const std::size_t boxes = driver.Boxes().size();
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      // One more box than before proves that this click was refused, and refused only once.
      EXPECT_EQ(driver.Boxes().size(), boxes + 1);
      EXPECT_TRUE(IsWindowVisible(dlg)) << "the dialog stays";
      EXPECT_EQ(GetFocus(), D::Control(dlg, c.id));
      // Puts a valid value back, so that the next case is refused for its own field and not for
      // this one.
      EXPECT_TRUE(driver.SetText(dlg, c.id, c.valid));
    }
    // February of a leap year, at the last second of its last day.
    EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_MONTH, "2"));
    // The 29th is accepted only because 2024 is a leap year; the run further down shows the same
    // day refused for 2023.
    EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_DAY, "29"));
    EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_HOUR, "23"));
    EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_MINUTE, "59"));
    EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_SECOND, "59"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(result, 1);
  // The prompt points to this object, so an accepted start time shows up here directly.
  EXPECT_EQ(start.year, 2024);
  EXPECT_EQ(start.month, 2);
  EXPECT_EQ(start.day, 29);
  EXPECT_EQ(start.hour, 23);
  EXPECT_EQ(start.minute, 59);
  EXPECT_EQ(start.second, 59);
  EXPECT_FALSE(std::filesystem::exists(notePath)) << "no note typed";
  EXPECT_EQ(prompt.m_bNoteSaved, 0);

  // The start time is still 29 February 2024 from the run above. Changing only the year to 2023
  // therefore makes the day wrong, with 28 as the limit.
  driver.AnswerBox("", "Day must be in the range 1 to 28 for year 2023, month 2", IDOK);
  EXPECT_EQ(Run([&](HWND dlg) {
              EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_YEAR, "2023"));
              EXPECT_TRUE(driver.Click(dlg, IDOK));
              EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
            }),
            0);
}

// A note of nothing but spaces, tabs and line ends counts as none. Otherwise the text is written
// as typed, with a line end added only if it lacks one: the second case gains one and the third
// does not get another.
TEST_F(StartTimeDialog, NoteIsWrittenWithItsLineEndOnlyWhenThereIsOne) {
  struct {
    const char* typed;
    const char* written;  // null: no file
  } const cases[] = {
      {"  \t \r\n ", nullptr},
      {"Station 12, after the winch stopped", "Station 12, after the winch stopped\n"},
      {"Two lines\r\nof note\n", "Two lines\r\nof note\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Removes the file of the previous case, so that its presence or absence reflects this case
    // alone.
    std::filesystem::remove(notePath);
    // Likewise reset, so a 1 left by an earlier case cannot pass for this one.
    prompt.m_bNoteSaved = 0;
    EXPECT_EQ(Run([&](HWND dlg) {
                EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_NOTE, c.typed));
                EXPECT_TRUE(driver.Click(dlg, IDOK));
              }),
              1);
    EXPECT_EQ(prompt.m_bNoteSaved, c.written != nullptr ? 1 : 0);
    if (c.written != nullptr)
      EXPECT_EQ(tw::testing::ReadFile(notePath), c.written);
    else
      EXPECT_FALSE(std::filesystem::exists(notePath));
  }

  // A shorter note replaces a longer one entirely.
  tw::testing::WriteFile(notePath, "an older and much longer note\n");
  // If the old content were overwritten without being cut off, the end of the longer note would
  // remain after the new text.
  EXPECT_EQ(Run([&](HWND dlg) {
              EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_NOTE, "short"));
              EXPECT_TRUE(driver.Click(dlg, IDOK));
            }),
            1);
  EXPECT_EQ(tw::testing::ReadFile(notePath), "short\n");
}

// A note that cannot be saved must not stop the conversion: the dialog still returns 1, but
// m_bNoteSaved stays 0 so that the missing file is not taken for a note.
TEST_F(StartTimeDialog, NoteThatCannotBeWrittenIsLoggedAndLeftOut) {
  const std::string log = (tw::testing::SandboxDir() / "diagnostics.txt").string();
  ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(log.c_str(), 3, 1));
  // The folder does not exist, so creating the file fails with Windows error 3, path not found,
  // the number looked for in the log.
  const std::string missing = (tw::testing::SandboxDir() / "no-such-folder" / "HDR0002.tmp").string();
  std::snprintf(prompt.m_szNotePath, sizeof prompt.m_szNotePath, "%s", missing.c_str());
  EXPECT_EQ(Run([&](HWND dlg) {
              EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_NOTE, "lost"));
              EXPECT_TRUE(driver.Click(dlg, IDOK));
            }),
            1)
      << "the conversion goes on without the note";
  // Diagnostics are shut down before the log is read back.
  TWUtility::CDiagnostics::Cleanup();
  EXPECT_EQ(prompt.m_bNoteSaved, 0);
  EXPECT_NE(tw::testing::ReadFile(log).find("CreateFile failed in CPromptForStartTimeDlg::SaveNote Error #3"),
            std::string::npos)
      << tw::testing::ReadFile(log);
}

// The Cancel button carries the skip text here. A note already typed is thrown away with the file,
// and 0 tells the conversion to leave that file out.
TEST_F(StartTimeDialog, SkipThisFileEndsWithoutNote) {
  EXPECT_EQ(Run([&](HWND dlg) {
              EXPECT_EQ(D::Text(dlg, IDCANCEL), "Skip This File");
              EXPECT_TRUE(driver.SetText(dlg, Prompt::IDC_NOTE, "not wanted"));
              EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
            }),
            0);
  EXPECT_FALSE(std::filesystem::exists(notePath));
  EXPECT_EQ(prompt.m_bNoteSaved, 0);
}

}  // namespace
