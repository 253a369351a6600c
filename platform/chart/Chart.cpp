/*
 * Keeps a chart's settings in maps keyed by property number and axis, and paints the chart from
 * them with GDI. The setters store values and draw nothing; Layout turns what is stored into axis
 * scales, tick labels, title lines, legend rows and the graph rectangle, and Draw calls Layout and
 * then paints from back to front. DrawPoints, the pixel conversions and ZoomToPixels work in the
 * scales of the last Layout, so one has to come before them. A zoom writes its ranges back beside
 * the settings, in axis units, and takes effect at the next Layout.
 */
#include "platform/chart/Chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include "platform/chart/DateSerial.h"
#include "platform/chart/Properties.h"

namespace tw::chart {

namespace {

// The numbers of one axis' properties: label, scale, reversed, range mode,
// minimum, maximum, manual divisions, major and minor spacing, colour,
// plotting method, zoomed minimum and maximum (0: none).
struct AxisGroup {
  int label, scale, reversed, rangeMode, minimum, maximum, manual, major, minor, color, method, zoomMin, zoomMax;
};
// The X groups carry 0 as their method because MethodOf takes the plotting method from the Y
// groups; an X axis has none of its own.
constexpr AxisGroup kBottomX{3000, 3610, 3674, 3615, 3620, 3625, 3644, 3646, 3645, 3038, 0, 3248, 3249};
// The top axis has no zoomed-range properties; the chart keeps its zoom under numbers of its own.
constexpr AxisGroup kTopX{3667, 3662, 3675, 3664, 3665, 3666, 3669, 3671, 3670, 3677, 0, 1, 2};
// Working axes 0, 2 (left) and 1, 3 (right).
constexpr AxisGroup kLeftY{3005, 3045, 3033, 3050, 3055, 3060, 3262, 3264, 3263, 3036, 3090, 3284, 3285};
constexpr AxisGroup kRightY{3255, 3230, 3034, 3240, 3245, 3250, 3265, 3267, 3266, 3037, 3011, 3073, 3074};

// Properties with a separate value for each Y axis. The axis part of the key is taken as 0 for a
// number missing here, so a per-axis property left out of this set would have its four values
// overwrite one another.
const std::set<int> kPerAxis = {3071, 3072, 3005, 3045, 3033, 3050, 3055, 3060, 3262, 3264, 3263, 3036, 3090, 3284, 3285,
                                3255, 3230, 3034, 3240, 3245, 3250, 3265, 3267, 3266, 3037, 3011, 3073, 3074, 3225};
// KindOf searches these sets in a fixed order, and a number found in none of them counts as an
// integer, which SetArray refuses. A new array or text property therefore has to be entered in one
// of them before it can be stored as such.
const std::set<int> kTexts = {kMainTitle, kSubTitle, 3000, 3005, 3255, 3667, kTitleFont, kLabelFont,
                               3071, 3072, 3678, 3679};
// The number formats of the bottom, top, left and right axes.
constexpr int kNumberFormats[] = {3678, 3679, 3071, 3072};
const std::set<int> kTextArrays = {kLegendText, 3293, kTableText};
const std::set<int> kFloatArrays = {kXFloats, kYFloats};
// Single numbers such as an axis' minimum or major spacing are kept here too, as arrays of one
// element, which DoubleAt reads back from element 0.
const std::set<int> kDoubleArrays = {kXDoubles, kYDoubles, 3620, 3625, 3646, 3645, 3055, 3060, 3264, 3263, 3245, 3250,
                                     3267, 3266, 3665, 3666, 3671, 3670, 3248, 3249, 3073, 3074, 3284, 3285,
                                     kNullDataY, kNullDataX, kNullDataLimit, 3291, 3292, kHorzLines, kVertLines};
const std::set<int> kIntArrays = {kPointType, kLineType, kSubsetColor, kLegendSubsets, kSubsetsPerAxis, kAxisCount,
                                  3246, 3236, kCursorPoint, kHotSpot, kHorzLineTypes, kHorzLineColors,
                                  kVertLineTypes, kVertLineColors, kTableTextSize, kTableColor, kTableCellType};
const std::set<int> kRecords = {3693, 3694};

// The height one further X axis takes: its tick labels and its label.
int ExtraXAxisRoom(int textHeight) { return 2 * textHeight + 16; }

// The width a Y axis takes beside the graph: its widest tick label and its label.
int YAxisRoom(const AxisScale& s, int textHeight) { return s.widestTick + textHeight + 14; }

// Rounds the spacing to 1, 2, 5 or 10 times a power of ten. A range of 37 with a target of 5 gives
// raw 7.4, power 1 and f 7.4, which is below 7.5, so the step is 5. A range of 0.9 gives raw 0.18,
// power 0.1 and f 1.8, so the step is 0.2.
double NiceStep(double range, int target) {
  // Written as a negation so that a NaN range, which fails every comparison, also ends here and
  // not in the logarithm.
  if (!(range > 0)) return 1;
  const double raw = range / target;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / power;
  return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * power;
}

// Tick spacing of a date axis, in days.
double NiceDateStep(double rangeDays) {
  // Fractions of a day for seconds, minutes and hours, then whole days. The order must stay
  // ascending, because the first step that fits is taken.
  static const double kSteps[] = {1.0 / 86400, 2.0 / 86400, 5.0 / 86400, 10.0 / 86400, 15.0 / 86400, 30.0 / 86400,
                                  1.0 / 1440,  2.0 / 1440,  5.0 / 1440,  10.0 / 1440,  15.0 / 1440,  30.0 / 1440,
                                  1.0 / 24,    2.0 / 24,    3.0 / 24,    6.0 / 24,     12.0 / 24,    1,
                                  2,           7,           14,          30,           91,           365};
  // The finest step that cuts the range into six parts or fewer wins. A range of 0.4 days is 9.6
  // steps of one hour but 4.8 steps of two hours, so the ticks stand two hours apart.
  for (double s : kSteps)
    if (rangeDays / s <= 6) return s;
  // Reached beyond six years of 365 days: 3000 days give a raw step of 600, which NiceStep turns
  // into 500 days.
  return NiceStep(rangeDays, 5);
}

// Fills the two lines of a date tick. From a spacing of one day up, the date moves to the first
// line and the second stays empty; below that, the time comes first and the date goes under it,
// where MajorTicks may clear it again.
void DateTexts(double serial, double step, std::string& time, std::string& date) {
  const SDateRecord r = SerialToDate(serial);
  char t[32], d[32];
  // Seconds are written just for ticks less than a minute apart, since otherwise they would read
  // 00 on the regular steps.
  if (step < 1.0 / 1440) std::snprintf(t, sizeof t, "%02d:%02d:%02d", r.hour, r.minute, r.second);
  else std::snprintf(t, sizeof t, "%02d:%02d", r.hour, r.minute);
  // The record counts its year from 1900, so 124 becomes 2024 and is written as 24.
  std::snprintf(d, sizeof d, "%02d/%02d/%02d", r.month, r.day, (r.year + 1900) % 100);
  time = step >= 1 ? std::string(d) : std::string(t);
  date = step >= 1 ? std::string() : std::string(d);
}

// Title text is 5 pixels taller than label text of the same size: size 1 gives 13 and 18. Layout
// and Draw both take their heights from here, which keeps the reserved room and the painted text
// in step.
int FontPixels(int size, bool title) {
  static const int kLabel[] = {15, 13, 11};  // large, medium, small
  const int i = std::clamp(size, 0, 2);
  return title ? kLabel[i] + 5 : kLabel[i];
}

struct PenStyle {
  int style;
  int width;
};
// The dashed and dotted styles all keep width 1, because a GDI pen of this kind drawn wider than
// one pixel comes out solid. Codes without a case fall back to a thin solid line.
PenStyle LinePen(int code) {
  switch (code) {
    case 1: return {PS_DASH, 1};
    case 2: return {PS_DOT, 1};
    case 3: return {PS_DASHDOT, 1};
    case 4: return {PS_DASHDOTDOT, 1};
    case 5: return {PS_SOLID, 2};
    case 6: return {PS_SOLID, 3};
    case 9: return {PS_SOLID, 2};
    case 10: return {PS_SOLID, 3};
    case 11: return {PS_SOLID, 4};
    default: return {PS_SOLID, 1};  // 0 thin, 12 extra thin, 13 extra extra thin
  }
}

// SubsetColor indexes this by subset modulo 8, so the ninth subset without a colour of its own is
// blue again. The 8 there and the length here have to change together.
const COLORREF kPalette[] = {RGB(0, 0, 255),   RGB(255, 0, 0),   RGB(0, 128, 0),   RGB(255, 0, 255),
                             RGB(0, 128, 128), RGB(128, 64, 0),  RGB(128, 0, 128), RGB(0, 0, 0)};

// Draws one symbol reaching h pixels to each side of its point, so h = 3 gives 7 pixels. The ends
// carry + 1 because LineTo leaves out its last pixel and Ellipse and Rectangle leave out their
// right and lower edges. Even and odd codes of a pair have the same outline; the brush DrawSymbols
// selected decides whether it is filled.
void DrawSymbol(CDC& dc, int code, int x, int y, int h) {
  switch (code) {
    case 0:  // plus
      dc.MoveTo(x - h, y); dc.LineTo(x + h + 1, y); dc.MoveTo(x, y - h); dc.LineTo(x, y + h + 1); break;
    case 1:  // cross
      dc.MoveTo(x - h, y - h); dc.LineTo(x + h + 1, y + h + 1); dc.MoveTo(x + h, y - h); dc.LineTo(x - h - 1, y + h + 1);
      break;
    case 2: case 3: dc.Ellipse(x - h, y - h, x + h + 1, y + h + 1); break;
    case 4: case 5: dc.Rectangle(x - h, y - h, x + h + 1, y + h + 1); break;
    case 6: case 7: {
      POINT p[4] = {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}};
      dc.Polygon(p, 4);
      break;
    }
    case 8: case 9: {
      POINT p[3] = {{x, y - h}, {x + h, y + h}, {x - h, y + h}};
      dc.Polygon(p, 3);
      break;
    }
    case 10: case 11: {
      POINT p[3] = {{x - h, y - h}, {x + h, y - h}, {x, y + h}};
      dc.Polygon(p, 3);
      break;
    }
    case 72: dc.MoveTo(x - h, y); dc.LineTo(x + h + 1, y); break;  // dash
    // SetPixel takes no pen, so the colour comes from the text colour, which DrawSymbols sets for
    // this purpose before its loop.
    default: dc.SetPixel(x, y, dc.GetCurrentPen() ? dc.GetTextColor() : 0); break;  // pixel
  }
}

// A thin styled pen is dashed only while it is one device pixel wide; the
// printer draws the chart laid out in screen pixels and scaled, where it
// would come out solid. There the dashes are drawn one by one, so paper
// shows the grid's and the curves' styles as the screen does.
void StyledPolyline(CDC& dc, const POINT* points, int count, int style) {
  // Lengths of dash and gap in turn, in logical units. Even positions are drawn and odd ones
  // skipped, so a pattern needs an even number of entries; otherwise dashes and gaps would swap
  // places at each repeat.
  static const std::vector<double> kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6}, kDashDotDot{9, 3, 3, 3, 3, 3};
  const std::vector<double>* pattern = style == PS_DASH      ? &kDash
                                       : style == PS_DOT     ? &kDot
                                       : style == PS_DASHDOT ? &kDashDot
                                       : style == PS_DASHDOTDOT ? &kDashDotDot
                                                                : nullptr;
  // One logical unit converted to device units shows the scale in force. On an unscaled screen it
  // stays 1 and the selected pen draws its own dashes; on a printer it is larger and the pattern
  // is laid out by hand.
  SIZE unit{1, 1};
  dc.LPtoDP(&unit);
  if (pattern == nullptr || std::abs(unit.cx) <= 1) {
    dc.Polyline(points, count);
    return;
  }
  // The place in the pattern lives outside the loop over the segments, so that dashes run on round
  // the corners. Restarting it at each point would turn a curve of short segments into a solid
  // line.
  std::size_t piece = 0;
  double left = (*pattern)[0];
  for (int i = 1; i < count; ++i) {
    const double x0 = points[i - 1].x, y0 = points[i - 1].y, dx = points[i].x - x0, dy = points[i].y - y0;
    const double length = std::hypot(dx, dy);
    // Walks one segment in pieces. With the 18, 6 pattern a segment of 30 is drawn from 0 to 18,
    // skipped to 24 and drawn to 30, leaving 12 of that dash for the next segment. Two equal
    // points give length 0, and the body, which divides by it, does not run.
    for (double t = 0; t < length;) {
      const double step = std::min(left, length - t);
      if (piece % 2 == 0) {
        const POINT dash[2] = {{static_cast<LONG>(std::lround(x0 + dx * t / length)), static_cast<LONG>(std::lround(y0 + dy * t / length))},
                               {static_cast<LONG>(std::lround(x0 + dx * (t + step) / length)),
                                static_cast<LONG>(std::lround(y0 + dy * (t + step) / length))}};
        dc.Polyline(dash, 2);
      }
      t += step;
      left -= step;
      // The small tolerance absorbs what repeated subtraction leaves over; without it a remainder
      // near zero would count as one more tiny piece.
      if (left <= 1e-9) piece = (piece + 1) % pattern->size(), left = (*pattern)[piece];
    }
  }
}

