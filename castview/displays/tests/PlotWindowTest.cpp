// The plot window through the headless driver over the real charting layer:
// what decides the upcast, updates, paging, scrolling and zooming with undo,
// settings changes that keep or erase the points, marks and bottle lines,
// the titles, the tool bar, and a window on the screen.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "castview/displays/XYPlot.h"
#include "castview/displays/XYPlotModifyDialogs.h"
#include "castview/displays/XYPlotSetupSheet.h"
#include "castview/displays/XYPlotToolBar.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/displays/tests/PlotWindowFixture.h"
#include "platform/mfc/Input.h"
#include "platform/testing/GoldenImage.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using D = tw::mfc::TestDriver;
using plottest::CPressurePlot;
using plottest::PlotWindow;

// The expected size is two thirds of the hub window each way: 900 gives 600 and 600 gives 400. The
// corner is still (0, 0) because the host notes the rectangle at the moment centring is asked for.
TEST_F(PlotWindow, ANewPlotTakesTwoThirdsOfTheHubsAreaBeforeItIsCentred) {
  CXYPlot* plot = CreateXYPlotDisplay(ProfileSettings(), &hubWindow, TRUE);
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(host.centred.size(), 1u);
  const RECT r = host.centred[0];
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 400);
  // A restored plot keeps its place and is not centred.
  CXYPlotSetupData* kept = ProfileSettings();
  // A rectangle of 400 x 300 away from the corner, so a plot put at the computed place instead
  // would be noticed.
  kept->m_WindowRectangle = RECT{50, 60, 450, 360};
  CXYPlot* restored = CreateXYPlotDisplay(kept, &hubWindow, FALSE);
  ASSERT_NE(restored, nullptr);
  // Still the one entry from the first plot.
  EXPECT_EQ(host.centred.size(), 1u);
  CRect at;
  restored->GetWindowRect(&at);
  EXPECT_EQ(at.left, 50);
  EXPECT_EQ(at.bottom, 360);
}

TEST_F(PlotWindow, APlotWhoseWindowCannotBeMadeIsDeletedOnce) {
  // With no folder for its copy files the window refuses to be made; the
  // window that CreateEx began is destroyed and the plot deleted once.
  host.tempFolder = (tw::testing::SandboxDir() / "missing").string();
  // The failure is reported by a null pointer alone; the test has nothing left to delete.
  EXPECT_EQ(CreateXYPlotDisplay(ProfileSettings(), &hubWindow, FALSE), nullptr);
  host.tempFolder.clear();
  // Messages left over from the failed window are run now, so that one sent to a deleted plot
  // would show up here and not in a later test.
  tw::mfc::TestDriver::PumpPending();
  // With the folder usable again a plot opens as usual, so the failure left nothing behind that
  // blocks the next one.
  CXYPlot* plot = OpenPlot(ProfileSettings());
  ASSERT_NE(plot, nullptr);
  plot->DestroyWindow();
}

