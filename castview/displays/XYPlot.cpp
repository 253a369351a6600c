/*
 * Runs one plot window: it takes scan records, marks the upcast, and directs the graphics object
 * that draws them. Records go through DetectUpcast and on to m_graphics, while the redraw timer
 * starts drawing and pages the axes. User actions arrive in OnCommand, change the view or the
 * settings, and end in InitializeGraph. A finished redraw reports back by a posted command, which
 * OnSelectedPointsReady answers by showing the result, starting a deferred redraw and serving a
 * waiting print, copy or save. Settings changes hold the scan lock, and the graphics threads must
 * be stopped before the window goes.
 */
#include "castview/displays/XYPlot.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "castview/displays/ReceivedDataRules.h"
#include "castview/displays/XYPlotDialogs.h"
#include "castview/displays/XYPlotOutputWindow.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Thread.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

constexpr UINT kRedrawCommand = kCommandContoursReady;  // 3052: redraw, contours kept
constexpr DWORD kToolBarStyle = 0x50800101;
constexpr int kTitleBlanks = 54;

// Counts the CXYPlot objects that exist; the constructor also takes a new plot's number from it.
std::atomic<int> g_plotCount{0};

// Keeps the axis count within 2 to 5 whatever the settings hold, so 0 gives 2 and 9 gives 5. Loops
// over m_Axes rely on this bound.
int AxesOf(const CXYPlotSetupData& s) { return s.m_nNumberOfAxes < 2 ? 2 : s.m_nNumberOfAxes > 5 ? 5 : s.m_nNumberOfAxes; }

// Whether two calculations plot the same variable.
bool SameCalc(const CCalc* a, const CCalc* b) {
  // A missing calculation matches nothing, not even another missing one, so MustErase then answers
  // true.
  if (!a || !b) return false;
  return a->GetCalcID() == b->GetCalcID() && a->GetUnitID() == b->GetUnitID() && a->GetOrdinal() == b->GetOrdinal();
}

// Whether a settings change leaves the plotted points meaningless.
bool MustErase(const CXYPlotSetupData& old, const CXYPlotSetupData& now) {
  if (old.m_nNumberOfAxes != now.m_nNumberOfAxes) return true;
  if (old.m_EnableUpcastLineColors != now.m_EnableUpcastLineColors ||
      old.m_DisplayDowncastOnly != now.m_DisplayDowncastOnly)
    return true;
  // The two pressure thresholds matter only while an upcast option is on; with both options off,
  // changing them keeps the plotted points.
  if ((now.m_EnableUpcastLineColors || now.m_DisplayDowncastOnly) &&
      (old.m_MinimumPressureToEnableUpcastColors != now.m_MinimumPressureToEnableUpcastColors ||
       old.m_PressureDecreaseToEnableUpcastColors != now.m_PressureDecreaseToEnableUpcastColors))
    return true;
  for (int i = 0; i < AxesOf(now); ++i)
    if (!SameCalc(old.m_Axes[i].m_pCalc, now.m_Axes[i].m_pCalc)) return true;
  return false;
}

// The scan lock for the life of the object (no hub: nothing to hold).
class CScanLockScope {
 public:
  // The hub is remembered so that the destructor unlocks the very one that was locked here.
  CScanLockScope() : m_hub(GetClientManager()) {
    if (m_hub) m_hub->LockScanProcessing();
  }
  ~CScanLockScope() {
    if (m_hub) m_hub->UnlockScanProcessing();
  }
  CScanLockScope(const CScanLockScope&) = delete;
  CScanLockScope& operator=(const CScanLockScope&) = delete;

 private:
  CClientManager* m_hub;
};

}  // namespace

int GetPlotWindowCount() { return g_plotCount.load(); }

// The plot takes ownership of the settings. With none given it still builds with two axes and
// default graphics settings, but OnCreate and CreateInHub then refuse to make the window.
CXYPlot::CXYPlot(CXYPlotSetupData* settings, BOOL newWindow)
    : m_lastPoint(settings ? AxesOf(*settings) : 2),
      m_bNewWindow(newWindow ? 1 : 0),
      m_pSettings(settings),
      m_graphics(settings ? *settings : CXYPlotSetupData(), this) {
  m_lastPoint.FillWithMissingValue();
  // The new count serves as the first number, so a plot made while two exist becomes number 3;
  // SetWindowNumber can change it later.
  m_nPlotNumber = ++g_plotCount;
  GetDisplayWindowHost().IncrementDisplayCount(kDisplayTypePlot);
  ResetUpcastDetectionParameters();
  ComputeAutoPageState();
  BuildMenus();
  ComputeScansPerUpdate();
  m_bToolBarVisible = m_pSettings ? m_pSettings->m_ShowToolBar : 1;
}

CXYPlot::~CXYPlot() {
  OutputDebugString("CXYPlot::~CXYPlot()----------------------------\n");
  // The threads use m_graphics and this object, so they must end before any member is destroyed.
  StopGraphicsThread();
  --g_plotCount;
  GetDisplayWindowHost().DecrementDisplayCount(kDisplayTypePlot);
  m_undo.clear();
  // These are the temporary files made in OnCreate; an empty path means that none was made.
  for (const char* path : {m_outputRequest.files.downcastPath, m_outputRequest.files.upcastPath})
    if (path[0]) DeleteFile(path);
}

