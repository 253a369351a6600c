// The live graphics object: records pending from the queue thread drawn in
// pieces, significant points kept, and full redraws from memory or on the
// redraw thread that thins the points into "SEL" files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "castview/displays/XYPlotGraphicsSnapshot.h"
#include "castview/displays/XYPlotGraphicsThread.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/Clock.h"
#include "platform/os/Library.h"
#include "platform/os/Messages.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;

// The plot window as the graphics object sees it: it answers 3050 by
// drawing the selected points, as the plot does.
class CTestPlotWindow : public CWnd, public CXYPlotGraphicsOwner {
 public:
  // Null unless a test sets it, in which case OnCommand redraws from the files. TearDown clears
  // it.
  CXYPlotGraphicsThread* graphics = nullptr;
  // Atomic, so that a call from another thread and a read in the test do not race.
  std::atomic<int> redrawing{0}, timer{0}, readyCommands{0};
  bool outputPending = false;
  SRedrawFiles files;

  CWnd* GetPlotWindow() override { return this; }
  void SetRedrawTimer(bool running) override { timer.store(running ? 1 : 0); }
  void SetRedrawing(bool on) override { redrawing.store(on ? 1 : 0); }
  bool IsOutputCommandPending() override { return outputPending; }
  bool IsUpcastDetectionOn() override { return true; }
  SRedrawFiles& GetRedrawFiles() override { return files; }
  // Counts the command, draws from the files and only then marks the redraw as finished. All of
  // this runs on the thread that pumps messages, so once a pump has returned with the count
  // raised, the drawing is done.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != kCommandSelectedPointsReady) return CWnd::OnCommand(wParam, lParam);
    readyCommands.fetch_add(1);
    if (graphics) graphics->InitializeGraph(CXYPlotGraphicsBase::kRedrawFromFiles);
    redrawing.store(0);
    return TRUE;
  }
};

CXYPlotSetupData Settings(int axes = 3) {
  CXYPlotSetupData s;
  s.m_nNumberOfAxes = axes;
  const int calcs[] = {65, 81, 70};
  for (int i = 0; i < axes; ++i) {
    s.m_Axes[i].SetCalc(CreateCalcObject(calcs[i % 3]));
    s.m_Axes[i].m_dMinimumValue = 0;
    // Axis 0 is wide enough for the 32000 records of the largest test, so whether a point is in
    // view is decided by the other axes.
    s.m_Axes[i].m_dMaximumValue = i == 0 ? 50000 : 100;
  }
  // More than any test adds, so the points stay in memory.
  s.m_RedrawBufferSize = 64000;
  return s;
}