// Detection arms once the pressure is above the minimum, follows the maximum, and marks records
// once the pressure is more than the set decrease below it. In the first case the maximum is 500:
// 498 is exactly 2 below and does not count, 497.9 does. From then on it stays set, even at 600,
// which is deeper than before. In the third case 10 is not above 10, so the fall to 0 means
// nothing.
TEST_F(PlotWindow, TheUpcastFollowsThePressureRules) {
  struct SCase {
    const char* what;
    int colours, downcastOnly;
    std::vector<double> pressures;
    std::vector<int> upcast;  // the detection after each record
  } cases[] = {
      {"armed at 10, maximum 500, decrease 2", 1, 0, {5, 20, 500, 498, 497.9, 499, 600}, {0, 0, 0, 0, 1, 1, 1}},
      {"downcast only looks too", 0, 1, {12, 500, 497.9}, {0, 0, 1}},
      {"never above the minimum: never armed", 1, 0, {5, 9.9, 10, 2, 0}, {0, 0, 0, 0, 0}},
      {"both options off: nothing marked", 0, 0, {20, 500, 100, 0}, {0, 0, 0, 0}},
  };
  // Each case needs a plot of its own, because a detection once made stays and would mark the next
  // case's records.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CXYPlotSetupData* s = ProfileSettings();
    s->m_EnableUpcastLineColors = c.colours;
    s->m_DisplayDowncastOnly = c.downcastOnly;
    s->m_MinimumPressureToEnableUpcastColors = 10;
    s->m_PressureDecreaseToEnableUpcastColors = 2;
    CPressurePlot* plot = OpenPressurePlot(s);
    ASSERT_NE(plot, nullptr);
    for (std::size_t i = 0; i < c.pressures.size(); ++i) {
      plot->pressure = c.pressures[i];
      CProcessedData record(3);
      record.m_pValues[0] = c.pressures[i];
      // The bit is set beforehand, so a result of 0 proves that the detection clears it and does
      // not merely leave it alone.
      record.m_dwFlags = 1;  // what the record came with does not count
      plot->Take(&record);
      // The lowest flag bit carries the detection.
      EXPECT_EQ(static_cast<int>(record.m_dwFlags & 1), c.upcast[i]) << "record " << i;
    }
    plot->DestroyWindow();
    D::PumpPending();
  }
}

// The count is 24 scans a second divided by the scans averaged, times the seconds, cut to a whole
// number and raised to at least 1. So 3.5 s at 24 averaged gives 3, 2 s at 1 averaged gives 48,
// and 0.25 s gives 0 and becomes 1.
TEST_F(PlotWindow, ScansPerUpdateAreWholeScansAndAtLeastOne) {
  struct SCase {
    int scansToAverage;
    double seconds;
    int expected;
  } cases[] = {{24, 0.25, 1}, {24, 1.0, 1}, {24, 3.5, 3}, {1, 2.0, 48}, {24, 0.0, 1}};
  for (const SCase& c : cases) {
    // Set before the plot is created, so the plot finds the new average from its start.
    SetScansToAverage(c.scansToAverage);
    CXYPlotSetupData* s = ProfileSettings();
    s->m_NumberOfSecondsBetweenPlotUpdates = c.seconds;
    CXYPlot* plot = CreateXYPlotDisplay(s, &hubWindow, FALSE);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetScansPerUpdate(), c.expected) << c.seconds << " s at " << c.scansToAverage;
    EXPECT_TRUE(plot->IsUpdateDue(0));
    // Record 0 is due at any rate; record 1 is due only when every record is.
    EXPECT_EQ(plot->IsUpdateDue(1) != FALSE, c.expected == 1);
    plot->DestroyWindow();
  }
}

TEST_F(PlotWindow, UndoTakesBackScrollsAndZoomsButNothingDuringARedraw) {
  CXYPlot* plot = OpenPlot(ProfileSettings());
  HWND bar = plot->ToolBar().GetSafeHwnd();
  // The undo button follows the stack: disabled while it is empty, enabled by the first view kept.
  EXPECT_FALSE(plot->ToolBar().IsButtonEnabled(kPlotToolUndo));
  SXYPlotViewState start;
  plot->Graphics().GetViewRanges(&start);

  // An empty stack: nothing happens.
  plot->SendMessage(WM_COMMAND, ID_PLOT_UNDO, 0);
  EXPECT_EQ(plot->GetUndoCount(), 0);

  // Zoom in and scroll from the tool bar; each is kept.
  ASSERT_TRUE(driver.ClickToolButton(bar, 3042));
  ASSERT_TRUE(driver.ClickToolButton(bar, 3036));
  EXPECT_EQ(plot->GetUndoCount(), 2);
  // Moving the view by hand also turns auto page off, or the next page would take the chosen view
  // away.
  EXPECT_TRUE(plot->IsAutoPageDisabled());
  EXPECT_TRUE(plot->ToolBar().IsButtonEnabled(kPlotToolUndo));
  SXYPlotViewState zoomed;
  plot->Graphics().GetViewRanges(&zoomed);
  EXPECT_NE(zoomed.values[0], start.values[0]);

  // While a redraw runs no view command does anything, undo neither.
  plot->SetRedrawing(true);
  plot->SendMessage(WM_COMMAND, ID_PLOT_ZOOM_OUT, 0);
  plot->SendMessage(WM_COMMAND, ID_PLOT_UNDO, 0);
  // Still 2: the zoom added no view and the undo took none.
  EXPECT_EQ(plot->GetUndoCount(), 2);
  plot->SetRedrawing(false);

  // One undo by the button and one by the command, so both ways must take from the same stack.
  ASSERT_TRUE(driver.ClickToolButton(bar, kPlotToolUndo));
  plot->SendMessage(WM_COMMAND, ID_PLOT_UNDO, 0);
  EXPECT_EQ(plot->GetUndoCount(), 0);
  EXPECT_FALSE(plot->ToolBar().IsButtonEnabled(kPlotToolUndo));
  SXYPlotViewState back;
  plot->Graphics().GetViewRanges(&back);
  // After both undos the view must be the one read before the first command.
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(back.values[i], start.values[i]) << i;
}

