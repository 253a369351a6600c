// The plot's graphics object over the real charting layer, loaded by name
// from the programs' folder: the property calls that set up a chart, the
// points per curve, the line annotations, the missing library, and the
// picture it draws.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "castview/displays/DisplayWindowBase.h"
#include "castview/displays/XYPlotGraphicsBase.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/Wnd.h"
#include "platform/testing/GoldenImage.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;

const std::string kChartLibrary = std::string(TW_BIN_DIR) + "/libtw_chart.so";

// A graphics object drawing the redraw buffers in memory into a window.
class CTestPlotGraphics : public CXYPlotGraphicsBase {
 public:
  CTestPlotGraphics(const CXYPlotSetupData& settings, CWnd* owner) : CXYPlotGraphicsBase(settings, false), m_owner(owner) {}
  // Replays the downcast, then the upcast. The curves are selected before their points are set,
  // and the index starts again at 0 for each buffer because each direction has curves of its own.
  void RedrawAll(bool) override {
    for (CXYPlotRedrawBuffer* buffer : {&m_downcast, &m_upcast}) {
      SelectCurves(buffer == &m_upcast);
      int i = 0;
      buffer->ForEachInMemory([&](const CProcessedData& record) { SetPoint(&record, i++); });
    }
  }
  CWnd* GetOwner() override { return m_owner; }
  // Takes one value per axis, in the order of the axes. The new record passes to the buffer, and
  // flag 1 marks it as upcast.
  void AddPoint(std::initializer_list<double> values, bool upcast = false) {
    auto* record = new CProcessedData(static_cast<int>(values.size()));
    int i = 0;
    for (double v : values) record->m_pValues[i++] = v;
    record->m_dwFlags = upcast ? 1 : 0;
    (upcast ? m_upcast : m_downcast).AddPoint(record);
  }

 private:
  CWnd* m_owner;
};

// Builds settings for up to five axes, the length of the two tables. Axis 0 runs to 500, axis 1 to
// 30 and axis 2 from 30 to 40; many expected numbers below are worked out from these ranges, so
// changing one changes them too.
CXYPlotSetupData Profile(int axes, int plotType = kPlotTypeSingleYMultipleX) {
  CXYPlotSetupData s;
  s.m_PlotType = plotType;
  s.m_nNumberOfAxes = axes;
  const int calcs[] = {65, 81, 70, 81, 70};
  const double maxima[] = {500, 30, 40, 40, 10};
  for (int i = 0; i < axes; ++i) {
    s.m_Axes[i].SetCalc(CreateCalcObject(calcs[i]));
    s.m_Axes[i].m_dMaximumValue = maxima[i];
    // Shifting by four bits gives each axis its own colour: 0x0000FF for axis 0, 0x000FF0 for axis
    // 1, 0x00FF00 for axis 2.
    s.m_Axes[i].m_nDowncastLineColor = 0x0000FF << (4 * i);
    s.m_Axes[i].PrepareForGraphing();
  }
  s.m_Axes[1].m_nAxisColor = 0xFF0000;
  s.m_Axes[2].m_dMinimumValue = 30;
  s.m_Axes[2].m_nAxisColor = 0x0000FF;
  return s;
}

// The calls of one InitializeGraph, with the runs of point cells (the
// curves filled with missing values, the points set) counted on one line.
class CallTranscript {
 public:
  // The observer is shared by all graphics objects and holds this pointer, so only one transcript
  // can listen at a time and it must not be copied. The destructor takes the observer away before
  // the list of calls goes.
  CallTranscript() {
    CXYPlotGraphics::SetCallObserver([this](const std::string& call) { m_calls.push_back(call); });
  }
  ~CallTranscript() { CXYPlotGraphics::SetCallObserver(nullptr); }
  // Joins neighbouring cell calls into one line, so that the kept text stays short: three in a row
  // become "PEvsetcellEx x 3". A single one, like any other call, is written in full with its
  // arguments.
  std::string Text() const {
    std::string text;
    for (std::size_t i = 0; i < m_calls.size();) {
      const std::string& call = m_calls[i];
      std::size_t j = i + 1;
      // rfind with position 0 can match only at the start, so this tests for the prefix.
      if (call.rfind("PEvsetcellEx(", 0) == 0)
        while (j < m_calls.size() && m_calls[j].rfind("PEvsetcellEx(", 0) == 0) ++j;
      text += j - i > 1 ? "PEvsetcellEx x " + std::to_string(j - i) + "\n" : call + "\n";
      // Goes on after the run; j is at least i + 1, so the loop always ends.
      i = j;
    }
    return text;
  }
  // The whole text of the call must match, arguments included.
  bool Contains(const std::string& call) const {
    return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
  }