// The caller gets a new record and passes it on to a buffer or to OnProcessedData, which takes it
// over.
CProcessedData* Record(double p, double t, double s, bool upcast = false) {
  auto* r = new CProcessedData(3);
  r->m_pValues[0] = p;
  r->m_pValues[1] = t;
  r->m_pValues[2] = s;
  r->m_dwFlags = upcast ? 1 : 0;
  return r;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PlotGraphicsThread : public ::testing::Test {
 protected:
  void SetUp() override {
    CXYPlotGraphics::SetLibraryFile(std::string(TW_BIN_DIR) + "/libtw_chart.so");
    ASSERT_TRUE(m_window.CreateEx(0, nullptr, "Plot", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr));
    // The output's copies go into the working folder; the size limit cuts a longer path short and
    // does not overrun the array.
    std::snprintf(m_window.files.downcastPath, 260, "%s", (fs::current_path() / "down.cpy").c_str());
    std::snprintf(m_window.files.upcastPath, 260, "%s", (fs::current_path() / "up.cpy").c_str());
  }
  void TearDown() override {
    // The graphics object was local to the test and is already gone, so the window must not reach
    // it through a late command.
    m_window.graphics = nullptr;
    m_window.DestroyWindow();
    CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
  }
  CTestPlotWindow m_window;
};

TEST_F(PlotGraphicsThread, PendingRecordsAreDrawnInPiecesOf499) {
  CXYPlotGraphicsThread graphics(Settings(), &m_window);
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  // Axis 1 moves by at least 1 from record to record, well above the smallest move that is kept,
  // so all 600 end up in the buffer.
  for (int i = 0; i < 600; ++i) graphics.OnProcessedData(Record(i, i % 100, 35));
  EXPECT_TRUE(graphics.IsQueueBackedUp()) << "no queue thread runs, and 500 or more wait";
  graphics.OnRedrawTimer();
  // One timer call draws at most 499 records: 600 - 499 = 101 are left for the next.
  EXPECT_EQ(graphics.GetPendingCount(), 101);
  graphics.OnRedrawTimer();
  EXPECT_EQ(graphics.GetPendingCount(), 0);
  EXPECT_EQ(graphics.DowncastBuffer().GetCountInMemory(), 600);

  // A piece ends where the direction changes; the upcast starts the next.
  for (int i = 0; i < 10; ++i) graphics.OnProcessedData(Record(600 + i, 50, 35));
  for (int i = 0; i < 5; ++i) graphics.OnProcessedData(Record(610 - i, 60 + i, 35, true));
  graphics.OnRedrawTimer();
  // Fifteen records wait and would fit into one piece, but the first call stops after the 10 of
  // the downcast.
  EXPECT_EQ(graphics.GetPendingCount(), 5);
  graphics.OnRedrawTimer();
  EXPECT_EQ(graphics.GetPendingCount(), 0);
  EXPECT_EQ(graphics.UpcastBuffer().GetCountInMemory(), 5);
  // The upcast's curve stays selected after its piece, ready for more records of the same
  // direction.
  EXPECT_EQ(graphics.Axis(1)->CurrentCurve(), graphics.Axis(1)->UpcastCurve());
}

TEST_F(PlotGraphicsThread, OnlySignificantPointsAreKeptAndTwoAreDroppedAfterAReset) {
  CXYPlotGraphicsThread graphics(Settings(), &m_window);
  // The reset asked for here is what makes the graphics drop the next two records.
  graphics.ApplySettings(Settings(), true);
  for (int i = 0; i < 3; ++i) graphics.OnProcessedData(Record(i, 10, 35));
  EXPECT_EQ(graphics.GetPendingCount(), 1) << "the first two after a reset are dropped";
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  // 0.00083 of the 0..100 range is 0.083: a move of 0.05 is not kept.
  graphics.OnProcessedData(Record(2, 10.05, 35));
  graphics.OnProcessedData(Record(2, 10.2, 35));
  graphics.OnRedrawTimer();
  // The first record and the one at 10.2 are kept. The move is measured from the last point kept:
  // 10.2 is 0.2 away from 10, above the 0.083.
  EXPECT_EQ(graphics.DowncastBuffer().GetCountInMemory(), 2);

  // An axis without width never divides by zero: any move counts.
  CXYPlotSetupData flat = Settings();
  flat.m_Axes[2].m_dMaximumValue = 0;
  CXYPlotGraphicsThread level(flat, &m_window);
  level.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  // Only the third value changes, so the axis without width decides alone: the repeated 35 is
  // dropped and 35.001 is kept.
  for (double s : {35.0, 35.0, 35.001}) level.OnProcessedData(Record(1, 10, s));
  level.OnRedrawTimer();
  EXPECT_EQ(level.DowncastBuffer().GetCountInMemory(), 2);
}

int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(PlotGraphicsThread, SelectionThinsToAChartAndRefusesTooManyTransitions) {
  const fs::path log = fs::current_path() / "log.txt";
  ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(log.string().c_str(), 3, 1));
  CXYPlotGraphicsThread graphics(Settings(), &m_window);
  // Twice what a chart takes, all in view, so every second point is written: 32000 / 16000 = 2.
  for (int i = 0; i < 32000; ++i) graphics.DowncastBuffer().AddPoint(Record(i, 50, 35));
  int count = 0;
  const fs::path selected = fs::current_path() / "selected.sel";
  ASSERT_EQ(graphics.SelectPointsForRedrawOneBuffer(graphics.DowncastBuffer(), &count, selected.c_str()), 1);
  EXPECT_EQ(count, 16000);
  // A record is written as its bare values, three doubles of 8 bytes, with no header.
  EXPECT_EQ(fs::file_size(selected), 16000u * 3 * 8);

  // Points going in and out of the view 16000 times.
  CXYPlotGraphicsThread jumpy(Settings(), &m_window);
  // Axis 1 alternates between 500, out of its range, and 50, inside it. Axis 2 stays out at 500,
  // so that axis 1 alone brings a point into view.
  for (int i = 0; i < 16000; ++i) jumpy.DowncastBuffer().AddPoint(Record(i, i % 2 == 0 ? 500 : 50, 500));
  // Refusing is not a failure: the call still returns 1, but the count is 0 and the file from the
  // selection before is left empty.
  ASSERT_EQ(jumpy.SelectPointsForRedrawOneBuffer(jumpy.DowncastBuffer(), &count, selected.c_str()), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fs::file_size(selected), 0u);
  TWUtility::CDiagnostics::Cleanup();
  const std::string text = ReadText(log);
  EXPECT_EQ(CountOf(text, "points in range = 32000, transitions = 0, max points = 16000, decimating by 2."), 1);
  EXPECT_EQ(CountOf(text, "ERROR: CXYPlotGraphicsThread::SelectPointsForRedrawOneBuffer: too many points are out of range."), 1);

  // A point leaving and re-entering the view: written before its break record.
  CXYPlotGraphicsThread gaps(Settings(), &m_window);
  // The first point is in view, the second is not and the third is again, on axis 1 alone.
  for (double t : {10.0, 500.0, 20.0}) gaps.DowncastBuffer().AddPoint(Record(1, t, 500));
  ASSERT_EQ(gaps.SelectPointsForRedrawOneBuffer(gaps.DowncastBuffer(), &count, selected.c_str()), 1);
  // Two points in view, each followed by a break record of missing values, which keeps the curve
  // from being joined across the gap.
  EXPECT_EQ(count, 4);
  const std::string bytes = ReadText(selected);
  ASSERT_EQ(bytes.size(), 4u * 24);
  double values[12];
  std::memcpy(values, bytes.data(), sizeof values);
  // Three values make a record, so record k has axis 1 at 3k + 1: indices 1 and 7 are the two
  // points, while 3 and 9 begin the break records.
  EXPECT_EQ(values[1], 10.0);
  EXPECT_EQ(values[3], kMissingValue);
  EXPECT_EQ(values[7], 20.0);
  EXPECT_EQ(values[9], kMissingValue);
}

