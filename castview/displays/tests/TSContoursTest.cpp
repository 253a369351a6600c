// The density contours of a TS plot: the set of lines for a view, the limits
// on empty steps and points, and a TS plot drawn with its labelled lines,
// the lines computed on their own thread while the plot draws.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "castview/displays/TSPlotContours.h"
#include "castview/displays/XYPlotGraphicsThread.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/Messages.h"
#include "platform/testing/GoldenImage.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;

// The box 0..30 degrees by 30..38: its lightest water is at its top left corner.
constexpr double kT1 = 0, kT2 = 30, kS1 = 30, kS2 = 38;

// Gives a start value with exactly emptySteps values below the lightest water of the box. The half
// step keeps every value off the corner, so rounding cannot shift the count: with 500 the start is
// lightest - 4.995, and value number 500 is lightest + 0.005.
CXYPlotSetupTS StartingBelowTheBox(int emptySteps) {
  CXYPlotSetupTS ts;
  ts.m_Interval = 0.01;
  const double lightest = ComputeContourVariable(kS1, kT2, 0);
  ts.m_Start = lightest - emptySteps * ts.m_Interval + ts.m_Interval / 2;
  return ts;
}

// Both sides of the limit are tried with the same box and step, so only the number of empty steps
// differs.
TEST(TSContours, EmptyStepsBeforeTheFirstLineAreSkippedUpTo500) {
  CTS_PlotContourContainer lines;
  CXYPlotSetupTS ts = StartingBelowTheBox(500);
  ts.m_Interval = 0.01;
  ComputeContourSet(ts, 6, kT1, kT2, kS1, kS2, &lines);
  // The set must have a line before GetLine(0) is read below.
  ASSERT_GT(lines.GetCount(), 0);
  EXPECT_NEAR(lines.GetLine(0)->value, ComputeContourVariable(kS1, kT2, 0) + 0.005, 1e-9);
  // Points stop at the 20000th; the last line still gets its label.
  EXPECT_EQ(lines.GetPointTotal(), 20001);
  // The container is used again, so the count of 0 also shows that the call drops the lines of the
  // set before.
  ComputeContourSet(StartingBelowTheBox(501), 6, kT1, kT2, kS1, kS2, &lines);
  EXPECT_EQ(lines.GetCount(), 0) << "501 empty steps: no line at all";
  // The limits of the view are held even when the set has no lines.
  EXPECT_EQ(lines.m_dSalinityMaximum, kS2);
}

TEST(TSContours, LinesOfTheViewEndAtTheFirstValueWithoutOne) {
  CXYPlotSetupTS ts;
  ts.m_Start = 20;
  ts.m_Interval = 1;
  ts.m_PointsPerLine = 4;  // taken as 10
  CTS_PlotContourContainer lines;
  ComputeContourSet(ts, 6, 5, 25, 33, 36, &lines);
  ASSERT_GT(lines.GetCount(), 3);
  const double lightest = ComputeContourVariable(33, 25, 0), heaviest = ComputeContourVariable(36, 5, 0);
  const double first = lines.GetLine(0)->value;
  EXPECT_GE(first, lightest);
  // With the check above this pins the first line: if the lightest water were 21.8, the values 20
  // and 21 would be skipped and the first line would be 22.
  EXPECT_LT(first - 1, lightest) << "the values below the view were skipped";
  for (int i = 0; i < lines.GetCount(); ++i) {
    const CTSContourLine* line = lines.GetLine(i);
    // Ten points of two numbers each; the first number is a temperature, as the Fahrenheit check
    // below uses it.
    EXPECT_EQ(line->points.size(), 20u);
    // An exact comparison holds here because the start and the step are whole numbers, which a
    // double adds without rounding.
    EXPECT_EQ(line->value, first + i);
    EXPECT_LE(line->value, heaviest);
    // The label must lie on its own line. The function takes salinity before temperature, while
    // ComputeContourSet takes the temperature limits first.
    EXPECT_NEAR(ComputeContourVariable(line->labelSalinity, line->labelTemperature, 0), line->value, 1e-6);
  }
  EXPECT_GT(first + lines.GetCount(), heaviest) << "the next value has no line in the view";

  // A Fahrenheit axis: the same lines, their temperatures in Fahrenheit.
  CTS_PlotContourContainer fahrenheit;
  // 41 and 77 are 5 and 25 degrees Celsius, so the view is the one above and the counts must
  // agree.
  ComputeContourSet(ts, 9, 41, 77, 33, 36, &fahrenheit);
  ASSERT_EQ(fahrenheit.GetCount(), lines.GetCount());
  EXPECT_NEAR(fahrenheit.GetLine(0)->points[0], lines.GetLine(0)->points[0] * 1.8 + 32, 1e-3);
  EXPECT_EQ(DisplayToTemperature90(Temperature90ToDisplay(12.5, 8), 8), 12.5);
}

