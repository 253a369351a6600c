// The Playback Archived Data sheet through the headless driver, run by the
// start command as a person runs it: the File page, the configuration
// files offered for a data file (the .xmlcon before the .con, names found
// whatever their case), the read-to-end switch, and Start, Enter and OK
// after the same checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "castview/hub/playback/PlaybackArchivedData.h"
#include "castview/hub/playback/tests/PlaybackFixture.h"
#include "castview/outputs/headerform/HeaderPropertyPage.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;
using tw::instruments::ERawFormat;

TEST(PlaybackDialogPaths, StemsAreComparedWithoutRegardToCase) {
  struct SCase {
    const char* data;
    const char* configuration;
    bool synchronized;
  };
  const SCase cases[] = {
      {"/d/Cast1.hex", "/d/cast1.xmlcon", true},  {"/d/CAST1.DAT", "/d/cast1.con", true},
      {"/d/cast1.hex", "/d/cast2.xmlcon", false}, {"/d/cast12.hex", "/d/cast1.xmlcon", false},
      {"/d/cast1", "/d/cast1", true},             {"/d/cast1.hex", "/d/cast1", false},
  };
  for (const SCase& c : cases) EXPECT_EQ(ArePathsSynchronized(c.data, c.configuration), c.synchronized) << c.data;
}

class PlaybackDialog : public PlaybackFixture {
 protected:
  std::string WriteCast(int type, ERawFormat format, const std::string& stem) {
    tw::instruments::SCastPlan plan;
    plan.maxDepth = 4.0;
    plan.soakSeconds = 1.0;
    plan.descentRate = plan.ascentRate = 2.0;
    return PlaybackFixture::WriteCast(type, format, stem, plan);
  }
  void SetUp() override {
    PlaybackFixture::SetUp();
    // The real sheet, as the menu's start command runs it.
    CDataProvider::SetPlaybackDialogRunner(nullptr);
  }
};

TEST_F(PlaybackDialog, TheFilePageShowsTheSettingsAndReadToEndSwitchesTheScanCount) {
  const std::string data = WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast");
  CurrentSetup().m_playback.m_nNumberOfScansToSkipOverAtStart = 12;
  CurrentSetup().m_playback.m_dSecondsBetweenComputations = 0.25;
  bool shown = false;
  m_driver.OnDialog("Playback Archived Data", [&](HWND sheet) {
    shown = true;
    EXPECT_EQ(TestDriver::Text(sheet, IDC_PLAYBACK_DATA_FILE), data);
    EXPECT_EQ(TestDriver::Text(sheet, IDC_PLAYBACK_CONFIGURATION_FILE), Path("cast.xmlcon"));
    EXPECT_EQ(TestDriver::Text(sheet, IDC_SKIP_AT_START), "12");
    EXPECT_EQ(TestDriver::Text(sheet, IDC_PLAYBACK_RATE), " 0.250");
    EXPECT_EQ(TestDriver::CheckState(sheet, IDC_READ_TO_END), BST_CHECKED);
    EXPECT_FALSE(TestDriver::IsEnabled(sheet, IDC_SCANS_TO_READ));
    EXPECT_TRUE(m_driver.Click(sheet, IDC_READ_TO_END));
    EXPECT_TRUE(TestDriver::IsEnabled(sheet, IDC_SCANS_TO_READ));
    EXPECT_TRUE(m_driver.SetText(sheet, IDC_SCANS_TO_READ, "15"));
    // The Header tab shows the data file's header, up to its "*END*" line.
    ASSERT_TRUE(m_driver.SelectTab(sheet, 2));
    const std::string header = TestDriver::Text(sheet, IDC_HEADER_TAB_TEXT);
    const std::string raw = tw::testing::ReadFile(data);
    EXPECT_EQ(header, raw.substr(0, raw.find("*END*\r\n") + 7));
    ASSERT_TRUE(m_driver.SelectTab(sheet, 0));
    // Exit keeps the settings without playing.
    EXPECT_TRUE(m_driver.Click(sheet, IDC_PLAYBACK_SAVE_AND_EXIT));
  });
  Start();
  EXPECT_TRUE(shown);
  EXPECT_EQ(CurrentSetup().m_playback.m_bReadToEndOfFile, 0);
  EXPECT_EQ(CurrentSetup().m_playback.m_nNumberOfScansToRead, 15);
  EXPECT_EQ(Playback()->GetState(), 0u);
  EXPECT_EQ(Provider()->GetScanCounter(), 0);
}

