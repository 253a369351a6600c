/*
 * Holds the settings of one plot axis and the range arithmetic for scrolling, zooming and paging
 * it. The settings record owns its calculation object, goes to and from XML, and derives its drawn
 * label and a consistent scale in PrepareForGraphing, which both ReadXML and
 * InitializeAllCalcObjects run after changing the variable. CXYPlotAxisSize takes a copy of the
 * range through SetFromAxis, so moving the view leaves the settings as they were. Its moves go
 * through CWorkingRange, which turns a logarithmic range into decades, lets the method shift the
 * ends, and writes them back on Store.
 */
#include "castview/displays/XYPlotAxisSetupData.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "castview/hub/CastviewCalculator.h"
#include "castview/displays/XMLValueFields.h"
#include "platform/calc/Calc.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

// The destination must hold 260 bytes, the size of both label buffers, because the limit is fixed
// here and not passed in. Longer text is cut to 259 characters and a terminator; null gives an
// empty label.
void CopyText(char* destination, const char* source) {
  std::snprintf(destination, 260, "%s", source ? source : "");
}

// Builds an empty object of the same calculation ID and then copies the contents into it. The
// caller owns the result. A failure at either step gives null, and the half-made object is freed
// by the unique_ptr.
CCalc* CopyOfCalc(const CCalc* calc) {
  if (!calc) return nullptr;
  std::unique_ptr<CCalc> copy(CreateCalcObject(calc->GetCalcID()));
  if (!copy || !CopyCalcObject(copy.get(), calc)) return nullptr;
  return copy.release();
}

void LogTrace(const std::string& text) {
  TWUtility::CDiagnostics::Log(text.c_str(), TWUtility::CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
}

}  // namespace

// The member defaults are in place before the assignment runs, so m_pCalc is null and SetCalc has
// nothing stale to delete.
CXYPlotAxisSetupData::CXYPlotAxisSetupData(const CXYPlotAxisSetupData& other) : IDocObj() { *this = other; }

CXYPlotAxisSetupData& CXYPlotAxisSetupData::operator=(const CXYPlotAxisSetupData& o) {
  if (this == &o || *this == o) return *this;
  // The calculation is duplicated because each record deletes its own; sharing the pointer would
  // delete it twice. If the copy fails, this axis ends up without a variable while the other
  // fields are still taken over.
  SetCalc(CopyOfCalc(o.m_pCalc));
  m_bLabelAxisWithVariable = o.m_bLabelAxisWithVariable;
  std::memcpy(m_szCustomLabel, o.m_szCustomLabel, sizeof m_szCustomLabel);
  std::memcpy(m_szAxisLabel, o.m_szAxisLabel, sizeof m_szAxisLabel);
  m_nLineType = o.m_nLineType;
  m_nAxisColor = o.m_nAxisColor;
  m_nScaleType = o.m_nScaleType;
  m_bReverseScaleDirection = o.m_bReverseScaleDirection;
  m_bAutoPageThisAxis = o.m_bAutoPageThisAxis;
  m_nMajorDivisions = o.m_nMajorDivisions;
  m_nMinorDivisions = o.m_nMinorDivisions;
  m_nDecimalDigits = o.m_nDecimalDigits;
  m_dMinimumValue = o.m_dMinimumValue;
  m_dMaximumValue = o.m_dMaximumValue;
  m_nUpcastLineColor = o.m_nUpcastLineColor;
  m_nDowncastLineColor = o.m_nDowncastLineColor;
  return *this;
}

CXYPlotAxisSetupData::~CXYPlotAxisSetupData() { delete m_pCalc; }

