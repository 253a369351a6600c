// The module object's processing run, its read cache, and the plot window's
// single-X loader, over real .cnv files and a headless plot window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/builddlg/BuildDlg.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartApi.h"
#include "platform/mfc/Clipboard.h"
#include "platform/mfc/TestDriver.h"
#include "platform/mfc/TextMetrics.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/chartix/Chartix.h"
#include "platform/testing/GoldenImage.h"
#include "processing/chartix/ColorLegendDlg.h"
#include "processing/chartix/PlotView.h"
#include "processing/chartix/SymbolLegendDlg.h"
#include "processing/chartix/TSRoutines.h"
#include "processing/chartix/tests/CnvFixtures.h"
#include "processing/chartix/tests/DialogFixtures.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using chartixtest::SCnv;
using chartixtest::SimpleCast;
using tw::mfc::TestDriver;

namespace {

// CChartix takes two callbacks. Passing this empty function for both lets the tests drive the
// module from one place without supplying real ones.
void NoLock() {}

// The File Setup page's part in a run: it records what the thread tells it.
class Recorder : public CWnd {
 public:
  // Message code and wParam in order of arrival. RunToEnd empties it before a run, and several
  // tests clear it just before the step whose messages they check.
  std::vector<std::pair<UINT, WPARAM>> messages;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Codes outside this closed range, such as WM_PAINT, are left out, so the expected lists hold
    // nothing but run messages. Each message still goes on to the base class, recorded or not.
    if (message >= WM_STEPDECK_RUN_BEGINS && message <= WM_START_STOP_PROCESSING) messages.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Points an axis at a variable. The unit is set on the new object before the axis gets it, and
// m_CalcID is set to the same identifier so that the two agree. The axis is also switched on, so a
// test that wants it off has to clear m_IncludeAxis after this call, not before.
void SetAxis(CAxis& axis, int calcID, int unitID) {
  CCalc* calc = CreateCalcObject(calcID);
  calc->SetUnitID(unitID);
  axis.SetCalc(calc);
  axis.m_CalcID = calcID;
  axis.m_IncludeAxis = 1;
}

// A module set up as a plain plot of one X and one Y variable, with a window in the place of the
// File Setup page. Tests adjust Setup(), call Select with files they have written, and then run.
struct Module {
  Module() {
    page.CreateEx(0, nullptr, "File Setup", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr);
    // The window must exist before its handle is copied here; the run's messages are recorded
    // through this handle.
    chartix.m_hProgressWnd = page.m_hWnd;
    CChartixPsu& s = chartix.Setup();
    s.m_PlotType.SetValue(0);
    // Axis 1, variable 81 in unit 6, is the one whose label reads "Temperature [ITS-90, deg C]" in
    // the zoomed ranges question further down.
    SetAxis(s.m_Axis[0], 64, 3);
    SetAxis(s.m_Axis[1], 81, 6);
    s.m_Axis[2].m_IncludeAxis = 0;
  }
  // Destroyed here, while the Recorder is still a whole object, so that its WindowProc override
  // can still take the messages that DestroyWindow sends.
  ~Module() { page.DestroyWindow(); }

  // Opens the files and reads their headers, which a run expects to find done. The reader at index
  // i belongs to the name at index i of m_InputFileArray. A failed open is reported with EXPECT
  // and its reader is still added, which keeps the two lists in step.
  void Select(const std::vector<std::string>& paths) {
    auto readers = std::make_shared<CnvReaderSet>();
    CChartixPsu& s = chartix.Setup();
    s.m_InputFileArray.clear();
    // The setup keeps a folder and bare file names, so the paths given must lie in the sandbox
    // folder for the two parts to join up again.
    s.m_InputDir = tw::testing::SandboxDir().string();
    for (const std::string& path : paths) {
      auto reader = std::make_unique<CCnvFileManager>();
      EXPECT_EQ(reader->Open(path, 1), 1);
      EXPECT_EQ(reader->ReadHeader(), 1);
      readers->push_back(std::move(reader));
      s.m_InputFileArray.push_back(std::filesystem::path(path).filename().string());
    }
    chartix.SetFileReaders(readers);
  }

  // Runs the module and pumps messages until the thread reports its end, then calls OnThreadEnded
  // as the page would. It suits runs that start a thread: when StartProcessing just redraws plots,
  // no end message comes to stop the loop. A failed ASSERT here leaves this method but not the
  // calling test.
  void RunToEnd() {
    // Without this the end message of an earlier run would satisfy the wait below at once.
    page.messages.clear();
    ASSERT_TRUE(chartix.StartProcessing());
    TestDriver::RunLoopUntil([&] { return !page.messages.empty() && page.messages.back().first == WM_STEPDECK_THREAD_ENDED; });
    chartix.OnThreadEnded();
  }

  CChartix chartix{NoLock, NoLock};
  Recorder page;
};

// Drops the wParams, so that tests compare which messages came and in what order.
std::vector<UINT> Codes(const std::vector<std::pair<UINT, WPARAM>>& messages) {
  std::vector<UINT> codes;
  for (const auto& m : messages) codes.push_back(m.first);
  return codes;
}

}  // namespace

// Skipping 10 scans suits the files of 50 but not the one of 5. The run therefore fails in the
// middle, asks whether to go on, and with Yes still reads the third file.
TEST(ChartixRun, ThreeFilesWithAFailingSecondGoOnWhenAskedTo) {
  TestDriver driver;
  Module m;
  // Five scans against the 10 to skip: this is the file that raises the error box.
  SCnv shortCast = SimpleCast(5);
  m.Select({SimpleCast(50).Write("a.cnv"), shortCast.Write("b.cnv"), SimpleCast(50).Write("c.cnv")});
  m.chartix.Setup().m_SkipAtStart = 10;
  driver.AnswerBox("Process Error", "'Scans to skip at start' is greater than the number of scans in*", IDOK);
  driver.AnswerBox("Application Error", "Do you want to process the next file?", IDYES);
  m.RunToEnd();
  // A failed file that the user passes over still ends with 1032.
  const std::vector<UINT> expected = {1029, 1031, 1032, 1031, 1032, 1031, 1032, 1030, 1034};
  EXPECT_EQ(Codes(m.page.messages), expected);
  // Back at 0 after a run through all three files, although the last one had index 2.
  EXPECT_EQ(m.chartix.Setup().m_LastProcessed, 0);
  const CCnvFileManager& third = *(*m.chartix.GetFileReaders())[2];
  // 50 scans less the 10 skipped at the start.
  EXPECT_EQ(third.GetScansRead(), 40);
  EXPECT_TRUE(third.HasData(m.chartix.m_nAxisColumn[1]));
}

// The setup asks for a variable that the headers do not have. The first file fails and the second
// is not begun, so 1031 comes once.
TEST(ChartixRun, AMissingAxisVariableStopsAtTheFirstFile) {
  TestDriver driver;
  Module m;
  m.Select({SimpleCast(20).Write("a.cnv"), SimpleCast(20).Write("b.cnv")});
  SetAxis(m.chartix.Setup().m_Axis[1], 81, 6);
  m.chartix.Setup().m_Axis[1].GetCalc()->SetOrdinal(1);  // no secondary temperature in the files
  // The box below has to be answered in a batch run as well.
  m.chartix.m_bFromBatch = 1;
  driver.AnswerBox("Processing Error", "Cannot process file 'a.cnv'. Setup is inconsistent.", IDOK);
  m.RunToEnd();
  // 1033 stands where a run that goes through has 1032 and, at its end, 1030.
  const std::vector<UINT> expected = {1029, 1031, 1033, 1034};
  EXPECT_EQ(Codes(m.page.messages), expected);
  EXPECT_EQ(m.chartix.Setup().m_LastProcessed, 0);
}

// Three changes of the setup after one full run, from the cheapest to the dearest: a colour needs
// just a redraw, a variable already read needs processing without reading, and a changed skip
// needs the files again. m_bDataLoaded tells whether the data in memory still serve.
TEST(ChartixRun, TheReadCacheRereadsOnlyWhatItMust) {
  TestDriver driver;
  Module m;
  m.Select({SimpleCast(30).Write("a.cnv")});
  SetAxis(m.chartix.Setup().m_Axis[2], 12, 58);  // conductivity read too
  m.RunToEnd();
  // Just the object is made here, without CreateEx. It is ended with DestroyPlotWindow, as the
  // Plot fixture does too, and not with delete.
  auto* view = new CPlotView(&m.chartix);  // a plot window exists after a run

  // Unchanged, or only a colour changed: no thread, the plots are drawn again.
  m.chartix.Setup().m_Axis[1].m_LineColor = RGB(0, 128, 0);
  m.page.messages.clear();
  // Set to 0 so that the 1 expected below can come from nothing but StartProcessing and the
  // messages it posts.
  view->m_Rebuild[0] = 0;
  view->m_Charts[0] = reinterpret_cast<HWND>(1);  // stands for a chart shown
  ASSERT_TRUE(m.chartix.StartProcessing());
  TestDriver::PumpPending();
  // The focus request is the one message; the codes that a thread sends are missing, which shows
  // that none ran. RunToEnd could not be used here, as it would wait for an end message.
  EXPECT_EQ(Codes(m.page.messages), std::vector<UINT>{WM_CHARTIX_FOCUS_PLOT});
  EXPECT_EQ(view->m_Rebuild[0], 1);
  // The handle 1 is no real window, so it is taken out again before DestroyPlotWindow runs at the
  // end of the test.
  view->m_Charts[0] = nullptr;
  EXPECT_EQ(m.chartix.m_bDataLoaded, 1);

  // Another variable that is in memory: the thread runs, but reads nothing.
  m.chartix.Setup().m_Axis[2].m_IncludeAxis = 0;
  // Conductivity was on the third axis in the first run, so its column is already in memory when
  // it moves to the Y axis.
  SetAxis(m.chartix.Setup().m_Axis[1], 12, 58);
  EXPECT_TRUE(m.chartix.NeedsReprocessing());
  EXPECT_EQ(m.chartix.m_bDataLoaded, 1);
  // Called directly on the test's own thread; it succeeds with the columns held from the first
  // run.
  EXPECT_EQ(m.chartix.ProcessFile(0), 1);

  // A read setting changed: every file is read again.
  m.chartix.Setup().m_SkipBetweenPoints = 2;
  EXPECT_TRUE(m.chartix.NeedsReprocessing());
  // NeedsReprocessing does more than answer: on a changed read setting it also marks the loaded
  // data as no longer usable. The 1 seen two steps earlier becomes 0 here.
  EXPECT_EQ(m.chartix.m_bDataLoaded, 0);
  view->DestroyPlotWindow();
}

namespace {

// A cast whose columns' header spans are 0..10.
std::string CastWithSpan(const std::string& name, int scans, double lift) {
  SCnv cnv = SimpleCast(scans);
  for (auto& scan : cnv.scans) scan[1] += lift;
  // Each "# span " line is kept up to its '=' and then given 0 and 10 as limits. Automatic ranges
  // in the tests can then be worked out by hand, whatever the data are: with padding of 5 percent,
  // a maximum of 10 becomes 10.5.
  std::vector<std::string> header = cnv.HeaderLines();
  for (auto& line : header)
    if (line.rfind("# span ", 0) == 0)
      line = line.substr(0, line.find('=') + 1) + chartixtest::Field(chartixtest::kPressure, 0.0) + "," +
             chartixtest::Field(chartixtest::kPressure, 10.0);
  return cnv.Write(name, header);
}

// Adds the plot window to the module. Setup changes made before Show are in the first plot; later
// ones reach the chart when they are copied to m_WorkingPsu and the plot is built again.
struct Plot : Module {
  // The data must have been read before a plot can be built from them, hence the run first, then
  // the window, then plot 0. A failed ASSERT returns to the test, which goes on.
  void Show() {
    RunToEnd();
    view = new CPlotView(&chartix);
    ASSERT_TRUE(view->CreateEx(0, nullptr, "Chartix View", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr));
    ASSERT_EQ(view->BuildPlot(0), 1);
  }
  ~Plot() {
    // Runs before ~Module, so the window is closed while the module object and the page it talks
    // to still exist. A test that did not call Show has no window to close.
    if (view) view->DestroyPlotWindow();
  }
  CPlotView* view = nullptr;
};

}  // namespace

// Padding is a percentage of the span: 5 percent of 0..10 is 0.5. That gives 10.5 at the top, but
// at the bottom the -0.5 is held at 0 because the smallest value is not negative.
TEST(ChartixLoader, AutoRangesArePaddedAndNeverBelowANonNegativeMinimum) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  CAxis& t = m.chartix.Setup().m_Axis[1];
  t.m_AutoRange = 1;
  t.m_LinearScale = 1;
  m.chartix.Setup().m_AutoRangePadding = 5;
  m.Show();
  EXPECT_DOUBLE_EQ(m.view->GetAxisMinimum(1, 0), 0.0);
  EXPECT_DOUBLE_EQ(m.view->GetAxisMaximum(1, 0), 10.5);
  // A plain plot with an automatic range leaves the range to the chart.
  HWND chart = m.view->m_Charts[0];
  PEnset(chart, 3006, 0);
  EXPECT_EQ(PEnget(chart, 3050), 0);
  // A logarithmic axis with a fixed minimum of 0 starts at 1e-8.
  t.m_AutoRange = 0;
  t.m_LinearScale = 0;
  t.m_FixedMinimum = 0;
  // The view takes its ranges from the working copy, so the changed setup has to be copied there
  // before GetAxisMinimum can see it.
  m.chartix.m_WorkingPsu = m.chartix.Setup();
  // Zero has no logarithm, so a small positive number takes its place.
  EXPECT_DOUBLE_EQ(m.view->GetAxisMinimum(1, 0), 1e-8);
}

