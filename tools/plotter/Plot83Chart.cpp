/*
 * Turns PlotSettings into a compound display and does the arithmetic of drawing it: tick labels,
 * data extents, layout and series lines. BuildCompoundDisplay fills the axis areas, where each Y
 * area in use gets a scatter graph over two chart groups, 0 and 1 on the left, 2 and 3 on the
 * right; FinishChart styles the series and hands the display to the chart. Layout works from the
 * plot rectangle: extents first, then the scales' ranges, the labels, and last the titles. An
 * archive carries the settings, not the built objects, so RebuiltFromSettings makes a display that
 * was read in anew.
 */
#include "tools/plotter/Plot83Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/mfc/Archive.h"
#include "platform/mfc/OleDateTime.h"

using namespace chartkit;

namespace {

// Date values count days, with the time of day as the fraction, so every duration here is a part
// of 1.0.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kMinute = 1.0 / 1440.0;
constexpr double kHour = 1.0 / 24.0;

// Automatic date steps, as fractions of a day.
const double kDateSteps[] = {2 * kSecond,  5 * kSecond,  10 * kSecond, 30 * kSecond, kMinute,  2 * kMinute,
                             5 * kMinute,  10 * kMinute, 30 * kMinute, kHour,        2 * kHour, 3 * kHour,
                             4 * kHour,    6 * kHour,    8 * kHour,    1.0,          7.0,       14.0,
                             30.0,         365.0,        730.0,        1825.0,       3650.0};

// Height of a text of the scale's font on its context.
int TextHeight(const Scale& scale, const std::string& text) {
  // Callers divide by the result, so it is at least 1, also when there is no context to measure
  // on.
  if (!scale.dc) return 1;
  LabelBlock block(text, scale.color, scale.pointSize, 0);
  return std::max<int>(block.Measure(*scale.dc).cy, 1);
}

// Exponents without leading zeros: 1e+005 and 1e+05 both become 1e+5.
std::string TrimExponent(std::string text) {
  // Looks at every e in the text, so letters without digits after them pass unchanged. The last
  // digit always stays: 1e-010 becomes 1e-10 and 1e+00 becomes 1e+0.
  for (std::size_t e = text.find_first_of("eE"); e != std::string::npos; e = text.find_first_of("eE", e + 1)) {
    std::size_t digits = e + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) ++digits;
    std::size_t end = digits;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    std::size_t first = digits;
    while (first + 1 < end && text[first] == '0') ++first;
    text.erase(digits, first - digits);
  }
  return text;
}

// The format must consume exactly one double. Output beyond 127 characters is cut off.
std::string FormatValue(const std::string& format, double v) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format.c_str(), v);
  return buffer;
}

// A fixed-point label format with `decimals` decimals; a hand-edited
// settings file may hold any number, so it is kept to what a double shows.
std::string FixedFormat(int decimals) {
  char format[32];
  // The doubled percent sign survives as one: 3 decimals give "%.3f", and 20 are held to "%.15f".
  std::snprintf(format, sizeof format, "%%.%df", std::clamp(decimals, 0, 15));
  return format;
}

// Division counts from a hand-edited file are kept at one or more, so a step is never zero.
int Divisions(int count) { return std::max(count, 1); }

}  // namespace

// ---- scales

