// Configure Outputs as the user works it: its tabs, which are not
// applicable, the OK path and Cancel, the numbers refused naming their
// field, the enable rules and the shared file's Select File.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "castview/hub/ProgramSetupData.h"
#include "castview/outputs/configureoutputs/ConfigureOutputs.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTD.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

// The driver finds the sheet by this caption, which ends in the setup file path given in SetUp;
// the two must change together.
constexpr const char* kCaption = "Configure Outputs - cruise.psa";

// Stands in for the diagnostics settings: the getters give fixed values and the setters drop
// theirs, so an OK in a test changes no log setting.
class CKeptDiagnostics : public CDiagnosticsSettingsAccess {
 public:
  int GetLogEnabled(int) const override { return 0; }
  int GetLogLevel(int) const override { return 0; }
  std::string GetLogPath(int block) const override { return block ? "acq.log" : "castview.log"; }
  void SetLogEnabled(int, int) override {}
  void SetLogLevel(int, int) override {}
  void SetLogPath(int, const std::string&) override {}
};

// The first configuration type whose sensors give `pressure`.
int TypeWithPressure(bool pressure) {
  // The order matters, since the first match is returned: when CTD_264PLUS has the wanted sensors
  // it is chosen over every other type.
  for (int type : {CTD_264PLUS, CTD_69PLUS, CTD_66, CTD_66PLUS, CTD_69, CTD_71, CTD_72, CTD_87, CTD_89, CTD_72PLUS}) {
    // Each object is made only to be asked for its sensors and is freed at the end of its pass; a
    // type that yields no object is skipped.
    std::unique_ptr<CCTD> c(CreateCTDObject(type));
    if (c && AlarmSensorsOf(c.get()).pressure == pressure) return type;
  }
  // CTD_NONE tells the caller that no type in the list fits.
  return CTD_NONE;
}

// The records below are handed to the dialog and outlive it, so a second Run in the same test
// starts from what the first one left.
class ConfigureOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    setup.m_strSetupFilePath = "cruise.psa";
    holder.SetCTD(CreateCTDObject(CTD_264PLUS));
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  // Runs the whole dialog and returns its result. The script has to close the sheet itself, by OK,
  // Enter or Cancel, because the call returns only then.
  int Run(const std::function<void(HWND)>& script, BOOL running = FALSE) {
    driver.OnDialog(kCaption, script);
    return RunConfigureOutputsDialog(running, nullptr, textOutputs, setup, holder, deckUnitAlarms, remoteDisplay,
                                     pcAlarms, diagnostics);
  }
  // Finds a tab by its caption, so the tests do not depend on tab numbers. A caption that is
  // missing is reported as a failure and 0 is returned, which lets the script go on to its closing
  // click.
  static int TabOf(HWND sheet, const char* text) {
    const std::vector<std::string> tabs = TestDriver::Items(sheet, AFX_IDC_TAB_CONTROL);
    for (std::size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i] == text) return static_cast<int>(i);
    ADD_FAILURE() << "no tab " << text;
    return 0;
  }
  // The page of the tab shown now.
  static HWND ShownPage(HWND sheet) {
    auto* window = CWnd::FromHandle(sheet);
    auto* propertySheet = dynamic_cast<CPropertySheet*>(window);
    // Gives nullptr when the window is not a property sheet or has no active page, so callers
    // check the page before using it.
    return propertySheet && propertySheet->GetActivePage() ? propertySheet->GetActivePage()->GetSafeHwnd() : nullptr;
  }
  bool Show(HWND sheet, const char* tab) { return driver.SelectTab(sheet, TabOf(sheet, tab)); }

  TestDriver driver;
  CProgramSetupData setup;
  CConfigCTD holder;
  CTextOutputClientsData textOutputs;
  SAlarmSettings deckUnitAlarms;
  CTWL65RemoteDisplaySettings remoteDisplay;
  SAlarmSettingsPC pcAlarms;
  CKeptDiagnostics diagnostics;
};

