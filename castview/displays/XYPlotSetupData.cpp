/*
 * Holds the rules by which the settings of a plot and of its contour lines are copied, compared,
 * checked and kept as XML. Assignment goes through a comparison first and copies only when
 * something differs, so the comparing and the copying code have to agree on the fields. Writing
 * and reading work on a node tree in which a child that was opened is closed again before the
 * method returns. Values from a file or from another object are partly forced into range on the
 * way in, while the tick check only reports to the user and changes nothing. The plot type decides
 * how the axes are named and whether two setups can share contours at all.
 */
#include "castview/displays/XYPlotSetupData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "castview/hub/ModelessDialogPosition.h"
#include "castview/displays/XMLValueFields.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/MessageBox.h"

namespace CV2004 {

namespace {

// The destination must have room for 260 chars and must not overlap the source. The precision of
// 259 also ends the reading of the source there, so a longer text is cut and still gets its
// terminating zero. Null gives an empty text.
void CopyText(char* destination, const char* source) {
  std::snprintf(destination, 260, "%.259s", source ? source : "");
}

// The auto page step is a percent of the axis' width: below 30 a page
// moves too little to keep up with a cast, above 100 it leaves data out.
constexpr int kLeastAutoPagePercent = 30;
constexpr int kMostAutoPagePercent = 100;

}  // namespace

// --- CXYPlotSetupTS

bool CXYPlotSetupTS::Equals(const CXYPlotSetupTS& o) const {
  // Doubles are compared exactly, without a tolerance: a start of 0.3 and one computed as 0.1 +
  // 0.2 count as different.
  return m_ContourVariable == o.m_ContourVariable && m_Start == o.m_Start && m_Interval == o.m_Interval &&
         m_SigDigits == o.m_SigDigits && m_PointsPerLine == o.m_PointsPerLine &&
         m_LabelPositionPct == o.m_LabelPositionPct && m_LabelSize == o.m_LabelSize && m_LineType == o.m_LineType &&
         m_Color == o.m_Color;
}

// The calls are chained on one writer, and its `result` stands for the whole chain. The names must
// stay the same as those in ReadXML, or stored values are no longer found.
LONG CXYPlotSetupTS::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueWriter write{node};
  write.Int("ContourVariable", m_ContourVariable)
      .Double("Start", m_Start)
      .Double("Interval", m_Interval)
      .Int("SigDigits", m_SigDigits)
      .Int("PointsPerLine", m_PointsPerLine)
      .Double("LabelPositionPct", m_LabelPositionPct)
      .Int("LabelSize", m_LabelSize)
      .Int("LineType", m_LineType)
      .Int("Color", m_Color);
  return write.result;
}

LONG CXYPlotSetupTS::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueReader read{node};
  read.Int("ContourVariable", m_ContourVariable);
  read.Double("Start", m_Start);
  read.Double("Interval", m_Interval);
  read.Int("SigDigits", m_SigDigits);
  read.Int("PointsPerLine", m_PointsPerLine);
  read.Double("LabelPositionPct", m_LabelPositionPct);
  read.Int("LabelSize", m_LabelSize);
  read.Int("LineType", m_LineType);
  // Color is the one value whose failed read ends the method at once, with 1; for the others the
  // verdict is left to `read.Result()`.
  if (!read.Int("Color", m_Color)) return 1;
  return read.Result();
}

// --- CXYPlotSetupData

CXYPlotSetupData::CXYPlotSetupData() {
  // Pressure increases downward.
  m_Axes[0].m_bReverseScaleDirection = 1;
}

// The base part is copied by the initializer because CopyFrom handles only the members of this
// class.
CXYPlotSetupData::CXYPlotSetupData(const CXYPlotSetupData& other) : CDisplaySettings(other) { CopyFrom(other); }

CXYPlotSetupData& CXYPlotSetupData::operator=(const CXYPlotSetupData& other) {
  CopyIfDifferent(other);
  return *this;
}