void TWLDecimalScale::MakeTickLabels() {
  // Cleared before any early return, so a hidden or too short scale is left with no labels and a
  // step of 0.
  ClearLabels();
  labelStep = 0.0;
  if (!shown) return;
  double s = step == 0.0 ? 1.0 : step;
  const std::string fmt = format.empty() ? " %g " : format;
  const std::string low = FormatValue(fmt, minimum), high = FormatValue(fmt, maximum);
  // The longer of the two end labels stands for all of them when the text height is measured.
  const int h = TextHeight(*this, low.size() >= high.size() ? low : high);
  const double length = AxisLength();
  if (length < 1) return;
  const double m = std::max(std::fabs(minimum), std::fabs(maximum));
  const double d = maximum - minimum;
  // Refines the step until at least three fit the range: a range of 10 with step 5 goes to 0.5. A
  // step equal to the whole range, meaning a single division, is left as it is. The two tiny
  // factors end the loop where the range or the step drowns in rounding error.
  if (s != d)
    while (d > m * 6.661338e-16 && d / s < 3 && s > m * 2.220446e-15) s *= 0.1;
  const double room = length / h;
  // Takes the first of 1, 2, 5 and 10 times the step, decade by decade, that leaves two text
  // heights per label. With a range of 10, step 1, length 300 and text height 20 there is room for
  // 15: step 1 needs 20, step 2 needs 10, so labels stand every 2. The limit of 400 rounds ends
  // the search if nothing ever fits.
  double c = s;
  const double multipliers[] = {1, 2, 5, 10};
  bool found = false;
  for (int round = 0; round < 400 && !found; ++round) {
    for (double k : multipliers) {
      c = s * k;
      if (2 * d / c <= room) {
        found = true;
        break;
      }
    }
    s *= 10;
  }
  // Next to a large minimum a small step can vanish in rounding, and all labels would then fall on
  // the same value.
  if (!(minimum + c > minimum)) c *= 10;
  labelStep = c;
  // Each position is computed from the minimum, not from the previous label, so rounding errors do
  // not add up. The limit bounds the number of labels.
  for (int i = 0; i < 10000; ++i) {
    const double v = minimum + i * c;
    if (v > maximum) break;
    // Rounding can miss zero slightly: a minimum of -0.3 with step 0.1 gives about 5.6e-17 at i =
    // 3, which would otherwise be printed as such.
    AddLabel(v, std::fabs(v) < c * 0.0001 ? "0 " : TrimExponent(FormatValue(fmt, v)));
  }
}

void TWLDateScale::MakeTickLabels() {
  ClearLabels();
  labelStep = 0.0;
  labelFormat.clear();
  if (!shown) return;
  // The number of text lines that fit along the axis.
  const double n = AxisLength() / TextHeight(*this, "00:00:00");
  const double d = maximum - minimum;
  double s = step;
  // A step of 0 or 0.1 asks for an automatic one: the first table entry that covers at least two
  // text heights. One day on an axis of 480 with text 16 high has 30 lines of 48 minutes, so 96
  // minutes are needed and 2 hours are chosen. Ranges beyond the table get 3650 days.
  if (s == 0.0 || s == 0.1) {
    const double wanted = std::max(n > 0 ? d / n : d, kSecond);
    s = 3650.0;
    for (double candidate : kDateSteps)
      if (candidate >= 2 * wanted) {
        s = candidate;
        break;
      }
  }
  // A zero, negative or NaN step would never carry the position past the maximum.
  if (!(s > 0)) return;
  std::string fmt = format;
  // The shorter the range, the finer the format: seconds up to a minute, minutes and seconds up to
  // an hour, time of day up to a day, and the locale's date beyond that.
  if (fmt.empty()) fmt = d <= kMinute ? "%S" : d <= kHour ? "%M:%S" : d <= 1.0 ? "%H:%M:%S" : "%x";
  labelStep = s;
  labelFormat = fmt;

  // Months and years differ in length, so steps from 30 days up advance by calendar months instead
  // of adding days. The limit lies just under 30 to allow for rounding.
  const bool calendar = s > 29.999999;
  double position = minimum;
  int y = 0, mo = 0;
  if (calendar) {
    const COleDateTime start(ascending ? minimum : maximum);
    y = start.GetYear(), mo = start.GetMonth();
    position = COleDateTime(y, mo, start.GetDay(), 0, 0, 0).m_dt;
  }
  auto next = [&] {
    if (!calendar) return position + s;
    // The table's steps of 30, 365, 730, 1825 and 3650 days stand for 1, 12, 24, 60 and 120
    // months. After the starting day, each label falls on the first of a month.
    const int months = s == 30.0 ? 1 : s == 730.0 ? 24 : s == 1825.0 ? 60 : s == 3650.0 ? 120 : 12;
    mo += months;
    // Carries whole years out of the month: November plus 12 gives 23, which becomes one more year
    // and month 11 again. Subtracting 1 first keeps December from counting as a new year.
    y += (mo - 1) / 12;
    mo = (mo - 1) % 12 + 1;
    return COleDateTime(y, mo, 1, 0, 0, 0).m_dt;
  };
  int passed = 0;
  bool havePrevious = false;
  double previous = 0;
  for (int i = 0; i < 10000; ++i, position = next()) {
    double at = position;
    if (at > maximum) {
      // The first position past the maximum is pulled back onto it, so the end of the axis gets a
      // label too; the second one ends the loop.
      if (++passed == 2) break;
      at = maximum;
    }
    // A calendar step starts at midnight of the first day, which may lie before the range.
    if (at < minimum) continue;
    // When a regular step already landed on the maximum, the pulled-back position would label it
    // twice.
    if (havePrevious && at == previous) continue;
    AddLabel(at, COleDateTime(at).Format(fmt.c_str()).str());
    previous = at, havePrevious = true;
  }
}

