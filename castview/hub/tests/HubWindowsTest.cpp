// The hub as the window the displays live in: tiles and cascades of real
// display windows, the status window at the top of the area moving them,
// the main window's moves passed on, the Select Display dialog of Modify
// and Print, and the focus going along the displays and the dialogs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "castview/hub/SelectDisplayToPrintDlg.h"
#include "castview/hub/ShellControls.h"
#include "castview/hub/TileLayout.h"
#include "castview/hub/tests/HubWindowFixture.h"

// Rectangles compared and printed by the tests (found beside RECT itself).
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

TEST(TileLayout, RowsAndColumnsForFiveFourAndTwoWindowsBothWays) {
  // 600 by 300 divides evenly by the two and three rows or columns used here, so the expected
  // tiles do not depend on rounding.
  const RECT area{0, 0, 600, 300};
  struct Case {
    int count;
    bool horizontal;
    // In the order of the windows: along the rows for horizontal tiles, down the columns for
    // vertical ones.
    std::vector<RECT> tiles;
  };
  // Four windows give the same four rectangles both ways, but the second window lies to the right
  // of the first in rows and below it in columns.
  const Case cases[] = {
      // Three rows of 2, 2 and 1: the last window spans the whole width.
      {5, true, {{0, 0, 300, 100}, {300, 0, 600, 100}, {0, 100, 300, 200}, {300, 100, 600, 200}, {0, 200, 600, 300}}},
      // Three columns of 2, 2 and 1: the last window spans the whole height.
      {5, false, {{0, 0, 200, 150}, {0, 150, 200, 300}, {200, 0, 400, 150}, {200, 150, 400, 300}, {400, 0, 600, 300}}},
      {4, true, {{0, 0, 300, 150}, {300, 0, 600, 150}, {0, 150, 300, 300}, {300, 150, 600, 300}}},
      {4, false, {{0, 0, 300, 150}, {0, 150, 300, 300}, {300, 0, 600, 150}, {300, 150, 600, 300}}},
      {2, true, {{0, 0, 600, 150}, {0, 150, 600, 300}}},
      {2, false, {{0, 0, 300, 300}, {300, 0, 600, 300}}},
  };
  for (const Case& c : cases) {
    const std::vector<RECT> tiles = c.horizontal ? HorizontalTiles(c.count, area, 0) : VerticalTiles(c.count, area, 0);
    EXPECT_EQ(tiles, c.tiles) << c.count << (c.horizontal ? " horizontal" : " vertical");
  }
  // Below a status window of 24 the rows share what is left.
  EXPECT_EQ(HorizontalTiles(2, area, 24), (std::vector<RECT>{{0, 24, 600, 162}, {0, 162, 600, 300}}));
  // In rows the status window's 24 come off the height that is shared: 276 are left, 138 for each,
  // hence the edge at 162 above. In columns the widths stay as they were and both tiles start at
  // 24.
  EXPECT_EQ(VerticalTiles(2, area, 24), (std::vector<RECT>{{0, 24, 300, 300}, {300, 24, 600, 300}}));
  // No windows must give an empty list, not one tile over the whole area.
  EXPECT_TRUE(HorizontalTiles(0, area, 0).empty());
}

class HubWindows : public HubWindowFixture {
 protected:
  // Each display opens 30 further right and 20 further down than the one before, so the third has
  // its corner at 210, 240 and no two places are equal. A failed ASSERT_NE leaves this helper, not
  // the test.
  void OpenFixedDisplays(int count) {
    for (int i = 0; i < count; ++i) ASSERT_NE(Open(Fixed(RECT{150 + 30 * i, 200 + 20 * i, 0, 0})), nullptr);
  }
  void ShowStatusWindow(bool show) {
    m_status.ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The hub lays out the status window and shifts the displays on this message, so it is sent
    // after the visibility has changed.
    m_hub.SendMessage(WM_STATUS_WINDOW_SHOWN_OR_HIDDEN, 0, 0);
    TestDriver::PumpPending();
  }
  void Command(UINT id) {
    // Sent as a menu choice would arrive, so the way from the command id to its handler is tested
    // too.
    m_hub.SendMessage(WM_COMMAND, id, 0);
    TestDriver::PumpPending();
  }
  std::vector<RECT> Places() {
    std::vector<RECT> places;
    for (CDisplayWindowBase* window : Windows()) places.push_back(ScreenRect(window));
    return places;
  }
};