// Curves of unequal length share one array. With 100 points as the longest, scan i of file f lies
// at 100 * f + i, and the short second file is filled up with its last value.
TEST(ChartixLoader, OverlayCurvesAreOffsetAndPaddedToTheLongestFile) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 100, 0), CastWithSpan("b.cnv", 80, 0), CastWithSpan("c.cnv", 100, 0)});
  CChartixPsu& s = m.chartix.Setup();
  s.m_PlotType.SetValue(1);
  s.m_Axis[1].m_AutoRange = 1;
  s.m_Axis[1].m_LinearScale = 1;
  s.m_AutoRangePadding = 5;
  // The offset is multiplied by the file's index, so the three files are raised by 0, 2 and 4.
  s.m_OverlaySetup.m_Offset[0] = 2;
  m.Show();
  HWND chart = m.view->m_Charts[0];
  ASSERT_EQ(PEnget(chart, 2115), 3);
  ASSERT_EQ(PEnget(chart, 2120), 100);
  // Three curves of 100 points each, one file after the other.
  std::vector<float> y(300);
  ASSERT_EQ(PEvget(chart, 2140, y.data()), 300);
  const float first = 10.0f;  // the temperature of scan 0
  EXPECT_NEAR(y[0], first, 1e-4);
  EXPECT_NEAR(y[100], first + 2, 1e-4) << "the second file lifted by 2";
  EXPECT_NEAR(y[200], first + 4, 1e-4) << "the third by 4";
  // The second file ends with scan 79, at y[179]. The entries y[180] to y[199] repeat it.
  for (int i = 80; i < 100; ++i) EXPECT_EQ(y[100 + i], y[100 + 79]) << "repeats of the last point, " << i;
  // The span's top of 10, the largest offset of 4, and padding of 0.5, which is 5 percent of the
  // unshifted span of 10: 14.5.
  EXPECT_DOUBLE_EQ(m.view->GetAxisMaximum(1, 0), 10 + 4 + 0.5);
  // The first file is not lifted, so the lower end stays where a single file would have it.
  EXPECT_DOUBLE_EQ(m.view->GetAxisMinimum(1, 0), 0);
}

// Serial dates count days, so an elapsed second adds 1/86400. The variable, unit and start date
// are put straight into the view, and the conversions are called without building the plot again.
TEST(ChartixLoader, ElapsedTimesBecomeSerialDatesWithTheirFractions) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  m.Show();
  CPlotView& v = *m.view;
  v.m_nXCalcID = 84;
  v.m_nXUnit = 52;
  v.m_StartDate = tw::chart::SDateRecord{3, 5, 113, 14, 7, 59, 0, 0};
  double start = 0;
  // The expected start comes from the chart library's own conversion, so both sides of the
  // comparison use the same day count.
  PEdatetoserial(&start, &v.m_StartDate, 1);
  EXPECT_NEAR(v.ElapsedToSerial(0), start, 1e-9);
  EXPECT_NEAR(v.ElapsedToSerial(1.5), start + 1.5 / 86400, 1e-9) << "fractions of a second are kept";
  // There and back again. The looser tolerance fits the change of unit: 1e-9 of a day is about
  // 1e-4 of a second.
  EXPECT_NEAR(v.SerialToXValue(v.ElapsedToSerial(3600.25)), 3600.25, 1e-4);
  // Day of the year 1.0 (unit 27) is 1 January 00:00 of the start year.
  v.m_nXUnit = 27;
  v.m_StartDate = tw::chart::SDateRecord{1, 1, 113, 0, 0, 0, 0, 0};
  double january = 0;
  PEdatetoserial(&january, &v.m_StartDate, 1);
  // Days of the year start at 1, so 1.0 adds nothing to midnight on 1 January.
  EXPECT_NEAR(v.ElapsedToSerial(1.0), january, 1e-9);
  // Seconds since 1970 as stored (identifier 117).
  v.m_nXCalcID = 117;
  // 25569 is the serial day of 1 January 1970. A day and a half of seconds later makes 25570.5.
  EXPECT_DOUBLE_EQ(v.UnixSecondsToSerial(0), 25569);
  EXPECT_DOUBLE_EQ(v.UnixSecondsToSerial(86400 * 1.5), 25570.5);
  EXPECT_EQ(CPlotView::SecondsSince1980({1, 1, 80, 0, 0, 0}), 0);
  // 1980 was a leap year: its 366 days, then 31 + 28 days to 1 March 1981, then one second. The
  // year goes in as 81, counted from 1900, but comes back below as 1981.
  EXPECT_EQ(CPlotView::SecondsSince1980({3, 1, 81, 0, 0, 1}), (366 + 59) * 86400LL + 1);
  const auto back = CPlotView::DateFromSeconds1980((366 + 59) * 86400LL + 1);
  EXPECT_EQ(back.year, 1981);
  EXPECT_EQ(back.month, 3);
  EXPECT_EQ(back.day, 1);
}