// The stack is emptied only when the provider is neither stopped nor paused; in the other two
// cases the views can still be undone.
TEST_F(PlotWindow, ReEnablingAutoPageEmptiesTheUndoStackOnlyWhileDataFlows) {
  CXYPlotSetupData* s = ProfileSettings();
  // Auto page has to be set on at least one axis for the command to have something to turn back
  // on.
  s->m_Axes[0].m_bAutoPageThisAxis = 1;
  CXYPlot* plot = OpenPlot(s);
  host.provider = true;
  struct SCase {
    bool stopped, paused, cleared;
  } cases[] = {{false, false, true}, {false, true, false}, {true, false, false}};
  for (const SCase& c : cases) {
    host.stopped = c.stopped;
    host.paused = c.paused;
    plot->SendMessage(WM_COMMAND, ID_PLOT_ZOOM_IN, 0);  // also disables auto page
    ASSERT_TRUE(plot->IsAutoPageDisabled());
    // The stack carries over between cases: the first ends with 0 views, the second keeps 1 and
    // the third keeps 2.
    const int kept = plot->GetUndoCount();
    // The command is a switch: sent while auto page is disabled, it enables it again.
    plot->SendMessage(WM_COMMAND, ID_PLOT_DISABLE_AUTO_PAGE, 0);
    EXPECT_FALSE(plot->IsAutoPageDisabled());
    EXPECT_EQ(plot->GetUndoCount(), c.cleared ? 0 : kept) << "stopped " << c.stopped << " paused " << c.paused;
  }
}

TEST_F(PlotWindow, AutoPageRedrawsOnTheTimerAndForgetsTheViewsKept) {
  CXYPlotSetupData* s = ProfileSettings();
  s->m_Axes[0].m_bAutoPageThisAxis = 1;
  CXYPlot* plot = OpenPlot(s);
  host.provider = true;
  plot->SendMessage(WM_COMMAND, ID_PLOT_ZOOM_IN, 0);
  plot->SendMessage(WM_COMMAND, ID_PLOT_DISABLE_AUTO_PAGE, 0);  // auto page on again, stopped: the stack stays
  ASSERT_EQ(plot->GetUndoCount(), 1);
  // The data starts to flow only now, so the kept view is still there for the tick to remove.
  host.stopped = false;
  // A point below the axis' range: the axis pages on the next tick.
  Feed(plot, {{700, 10, 35}});
  Tick(plot);
  EXPECT_EQ(plot->GetUndoCount(), 0);
  // The axis ended at 500 or less before, so a maximum above 700 shows that it paged far enough to
  // hold the new point.
  EXPECT_GT(plot->Graphics().ViewRanges()[0].m_dMaximum, 700);
  // With the data provider stopped the timer only draws.
  host.stopped = true;
  Feed(plot, {{1500, 10, 35}});
  Tick(plot);
  // The point at 1500 is off the axis, yet the axis does not follow it while the provider is
  // stopped.
  EXPECT_LT(plot->Graphics().ViewRanges()[0].m_dMaximum, 1500);
}

