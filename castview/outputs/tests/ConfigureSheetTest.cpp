// The configuration sheets' base: its button row for each kind of sheet,
// Return turned into the sheet's default command, and the settings report
// shown in the viewer (a recording program here) started with its words.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "castview/hub/ProgramSetupData.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/ConfigurePropertySheet.h"
#include "castview/outputs/OutputHost.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/tests/TestConfigs.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/GoldenFile.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;

// The spaces and quotes in these paths are deliberate: each path must reach the viewer as a single
// argument with its quotes intact.
class CReportHost : public COutputHost {
 public:
  std::string GetTempFolder() override { return (tw::testing::SandboxDir() / "temp folder").string(); }
  std::string GetIniFilePath() override { return (tw::testing::SandboxDir() / "my \"ini\" dir" / "Castview.ini").string(); }
};

// The smallest derived sheet: it counts what the base asks of it.
class CTestSheet : public CConfigurePropertySheet {
 public:
  using CConfigurePropertySheet::CConfigurePropertySheet;
  // Records the argument instead of storing anything. The 1 reports success, and the report goes
  // on from there.
  int SaveAllPages(int argument) override {
    saves.push_back(argument);
    return 1;
  }
  // Closes the sheet with IDOK, which is how a test sees from the result of DoModal that the
  // default command arrived.
  void OnDefaultButtonPressed() override {
    ++defaults;
    EndDialog(IDOK);
  }
  std::vector<int> saves;
  int defaults = 0;
};

constexpr UINT kEdit = 1001;

// Supplies what a sheet needs: the settings objects, an output host that points into the sandbox,
// and a template for a page with a single edit. Tests make the sheet with MakeSheet and either
// drive it through the driver or call its handlers directly.
class ConfigureSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    SetOutputHost(&host);
    // The folder has to exist even when no report is written, because one test asks whether it is
    // empty and that question throws for a missing folder.
    fs::create_directories(host.GetTempFolder());
    builder.SetDlg(WS_CHILD, "First");
    builder.SetControl(kEdit, WC_EDIT, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, "", 120, 12);
    builder.SetX(8, kEdit);
    builder.SetY(8, kEdit);
    // The edit starts at 8, so a width of 16 less than the page leaves 8 free on the right as
    // well.
    builder.SetSize(kEdit, kConfigurePageWidth - 16, 12);
    builder.SetMargins(8, 6);
  }
  // The host pointer and the program folder are held outside the fixture. The host is a member and
  // dies with the fixture, so the pointer is cleared first, and the next test starts without this
  // test's folder.
  void TearDown() override {
    SetOutputHost(nullptr);
    CConfigurePropertySheet::SetProgramFolder({});
  }
  // The sheet works on the fixture's own settings objects, so a test prepares those to decide what
  // the report will contain.
  std::unique_ptr<CTestSheet> MakeSheet(CConfigurePropertySheet::ESheetKind kind) {
    auto sheet = std::make_unique<CTestSheet>(setup, holder, textOutputs, deckUnitAlarms, remoteDisplay, pcAlarms,
                                              "Configure", nullptr, 0, -1, kind);
    sheet->m_psh.dwFlags |= PSH_NOAPPLYNOW;
    return sheet;
  }

  TestDriver driver;
  CReportHost host;
  CBuildDlg builder;
  CProgramSetupData setup;
  CConfigCTD holder;
  CTextOutputClientsData textOutputs;
  SAlarmSettings deckUnitAlarms;
  CTWL65RemoteDisplaySettings remoteDisplay;
  SAlarmSettingsPC pcAlarms;
};