TEST(ChartixPlotView, MenusPerModeAndPaging) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0), CastWithSpan("b.cnv", 20, 0), CastWithSpan("c.cnv", 20, 0)});
  m.Show();
  CPlotView& v = *m.view;
  CString text;
  // The item for plot i has the identifier ID_VIEW_PLOT_FIRST + i and shows the name of its file.
  ASSERT_GT(v.m_View.GetMenuString(ID_VIEW_PLOT_FIRST + 1, text, MF_BYCOMMAND), 0);
  EXPECT_EQ(std::string(text), "b.cnv");
  // The item of the plot shown carries the check mark, and nothing is zoomed yet, so Undo Zoom is
  // grey.
  EXPECT_EQ(v.m_View.GetMenuState(ID_VIEW_PLOT_FIRST, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_NE(v.m_View.GetMenuState(ID_VIEW_UNDO_ZOOM, MF_BYCOMMAND) & MF_GRAYED, 0u);
  ::SendMessage(v.m_hWnd, WM_COMMAND, ID_VIEW_PRIOR, 0);
  EXPECT_EQ(v.m_nCurrentPlot, 2) << "before the first comes the last";
  ::SendMessage(v.m_hWnd, WM_COMMAND, ID_VIEW_NEXT, 0);
  EXPECT_EQ(v.m_nCurrentPlot, 0) << "after the last comes the first";
  // Plot 2 was shown for a moment by the first step; its check mark must be gone once plot 0 is
  // back.
  EXPECT_EQ(v.m_View.GetMenuState(ID_VIEW_PLOT_FIRST + 2, MF_BYCOMMAND) & MF_CHECKED, 0u);

  // One file: no plot items, no paging; an overlay adds the legend item.
  v.BuildMenus(0, 0);
  // GetMenuState returns -1 for an item that is not in the menu at all, which sets a missing item
  // apart from a grey one.
  EXPECT_EQ(v.m_View.GetMenuState(ID_VIEW_NEXT, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(v.m_View.GetMenuState(ID_VIEW_LEGEND, MF_BYCOMMAND), static_cast<UINT>(-1));
  v.BuildMenus(1, 0);
  EXPECT_NE(v.m_View.GetMenuState(ID_VIEW_LEGEND, MF_BYCOMMAND), static_cast<UINT>(-1));

  // Asking for the highlighted curve again switches the highlight off.
  int request[4] = {1, 2, RGB(255, 0, 0), 3};
  ::SendMessage(v.m_hWnd, WM_PLOT_HIGHLIGHT, 0, reinterpret_cast<LPARAM>(request));
  EXPECT_EQ(v.m_nHighlightFile, 1);
  ::SendMessage(v.m_hWnd, WM_PLOT_HIGHLIGHT, 0, reinterpret_cast<LPARAM>(request));
  EXPECT_EQ(v.m_nHighlightFile, -1);
  // Off is -1 in both the file and the column, since a highlight may name either of them alone.
  EXPECT_EQ(v.m_nHighlightColumn, -1);
}

// A drag of the mouse over the upper half of the graph, all but its edges across.
void ZoomToTheUpperHalf(HWND chart) {
  // The corners come from the chart's own graph rectangle, so the drag fits any window size. It
  // starts exactly at the top edge, which makes the zoomed range begin at the end of the axis.
  const RECT graph = tw::chart::ChartOf(chart)->GraphArea();
  ::SendMessage(chart, WM_LBUTTONDOWN, 1, MAKELPARAM(graph.left + 5, graph.top));
  ::SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(graph.right - 5, (graph.top + graph.bottom) / 2));
}

// A reversed axis is drawn from negated values, so the range the chart reports has to be negated
// and its ends swapped before it means anything to the user. The test also takes the zoomed range
// over into the setup.
TEST(ChartixPlotView, ZoomOnAReversedAxisReadsBackInTheVariablesUnits) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  CAxis& t = m.chartix.Setup().m_Axis[1];
  t.m_ReverseScale = 1;
  t.m_LinearScale = 1;
  t.m_AutoRange = 0;
  t.m_FixedMinimum = 0;
  t.m_FixedMaximum = 100;
  m.Show();
  HWND chart = m.view->m_Charts[0];
  // The upper half of the plot: 0 to 50 on an axis with 100 at the bottom.
  ZoomToTheUpperHalf(chart);
  // This property reads other than 0 as long as a zoom is in effect, here and in the tests below.
  ASSERT_NE(PEnget(chart, 3283), 0);
  // Without the swap of the ends the negated range would come out as 50 to 0.
  EXPECT_LT(m.view->m_AxisMin[1], m.view->m_AxisMax[1]);
  EXPECT_NEAR(m.view->m_AxisMin[1], 0, 1);
  // Half of 0..100. The tolerance of 1 allows for the drag ending on a whole pixel.
  EXPECT_NEAR(m.view->m_AxisMax[1], 50, 1);
  EXPECT_EQ(m.view->m_View.GetMenuState(ID_VIEW_UNDO_ZOOM, MF_BYCOMMAND) & MF_GRAYED, 0u);

  // The zoomed ranges become the axes' fixed ranges when the user agrees.
  std::string offered;
  // The trailing * matches the list of ranges, whose numbers depend on pixels. The handler keeps
  // the full text so that the axis label in it can be checked afterwards.
  driver.AnswerBox("Zoomed Ranges", "Do you want to set these ranges on your axis tabs?\n\n*",
                   [&](const std::string&, const std::string& text, UINT) {
                     offered = text;
                     return IDYES;
                   });
  // Messages from the first run are dropped, so the list below holds what the command alone has
  // sent.
  m.page.messages.clear();
  ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_VIEW_SET_ZOOMED, 0);
  EXPECT_NE(offered.find("Temperature [ITS-90, deg C], "), std::string::npos) << offered;
  EXPECT_EQ(m.chartix.Setup().m_Axis[1].m_AutoRange, 0);
  EXPECT_NEAR(m.chartix.Setup().m_Axis[1].m_FixedMinimum, 0, 1);
  EXPECT_NEAR(m.chartix.Setup().m_Axis[1].m_FixedMaximum, 50, 1);
  // The page is asked to run again, because the fixed ranges in the setup have changed.
  EXPECT_EQ(Codes(m.page.messages), std::vector<UINT>{WM_START_STOP_PROCESSING});
  EXPECT_NE(m.view->m_View.GetMenuState(ID_VIEW_SET_ZOOMED, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// A setup is written out, one element is cut from the text, and the file is read back. The read
// must fail, and its message must name the bad elements without going on to announce a question.
TEST(ChartixSetupFile, ASetupThatCannotBeReadEndsItsMessageWithTheBadElements) {
  TestDriver driver;
  Module m;
  const std::string path = (tw::testing::SandboxDir() / "plot.psa").string();
  ASSERT_EQ(m.chartix.WritePsaFileXML(path), 1);
  std::string text = tw::testing::ReadFile(path);
  const std::size_t at = text.find("<LineColor value=\"8388608\" />");
  // Erasing at npos would throw, so the test stops here if the element is not written in exactly
  // this form.
  ASSERT_NE(at, std::string::npos);
  text.erase(at, std::strlen("<LineColor value=\"8388608\" />"));
  tw::testing::WriteFile(path, text);
  std::string shown;
  driver.AnswerBox("Program Setup File Serialization Error", "An error occurred while reading file *",
                   [&](const std::string&, const std::string& t, UINT) {
                     shown = t;
                     return IDOK;
                   });
  EXPECT_EQ(m.chartix.ReadPsuFile(path, 1), 0);
  EXPECT_EQ(shown.find("You will be asked"), std::string::npos);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), '.');
  EXPECT_NE(shown.find(".\nBad elements:\n\n"), std::string::npos);
}

// With two files the valid indices are 0 and 1. Starting at 5 brings a box and ends the run with
// 1033 before the 1031 of any file.
TEST(ChartixRun, AResumeIndexPastTheFilesIsReportedAndNothingRuns) {
  TestDriver driver;
  Module m;
  m.Select({SimpleCast(20).Write("a.cnv"), SimpleCast(20).Write("b.cnv")});
  m.chartix.m_nStartIndex = 5;
  driver.AnswerBox("Cannot Resume Processing", "*", IDOK);
  m.RunToEnd();
  const std::vector<UINT> expected = {1029, 1033, 1034};
  EXPECT_EQ(Codes(m.page.messages), expected);
  // The index asked for is kept, not set back to 0 as after a run that goes through.
  EXPECT_EQ(m.chartix.Setup().m_LastProcessed, 5);
}

// The X axis holds elapsed seconds but is to be shown as dates, so the chart must get serial days
// counted from the cast's start time, with the automatic label changed to match.
TEST(ChartixLoader, AnElapsedTimeAxisShowsDatesAndTimes) {
  TestDriver driver;
  Plot m;
  m.Select({SimpleCast(40).Write("a.cnv")});
  CAxis& x = m.chartix.Setup().m_Axis[0];
  // Replaces the pressure axis that the fixture set up, so the other X settings follow after it.
  SetAxis(x, 84, 52);
  x.m_LinearScale = 1;
  x.m_AutoDivisions = 1;
  x.m_ReverseScale = 0;
  x.m_ShowDateTime = 1;
  x.m_AutoLabel = 1;
  x.m_AutoRange = 1;
  m.Show();
  HWND chart = m.view->m_Charts[0];
  EXPECT_EQ(PEnget(chart, 3018), 1);
  EXPECT_EQ(PEnget(chart, 3016), 1);
  char label[256];
  PEszread(chart, 3000, label);
  EXPECT_STREQ(label, "Date/Time");
  std::vector<double> serials(40);
  ASSERT_EQ(PEvget(chart, 3013, serials.data()), 40);
  tw::chart::SDateRecord start{3, 5, 113, 14, 7, 59, 0, 0};
  double serial = 0;
  PEdatetoserial(&serial, &start, 1);
  EXPECT_NEAR(serials[0], serial, 1e-9);
  // Scans a quarter of a second apart must stay 0.25 / 86400 of a day apart. The tolerance of 1e-9
  // day is under a tenth of a millisecond, so times rounded to whole seconds would fail.
  EXPECT_NEAR(serials[1] - serials[0], 0.25 / 86400, 1e-9) << "24 Hz and 4 Hz scans keep their own places";
  // With this environment variable set to a path, the chart is also saved as a picture to look at.
  // The test's outcome does not depend on it.
  if (const char* out = std::getenv("TW_CHART_SAMPLE")) {
    const SIZE size{640, 400};
    PEcopypngtofile(chart, &size, out);
  }
}

TEST(ChartixCommandLine, OutputFileNeedsOneInputFileAndNoConfigurationIsTaken) {
  TestDriver driver;
  Module m;
  IStepdeck* p = m.chartix.GetInterface();
  EXPECT_EQ(p->GetKind(), 13);
  // The call reports success although there is no such file, and nothing is stored from it.
  EXPECT_EQ(p->SetConfigurationFile("/no/such/file.xmlcon"), 1);
  EXPECT_TRUE(m.chartix.m_strConfigurationOverride.empty());
  m.chartix.Setup().m_InputFileArray = {"a.cnv", "b.cnv"};
  p->SetOutputFile("plot");
  // One output name cannot serve two plots, so with two input files it is not taken. The same call
  // after the list is cut to one file is.
  EXPECT_TRUE(m.chartix.m_strOutputFileOverride.empty());
  m.chartix.Setup().m_InputFileArray = {"a.cnv"};
  p->SetOutputFile("plot");
  EXPECT_EQ(m.chartix.m_strOutputFileOverride, "plot");
  p->SetStartFileIndex(3);
  EXPECT_EQ(p->GetFileIndex(), 3);
}

// A reversed logarithmic axis too: drawn from its negated data like a linear
// one, with the small values at the top.
TEST(ChartixPlotView, ZoomOnALogarithmicAxisReadsBackItsValues) {
  TestDriver driver;
  // Each pass builds its own module and window, so no zoom or range of the first pass reaches the
  // second.
  for (int reversed : {0, 1}) {
    Plot m;
    m.Select({CastWithSpan("a.cnv", 20, 0)});
    CAxis& t = m.chartix.Setup().m_Axis[1];
    t.m_ReverseScale = reversed;
    t.m_LinearScale = 0;
    t.m_AutoRange = 0;
    t.m_FixedMinimum = 1;
    t.m_FixedMaximum = 1000;
    m.Show();
    HWND chart = m.view->m_Charts[0];
    ZoomToTheUpperHalf(chart);
    ASSERT_NE(PEnget(chart, 3283), 0);
    // The upper half of three decades, values and not their logarithms:
    // 10^1.5 to 10^3, or reversed 1 to 10^1.5.
    EXPECT_NEAR(m.view->m_AxisMin[1], reversed ? 1 : std::pow(10.0, 1.5), reversed ? 0.1 : 2) << reversed;
    EXPECT_NEAR(m.view->m_AxisMax[1], reversed ? std::pow(10.0, 1.5) : 1000, reversed ? 2 : 10) << reversed;
    ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_VIEW_UNDO_ZOOM, 0);
    EXPECT_EQ(PEnget(chart, 3283), 0);
    // Undoing gives back the fixed range itself, not a value read from pixels, hence the exact
    // comparison.
    EXPECT_DOUBLE_EQ(m.view->m_AxisMin[1], 1);
    EXPECT_DOUBLE_EQ(m.view->m_AxisMax[1], 1000);
    EXPECT_NE(m.view->m_View.GetMenuState(ID_VIEW_UNDO_ZOOM, MF_BYCOMMAND) & MF_GRAYED, 0u);
  }
}

// The module remembers the window's place for the next plot window. Moves made while the window is
// maximised must not overwrite it.
TEST(ChartixPlotView, OnlyANormalWindowRectangleIsKept) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  m.Show();
  m.view->MoveWindow(10, 20, 500, 400);
  // A copy, so it can be compared with the rectangle after the window has been maximised and
  // moved.
  const RECT normal = m.chartix.m_PlotRect;
  EXPECT_EQ(normal.left, 10);
  // The left edge at 10 plus the width of 500.
  EXPECT_EQ(normal.right, 510);
  m.view->ShowWindow(SW_MAXIMIZE);
  m.view->MoveWindow(0, 0, 900, 700);
  EXPECT_EQ(m.chartix.m_PlotRect.right, normal.right);
  EXPECT_EQ(m.chartix.m_PlotRect.bottom, normal.bottom);
}

namespace {

// A simulated cast: warm fresher water over a cold saltier deep layer.
SCnv SimulatedTSCast(int temperatureUnit) {
  SCnv cnv;
  const chartixtest::SColumn temperature{81, temperatureUnit, 0};
  cnv.columns = {chartixtest::kPressure, temperature, chartixtest::kSalinity, chartixtest::kFlag};
  for (int i = 0; i < 200; ++i) {
    // 200 scans, from 0 to 995 in steps of 5.
    const double p = 5.0 * i;
    // Falls from 20 at the surface to about 4.3 at the last scan. With salinity rising from 34 to
    // about 35.2, the whole cast lies inside the 0..25 by 33..36 window of TSPlot.
    const double t90 = 4.0 + 16.0 * std::exp(-p / 250.0);
    // The curve is worked out in ITS-90 and converted for unit 8, so casts in either unit describe
    // the same water.
    const double t = temperatureUnit == 8 ? chartix::FromTemperature90(t90, 8) : t90;
    // The values must follow the order of cnv.columns: pressure, temperature, salinity, flag.
    cnv.scans.push_back({p, t, 34.0 + 1.2 * (1.0 - std::exp(-p / 300.0)), 0.0});
  }
  return cnv;
}

// A temperature and salinity plot with density contours. Axis 0 is temperature and axis 1
// salinity. The constructor does not call Show, so a test can still change ranges or contour
// settings before the run.
struct TSPlot : Plot {
  explicit TSPlot(int temperatureUnit = 6) {
    CChartixPsu& s = chartix.Setup();
    s.m_PlotType.SetValue(4);
    CTS_PlotSetup& ts = s.m_TS_PlotSetup;
    SetAxis(ts.m_Axis[0], 81, temperatureUnit);
    SetAxis(ts.m_Axis[1], 70, 49);
    // Fixed ranges on both axes, so that the contour tests know exactly which temperatures and
    // salinities are shown.
    for (CAxis& a : ts.m_Axis) a.m_AutoRange = 0, a.m_LinearScale = 1, a.m_ReverseScale = 0, a.m_AutoLabel = 1;
    Range(0, 0, 25);
    Range(1, 33, 36);
    ts.m_Variable.SetValue(0);
    ts.m_Start = 20;
    ts.m_Interval = 0.5;
    ts.m_PointsPerLine = 40;
    ts.m_Color = RGB(128, 0, 128);
    // The file is written in the unit that the temperature axis asks for.
    Select({SimulatedTSCast(temperatureUnit).Write("ts.cnv")});
  }
  void Range(int axis, double minimum, double maximum) {
    CAxis& a = chartix.Setup().m_TS_PlotSetup.m_Axis[axis];
    a.m_FixedMinimum = minimum;
    a.m_FixedMaximum = maximum;
  }
  // Number of entries in the chart's contour arrays. With a null buffer PEvget returns the count
  // and copies nothing, which tests use to size their vectors. The view exists from Show on, so
  // this must come after it.
  int Cells() const { return PEvget(view->m_Charts[0], 3246, nullptr); }
};

}  // namespace