// Goes from the lightest change to the heaviest. Colours touch neither the points nor the changed
// flag, ranges keep the points and can be undone, and a full change erases the points only when
// what is plotted is no longer the same.
TEST_F(PlotWindow, ColoursAndRangesKeepThePointsVariablesAndAxesEraseThem) {
  CXYPlot* plot = OpenPlot(ProfileSettings());
  auto held = [&] { return plot->Graphics().DowncastBuffer().GetCountInMemory(); };
  Feed(plot, Ramp(40));
  Tick(plot);
  const int points = held();
  // A lower bound, so the test does not depend on the exact number of the 40 points that the
  // buffer holds.
  ASSERT_GT(points, 30);

  // The edit is made on a copy, so the plot still has its old settings when it is given the new
  // ones.
  CXYPlotSetupData colours(*plot->GetSettings());
  colours.m_InsideBackgroundColor = 0xE0E0E0;
  colours.m_Axes[1].m_nDowncastLineColor = 0x00FF00;
  plot->ApplyColorChanges(colours);
  EXPECT_EQ(held(), points);
  EXPECT_EQ(plot->GetSettings()->m_InsideBackgroundColor, 0xE0E0E0);
  EXPECT_FALSE(plot->IsSettingsChanged()) << "colours are not a settings change of the program setup";

  CXYPlotSetupData ranges(*plot->GetSettings());
  ranges.m_Axes[0].m_dMaximumValue = 250;
  plot->ApplyRangeChanges(ranges);
  EXPECT_EQ(held(), points);
  // The view before the range change is kept, as for a zoom.
  EXPECT_EQ(plot->GetUndoCount(), 1);
  EXPECT_DOUBLE_EQ(plot->Graphics().ViewRanges()[0].m_dMaximum, 250);
  EXPECT_TRUE(plot->IsSettingsChanged());

  CXYPlotSetupData sameVariables(*plot->GetSettings());
  std::snprintf(sameVariables.m_szTitle, sizeof sameVariables.m_szTitle, "%s", "Station 5");
  plot->ApplyFullSettingsChange(sameVariables);
  EXPECT_EQ(held(), points) << "a title changes nothing plotted";
  // A full change empties the undo stack even when the points stay.
  EXPECT_EQ(plot->GetUndoCount(), 0);

  struct SCase {
    const char* what;
    // A plain function pointer is enough, since none of the lambdas captures anything.
    void (*change)(CXYPlotSetupData&);
  } erasing[] = {
      {"another variable", [](CXYPlotSetupData& s) { s.m_Axes[2].SetCalc(CreateCalcObject(81)); }},
      {"another number of axes", [](CXYPlotSetupData& s) { s.m_nNumberOfAxes = 2; }},
      {"upcast colours", [](CXYPlotSetupData& s) { s.m_EnableUpcastLineColors = 1; }},
  };
  // The changes add up: each case starts from the settings the one before left, so the last runs
  // with two axes. The points are fed again each time because the case before erased them.
  for (const SCase& c : erasing) {
    SCOPED_TRACE(c.what);
    Feed(plot, Ramp(40));
    Tick(plot);
    ASSERT_GT(held(), 0);
    CXYPlotSetupData edited(*plot->GetSettings());
    c.change(edited);
    plot->ApplyFullSettingsChange(edited);
    EXPECT_EQ(held(), 0);
  }
}