void StyledLine(CDC& dc, POINT from, POINT to, int style) {
  const POINT line[2] = {from, to};
  StyledPolyline(dc, line, 2, style);
}

bool SolidSymbol(int code) { return code == 3 || code == 5 || code == 7 || code == 9 || code == 11; }

// Symbols of one look at the points given, in the colour given.
void DrawSymbols(CDC& dc, int code, COLORREF color, int half, const std::vector<POINT>& at) {
  // The pen and brush are made once for all points of one look. Both are deselected at the end,
  // before their destructors run, because GDI cannot properly delete an object still selected in a
  // device context.
  CPen pen(PS_SOLID, 1, color);
  CBrush solid(color);
  CPen* oldPen = dc.SelectObject(&pen);
  // Open symbols get the null brush, so the curve and grid beneath them stay visible through their
  // middle.
  CBrush* oldBrush = SolidSymbol(code) ? dc.SelectObject(&solid) : static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
  dc.SetTextColor(color);
  for (const POINT& p : at) DrawSymbol(dc, code, p.x, p.y, half);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

// Half sizes of 2, 3 and 4 make symbols 5, 7 and 9 pixels across; sizes outside 0 to 2 take the
// nearest.
int SymbolHalf(int size) { return std::array<int, 3>{2, 3, 4}[static_cast<std::size_t>(std::clamp(size, 0, 2))]; }

}  // namespace

PropertyKind KindOf(int property) {
  if (kTexts.count(property)) return PropertyKind::Text;
  if (kTextArrays.count(property)) return PropertyKind::TextArray;
  if (kFloatArrays.count(property)) return PropertyKind::FloatArray;
  if (kDoubleArrays.count(property)) return PropertyKind::DoubleArray;
  if (kIntArrays.count(property)) return PropertyKind::IntArray;
  if (kRecords.count(property)) return PropertyKind::Record;
  return PropertyKind::Integer;
}

bool IsPerAxis(int property) { return kPerAxis.count(property) != 0; }

// Turns a data value into axis units, which are logarithms on a logarithmic axis. A negated one
// plots negative numbers by their magnitude: -100 becomes 2, and FromAxis turns 2 back into -100.
// A value of the wrong sign, or 0, gives NAN, so callers test the result with isfinite before they
// use it.
double AxisScale::ToAxis(double v) const {
  if (!log) return v;
  const double magnitude = negated ? -v : v;
  return magnitude > 0 ? std::log10(magnitude) : NAN;
}

double AxisScale::FromAxis(double a) const {
  if (!log) return a;
  const double magnitude = std::pow(10.0, a);
  return negated ? -magnitude : magnitude;
}

std::string FormatTickValue(double v, double step) {
  step = std::fabs(step);
  // A multiple of the step that should be 0 can come out as a tiny remainder; within a millionth
  // of the step it is taken as 0 and so does not fall into the exponent form below.
  if (std::fabs(v) < step * 1e-6) v = 0;
  char text[64];
  const double a = std::fabs(v);
  // Very large and very small values would make long labels, so they are written with three
  // significant digits: 12345678 becomes 1.23e+07.
  if (a != 0 && (a >= 1e7 || a < 1e-4)) {
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
  }
  // The fewest decimals that write every multiple of the spacing exactly
  // (2.5 apart: one; 0.25: two), a few more than its size for a spacing
  // such as a third that has no exact decimals.
  const int most = std::clamp(step > 0 ? static_cast<int>(std::ceil(-std::log10(step) - 1e-9)) + 2 : 0, 0, 8);
  // Tries 0, 1, 2 and so on until the step times that power of ten is whole. For a step of a
  // third, most is ceil(0.477) + 2 = 3; 0.33, 3.33 and 33.3 all fail the test, so the loop ends at
  // 3 decimals.
  int decimals = 0;
  for (; decimals < most; ++decimals) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, scaled)) break;
  }
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string FormatTickValueAs(double v, int decimals, bool grouped) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 12), v);
  if (!grouped) return text;
  std::string s = text;
  const std::size_t sign = s[0] == '-' ? 1 : 0;
  std::size_t point = s.find('.');
  if (point == std::string::npos) point = s.size();
  // Works from the point to the left, so an insertion does not move the places still to come.
  // 1234567.8 gets its first comma at 4 and its second at 1. Counting the sign in the limit keeps
  // -123456 from turning into -,123,456.
  for (std::size_t at = point; at > sign + 3; at -= 3) s.insert(at - 3, ",");
  return s;
}

namespace {

// "|,.000|": the decimals are the zeros after the point, a comma groups the
// thousands; -1 when the text is no number format.
void ReadNumberFormat(const std::string& format, int* decimals, bool* grouped) {
  *decimals = -1;
  *grouped = false;
  // Both bars are required, and the closing one also ends the count of zeros: in "|,.000|" the
  // point is at 2 and the first other character after it at 6, which leaves 6 - 2 - 1 = 3
  // decimals. Other texts leave -1, and the axis chooses its decimals by its spacing.
  if (format.size() < 2 || format.front() != '|' || format.back() != '|') return;
  const std::size_t point = format.find('.');
  if (point == std::string::npos) return;
  *grouped = format.find(',') != std::string::npos && format.find(',') < point;
  *decimals = static_cast<int>(format.find_first_not_of('0', point + 1) - point - 1);
}

// The multiples k x step that lie in [lo, hi], counted by k so that no sum of
// steps drifts past the end of the range.
template <class Each>
void ForMultiples(double lo, double hi, double step, int most, Each each) {
  // A zero, negative or NaN step and an endless range produce no multiples at all, where the loop
  // might otherwise not end.
  if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  // The tolerance keeps a multiple lying on the very end of the range. 0.3 / 0.1 comes out a
  // little under 3 in floating point, and floor alone would lose the tick at 0.3.
  const double first = std::ceil(lo / step - 1e-7), last = std::floor(hi / step + 1e-7);
  // Above the limit nothing is produced, not even a part of the ticks; callers have to cope with
  // an axis left without any.
  if (last - first > most) return;
  for (double k = first; k <= last; k += 1) each(k * step);
}

// The values 1, 2 and 5 times a power of ten within [lo, hi] of a
// logarithmic axis: each with its logarithm, its multiple and its power.
template <class Each>
void ForOneTwoFive(double lo, double hi, Each each) {
  // Starts at the decade below lo, since its 2 and 5 may lie in the range. From 0.2 to 1.1 this
  // gives 0.301, 0.699 and 1, the places of 2, 5 and 10.
  for (double d = std::floor(lo); d <= std::ceil(hi); d += 1)
    for (double m : {1.0, 2.0, 5.0})
      if (const double v = d + std::log10(m); v >= lo - 1e-9 && v <= hi + 1e-9) each(v, m, std::pow(10.0, d));
}

// The spacing of the plain values that label a short logarithmic stretch.
double LogValueSpacing(double lo, double hi) { return NiceStep(std::pow(10.0, hi) - std::pow(10.0, lo), 5); }

// A logarithmic axis labels its decades when it spans two or more of them,
// else 1, 2 and 5 times the powers of ten, else plain values spaced as on
// a linear axis, so that even a short stretch of one decade reads.
enum class LogLabels { Decades, OneTwoFive, Values };
// Decades need two powers of ten inside the range. From 0.2 to 1.1 there is just one, but 2, 5 and
// 10 make three values, enough for OneTwoFive. From 0.5 to 0.9 there is the 5 alone, so plain
// values are used.
LogLabels LogLabelsOf(double lo, double hi) {
  if (std::floor(hi + 1e-9) - std::ceil(lo - 1e-9) >= 1) return LogLabels::Decades;
  int count = 0;
  ForOneTwoFive(lo, hi, [&](double, double, double) { ++count; });
  return count >= 3 ? LogLabels::OneTwoFive : LogLabels::Values;
}

}  // namespace

