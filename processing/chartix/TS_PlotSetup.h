#pragma once
// The TS plot's setup: the density or specific volume anomaly contours and
// the plot's two axes (temperature up, salinity across).
#include "processing/chartix/Axis.h"

class CTS_PlotSetup : public TWLXML::IDocObj {
 public:
  CTS_PlotSetup();
  void SetDefaults();
  bool operator==(const CTS_PlotSetup& other) const;
  bool operator!=(const CTS_PlotSetup& other) const { return !(*this == other); }
  // 0, or 1 when a key or an axis could not be read (reported by the parent).
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive, int setupVersion);

  CRange<int> m_Variable{0, 0, 1};  // 0 density (variable 15), 1 thermosteric anomaly (83)
  double m_Start = 0.0;
  double m_Interval = 1.0;
  int m_SigDigits = 2;
  int m_PointsPerLine = 40;
  double m_LabelPositionPct = 5.0;
  int m_LabelSize = 8;
  CRange<int> m_LineType{0, 0, 2};
  int m_Color = 0;
  CAxis m_Axis[2];
};
