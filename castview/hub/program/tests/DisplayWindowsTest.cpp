// The display windows in Castview's main window: a program setup's
// displays opened at start-up, a display added through the Display menu,
// the status window's command moving them, and the tiles below it.
#include <memory>
#include <string>
#include <vector>

#include "castview/displays/CalcTreeAct.h"
#include "castview/displays/DisplayWindowBase.h"
#include "castview/displays/FixedView.h"
#include "castview/displays/ScrolledView.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "platform/calc/tests/CalcTreeHelpers.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

// Runs the hub's display windows inside a main frame, with menus and dialogs worked by the test
// driver. SetUp writes an instrument configuration file, and a test must select it in the hub
// before it adds displays. Displays then come from settings handed to the hub, from a saved setup
// or from the Display menu. The tests pump pending messages after such steps and read the outcome
// back from the live windows: their number, titles, visibility and screen positions.
class DisplayWindows : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    MakeFrame();
    std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*ctd);
    // The file is only written here, not selected, so a test starts with no configuration in the
    // hub. The menu test relies on that for its greyed command.
    m_configuration = (tw::testing::SandboxDir() / "ship.xmlcon").string();
    // Nonzero means success here, while SelectConfigurationFile returns 0 for success. A fatal
    // failure in SetUp keeps the test body from running.
    ASSERT_NE(WriteConFile(ctd.get(), m_configuration.c_str()), 0);
  }
  static CClientManagerImp* Hub() { return Frame()->GetClientManager(); }
  // Callers fill in left and top and leave right and bottom at 0, so the tests compare the
  // displays' positions and not their sizes.
  static CFixedViewData* Fixed(RECT position) { return FixedDisplay({65, 81, 70}, position); }
  // Keeps the hub's order but skips entries of other types, so an index here need not match
  // GetDisplayWindow's. The pointers are borrowed; take a new list after the hub replaces or
  // removes windows.
  static std::vector<CDisplayWindowBase*> Windows() {
    std::vector<CDisplayWindowBase*> windows;
    for (int i = 0; i < Hub()->GetWindowCount(); ++i)
      if (auto* window = dynamic_cast<CDisplayWindowBase*>(Hub()->GetDisplayWindow(i))) windows.push_back(window);
    return windows;
  }
  // The result is in screen coordinates, so a client rectangle must be converted before it is
  // compared with it.
  static RECT Place(CWnd* window) {
    RECT rect{};
    window->GetWindowRect(&rect);
    return rect;
  }
  static std::string Title(CWnd* window) {
    CString text;
    window->GetWindowText(text);
    return static_cast<const char*>(text);
  }
  std::string m_configuration;
};

TEST_F(DisplayWindows, TheSetupReadAtStartUpOpensItsDisplaysInTheHub) {
  ASSERT_EQ(Hub()->SelectConfigurationFile(m_configuration.c_str()), 0);
  Hub()->LockClients();
  ASSERT_NE(Hub()->ClientFromSettings(Fixed(RECT{120, 140, 0, 0})), nullptr);
  ASSERT_NE(Hub()->ClientFromSettings(Fixed(RECT{520, 140, 0, 0})), nullptr);
  Hub()->UnlockClients();
  // Records where the window really landed, not the 120, 140 asked for. The RECT is a copy, so it
  // outlives the window removed below.
  const RECT first = Place(Windows()[0]);
  // Set before saving so that the setup carries a configuration the hub can select when it is read
  // back.
  CurrentSetup().SetConfigurationFilePath(m_configuration);
  const std::string path = (tw::testing::SandboxDir() / "two displays.psa").string();
  ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs(path));

  // As a Castview starts: no windows, the setup the command line names.
  Hub()->EmptyClientsVector();
  // With a blank setup as well as no windows, the displays found later can only come from the
  // saved file.
  CurrentSetup() = CProgramSetupData();
  m_app.GetCommandLine().m_strPsaPath = path;
  ASSERT_EQ(GetProgramSetupManager()->OnStartup(), 1) << Log();
  TestDriver::PumpPending();
  const std::vector<CDisplayWindowBase*> windows = Windows();
  // Fatal, because the lines below index both entries.
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(Title(windows[0]), "Fixed Display 1");
  EXPECT_EQ(Title(windows[1]), "Fixed Display 2");
  EXPECT_EQ(Place(windows[0]).left, first.left);
  EXPECT_EQ(Place(windows[0]).top, first.top);
  EXPECT_TRUE(windows[0]->m_bReady.load()) << "taking records";
}

