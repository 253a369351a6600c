// The Instrument Configuration tab with the configuration library's own
// dialogs answered by the driver: open, create and modify, and what each
// tells the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "castview/outputs/ConfigurePropertySheet.h"
#include "castview/outputs/InstrumentConfigurationTab.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/ConfigDlg.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;

// Runs the tab inside a real modal property sheet and checks two results: what the configuration
// holder ends up with and how often the host was told of a change. The fixture's Run opens the
// sheet and hands its window to a test's script, which clicks the buttons while the driver answers
// the nested dialogs. Those answers have to be registered before the click that opens the dialog.
// Holder, host and driver live for a whole test, so change counts and dialog records add up over
// several Run calls.
class CCountingHost : public CInstrumentConfigurationTabHost {
 public:
  void OnInstrumentConfigurationChange() override {
    ++changes;
    m_bConfigurationChanged = true;
  }
  int changes = 0;
};

class InstrumentTab : public ::testing::Test {
 protected:
  // Anything the driver reports as unexpected fails the test, so a test also proves that no dialog
  // appeared beyond those it registered.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  // The script runs from within DoModal, so it sees live windows; the tab and its grid are gone
  // once Run returns, while holder and host can still be checked. A failed ASSERT inside a script
  // leaves only the script, and the sheet is still closed.
  void Run(const std::function<void(HWND, CConfigureInputsTabInstrumentConfiguration&)>& script) {
    CBuildDlg builder;
    BuildInstrumentConfigurationTabTemplate(builder);
    CConfigureInputsTabInstrumentConfiguration tab(builder, holder, host);
    CPropertySheet sheet("Inputs");
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&tab);
    // Registered ahead of DoModal, which does not return until the sheet closes.
    driver.OnDialog("Inputs", [&](HWND d) {
      script(d, tab);
      // Without this click DoModal would never return; the check allows for a script that has
      // already closed the sheet.
      if (::IsWindow(d)) driver.Click(d, IDCANCEL);
    });
    sheet.DoModal();
  }
  // A configuration file of the type written by the library.
  std::string WriteConfiguration(int type, const std::string& name) {
    CConfigCTD file;
    file.SetCTD(CreateCTDObject(type));
    const std::string path = (tw::testing::SandboxDir() / name).string();
    EXPECT_EQ(file.WriteConFile(path.c_str()), 1);
    return path;
  }
  // Picks the type in the library's pick dialog.
  void Pick(int type) {
    // Only registers the answer, so call it before clicking Create.
    driver.OnDialog("Select Instrument Type", [this, type](HWND d) {
      EXPECT_TRUE(driver.SelectList(d, 1002, {type}));
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
  }

  TestDriver driver;
  CConfigCTD holder;
  CCountingHost host;
};

TEST_F(InstrumentTab, WithNothingLoadedModifyIsOffAndThereIsNoGrid) {
  Run([&](HWND d, CConfigureInputsTabInstrumentConfiguration& tab) {
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_MODIFY_CON_FILE));
    EXPECT_EQ(tab.GetGrid(), nullptr);
    EXPECT_EQ(tab.SaveAndValidate(), 1);
    // Shift+Tab out of the grid's focus chain lands on Create.
    ::PostMessage(tab.m_hWnd, WM_GRID_FOCUS_BACKWARD, 0, 0);
    // The message was posted, not sent, so focus moves only once the queue is pumped.
    TestDriver::PumpPending();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), static_cast<int>(IDC_CREATE_CON_FILE));
  });
}

TEST_F(InstrumentTab, OpenLoadsTheFileShowsItsGridAndTellsTheHost) {
  const std::string path = WriteConfiguration(CTD_69PLUS, "profile.xmlcon");
  Run([&](HWND d, CConfigureInputsTabInstrumentConfiguration& tab) {
    // The first click gets a cancelled file dialog and the second gets the path, so the count goes
    // 0, then 1.
    driver.CancelFileDialog();
    EXPECT_TRUE(driver.Click(d, IDC_OPEN_CON_FILE));
    EXPECT_EQ(host.changes, 0) << "a cancelled file dialog changes nothing";
    driver.AnswerFileDialog(path);
    EXPECT_TRUE(driver.Click(d, IDC_OPEN_CON_FILE));
    EXPECT_EQ(host.changes, 1);
    ASSERT_NE(tab.GetGrid(), nullptr);
    EXPECT_STREQ(tab.GetGrid()->QuickGetText(1, 0), "profile.xmlcon");
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_MODIFY_CON_FILE));
    // Tab into the chain puts the focus into the grid.
    ::PostMessage(tab.m_hWnd, WM_GRID_FOCUS_INTO, 0, 0);
    TestDriver::PumpPending();
    EXPECT_EQ(::GetFocus(), tab.GetGrid()->m_hWnd);
  });
}