TEST_F(PlotWindow, ModifyAndModifyRangesGoThroughTheirDialogs) {
  CXYPlot* plot = OpenPlot(ProfileSettings());
  // The number appears in the dialogs' titles, by which the handlers below are matched.
  plot->SetWindowNumber(1);
  auto held = [&] { return plot->Graphics().DowncastBuffer().GetCountInMemory(); };
  Feed(plot, Ramp(40));
  Tick(plot);
  const int points = held();
  ASSERT_GT(points, 30);

  // Apply in the range dialog changes the plot while the dialog is open;
  // the points stay.
  driver.OnDialog("Modify Ranges - Plot Display 1", [&](HWND d) {
    ASSERT_TRUE(driver.SetText(d, 10111, "250"));
    ASSERT_TRUE(driver.Click(d, IDC_PLOT_APPLY));
    // Checked while the dialog is still open, which shows that the change came from Apply and not
    // from closing.
    EXPECT_DOUBLE_EQ(plot->Graphics().ViewRanges()[0].m_dMaximum, 250);
    EXPECT_EQ(plot->GetUndoCount(), 1);
    ASSERT_TRUE(driver.Click(d, IDCANCEL));
  });
  plot->SendMessage(WM_COMMAND, ID_PLOT_MODIFY_RANGES, 0);
  EXPECT_EQ(held(), points);

  // Two axes instead of three: the points go.
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectCombo(sheet, 1001, "2"));
    // Lets the sheet take in the new number of axes before OK is pressed.
    D::PumpPending();
    ASSERT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  plot->SendMessage(WM_COMMAND, ID_PLOT_MODIFY, 0);
  EXPECT_EQ(plot->GetSettings()->m_nNumberOfAxes, 2);
  EXPECT_EQ(held(), 0);
  EXPECT_TRUE(plot->IsSettingsChanged());
}

// Two bottles and two marks are sent and one line of each is expected: a bottle without a pressure
// has no place on the axis, and a mark message without an annotation is ignored.
TEST_F(PlotWindow, MarksAndBottlesBecomeLinesUnlessThePressureIsMissing) {
  CXYPlotSetupData* s = ProfileSettings();
  s->m_ShowBottleFireLines = 1;
  s->m_ShowMarkLines = 1;
  CXYPlot* plot = OpenPlot(s);
  Feed(plot, {{120, 10, 35}});
  CXYPlotLineAnnotation bottle(118.5f, 3);
  // The annotation lives on the test's stack; SendMessage returns only after the plot has handled
  // it.
  plot->SendMessage(WM_BOTTLE_FIRED, reinterpret_cast<WPARAM>(&bottle), 0);
  CXYPlotLineAnnotation missing(static_cast<float>(kMissingValue), 4);
  plot->SendMessage(WM_BOTTLE_FIRED, reinterpret_cast<WPARAM>(&missing), 0);
  CXYPlotLineAnnotation mark(118.5f, 1);
  plot->SendMessage(WM_FLAGPOINT, reinterpret_cast<WPARAM>(&mark), 0);
  plot->SendMessage(WM_FLAGPOINT, 0, 0);  // no annotation: nothing
  D::PumpPending();
  EXPECT_EQ(plot->Graphics().GetBottleLineCount(), 1);
  EXPECT_EQ(plot->Graphics().GetMarkLineCount(), 1);
}

TEST_F(PlotWindow, TheTitleNamesThePlotTheFileAndTheSettingsTitle) {
  CXYPlotSetupData* s = ProfileSettings();
  CXYPlot* plot = OpenPlot(s);
  plot->SetWindowNumber(2);
  // With neither a file nor a title, only the plot's number is left.
  EXPECT_STREQ(plot->GetTitle(), "Plot Display 2");

  host.dataFile = "C:\\data\\cast1.hex";
  std::snprintf(plot->GetSettings()->m_szTitle, 260, "%s", "Station 5");
  // The file name is asked of the host when a cast begins, so changing the host's field alone
  // would not change the title.
  plot->BeginNewCast();
  EXPECT_STREQ(plot->GetTitle(), "Plot Display 2 - C:\\data\\cast1.hex: Station 5");
  // The caption: the number, then the tail centred by blanks.
  CString caption;
  plot->GetWindowText(caption);
  const std::string text = caption.str();
  // Found at position 0, so the caption starts with the number and at least three blanks.
  EXPECT_EQ(text.rfind("Plot Display 2   ", 0), 0u) << text;
  const std::string tail = "C:\\data\\cast1.hex: Station 5";
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // At least four blanks stand before the tail, which is more than the single separator of
  // GetTitle.
  EXPECT_NE(text.find("    C:\\data\\cast1.hex: Station 5"), std::string::npos) << text;

  // The host still gives the file name, so the plot must have dropped its own copy.
  plot->SendMessage(WM_COMMAND, ID_PLOT_ERASE, 0);  // forgets the file name
  EXPECT_STREQ(plot->GetTitle(), "Plot Display 2 - Station 5");
}

