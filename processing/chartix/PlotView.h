#pragma once
// The plot window: one chart of the charting layer per shown plot (one plot
// per input file, or one of all files for the overlay types), its menus,
// paging between plots, the highlighted overlay curve and the zoom read-back;
// and the loader of the "Single X - Multiple Y" plots with its per-axis data
// services (offsets, reversal, padded ranges, date axes).
#include <array>
#include <string>
#include <vector>

#include "platform/chart/DateSerial.h"
#include "platform/mfc/Afx.h"
#include "processing/chartix/Chartix.h"

inline constexpr UINT WM_PLOT_AUTO_OUTPUT = 1039;
inline constexpr UINT WM_PLOT_LEGEND_CLOSED = 1041;
inline constexpr UINT WM_PLOT_HIGHLIGHT = 1042;
inline constexpr UINT WM_PLOT_CURSOR_CLOSED = 1043;
inline constexpr UINT WM_PLOT_REOPEN_WINDOWS = 1045;

inline constexpr UINT ID_OUTPUT_PRINT = 32768;
inline constexpr UINT ID_OUTPUT_PRINT_ALL = 32771;
inline constexpr UINT ID_OUTPUT_EXIT = 32773;
inline constexpr UINT ID_OUTPUT_FILE_METAFILE = 33024;
inline constexpr UINT ID_OUTPUT_CLIPBOARD_METAFILE = 33280;
inline constexpr UINT ID_OUTPUT_FILE_ALL_METAFILE = 33536;
inline constexpr UINT ID_OUTPUT_FILE_ALL_BITMAP = 33538;
inline constexpr UINT ID_VIEW_CURSOR = 34048;
inline constexpr UINT ID_VIEW_LEGEND = 34049;
inline constexpr UINT ID_VIEW_NEXT = 34050;
inline constexpr UINT ID_VIEW_PRIOR = 34051;
inline constexpr UINT ID_VIEW_PLOT_FIRST = 34052;
inline constexpr UINT ID_VIEW_UNDO_ZOOM = 34193;
inline constexpr UINT ID_VIEW_SET_ZOOMED = 34194;

class CPlotView : public CWnd {
 public:
  explicit CPlotView(CChartix* module);
  ~CPlotView() override;

  // Destroys the window (which deletes the object) or, without one, the object.
  void DestroyPlotWindow();

  int CreateChart(int plot);
  void BuildMenus(int overlay, int multiPlot);
  void DestroyMenus();
  void MarkAllPlotsForRebuild();
  void EnableZoomCommands(int enable);
  void ReadAxisRanges();
  // The graph's rectangle in client pixels, from the axis ranges.
  void UpdatePlotArea();
  // Closes the cursor position and legend windows, noting in the module
  // which were open so that they reopen after the next build.
  void CloseToolWindows();
  // "Set Zoomed Ranges": offers the zoomed ranges as the axes' fixed ranges.
  void OnSetZoomedRanges();
  // "Show &Plot Legend..." and "Hide &Plot Legend".
  void ToggleColorLegend();
  void ToggleCursorWindow();
  // The cursor values of a pointer position in pixels, clamped to the plot
  // area's edges; 1 when the pointer is outside it.
  int CursorValues(int px, int py, std::array<double, 5>& values) const;
  // Sends the cursor values of the chart's pointer position to the cursor window.
  void ReportCursor();
  // The TS plot's zoom: the shown ranges change, the setup keeps its own.
  void ApplyTSZoom();
  void UndoTSZoom();
  void RestoreTSRanges();
  // The axis pages of the first axes show the ranges of their setup again.
  void RefreshAxisPages(int axes);
  // Sets up the current plot's chart and loads it (single-X plot types).
  int BuildPlot(int plot);
  // The unattended output of a run: every plot (one for an overlay) to its
  // output file as the setup names it, replacing existing files. 0 when a
  // file could not be written (each failure is logged).
  int WriteAutomaticOutput();
  // "F&ile All": every plot into a chosen folder (kind 0 metafile, 1 JPEG, 2 bitmap).
  void FileAll(int kind);
  // The current plot: printed through the print dialog, saved to a chosen
  // file, copied to the clipboard; "P&rint All" prints every plot directly.
  void PrintPlot();
  void PrintAll();
  void FilePlot(int kind);
  void CopyPlot(int kind);
  SIZE PrintSize() const;
  SIZE OutputSize(int kind, const COutputOptionsView& view) const;
  // Asks before an existing file is replaced: 304 yes, 305 yes to all, 301
  // no with a new path, 303 skip, 2 cancel.
  int QueryOverwrite(std::string& path, int count);
  // The output size of a file kind: from its size source, or the File Setup page's options.
  SIZE FileOutputSize(int kind) const;
  SIZE FileSetupSize(int kind) const;
  // Writes the chart as a file of that kind; a failure is logged.
  static BOOL ExportPlot(HWND chart, int kind, const SIZE& size, const std::string& path);
  // The file name of a plot's output with the kind's extension.
  std::string PlotFileName(int plot, int kind) const;
  void ShowPlot(int plot);