bool CXYPlotAxisSetupData::operator==(const CXYPlotAxisSetupData& o) const {
  // Both sides must have a calculation or both must lack one; only then are the objects compared,
  // so CalcObjectsEqual is not reached with a null pointer.
  const bool calcsEqual = (m_pCalc == nullptr) == (o.m_pCalc == nullptr) &&
                          (m_pCalc == nullptr || CalcObjectsEqual(m_pCalc, o.m_pCalc));
  // The labels are compared over the whole 260 bytes, including what lies after the terminator,
  // which is why operator= copies the whole buffers too.
  return calcsEqual && std::memcmp(m_szCustomLabel, o.m_szCustomLabel, sizeof m_szCustomLabel) == 0 &&
         std::memcmp(m_szAxisLabel, o.m_szAxisLabel, sizeof m_szAxisLabel) == 0 &&
         m_bLabelAxisWithVariable == o.m_bLabelAxisWithVariable && m_nLineType == o.m_nLineType &&
         m_nAxisColor == o.m_nAxisColor && m_nScaleType == o.m_nScaleType &&
         m_bReverseScaleDirection == o.m_bReverseScaleDirection && m_bAutoPageThisAxis == o.m_bAutoPageThisAxis &&
         m_nMajorDivisions == o.m_nMajorDivisions && m_nMinorDivisions == o.m_nMinorDivisions &&
         m_nDecimalDigits == o.m_nDecimalDigits && m_dMinimumValue == o.m_dMinimumValue &&
         m_dMaximumValue == o.m_dMaximumValue && m_nUpcastLineColor == o.m_nUpcastLineColor &&
         m_nDowncastLineColor == o.m_nDowncastLineColor;
}

void CXYPlotAxisSetupData::SetCalc(CCalc* calc) {
  // Setting the pointer already held must do nothing: going on would delete the object and then
  // keep its dangling address.
  if (calc == m_pCalc) return;
  delete m_pCalc;
  m_pCalc = calc;
}

void CXYPlotAxisSetupData::SetCustomLabel(const char* text) { CopyText(m_szCustomLabel, text); }

LONG CXYPlotAxisSetupData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueWriter write{node};
  if (m_pCalc) {
    // The ID stands beside the "Calc" element because ReadXML needs it first, to create an object
    // of the right kind that can then read its own contents. The derived m_szAxisLabel is not
    // written; it is rebuilt after reading.
    node->PutChildWithIntAttribute("CalcID", m_pCalc->GetCalcID(), "value");
    write.Object("Calc", *m_pCalc);
  }
  write.Int("LabelAxisWithVariable", m_bLabelAxisWithVariable)
      .Text("CustomLabel", m_szCustomLabel)
      .Int("LineType", m_nLineType)
      .Int("AxisColor", m_nAxisColor)
      .Int("ScaleType", m_nScaleType)
      .Double("MinimumValue", m_dMinimumValue)
      .Double("MaximumValue", m_dMaximumValue)
      .Int("MajorDivisions", m_nMajorDivisions)
      .Int("MinorDivisions", m_nMinorDivisions)
      .Int("ReverseScaleDirection", m_bReverseScaleDirection)
      .Int("DecimalDigits", m_nDecimalDigits)
      .Int("AutoPageThisAxis", m_bAutoPageThisAxis)
      .Int("UpcastLineColor", m_nUpcastLineColor)
      .Int("DowncastLineColor", m_nDowncastLineColor);
  return write.result;
}

LONG CXYPlotAxisSetupData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = 0;
  int calcID = kNoVariableCalcID;
  // A missing or unreadable ID is treated as the no-variable calculation and is not an error in
  // itself.
  if (node->GetChildIntAttribute("CalcID", &calcID, "value") != 0) calcID = kNoVariableCalcID;
  SetCalc(CreateCalcObject(calcID));
  if (m_pCalc) {
    const LONG read = node->ReadChildObject("Calc", m_pCalc);
    // A result of 1 replaces the object with the no-variable calculation and does not count as a
    // failure. Any other nonzero result fails the read, unless the axis had no variable to begin
    // with.
    if (read == 1)
      SetCalc(CreateCalcObject(kNoVariableCalcID));
    else if (read != 0 && calcID != kNoVariableCalcID)
      result = TWLXML::XML_E_FAIL;
  }
  // Reached with null when no object could be created for the ID. The no-variable calculation
  // steps in, and the read fails only if that cannot be created either.
  if (!m_pCalc) {
    SetCalc(CreateCalcObject(kNoVariableCalcID));
    if (!m_pCalc) result = TWLXML::XML_E_FAIL;
  }
  CValueReader read{node};
  read.Int("LabelAxisWithVariable", m_bLabelAxisWithVariable);
  char label[260] = {};
  if (read.Text("CustomLabel", label, sizeof label)) CopyText(m_szCustomLabel, label);
  read.Int("LineType", m_nLineType);
  read.Int("AxisColor", m_nAxisColor);
  read.Int("ScaleType", m_nScaleType);
  read.Double("MinimumValue", m_dMinimumValue);
  read.Double("MaximumValue", m_dMaximumValue);
  // Equal ends are accepted here. A failure is only noted, so the remaining fields are still read
  // and prepared.
  if (m_dMaximumValue < m_dMinimumValue) result = TWLXML::XML_E_FAIL;
  read.Int("MajorDivisions", m_nMajorDivisions);
  read.Int("MinorDivisions", m_nMinorDivisions);
  read.Int("ReverseScaleDirection", m_bReverseScaleDirection);
  read.Int("DecimalDigits", m_nDecimalDigits);
  read.Int("AutoPageThisAxis", m_bAutoPageThisAxis);
  read.Int("UpcastLineColor", m_nUpcastLineColor);
  read.Int("DowncastLineColor", m_nDowncastLineColor);
  PrepareForGraphing();
  return result;
}