TEST_F(HubWindows, TilesFillTheAreaBelowTheStatusWindowInTheOrderOfTheList) {
  OpenFixedDisplays(5);
  ShowStatusWindow(true);
  Windows()[0]->ShowWindow(SW_MINIMIZE);
  // Cleared after the preparation, so that the mark found at the end can only come from the
  // command.
  GetProgramSetupManager()->ClearModified();

  Command(ID_ARRANGE_HORIZONTAL);
  EXPECT_FALSE(Windows()[0]->IsIconic()) << "restored first";
  // The numbers of the tile functions are checked in the TileLayout test; here they serve as the
  // expected result, to show that the real windows received them in list order.
  EXPECT_EQ(Places(), HorizontalTiles(5, HubArea(), kStatusHeight));
  EXPECT_EQ(Places()[0].top, HubArea().top + kStatusHeight);
  EXPECT_EQ(Places()[4].right - Places()[4].left, HubArea().right - HubArea().left) << "alone in the last row";
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());

  Command(ID_ARRANGE_VERTICAL);
  EXPECT_EQ(Places(), VerticalTiles(5, HubArea(), kStatusHeight));
  // Five windows in columns leave the last one alone, so it takes the full height less that of the
  // status window.
  EXPECT_EQ(Places()[4].bottom - Places()[4].top, HubArea().bottom - HubArea().top - kStatusHeight);
}

TEST_F(HubWindows, ACascadeKeepsEachSizeAndStepsOneAndAHalfScrollBarsRightAndDown) {
  OpenFixedDisplays(3);
  const std::vector<RECT> before = Places();
  Command(ID_ARRANGE_CASCADE);
  const std::vector<RECT> after = Places();
  const RECT area = HubArea();
  // The multiplication comes first: with a scroll bar of 17, 3 * 17 / 2 is 51 / 2, cut to 25,
  // whereas 17 / 2 * 3 would give 24. The third window therefore stands 50 right of and below the
  // corner of the area.
  const int step = 3 * ::GetSystemMetrics(SM_CYHSCROLL) / 2;
  ASSERT_EQ(step, 25);
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].left, area.left + static_cast<LONG>(i) * step) << i;
    EXPECT_EQ(after[i].top, area.top + static_cast<LONG>(i) * step) << i << ": the status window is hidden";
    EXPECT_EQ(after[i].right - after[i].left, before[i].right - before[i].left) << i;
    EXPECT_EQ(after[i].bottom - after[i].top, before[i].bottom - before[i].top) << i;
  }
}

TEST_F(HubWindows, ShowingTheStatusWindowMovesEveryDisplayDownByItsHeightAndHidingItMovesThemBack) {
  OpenFixedDisplays(2);
  // The status window is still hidden, so these are the places to which hiding it again has to
  // lead back exactly.
  const std::vector<RECT> before = Places();
  ShowStatusWindow(true);
  const RECT area = HubArea();
  EXPECT_EQ(ScreenRect(&m_status), (RECT{area.left, area.top, area.right, area.top + kStatusHeight}))
      << "at the top of the hub's area, as wide as it";
  std::vector<RECT> shown = Places();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].top, before[i].top + kStatusHeight) << i;
    EXPECT_EQ(shown[i].left, before[i].left) << i;
  }
  ShowStatusWindow(false);
  EXPECT_EQ(Places(), before);
}