 private:
  std::vector<std::string> m_calls;
};

void ExpectLooksAsKept(const std::string& text, const std::string& name) {
  const fs::path golden = fs::path(TW_TEST_SOURCE_DIR) / "golden" / name;
  // With this variable set the kept file is rewritten and nothing is compared, so such a run
  // cannot fail here. Look over the new files before keeping them.
  if (std::getenv("TW_UPDATE_GOLDEN")) {
    tw::testing::WriteFile(golden, text);
    return;
  }
  EXPECT_EQ(text, tw::testing::ReadFile(golden)) << "compare with " << golden;
}

// What the chart holds, asked through the plot's own binding.
int NGet(CXYPlotGraphicsBase& g, int property) { return g.Graphics().PEnget(g.GetChart(), property); }
// The result is the number of elements written: 4 for four integers, 120 for a record of 120
// bytes. No buffer size is passed, so the caller must provide enough room.
int VGet(CXYPlotGraphicsBase& g, int property, void* buffer) {
  return g.Graphics().PEvget(g.GetChart(), property, buffer);
}

class PlotEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path must be set before a graphics object exists, because constructing the first one
    // loads the layer.
    CXYPlotGraphics::SetLibraryFile(kChartLibrary);
    ASSERT_TRUE(m_window.CreateEx(0, nullptr, "Plot", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr));
  }
  void TearDown() override {
    m_window.DestroyWindow();
    // The file name is shared by the whole process, so it is put back for the tests that follow.
    CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
  }
  CWnd m_window;
};

TEST_F(PlotEngine, PropertyCallsOfAProfileAFiveAxisPlotAndATSPlot) {
  struct Case {
    const char* golden;
    CXYPlotSetupData settings;
    // Two curves, downcast and upcast, for each axis but the shared one: two axes give (2 - 1) x 2
    // = 2, five give (5 - 1) x 2 = 8.
    int subsets;
  };
  CXYPlotSetupData ts = Profile(2, kPlotTypeTS);
  ts.m_ShowMarkLines = 1;
  Case cases[] = {{"engine_profile.txt", Profile(2), 2},
                  {"engine_five_axes.txt", Profile(5, kPlotTypeSingleXMultipleY), 8},
                  {"engine_ts.txt", ts, 2}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.golden);
    CTestPlotGraphics graphics(c.settings, &m_window);
    // Five values, enough for the case with the most axes.
    graphics.AddPoint({10, 12.5, 34.2, 5, 1});
    // Made after the graphics object and so destroyed before it: the calls of its construction and
    // destruction stay out of the transcript.
    CallTranscript calls;
    graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    ASSERT_NE(graphics.GetChart(), nullptr);
    EXPECT_TRUE(calls.Contains("PEnset(2115, " + std::to_string(c.subsets) + ")"));
    EXPECT_EQ(graphics.GetPointsPerSubset(), 500);
    ExpectLooksAsKept(calls.Text(), c.golden);
    EXPECT_EQ(NGet(graphics, 2115), c.subsets) << "the layer took what the plot set";
  }
  // The multi-axis cells of a single-X plot of five axes.
  CTestPlotGraphics five(Profile(5, kPlotTypeSingleXMultipleY), &m_window);
  five.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  int32_t perAxis[8] = {}, axes[2] = {};
  // Four axes remain beside the shared X axis, each with its downcast and its upcast curve: 4 x 2
  // makes the 8 subsets counted above.
  ASSERT_EQ(VGet(five, 3001, perAxis), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(perAxis[i], 2);
  ASSERT_EQ(VGet(five, 3059, axes), 1);
  EXPECT_EQ(axes[0], 4);
}

