#pragma once
// Chartix's File Setup page: the framework's page without instrument
// configuration, with one .cnv reader per input file, the choice of the
// plot axes' variables from the first file, and the plot window opened when
// a run ends (which writes the plots itself when nobody is there).
#include <array>
#include <string>
#include <vector>

#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixPsu.h"
#include "processing/framework/FilePropPage.h"

class CAxisPropPage;
class CDataPropPage;

class CChartixFilePropPage : public CFilePropPageOf<CChartixPsu> {
 public:
  explicit CChartixFilePropPage(CChartix* module) : CFilePropPageOf<CChartixPsu>(module), m_pChartix(module) {}

  // The framework's checks (headers, the same variables as the first file),
  // then the kept files loaded into readers, the axes' variables chosen and,
  // for a TS plot, the TS data required.
  int CheckInputFiles(const std::string& directory, std::vector<std::string>& list) override;
  // The input files in the order the user selected them (CSelOrderFileDlg),
  // sorted when the sheet's "Sort Input Files" option is on.
  bool ChooseInputFiles(const std::string& folder, std::string& directory, std::vector<std::string>& names) override;
  // One reader per name, its header read; the module is given the set (also
  // when loading stops early). 1 when every file was loaded.
  int LoadInputFiles(const std::string& directory, const std::vector<std::string>& list);
  // The time and TS flags and each axis' variable from the first reader; 0
  // when the file does not exist (the input list is then cleared).
  int SelectPlotVariables(const std::string& path);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  void UpdateDataPage() override;

  // The sheet's axis pages: five, or the first two named "Temperature" and
  // "Salinity" for the TS types; tab names follow the plot type.
  void RebuildAxisPages(bool ts, bool singleX);
  // Every opened axis page shows the setup anew.
  void RefreshAllAxisPages();
  // Axis page `axis` (0 to 4), also while it is out of the sheet.
  CAxisPropPage* AxisPage(int axis) const;

  std::array<CAxisPropPage*, 5> m_AxisPages{};
  CDataPropPage* m_pPlotPage = nullptr;

  int m_bTSFlag = 0;
  int m_bTimeFlag = 0;
  int m_bControlsValid = 1;
  int m_nAxisPages = 5;

 private:
  // The plot window of the run that ended, in place of the last one.
  void OpenPlotWindow();

  CChartix* m_pChartix;
};

// Builds and runs Chartix's property sheet; 1 when a run processed every
// input file and, when unattended, wrote every plot.
int DispChartixDlg(CChartix& module, int autoStart, int minimized, int fromBatch);
