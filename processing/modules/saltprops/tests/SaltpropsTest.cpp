// The TEOS-10 derive module: its setup file with its comments, its run as a
// batch line runs it, and which sensor pairs its File Setup page lets the
// variables be computed for, through the headless renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/saltprops/Saltprops.h"
#include "processing/modules/saltprops/SaltpropsPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using cnvtest::NewCalc;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;

// Gives each test the in and out folders, one cast in in/cast.cnv and a driver for the windows.
// The paths are relative to the working directory, so the tests share whatever files lie there; a
// test that needs other columns writes its own cast over or beside this one.
struct SaltpropsFiles : ::testing::Test {
  SaltpropsFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
  // Absolute salinity and conservative temperature of the primary pair at 45 N, 10 W.
  void WriteSetup(int extra = -1, const std::vector<std::string>& inputs = {}) {
    CSaltprops module(nullptr, nullptr);
    CSaltpropsPsu& s = module.Setup();
    s.m_InputDir = fs::absolute("in").string();
    // The names are taken relative to m_InputDir, as in {"cast.cnv"}; by default the list is empty
    // and the setup selects no input file.
    s.m_InputFileArray = inputs;
    s.m_MooredPressure = 12.5;
    s.m_CalcArray.Add(NewCalc(8000, 89, 0));
    s.m_CalcArray.Add(NewCalc(8001, 65, 0));
    // A negative `extra` adds nothing, so the default setup holds two variables; WriteSetup(99)
    // makes 99 the third.
    if (extra >= 0) s.m_CalcArray.Add(NewCalc(extra, -1, 0));
    s.m_Latitude = 45.0;
    s.m_Longitude = -10.0;
    ASSERT_EQ(module.WritePsaFileXML("teos.psa"), 1);
  }
  // Opens the module's sheet on teos.psa; `drive` gets the sheet and its File Setup page.
  void DriveSheet(CSaltprops& module, const std::function<void(HWND sheet, HWND file)>& drive) {
    // A window that no test step announced becomes a test failure here, so every box and dialog
    // has to be registered before the step that opens it.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("teos.psa", 1), 1);
    // The checks in `drive` run only if the sheet opens. Without this flag a sheet that never
    // appeared would skip them all and the test would still pass.
    bool shown = false;
    driver.OnDialog("Derive TEOS-10", [&](HWND sheet) {
      shown = true;
      // Messages still waiting from the opening of the sheet are handled first, so that the active
      // page is looked up in its settled state.
      TestDriver::PumpPending();
      drive(sheet, moduletest::ActivePage(sheet));
    });
    // The handler above runs inside this call, which is why it is registered beforehand and may
    // hold references to locals of this function.
    module.GetInterface()->Run(0, 0, 0);
    EXPECT_TRUE(shown);
  }
  TestDriver driver;
};