// Fills the scroll and zoom menu first, because its handle is needed when it is attached to the
// popup menu as a submenu.
void CXYPlot::BuildMenus() {
  m_scrollZoom.CreatePopupMenu();
  const std::pair<UINT, const char*> scrolls[] = {
      {ID_PLOT_SCROLL_LEFT_10, "&1. Scroll left 10%"},  {ID_PLOT_SCROLL_LEFT_80, "&2. Scroll left 80%"},
      {ID_PLOT_SCROLL_RIGHT_10, "&3. Scroll right 10%"}, {ID_PLOT_SCROLL_RIGHT_80, "&4. Scroll right 80%"},
      {ID_PLOT_SCROLL_UP_10, "&5. Scroll up 10%"},      {ID_PLOT_SCROLL_UP_80, "&6. Scroll up 80%"},
      {ID_PLOT_SCROLL_DOWN_10, "&7. Scroll down 10%"},  {ID_PLOT_SCROLL_DOWN_80, "&8. Scroll down 80%"}};
  for (const auto& [id, text] : scrolls) m_scrollZoom.AppendMenu(MF_STRING, id, text);
  m_scrollZoom.AppendMenu(MF_SEPARATOR);
  m_scrollZoom.AppendMenu(MF_STRING, ID_PLOT_ZOOM_IN, "Zoom &in");
  m_scrollZoom.AppendMenu(MF_STRING, ID_PLOT_ZOOM_OUT, "Zoom &out");

  m_popup.CreatePopupMenu();
  m_popup.AppendMenu(MF_STRING, ID_PLOT_MODIFY, "&Modify...");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_MODIFY_RANGES, "Mo&dify Ranges...");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_MODIFY_COLORS, "Modify Co&lors...");
  m_popup.AppendMenu(MF_STRING, ID_EXPORT_DISPLAY_SETTINGS, "&Export Display Settings (.dsa file)...");
  m_popup.AppendMenu(MF_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_PLOT_PRINT, "&Print...");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_COPY, "&Copy");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_SAVE_PICTURE, "Save Picture &as...");
  m_popup.AppendMenu(MF_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_PLOT_TOOLBAR, "&Toolbar");
  m_popup.AppendMenu(MF_SEPARATOR);
  m_popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_scrollZoom.GetSafeHmenu()), "&Scroll/Zoom");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_UNDO, "&Undo scroll && zoom");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_DISABLE_AUTO_PAGE, "&Disable auto page");
  m_popup.AppendMenu(MF_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_PLOT_REFRESH, "Refres&h");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_RESTORE, "&Restore");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_MAXIMIZE, "Ma&ximize");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_MINIMIZE, "Mi&nimize");
  m_popup.AppendMenu(MF_SEPARATOR);
  m_popup.AppendMenu(MF_STRING, ID_PLOT_ERASE, "Erase P&lot");
  m_popup.AppendMenu(MF_STRING, ID_PLOT_CLOSE, "Close      Alt+F4");
}