// Both the window and the owner that the plot's graphics reports to. A request to compute the
// lines comes here as a message and starts the thread; the command that they are ready comes here
// too and redraws the plot.
class CTSPlotWindow : public CWnd, public CXYPlotGraphicsOwner {
 public:
  // Not owned. While it is null, WindowProc leaves both messages to CWnd.
  CXYPlotGraphicsThread* graphics = nullptr;
  std::atomic<int> contoursReady{0};
  SRedrawFiles files;
  CWnd* GetPlotWindow() override { return this; }
  void SetRedrawTimer(bool) override {}
  void SetRedrawing(bool) override {}
  bool IsOutputCommandPending() override { return false; }
  bool IsUpcastDetectionOn() override { return false; }
  SRedrawFiles& GetRedrawFiles() override { return files; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMessageComputeContours && graphics) {
      graphics->StartContourThread();
      return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kCommandContoursReady && graphics) {
      // The count rises only after this redraw, so a test that sees it knows the redraw has been
      // called.
      graphics->InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
      contoursReady.fetch_add(1);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A two-axis plot, temperature over 0..25 and salinity over 33..36, with lines at 22, 22.5, 23 and
// so on.
CXYPlotSetupData TSSettings() {
  CXYPlotSetupData s;
  s.m_PlotType = kPlotTypeTS;
  s.m_nNumberOfAxes = 2;
  CCalc* temperature = CreateCalcObject(62);
  temperature->SetUnitID(6);
  s.m_Axes[0].SetCalc(temperature);
  s.m_Axes[0].m_bReverseScaleDirection = 0;
  s.m_Axes[0].m_dMinimumValue = 0;
  s.m_Axes[0].m_dMaximumValue = 25;
  s.m_Axes[1].SetCalc(CreateCalcObject(70));  // salinity
  s.m_Axes[1].m_dMinimumValue = 33;
  s.m_Axes[1].m_dMaximumValue = 36;
  s.m_Axes[1].m_nDowncastLineColor = 0x0000C0;
  // Runs after the limits are set, and over every axis of the array, not just the two in use.
  for (CXYPlotAxisSetupData& axis : s.m_Axes) axis.PrepareForGraphing();
  s.m_TS.m_Start = 22;
  s.m_TS.m_Interval = 0.5;
  return s;
}

TEST(TSContours, ATSPlotComputesItsLinesOnAThreadAndDrawsThem) {
  CXYPlotGraphics::SetLibraryFile(std::string(TW_BIN_DIR) + "/libtw_chart.so");
  CTSPlotWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "TS", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr));
  {
    // The graphics holds a pointer to the window, so this block ends its life before the window is
    // destroyed.
    CXYPlotGraphicsThread graphics(TSSettings(), &window);
    // Must be set before InitializeGraph, or a request for the lines would find no graphics to
    // start the thread on.
    window.graphics = &graphics;
    graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    EXPECT_FALSE(graphics.ContoursComputed());
    // 201 records running from 24 degrees and 34 down to 4 degrees and 35.25, all inside the axes.
    for (int i = 0; i <= 200; ++i) {
      const double t = 24.0 - i * 0.1;
      graphics.OnProcessedData([&] {
        auto* r = new CProcessedData(2);
        r->m_pValues[0] = t;
        r->m_pValues[1] = 34.0 + 1.5 * (24.0 - t) / 24.0;
        return r;
      }());
      // The plot keeps drawing while the lines are computed.
      if (i % 20 == 0) {
        graphics.OnRedrawTimer();
        tw::os::PumpUntilIdle();
      }
    }
    // Waits up to 6000 times 5 ms, about 30 seconds. The pump is needed because the ready command
    // is handled in WindowProc, on this thread.
    for (int i = 0; i < 6000 && window.contoursReady.load() == 0; ++i) {
      tw::os::PumpUntilIdle();
      if (window.contoursReady.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Exactly one: the lines came, and the redraws did not have them announced again.
    ASSERT_EQ(window.contoursReady.load(), 1);
    EXPECT_TRUE(graphics.ContoursComputed());
    EXPECT_GT(graphics.CopyOfContours().GetCount(), 5);
    graphics.OnRedrawTimer();
    graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    const fs::path png = fs::current_path() / "ts.png";
    const SIZE size{800, 600};
    ASSERT_TRUE(graphics.Graphics().PEcopypngtofile(graphics.GetChart(), &size, png.string().c_str()));
    // Cleared while the graphics still exists, so that a late message cannot reach it once the
    // block ends.
    window.graphics = nullptr;
    tw::testing::ExpectImageLooksAsKept(png, fs::path(TW_TEST_SOURCE_DIR) / "golden", "ts_contours");
  }
  window.DestroyWindow();
  // The library name is set on the class, not on one plot, so it would otherwise carry over to
  // later tests.
  CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
}

}  // namespace
}  // namespace CV2004