TEST_F(ConfigureOutputsTest, ElevenTabsInTheirOrderWithTheirHelp) {
  EXPECT_EQ(Run([&](HWND d) {
              EXPECT_EQ(TestDriver::Items(d, AFX_IDC_TAB_CONTROL),
                        (std::vector<std::string>{"Serial Data Out", "Serial Ports", "Shared File Out",
                                                  "Mark Variables", "TCP/IP Out", "TCP/IP Ports",
                                                  "TWL 64plus Alarms", "TWL 65 Remote Display", "PC Alarms",
                                                  "Header Form", "Diagnostics"}));
              // The help of each tab (the port tabs keep Configure Inputs' own).
              const std::vector<std::pair<const char*, UINT>> help = {
                  {"Serial Data Out", 3072},   {"Shared File Out", 3073},       {"Mark Variables", 3074},
                  {"TCP/IP Out", 3075},        {"TWL 64plus Alarms", 3078},     {"TWL 65 Remote Display", 3079},
                  {"PC Alarms", 3083},         {"Header Form", 3080},           {"Diagnostics", 3081}};
              // Each tab is shown first because the help number is read from the active page.
              for (const auto& [tab, context] : help) {
                ASSERT_TRUE(Show(d, tab));
                auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(d));
                // The sheet pointer comes from a dynamic_cast; asserting it here keeps the next
                // line from following a null pointer.
                ASSERT_TRUE(sheet && sheet->GetActivePage());
                EXPECT_EQ(sheet->GetActivePage()->m_nIDHelp, context) << tab;
              }
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            IDCANCEL);
}

TEST_F(ConfigureOutputsTest, EnterSavesEveryPageShownAndCancelDiscards) {
  // A name differing from the one typed below shows whether Cancel really left the record alone.
  textOutputs.m_SharedFileOutputData.SetFilePath("old.xml");
  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(Show(d, "Shared File Out"));
              EXPECT_TRUE(driver.Check(d, IDC_TEXT_OUT_ENABLE));
              EXPECT_TRUE(driver.SetText(d, IDC_TEXT_OUT_FILE, "new.txt"));
              EXPECT_TRUE(driver.SetText(d, IDC_TEXT_OUT_SECONDS, "2.5"));
              // The edits to this tab are the same as in the second run, so the different outcome
              // is due to Cancel alone.
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            IDCANCEL);
  EXPECT_EQ(textOutputs.m_SharedFileOutputData.GetFilePath(), "old.xml");
  EXPECT_EQ(textOutputs.m_SharedFileOutputData.m_bEnabled, 0);

  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(Show(d, "Shared File Out"));
              EXPECT_TRUE(driver.Check(d, IDC_TEXT_OUT_ENABLE));
              EXPECT_TRUE(driver.SetText(d, IDC_TEXT_OUT_FILE, "new.txt"));
              EXPECT_TRUE(driver.SetText(d, IDC_TEXT_OUT_SECONDS, "2.5"));
              // Leaving the first tab with its edits made checks that OK also saves pages that
              // were shown but are no longer in front.
              ASSERT_TRUE(Show(d, "TCP/IP Out"));
              EXPECT_TRUE(driver.Check(d, IDC_TEXT_OUT_RAW_ENABLE));
              EXPECT_TRUE(driver.SetText(d, IDC_TEXT_OUT_RAW_SECONDS, "4"));
              // Return is pressed in the sheet instead of clicking the button and must take the
              // same path as OK, ending with IDOK.
              EXPECT_TRUE(driver.PressKey(VK_RETURN));
            }),
            IDOK);
  EXPECT_EQ(textOutputs.m_SharedFileOutputData.GetFilePath(), "new.txt");
  EXPECT_EQ(textOutputs.m_SharedFileOutputData.m_bEnabled, 1);
  EXPECT_DOUBLE_EQ(textOutputs.m_SharedFileOutputData.m_dSecondsBetweenUpdates, 2.5);
  // Only the raw half of the TCP/IP tab was switched on, with its own seconds; 4 typed in the raw
  // edit lands in the raw field.
  EXPECT_EQ(textOutputs.m_WindowsSocketOutputData.m_bOutputRawDataToSocket, 1);
  EXPECT_DOUBLE_EQ(textOutputs.m_WindowsSocketOutputData.m_dSecondsBetweenRawDataUpdates, 4.0);
  // A page never shown keeps its record.
  EXPECT_EQ(textOutputs.m_SerialOutputData.m_bEnabled, 0);
}

