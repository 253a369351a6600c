#pragma once
// The chart object of the chart kit: data groups of double values indexed
// by point, each value with its own drawing style, the list of components
// the chart draws, and the points the displays registered while drawing, so
// that the view can find what lies under the mouse.
#include <memory>
#include <vector>

#include "platform/gdi/DC.h"

namespace chartkit {

// Component kinds by which the kit finds its parts.
inline constexpr int kZoomRecordKind = 53528;
inline constexpr int kCompoundDisplayKind = 53537;
inline constexpr int kDisplayKind = 53538;

// Line kinds of a style.
inline constexpr int kLineKindSolid = 4;

struct ChartStyle {
  COLORREF color = RGB(0, 0, 0);
  int lineWidth = 1;
  int lineKind = kLineKindSolid;
};

// What a component draws with: the device context, the chart's area on it,
// and whether it is a printer page.
struct DrawContext {
  CDC* dc = nullptr;
  RECT area{0, 0, 0, 0};
  bool printing = false;
};

class Chart;

class Component {
 public:
  virtual ~Component() = default;
  virtual int Kind() const = 0;
  virtual void Draw(const DrawContext& context) = 0;
  Chart* chart = nullptr;
};

struct RegisteredPoint {
  POINT at;
  int group;
  int index;
};

class Chart {
 public:
  // Values. A value never set is missing.
  void SetValue(int index, int group, double value);
  // False when the value is missing (or out of the groups).
  bool GetValue(int index, int group, double& value) const;
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  // One more than the highest index set in the group.
  int PointCount(int group) const;
  // The style of one value, and the group's own style.
  ChartStyle* ValueStyle(int index, int group);
  ChartStyle* GroupStyle(int group);
  void RemoveAllData();

  // Components, drawn in order; the chart owns them.
  Component* AddComponent(std::unique_ptr<Component> component);
  void RemoveAllComponents();
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // The first component of a kind, or nullptr.
  Component* FindComponent(int kind) const;

  // Draws every component on `area` of the context.
  void Draw(CDC& dc, const RECT& area);

  // The points the displays drew, for finding data under the mouse.
  void RegisterPoint(POINT at, int group, int index) { points_.push_back({at, group, index}); }
  const std::vector<RegisteredPoint>& RegisteredPoints() const { return points_; }

 private:
  struct Value {
    double value = 0.0;
    bool present = false;
    ChartStyle style;
  };
  struct Group {
    ChartStyle style;
    std::vector<Value> values;
  };
  Group* GroupAt(int group, bool create);

  std::vector<Group> groups_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<RegisteredPoint> points_;
};

}  // namespace chartkit
