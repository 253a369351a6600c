// The plot's settings: the "XYPlotData" record with its axes, output options
// and TS settings through a .dsa file, what is clamped when it is read, the
// tick rule, and the arithmetic of an axis' view range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "castview/displays/DisplaySettingsFile.h"
#include "castview/displays/XYPlotSetupData.h"
#include "libs/xml/TWLXML.h"
#include "platform/calc/Calc.h"
#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

// Changes the first occurrence only. Text that is not found fails the test, because an edit that
// no longer matches the file would otherwise let a case run on unchanged settings.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

CXYPlotSetupData ProfileSettings() {
  CXYPlotSetupData data;
  data.m_nNumberOfAxes = 3;
  const int calcs[3][2] = {{65, 3}, {81, 6}, {70, 49}};
  for (int i = 0; i < 3; ++i) {
    CCalc* calc = CreateCalcObject(calcs[i][0]);
    calc->SetUnitID(calcs[i][1]);
    data.m_Axes[i].SetCalc(calc);
    // The maxima become 100, 200 and 300, so axes mixed up in reading or writing would be noticed.
    data.m_Axes[i].m_dMaximumValue = 100.0 * (i + 1);
    data.m_Axes[i].PrepareForGraphing();
  }
  data.m_Axes[1].m_nDowncastLineColor = 0xFF;
  data.m_Axes[2].m_nScaleType = 1;
  // A logarithmic axis needs a lower end above zero.
  data.m_Axes[2].m_dMinimumValue = 0.1;
  data.SetTitle("Cast 12");
  data.m_ShowMarkLines = 1;
  data.m_TS.m_Start = 20.5;
  data.m_WindowRectangle = RECT{10, 20, 610, 420};
  data.m_windowPlacement.length = 44;
  data.m_OutputOptions.m_PrintOptionsView.m_PrintBlackAndWhite = 1;
  data.m_OutputOptions.m_ClipOptionsView.m_JpegView.m_OutputHeight = 333;
  return data;
}

std::unique_ptr<CXYPlotSetupData> ReadPlot(const std::string& path) {
  CDisplaySettings* read = CDisplaySettingsImportExport().ReadDsaFile(path.c_str());
  auto* plot = dynamic_cast<CXYPlotSetupData*>(read);
  // The cast gives null both when nothing was read and when the file held another kind of display.
  // In the second case the object is still ours to delete; in the first, deleting null does
  // nothing.
  if (!plot) delete read;
  return std::unique_ptr<CXYPlotSetupData>(plot);
}

std::unique_ptr<CXYPlotSetupData> ReadEdited(const std::string& text) {
  // The same file is overwritten at each call, so only one edited version exists at a time.
  tw::testing::WriteFile("edited.dsa", text);
  return ReadPlot("edited.dsa");
}

TEST(PlotSettings, RoundTripThroughADsaFile) {
  CXYPlotSetupData data = ProfileSettings();
  // Doubles are written with six decimals: the default 1/1200 comes back as
  // 0.000833, which the record keeps and compares but nothing draws with.
  data.m_ResolutionForRedraw = 0.000833;
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(&data, "plot.dsa"));
  std::unique_ptr<CXYPlotSetupData> read = ReadPlot("plot.dsa");
  ASSERT_NE(read, nullptr);
  // The axes beyond the number of axes were read as "no variable", labelled
  // so, and left without a variable; all the rest is as written.
  EXPECT_EQ(read->GetCalc(3), nullptr);
  EXPECT_EQ(read->GetCalc(4), nullptr);
  EXPECT_FALSE(read->IsEqual(data));
  // Takes over just the two axes that are not in use. That the records are equal afterwards proves
  // that the difference found above lay in these axes alone.
  for (int i = 3; i < 5; ++i) data.m_Axes[i] = read->m_Axes[i];
  EXPECT_TRUE(read->IsEqual(data));
  EXPECT_TRUE(DisplaySettingsAreEqual(read.get(), &data));
  EXPECT_EQ(read->m_Axes[0].m_bReverseScaleDirection, 1) << "pressure increases downward by default";
  EXPECT_EQ(read->GetCalc(1)->GetCalcID(), 81);
  EXPECT_EQ(read->GetCalc(3), nullptr) << "an axis beyond the number of axes has no variable";
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(read.get(), "again.dsa"));
  // Writing what was read gives the same bytes again, so a file does not drift when it is opened
  // and saved repeatedly.
  EXPECT_EQ(tw::testing::ReadFile("again.dsa"), tw::testing::ReadFile("plot.dsa"));
  std::unique_ptr<CXYPlotSetupData> again = ReadPlot("again.dsa");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsEqual(*read));

  CXYPlotSetupData copy(data);
  EXPECT_TRUE(copy.IsEqual(data));
  // Changes 333 to 334 in the most deeply nested part, which shows that both the copy and the
  // comparison reach down to it.
  copy.m_OutputOptions.m_ClipOptionsView.m_JpegView.m_OutputHeight = 334;
  EXPECT_TRUE(copy.IsNotEqual(data)) << "the clipboard's JPEG height counts";
  std::unique_ptr<CDisplaySettings> clone(data.Clone());
  EXPECT_TRUE(DisplaySettingsAreEqual(clone.get(), &data));
}