// Works on the contour functions alone, with no window. Each point returned for a density is fed
// back into the density formula and must give that density again, for both contour variables.
TEST(ChartixTSPlot, ContourPointsLieOnTheirDensity) {
  std::vector<double> t(40), s(40);
  for (int variable : {0, 1}) {
    const double value = variable == 0 ? 26.0 : 300.0;
    // Ranges go in as temperature 0..25, then salinity 33..36. The two arrays need room for the 40
    // points asked for, and the return value is the number written.
    ASSERT_EQ(chartix::ComputeContourEndpoints(value, 0, 25, 33, 36, 40, t.data(), s.data(), variable), 40);
    for (int i = 0; i < 40; ++i)
      EXPECT_LT(std::fabs(chartix::ComputeContourVariable(s[i], t[i], variable) - value), 1e-6) << variable << " " << i;
  }
  // A value that crosses no edge leaves the arrays as they were.
  t.assign(40, -1);
  // 5.0 is less than the density of the lightest water in this window, about 21.8 in its warm,
  // fresh corner, so no line passes through.
  EXPECT_EQ(chartix::ComputeContourEndpoints(5.0, 0, 25, 33, 36, 40, t.data(), s.data(), 0), 0);
  EXPECT_EQ(t[0], -1);
  // The scales are each other's inverse.
  for (int unit : {5, 6, 8, 9}) EXPECT_NEAR(chartix::ToTemperature90(chartix::FromTemperature90(12.5, unit), unit), 12.5, 1e-12);
}

TEST(ChartixTSPlot, TheSimulatedCastWithItsContoursMatchesTheGoldenImage) {
  TestDriver driver;
  TSPlot m;
  m.Show();
  HWND chart = m.view->m_Charts[0];
  ASSERT_GT(m.Cells(), 0);
  std::vector<int> types(static_cast<std::size_t>(m.Cells()));
  PEvget(chart, 3246, types.data());
  EXPECT_EQ(types[0], 38);
  // Entries 0 to 39 are the points of the first contour, and entry 40 is its label.
  EXPECT_EQ(types[40], 0) << "each line of 40 points ends with its label";
  const std::filesystem::path out = tw::testing::SandboxDir() / "ts.png";
  const SIZE size{640, 480};
  ASSERT_TRUE(PEcopypngtofile(chart, &size, out.string().c_str()));
  // Compared with the picture kept as "ts" in the golden folder of the test sources.
  tw::testing::ExpectImageLooksAsKept(out, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden", "ts");
}

// The zoomed ranges travel through the setup: ApplyTSZoom writes them there and asks for a new
// run, the page copies the setup to the working copy, and BuildPlot then puts the user's own
// ranges back. The plot keeps the zoom while the setup ends as it was.
TEST(ChartixTSPlot, AZoomRebuildsThePlotWithItsRangesWhileTheSetupKeepsItsOwn) {
  TestDriver driver;
  TSPlot m;
  m.Show();
  // The ranges a zoom read back: temperature 10 to 20, salinity 34 to 35.
  m.view->m_AxisMin = {10, 34};
  m.view->m_AxisMax = {20, 35};
  m.page.messages.clear();
  m.view->ApplyTSZoom();
  // A reference into the live setup, so the later checks see the ranges change and come back.
  const CTS_PlotSetup& ts = m.chartix.Setup().m_TS_PlotSetup;
  EXPECT_EQ(ts.m_Axis[0].m_FixedMinimum, 10.0) << "the zoomed range, for the rebuild the File Setup page is asked for";
  EXPECT_EQ(Codes(m.page.messages), std::vector<UINT>{WM_START_STOP_PROCESSING});
  m.chartix.m_WorkingPsu = m.chartix.Setup();  // what the File Setup page does with the request
  ASSERT_EQ(m.view->BuildPlot(0), 1);
  // Restored by BuildPlot. Until then the setup held the zoomed 10.
  EXPECT_EQ(ts.m_Axis[0].m_FixedMinimum, 0.0);
  EXPECT_EQ(ts.m_Axis[0].m_FixedMaximum, 25.0);
  EXPECT_EQ(ts.m_Axis[1].m_FixedMinimum, 33.0);
  EXPECT_EQ(ts.m_Axis[1].m_FixedMaximum, 36.0);
  EXPECT_EQ(m.chartix.m_WorkingPsu.m_TS_PlotSetup.m_Axis[0].m_FixedMaximum, 20.0) << "the plot keeps the zoom";
  // A second zoom keeps the setup's own ranges saved.
  m.view->m_AxisMin = {12, 34.2};
  // The ranges to restore are still the user's 0..25 and 33..36. Had the second zoom saved what it
  // found in the plot, 10..20 would come back instead.
  m.view->ApplyTSZoom();
  m.chartix.m_WorkingPsu = m.chartix.Setup();
  ASSERT_EQ(m.view->BuildPlot(0), 1);
  EXPECT_EQ(ts.m_Axis[0].m_FixedMinimum, 0.0);
  EXPECT_EQ(ts.m_Axis[1].m_FixedMaximum, 36.0);
}

// Both axes reach outside the limits, but one box comes, about the temperature, with its limits
// given in the axis's own unit. The plot itself is still built, without contours.
TEST(ChartixTSPlot, RangesOutsideTheEquationOfStateGetNoContours) {
  TestDriver driver;
  TSPlot m(8);
  // -10.01 degrees Celsius in IPTS-68 Fahrenheit, with salinity out of range too: the temperature wins.
  m.Range(0, chartix::FromTemperature90(-10.01, 8), 70);
  m.Range(1, -1, 36);
  driver.AnswerBox("Cannot Show Contours", "Temperature [IPTS-68, deg F] must lie within a range of 14.00 to 122.02.", IDOK);
  m.Show();
  EXPECT_EQ(m.Cells(), 0);
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_TRUE(driver.Unexpected().empty());
}

// Contour values start at m_Start and rise by m_Interval. Up to 500 values in a row may miss the
// plot before the first line, and the number of cells is limited. The cases sit on both sides of
// the first limit and run into the second.
TEST(ChartixTSPlot, MissesBeforeTheFirstLineAndTheCellCap) {
  TestDriver driver;
  struct Case {
    double start, interval;
    bool drawn;
    int cells;  // 0: any
  };
  // The lightest water of the plot (warmest, freshest corner); a value just above it crosses the plot.
  const double first = chartix::ComputeSigmaEOS80(33, 25, 0) + 0.005;
  const Case cases[] = {
      {0.0, 0.01, false, 0},                 // more than 500 empty values first
      {first - 500 * 0.01, 0.01, true, 0},   // 500 empty values, then lines
      {first - 501 * 0.01, 0.01, false, 0},  // the 501st empty value ends the drawing
      {26.0, 0.0, true, 20001},              // one line over and over, cut at 20000 cells plus its label
  };
  for (const Case& c : cases) {
    // A new plot for each case, with the start and interval set before Show, since the contours
    // are made while the plot is built.
    TSPlot m;
    m.chartix.Setup().m_TS_PlotSetup.m_Start = c.start;
    m.chartix.Setup().m_TS_PlotSetup.m_Interval = c.interval;
    m.Show();
    EXPECT_EQ(m.Cells() > 0, c.drawn) << c.start;
    if (c.cells) {
      EXPECT_EQ(m.Cells(), c.cells);
    }
  }
}

// The same round trip as above, but begun by a real drag, so it also covers reading the zoomed
// ranges back from the chart.
TEST(ChartixTSPlot, AZoomChangesTheShownRangesAndLeavesTheSetupsOwn) {
  TestDriver driver;
  TSPlot m;
  m.Show();
  HWND chart = m.view->m_Charts[0];
  const RECT graph = tw::chart::ChartOf(chart)->GraphArea();
  // The upper left quarter: the warmer, fresher half of both ranges.
  ::SendMessage(chart, WM_LBUTTONDOWN, 1, MAKELPARAM(graph.left + 2, graph.top + 2));
  ::SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM((graph.left + graph.right) / 2, (graph.top + graph.bottom) / 2));
  // The drag has put the zoomed ranges into the setup and they are waiting for the rebuild.
  // BuildPlot sets this back to 0, as checked at the end.
  ASSERT_EQ(m.view->m_bTSPending, 1);
  // Half of 0..25 from the top is 12.5 to 25, and the left half of 33..36 is 33 to 34.5. The
  // bounds used here are looser than that, so the exact pixels do not matter.
  EXPECT_GT(m.view->m_AxisMin[0], 10) << "the zoomed temperatures are read back";
  EXPECT_LT(m.view->m_AxisMax[1], 35);
  EXPECT_GT(m.view->m_AxisMax[1], m.view->m_AxisMin[1]);
  // The File Setup page takes the setup into the working copy and the plot is built again.
  m.chartix.m_WorkingPsu = m.chartix.Setup();
  m.view->MarkAllPlotsForRebuild();
  ASSERT_EQ(m.view->BuildPlot(0), 1);
  EXPECT_GT(m.Cells(), 0);
  const CTS_PlotSetup& kept = m.chartix.Setup().m_TS_PlotSetup;
  EXPECT_EQ(kept.m_Axis[0].m_AutoRange, 0);
  EXPECT_DOUBLE_EQ(kept.m_Axis[0].m_FixedMinimum, 0);
  EXPECT_DOUBLE_EQ(kept.m_Axis[0].m_FixedMaximum, 25);
  EXPECT_DOUBLE_EQ(kept.m_Axis[1].m_FixedMinimum, 33);
  EXPECT_DOUBLE_EQ(kept.m_Axis[1].m_FixedMaximum, 36);
  EXPECT_GT(m.chartix.m_WorkingPsu.m_TS_PlotSetup.m_Axis[0].m_FixedMinimum, 10) << "the plot keeps the zoomed ranges";
  EXPECT_EQ(m.view->m_bTSPending, 0);
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(ChartixTSPlot, AReversedTemperatureAxisGetsItsContoursAndCursorInItsOwnValues) {
  TestDriver driver;
  TSPlot m;
  m.chartix.Setup().m_TS_PlotSetup.m_Axis[0].m_ReverseScale = 1;
  m.Show();
  HWND chart = m.view->m_Charts[0];
  const int cells = m.Cells();
  ASSERT_GT(cells, 0);
  // The data are drawn negated, so are the contours: every point lies in the shown range -25..0.
  std::vector<double> ys(static_cast<std::size_t>(cells));
  PEvget(chart, 3292, ys.data());
  // Temperatures of 0..25 negated. The small margin is for rounding at the ends.
  for (double y : ys) EXPECT_TRUE(y >= -25.0 - 1e-9 && y <= 1e-9) << y;
  // The cursor reads temperatures, clamped at the edges the reversed way round.
  const RECT area = m.view->m_PlotArea;
  // Room for five values, one for each axis a plot may have.
  std::array<double, 5> values{};
  // Returns 0 inside the plot and 1 outside it. The middle is 12.5 for 0..25 and 34.5 for 33..36,
  // with the sign of the drawn data taken off again.
  EXPECT_EQ(m.view->CursorValues((area.left + area.right) / 2, (area.top + area.bottom) / 2, values), 0);
  EXPECT_NEAR(values[0], 12.5, 0.5);
  EXPECT_NEAR(values[1], 34.5, 0.1);
  EXPECT_EQ(m.view->CursorValues((area.left + area.right) / 2, area.top - 5, values), 1);
  EXPECT_DOUBLE_EQ(values[0], 0) << "the top of a reversed axis is its minimum";
  EXPECT_TRUE(driver.Unexpected().empty());
}

// Overlay type 3 makes no sense with one file, so the build turns it into plain type 2. It does so
// in the working copy, and the overlay returns when the user selects more files.
TEST(ChartixPlotView, AnOverlayOfOneFileIsBuiltAsItsPlainTypeInTheWorkingCopyOnly) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  m.chartix.Setup().m_PlotType.SetValue(3);
  m.chartix.Setup().m_ShowPlotShadow = 1;
  m.Show();
  EXPECT_EQ(m.chartix.m_WorkingPsu.m_PlotType, 2);
  EXPECT_EQ(m.chartix.Setup().m_PlotType, 3) << "the user's setup keeps its overlay type";
  char title[64] = "";
  ::GetWindowText(m.view->m_hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Chartix View");
  EXPECT_EQ(m.view->m_View.GetMenuState(ID_VIEW_LEGEND, MF_BYCOMMAND), static_cast<UINT>(-1));
  // The shadow is grey when asked for, else the chart's own background.
  HWND chart = m.view->m_Charts[0];
  EXPECT_EQ(PEnget(chart, tw::chart::kShadowColor), static_cast<int>(RGB(128, 128, 128)));
  m.chartix.m_WorkingPsu.m_ShowPlotShadow = 0;
  m.chartix.m_WorkingPsu.m_MonchromePlot = 1;
  // The working copy was changed directly, without StartProcessing, which marks the plots in a
  // normal run. The mark is therefore set by hand.
  m.view->m_Rebuild[0] = 1;
  ASSERT_EQ(m.view->BuildPlot(0), 1);
  // The chart's handle is read afresh, because a build may put a new chart in place of the old
  // one.
  EXPECT_EQ(PEnget(m.view->m_Charts[0], tw::chart::kShadowColorMono), static_cast<int>(RGB(255, 255, 255)));
  EXPECT_TRUE(driver.Unexpected().empty());
}

// Prints to PDF files and reads the page size back from them. The print settings are changed in
// the setup after Show and still count, so automatic output takes them from the setup and not from
// the working copy.
TEST(ChartixOutput, TheUnattendedPrinterTakesTheFileSetupsPageOrSizeAndOrientation) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  CChartixPsu& s = m.chartix.Setup();
  s.m_OutputType.SetValue(kOutputPrinter);
  m.Show();
  setenv("TW_PRINT_DIR", tw::testing::SandboxDir().c_str(), 1);
  // Finds the first /MediaBox and returns its width and height. If there is none, both stay 0 and
  // the strict comparisons below fail.
  auto printedPage = [&] {
    const std::string pdf = tw::testing::ReadFile(tw::chart::LastPrintPath());
    const std::size_t box = pdf.find("/MediaBox");
    double width = 0, height = 0;
    if (box != std::string::npos) std::sscanf(pdf.c_str() + box, "/MediaBox [ 0 0 %lf %lf", &width, &height);
    return std::make_pair(width, height);
  };
  s.m_PrintSetup.m_Orientation.SetValue(1);  // landscape
  s.m_PrintSetup.m_PrintFullPage = 1;
  ASSERT_EQ(m.view->WriteAutomaticOutput(), 1);
  auto [width, height] = printedPage();
  EXPECT_GT(width, height) << "landscape";
  s.m_PrintSetup.m_Orientation.SetValue(2);  // portrait
  s.m_PrintSetup.m_PrintFullPage = 0;
  s.m_PrintSetup.m_OutputUnits.SetValue(0);
  // A plot wider than it is high on a portrait page: the plot's size does not turn the paper.
  s.m_PrintSetup.m_OutputWidth = 100;
  s.m_PrintSetup.m_OutputHeight = 50;
  ASSERT_EQ(m.view->WriteAutomaticOutput(), 1);
  std::tie(width, height) = printedPage();
  EXPECT_LT(width, height) << "portrait";
  // Taken back so that tests running later in the same process do not inherit the folder.
  unsetenv("TW_PRINT_DIR");
  EXPECT_TRUE(driver.Unexpected().empty());
}