// Returns each tick with its place in axis units and its text. Layout stores the result through
// LabelTicks, and both the axis and the grid draw from that stored list, so their lines coincide.
std::vector<AxisTick> MajorTicks(const AxisScale& s) {
  std::vector<AxisTick> ticks;
  const double lo = std::min(s.min, s.max), hi = std::max(s.min, s.max);
  auto add = [&](double at, double value, double spacing) {
    // A value within rounding of 0 is 0, never "-0.000".
    const double shown = std::fabs(value) < std::fabs(spacing) * 1e-6 ? 0.0 : value;
    // A number format set for the axis wins over the decimals derived from the spacing.
    ticks.push_back({at, s.decimals >= 0 ? FormatTickValueAs(shown, s.decimals, s.grouped) : FormatTickValue(value, spacing),
                     {}});
  };
  if (!s.log) {
    // Remembers the day last written, so that the date stands under the first tick of each day and
    // is left off the others. The starting value matches no real day, which makes the first tick
    // show its date.
    int lastDay = std::numeric_limits<int>::min();
    ForMultiples(lo, hi, s.major, 2000, [&](double v) {
      // On a linear negated axis the places stay as they are and the sign of the text alone is
      // turned: the tick at 5 reads -5.
      if (!s.dates) return add(v, s.negated ? -v : v, s.major);
      AxisTick tick{v, {}, {}};
      DateTexts(v, s.major, tick.text, tick.second);
      // Half a millisecond is added before rounding down, so a midnight that came out slightly
      // short still counts as the new day.
      const int day = static_cast<int>(std::floor(v + 0.5 / 86400000.0));
      if (day == lastDay) tick.second.clear();
      lastDay = day;
      ticks.push_back(tick);
    });
    return ticks;
  }
  switch (LogLabelsOf(lo, hi)) {
    case LogLabels::Decades:
      // The spacing counts decades here and is held to whole ones, so labels fall on powers of
      // ten. The value also serves as its own spacing, which yields 2 decimals for 0.01 and none
      // for 1000.
      ForMultiples(lo, hi, std::max(1.0, std::round(s.major)), 400, [&](double d) {
        const double value = std::pow(10.0, d);
        add(d, value, value);
      });
      break;
    case LogLabels::OneTwoFive:
      ForOneTwoFive(lo, hi, [&](double v, double m, double power) { add(v, m * power, power); });
      break;
    case LogLabels::Values: {
      const double step = LogValueSpacing(lo, hi);
      // Steps in plain values and takes the logarithm for the place, so the labels are round
      // numbers at uneven distances.
      ForMultiples(std::pow(10.0, lo), std::pow(10.0, hi), step, 400, [&](double v) {
        if (v > 0) add(std::log10(v), v, step);
      });
      break;
    }
  }
  return ticks;
}

// Places of the small ticks, in axis units. It must choose by LogLabelsOf as MajorTicks does, or
// the small ticks would not divide the labelled stretches. On a logarithmic axis s.minor is not
// read.
std::vector<double> MinorTicks(const AxisScale& s) {
  std::vector<double> minors;
  const double lo = std::min(s.min, s.max), hi = std::max(s.min, s.max);
  if (!s.log) {
    if (s.minor > 0) ForMultiples(lo, hi, s.minor, 2000, [&](double v) { minors.push_back(v); });
    return minors;
  }
  if (LogLabelsOf(lo, hi) == LogLabels::Values) {
    // A fifth of the label spacing, so every fifth small tick falls on a labelled one.
    ForMultiples(std::pow(10.0, lo), std::pow(10.0, hi), LogValueSpacing(lo, hi) / 5, 2000, [&](double v) {
      if (v > 0) minors.push_back(std::log10(v));
    });
    return minors;
  }
  // Beyond 60 decades the eight ticks of each would run together, so none are returned.
  if (hi - lo > 60) return minors;
  // Covers 2 to 9 times each power of ten; the powers themselves are left to the major ticks.
  for (double d = std::floor(lo); d <= hi; d += 1)
    for (int m = 2; m < 10; ++m)
      if (const double v = d + std::log10(m); v >= lo && v <= hi) minors.push_back(v);
  return minors;
}

Chart::Chart() = default;

void Chart::SetInt(int property, int value) {
  // The working axis is held in its own member and not in the map. Per-axis arrays are read back
  // through it in GetArray, so a caller selects the axis first and the property afterwards.
  if (property == kWorkingAxis) {
    workingAxis_ = std::clamp(value, 0, 3);
    return;
  }
  ints_[KeyOf(property)] = value;
}

int Chart::GetInt(int property) const {
  if (property == kWorkingAxis) return workingAxis_;
  const Key k = KeyOf(property);
  auto it = ints_.find(k);
  // An unset property mostly reads as 0 here, while the drawing code uses fallbacks of its own
  // through IntAt. An unset kGridLine, for instance, reads 0 here but counts as 3, no grid, in
  // DrawGrid.
  if (it != ints_.end()) return it->second;
  // The backgrounds read as the white the chart draws until they are set.
  return property == kDeskColorMono || property == kOutsideBackColor ? static_cast<int>(RGB(255, 255, 255)) : 0;
}

// Stores a stretch of elements starting at first. Whatever the caller's type, the values are kept
// as doubles, which hold floats and 32-bit integers exactly; GetArray converts them back by the
// same KindOf.
void Chart::SetArray(int property, const void* data, int first, int count) {
  const Key k = KeyOf(property);
  const PropertyKind kind = KindOf(property);
  if (kind == PropertyKind::Integer || kind == PropertyKind::Text || kind == PropertyKind::TextArray) return;
  // The slot comes into being even if nothing is then written to it, so readers have to allow for
  // an empty array as well as a missing one.
  std::vector<double>& a = arrays_[k];
  if (data == nullptr || count <= 0) {
    // A count of 0 with first at 0 is the way to empty an array. Null data with a positive count
    // changes nothing.
    if (count <= 0 && first <= 0) a.clear();
    return;
  }
  if (first < 0) return;
  if (kind == PropertyKind::Record) {
    // A record is kept as its bytes, one per element. Given as one element,
    // it is the record that carries its size first.
    const auto* b = static_cast<const unsigned char*>(data);
    // A count of 1 means one record and not one byte: its first four bytes must hold the size of
    // SExtraAxisRecord, or it is dropped. Any other count is taken as the number of bytes given.
    if (count == 1) {
      int32_t size = 0;
      std::memcpy(&size, b, sizeof size);
      if (size != static_cast<int32_t>(sizeof(SExtraAxisRecord))) return;
      count = size;
    }
    // A record replaces the former one whole; unlike the numeric arrays it is not patched at an
    // offset.
    a.assign(b, b + count);
    return;
  }
  // Elements skipped over are filled with 0, and those outside the written stretch keep their
  // values. Writing 3 elements at 4 into an empty array makes 7, the first four of them 0.
  if (a.size() < static_cast<std::size_t>(first) + count) a.resize(static_cast<std::size_t>(first) + count, 0.0);
  double* out = a.data() + first;
  if (kind == PropertyKind::FloatArray) {
    const auto* f = static_cast<const float*>(data);
    for (int i = 0; i < count; ++i) out[i] = f[i];
  } else if (kind == PropertyKind::DoubleArray) {
    std::memcpy(out, data, sizeof(double) * static_cast<std::size_t>(count));
  } else {
    const auto* n = static_cast<const int32_t*>(data);
    for (int i = 0; i < count; ++i) out[i] = n[i];
  }
}

// Returns the number of elements, or 0 if the property was not set. A null buffer asks for the
// count alone, as LayOutLegend does; a buffer must have room for that many elements of the
// property's own kind.
int Chart::GetArray(int property, void* buffer) const {
  const std::vector<double>* a = ArrayAt(property, IsPerAxis(property) ? workingAxis_ : 0);
  if (a == nullptr) return 0;
  if (buffer != nullptr) {
    switch (KindOf(property)) {
      case PropertyKind::FloatArray:
        for (std::size_t i = 0; i < a->size(); ++i) static_cast<float*>(buffer)[i] = static_cast<float>((*a)[i]);
        break;
      case PropertyKind::DoubleArray: std::memcpy(buffer, a->data(), sizeof(double) * a->size()); break;
      case PropertyKind::Record:
        for (std::size_t i = 0; i < a->size(); ++i) static_cast<unsigned char*>(buffer)[i] = static_cast<unsigned char>((*a)[i]);
        break;
      default:
        for (std::size_t i = 0; i < a->size(); ++i) static_cast<int32_t*>(buffer)[i] = static_cast<int32_t>((*a)[i]);
        break;
    }
  }
  return static_cast<int>(a->size());
}

void Chart::SetText(int property, const std::string& text) { strings_[KeyOf(property)] = text; }

std::string Chart::GetText(int property) const {
  auto it = strings_.find(KeyOf(property));
  return it == strings_.end() ? std::string() : it->second;
}

void Chart::SetTextCell(int property, int index, const std::string& text) {
  if (index < 0) return;
  std::vector<std::string>& a = texts_[KeyOf(property)];
  // Cells below the index that were not given yet become empty texts, so callers may fill them in
  // any order.
  if (a.size() <= static_cast<std::size_t>(index)) a.resize(static_cast<std::size_t>(index) + 1);
  a[static_cast<std::size_t>(index)] = text;
}

// Takes the axis as an argument and leaves the working axis alone, so drawing does not depend on
// which axis a caller selected last.
int Chart::IntAt(int property, int axis, int fallback) const {
  auto it = ints_.find({property, IsPerAxis(property) ? axis : 0});
  return it == ints_.end() ? fallback : it->second;
}

double Chart::DoubleAt(int property, int axis, double fallback) const {
  const std::vector<double>* a = ArrayAt(property, axis);
  return a == nullptr || a->empty() ? fallback : (*a)[0];
}

const std::vector<double>* Chart::ArrayAt(int property, int axis) const {
  auto it = arrays_.find({property, IsPerAxis(property) ? axis : 0});
  return it == arrays_.end() ? nullptr : &it->second;
}

int Chart::ArrayInt(int property, int index, int fallback) const {
  const std::vector<double>* a = ArrayAt(property);
  if (a == nullptr || index < 0 || static_cast<std::size_t>(index) >= a->size()) return fallback;
  return static_cast<int>((*a)[static_cast<std::size_t>(index)]);
}

std::string Chart::TextAt(int property, int axis) const {
  auto it = strings_.find({property, IsPerAxis(property) ? axis : 0});
  return it == strings_.end() ? std::string() : it->second;
}

int Chart::Subsets() const { return std::max(0, IntAt(kSubsets, 0, 1)); }
int Chart::Points() const { return std::max(0, IntAt(kPoints, 0, 0)); }

int Chart::YAxisCount() const { return std::clamp(ArrayInt(kAxisCount, 0, 1), 1, 4); }