TEST_F(HubWindows, AMoveOfTheMainWindowMovesTheDisplaysWithIt) {
  OpenFixedDisplays(2);
  ASSERT_FALSE(m_hub.RememberClientArea()) << "no status window shown";
  const std::vector<RECT> before = Places();
  RECT frame = ScreenRect(&m_frame);
  m_frame.MoveWindow(frame.left + 40, frame.top + 30, frame.right - frame.left, frame.bottom - frame.top);
  // The frame is a plain CWnd that passes nothing on, so the test sends the message in its place,
  // after the frame has moved.
  m_hub.SendMessage(WM_HUB_MAIN_WINDOW_HAS_MOVED, 0, 0);
  TestDriver::PumpPending();
  const std::vector<RECT> after = Places();
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].left, before[i].left + 40) << i;
    EXPECT_EQ(after[i].top, before[i].top + 30) << i;
  }
  // A move that the frame marks as its own (non-zero) moves nothing.
  m_hub.SendMessage(WM_HUB_MAIN_WINDOW_HAS_MOVED, static_cast<WPARAM>(-1), -1);
  EXPECT_EQ(Places(), after);
}

TEST_F(HubWindows, ADisplayImportedFromADsaFileOpensWithItsPathAndRestoreAllBringsBackMinimisedOnes) {
  // A display's settings exported as the display's menu does, then the display closed.
  const std::string path = (tw::testing::SandboxDir() / "cast.dsa").string();
  ASSERT_NE(Open(Fixed(RECT{200, 220, 0, 0})), nullptr);
  const RECT exported = ScreenRect(Windows()[0]);
  // The file dialog runs inside the SendMessage that follows, so its answer has to be ready
  // beforehand; the import below needs the same order.
  m_driver.AnswerFileDialog(path);
  Windows()[0]->SendMessage(WM_COMMAND, ID_EXPORT_DISPLAY_SETTINGS, 0);
  // With the hub empty, the imported window is the only one and gets number 1 again.
  m_hub.EmptyClientsVector();
  GetProgramSetupManager()->ClearModified();
  m_driver.AnswerFileDialog(path);
  Command(ID_IMPORT_DISPLAY_SETTINGS);
  ASSERT_EQ(Windows().size(), 1u);
  CDisplayWindowBase* imported = Windows()[0];
  EXPECT_EQ(Title(imported), "Fixed Display 1");
  EXPECT_EQ(std::string(imported->GetDisplaySettings()->GetDsaPath()), path);
  EXPECT_EQ(ScreenRect(imported), exported);
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
  EXPECT_TRUE(IsWindowEnabled(imported->GetSafeHwnd())) << "enabled again after the file dialog";

  // The imported display and this one are put into the two states that the command has to undo,
  // one minimised and the other maximised.
  OpenFixedDisplays(1);
  Windows()[0]->ShowWindow(SW_MINIMIZE);
  Windows()[1]->ShowWindow(SW_MAXIMIZE);
  GetProgramSetupManager()->ClearModified();
  Command(ID_RESTORE_ALL);
  for (CDisplayWindowBase* window : Windows()) EXPECT_FALSE(window->IsIconic() || window->IsZoomed());
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
  // The second run finds normal windows only. The mark has to follow a real change, not the mere
  // use of the command.
  GetProgramSetupManager()->ClearModified();
  Command(ID_RESTORE_ALL);
  EXPECT_FALSE(GetProgramSetupManager()->IsModified()) << "nothing to restore, nothing changed";
}

TEST_F(HubWindows, MaximiseAndEraseAllPlotsReachOnlyThePlotsAndMarkTheSetupChanged) {
  // The two windows differ in nothing but what IsXYPlot answers, so a difference in their
  // treatment comes from that.
  CBareDisplay text(nullptr), plot(nullptr);
  plot.plot = true;
  for (CBareDisplay* display : {&text, &plot}) {
    ASSERT_TRUE(display->CreateEx(0, nullptr, "display", WS_CAPTION | WS_VISIBLE, 300, 300, 200, 100,
                                  m_hub.GetSafeHwnd(), nullptr));
    m_hub.AddDisplayWindow(display);
  }
  GetProgramSetupManager()->ClearModified();
  Command(ID_MAXIMIZE_ALL_PLOTS);
  EXPECT_TRUE(plot.IsZoomed());
  EXPECT_FALSE(text.IsZoomed());
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
  GetProgramSetupManager()->ClearModified();
  Command(ID_MAXIMIZE_ALL_PLOTS);
  EXPECT_FALSE(GetProgramSetupManager()->IsModified()) << "every plot was maximised already";
  // The second maximise left the mark clear, so the mark seen next is that of the erase command.
  Command(ID_ERASE_ALL_PLOTS);
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
}