TEST_F(ConfigureOutputsTest, SecondsThatAreNoNumberOrNegativeAreRefusedNamingTheField) {
  struct SCase {
    const char* tab;
    UINT edit;
    const char* text;
    const char* field;
  };
  // The same control, IDC_TEXT_OUT_SECONDS, is called "Seconds between updates" on two tabs but
  // "Seconds between converted data updates" on TCP/IP Out, where the raw seconds have to be told
  // apart from it.
  const SCase cases[] = {
      {"Serial Data Out", IDC_TEXT_OUT_SECONDS, "abc", "Seconds between updates"},
      {"Shared File Out", IDC_TEXT_OUT_SECONDS, "-1", "Seconds between updates"},
      {"TCP/IP Out", IDC_TEXT_OUT_RAW_SECONDS, "x1", "Seconds between raw data updates"},
      {"TCP/IP Out", IDC_TEXT_OUT_SECONDS, "-0.5", "Seconds between converted data updates"},
  };
  // Every output starts switched on, so each number typed below belongs to an output in use.
  textOutputs.m_SerialOutputData.m_bEnabled = 1;
  textOutputs.m_SharedFileOutputData.m_bEnabled = 1;
  textOutputs.m_WindowsSocketOutputData.m_bEnabled = 1;
  textOutputs.m_WindowsSocketOutputData.m_bOutputRawDataToSocket = 1;
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " " + c.text);
    // The driver keeps the boxes of all passes, so the count taken now is the index of the first
    // box this pass brings up.
    const std::size_t before = driver.Boxes().size();
    EXPECT_EQ(Run([&](HWND d) {
                ASSERT_TRUE(Show(d, c.tab));
                EXPECT_TRUE(driver.SetText(d, static_cast<int>(c.edit), c.text));
                // The answer is queued before OK is clicked, because the box appears while that
                // click is still being handled.
                driver.AnswerBox("", "*", IDOK);
                EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_OK));
                // Still open, on the tab that refused.
                EXPECT_EQ(TestDriver::Items(d, AFX_IDC_TAB_CONTROL)[static_cast<std::size_t>(
                              TestDriver::Selection(d, AFX_IDC_TAB_CONTROL))],
                          c.tab);
                // The sheet has to be closed by Cancel, and the IDCANCEL that Run returns confirms
                // that the refused OK did not end it.
                EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
              }),
              IDCANCEL);
    const std::vector<tw::os::ShownMessageBox> boxes = driver.Boxes();
    // Asserted first, since without a new box the index used below would lie past the end.
    ASSERT_GT(boxes.size(), before);
    EXPECT_NE(boxes[before].text.find(c.field), std::string::npos) << boxes[before].text;
  }
}

TEST_F(ConfigureOutputsTest, ClearingTheSharedFileBoxClearsFormatXmlAtOnce) {
  textOutputs.m_SharedFileOutputData.m_bEnabled = 1;
  textOutputs.m_SharedFileOutputData.m_bFormatXML = 1;
  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(Show(d, "Shared File Out"));
              EXPECT_EQ(TestDriver::CheckState(d, IDC_TEXT_OUT_XML), BST_CHECKED);
              EXPECT_TRUE(driver.Check(d, IDC_TEXT_OUT_ENABLE, BST_UNCHECKED));
              // The record itself is read while the sheet is still open: the XML flag is cleared
              // by the click and does not wait for OK, so the Cancel below comes too late to
              // prevent it.
              EXPECT_EQ(textOutputs.m_SharedFileOutputData.m_bFormatXML, 0);
              EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_TEXT_OUT_FILE));
              EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_TEXT_OUT_SELECT_FILE));
              EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_TEXT_OUT_XML));
              // Checking it again does not bring the XML box back.
              EXPECT_TRUE(driver.Check(d, IDC_TEXT_OUT_ENABLE));
              // The flag was dropped together with the output, so the user has to choose XML anew.
              EXPECT_EQ(TestDriver::CheckState(d, IDC_TEXT_OUT_XML), BST_UNCHECKED);
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            IDCANCEL);
}

