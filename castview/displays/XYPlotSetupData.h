#pragma once
// The settings of an XY or TS plot display ("XYPlotData"): plot type, axes,
// title and fonts, grid, colours, line annotations, upcast colouring, update
// and buffering limits, output options, the TS contour settings and the
// window's rectangle.
#include <cstdint>

#include "castview/displays/DisplaySettings.h"
#include "castview/displays/XYPlotAxisSetupData.h"
#include "castview/displays/XYPlotOutputOptions.h"

class CWnd;

namespace CV2004 {

inline constexpr int kPlotTypeSingleYMultipleX = 0;
inline constexpr int kPlotTypeSingleXMultipleY = 1;
inline constexpr int kPlotTypeTS = 2;
inline constexpr int kMaxPlotAxes = 5;
inline constexpr int kMaxRedrawBufferSize = 64000;
// The calculation the TS plot's contours depend on when it is the
// temperature axis' variable.
inline constexpr int kContourTemperatureCalcID = 62;

// The contour lines of a TS plot ("TS_PlotSetup").
class CXYPlotSetupTS : public TWLXML::IDocObj {
 public:
  CXYPlotSetupTS() = default;
  void SetDefaults() { *this = CXYPlotSetupTS(); }
  bool Equals(const CXYPlotSetupTS& other) const;
  void Copy(const CXYPlotSetupTS& other) {
    if (!Equals(other)) *this = other;
  }
  // 1 when "Color" is missing, else non-zero when another key was.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int32_t m_ContourVariable = 0;  // 0 density anomaly, else specific volume anomaly
  double m_Start = 0.0;
  double m_Interval = 1.0;
  int32_t m_SigDigits = 2;
  int32_t m_PointsPerLine = 40;
  double m_LabelPositionPct = 5.0;
  int32_t m_LabelSize = 8;
  int32_t m_LineType = 0;
  int32_t m_Color = 0x800000;
};

class CXYPlotSetupData : public CDisplaySettings {
 public:
  CXYPlotSetupData();
  CXYPlotSetupData(const CXYPlotSetupData& other);
  CXYPlotSetupData& operator=(const CXYPlotSetupData& other);

  int GetCalcCount() override { return m_nNumberOfAxes; }
  CCalc* GetCalc(int index) override;
  int GetDisplayType() override { return kDisplayTypePlot; }
  CDisplaySettings* Clone() override { return new CXYPlotSetupData(*this); }
  // Every axis checks its variable against the configuration; returns 1.
  BOOL InitializeAllCalcObjects(CCTD* configuration, int* changed) override;
  RECT* GetPositionRect() override { return &m_WindowRectangle; }

  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  void CopyFrom(const CXYPlotSetupData& other);
  BOOL IsEqual(const CXYPlotSetupData& other) const;
  BOOL IsNotEqual(const CXYPlotSetupData& other) const { return !IsEqual(other); }
  void CopyIfDifferent(const CXYPlotSetupData& other);

  // Too many ticks on an axis: tells the user which axes to change and
  // returns 0; else 1.
  int CheckAxisTicks(CWnd* parent) const;
  // Whether contours computed for `other` stay valid for this plot.
  bool IsSameTSContourSetup(const CXYPlotSetupData& other) const;
  // The axis' name in the plot's messages ("Y-Axis", "X-Axis2", "Salinity axis", ...).
  std::string AxisName(int index) const;

  void SetTitle(const char* text);
  void SetFont(const char* text);
  void SetGridLinePlacement(int value);
  void SetGridStyle(int value);
  void SetBottleFireLineType(int value) { m_BottleFireLineType = value; }
  void SetMarkLineStyle(int value) { m_MarkLineStyle = value; }

  int32_t m_nLastSetupPage = 0;  // not stored
  CXYPlotOutputOptions m_OutputOptions;
  int32_t m_PlotType = kPlotTypeSingleYMultipleX;
  int32_t m_nNumberOfAxes = 2;
  CXYPlotAxisSetupData m_Axes[kMaxPlotAxes];
  char m_szTitle[260] = {};
  int32_t m_TitleColor = 0;
  char m_szFont[260] = "Arial";
  int32_t m_FontSize = 2;
  int32_t m_GridLinePlacement = 0;
  int32_t m_GridStyle = 0;
  int32_t m_GridColor = 0;
  int32_t m_GridInFront = 0;
  int32_t m_InsideBackgroundColor = 0xFFFFFF;
  int32_t m_OutsideBackgroundColor = 0xFFFFFF;
  int32_t m_ShowFireSequence = 0;
  int32_t m_ShowBottleFireLines = 0;
  int32_t m_BottleFireLineLabelType = 0;
  int32_t m_BottleFireLineType = 0;
  int32_t m_BottleFireLineColor = 0;
  int32_t m_DisplayDowncastOnly = 0;
  int32_t m_AutoPageSingleAxis = 0;
  int32_t m_ShowMarkLines = 0;
  int32_t m_MarkLineStyle = 0;
  int32_t m_MarkLineColor = 0;
  int32_t m_MarkLineLabelType = 0;
  int32_t m_MonochromePlot = 0;
  int32_t m_ShowPlotShadow = 0;
  int32_t m_BlackTextAxes = 0;
  int32_t m_EnableUpcastLineColors = 0;
  int32_t m_PlotOffScaleData = 0;
  double m_MinimumPressureToEnableUpcastColors = 0.0;
  double m_PressureDecreaseToEnableUpcastColors = 0.0;
  double m_NumberOfSecondsBetweenPlotUpdates = 1.0;
  int32_t m_QueueSizeLimit = 10;
  int32_t m_RedrawBufferSize = 16000;
  double m_ResolutionForRedraw = 1.0 / 1200.0;
  int32_t m_ShowToolBar = 1;
  CXYPlotSetupTS m_TS;
  RECT m_WindowRectangle{0, 0, 0, 0};
  int32_t m_AutoPagePercent = 100;
};

}  // namespace CV2004