class SelectDisplay : public HubWindows {
 protected:
  void SetUp() override {
    // The base comes first, since the displays need the handle of the hub's window as their
    // parent.
    HubWindows::SetUp();
    for (CBareDisplay* display : {&m_fixed, &m_scrolled}) {
      // Titled like real displays, because the titles are what the dialog lists.
      ASSERT_TRUE(display->CreateEx(0, nullptr, display == &m_fixed ? "Fixed Display 1" : "Scrolled Display 1",
                                    WS_CAPTION | WS_VISIBLE, 300, 300, 200, 100, m_hub.GetSafeHwnd(), nullptr));
      m_hub.AddDisplayWindow(display);
    }
  }
  // These windows live until TearDown has cleaned up the hub, and go before the hub object itself,
  // as the members of a derived class are destroyed first.
  CBareDisplay m_fixed{nullptr};
  CBareDisplay m_scrolled{nullptr};
};

TEST_F(SelectDisplay, PrintOffersEveryDisplayWithTheLastActiveOneChosen) {
  // The 0 that follows says that no display is active now, as when the focus is elsewhere. The
  // dialog must still choose the scrolled display, so the hub has to remember the last window that
  // was active.
  m_hub.SetActiveWindowID(m_scrolled.m_nWindowID);
  m_hub.SetActiveWindowID(0);
  // The handler runs while Command is still waiting for the dialog, so it has to close the dialog
  // itself; the modal state can be seen from inside it.
  m_driver.OnDialog("Select Display", [](HWND dialog) {
    EXPECT_EQ(TestDriver::Text(dialog, IDC_SELECT_DISPLAY_PROMPT), "Please select a display window to print.");
    EXPECT_EQ(TestDriver::Items(dialog, IDC_SELECT_DISPLAY_LIST),
              (std::vector<std::string>{"Fixed Display 1", "Scrolled Display 1"}));
    EXPECT_EQ(TestDriver::Selection(dialog, IDC_SELECT_DISPLAY_LIST), 1);
    EXPECT_TRUE(IsModalStateActive());
    TestDriver().Click(dialog, IDOK);
  });
  Command(ID_PRINT_DISPLAY);
  EXPECT_FALSE(IsModalStateActive());
  EXPECT_TRUE(m_fixed.commands.empty());
  // Print reaches the chosen window as 3003, and no other window receives anything; Modify in the
  // next test arrives as 3001.
  EXPECT_EQ(m_scrolled.commands, std::vector<UINT>{3003});
}

TEST_F(SelectDisplay, ModifyWithTheLastActiveWindowGoneChoosesNothingAndAsksForAChoice) {
  // An id that no listed window has leaves the list without a selection, which the dialog shows as
  // -1.
  m_hub.SetActiveWindowID(999);
  m_driver.AnswerBox("Castview", "Please select a display to print.", IDOK);
  // Two tries in one dialog: OK without a choice brings up the box and keeps the dialog open, then
  // entry 0 is selected and the second OK ends it.
  m_driver.OnDialog("Select Display", [this](HWND dialog) {
    EXPECT_EQ(TestDriver::Text(dialog, IDC_SELECT_DISPLAY_PROMPT), "Please select a display window to modify.");
    EXPECT_EQ(TestDriver::Selection(dialog, IDC_SELECT_DISPLAY_LIST), -1);
    m_driver.Click(dialog, IDOK);
    EXPECT_TRUE(::IsWindow(dialog)) << "the dialog stays";
    m_driver.SelectList(dialog, IDC_SELECT_DISPLAY_LIST, {0});
    m_driver.Click(dialog, IDOK);
  });
  Command(ID_MODIFY_DISPLAY);
  ASSERT_FALSE(m_driver.Boxes().empty());
  EXPECT_EQ(m_driver.Boxes().back().text, "Please select a display to print.") << "the same words for Modify";
  EXPECT_EQ(m_fixed.commands, std::vector<UINT>{3001});
  EXPECT_TRUE(m_scrolled.commands.empty());

  // Cancel has to leave the count at the one command that Modify sent above.
  m_driver.OnDialog("Select Display", [](HWND dialog) { TestDriver().Click(dialog, IDCANCEL); });
  Command(ID_PRINT_DISPLAY);
  EXPECT_EQ(m_fixed.commands.size(), 1u) << "Cancel sends nothing";
}

