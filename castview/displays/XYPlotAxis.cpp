/*
 * Configures the chart's axes and curves by property calls and writes data points into its X and Y
 * cells. Create picks a class from the axis index, the plot type and the scale types.
 * InitializeAxis begins with UpdateAxis, which turns the view range into chart limits and steps,
 * then sends these on with the curve attributes. SetPoint writes to the curve last chosen by
 * SelectCurve. The mapped axes store their points in axis 2's coordinates, using factors from
 * ComputeMapping, so there InitializeAxis must come before SetPoint.
 */
#include "castview/displays/XYPlotAxis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "castview/displays/XYPlotGraphics.h"

namespace CV2004 {

namespace {

// Left and right vertical axes, bottom and top horizontal axes.
constexpr SChartAxisProperties kLeft{3033, 3045, 3050, 3055, 3060, 3262, 3264, 3263, 3005, 3036, 3071};
// Each row follows the field order of SChartAxisProperties; a number out of place would send a
// value to another property.
constexpr SChartAxisProperties kRight{3034, 3230, 3240, 3245, 3250, 3265, 3267, 3266, 3255, 3037, 3072};
constexpr SChartAxisProperties kBottom{3674, 3610, 3615, 3620, 3625, 3644, 3646, 3645, 3000, 3038, 3678};
constexpr SChartAxisProperties kTop{3675, 3662, 3664, 3665, 3666, 3669, 3671, 3670, 3667, 3677, 3679};
constexpr int kWorkingAxis = 3006;
constexpr int kManualRange = 3;
constexpr int kLineTypeProperty = 3271;
constexpr int kSubsetColorProperty = 2190;
constexpr int kXValues = 2135;
constexpr int kYValues = 2140;

constexpr float kMissingFloat = static_cast<float>(kMissingValue);

}  // namespace

CXYPlotAxis::CXYPlotAxis(int index, CXYPlotSetupData* settings, CXYPlotAxisSize* range, CXYPlotGraphics* graphics)
    : m_pGraphics(graphics), m_pRange(range), m_pSettings(settings), m_nIndex(index) {
  // Axis 1 gets curves 0 and 1, axis 2 gets 2 and 3, axis 3 gets 4 and 5. Axis 0 leaves its curve
  // numbers at 0, which belong to axis 1, so SetCurveAttributes returns early for it.
  if (index >= 1) {
    m_nDowncastCurve = 2 * index - 2;
    m_nUpcastCurve = 2 * index - 1;
  }
  m_nCurrentCurve = m_nDowncastCurve;
}

CXYPlotAxis* CXYPlotAxis::Create(int index, CXYPlotSetupData* settings, CXYPlotAxisSize* ranges,
                                 CXYPlotGraphics* graphics) {
  // An index equal to m_nNumberOfAxes passes: with a count of 2, the indices 0, 1 and 2 each get
  // an object. The caller owns the result.
  if (!settings || !ranges || index < 0 || index >= kMaxPlotAxes || index > settings->m_nNumberOfAxes) return nullptr;
  CXYPlotAxisSize* range = &ranges[index];
  // An odd plot type has a horizontal axis 0 and vertical axes for the rest. An even one turns
  // this round, and its axes from index 3 on are mapped into axis 2.
  if (settings->m_PlotType % 2 == 1) {
    if (index == 0) return new CXYPlotAxis_X(index, settings, range, graphics);
    return new CXYPlotAxis_Y(index, settings, range, graphics);
  }
  if (index == 0) return new CXYPlotAxis_Y(index, settings, range, graphics);
  if (index <= 2) return new CXYPlotAxis_X(index, settings, range, graphics);
  // The scale types are read here and fix the class, so a change to the scale type of this axis or
  // of axis 2 needs a new object.
  const bool hostLog = settings->m_Axes[2].m_nScaleType != 0;
  const bool ownLog = settings->m_Axes[index].m_nScaleType != 0;
  CXYPlotAxisSize* host = &ranges[2];
  if (!hostLog && !ownLog) return new CXYPlotAxisEx_X_LinLin(index, settings, range, host, graphics);
  if (!hostLog) return new CXYPlotAxisEx_X_LinLog(index, settings, range, host, graphics);
  if (!ownLog) return new CXYPlotAxisEx_X_LogLin(index, settings, range, host, graphics);
  return new CXYPlotAxisEx_X_LogLog(index, settings, range, host, graphics);
}

float CXYPlotAxis::ValueOf(const CProcessedData* record) const {
  if (!record || !record->m_pValues || m_nIndex >= record->GetCapacity()) return kMissingFloat;
  const double value = record->m_pValues[m_nIndex];
  // The mark is compared before narrowing to float and is returned without the sign change, since
  // a negated mark would no longer equal kMissingFloat.
  if (value == kMissingValue) return kMissingFloat;
  return static_cast<float>(m_pRange->m_bReverse ? -value : value);
}

int CXYPlotAxis::AxisColor() const {
  return m_pSettings->m_MonochromePlot || m_pSettings->m_BlackTextAxes ? 0 : Setup().m_nAxisColor;
}

int CXYPlotAxis::SetCurveAttributes(HWND chart) {
  if (m_nIndex == 0) return 1;
  const CXYPlotAxisSetupData& axis = Setup();
  const bool mono = m_pSettings->m_MonochromePlot != 0;
  const int down = mono ? 0 : axis.m_nDowncastLineColor;
  const int up = m_pSettings->m_EnableUpcastLineColors && !mono ? axis.m_nUpcastLineColor : down;
  int ok = 1;
  // The &= does not stop at a failure, so both curves get all their calls and one failure makes
  // the result 0.
  for (auto [curve, color] : {std::pair{m_nDowncastCurve, down}, {m_nUpcastCurve, up}}) {
    const int32_t lineType = axis.m_nLineType;
    const int32_t colour = color;
    ok &= m_pGraphics->PEvsetcell(chart, kLineTypeProperty, curve, &lineType) != 0 ? 1 : 0;
    ok &= m_pGraphics->PEvsetcell(chart, kSubsetColorProperty, curve, &colour) != 0 ? 1 : 0;
  }
  return ok;
}

void CXYPlotAxis::UpdateAxis() {
  double minimum = m_pRange->m_dMinimum, maximum = m_pRange->m_dMaximum;
  WidenEmptyRange(&minimum, &maximum);
  m_dChartMinimum = minimum;
  m_dChartMaximum = maximum;
  m_bInverted = 0;
  // The limits stay plain values here, not logarithms. ConfigureChartAxis sends no steps for scale
  // kind 2, but a mapped axis still copies these two into its record.
  if (m_pRange->m_bLogarithmic) {
    m_nScaleKind = 2;
    m_dMajorStep = 0.0;
    m_dMinorStep = 5.0;
    m_bTicksShown = 0;
    return;
  }
  const CXYPlotAxisSetupData& axis = Setup();
  const double range = maximum - minimum;
  // A range of 0 to 10 with 5 major and 2 minor divisions gives steps of 2 and 1. A count of 0
  // makes one step of the whole span instead of dividing by zero.
  m_dMajorStep = axis.m_nMajorDivisions != 0 ? range / axis.m_nMajorDivisions : range;
  m_dMinorStep = axis.m_nMinorDivisions != 0 ? m_dMajorStep / axis.m_nMinorDivisions : m_dMajorStep;
  m_nScaleKind = 1;
  m_bTicksShown = 1;
  // A reversed axis is drawn by negation: 0 to 30 becomes -30 to 0, and ValueOf turns 5 into -5.
  // The limits swap places so that the minimum stays the smaller; the steps hold because the width
  // is unchanged.
  if (m_pRange->m_bReverse) {
    m_bInverted = 1;
    m_dChartMinimum = -maximum;
    m_dChartMaximum = -minimum;
  }
}

namespace {

// The calls of one axis group in their order; each later group of calls runs
// only while the earlier ones succeeded, as the chart wants them together.
int ConfigureChartAxis(CXYPlotGraphics* g, HWND chart, const SChartAxisProperties& p, int workingAxis,
                       bool horizontal, int inverted, int scaleKind, double minimum, double maximum, int ticksShown,
                       bool linear, double major, double minor, const char* label, int furtherProperty,
                       int furtherValue, int color, const char* format) {
  // The working axis is selected ahead of the properties meant for it. Each call stands to the
  // left of && ok, so these calls all run even after a failure and ok only gathers the outcome.
  bool ok = g->PEnset(chart, kWorkingAxis, workingAxis) != 0;
  ok = (g->PEnset(chart, p.inverted, inverted) != 0) && ok;
  ok = (g->PEnset(chart, p.scaleKind, scaleKind) != 0) && ok;
  ok = (g->PEnset(chart, p.manualRange, kManualRange) != 0) && ok;
  ok = (g->PEvset(chart, p.minimum, &minimum, 1) != 0) && ok;
  ok = (g->PEvset(chart, p.maximum, &maximum, 1) != 0) && ok;
  ok = (g->PEnset(chart, p.ticksShown, ticksShown) != 0) && ok;
  if (ok && linear) {
    ok = (g->PEvset(chart, p.majorStep, &major, 1) != 0) && ok;
    ok = (g->PEvset(chart, p.minorStep, &minor, 1) != 0) && ok;
  }
  // The label is sent whatever came before, and its own outcome is kept apart for the vertical
  // branch below.
  const bool labelled = g->PEszset(chart, p.label, label) != 0;
  ok = labelled && ok;
  if (furtherProperty) ok = (g->PEnset(chart, furtherProperty, furtherValue) != 0) && ok;
  int result = 0;
  // A horizontal axis gets its colour only when all calls so far succeeded, and selects the
  // working axis again first. A vertical one needs only the label call. The result is that of the
  // colour call, or 0 if it was not made.
  if (horizontal) {
    if (ok && g->PEnset(chart, kWorkingAxis, workingAxis) != 0) result = g->PEnset(chart, p.color, color);
  } else if (labelled) {
    result = g->PEnset(chart, p.color, color);
  }
  g->PEszset(chart, p.numberFormat, format);
  return result;
}

}  // namespace

// --- vertical

CXYPlotAxis_Y::CXYPlotAxis_Y(int index, CXYPlotSetupData* settings, CXYPlotAxisSize* range,
                             CXYPlotGraphics* graphics)
    : CXYPlotAxis(index, settings, range, graphics), m_nChartAxis(index == 0 ? 0 : index - 1) {}

int CXYPlotAxis_Y::InitializeAxis(HWND chart) {
  UpdateAxis();
  // Axes 1 to 4 use chart axes 0 to 3 and alternate sides: 1 and 3 left, 2 and 4 right. Axis 0 is
  // chart axis 0 on the left.
  const bool right = m_nIndex == 2 || m_nIndex == 4;
  char format[32];
  NumberFormat(format, sizeof format);
  const int result = ConfigureChartAxis(m_pGraphics, chart, right ? kRight : kLeft, m_nChartAxis, false, m_bInverted,
                                        m_nScaleKind, m_dChartMinimum, m_dChartMaximum, m_bTicksShown,
                                        m_nScaleKind == 1, m_dMajorStep, m_dMinorStep, Setup().m_szAxisLabel,
                                        right ? 3225 : 0, 2, AxisColor(), format);
  SetCurveAttributes(chart);
  return result;
}

void CXYPlotAxis_Y::SetPoint(HWND chart, const CProcessedData* record, int index, float other) {
  const float own = ValueOf(record);
  const int curve = m_nCurrentCurve;
  m_pGraphics->PEvsetcellEx(chart, kXValues, curve, index, &other);
  m_pGraphics->PEvsetcellEx(chart, kYValues, curve, index, &own);
}

// --- horizontal

int CXYPlotAxis_X::InitializeAxis(HWND chart) {
  UpdateAxis();
  const bool top = m_nIndex == 2;
  char format[32];
  NumberFormat(format, sizeof format);
  // An axis count of 2 or 3 gives 2, and a count of 4 gives 4. The bottom axis does not send this
  // value.
  const int topSubsets = std::max(2, 2 * (m_pSettings->m_nNumberOfAxes - 2));
  const int result = ConfigureChartAxis(m_pGraphics, chart, top ? kTop : kBottom, top ? 1 : 0, true, m_bInverted,
                                        m_nScaleKind, m_dChartMinimum, m_dChartMaximum, m_bTicksShown,
                                        m_nScaleKind == 1, m_dMajorStep, m_dMinorStep, Setup().m_szAxisLabel,
                                        top ? 3661 : 0, topSubsets, AxisColor(), format);
  SetCurveAttributes(chart);
  return result;
}

void CXYPlotAxis_X::SetPoint(HWND chart, const CProcessedData* record, int index, float other) {
  const float own = ValueOf(record);
  const int curve = m_nCurrentCurve;
  m_pGraphics->PEvsetcellEx(chart, kXValues, curve, index, &own);
  m_pGraphics->PEvsetcellEx(chart, kYValues, curve, index, &other);
}

// --- the extra horizontal axes

CXYPlotAxisEx_X::CXYPlotAxisEx_X(int index, CXYPlotSetupData* settings, CXYPlotAxisSize* range,
                                 CXYPlotAxisSize* hostRange, CXYPlotGraphics* graphics)
    : CXYPlotAxis(index, settings, range, graphics), m_pHostRange(hostRange) {}

// UpdateAxis must have run: a linear own range is taken from the chart limits, which are already
// negated and swapped when reversed. The host's limits are worked out from its view range, so its
// axis object is not needed.
void CXYPlotAxisEx_X::Ranges(double* hostMin, double* hostMax, double* ownMin, double* ownMax) const {
  double lo = m_pHostRange->m_dMinimum, hi = m_pHostRange->m_dMaximum;
  WidenEmptyRange(&lo, &hi);
  *hostMin = m_pHostRange->m_bReverse ? -hi : lo;
  *hostMax = m_pHostRange->m_bReverse ? -lo : hi;
  if (m_pRange->m_bLogarithmic) {
    double own0 = m_pRange->m_dMinimum, own1 = m_pRange->m_dMaximum;
    WidenEmptyRange(&own0, &own1);
    *ownMin = own0;
    *ownMax = own1;
  } else {
    *ownMin = m_dChartMinimum;
    *ownMax = m_dChartMaximum;
  }
}

int CXYPlotAxisEx_X::InitializeAxis(HWND chart) {
  UpdateAxis();
  // Until this runs m_k is 0, and MapValue would give the same coordinate for every value it can
  // map.
  ComputeMapping();
  m_record = SExtraAxisRecord{};
  const bool log = m_pRange->m_bLogarithmic != 0;
  // On a log axis the record carries exponents, so limits of 1 and 1000 become 0 and 3. A limit
  // without a logarithm is entered as 0.
  auto shown = [&](double v) { return static_cast<float>(log ? (v > 0 ? std::log10(v) : 0.0) : v); };
  m_record.minimum = shown(m_dChartMinimum);
  m_record.maximum = shown(m_dChartMaximum);
  std::snprintf(m_record.label, sizeof m_record.label, "%.63s", Setup().m_szAxisLabel);
  m_record.major = static_cast<float>(m_dMajorStep);
  m_record.minor = static_cast<float>(m_dMinorStep);
  char format[32];
  NumberFormat(format, sizeof format);
  std::snprintf(m_record.format, sizeof m_record.format, "%.15s", format);
  m_record.inverted = m_bInverted;
  m_record.logarithmic = Setup().m_nScaleType;
  m_record.color = AxisColor();
  m_pGraphics->PEvset(chart, m_nIndex == 3 ? 3693 : 3694, &m_record, 1);
  SetCurveAttributes(chart);
  return 1;
}

// The raw value goes to MapValue, not the one from ValueOf, because the linear mappings apply the
// sign themselves and a second negation would undo the first. A missing value skips the mapping,
// which would turn it into an ordinary coordinate.
void CXYPlotAxisEx_X::SetPoint(HWND chart, const CProcessedData* record, int index, float other) {
  float mapped = kMissingFloat;
  if (record && record->m_pValues && m_nIndex < record->GetCapacity() && record->m_pValues[m_nIndex] != kMissingValue)
    mapped = MapValue(record->m_pValues[m_nIndex]);
  const int curve = m_nCurrentCurve;
  m_pGraphics->PEvsetcellEx(chart, kXValues, curve, index, &mapped);
  m_pGraphics->PEvsetcellEx(chart, kYValues, curve, index, &other);
}

void CXYPlotAxisEx_X_LinLin::ComputeMapping() {
  double hostMin, hostMax, ownMin, ownMax;
  Ranges(&hostMin, &hostMax, &ownMin, &ownMax);
  // Host 0 to 10 and own 20 to 40 give 0.5, so 30 lands at (30 - 20) * 0.5 + 0 = 5.
  m_k = (hostMax - hostMin) / (ownMax - ownMin);
  m_hostMin = hostMin;
  m_ownMin = ownMin;
}

float CXYPlotAxisEx_X_LinLin::MapValue(double v) const {
  // If that own range is reversed it is -40 to -20, and 25 lands at (-25 + 40) * 0.5 = 7.5.
  return static_cast<float>((v * Sign() - m_ownMin) * m_k + m_hostMin);
}

void CXYPlotAxisEx_X_LinLog::ComputeMapping() {
  double hostMin, hostMax, ownMin, ownMax;
  Ranges(&hostMin, &hostMax, &ownMin, &ownMax);
  // Host 0 to 30 and own 1 to 1000 give 30 / 3 = 10 per decade, so 100 lands at 20.
  m_k = (hostMax - hostMin) / (std::log10(ownMax) - std::log10(ownMin));
  m_hostMin = hostMin;
  m_ownMin = std::log10(ownMin);
}

float CXYPlotAxisEx_X_LinLog::MapValue(double v) const {
  // Zero and negative values have no logarithm and become missing. Written this way round, the
  // test catches NaN as well.
  if (!(v > 0)) return kMissingFloat;
  return static_cast<float>((std::log10(v) - m_ownMin) * m_k + m_hostMin);
}

void CXYPlotAxisEx_X_LogLin::ComputeMapping() {
  double hostMin, hostMax, ownMin, ownMax;
  Ranges(&hostMin, &hostMax, &ownMin, &ownMax);
  // Interpolation runs over the host's exponents: host 1 to 100 and own 0 to 10 give 0.2, so 5
  // yields exponent 1 and lands at 10.
  m_k = (std::log10(hostMax) - std::log10(hostMin)) / (ownMax - ownMin);
  m_hostMin = std::log10(hostMin);
  m_ownMin = ownMin;
}

float CXYPlotAxisEx_X_LogLin::MapValue(double v) const {
  return static_cast<float>(std::pow(10.0, (v * Sign() - m_ownMin) * m_k + m_hostMin));
}

void CXYPlotAxisEx_X_LogLog::ComputeMapping() {
  double hostMin, hostMax, ownMin, ownMax;
  Ranges(&hostMin, &hostMax, &ownMin, &ownMax);
  // Host 1 to 100 and own 10 to 1000 give 2 / 2 = 1, so 100 yields exponent (2 - 1) * 1 + 0 = 1
  // and lands at 10.
  m_k = (std::log10(hostMax) - std::log10(hostMin)) / (std::log10(ownMax) - std::log10(ownMin));
  m_hostMin = std::log10(hostMin);
  m_ownMin = std::log10(ownMin);
}

float CXYPlotAxisEx_X_LogLog::MapValue(double v) const {
  if (!(v > 0)) return kMissingFloat;
  return static_cast<float>(std::pow(10.0, (std::log10(v) - m_ownMin) * m_k + m_hostMin));
}

}  // namespace CV2004
