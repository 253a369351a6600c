#pragma once
// Everything Chartix keeps between runs: the file setup, and the plot setup
// proper (plot type, title and fonts, grid and colours, symbols, the reading
// options, five axes, the output options of the plot window, the overlay
// setup and the TS plot setup). Stored in the program setup file
// "Chartix.psa" under the root element "Chartix"; the older binary setup
// files (.psu) of versions 2 and 3 are read, never written.
#include "processing/chartix/Axis.h"
#include "processing/chartix/ChartixStepdeckPsu.h"
#include "processing/chartix/OutputOptionsView.h"
#include "processing/chartix/OverlaySetup.h"
#include "processing/chartix/TS_PlotSetup.h"

inline constexpr int kChartixModuleKind = 13;

class CChartixPsu : public CChartixStepdeckPsu {
 public:
  static constexpr int kAxes = 5;

  CChartixPsu();
  bool operator==(const CChartixPsu& other) const;
  bool operator!=(const CChartixPsu& other) const { return !(*this == other); }
  // The save question compares the whole setup.
  bool DataEquals(const CChartixPsu& other) const { return *this == other; }

  void SetDefaultData() override;
  int GetModuleKind() const override { return kChartixModuleKind; }
  std::string GetDefaultFileName() const override { return "Chartix.psa"; }

  // The plot setup's keys after the file setup's: each key that cannot be
  // read keeps its default and is reported; an axis that cannot be read
  // ends the axes and is reported as severe, so the loader resets the setup.
  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  // The older binary setup file: a damaged or unknown one leaves the setup
  // as it was and raises the archive's exception (badSchema for version 1).
  void Serialize(CArchive& archive) override;
  void SerializeData(CArchive& archive) override;

  bool IsSingleX() const { return m_PlotType == 0 || m_PlotType == 1; }
  bool IsSingleY() const { return !IsSingleX(); }
  bool IsOverlay() const { return m_PlotType == 1 || m_PlotType == 3 || m_PlotType == 5; }
  bool IsTSPlot() const { return m_PlotType == 4 || m_PlotType == 5; }
  // 2 for a TS plot; else 2 and the included axes from axis 2 up to the
  // first excluded one.
  int GetAxisCount() const;
  bool AxesEqual(const CChartixPsu& other) const;
  // The version of the binary file last read (0 for none).
  int GetSetupVersion() const { return m_nSetupVersion; }

  CRange<int> m_PlotType{2, 0, 5};
  std::string m_Title;
  int m_AddFileName = 1;
  int m_TitleColor = 0;
  std::string m_FontType;
  CRange<int> m_FontSize{2, 0, 2};
  CRange<int> m_GridLine{3, 0, 3};
  CRange<int> m_GridStyle{0, 0, 3};
  int m_GridInFront = 0;
  int m_InsideBackColor = 0;
  int m_OutsideBackColor = 0;
  CRange<int> m_SymbolSize{0, 0, 2};
  int m_SymbolFrequency = 6;
  int m_MonchromePlot = 0;
  int m_PlotSymbolsOnly = 0;
  int m_ShowLineLegends = 0;
  int m_MarkDataPoints = 0;
  int m_ShowPlotShadow = 0;
  int m_BlackTextAxes = 0;
  int m_AutoRangePadding = 5;
  int m_ProcessScansToEnd = 1;
  int m_ScansToProcess = 1;
  int m_SkipAtStart = 0;
  int m_SkipBetweenPoints = 0;
  int m_PlotBadScans = 0;
  int m_LiftPenOverBadData = 0;
  CRange<int> m_PrintSizeFrom{0, 0, 2};
  CAxis m_Axis[kAxes];
  CPrintOptions m_PrintOptionsView;
  COutputOptionsView m_FileOptionsView;
  COutputOptionsView m_ClipOptionsView;
  COverlaySetup m_OverlaySetup;
  CTS_PlotSetup m_TS_PlotSetup;

 private:
  // The integer keys between the symbol size and the print size source, in
  // file order, as they are read, written and compared.
  struct SIntKey {
    const char* key;
    int CChartixPsu::*field;
  };
  static const SIntKey kIntKeys[];
  int m_nSetupVersion = 0;
};
