// The derive module: its setup files, its run as a batch line runs it with
// its configuration, and what its File Setup page lets be derived from an
// input file and a configuration, through the headless renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/config/TW_ConfigCTD.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/derive/Derive.h"
#include "processing/modules/derive/DeriveCalcDlg.h"
#include "processing/modules/derive/DerivePages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using cnvtest::NewCalc;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;

// The ordinal counts from zero: 0 is the primary sensor, 1 the secondary.
struct SVariable {
  int id, unit, ordinal;
};

void AddVariables(CCalcArray& list, std::initializer_list<SVariable> variables) {
  for (const SVariable& v : variables) list.Add(NewCalc(v.id, v.unit, v.ordinal));
}

// Gives each test a cast, an instrument configuration and a driver for the dialogs. The paths are
// relative to the current directory.
struct DeriveFiles : ::testing::Test {
  DeriveFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
    // The configuration object is needed only to write deck.xmlcon and is freed when the
    // constructor ends.
    std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
    EXPECT_TRUE(WriteConFile(cfg.get(), "deck.xmlcon"));
  }
  // A setup deriving density and potential temperature of both pairs with the deck's configuration.
  void WriteSetup(std::initializer_list<SVariable> variables = {{15, 11, 0}, {62, 6, 1}, {70, 49, 1}}) {
    CDerive module(nullptr, nullptr);
    // Stored as an absolute path, so finding the configuration does not depend on where the setup
    // file is.
    module.Setup().m_InstrumentPath = (fs::current_path() / "deck.xmlcon").string();
    AddVariables(module.Setup().m_CalcArray, variables);
    ASSERT_EQ(module.WritePsaFileXML("derive.psa"), 1);
  }
  TestDriver driver;
};

// The XML file must come back byte for byte after a read and a write, and a binary file of the
// older kind must give the same variables and configuration path.
TEST_F(DeriveFiles, TheSetupFileRoundTripsAndAnOlderBinarySetupIsRead) {
  CDerivePsu defaults;
  EXPECT_EQ(defaults.GetModuleKind(), 7);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Derive.psa");
  WriteSetup();
  const std::string text = ReadFile("derive.psa");
  EXPECT_NE(text.find("<Derive >"), std::string::npos) << text;
  EXPECT_NE(text.find("<MiscellaneousDataForCalculations"), std::string::npos) << text;
  CDerive reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("derive.psa", 0), 1);
  // CalcIds packs a variable into one number, ten times its id plus its ordinal: id 62 with
  // ordinal 1 becomes 621.
  EXPECT_EQ(moduletest::CalcIds(reader.Setup().m_CalcArray), (std::vector<int>{150, 621, 701}));
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text);

  CCalcArray list;
  AddVariables(list, {{17, 31, 0}, {70, 49, 0}});
  // Stores a version and then the list, the order in which CDerivePsu::SerializeData reads them.
  // The path given last is the one expected back in m_InstrumentPath.
  moduletest::WriteOldSetup("old.psu", "Derive", [&](CArchive& archive) {
    archive << int32_t{1};
    list.Serialize(archive);
  }, "/old/deck.xmlcon");
  // Answers the boxes raised while the old setup is read, so it is created before the read.
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CDerive old(nullptr, nullptr);
  ASSERT_EQ(old.ReadPsuFile("old.psu", 0), 1);
  EXPECT_TRUE(old.Setup().m_CalcArray.IsEqual(list));
  EXPECT_EQ(old.Setup().m_InstrumentPath, "/old/deck.xmlcon");
}

TEST_F(DeriveFiles, ABatchLineRunsTheModuleByItsClassIdentifierWithItsConfiguration) {
  WriteSetup();
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 7, "derive.psa"), 1);
  CCalcArray columns;
  std::string error;
  ASSERT_EQ(ReadCnvVariables("out/cast.cnv", columns, nullptr, error), 1) << error;
  // The setup's 150, 621 and 701 follow in its own order, just before 200, which stays last. The
  // other numbers are not in the setup, so those columns come from the input file.
  EXPECT_EQ(moduletest::CalcIds(columns), (std::vector<int>{670, 810, 120, 811, 121, 700, 150, 621, 701, 200}));
  EXPECT_NE(moduletest::HeaderLine("out/cast.cnv", "# Derive_in"), "");
}

TEST_F(DeriveFiles, ASetupHoldingIdentifier99CannotStart) {
  // A supported variable stands beside the 99, so a single unsupported entry must be enough to
  // stop the start.
  WriteSetup({{15, 11, 0}, {99, -1, 0}});
  CDerive module(nullptr, nullptr);
  moduletest::ExpectUnsupportedSetupRefused(driver, module.GetInterface(), "derive.psa", "in/cast.cnv", "Derive", "out/cast.cnv");
}