// ---- axis areas

int TWLAxisManager::Across(const DrawContext& context, bool vertical) {
  // Sums the space needed outside the axis line. The title takes a quarter more than its box as
  // margin: a box of 16 counts as 20, and PlaceTitles puts an eighth, here 2, between the title
  // and the labels.
  int extent = 0;
  if (scale) extent += scale->LabelExtentAcross();
  if (ticks) extent += ticks->Extent();
  if (title) {
    const SIZE box = title->Measure(*context.dc);
    extent += static_cast<int>(1.25 * static_cast<int>(vertical ? box.cx : box.cy));
  }
  return extent;
}

int TWLAxisManager::Width(const DrawContext& context) { return Across(context, true); }
int TWLAxisManager::Height(const DrawContext& context) { return Across(context, false); }

void TWLAxisManager::Arrange(const DrawContext& context) {
  AxisManager::Arrange(context);
  if (!ticks) return;
  // These lengths replace the 10 set by Ticks. On screen they are 7 and 8; printed with a
  // PrintScale of 4 they are 28 and 32. Without a run state the screen sizes apply.
  const bool printing = run_ && run_->Printing;
  const double factor = printing ? run_->PrintScale : 1.0;
  ticks->length = static_cast<int>(7 * factor);
  ticks->labelGap = static_cast<int>(8 * factor);
  if (scale) scale->labelGap = ticks->labelGap;
}

// ---- series display

bool TWLScatterGraph::PairAt(int group, int index, double& x, double& y) {
  // X values sit in one group and Y values at the same index in the next. When only one of the two
  // exists, the pair is skipped and dataError records it; when both are missing, the pair is
  // skipped silently.
  const bool hasX = chart->GetValue(index, group, x);
  const bool hasY = chart->GetValue(index, group + 1, y);
  if (hasX != hasY) dataError = 7;
  return hasX && hasY;
}

void TWLScatterGraph::ComputeExtents() {
  xExtent.Clear();
  yExtent.Clear();
  // A fixed range counts only if its maximum lies above its minimum; otherwise that axis is fitted
  // to the data.
  const bool fixX = fixedRange && fixedX.max > fixedX.min;
  const bool fixY = fixedRange && fixedY.max > fixedY.min;
  if (fixY) yExtent.Set(fixedY.min, fixedY.max);
  if (fixX) xExtent.Set(fixedX.min, fixedX.max);
  if ((fixX && fixY) || !chart) return;
  // Groups are taken in pairs, so a last group without a partner is ignored.
  for (int g = firstGroup; g + 1 < firstGroup + groupCount; g += 2) {
    const int count = chart->PointCount(g);
    // A negative lastIndex means up to the last point.
    const int last = lastIndex < 0 ? count - 1 : std::min(lastIndex, count - 1);
    for (int i = firstIndex; i <= last; ++i) {
      double x, y;
      if (!PairAt(g, i, x, y)) continue;
      // With one axis fixed, the other is fitted only to points inside the fixed range: with X
      // fixed to 0 to 10, a point at X 12 does not widen Y.
      if (!fixX && (!fixY || (y >= fixedY.min && y <= fixedY.max))) xExtent.Add(x);
      if (!fixY && (!fixX || (x >= fixedX.min && x <= fixedX.max))) yExtent.Add(y);
    }
  }
}