TEST_F(InstrumentTab, CancellingThePickDialogDoesNothing) {
  Run([&](HWND d, CConfigureInputsTabInstrumentConfiguration&) {
    driver.OnDialog("Select Instrument Type", [this](HWND p) { EXPECT_TRUE(driver.Click(p, IDCANCEL)); });
    EXPECT_TRUE(driver.Click(d, IDC_CREATE_CON_FILE));
  });
  EXPECT_EQ(host.changes, 0);
  EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(InstrumentTab, CreateRunsTheTypesDialogWithItsNewConfigurationFlagAndLoadsWhatItSaved) {
  // Each pair is a type and the new-configuration flag the holder must carry afterwards: 0 for
  // CTD_87, 1 for CTD_66.
  for (const auto& typeAndFlag : {std::pair{CTD_87, 0}, std::pair{CTD_66, 1}}) {
    const int type = typeAndFlag.first, flag = typeAndFlag.second;
    const std::string path = (tw::testing::SandboxDir() / ("new" + std::to_string(type) + ".xmlcon")).string();
    Run([&](HWND d, CConfigureInputsTabInstrumentConfiguration& tab) {
      Pick(type);
      driver.OnDialog(GetInstrumentName(type), [&](HWND dialog) {
        // The path must be waiting before Save As opens its file dialog, and saving comes before
        // OK so that there is a file to load.
        driver.AnswerFileDialog(path);
        EXPECT_TRUE(driver.Click(dialog, Config2004::IDC_CONFIG_SAVE_AS));
        EXPECT_TRUE(driver.Click(dialog, IDOK));
      });
      EXPECT_TRUE(driver.Click(d, IDC_CREATE_CON_FILE));
      ASSERT_NE(tab.GetGrid(), nullptr);
    });
    // Run cancelled the sheet, yet the holder keeps what Create loaded.
    EXPECT_EQ(holder.GetNewConfigurationFlag(), flag) << type;
    EXPECT_EQ(std::string(holder.GetConFilePath()), path);
    ASSERT_NE(holder.GetCTD(), nullptr);
    EXPECT_EQ(holder.GetCTD()->GetCTD_ID(), type);
  }
  // One change for each of the two passes, counted by the same host.
  EXPECT_EQ(host.changes, 2);
}

TEST_F(InstrumentTab, CreateForATypeWithoutADialogSaysSo) {
  Run([&](HWND d, CConfigureInputsTabInstrumentConfiguration&) {
    Pick(CTD_71_V2);
    driver.AnswerBox("Under Construction", "The instrument is not supported yet.  Thank you for your patience!", IDOK);
    EXPECT_TRUE(driver.Click(d, IDC_CREATE_CON_FILE));
  });
  EXPECT_EQ(host.changes, 0);
}

TEST_F(InstrumentTab, ModifyOnADeletedFileDoesNothingAndOnATWL71V2MarksTheChange) {
  const std::string gone = WriteConfiguration(CTD_69PLUS, "gone.xmlcon");
  ASSERT_EQ(holder.SelectConFile(gone.c_str()), 1);
  // Removed only after the holder has loaded it, so Modify is still enabled but its file is
  // missing.
  fs::remove(gone);
  Run([&](HWND d, CConfigureInputsTabInstrumentConfiguration&) { EXPECT_TRUE(driver.Click(d, IDC_MODIFY_CON_FILE)); });
  EXPECT_EQ(host.changes, 0);
  EXPECT_TRUE(driver.Dialogs().size() == 1) << "only the sheet";

  const std::string v2 = WriteConfiguration(CTD_71_V2, "thermosal.xmlcon");
  ASSERT_EQ(holder.SelectConFile(v2.c_str()), 1);
  Run([&](HWND d, CConfigureInputsTabInstrumentConfiguration& tab) {
    EXPECT_TRUE(driver.Click(d, IDC_MODIFY_CON_FILE));
    ASSERT_NE(tab.GetGrid(), nullptr);
  });
  EXPECT_EQ(host.changes, 1);
  // The driver's record spans both runs: two sheets and nothing else.
  EXPECT_EQ(driver.Dialogs().size(), 2u) << "no configuration dialog";
}

TEST_F(InstrumentTab, ModifyEditsTheLoadedFileAndAClickOnTheGridAsksForIt) {
  const std::string path = WriteConfiguration(CTD_69PLUS, "edit.xmlcon");
  ASSERT_EQ(holder.SelectConFile(path.c_str()), 1);
  Run([&](HWND, CConfigureInputsTabInstrumentConfiguration& tab) {
    // The dialog is expected under the file's name, without its folder.
    driver.OnDialog("edit.xmlcon", [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDCANCEL)); });
    ASSERT_NE(tab.GetGrid(), nullptr);
    tab.GetGrid()->DoubleClickCell(1, 2);
    TestDriver::PumpPending();
  });
  EXPECT_EQ(host.changes, 1) << "a cancelled dialog still reports the change";
  EXPECT_EQ(std::string(holder.GetConFilePath()), path);
}

}  // namespace
}  // namespace CV2004