// The first input file checked by the File Setup page of a module holding
// `variables`, with or without the deck's configuration.
struct SCheck {
  // 1 when the file was taken, 0 when it was refused.
  int result;
  // The setup's variables after the check, packed as CalcIds does it, so removals show up as
  // missing numbers.
  std::vector<int> kept;
};
SCheck CheckFile(TestDriver& driver, const std::string& path, std::initializer_list<SVariable> variables,
                 bool refused = false, bool configured = true) {
  // A new module and page for each call, so the sensors and variables of one check cannot affect
  // the next.
  CDerive module(nullptr, nullptr);
  if (configured) {
    EXPECT_TRUE(module.m_ConfigCTD.SelectConFile("deck.xmlcon"));
  }
  AddVariables(module.Setup().m_CalcArray, variables);
  CDerive_FilePropPage page(&module);
  // A refused first input file clears the input list.
  if (refused) driver.AnswerBox("Notice", "To preserve your data setup, input file selections will be cleared.", IDOK);
  const int result = page.CheckInputFile(path);
  return {result, moduletest::CalcIds(module.Setup().m_CalcArray)};
}

TEST_F(DeriveFiles, TheInputFileDecidesWhatCanBeDerived) {
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  // A file averaged by depth has no time: acceleration and descent rate go.
  cnvtest::SCnvFile binned;
  // One temperature and one conductivity, both primary. Together with the interval in decibars
  // this rules out the variables that need time and those of the second pair.
  binned.names = {Name(67, 3), Name(81, 6), Name(12, 58), Name(20)};
  binned.intervalUnit = "decibars";
  binned.interval = 1.0;
  binned.scans = {{1.0, 15.0, 4.2, 0.0}, {2.0, 14.9, 4.2, 0.0}};
  tw::testing::WriteFile("in/binned.cnv", binned.Bytes());
  const std::string underivable =
      "The following variables are included in the data setup,\nbut cannot be derived from the input files:\n\n";
  driver.AnswerBox("Data Setup Has Become Inconsistent", underivable + "Acceleration [m/s^2],\n*", IDYES);
  // 0 and 18 go for want of time and 62 with ordinal 1 for want of a second temperature; 70 with
  // ordinal 0 has both its inputs and stays.
  SCheck check = CheckFile(driver, "in/binned.cnv", {{0, 16, 0}, {70, 49, 0}, {18, 21, 0}, {62, 6, 1}});
  EXPECT_EQ(check.result, 1);
  EXPECT_EQ(check.kept, (std::vector<int>{700})) << "no time, no secondary temperature";

  // Only the secondary pair: its variables stay, the differences go; No keeps the setup.
  moduletest::WriteCast("in/secondary.cnv", {Name(67, 3), Name(81, 6, 1), Name(12, 58, 1), Name(20)}, 48);
  driver.AnswerBox("Data Setup Has Become Inconsistent", underivable + "*", [](const std::string&, const std::string& text, UINT) {
    // The box must name the difference 71, which needs both pairs, but not the salinity of the
    // second pair, which this file can give.
    EXPECT_NE(text.find("Salinity Difference"), std::string::npos) << text;
    EXPECT_EQ(text.find("Salinity, 2"), std::string::npos) << text;
    return IDNO;
  });
  // Passed as refused because answering No turns the file down, and the notice about cleared
  // inputs follows.
  check = CheckFile(driver, "in/secondary.cnv", {{70, 49, 1}, {15, 11, 1}, {71, 49, 0}, {82, 6, 0}}, true);
  EXPECT_EQ(check.result, 0);
  // All four entries remain, even the two that were named as underivable.
  EXPECT_EQ(check.kept, (std::vector<int>{701, 151, 710, 820}));
}

TEST_F(DeriveFiles, AnInputFileIsRefusedWithoutAConfigurationOrItsBasicVariables) {
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  // The cast has its basic variables, so the configuration is the one thing it can be refused for.
  driver.AnswerBox("Cannot Select Input File", "Config CTD is missing in cast.cnv.", IDOK);
  EXPECT_EQ(CheckFile(driver, "in/cast.cnv", {{15, 11, 0}}, true, false).result, 0);
  // Each list lacks one requirement: pressure, temperature, or both conductivity and salinity.
  const std::pair<std::vector<std::string>, const char*> refusals[] = {
      {{Name(81, 6), Name(12, 58), Name(20)}, "Pressure data is missing in bad.cnv."},
      {{Name(67, 3), Name(12, 58), Name(20)}, "Temperature data is missing in bad.cnv."},
      {{Name(67, 3), Name(81, 6), Name(20)}, "Either conductivity or salinity data must be present in bad.cnv."},
  };
  for (const auto& [names, text] : refusals) {
    moduletest::WriteCast("in/bad.cnv", names, 24);
    driver.AnswerBox("Cannot Select Input File", text, IDOK);
    // The configuration is loaded here, so the refusal comes from the file's columns.
    EXPECT_EQ(CheckFile(driver, "in/bad.cnv", {{15, 11, 0}}, true).result, 0) << text;
  }
}