int CXYPlotAxisSetupData::PrepareForGraphing() {
  // Any nonzero scale type is normalised to 1, and the reverse flag is cleared with it. Without a
  // calculation the label below stays as it was.
  if (m_nScaleType != 0) {
    m_bReverseScaleDirection = 0;
    m_nScaleType = 1;
  }
  if (m_pCalc) {
    if (m_bLabelAxisWithVariable)
      CopyText(m_szAxisLabel, m_pCalc->FullName().c_str());
    else
      std::snprintf(m_szAxisLabel, sizeof m_szAxisLabel, "%.259s", m_szCustomLabel);
    LogTrace(tw::os::CrtFormat("CXYPlotAxisSetupData::PrepareForGraphing(): Axis label is \"%s\"\n", m_szAxisLabel));
  }
  return 1;
}

int CXYPlotAxisSetupData::InitializeAllCalcObjects(int* changed) {
  if (!m_pCalc) return 0;
  if (!CCastviewCalculator::RegisterCalc(m_pCalc)) {
    CCalc* substitute = CCastviewCalculator::FindSubstituteCalc(m_pCalc);
    // With no substitute the axis keeps its unregistered variable and still answers 1; the label
    // is not refreshed. `changed` is written only on a substitution, so the caller has to set it
    // to 0 beforehand.
    if (!substitute) return 1;
    SetCalc(substitute);
    LogTrace("CXYPlotAxisSetupData::InitializeAllCalcObjects just did a CCalc substitution\n");
    if (changed) *changed = 1;
  }
  PrepareForGraphing();
  return 1;
}

void CXYPlotAxisSetupData::GetNumberFormat(char* text, unsigned size) const {
  // The precision cuts the string of twelve zeros to length: 3 digits give "|,.000|", and a
  // negative count gives "|,.|".
  const int zeros = m_nDecimalDigits < 0 ? 0 : (m_nDecimalDigits > 12 ? 12 : m_nDecimalDigits);
  std::snprintf(text, size, "|,.%.*s|", zeros, "000000000000");
}

// --- CXYPlotAxisSize

void CXYPlotAxisSize::SetFromAxis(const CXYPlotAxisSetupData& axis, int autoPagePercent) {
  m_dMinimum = axis.m_dMinimumValue;
  m_dMaximum = axis.m_dMaximumValue;
  m_bLogarithmic = axis.m_nScaleType != 0 ? 1 : 0;
  m_bReverse = m_bLogarithmic ? 0 : (axis.m_bReverseScaleDirection != 0 ? 1 : 0);
  m_nAutoPagePercent = autoPagePercent;
}

bool CXYPlotAxisSize::operator==(const CXYPlotAxisSize& o) const {
  return m_nAutoPagePercent == o.m_nAutoPagePercent && m_dMinimum == o.m_dMinimum && m_dMaximum == o.m_dMaximum &&
         m_bReverse == o.m_bReverse && m_bLogarithmic == o.m_bLogarithmic;
}

namespace {

// The range in the coordinates the arithmetic works in, and back.
struct CWorkingRange {
  // A reference to the range being edited: changes to lo and hi have no effect on it until Store
  // is called.
  CXYPlotAxisSize& size;
  double lo, hi;
  explicit CWorkingRange(CXYPlotAxisSize& s)
      : size(s),
        lo(s.m_bLogarithmic ? std::log10(s.m_dMinimum) : s.m_dMinimum),
        hi(s.m_bLogarithmic ? std::log10(s.m_dMaximum) : s.m_dMaximum) {}
  void Store() {
    size.m_dMinimum = size.m_bLogarithmic ? std::pow(10.0, lo) : lo;
    size.m_dMaximum = size.m_bLogarithmic ? std::pow(10.0, hi) : hi;
  }
};

}  // namespace