TEST_F(PlotWindow, TheToolBarHasItsButtonsTipsAndCustomisationAnswers) {
  CXYPlot* plot = OpenPlot(ProfileSettings());
  CXYPlotToolBar& bar = plot->ToolBar();
  ASSERT_EQ(bar.GetButtonCount(), 17);
  // Zero stands for a separator. The row has 14 commands and 3 separators, which makes 17.
  const int commands[17] = {3034, 3035, 3036, 3037, 3038, 3039, 3040, 3041, 0, 3042, 3043, 0, 3044, 0, 3045, 3046, 3047};
  for (int i = 0; i < 17; ++i) {
    TBBUTTON b{};
    ASSERT_TRUE(bar.GetButton(i, &b));
    EXPECT_EQ(b.idCommand, commands[i]) << i;
    EXPECT_EQ((b.fsStyle & TBSTYLE_SEP) != 0, commands[i] == 0) << i;
    if (commands[i]) {
      // Images are numbered by command and not by position: 3042 is at position 9 but uses image
      // 8, since separators have no image.
      EXPECT_EQ(b.iBitmap, commands[i] - 3034) << i;
    }
  }
  EXPECT_EQ(tw::mfc::ToolTipOf(bar.GetSafeHwnd(), 3044), "Undo last scroll or zoom.");
  EXPECT_EQ(tw::mfc::ToolTipOf(bar.GetSafeHwnd(), 3034), "Scroll left 10%");
  EXPECT_EQ(tw::mfc::ToolTipOf(bar.GetSafeHwnd(), 3047), "Save to file");

  // Sends one customisation notice as the tool bar would, and returns the plot's answer with the
  // command it filled in.
  auto ask = [&](UINT code, int index, char* text, int size) {
    NMTOOLBAR info{};
    info.hdr = NMHDR{bar.GetSafeHwnd(), kPlotToolBarId, code};
    info.iItem = index;
    info.pszText = text;
    info.cchText = size;
    const LRESULT answer = plot->SendMessage(WM_NOTIFY, kPlotToolBarId, reinterpret_cast<LPARAM>(&info));
    return std::pair{answer, info.tbButton.idCommand};
  };
  // Room for 7 characters and the closing zero, less than the first button's text needs.
  char text[8] = {};
  const auto [first, firstCommand] = ask(TBN_GETBUTTONINFOA, 0, text, sizeof text);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(firstCommand, 3034);
  EXPECT_STREQ(text, "Scroll ");  // cut to the caller's buffer
  EXPECT_EQ(ask(TBN_GETBUTTONINFOA, 13, text, sizeof text).first, 1);
  // Customisation counts buttons without separators, so 13 is the last index and 14 is answered
  // with 0, which ends the list.
  EXPECT_EQ(ask(TBN_GETBUTTONINFOA, 14, text, sizeof text).first, 0);
  EXPECT_EQ(ask(TBN_QUERYINSERT, 0, nullptr, 0).first, 1);
  EXPECT_EQ(ask(TBN_QUERYDELETE, 0, nullptr, 0).first, 1);
  EXPECT_EQ(ask(TBN_RESET, 0, nullptr, 0).first, 1);
  // A notice the plot does not handle is answered with 0.
  EXPECT_EQ(ask(TBN_ENDDRAG, 0, nullptr, 0).first, 0);

  // Hiding the tool bar is a setting of the plot.
  plot->SendMessage(WM_COMMAND, ID_PLOT_TOOLBAR, 0);
  EXPECT_FALSE(::IsWindowVisible(bar.GetSafeHwnd()));
  EXPECT_EQ(plot->GetSettings()->m_ShowToolBar, 0);
}