TEST(PlotSettings, ValuesReadFromAFileAreKeptInRange) {
  CXYPlotSetupData data = ProfileSettings();
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(&data, "plot.dsa"));
  const std::string written = tw::testing::ReadFile("plot.dsa");
  struct Case {
    const char* from;
    const char* to;
    // A pointer to the member lets one loop check a different field in each case.
    int CXYPlotSetupData::*field;
    int expected;
  };
  // Numbers outside the range go to its nearer end: 7 axes become 5, 1 becomes 2, and 5000 percent
  // becomes 100. Renaming a key to one ending in "Gone" makes it missing while the XML stays well
  // formed; the default is then expected, such as 1 for the tool bar even though the renamed key
  // says 0.
  const Case cases[] = {
      {"<NumberOfAxes value=\"3\"", "<NumberOfAxes value=\"7\"", &CXYPlotSetupData::m_nNumberOfAxes, 5},
      {"<NumberOfAxes value=\"3\"", "<NumberOfAxes value=\"1\"", &CXYPlotSetupData::m_nNumberOfAxes, 2},
      {"<NumberOfAxes value=\"3\"", "<NumberOfAxesGone value=\"3\"", &CXYPlotSetupData::m_nNumberOfAxes, 2},
      {"<RedrawBufferSize value=\"16000\"", "<RedrawBufferSize value=\"100000\"",
       &CXYPlotSetupData::m_RedrawBufferSize, 64000},
      {"<GridStyle value=\"0\"", "<GridStyle value=\"9\"", &CXYPlotSetupData::m_GridStyle, 3},
      {"<AutoPagePercent value=\"100\"", "<AutoPagePercent value=\"0\"", &CXYPlotSetupData::m_AutoPagePercent, 30},
      {"<AutoPagePercent value=\"100\"", "<AutoPagePercent value=\"5000\"", &CXYPlotSetupData::m_AutoPagePercent,
       100},
      {"<ShowToolBar value=\"1\"", "<ShowToolBarGone value=\"0\"", &CXYPlotSetupData::m_ShowToolBar, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // Each case edits the text as it was first written, so the changes do not add up.
    std::unique_ptr<CXYPlotSetupData> read = ReadEdited(Replace(written, c.from, c.to));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ((*read).*c.field, c.expected);
  }
}