// The bound is the size of the array, not the number of axes in use. Null comes back for an index
// out of range and also for an axis that has no calc, so callers have to test for it.
CCalc* CXYPlotSetupData::GetCalc(int index) {
  return index >= 0 && index < kMaxPlotAxes ? m_Axes[index].m_pCalc : nullptr;
}

// Every axis is visited, also those beyond the number in use, and all get the same `changed`
// pointer. The result is TRUE whatever the axes did, so only `changed` can tell the caller
// something.
BOOL CXYPlotSetupData::InitializeAllCalcObjects(CCTD* /*configuration*/, int* changed) {
  for (CXYPlotAxisSetupData& axis : m_Axes) axis.InitializeAllCalcObjects(changed);
  return TRUE;
}

void CXYPlotSetupData::SetTitle(const char* text) { CopyText(m_szTitle, text); }
void CXYPlotSetupData::SetFont(const char* text) { CopyText(m_szFont, text); }
// Out-of-range values are moved to the nearer end instead of being refused: -1 becomes 0 and 7
// becomes 3.
void CXYPlotSetupData::SetGridLinePlacement(int value) { m_GridLinePlacement = std::clamp(value, 0, 3); }
void CXYPlotSetupData::SetGridStyle(int value) { m_GridStyle = std::clamp(value, 0, 3); }

// Leaves the base class part alone; callers copy that themselves. A new setting has to be added
// here, in IsEqual, in WriteXML and in ReadXML, or it gets lost in one of these ways.
void CXYPlotSetupData::CopyFrom(const CXYPlotSetupData& o) {
  // Copying onto itself must stop here, since memcpy does not allow source and destination to
  // overlap.
  if (this == &o) return;
  m_ResolutionForRedraw = o.m_ResolutionForRedraw;
  m_OutputOptions.Copy(o.m_OutputOptions);
  // The whole array is copied, not just the text up to its zero, because IsEqual compares all the
  // bytes.
  std::memcpy(m_szFont, o.m_szFont, sizeof m_szFont);
  m_FontSize = o.m_FontSize;
  for (int i = 0; i < kMaxPlotAxes; ++i) m_Axes[i] = o.m_Axes[i];
  m_ShowToolBar = o.m_ShowToolBar;
  m_nLastSetupPage = o.m_nLastSetupPage;
  m_MarkLineLabelType = o.m_MarkLineLabelType;
  m_QueueSizeLimit = o.m_QueueSizeLimit;
  m_RedrawBufferSize = o.m_RedrawBufferSize;
  m_WindowRectangle = o.m_WindowRectangle;
  std::memcpy(m_szTitle, o.m_szTitle, sizeof m_szTitle);
  m_PlotType = o.m_PlotType;
  // The copy can differ from its source here: a source with 1 axis gives a copy with 2, and
  // IsEqual then reports the two as different.
  m_nNumberOfAxes = std::clamp<int32_t>(o.m_nNumberOfAxes, 2, kMaxPlotAxes);
  m_TitleColor = o.m_TitleColor;
  SetGridLinePlacement(o.m_GridLinePlacement);
  SetGridStyle(o.m_GridStyle);
  m_GridColor = o.m_GridColor;
  m_GridInFront = o.m_GridInFront;
  m_InsideBackgroundColor = o.m_InsideBackgroundColor;
  m_OutsideBackgroundColor = o.m_OutsideBackgroundColor;
  m_ShowFireSequence = o.m_ShowFireSequence;
  m_ShowBottleFireLines = o.m_ShowBottleFireLines;
  m_BottleFireLineLabelType = std::clamp<int32_t>(o.m_BottleFireLineLabelType, 0, 2);
  m_BottleFireLineType = o.m_BottleFireLineType;
  m_BottleFireLineColor = o.m_BottleFireLineColor;
  m_DisplayDowncastOnly = o.m_DisplayDowncastOnly;
  m_AutoPageSingleAxis = o.m_AutoPageSingleAxis;
  m_ShowMarkLines = o.m_ShowMarkLines;
  m_MarkLineStyle = o.m_MarkLineStyle;
  m_MarkLineColor = o.m_MarkLineColor;
  m_MonochromePlot = o.m_MonochromePlot;
  m_ShowPlotShadow = o.m_ShowPlotShadow;
  m_BlackTextAxes = o.m_BlackTextAxes;
  m_EnableUpcastLineColors = o.m_EnableUpcastLineColors;
  m_PlotOffScaleData = o.m_PlotOffScaleData;
  m_MinimumPressureToEnableUpcastColors = o.m_MinimumPressureToEnableUpcastColors;
  m_PressureDecreaseToEnableUpcastColors = o.m_PressureDecreaseToEnableUpcastColors;
  m_NumberOfSecondsBetweenPlotUpdates = o.m_NumberOfSecondsBetweenPlotUpdates;
  m_AutoPagePercent = o.m_AutoPagePercent;
  m_TS.Copy(o.m_TS);
}