void TWLScatterGraph::DrawBackground(const DrawContext& context) {
  CDC& dc = *context.dc;
  if (interiorFilled) dc.FillSolidRect(&plotRect, interiorColor);
  CPen pen(PS_SOLID, frameWidth, frameColor);
  CPen* oldPen = dc.SelectObject(&pen);
  // The empty brush keeps Rectangle from painting over the interior filled above.
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  // Rectangle leaves out its right and bottom edges, so one is added to put the frame on the edge
  // of plotRect.
  dc.Rectangle(plotRect.left, plotRect.top, plotRect.right + 1, plotRect.bottom + 1);
  dc.SelectObject(oldPen);
  if (oldBrush) dc.SelectObject(oldBrush);
}

void TWLScatterGraph::DrawSeries(const DrawContext& context) {
  // Relies on the extents from ComputeExtents, which Layout calls, so Layout must come before
  // drawing.
  if (!chart || xExtent.empty || yExtent.empty) return;
  CDC& dc = *context.dc;
  const double width = plotRect.right - plotRect.left, height = plotRect.bottom - plotRect.top;
  const double xPerUnit = width / xExtent.Span(), yPerUnit = height / yExtent.Span();
  for (int g = firstGroup; g + 1 < firstGroup + groupCount; g += 2) {
    int count = chart->PointCount(g) - firstIndex;
    if (lastIndex >= 0) count = std::min(count, lastIndex - firstIndex + 1);
    bool started = false;
    // Restoring the context at the end of the group puts the earlier pen back before the local one
    // is destroyed.
    const int saved = dc.SaveDC();
    std::unique_ptr<CPen> pen;
    ChartStyle penStyle{};
    for (int k = 0; k < count; ++k) {
      const int i = firstIndex + k;
      double x, y;
      if (!PairAt(g, i, x, y)) continue;
      const double dx = std::round(plotRect.left + (x - xExtent.Lower()) * xPerUnit);
      // Device Y grows downward, so values are measured up from the bottom. With top 100, bottom
      // 300 and a span of 0 to 50, one unit is 4 pixels and the value 25 lands at 200.
      const double dy = std::clamp(std::round(plotRect.bottom - (y - yExtent.Lower()) * yPerUnit), -32668.0, 32667.0);
      const int X = static_cast<int>(std::clamp(dx, -2e9, 2e9)), Y = static_cast<int>(dy);
      // Registered before the test below, so points too far left or right to be drawn are reported
      // to the chart as well.
      chart->RegisterPoint(POINT{X, Y}, g, i);
      // Skipping a point does not end the line: the next drawn point is joined to the last drawn
      // one. The same holds for missing pairs.
      if (X < -32766 || X > 32766) continue;
      const ChartStyle* style = chart->ValueStyle(i, g);
      const ChartStyle s = style ? *style : ChartStyle{};
      // A new pen is made only when colour or width changes from one point to the next, not for
      // each segment.
      if (!pen || s.color != penStyle.color || s.lineWidth != penStyle.lineWidth) {
        pen = std::make_unique<CPen>(PS_SOLID, s.lineWidth, s.color);
        dc.SelectObject(pen.get());
        penStyle = s;
      }
      if (!started) {
        // MoveTo draws nothing, so without this pixel a series of a single point would be
        // invisible.
        dc.SetPixel(X, Y, s.color);
        dc.MoveTo(X, Y);
        started = true;
      } else {
        dc.LineTo(X, Y);
      }
    }
    dc.RestoreDC(saved);
  }
}