TEST_F(ConfigureOutputsTest, SelectFileOffersTheTypeOfTheXmlBox) {
  textOutputs.m_SharedFileOutputData.m_bEnabled = 1;
  textOutputs.m_SharedFileOutputData.m_bFormatXML = 1;
  textOutputs.m_SharedFileOutputData.SetFilePath("cast.xml");
  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(Show(d, "Shared File Out"));
              // The file dialog's answer is queued before the click that opens it; the chosen path
              // must then replace the text in the edit.
              driver.AnswerFileDialog("/data/one.xml");
              EXPECT_TRUE(driver.Click(d, IDC_TEXT_OUT_SELECT_FILE));
              EXPECT_EQ(TestDriver::Text(d, IDC_TEXT_OUT_FILE), "/data/one.xml");
              // With the XML box cleared, the second request must offer text files, even though
              // the edit last held an .xml name.
              EXPECT_TRUE(driver.Check(d, IDC_TEXT_OUT_XML, BST_UNCHECKED));
              EXPECT_TRUE(driver.SetText(d, IDC_TEXT_OUT_FILE, ".txt"));
              driver.CancelFileDialog();
              EXPECT_TRUE(driver.Click(d, IDC_TEXT_OUT_SELECT_FILE));
              // Cancelling the file dialog leaves the edit as it was.
              EXPECT_EQ(TestDriver::Text(d, IDC_TEXT_OUT_FILE), ".txt");
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            IDCANCEL);
  const std::vector<tw::mfc::FileDialogRequest>& requests = driver.FileRequests();
  // Both clicks must have opened a file dialog, the cancelled one included; the indexing below
  // relies on it.
  ASSERT_EQ(requests.size(), 2U);
  // It is a save dialog, which is why it also asks before overwriting a file.
  EXPECT_FALSE(requests[0].open);
  EXPECT_EQ(requests[0].title, "File name for shared file output");
  EXPECT_EQ(requests[0].filter, "XML Files (*.xml)|*.xml|All files (*.*)|*.*||");
  EXPECT_EQ(requests[0].defaultExtension, "xml");
  // The extension is taken off the offered name: "cast.xml" becomes "cast", with "xml" given as
  // the default extension.
  EXPECT_EQ(requests[0].fileName, "cast");
  EXPECT_NE(requests[0].flags & OFN_OVERWRITEPROMPT, 0U);
  EXPECT_EQ(requests[1].filter, "Text Files (*.txt)|*.txt|All files (*.*)|*.*||");
  EXPECT_EQ(requests[1].defaultExtension, "txt");
  // A name that is only an extension is not offered.
  EXPECT_EQ(requests[1].fileName, "");
}

TEST_F(ConfigureOutputsTest, MarkVariablesIsReadOnlyWhileAcquiring) {
  for (BOOL running : {FALSE, TRUE}) {
    SCOPED_TRACE(running);
    EXPECT_EQ(Run(
                  [&](HWND d) {
                    ASSERT_TRUE(Show(d, "Mark Variables"));
                    // The button's state is the opposite of running: this tab has no enable box,
                    // and only data acquisition or playback locks its selection.
                    EXPECT_EQ(TestDriver::IsEnabled(d, IDC_TEXT_OUT_SELECT_VARIABLES), !running);
                    EXPECT_EQ(TestDriver::Text(d, IDC_TEXT_OUT_NOTE),
                              running ? "Mark variable selection cannont be changed during data acquisition or "
                                        "playback of archived data."
                                      : "");
                    // The outputs stay editable while acquiring.
                    ASSERT_TRUE(Show(d, "Serial Data Out"));
                    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_TEXT_OUT_ENABLE));
                    EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
                  },
                  running),
              IDCANCEL);
  }
}

TEST_F(ConfigureOutputsTest, AlarmTabsNotApplicableWithoutTheirInstrument) {
  // At least one type must give pressure, or the remote display would never be seen enabled for
  // certain.
  const int withPressure = TypeWithPressure(true);
  ASSERT_NE(withPressure, CTD_NONE);
  struct SCase {
    int type;
    bool deckUnit;
    bool remote;
  };
  // The first case is the instrument set in SetUp. Its deck unit tab must be usable, while the
  // remote display depends on whether that configuration has a pressure sensor.
  std::vector<SCase> cases = {{CTD_264PLUS, true, AlarmSensorsOf(holder.GetCTD()).pressure}};
  // Added only when it is another type. If CTD_264PLUS itself gives pressure,
  // TypeWithPressure(true) returns it, being first in the list, and the case above already covers
  // it.
  if (withPressure != CTD_264PLUS) cases.push_back({withPressure, false, true});
  if (const int without = TypeWithPressure(false); without != CTD_NONE) cases.push_back({without, without == CTD_264PLUS, false});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    // The instrument is changed before the sheet is opened, so the tabs are built for the sensors
    // of this case.
    holder.SetCTD(CreateCTDObject(c.type));
    EXPECT_EQ(Run([&](HWND d) {
                ASSERT_TRUE(Show(d, "TWL 64plus Alarms"));
                EXPECT_EQ(TestDriver::IsEnabled(d, IDC_ALARM_MIN_ENABLE), c.deckUnit);
                ASSERT_TRUE(Show(d, "TWL 65 Remote Display"));
                EXPECT_EQ(TestDriver::IsEnabled(d, IDC_REMOTE_ENABLE), c.remote);
                EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
              }),
              IDCANCEL);
  }
}

