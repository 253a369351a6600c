// The plot settings file, the loader and the chart's scales and layout,
// through real files and drawing on bitmaps.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gdi/ImageFile.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/plotter/Plot83DevDoc.h"
#include "tools/plotter/tests/Fixtures.h"

using plot83test::Canvas;
using plot83test::Export;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

namespace {

// Gives each test a document with default settings and no window. Message boxes are answered by
// the driver, and whatever it reports as unexpected fails the test, so the tests also prove that
// no stray box appears.
class PlotModel : public ::testing::Test {
 protected:
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  // Loads an export with the settings as they stand.
  void Load(const std::string& text) {
    // Each load overwrites the same file, so a test that loads twice replaces its first export.
    settings.LastDataFile = WriteFile(SandboxDir() / "data.asc", text).string().c_str();
    doc.LoadDataFile();
  }
  std::vector<double> Group(int group) {
    std::vector<double> values;
    chartkit::Chart& chart = *doc.GetChart();
    for (int i = 0; i < chart.PointCount(group); ++i) {
      // The -1 stands out in the returned list when a value is missing, beside the failure that
      // names its index.
      double v = -1;
      EXPECT_TRUE(chart.GetValue(i, group, v)) << "group " << group << " index " << i;
      values.push_back(v);
    }
    return values;
  }
  TWLCompoundDisplay* Compound() {
    return static_cast<TWLCompoundDisplay*>(doc.GetChart()->FindComponent(chartkit::kCompoundDisplayKind));
  }
  tw::mfc::TestDriver driver;
  PlotSettings settings;
  PlotRunState run;
  // Declared after settings and run, because the document holds references to both and members are
  // constructed in this order.
  CPlot83DevDoc doc{settings, run};
};

}  // namespace

// Checks the file from both sides: exact bytes at the start, middle and end of the text, then a
// read and second write that must give the same bytes.
TEST_F(PlotModel, SettingsFileRoundTripsItsFortyFourLinesAndStartsFromTheDefaults) {
  const std::string path = (SandboxDir() / "Plot83.cfg").string();
  PlotSettings read;
  // Changed first, so the check below proves that reading a missing file resets the settings
  // instead of leaving them alone.
  read.Title = "changed";
  ReadSettings(path.c_str(), read);
  EXPECT_EQ(read.Title, "TWL 83 Data") << "no file: the defaults";
  EXPECT_EQ(read.LeftColor, 255u);
  EXPECT_EQ(read.RightColor, 16711680u);
  EXPECT_EQ(read.XAxisType, XAXIS_DATETIME);
  EXPECT_EQ(read.XAutoScale, 1);

  PlotSettings s;
  s.Title = "Mooring 7";
  // The largest unsigned 32-bit value shows that colours are not forced through a signed number;
  // the -3 below shows that counts keep their sign.
  s.BackgroundColor = 4294967295u;
  s.ScansToSkip = -3;
  s.XMaximum = "26 January 1998";
  s.RightSigDigits = 4;
  s.RightLineWidth = 3;
  s.LastDataFile = "/data/m7/recorder.asc";
  ASSERT_TRUE(WriteSettings(path.c_str(), s));
  const std::string bytes = ReadFile(path);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 44);
  // The 25 bytes are the title, the three font sizes and the title colour.
  EXPECT_EQ(bytes.substr(0, 25), "Mooring 7\r\n24\r\n12\r\n9\r\n0\r\n");
  // From the background colour on: PlotAllData 0, ScansToSkip -3, axis type 0, grid style 0, then
  // the X label.
  EXPECT_NE(bytes.find("\r\n4294967295\r\n0\r\n-3\r\n0\r\n0\r\nTime\r\n"), std::string::npos) << bytes;
  // The file's tail: right minimum, significant digits 4, both divisions, line width 3 and the
  // data file.
  EXPECT_TRUE(bytes.ends_with("\r\n0.0\r\n4\r\n1\r\n1\r\n3\r\n/data/m7/recorder.asc\r\n")) << bytes;
  ReadSettings(path.c_str(), read);
  PlotSettings other;
  ASSERT_TRUE(WriteSettings((SandboxDir() / "again.cfg").string().c_str(), read));
  EXPECT_EQ(ReadFile(SandboxDir() / "again.cfg"), bytes) << "every member read back unchanged";
  EXPECT_EQ(read.RightSigDigits, 4);

  // A short file gives what it holds; the rest keep their defaults.
  WriteFile(path, "Short\r\n30\r\nnot a number\r\n");
  ReadSettings(path.c_str(), read);
  EXPECT_EQ(read.Title, "Short");
  EXPECT_EQ(read.TitleFontSize, 30);
  // The third line is no number, so its member shows the default 12.
  EXPECT_EQ(read.AxisTitleFontSize, 12);
  EXPECT_EQ(read.LeftLabel, "Temperature");

  // The answer must be set up before the call, because the box opens inside WriteSettings.
  driver.AnswerBox("", "Could not Open /no/such/folder/Plot83.cfg for writing", IDOK);
  EXPECT_FALSE(WriteSettings("/no/such/folder/Plot83.cfg", s));
}