// Gives out the subsets in order, axis after axis. With 5 subsets on 2 axes and no counts set,
// each axis takes 5 / 2 = 2: subsets 0 and 1 go to axis 0, 2 and 3 to axis 1, and subset 4, left
// over, to the last axis.
int Chart::YAxisOfSubset(int subset) const {
  const int axes = YAxisCount();
  if (axes == 1) return 0;
  int end = 0;
  for (int a = 0; a < axes; ++a) {
    // The array of counts comes first, then the count set for the axis itself, then an even share.
    int count = ArrayInt(kSubsetsPerAxis, a, IntAt(3225, a, Subsets() / axes));
    end += std::max(count, 0);
    if (subset < end) return a;
  }
  return axes - 1;
}

// Subsets fill the X axes in groups of kTopXSubsets. With 2, subsets 0 and 1 use the bottom axis,
// 2 and 3 the top one, 4 and 5 axis 2, and the rest axis 3. Axes 2 and 3 need a readable record;
// without one their subsets go to the top axis.
int Chart::XAxisOfSubset(int subset) const {
  const int top = IntAt(kTopXSubsets, 0, 0);
  if (top <= 0 || subset < top) return 0;
  const int which = std::min(subset / top, 3);
  SXAxisRecord record;
  return which >= 2 && XAxisRecord(which, record) ? which : 1;
}

// Reads either of two record layouts, told apart by the number of stored bytes, and hands both
// back as SXAxisRecord. The label is cut off with a zero in either case, since ScaleRecordAxis
// reads it as a C string.
bool Chart::XAxisRecord(int which, SXAxisRecord& record) const {
  const std::vector<double>* bytes = ArrayAt(which == 2 ? kXAxis3Record : kXAxis4Record);
  if (bytes != nullptr && bytes->size() == sizeof(SExtraAxisRecord)) {
    SExtraAxisRecord extra;
    auto* in = reinterpret_cast<unsigned char*>(&extra);
    for (std::size_t i = 0; i < bytes->size(); ++i) in[i] = static_cast<unsigned char>((*bytes)[i]);
    record = SXAxisRecord{};
    record.minimum = extra.minimum;
    record.maximum = extra.maximum;
    std::memcpy(record.label, extra.label, sizeof record.label);
    record.label[sizeof record.label - 1] = '\0';
    record.major = extra.major;
    record.minor = extra.minor;
    record.reversed = extra.inverted;
    record.logarithmic = extra.logarithmic;
    record.color = extra.color;
    return true;
  }
  // Bytes of neither size are no record: the caller's record stays untouched and the axis counts
  // as not given.
  if (bytes == nullptr || bytes->size() != sizeof(SXAxisRecord)) return false;
  auto* out = reinterpret_cast<unsigned char*>(&record);
  for (std::size_t i = 0; i < bytes->size(); ++i) out[i] = static_cast<unsigned char>((*bytes)[i]);
  record.label[sizeof record.label - 1] = '\0';
  return true;
}

void Chart::ScaleRecordAxis(AxisScale& s, const SXAxisRecord& record) {
  s.used = true;
  s.label = record.label;
  s.log = record.logarithmic != 0;
  s.negated = record.reversed != 0;
  s.color = Monochrome() ? RGB(0, 0, 0) : static_cast<COLORREF>(record.color);
  // The record's limits are used in axis units as they stand, unlike those ScaleAxis reads, which
  // go through ToAxis. On a logarithmic axis a minimum of 2 therefore means 100.
  double lo = record.minimum, hi = record.maximum;
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo < 1e-12 * std::max(1.0, std::fabs(hi))) lo -= 0.5, hi += 0.5;
  s.min = lo;
  s.max = hi;
  // More than 200 major spacings in the range are refused in favour of automatic ones. A minor
  // spacing that is missing or too fine is set equal to the major one, which hides the small ticks
  // under the large.
  if (!s.log && record.major > 0 && (hi - lo) / record.major <= 200) {
    s.major = record.major;
    s.minor = record.minor > 0 && (hi - lo) / record.minor <= 1000 ? record.minor : s.major;
  } else {
    AutomaticDivisions(s);
  }
}

// Divisions a record's axis takes when it gives none: about five majors,
// whole decades on a logarithmic axis.
void Chart::AutomaticDivisions(AxisScale& s) {
  // One decade per label up to just under 6 decades, two from 6, three from 12: 13 / 6 rounds down
  // to 2, plus 1. The minor spacing stays 0 because MinorTicks works out logarithmic ticks itself.
  if (s.log) {
    s.major = std::max(1.0, std::floor((s.max - s.min) / 6) + 1);
    s.minor = 0;
  } else {
    s.major = NiceStep(s.max - s.min, 5);
    s.minor = s.major / 5;
  }
}

// The divisions are worked out afresh, as the record's spacing was meant for its full range and
// might leave a short stretch without a single tick.
void Chart::ZoomRecordAxis(AxisScale& s, std::pair<double, double> range) {
  if (!(range.second > range.first)) return;
  s.min = range.first;
  s.max = range.second;
  AutomaticDivisions(s);
}

// Holds pointers into the stored arrays to spare a map lookup for each point. They must be renewed
// before values are read again after a change, which is why both Layout and DrawPoints call this.
void Chart::CacheData() {
  xData_ = ArrayAt(IntAt(kXAreDoubles, 0, 0) ? kXDoubles : kXFloats);
  yData_ = ArrayAt(IntAt(kYAreDoubles, 0, 0) ? kYDoubles : kYFloats);
  points_ = Points();
  nullLimit_ = DoubleAt(kNullDataLimit, 0, 0);
  const std::vector<double>* badX = ArrayAt(kNullDataX);
  const std::vector<double>* badY = ArrayAt(kNullDataY);
  hasNullX_ = badX != nullptr && !badX->empty();
  hasNullY_ = badY != nullptr && !badY->empty();
  nullX_ = hasNullX_ ? static_cast<float>((*badX)[0]) : 0.0f;
  nullY_ = hasNullY_ ? static_cast<float>((*badY)[0]) : 0.0f;
}

// Values lie subset after subset: with 100 points, point 3 of subset 2 is element 203. An index
// past the stored data gives NAN, which IsNull treats as missing.
double Chart::XValue(int subset, int point) const {
  const std::size_t i = static_cast<std::size_t>(subset) * static_cast<std::size_t>(points_) + point;
  if (xData_ == nullptr) return point + 1;  // no X data: the point number
  if (i < xData_->size()) return (*xData_)[i];
  // X values given once serve every subset.
  return xData_->size() == static_cast<std::size_t>(points_) ? (*xData_)[static_cast<std::size_t>(point)] : NAN;
}

double Chart::YValue(int subset, int point) const {
  const std::size_t i = static_cast<std::size_t>(subset) * static_cast<std::size_t>(points_) + point;
  return yData_ != nullptr && i < yData_->size() ? (*yData_)[i] : NAN;
}

bool Chart::IsNull(double v, bool x) const {
  if (!std::isfinite(v)) return true;
  // A limit of 0 or less switches this test off. The magnitude is compared, so a limit of 1e30
  // also drops -1e30.
  if (nullLimit_ > 0 && std::fabs(v) >= nullLimit_) return true;
  // The bad flag comes from a file of floats: compare in single precision.
  return x ? hasNullX_ && static_cast<float>(v) == nullX_ : hasNullY_ && static_cast<float>(v) == nullY_;
}

