// What every display window does, shown on a fixed display: the keys, the
// offer to save its settings when it closes, the export to a .dsa file and
// keeping clear of the main window's menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "castview/displays/DisplaySettingsFile.h"
#include "castview/displays/FixedView.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

using D = tw::mfc::TestDriver;

// Answers a display's questions about the main window with fixed numbers. The client area begins
// at 60 and the status window is 20 high, so 60 + 20 = 80 is the highest top edge a display may
// keep.
class CRecordingHost : public CDisplayWindowHost {
 public:
  bool GetMainFrameRect(RECT* rect) override { return *rect = RECT{0, 0, 1000, 800}, true; }
  bool GetHubClientRectOnScreen(RECT* rect) override { return *rect = RECT{0, 60, 1000, 800}, true; }
  int GetVisibleStatusWindowHeight() override { return 20; }
  void CycleFocus(int index) override { cycled.push_back(index); }
  std::vector<int> cycled;
};

class DisplayWindow : public ::testing::Test {
 protected:
  // The CTD is filled and given to the calculator before the shared calculation is set up, and the
  // hub and host are registered before the display is created.
  void SetUp() override {
    // A box or dialog that no test has announced becomes a test failure, so a test that queues no
    // answer also checks that nothing is asked.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    ASSERT_TRUE(CProgramSetupManager::Create());
    CCastviewCalculator::SetCTD(m_ctd.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
    SetClientManager(&m_hub);
    SetDisplayWindowHost(&m_host);
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Castview", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 800, nullptr, nullptr));
    // Nothing here deletes the settings, the row or the calculation; each is handed on to the
    // object that takes it.
    auto* settings = new CFixedViewData;
    auto* row = new CSelCalcRow;
    CCalc* pressure = CreateCalcObject(65);
    pressure->SetUnitID(3);
    row->SetCalc(pressure);
    settings->m_rows.Add(row);
    settings->m_nPixelX = 6;
    settings->m_nPixelY = 13;
    view = CreateFixedDisplay(settings, RECT{100, 200, 0, 0}, &m_parent);
    ASSERT_NE(view, nullptr);
    m_hub.AddDisplayWindow(view);
    view->SetWindowNumber(1);
    view->ShowWindow(SW_SHOW);
    D::PumpPending();
  }
  void TearDown() override {
    // The windows go first, while the host, the hub and the CTD they may still call are
    // registered. The CTD itself lives until the fixture is destroyed, after the calculator has
    // let go of it.
    tw::mfc::DestroyThreadWindows();
    SetDisplayWindowHost(nullptr);
    m_hub.Cleanup();
    SetClientManager(nullptr);
    CCastviewCalculator::SetCTD(nullptr);
    CProgramSetupManager::Cleanup();
  }
  // Asks by the copied handle, because the view object may be gone once the window has closed. A
  // test must copy the handle first: with a null handle this is false from the start.
  bool Open() { return ::IsWindow(m_hWnd); }
  // After this the view pointer may be used only if Open() still says true.
  void Close() {
    view->PostMessage(WM_CLOSE, 0, 0);
    D::PumpPending();
  }

  D driver;
  std::unique_ptr<CCTD> m_ctd;
  CClientManagerImp m_hub;
  CRecordingHost m_host;
  CWnd m_parent;
  CFixedView* view = nullptr;
  HWND m_hWnd = nullptr;
};

TEST_F(DisplayWindow, ClosingAsksToSaveUnlessTheFileHoldsTheseSettings) {
  m_hWnd = view->m_hWnd;
  const std::string path = (tw::testing::SandboxDir() / "shown.dsa").string();
  // The answers are queued before the key is sent, since the menu and the file dialog come up
  // while the message is being handled.
  driver.AnswerFileDialog(path);
  driver.AnswerPopupMenu(ID_EXPORT_DISPLAY_SETTINGS);
  view->SendMessage(WM_SYSKEYDOWN, 'M', 0);
  D::PumpPending();
  EXPECT_STREQ(view->GetDisplaySettings()->GetDsaPath(), path.c_str());
  EXPECT_EQ(GetDsaFolder(), tw::testing::SandboxDir().string());
  // ReadDsaFile hands over a new object, which the caller must delete.
  std::unique_ptr<CDisplaySettings> saved(CDisplaySettingsImportExport().ReadDsaFile(path.c_str()));
  ASSERT_NE(saved, nullptr);

  // Moved since: the question comes; Cancel keeps the window.
  view->MoveWindow(150, 220, 300, 100, TRUE);
  driver.AnswerBox("Castview", "Save Settings for Fixed Display 1 to a .dsa file?", IDCANCEL);
  Close();
  EXPECT_TRUE(Open());
  // Saved again: the file holds the settings, and it closes without a question.
  driver.AnswerBox("Castview", "Save Settings for Fixed Display 1 to a .dsa file?", IDYES);
  driver.AnswerFileDialog(path);
  // The export above has already written shown.dsa, so choosing the same path brings up the
  // overwrite question too.
  driver.AnswerBox("Save As", "shown.dsa already exists.*", IDYES);
  Close();
  EXPECT_FALSE(Open());
  std::unique_ptr<CDisplaySettings> resaved(CDisplaySettingsImportExport().ReadDsaFile(path.c_str()));
  ASSERT_NE(resaved, nullptr);
  // The left edge of 150 comes from the move, so the file was really written anew.
  EXPECT_EQ(resaved->GetPositionRect()->left, 150);
}

TEST_F(DisplayWindow, EqualSettingsCloseWithoutAQuestion) {
  m_hWnd = view->m_hWnd;
  const std::string path = (tw::testing::SandboxDir() / "same.dsa").string();
  // File and path are set up without the export menu, so the window was never told that it had
  // been saved.
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(view->GetDisplaySettings(), path.c_str()));
  view->GetDisplaySettings()->SetDsaPath(path.c_str());
  Close();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(DisplayWindow, KeysAndTheMainMenu) {
  m_hWnd = view->m_hWnd;
  view->SendMessage(WM_CHAR, 9, 0);
  EXPECT_EQ(m_host.cycled, std::vector<int>{0}) << "Tab: the next display";
  // Answer 0 chooses no command, so the menu comes up and nothing follows from it.
  driver.AnswerPopupMenu(0);
  view->SendMessage(WM_SYSKEYDOWN, 'M', 0);
  ASSERT_EQ(driver.PopupMenus().size(), 1u) << "Alt with another key: the pop-up menu";
  EXPECT_NE(driver.PopupMenus()[0].find("&Export Display Settings (.dsa file)..."), std::string::npos);
  view->SendMessage(WM_SYSKEYDOWN, 32, 0);
  EXPECT_EQ(driver.PopupMenus().size(), 1u) << "Alt+Space: nothing";

  // Dragged over the menu and status window: moved back below them.
  view->MoveWindow(100, 10, 300, 100, TRUE);
  D::PumpPending();
  CRect rect;
  view->GetWindowRect(&rect);
  // The window was put at 10 and comes to 60 + 20 = 80. Left edge and height stay as they were, so
  // it is moved and not cut.
  EXPECT_EQ(rect.top, 80);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.Height(), 100);
  EXPECT_EQ(view->GetDisplaySettings()->GetPositionRect()->top, 80) << "the position is kept in the settings";

  // These settings were never saved, so without this flag the close would raise the question and
  // fail the test.
  view->m_bNoPrompt = 1;
  // 115 is the key code of F4.
  view->SendMessage(WM_SYSKEYDOWN, 115, 0);
  D::PumpPending();
  EXPECT_FALSE(Open()) << "Alt+F4 closes";
  EXPECT_EQ(m_hub.GetDisplayWindow(0), nullptr) << "its place in the hub's list is emptied";
}

}  // namespace
}  // namespace CV2004
