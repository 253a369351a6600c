// The charting layer through its operations: a temperature and salinity
// profile against pressure drawn to every output, the conversion between
// values and pixels, serial dates, and the zoom with its notifications.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartApi.h"
#include "platform/chart/DateSerial.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/Print.h"
#include "platform/gdi/QtBridge.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Clipboard.h"
#include "platform/mfc/Wnd.h"
#include "platform/testing/GoldenImage.h"
#include "platform/testing/Sandbox.h"

using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

class Host : public CWnd {
 public:
  std::vector<int> notifications;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 1001) notifications.push_back(HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};

constexpr int kPoints = 101;

class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Chartix View", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr));
    CRect client;
    host.GetClientRect(&client);
    chart = PEcreate(304, WS_VISIBLE, &client, host.m_hWnd, 1001);
    ASSERT_NE(chart, nullptr);
  }
  void TearDown() override {
    if (chart) PEdestroy(chart);
    host.DestroyWindow();
  }

  // Temperature on the bottom axis, salinity on the top one, pressure
  // downward (given negated with the reversed flag, as the plot loaders do).
  void SetUpProfile() {
    PEszset(chart, 2105, "Station 12, cast01.cnv");
    PEnset(chart, 2115, 2);
    PEnset(chart, 2120, kPoints);
    PEnset(chart, 3661, 1);
    PEnset(chart, 3100, 0);
    PEnset(chart, 3032, 2);
    std::vector<float> x(2 * kPoints), y(2 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const double p = i * 5.0;
      x[i] = static_cast<float>(4 + 16 * std::exp(-p / 120));                  // temperature
      x[kPoints + i] = static_cast<float>(35.2 - 1.0 * std::exp(-p / 80));      // salinity
      y[i] = y[kPoints + i] = static_cast<float>(-p);
    }
    PEvset(chart, 2135, x.data(), 2 * kPoints);
    PEvset(chart, 2140, y.data(), 2 * kPoints);
    PEnset(chart, 3006, 0);
    PEszset(chart, 3005, "Pressure [db]");
    PEnset(chart, 3033, 1);
    PEnset(chart, 3050, 3);
    const double pmin = -500, pmax = 0;
    PEvset(chart, 3055, &pmin, 1);
    PEvset(chart, 3060, &pmax, 1);
    PEszset(chart, 3000, "Temperature [ITS-90, deg C]");
    PEnset(chart, 3038, RGB(0, 0, 255));
    PEszset(chart, 3667, "Salinity [PSU]");
    PEnset(chart, 3677, RGB(255, 0, 0));
    const int colors[2] = {RGB(0, 0, 255), RGB(255, 0, 0)};
    PEvset(chart, 2190, colors, 2);
    const int lines[2] = {5, 0};
    PEvset(chart, 3271, lines, 2);
    PEvsetcell(chart, 2125, 0, "Temperature");
    PEvsetcell(chart, 2125, 1, "Salinity");
    const int legend[2] = {0, 1};
    PEvset(chart, 2624, legend, 2);
    PEreinitialize(chart);
  }

  std::string Output(BOOL (*copy)(HWND, const SIZE*, const char*), const char* name, SIZE size) {
    const std::string path = (SandboxDir() / name).string();
    EXPECT_TRUE(copy(chart, &size, path.c_str()));
    return ReadFile(path);
  }

  Host host;
  HWND chart = nullptr;
};

}  // namespace

TEST_F(ChartTest, ProfilePngMatchesTheGoldenImage) {
  SetUpProfile();
  const std::string png = Output(PEcopypngtofile, "profile.png", {640, 480});
  const std::filesystem::path golden = std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / "profile.png";
  if (std::getenv("TW_UPDATE_GOLDEN")) {
    tw::testing::WriteFile(golden, png);
    GTEST_SKIP() << "golden image written to " << golden;
  }
  auto expected = tw::gdi::DecodeImage(ReadFile(golden));
  auto actual = tw::gdi::DecodeImage(png);
  ASSERT_TRUE(expected) << "missing golden image " << golden;
  ASSERT_TRUE(actual);
  ASSERT_EQ(actual->image.size(), expected->image.size());
  // Text is smoothed by the installed font engine: a few edge pixels may
  // differ between machines, the lines, ticks and curves may not.
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const QRgb a = actual->image.pixel(x, y), b = expected->image.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96) ++differing;
    }
  EXPECT_LT(differing, 640 * 480 / 500) << "the new image is " << SandboxDir() / "profile.png";
}

