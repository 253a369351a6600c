// The plot's redraw buffer: points kept in memory, older ones moved to "_PG"
// page files of 32000 points, and read back only where a page's axis-0
// range overlaps the view, with a gap where pages were passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "castview/displays/XYPlotRedrawBuffer.h"
#include "castview/displays/XYPlotSetupData.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;

CProcessedData* Point(int axes, double first) {
  auto* record = new CProcessedData(axes);
  for (int i = 0; i < axes; ++i) record->m_pValues[i] = first + i * 0.5;
  return record;
}

CXYPlotSetupData Settings(int axes) {
  CXYPlotSetupData settings;
  settings.m_nNumberOfAxes = axes;
  return settings;
}

std::string Folder() {
  fs::create_directories("temp");
  return (fs::current_path() / "temp").string() + "/";
}

// The first values read back for a view of axis 0 from low to high.
std::vector<double> ReadBack(CXYPlotRedrawBuffer& buffer, double low, double high) {
  std::vector<double> firsts;
  CProcessedData record(buffer.GetValuesPerPoint());
  if (!buffer.BeginReading(low, high)) return firsts;
  while (buffer.IsReading() && buffer.ReadPoint(&record, buffer.GetValuesPerPoint() * 8))
    firsts.push_back(record.m_pValues[0]);
  return firsts;
}

// Writes one page per range of first values, each page holding `count`
// points from `from` upward in steps of `step`.
void WritePage(CXYPlotRedrawBuffer& buffer, double from, double step, int count) {
  for (int i = 0; i < count; ++i) buffer.AddPoint(Point(buffer.GetValuesPerPoint(), from + i * step));
  buffer.Trim(0, 1);
}

TEST(PlotRedrawBuffer, PagesHold32000PointsAndStartANewFileAfterThat) {
  const CXYPlotSetupData settings = Settings(5);
  std::vector<std::string> files;
  {
    CXYPlotRedrawBuffer buffer(&settings, Folder());
    for (int i = 0; i < 32001; ++i) buffer.AddPoint(Point(5, i));
    buffer.Trim(100, 0);  // the newest 100 stay in memory
    EXPECT_EQ(buffer.GetCountInMemory(), 100);
    EXPECT_EQ(buffer.GetTotalCountOnPages(), 31901);
    EXPECT_EQ(buffer.Pages().GetPageCount(), 1);
    buffer.Trim(0, 1);
    EXPECT_EQ(buffer.GetCountInOverflow(), 0);
    EXPECT_EQ(buffer.GetTotalCountOnPages(), 32001);
    files = buffer.Pages().GetPageFileNames();
    ASSERT_EQ(files.size(), 2u) << "the 32001st point starts a new page";
    EXPECT_EQ(fs::file_size(files[0]), 1280000u);
    EXPECT_EQ(fs::file_size(files[1]), 40u);
    for (const std::string& file : files) EXPECT_EQ(fs::path(file).filename().string().rfind("_PG", 0), 0u);

    const std::vector<double> all = ReadBack(buffer, -1, 40000);
    ASSERT_EQ(all.size(), 32001u);
    EXPECT_EQ(all.front(), 0.0);
    EXPECT_EQ(all.back(), 32000.0);
  }
  for (const std::string& file : files) EXPECT_FALSE(fs::exists(file)) << "removed when the plot closes";
}

TEST(PlotRedrawBuffer, FewerThanABatchWaitInTheOverflowUnlessFlushed) {
  const CXYPlotSetupData settings = Settings(2);
  CXYPlotRedrawBuffer buffer(&settings, Folder());
  for (int i = 0; i < 50; ++i) buffer.AddPoint(Point(2, i));
  buffer.Trim(10, 0);
  EXPECT_EQ(buffer.GetCountInOverflow(), 40) << "only more than 40 are written";
  EXPECT_EQ(buffer.GetTotalCountOnPages(), 0);
  buffer.AddPoint(Point(2, 50));
  buffer.Trim(10, 0);
  EXPECT_EQ(buffer.GetCountInOverflow(), 0);
  EXPECT_EQ(buffer.GetTotalCountOnPages(), 41);
  for (int i = 0; i < 5; ++i) buffer.AddPoint(Point(2, 51 + i));
  buffer.Trim(10, 0);
  EXPECT_EQ(buffer.GetCountInOverflow(), 5);
  buffer.Trim(10, 1);  // an output request writes whatever waits
  EXPECT_EQ(buffer.GetCountInOverflow(), 0);
  EXPECT_EQ(buffer.GetTotalCountOnPages(), 46);
  int remaining = -1;
  std::unique_ptr<CProcessedData> oldest(buffer.TakeOldest(&remaining));
  ASSERT_NE(oldest, nullptr);
  EXPECT_EQ(oldest->m_pValues[0], 46.0);
  EXPECT_EQ(remaining, 9);
}