// Goes from the base part through texts and axes to the single fields and stops at the first
// difference. m_nLastSetupPage is not compared, so a difference in it alone does not count as a
// change.
BOOL CXYPlotSetupData::IsEqual(const CXYPlotSetupData& o) const {
  if (CDisplaySettings::operator!=(o)) return FALSE;
  // Bytes behind the terminating zero count too: "Depth" written over "Temperature" leaves "ature"
  // behind it and differs from a "Depth" in a zeroed array.
  if (std::memcmp(m_szTitle, o.m_szTitle, sizeof m_szTitle) != 0 ||
      std::memcmp(m_szFont, o.m_szFont, sizeof m_szFont) != 0)
    return FALSE;
  // Axes beyond m_nNumberOfAxes are compared as well, which matches CopyFrom copying all of them.
  for (int i = 0; i < kMaxPlotAxes; ++i)
    if (m_Axes[i] != o.m_Axes[i]) return FALSE;
  const RECT& a = m_WindowRectangle;
  const RECT& b = o.m_WindowRectangle;
  return m_OutputOptions.IsEqual(o.m_OutputOptions) && m_PlotType == o.m_PlotType &&
         m_nNumberOfAxes == o.m_nNumberOfAxes && m_TitleColor == o.m_TitleColor && m_FontSize == o.m_FontSize &&
         m_GridLinePlacement == o.m_GridLinePlacement && m_GridStyle == o.m_GridStyle &&
         m_GridColor == o.m_GridColor && m_GridInFront == o.m_GridInFront &&
         m_InsideBackgroundColor == o.m_InsideBackgroundColor &&
         m_OutsideBackgroundColor == o.m_OutsideBackgroundColor && m_ShowFireSequence == o.m_ShowFireSequence &&
         m_ShowBottleFireLines == o.m_ShowBottleFireLines &&
         m_BottleFireLineLabelType == o.m_BottleFireLineLabelType &&
         m_BottleFireLineType == o.m_BottleFireLineType && m_BottleFireLineColor == o.m_BottleFireLineColor &&
         m_DisplayDowncastOnly == o.m_DisplayDowncastOnly && m_AutoPageSingleAxis == o.m_AutoPageSingleAxis &&
         m_ShowMarkLines == o.m_ShowMarkLines && m_MarkLineStyle == o.m_MarkLineStyle &&
         m_MarkLineColor == o.m_MarkLineColor && m_MarkLineLabelType == o.m_MarkLineLabelType &&
         m_MonochromePlot == o.m_MonochromePlot && m_ShowPlotShadow == o.m_ShowPlotShadow &&
         m_BlackTextAxes == o.m_BlackTextAxes && m_EnableUpcastLineColors == o.m_EnableUpcastLineColors &&
         m_PlotOffScaleData == o.m_PlotOffScaleData &&
         m_MinimumPressureToEnableUpcastColors == o.m_MinimumPressureToEnableUpcastColors &&
         m_PressureDecreaseToEnableUpcastColors == o.m_PressureDecreaseToEnableUpcastColors &&
         m_NumberOfSecondsBetweenPlotUpdates == o.m_NumberOfSecondsBetweenPlotUpdates &&
         m_QueueSizeLimit == o.m_QueueSizeLimit && m_RedrawBufferSize == o.m_RedrawBufferSize &&
         m_ResolutionForRedraw == o.m_ResolutionForRedraw && m_ShowToolBar == o.m_ShowToolBar &&
         m_AutoPagePercent == o.m_AutoPagePercent && a.left == b.left && a.top == b.top && a.right == b.right &&
         a.bottom == b.bottom && m_TS.Equals(o.m_TS);
}