  // The loader and its per-axis services.
  void LoadSingleXPlot(int plot, int axes);
  // The shared-Y plot types; a TS plot ends with its density contours.
  void LoadSingleYPlot(int plot, int axes);
  void SetXAxisRecord(HWND chart, int axis, int points, const CAxis& setup, const std::string& label, int color,
                      double minimum, double maximum);
  // 1 when the TS ranges allow contours; else says why and gives 0.
  int CheckTSRanges(int plot);
  void DrawDensityContours(int plot);
  double GetAxisMinimum(int axis, int plot) const;
  double GetAxisMaximum(int axis, int plot) const;
  void ApplyOverlayOffset(int axis, int file);
  void NegateAxisData(int axis, int file);
  double MapAxisValue(int source, int target, double value) const;
  double ElapsedToSerial(double v) const;
  double ElapsedRangeToSerial(double v) const;
  double UnixSecondsToSerial(double v) const;
  double DayOrSecondsToSerial(double v) const;
  double SerialToXValue(double serial) const;
  void ConvertXToSerialDates(int file);

  // The calendar of the elapsed-time variable.
  static long long SecondsSince1980(const tw::chart::SDateRecord& r);
  static tw::chart::SDateRecord DateFromSeconds1980(long long seconds);
  static int DaysBeforeYear(int year);
  static bool IsTimeVariable(int calcID);

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMove(int x, int y) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnPaint() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OpenElementPage(HWND chart);
  void ReopenToolWindows();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  CChartix* m_pModule;
  CnvReaders m_Readers;  // held for as long as the window draws from them
  int m_nCurrentPlot = 0;
  std::vector<HWND> m_Charts;
  std::vector<int> m_Rebuild;
  int m_bOverlay = 0, m_bMultiPlot = 0, m_bMenuOverlay = -1, m_bMenuMultiPlot = -1;
  int m_bZoomed = 0;
  int m_nAxes = 0;
  std::string m_strLastOutputDir;
  std::array<double, 5> m_AxisMin{}, m_AxisMax{};
  RECT m_PlotArea{0, 0, 0, 0};
  int m_nHighlightFile = -1, m_nHighlightColumn = -1, m_nHighlightColor = 0, m_nHighlightSymbol = 0;
  int m_bCloseWindows = 1;
  int m_bCursorWasOutside = 0;
  int m_bYesToAll = 0;
  // What the last unzoomed build was made on, for keeping a zoom over a rebuild.
  int m_nLastPlotType = -1, m_bLastShowDateTime = 0;
  std::vector<std::array<double, 8>> m_LastAxisSettings;
  std::vector<std::array<double, 8>> LoadedAxisSettings() const;
  std::array<double, 5> m_CursorValues{};
  // The tool windows (the cursor position and the colour or symbol legend) while open.
  HWND m_hCursorWnd = nullptr, m_hColorLegendWnd = nullptr, m_hSymbolLegendWnd = nullptr;
  // The TS zoom bookkeeping.
  int m_bTSNothingSaved = 1, m_bTSPending = 0;
  struct SavedRange {
    int autoRange = 0;
    double minimum = 0, maximum = 0;
  };
  std::array<SavedRange, 2> m_TSSaved{};
  std::array<double, 2> m_TSMin{}, m_TSMax{};
  // The TS plot being built: its temperature unit and ranges as shown.
  int m_nTemperatureUnit = 0;
  double m_TemperatureMin = 0, m_TemperatureMax = 0, m_SalinityMin = 0, m_SalinityMax = 0;
  CMenu m_Bar, m_Output, m_File, m_Clipboard, m_FileAll, m_Options, m_View;

  // The date axis state of the last load.
  int m_bDateCapable = 0, m_bDatesShown = 0, m_bElapsed = 0, m_nXUnit = 0, m_nXCalcID = 0;
  tw::chart::SDateRecord m_StartDate;
  int m_nStartYear = 1900, m_nDaysBeforeStartYear = 0;

 private:
  // One axis' values of one file: the reader's buffer, or a copy once changed.
  struct AxisData {
    const float* floats = nullptr;
    const double* doubles = nullptr;
    std::vector<float> floatCopy;
    std::vector<double> doubleCopy;
    int count = 0;
    float bad = 0;
    void MakeOwn();
  };
  const CCnvFileManager* Reader(int file) const;
  void DataRange(int axis, int plot, double* minimum, double* maximum) const;
  AxisData DataOf(int file, int axis) const;
  bool IsHighlighted(int file, int column) const;
  // Fills m_Data with the plotted axes' values; the number of points per curve.
  int GatherAxisData(int plot, int axes, bool overlay);
  // A curve's symbol, line type and colour, from its axis or the overlay
  // tables; legendColumn is the curve's column in the legends (axis - 1).
  void SetCurveStyle(HWND chart, int subset, int file, const CAxis& axis, int legendColumn, int tableColumn);
  void SetStartDate(const CCnvFileManager& reader);
  // The TS ranges saved before a zoom, written into a setup's TS axes.
  void WriteSavedTSRanges(CChartixPsu& target) const;
  int FileCount() const { return static_cast<int>(m_Charts.size()); }

  std::array<std::vector<AxisData>, 5> m_Data;
};