TEST_F(SaltpropsFiles, TheSetupFileHoldsElementValuesWithCommentsAndRoundTrips) {
  CSaltpropsPsu defaults;
  EXPECT_EQ(defaults.GetModuleKind(), 19);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Saltprops.psa");
  EXPECT_EQ(defaults.m_InstrumentType, -1);
  WriteSetup();
  const std::string text = ReadFile("teos.psa");
  // The numbers are matched as text, so their format counts too: 45 has to appear as 4.50000e+001,
  // with five decimals and a three-digit exponent.
  for (const char* part : {"<!-- -1 = Other -->", "<!-- 6 = TWL 87 Wakeline Thermosalinograph -->",
                           "<InstrumentType>-1</InstrumentType>", "<!-- Not applicable if NMEA data is present. -->",
                           "<Latitude>4.50000e+001</Latitude>", "<MooredPressure>"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  // The source has to stand before the value it governs. The loop above has already shown that
  // <Latitude> is present; otherwise a missing element would give npos and pass this comparison.
  EXPECT_LT(text.find("SourceForLatitudeLongitude"), text.find("<Latitude>"));
  CSaltprops reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("teos.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_Longitude, -10.0);
  EXPECT_EQ(reader.Setup().m_CalcArray.GetSize(), 2);
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  // Writing again what was read and comparing whole texts also covers the values that are not
  // checked one by one, such as the latitude and the moored pressure.
  EXPECT_EQ(ReadFile("again.psa"), text);
}

TEST_F(SaltpropsFiles, AnOlderBinarySetupIsRefusedAndTheSetupKept) {
  moduletest::WriteOldSetup("old.psu", "Derive TEOS-10", [](CArchive& archive) { archive << int32_t{1}; });
  std::vector<std::string> told;
  // Answers each message box with OK while it is in scope and keeps caption and text, so that the
  // test can tell a reported refusal from a silent one.
  tw::os::MessageBoxAnswerer answer([&](const std::string& caption, const std::string& text, UINT) {
    told.push_back(caption + ": " + text);
    return IDOK;
  });
  CSaltprops reader(nullptr, nullptr);
  // A latitude set before the read serves as the marker: it is still 12 afterwards only if the
  // refused file left the setup alone.
  reader.Setup().m_Latitude = 12.0;
  EXPECT_NE(reader.ReadPsuFile("old.psu", 0), 1);
  EXPECT_EQ(reader.Setup().m_Latitude, 12.0);
  EXPECT_FALSE(told.empty()) << "the refusal is told";
}

TEST_F(SaltpropsFiles, ABatchLineRunsTheModuleByItsClassIdentifier) {
  WriteSetup();
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 19, "teos.psa"), 1);
  CCalcArray columns;
  std::string error;
  // The output of the run is read back with no exclusion list. Indices 6 and 7 hold the two
  // computed variables in the order of the setup, so one of the nine columns follows them.
  ASSERT_EQ(ReadCnvVariables("out/cast.cnv", columns, nullptr, error), 1) << error;
  ASSERT_EQ(columns.GetSize(), 9);
  EXPECT_EQ(columns.GetAt(6)->GetCalcID(), 8000);
  EXPECT_EQ(columns.GetAt(7)->GetCalcID(), 8001);
}

TEST_F(SaltpropsFiles, ASetupHoldingIdentifier99CannotStart) {
  // Writing the file succeeds even with this identifier, as WriteSetup asserts; the refusal is
  // expected at the start of the run, not on saving.
  WriteSetup(99);
  CSaltprops module(nullptr, nullptr);
  moduletest::ExpectUnsupportedSetupRefused(driver, module.GetInterface(), "teos.psa", "in/cast.cnv", Stepdeck::GetModuleDisplayName(19), "out/cast.cnv");
}

TEST_F(SaltpropsFiles, TheUsableSensorPairsFollowTheInputFile) {
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  struct SCase {
    std::vector<std::string> names;
    bool primary, secondary;
  };
  // The second and third rows differ only in the last argument of Name(81, 6), and that alone
  // moves the usable pair from primary to secondary. The first row has no Name(12, 58) column and
  // still gives a usable primary pair through its salinity.
  const SCase cases[] = {
      {{Name(81, 6), Name(122, 49), Name(20)}, true, false},  // thermosalinograph salinity, no pressure
      {{Name(67, 3), Name(81, 6), Name(12, 58, 1), Name(20)}, true, false},  // the lone pair is the primary
      {{Name(67, 3), Name(81, 6, 1), Name(12, 58, 1), Name(20)}, false, true},  // the secondary only
  };
  for (const SCase& c : cases) {
    // The same file is rewritten for each case, while module and page are new each time, so that
    // no flag from the case before can carry over.
    moduletest::WriteCast("in/pairs.cnv", c.names, 24);
    CSaltprops module(nullptr, nullptr);
    CSaltprops_FilePropPage page(&module);
    // The check comes before the flags are read because they describe the file it has just
    // examined. The page needs no window for this.
    EXPECT_EQ(page.CheckInputFile("in/pairs.cnv"), 1);
    EXPECT_EQ(page.m_bPrimaryUsable, c.primary);
    EXPECT_EQ(page.m_bSecondaryUsable, c.secondary);
  }
  // No Name(81, 6) column is left in this file, so neither pair has a temperature and the check
  // has to return 0.
  moduletest::WriteCast("in/pairs.cnv", {Name(67, 3), Name(12, 58), Name(20)}, 24);
  CSaltprops module(nullptr, nullptr);
  CSaltprops_FilePropPage page(&module);
  // Both boxes are shown from within CheckInputFile, so their answers are set up before the call;
  // any other box would fail the test through onUnexpected.
  driver.AnswerBox("Cannot Select Input File", "Temperature data is missing in pairs.cnv.", IDOK);
  driver.AnswerBox("Notice", "To preserve your data setup, input file selections will be cleared.", IDOK);
  EXPECT_EQ(page.CheckInputFile("in/pairs.cnv"), 0);
}

TEST_F(SaltpropsFiles, TheDataSetupPageFollowsItsSourcesAndInstrumentType) {
  using P = CSaltprops_DataPage;
  using F = CFilePropPage;
  WriteSetup(-1, {"cast.cnv"});
  CSaltprops module(nullptr, nullptr);
  DriveSheet(module, [&](HWND sheet, HWND file) {
    EXPECT_TRUE(TestDriver::IsVisible(file, F::IDC_OUTPUT_FILE)) << "one input file names its output";
    // Tabs count from 0, so 1 is Data Setup. The page handle is fetched after the switch, since
    // ActivePage gives the page shown at that moment.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = moduletest::ActivePage(sheet);
    CWnd* data = CWnd::FromHandle(page);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_TYPE), "Other");
    EXPECT_EQ(data->IsDlgButtonChecked(P::IDC_POSITION_ENTERED), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_LATITUDE), "45");
    EXPECT_EQ(TestDriver::Text(page, P::IDC_LONGITUDE), "-10");
    EXPECT_EQ(TestDriver::Text(page, P::IDC_PRESSURE), "12.5");
    EXPECT_TRUE(TestDriver::IsEnabled(page, P::IDC_SELECT_TEOS10));

    // A text file as the source empties and disables the edits; back again they show the setup's values.
    EXPECT_TRUE(driver.Click(page, P::IDC_POSITION_FILE));
    EXPECT_EQ(data->IsDlgButtonChecked(P::IDC_POSITION_ENTERED), static_cast<UINT>(BST_UNCHECKED));
    for (UINT id : {P::IDC_LATITUDE, P::IDC_LONGITUDE}) {
      EXPECT_EQ(TestDriver::Text(page, id), "");
      EXPECT_FALSE(TestDriver::IsEnabled(page, id));
    }
    // The click stores the new source in the setup at once, while the page is still open.
    EXPECT_EQ(module.Setup().m_SourceForLatitudeLongitude, 1);
    EXPECT_TRUE(driver.Click(page, P::IDC_POSITION_ENTERED));
    // The longitude comes back as -10, which shows that emptying the edit did not overwrite the
    // value kept in the setup.
    EXPECT_EQ(TestDriver::Text(page, P::IDC_LONGITUDE), "-10");
    EXPECT_TRUE(TestDriver::IsEnabled(page, P::IDC_LONGITUDE));
    // This choice is left standing on purpose for the end of the test, where leaving the page has
    // to set the pressure source back to 0.
    EXPECT_TRUE(driver.Click(page, P::IDC_PRESSURE_FILE));
    EXPECT_FALSE(TestDriver::IsEnabled(page, P::IDC_PRESSURE));

    // The pressure group belongs to "Other" only.
    const UINT pressureGroup[] = {P::IDC_PRESSURE_TEXT, P::IDC_PRESSURE_ENTERED, P::IDC_PRESSURE_FILE,
                                  P::IDC_PRESSURE_LABEL, P::IDC_PRESSURE};
    for (UINT id : pressureGroup) EXPECT_TRUE(TestDriver::IsVisible(page, id)) << id;
    EXPECT_TRUE(driver.SelectCombo(page, P::IDC_TYPE, "TWL 71 Oxbow Thermosalinograph"));
    for (UINT id : pressureGroup) EXPECT_FALSE(TestDriver::IsVisible(page, id)) << id;
    EXPECT_TRUE(TestDriver::IsVisible(page, P::IDC_POSITION_FILE));

    // The variables button checks the first input file again: a refusal is
    // told, the input list stays, and the dialog offers no parameters.
    moduletest::WriteCast("in/cast.cnv", {Name(67, 3), Name(12, 58), Name(20)}, 24);
    driver.AnswerBox("Cannot Select Input File", "Temperature data is missing in cast.cnv.", IDOK);
    driver.OnDialog("Select TEOS-10 Variables", [&](HWND dlg) {
      EXPECT_FALSE(TestDriver::IsEnabled(dlg, CalcCTD::IDC_CALC_PARAMETERS));
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    EXPECT_TRUE(driver.Click(page, P::IDC_SELECT_TEOS10));
    EXPECT_EQ(module.Setup().GetInputFileCount(), 1);

    // Leaving the page with a thermosalinograph drops the moored pressure.
    ASSERT_TRUE(driver.SelectTab(sheet, 0));
    // The list gives the TWL 71 entry the value 4. The pressure of 12.5 and its text file source,
    // both set earlier, have to be back at 0 after the tab change.
    EXPECT_EQ(module.Setup().m_InstrumentType, 4);
    EXPECT_EQ(module.Setup().m_SourceForLatitudeLongitude, 0);
    EXPECT_EQ(module.Setup().m_SourceForMooredPressure, 0);
    EXPECT_EQ(module.Setup().m_MooredPressure, 0.0);
    // Cancel closes the sheet and so lets Run in DriveSheet return.
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
}

TEST_F(SaltpropsFiles, TwoInputFilesHideTheOutputFileControls) {
  // The second input has to exist beside in/cast.cnv, because the setup selects both by name from
  // that folder.
  moduletest::WriteCast("in/two.cnv");
  WriteSetup(-1, {"cast.cnv", "two.cnv"});
  CSaltprops module(nullptr, nullptr);
  DriveSheet(module, [&](HWND sheet, HWND file) {
    EXPECT_EQ(module.Setup().GetInputFileCount(), 2);
    // With a single input the preceding test finds the output file edit visible; a second input
    // has to hide both the edit and its label.
    for (UINT id : {CFilePropPage::IDC_OUTPUT_FILE, CFilePropPage::IDC_OUTPUT_FILE_LABEL})
      EXPECT_FALSE(TestDriver::IsVisible(file, id)) << id;
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
}

}  // namespace