// Equal settings are not touched at all, so their axes are not assigned anew. When they differ,
// the base part and the members are both copied, each by its own call.
void CXYPlotSetupData::CopyIfDifferent(const CXYPlotSetupData& other) {
  if (this == &other || IsEqual(other)) return;
  CDisplaySettings::operator=(other);
  CopyFrom(other);
}

// Once "XYPlotData" is open, no path returns before the CloseChild at the end. The first error is
// the one returned.
LONG CXYPlotSetupData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->OpenChild("XYPlotData");
  if (result != 0) return result;
  CValueWriter write{node};
  auto putInt = [&](const char* name, int value) { write.Int(name, value); };
  auto putDouble = [&](const char* name, double value) { write.Double(name, value); };
  auto putText = [&](const char* name, const char* value) { write.Text(name, value); };
  putInt("PlotType", m_PlotType);
  putInt("NumberOfAxes", m_nNumberOfAxes);
  putText("Title", m_szTitle);
  putInt("TitleColor", m_TitleColor);
  putInt("FontSize", m_FontSize);
  putText("Font", m_szFont);
  putInt("GridLinePlacement", m_GridLinePlacement);
  putInt("GridStyle", m_GridStyle);
  putInt("GridColor", m_GridColor);
  putInt("GridInFront", m_GridInFront);
  putInt("InsideBackgroundColor", m_InsideBackgroundColor);
  putInt("OutsideBackgroundColor", m_OutsideBackgroundColor);
  putInt("ShowFireSequence", m_ShowFireSequence);
  putInt("ShowBottleFireLines", m_ShowBottleFireLines);
  putInt("BottleFireLineLabelType", m_BottleFireLineLabelType);
  putInt("BottleFireLineType", m_BottleFireLineType);
  putInt("BottleFireLineColor", m_BottleFireLineColor);
  putInt("DisplayDowncastOnly", m_DisplayDowncastOnly);
  putInt("AutoPageSingleAxis", m_AutoPageSingleAxis);
  putInt("ShowMarkLines", m_ShowMarkLines);
  putInt("MarkLineStyle", m_MarkLineStyle);
  putInt("MarkLineLabelType", m_MarkLineLabelType);
  putInt("MarkLineColor", m_MarkLineColor);
  putInt("QueueSizeLimit", m_QueueSizeLimit);
  putInt("RedrawBufferSize", m_RedrawBufferSize);
  putInt("MonochromePlot", m_MonochromePlot);
  putInt("ShowPlotShadow", m_ShowPlotShadow);
  putInt("BlackTextAxes", m_BlackTextAxes);
  putInt("EnableUpcastLineColors", m_EnableUpcastLineColors);
  putInt("PlotOffScaleData", m_PlotOffScaleData);
  putDouble("MinimumPressureToEnableUpcastColors", m_MinimumPressureToEnableUpcastColors);
  putDouble("PressureDecreaseToEnableUpcastColors", m_PressureDecreaseToEnableUpcastColors);
  putDouble("NumberOfSecondsBetweenPlotUpdates", m_NumberOfSecondsBetweenPlotUpdates);
  putDouble("ResolutionForRedraw", m_ResolutionForRedraw);
  putInt("ShowToolBar", m_ShowToolBar);
  putInt("AutoPagePercent", m_AutoPagePercent);
  // The outcome of all the single values is picked up only here; from now on a step runs only if
  // everything before it succeeded.
  result = write.result;
  if (result == 0) result = WriteWindowPlacement(node);
  if (result == 0) {
    result = node->OpenChild("Axes");
    if (result == 0) {
      // All kMaxPlotAxes axes are written, each under its index, whatever the number in use; the
      // first failure ends the loop.
      for (int i = 0; i < kMaxPlotAxes && result == 0; ++i) result = node->WriteChildObject("Axis", &m_Axes[i], i);
      // Needed after a failed axis too, so that the node is back at "XYPlotData" before that is
      // closed. An error in closing does not replace an earlier one.
      const LONG closed = node->CloseChild();
      if (result == 0) result = closed;
    }
  }
  if (result == 0) result = WriteRectXML(node, "WindowRectangle", m_WindowRectangle);
  if (result == 0) result = node->WriteChildObject("GraphicsOutputOptions", &m_OutputOptions);
  if (result == 0) result = node->WriteChildObject("TS_PlotSetup", &m_TS);
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