TEST(PlotSettings, MissingPartsTakeTheirDefaults) {
  CXYPlotSetupData data = ProfileSettings();
  // These values differ from the defaults, so a part that falls back to its defaults can be told
  // from one that was read.
  data.m_TS.m_Interval = 0.5;
  data.m_TS.m_Color = 0xFF;
  data.m_OutputOptions.m_SaveToFileDefault = 2;
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(&data, "plot.dsa"));
  const std::string written = tw::testing::ReadFile("plot.dsa");

  // TS settings with only some keys: all defaults.
  std::unique_ptr<CXYPlotSetupData> read = ReadEdited(Replace(written, "<Color value=", "<Colour value="));
  ASSERT_NE(read, nullptr);
  // One missing key is enough to discard the whole TS record: the interval of 0.5 and the start of
  // 20.5 were in the file, yet they are not taken over.
  EXPECT_TRUE(read->m_TS.Equals(CXYPlotSetupTS()));
  EXPECT_EQ(read->m_TS.m_Color, 0x800000);
  EXPECT_EQ(read->m_TS.m_PointsPerLine, 40);

  // Output options holding only SaveToFileDefault 0.
  const std::size_t open = written.find("<GraphicsOutputOptions");
  const std::size_t close = written.find("</GraphicsOutputOptions>");
  ASSERT_NE(close, std::string::npos);
  // Joins the text before the options, an opening tag with a single key, and the rest from the
  // closing tag on. All the other output options are thereby missing from the file.
  std::string only = written.substr(0, open) + "<GraphicsOutputOptions>\r\n<SaveToFileDefault value=\"0\" />\r\n" +
                     written.substr(close);
  read = ReadEdited(only);
  ASSERT_NE(read, nullptr);
  CXYPlotOutputOptions expected;
  // The 0 comes from the file, where 2 had been written before. Everything else must be the
  // default, including the print switch and the JPEG height that ProfileSettings had changed.
  expected.m_SaveToFileDefault = 0;
  EXPECT_TRUE(read->m_OutputOptions.IsEqual(expected));

  // Print options without the black-and-white switch read as complete.
  CPrintOptions print;
  print.m_PrintBlackAndWhite = 1;
  read = ReadEdited(Replace(written, "<PrintBlackAndWhite value=\"1\" />", ""));
  ASSERT_NE(read, nullptr);
  // The file had 1 before the key was cut out, so the 0 is the default.
  EXPECT_EQ(read->m_OutputOptions.m_PrintOptionsView.m_PrintBlackAndWhite, 0);
  EXPECT_EQ(read->m_OutputOptions.m_PrintOptionsView.m_Orientation, 0) << "the driver's default orientation";
}

TEST(PlotSettings, AnAxisWithoutAVariableAndARangeTheWrongWayRound) {
  CXYPlotSetupData data = ProfileSettings();
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(&data, "plot.dsa"));
  const std::string written = tw::testing::ReadFile("plot.dsa");
  // The first axis' CalcID removed: no variable (99), and still read.
  std::unique_ptr<CXYPlotSetupData> read = ReadEdited(Replace(written, "<CalcID value=\"65\"", "<NoCalcID value=\"65\""));
  ASSERT_NE(read, nullptr);
  // An axis that is in use but has no CalcID gets a calculation object that stands for no
  // variable. This differs from the axes beyond the number of axes, whose GetCalc is null.
  ASSERT_NE(read->GetCalc(0), nullptr);
  EXPECT_EQ(read->GetCalc(0)->GetCalcID(), kNoVariableCalcID);

  // Equal ends are accepted; a maximum below the minimum is refused with both
  // values kept.
  const std::string axis0 = "<MinimumValue value=\"0.000000\" />\r\n          <MaximumValue value=\"100.000000\"";
  ASSERT_NE(written.find(axis0), std::string::npos) << written.substr(written.find("<Axis "), 600);
  std::string equal = Replace(written, axis0,
                              "<MinimumValue value=\"10\" />\r\n          <MaximumValue value=\"10\"");
  read = ReadEdited(equal);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_Axes[0].m_dMaximumValue, 10.0);
  CXYPlotAxisSetupData axis;
  tw::testing::WriteFile("axis.xml", "<?xml version=\"1.0\"?>\r\n<Axis><MinimumValue value=\"10\"/>"
                                     "<MaximumValue value=\"5\"/><ScaleType value=\"1\"/>"
                                     "<ReverseScaleDirection value=\"1\"/></Axis>\r\n");
  // Read directly: the record keeps what it read and reports the range.
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(doc->Open("axis.xml"), 0);
  // The failure code reports the range, but the record is filled all the same, so a caller has to
  // look at the result and not at the values.
  EXPECT_EQ(doc->GetRootNode("Axis", &axis), TWLXML::XML_E_FAIL);
  EXPECT_EQ(axis.m_dMinimumValue, 10.0);
  EXPECT_EQ(axis.m_dMaximumValue, 5.0);
  EXPECT_EQ(axis.m_bReverseScaleDirection, 0) << "a logarithmic axis is never reversed";
  ASSERT_NE(axis.GetCalc(), nullptr);
  // This file has no CalcID either, and the refused range does not keep the axis from getting its
  // object for no variable.
  EXPECT_EQ(axis.GetCalc()->GetCalcID(), kNoVariableCalcID);
}

