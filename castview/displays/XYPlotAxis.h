#pragma once
// The axis objects through which the graphics object configures the chart's
// axes and curves and stores each point: a vertical axis, a horizontal axis,
// and the third and fourth horizontal axes of a single-Y plot, whose points
// are mapped into the coordinates of axis 2.
#include <cstdint>

#include "castview/displays/XYPlotSetupData.h"
#include "platform/chart/Properties.h"
#include "platform/mfc/WinDef.h"

namespace CV2004 {

class CXYPlotGraphics;

// The chart's record of an extra horizontal axis: 120 bytes, little-endian
// (only the layout is taken from the charting layer; its functions are bound
// by name).
using SExtraAxisRecord = tw::chart::SExtraAxisRecord;

class CXYPlotAxis {
 public:
  CXYPlotAxis(int index, CXYPlotSetupData* settings, CXYPlotAxisSize* range, CXYPlotGraphics* graphics);
  // Line type and colours of the axis' downcast and upcast curves; 1 when
  // every call succeeded (axis 0 has no curves).
  virtual int SetCurveAttributes(HWND chart);
  // Stores the record's point `index` into the axis' current curve; `other`
  // is the common axis' value of the record.
  virtual void SetPoint(HWND chart, const CProcessedData* record, int index, float other) = 0;
  virtual ~CXYPlotAxis() = default;
  // Sets the chart's axis from the view range and the settings.
  virtual int InitializeAxis(HWND chart) = 0;

  // Which class the index and the plot type make; null past the number of
  // axes or without view ranges.
  static CXYPlotAxis* Create(int index, CXYPlotSetupData* settings, CXYPlotAxisSize* ranges,
                             CXYPlotGraphics* graphics);

  // The record's value of this axis, negated on a reversed view range (the
  // missing mark never), as the chart takes it.
  float ValueOf(const CProcessedData* record) const;
  int AxisColor() const;
  void NumberFormat(char* text, unsigned size) const { Setup().GetNumberFormat(text, size); }
  // The curve the next points go to: the downcast or the upcast one.
  void SelectCurve(bool upcast) { m_nCurrentCurve = upcast ? m_nUpcastCurve : m_nDowncastCurve; }
  int CurrentCurve() const { return m_nCurrentCurve; }
  // The axis' chart range after the update (negated when reversed).
  double ChartMinimum() const { return m_dChartMinimum; }
  double ChartMaximum() const { return m_dChartMaximum; }
  const CXYPlotAxisSize& Range() const { return *m_pRange; }
  int Index() const { return m_nIndex; }
  int DowncastCurve() const { return m_nDowncastCurve; }
  int UpcastCurve() const { return m_nUpcastCurve; }
  double MajorStep() const { return m_dMajorStep; }
  double MinorStep() const { return m_dMinorStep; }

 protected:
  // The first step of every InitializeAxis: the chart's range, ticks and
  // steps from the view range (an empty range widened, so that the chart
  // and the steps never divide by zero).
  void UpdateAxis();
  const CXYPlotAxisSetupData& Setup() const { return m_pSettings->m_Axes[m_nIndex]; }

  CXYPlotGraphics* m_pGraphics;
  int m_bTicksShown = 1;
  int m_nCurrentCurve = 0;
  double m_dMajorStep = 0.0;
  double m_dMinorStep = 0.0;
  double m_dChartMinimum = 0.0;
  double m_dChartMaximum = 0.0;
  int m_nDowncastCurve = 0;
  int m_nUpcastCurve = 0;
  int m_bInverted = 0;
  int m_nScaleKind = 1;  // 1 linear, 2 logarithmic
  CXYPlotAxisSize* m_pRange;
  CXYPlotSetupData* m_pSettings;
  int m_nIndex;
};

// The property numbers of one chart axis.
struct SChartAxisProperties {
  int inverted, scaleKind, manualRange, minimum, maximum, ticksShown, majorStep, minorStep, label, color,
      numberFormat;
};

class CXYPlotAxis_Y : public CXYPlotAxis {
 public:
  CXYPlotAxis_Y(int index, CXYPlotSetupData* settings, CXYPlotAxisSize* range, CXYPlotGraphics* graphics);
  void SetPoint(HWND chart, const CProcessedData* record, int index, float other) override;
  int InitializeAxis(HWND chart) override;

 private:
  int m_nChartAxis;
};

class CXYPlotAxis_X : public CXYPlotAxis {
 public:
  using CXYPlotAxis::CXYPlotAxis;
  void SetPoint(HWND chart, const CProcessedData* record, int index, float other) override;
  int InitializeAxis(HWND chart) override;
};

class CXYPlotAxisEx_X : public CXYPlotAxis {
 public:
  CXYPlotAxisEx_X(int index, CXYPlotSetupData* settings, CXYPlotAxisSize* range, CXYPlotAxisSize* hostRange,
                  CXYPlotGraphics* graphics);
  void SetPoint(HWND chart, const CProcessedData* record, int index, float other) override;
  int InitializeAxis(HWND chart) override;
  virtual void ComputeMapping() = 0;
  // A value of this axis in the coordinates of axis 2.
  virtual float MapValue(double value) const = 0;
  const SExtraAxisRecord& Record() const { return m_record; }

 protected:
  // Host range (negated and swapped when the host is reversed) and own range.
  void Ranges(double* hostMin, double* hostMax, double* ownMin, double* ownMax) const;
  double Sign() const { return m_pRange->m_bReverse ? -1.0 : 1.0; }

  SExtraAxisRecord m_record;
  CXYPlotAxisSize* m_pHostRange;
  double m_k = 0.0;
  double m_hostMin = 0.0, m_ownMin = 0.0;
};

class CXYPlotAxisEx_X_LinLin : public CXYPlotAxisEx_X {
 public:
  using CXYPlotAxisEx_X::CXYPlotAxisEx_X;
  void ComputeMapping() override;
  float MapValue(double value) const override;
};
class CXYPlotAxisEx_X_LinLog : public CXYPlotAxisEx_X {
 public:
  using CXYPlotAxisEx_X::CXYPlotAxisEx_X;
  void ComputeMapping() override;
  float MapValue(double value) const override;
};
class CXYPlotAxisEx_X_LogLin : public CXYPlotAxisEx_X {
 public:
  using CXYPlotAxisEx_X::CXYPlotAxisEx_X;
  void ComputeMapping() override;
  float MapValue(double value) const override;
};
class CXYPlotAxisEx_X_LogLog : public CXYPlotAxisEx_X {
 public:
  using CXYPlotAxisEx_X::CXYPlotAxisEx_X;
  void ComputeMapping() override;
  float MapValue(double value) const override;
};

}  // namespace CV2004
