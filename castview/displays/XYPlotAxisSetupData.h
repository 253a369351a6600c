#pragma once
// One axis of a plot: its settings record (the "Axis" element of a plot's
// settings) and the view range the plot scrolls, zooms and pages.
#include <cstdint>

#include "castview/hub/queue/ProcessedData.h"
#include "libs/xml/DocObj.h"

class CCalc;

namespace CV2004 {

// kMissingValue, -33300000.0: a gap in a curve.
inline constexpr int kNoVariableCalcID = 99;

class CXYPlotAxisSetupData : public TWLXML::IDocObj {
 public:
  CXYPlotAxisSetupData() = default;
  CXYPlotAxisSetupData(const CXYPlotAxisSetupData& other);
  // Copies nothing when the two are already equal.
  CXYPlotAxisSetupData& operator=(const CXYPlotAxisSetupData& other);
  ~CXYPlotAxisSetupData() override;
  bool operator==(const CXYPlotAxisSetupData& other) const;
  bool operator!=(const CXYPlotAxisSetupData& other) const { return !(*this == other); }

  // 0, or 0x80004005 for an unreadable variable, no variable at all, or a
  // maximum below the minimum; the fields read stay either way.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // Takes the calculation and deletes the previous one.
  void SetCalc(CCalc* calc);
  CCalc* GetCalc() const { return m_pCalc; }
  void SetCustomLabel(const char* text);
  void SetLineType(int lineType) { m_nLineType = lineType; }
  // A logarithmic axis is never reversed; the axis label from the variable
  // or the custom label. Returns 1.
  int PrepareForGraphing();
  // The variable checked against the calculator, a substitute taken where it
  // cannot be calculated (`changed` := 1). 1 when the axis has a variable.
  int InitializeAllCalcObjects(int* changed);
  // "|,." and as many zeros as the decimal digits (at most 12), then "|".
  void GetNumberFormat(char* text, unsigned size) const;

  CCalc* m_pCalc = nullptr;
  int32_t m_bLabelAxisWithVariable = 1;
  char m_szCustomLabel[260] = {};
  char m_szAxisLabel[260] = {};
  int32_t m_nLineType = 0;
  int32_t m_nAxisColor = 0;
  int32_t m_nScaleType = 0;  // 0 linear, 1 logarithmic
  int32_t m_bReverseScaleDirection = 0;
  int32_t m_bAutoPageThisAxis = 0;
  int32_t m_nMajorDivisions = 5;
  int32_t m_nMinorDivisions = 5;
  int32_t m_nDecimalDigits = 3;
  double m_dMinimumValue = 0.0;
  double m_dMaximumValue = 100.0;
  int32_t m_nUpcastLineColor = 0;
  int32_t m_nDowncastLineColor = 0;
};

// The current range of an axis while the user scrolls and zooms and the plot
// pages. A logarithmic range is worked on in decades.
class CXYPlotAxisSize {
 public:
  CXYPlotAxisSize() = default;
  // From the axis settings: the configured range, the scale, reversed only
  // when linear, and the plot-wide auto page percent.
  void SetFromAxis(const CXYPlotAxisSetupData& axis, int autoPagePercent);
  bool operator==(const CXYPlotAxisSize& other) const;
  bool operator!=(const CXYPlotAxisSize& other) const { return !(*this == other); }

  // Halves (in) or doubles (out) the range around its centre.
  void Zoom(bool zoomIn);
  // Moves the range by `percent` of its width when the scroll is along this
  // axis: axis 0 moves on vertical scrolls of an even plot type and the other
  // axes on horizontal ones, the reverse for an odd plot type.
  void Scroll(int axisIndex, int plotTypeParity, bool horizontal, bool positive, double percent);
  // Moves the range in steps of the percent of its width until `value` lies
  // inside; true when it moved. A missing or non-finite value, a value of 0 or
  // less on a logarithmic axis, an empty or non-finite range or a percent that
  // gives no step moves nothing, and the number of steps is computed rather
  // than counted, so no value can keep the caller stepping.
  bool AutoPage(double value);
  // Fractions a and b of the displayed axis from its start become the new
  // minimum and maximum ends.
  void ZoomInToRectangle(double a, double b);

  int32_t m_nAutoPagePercent = 100;
  double m_dMinimum = 0.0;
  double m_dMaximum = 0.0;
  int32_t m_bReverse = 0;
  int32_t m_bLogarithmic = 0;
};

// The range a chart is given for an axis: an empty range (minimum equal to
// maximum, or not finite) widened so that the chart can divide by its width.
void WidenEmptyRange(double* minimum, double* maximum);

}  // namespace CV2004