TEST(PlotSettings, TooManyTicksNameTheAxesToChange) {
  struct Case {
    int plotType, major, minor;
    bool accepted;
    const char* names;
  };
  // The product must stay below 100 as well as each number: 10 * 10 is refused and 9 * 11 = 99 is
  // accepted. With 100 and 0 the product is 0, but the 100 alone is too many. The same axis is
  // named differently by plot type: X-Axis1, Y-Axis1 or Salinity axis.
  const Case cases[] = {
      {0, 10, 10, false, " X-Axis1"}, {0, 9, 11, true, ""},          {0, 100, 0, false, " X-Axis1"},
      {1, 0, 100, false, " Y-Axis1"}, {2, 20, 5, false, " Salinity axis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    CXYPlotSetupData data;
    data.m_PlotType = c.plotType;
    // Only the second axis is changed, so the message must name this one and no other.
    data.m_Axes[1].m_nMajorDivisions = c.major;
    data.m_Axes[1].m_nMinorDivisions = c.minor;
    // Shown boxes are collected, so the list is emptied before each check to count only its own.
    tw::os::ClearShownMessageBoxes();
    EXPECT_EQ(data.CheckAxisTicks(nullptr), c.accepted ? 1 : 0);
    const auto shown = tw::os::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), c.accepted ? 0u : 1u);
    // An accepted setting shows no box, so there is no first entry to look at.
    if (c.accepted) continue;
    EXPECT_EQ(shown[0].caption, "Error: too many axis ticks");
    EXPECT_EQ(shown[0].text, std::string("Major divisions must be < 100, minor divisions must be < 100,\nand (major "
                                         "divisions * minor divisions) must be < 100.\n\nPlease modify settings for:") +
                                 c.names + ".\n");
  }
  CXYPlotSetupData ts;
  ts.m_PlotType = kPlotTypeTS;
  // 50 is allowed by itself; this axis is refused for its product with the default number of minor
  // divisions. The other axis is refused for its 200 alone.
  ts.m_Axes[0].m_nMajorDivisions = 50;
  ts.m_Axes[1].m_nMinorDivisions = 200;
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(ts.CheckAxisTicks(nullptr), 0);
  ASSERT_EQ(tw::os::ShownMessageBoxes().size(), 1u);
  // Both axes appear in a single box, separated by a semicolon, and not in a box each.
  EXPECT_NE(tw::os::ShownMessageBoxes()[0].text.find("for: Temperature axis; Salinity axis.\n"), std::string::npos);
}

TEST(PlotSettings, ContoursStayValidOnlyForTheSameTSSetup) {
  // Builds a fresh setup each time, so that b can be reset and differs from a in just one respect
  // per check.
  auto tsPlot = [] {
    CXYPlotSetupData data;
    data.m_PlotType = kPlotTypeTS;
    data.m_Axes[0].SetCalc(CreateCalcObject(62));
    data.m_Axes[1].SetCalc(CreateCalcObject(81));
    return data;
  };
  const CXYPlotSetupData a = tsPlot();
  CXYPlotSetupData b = tsPlot();
  EXPECT_TRUE(a.IsSameTSContourSetup(b));
  b.m_TS.m_Color = 0xFF;  // colour does not change the lines
  EXPECT_TRUE(a.IsSameTSContourSetup(b));
  // The interval decides which contour lines there are, so changing it makes the existing ones
  // invalid, unlike the colour before it.
  b.m_TS.m_Interval = 0.5;
  EXPECT_FALSE(a.IsSameTSContourSetup(b));
  b = tsPlot();
  b.m_Axes[1].m_dMaximumValue = 40;
  EXPECT_FALSE(a.IsSameTSContourSetup(b));
  b = tsPlot();
  // The range is untouched here; another variable on the axis is enough to make the contours
  // invalid.
  b.m_Axes[0].SetCalc(CreateCalcObject(65));
  EXPECT_FALSE(a.IsSameTSContourSetup(b));
  b = tsPlot();
  b.m_PlotType = 0;
  EXPECT_FALSE(a.IsSameTSContourSetup(b));
}

