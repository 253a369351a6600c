#pragma once
// An XY or TS plot display window: the cast's scans as curves in a chart.
// The window decides on the user-interface thread which scans are upcast,
// when the chart is updated (timer 7, every 125 ms) and when it pages,
// scrolls and zooms with an undo stack, applies changed settings (erasing
// the plotted data or keeping it), draws marks and bottle firings as lines,
// builds its centred title and asks for printed, saved and copied pictures.
#include <memory>
#include <vector>

#include "castview/displays/DisplayWindowBase.h"
#include "castview/displays/XYPlotGraphicsThread.h"
#include "castview/displays/XYPlotSetupData.h"
#include "castview/displays/XYPlotToolBar.h"
#include "castview/hub/queue/ProcessedData.h"
#include "platform/mfc/Menu.h"

namespace CV2004 {

// Commands of the plot window (its pop-up menu, the hub and the tool bar).
enum : UINT {
  ID_PLOT_MODIFY = 3001,
  ID_PLOT_PRINT = 3003,
  ID_PLOT_ZOOM_IN = 3004,
  ID_PLOT_ZOOM_OUT = 3005,
  ID_PLOT_SCROLL_LEFT_10 = 3006,
  ID_PLOT_SCROLL_RIGHT_10 = 3007,
  ID_PLOT_SCROLL_UP_10 = 3008,
  ID_PLOT_SCROLL_DOWN_10 = 3009,
  ID_PLOT_SCROLL_LEFT_80 = 3010,
  ID_PLOT_SCROLL_RIGHT_80 = 3011,
  ID_PLOT_SCROLL_UP_80 = 3012,
  ID_PLOT_SCROLL_DOWN_80 = 3013,
  ID_PLOT_REFRESH = 3014,
  ID_PLOT_RESTORE = 3015,
  ID_PLOT_MAXIMIZE = 3016,
  ID_PLOT_MINIMIZE = 3017,
  ID_PLOT_CLOSE = 3018,
  ID_PLOT_FILE_JPEG = 3019,
  ID_PLOT_FILE_METAFILE = 3020,
  ID_PLOT_FILE_BITMAP = 3021,
  ID_PLOT_CLIPBOARD_JPEG = 3022,
  ID_PLOT_CLIPBOARD_METAFILE = 3023,
  ID_PLOT_CLIPBOARD_BITMAP = 3024,
  ID_PLOT_UNDO = 3027,
  ID_PLOT_DISABLE_AUTO_PAGE = 3029,
  ID_PLOT_TOOLBAR = 3030,
  ID_PLOT_SAVE_PICTURE = 3031,
  ID_PLOT_COPY = 3032,
  ID_PLOT_ERASE = 3051,
  ID_PLOT_MODIFY_RANGES = 3053,
  ID_PLOT_MODIFY_COLORS = 3054,
};
// Messages of the plot window.
inline constexpr UINT WM_PLOT_ENABLE_ON_DATA = 1330;
inline constexpr UINT WM_PLOT_APPLY_RANGES = 1375;
inline constexpr UINT WM_PLOT_APPLY_COLORS = 1377;
// The chart control and its notifications.
inline constexpr UINT kPlotChartId = 1001;
inline constexpr UINT kChartZoomBox = 3966;
inline constexpr UINT kChartRightClick = 3968;
inline constexpr UINT kPlotRedrawTimerId = 7;
inline constexpr UINT kPlotRedrawPeriod = 125;
inline constexpr DWORD kPlotHelpContext = 4098;

// What the output window is handed: the copies of the selected points and
// the command to carry out.
struct SOutputRequest {
  SRedrawFiles files;
  UINT command = 0;
};

class CXYPlot : public CDisplayWindowBase, public CXYPlotGraphicsOwner {
 public:
  // The window owns the settings from now on.
  CXYPlot(CXYPlotSetupData* settings, BOOL newWindow);
  ~CXYPlot() override;

  // Creates the window at the settings' rectangle with the hub's window as
  // its parent; FALSE when it cannot be made.
  BOOL CreateInHub(CWnd* hubWindow);

  // The display window's operations.
  void OnWindowsSystemSettingsChange(WPARAM, LPARAM) override {}
  void StopQueueThread() override;
  CDisplaySettings* GetCurrentSettings() override { return m_pSettings.get(); }
  void SetWindowNumber(int number) override;
  void InitializeAllCalcObjects(CCTD* configuration) override { InitializeCalcObjects(configuration); }
  // The settings' answer; the window closes itself when they cannot go on.
  BOOL InitializeCalcObjects(CCTD* configuration);
  int BeginNewCast() override;
  void EndOfCast() override {}
  void OnInputSettingsChange() override;
  BOOL IsQueueBackedUp() override;
  BOOL IsUpdateDue(int scanIndex) override;
  void QueueProcessedData(CProcessedData* record) override;
  void OnProcessedData(CProcessedData* record) override;
  CDisplaySettings* GetDisplaySettings() override { return m_pSettings.get(); }
  void BringUpAMenu() override;
  bool IsXYPlot() const override { return true; }
  void QueueMissingPoint() override;
  void ErasePlot() override;
  BOOL DestroyWindow() override;