TEST_F(PlotModel, TheSettingsFileLivesInTheOldPerUserFolder) {
  PlotRunState state;
  EXPECT_EQ(BuildSettingsPath(state), 1);
  // USERPROFILE must be set when this runs, as its value goes straight into a path.
  const auto folder = std::filesystem::path(getenv("USERPROFILE")) / "Local Settings" / "Apps" / "Tarnwell";
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(std::filesystem::path(state.SettingsPath.str()), folder / "Plot83.cfg");
}

TEST_F(PlotModel, TheLoaderFillsTheDataGroupsByTheHeaderAndTheSkipCount) {
  settings.XAxisType = XAXIS_SCANS;
  // The line after the header's start line holds 99 degrees; were it plotted, group 1 would begin
  // with 99 and hold six values.
  Load(Export(5, true, true));
  // The line after "start sample number" is never plotted.
  EXPECT_EQ(Group(0), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Group(1), (std::vector<double>{10.0, 10.1, 10.2, 10.3, 10.4}));
  // Each axis stores its own copy of x, so the two x groups must agree.
  EXPECT_EQ(Group(2), Group(0));
  EXPECT_EQ(Group(3), (std::vector<double>{100, 101, 102, 103, 104}));
  ASSERT_NE(Compound(), nullptr);
  EXPECT_EQ(doc.GetChart()->ValueStyle(3, 3)->color, settings.RightColor);
  EXPECT_EQ(doc.GetChart()->GroupStyle(1)->color, settings.LeftColor);

  // Without a header the first line is plotted; with 2 to skip, every third.
  settings.ScansToSkip = 2;
  std::string text = Export(9, false, true);
  // The ninth line is the third one plotted, so a loader that lost an unterminated last line would
  // give only two points.
  text.pop_back(), text.pop_back();  // the last line has no line end
  Load(text);
  EXPECT_EQ(Group(0), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(Group(1), (std::vector<double>{10.2, 10.5, 10.8}));
}

TEST_F(PlotModel, FixedRangesKeepTheirEdgesAndElapsedTimeCountsFromEachFilesFirstSample) {
  settings.XAxisType = XAXIS_SCANS;
  settings.XAutoScale = 0;
  settings.XMinimum = "1";
  settings.XMaximum = "3.0";
  Load(Export(6, false, true));
  // Six scans are numbered 0 to 5; 1 and 3 equal the limits and must stay.
  EXPECT_EQ(Group(0), (std::vector<double>{1, 2, 3})) << "both ends inside the range";

  settings.XAutoScale = 1;
  settings.XAxisType = XAXIS_MINUTES;
  // The line after the header is dated 1990. Had it been parsed, it would have become the
  // reference and the minutes would run into millions.
  Load(Export(3, true, true));
  const auto minutes = Group(0);
  ASSERT_EQ(minutes.size(), 3u);
  EXPECT_NEAR(minutes[0], 0, 1e-6);
  EXPECT_NEAR(minutes[2], 2, 1e-6);
  // A second file starting five hours later counts from its own first sample.
  std::string later = "20.0, 1.0, 25 Jan 1998, 13:00:00\r\n20.1, 1.0, 25 Jan 1998, 14:30:00\r\n";
  settings.XAxisType = XAXIS_HOURS;
  Load(later);
  // 14:30 less 13:00 is 1.5 hours; a reference kept from the previous file's 08:00 would give 6.5.
  EXPECT_NEAR(Group(0)[1], 1.5, 1e-6);

  settings.XAxisType = XAXIS_DATETIME;
  Load(later);
  // A date axis stores the absolute day number, so no reference is subtracted.
  EXPECT_NEAR(Group(0)[0], COleDateTime(1998, 1, 25, 13, 0, 0).m_dt, 1e-9);
}

TEST_F(PlotModel, AxesSetToNoneAndRefusedLinesLeaveNothingBehind) {
  settings.XAxisType = XAXIS_SCANS;
  settings.LeftType = YAXIS_NONE;
  settings.RightType = YAXIS_TEMPERATURE;
  // Without pressure a line has two commas, and the right axis can still show its temperature.
  Load(Export(3, false, false));
  EXPECT_EQ(doc.GetChart()->PointCount(0), 0);
  EXPECT_EQ(Group(3), (std::vector<double>{10.0, 10.1, 10.2}));
  ASSERT_NE(Compound(), nullptr);
  EXPECT_EQ(Compound()->GetLeftAxisInUse(), 0);

  // Both NONE: every line counts, nothing is stored and no plot appears.
  settings.RightType = YAXIS_NONE;
  // Lines that count raise no "no data" box, and none is announced here, so one would be reported
  // as unexpected.
  Load(Export(3, false, true));
  EXPECT_EQ(doc.GetChart()->GroupCount(), 0);
  EXPECT_EQ(Compound(), nullptr);

  // A line without pressure is refused whole when the right axis shows pressure.
  settings.LeftType = YAXIS_TEMPERATURE;
  settings.RightType = YAXIS_PRESSURE;
  Load("10.0, 1.0, 25 Jan 1998, 08:00:00\r\n11.0, 25 Jan 1998, 08:01:00\r\n");
  // The second line has a temperature the left axis would accept, so a stray 11.0 here would mean
  // one axis stored before the other refused.
  EXPECT_EQ(Group(1), (std::vector<double>{10.0}));
  EXPECT_EQ(Group(3), (std::vector<double>{1.0}));

  driver.AnswerBox("", "no data was read from file", IDOK);
  Load(Export(4, true, false));  // temperature only, pressure on the right
  driver.AnswerBox("", "no data was read from file", IDOK);
  // The header is never closed, so the good sample below it is passed over as header text.
  Load("* header without its start line\r\n10.0, 1.0, 25 Jan 1998, 08:00:00\r\n");
  EXPECT_EQ(Compound(), nullptr);
  EXPECT_EQ(doc.GetChart()->GroupCount(), 0);

  settings.LastDataFile = (SandboxDir() / "missing.asc").string().c_str();
  driver.AnswerBox("", "Could not Open " + (SandboxDir() / "missing.asc").string(), IDOK);
  doc.LoadDataFile();
  // Two boxes for no data and one for the missing file; the earlier loads in this test raised
  // none.
  EXPECT_EQ(driver.Boxes().size(), 3u);
}

namespace {

// A scale on a horizontal axis line of `length` pixels, labelled on a bitmap.
template <class S>
std::vector<std::string> Labels(S& scale, Canvas& canvas, double min, double max, double step, int length = 400,
                                const std::string& format = "") {
  scale.minimum = min, scale.maximum = max, scale.step = step, scale.format = format;
  scale.axisStart = POINT{50, 300};
  scale.axisEnd = POINT{50 + length, 300};
  // The scale keeps a bare pointer into the canvas, so the canvas must outlive its use.
  scale.dc = &canvas.dc;
  scale.MakeTickLabels();
  std::vector<std::string> texts;
  for (const auto& l : scale.labels) texts.push_back(l.block.text);
  return texts;
}

}  // namespace

TEST_F(PlotModel, DecimalTickLabelsChooseNiceStepsAndWriteZeroPlainly) {
  Canvas canvas(600, 400);
  TWLDecimalScale s;
  // Zero is written as "0 " even though the format asks for one decimal.
  EXPECT_EQ(Labels(s, canvas, 0, 100, 100, 400, "%.1f"), (std::vector<std::string>{"0 ", "100.0"}));
  EXPECT_EQ(s.labelStep, 100) << "a fixed step equal to the range is kept";
  Labels(s, canvas, 0, 100, 50, 400, "%.1f");
  EXPECT_EQ(s.labelStep, 10) << "50 is cut to 5, then grown to leave two label heights between labels";
  // 0.1 has no exact binary form, so a tick at zero can come out as a tiny remainder; no label may
  // show that as an e- number.
  const auto near = Labels(s, canvas, -1, 1, 0.1);
  ASSERT_FALSE(near.empty());
  EXPECT_NE(std::find(near.begin(), near.end(), "0 "), near.end());
  for (const auto& t : near) EXPECT_EQ(t.find("e-"), std::string::npos) << t;
  const auto big = Labels(s, canvas, 0, 5e6, 0.1);
  EXPECT_NE(std::find(big.begin(), big.end(), " 1e+6 "), big.end()) << big[1];
  // A length of 0 puts both ends of the axis on the same point.
  EXPECT_EQ(Labels(s, canvas, 3, 3.5, 0.1, 0), std::vector<std::string>{}) << "no axis line, no labels";
}

TEST_F(PlotModel, DateTickLabelsTakeTheirFormatFromTheSpan) {
  Canvas canvas(600, 400);
  const double start = COleDateTime(1998, 1, 25, 8, 0, 0).m_dt;
  struct Case {
    double span;
    const char* format;
  };
  // Spans are in days: thirty seconds, forty minutes, five hours and three days.
  const Case cases[] = {{30.0 / 86400, "%S"}, {40.0 / 1440, "%M:%S"}, {5.0 / 24, "%H:%M:%S"}, {3.0, "%x"}};
  for (const auto& c : cases) {
    // A fresh scale for each case, since making labels leaves its format and labels in the object.
    TWLDateScale s;
    const auto labels = Labels(s, canvas, start, start + c.span, 0.0);
    EXPECT_EQ(s.labelFormat, c.format) << c.span;
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(s.labels.back().value, start + c.span) << "the last label sits at the range end";
  }
  TWLDateScale days;
  const auto labels = Labels(days, canvas, start, start + 3.0, 0.0);
  // The %x format follows the locale; this is how the C locale writes 25 January 1998.
  EXPECT_EQ(labels.front(), "01/25/98");
  // A quarter day is 1/12 of the three days, about 33 of the axis's 400 pixels.
  EXPECT_EQ(days.labelStep, 0.25) << "the first step of at least two label heights' share of the span";

  // Two years go by the calendar, to the first day of a month.
  TWLDateScale years;
  Labels(years, canvas, start, start + 730.0, 0.0, 100);
  ASSERT_GE(years.labels.size(), 2u);
  EXPECT_EQ(COleDateTime(years.labels[0].value).GetDay(), 1);
  // The range starts on 25 January, so the first of that month lies before it and must not be
  // labelled.
  EXPECT_GE(years.labels[0].value, start);
}

namespace {

// The chart as the view draws it, on a bitmap.
void Draw(chartkit::Chart& chart, Canvas& canvas) { chart.Draw(canvas.dc, RECT{0, 0, canvas.width, canvas.height}); }

}  // namespace

TEST_F(PlotModel, TheLayoutInsetsThePlotByTheAxisAreas) {
  settings.XAxisType = XAXIS_MINUTES;
  Load(Export(60, true, true, true));
  Canvas canvas(800, 600);
  // The layout is read only after a draw, which places the plot and sets the scales.
  Draw(*doc.GetChart(), canvas);
  // This refers to a component of the chart. The second load below replaces the components, so the
  // code after it fetches the compound again, while placed is a copy and stays usable.
  TWLCompoundDisplay& c = *Compound();
  chartkit::DrawContext context{&canvas.dc, RECT{0, 0, 800, 600}, false};
  const RECT placed = c.PlacedRect(context.area);
  EXPECT_EQ(placed.left, 20);
  EXPECT_EQ(placed.top, 15);
  const RECT plot = c.plotRect;
  EXPECT_EQ(plot.left, placed.left + c.Left()->Width(context));
  EXPECT_EQ(plot.right, placed.right - c.Right()->Width(context));
  EXPECT_EQ(plot.bottom, placed.bottom - c.Bottom()->Height(context));
  EXPECT_EQ(plot.top, placed.top + c.Top()->Height(context));
  // The top area is only the title's band, 1.25 of its height.
  const int titleHeight = c.Top()->title->Measure(canvas.dc).cy;
  EXPECT_EQ(c.Top()->Height(context), static_cast<int>(1.25 * titleHeight));
  EXPECT_GT(c.Left()->Width(context), c.Left()->ticks->Extent());
  // The displays draw in the plot; each axis spans its display's data.
  for (chartkit::Display* d : c.Displays()) EXPECT_EQ(d->plotRect.left, plot.left);
  EXPECT_NEAR(c.Bottom()->scale->minimum, 0, 1e-6);
  // Sixty samples a minute apart run from 0 to 59 minutes, and their pressures from 100 to 159.
  EXPECT_NEAR(c.Bottom()->scale->maximum, 59, 1e-6);
  EXPECT_EQ(c.Right()->scale->minimum, 100);
  EXPECT_EQ(c.Right()->scale->maximum, 159);
  EXPECT_EQ(c.Left()->ticks->length, 7);
  EXPECT_EQ(c.Left()->ticks->labelGap, 8);
  // Titles stand outside the tick labels.
  const RECT leftTitle = c.Left()->title->Box(canvas.dc);
  EXPECT_LE(leftTitle.right, plot.left - c.Left()->scale->LabelExtentAcross() - c.Left()->ticks->Extent());
  EXPECT_GE(leftTitle.left, 0);

  // With the left axis off the plot reaches the compound's left edge.
  settings.LeftType = YAXIS_NONE;
  Load(Export(60, true, true, true));
  Canvas other(800, 600);
  Draw(*doc.GetChart(), other);
  // Both canvases have the same size, so the rectangle placed for the first chart still serves for
  // comparison.
  EXPECT_EQ(Compound()->plotRect.left, placed.left);
  EXPECT_NEAR(Compound()->Bottom()->scale->maximum, 59, 1e-6) << "the X axis follows the right display";
}

TEST_F(PlotModel, TheRenderedChartMatchesTheGoldenPicture) {
  Load(Export(90, true, true, true));
  Canvas canvas(640, 480);
  Draw(*doc.GetChart(), canvas);
  const RECT plot = Compound()->plotRect;
  // Shrunk by a pixel on each side, so what is drawn on the plot's border does not count as curve.
  const RECT inside{plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1};
  EXPECT_GT(canvas.Count(RGB(255, 0, 0), inside), 100) << "the temperature line in red";
  EXPECT_GT(canvas.Count(RGB(0, 0, 255), inside), 100) << "the pressure line in blue";

  const std::string png = tw::gdi::EncodeImage(*canvas.bitmap.Data(), tw::gdi::ImageFormat::Png);
  const auto actualPath = SandboxDir() / "chart.png";
  // Written before the comparison, so a failing run leaves its picture to look at.
  WriteFile(actualPath, png);
  const auto golden = std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / "default-chart.png";
  // With this variable set the picture is stored as the new reference and the test is skipped, so
  // such a run compares nothing.
  if (std::getenv("TW_UPDATE_GOLDEN")) {
    WriteFile(golden, png);
    GTEST_SKIP() << "golden picture written to " << golden;
  }
  CBitmap expected;
  ASSERT_TRUE(expected.LoadFromFile(golden.string())) << "missing golden picture " << golden;
  CDC expectedDc;
  expectedDc.CreateCompatibleDC(nullptr);
  expectedDc.SelectObject(&expected);
  ASSERT_EQ(expected.GetSize(), CSize(640, 480));
  // Robust against a font rasteriser's shading: count pixels whose colour
  // differs clearly, and allow a few along the text.
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const COLORREF a = canvas.dc.GetPixel(x, y), b = expectedDc.GetPixel(x, y);
      const int d = std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                    std::abs(GetBValue(a) - GetBValue(b));
      // The three channel differences are summed: 32 in each gives 96 and still passes.
      if (d > 96) ++differing;
    }
  // 640 x 480 / 200 is 1536 pixels, half a percent of the picture.
  EXPECT_LT(differing, 640 * 480 / 200) << "the picture drawn is " << actualPath;
}