TEST(PlotRedrawBuffer, OnlyOverlappingPagesAreReadWithAGapForThosePassedOver) {
  const CXYPlotSetupData settings = Settings(3);
  CXYPlotRedrawBuffer buffer(&settings, Folder());
  // Three full pages, their axis-0 values from 0 to 100, from -90 to -10 and
  // from 150 to 300.
  const int n = CXYPlotRedrawPage::kPointsPerPage;
  WritePage(buffer, 0, 100.0 / (n - 1), n);        // 0 .. 100
  WritePage(buffer, -90, 80.0 / (n - 1), n);       // all negative
  WritePage(buffer, 150, 150.0 / (n - 1), n);      // 150 .. 300
  ASSERT_EQ(buffer.Pages().GetPageCount(), 3);

  // A view from 100 to 200 passes over the first page (its maximum is not
  // above the low end) and the negative one, and reads the last; passing
  // over before the first page read gives no gap.
  std::vector<double> read = ReadBack(buffer, 100, 200);
  ASSERT_EQ(read.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(read.front(), 150.0);

  // From -50 to 50: the first page and the negative one are read, the last
  // passed over: nothing after it, so no gap.
  read = ReadBack(buffer, -50, 50);
  ASSERT_EQ(read.size(), static_cast<std::size_t>(2 * n));
  EXPECT_EQ(read[n], -90.0);

  // From 50 to 250: the negative page between the two read pages is passed
  // over, so the first point returned after the first page is a gap.
  read = ReadBack(buffer, 50, 250);
  ASSERT_EQ(read.size(), static_cast<std::size_t>(2 * n + 1));
  EXPECT_EQ(read[n - 1], 100.0);
  EXPECT_EQ(read[n], kMissingValue);
  EXPECT_EQ(read[n + 1], 150.0);

  // A view from 0 to 500 never reads the all-negative page.
  read = ReadBack(buffer, 0, 500);
  EXPECT_EQ(read.size(), static_cast<std::size_t>(2 * n + 1));
}

TEST(PlotRedrawBuffer, NothingToReadAndAResetBuffer) {
  const CXYPlotSetupData settings = Settings(2);
  CXYPlotRedrawBuffer buffer(&settings, Folder());
  EXPECT_FALSE(buffer.BeginReading(0, 100)) << "a container without pages";
  CProcessedData record(2);
  EXPECT_EQ(buffer.ReadPoint(&record, 16), 0);
  EXPECT_EQ(buffer.TakeOldest(nullptr), nullptr);

  WritePage(buffer, 0, 1, 10);
  const std::vector<std::string> files = buffer.Pages().GetPageFileNames();
  ASSERT_EQ(files.size(), 1u);
  const CXYPlotSetupData five = Settings(5);
  buffer.Reset(&five);
  EXPECT_EQ(buffer.GetValuesPerPoint(), 5);
  EXPECT_EQ(buffer.GetTotalCountOnPages(), 0);
  EXPECT_FALSE(fs::exists(files[0]));
  EXPECT_TRUE(ReadBack(buffer, 0, 100).empty());

  // Writing ends any reading.
  WritePage(buffer, 0, 1, 10);
  ASSERT_TRUE(buffer.BeginReading(0, 100));
  buffer.AddPoint(Point(5, 3));
  buffer.Trim(0, 1);
  EXPECT_FALSE(buffer.IsReading());
}

}  // namespace
}  // namespace CV2004