  // What the graphics object asks of its window.
  CWnd* GetPlotWindow() override { return this; }
  void SetRedrawTimer(bool running) override;
  void SetRedrawing(bool redrawing) override { m_bRedrawInProgress.store(redrawing ? 1 : 0); }
  bool IsOutputCommandPending() override { return m_bOutputRequest.load() != 0; }
  bool IsUpcastDetectionOn() override { return m_bLookingForUpcast != 0; }
  SRedrawFiles& GetRedrawFiles() override { return m_outputRequest.files; }

  void ResetUpcastDetectionParameters();
  void ComputeScansPerUpdate();
  // What the settings dialog's OK, and the Apply of the range and colour
  // dialogs, change (under the hub's scan lock).
  void ApplyFullSettingsChange(const CXYPlotSetupData& edited);
  void ApplyRangeChanges(const CXYPlotSetupData& edited);
  void ApplyColorChanges(const CXYPlotSetupData& edited);
  // The centred caption and the title buffer.
  void OnSetTitle();

  CXYPlotSetupData* GetSettings() const { return m_pSettings.get(); }
  CXYPlotGraphicsThread& Graphics() { return m_graphics; }
  CXYPlotToolBar& ToolBar() { return m_toolBar; }
  CMenu& PopupMenu() { return m_popup; }
  int GetPlotNumber() const { return m_nPlotNumber; }
  int GetScansPerUpdate() const { return m_nScansPerUpdate; }
  int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
  bool IsAutoPageDisabled() const { return m_bAutoPageDisabled != 0; }
  bool IsRedrawInProgress() const { return m_bRedrawInProgress.load() != 0; }
  bool IsUpcastDetected() const { return m_bUpcastDetected != 0; }
  const char* GetDataFileName() const { return m_szDataFile; }
  const CProcessedData& GetLastPoint() const { return m_lastPoint; }
  bool IsSettingsChanged() const { return m_bSettingsChanged != 0; }
  int m_bSettingsChanged = 0;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMove(int x, int y) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsPlotWindow() const override { return true; }
  void PostNcDestroy() override {
    if (!IsBeingCreated()) delete this;
  }
  // The pressure of the scan being handed over (the calculation library's
  // shared per-scan state, or the received one under received-data rules).
  virtual double CurrentScanPressure();
  // Marks the record upcast once the pressure has fallen far enough from its
  // maximum, and keeps it as the last point.
  void DetectUpcast(CProcessedData* record);

 private:
  void BuildMenus();
  void UpdateMenuStates();
  void ComputeAutoPageState();
  void StopGraphicsThread();
  LRESULT OnEnableOnData();
  void OnToolBarCommand(UINT id);
  // Scroll, zoom and the zoom box, with the view kept for undo.
  template <class Change>
  void ChangeView(Change change);
  void PushViewForUndo();
  void OnUndo();
  void OnDisableAutoPage();
  void ClearUndo();
  void EnableUndoButton(bool enable);
  void OnModify();
  void OnModifyRanges();
  void OnModifyColors();
  void OnOutputRequest(UINT command);
  void OnSelectedPointsReady();
  void OnRefresh(bool recomputeContours);
  void OnErase();
  void OnToggleToolBar();
  LRESULT OnLineAnnotation(WPARAM wParam, bool bottle);
  void StorePlacement();
  static void MarkProgramSetupChanged();

  int m_bToolBarVisible = 1;
  int m_nToolBarHeight = 0;
  CXYPlotToolBar m_toolBar;
  HWND m_hToolBar = nullptr;
  std::vector<std::unique_ptr<SXYPlotViewState>> m_undo;
  std::atomic<int> m_bOutputRequest{0};
  std::atomic<int> m_bRedrawInProgress{0};
  SOutputRequest m_outputRequest;
  CProcessedData m_lastPoint;
  char m_szDataFile[260] = {};
  int m_bSomeAxisPages = 0;
  int m_bAutoPageDisabled = 0;
  double m_dMaxPressure = 0.0;
  int m_bLookingForUpcast = 0;
  int m_bArmed = 0;
  int m_bUpcastDetected = 0;
  int m_nScansPerUpdate = 1;
  int m_bGraphicsStarted = 0;
  int m_nPlotNumber = 0;
  CMenu m_popup;
  CMenu m_scrollZoom;
  int m_bNewWindow = 0;
  std::unique_ptr<CXYPlotSetupData> m_pSettings;
  // The copy a range or colour dialog edits while it is open.
  CXYPlotSetupData* m_pDialogCopy = nullptr;
  // A redraw asked for while a threaded one ran, done when that one ends.
  int m_bRedrawDeferred = 0;
  CXYPlotGraphicsThread m_graphics;
};

// Makes and creates a plot window under the hub's window, or null (the
// settings are deleted when no window object can be had). A new window takes
// two thirds of the hub's area from its top-left corner.
CXYPlot* CreateXYPlotDisplay(CXYPlotSetupData* settings, CWnd* hubWindow, BOOL newWindow);

// How many plot windows exist (the newest one's number).
int GetPlotWindowCount();

}  // namespace CV2004
