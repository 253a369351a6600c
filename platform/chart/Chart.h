#pragma once
// A chart: properties set by number (integers, arrays of integers, floats or
// doubles, strings and texts, some of them per working Y axis), drawn through
// the drawing layer into any device context, with the conversion between data
// and pixels of the last drawing and the zoom state. The property numbers
// are those the plotting code sets; README.md lists them and their values.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/chart/Properties.h"
#include "platform/gdi/DC.h"

namespace tw::chart {

// How a property's array elements are given.
enum class PropertyKind { Integer, IntArray, FloatArray, DoubleArray, TextArray, Text, Record };

// The kind of a property number (Integer for numbers the chart does not know).
PropertyKind KindOf(int property);
// Whether a property is kept per working Y axis (3006).
bool IsPerAxis(int property);

// One labelled tick: its place in the axis' space and its text (a date axis
// adds the date below the time where a day begins).
struct AxisTick {
  double at = 0;
  std::string text, second;
};

// One axis as drawn.
struct AxisScale {
  bool used = false;
  bool vertical = false;
  bool log = false;        // values drawn on their base-10 logarithm
  bool negated = false;    // data given negated: labels show the value negated back
  bool dates = false;      // values are serial dates, labelled as dates and times
  // From the axis' number format ("|,.000|": thousands grouped, three
  // decimals); -1: the decimals the tick spacing needs.
  int decimals = -1;
  bool grouped = false;
  double min = 0, max = 1; // drawn range (logarithms on a log axis)
  double major = 0, minor = 0;
  std::string label;
  COLORREF color = 0;
  int pixelLow = 0, pixelHigh = 1;  // screen position of min and max
  // The labelled ticks and the width of the widest label in the label font,
  // taken once by the chart's layout for the layout and the drawing.
  std::vector<AxisTick> ticks;
  int widestTick = 0;
  // The pixel of a value in the axis' space (logarithm already taken), and back.
  double ToPixel(double v) const {
    return pixelLow + (v - min) / (max - min) * (pixelHigh - pixelLow);
  }
  double FromPixel(double p) const {
    return min + (p - pixelLow) / static_cast<double>(pixelHigh - pixelLow) * (max - min);
  }
  // A value as given (negated on a reversed axis) in the axis' space: on a
  // logarithmic axis the base-10 logarithm of its magnitude (NaN for none), and back.
  double ToAxis(double v) const;
  double FromAxis(double a) const;
};

// The labelled ticks of an axis within its range, and its minor ticks.
std::vector<AxisTick> MajorTicks(const AxisScale& scale);
std::vector<double> MinorTicks(const AxisScale& scale);
// A tick value written with the decimals its spacing needs (0.25 apart: two).
std::string FormatTickValue(double value, double spacing);
// A tick value in an axis' number format: `decimals` digits after the point,
// the thousands grouped with commas when asked.
std::string FormatTickValueAs(double value, int decimals, bool grouped);

class Chart {
 public:
  Chart();

  void SetInt(int property, int value);
  int GetInt(int property) const;
  // Sets `count` elements from `first` on (the array grows as needed);
  // data nullptr with count 0 empties the array.
  void SetArray(int property, const void* data, int first, int count);
  // Copies the whole array into buffer (nullptr: only the count); the element count.
  int GetArray(int property, void* buffer) const;
  void SetText(int property, const std::string& text);
  std::string GetText(int property) const;
  void SetTextCell(int property, int index, const std::string& text);

  // Lays the chart out in `area` and draws it.
  void Draw(CDC& dc, const RECT& area);
  // The layout of the last drawing (Draw lays out again when needed).
  void Layout(CDC& dc, const RECT& area);
  // Only the points `first` to `first + count - 1` of every curve, over a
  // picture Draw made (the newest points of a live plot), in that layout.
  void DrawPoints(CDC& dc, int first, int count);

  // Values <-> pixels of the last layout on the X axis and Y working axis `axis`.
  // Values are in the axis' data units (as given, before logarithms).
  bool ValueToPixel(int axis, double x, double y, int* px, int* py) const;
  bool PixelToValue(int axis, int px, int py, double* x, double* y) const;
  // Zooming to a pixel rectangle of the graph area, and its undo.
  bool ZoomToPixels(const RECT& pixels);
  // The element of the last drawing at a pixel (kind 0 when none), as the
  // seven integers of the hot-spot record.
  std::array<int, 7> HotSpotAt(POINT pixel) const;
  void UndoZoom();
  const RECT& GraphArea() const { return graph_; }
  // An X axis as last laid out: 0 bottom, 1 top, 2 third, 3 fourth.
  const AxisScale& XScale(int which) const { return x_[which & 3]; }