// ---- compound display

TWLCompoundDisplay::TWLCompoundDisplay(const PlotRunState* run) : run_(run) { MakeAreas(); }

// Starts over with four bare areas; titles, scales and displays held by earlier ones are lost.
void TWLCompoundDisplay::MakeAreas() {
  areas.clear();
  for (AxisSide side : {AxisSide::Bottom, AxisSide::Top, AxisSide::Left, AxisSide::Right})
    areas.push_back(std::make_unique<TWLAxisManager>(side, run_));
}

void TWLCompoundDisplay::Serialize(CArchive& archive) {
  // The write order is the file format, and the reading branch must mirror it: five 32-bit
  // integers, the two factors, a byte, and the settings text only if that byte is not zero.
  // Titles, scales and graphs are not written, so reading leaves bare areas.
  if (archive.IsStoring()) {
    archive << static_cast<int32_t>(RightFollowDirection) << static_cast<int32_t>(TopFollowDirection)
            << static_cast<int32_t>(LeftAxisInUse) << static_cast<int32_t>(TopFollowsBottom)
            << static_cast<int32_t>(RightFollowsLeft) << TopFactor << RightFactor;
    archive << static_cast<BYTE>(hasBuiltFrom ? 1 : 0);
    if (hasBuiltFrom) archive << CString(SettingsText(builtFrom).c_str());
  } else {
    MakeAreas();
    int32_t v[5];
    for (int32_t& x : v) archive >> x;
    RightFollowDirection = v[0], TopFollowDirection = v[1], LeftAxisInUse = v[2], TopFollowsBottom = v[3],
    RightFollowsLeft = v[4];
    archive >> TopFactor >> RightFactor;
    BYTE withSettings = 0;
    archive >> withSettings;
    hasBuiltFrom = withSettings != 0;
    if (hasBuiltFrom) {
      CString text;
      archive >> text;
      SettingsFromText(text.str(), builtFrom);
    }
  }
}

// A nonzero `fixed` makes InsetPlotRect leave this rectangle as given.
void TWLCompoundDisplay::SetPlotRect(int left, int top, int right, int bottom, int fixed) {
  plotRect = RECT{left, top, right, bottom};
  rectFixed = fixed != 0;
}

void TWLCompoundDisplay::Layout(const DrawContext& context) {
  const RECT& r = plotRect;
  // Vertical axes start at the bottom and horizontal ones at the left, so values grow upward and
  // to the right.
  Bottom()->lineStart = {r.left, r.bottom}, Bottom()->lineEnd = {r.right, r.bottom};
  Left()->lineStart = {r.left, r.bottom}, Left()->lineEnd = {r.left, r.top};
  Top()->lineStart = {r.left, r.top}, Top()->lineEnd = {r.right, r.top};
  Right()->lineStart = {r.right, r.bottom}, Right()->lineEnd = {r.right, r.top};

  // Ranges from the displays' extents.
  auto give = [](AxisManager* area, const Extent& e) {
    if (!area->scale) return;
    // An axis without data is hidden. The maximum is built from the span so that labels and series
    // lines, which divide by the same span, agree.
    area->scale->shown = !e.empty;
    area->scale->minimum = e.Lower();
    area->scale->maximum = e.Lower() + e.Span();
  };
  if (Display* left = Left()->display.get()) {
    left->ComputeExtents();
    give(Left(), left->yExtent);
    // Both graphs share the bottom axis, but only one sets its range: the left one if
    // LeftAxisInUse is set, otherwise the right one.
    if (LeftAxisInUse) give(Bottom(), left->xExtent);
  }
  if (Display* right = Right()->display.get()) {
    right->ComputeExtents();
    give(Right(), right->yExtent);
    if (!LeftAxisInUse) give(Bottom(), right->xExtent);
  }
  if (!Left()->display && !Right()->display && Bottom()->scale) Bottom()->scale->shown = false;

  // Arrange sets the label gap before the labels are made, and the titles come last because their
  // distance depends on the extent of labels and ticks.
  for (const auto& area : areas) {
    area->Arrange(context);
    if (area->scale) area->scale->MakeTickLabels();
  }
  PlaceTitles(context);
}