TEST_F(ChartTest, TheOtherOutputsAreTheirFormats) {
  SetUpProfile();
  const std::string jpeg = Output(PEcopyjpegtofile, "profile.jpg", {400, 300});
  ASSERT_GE(jpeg.size(), 4u);
  EXPECT_EQ(jpeg.substr(0, 3), std::string("\xFF\xD8\xFF", 3));
  auto decoded = tw::gdi::DecodeImage(jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->image.width(), 400);
  EXPECT_EQ(decoded->image.height(), 300);

  const std::string bmp = Output(PEcopybitmaptofile, "profile.dib", {400, 300});
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
  auto fromBmp = tw::gdi::DecodeImage(bmp);
  auto fromPng = tw::gdi::DecodeImage(Output(PEcopypngtofile, "profile.png", {400, 300}));
  ASSERT_TRUE(fromBmp && fromPng);
  EXPECT_TRUE(fromBmp->image == fromPng->image) << "the bitmap is the PNG's picture";

  // A placeable metafile framed at 160 x 120 mm.
  const std::string wmf = Output(PEcopymetatofile, "profile.wmf", {16000, 12000});
  ASSERT_GE(wmf.size(), 40u);
  EXPECT_EQ(wmf.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
  EXPECT_EQ(wmf.substr(wmf.size() - 6), std::string("\x03\x00\x00\x00\x00\x00", 6)) << "ends with the end record";

  const std::string print = (SandboxDir() / "printed.pdf").string();
  setenv("TW_PRINT_DIR", SandboxDir().c_str(), 1);
  ASSERT_TRUE(PEprintdirect(chart, 0, 0, 0, DMORIENT_LANDSCAPE));
  const std::string pdf = ReadFile(tw::chart::LastPrintPath());
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");

  ASSERT_TRUE(PEcopybitmaptoclipboard(chart, nullptr));
  EXPECT_EQ(tw::mfc::ClipboardBytes(CF_DIB).substr(0, 4), std::string("\x28\x00\x00\x00", 4));
  ASSERT_TRUE(PEcopymetatoclipboard(chart, nullptr));
  EXPECT_EQ(tw::mfc::ClipboardBytes(CF_ENHMETAFILE).substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
}

TEST(ChartPrint, APageIsLaidOutAsAWindowOfItsProportionsSoItsFontsScaleWithIt) {
  // A letter page at 600 and at 300 dots per inch, and half a page: the same
  // layout area for the same proportions, so a font takes the same share of each.
  const SIZE full = tw::chart::PrintLayoutSize(5100, 6600);
  EXPECT_EQ(full.cy, tw::chart::kPrintLayoutPixels);
  EXPECT_EQ(full.cx, 495);
  const SIZE coarse = tw::chart::PrintLayoutSize(2550, 3300);
  EXPECT_EQ(coarse.cx, full.cx);
  EXPECT_EQ(coarse.cy, full.cy);
  const SIZE landscape = tw::chart::PrintLayoutSize(6600, 5100);
  EXPECT_EQ(landscape.cx, tw::chart::kPrintLayoutPixels);
  EXPECT_EQ(landscape.cy, 495);
  // A print smaller than a window is laid out at its own size.
  const SIZE small = tw::chart::PrintLayoutSize(400, 300);
  EXPECT_EQ(small.cx, 400);
  EXPECT_EQ(small.cy, 300);
}

TEST_F(ChartTest, ValuesAndPixelsRoundTrip) {
  SetUpProfile();
  struct Case {
    double x, y;
  } cases[] = {{4, -500}, {20, 0}, {11.5, -250}, {7.25, -12.5}};
  for (const Case& c : cases) {
    int px = 0, py = 0;
    double x = c.x, y = c.y;
    ASSERT_TRUE(PEconvertcoords(chart, 0, &px, &py, &x, &y, 0, 0, 1));
    double bx = 0, by = 0;
    ASSERT_TRUE(PEconvertcoords(chart, 0, &px, &py, &bx, &by, 0, 0, 0));
    const RECT& graph = tw::chart::ChartOf(chart)->GraphArea();
    const double xPerPixel = 16.0 / (graph.right - graph.left), yPerPixel = 500.0 / (graph.bottom - graph.top);
    EXPECT_NEAR(bx, c.x, xPerPixel) << c.x;
    EXPECT_NEAR(by, c.y, yPerPixel) << c.y;
  }
  // Pressure increases downward: the deeper value lies lower on the screen.
  int px = 0, shallow = 0, deep = 0;
  double x = 10, y = -10;
  PEconvertcoords(chart, 0, &px, &shallow, &x, &y, 0, 0, 1);
  y = -400;
  PEconvertcoords(chart, 0, &px, &deep, &x, &y, 0, 0, 1);
  EXPECT_GT(deep, shallow);

  // A logarithmic axis converts on the logarithm.
  PEnset(chart, 3610, 2);
  PEnset(chart, 3615, 3);
  const double lo = 1, hi = 1000;
  PEvset(chart, 3620, &lo, 1);
  PEvset(chart, 3625, &hi, 1);
  PEreinitialize(chart);
  int p1 = 0, p10 = 0, p100 = 0, py = 0;
  for (auto [v, out] : {std::pair{1.0, &p1}, {10.0, &p10}, {100.0, &p100}}) {
    double xv = v, yv = -100;
    PEconvertcoords(chart, 0, out, &py, &xv, &yv, 0, 0, 1);
  }
  EXPECT_NEAR(p10 - p1, p100 - p10, 1);
  double back = 0, yb = 0;
  PEconvertcoords(chart, 0, &p10, &py, &back, &yb, 0, 0, 0);
  EXPECT_NEAR(back, 10, 0.2);
}

TEST(DateSerial, DaysFrom1899December30) {
  struct Case {
    tw::chart::SDateRecord date;
    double serial;
  } cases[] = {
      {{1, 1, 70, 0, 0, 0}, 25569},
      {{1, 1, 100, 0, 0, 0}, 36526},
      {{12, 30, -1, 0, 0, 0}, 0},
      {{3, 1, 100, 12, 0, 0}, 36586.5},
      {{12, 19, 126, 13, 45, 30}, 46375 + (13 * 3600 + 45 * 60 + 30) / 86400.0},
  };
  for (const Case& c : cases) {
    double serial = 0;
    PEdatetoserial(&serial, &c.date, 1);
    EXPECT_NEAR(serial, c.serial, 1e-9) << c.date.year + 1900 << "-" << c.date.month << "-" << c.date.day;
    tw::chart::SDateRecord back;
    PEserialtodate(&serial, &back, 1);
    EXPECT_EQ(back.year, c.date.year);
    EXPECT_EQ(back.month, c.date.month);
    EXPECT_EQ(back.day, c.date.day);
    EXPECT_EQ(back.hour * 3600 + back.minute * 60 + back.second, c.date.hour * 3600 + c.date.minute * 60 + c.date.second);
  }
}

TEST_F(ChartTest, ZoomIsDrawnReadBackAndUndone) {
  SetUpProfile();
  EXPECT_EQ(PEnget(chart, 3283), 0);
  const RECT graph = tw::chart::ChartOf(chart)->GraphArea();
  const int x1 = graph.left + (graph.right - graph.left) / 4, x2 = graph.left + (graph.right - graph.left) / 2;
  const int y1 = graph.top + 10, y2 = graph.top + (graph.bottom - graph.top) / 2;
  ::SendMessage(chart, WM_LBUTTONDOWN, 0x0001, MAKELPARAM(x1, y1));
  ::SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
  EXPECT_NE(PEnget(chart, 3283), 0);
  ASSERT_FALSE(host.notifications.empty());
  EXPECT_EQ(host.notifications.back(), 3966);

  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  PEvget(chart, 3248, &xmin);
  PEvget(chart, 3249, &xmax);
  PEnset(chart, 3006, 0);
  PEvget(chart, 3284, &ymin);
  PEvget(chart, 3285, &ymax);
  EXPECT_LT(xmin, xmax);
  EXPECT_NEAR(xmin, 4 + 16 * 0.25, 0.2);
  EXPECT_NEAR(xmax, 4 + 16 * 0.5, 0.2);
  // The upper half of a range of -500..0: the zoomed range keeps the chart's negated values.
  EXPECT_NEAR(ymin, -250, 5);
  EXPECT_NEAR(ymax, -500.0 * 10 / (graph.bottom - graph.top), 5);

  ::SendMessage(chart, WM_COMMAND, 53053, 0);
  EXPECT_EQ(PEnget(chart, 3283), 0);
  EXPECT_EQ(host.notifications.back(), 3967);
}

TEST_F(ChartTest, PropertiesReadBackByKind) {
  PEnset(chart, 3006, 1);
  PEszset(chart, 3255, "Salinity");
  PEnset(chart, 3006, 0);
  PEszset(chart, 3005, "Temperature");
  char text[256];
  EXPECT_EQ(PEszread(chart, 3005, text), 11);
  EXPECT_STREQ(text, "Temperature");
  PEnset(chart, 3006, 1);
  PEszread(chart, 3255, text);
  EXPECT_STREQ(text, "Salinity");

  const float values[4] = {1, 2, 3, 4};
  PEvset(chart, 2140, values, 4);
  const float block[2] = {7, 8};
  PEvsetblock(chart, 2140, 3, 2, block, 0);
  float back[5] = {};
  ASSERT_EQ(PEvget(chart, 2140, back), 5);
  EXPECT_EQ(back[3], 7);
  EXPECT_EQ(back[4], 8);
  PEvset(chart, 2140, reinterpret_cast<const void*>(-1), 0);
  EXPECT_EQ(PEvget(chart, 2140, nullptr), 0) << "-1 with count 0 empties the array";
}

namespace {

std::vector<std::string> TickTexts(const tw::chart::AxisScale& scale) {
  std::vector<std::string> texts;
  for (const tw::chart::AxisTick& tick : tw::chart::MajorTicks(scale)) texts.push_back(tick.text);
  return texts;
}

tw::chart::AxisScale Linear(double min, double max, double major, bool negated = false) {
  tw::chart::AxisScale s;
  s.used = true;
  s.min = min, s.max = max, s.major = major, s.minor = major / 5, s.negated = negated;
  return s;
}

tw::chart::AxisScale Logarithmic(double from, double to) {
  tw::chart::AxisScale s;
  s.used = true;
  s.log = true;
  s.min = std::log10(from), s.max = std::log10(to), s.major = 1;
  return s;
}

using Texts = std::vector<std::string>;

}  // namespace

// Every tick reads the value it stands at, the one at each end of the range included.
TEST(ChartTicks, LabelsReadTheValuesTheyStandAt) {
  // Four divisions of 34 to 35: the quarters need two decimals, a spacing of 2.5 one.
  EXPECT_EQ(TickTexts(Linear(34, 35, 0.25)), (Texts{"34.00", "34.25", "34.50", "34.75", "35.00"}));
  EXPECT_EQ(TickTexts(Linear(0, 10, 2.5)), (Texts{"0.0", "2.5", "5.0", "7.5", "10.0"}));
  // A reversed axis of -35..-34 reads its values negated back.
  EXPECT_EQ(TickTexts(Linear(-35, -34, 0.5, true)), (Texts{"35.0", "34.5", "34.0"}));
  // A logarithmic axis of less than a decade still reads; decades below 1 keep their digits.
  EXPECT_EQ(TickTexts(Logarithmic(6.7, 18)), (Texts{"8", "10", "12", "14", "16", "18"}));
  EXPECT_EQ(TickTexts(Logarithmic(3, 80)), (Texts{"5", "10", "20", "50"}));
  EXPECT_EQ(TickTexts(Logarithmic(0.01, 1)), (Texts{"0.01", "0.1", "1"}));
  for (double v : tw::chart::MinorTicks(Logarithmic(6.7, 18))) EXPECT_TRUE(v >= std::log10(6.7) && v <= std::log10(18.0));

  // Four minutes of a date axis: the tick at the end of the range is there.
  tw::chart::AxisScale dates = Linear(tw::chart::DateToSerial({3, 5, 124, 14, 2, 0, 0, 0}),
                                      tw::chart::DateToSerial({3, 5, 124, 14, 6, 0, 0, 0}), 1.0 / 1440);
  dates.dates = true;
  const auto ticks = tw::chart::MajorTicks(dates);
  ASSERT_EQ(ticks.size(), 5u);
  EXPECT_EQ(ticks.front().text, "14:02");
  EXPECT_EQ(ticks.front().second, "03/05/24");
  EXPECT_EQ(ticks.back().text, "14:06");

  // An axis' number format: its decimals, the thousands grouped; 0 never "-0".
  tw::chart::AxisScale pressure = Linear(-5000, 0, 1000, true);
  pressure.decimals = 3;
  pressure.grouped = true;
  EXPECT_EQ(TickTexts(pressure), (Texts{"5,000.000", "4,000.000", "3,000.000", "2,000.000", "1,000.000", "0.000"}));
  EXPECT_EQ(tw::chart::FormatTickValueAs(-1234567.5, 1, true), "-1,234,567.5");
  EXPECT_EQ(tw::chart::FormatTickValueAs(999, 0, true), "999");
  EXPECT_EQ(tw::chart::FormatTickValueAs(1234, 2, false), "1234.00");
}

// A reversed logarithmic axis is given its data negated, like a linear one,
// and shows them the other way round: 10 at the top, 100 below it.
TEST_F(ChartTest, AReversedLogarithmicAxisShowsItsNegatedData) {
  SetUpProfile();
  PEnset(chart, 3006, 0);
  PEnset(chart, 3045, 2);
  PEnset(chart, 3050, 0);
  PEreinitialize(chart);
  const RECT graph = tw::chart::ChartOf(chart)->GraphArea();
  int px = 0, top = 0, bottom = 0;
  double x = 10, y = -10;
  ASSERT_TRUE(PEconvertcoords(chart, 0, &px, &top, &x, &y, 0, 0, 1));
  y = -100;
  ASSERT_TRUE(PEconvertcoords(chart, 0, &px, &bottom, &x, &y, 0, 0, 1));
  EXPECT_LT(top, bottom);
  EXPECT_GE(top, graph.top);
  EXPECT_LT(bottom, graph.bottom);
  double back = 0;
  const int middle = (top + bottom) / 2;
  PEconvertcoords(chart, 0, &px, const_cast<int*>(&middle), &x, &back, 0, 0, 0);
  EXPECT_NEAR(back, -std::sqrt(1000.0), 1) << "read back negated, as given";
  // The curves are drawn: the temperature's blue lies inside the graph.
  const std::string png = Output(PEcopypngtofile, "reversed-log.png", {640, 480});
  auto image = tw::gdi::DecodeImage(png);
  ASSERT_TRUE(image);
  int blue = 0;
  for (int py = graph.top + 1; py < graph.bottom - 1; ++py)
    for (int qx = graph.left + 1; qx < graph.right - 1; ++qx)
      if (image->image.pixel(qx, py) == qRgb(0, 0, 255)) ++blue;
  EXPECT_GT(blue, 100);
}

// A text of the graph annotations (a contour's label) is drawn whole inside
// the graph, and not at all when its point lies outside it.
TEST_F(ChartTest, AnnotationTextsStayInsideTheGraph) {
  SetUpProfile();
  PEnset(chart, 3223, 1);
  const int text = 0, red = RGB(255, 0, 0);
  // Right-aligned at the left edge (it would reach over the axis' numbers), and above the graph.
  const double xs[2] = {4.5, 12}, ys[2] = {-250, 50};
  for (int i = 0; i < 2; ++i) {
    PEvsetcell(chart, 3246, i, &text);
    PEvsetcell(chart, 3236, i, &red);
    PEvsetcell(chart, 3291, i, &xs[i]);
    PEvsetcell(chart, 3292, i, &ys[i]);
    PEvsetcell(chart, 3293, i, "|r26.50 ");
  }
  // Only the annotation is red.
  const int colors[2] = {RGB(0, 0, 255), RGB(0, 128, 0)};
  PEvset(chart, 2190, colors, 2);
  PEnset(chart, 3038, 0);
  PEnset(chart, 3677, 0);
  PEreinitialize(chart);
  auto image = tw::gdi::DecodeImage(Output(PEcopypngtofile, "labels.png", {640, 480}));
  ASSERT_TRUE(image);
  const RECT graph = tw::chart::ChartOf(chart)->GraphArea();
  int inside = 0, outside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const QRgb c = image->image.pixel(x, y);
      if (qRed(c) < 200 || qGreen(c) > 90 || qBlue(c) > 90) continue;
      (x > graph.left && x < graph.right && y > graph.top && y < graph.bottom ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 10) << "the label at the left edge is drawn";
  EXPECT_EQ(outside, 0) << "the new image is " << SandboxDir() / "labels.png";
}

// A monochrome plot tells its curves apart by their symbols, on every n-th
// point and in the legend; a title wider than the picture is broken, not cut.
TEST_F(ChartTest, AMonochromePlotMarksItsCurvesAndTheLegendShowsTheirSymbols) {
  SetUpProfile();
  PEszset(chart, 2105, "Station 12 of the spring survey, downcast of the first day, binned to 5 dbar, cast01.cnv");
  PEnset(chart, 2230, 2);
  const int symbols[2] = {3, 4};
  PEvset(chart, 3270, symbols, 2);
  PEnset(chart, 3289, 10);
  PEreinitialize(chart);
  const std::filesystem::path png = SandboxDir() / "monochrome.png";
  Output(PEcopypngtofile, "monochrome.png", {640, 480});
  tw::testing::ExpectImageLooksAsKept(png, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden", "monochrome");
}

// The printer draws the chart laid out in screen pixels and scaled up: its
// dotted grid stays dotted there, as on the screen.
TEST_F(ChartTest, ADottedGridStaysDottedWhenTheChartIsScaledUp) {
  SetUpProfile();
  constexpr int kScale = 4, kWidth = 640, kHeight = 480;
  CDC dc;
  CBitmap bitmap;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, kWidth * kScale, kHeight * kScale));
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(kWidth, kHeight);
  dc.SetViewportExt(kWidth * kScale, kHeight * kScale);
  tw::chart::Chart& c = *tw::chart::ChartOf(chart);
  const RECT area{0, 0, kWidth, kHeight};
  c.Draw(dc, area);
  dc.SelectObject(old);
  int px = 0, py = 0;
  ASSERT_TRUE(c.ValueToPixel(0, 10, -300, &px, &py));
  // Along the grid line at 300 db, between the curves: grey dots with white between them.
  const QImage& image = bitmap.Data()->image;
  const RECT graph = c.GraphArea();
  int grey = 0, white = 0;
  for (int x = (graph.left + 40) * kScale; x < (graph.left + 140) * kScale; ++x) {
    const QRgb p = image.pixel(x, py * kScale);
    if (p == qRgb(255, 255, 255)) ++white;
    else if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) ++grey;
  }
  EXPECT_GT(grey, 50);
  EXPECT_GT(white, 50) << "a solid line has no gaps";
}

