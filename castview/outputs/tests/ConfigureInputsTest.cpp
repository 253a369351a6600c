// Configure Inputs as the user works it: its results, the tab it opens on,
// the pump control by instrument, the calculation settings and their checks.
#include <gtest/gtest.h>

#include <string>

#include "castview/hub/ProgramSetupData.h"
#include "castview/outputs/ConfigureInputs.h"
#include "platform/calc/StaticDataPage.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

// The driver matches a script to a dialog by this caption. It ends with the setup file path given
// in SetUp, so the two must change together or the script never meets its dialog.
constexpr const char* kCaption = "Configure Inputs - cruise.psa";

// Each test hands Run a script that plays the user, then checks the result code and the members
// below. The members outlive a single Run, so a second Run in the same test opens on whatever the
// first one stored.
class ConfigureInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    setup.m_strSetupFilePath = "cruise.psa";
  }
  // The script is registered before the dialog starts because the call below returns only once the
  // dialog has closed. The script therefore has to end with OK, Cancel or Return. An ASSERT that
  // fails inside a script leaves only the lambda, not the test around it.
  int Run(const std::function<void(HWND)>& script, int firstTab = 0) {
    driver.OnDialog(kCaption, script);
    return RunConfigureInputsDialog(nullptr, setup, serialOutput, remoteDisplayPort, holder, firstTab);
  }
  // Writes a configuration file for the given instrument into the sandbox and returns its path.
  // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
  std::string WriteConfiguration(int type, const std::string& name) {
    CConfigCTD file;
    file.SetCTD(CreateCTDObject(type));
    const std::string path = (tw::testing::SandboxDir() / name).string();
    EXPECT_EQ(file.WriteConFile(path.c_str()), 1);
    return path;
  }
  // Finds a tab by its label, so that the tests do not depend on the order of the pages. An
  // unknown label records a failure and gives 0, the first tab, and the script goes on from there.
  static int TabOf(HWND sheet, const char* text) {
    const std::vector<std::string> tabs = TestDriver::Items(sheet, AFX_IDC_TAB_CONTROL);
    for (std::size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i] == text) return static_cast<int>(i);
    ADD_FAILURE() << "no tab " << text;
    return 0;
  }
  // A selection outside the list gives an empty text, so a comparison with a label fails plainly
  // instead of indexing past the end.
  static std::string ActiveTab(HWND sheet) {
    const std::vector<std::string> tabs = TestDriver::Items(sheet, AFX_IDC_TAB_CONTROL);
    const int index = TestDriver::Selection(sheet, AFX_IDC_TAB_CONTROL);
    return index >= 0 && index < static_cast<int>(tabs.size()) ? tabs[static_cast<std::size_t>(index)] : "";
  }

  TestDriver driver;
  CProgramSetupData setup;
  SSerialPortConfig serialOutput;
  int remoteDisplayPort = 2;
  CConfigCTD holder;
};

TEST_F(ConfigureInputsTest, CancelGivesTwoAfterAnotherConfigurationAndThreeAfterOnlyPorts) {
  const std::string path = WriteConfiguration(CTD_69PLUS, "other.xmlcon");
  EXPECT_EQ(Run([&](HWND d) {
              // The file dialog comes up during the click that follows, so its answer has to be
              // waiting beforehand.
              driver.AnswerFileDialog(path);
              EXPECT_TRUE(driver.Click(d, IDC_OPEN_CON_FILE));
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            kConfigureInputsCancelledAfterChange);
  // An edited port alone does not count as another configuration, so this Cancel gives the plain
  // result although the sheet held unsaved text.
  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(driver.SelectTab(d, TabOf(d, "TCP/IP Ports")));
              EXPECT_TRUE(driver.SetText(d, IDC_RAW_PORT, "50000"));
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            kConfigureInputsCancelled);
  // 49160 is the port the setup began with; the 50000 typed before Cancel was dropped.
  EXPECT_EQ(setup.m_nRemoteRawDataPort, 49160);
}

TEST_F(ConfigureInputsTest, OkAndReturnStoreEveryTabShown) {
  // The file is for a TWL 264plus because the pump check box ticked further down is enabled only
  // for that instrument.
  const std::string path = WriteConfiguration(CTD_264PLUS, "deck.xmlcon");
  EXPECT_EQ(Run([&](HWND d) {
              driver.AnswerFileDialog(path);
              EXPECT_TRUE(driver.Click(d, IDC_OPEN_CON_FILE));
              ASSERT_TRUE(driver.SelectTab(d, TabOf(d, "TCP/IP Ports")));
              EXPECT_TRUE(driver.SetText(d, IDC_RAW_PORT, "50000"));
              ASSERT_TRUE(driver.SelectTab(d, TabOf(d, "Pump Control")));
              EXPECT_TRUE(driver.Check(d, IDC_ENABLE_PUMP_CONTROL));
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_OK));
            }),
            kConfigureInputsAccepted);
  EXPECT_EQ(setup.m_nRemoteRawDataPort, 50000);
  EXPECT_EQ(setup.m_strConfigurationFilePath, path);
  EXPECT_EQ(setup.m_bEnablePumpControl, 1);

  // This run opens on the setup stored by the first. The focus is put in the edit before the key
  // is pressed, so that Return arrives from a control on the page and must still act as OK.
  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(driver.SelectTab(d, TabOf(d, "TCP/IP Ports")));
              EXPECT_TRUE(driver.SetText(d, IDC_COMMAND_PORT, "40000"));
              ::SetFocus(TestDriver::Control(d, IDC_COMMAND_PORT));
              EXPECT_TRUE(driver.PressKey(VK_RETURN));
              // Messages still queued after the key are run here, before the script returns.
              TestDriver::PumpPending();
            }),
            kConfigureInputsAccepted);
  EXPECT_EQ(setup.m_nRemoteBottleFireCommandPort, 40000);
}