  int Subsets() const;
  int Points() const;
  // The elements between one row and the next of a per-row array: the
  // table's columns for the table's cells, else the points per subset.
  int CellStride(int property) const;

 private:
  struct Key {
    int property;
    int axis;
    bool operator<(const Key& o) const { return property != o.property ? property < o.property : axis < o.axis; }
  };
  Key KeyOf(int property) const { return {property, IsPerAxis(property) ? workingAxis_ : 0}; }
  int IntAt(int property, int axis, int fallback) const;
  double DoubleAt(int property, int axis, double fallback) const;
  const std::vector<double>* ArrayAt(int property, int axis = 0) const;
  int ArrayInt(int property, int index, int fallback) const;
  std::string TextAt(int property, int axis = 0) const;

  // The working Y axis and the X axis (0 bottom, 1 top) of each subset.
  int YAxisCount() const;
  int YAxisOfSubset(int subset) const;
  int XAxisOfSubset(int subset) const;
  // The record of the third (2) or fourth (3) X axis; false when none was given.
  bool XAxisRecord(int which, SXAxisRecord& record) const;
  void ScaleRecordAxis(AxisScale& s, const SXAxisRecord& record);
  // A record's axis shown over the range a zoom gave it.
  static void ZoomRecordAxis(AxisScale& s, std::pair<double, double> range);
  static void AutomaticDivisions(AxisScale& s);
  // The data arrays and bad values, taken once per layout.
  void CacheData();
  double XValue(int subset, int point) const;
  double YValue(int subset, int point) const;
  bool IsNull(double v, bool x) const;
  void ScaleAxis(AxisScale& scale, int group, int axis, bool isX, int which);
  void DrawAxis(CDC& dc, const AxisScale& scale, int offset, bool far, int fontHeight, int w1, int w2);
  void AddHotSpot(RECT rect, int kind, int w1, int w2);
  void MakeTitleFont(CFont& font, int fontSize) const;
  // The font of the axes, the legend and the annotations, `pixels` high.
  void MakeLabelFont(CFont& font, int pixels) const;
  // A text broken at its blanks into lines no wider than `width` where it can be.
  static std::vector<std::string> BreakIntoLines(CDC& dc, const std::string& text, int width);
  // The labelled ticks of an axis and the width of the widest in the font selected.
  static void LabelTicks(CDC& dc, AxisScale& scale);
  // The plotting method of a subset's Y axis: 0 line, 1 line and symbols, 2 symbols.
  int MethodOf(int subset) const;
  // Whether a subset's points carry symbols.
  bool ShowsSymbols(int subset) const;
  void DrawGrid(CDC& dc);
  // The curves' points from `first` up to (not including) `end`.
  void DrawSeries(CDC& dc, int first, int end);
  // The lines (clipped to the graph) or the texts of the graph annotations.
  void DrawAnnotations(CDC& dc, bool lines);
  void DrawLineAnnotations(CDC& dc);
  void DrawTable(CDC& dc);
  void DrawLegend(CDC& dc, int top);
  std::string LegendText(int subset) const;
  void LayOutLegend(CDC& dc, int width);
  COLORREF SubsetColor(int subset) const;
  bool Monochrome() const { return IntAt(2230, 0, 0) == 2; }

  std::map<Key, int> ints_;
  std::map<Key, std::vector<double>> arrays_;
  std::map<Key, std::vector<std::string>> texts_;
  std::map<Key, std::string> strings_;
  int workingAxis_ = 0;

  // The last layout.
  RECT area_{0, 0, 0, 0};
  RECT graph_{0, 0, 0, 0};
  std::vector<std::string> titleLines_;  // the main title broken to the width
  // The legend's entries row by row: each subset with the width its entry takes.
  struct LegendEntry {
    int subset;
    int width;
  };
  std::vector<std::vector<LegendEntry>> legendRows_;
  std::vector<std::array<int, 7>> hotSpots_;
  AxisScale x_[4];  // bottom, top, third (below the bottom), fourth (above the top)
  std::optional<std::pair<double, double>> extraXZoom_[4];  // the zoomed ranges of the third and fourth
  std::vector<AxisScale> y_;
  const std::vector<double>* xData_ = nullptr;
  const std::vector<double>* yData_ = nullptr;
  int points_ = 0;
  double nullLimit_ = 0;
  bool hasNullX_ = false, hasNullY_ = false;
  float nullX_ = 0, nullY_ = 0;
};

}  // namespace tw::chart