TEST_F(PlotWindow, ThePopupMenuShowsTheStatesOfItsCommands) {
  CXYPlotSetupData* s = ProfileSettings();
  s->m_MonochromePlot = 1;
  CXYPlot* plot = OpenPlot(s);
  // An answer of 0 closes the menu without a choice, so only its text is looked at.
  driver.AnswerPopupMenu(0);
  plot->BringUpAMenu();
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  const std::string menu = driver.PopupMenus()[0];
  // In menu text a single & marks the access key and a double one shows as a plain &.
  for (const char* item : {"&Modify...", "Modify Co&lors...", "&Undo scroll && zoom", "&Disable auto page",
                           "Close      Alt+F4", "&1. Scroll left 10%", "Zoom &out"})
    EXPECT_NE(menu.find(item), std::string::npos) << item << "\n" << menu;
  EXPECT_EQ(plot->GetPlotNumber(), GetPlotWindowCount());

  // A right click on the chart shows the same menu; its command runs.
  HWND chart = plot->Graphics().GetChart();
  ASSERT_NE(chart, nullptr);
  // The answer has to be ready before the click, because the menu opens while the click is
  // handled.
  driver.AnswerPopupMenu(ID_PLOT_ZOOM_IN);
  ::SendMessage(chart, WM_RBUTTONUP, 0, MAKELPARAM(50, 50));
  D::PumpPending();
  EXPECT_EQ(driver.PopupMenus().size(), 2u);
  // The zoom chosen from the menu kept a view, so the command did reach the plot.
  EXPECT_EQ(plot->GetUndoCount(), 1);
}

TEST_F(PlotWindow, APlotWindowWithItsToolBarOnTheScreen) {
  CXYPlotSetupData* s = ProfileSettings();
  s->m_WindowRectangle = RECT{0, 0, 640, 420};
  std::snprintf(s->m_szTitle, 260, "%s", "Station 5");
  s->m_ShowMarkLines = 1;
  // Colours are COLORREF values with red in the lowest byte: this one is green, 0x0000FF is red
  // and 0xFF0000 is blue.
  s->m_MarkLineColor = 0x008000;
  s->m_Axes[1].m_nDowncastLineColor = 0x0000FF;
  s->m_Axes[2].m_nDowncastLineColor = 0xFF0000;
  CXYPlot* plot = OpenPlot(s);
  std::vector<std::array<double, 3>> cast;
  // 101 points: pressure 0 to 400 in steps of 4, temperature from 25 down to 9 and salinity from
  // 34 up to 35, all inside the axes so that nothing pages.
  for (int i = 0; i <= 400; i += 4) cast.push_back({double(i), 25.0 - i / 25.0, 34.0 + i / 400.0});
  // Half is 50 points, so the first part ends at 196 and the second begins at 200, the pressure of
  // the mark sent between them.
  const std::size_t half = cast.size() / 2;
  Feed(plot, {cast.begin(), cast.begin() + static_cast<std::ptrdiff_t>(half)});
  CXYPlotLineAnnotation mark(200.f, 1);
  plot->SendMessage(WM_FLAGPOINT, reinterpret_cast<WPARAM>(&mark), 0);
  Feed(plot, {cast.begin() + static_cast<std::ptrdiff_t>(half), cast.end()});
  Tick(plot);
  // A full redraw, so the picture does not depend on the pieces in which the points were drawn.
  plot->SendMessage(WM_COMMAND, ID_PLOT_REFRESH, 0);
  D::PumpPending();
  tw::testing::ExpectWindowLooksAsKept(plot->GetSafeHwnd(), fs::path(TW_TEST_SOURCE_DIR) / "golden", "plot_window");
}

}  // namespace
}  // namespace CV2004