// The tab index counts from zero: 1 opens on Serial Ports, and the default 0 on Instrument
// Configuration.
TEST_F(ConfigureInputsTest, ItOpensOnTheTabAskedFor) {
  Run(
      [&](HWND d) {
        EXPECT_EQ(ActiveTab(d), "Serial Ports");
        EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
      },
      1);
  EXPECT_EQ(Run([&](HWND d) {
              EXPECT_EQ(ActiveTab(d), "Instrument Configuration");
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            kConfigureInputsCancelled);
}

TEST_F(ConfigureInputsTest, PumpControlIsLiveOnlyForATWL264plusAndGreysAtOnce) {
  const std::string deck = WriteConfiguration(CTD_264PLUS, "deck.xmlcon");
  const std::string other = WriteConfiguration(CTD_69PLUS, "profile.xmlcon");
  // The holder already has the TWL 264plus before the sheet opens, so the box starts enabled, and
  // it starts ticked because of the setup flag set next.
  ASSERT_EQ(holder.SelectConFile(deck.c_str()), 1);
  setup.m_bEnablePumpControl = 1;
  Run([&](HWND d) {
    ASSERT_TRUE(driver.SelectTab(d, TabOf(d, "Pump Control")));
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_ENABLE_PUMP_CONTROL));
    EXPECT_EQ(TestDriver::CheckState(d, IDC_ENABLE_PUMP_CONTROL), BST_CHECKED);
    EXPECT_TRUE(TestDriver::IsVisible(d, IDC_PUMP_PORT_NOTE));
    // The button that opens a configuration file is on the first tab, so the script goes back
    // there. The sheet stays open throughout: the new instrument must grey the pump tab without a
    // reopening.
    ASSERT_TRUE(driver.SelectTab(d, 0));
    driver.AnswerFileDialog(other);
    EXPECT_TRUE(driver.Click(d, IDC_OPEN_CON_FILE));
    ASSERT_TRUE(driver.SelectTab(d, TabOf(d, "Pump Control")));
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_ENABLE_PUMP_CONTROL));
    EXPECT_FALSE(TestDriver::IsVisible(d, IDC_PUMP_PORT_NOTE));
    EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
  });
}

TEST_F(ConfigureInputsTest, MiscellaneousDefaultsKeepTheBoxesAndABadNumberKeepsTheSheetThere) {
  // Both values are set before the sheet opens so that Defaults can be seen to treat them
  // differently: the latitude goes from 45 to 0, while the cleared box stays cleared.
  setup.m_calcData.m_dLatitude = 45;
  setup.m_calcData.m_bApplyTauCorrection = 0;
  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(driver.SelectTab(d, TabOf(d, "Miscellaneous")));
              EXPECT_EQ(TestDriver::Text(d, CalcCTD::IDC_LATITUDE), "45");
              EXPECT_EQ(TestDriver::CheckState(d, CalcCTD::IDC_APPLY_TAU), BST_UNCHECKED);
              EXPECT_TRUE(driver.Click(d, CalcCTD::IDC_STATIC_DEFAULTS));
              EXPECT_EQ(TestDriver::Text(d, CalcCTD::IDC_LATITUDE), "0");
              EXPECT_EQ(TestDriver::CheckState(d, CalcCTD::IDC_APPLY_TAU), BST_UNCHECKED) << "the box keeps its state";
              EXPECT_TRUE(driver.SetText(d, CalcCTD::IDC_DESCENT_WINDOW, "x"));
              // The message box appears during the OK click, so its answer is queued first. The
              // refused "x" must leave the sheet open on this tab.
              driver.AnswerBox("", "*", IDOK);
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_OK));
              EXPECT_EQ(ActiveTab(d), "Miscellaneous");
              // Exactly one box means the bad number was reported once.
              ASSERT_EQ(driver.Boxes().size(), 1u) << "the bad number was told";
              EXPECT_TRUE(driver.SetText(d, CalcCTD::IDC_DESCENT_WINDOW, "3"));
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_OK));
            }),
            kConfigureInputsAccepted);
  // The 0 written by Defaults is stored by the second OK, together with the corrected window of 3.
  EXPECT_EQ(setup.m_calcData.m_dLatitude, 0);
  EXPECT_EQ(setup.m_calcData.m_dDescentRateWindowSize, 3);
  EXPECT_EQ(setup.m_calcData.m_bApplyTauCorrection, 0);
}

}  // namespace
}  // namespace CV2004