// --- the view range of an axis

CXYPlotAxisSize Range(double minimum, double maximum, int reverse = 0, int logarithmic = 0, int percent = 100) {
  CXYPlotAxisSize size;
  size.m_dMinimum = minimum;
  size.m_dMaximum = maximum;
  size.m_bReverse = reverse;
  size.m_bLogarithmic = logarithmic;
  // The default of 100 percent makes an automatic page move by the full width of the range.
  size.m_nAutoPagePercent = percent;
  return size;
}

// Zooming in keeps the middle half, so 0 to 100 becomes 25 to 75; zooming out doubles the width
// around the same middle. On a logarithmic axis this is done with the exponents: 1 to 100 is 0 to
// 2, which becomes 0.5 to 1.5, or about 3.16 to 31.6. A zoom box is given in fractions of the
// axis, counted from the high end if it is reversed: 0.2 to 0.6 then gives 40 to 80.
TEST(PlotAxisRange, ZoomScrollAndPageArithmetic) {
  struct Case {
    const char* what;
    CXYPlotAxisSize before;
    // A function for each case, so that it can make its own call and also check what AutoPage
    // returns.
    std::function<void(CXYPlotAxisSize&)> act;
    double minimum, maximum;
  };
  // A page step is a percentage of the width, repeated until the value is inside. For 250, steps
  // of 100 lead to 200 to 300, while steps of 50 stop at 150 to 250. A value on the edge, such as
  // 100, counts as inside. The scrolls move by a tenth of the width: 50 for 0 to 500, and 1 for 0
  // to 10. Scrolling across leaves axis 0 of this plot alone.
  const Case cases[] = {
      {"zoom in", Range(0, 100), [](CXYPlotAxisSize& s) { s.Zoom(true); }, 25, 75},
      {"zoom out", Range(0, 100), [](CXYPlotAxisSize& s) { s.Zoom(false); }, -50, 150},
      {"log zoom in", Range(1, 100, 0, 1), [](CXYPlotAxisSize& s) { s.Zoom(true); }, 3.16227766, 31.6227766},
      {"auto page 100 %", Range(0, 100), [](CXYPlotAxisSize& s) { EXPECT_TRUE(s.AutoPage(250)); }, 200, 300},
      {"auto page 50 %", Range(0, 100, 0, 0, 50), [](CXYPlotAxisSize& s) { EXPECT_TRUE(s.AutoPage(250)); }, 150,
       250},
      {"auto page down", Range(0, 100), [](CXYPlotAxisSize& s) { EXPECT_TRUE(s.AutoPage(-0.5)); }, -100, 0},
      {"inside", Range(0, 100), [](CXYPlotAxisSize& s) { EXPECT_FALSE(s.AutoPage(100)); }, 0, 100},
      {"reversed scroll up", Range(0, 500, 1),
       [](CXYPlotAxisSize& s) { s.Scroll(0, 0, false, true, 10); }, -50, 450},
      {"scroll across axis 0 of an even plot", Range(0, 500),
       [](CXYPlotAxisSize& s) { s.Scroll(0, 0, true, true, 10); }, 0, 500},
      {"scroll an x axis", Range(0, 10), [](CXYPlotAxisSize& s) { s.Scroll(1, 0, true, true, 10); }, 1, 11},
      {"zoom box", Range(0, 100), [](CXYPlotAxisSize& s) { s.ZoomInToRectangle(0.2, 0.6); }, 20, 60},
      {"reversed zoom box", Range(0, 100, 1), [](CXYPlotAxisSize& s) { s.ZoomInToRectangle(0.2, 0.6); }, 40, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CXYPlotAxisSize size = c.before;
    c.act(size);
    // The expected ends of the logarithmic case are rounded to a few decimals, so an exact
    // comparison would fail.
    EXPECT_NEAR(size.m_dMinimum, c.minimum, 1e-6);
    EXPECT_NEAR(size.m_dMaximum, c.maximum, 1e-6);
  }
}

TEST(PlotAxisRange, NoValueOrPercentCanKeepAutoPageStepping) {
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    CXYPlotAxisSize size;
    double value;
  };
  // None of these has a page to go to: a missing or non-finite value is no place on the axis, a
  // step of 0 or -20 percent never gets nearer, 5 to 5 has no width, and 0 and -3 have no
  // logarithm.
  const Case cases[] = {
      {Range(0, 100), kMissingValue},  {Range(0, 100), infinity},      {Range(0, 100), -infinity},
      {Range(0, 100), std::nan("")},   {Range(0, 100, 0, 0, 0), 250},  {Range(0, 100, 0, 0, -20), 250},
      {Range(5, 5), 250},              {Range(1, 100, 0, 1), 0},       {Range(1, 100, 0, 1), -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CXYPlotAxisSize size = c.size;
    EXPECT_FALSE(size.AutoPage(c.value));
    // A refused move must also leave the range exactly as it was.
    EXPECT_TRUE(size == c.size);
  }
  // Far away but finite: one computed move, not 10^28 steps.
  CXYPlotAxisSize far = Range(0, 100);
  EXPECT_TRUE(far.AutoPage(1e30));
  // Near 1e30 neighbouring doubles are about 1.4e14 apart, so a width of 100 is lost in rounding.
  // The checks therefore allow both ends to be equal to the value.
  EXPECT_LE(far.m_dMinimum, 1e30);
  EXPECT_GE(far.m_dMaximum, 1e30);
}

TEST(PlotAxisRange, StepsFormatsAndEmptyRanges) {
  CXYPlotAxisSetupData axis;
  char format[32];
  axis.GetNumberFormat(format, sizeof format);
  EXPECT_STREQ(format, "|,.000|");
  // More digits than the format takes are cut to 12, so the text also stays well within the 32
  // characters given.
  axis.m_nDecimalDigits = 20;
  axis.GetNumberFormat(format, sizeof format);
  EXPECT_STREQ(format, "|,.000000000000|");
  axis.m_nDecimalDigits = 0;
  axis.GetNumberFormat(format, sizeof format);
  EXPECT_STREQ(format, "|,.|");

  CXYPlotAxisSize size;
  axis.m_nScaleType = 1;
  axis.m_bReverseScaleDirection = 1;
  size.SetFromAxis(axis, 70);
  // The axis asks for both, and the logarithmic scale wins: the reversal is dropped when the range
  // is set up, too.
  EXPECT_EQ(size.m_bReverse, 0);
  EXPECT_EQ(size.m_bLogarithmic, 1);
  EXPECT_EQ(size.m_nAutoPagePercent, 70);

  // Equal ends are moved apart on both sides, so that the axis has a width to divide by.
  double minimum = 10, maximum = 10;
  WidenEmptyRange(&minimum, &maximum);
  EXPECT_LT(minimum, 10);
  EXPECT_GT(maximum, 10);
  // Zero is tried separately, because widening by a share of the value alone would leave it at
  // zero.
  minimum = maximum = 0;
  WidenEmptyRange(&minimum, &maximum);
  EXPECT_LT(minimum, maximum);
  // A range that already has a width must come back unchanged.
  minimum = 3, maximum = 8;
  WidenEmptyRange(&minimum, &maximum);
  EXPECT_EQ(minimum, 3);
  EXPECT_EQ(maximum, 8);
}

}  // namespace
}  // namespace CV2004