TEST_F(PlotModel, APlotSavedInTheKitsFormatReadsBackAndDrawsAsSaved) {
  settings.LeftType = YAXIS_NONE;
  Load(Export(4, false, true));
  const std::string path = (SandboxDir() / "saved.plot").string();
  {
    // The inner block ends the archive before the file, in reverse order of declaration, and
    // closes both before the file is read again.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive archive(&file, CArchive::store);
    doc.Serialize(archive);
  }
  // These defaults show temperature on the left, so the left axis found off below must have come
  // from the saved plot.
  PlotSettings otherSettings;
  CPlot83DevDoc other(otherSettings, run);
  {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive archive(&file, CArchive::load);
    other.Serialize(archive);
  }
  double v = 0;
  // Index 3 of the pressure group is the fourth sample, 100 + 3.
  ASSERT_TRUE(other.GetChart()->GetValue(3, 3, v));
  EXPECT_EQ(v, 103);
  EXPECT_FALSE(other.GetChart()->GetValue(0, 1, v)) << "missing values stay missing";
  auto* compound =
      static_cast<TWLCompoundDisplay*>(other.GetChart()->FindComponent(chartkit::kCompoundDisplayKind));
  ASSERT_NE(compound, nullptr);
  EXPECT_EQ(compound->GetLeftAxisInUse(), 0);
  EXPECT_EQ(compound->RightFollowDirection, 1);

  // The plot read back draws as the one saved: the pressure line in blue in
  // the plot, the axis areas around it (their labels and title in black).
  Canvas saved(640, 480), readBack(640, 480);
  // Both charts are drawn first, since the plot rectangles compared below come from drawing.
  Draw(*doc.GetChart(), saved);
  Draw(*other.GetChart(), readBack);
  const RECT plot = compound->plotRect;
  EXPECT_EQ(plot.left, Compound()->plotRect.left);
  EXPECT_EQ(plot.bottom, Compound()->plotRect.bottom);
  const RECT inside{plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1};
  const RECT whole{0, 0, 640, 480};
  EXPECT_GT(readBack.Count(RGB(0, 0, 255), inside), 100) << "the pressure line";
  // Equal counts show that the same amount was drawn, not where; the plot's left and bottom edges
  // are compared above for that.
  EXPECT_EQ(readBack.Count(RGB(0, 0, 255), whole), saved.Count(RGB(0, 0, 255), whole));
  EXPECT_GT(readBack.Count(RGB(0, 0, 0), whole), 200) << "labels and titles";
  EXPECT_EQ(readBack.Count(RGB(0, 0, 0), whole), saved.Count(RGB(0, 0, 0), whole));
}