TEST_F(ConfigureOutputsTest, TheGridShowsTheVariablesOnlyWhileTheOutputIsOn) {
  auto* variable = new CTextexportVariable;
  CCalc* calc = CreateCalcObject(81);
  calc->SetUnitID(6);
  variable->SetCalc(calc);
  variable->m_nDecimalDigits = 3;
  textOutputs.m_SerialOutputData.m_variables.Add(variable);
  // The expected text is asked of the calc after its unit is set, because the grid shows the name
  // together with the unit.
  const std::string name = calc->FullName();
  textOutputs.m_SerialOutputData.m_bEnabled = 1;
  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(Show(d, "Serial Data Out"));
              // The cast to the common base page gives access to the grid whichever output tab is
              // shown.
              auto* page = dynamic_cast<CConfigureOutputsTextexport*>(CWnd::FromHandle(ShownPage(d)));
              ASSERT_NE(page, nullptr);
              CConfigureOutputsTextexportGrid* grid = page->GetGrid();
              ASSERT_NE(grid, nullptr);
              // The grid has a row for each variable the output may hold, not for each one chosen:
              // 15 here with a single variable in the list.
              EXPECT_EQ(grid->GetNumberRows(), 15);
              // Column -1 is the row heading, which counts from 1 while the rows count from 0.
              EXPECT_STREQ(grid->QuickGetText(-1, 0), "1");
              EXPECT_EQ(grid->QuickGetText(0, 0), name);
              EXPECT_STREQ(grid->QuickGetText(1, 0), "3");
              // Whether variables are shown is read from the enable box, so clearing it empties
              // the row at once, before anything is saved.
              EXPECT_TRUE(driver.Check(d, IDC_TEXT_OUT_ENABLE, BST_UNCHECKED));
              EXPECT_STREQ(grid->QuickGetText(0, 0), "");
              EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_TEXT_OUT_SELECT_VARIABLES));
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            IDCANCEL);
}

TEST_F(ConfigureOutputsTest, ADoubleOrRightClickInTheGridOpensTheSelectionForThatOutput) {
  // The output must be on, since selection is allowed on this page only while its enable box is
  // checked.
  textOutputs.m_WindowsSocketOutputData.m_bEnabled = 1;
  EXPECT_EQ(Run([&](HWND d) {
              ASSERT_TRUE(Show(d, "TCP/IP Out"));
              auto* page = dynamic_cast<CConfigureOutputsTextexport*>(CWnd::FromHandle(ShownPage(d)));
              ASSERT_TRUE(page && page->GetGrid());
              // The selection dialog's script is queued before the grid is clicked; its caption
              // carries the tab's title, which shows that the request reached the right page.
              driver.OnDialog("Select Variables for TCP/IP Out", [&](HWND selection) {
                EXPECT_TRUE(driver.Click(selection, IDCANCEL));
              });
              // Row 2 holds no variable: a double click on an empty row must open the selection
              // too.
              page->GetGrid()->DoubleClickCell(0, 2);
              // Pending messages are handled now, so the first selection is over before the second
              // one is prepared.
              TestDriver::PumpPending();
              // A right click asks once, at its press.
              driver.OnDialog("Select Variables for TCP/IP Out", [&](HWND selection) {
                EXPECT_TRUE(driver.Click(selection, IDCANCEL));
              });
              page->GetGrid()->ClickCell(1, 4, true);
              TestDriver::PumpPending();
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            IDCANCEL);
  // One dialog for each click. If the right click asked again at its release, there would be a
  // third one.
  EXPECT_EQ(std::count(driver.Dialogs().begin(), driver.Dialogs().end(), "Select Variables for TCP/IP Out"), 2);
}

TEST_F(ConfigureOutputsTest, SelectVariablesWithoutAConfigurationSaysSo) {
  // Removes the instrument that SetUp installed, leaving the holder without a configuration.
  holder.SetCTD(nullptr);
  EXPECT_EQ(Run([&](HWND d) {
              // This tab is used because its button needs no enable box: it is available whenever
              // nothing is running.
              ASSERT_TRUE(Show(d, "Mark Variables"));
              // The box is answered in place of a selection dialog; a dialog opening here would be
              // unexpected and fail the test.
              driver.AnswerBox("", "No instrument selected.", IDOK);
              EXPECT_TRUE(driver.Click(d, IDC_TEXT_OUT_SELECT_VARIABLES));
              EXPECT_TRUE(driver.Click(d, IDC_CONFIGURE_CANCEL));
            }),
            IDCANCEL);
  // The list is checked before back() is called, which must not be used on an empty one.
  ASSERT_FALSE(driver.Boxes().empty());
  EXPECT_EQ(driver.Boxes().back().text, "No instrument selected.");
}

}  // namespace
}  // namespace CV2004