// Called just before the popup menu is shown, so the gray and checked states match the present
// settings, undo list and tool bar. Color changes are grayed for a monochrome plot, which
// OnModifyColors refuses as well.
void CXYPlot::UpdateMenuStates() {
  const bool modal = IsModalStateActive() != FALSE;
  auto enable = [this](UINT id, bool on) { m_popup.EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  auto check = [this](UINT id, bool on) { m_popup.CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
  enable(ID_PLOT_MODIFY, !modal);
  enable(ID_PLOT_MODIFY_RANGES, !modal);
  enable(ID_PLOT_MODIFY_COLORS, !modal && m_pSettings && !m_pSettings->m_MonochromePlot);
  enable(ID_PLOT_UNDO, !m_undo.empty());
  enable(ID_PLOT_DISABLE_AUTO_PAGE, m_bSomeAxisPages != 0);
  check(ID_PLOT_DISABLE_AUTO_PAGE, m_bAutoPageDisabled != 0);
  check(ID_PLOT_TOOLBAR, m_bToolBarVisible != 0);
}

void CXYPlot::BringUpAMenu() {
  UpdateMenuStates();
  CRect rect;
  GetWindowRect(&rect);
  // Without a mouse position to go by, the menu is placed a third of the way into the window: in a
  // window 900 wide, 300 from its left edge.
  m_popup.TrackPopupMenu(TPM_CENTERALIGN, rect.left + rect.Width() / 3, rect.top + rect.Height() / 3, this);
}

// ---- settings-derived state

void CXYPlot::ResetUpcastDetectionParameters() {
  m_bUpcastDetected = 0;
  // Detection runs only if an option needs it; otherwise DetectUpcast leaves every record marked
  // as downcast.
  m_bLookingForUpcast = m_pSettings && (m_pSettings->m_DisplayDowncastOnly || m_pSettings->m_EnableUpcastLineColors);
  char line[160];
  std::snprintf(line, sizeof line, "CXYPlot::ResetUpcastDetectionParameters() CXYPlot #%d: Looking for upcast: %s\n",
                m_nPlotNumber, m_bLookingForUpcast ? "YES" : "NO");
  OutputDebugString(line);
  // The greatest pressure and the armed state belong to one cast. Kept into the next, the old
  // maximum would make its first shallow scans look like an upcast.
  m_dMaxPressure = 0.0;
  m_bArmed = 0;
}

// Also turns auto paging back on, so a caller that wants it kept off must set m_bAutoPageDisabled
// after this call.
void CXYPlot::ComputeAutoPageState() {
  m_bSomeAxisPages = 0;
  if (m_pSettings)
    for (int i = 0; i < AxesOf(*m_pSettings); ++i)
      if (m_pSettings->m_Axes[i].m_bAutoPageThisAxis) m_bSomeAxisPages = 1;
  m_bAutoPageDisabled = 0;
}

// Works out how many scans make up one plot update, staying at 1 when something needed is missing.
// With 1.0 seconds between updates and 0.25 seconds per scan the result is 4; an interval shorter
// than one scan leaves 1.
void CXYPlot::ComputeScansPerUpdate() {
  m_nScansPerUpdate = 1;
  // Where received-data rules exist they decide alone, and the configuration's scan interval is
  // not consulted.
  if (CReceivedDataRules* rules = GetReceivedDataRules()) {
    if (m_pSettings) m_nScansPerUpdate = rules->XYPlotScansPerUpdate(m_pSettings->m_NumberOfSecondsBetweenPlotUpdates);
    return;
  }
  CCTD* configuration = CCastviewCalculator::GetCTD();
  if (!GetClientManager() || !m_pSettings || !configuration) return;
  const double secondsPerScan = configuration->GetScanInterval();
  // The negated test also rejects an undefined interval, which would spoil the division below.
  if (!(secondsPerScan > 0.0)) return;
  const double scans = std::trunc(m_pSettings->m_NumberOfSecondsBetweenPlotUpdates / secondsPerScan);
  // The upper bound keeps the conversion to int within its range.
  if (scans >= 1.0 && scans < 2147483647.0) m_nScansPerUpdate = static_cast<int>(scans);
}

void CXYPlot::MarkProgramSetupChanged() {
  GetDisplayWindowHost().MarkProgramSetupChanged();
}

// ---- the scan road

double CXYPlot::CurrentScanPressure() {
  // A program that receives its values computes no pressure of its own.
  if (CReceivedDataRules* rules = GetReceivedDataRules()) return rules->ReceivedPressure();
  return CCastviewCalculator::GetSharedPressure();
}

// Arms once the pressure passes the minimum, then waits for a large enough fall from the greatest
// pressure. With a minimum of 10 and a decrease of 5, the pressures 3, 12, 40, 36 and 34 arm at
// 12, still count as downcast at 36 (a fall of 4) and turn to upcast at 34 (a fall of 6). The
// pressure comes from the current scan and not from the record, so the call belongs to the scan
// that made the record.
void CXYPlot::DetectUpcast(CProcessedData* record) {
  // The copy serves the auto page test in OnTimer and the position of bottle and mark lines.
  m_lastPoint = *record;
  const double pressure = CurrentScanPressure();
  if (m_bLookingForUpcast && !m_bUpcastDetected && m_pSettings) {
    // Arming keeps small pressure swings near the surface from being taken for the upcast.
    if (!m_bArmed && pressure > m_pSettings->m_MinimumPressureToEnableUpcastColors) m_bArmed = 1;
    if (pressure > m_dMaxPressure) m_dMaxPressure = pressure;
    if (m_bArmed && m_dMaxPressure - pressure > m_pSettings->m_PressureDecreaseToEnableUpcastColors)
      m_bUpcastDetected = 1;
  }
  // Once the upcast is seen, every later record of the cast is upcast.
  record->m_dwFlags = (record->m_dwFlags & ~1u) | (m_bUpcastDetected ? 1u : 0u);
}

BOOL CXYPlot::IsQueueBackedUp() { return m_graphics.IsQueueBackedUp() ? TRUE : FALSE; }

// With 4 scans per update, the indexes 0, 4, 8 and so on are due; with 1, every scan is.
BOOL CXYPlot::IsUpdateDue(int scanIndex) { return m_nScansPerUpdate <= 1 || scanIndex % m_nScansPerUpdate == 0; }

void CXYPlot::QueueProcessedData(CProcessedData* record) {
  if (!record) return;
  // The upcast flag has to be in the record before the graphics object receives it.
  DetectUpcast(record);
  m_graphics.QueueProcessedData(record);
}

void CXYPlot::OnProcessedData(CProcessedData* record) {
  if (!record) return;
  DetectUpcast(record);
  m_graphics.OnProcessedData(record);
}

// Sends a point of missing values down the same path as a real record. The record is not freed
// here but handed on with the call; if it cannot be allocated, the point is left out.
void CXYPlot::QueueMissingPoint() {
  auto* record = new (std::nothrow) CProcessedData(m_pSettings ? AxesOf(*m_pSettings) : 2);
  if (!record) return;
  record->FillWithMissingValue();
  QueueProcessedData(record);
}

void CXYPlot::ErasePlot() {
  // Posted instead of called, so the erase runs from the window's own message loop whichever
  // thread asks for it.
  if (GetSafeHwnd()) PostMessage(WM_COMMAND, ID_PLOT_ERASE, 0);
}

// ---- life

void CXYPlot::SetWindowNumber(int number) {
  m_nPlotNumber = number;
  OnSetTitle();
}

// Prepares the calculations of the axes. A substituted variable erases the drawn points, as they
// belong to the old one; a failure closes the window by a posted message, so the caller can still
// finish its work with the object.
BOOL CXYPlot::InitializeCalcObjects(CCTD* configuration) {
  if (!m_pSettings) return FALSE;
  int changed = 0;
  const BOOL result = m_pSettings->InitializeAllCalcObjects(configuration, &changed);
  if (changed) {
    // A redraw under way is stopped before the settings it draws with are replaced.
    m_graphics.AbortRedraw();
    m_graphics.ApplySettings(*m_pSettings, true);
    m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    // Received values: a variable replaced by the one now sent is drawn again.
    if (GetReceivedDataRules() && GetSafeHwnd()) PostMessage(WM_COMMAND, ID_PLOT_REFRESH, 0);
  }
  if (!result && GetSafeHwnd()) PostMessage(WM_CLOSE, 0, 0);
  return result;
}

int CXYPlot::BeginNewCast() {
  // The precision cuts a long path to 259 characters.
  std::snprintf(m_szDataFile, sizeof m_szDataFile, "%.259s", GetDisplayWindowHost().GetDataFileName().c_str());
  // Until the first scan of the new cast arrives, a line annotation must not land at the last
  // position of the old one.
  m_lastPoint.FillWithMissingValue();
  ResetUpcastDetectionParameters();
  ComputeAutoPageState();
  if (m_pSettings) m_graphics.OnNewCast(*m_pSettings, true, m_szDataFile);
  OnSetTitle();
  return 0;
}

// Resets the same state as BeginNewCast but clears the data file name and passes false to
// OnNewCast.
void CXYPlot::OnInputSettingsChange() {
  m_szDataFile[0] = '\0';
  m_lastPoint.FillWithMissingValue();
  ResetUpcastDetectionParameters();
  ComputeAutoPageState();
  if (m_pSettings) m_graphics.OnNewCast(*m_pSettings, false, m_szDataFile);
  OnSetTitle();
}

// Returning -1 makes the window creation fail. The temporary files come first, since the outputs
// depend on them; the plot is not yet ready for data when this returns, which OnEnableOnData takes
// care of.
int CXYPlot::OnCreate(LPCREATESTRUCT cs) {
  if (!m_pSettings) return -1;
  const std::string folder = GetDisplayWindowHost().GetTempFolder();
  for (char* path : {m_outputRequest.files.downcastPath, m_outputRequest.files.upcastPath})
    if (GetTempFileNameA(folder.c_str(), "CPY", 0, path) == 0) {
      // Emptied so that the destructor does not try to delete a file that was never made.
      path[0] = '\0';
      CDiagnostics::LogError("GetTempFileName failed in CXYPlot::OnCreate().", GetLastError(), CDiagnostics::LOG_ERRORS);
      return -1;
    }
  if (!CXYPlotGraphics::IsLibraryLoaded() || CDisplayWindowBase::OnCreate(cs) == -1) return -1;
  if (!m_toolBar.Create(kToolBarStyle, CRect(0, 0, 0, 0), this, kPlotToolBarId)) return -1;
  m_hToolBar = m_toolBar.GetSafeHwnd();
  m_toolBar.AutoSize();
  const RECT& r = m_pSettings->m_WindowRectangle;
  MoveWindow(&r, TRUE);
  if (m_bNewWindow) GetDisplayWindowHost().CenterWindow(this);
  InitializeCalcObjects(CCastviewCalculator::GetCTD());
  // Posted, so the first drawing waits until window creation has finished and the message loop
  // runs.
  PostMessage(WM_PLOT_ENABLE_ON_DATA, 0, 0);
  return 0;
}

// Completes the start-up after OnCreate: measures the tool bar, gives the chart its top offset,
// marks the plot ready and starts the queue thread. The bar's height must be known before the
// offset is set, or the chart would lie beneath it.
LRESULT CXYPlot::OnEnableOnData() {
  CRect bar;
  m_toolBar.GetWindowRect(&bar);
  m_nToolBarHeight = bar.Height();
  m_toolBar.EnableWindow(m_bToolBarVisible ? TRUE : FALSE);
  m_toolBar.ShowWindow(m_bToolBarVisible ? SW_SHOW : SW_HIDE);
  m_graphics.SetTopOffset(m_bToolBarVisible ? m_nToolBarHeight : 0);
  m_bReady.store(1);
  // The thread is started once only, even if the message comes again; if it fails to start, the
  // window closes.
  if (!m_bGraphicsStarted) {
    if (!m_graphics.StartQueueThread()) {
      PostMessage(WM_CLOSE, 0, 0);
      return 0;
    }
    m_bGraphicsStarted = 1;
  }
  m_graphics.AbortRedraw();
  m_graphics.ApplySettings(*m_pSettings, false);
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  EnableUndoButton(false);
  return 0;
}

void CXYPlot::SetRedrawTimer(bool running) {
  if (!GetSafeHwnd()) return;
  if (running)
    SetTimer(kPlotRedrawTimerId, kPlotRedrawPeriod);
  else
    KillTimer(kPlotRedrawTimerId);
}

// The order matters: the timer and the ready flag go off first so no new work begins, the redraw
// is told to abort before it is joined so the wait is short, and the chart is destroyed only after
// the threads that use it have ended. Closing, destroying and deleting a plot each call this, so
// every step here must bear being repeated.
void CXYPlot::StopGraphicsThread() {
  if (GetSafeHwnd()) KillTimer(kPlotRedrawTimerId);
  m_bReady.store(0);
  m_graphics.AbortRedraw();
  m_graphics.JoinRedrawThread();
  m_graphics.JoinContourThread();
  m_graphics.ReleaseOwnerThread();
  m_graphics.DestroyChart();
  Sleep(10);
}

void CXYPlot::StopQueueThread() {
  m_bFocusOff = 1;
  StopGraphicsThread();
  Sleep(25);
}

// Holds the hub's client lock for the whole close. If the user turns down the close in
// OfferToSaveDsa the plot stays open with its threads running; a close requested by the program
// skips that question.
void CXYPlot::OnClose() {
  CClientManager* hub = GetClientManager();
  if (hub) hub->LockClients();
  OutputDebugString("void CXYPlot::OnClose() starting\n");
  if (m_bCloseRequest.load() || OfferToSaveDsa()) {
    StopGraphicsThread();
    CDisplayWindowBase::OnClose();
  }
  OutputDebugString("void CXYPlot::OnClose() all done\n");
  // Uses only the local pointer, so nothing of the plot is touched once the base class has closed
  // it.
  if (hub) hub->UnlockClients();
}

BOOL CXYPlot::DestroyWindow() {
  OutputDebugString("CXYPlot::DestroyWindow() starting\n");
  StopGraphicsThread();
  OutputDebugString("CXYPlot::DestroyWindow() calling base class\n");
  return CDisplayWindowBase::DestroyWindow();
}

void CXYPlot::StorePlacement() { StorePlacementIn(m_pSettings.get()); }

void CXYPlot::OnSize(UINT type, int cx, int cy) {
  CDisplayWindowBase::OnSize(type, cx, cy);
  if (!m_pSettings) return;
  GetWindowRect(&m_pSettings->m_WindowRectangle);
  MarkProgramSetupChanged();
  m_graphics.SetWindowRectangle(m_pSettings->m_WindowRectangle);
  // A minimized window has no chart area to draw, so the redraw is left out.
  if (IsIconic()) {
    OutputDebugString("CXYPlot::OnSize----IsIconic() == TRUE ---\n");
    return;
  }
  if (m_bGraphicsStarted) {
    OutputDebugString("CXYPlot::OnSize----IsIconic() == FALSE ---\n");
    // A running redraw or a waiting output must not be aborted by the new size. The posted command
    // reaches OnRefresh, which puts the redraw off if one is still running.
    if (IsRedrawInProgress() || IsOutputCommandPending()) {
      PostMessage(WM_COMMAND, kRedrawCommand, 0);
    } else {
      m_graphics.AbortRedraw();
      m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    }
  } else {
    OutputDebugString("CXYPlot::OnSize-- not doing graphics yet ---\n");
  }
  if (m_toolBar.GetSafeHwnd()) m_toolBar.AutoSize();
  StorePlacement();
  OnSetTitle();
}

void CXYPlot::OnMove(int x, int y) {
  CDisplayWindowBase::OnMove(x, y);
  if (m_pSettings && IsWindowCoveringMainMenuOrStatusBar()) GetWindowRect(&m_pSettings->m_WindowRectangle);
  if (m_toolBar.GetSafeHwnd()) m_toolBar.AutoSize();
  StorePlacement();
}

// ---- drawing on the timer

void CXYPlot::OnTimer(UINT_PTR id) {
  // Only the plot's redraw timer is handled here; other timers belong to the base class.
  if (id != kPlotRedrawTimerId) {
    CDisplayWindowBase::OnTimer(id);
    return;
  }
  // This tick is skipped while a redraw runs; a later one catches up.
  if (IsRedrawInProgress()) return;
  CDisplayWindowHost& host = GetDisplayWindowHost();
  // Without flowing data the axes must not page, so a user looking at a stopped cast keeps the
  // view.
  const bool idle = host.IsDataProviderStopped() || host.IsDataProviderPaused();
  if (idle || m_bAutoPageDisabled || !m_graphics.IsAutoPageNeeded(&m_lastPoint)) {
    m_graphics.OnRedrawTimer();
    return;
  }
  // The axes have just paged: the views kept for undo belong to other pages.
  if (!m_undo.empty()) {
    ClearUndo();
    EnableUndoButton(false);
  }
  // The paged axes have new ranges, so the whole chart is drawn again and not just the new points.
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
}

// ---- scroll, zoom and undo

void CXYPlot::ClearUndo() { m_undo.clear(); }

void CXYPlot::EnableUndoButton(bool enable) {
  if (m_toolBar.GetSafeHwnd()) m_toolBar.EnableButton(kPlotToolUndo, enable ? TRUE : FALSE);
}

// Saves the present ranges, so it must run before the view changes. It also turns auto paging off,
// because the next page would throw away the view the user is about to choose. If memory runs out,
// nothing is saved and the state stays as it was.
void CXYPlot::PushViewForUndo() {
  auto snapshot = std::unique_ptr<SXYPlotViewState>(new (std::nothrow) SXYPlotViewState);
  if (!snapshot) return;
  EnableUndoButton(true);
  m_bAutoPageDisabled = 1;
  m_graphics.GetViewRanges(snapshot.get());
  m_undo.push_back(std::move(snapshot));
}

// The common road of every scroll and zoom: save the view, change it, draw again. It does nothing
// during a redraw.
template <class Change>
void CXYPlot::ChangeView(Change change) {
  if (IsRedrawInProgress()) return;
  const std::size_t before = m_undo.size();
  PushViewForUndo();
  // An unchanged size means the view could not be saved, and a change that cannot be undone is not
  // made.
  if (m_undo.size() == before) return;
  change();
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
}

// Takes back one step per call, the latest first. Auto paging stays off even after the last step,
// until it is turned on again or the settings or the cast change.
void CXYPlot::OnUndo() {
  if (IsRedrawInProgress() || m_undo.empty()) return;
  m_bAutoPageDisabled = 1;
  std::unique_ptr<SXYPlotViewState> last = std::move(m_undo.back());
  m_undo.pop_back();
  m_graphics.SetViewRanges(*last);
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  EnableUndoButton(!m_undo.empty());
}

void CXYPlot::OnDisableAutoPage() {
  m_bAutoPageDisabled = !m_bAutoPageDisabled;
  CDisplayWindowHost& host = GetDisplayWindowHost();
  // A host without a data provider counts as flowing; with one, data flows unless it is stopped or
  // paused.
  const bool flowing = !host.HasDataProvider() || !(host.IsDataProviderStopped() || host.IsDataProviderPaused());
  // Once paging resumes, the axes move on their own and the saved views no longer fit them.
  if (!m_bAutoPageDisabled && m_bSomeAxisPages && flowing) {
    ClearUndo();
    EnableUndoButton(false);
  }
}

// ---- settings changes

void CXYPlot::ApplyFullSettingsChange(const CXYPlotSetupData& edited) {
  {
    // The lock ends with the inner block, so no scan is processed halfway through the change,
    // while the title is set after scanning may go on.
    CScanLockScope lock;
    // Must be asked before the copy below, when the old and new settings can still be compared.
    const bool erase = MustErase(*m_pSettings, edited);
    if (erase) {
      // The plot is marked not ready until the erased chart has its new axes; the flag is set
      // again at the end of the block.
      m_bReady.store(0);
      // The detection restarts with the new options once they are in.
    }
    // Also compares with the old settings, so it has to come before the copy; contours are
    // computed again only if their setup changed.
    if (!m_pSettings->IsSameTSContourSetup(edited)) m_graphics.SetContoursComputed(false);
    m_pSettings->CopyIfDifferent(edited);
    if (erase) ResetUpcastDetectionParameters();
    int changed = 0;
    // The edited axes may name new variables, which have to be registered before they can deliver
    // values.
    m_pSettings->InitializeAllCalcObjects(CCastviewCalculator::GetCTD(), &changed);
    ComputeAutoPageState();
    ClearUndo();
    EnableUndoButton(false);
    ComputeScansPerUpdate();
    m_graphics.ApplySettings(*m_pSettings, erase);
    m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    MarkProgramSetupChanged();
    m_bSettingsChanged = 1;
    m_bReady.store(1);
  }
  OnSetTitle();
}

// Changes the ranges while keeping the plotted points, and makes the change undoable like a zoom.
void CXYPlot::ApplyRangeChanges(const CXYPlotSetupData& edited) {
  {
    CScanLockScope lock;
    m_pSettings->CopyIfDifferent(edited);
    // Must come before PushViewForUndo: this turns auto paging on and the push turns it off again,
    // so the ranges just chosen stay in view.
    ComputeAutoPageState();
    // The graphics object still has the old ranges here, and those are what undo has to bring
    // back.
    PushViewForUndo();
    m_graphics.ApplySettings(*m_pSettings, false);
    m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    MarkProgramSetupChanged();
    m_bSettingsChanged = 1;
    m_bReady.store(1);
  }
  EnableUndoButton(true);
}

// Colors move neither points nor ranges, so there is no erase and no undo step, just new settings
// and a redraw.
void CXYPlot::ApplyColorChanges(const CXYPlotSetupData& edited) {
  CScanLockScope lock;
  m_pSettings->CopyIfDifferent(edited);
  m_graphics.ApplySettings(*m_pSettings, false);
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  OutputDebugString("CXYPlot::OnModifyColorsApplyOK()\n");
}

void CXYPlot::OnModify() {
  if (IsRedrawInProgress() || !GetClientManager() || !m_pSettings) return;
  // The dialog edits a copy, so anything but a result of 1 leaves the plot's settings unchanged.
  CXYPlotSetupData copy(*m_pSettings);
  if (RunXYPlotSetupDialog(CCastviewCalculator::GetCTD(), &copy, FALSE, m_nPlotNumber, this) == 1)
    ApplyFullSettingsChange(copy);
}

void CXYPlot::OnModifyRanges() {
  if (IsRedrawInProgress() || !GetClientManager() || !m_pSettings) return;
  CXYPlotSetupData copy(*m_pSettings);
  // The dialog starts from the ranges shown.
  m_graphics.StoreRangesInSettings(&copy);
  // While the dialog is open, its Apply message reaches WindowProc, which takes the edited
  // settings through this pointer.
  m_pDialogCopy = &copy;
  const int ok = RunXYPlotModifyRangesDialog(&copy, m_nPlotNumber, this);
  // Cleared at once, because the copy is a local object; an Apply message that arrives later is
  // then ignored.
  m_pDialogCopy = nullptr;
  if (ok == 1) ApplyRangeChanges(copy);
}

void CXYPlot::OnModifyColors() {
  if (IsRedrawInProgress() || !GetClientManager() || !m_pSettings || m_pSettings->m_MonochromePlot) return;
  CXYPlotSetupData copy(*m_pSettings);
  // Takes over the ranges on screen; applying the colors would otherwise jump back to the stored
  // ones after a zoom or scroll.
  m_graphics.StoreRangesInSettings(&copy);
  m_pDialogCopy = &copy;
  const int ok = RunXYPlotModifyColorsDialog(&copy, m_nPlotNumber, TRUE, this);
  m_pDialogCopy = nullptr;
  if (ok == 1) ApplyColorChanges(copy);
}

// ---- outputs, refresh, erase, tool bar

void CXYPlot::OnOutputRequest(UINT command) {
  // An output takes two stages: the request is noted here and a refresh started, and
  // OnSelectedPointsReady opens the output window when that refresh has finished.
  m_bOutputRequest.store(1);
  m_outputRequest.command = command;
  m_graphics.Refresh();
}

// Runs at the end of a redraw, when the point files are complete. It draws from them, lets new
// redraws begin, and then serves what was waiting.
void CXYPlot::OnSelectedPointsReady() {
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromFiles);
  m_bRedrawInProgress.store(0);
  // One flag stands for all requests that came during the redraw, so ten size changes lead to a
  // single further redraw.
  if (m_bRedrawDeferred) {
    m_bRedrawDeferred = 0;
    PostMessage(WM_COMMAND, kRedrawCommand, 0);
  }
  if (!IsOutputCommandPending()) return;
  const UINT command = m_outputRequest.command;
  // The output window gets the same command posted and carries it out itself. Should no window be
  // made, the request still ends below, so it cannot block later ones.
  if (CWnd* output = CreateOutputWindow(&m_graphics, this, m_outputRequest.files, command))
    output->PostMessage(WM_COMMAND, command, 0);
  m_bOutputRequest.store(0);
}

void CXYPlot::OnRefresh(bool recomputeContours) {
  if (IsRedrawInProgress()) {
    // The redraw that runs now ends with command 3050; this one follows it
    // then, rather than being posted again and again meanwhile.
    if (!recomputeContours) m_bRedrawDeferred = 1;
    return;
  }
  // Contours are expensive to redo, so only the user's own refresh asks for it; the internal
  // redraw command keeps them.
  if (recomputeContours) m_graphics.SetContoursComputed(false);
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
}

void CXYPlot::OnErase() {
  if (!m_pSettings) return;
  // True tells the graphics object to drop its points; the settings themselves stay the same.
  m_graphics.ApplySettings(*m_pSettings, true);
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
  // The empty chart no longer shows the data of that file, so its name leaves the title.
  m_szDataFile[0] = '\0';
  OnSetTitle();
}

void CXYPlot::OnToggleToolBar() {
  if (IsRedrawInProgress()) return;
  m_bToolBarVisible = !m_bToolBarVisible;
  m_toolBar.EnableWindow(m_bToolBarVisible ? TRUE : FALSE);
  m_toolBar.ShowWindow(m_bToolBarVisible ? SW_SHOW : SW_HIDE);
  // The chart moves up or down by the height of the bar, which is why a redraw follows.
  m_graphics.SetTopOffset(m_bToolBarVisible ? m_nToolBarHeight : 0);
  if (m_pSettings) m_pSettings->m_ShowToolBar = m_bToolBarVisible;
  MarkProgramSetupChanged();
  m_graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
}

LRESULT CXYPlot::OnLineAnnotation(WPARAM wParam, bool bottle) {
  OutputDebugString(bottle ? "CXYPlot::OnBottleFired()\n" : "CXYPlot::OnFlagpoint()\n");
  const auto* given = reinterpret_cast<const CXYPlotLineAnnotation*>(wParam);
  if (!given || !m_pSettings) return 1;
  // A copy is kept because the message only lends the annotation; the graphics object receives the
  // copy.
  auto* line = new (std::nothrow) CXYPlotLineAnnotation(*given);
  if (!line) return 1;
  // Drawn where axis 0 stands now.
  line->m_fPosition = static_cast<float>(m_lastPoint.m_pValues ? m_lastPoint.m_pValues[0] : kMissingValue);
  {
    // The lock guards the line lists against the graphics threads and is held only while the line
    // is added.
    std::lock_guard<std::recursive_mutex> hold(m_graphics.Lock());
    if (bottle)
      m_graphics.AddBottleLine(line);
    else
      m_graphics.AddMarkLine(line);
  }
  // The line is stored even if such lines are hidden at present; a redraw is needed only if they
  // are shown.
  if (bottle ? m_pSettings->m_ShowBottleFireLines : m_pSettings->m_ShowMarkLines)
    PostMessage(WM_COMMAND, kRedrawCommand, 0);
  return 1;
}

// ---- commands and messages

void CXYPlot::OnToolBarCommand(UINT id) {
  if (IsRedrawInProgress()) return;
  char line[160];
  std::snprintf(line, sizeof line,
                "CXYPlot::OnCommand - message from the toolbar - HIWORD(wParam) == %d, LOWORD(wParam) == %d\n", 0,
                static_cast<int>(id));
  OutputDebugString(line);
  // The order of this table is that of the tool bar's command numbers: the first command plus 8 is
  // "Zoom in". OnCommand has checked the range before the call, so a button added to the bar needs
  // its entry here and a new last command.
  static constexpr UINT kMapped[] = {ID_PLOT_SCROLL_LEFT_10, ID_PLOT_SCROLL_LEFT_80, ID_PLOT_SCROLL_RIGHT_10,
                                     ID_PLOT_SCROLL_RIGHT_80, ID_PLOT_SCROLL_UP_10,  ID_PLOT_SCROLL_UP_80,
                                     ID_PLOT_SCROLL_DOWN_10, ID_PLOT_SCROLL_DOWN_80, ID_PLOT_ZOOM_IN,
                                     ID_PLOT_ZOOM_OUT,       ID_PLOT_UNDO,           ID_PLOT_PRINT,
                                     ID_PLOT_COPY,           ID_PLOT_SAVE_PICTURE};
  // A zero lParam makes the command look like one from the menu, so buttons and menu items share
  // one path.
  OnCommand(kMapped[id - kPlotToolFirstCommand], 0);
}

// Sorts commands by their sender: the tool bar, the chart, any other control, and last those
// without a window handle, which come from menus or are posted by the plot itself.
BOOL CXYPlot::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  const HWND from = reinterpret_cast<HWND>(lParam);
  if (from && from == m_hToolBar) {
    if (id >= kPlotToolFirstCommand && id <= kPlotToolLastCommand) OnToolBarCommand(id);
    return TRUE;
  }
  if (from && id == kPlotChartId) {
    // The rectangle zoom goes through ChangeView like the menu zooms, so it can be undone too.
    if (code == kChartZoomBox) ChangeView([this] { m_graphics.ZoomInUsingRectangle(); });
    if (code == kChartRightClick) {
      UpdateMenuStates();
      POINT at{0, 0};
      // The menu opens where the click happened, taken from the message in progress; without one
      // it opens at the screen's corner.
      if (const MSG* msg = tw::mfc::CurrentMessage()) at = msg->pt;
      m_popup.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
    }
    return TRUE;
  }
  if (from) return CDisplayWindowBase::OnCommand(wParam, lParam);
  switch (id) {
    case ID_PLOT_MODIFY: OnModify(); return TRUE;
    case ID_PLOT_MODIFY_RANGES: OnModifyRanges(); return TRUE;
    case ID_PLOT_MODIFY_COLORS: OnModifyColors(); return TRUE;
    case ID_PLOT_PRINT:
    case ID_PLOT_FILE_JPEG:
    case ID_PLOT_FILE_METAFILE:
    case ID_PLOT_FILE_BITMAP:
    case ID_PLOT_CLIPBOARD_JPEG:
    case ID_PLOT_CLIPBOARD_METAFILE:
    case ID_PLOT_CLIPBOARD_BITMAP:
    case ID_PLOT_SAVE_PICTURE:
    case ID_PLOT_COPY: OnOutputRequest(id); return TRUE;
    case ID_PLOT_ZOOM_IN: ChangeView([this] { m_graphics.ZoomAllAxes(true); }); return TRUE;
    case ID_PLOT_ZOOM_OUT: ChangeView([this] { m_graphics.ZoomAllAxes(false); }); return TRUE;
    // The first argument selects horizontal movement, the second the direction (true for right or
    // up), and the third the percentage.
    case ID_PLOT_SCROLL_LEFT_10: ChangeView([this] { m_graphics.ScrollAllAxes(true, false, 10); }); return TRUE;
    case ID_PLOT_SCROLL_LEFT_80: ChangeView([this] { m_graphics.ScrollAllAxes(true, false, 80); }); return TRUE;
    case ID_PLOT_SCROLL_RIGHT_10: ChangeView([this] { m_graphics.ScrollAllAxes(true, true, 10); }); return TRUE;
    case ID_PLOT_SCROLL_RIGHT_80: ChangeView([this] { m_graphics.ScrollAllAxes(true, true, 80); }); return TRUE;
    case ID_PLOT_SCROLL_UP_10: ChangeView([this] { m_graphics.ScrollAllAxes(false, true, 10); }); return TRUE;
    case ID_PLOT_SCROLL_UP_80: ChangeView([this] { m_graphics.ScrollAllAxes(false, true, 80); }); return TRUE;
    case ID_PLOT_SCROLL_DOWN_10: ChangeView([this] { m_graphics.ScrollAllAxes(false, false, 10); }); return TRUE;
    case ID_PLOT_SCROLL_DOWN_80: ChangeView([this] { m_graphics.ScrollAllAxes(false, false, 80); }); return TRUE;
    case ID_PLOT_UNDO: OnUndo(); return TRUE;
    case ID_PLOT_DISABLE_AUTO_PAGE: OnDisableAutoPage(); return TRUE;
    case ID_PLOT_TOOLBAR: OnToggleToolBar(); return TRUE;
    case ID_PLOT_REFRESH: OnRefresh(true); return TRUE;
    case kRedrawCommand: OnRefresh(false); return TRUE;
    // This is the command that ends a redraw; the output and deferred redraw logic hangs on it.
    case kCommandSelectedPointsReady: OnSelectedPointsReady(); return TRUE;
    case ID_PLOT_RESTORE:
      if (IsZoomed() || IsIconic()) ShowWindow(SW_RESTORE);
      return TRUE;
    case ID_PLOT_MAXIMIZE:
      if (!IsZoomed()) ShowWindow(SW_SHOWMAXIMIZED);
      return TRUE;
    case ID_PLOT_MINIMIZE:
      if (!IsIconic()) {
        ShowWindow(SW_MINIMIZE);
        GetDisplayWindowHost().CycleFocus(m_nListIndex);
      }
      return TRUE;
    case ID_PLOT_ERASE: OnErase(); return TRUE;
    // Posted, so this handler returns before the window begins to close.
    case ID_PLOT_CLOSE: PostMessage(WM_CLOSE, 0, 0); return TRUE;
    default: return CDisplayWindowBase::OnCommand(wParam, lParam);
  }
}

