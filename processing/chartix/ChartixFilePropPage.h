#pragma once
// Chartix's File Setup page: the framework's page without instrument
// configuration, with the output of the automatic runs (type, printer
// orientation, units and size), one .cnv reader per input file, the choice
// of the plot axes' variables from the first file, and the plot window
// opened when a run ends (which writes the plots itself when nobody is there).
#include <array>
#include <string>
#include <vector>

#include "platform/builddlg/BuildDlg.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixPsu.h"
#include "processing/framework/FilePropPage.h"

class CAxisPropPage;
class CDataPropPage;
class CChartixPropSheet;

// Chartix's numbers for the sheet's requests to the page.
inline constexpr UINT WM_DEFAULT_DATA_SETUP = 1037;
inline constexpr UINT WM_DEFAULT_FILE_SETUP = 1038;
inline constexpr UINT WM_OPEN_RECENT_SETUP = 1039;  // wParam the recent file

class CChartixFilePropPage : public CFilePropPageOf<CChartixPsu> {
 public:
  enum : UINT {
    IDC_SETUP_LABEL = 201, IDC_INPUT_DIR_LABEL = 203, IDC_OUTPUT_TO_LABEL = 204, IDC_ORIENTATION_LABEL = 205,
    IDC_WIDTH_LABEL = 206, IDC_HEIGHT_LABEL = 207, IDC_OUTPUT_DIR_LABEL = 208, IDC_NAME_APPEND_LABEL = 209,
    IDC_INPUT_DIR = 301, IDC_INPUT_SELECT = 302, IDC_INPUT_LIST = 303, IDC_INPUT_COUNT = 304,
    IDC_NAME_APPEND = 309, IDC_OPEN = 310, IDC_ORIENTATION = 311, IDC_OUTPUT_SELECT = 312, IDC_OUTPUT_DIR = 313,
    IDC_OUTPUT_FILE = 314, IDC_OUTPUT_FILE_LABEL = 315, IDC_HEIGHT = 316, IDC_OUTPUT_TYPE = 317, IDC_UNITS = 318,
    IDC_UNITS_LABEL = 319, IDC_WIDTH = 320, IDC_FULL_PAGE = 321, IDC_STATUS = 322, IDC_PERCENT = 323,
    IDC_PROGRESS = 324, IDC_SETUP_PATH = 325, IDC_RESTORE = 326, IDC_SAVE = 327, IDC_SAVE_AS = 328,
    // The frames of the five groups.
    IDC_SETUP_GROUP = 330, IDC_INPUT_GROUP = 331, IDC_OPTIONS_GROUP = 332, IDC_FILES_GROUP = 333,
    IDC_STATUS_GROUP = 334,
  };
  static constexpr int kHelpContext = 131;

  // The page's controls: the program setup file, the input files, the
  // output options, the output files and the status.
  static void BuildTemplate(CBuildDlg& builder);

  CChartixFilePropPage(CChartix* module, CBuildDlg& pageTemplate);
  // With the page's own template.
  explicit CChartixFilePropPage(CChartix* module);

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

  // The readers for the plot window and the axis pages. The ranges are over
  // the loaded readers, in list order; they expect at least one.
  CCnvFileManager* GetFileReader(int i) const;
  int GetMaxScanCount() const;
  double GetLowestMinimum(int column) const;
  double GetHighestMaximum(int column) const;
  double GetLowestSpanMinimum(int column) const;
  double GetHighestSpanMaximum(int column) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Takes the width and height of the current output type; a refused entry
  // keeps the user on the page and blocks the start of processing.
  BOOL OnKillActive() override;
  void UpdateDataPage() override;
  void WriteControls() override;
  UINT PageMessage(UINT frameworkMessage) const override;
  // The framework's keys with Chartix's: the sorted input option, the plot
  // window's rectangle and the places of the legend and cursor windows.
  int ReadIniSettings(bool readPath) override;
  void WriteIniSettings() override;
  // The output file proposed for one input file: the output type's extension.
  std::string OutputExtension() const override;

  // The sheet's axis pages: five, or the first two named "Temperature" and
  // "Salinity" for the TS types; tab names follow the plot type.
  void RebuildAxisPages(bool ts, bool singleX);
  // Every opened axis page shows the setup anew.
  void RefreshAllAxisPages();
  // Every opened axis page that plots variable column `column` shows its range anew.
  void RefreshAxisPages(int column);
  // The sizes of the current output type (printer or metafile) from the
  // old units into the units now selected, with the plot window's records
  // of the same kind.
  void ConvertOutputUnits();
  // Axis page `axis` (0 to 4), also while it is out of the sheet.
  CAxisPropPage* AxisPage(int axis) const;
  // The same while it is in the sheet and shows its controls; else null.
  CAxisPropPage* ShownAxisPage(int axis) const;

  std::array<CAxisPropPage*, 5> m_AxisPages{};
  CDataPropPage* m_pPlotPage = nullptr;

  int m_bTSFlag = 0;
  int m_bTimeFlag = 0;
  // Set when the pages were left with their entries accepted, cleared when
  // one refused an entry: processing starts only while it is set.
  int& m_bControlsValid = m_bMayStart;
  int m_nAxisPages = 5;

 private:
  // The plot window of the run that ended, in place of the last one.
  void OpenPlotWindow();
  // The output options after a choice of output type: the printer's
  // controls, the units (or pixels) and the sizes of the type's record.
  void ShowOutputOptions();
  void EnableSizeControls();
  void OnOutputType();
  void OnUnits();
  // The default data setup: the plot setup's defaults and the axes'
  // variables chosen again from the first input file.
  void OnDefaultDataSetup();
  CChartixPropSheet* ChartixSheet() const;

  CChartix* m_pChartix;
  CRect m_UnitsLabelRect;
};

// Builds and runs Chartix's property sheet; 1 when a run processed every
// input file and, when unattended, wrote every plot.
int DispChartixDlg(CChartix& module, int autoStart, int minimized, int fromBatch);