// A missing single value does not make the read fail. The result is an error only if "XYPlotData",
// "Axes", an axis in use or the window rectangle cannot be read. On an error the object may
// already hold part of the new values.
LONG CXYPlotSetupData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->OpenChild("XYPlotData");
  if (result != 0) return result;
  CValueReader read{node};
  auto getInt = [&](const char* name, int32_t& field) { return read.Int(name, field); };
  auto getDouble = [&](const char* name, double& field) { read.Double(name, field); };
  if (!getInt("PlotType", m_PlotType)) m_PlotType = 0;
  if (!getInt("NumberOfAxes", m_nNumberOfAxes)) m_nNumberOfAxes = 0;
  // Has to come before the axes are read, because the loop there uses this number to tell required
  // axes from unused ones. A file without the value gives 0, which becomes 2 here.
  m_nNumberOfAxes = std::clamp<int32_t>(m_nNumberOfAxes, 2, kMaxPlotAxes);
  char text[260] = {};
  // Without a title in the file the present one stays, whereas a missing font is replaced. The
  // setters copy the text, so one buffer can serve both.
  if (read.Text("Title", text, sizeof text)) SetTitle(text);
  if (read.Text("Font", text, sizeof text))
    SetFont(text);
  else
    SetFont("Arial");
  // Only the first pair is spelled out: it sets the element type of the list, and the braced
  // entries are converted to it.
  for (auto [name, field] : {std::pair{"TitleColor", &m_TitleColor}, {"GridColor", &m_GridColor},
                             {"InsideBackgroundColor", &m_InsideBackgroundColor},
                             {"OutsideBackgroundColor", &m_OutsideBackgroundColor},
                             {"BottleFireLineColor", &m_BottleFireLineColor}, {"MarkLineColor", &m_MarkLineColor}})
    getInt(name, *field);
  if (!getInt("GridLinePlacement", m_GridLinePlacement)) m_GridLinePlacement = 0;
  if (!getInt("GridStyle", m_GridStyle)) m_GridStyle = 0;
  // Passing each field through its own setter applies the limits to what was just read: a grid
  // style of 9 becomes 3.
  SetGridLinePlacement(m_GridLinePlacement);
  SetGridStyle(m_GridStyle);
  for (auto [name, field] :
       {std::pair{"FontSize", &m_FontSize}, {"GridInFront", &m_GridInFront}, {"ShowFireSequence", &m_ShowFireSequence},
        {"ShowBottleFireLines", &m_ShowBottleFireLines}, {"BottleFireLineLabelType", &m_BottleFireLineLabelType},
        {"BottleFireLineType", &m_BottleFireLineType}, {"DisplayDowncastOnly", &m_DisplayDowncastOnly},
        {"AutoPageSingleAxis", &m_AutoPageSingleAxis}, {"ShowMarkLines", &m_ShowMarkLines},
        {"MarkLineStyle", &m_MarkLineStyle}, {"MarkLineLabelType", &m_MarkLineLabelType},
        {"QueueSizeLimit", &m_QueueSizeLimit}, {"RedrawBufferSize", &m_RedrawBufferSize},
        {"MonochromePlot", &m_MonochromePlot}, {"ShowPlotShadow", &m_ShowPlotShadow},
        {"BlackTextAxes", &m_BlackTextAxes}, {"EnableUpcastLineColors", &m_EnableUpcastLineColors},
        {"PlotOffScaleData", &m_PlotOffScaleData}})
    getInt(name, *field);
  // Only the upper end is limited here; smaller sizes are taken as read.
  m_RedrawBufferSize = std::min<int32_t>(m_RedrawBufferSize, kMaxRedrawBufferSize);
  getDouble("MinimumPressureToEnableUpcastColors", m_MinimumPressureToEnableUpcastColors);
  getDouble("PressureDecreaseToEnableUpcastColors", m_PressureDecreaseToEnableUpcastColors);
  getDouble("NumberOfSecondsBetweenPlotUpdates", m_NumberOfSecondsBetweenPlotUpdates);
  // Set before the read, as the value for files that do not have it: 1/1200 is about 0.00083.
  m_ResolutionForRedraw = 1.0 / 1200.0;
  getDouble("ResolutionForRedraw", m_ResolutionForRedraw);
  if (!getInt("ShowToolBar", m_ShowToolBar)) m_ShowToolBar = 1;
  // A file without the value gets 100. The clamp below turns 10 into 30 and 250 into 100.
  if (!getInt("AutoPagePercent", m_AutoPagePercent)) m_AutoPagePercent = 100;
  // The percent sizes each auto page step: a file cannot make a step that
  // never reaches the data.
  m_AutoPagePercent = std::clamp<int32_t>(m_AutoPagePercent, kLeastAutoPagePercent, kMostAutoPagePercent);
  // A failure here is logged but leaves `result` alone, so the other settings still load.
  if (ReadWindowPlacement(node) != 0)
    OutputDebugString("CXYPlotSetupData::ReadXML failed to read the window placement");

  // Without "Axes" the window rectangle is skipped too, but the output options and contour setup
  // below are still read.
  if (node->OpenChild("Axes") != 0) {
    result = TWLXML::XML_E_FAIL;
  } else {
    for (int i = 0; i < kMaxPlotAxes; ++i) {
      // Inside the loop this `read` hides the value reader of the same name. With 3 axes in use,
      // indices 0 to 2 must be read successfully; from 3 on the outcome is ignored and the calc is
      // removed, so that no unused axis keeps one.
      const LONG read = node->ReadChildObject("Axis", &m_Axes[i], i);
      if (i >= m_nNumberOfAxes) m_Axes[i].SetCalc(nullptr);
      else if (read != 0) {
        result = TWLXML::XML_E_FAIL;
        break;
      }
    }
    // Reached after the break as well, so the node is at "XYPlotData" again for the reads that
    // follow.
    node->CloseChild();
    if (result == 0) result = ReadRectXML(node, "WindowRectangle", m_WindowRectangle);
  }
  // These two children are optional: if one cannot be read, it gets its defaults and the result
  // stays as it is.
  if (node->ReadChildObject("GraphicsOutputOptions", &m_OutputOptions) != 0) m_OutputOptions.SetDefaults();
  if (node->ReadChildObject("TS_PlotSetup", &m_TS) != 0) m_TS.SetDefaults();
  node->CloseChild();
  return result;
}