// Output is named after the input file, one file for each plain plot and a single one for an
// overlay. An existing file is replaced without a question.
TEST(ChartixOutput, AutomaticOutputWritesOneFilePerPlotAndReplacesFiles) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0), CastWithSpan("b.cnv", 20, 0)});
  CChartixPsu& s = m.chartix.Setup();
  s.m_OutputDir = tw::testing::SandboxDir().string();
  s.m_OutputType.SetValue(kOutputJpeg);
  s.m_JpegSetup.m_OutputWidth = 320;
  s.m_JpegSetup.m_OutputHeight = 240;
  // The file is there beforehand; its text "old" must have given way to picture data.
  tw::testing::WriteFile(tw::testing::SandboxDir() / "a.jpg", "old");
  m.Show();
  EXPECT_EQ(m.view->WriteAutomaticOutput(), 1);
  for (const char* name : {"a.jpg", "b.jpg"}) {
    const std::string bytes = tw::testing::ReadFile(tw::testing::SandboxDir() / name);
    ASSERT_GE(bytes.size(), 3u) << name;
    // JPEG data begin with these three bytes.
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF", 3)) << name;
  }
  // An overlay writes one file, named after the first input file.
  std::filesystem::remove(tw::testing::SandboxDir() / "a.jpg");
  std::filesystem::remove(tw::testing::SandboxDir() / "b.jpg");
  m.chartix.m_WorkingPsu.m_PlotType.SetValue(1);
  EXPECT_EQ(m.view->WriteAutomaticOutput(), 1);
  EXPECT_TRUE(std::filesystem::exists(tw::testing::SandboxDir() / "a.jpg"));
  EXPECT_FALSE(std::filesystem::exists(tw::testing::SandboxDir() / "b.jpg"));
  // A file that cannot be written fails the run and is logged.
  const std::filesystem::path log = tw::testing::SandboxDir() / "log.txt";
  // The log is started just for the failing output and ended before it is read back.
  TWUtility::CDiagnostics::Initialize(log.string().c_str(), 2, 1);
  // A folder that does not exist and is not created, so opening the output file fails.
  s.m_OutputDir = (tw::testing::SandboxDir() / "missing").string();
  EXPECT_EQ(m.view->WriteAutomaticOutput(), 0);
  TWUtility::CDiagnostics::Cleanup();
  EXPECT_NE(tw::testing::ReadFile(log).find("Cannot write plot output " + s.m_OutputDir), std::string::npos);
}

// In a batch run the plot window does the work by itself: shown, it minimises, writes its output
// from a queued message, and closes. The output folder is missing here, so the failure has to be
// noted in the module.
TEST(ChartixOutput, ABatchRunWritesItsPlotsWhenTheWindowIsUpAndAFailureFailsTheRun) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  CChartixPsu& s = m.chartix.Setup();
  s.m_OutputDir = (tw::testing::SandboxDir() / "missing").string();
  s.m_OutputType.SetValue(kOutputBitmap);
  s.m_BitmapSetup.m_OutputWidth = 100;
  s.m_BitmapSetup.m_OutputHeight = 80;
  // Not Show, because the batch flag has to be set between the run and the making of the window.
  m.RunToEnd();
  m.chartix.m_bFromBatch = 1;
  // Kept in a local variable and not in m.view, since this window closes itself. ~Plot then finds
  // a null view and does not close it a second time.
  auto* view = new CPlotView(&m.chartix);
  ASSERT_TRUE(view->CreateEx(0, nullptr, "Chartix View", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr));
  // The handle is copied while the view is known to exist; after the messages are pumped, nothing
  // goes through the view pointer any more.
  const HWND window = view->m_hWnd;
  view->ShowWindow(SW_SHOW);
  EXPECT_TRUE(view->IsIconic()) << "a window of a batch run minimises itself";
  TestDriver::PumpPending();
  EXPECT_FALSE(::IsWindow(window)) << "the window closes after its output";
  EXPECT_EQ(m.chartix.m_bOutputFailed, 1);
}

TEST(ChartixOutput, TheOptionsMenuEditsTheSetupsPrintFileAndClipboardOptions) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  m.Show();
  CPlotView& v = *m.view;
  v.ShowWindow(SW_SHOW);
  const CChartixPsu& s = m.chartix.Setup();
  // Registered before the command is chosen, since the dialog comes up while ChooseCommand runs.
  driver.OnDialog("Print Output Options", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectCombo(dlg, 303, 2));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  ASSERT_TRUE(driver.ChooseCommand(v.m_hWnd, 33792));
  EXPECT_EQ(s.m_PrintOptionsView.m_Orientation, 2);
  // The new orientation reaches the chart already on screen without a rebuild.
  EXPECT_EQ(PEnget(v.m_Charts[0], 2150), 2) << "the chart shown prints in the new orientation";

  driver.OnDialog("File Output Options", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectCombo(dlg, 301, 1));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  ASSERT_TRUE(driver.ChooseCommand(v.m_hWnd, 33793));
  driver.OnDialog("Clipboard Output Options", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectCombo(dlg, 301, 2));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  ASSERT_TRUE(driver.ChooseCommand(v.m_hWnd, 33794));
  EXPECT_EQ(s.m_FileOptionsView.m_DataFormat, 1);
  EXPECT_EQ(s.m_ClipOptionsView.m_DataFormat, 2);
  EXPECT_EQ(m.chartix.m_WorkingPsu.m_FileOptionsView.m_DataFormat, 0) << "the setup, not the working copy";
  EXPECT_EQ(driver.Dialogs().size(), 3u);
  EXPECT_TRUE(driver.Unexpected().empty());
}

namespace {

// Opens the legend through the menu command and finds its object by the handle that the view
// keeps. Returns null when no legend came up or the window is of another class, so callers check
// before using it.
CColorLegendDlg* OpenColorLegend(CPlotView& v) {
  ::SendMessage(v.m_hWnd, WM_COMMAND, ID_VIEW_LEGEND, 0);
  return dynamic_cast<CColorLegendDlg*>(CWnd::FromHandlePermanent(v.m_hColorLegendWnd));
}

}  // namespace

// Goes through the highlight's states by double clicks on the grid's headings, checking each time
// that the legend's colours and the view's highlight agree. A new target replaces the old one, and
// the same target again switches it off.
TEST(ChartixColorLegend, HighlightsAColumnThenARowAndCancelClearsThePlot) {
  TestDriver driver;
  Plot m;
  std::vector<std::string> files;
  for (const char* name : {"a.cnv", "b.cnv", "c.cnv"}) files.push_back(CastWithSpan(name, 20, 0));
  m.Select(files);
  m.chartix.Setup().m_PlotType.SetValue(1);
  // A second Y axis, which gives the legend its second column.
  SetAxis(m.chartix.Setup().m_Axis[2], 12, 58);
  m.Show();
  CPlotView& v = *m.view;
  CColorLegendDlg* legend = OpenColorLegend(v);
  ASSERT_NE(legend, nullptr);
  HWND dlg = legend->GetSafeHwnd();
  ASSERT_EQ(legend->Rows(), 3);
  ASSERT_EQ(legend->Columns(), 2);
  EXPECT_EQ(legend->ColumnHeading(1), "Y Axis 2");
  const COverlaySetup& colors = m.chartix.m_WorkingPsu.m_OverlaySetup;
  EXPECT_EQ(legend->ShownColor(2, 1), static_cast<COLORREF>(colors.GetColor(2, 1)));

  EXPECT_EQ(chartixtest::PaintedColorAt(dlg, 304), static_cast<COLORREF>(colors.m_HighlightColor));
  // The answer is queued first, as the click on the button opens the colour dialog.
  driver.AnswerColorDialog(RGB(1, 2, 3));
  EXPECT_TRUE(driver.Click(dlg, 303));
  EXPECT_EQ(chartixtest::PaintedColorAt(dlg, 304), RGB(1, 2, 3)) << "the swatch shows the highlight colour";
  auto* grid = dynamic_cast<CUGCtrl*>(CWnd::FromHandlePermanent(TestDriver::Control(dlg, 301)));
  ASSERT_NE(grid, nullptr);
  // The grid takes the column first and then the row, with -1 for a heading.
  grid->DoubleClickCell(1, -1);  // the second column heading: every file on that axis
  // A file of -1 with a column set means that column for all files. A row heading gives the
  // opposite, a file with column -1.
  EXPECT_EQ(v.m_nHighlightFile, -1);
  EXPECT_EQ(v.m_nHighlightColumn, 1);
  EXPECT_EQ(v.m_nHighlightColor, static_cast<int>(RGB(1, 2, 3)));
  for (int r = 0; r < 3; ++r) EXPECT_EQ(legend->ShownColor(r, 1), RGB(1, 2, 3));
  grid->DoubleClickCell(-1, 2);  // the third row heading: the column goes back, the row lights up
  EXPECT_EQ(v.m_nHighlightFile, 2);
  EXPECT_EQ(v.m_nHighlightColumn, -1);
  // The column that was lit has its own colours from the working copy again.
  EXPECT_EQ(legend->ShownColor(0, 1), static_cast<COLORREF>(colors.GetColor(0, 1)));
  for (int c = 0; c < 2; ++c) EXPECT_EQ(legend->ShownColor(2, c), RGB(1, 2, 3));
  grid->DoubleClickCell(-1, 2);  // the same target again: off
  EXPECT_FALSE(legend->IsHighlightOn());
  EXPECT_EQ(v.m_nHighlightFile, -1);
  grid->DoubleClickCell(-1, 2);  // and on
  EXPECT_EQ(v.m_nHighlightFile, 2);

  EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  TestDriver::PumpPending();
  EXPECT_EQ(v.m_nHighlightFile, -1) << "Cancel clears the plot's highlight first";
  EXPECT_EQ(v.m_hColorLegendWnd, nullptr);
  // The colour picked in the legend stays in the setup, although the window was closed with
  // Cancel.
  EXPECT_EQ(m.chartix.Setup().m_OverlaySetup.m_HighlightColor, static_cast<int>(RGB(1, 2, 3)));
  EXPECT_TRUE(driver.Unexpected().empty());
}