// Settles range and divisions of one axis. The group chooses the property numbers, axis the slot
// for those kept per axis, and which names the X axis whose subsets count towards the range. The
// range comes from the zoom, from fixed limits or from the data, in that order.
void Chart::ScaleAxis(AxisScale& s, int group, int axis, bool isX, int which) {
  static const AxisGroup* const kGroups[] = {&kBottomX, &kTopX, &kLeftY, &kRightY};
  const AxisGroup& g = *kGroups[group];
  s.used = true;
  s.vertical = !isX;
  s.label = TextAt(g.label, axis);
  s.log = IntAt(g.scale, axis, 1) == 2;
  s.negated = IntAt(g.reversed, axis, 0) != 0;
  s.dates = isX && which == 0 && IntAt(kXDates, 0, 0) != 0 && !s.log;
  s.color = Monochrome() ? RGB(0, 0, 0) : static_cast<COLORREF>(IntAt(g.color, axis, 0));
  ReadNumberFormat(TextAt(kNumberFormats[group], axis), &s.decimals, &s.grouped);

  double lo = NAN, hi = NAN;
  // A zoom is taken up just where a range was stored for this axis; one that was not in use when
  // the user zoomed keeps its normal range.
  const bool zoomed = IntAt(kZoomed, 0, 0) != 0 && g.zoomMin != 0 && ArrayAt(g.zoomMin, axis) != nullptr;
  if (zoomed) {
    // Zoomed limits are stored in axis units and must not pass through ToAxis again.
    lo = DoubleAt(g.zoomMin, axis, 0);
    hi = DoubleAt(g.zoomMax, axis, 1);
  } else if (IntAt(g.rangeMode, axis, 0) == 3) {
    // Fixed limits are data values: 10 to 1000 become 1 to 3 on a logarithmic axis. A limit that
    // has no logarithm turns into NAN, and the range then falls back to 0 to 1 below.
    lo = s.ToAxis(DoubleAt(g.minimum, axis, 0));
    hi = s.ToAxis(DoubleAt(g.maximum, axis, 1));
  } else {
    // Widens the range over all values of the subsets on this axis, leaving out missing ones and
    // those a logarithmic axis cannot show. NAN in lo and hi means that nothing has been found
    // yet.
    for (int k = 0; k < Subsets(); ++k) {
      if (isX ? XAxisOfSubset(k) != which : YAxisOfSubset(k) != axis) continue;
      for (int i = 0; i < points_; ++i) {
        const double raw = isX ? XValue(k, i) : YValue(k, i);
        if (IsNull(raw, isX)) continue;
        const double v = s.ToAxis(raw);
        if (!std::isfinite(v)) continue;
        lo = std::isnan(lo) ? v : std::min(lo, v);
        hi = std::isnan(hi) ? v : std::max(hi, v);
      }
    }
    if (!std::isnan(lo) && !s.log) {
      // The padding is a percentage of the data's range on each side: 10 on data from 0 to 50
      // gives -5 to 55. Fixed and zoomed ranges are left exact.
      const double pad = (hi - lo) * IntAt(kAutoRangePadding, 0, 0) / 100.0;
      lo -= pad;
      hi += pad;
    }
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (hi < lo) std::swap(lo, hi);
  // Data of one value would give an axis without length. If all values are 100, d is 5 and the
  // axis runs from 95 to 105; around 0 it runs from -0.5 to 0.5.
  if (hi - lo < 1e-12 * std::max(1.0, std::fabs(hi))) {
    const double d = std::max(std::fabs(hi) * 0.05, s.dates ? 1.0 / 1440 : 0.5);
    lo -= d;
    hi += d;
  }
  s.min = lo;
  s.max = hi;
  // Spacings given by the caller count when the axis asks for them, the chart-wide switch is not
  // off and the major one is positive.
  if (!s.log && IntAt(g.manual, axis, 0) && IntAt(kManualDivisions, 0, 1) && DoubleAt(g.major, axis, 0) > 0) {
    s.major = DoubleAt(g.major, axis, 0);
    s.minor = DoubleAt(g.minor, axis, 0);
    // A spacing that would draw more ticks than pixels is the chart's own.
    if ((hi - lo) / s.major > 200) s.major = NiceStep(hi - lo, 5);
    if (s.minor <= 0 || (hi - lo) / s.minor > 1000) s.minor = s.major;
  } else if (s.log) {
    s.major = std::max(1.0, std::floor((hi - lo) / 6) + 1);
    s.minor = 0;
  } else if (s.dates) {
    s.major = NiceDateStep(hi - lo);
    s.minor = s.major / 2;
  } else {
    s.major = NiceStep(hi - lo, s.vertical ? 6 : 5);
    s.minor = s.major / 5;
  }
}

// Everything here depends on what came before it: the scales give the tick texts, their widths
// give the side margins, the title and legend rows give the top and bottom, and the finished
// rectangle gives the pixel ends of the scales.
void Chart::Layout(CDC& dc, const RECT& area) {
  area_ = area;
  CacheData();
  const int fontSize = IntAt(kFontSize, 0, 1);
  const int h = FontPixels(fontSize, false);
  // The tick labels and the legend are measured in the font they are drawn in.
  CFont font;
  MakeLabelFont(font, h);
  CFont* oldFont = dc.SelectObject(&font);

  // Starting from blank scales clears the used flag of an axis whose subsets have gone since the
  // last layout.
  for (AxisScale& s : x_) s = AxisScale{};
  ScaleAxis(x_[0], 0, 0, true, 0);
  bool used[4] = {};
  for (int k = 0; k < Subsets(); ++k) used[XAxisOfSubset(k)] = true;
  if (used[1]) ScaleAxis(x_[1], 1, 0, true, 1);
  for (int which = 2; which < 4; ++which)
    if (SXAxisRecord record; used[which] && XAxisRecord(which, record)) {
      ScaleRecordAxis(x_[which], record);
      if (IntAt(kZoomed, 0, 0) != 0 && extraXZoom_[which]) ZoomRecordAxis(x_[which], *extraXZoom_[which]);
    }
  y_.assign(static_cast<std::size_t>(YAxisCount()), AxisScale{});
  // Even Y axes stand on the left and odd ones on the right. MethodOf, Draw and ZoomToPixels
  // follow the same rule and must change with it.
  for (int a = 0; a < YAxisCount(); ++a) ScaleAxis(y_[static_cast<std::size_t>(a)], a % 2 == 0 ? 2 : 3, a, false, a);

  for (AxisScale& s : x_)
    if (s.used) LabelTicks(dc, s);
  for (AxisScale& s : y_) LabelTicks(dc, s);

  // Room for each Y axis: the widest tick label and the label's line.
  int left = area.left + 6, right = area.right - 10;
  for (std::size_t a = 0; a < y_.size(); ++a) {
    if (a % 2 == 0) left += YAxisRoom(y_[a], h);
    else right -= YAxisRoom(y_[a], h);
  }
  // A tick label stands centred on its tick: the one at either end of an X
  // axis needs half its width beside the graph.
  for (const AxisScale& s : x_)
    if (s.used) {
      const int half = s.widestTick / 2 + 2;
      left = std::max(left, static_cast<int>(area.left) + half);
      right = std::min(right, static_cast<int>(area.right) - half);
    }
  // A title wider than the picture is broken at its blanks, so that none of
  // it (the file name often ends it) is cut off at the sides.
  titleLines_.clear();
  if (!TextAt(kMainTitle).empty()) {
    CFont titleFont;
    MakeTitleFont(titleFont, fontSize);
    CFont* previous = dc.SelectObject(&titleFont);
    // The width leaves 8 pixels free on each side of the picture.
    titleLines_ = BreakIntoLines(dc, TextAt(kMainTitle), static_cast<int>(area.right - area.left) - 16);
    dc.SelectObject(previous);
  }
  // The heights added from here have to match the steps in which Draw moves down through the title
  // and subtitle, or the texts would run into the graph.
  int top = area.top + 8;
  if (!titleLines_.empty()) top += static_cast<int>(titleLines_.size()) * (FontPixels(fontSize, true) + 2) + 6;
  if (!TextAt(kSubTitle).empty()) top += h + 4;
  if (x_[1].used) top += 2 * h + 12;
  else top += h / 2;
  if (x_[3].used) top += ExtraXAxisRoom(h);
  // A date axis needs a third line of text for its dates. The same 3 or 2 lines appear again where
  // Draw places the legend.
  int bottom = area.bottom - (x_[0].dates ? 3 * h : 2 * h) - 16;
  if (x_[2].used) bottom -= ExtraXAxisRoom(h);
  // The number of legend rows is known only after this call, and the bottom of the graph depends
  // on it.
  LayOutLegend(dc, static_cast<int>(area.right - area.left) - 8);
  if (!legendRows_.empty()) bottom -= static_cast<int>(legendRows_.size()) * (h + 6) + 4;
  // A very small picture still gets a graph of 20 by 20 pixels, even if it reaches over the edge,
  // so that the scales have a length to map to.
  if (right - left < 20) right = left + 20;
  if (bottom - top < 20) bottom = top + 20;
  graph_ = RECT{left, top, right, bottom};

  // A negated logarithmic axis grows towards larger negative numbers, so its ends are swapped:
  // with a range of 1 to 3, -1000 stands at the left and -10 at the right. The - 1 is there
  // because a RECT's right and bottom lie just outside it.
  for (AxisScale& s : x_) {
    const bool flip = s.log && s.negated;
    s.pixelLow = flip ? right - 1 : left;
    s.pixelHigh = flip ? left : right - 1;
  }
  for (AxisScale& s : y_) {
    const bool flip = s.log && s.negated;
    // Rows are counted downwards, so the low end of an ordinary Y axis is the bottom row.
    s.pixelLow = flip ? top : bottom - 1;
    s.pixelHigh = flip ? bottom - 1 : top;
  }
  // The old font goes back before the local one is destroyed.
  dc.SelectObject(oldFont);
}

void Chart::Draw(CDC& dc, const RECT& area) {
  const bool mono = Monochrome();
  const COLORREF outside = mono ? RGB(255, 255, 255) : static_cast<COLORREF>(IntAt(kOutsideBackColor, 0, RGB(255, 255, 255)));
  const COLORREF inside = mono ? RGB(255, 255, 255) : static_cast<COLORREF>(IntAt(kInsideBackColor, 0, RGB(255, 255, 255)));
  dc.FillSolidRect(&area, outside);
  Layout(dc, area);
  const int fontSize = IntAt(kFontSize, 0, 1);
  const int h = FontPixels(fontSize, false);

  // An unset shadow colour falls back to the outside colour, and then no shadow is painted.
  const COLORREF shadow = static_cast<COLORREF>(IntAt(mono ? kShadowColorMono : kShadowColor, 0, outside));
  if (shadow != outside) {
    RECT s{graph_.left + 5, graph_.top + 5, graph_.right + 5, graph_.bottom + 5};
    dc.FillSolidRect(&s, shadow);
  }
  dc.FillSolidRect(&graph_, inside);
  dc.SetBkMode(TRANSPARENT);

  // Titles.
  CFont titleFont, labelFont;
  MakeTitleFont(titleFont, fontSize);
  MakeLabelFont(labelFont, h);
  CFont* oldFont = dc.SelectObject(&titleFont);
  int y = area.top + 6;
  dc.SetTextColor(mono ? RGB(0, 0, 0) : static_cast<COLORREF>(IntAt(kTitleColor, 0, 0)));
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  const int cx = (area.left + area.right) / 2;
  // The clickable areas are rebuilt with each picture: the title first, then each axis as it is
  // drawn.
  hotSpots_.clear();
  if (!titleLines_.empty()) {
    const int lineHeight = FontPixels(fontSize, true) + 2;
    AddHotSpot(RECT{area.left, y, area.right, y + static_cast<int>(titleLines_.size()) * lineHeight - 2}, kHotSpotTitle, 0, 0);
    for (const std::string& line : titleLines_) {
      dc.TextOut(cx, y, line.c_str(), static_cast<int>(line.size()));
      y += lineHeight;
    }
    y += 6;
  }
  dc.SelectObject(&labelFont);
  if (!TextAt(kSubTitle).empty()) dc.TextOut(cx, y, TextAt(kSubTitle).c_str(), static_cast<int>(TextAt(kSubTitle).size()));

  const bool gridInFront = IntAt(kGridInFront, 0, 0) != 0;
  if (!gridInFront) DrawGrid(dc);
  {
    // Curves stay inside the graph area.
    const int saved = dc.SaveDC();
    // The clipping holds for curves and lines. RestoreDC lifts it before the second
    // DrawAnnotations call, which draws the texts and keeps them inside the graph by its own
    // tests.
    dc.IntersectClipRect(&graph_);
    DrawSeries(dc, 0, Points());
    DrawLineAnnotations(dc);
    DrawAnnotations(dc, true);
    dc.RestoreDC(saved);
    DrawAnnotations(dc, false);
  }
  if (gridInFront) DrawGrid(dc);
  DrawTable(dc);

  // The frame and the axes.
  CPen framePen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&framePen);
  CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
  // Drawn with the null brush, after the curves, so that the frame covers their ends at the edge
  // but leaves the inside alone.
  dc.Rectangle(&graph_);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  DrawAxis(dc, x_[0], 0, false, h, 0, 0);
  if (x_[1].used) DrawAxis(dc, x_[1], 0, true, h, 1, 0);
  // The third and fourth X axes stand beyond the bottom and top ones.
  if (x_[2].used) DrawAxis(dc, x_[2], ExtraXAxisRoom(h), false, h, 0, 2);
  if (x_[3].used) DrawAxis(dc, x_[3], x_[1].used ? ExtraXAxisRoom(h) : 0, true, h, 1, 2);
  int leftOffset = 0, rightOffset = 0;
  for (std::size_t a = 0; a < y_.size(); ++a) {
    const bool far = a % 2 == 1;
    // Each side adds up its own offset, so the second left axis stands outside the first by
    // exactly the room Layout reserved for it.
    int& offset = far ? rightOffset : leftOffset;
    DrawAxis(dc, y_[a], offset, far, h, static_cast<int>(a), 0);
    offset += YAxisRoom(y_[a], h);
  }
  // This mirrors the room Layout took off the bottom: the graph ends 2 or 3 text lines + 16 above
  // the legend's share of rows + 4, and starting at + 14 leaves the last row 6 pixels clear of the
  // picture's edge.
  DrawLegend(dc, graph_.bottom + (x_[0].dates ? 3 * h : 2 * h) + (x_[2].used ? ExtraXAxisRoom(h) : 0) + 14);
  dc.SelectObject(oldFont);
}