TEST_F(PlotEngine, PointsPerSubsetStayWithin500And16000) {
  // Each side of the limits: an empty plot and 499 points are raised to 500, 1200 stays as it is
  // and 20000 is cut to 16000.
  for (auto [points, expected] : {std::pair{0, 500}, {499, 500}, {1200, 1200}, {20000, 16000}}) {
    SCOPED_TRACE(points);
    CTestPlotGraphics graphics(Profile(2), &m_window);
    // Most of these points lie beyond the 500 at which axis 0 ends; they count all the same, since
    // the size follows the number of records and not what is in view.
    for (int i = 0; i < points; ++i) graphics.AddPoint({static_cast<double>(i), 1.0});
    graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    EXPECT_EQ(graphics.GetPointsPerSubset(), expected);
    EXPECT_EQ(NGet(graphics, 2120), expected);
  }
}

TEST_F(PlotEngine, SmallWindowsMonochromeAndMarkLabels) {
  CWnd small;
  ASSERT_TRUE(small.CreateEx(0, nullptr, "Small", WS_OVERLAPPEDWINDOW, 0, 0, 300, 900, nullptr, nullptr));
  CXYPlotSetupData settings = Profile(3);
  settings.m_MonochromePlot = 1;
  settings.m_ShowPlotShadow = 1;
  settings.m_TitleColor = 0x00FF00;
  settings.m_InsideBackgroundColor = 0x202020;
  settings.m_ShowMarkLines = 1;
  settings.m_MarkLineColor = 0x00FF00;
  CTestPlotGraphics graphics(settings, &small);
  // Sixteen lines from 0 to 150 in steps of 10, one more than the fifteen label heights used
  // further down. The plot takes over the annotations.
  for (int i = 0; i < 16; ++i) graphics.AddMarkLine(new CXYPlotLineAnnotation(10.0f * i, 10.0f * i, i + 1));
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  EXPECT_EQ(NGet(graphics, 2938), 0) << "no fixed fonts in a window under half the screen";
  EXPECT_EQ(NGet(graphics, 2325), 0);
  EXPECT_EQ(NGet(graphics, 2340), 0xFFFFFF);
  EXPECT_EQ(NGet(graphics, 2330), 0xFFFFFF) << "no shadow on a monochrome plot";
  int32_t colors[16] = {};
  // Three axes give (3 - 1) x 2 = 4 curves, and all of them are black although the settings give
  // each axis its own colour.
  ASSERT_EQ(VGet(graphics, 2190, colors), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(colors[i], 0);
  double x[64] = {}, y[64] = {};
  // Two points for each of the 16 lines make 32. The second point, at index 2 * line + 1, is the
  // one that carries the label.
  ASSERT_EQ(VGet(graphics, 3291, x), 32);
  ASSERT_EQ(VGet(graphics, 3292, y), 32);
  // Horizontal lines: the label at a thirtieth of axis 1 across, at the
  // line's (negated, the axis is reversed) position.
  EXPECT_DOUBLE_EQ(x[1], 1.0);
  EXPECT_DOUBLE_EQ(y[2 * 15 + 1], -150.0);
  small.DestroyWindow();

  // Vertical lines of a single-X plot: the 16th label at the height of the first.
  CXYPlotSetupData across = Profile(2, kPlotTypeSingleXMultipleY);
  across.m_ShowMarkLines = 1;
  CTestPlotGraphics vertical(across, &m_window);
  for (int i = 0; i < 16; ++i) vertical.AddMarkLine(new CXYPlotLineAnnotation(10.0f * i, 10.0f * i, i + 1));
  vertical.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  ASSERT_EQ(VGet(vertical, 3292, y), 32);
  // The first label stands at 0.04 of axis 1's range of 30, which is 1.2.
  EXPECT_DOUBLE_EQ(y[1], 30 * 0.04);
  // The heights repeat after fifteen labels: index 15 is back at the first height, while index 14
  // still has another one. The steps keep the labels of neighbouring lines apart.
  EXPECT_DOUBLE_EQ(y[2 * 15 + 1], y[1]);
  EXPECT_NE(y[2 * 14 + 1], y[1]);
}

TEST_F(PlotEngine, ExtraAxesMapIntoTheThirdAxisAndGiveTheChartTheirRecords) {
  CXYPlotSetupData settings = Profile(5);
  settings.m_Axes[2].m_dMinimumValue = 30, settings.m_Axes[2].m_dMaximumValue = 40;
  settings.m_Axes[3].m_dMinimumValue = 0, settings.m_Axes[3].m_dMaximumValue = 8;
  // Scale type 1 makes the axis logarithmic, which decides the class checked below; axis 3 keeps
  // the linear scale.
  settings.m_Axes[4].m_nScaleType = 1;
  settings.m_Axes[4].m_dMinimumValue = 0.1, settings.m_Axes[4].m_dMaximumValue = 100;
  CTestPlotGraphics graphics(settings, &m_window);
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  // The axes belong to the graphics object. The cast gives null for an axis of another kind, which
  // the checks below catch before the pointers are used.
  auto* linear = dynamic_cast<CXYPlotAxisEx_X*>(graphics.Axis(3));
  auto* logarithmic = dynamic_cast<CXYPlotAxisEx_X*>(graphics.Axis(4));
  ASSERT_NE(dynamic_cast<CXYPlotAxisEx_X_LinLin*>(linear), nullptr);
  ASSERT_NE(dynamic_cast<CXYPlotAxisEx_X_LinLog*>(logarithmic), nullptr);
  // The ends of an axis' own range land on the ends of axis 2's.
  EXPECT_FLOAT_EQ(linear->MapValue(0), 30);
  EXPECT_FLOAT_EQ(linear->MapValue(8), 40);
  // Halfway along 0 to 8 is halfway along 30 to 40: 30 + 4 / 8 x 10 = 35.
  EXPECT_FLOAT_EQ(linear->MapValue(4), 35);
  EXPECT_FLOAT_EQ(logarithmic->MapValue(0.1), 30);
  // The logarithms of 0.1 and 100 are -1 and 2, and that of 10 is 1, so the value lies (1 + 1) / 3
  // = 2/3 along the axis: about 36.67.
  EXPECT_FLOAT_EQ(logarithmic->MapValue(10), 30 + 10 * 2.0 / 3.0);
  EXPECT_EQ(logarithmic->MapValue(0), static_cast<float>(kMissingValue)) << "no logarithm of 0";
  const SExtraAxisRecord& record = logarithmic->Record();
  EXPECT_EQ(record.size, 120);
  // The record holds the ends as logarithms, -1 for 0.1 and 2 for 100, and not the values from the
  // settings.
  EXPECT_FLOAT_EQ(record.minimum, -1);
  EXPECT_FLOAT_EQ(record.maximum, 2);
  EXPECT_EQ(record.logarithmic, 1);
  EXPECT_STREQ(record.format, "|,.000|");
  // Larger than the record, so that a wrong count shows up in the check and does not overrun the
  // buffer.
  unsigned char bytes[200] = {};
  EXPECT_EQ(VGet(graphics, 3694, bytes), 120) << "the chart took the record as given";
  EXPECT_EQ(std::memcmp(bytes, &record, 120), 0);
}

TEST_F(PlotEngine, ZoomBoxScrollAndViewStates) {
  CTestPlotGraphics graphics(Profile(3), &m_window);
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  SXYPlotViewState before;
  graphics.GetViewRanges(&before);
  // The state holds the five maxima first and then the five minima, so the minimum of axis i is at
  // 5 + i.
  EXPECT_EQ(before.values[0], 500);  // maxima first
  EXPECT_EQ(before.values[5], 0);
  // A box of 100 to 200 db (given negated: the axis is reversed) by 5 to 10 degrees.
  const double box[4][2] = {{3284, -200}, {3285, -100}, {3248, 5}, {3249, 10}};
  graphics.Graphics().PEnset(graphics.GetChart(), 3006, 0);  // the Y zoom of working axis 0
  // The table holds the property numbers as doubles beside their values, hence the cast back. Each
  // value is passed by its address, as one element.
  for (const auto& [property, value] : box)
    graphics.Graphics().PEvset(graphics.GetChart(), static_cast<int>(property), &value, 1);
  graphics.ZoomInUsingRectangle();
  const CXYPlotAxisSize* ranges = graphics.ViewRanges();
  // The chart's -200 to -100 comes back with its sign turned and its ends swapped, as 100 to 200.
  EXPECT_NEAR(ranges[0].m_dMinimum, 100, 1e-9);
  EXPECT_NEAR(ranges[0].m_dMaximum, 200, 1e-9);
  EXPECT_NEAR(ranges[1].m_dMinimum, 5, 1e-9);
  EXPECT_NEAR(ranges[1].m_dMaximum, 10, 1e-9);
  // 5 and 10 are 1/6 and 1/3 of axis 1's range of 0 to 30. On axis 2, from 30 to 40, that makes
  // about 31.67 and 33.33.
  EXPECT_NEAR(ranges[2].m_dMinimum, 30 + 10.0 / 6, 1e-9) << "the other axes take axis 1's fractions";
  EXPECT_NEAR(ranges[2].m_dMaximum, 30 + 10.0 / 3, 1e-9);

  // A box without width zooms nothing.
  const double flat = 5;
  // Sets the box's right edge to 5, equal to its left edge. The vertical edges are left alone, so
  // axis 0 still has a box of 100 to 200.
  graphics.Graphics().PEvset(graphics.GetChart(), 3249, &flat, 1);
  SXYPlotViewState zoomed;
  graphics.GetViewRanges(&zoomed);
  graphics.ZoomInUsingRectangle();
  CXYPlotSetupData stored;
  graphics.StoreRangesInSettings(&stored);
  EXPECT_EQ(stored.m_Axes[1].m_dMaximumValue, zoomed.values[1]) << "axis 1 as before";
  // The same box gives axis 0 the same range once more, so its minimum equals the one saved before
  // the second zoom.
  EXPECT_EQ(stored.m_Axes[0].m_dMinimumValue, zoomed.values[5 + 0]) << "axis 0 zoomed again";
  graphics.SetViewRanges(before);
  EXPECT_EQ(graphics.ViewRanges()[0].m_dMaximum, 500);
  graphics.ScrollAllAxes(false, true, 10);  // a vertical scroll moves axis 0 only
  // Ten percent of the range of 500 is 50, so the minimum goes from 0 to -50; axis 1 stays where
  // it was.
  EXPECT_EQ(graphics.ViewRanges()[0].m_dMinimum, -50);
  EXPECT_EQ(graphics.ViewRanges()[1].m_dMinimum, 0);

  // Auto page only where an axis asks for it.
  graphics.SetViewRanges(before);
  graphics.Settings().m_Axes[0].m_bAutoPageThisAxis = 1;
  CProcessedData last(3);
  // All three values lie beyond the ends of their axes at 500, 30 and 40, but only axis 0 has
  // paging switched on.
  last.m_pValues[0] = 750, last.m_pValues[1] = 99, last.m_pValues[2] = 1000;
  // The call does more than answer: when it returns true it has already moved the range.
  EXPECT_TRUE(graphics.IsAutoPageNeeded(&last));
  // The new page begins where the old one ended, at 500, and so reaches the value of 750.
  EXPECT_EQ(graphics.ViewRanges()[0].m_dMinimum, 500);
  EXPECT_EQ(graphics.ViewRanges()[2].m_dMaximum, 40) << "axis 2 does not page";
  // A missing value is no reason to page, and neither is a missing record.
  last.m_pValues[0] = kMissingValue;
  EXPECT_FALSE(graphics.IsAutoPageNeeded(&last));
  EXPECT_FALSE(graphics.IsAutoPageNeeded(nullptr));
}

std::string ReadLog(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Goes on one character after each hit, so overlapping matches would count as well.
int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(PlotEngine, WithoutTheLibraryNothingIsDrawnAndNothingCrashes) {
  const fs::path log = fs::current_path() / "diagnostics.txt";
  // Started before the first graphics object, because the failure to load is reported while that
  // object is constructed.
  ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(log.string().c_str(), 3, 1));
  CXYPlotGraphics::SetLibraryFile((fs::current_path() / "missing-chart.so").string());
  {
    // The inner block ends the life of both plots before the log is closed and the objects are
    // counted.
    CTestPlotGraphics first(Profile(2), &m_window);
    CTestPlotGraphics second(Profile(3), &m_window);
    first.AddPoint({1, 2});
    first.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    EXPECT_EQ(first.GetChart(), nullptr);
    // This plot was never initialized and has no chart, and zooming must still be harmless.
    second.ZoomInUsingRectangle();
    EXPECT_FALSE(CXYPlotGraphics::IsLibraryLoaded());
  }
  TWUtility::CDiagnostics::Cleanup();
  const std::string text = ReadLog(log);
  // Two plots ask for the library, yet its absence is logged once; the functions that could not be
  // fetched are reported by name.
  EXPECT_EQ(CountOf(text, "CXYPlotGraphics::LoadLibrary() failed."), 1) << text;
  EXPECT_GE(CountOf(text, "GetProcAddress failed for PEcreate."), 1);
  EXPECT_GE(CountOf(text, "GetProcAddress failed for PEnset."), 1);
  EXPECT_EQ(CXYPlotGraphics::GetObjectCount(), 0);
}

TEST_F(PlotEngine, TheLastPlotReleasesTheLayerAndTheNextLoadsItAgain) {
  {
    CTestPlotGraphics plot(Profile(2), &m_window);
    // Constructing the object is enough to load the layer; InitializeGraph is not needed for it.
    EXPECT_TRUE(CXYPlotGraphics::IsLibraryLoaded());
    plot.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    EXPECT_NE(plot.GetChart(), nullptr);
  }
  // The block has destroyed the only plot, and with the last object the layer is released.
  EXPECT_FALSE(CXYPlotGraphics::IsLibraryLoaded());
  CTestPlotGraphics again(Profile(2), &m_window);
  EXPECT_TRUE(CXYPlotGraphics::IsLibraryLoaded());
  again.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  EXPECT_NE(again.GetChart(), nullptr) << "every function fetched again";
}

// The cast's fired bottles, as the program's hub gives them.
class CFiredBottlesHost : public CDisplayWindowHost {
 public:
  std::string GetBottleFiringSequenceText() override { return "Bottle \nFiring \nSequence \n 1  2 \n"; }
};

TEST_F(PlotEngine, ALiveProfileAsAPicture) {
  CFiredBottlesHost host;
  // The host lives on this function's stack and is registered as a bare pointer, so it is taken
  // away again below, once the picture is drawn.
  SetDisplayWindowHost(&host);
  CXYPlotSetupData settings = Profile(3);
  settings.m_Axes[1].m_dMinimumValue = 0;
  settings.m_Axes[1].m_dMaximumValue = 25;
  settings.m_Axes[2].m_dMinimumValue = 30;
  settings.m_Axes[2].m_dMaximumValue = 37;
  settings.m_Axes[1].m_nDowncastLineColor = 0x0000C0;
  settings.m_Axes[2].m_nDowncastLineColor = 0xC00000;
  settings.m_ShowMarkLines = 1;
  settings.m_MarkLineColor = 0x008000;
  settings.m_ShowBottleFireLines = 1;
  settings.m_BottleFireLineColor = 0x800080;
  settings.m_ShowFireSequence = 1;
  CTestPlotGraphics graphics(settings, &m_window);
  for (int i = 0; i <= 450; ++i) {
    const double p = i;
    // Smooth curves that stay inside their axes: axis 1 falls from 20 to about 5.9 and axis 2
    // rises from 33.5 to about 34.5. The 451 points fit into the smallest subset of 500.
    graphics.AddPoint({p, 20.0 - 16.0 * p / (p + 60.0), 33.5 + 1.2 * p / (p + 80.0)});
  }
  graphics.AddMarkLine(new CXYPlotLineAnnotation(120.0f, 120.0f, 1));
  graphics.AddBottleLine(new CXYPlotLineAnnotation(400.0f, 400.0f, 1));
  // The second bottle lies above the first, as on the way up, so the numbers follow the firing
  // order and not the pressure.
  graphics.AddBottleLine(new CXYPlotLineAnnotation(250.0f, 250.0f, 2));
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  const fs::path png = fs::current_path() / "profile.png";
  // The picture has a size of its own, whatever the window's, because it is compared with a kept
  // image.
  const SIZE size{800, 600};
  ASSERT_TRUE(graphics.Graphics().PEcopypngtofile(graphics.GetChart(), &size, png.string().c_str()));
  SetDisplayWindowHost(nullptr);
  tw::testing::ExpectImageLooksAsKept(png, fs::path(TW_TEST_SOURCE_DIR) / "golden", "live_profile");
}

}  // namespace
}  // namespace CV2004