// A legend wider than the picture goes on in a second row: no entry is cut off at the edge.
TEST_F(ChartTest, ALegendWiderThanThePictureTakesMoreRows) {
  SetUpProfile();
  constexpr int kWidth = 400, kHeight = 300;
  Output(PEcopypngtofile, "short.png", {kWidth, kHeight});
  const RECT oneRow = tw::chart::ChartOf(chart)->GraphArea();
  PEvsetcell(chart, 2125, 0, "Temperature [ITS-90, deg C] of the downcast");
  PEvsetcell(chart, 2125, 1, "Salinity [PSU] of the downcast, 1 dbar bins");
  auto image = tw::gdi::DecodeImage(Output(PEcopypngtofile, "legend.png", {kWidth, kHeight}));
  ASSERT_TRUE(image);
  const RECT graph = tw::chart::ChartOf(chart)->GraphArea();
  EXPECT_LT(graph.bottom, oneRow.bottom) << "the graph makes room for the second row";
  // The second row stands below the first: text there, none at the picture's edges.
  int secondRow = 0, atTheEdges = 0;
  for (int y = kHeight - 16; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (image->image.pixel(x, y) != qRgb(255, 255, 255)) ++(x < 3 || x >= kWidth - 3 ? atTheEdges : secondRow);
  EXPECT_GT(secondRow, 20);
  EXPECT_EQ(atTheEdges, 0) << "the new image is " << SandboxDir() / "legend.png";
}

// A live plot hands its newest points over in the first places of its
// curves, piece by piece, with a partial reset: the picture keeps the pieces
// drawn before; a reset draws the curves as they are now.
TEST_F(ChartTest, PiecesOfAPartialResetAddToThePictureAndAResetStartsItAgain) {
  SetUpProfile();
  const auto paint = [this] { ::SendMessage(chart, WM_PAINT, 0, 0); };
  const auto inked = [this](double temperature, double pressure) {
    int px = 0, py = 0;
    EXPECT_TRUE(tw::chart::ChartOf(chart)->ValueToPixel(0, temperature, -pressure, &px, &py));
    tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(chart);
    if (!surface) return false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (surface->GetPixel(px + dx, py + dy) == RGB(0, 0, 255)) return true;
    return false;
  };
  // Every point missing but the piece's: a line from 10 to 12 degrees at 100 db.
  const float bad = -1e30f;
  const double badValue = bad;
  PEvset(chart, 3268, &badValue, 1);
  PEvset(chart, 3656, &badValue, 1);
  const auto piece = [&](float from, float to, float pressure) {
    for (int i = 0; i < kPoints; ++i) {
      const float t = i < 10 ? from + (to - from) * static_cast<float>(i) / 9 : bad;
      const float p = i < 10 ? -pressure : bad;
      PEvsetcellEx(chart, 2135, 0, i, &t);
      PEvsetcellEx(chart, 2140, 0, i, &p);
      PEvsetcellEx(chart, 2135, 1, i, &bad);
      PEvsetcellEx(chart, 2140, 1, i, &bad);
    }
  };
  piece(10, 12, 100);
  PEresetimage(chart, 0, 0);
  paint();
  EXPECT_TRUE(inked(11, 100));
  piece(10, 12, 300);  // (the same temperatures: the bottom axis scales itself to the data)
  PEpartialresetimage(chart, 0, 10);
  paint();
  EXPECT_TRUE(inked(11, 300)) << "the new piece";
  EXPECT_TRUE(inked(11, 100)) << "the piece drawn before stays";
  PEresetimage(chart, 0, 0);
  paint();
  EXPECT_TRUE(inked(11, 300));
  EXPECT_FALSE(inked(11, 100)) << "a reset draws what the curves hold now";
}