void Chart::MakeTitleFont(CFont& font, int fontSize) const {
  const std::string face = TextAt(kTitleFont).empty() ? "Arial" : TextAt(kTitleFont);
  // A negative height asks for the height of the characters themselves and not of the whole text
  // cell.
  font.CreateFont(-FontPixels(fontSize, true), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face.c_str());
}

void Chart::MakeLabelFont(CFont& font, int pixels) const {
  const std::string face = TextAt(kLabelFont).empty() ? "Arial" : TextAt(kLabelFont);
  font.CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face.c_str());
}

std::vector<std::string> Chart::BreakIntoLines(CDC& dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  auto fits = [&](const std::string& t) { return dc.GetTextExtent(t.c_str(), static_cast<int>(t.size())).cx <= width; };
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t blank = text.find(' ', at);
    const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
    at = blank == std::string::npos ? text.size() : blank + 1;
    const std::string longer = line.empty() ? word : line + " " + word;
    // The first word of a line is taken without measuring, so a word wider than the picture stands
    // on a line of its own and the loop still moves on.
    if (line.empty() || fits(longer)) {
      line = longer;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void Chart::LabelTicks(CDC& dc, AxisScale& s) {
  s.ticks = MajorTicks(s);
  s.widestTick = 0;
  // Measures the first line of the labels alone; a date on the second line does not count towards
  // the width.
  for (const AxisTick& t : s.ticks)
    s.widestTick =
        std::max(s.widestTick, static_cast<int>(dc.GetTextExtent(t.text.c_str(), static_cast<int>(t.text.size())).cx));
}

// The method belongs to the Y axis, so all subsets on one axis are plotted alike. DrawSeries draws
// no line for 2 and thins out the symbols for 0.
int Chart::MethodOf(int subset) const {
  const int wa = YAxisOfSubset(subset);
  return IntAt(wa % 2 == 0 ? kLeftY.method : kRightY.method, wa, 0);
}

// Monochrome curves are told apart by their symbols, set on every n-th point.
bool Chart::ShowsSymbols(int subset) const {
  return MethodOf(subset) != 0 || IntAt(kMarkDataPoints, 0, 0) != 0 || Monochrome();
}

// Axes to the left and above build their areas outwards with falling coordinates; the swap puts
// the corners in the order HotSpotAt relies on.
void Chart::AddHotSpot(RECT r, int kind, int w1, int w2) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  hotSpots_.push_back({static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                       static_cast<int>(r.bottom), kind, w1, w2});
}

std::array<int, 7> Chart::HotSpotAt(POINT p) const {
  // Where areas overlap, the first one added wins. A miss returns an area without size at the
  // point itself, of kind 0.
  for (const auto& spot : hotSpots_)
    if (p.x >= spot[0] && p.x < spot[2] && p.y >= spot[1] && p.y < spot[3]) return spot;
  return {p.x, p.y, p.x, p.y, 0, 0, 0};
}

// Draws the line, ticks, numbers and label of one axis and records its two clickable areas. The
// caller must have the label font selected: the label of a vertical axis is drawn in a turned copy
// of it.
void Chart::DrawAxis(CDC& dc, const AxisScale& s, int offset, bool far, int h, int w1, int w2) {
  CPen pen(PS_SOLID, 1, s.color);
  CPen* oldPen = dc.SelectObject(&pen);
  dc.SetTextColor(s.color);
  // The axis line and its ticks stand `offset` pixels out from the graph.
  const int base = s.vertical ? (far ? graph_.right - 1 + offset : graph_.left - offset)
                              : (far ? graph_.top - offset : graph_.bottom - 1 + offset);
  const int out = far ? 1 : -1;  // away from the graph, in its direction
  // The direction pointing away from the graph: left and up are negative, right and down positive.
  // All distances below are multiplied by it, so one set of numbers serves all four sides.
  const int dir = s.vertical ? (far ? 1 : -1) : (far ? -1 : 1);
  if (s.vertical) {
    dc.MoveTo(base, graph_.top);
    dc.LineTo(base, graph_.bottom);
  } else {
    dc.MoveTo(graph_.left, base);
    dc.LineTo(graph_.right, base);
  }
  (void)out;
  auto tick = [&](double v, int length) {
    const int p = static_cast<int>(std::lround(s.ToPixel(v)));
    if (s.vertical) {
      dc.MoveTo(base, p);
      dc.LineTo(base + dir * length, p);
    } else {
      dc.MoveTo(p, base);
      dc.LineTo(p, base + dir * length);
    }
    return p;
  };
  for (double v : MinorTicks(s)) tick(v, 3);
  for (const AxisTick& t : s.ticks) {
    const int p = tick(t.at, 6);
    const std::string& text = t.text;
    const std::string& second = t.second;
    if (s.vertical) {
      dc.SetTextAlign((far ? TA_LEFT : TA_RIGHT) | TA_TOP);
      dc.TextOut(base + dir * 8, p - h / 2 - 1, text.c_str(), static_cast<int>(text.size()));
    } else {
      dc.SetTextAlign(TA_CENTER | (far ? TA_BOTTOM : TA_TOP));
      dc.TextOut(p, base + dir * 8, text.c_str(), static_cast<int>(text.size()));
      if (!second.empty()) dc.TextOut(p, base + dir * (8 + h + 1), second.c_str(), static_cast<int>(second.size()));
    }
  }
  // Where a double click names this axis: its numbers, then its label beyond them.
  const int lines = s.dates ? 2 : 1;
  // The number area ends where the label area begins. On a vertical axis its depth is the widest
  // label, on a horizontal one the height of its one or two lines.
  const int numbersEnd = base + dir * (8 + (s.vertical ? s.widestTick : lines * (h + 1)));
  const int labelEnd = numbersEnd + dir * (2 * h + 6);
  if (s.vertical) {
    AddHotSpot(RECT{base, graph_.top, numbersEnd, graph_.bottom}, kHotSpotYAxis, w1, w2);
    AddHotSpot(RECT{numbersEnd, graph_.top, labelEnd, graph_.bottom}, kHotSpotYLabel, w1, w2);
  } else {
    AddHotSpot(RECT{graph_.left, base, graph_.right, numbersEnd}, kHotSpotXAxis, w1, w2);
    AddHotSpot(RECT{graph_.left, numbersEnd, graph_.right, labelEnd}, kHotSpotXLabel, w1, w2);
  }
  // The axis label: beside a vertical axis, turned to read upwards.
  if (!s.label.empty()) {
    if (s.vertical) {
      LOGFONT lf{};
      dc.GetCurrentFont()->GetLogFont(&lf);
      // GDI counts the angle in tenths of a degree, so 900 is a quarter turn and the text reads
      // upwards.
      lf.lfEscapement = lf.lfOrientation = 900;
      CFont turned;
      turned.CreateFontIndirect(&lf);
      CFont* old = dc.SelectObject(&turned);
      dc.SetTextAlign(TA_CENTER | (far ? TA_BOTTOM : TA_TOP));
      // The alignment differs by side so that x is the outer edge of the label on both: the text
      // lies between it and the numbers.
      const int x = far ? base + s.widestTick + 10 + h : base - s.widestTick - 10 - h;
      dc.TextOut(x, (graph_.top + graph_.bottom) / 2, s.label.c_str(), static_cast<int>(s.label.size()));
      dc.SelectObject(old);
    } else {
      dc.SetTextAlign(TA_CENTER | (far ? TA_BOTTOM : TA_TOP));
      const int lines = s.dates ? 2 : 1;
      dc.TextOut((graph_.left + graph_.right) / 2, base + dir * (10 + lines * (h + 1)), s.label.c_str(),
                 static_cast<int>(s.label.size()));
    }
  }
  dc.SelectObject(oldPen);
}

void Chart::DrawGrid(CDC& dc) {
  const int mode = IntAt(kGridLine, 0, 3);  // 0 both, 1 horizontal, 2 vertical, 3 none
  if (mode == 3) return;
  static const int kStyles[] = {PS_SOLID, PS_SOLID, PS_DOT, PS_DASH};
  const int style = IntAt(kGridStyle, 0, 0), penStyle = kStyles[std::clamp(style, 0, 3)];
  CPen pen(penStyle, style == 1 ? 2 : 1, Monochrome() ? RGB(0, 0, 0) : RGB(160, 160, 160));
  CPen* old = dc.SelectObject(&pen);
  dc.SetBkMode(TRANSPARENT);
  auto lines = [&](const AxisScale& s) {
    for (const AxisTick& t : s.ticks) {
      const int p = static_cast<int>(std::lround(s.ToPixel(t.at)));
      if (s.vertical) {
        // Grid lines that would fall on the frame are left out, so a dashed line does not show
        // beside it.
        if (p <= graph_.top || p >= graph_.bottom - 1) continue;
        StyledLine(dc, {graph_.left + 1, p}, {graph_.right - 1, p}, penStyle);
      } else {
        if (p <= graph_.left || p >= graph_.right - 1) continue;
        StyledLine(dc, {p, graph_.top + 1}, {p, graph_.bottom - 1}, penStyle);
      }
    }
  };
  // The first Y axis and the bottom X axis alone carry the grid; lines for further axes at other
  // spacings are not drawn.
  if (mode == 0 || mode == 1) lines(y_[0]);
  if (mode == 0 || mode == 2) lines(x_[0]);
  dc.SelectObject(old);
}

COLORREF Chart::SubsetColor(int subset) const {
  if (Monochrome()) return RGB(0, 0, 0);
  return static_cast<COLORREF>(ArrayInt(kSubsetColor, subset, static_cast<int>(kPalette[subset % 8])));
}

// Adds points to a picture already drawn, without a new layout. The line starts at the first point
// given, so to join it to what is there the caller has to include the last point drawn before.
void Chart::DrawPoints(CDC& dc, int first, int count) {
  CacheData();  // the values as they are now, in the last layout's scales
  const int points = Points();
  // Both ends are held within the data: with 100 points, first 95 and count 20 draw points 95 to
  // 99.
  const int begin = std::clamp(first, 0, points), end = std::clamp(first + std::max(count, 0), begin, points);
  if (end <= begin) return;
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(&graph_);
  dc.SetBkMode(TRANSPARENT);
  DrawSeries(dc, begin, end);
  dc.RestoreDC(saved);
}

void Chart::DrawSeries(CDC& dc, int first, int end) {
  const int points = end;
  const bool liftPen = IntAt(kLiftPen, 0, 0) != 0;
  const int symbolHalf = SymbolHalf(IntAt(kSymbolSize, 0, 0));
  const int frequency = std::max(1, IntAt(kSymbolFrequency, 0, 1));
  std::vector<POINT> run;
  // The cap keeps a huge point count from claiming its memory in advance; the buffer can still
  // grow past it.
  run.reserve(static_cast<std::size_t>(std::min(points, 1 << 20)));
  for (int k = 0; k < Subsets(); ++k) {
    const AxisScale& xs = x_[XAxisOfSubset(k)];
    const int wa = YAxisOfSubset(k);
    const AxisScale& ys = y_[static_cast<std::size_t>(wa)];
    const int method = MethodOf(k);
    const COLORREF color = SubsetColor(k);
    const PenStyle ps = LinePen(ArrayInt(kLineType, k, 0));
    const int symbol = ArrayInt(kPointType, k, 3);
    CPen linePen(ps.style, ps.width, color);
    CPen* oldPen = dc.SelectObject(&linePen);
    dc.SetTextColor(color);
    auto pixel = [&](int i, POINT& p) {
      const double xr = XValue(k, i), yr = YValue(k, i);
      // Missing values are recognised by the raw number, before the logarithm changes it.
      if (IsNull(xr, true) || IsNull(yr, false)) return false;
      const double xv = xs.ToAxis(xr), yv = ys.ToAxis(yr);
      if (!std::isfinite(xv) || !std::isfinite(yv)) return false;
      // Far outside points are held at a distance the drawing layer's 16-bit targets keep.
      p.x = static_cast<LONG>(std::clamp(std::lround(xs.ToPixel(xv)), -30000L, 30000L));
      p.y = static_cast<LONG>(std::clamp(std::lround(ys.ToPixel(yv)), -30000L, 30000L));
      return true;
    };
    if (method != 2) {
      auto flush = [&] {
        // A line needs two points; a single point between two gaps is set as one pixel so that it
        // does not vanish.
        if (run.size() >= 2) StyledPolyline(dc, run.data(), static_cast<int>(run.size()), ps.style);
        else if (run.size() == 1) dc.SetPixel(run[0].x, run[0].y, color);
        run.clear();
      };
      for (int i = first; i < points; ++i) {
        POINT p;
        if (!pixel(i, p)) {
          // With kLiftPen set, a missing point breaks the curve. Otherwise it is passed over, and
          // the line runs straight from the point before it to the one after.
          if (liftPen) flush();
          continue;
        }
        // Points on the same pixel add nothing to the line.
        if (!run.empty() && run.back().x == p.x && run.back().y == p.y) continue;
        run.push_back(p);
      }
      flush();
    }
    if (ShowsSymbols(k)) {
      // The line's buffer, empty again, gathers the symbols' points.
      // (Symbols keep their spacing counted from the curve's first point.)
      const int step = method == 0 ? frequency : 1;
      // Moves up to the next multiple of step: first 7 with step 5 gives 7 + (5 - 2) % 5 = 10,
      // while 10 stays 10. Points added later by DrawPoints so keep the rhythm of the full
      // drawing.
      for (int i = first + (step - first % step) % step; i < points; i += step) {
        POINT p;
        if (!pixel(i, p) || (!run.empty() && p.x == run.back().x && p.y == run.back().y)) continue;
        run.push_back(p);
      }
      DrawSymbols(dc, symbol, color, symbolHalf, run);
      run.clear();
    }
    dc.SelectObject(oldPen);
  }
}

void Chart::DrawLineAnnotations(CDC& dc) {
  // Lines across the graph at a value of the first Y axis (horizontal) or of
  // the bottom X axis (vertical), in the curves' line styles.
  if (IntAt(kLineAnnotationsOn, 0, 0) == 0 || y_.empty()) return;
  const bool mono = Monochrome();
  for (bool vertical : {false, true}) {
    const std::vector<double>* at = ArrayAt(vertical ? kVertLines : kHorzLines);
    if (at == nullptr) continue;
    const AxisScale& scale = vertical ? x_[0] : y_[0];
    for (std::size_t i = 0; i < at->size(); ++i) {
      const double a = scale.ToAxis((*at)[i]);
      // Lines whose value the axis cannot show, or that lie outside its range, are left out.
      if (!std::isfinite(a) || a < std::min(scale.min, scale.max) || a > std::max(scale.min, scale.max)) continue;
      const int pixel = static_cast<int>(std::lround(scale.ToPixel(a)));
      const int k = static_cast<int>(i);
      const PenStyle ps = LinePen(ArrayInt(vertical ? kVertLineTypes : kHorzLineTypes, k, 0));
      const COLORREF color = mono ? RGB(0, 0, 0) : static_cast<COLORREF>(ArrayInt(vertical ? kVertLineColors : kHorzLineColors, k, 0));
      CPen pen(ps.style, ps.width, color);
      CPen* old = dc.SelectObject(&pen);
      if (vertical) {
        dc.MoveTo(pixel, graph_.top);
        dc.LineTo(pixel, graph_.bottom);
      } else {
        dc.MoveTo(graph_.left, pixel);
        dc.LineTo(graph_.right, pixel);
      }
      dc.SelectObject(old);
    }
  }
}

void Chart::DrawTable(CDC& dc) {
  // One table of texts in the graph's top right corner (the bottle-firing
  // sequence of a live plot): rows of one column on its own background,
  // framed, each text in its colour.
  const int rows = IntAt(kTableRows, 0, 0);
  auto it = texts_.find({kTableText, 0});
  if (rows <= 0 || it == texts_.end()) return;
  const int columns = std::max(1, IntAt(kTableColumns, 0, 1));
  const int points = std::clamp(ArrayInt(kTableTextSize, 0, 9), 6, 24);
  CFont font;
  // Turns points into pixels at 96 to the inch: 9 points give 12 pixels.
  MakeLabelFont(font, points * 4 / 3);
  CFont* oldFont = dc.SelectObject(&font);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  const int lineHeight = static_cast<int>(metrics.tmHeight) + 2;
  int width = 0;
  for (int r = 0; r < rows; ++r) {
    // Cells are stored row by row, so row r begins at r * columns. The first cell of each row is
    // the one measured and drawn; a missing text leaves its row empty but keeps its height.
    const std::size_t cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
    const std::string text = cell < it->second.size() ? it->second[cell] : std::string();
    width = std::max(width, static_cast<int>(dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx));
  }
  const RECT box{graph_.right - 8 - width - 8, graph_.top + 8, graph_.right - 8, graph_.top + 8 + rows * lineHeight + 4};
  dc.FillSolidRect(&box, Monochrome() ? RGB(255, 255, 255) : static_cast<COLORREF>(IntAt(kTableBackColor, 0, RGB(255, 255, 255))));
  if (IntAt(kTableBorder, 0, 0) != 0) {
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    dc.Rectangle(&box);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  for (int r = 0; r < rows; ++r) {
    const int cell = r * columns;
    const std::string text = static_cast<std::size_t>(cell) < it->second.size() ? it->second[static_cast<std::size_t>(cell)] : std::string();
    dc.SetTextColor(Monochrome() ? RGB(0, 0, 0) : static_cast<COLORREF>(ArrayInt(kTableColor, cell, 0)));
    dc.TextOut(box.left + 8, box.top + 2 + r * lineHeight, text.c_str(), static_cast<int>(text.size()));
  }
  dc.SelectObject(oldFont);
}

// Tells how many cells make up one row of a property laid out in two dimensions: the table's
// columns for its three arrays, else the points of one subset.
int Chart::CellStride(int property) const {
  if (property == kTableText || property == kTableColor || property == kTableCellType)
    return std::max(1, IntAt(kTableColumns, 0, 1));
  return Points();
}

// Runs twice over the same cells, once for lines and once for texts. Both passes follow the line
// and label state through, but each paints its own kind alone.
void Chart::DrawAnnotations(CDC& dc, bool lines) {
  // Graph annotations in axis values of the bottom X and first Y axis: a
  // polyline starts at type 38, 43 or 44 (thin, medium, thick) and goes on
  // with 45; type 0 is a text, "|r" right-aligned at its point.
  if ((IntAt(3223, 0, 0) == 0 && IntAt(kLineAnnotationsOn, 0, 0) == 0) || y_.empty()) return;
  const std::vector<double>* xs = ArrayAt(3291);
  const std::vector<double>* ys = ArrayAt(3292);
  if (xs == nullptr || ys == nullptr) return;
  const std::size_t n = std::min(xs->size(), ys->size());
  auto textsIt = texts_.find({3293, 0});
  const int textPixels = std::clamp(IntAt(3242, 0, 85) / 7, 6, 40);
  CFont font;
  MakeLabelFont(font, textPixels);
  CFont* oldFont = dc.SelectObject(&font);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  const int ascent = static_cast<int>(metrics.tmAscent), descent = static_cast<int>(metrics.tmDescent);
  std::vector<POINT> line;
  int width = 1;
  COLORREF color = 0;
  // Ends the current polyline. It is emptied in the text pass too, where nothing is painted, and a
  // line with fewer than two points is dropped.
  auto flush = [&] {
    if (lines && line.size() >= 2) {
      CPen pen(PS_SOLID, width, color);
      CPen* old = dc.SelectObject(&pen);
      dc.Polyline(line.data(), static_cast<int>(line.size()));
      dc.SelectObject(old);
    }
    line.clear();
  };
  // A line's label: its text in the cell of type 84, drawn at the point and
  // in the colour of the next cell, of type 86, just above that point.
  std::string pendingLabel;
  auto textAt = [&](std::size_t i) {
    return textsIt != texts_.end() && i < textsIt->second.size() ? textsIt->second[i] : std::string();
  };
  for (std::size_t i = 0; i < n; ++i) {
    const int type = ArrayInt(3246, static_cast<int>(i), 0);
    if (type == kLabelText) {
      pendingLabel = textAt(i);
      continue;
    }
    if (type == kLabelPoint) {
      flush();
      int lx = 0, ly = 0;
      const bool placed = ValueToPixel(0, (*xs)[i], (*ys)[i], &lx, &ly);
      if (!lines && placed && !pendingLabel.empty() && lx >= graph_.left && lx < graph_.right && ly >= graph_.top &&
          ly < graph_.bottom) {
        const int labelWidth =
            static_cast<int>(dc.GetTextExtent(pendingLabel.c_str(), static_cast<int>(pendingLabel.size())).cx);
        // A label too long for the right side is moved left, but not past the left edge: the outer
        // max has the last word.
        const int left = std::max(static_cast<int>(graph_.left) + 2,
                                  std::min(lx + 2, static_cast<int>(graph_.right) - 2 - labelWidth));
        const int baseline = std::max(static_cast<int>(graph_.top) + 1 + ascent, ly - 2);
        dc.SetTextColor(static_cast<COLORREF>(ArrayInt(3236, static_cast<int>(i), 0)));
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        dc.TextOut(left, baseline, pendingLabel.c_str(), static_cast<int>(pendingLabel.size()));
      }
      // Cleared whether or not it was drawn, so a text cannot turn up at a later point.
      pendingLabel.clear();
      continue;
    }
    const COLORREF c = static_cast<COLORREF>(ArrayInt(3236, static_cast<int>(i), 0));
    int px = 0, py = 0;
    const bool shown = ValueToPixel(0, (*xs)[i], (*ys)[i], &px, &py);
    const POINT p{std::clamp(px, -30000, 30000), std::clamp(py, -30000, 30000)};
    if (type == 38 || type == 43 || type == 44) {
      flush();
      width = type == 38 ? 1 : type == 43 ? 2 : 3;
      color = c;
      // A point that cannot be placed is left out, and its neighbours are joined directly.
      if (shown) line.push_back(p);
    } else if (type == 45) {
      if (shown) line.push_back(p);
    } else if (type == 0) {
      flush();
      std::string text = textsIt != texts_.end() && i < textsIt->second.size() ? textsIt->second[i] : std::string();
      UINT align = TA_LEFT;
      if (text.rfind("|r", 0) == 0) text.erase(0, 2), align = TA_RIGHT;
      if (lines || !shown || text.empty()) continue;
      // A text names what lies at its point: one whose point is outside the
      // graph names nothing shown and is left out; the others are kept
      // whole inside the graph, clear of the axes' numbers.
      if (p.x < graph_.left || p.x >= graph_.right || p.y < graph_.top || p.y >= graph_.bottom) continue;
      const int textWidth = static_cast<int>(dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx);
      int left = align == TA_RIGHT ? p.x - textWidth : p.x;
      left = std::max(static_cast<int>(graph_.left) + 2, std::min(left, static_cast<int>(graph_.right) - 2 - textWidth));
      // Keeps the whole height of the letters in the graph: the baseline stays at least an ascent
      // below the top and a descent above the bottom.
      const int baseline = std::max(static_cast<int>(graph_.top) + 1 + ascent,
                                    std::min(static_cast<int>(p.y), static_cast<int>(graph_.bottom) - 1 - descent));
      dc.SetTextColor(c);
      dc.SetTextAlign(TA_LEFT | TA_BASELINE);
      dc.TextOut(left, baseline, text.c_str(), static_cast<int>(text.size()));
    }
  }
  // No further cell ends the last polyline, so it is painted here.
  flush();
  dc.SelectObject(oldFont);
}

std::string Chart::LegendText(int subset) const {
  auto it = texts_.find({kLegendText, 0});
  return it != texts_.end() && static_cast<std::size_t>(subset) < it->second.size() ? it->second[static_cast<std::size_t>(subset)]
                                                                                   : std::string();
}

// The legend's entries in rows no wider than the picture, so that none is cut off at its edge.
void Chart::LayOutLegend(CDC& dc, int width) {
  legendRows_.clear();
  int used = 0;
  // The entries appear in the order of kLegendSubsets. If that was not set the count is 0 and
  // there is no legend; numbers of subsets that do not exist are skipped.
  for (int i = 0, n = GetArray(kLegendSubsets, nullptr); i < n; ++i) {
    const int k = ArrayInt(kLegendSubsets, i, -1);
    if (k < 0 || k >= Subsets()) continue;
    // The swatch, the text and the gap before the next entry.
    const std::string text = LegendText(k);
    const int entry = 36 + static_cast<int>(dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx) + 16;
    // With a width of 300 and entries of 120, two make 240 and the third would reach 360, so it
    // opens a new row. An entry wider than the picture gets a row of its own.
    if (legendRows_.empty() || (used + entry > width && used > 0)) legendRows_.emplace_back(), used = 0;
    legendRows_.back().push_back({k, entry});
    used += entry;
  }
}

void Chart::DrawLegend(CDC& dc, int top) {
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  const int rowHeight = FontPixels(IntAt(kFontSize, 0, 1), false) + 6;
  for (const std::vector<LegendEntry>& row : legendRows_) {
    int width = 0;
    for (const LegendEntry& entry : row) width += entry.width;
    // Rows are centred one by one, but a row wider than the picture starts 4 pixels from its left
    // edge.
    int x = std::max(static_cast<int>(area_.left) + 4, static_cast<int>((area_.left + area_.right - width) / 2));
    for (const auto& [k, entryWidth] : row) {
      // The swatch shows the curve as drawn: its line, its symbol, or both.
      const COLORREF color = SubsetColor(k);
      if (MethodOf(k) != 2) {
        const PenStyle ps = LinePen(ArrayInt(kLineType, k, 0));
        CPen pen(ps.style, ps.width, color);
        CPen* old = dc.SelectObject(&pen);
        StyledLine(dc, {x, top + 7}, {x + 30, top + 7}, ps.style);
        dc.SelectObject(old);
      }
      if (ShowsSymbols(k))
        DrawSymbols(dc, ArrayInt(kPointType, k, 3), color, SymbolHalf(IntAt(kSymbolSize, 0, 0)), {POINT{x + 15, top + 7}});
      dc.SetTextColor(Monochrome() ? RGB(0, 0, 0) : static_cast<COLORREF>(IntAt(kTitleColor, 0, 0)));
      const std::string t = LegendText(k);
      dc.TextOut(x + 36, top, t.c_str(), static_cast<int>(t.size()));
      x += entryWidth;
    }
    top += rowHeight;
  }
}

// Works with the bottom X axis and the Y axis given. Either pixel pointer may be null. When the
// result is false because a value has no place on its axis, the pixels written mean nothing.
bool Chart::ValueToPixel(int axis, double x, double y, int* px, int* py) const {
  if (axis < 0 || static_cast<std::size_t>(axis) >= y_.size()) return false;
  const AxisScale& xs = x_[0];
  const AxisScale& ys = y_[static_cast<std::size_t>(axis)];
  const double xv = xs.ToAxis(x), yv = ys.ToAxis(y);
  if (px) *px = static_cast<int>(std::lround(xs.ToPixel(xv)));
  if (py) *py = static_cast<int>(std::lround(ys.ToPixel(yv)));
  return std::isfinite(xv) && std::isfinite(yv);
}

// The way back from ValueToPixel: first to axis units, then to data values, so a logarithmic axis
// gives plain numbers.
bool Chart::PixelToValue(int axis, int px, int py, double* x, double* y) const {
  if (axis < 0 || static_cast<std::size_t>(axis) >= y_.size()) return false;
  const AxisScale& xs = x_[0];
  const AxisScale& ys = y_[static_cast<std::size_t>(axis)];
  const double xv = xs.FromPixel(px), yv = ys.FromPixel(py);
  if (x) *x = xs.FromAxis(xv);
  if (y) *y = ys.FromAxis(yv);
  return true;
}

bool Chart::ZoomToPixels(const RECT& r) {
  // The corners may come in any order and are cut to the graph, so a drag that ends outside it
  // zooms up to its edge.
  const LONG l = std::max(std::min(r.left, r.right), graph_.left), rt = std::min(std::max(r.left, r.right), graph_.right - 1);
  const LONG t = std::max(std::min(r.top, r.bottom), graph_.top), b = std::min(std::max(r.top, r.bottom), graph_.bottom - 1);
  // A rectangle under 3 pixels either way is taken as no zoom, and the stored ranges stay as they
  // were.
  if (rt - l < 3 || b - t < 3 || y_.empty()) return false;
  auto range = [](const AxisScale& s, LONG p1, LONG p2, double* lo, double* hi) {
    // The ends are sorted because the pixel order says nothing about the value order: Y axes run
    // upwards and some axes are turned round. The results stay in axis units, as ScaleAxis and
    // ZoomRecordAxis expect them. Since they come from the scales now on show, a second zoom
    // narrows the first.
    const double a = s.FromPixel(p1), c = s.FromPixel(p2);
    *lo = std::min(a, c);
    *hi = std::max(a, c);
  };
  double lo, hi;
  range(x_[0], l, rt, &lo, &hi);
  arrays_[{kBottomX.zoomMin, 0}] = {lo};
  arrays_[{kBottomX.zoomMax, 0}] = {hi};
  if (x_[1].used) {
    range(x_[1], l, rt, &lo, &hi);
    arrays_[{kTopX.zoomMin, 0}] = {lo};
    arrays_[{kTopX.zoomMax, 0}] = {hi};
  }
  // The third and fourth X axes (given by records) zoom with the others.
  for (int which = 2; which < 4; ++which) {
    // Cleared first, so that an axis not in use now does not keep the range of an earlier zoom.
    extraXZoom_[which].reset();
    if (!x_[which].used) continue;
    range(x_[which], l, rt, &lo, &hi);
    extraXZoom_[which] = std::pair{lo, hi};
  }
  for (std::size_t a = 0; a < y_.size(); ++a) {
    // The same choice of group and slot as in Layout; otherwise ScaleAxis would look for the range
    // under other numbers.
    const AxisGroup& g = a % 2 == 0 ? kLeftY : kRightY;
    range(y_[a], b, t, &lo, &hi);
    arrays_[{g.zoomMin, static_cast<int>(a)}] = {lo};
    arrays_[{g.zoomMax, static_cast<int>(a)}] = {hi};
  }
  ints_[{kZoomed, 0}] = 1;
  return true;
}

void Chart::UndoZoom() {
  // Clearing the flag is enough to show the full ranges. The stored ones are removed as well
  // because ScaleAxis takes their presence as a sign that the axis was zoomed, and a leftover
  // would return with the next zoom.
  ints_[{kZoomed, 0}] = 0;
  for (auto& zoom : extraXZoom_) zoom.reset();
  for (int p : {kBottomX.zoomMin, kBottomX.zoomMax, kTopX.zoomMin, kTopX.zoomMax})
    arrays_.erase({p, 0});
  // Goes through all four possible Y axes, as the number in use may have changed since the zoom;
  // erasing a key that is not there does nothing.
  for (int a = 0; a < 4; ++a)
    for (int p : {kLeftY.zoomMin, kLeftY.zoomMax, kRightY.zoomMin, kRightY.zoomMax}) arrays_.erase({p, a});
}

}  // namespace tw::chart