// The colour table has ten rows, so the twelfth file, at index 11, gets the colours of index 1. A
// temperature and salinity overlay has a single curve for each file, hence one column.
TEST(ChartixColorLegend, TwelveFilesRepeatTheFirstRowsColours) {
  TestDriver driver;
  Plot m;
  std::vector<std::string> files;
  const std::string longName = "the_twelfth_cast_of_the_line.cnv";
  // The last name is by far the longest, so it decides the width of the headings.
  for (int i = 0; i < 12; ++i) files.push_back(CastWithSpan(i == 11 ? longName : "f" + std::to_string(i) + ".cnv", 10, 0));
  m.Select(files);
  m.chartix.Setup().m_PlotType.SetValue(5);
  CTS_PlotSetup& ts = m.chartix.Setup().m_TS_PlotSetup;
  SetAxis(ts.m_Axis[0], 81, 6);
  SetAxis(ts.m_Axis[1], 12, 58);
  m.Show();
  CColorLegendDlg* legend = OpenColorLegend(*m.view);
  ASSERT_NE(legend, nullptr);
  ASSERT_EQ(legend->Rows(), 12);
  ASSERT_EQ(legend->Columns(), 1);
  EXPECT_EQ(legend->ColumnHeading(0), "TS");
  const COverlaySetup& colors = m.chartix.m_WorkingPsu.m_OverlaySetup;
  EXPECT_EQ(legend->ShownColor(11, 0), static_cast<COLORREF>(colors.GetColor(1, 4)));
  {
    // The file name headings are as wide as the longest name in Arial 14.
    auto* grid = dynamic_cast<CUGCtrl*>(CWnd::FromHandlePermanent(TestDriver::Control(legend->GetSafeHwnd(), 301)));
    ASSERT_NE(grid, nullptr);
    const HFONT arial = tw::mfc::CreateFontObject(tw::mfc::LogFontFromPoints("Arial", 14));
    EXPECT_GE(grid->GetSH_Width(), tw::mfc::TextExtent(arial, longName).cx);
    tw::mfc::DeleteFontObject(arial);
  }
  // The file comes first here, unlike in the grid's calls: -1 and 0 light up column 0 for all
  // files, the repeated rows among them.
  legend->ToggleHighlight(-1, 0);
  EXPECT_EQ(legend->ShownColor(11, 0), legend->HighlightColor());
  // Copy puts every row's picture on the clipboard, past the tenth too.
  EXPECT_TRUE(driver.Click(legend->GetSafeHwnd(), 305));
  EXPECT_FALSE(tw::mfc::ClipboardBytes(CF_ENHMETAFILE).empty());
  m.view->CloseToolWindows();
}

// Both axes run from 0 to 20 with Y reversed, so the middle reads 10 on each and the lower edge is
// Y's maximum. A position outside the plot is drawn back to the nearest edge.
TEST(ChartixCursor, ValuesAreClampedAtTheEdgesAndTheFirstOutsideIsShown) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  for (int a = 0; a < 2; ++a) {
    CAxis& axis = m.chartix.Setup().m_Axis[a];
    axis.m_AutoRange = 0, axis.m_LinearScale = 1, axis.m_ReverseScale = a == 1;
    axis.m_FixedMinimum = 0, axis.m_FixedMaximum = 20;
  }
  m.Show();
  CPlotView& v = *m.view;
  ::SendMessage(v.m_hWnd, WM_COMMAND, ID_VIEW_CURSOR, 0);
  ASSERT_NE(v.m_hCursorWnd, nullptr);
  char title[64] = "";
  ::GetWindowText(v.m_hCursorWnd, title, sizeof title);
  EXPECT_STREQ(title, "Cursor Position");
  EXPECT_TRUE(TestDriver::IsVisible(v.m_hCursorWnd, 307));
  // Each axis has its own value control, starting at 306. Two axes use 306 and 307, so 308 is not
  // made.
  EXPECT_EQ(TestDriver::Control(v.m_hCursorWnd, 308), nullptr) << "two axes, two rows";

  const RECT area = v.m_PlotArea;
  std::array<double, 5> values{};
  const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
  EXPECT_EQ(v.CursorValues(cx, cy, values), 0);
  EXPECT_NEAR(values[0], 10, 0.5);
  EXPECT_NEAR(values[1], 10, 0.5);
  // Left of the plot the X minimum; below it the reversed Y axis' maximum.
  EXPECT_EQ(v.CursorValues(area.left - 5, area.bottom + 5, values), 1);
  EXPECT_DOUBLE_EQ(values[0], v.m_AxisMin[0]);
  EXPECT_DOUBLE_EQ(values[1], v.m_AxisMax[1]);

  HWND chart = v.m_Charts[0];
  // Places a mouse position in the chart, lets the view report it, and returns the X value that
  // the cursor window shows.
  auto move = [&](int x, int y) {
    const int point[2] = {x, y};
    PEvset(chart, 2637, point, 2);
    v.ReportCursor();
    return TestDriver::Text(v.m_hCursorWnd, 306);
  };
  EXPECT_FALSE(move(cx, cy).empty());
  const std::string edge = move(area.left - 5, cy);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.3f", v.m_AxisMin[0]);
  // The first four characters, "0.00" for a minimum of 0, are enough to tell the edge.
  EXPECT_EQ(edge.substr(0, 4), std::string(expected).substr(0, 4)) << "the first position outside is shown at the edge";
  // Right of the plot X would clamp to its maximum of 20. The text still shows the left edge,
  // because the position before this one was already outside.
  EXPECT_EQ(move(area.right + 5, cy), edge) << "no further report outside";

  // The window comes back where the user moved it.
  ::SetWindowPos(v.m_hCursorWnd, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(driver.Click(v.m_hCursorWnd, IDCANCEL));
  TestDriver::PumpPending();
  EXPECT_EQ(v.m_hCursorWnd, nullptr);
  EXPECT_EQ(m.chartix.m_bCursorShown, 0);
  // The place is kept in the module object, which outlives the cursor window.
  EXPECT_EQ(m.chartix.m_nCursorX, 123);
  EXPECT_EQ(m.chartix.m_nCursorY, 77);
  ::SendMessage(v.m_hWnd, WM_COMMAND, ID_VIEW_CURSOR, 0);
  ASSERT_NE(v.m_hCursorWnd, nullptr);
  RECT place{};
  ::GetWindowRect(v.m_hCursorWnd, &place);
  EXPECT_EQ(place.left, 123);
  EXPECT_EQ(place.top, 77);
  v.CloseToolWindows();
}

// Saves three plots over three existing files. Every file brings a question unless Yes to All was
// given; Skip passes over one file, and Cancel ends the saving where it stands.
TEST(ChartixOutput, FileAllWithYesToAllSkipAndCancel) {
  const std::filesystem::path out = tw::testing::SandboxDir() / "out";
  struct Case {
    std::vector<std::pair<const char*, int>> answers;  // file asked about, answer
    std::vector<bool> written;                         // a, b, c rewritten
    int currentAfter;
  } cases[] = {
      {{{"a.jpg", 305}}, {true, true, true}, 0},                  // Yes to All: no further question
      {{{"a.jpg", 303}, {"b.jpg", 304}, {"c.jpg", 304}}, {false, true, true}, 0},  // Skip leaves a.jpg alone
      {{{"a.jpg", 304}, {"b.jpg", IDCANCEL}}, {true, false, false}, 1},
  };
  for (const Case& c : cases) {
    TestDriver driver;
    Plot m;
    m.Select({CastWithSpan("a.cnv", 20, 0), CastWithSpan("b.cnv", 20, 0), CastWithSpan("c.cnv", 20, 0)});
    m.chartix.Setup().m_FileOptionsView.m_JpegSizeFrom.SetValue(2);
    m.chartix.Setup().m_FileOptionsView.m_JpegView.m_OutputWidth = 200;
    m.chartix.Setup().m_FileOptionsView.m_JpegView.m_OutputHeight = 100;
    m.Show();
    std::filesystem::create_directories(out);
    // All three names are taken beforehand, and the text "old" shows later which files were left
    // alone.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) tw::testing::WriteFile(out / name, "old");
    std::vector<std::string> asked;
    for (const auto& [name, answer] : c.answers)
      driver.OnDialog("Output File Already Exists", [&, button = answer](HWND box) {
        asked.push_back(TestDriver::Text(box, 0xFFFF));
        EXPECT_EQ(TestDriver::Text(box, 305), "Yes to &All");
        EXPECT_TRUE(driver.Click(box, button));
      });
    driver.AnswerFolderDialog(out.string());
    ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_OUTPUT_FILE_ALL_METAFILE + 1, 0);
    int i = 0;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
      EXPECT_EQ(tw::testing::ReadFile(out / name) != "old", c.written[static_cast<std::size_t>(i++)]) << name;
    // Saving steps through the plots. Run to the end it comes back to plot 0; cancelled at the
    // second file it stays on plot 1.
    EXPECT_EQ(m.view->m_nCurrentPlot, c.currentAfter);
    // As many questions as answers: after Yes to All for a.jpg, the other two files are not asked
    // about.
    ASSERT_EQ(asked.size(), c.answers.size());
    for (std::size_t k = 0; k < asked.size(); ++k)
      EXPECT_EQ(asked[k], std::string("Is it OK to overwrite ") + c.answers[k].first + "?");
    EXPECT_TRUE(driver.Unexpected().empty());
    // The next case starts with an empty folder.
    std::filesystem::remove_all(out);
  }
}