// Index 0 is the single axis and has no number; the others carry their index, so index 2 of a plot
// with one Y axis is "X-Axis2". In the default case each index other than 0 gives the salinity
// name.
std::string CXYPlotSetupData::AxisName(int index) const {
  char name[32];
  switch (m_PlotType) {
    case kPlotTypeSingleYMultipleX:
      if (index == 0) return "Y-Axis";
      std::snprintf(name, sizeof name, "X-Axis%d", index);
      return name;
    case kPlotTypeSingleXMultipleY:
      if (index == 0) return "X-Axis";
      std::snprintf(name, sizeof name, "Y-Axis%d", index);
      return name;
    default: return index == 0 ? "Temperature axis" : "Salinity axis";
  }
}

// Returns 1 when all axes in use pass, otherwise 0 after one message that names every failing
// axis.
int CXYPlotSetupData::CheckAxisTicks(CWnd* parent) const {
  std::string names;
  for (int j = 0; j < m_nNumberOfAxes && j < kMaxPlotAxes; ++j) {
    const CXYPlotAxisSetupData& axis = m_Axes[j];
    // Widened before multiplying, since two large int counts, such as 100000 and 100000, would
    // overflow an int.
    const long long product = static_cast<long long>(axis.m_nMajorDivisions) * axis.m_nMinorDivisions;
    // 11 by 9 gives 99 and passes, 20 by 5 gives 100 and is listed. The single limits are not
    // covered by the product: 150 by 0 gives 0, yet 150 is too many.
    if (axis.m_nMajorDivisions < 100 && axis.m_nMinorDivisions < 100 && product < 100) continue;
    // The blank before the first name follows the colon of the message, giving "for: X-Axis1;
    // X-Axis2."
    names += names.empty() ? " " : "; ";
    names += AxisName(j);
  }
  if (names.empty()) return 1;
  const std::string text =
      "Major divisions must be < 100, minor divisions must be < 100,\nand (major divisions * minor divisions) must "
      "be < 100.\n\nPlease modify settings for:" +
      names + ".\n";
  ::MessageBox(parent ? parent->GetSafeHwnd() : nullptr, text.c_str(), "Error: too many axis ticks", MB_ICONINFORMATION);
  return 0;
}