TEST_F(DeriveFiles, OxygenWithoutItsConfiguredSensorIsWarnedAboutAndNotOffered) {
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  // The file brings the oxygen input 57, but the configuration written by the fixture has no
  // sensor to go with it.
  moduletest::WriteCast("in/oxygen.cnv", {Name(67, 3), Name(81, 6), Name(12, 58), Name(57, 63), Name(20)}, 48);
  driver.AnswerBox("Check Instrument Configuration",
                   "oxygen.cnv contains data from which oxygen could be derived,\nbut a required oxygen sensor is "
                   "missing from the instrument configuration\nfile. Other variables may still be derived.",
                   IDOK);
  // The second box follows from the first: once the oxygen has been dropped from the sensors, 55
  // in the setup can no longer be derived. Yes agrees to its removal.
  driver.AnswerBox("Data Setup Has Become Inconsistent",
                   "The following variables are included in the data setup,\nbut cannot be derived from the input "
                   "files:\n\nOxygen, TWL 85*",
                   IDYES);
  const SCheck check = CheckFile(driver, "in/oxygen.cnv", {{55, 40, 0}, {70, 49, 0}});
  EXPECT_EQ(check.result, 1) << "the file is still taken";
  EXPECT_EQ(check.kept, (std::vector<int>{700}));
}

// The Parameters button must be enabled for just those variables that have a settings dialog here,
// and must open the right one.
TEST_F(DeriveFiles, TheParametersButtonServesTheDerivedVariablesWithSettings) {
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  struct SCase {
    // A unit of -1 leaves the variable with the unit it was created with.
    int calcID, unitID;
    const char* dialog;  // the settings dialog the button opens, or none
  };
  // The unit matters as well as the id: 17 has a dialog in unit 31 but none in unit 30. The
  // entries 57 and 61 have none because CDeriveCalcDlg::HasParameters turns them down.
  const SCase cases[] = {{0, 16, "Window Size"},  {2, 33, "Average Sound Velocity"}, {17, 31, "Depth"},
                         {17, 30, nullptr},       {18, 21, "Window Size"},            {51, -1, "Window Size"},
                         {55, -1, "Window Size"}, {57, 63, nullptr},                  {61, -1, nullptr},
                         {63, 6, "Potential Temperature Anomaly"}, {70, -1, nullptr}};
  CCalcArray list;
  for (const SCase& c : cases) {
    CCalc* calc = CreateCalcObject(c.calcID);
    ASSERT_NE(calc, nullptr) << c.calcID;
    if (c.unitID >= 0) calc->SetUnitID(c.unitID);
    list.Add(calc);
  }
  bool shown = false;
  driver.OnDialog("Select Derived Variables", [&](HWND dlg) {
    shown = true;
    // The list was filled in the order of the cases, so one number serves as the dialog's row and
    // as the index into the table.
    for (int row = 0; row < list.GetSize(); ++row) {
      const SCase& c = cases[row];
      SCOPED_TRACE(row);
      EXPECT_TRUE(driver.SelectList(dlg, CalcCTD::IDC_CALC_LIST, {row}));
      EXPECT_EQ(TestDriver::IsEnabled(dlg, CalcCTD::IDC_CALC_PARAMETERS), c.dialog != nullptr);
      if (c.dialog == nullptr) continue;
      bool opened = false;
      // Registered before the click, because the settings dialog opens and is answered while the
      // click is being handled. `opened` stays false if a dialog with another title appears, or
      // none at all.
      driver.OnDialog(c.dialog, [&](HWND settings) {
        opened = true;
        EXPECT_TRUE(driver.Click(settings, IDCANCEL));
      });
      EXPECT_TRUE(driver.Click(dlg, CalcCTD::IDC_CALC_PARAMETERS));
      EXPECT_TRUE(opened) << c.dialog;
    }
    // Closes the selection dialog, which lets SelectDerivedVariables return.
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_EQ(CDeriveCalcDlg::SelectDerivedVariables(&list, Stepdeck::AllInputSensors(), true, nullptr, nullptr, nullptr),
            IDCANCEL);
  // A dialog that could not be built also returns IDCANCEL, so this flag is what proves that the
  // checks inside the lambda ran.
  EXPECT_TRUE(shown);
}

}  // namespace