// Takes the plot's own messages, among them those that a range or color dialog sends on Apply
// while it is still open. During a redraw such an Apply is dropped.
LRESULT CXYPlot::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PLOT_ENABLE_ON_DATA: return OnEnableOnData();
    case WM_BOTTLE_FIRED: return OnLineAnnotation(wParam, true);
    case WM_FLAGPOINT: return OnLineAnnotation(wParam, false);
    case kMessageComputeContours: m_graphics.StartContourThread(); return 0;
    case WM_PLOT_APPLY_RANGES:
      if (!IsRedrawInProgress() && m_pDialogCopy) ApplyRangeChanges(*m_pDialogCopy);
      return 1;
    case WM_PLOT_APPLY_COLORS:
      if (!IsRedrawInProgress() && m_pDialogCopy) ApplyColorChanges(*m_pDialogCopy);
      return 1;
    default: return CDisplayWindowBase::WindowProc(message, wParam, lParam);
  }
}

// ---- the title

void CXYPlot::OnSetTitle() {
  char head[64];
  std::snprintf(head, sizeof head, "Plot Display %d", m_nPlotNumber);
  std::string tail = m_szDataFile;
  const std::string title = m_pSettings ? m_pSettings->m_szTitle : "";
  // With both parts present the tail reads "file: title"; with one alone, just that part.
  if (!title.empty()) tail = tail.empty() ? title : tail + ": " + title;
  SetTitle(tail.empty() ? std::string(head) : std::string(head) + " - " + tail);
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  if (!dc.GetSafeHdc()) {
    OutputDebugString("Failed to get a Device Context for the window!\n");
    return;
  }
  const CSize tailSize = dc.GetTextExtent(tail.c_str(), static_cast<int>(tail.size()));
  const CSize headSize = dc.GetTextExtent(head, static_cast<int>(std::strlen(head)));
  const std::string blanks(kTitleBlanks, ' ');
  // Measuring a run of 54 blanks and dividing gives a fractional width, which is more exact than
  // the rounded width of a single one.
  const CSize blankRun = dc.GetTextExtent(blanks.c_str(), kTitleBlanks);
  const double blank = blankRun.cx > 0 ? blankRun.cx / static_cast<double>(kTitleBlanks) : 1.0;
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // Counts the blanks that bring the tail to the middle of the caption, the height outside the
  // client area standing in for the buttons. Window 800, tail 200, height difference 40, head 100
  // and blank 4 give (280 - 100) / 4 = 45.
  const double room =
      ((window.Width() - tailSize.cx - (window.Height() - client.Height())) * 0.5 - headSize.cx) / blank;
  const int n = static_cast<int>(std::trunc(room));
  OutputDebugString(tw::os::CrtFormat("CXYPlot::OnSetTitle: window %d, tail %d, head %d, blank %f, n = %d\n",
                                      window.Width(), static_cast<int>(tailSize.cx), static_cast<int>(headSize.cx),
                                      blank, n)
                        .c_str());
  std::string caption = std::string(head) + "   ";
  // Three blanks are there already, so 45 adds 42. In a narrow window n can be negative, and the
  // test keeps it from becoming a huge length.
  if (n > 3) caption += std::string(static_cast<std::size_t>(n - 3), ' ');
  caption += tail;
  SetWindowText(caption.c_str());
}