void TWLCompoundDisplay::PlaceTitles(const DrawContext& context) {
  const RECT& r = plotRect;
  const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  auto outside = [](const AxisManager* area) {
    return (area->scale ? area->scale->LabelExtentAcross() : 0) + (area->ticks ? area->ticks->Extent() : 0);
  };
  if (auto& t = Left()->title) {
    t->rotation = 90;
    t->Place({r.left - outside(Left()) - t->Measure(*context.dc).cx / 8, midY}, Justify::End, Justify::Centre);
  }
  if (auto& t = Right()->title) {
    t->rotation = 270;
    t->Place({r.right + outside(Right()) + t->Measure(*context.dc).cx / 8, midY}, Justify::Start, Justify::Centre);
  }
  if (auto& t = Bottom()->title) {
    t->rotation = 0;
    t->Place({midX, r.bottom + outside(Bottom()) + t->Measure(*context.dc).cy / 8}, Justify::Centre, Justify::Start);
  }
  if (auto& t = Top()->title) {
    t->rotation = 0;
    t->Place({midX, r.top - outside(Top()) - t->Measure(*context.dc).cy / 8}, Justify::Centre, Justify::End);
  }
}

void TWLCompoundDisplay::InsetPlotRect(const DrawContext& context) {
  // Shrinks the current rectangle in place, so each pass has to begin with the outer rectangle
  // again.
  if (rectFixed) return;
  RECT& r = plotRect;
  r.left += Left()->Width(context);
  r.right -= Right()->Width(context);
  r.bottom -= Bottom()->Height(context);
  r.top += Top()->Height(context);
  // When the axes need more room than there is, the crossed edges meet in the middle: left 120 and
  // right 80 both become 100, not a negative width.
  if (r.right < r.left) r.left = r.right = (r.left + r.right) / 2;
  if (r.bottom < r.top) r.top = r.bottom = (r.top + r.bottom) / 2;
}

// ---- building

std::unique_ptr<TWLCompoundDisplay> NewEmptyCompoundDisplay(const PlotRunState* run) {
  auto compound = std::make_unique<TWLCompoundDisplay>(run);
  compound->measurement = 3;
  compound->placement = RECT{-1, -1, -1, -1};
  compound->interiorSolid = true;
  compound->interiorColor = 16777215;
  compound->horizontalSpacing = compound->verticalSpacing = 5.0;
  return compound;
}

