#pragma once
// Axes of the chart kit: scales that write tick labels along an axis line,
// tick marks, grid lines, and the axis area (axis manager) that holds one of
// each with a title and a display on one side of a compound display's plot.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/chartkit/Chart.h"
#include "platform/chartkit/LabelBlock.h"

namespace chartkit {

class Display;

enum class AxisSide { Bottom, Top, Left, Right };

struct TickLabel {
  double value;
  LabelBlock block;
};

class Scale {
 public:
  enum class Type { Decimal, Date };
  virtual ~Scale() = default;
  virtual Type GetType() const = 0;
  // Writes the labels of the range; the kit's own rule puts one at every
  // step from the minimum up to the maximum, written with " %g ".
  virtual void MakeTickLabels();

  // A label for `value` at its point on the axis line, on the scale's side.
  void AddLabel(double value, const std::string& text);
  void ClearLabels() { labels.clear(); }
  POINT PointOf(double value) const;
  double AxisLength() const;
  // The largest extent of the labels across the axis line (0 without labels).
  int LabelExtentAcross() const;
  std::vector<double> TickValues() const;

  double minimum = 0.0;
  double maximum = 1.0;
  double step = 0.1;
  std::string format;  // printf format of the labels; empty for the default
  bool ascending = true;
  bool linear = true;
  bool shown = true;
  int pointSize = 9;
  COLORREF color = RGB(0, 0, 0);
  int labelRotation = 0;
  POINT axisStart{0, 0};
  POINT axisEnd{0, 0};
  AxisSide side = AxisSide::Bottom;
  bool vertical = false;
  int labelGap = 8;     // from the axis line to the labels
  CDC* dc = nullptr;    // the context the labels are measured on
  std::vector<TickLabel> labels;
};

class DecimalScale : public Scale {
 public:
  Type GetType() const override { return Type::Decimal; }
};

class DateScale : public Scale {
 public:
  DateScale() { step = 0.0; }
  Type GetType() const override { return Type::Date; }
};

class TickMarks {
 public:
  void Draw(CDC& dc) const;
  // How far the ticks and the gap before the labels reach out from the axis line.
  int Extent() const { return std::max(length, labelGap); }

  COLORREF color = RGB(0, 0, 0);
  int minorCount = 0;        // minor ticks per major interval
  int side = 1;              // 1: left of a vertical, below a horizontal axis line; 0: the other side
  int length = 10;           // device units
  double minorFactor = 0.5;  // minor ticks' share of the length
  int labelGap = 8;
  const Scale* scale = nullptr;
  std::vector<double> values;  // the major ticks
};

// Windows pen styles of the grid style indexes 0 NONE ... 5 SOLID.
int GridPenStyle(int gridStyleIndex);

class GridLines {
 public:
  void Draw(CDC& dc, const RECT& plot) const;
  COLORREF color = RGB(0, 0, 0);
  int penStyle = PS_NULL;
  const Scale* scale = nullptr;
};

class AxisManager {
 public:
  explicit AxisManager(AxisSide side) : side(side) {}
  virtual ~AxisManager();
  // Sizes across a vertical and across a horizontal axis.
  virtual int Width(const DrawContext& context);
  virtual int Height(const DrawContext& context);
  // Prepares the scale and the tick marks before drawing.
  virtual void Arrange(const DrawContext& context);
  // Draws the tick marks, the scale's labels and the title.
  void DrawAxis(const DrawContext& context) const;

  AxisSide side;
  POINT lineStart{0, 0};
  POINT lineEnd{0, 0};
  std::unique_ptr<Scale> scale;
  std::unique_ptr<TickMarks> ticks;
  std::unique_ptr<GridLines> grid;
  std::unique_ptr<LabelBlock> title;
  std::unique_ptr<Display> display;
};

}  // namespace chartkit
