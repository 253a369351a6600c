#pragma once
// Displays of the chart kit: a display draws data groups of the chart in a
// plot rectangle, through operations chosen by its graph kind; a compound
// display lays a plot out with axis areas around it and holds their displays.
#include <memory>
#include <vector>

#include "platform/chartkit/Axes.h"
#include "platform/chartkit/Chart.h"

namespace chartkit {

inline constexpr int kGraphKindXYPairs = 21;  // X and Y taken from pairs of groups
inline constexpr int kAxisKindDecimal = 15;
inline constexpr int kAxisKindDate = 26;

struct Extent {
  double min = 0.0;
  double max = 0.0;
  bool empty = true;
  void Clear() { *this = Extent{}; }
  void Add(double v);
  void Set(double lo, double hi) { min = lo, max = hi, empty = false; }
  // The span used to map values: a range of no width counts as one unit wide.
  double Lower() const { return max > min ? min : min - 0.5; }
  double Span() const { return max > min ? max - min : 1.0; }
};

struct Range {
  double min = 0.0;
  double max = 0.0;
};

class Display : public Component {
 public:
  int Kind() const override { return kDisplayKind; }
  virtual void ComputeExtents() {}
  virtual void PrepareScales(const DrawContext&) {}
  virtual void DrawBackground(const DrawContext&) {}
  virtual void DrawSeries(const DrawContext&) {}
  virtual double ScaleFactor() const { return 1.0; }
  virtual int Rotation() const { return 0; }
  // Background (skipped while both extents are empty), then the series.
  void Draw(const DrawContext& context) override;
  void DrawBackgroundGuarded(const DrawContext& context);
  // The data values at a device point inside the plot rectangle.
  bool DeviceToData(POINT at, double& x, double& y) const;

  int firstGroup = 0;
  int groupCount = 2;
  int firstIndex = 0;
  int lastIndex = -1;  // -1: every point
  int graphKind = kGraphKindXYPairs;
  int axisKind = kAxisKindDecimal;
  bool fixedRange = false;
  Range fixedX, fixedY;
  bool culling = false;
  Extent xExtent, yExtent;
  RECT plotRect{0, 0, 0, 0};
  bool interiorFilled = false;
  COLORREF interiorColor = RGB(255, 255, 255);
  COLORREF frameColor = RGB(0, 0, 0);
  int frameWidth = 1;
  COLORREF gridColor = RGB(192, 192, 192);
};

class CompoundDisplay : public Component {
 public:
  int Kind() const override { return kCompoundDisplayKind; }
  // Places axes, titles, ranges and scales.
  virtual void Layout(const DrawContext&) {}
  // Layout, then every display gets the plot rectangle.
  virtual void SizeAndPlace(const DrawContext& context);
  // Shrinks the plot rectangle by the axis areas.
  virtual void InsetPlotRect(const DrawContext&) {}
  // Fills the compound's rectangle, lays the plot out (from the whole
  // rectangle unless the plot rectangle is fixed) and draws the displays'
  // backgrounds, the grid lines, the series (clipped to the plot) and the axes.
  void Draw(const DrawContext& context) override;
  // The displays of the axis areas, in area order.
  std::vector<Display*> Displays() const;
  // The compound's rectangle on the chart area: measurement 3 is percent of
  // the area, and -1 everywhere fills it; the spacings (percent of the
  // width and of the height) are kept free around it, half on each side.
  RECT PlacedRect(const RECT& area) const;

  std::vector<std::unique_ptr<AxisManager>> areas;
  RECT plotRect{0, 0, 0, 0};
  bool rectFixed = false;
  int measurement = 3;
  RECT placement{-1, -1, -1, -1};
  bool interiorSolid = true;
  COLORREF interiorColor = RGB(255, 255, 255);
  double horizontalSpacing = 0.0;
  double verticalSpacing = 0.0;
};

}  // namespace chartkit