TEST_F(DisplayWindows, AFixedDisplayAddedThroughTheDisplayMenuJoinsTheList) {
  // Without an instrument configuration the command is greyed.
  std::vector<std::string> refused;
  // Collects the driver's complaint instead of failing the test. The handler refers to a local
  // vector, so it is replaced as soon as the greyed command has been tried.
  m_driver.onUnexpected = [&refused](const std::string& what) { refused.push_back(what); };
  EXPECT_FALSE(m_driver.ChooseMenu(Frame()->GetSafeHwnd(), "Display|Add New Fixed Display Window..."));
  m_driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("is greyed"), std::string::npos) << refused[0];
  ASSERT_EQ(Hub()->SelectConfigurationFile(m_configuration.c_str()), 0);
  // Clears the mark left by earlier steps, so that IsModified below reflects the added display.
  GetProgramSetupManager()->ClearModified();
  // Registered before the menu command, since the dialog is answered while that command runs.
  m_driver.OnDialog("Fixed Display 1", [this](HWND dialog) {
    auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(TestDriver::Control(dialog, IDC_SELCALC_TREE)));
    HTREEITEM leaf = calctest::Find(tree, {"Temperature, 2", "ITS-90", "deg C"});
    ASSERT_NE(leaf, nullptr);
    tree->SelectItem(leaf);
    EXPECT_TRUE(m_driver.Click(dialog, 418));
    TestDriver::PumpPending();
    EXPECT_TRUE(m_driver.Click(dialog, IDOK));
  });
  EXPECT_TRUE(m_driver.ChooseMenu(Frame()->GetSafeHwnd(), "Display|Add New Fixed Display Window..."));
  TestDriver::PumpPending();
  const std::vector<CDisplayWindowBase*> windows = Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(Title(windows[0]), "Fixed Display 1");
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());

  // A setup dialog cancelled adds nothing.
  m_driver.OnDialog("Fixed Display 2", [this](HWND dialog) { EXPECT_TRUE(m_driver.Click(dialog, IDCANCEL)); });
  EXPECT_TRUE(m_driver.ChooseMenu(Frame()->GetSafeHwnd(), "Display|Add New Fixed Display Window..."));
  TestDriver::PumpPending();
  EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(DisplayWindows, TheStatusCommandMovesTheDisplaysBelowTheStatusWindowAndTilesStartUnderIt) {
  ASSERT_EQ(Hub()->SelectConfigurationFile(m_configuration.c_str()), 0);
  Hub()->LockClients();
  Hub()->ClientFromSettings(Fixed(RECT{120, 240, 0, 0}));
  Hub()->ClientFromSettings(Fixed(RECT{520, 240, 0, 0}));
  Hub()->UnlockClients();
  TestDriver::PumpPending();
  // The command toggles the status window, so it is sent only if the window shows. The positions
  // recorded next are then those without it.
  if (GetStatusWindow()->IsShown()) Frame()->SendMessage(WM_COMMAND, 61269, 0);
  TestDriver::PumpPending();
  ASSERT_FALSE(GetStatusWindow()->IsShown());
  std::vector<RECT> before;
  for (CDisplayWindowBase* window : Windows()) before.push_back(Place(window));

  Frame()->SendMessage(WM_COMMAND, 61269, 0);
  TestDriver::PumpPending();
  ASSERT_TRUE(GetStatusWindow()->IsShown());
  RECT area{};
  Hub()->GetClientRect(&area);
  Hub()->ClientToScreen(&area);
  const RECT status = Place(GetStatusWindow());
  const int height = status.bottom - status.top;
  ASSERT_GT(height, 0);
  EXPECT_EQ(status.left, area.left);
  EXPECT_EQ(status.top, area.top) << "at the top of the hub's area";
  EXPECT_EQ(status.right, area.right);
  const std::vector<CDisplayWindowBase*> windows = Windows();
  // Each display moves down by the status window's height: with a height of 40, a top of 240
  // becomes 280.
  for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(Place(windows[i]).top, before[i].top + height) << i;

  EXPECT_TRUE(m_driver.ChooseMenu(Frame()->GetSafeHwnd(), "Display|Horizontal Tiles"));
  TestDriver::PumpPending();
  EXPECT_EQ(Place(windows[0]).top, area.top + height);
  // The tiles share what is left below the status window. With an area from 100 to 700 and a
  // height of 40, the first starts at 140 and the second at 140 + 560 / 2 = 420.
  EXPECT_EQ(Place(windows[1]).top, (area.top + height) + (area.bottom - area.top - height) / 2);
}

// The display windows, also those that replaced them as a cast began, go
// with the main window as it is minimised (by its title bar's button) and
// come back, where they were, when it is restored.
TEST_F(DisplayWindows, TheDisplaysGoAndComeBackWithTheMinimisedMainWindow) {
  ASSERT_EQ(Hub()->SelectConfigurationFile(m_configuration.c_str()), 0);
  Hub()->LockClients();
  Hub()->ClientFromSettings(Fixed(RECT{120, 240, 0, 0}));
  Hub()->ClientFromSettings(Fixed(RECT{520, 240, 0, 0}));
  Hub()->UnlockClients();
  Frame()->ShowWindow(SW_SHOW);
  TestDriver::PumpPending();
  // (As a cast begins: each display replaced by a new window of its settings.)
  Hub()->InitializeAllCalcObjects(0);
  TestDriver::PumpPending();
  // Listed only after the replacement, as earlier pointers would refer to the old windows.
  const std::vector<CDisplayWindowBase*> windows = Windows();
  ASSERT_EQ(windows.size(), 2u);
  std::vector<RECT> before;
  for (CDisplayWindowBase* window : windows) {
    // Without this check, a display that never showed would pass as hidden by the minimising.
    ASSERT_TRUE(window->IsWindowVisible());
    before.push_back(Place(window));
  }

  Frame()->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  TestDriver::PumpPending();
  ASSERT_TRUE(Frame()->IsIconic());
  for (CDisplayWindowBase* window : windows) EXPECT_FALSE(window->IsWindowVisible()) << Title(window);
  Frame()->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  TestDriver::PumpPending();
  ASSERT_FALSE(Frame()->IsIconic());
  // Uses the pointers taken before minimising, so the same windows must come back, not new ones.
  for (std::size_t i = 0; i < windows.size(); ++i) {
    EXPECT_TRUE(windows[i]->IsWindowVisible()) << i;
    EXPECT_EQ(Place(windows[i]).left, before[i].left) << i;
    EXPECT_EQ(Place(windows[i]).top, before[i].top) << i;
  }
}

}  // namespace
}  // namespace CV2004