// ---- creation

BOOL CXYPlot::CreateInHub(CWnd* hubWindow) {
  if (!m_pSettings) return FALSE;
  // Copied by value, because OnSize writes the settings' rectangle and may run while the window is
  // being created.
  const RECT rect = m_pSettings->m_WindowRectangle;
  if (!CreateDisplayWindow(WS_OVERLAPPEDWINDOW, rect, hubWindow)) return FALSE;
  SetWindowContextHelpId(kPlotHelpContext);
  return TRUE;
}

// Takes ownership of the settings, and on failure frees them and returns null, so the caller must
// not delete them itself. A new plot first gets two thirds of the hub's client area: 1200 by 900
// gives 800 by 600.
CXYPlot* CreateXYPlotDisplay(CXYPlotSetupData* settings, CWnd* hubWindow, BOOL newWindow) {
  if (!settings) return nullptr;
  if (newWindow && hubWindow && hubWindow->GetSafeHwnd()) {
    CRect area;
    hubWindow->GetClientRect(&area);
    settings->m_WindowRectangle = RECT{area.left, area.top, area.left + (2 * area.Width()) / 3,
                                       area.top + (2 * area.Height()) / 3};
  }
  auto* plot = new (std::nothrow) CXYPlot(settings, newWindow);
  if (!plot) {
    // Without a plot nobody owns the settings yet, so they are deleted here; further down,
    // deleting the plot frees them with it.
    delete settings;
    return nullptr;
  }
  if (!plot->CreateInHub(hubWindow)) {
    delete plot;
    return nullptr;
  }
  return plot;
}

}  // namespace CV2004
