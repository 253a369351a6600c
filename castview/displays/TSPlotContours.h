#pragma once
// The lines of constant density (or specific volume anomaly) behind a TS
// plot: the container of the lines computed for one view, and the
// computation of the set of lines for a view from the TS settings.
#include <memory>
#include <vector>

#include "castview/displays/XYPlotSetupData.h"
#include "libs/plotroutines/TSRoutines.h"

namespace CV2004 {

using TWPlot::ComputeContourEndpoints;
using TWPlot::ComputeContourVariable;
using TWPlot::ComputeSigmaEOS80;
using TWPlot::ComputeSpecificVolumeAnomaly;
using TWPlot::FindSalinityForContour;
using TWPlot::FindTemperatureForContour;

// One contour: its points as (temperature in the axis' display unit,
// salinity) pairs of floats, its value and where its label goes.
struct CTSContourLine {
  std::vector<float> points;
  double value = 0.0;
  double labelSalinity = 0.0;
  double labelTemperature = 0.0;
};

class CTS_PlotContourContainer {
 public:
  CTS_PlotContourContainer() = default;
  CTS_PlotContourContainer(const CTS_PlotContourContainer& other) { CopyFrom(other); }
  CTS_PlotContourContainer& operator=(const CTS_PlotContourContainer& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  virtual ~CTS_PlotContourContainer() { Clear(); }

  void CopyFrom(const CTS_PlotContourContainer& other);
  // Deletes the lines, last first; the limits stay.
  void Clear();
  void Add(CTSContourLine* line) { m_lines.emplace_back(line); }
  int GetCount() const { return static_cast<int>(m_lines.size()); }
  const CTSContourLine* GetLine(int i) const {
    return i >= 0 && i < GetCount() ? m_lines[static_cast<std::size_t>(i)].get() : nullptr;
  }
  // The total of line points and labels: the points stop at 20000, and the
  // line they stop in still gets its label.
  int GetPointTotal() const;

  // The view the lines were computed for.
  double m_dTemperatureMaximum = 0.0;
  double m_dTemperatureMinimum = 0.0;
  double m_dSalinityMaximum = 0.0;
  double m_dSalinityMinimum = 0.0;

 private:
  std::vector<std::unique_ptr<CTSContourLine>> m_lines;
};

// Temperatures of axis 0 between its display unit (the unit of its
// calculation) and ITS-90 degrees Celsius.
double DisplayToTemperature90(double value, int unitID);
double Temperature90ToDisplay(double value, int unitID);

// The lines of the view (temperatures in the display unit `unitID`) from
// Start upward in steps of Interval: values before the first line are
// skipped up to 500 times, the first value without a line after the lines
// ends the set, and at most 20000 points (with one a label) are taken.
void ComputeContourSet(const CXYPlotSetupTS& ts, int unitID, double temperatureMinimum, double temperatureMaximum,
                       double salinityMinimum, double salinityMaximum, CTS_PlotContourContainer* into);

}  // namespace CV2004