// True only if both are TS plots with a calc on each of their first two axes and agree in ranges,
// unit and contour values.
bool CXYPlotSetupData::IsSameTSContourSetup(const CXYPlotSetupData& o) const {
  if (m_PlotType != kPlotTypeTS || o.m_PlotType != kPlotTypeTS) return false;
  const CCalc* t = m_Axes[0].m_pCalc;
  const CCalc* ot = o.m_Axes[0].m_pCalc;
  // All four calcs are tested before the first is used, so the calls below never go through null.
  if (!t || !ot || !m_Axes[1].m_pCalc || !o.m_Axes[1].m_pCalc) return false;
  // Compares whether each calc is the contour temperature, not the IDs themselves: two different
  // IDs that are both something else pass.
  if ((t->GetCalcID() == kContourTemperatureCalcID) != (ot->GetCalcID() == kContourTemperatureCalcID)) return false;
  for (int i = 0; i < 2; ++i)
    if (m_Axes[i].m_dMinimumValue != o.m_Axes[i].m_dMinimumValue ||
        m_Axes[i].m_dMaximumValue != o.m_Axes[i].m_dMaximumValue)
      return false;
  // The unit is compared for axis 0 only. Color, line type, label size and significant digits are
  // left out, so a change in these alone still gives true.
  return t->GetUnitID() == ot->GetUnitID() && m_TS.m_Interval == o.m_TS.m_Interval &&
         m_TS.m_LabelPositionPct == o.m_TS.m_LabelPositionPct && m_TS.m_PointsPerLine == o.m_TS.m_PointsPerLine &&
         m_TS.m_Start == o.m_TS.m_Start && m_TS.m_ContourVariable == o.m_TS.m_ContourVariable;
}

}  // namespace CV2004