TEST_F(ConfigureSheet, EachKindOfSheetShowsItsOwnButtonRow) {
  // The expected row for one kind of sheet. Only the playback sheet has a Start button, which is
  // then the default one, and its OK button reads "Exit".
  struct Case {
    CConfigurePropertySheet::ESheetKind kind;
    bool report, start;
    const char* ok;
    UINT defaultButton;
  } cases[] = {
      {CConfigurePropertySheet::kConfigureSheet, true, false, "OK", IDC_CONFIGURE_OK},
      {CConfigurePropertySheet::kPlaybackSheet, true, true, "Exit", IDC_CONFIGURE_START},
      {CConfigurePropertySheet::kPlotSetupSheet, false, false, "OK", IDC_CONFIGURE_OK},
  };
  for (const Case& c : cases) {
    auto sheet = MakeSheet(c.kind);
    CDynPropertyPage page(builder);
    sheet->AddPage(&page);
    driver.OnDialog("Configure", [&](HWND d) {
      EXPECT_EQ(TestDriver::IsVisible(d, IDC_CONFIGURE_REPORT), c.report) << c.kind;
      EXPECT_TRUE(TestDriver::IsVisible(d, IDC_CONFIGURE_HELP));
      EXPECT_EQ(TestDriver::IsVisible(d, IDC_CONFIGURE_START), c.start) << c.kind;
      EXPECT_EQ(TestDriver::Text(d, IDC_CONFIGURE_OK), c.ok);
      EXPECT_EQ(TestDriver::Text(d, IDC_CONFIGURE_CANCEL), "Cancel");
      // The property sheet's standard buttons must stay hidden, since the sheet shows its own row
      // in their place.
      for (int standard : {IDOK, IDCANCEL, ID_APPLY_NOW})
        EXPECT_FALSE(TestDriver::IsVisible(d, standard)) << standard;
      // The mask keeps only the button type bits, so other style bits such as visibility do not
      // disturb the comparison.
      EXPECT_EQ(::GetWindowLong(TestDriver::Control(d, c.defaultButton), GWL_STYLE) & BS_TYPEMASK,
                static_cast<LONG>(BS_DEFPUSHBUTTON));
      EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
    });
    EXPECT_EQ(sheet->DoModal(), IDCANCEL);
    EXPECT_TRUE(sheet->saves.empty()) << "Cancel stores nothing";
  }
}

TEST_F(ConfigureSheet, ReturnInAnEditBecomesTheSheetsDefaultCommand) {
  auto sheet = MakeSheet(CConfigurePropertySheet::kConfigureSheet);
  CDynPropertyPage page(builder);
  sheet->AddPage(&page);
  driver.OnDialog("Configure", [&](HWND d) {
    ::SetFocus(TestDriver::Control(d, kEdit));
    EXPECT_TRUE(driver.PressKey(VK_RETURN));
    TestDriver::PumpPending();
  });
  EXPECT_EQ(sheet->DoModal(), IDOK);
  // One key press must give exactly one command, not one from the edit and another from the sheet.
  EXPECT_EQ(sheet->defaults, 1);
}

// Every output on, a TWL 264plus with its pump commands on: the report
// holds every block, in the order the sheet writes them.
TEST_F(ConfigureSheet, TheReportHoldsEverySettingAndTheViewerGetsOneWordPerSwitch) {
  // The recording program carries the viewer's name, and its folder is given as the program
  // folder, so the sheet starts it in place of the viewer and its arguments can be read back.
  const fs::path bin = tw::testing::WriteRecordingProgram("TWLTempFileViewer").parent_path();
  CConfigurePropertySheet::SetProgramFolder(bin.string());
  ASSERT_TRUE(CProgramSetupManager::Create());
  holder.SetCTD(configtest::FullConfiguration(CTD_264PLUS).release());
  holder.SetConFilePath("deck 264.xmlcon");
  // The quotes in the name must come through in the suggested save name, where .psa becomes .txt.
  setup.m_strSetupFilePath = "cruise \"one\".psa";
  setup.m_bEnablePumpControl = 1;
  setup.m_waterSampler.m_nPort = 2;
  // The manager gets a copy, so the fields of setup must be filled before this line; a later
  // change to setup would not reach it.
  GetProgramSetupManager()->GetCurrentSetup() = setup;
  // The three outputs are different classes. The casts give the list one element type, so the
  // common fields can be set in one loop.
  for (CTextexportDataEx* output : {static_cast<CTextexportDataEx*>(&textOutputs.m_SerialOutputData),
                                    static_cast<CTextexportDataEx*>(&textOutputs.m_SharedFileOutputData),
                                    static_cast<CTextexportDataEx*>(&textOutputs.m_WindowsSocketOutputData)}) {
    output->m_bEnabled = 1;
    output->m_bFormatXML = 1;
    output->m_dSecondsBetweenUpdates = 1.5;
  }
  textOutputs.m_SharedFileOutputData.SetFilePath("shared.xml");
  textOutputs.m_WindowsSocketOutputData.m_bOutputRawDataToSocket = 1;
  textOutputs.m_WindowsSocketOutputData.m_bPublishSettingsForRawData = 1;
  // The PC alarms are a derived type and are cast for the same reason. The three sets get equal
  // values.
  for (SAlarmSettings* alarms : {&deckUnitAlarms, &remoteDisplay.m_AlarmSettings, static_cast<SAlarmSettings*>(&pcAlarms)}) {
    alarms->m_bAltimeterEnable = alarms->m_bMinimumPressureEnable = alarms->m_bMaximumPressureEnable = 1;
    alarms->m_bBottomContactEnable = 1;
    alarms->m_dAltimeterSetPoint = 10;
    alarms->m_dMaximumPressureSetPoint = 6000;
  }
  remoteDisplay.m_bEnableRemoteDisplay = 1;
  pcAlarms.m_bUseInternalSpeaker = 1;

  auto sheet = MakeSheet(CConfigurePropertySheet::kConfigureSheet);
  CDynPropertyPage page(builder);
  sheet->AddPage(&page);
  driver.OnDialog("Configure", [&](HWND d) {
    // The report is made while the sheet is still open, and Cancel then closes it. The single 0
    // checked below comes from the report; Cancel adds no save.
    EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_REPORT));
    EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
  });
  sheet->DoModal();
  EXPECT_EQ(sheet->saves, std::vector<int>{0}) << "the pages are stored before the report";

  const std::string recorded = tw::testing::RecordedArguments("TWLTempFileViewer");
  ASSERT_FALSE(recorded.empty());
  // The arguments are recorded one to a line, and "/Path=" takes 6 characters. For "/Path=/t/a"
  // the line break is at 10, so 4 characters from position 6 give "/t/a".
  const std::string path = recorded.substr(6, recorded.find('\n') - 6);
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(host.GetTempFolder()));
  // Only the first letters of the name are fixed, which is why the path is taken from the recorded
  // words and not written out here.
  EXPECT_EQ(fs::path(path).filename().string().substr(0, 3), "RPT");
  // The whole record is compared, so an added, missing or reordered switch fails too.
  EXPECT_EQ(recorded, "/Path=" + path + "\n/IniFile=" + host.GetIniFilePath() +
                          "\n/Section=PSA Report\n/Key=DefaultFolder\n/Delete=1\n/WindowTitle=PSA Report\n"
                          "/SaveFileName=cruise \"one\".txt\n");
  // The report text is held against a stored file; a deliberate change to the wording or the order
  // of the blocks means updating that file as well.
  tw::testing::ExpectSameAsGoldenFile(tw::testing::ReadFile(path),
                                      fs::path(TW_TEST_SOURCE_DIR) / "golden" / "settings-report.txt");
  CProgramSetupManager::Cleanup();
}