TEST_F(HubWindows, PrintWithNoDisplayShowsNothing) {
  Command(ID_PRINT_DISPLAY);
  Command(ID_MODIFY_DISPLAY);
  EXPECT_TRUE(m_driver.Dialogs().empty());
}

// A modeless dialog the next-window commands reach.
class CTestTabToDialog : public CTabToDialog {
 public:
  // Must not clash with the id of another dialog, since a resource already found under it is used
  // as it stands.
  static constexpr UINT kTemplate = 9205;
  CTestTabToDialog() : CTabToDialog(kTemplate, nullptr) {
    // The resource is added once and reused by later objects. The base constructor has run with
    // the id by now, which is enough, as the template is needed when Create is called.
    if (tw::mfc::FindDialogResource(kTemplate)) return;
    DLGTEMPLATE t;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.caption = "Bottle Fire";
    t.cx = 100;
    t.cy = 40;
    tw::mfc::AddDialogResource(kTemplate, t);
  }
};

TEST_F(HubWindows, TheFocusGoesAlongTheDisplaysThenTheDialogsThenToTheHub) {
  OpenFixedDisplays(3);
  CTestTabToDialog bottleFire;
  ASSERT_TRUE(bottleFire.Create(CTestTabToDialog::kTemplate, &m_frame));
  bottleFire.ShowWindow(SW_SHOW);
  m_host.bottleFireDialog = bottleFire.GetSafeHwnd();  // there is no mark dialog
  const std::vector<CDisplayWindowBase*> displays = Windows();
  // The round starts with the focus on the hub itself, which is reported as active id 0.
  m_hub.SetFocus();
  ASSERT_EQ(m_hub.GetActiveWindowID(), 0);

  // Pumps the messages before reading the id, so that the change of focus has been dealt with.
  const auto next = [this] {
    m_hub.OnNextWindow();
    TestDriver::PumpPending();
    return m_hub.GetActiveWindowID();
  };
  EXPECT_EQ(next(), displays[0]->m_nWindowID) << "the first display when none is active";
  EXPECT_EQ(next(), displays[1]->m_nWindowID);
  EXPECT_EQ(next(), displays[2]->m_nWindowID);
  EXPECT_EQ(next(), static_cast<int>(bottleFire.m_nWindowID)) << "after the last display, the first dialog there is";
  EXPECT_EQ(next(), 0) << "after the last dialog, the hub";
  EXPECT_EQ(::GetFocus(), m_hub.GetSafeHwnd());

  // From the hub the way back is the mirror of the way forward: the dialog, then the third
  // display.
  m_hub.OnPreviousWindow();
  EXPECT_EQ(m_hub.GetActiveWindowID(), static_cast<int>(bottleFire.m_nWindowID)) << "backwards the dialogs come first";
  m_hub.OnPreviousWindow();
  EXPECT_EQ(m_hub.GetActiveWindowID(), displays[2]->m_nWindowID);
  // From this same display OnNextWindow went to the dialog; this command passes the dialogs by.
  m_hub.OnNextDisplayWindow();
  EXPECT_EQ(m_hub.GetActiveWindowID(), 0) << "the displays only: after the last, the hub";

  // Tab inside a display: the next place of the list, the hub after the last.
  EXPECT_TRUE(m_hub.CycleFocus(0));
  // CycleFocus is given the index of the display that the Tab comes from: 0 leads to the display
  // at index 1, and 2, the last of three, leads to the hub instead of round to the first.
  EXPECT_EQ(m_hub.GetActiveWindowID(), displays[1]->m_nWindowID);
  EXPECT_TRUE(m_hub.CycleFocus(2));
  EXPECT_EQ(::GetFocus(), m_hub.GetSafeHwnd());
}

}  // namespace
}  // namespace CV2004