// The chart's main title, read through the layer's own function.
void PEszread_through(CXYPlotGraphicsBase& graphics, char* title) {
  // The library is loaded by the same path the plots use, so this is the layer that already knows
  // the chart's handle.
  auto* read = reinterpret_cast<int (*)(HWND, int, char*)>(
      GetProcAddress(LoadLibrary((std::string(TW_BIN_DIR) + "/libtw_chart.so").c_str()), "PEszread"));
  // A failed check leaves only this helper; the caller's title then stays empty and its own
  // comparison fails.
  ASSERT_NE(read, nullptr);
  read(graphics.GetChart(), 2105, title);
}

// Pumps the window's messages until the selected points were drawn.
void WaitForSelectedPoints(CTestPlotWindow& window) {
  // Waits up to 6000 x 5 ms, about 30 seconds. The command arrives only while this thread pumps,
  // and if it never does the function simply returns, so the caller must check the count.
  for (int i = 0; i < 6000 && window.readyCommands.load() == 0; ++i) {
    tw::os::PumpUntilIdle();
    if (window.readyCommands.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST_F(PlotGraphicsThread, LargeBuffersRedrawOnTheRedrawThreadAndKeepCopiesForAnOutput) {
  CXYPlotGraphicsThread graphics(Settings(), &m_window);
  m_window.graphics = &graphics;
  // The window reports a waiting output, which makes the redraw keep copies of the files that it
  // would otherwise replay and delete.
  m_window.outputPending = true;
  for (int i = 0; i < 20000; ++i) graphics.DowncastBuffer().AddPoint(Record(i, 50 + (i % 7), 35));
  for (int i = 0; i < 300; ++i) graphics.UpcastBuffer().AddPoint(Record(20000 - i, 40, 35, true));
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  EXPECT_TRUE(graphics.IsRedrawInProgress());
  // Waits for the thread without pumping messages, so the command that replays and deletes the
  // files has not been handled yet and they can still be compared.
  graphics.JoinRedrawThread();
  // 20000 points are more than the 16000 of a chart and are thinned by 2 to 10000; the 300 of the
  // upcast fit and are kept whole.
  EXPECT_EQ(graphics.DowncastFileCount(), 10000);
  EXPECT_EQ(graphics.UpcastFileCount(), 300);
  // The output's copies hold what the selected-point files hold.
  EXPECT_EQ(ReadText(m_window.files.downcastPath), ReadText(graphics.DowncastFilePath()));
  EXPECT_EQ(ReadText(m_window.files.upcastPath), ReadText(graphics.UpcastFilePath()));
  EXPECT_EQ(m_window.files.downcastCount, 10000);

  // The output's snapshot draws what the copies hold, the live title with it.
  graphics.SetTitlePrefix("cast12.hex");
  graphics.Settings().SetTitle("Profile");
  CXYPlotGraphicsSnapshot snapshot(graphics, m_window.files);
  snapshot.SetOwner(&m_window);
  snapshot.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  // The larger of the two file counts sets the size for all the curves.
  EXPECT_EQ(snapshot.GetPointsPerSubset(), 10000);
  // Axis 1 is horizontal: its values are the X values of its curves.
  std::vector<float> x(static_cast<std::size_t>(4 * 10000));
  // Two axes beside axis 0, each with two curves, make four curves of 10000 values, stored one
  // after the other.
  ASSERT_EQ(snapshot.Graphics().PEvget(snapshot.GetChart(), 2135, x.data()), 4 * 10000);
  EXPECT_EQ(x[0], 50.0f);
  // Record 2 has 50 + 2 % 7 = 52; record 1, with 51, was left out by the thinning.
  EXPECT_EQ(x[1], 52.0f) << "every second record of the downcast";
  // The second curve begins at index 10000, and its 300 points end at 299 beyond that.
  EXPECT_EQ(x[1 * 10000 + 299], 40.0f) << "the upcast's last record, on its own curve";
  char title[256] = {};
  PEszread_through(snapshot, title);
  EXPECT_STREQ(title, "cast12.hex: Profile");
  EXPECT_FALSE(fs::exists(m_window.files.downcastPath)) << "the copies are replayed once";
  // Only now is the live plot's command handled; the snapshot was drawn before it, from the copies
  // alone.
  WaitForSelectedPoints(m_window);
  ASSERT_EQ(m_window.readyCommands.load(), 1);
  EXPECT_FALSE(graphics.IsRedrawInProgress());
  EXPECT_EQ(graphics.GetPointsPerSubset(), 10000);
  EXPECT_FALSE(fs::exists(graphics.DowncastFilePath())) << "replayed and deleted";
}

// A redraw thread that cannot be started.
class CNoThreadGraphics : public CXYPlotGraphicsThread {
 public:
  using CXYPlotGraphicsThread::CXYPlotGraphicsThread;
  // A null handle reports that no thread was started.
  HANDLE StartRedrawThread() override { return nullptr; }
};

TEST_F(PlotGraphicsThread, WithoutARedrawThreadThePlotRedrawsDirectly) {
  CNoThreadGraphics graphics(Settings(), &m_window);
  // Above the 16000 points of a chart, so that a redraw thread would be asked for.
  for (int i = 0; i < 17000; ++i) graphics.DowncastBuffer().AddPoint(Record(i, 50, 35));
  graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  EXPECT_FALSE(graphics.IsRedrawInProgress());
  // The window must not be left marked as redrawing, since no command will come to clear it.
  EXPECT_EQ(m_window.redrawing.load(), 0);
  // Drawn directly, the points are not thinned, and the subset stops at its upper limit of 16000.
  EXPECT_EQ(graphics.GetPointsPerSubset(), 16000);
  EXPECT_EQ(m_window.timer.load(), 1) << "the timer draws the next points again";
}

}  // namespace
}  // namespace CV2004