TEST_F(ConfigureSheet, AnUntitledSetupGivesNoSaveNameAndNoConfigurationGivesNoReport) {
  const fs::path bin = tw::testing::WriteRecordingProgram("TWLTempFileViewer").parent_path();
  CConfigurePropertySheet::SetProgramFolder(bin.string());
  auto sheet = MakeSheet(CConfigurePropertySheet::kConfigureSheet);
  // The handler is called directly, without showing the sheet. The pages are saved first even
  // though no configuration is loaded and no report follows.
  sheet->OnButtonReport();
  EXPECT_EQ(sheet->saves, std::vector<int>{0});
  EXPECT_TRUE(fs::is_empty(host.GetTempFolder())) << "nothing loaded, nothing written";

  // With an instrument in the holder the same call writes the report and starts the viewer.
  holder.SetCTD(configtest::FullConfiguration(CTD_69PLUS).release());
  sheet->OnButtonReport();
  const std::string recorded = tw::testing::RecordedArguments("TWLTempFileViewer");
  EXPECT_NE(recorded.find("/WindowTitle=PSA Report\n"), std::string::npos);
  // Without a setup path the switch is left out altogether, not passed with nothing after it.
  EXPECT_EQ(recorded.find("/SaveFileName="), std::string::npos) << recorded;
}

TEST_F(ConfigureSheet, WithoutTheSuitesViewerTheUsersTextViewerShowsTheReport) {
  const fs::path viewer = tw::testing::WriteRecordingProgram("textviewer");
  // The program folder is set to one in which this test puts no viewer, so DisplayTempFile has to
  // turn to the program named by VISUAL.
  CConfigurePropertySheet::SetProgramFolder((tw::testing::SandboxDir() / "empty").string());
  setenv("VISUAL", viewer.c_str(), 1);
  const auto file = tw::testing::WriteFile(tw::testing::SandboxDir() / "a report.txt", "x\r\n");
  EXPECT_EQ(CConfigurePropertySheet::DisplayTempFile(file.string(), "a.txt"), 1);
  // The text viewer gets the path alone, as one argument despite the space in it; the switches and
  // the save name are not passed on.
  EXPECT_EQ(tw::testing::RecordedArguments("textviewer"), file.string() + "\n");
  // The variable belongs to the whole process, so it is removed before other tests run.
  unsetenv("VISUAL");
}

}  // namespace
}  // namespace CV2004