void CXYPlotAxisSize::Zoom(bool zoomIn) {
  CWorkingRange r(*this);
  const double d = r.hi - r.lo;
  const double centre = r.lo + d / 2.0;
  // Half of the new width. For 10 to 30 the centre is 20: zooming in gives 15 to 25, zooming out 0
  // to 40. On a logarithmic axis 1 to 100 is 0 to 2 decades, so zooming in gives 0.5 to 1.5, about
  // 3.16 to 31.6.
  const double half = zoomIn ? d / 4.0 : d;
  r.lo = centre - half;
  r.hi = centre + half;
  r.Store();
}

void CXYPlotAxisSize::Scroll(int axisIndex, int plotTypeParity, bool horizontal, bool positive, double percent) {
  if (horizontal != ((axisIndex == 0) != (plotTypeParity == 0))) return;
  // On a reversed axis the values run the other way across the screen, so the same scroll
  // direction has to move the range with the opposite sign.
  if (m_bReverse && !m_bLogarithmic) positive = !positive;
  CWorkingRange r(*this);
  const double shift = percent / 100.0 * (r.hi - r.lo);
  r.lo += positive ? shift : -shift;
  r.hi += positive ? shift : -shift;
  r.Store();
}

bool CXYPlotAxisSize::AutoPage(double value) {
  if (value == kMissingValue || !std::isfinite(value)) return false;
  if (m_bLogarithmic) {
    if (value <= 0) return false;
    value = std::log10(value);
  }
  CWorkingRange r(*this);
  const double width = r.hi - r.lo;
  // Range 0 to 100 with 50 percent gives a step of 50. A value of 230 lies 130 above the top, 2.6
  // steps, rounded up to 3, so the range becomes 150 to 250. A value of exactly either end moves
  // nothing.
  const double step = m_nAutoPagePercent / 100.0 * width;
  if (!std::isfinite(width) || !(width > 0) || !(step > 0) || !std::isfinite(step)) return false;
  double steps = 0;
  if (value < r.lo)
    steps = -std::ceil((r.lo - value) / step);
  else if (value > r.hi)
    steps = std::ceil((value - r.hi) / step);
  if (steps == 0 || !std::isfinite(steps)) return false;
  r.lo += steps * step;
  r.hi += steps * step;
  r.Store();
  return true;
}

void CXYPlotAxisSize::ZoomInToRectangle(double a, double b) {
  const double oldMax = m_dMaximum, oldMin = m_dMinimum;
  const bool reversed = m_bReverse && !m_bLogarithmic;
  CWorkingRange r(*this);
  // A reversed axis starts at its maximum, so its range is negated to make the fractions run
  // upwards from the start. For 0 to 100 reversed with a = 0.1 and b = 0.3, the range -100 to 0
  // gives -90 and -70, stored as 70 to 90.
  const double lo = reversed ? -r.hi : r.lo;
  const double hi = reversed ? -r.lo : r.hi;
  const double newLow = lo + (hi - lo) * a;
  const double newHigh = lo + (hi - lo) * b;
  r.lo = reversed ? -newHigh : newLow;
  r.hi = reversed ? -newLow : newHigh;
  r.Store();
  LogTrace(tw::os::CrtFormat(
      "CXYPlotAxisSize::ZoomInToRectangle: LOG = %d, REVERSE = %d, OldMax = %lf, OldMin = %lf, scaleMax = %lf, "
      "scaleMin = %lf, NewMax = %lf, NewMin = %lf\n",
      m_bLogarithmic, m_bReverse, oldMax, oldMin, hi, lo, m_dMaximum, m_dMinimum));
}

void WidenEmptyRange(double* minimum, double* maximum) {
  if (!std::isfinite(*minimum) || !std::isfinite(*maximum)) {
    *minimum = 0.0;
    *maximum = 1.0;
    return;
  }
  // A maximum below the minimum is handled like an empty range: the maximum is dropped and the
  // range is built around the minimum.
  if (*maximum > *minimum) return;
  const double centre = *minimum;
  // Half the magnitude on each side, so 10 becomes 5 to 15 and -4 becomes -6 to -2; fabs keeps the
  // ends in order for negative values. Zero has no magnitude to scale by and becomes -0.5 to 0.5.
  const double half = centre != 0.0 ? std::fabs(centre) * 0.5 : 0.5;
  *minimum = centre - half;
  *maximum = centre + half;
}

}  // namespace CV2004
