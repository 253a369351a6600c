/*
 * Computes the contour lines behind a TS plot and keeps them in a container that owns them.
 * ComputeContourSet empties the container, notes the view's limits in it, then steps the contour
 * value upward and hands over one finished line for each value that crosses the view. The contour
 * routines work in ITS-90 temperatures, so the limits are converted on the way in and the points
 * and labels on the way out.
 */
#include "castview/displays/TSPlotContours.h"

#include <algorithm>

namespace CV2004 {

namespace {

constexpr int kMostContourPoints = 20000;
constexpr int kMostMisses = 500;
constexpr int kLeastPointsPerLine = 10;

}  // namespace

// Clears its own lines before reading the other's, so it must not be given this same container;
// operator= checks for that.
void CTS_PlotContourContainer::CopyFrom(const CTS_PlotContourContainer& other) {
  m_lines.clear();
  for (const auto& line : other.m_lines)
    if (line) m_lines.push_back(std::make_unique<CTSContourLine>(*line));
  m_dTemperatureMaximum = other.m_dTemperatureMaximum;
  m_dTemperatureMinimum = other.m_dTemperatureMinimum;
  m_dSalinityMaximum = other.m_dSalinityMaximum;
  m_dSalinityMinimum = other.m_dSalinityMinimum;
}

void CTS_PlotContourContainer::Clear() {
  while (!m_lines.empty()) m_lines.pop_back();
}

int CTS_PlotContourContainer::GetPointTotal() const {
  int total = 0;
  for (const auto& line : m_lines) total += static_cast<int>(line->points.size() / 2) + 1;
  return total;
}

double DisplayToTemperature90(double value, int unitID) { return TWPlot::ToTemperature90(value, unitID); }
double Temperature90ToDisplay(double value, int unitID) { return TWPlot::FromTemperature90(value, unitID); }

void ComputeContourSet(const CXYPlotSetupTS& ts, int unitID, double temperatureMinimum, double temperatureMaximum,
                       double salinityMinimum, double salinityMaximum, CTS_PlotContourContainer* into) {
  into->Clear();
  into->m_dTemperatureMaximum = temperatureMaximum;
  into->m_dTemperatureMinimum = temperatureMinimum;
  into->m_dSalinityMaximum = salinityMaximum;
  into->m_dSalinityMinimum = salinityMinimum;
  const int n = std::max<int>(ts.m_PointsPerLine, kLeastPointsPerLine);
  std::vector<double> temperatures(static_cast<std::size_t>(n)), salinities(static_cast<std::size_t>(n));
  // The label sits this far in salinity from the line's first point: a view from 34 to 36 with a
  // position of 25 percent gives 0.5.
  const double labelOffset = (salinityMaximum - salinityMinimum) * ts.m_LabelPositionPct / 100.0;
  const double t1 = DisplayToTemperature90(temperatureMinimum, unitID);
  const double t2 = DisplayToTemperature90(temperatureMaximum, unitID);
  double value = ts.m_Start;
  bool found = false;
  int misses = 0, total = 0;
  while (total < kMostContourPoints) {
    const int points = ComputeContourEndpoints(value, t1, t2, salinityMinimum, salinityMaximum, n, temperatures.data(),
                                               salinities.data(), ts.m_ContourVariable);
    if (points == 0) {
      // Before the first line a value outside the view is only a miss, because Start may lie well
      // below the view; the 501st miss gives up. After a line was found, the first miss means the
      // values have left the view.
      if (found || ++misses > kMostMisses) break;
      value += ts.m_Interval;
      continue;
    }
    found = true;
    auto line = std::make_unique<CTSContourLine>();
    for (int i = 0; i < n && total < kMostContourPoints; ++i, ++total) {
      line->points.push_back(static_cast<float>(Temperature90ToDisplay(temperatures[static_cast<std::size_t>(i)], unitID)));
      line->points.push_back(static_cast<float>(salinities[static_cast<std::size_t>(i)]));
    }
    line->labelSalinity = salinities[0] + labelOffset;
    line->labelTemperature = Temperature90ToDisplay(
        FindTemperatureForContour(line->labelSalinity, value, ts.m_ContourVariable), unitID);
    line->value = value;
    into->Add(line.release());
    ++total;
    value += ts.m_Interval;
  }
}

}  // namespace CV2004
