/*
 * Keeps the chart's values in groups that grow on demand and draws the components in the order
 * they were added. Setting a value or asking for a group's style creates missing groups, while the
 * reading methods leave the data as it is. A drawing pass first empties the list of registered
 * points, so that what the displays register belongs to the latest pass.
 */
#include "platform/chartkit/Chart.h"

namespace chartkit {

Chart::Group* Chart::GroupAt(int group, bool create) {
  if (group < 0) return nullptr;
  if (group >= GroupCount()) {
    if (!create) return nullptr;
    // Asking for group 3 of an empty chart also creates groups 0 to 2. Growth may move the groups,
    // so a Group or group style pointer obtained earlier must not be used afterwards.
    groups_.resize(static_cast<std::size_t>(group) + 1);
  }
  return &groups_[static_cast<std::size_t>(group)];
}

void Chart::SetValue(int index, int group, double value) {
  Group* g = GroupAt(group, true);
  if (!g || index < 0) return;
  if (index >= static_cast<int>(g->values.size())) {
    Value blank;
    // Slots added to reach the index copy the group's style as it is now and stay missing. Index 2
    // in an empty group makes three slots, of which only the last is marked present.
    blank.style = g->style;
    g->values.resize(static_cast<std::size_t>(index) + 1, blank);
  }
  g->values[static_cast<std::size_t>(index)].value = value;
  g->values[static_cast<std::size_t>(index)].present = true;
}

bool Chart::GetValue(int index, int group, double& value) const {
  if (group < 0 || group >= GroupCount() || index < 0) return false;
  const auto& values = groups_[static_cast<std::size_t>(group)].values;
  if (index >= static_cast<int>(values.size()) || !values[static_cast<std::size_t>(index)].present) return false;
  value = values[static_cast<std::size_t>(index)].value;
  return true;
}

int Chart::PointCount(int group) const {
  if (group < 0 || group >= GroupCount()) return 0;
  return static_cast<int>(groups_[static_cast<std::size_t>(group)].values.size());
}

ChartStyle* Chart::ValueStyle(int index, int group) {
  Group* g = GroupAt(group, false);
  if (!g || index < 0 || index >= static_cast<int>(g->values.size())) return nullptr;
  return &g->values[static_cast<std::size_t>(index)].style;
}

ChartStyle* Chart::GroupStyle(int group) {
  Group* g = GroupAt(group, true);
  return g ? &g->style : nullptr;
}

void Chart::RemoveAllData() { groups_.clear(); }

Component* Chart::AddComponent(std::unique_ptr<Component> component) {
  // The component must not be null. The returned pointer outlives later additions, because growing
  // the vector moves the owners and not the components.
  component->chart = this;
  components_.push_back(std::move(component));
  return components_.back().get();
}

void Chart::RemoveAllComponents() { components_.clear(); }

Component* Chart::FindComponent(int kind) const {
  for (const auto& c : components_)
    if (c->Kind() == kind) return c.get();
  return nullptr;
}

void Chart::Draw(CDC& dc, const RECT& area) {
  points_.clear();
  DrawContext context;
  context.dc = &dc;
  context.area = area;
  context.printing = dc.m_bPrinting != FALSE;
  for (const auto& c : components_) c->Draw(context);
}

}  // namespace chartkit