TEST(ChartixSymbolLegend, ACellTogglesItsCurveAndTheRowsRepeatTheSets) {
  TestDriver driver;
  Plot m;
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) files.push_back(CastWithSpan("f" + std::to_string(i) + ".cnv", 10, 0));
  m.Select(files);
  m.chartix.Setup().m_PlotType.SetValue(1);
  // A monochrome overlay gets the symbol legend in place of the colour legend, as the null handle
  // below confirms.
  m.chartix.Setup().m_MonchromePlot = 1;
  m.chartix.Setup().m_OverlaySetup.m_HighlightSymbol = 6;
  m.Show();
  CPlotView& v = *m.view;
  ::SendMessage(v.m_hWnd, WM_COMMAND, ID_VIEW_LEGEND, 0);
  auto* legend = dynamic_cast<CSymbolLegendDlg*>(CWnd::FromHandlePermanent(v.m_hSymbolLegendWnd));
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(v.m_hColorLegendWnd, nullptr);
  // The symbol sets repeat after ten rows, as the colours do: index 11 shows what index 1 shows.
  EXPECT_EQ(legend->CellText(11, 0), legend->CellText(1, 0));
  auto* grid = dynamic_cast<CUGCtrl*>(CWnd::FromHandlePermanent(TestDriver::Control(legend->GetSafeHwnd(), 301)));
  ASSERT_NE(grid, nullptr);
  grid->DoubleClickCell(0, 3);
  EXPECT_EQ(v.m_nHighlightFile, 3);
  EXPECT_EQ(v.m_nHighlightSymbol, 6);
  // The highlighted cell shows the name of the highlight symbol, number 6, instead of the curve's
  // own.
  EXPECT_EQ(std::string(grid->QuickGetText(0, 3)), "Diamond");
  grid->DoubleClickCell(0, 3);
  EXPECT_EQ(v.m_nHighlightFile, -1);
  grid->DoubleClickCell(0, 3);
  EXPECT_EQ(v.m_nHighlightFile, 3);
  EXPECT_TRUE(driver.Click(legend->GetSafeHwnd(), IDCANCEL));
  TestDriver::PumpPending();
  EXPECT_EQ(v.m_nHighlightFile, -1);
  EXPECT_EQ(v.m_hSymbolLegendWnd, nullptr);
  EXPECT_EQ(m.chartix.Setup().m_OverlaySetup.m_HighlightSymbol, 6);
}

// The legend's height depends on the number of rows, so the drop-down list is measured with few
// files and with many.
TEST(ChartixSymbolLegend, TheOpenSymbolListEndsNoLowerThanCancel) {
  TestDriver driver;
  for (int files : {2, 12}) {
    Plot m;
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) paths.push_back(CastWithSpan("f" + std::to_string(i) + ".cnv", 10, 0));
    m.Select(paths);
    m.chartix.Setup().m_PlotType.SetValue(1);
    m.chartix.Setup().m_MonchromePlot = 1;
    m.Show();
    ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_VIEW_LEGEND, 0);
    const HWND legend = m.view->m_hSymbolLegendWnd;
    ASSERT_NE(legend, nullptr);
    RECT dropped{}, cancel{};
    // Both rectangles are in screen coordinates, so their lower edges can be compared directly.
    static_cast<CComboBox*>(CWnd::FromHandle(TestDriver::Control(legend, 304)))->GetDroppedControlRect(&dropped);
    ::GetWindowRect(TestDriver::Control(legend, IDCANCEL), &cancel);
    EXPECT_LE(dropped.bottom, cancel.bottom) << files;
    // Guards against passing with a list that has shrunk to almost nothing.
    EXPECT_GT(dropped.bottom - dropped.top, 40) << files;
    m.view->CloseToolWindows();
  }
}

// Follows one plot through the save dialog and the overwrite question with its answers 301 (No),
// 304 (Yes) and Cancel. The last folder used changes when a file is written and stays when the
// user cancels.
TEST(ChartixOutput, TheCurrentPlotToAChosenFileAndTheClipboard) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  m.Show();
  const std::filesystem::path chosen = tw::testing::SandboxDir() / "chosen.bmp";
  tw::testing::WriteFile(chosen, "old");
  m.chartix.m_bOverwriteWarning = 0;  // an unattended run replaces without a question
  driver.AnswerFileDialog(chosen.string());
  ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_OUTPUT_FILE_METAFILE + 2, 0);
  // Bitmap files begin with "BM".
  EXPECT_EQ(tw::testing::ReadFile(chosen).substr(0, 2), "BM");
  EXPECT_EQ(m.view->m_strLastOutputDir, tw::testing::SandboxDir().string());
  ASSERT_FALSE(driver.FileRequests().empty());
  ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_OUTPUT_CLIPBOARD_METAFILE + 2, 0);

  // With the warning on, "&No" writes to the name entered in its save dialog, whose folder is then the last one.
  m.chartix.m_bOverwriteWarning = 1;
  const std::filesystem::path other = tw::testing::SandboxDir() / "other";
  std::filesystem::create_directories(other);
  std::vector<std::string> questions;
  // Queues an answer to the next overwrite question. The button is captured by value, since the
  // handler runs after this lambda has returned; the questions are collected by reference.
  auto answer = [&](int button) {
    driver.OnDialog("Output File Already Exists", [&, button](HWND box) {
      questions.push_back(TestDriver::Text(box, 0xFFFF));
      EXPECT_EQ(TestDriver::Control(box, 305), nullptr) << "one file: no Yes to All";
      EXPECT_TRUE(driver.Click(box, button));
    });
  };
  // Three dialogs in a row: the save dialog names an existing file, the question is answered with
  // No, and a second save dialog gives the new name. The answers are queued in that order.
  driver.AnswerFileDialog(chosen.string());
  answer(301);
  driver.AnswerFileDialog((other / "renamed.bmp").string());
  ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_OUTPUT_FILE_METAFILE + 2, 0);
  EXPECT_EQ(tw::testing::ReadFile(other / "renamed.bmp").substr(0, 2), "BM");
  EXPECT_EQ(m.view->m_strLastOutputDir, other.string());
  ASSERT_FALSE(driver.FileRequests().empty());
  EXPECT_EQ(driver.FileRequests().back().title, "Enter a New Output File Name");
  // "&Cancel" writes nothing and keeps the last folder.
  tw::testing::WriteFile(chosen, "old");
  driver.AnswerFileDialog(chosen.string());
  answer(IDCANCEL);
  ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_OUTPUT_FILE_METAFILE + 2, 0);
  EXPECT_EQ(tw::testing::ReadFile(chosen), "old");
  EXPECT_EQ(m.view->m_strLastOutputDir, other.string());
  // Two questions so far, both about chosen.bmp. The name renamed.bmp was free, so none was asked
  // for it.
  EXPECT_EQ(questions, (std::vector<std::string>(2, "Is it OK to overwrite chosen.bmp?")));

  // A new name that exists too is asked about in turn, and its Yes overwrites that file, not the first one.
  questions.clear();
  const std::filesystem::path taken = tw::testing::SandboxDir() / "taken.bmp";
  tw::testing::WriteFile(taken, "taken");
  driver.AnswerFileDialog(chosen.string());
  answer(301);
  driver.AnswerFileDialog(taken.string());
  answer(304);
  ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_OUTPUT_FILE_METAFILE + 2, 0);
  EXPECT_EQ(questions,
            (std::vector<std::string>{"Is it OK to overwrite chosen.bmp?", "Is it OK to overwrite taken.bmp?"}));
  EXPECT_EQ(tw::testing::ReadFile(chosen), "old");
  EXPECT_EQ(tw::testing::ReadFile(taken).substr(0, 2), "BM");
  EXPECT_TRUE(driver.Unexpected().empty());
}

// Rebuilds with nothing changed keep the zoom; one more major division on an axis drops it. In
// between, undoing a zoom that a rebuild has carried over must ask the page for a new run.
TEST(ChartixPlotView, AZoomSurvivesARebuildUntilAnAxisSettingChanges) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  m.Show();
  // Zooms the chart now in place and tells whether it took. The handle is fetched on each call, as
  // a rebuild may have replaced the chart.
  auto zoom = [&] {
    HWND chart = m.view->m_Charts[0];
    const RECT graph = tw::chart::ChartOf(chart)->GraphArea();
    ::SendMessage(chart, WM_LBUTTONDOWN, 1, MAKELPARAM(graph.left + 5, graph.top + 5));
    ::SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(graph.right - 5, (graph.top + graph.bottom) / 2));
    return PEnget(chart, 3283) != 0;
  };
  ASSERT_TRUE(zoom());
  m.view->m_Rebuild[0] = 1;
  ASSERT_EQ(m.view->BuildPlot(0), 1);
  EXPECT_NE(PEnget(m.view->m_Charts[0], 3283), 0) << "nothing changed: the zoom stays";
  {
    // Undoing a zoom the build kept has the File Setup page draw the plots again.
    m.page.messages.clear();
    ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_VIEW_UNDO_ZOOM, 0);
    EXPECT_EQ(PEnget(m.view->m_Charts[0], 3283), 0);
    EXPECT_EQ(Codes(m.page.messages), std::vector<UINT>{WM_START_STOP_PROCESSING});
    // Zoomed and rebuilt once more, so that the change of the axis below starts from a kept zoom.
    ASSERT_TRUE(zoom());
    m.view->m_Rebuild[0] = 1;
    ASSERT_EQ(m.view->BuildPlot(0), 1);
  }
  m.chartix.m_WorkingPsu.m_Axis[1].m_MajorDivisions += 1;
  m.view->m_Rebuild[0] = 1;
  ASSERT_EQ(m.view->BuildPlot(0), 1);
  EXPECT_EQ(PEnget(m.view->m_Charts[0], 3283), 0) << "a new chart without the zoom";
}

