/*
 * Places tick labels, tick marks and grid lines along an axis line, all through one mapping from
 * value to device point. The labels are the master list: tick marks and grid lines take their
 * values from them, so a scale without labels draws neither. The axis manager's Arrange hands the
 * scale its line, side, gap and measuring context. It has to run before labels are made, because a
 * label's place is fixed when it is added, while ticks and grid lines are mapped when drawn.
 */
#include "platform/chartkit/Axes.h"

#include <cmath>
#include <cstdio>

#include "platform/chartkit/Display.h"

namespace chartkit {

void Scale::MakeTickLabels() {
  ClearLabels();
  // The old labels are already gone here, so a hidden scale or an empty, reversed or NaN range
  // ends up with none.
  if (!shown || !(maximum > minimum)) return;
  // Without a step, as a date scale starts out, the whole span is the step: one label at the
  // minimum and one at the maximum.
  const double s = step > 0 ? step : (maximum - minimum);
  char text[64];
  // Stops after 1001 labels, however small the step.
  for (int i = 0; i <= 1000; ++i) {
    const double v = minimum + i * s;
    if (v > maximum) break;
    std::snprintf(text, sizeof text, format.empty() ? " %g " : format.c_str(), v);
    AddLabel(v, text);
  }
}

double Scale::AxisLength() const {
  const double dx = axisEnd.x - axisStart.x, dy = axisEnd.y - axisStart.y;
  return std::sqrt(dx * dx + dy * dy);
}

// For a range of 0 to 10 on a line from y 400 to y 100, 2.5 gives t 0.25 and y 325, or y 175 when
// descending. Values outside the range are not clamped and land beyond the line's ends.
POINT Scale::PointOf(double value) const {
  const double span = maximum - minimum;
  double t = span != 0 ? (value - minimum) / span : 0.0;
  if (!ascending) t = 1.0 - t;
  return POINT{static_cast<LONG>(std::lround(axisStart.x + t * (axisEnd.x - axisStart.x))),
               static_cast<LONG>(std::lround(axisStart.y + t * (axisEnd.y - axisStart.y)))};
}

void Scale::AddLabel(double value, const std::string& text) {
  TickLabel label{value, LabelBlock(text, color, pointSize, labelRotation)};
  POINT at = PointOf(value);
  switch (side) {
    case AxisSide::Bottom:
      at.y += labelGap;
      // A turned label ends at its tick; a level one is centred under it.
      label.block.Place(at, labelRotation ? Justify::End : Justify::Centre, Justify::Start);
      break;
    case AxisSide::Top:
      at.y -= labelGap;
      label.block.Place(at, labelRotation ? Justify::Start : Justify::Centre, Justify::End);
      break;
    case AxisSide::Left:
      at.x -= labelGap;
      label.block.Place(at, Justify::End, Justify::Centre);
      break;
    case AxisSide::Right:
      at.x += labelGap;
      label.block.Place(at, Justify::Start, Justify::Centre);
      break;
  }
  labels.push_back(std::move(label));
}

int Scale::LabelExtentAcross() const {
  // The context comes from Arrange; until then the labels count as 0 in Width and Height.
  if (!dc) return 0;
  int extent = 0;
  for (const auto& l : labels) {
    const SIZE s = l.block.Measure(*dc);
    extent = std::max<int>(extent, vertical ? s.cx : s.cy);
  }
  return extent;
}

std::vector<double> Scale::TickValues() const {
  std::vector<double> values;
  for (const auto& l : labels) values.push_back(l.value);
  return values;
}

void TickMarks::Draw(CDC& dc) const {
  if (!scale || values.empty()) return;
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc.SelectObject(&pen);
  // Outward from the axis line: left or down for side 1, right or up for side 0.
  const int sign = side == 1 ? -1 : 1;
  // A tick covers the pixels from the axis line outward, `len` of them. The
  // segment is always given left to right or top to bottom, since the
  // drawing layer leaves out the first rather than the last point of a line
  // drawn the other way.
  auto tick = [&](double value, int len) {
    if (len <= 0) return;
    const POINT p = scale->PointOf(value);
    if (scale->vertical) {
      // With p.x 100 and len 10, the leftward tick runs from 91 to 101 and covers 91 to 100; the
      // rightward one covers 100 to 109.
      const int from = sign < 0 ? p.x - len + 1 : p.x;
      dc.MoveTo(from, p.y);
      dc.LineTo(from + len, p.y);
    } else {
      const int from = sign < 0 ? p.y : p.y - len + 1;
      dc.MoveTo(p.x, from);
      dc.LineTo(p.x, from + len);
    }
  };
  const int minorLength = static_cast<int>(std::lround(length * minorFactor));
  for (std::size_t i = 0; i < values.size(); ++i) {
    tick(values[i], length);
    if (i + 1 < values.size() && minorCount > 0) {
      // Majors at 0 and 10 with 4 minors give a gap of 2: ticks at 2, 4, 6 and 8.
      const double gap = (values[i + 1] - values[i]) / (minorCount + 1);
      for (int k = 1; k <= minorCount; ++k) tick(values[i] + k * gap, minorLength);
    }
  }
  dc.SelectObject(old);
}

int GridPenStyle(int index) {
  switch (index) {
    case 1: return PS_DOT;
    case 2: return PS_DASH;
    case 3: return PS_DASHDOT;
    case 4: return PS_DASHDOTDOT;
    case 5: return PS_SOLID;
    // Any index outside 1 to 5 means no grid, since GridLines::Draw returns early on PS_NULL.
    default: return PS_NULL;
  }
}

void GridLines::Draw(CDC& dc, const RECT& plot) const {
  if (!scale || penStyle == PS_NULL) return;
  CPen pen(penStyle, 1, color);
  CPen* old = dc.SelectObject(&pen);
  // Keeps the gaps of a dotted or dashed pen from being filled with the background colour.
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  for (const auto& label : scale->labels) {
    const POINT p = scale->PointOf(label.value);
    if (scale->vertical) {
      dc.MoveTo(plot.left, p.y);
      dc.LineTo(plot.right, p.y);
    } else {
      dc.MoveTo(p.x, plot.top);
      dc.LineTo(p.x, plot.bottom);
    }
  }
  dc.SetBkMode(oldMode);
  dc.SelectObject(old);
}

// Defined here because the header only forward-declares Display, and unique_ptr needs the complete
// type to delete it.
AxisManager::~AxisManager() = default;

int AxisManager::Width(const DrawContext& context) {
  int w = 0;
  if (scale) w += scale->LabelExtentAcross();
  if (ticks) w += ticks->Extent();
  if (title) w += title->Measure(*context.dc).cx;
  return w;
}

int AxisManager::Height(const DrawContext& context) {
  int h = 0;
  if (scale) h += scale->LabelExtentAcross();
  if (ticks) h += ticks->Extent();
  if (title) h += title->Measure(*context.dc).cy;
  return h;
}

void AxisManager::Arrange(const DrawContext& context) {
  if (!scale) return;
  scale->axisStart = lineStart;
  scale->axisEnd = lineEnd;
  scale->dc = context.dc;
  scale->side = side;
  scale->vertical = side == AxisSide::Left || side == AxisSide::Right;
  if (ticks) {
    scale->labelGap = ticks->labelGap;
    // A borrowed pointer: after replacing the scale, call Arrange again before the ticks are used.
    ticks->scale = scale.get();
  }
}

void AxisManager::DrawAxis(const DrawContext& context) const {
  CDC& dc = *context.dc;
  if (ticks && scale) {
    // Works on a copy, so this const method can fill in the major values without touching the
    // member.
    TickMarks t = *ticks;
    t.values = scale->TickValues();
    t.Draw(dc);
  }
  if (scale)
    for (const auto& l : scale->labels) l.block.Draw(dc);
  if (title) title->Draw(dc);
}

}  // namespace chartkit