TEST_F(PlaybackDialog, AChosenDataFileOffersTheXmlconBeforeTheConWhateverTheirCase) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "ship");
  // Another cast whose configuration files differ in case from its data file.
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "Station7");
  const std::string data = Path("Station7.hex");
  std::filesystem::rename(Path("Station7.xmlcon"), Path("STATION7.XMLCON"));
  ASSERT_NE(WriteConFile(m_ctd.get(), Path("station7.con").c_str()), 0);
  ASSERT_EQ(GetClientManager()->SelectConfigurationFile(Path("ship.xmlcon").c_str()), 0);
  CurrentSetup().m_playback.SetPlaybackFilePath(Path("ship.hex"));
  std::vector<std::string> offered;
  auto answer = [&](int button) {
    return [&offered, button](const std::string&, const std::string& text, UINT) {
      offered.push_back(text);
      return button;
    };
  };
  // No to the first offer, Yes to the second.
  const std::string prefix = "Do you want to change your Instrument Configuration file to*";
  m_driver.AnswerBox("Synchronize File Names", prefix, answer(IDNO));
  m_driver.AnswerBox("Synchronize File Names", prefix, answer(IDYES));
  m_driver.OnDialog("Playback Archived Data", [&](HWND sheet) {
    m_driver.AnswerFileDialog(data);
    EXPECT_TRUE(m_driver.Click(sheet, IDC_PLAYBACK_SELECT_DATA_FILE));
    EXPECT_EQ(TestDriver::Text(sheet, IDC_PLAYBACK_DATA_FILE), data);
    EXPECT_EQ(TestDriver::Text(sheet, IDC_PLAYBACK_CONFIGURATION_FILE), Path("station7.con"));
    EXPECT_TRUE(m_driver.Click(sheet, IDC_CONFIGURE_CANCEL));
  });
  Start();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0],
            "Do you want to change your Instrument Configuration file to '" + Path("STATION7.XMLCON") + "'?");
  EXPECT_EQ(offered[1], "Do you want to change your Instrument Configuration file to '" + Path("station7.con") + "'?");
  // Cancel drops the copies.
  EXPECT_EQ(CurrentSetup().m_playback.m_strPlaybackFilePath, Path("ship.hex"));
  EXPECT_EQ(std::string(GetConfigCTD()->GetConFilePath()), Path("ship.xmlcon"));
}

TEST_F(PlaybackDialog, AConfigurationOpenedOnItsTabOffersTheDataFileOfItsStem) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "ship");
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "station");
  std::filesystem::rename(Path("station.hex"), Path("STATION.HEX"));
  ASSERT_EQ(GetClientManager()->SelectConfigurationFile(Path("ship.xmlcon").c_str()), 0);
  CurrentSetup().m_playback.SetPlaybackFilePath(Path("ship.hex"));
  m_driver.AnswerBox("Synchronize File Names", "Do you want to change your data file to (" + Path("STATION.HEX") + ")?",
                     IDYES);
  m_driver.OnDialog("Playback Archived Data", [&](HWND sheet) {
    EXPECT_TRUE(m_driver.SelectTab(sheet, 1));
    m_driver.AnswerFileDialog(Path("station.xmlcon"));
    EXPECT_TRUE(m_driver.Click(sheet, IDC_OPEN_CON_FILE));
    EXPECT_TRUE(m_driver.SelectTab(sheet, 0));
    EXPECT_EQ(TestDriver::Text(sheet, IDC_PLAYBACK_CONFIGURATION_FILE), Path("station.xmlcon"));
    EXPECT_EQ(TestDriver::Text(sheet, IDC_PLAYBACK_DATA_FILE), Path("STATION.HEX"));
    EXPECT_TRUE(m_driver.Click(sheet, IDC_PLAYBACK_SAVE_AND_EXIT));
  });
  Start();
  // Exit keeps both in the setup and the configuration in the hub.
  EXPECT_EQ(CurrentSetup().m_playback.m_strPlaybackFilePath, Path("STATION.HEX"));
  EXPECT_EQ(CurrentSetup().m_strConfigurationFilePath, Path("station.xmlcon"));
  EXPECT_EQ(std::string(GetConfigCTD()->GetConFilePath()), Path("station.xmlcon"));
}

TEST_F(PlaybackDialog, EnterStartsAfterTheChecksOfStart) {
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast");
  CurrentSetup().m_playback.SetPlaybackFilePath(Path("missing.hex"));
  CRecordingDisplay& display = AddDisplay();
  m_driver.AnswerBox("Castview", "Please select a data file (.hex or .dat).", IDOK);
  m_driver.OnDialog(
      "Playback Archived Data",
      [&](HWND sheet) {
        // Return in the sheet starts, and Start refuses a data file that is not there: the sheet stays open.
        ::SendMessage(sheet, WM_COMMAND, IDOK, 0);
        TestDriver::PumpPending();
        TestDriver::PumpPending();
        EXPECT_EQ(m_driver.Boxes().size(), 1u);
        EXPECT_NE(TestDriver::FindTopLevel("Playback Archived Data"), nullptr);
        m_driver.AnswerFileDialog(Path("cast.hex"));
        EXPECT_TRUE(m_driver.Click(sheet, IDC_PLAYBACK_SELECT_DATA_FILE));
        // Enter: the page's default button posts Start to the sheet.
        HWND page = ::GetParent(TestDriver::Control(sheet, IDC_READ_TO_END));
        EXPECT_TRUE(m_driver.Click(page, IDC_PLAYBACK_START));
      },
      true);
  Start();
  ASSERT_EQ(m_driver.Boxes().size(), 1u);
  EXPECT_EQ(m_driver.Boxes()[0].text, "Please select a data file (.hex or .dat).");
  EXPECT_EQ(CurrentSetup().m_playback.m_strPlaybackFilePath, Path("cast.hex"));
  ASSERT_TRUE(PumpUntilEnded());
  EXPECT_EQ(display.ScanNumbers().size(), static_cast<std::size_t>(m_cast->GetScanCount()));
}

}  // namespace
}  // namespace CV2004