// In a single-Y plot axis 0 is the shared Y axis and axes 1 to 4 are X axes. The third and fourth
// X axes, setup axes 3 and 4, reach the chart as records, which are read back and compared with
// their settings.
TEST(ChartixLoader, SingleYPlotsGiveTheThirdAndFourthXAxesAsRecords) {
  TestDriver driver;
  // Builds a plot with the given number of axes, Y included, copies the records asked for, and
  // returns the graph rectangle by value, as the plot is gone when the lambda returns. A null
  // record is not read.
  auto graphWithAxes = [&](int axes, tw::chart::SXAxisRecord* third, tw::chart::SXAxisRecord* fourth,
                           int reverseFourth = 0) {
    Plot m;
    m.Select({CastWithSpan("a.cnv", 50, 0)});
    CChartixPsu& s = m.chartix.Setup();
    s.m_PlotType.SetValue(2);
    SetAxis(s.m_Axis[2], 12, 58);
    SetAxis(s.m_Axis[3], 81, 6);
    SetAxis(s.m_Axis[4], 12, 58);
    // Comes after SetAxis, which switches every axis on. With three axes both are turned off
    // again.
    for (int a = 3; a < 5; ++a) s.m_Axis[a].m_IncludeAxis = a < axes;
    CAxis& t = s.m_Axis[3];
    t.m_AutoRange = 0, t.m_FixedMinimum = 5, t.m_FixedMaximum = 15, t.m_ReverseScale = 1, t.m_LinearScale = 1;
    // Five major steps over 5..15 are 2 wide, and two minor steps in each are 1 wide. The record
    // holds these widths, not the counts.
    t.m_AutoDivisions = 0, t.m_MajorDivisions = 5, t.m_MinorDivisions = 2;
    CAxis& c = s.m_Axis[4];
    c.m_AutoRange = 0, c.m_FixedMinimum = 1, c.m_FixedMaximum = 100, c.m_ReverseScale = reverseFourth, c.m_LinearScale = 0;
    m.Show();
    HWND chart = m.view->m_Charts[0];
    // One curve for each X axis, so one fewer than the axes.
    EXPECT_EQ(PEnget(chart, 2115), axes - 1);
    EXPECT_EQ(PEnget(chart, 3661), 1);
    // The X axes share the one Y axis: no second Y axis (unreversed) stands at the right.
    int yAxes = 1;
    PEvget(chart, 3059, &yAxes);
    EXPECT_EQ(yAxes, 1);
    if (third) {
      EXPECT_EQ(PEvget(chart, 3693, third), static_cast<int>(sizeof *third));
    }
    if (fourth) {
      EXPECT_EQ(PEvget(chart, 3694, fourth), static_cast<int>(sizeof *fourth));
    }
    return tw::chart::ChartOf(chart)->GraphArea();
  };
  tw::chart::SXAxisRecord third, fourth;
  const RECT five = graphWithAxes(5, &third, &fourth);
  EXPECT_EQ(third.points, 50);
  // 5..15 negated is -15..-5, so the setup's maximum becomes the record's minimum.
  EXPECT_FLOAT_EQ(third.minimum, -15);
  EXPECT_FLOAT_EQ(third.maximum, -5) << "a reversed axis is shown negated";
  EXPECT_FLOAT_EQ(third.major, 2);
  EXPECT_FLOAT_EQ(third.minor, 1);
  EXPECT_EQ(third.reversed, 1);
  EXPECT_EQ(third.logarithmic, 0);
  EXPECT_FALSE(std::string(third.label).empty());
  EXPECT_FLOAT_EQ(fourth.minimum, 0);
  // The range 1..100 is given as its logarithms, 0 to 2.
  EXPECT_FLOAT_EQ(fourth.maximum, 2) << "logarithms on a logarithmic axis";
  EXPECT_FLOAT_EQ(fourth.major, 0) << "automatic divisions";
  EXPECT_EQ(fourth.logarithmic, 1);
  // Reversed, it comes negated: the logarithms of its ends' magnitudes.
  graphWithAxes(5, nullptr, &fourth, 1);
  // Compared by size, so the test does not depend on which end the record gives first.
  EXPECT_FLOAT_EQ(std::min(fourth.minimum, fourth.maximum), 0);
  EXPECT_FLOAT_EQ(std::max(fourth.minimum, fourth.maximum), 2);
  EXPECT_EQ(fourth.reversed, 1);
  // The further axes take room below and above the graph.
  const RECT three = graphWithAxes(3, nullptr, nullptr);
  // The rectangle with five axes is smaller at both ends than the one with three, because the
  // extra axes stand outside the graph.
  EXPECT_LT(five.bottom, three.bottom);
  EXPECT_GT(five.top, three.top);
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(ChartixLoader, ADragZoomsTheThirdAndFourthXAxesWithTheOthers) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 50, 0)});
  CChartixPsu& s = m.chartix.Setup();
  s.m_PlotType.SetValue(2);
  SetAxis(s.m_Axis[2], 12, 58);
  SetAxis(s.m_Axis[3], 81, 6);
  SetAxis(s.m_Axis[4], 12, 58);
  for (int a = 3; a < 5; ++a) s.m_Axis[a].m_IncludeAxis = 1;
  CAxis& t = s.m_Axis[3];
  t.m_AutoRange = 0, t.m_FixedMinimum = 0, t.m_FixedMaximum = 40, t.m_LinearScale = 1;
  m.Show();
  HWND chart = m.view->m_Charts[0];
  const tw::chart::Chart& c = *tw::chart::ChartOf(chart);
  // Scales count from 0, so 2 is the third X axis and 3 the fourth.
  ASSERT_TRUE(c.XScale(2).used);
  EXPECT_DOUBLE_EQ(c.XScale(2).min, 0);
  EXPECT_DOUBLE_EQ(c.XScale(2).max, 40);
  // The fourth axis has no fixed range here, so its full span is noted first and the zoomed one is
  // compared with half of it.
  const double fourthSpan = c.XScale(3).max - c.XScale(3).min;
  // A drag over the left half of the graph.
  const RECT graph = c.GraphArea();
  const int middle = (graph.left + graph.right) / 2;
  ::SendMessage(chart, WM_LBUTTONDOWN, 0x0001, MAKELPARAM(graph.left + 1, graph.top + 10));
  ::SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(middle, graph.bottom - 10));
  ::UpdateWindow(chart);
  ::SendMessage(chart, WM_PAINT, 0, 0);
  EXPECT_NEAR(c.XScale(2).min, 0, 1);
  // The left half of 0..40.
  EXPECT_NEAR(c.XScale(2).max, 20, 1) << "the third X axis shows the zoomed half";
  EXPECT_NEAR(c.XScale(3).max - c.XScale(3).min, fourthSpan / 2, fourthSpan / 20) << "the fourth too";
  ::SendMessage(chart, WM_COMMAND, tw::chart::kUndoZoomCommand, 0);
  ::SendMessage(chart, WM_PAINT, 0, 0);
  EXPECT_DOUBLE_EQ(c.XScale(2).max, 40) << "Undo Zoom gives the whole range back";
  EXPECT_TRUE(driver.Unexpected().empty());
}

// A click without movement on the chart gives the focus to the plot window, which handles the
// paging keys.
TEST(ChartixPlotView, KeysPageThroughPlotsAndAClickGivesThePlotTheFocus) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0), CastWithSpan("b.cnv", 20, 0), CastWithSpan("c.cnv", 20, 0)});
  m.Show();
  HWND chart = m.view->m_Charts[0];
  ::SendMessage(chart, WM_LBUTTONDOWN, 1, MAKELPARAM(40, 40));
  ::SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
  EXPECT_EQ(::GetFocus(), m.view->m_hWnd);
  // Each row starts from the plot that the row before it left, so the order matters: End to 2,
  // Home to 0, Right to 1, Down to 2, Up to 1, Left to 0. The letter A is no paging key and leaves
  // plot 0.
  const struct {
    UINT key;
    int plot;
  } kKeys[] = {{VK_END, 2}, {VK_HOME, 0}, {VK_RIGHT, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_LEFT, 0}, {'A', 0}};
  for (const auto& k : kKeys) {
    EXPECT_TRUE(driver.PressKey(k.key));
    EXPECT_EQ(m.view->m_nCurrentPlot, k.plot) << "key " << k.key;
  }
  // Home on the first plot, or its own View item, leaves the plot shown as it is.
  ASSERT_EQ(m.view->BuildPlot(0), 1);
  const HWND shown = m.view->m_Charts[0];
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(driver.PressKey(VK_HOME));
  ::SendMessage(m.view->m_hWnd, WM_COMMAND, ID_VIEW_PLOT_FIRST, 0);
  // The same handle as before shows that the chart was not made anew.
  EXPECT_EQ(m.view->m_Charts[0], shown);
  // An overlay has one plot: the keys do nothing.
  m.chartix.m_WorkingPsu.m_PlotType.SetValue(1);
  ASSERT_EQ(m.view->BuildPlot(0), 1);
  EXPECT_TRUE(driver.PressKey(VK_END));
  EXPECT_EQ(m.view->m_nCurrentPlot, 0);
  EXPECT_TRUE(driver.Unexpected().empty());
}

// Stands a property sheet in for the module's own, then double-clicks on parts of the chart. Each
// must bring up its page and set the focus on the matching control there.
TEST(ChartixPlotView, ADoubleClickOnAnElementOpensItsPageWithItsControlFocused) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0)});
  m.chartix.Setup().m_Title = "Cast";
  m.Show();
  // A sheet of six pages, each with the title edit and an axis's label and range boxes.
  CBuildDlg build;
  build.SetDlg(WS_CHILD | WS_CAPTION, "Page");
  build.SetControl(302, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Label axis with variable name", 80, 10);
  build.SetControl(303, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Auto range", 80, 10);
  build.SetControl(326, WC_EDIT, WS_VISIBLE | WS_TABSTOP | WS_BORDER, "", 80, 12);
  CPropertySheet sheet("Chartix");
  std::vector<std::unique_ptr<CPropertyPage>> pages;
  // All six pages share one template, so the same control identifiers exist on each. The test
  // therefore has to check the page and the focused control together.
  for (int i = 0; i < 6; ++i) {
    pages.push_back(std::make_unique<CPropertyPage>(build.GetTemplate()));
    sheet.AddPage(pages.back().get());
  }
  ASSERT_TRUE(sheet.Create());
  // The view finds the sheet through this handle. It is cleared again before the sheet is
  // destroyed, so the module is not left with a dead one.
  m.chartix.m_hSheetWnd = sheet.m_hWnd;
  HWND chart = m.view->m_Charts[0];
  CWnd::FromHandle(chart)->Invalidate();
  ::SendMessage(chart, WM_PAINT, 0, 0);
  const RECT graph = tw::chart::ChartOf(chart)->GraphArea();
  const int midX = (graph.left + graph.right) / 2, midY = (graph.top + graph.bottom) / 2;
  // Single-X: the title, the bottom X axis's numbers (page 2), the first Y axis's label (page 3).
  const struct {
    POINT at;
    int page;
    UINT control;
  } kClicks[] = {{{midX, graph.top / 2 > 8 ? 12 : graph.top / 2}, 1, 326},
                 {{midX, graph.bottom + 10}, 2, 302},
                 {{graph.left - 3, midY}, 3, 302}};
  for (const auto& c : kClicks) {
    ::SendMessage(chart, WM_LBUTTONDBLCLK, 0, MAKELPARAM(c.at.x, c.at.y));
    EXPECT_EQ(sheet.GetActiveIndex(), c.page) << c.at.x << "," << c.at.y;
    EXPECT_EQ(::GetFocus(), TestDriver::Control(sheet.GetPage(c.page)->m_hWnd, static_cast<int>(c.control)));
  }
  // Inside the graph there is no element: nothing changes.
  ::SendMessage(chart, WM_LBUTTONDBLCLK, 0, MAKELPARAM(midX, midY));
  // Still the page of the last click.
  EXPECT_EQ(sheet.GetActiveIndex(), 3);
  m.chartix.m_hSheetWnd = nullptr;
  sheet.DestroyWindow();
  EXPECT_TRUE(driver.Unexpected().empty());
}

// A new chart closes the legend and the cursor window, and a queued message opens them again after
// the build. The checks before and after PumpPending see the two halves of this.
TEST(ChartixPlotView, ToolWindowsClosedByANewChartReopenAfterTheBuild) {
  TestDriver driver;
  Plot m;
  m.Select({CastWithSpan("a.cnv", 20, 0), CastWithSpan("b.cnv", 20, 0)});
  m.chartix.Setup().m_PlotType.SetValue(1);
  SetAxis(m.chartix.Setup().m_Axis[2], 12, 58);
  m.Show();
  CPlotView& v = *m.view;
  ASSERT_NE(OpenColorLegend(v), nullptr);
  ::SendMessage(v.m_hWnd, WM_COMMAND, ID_VIEW_CURSOR, 0);
  ASSERT_NE(v.m_hCursorWnd, nullptr);
  // One axis fewer: the chart is made anew, which closes both windows.
  m.chartix.m_WorkingPsu.m_Axis[2].m_IncludeAxis = 0;
  v.MarkAllPlotsForRebuild();
  v.Invalidate();
  v.SendMessage(WM_PAINT, 0, 0);
  EXPECT_EQ(v.m_hColorLegendWnd, nullptr);
  EXPECT_EQ(v.m_hCursorWnd, nullptr);
  TestDriver::PumpPending();
  EXPECT_NE(v.m_hColorLegendWnd, nullptr);
  EXPECT_NE(v.m_hCursorWnd, nullptr);
  // A flag is set for each window that is to come back. All of them must be used up, or a later
  // build would open windows that the user had closed.
  EXPECT_EQ(m.chartix.m_bReopenCursor + m.chartix.m_bReopenColorLegend + m.chartix.m_bReopenSymbolLegend, 0);
  char text[64] = {};
  v.m_View.GetMenuString(ID_VIEW_LEGEND, text, sizeof text, MF_BYCOMMAND);
  // The command's text now offers to hide the legend, so the menu knows that it is open again.
  EXPECT_STREQ(text, "Hide &Plot Legend");
  // A build that makes no new chart leaves them as they are.
  const HWND legend = v.m_hColorLegendWnd;
  v.MarkAllPlotsForRebuild();
  v.Invalidate();
  v.SendMessage(WM_PAINT, 0, 0);
  TestDriver::PumpPending();
  // The same handle, so the legend was not closed and opened again in between.
  EXPECT_EQ(v.m_hColorLegendWnd, legend);
  EXPECT_TRUE(driver.Unexpected().empty());
}