namespace {

std::unique_ptr<LabelBlock> Title(const CString& text, COLORREF color, int size) {
  return std::make_unique<LabelBlock>(text.str(), color, size);
}

std::unique_ptr<TickMarks> Ticks(COLORREF color, bool automatic, int minorDivisions, int side) {
  auto ticks = std::make_unique<TickMarks>();
  ticks->color = color;
  // Five minor divisions need four marks between two major ones. Automatic scaling gets none.
  ticks->minorCount = automatic ? 0 : std::max(minorDivisions - 1, 0);
  ticks->side = side;
  ticks->length = 10;
  ticks->minorFactor = 0.5;
  return ticks;
}

std::unique_ptr<GridLines> Grid(COLORREF color, int style, const Scale* scale) {
  auto grid = std::make_unique<GridLines>();
  grid->color = color;
  grid->penStyle = GridPenStyle(style);
  grid->scale = scale;
  return grid;
}

// Filled by position, with the maximum before the minimum. The strings are references into the
// PlotSettings, so a YAxis must not outlive them.
struct YAxis {
  int type, gridStyle;
  const CString& label;
  COLORREF color, gridColor;
  int autoScale;
  const CString &maximum, &minimum;
  int sigDigits, majorDivisions, minorDivisions;
};

void BuildYAxis(AxisManager& area, const YAxis& axis, Chart& chart, const PlotSettings& s, int firstGroup,
                int tickSide) {
  auto scale = std::make_unique<TWLDecimalScale>();
  scale->color = axis.color;
  scale->pointSize = s.AxisLabelFontSize;
  scale->linear = true;
  const bool fixed = axis.autoScale != 1;
  double lo = 0, hi = 0;
  RangeValue(axis.minimum, false, lo);
  RangeValue(axis.maximum, false, hi);
  if (fixed) {
    // A range of 0 to 100 with 5 divisions gives a step of 20. Under automatic scaling this branch
    // is skipped and MakeTickLabels finds its own step.
    scale->step = (hi - lo) / Divisions(axis.majorDivisions);
    scale->format = FixedFormat(axis.sigDigits);
  }
  area.title = Title(axis.label, axis.color, s.AxisTitleFontSize);
  area.ticks = Ticks(axis.color, !fixed, axis.minorDivisions, tickSide);
  // The grid keeps a bare pointer to the scale. It is taken before the move below and stays valid
  // after it, since only the ownership passes to the area.
  area.grid = Grid(axis.gridColor, axis.gridStyle, scale.get());
  area.scale = std::move(scale);

  auto display = std::make_unique<TWLScatterGraph>();
  display->chart = &chart;
  display->firstGroup = firstGroup;
  display->groupCount = 2;
  display->graphKind = kGraphKindXYPairs;
  display->axisKind = s.XAxisType == XAXIS_DATETIME ? kAxisKindDate : kAxisKindDecimal;
  // Fixed ranges go to the display, not to the scale, because Layout overwrites each scale's range
  // with the display's extents.
  if (s.XAutoScale != 1) {
    display->fixedRange = true;
    const bool dates = s.XAxisType == XAXIS_DATETIME;
    RangeValue(s.XMinimum, dates, display->fixedX.min);
    RangeValue(s.XMaximum, dates, display->fixedX.max);
  }
  if (fixed) {
    display->fixedRange = true;
    display->fixedY = Range{lo, hi};
  }
  display->culling = s.PlotAllData != 1;
  area.display = std::move(display);
}

}  // namespace

std::unique_ptr<TWLCompoundDisplay> BuildCompoundDisplay(Chart& chart, const PlotSettings& s, const PlotRunState* run) {
  auto compound = NewEmptyCompoundDisplay(run);
  // This copy is what Serialize writes and what RebuiltFromSettings later builds from.
  compound->builtFrom = s;
  compound->hasBuiltFrom = true;
  compound->interiorColor = s.BackgroundColor;
  compound->Top()->title = Title(s.Title, s.TitleColor, s.TitleFontSize);
  compound->Bottom()->title = Title(s.XLabel, s.XLabelColor, s.AxisTitleFontSize);

  const bool dates = s.XAxisType == XAXIS_DATETIME;
  const bool fixedX = s.XAutoScale != 1;
  std::unique_ptr<Scale> x;
  if (dates) x = std::make_unique<TWLDateScale>();
  else x = std::make_unique<TWLDecimalScale>();
  x->pointSize = s.AxisLabelFontSize;
  x->color = s.XLabelColor;
  x->linear = true;
  x->ascending = true;
  x->labelRotation = 45;
  if (fixedX) {
    double lo = 0, hi = 0;
    RangeValue(s.XMinimum, dates, lo);
    RangeValue(s.XMaximum, dates, hi);
    x->step = (hi - lo) / Divisions(s.XMajorDivisions);
    // A date scale gets no format here and picks one by the length of its range.
    if (!dates) x->format = FixedFormat(s.XSigDigits);
  }
  compound->Bottom()->ticks = Ticks(s.XLabelColor, !fixedX, s.XMinorDivisions, 1);
  compound->Bottom()->grid = Grid(s.XGridColor, s.XGridStyle, x.get());
  compound->Bottom()->scale = std::move(x);

  // An axis of type NONE leaves its area without a display, and Layout passes over it.
  if (s.LeftType != YAXIS_NONE)
    BuildYAxis(*compound->Left(),
               {s.LeftType, s.LeftGridStyle, s.LeftLabel, s.LeftColor, s.LeftGridColor, s.LeftAutoScale, s.LeftMaximum,
                s.LeftMinimum, s.LeftSigDigits, s.LeftMajorDivisions, s.LeftMinorDivisions},
               chart, s, 0, 1);
  if (s.RightType != YAXIS_NONE)
    BuildYAxis(*compound->Right(),
               {s.RightType, s.RightGridStyle, s.RightLabel, s.RightColor, s.RightGridColor, s.RightAutoScale,
                s.RightMaximum, s.RightMinimum, s.RightSigDigits, s.RightMajorDivisions, s.RightMinorDivisions},
               chart, s, 2, 0);
  return compound;
}

