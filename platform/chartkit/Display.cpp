/*
 * Draws displays in stages: scales, then background, then series. A display on its own runs the
 * stages itself, while a compound runs them across its displays so that the backgrounds lie under
 * the grid lines and the grid lines under the series. The plot rectangle and the extents are the
 * shared state, and DeviceToData uses them to turn a device point back into values.
 */
#include "platform/chartkit/Display.h"

#include <cmath>

namespace chartkit {

void Extent::Add(double v) {
  if (empty) {
    // The first value sets both ends, because the initial zeros are not data: adding 5 and then 8
    // gives 5 to 8, not 0 to 8.
    min = max = v;
    empty = false;
  } else {
    if (v < min) min = v;
    if (v > max) max = v;
  }
}

void Display::DrawBackgroundGuarded(const DrawContext& context) {
  if (xExtent.empty && yExtent.empty) return;
  DrawBackground(context);
}

void Display::Draw(const DrawContext& context) {
  PrepareScales(context);
  DrawBackgroundGuarded(context);
  DrawSeries(context);
}

bool Display::DeviceToData(POINT at, double& x, double& y) const {
  if (xExtent.empty || yExtent.empty) return false;
  if (at.x < plotRect.left || at.x > plotRect.right || at.y < plotRect.top || at.y > plotRect.bottom) return false;
  const double width = plotRect.right - plotRect.left, height = plotRect.bottom - plotRect.top;
  if (width <= 0 || height <= 0) return false;
  // With a plot from 100 to 300 and an x extent of 0 to 10, device x 150 gives 50 * (10 / 200) =
  // 2.5. The y value is measured from the bottom edge, since device y grows downwards.
  x = xExtent.Lower() + (at.x - plotRect.left) * (xExtent.Span() / width);
  y = yExtent.Lower() + (plotRect.bottom - at.y) * (yExtent.Span() / height);
  return true;
}

std::vector<Display*> CompoundDisplay::Displays() const {
  std::vector<Display*> displays;
  for (const auto& area : areas)
    if (area->display) displays.push_back(area->display.get());
  return displays;
}

void CompoundDisplay::SizeAndPlace(const DrawContext& context) {
  Layout(context);
  for (Display* d : Displays()) d->plotRect = plotRect;
}

RECT CompoundDisplay::PlacedRect(const RECT& area) const {
  RECT r = area;
  if (measurement == 3 && !(placement.left == -1 && placement.top == -1 && placement.right == -1 &&
                            placement.bottom == -1)) {
    const double w = area.right - area.left, h = area.bottom - area.top;
    // Percentages count from the area's left and top: on an area 200 wide, left 10 and right 60
    // give 20 to 120.
    r = RECT{area.left + static_cast<LONG>(w * placement.left / 100.0),
             area.top + static_cast<LONG>(h * placement.top / 100.0),
             area.left + static_cast<LONG>(w * placement.right / 100.0),
             area.top + static_cast<LONG>(h * placement.bottom / 100.0)};
  }
  // Dividing by 200 halves the percentage for each side. A width of 100 with a spacing of 10 loses
  // 5 at the left and 5 at the right.
  const LONG dx = static_cast<LONG>((r.right - r.left) * horizontalSpacing / 200.0);
  const LONG dy = static_cast<LONG>((r.bottom - r.top) * verticalSpacing / 200.0);
  return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

void CompoundDisplay::Draw(const DrawContext& context) {
  CDC& dc = *context.dc;
  if (interiorSolid) dc.FillSolidRect(&context.area, interiorColor);
  if (!rectFixed) {
    plotRect = PlacedRect(context.area);
    Layout(context);
    InsetPlotRect(context);
  }
  // The first Layout worked on the rectangle before the axis areas were taken off, so the layout
  // is repeated for the final one. The displays must have that rectangle before they prepare their
  // scales.
  SizeAndPlace(context);
  const auto displays = Displays();
  for (Display* d : displays) {
    d->PrepareScales(context);
    d->DrawBackgroundGuarded(context);
  }
  for (const auto& area : areas)
    if (area->grid) area->grid->Draw(dc, plotRect);
  {
    const int saved = dc.SaveDC();
    // One past the right and bottom edges, where the frame lies.
    dc.IntersectClipRect(plotRect.left, plotRect.top, plotRect.right + 1, plotRect.bottom + 1);
    for (Display* d : displays) d->DrawSeries(context);
    // The clip has to be lifted before the axes are drawn, as they lie around the plot.
    dc.RestoreDC(saved);
  }
  for (const auto& area : areas) area->DrawAxis(context);
}

}  // namespace chartkit