namespace {

void StyleSeries(Chart& chart, int firstGroup, int lineWidth, COLORREF color) {
  ChartStyle style;
  // Starts from the first value's style, if there is one, so that fields not set here keep their
  // contents; the result then goes to every value of both groups and to the groups themselves.
  if (const ChartStyle* first = chart.ValueStyle(0, firstGroup)) style = *first;
  style.lineKind = kLineKindSolid;
  style.lineWidth = lineWidth;
  style.color = color;
  for (int g = firstGroup; g < firstGroup + 2; ++g) {
    for (int i = 0; i < chart.PointCount(g); ++i)
      if (ChartStyle* v = chart.ValueStyle(i, g)) *v = style;
    *chart.GroupStyle(g) = style;
  }
}

// Step 8: the series' styles, and the right axis in use alone when there is no left one.
void StyleTheSeries(Chart& chart, TWLCompoundDisplay& compound, const PlotSettings& s) {
  if (s.LeftType != YAXIS_NONE) StyleSeries(chart, 0, s.LeftLineWidth, s.LeftColor);
  if (s.RightType != YAXIS_NONE) {
    // Lets the right graph set the bottom axis range in Layout, as there is no left graph to do
    // it.
    if (s.LeftType == YAXIS_NONE) compound.SetLeftAxisInUse(0);
    StyleSeries(chart, 2, s.RightLineWidth, s.RightColor);
  }
}

}  // namespace

// Takes over the display. With both Y axes set to NONE the chart receives nothing and the display
// is destroyed on return.
void FinishChart(Chart& chart, std::unique_ptr<TWLCompoundDisplay> compound, const PlotSettings& s) {
  StyleTheSeries(chart, *compound, s);
  if (s.LeftType != YAXIS_NONE || s.RightType != YAXIS_NONE) chart.AddComponent(std::move(compound));
}

std::unique_ptr<TWLCompoundDisplay> RebuiltFromSettings(Chart& chart, std::unique_ptr<TWLCompoundDisplay> read,
                                                       const PlotRunState* run) {
  // Without stored settings there is nothing to build from, so the display is returned as it was
  // read.
  if (!read->hasBuiltFrom) return read;
  std::unique_ptr<TWLCompoundDisplay> built = BuildCompoundDisplay(chart, read->builtFrom, run);
  StyleTheSeries(chart, *built, read->builtFrom);
  // Copied after the styling, which may switch LeftAxisInUse off, so that the values read from the
  // archive have the last word.
  built->RightFollowDirection = read->RightFollowDirection;
  built->TopFollowDirection = read->TopFollowDirection;
  built->LeftAxisInUse = read->LeftAxisInUse;
  built->TopFollowsBottom = read->TopFollowsBottom;
  built->RightFollowsLeft = read->RightFollowsLeft;
  built->TopFactor = read->TopFactor;
  built->RightFactor = read->RightFactor;
  return built;
}
