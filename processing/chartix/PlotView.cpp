/*
 * Draws the module's data files as charts inside one frame window and sends them to screen,
 * printer, file or clipboard. Painting builds a missing or outdated chart: BuildPlot sets the
 * looks, one of two loaders hands over the curves, then the shown ranges and the plot's pixel area
 * are read back for cursor and zoom work. Drawing goes by the module's working setup, while
 * choices to be kept go into Setup(). Reader arrays are borrowed and copied just before they are
 * changed. Reversed axes are drawn from negated data, so code that meets chart values has to turn
 * signs and ends back.
 */
#include "processing/chartix/PlotView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <ctime>
#include <filesystem>

#include "platform/chart/ChartApi.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "processing/chartix/AxisPropPage.h"
#include "processing/chartix/ColorLegendDlg.h"
#include "processing/chartix/CursorPositionDlg.h"
#include "processing/chartix/DisplayHelpers.h"
#include "processing/chartix/OutputOptionsDlgs.h"
#include "processing/chartix/SymbolLegendDlg.h"
#include "processing/chartix/TSRoutines.h"
#include "processing/framework/FilePropPage.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

// Chart codes of the setup's line types and symbols.
int LineCode(int lineType) { return lineType <= 6 ? lineType : lineType + 2; }
// Positions up to 11 are chart codes as they stand; 12 becomes 72 and 13 becomes 73.
int SymbolCode(int symbol) { return symbol <= 11 ? symbol : symbol + 60; }

// The comparison is made in single precision, so a bad flag stored as a double and one widened
// from a float both match. Compared as doubles, -9.99e-29 and its float form would differ.
bool IsBad(double v, float bad) { return static_cast<float>(v) == bad; }

// Days of a common year before each month, January first. The date routines below add the leap day
// themselves for months after February.
constexpr int kMonthDays[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

// Replaces borrowed reader data by a private copy before a change, since the reader's arrays must
// keep their values for later builds. A second call finds the copy filled and does nothing, so an
// offset and a negation add up on the same copy.
void CPlotView::AxisData::MakeOwn() {
  if (floats != nullptr && floatCopy.empty()) {
    floatCopy.assign(floats, floats + count);
    // The pointer moves to the copy, so code that reads through floats or doubles sees the changed
    // values without knowing who owns them.
    floats = floatCopy.data();
  }
  if (doubles != nullptr && doubleCopy.empty()) {
    doubleCopy.assign(doubles, doubles + count);
    doubles = doubleCopy.data();
  }
}

// Sizes the per-file slots and registers the view with the module. No chart is made here; that
// waits for the first paint or for the automatic output.
CPlotView::CPlotView(CChartix* module) : m_pModule(module), m_Readers(module->GetFileReaders()) {
  // At least one slot exists even without files, so that indexing the slot of plot 0 stays valid.
  const int files = std::max(1, module->GetFileReaderCount());
  m_Charts.assign(static_cast<std::size_t>(files), nullptr);
  m_Rebuild.assign(static_cast<std::size_t>(files), 0);
  m_strLastOutputDir = module->Setup().m_OutputDir;
  module->m_pPlotView = this;
}

CPlotView::~CPlotView() {
  for (HWND& chart : m_Charts)
    if (chart != nullptr) PEdestroy(chart), chart = nullptr;
  DestroyMenus();
  // The module's pointer is cleared only while it still names this view; another view may have
  // registered itself since.
  if (m_pModule != nullptr && m_pModule->m_pPlotView == this) m_pModule->m_pPlotView = nullptr;
}

// Both branches end with the object deleted, so it must have been allocated with new and the
// caller must not touch it afterwards.
void CPlotView::DestroyPlotWindow() {
  if (m_hWnd != nullptr) DestroyWindow();  // PostNcDestroy deletes the object
  else delete this;
}

void CPlotView::PostNcDestroy() { delete this; }

// Gives nullptr for a missing reader list, an index out of range or an empty entry, so callers
// test the result instead of the index.
const CCnvFileManager* CPlotView::Reader(int file) const {
  return m_Readers && file >= 0 && file < static_cast<int>(m_Readers->size()) ? (*m_Readers)[static_cast<std::size_t>(file)].get()
                                                                              : nullptr;
}

int CPlotView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const CChartixPsu& working = m_pModule->m_WorkingPsu;
  BuildMenus(working.IsOverlay(), FileCount() >= 2 && !working.IsOverlay());
  // Posted, not sent: the handler destroys the window when the output is done, and that must not
  // happen while the window is still being created.
  if (m_pModule->m_bAutoOutput || m_pModule->m_bFromBatch) PostMessage(WM_PLOT_AUTO_OUTPUT);
  return 0;
}

// Puts a fresh chart into the plot's slot and returns 0 if the chart window cannot be made. The
// caller has to load all properties and data afterwards, since nothing is carried over from the
// old chart.
int CPlotView::CreateChart(int plot) {
  // Without a window, as for output before one exists, a client area of 1 by 1 is enough to create
  // the chart.
  CRect client(0, 0, 1, 1);
  if (m_hWnd != nullptr) GetClientRect(&client);
  // 1001 is the child id by which OnCommand recognises the chart's notifications; the two must
  // stay equal.
  HWND chart = PEcreate(304, WS_VISIBLE, &client, m_hWnd, 1001);
  if (chart == nullptr) return 0;
  // A zero in m_bCloseWindows spares the tool windows for one chart creation and is then used up.
  // ShowPlot and ApplyTSZoom set it before they cause a new chart.
  if (m_bCloseWindows) CloseToolWindows();
  else m_bCloseWindows = 1;
  // The old chart goes only after the new one exists, so a failed creation leaves the slot as it
  // was.
  if (m_Charts[static_cast<std::size_t>(plot)] != nullptr) PEdestroy(m_Charts[static_cast<std::size_t>(plot)]);
  m_Charts[static_cast<std::size_t>(plot)] = chart;
  m_bZoomed = 0;
  return 1;
}

// Builds the whole menu bar for one of the modes: several separate plots, an overlay with its
// legend item, or a single plot. Called again when the mode changes, so it starts by discarding
// the menus of the last call.
void CPlotView::BuildMenus(int overlay, int multiPlot) {
  DestroyMenus();
  m_Bar.CreateMenu();
  for (CMenu* m : {&m_Output, &m_File, &m_Clipboard, &m_FileAll, &m_Options, &m_View}) m->CreatePopupMenu();
  m_Bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_Output.m_hMenu), "&Output");
  m_Output.AppendMenu(MF_STRING, ID_OUTPUT_PRINT, "&Print...");
  m_Output.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_File.m_hMenu), "&File");
  m_Output.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_Clipboard.m_hMenu), "&Clipboard");
  // The three formats take consecutive ids in the order metafile, JPEG, bitmap. OnCommand
  // subtracts the first id to get the kind from 0 to 2, which also indexes kImageExtensions.
  m_File.AppendMenu(MF_STRING, ID_OUTPUT_FILE_METAFILE, "&Metafile...");
  m_File.AppendMenu(MF_STRING, ID_OUTPUT_FILE_METAFILE + 1, "&JPeg...");
  m_File.AppendMenu(MF_STRING, ID_OUTPUT_FILE_METAFILE + 2, "&Bitmap...");
  m_Clipboard.AppendMenu(MF_STRING, ID_OUTPUT_CLIPBOARD_METAFILE, "&Metafile");
  m_Clipboard.AppendMenu(MF_STRING, ID_OUTPUT_CLIPBOARD_METAFILE + 1, "&JPeg");
  m_Clipboard.AppendMenu(MF_STRING, ID_OUTPUT_CLIPBOARD_METAFILE + 2, "&Bitmap");
  m_Bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_Options.m_hMenu), "O&ptions");
  m_Options.AppendMenu(MF_STRING, 33792, "&Print...");
  m_Options.AppendMenu(MF_STRING, 33793, "&File...");
  m_Options.AppendMenu(MF_STRING, 33794, "&Clipboard...");
  m_Bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_View.m_hMenu), "&View");
  if (multiPlot) {
    m_Output.AppendMenu(MF_SEPARATOR);
    m_Output.AppendMenu(MF_STRING, ID_OUTPUT_PRINT_ALL, "P&rint All");
    m_Output.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_FileAll.m_hMenu), "F&ile All");
    m_FileAll.AppendMenu(MF_STRING, ID_OUTPUT_FILE_ALL_METAFILE, "&Metafile...");
    m_FileAll.AppendMenu(MF_STRING, ID_OUTPUT_FILE_ALL_METAFILE + 1, "&JPeg...");
    m_FileAll.AppendMenu(MF_STRING, ID_OUTPUT_FILE_ALL_BITMAP, "&Bitmap...");
    m_View.AppendMenu(MF_STRING, ID_VIEW_CURSOR, "Show &Cursor Position...");
    m_View.AppendMenu(MF_SEPARATOR);
    m_View.AppendMenu(MF_STRING, ID_VIEW_NEXT, "&Next Plot");
    m_View.AppendMenu(MF_STRING, ID_VIEW_PRIOR, "&Prior Plot");
    m_View.AppendMenu(MF_SEPARATOR);
    // The id of a plot's item is ID_VIEW_PLOT_FIRST plus its file index; ShowPlot moves the check
    // mark and OnCommand finds the plot by the same sum. A file without a reader still gets an
    // item, with an empty name, so the ids keep in step.
    for (int i = 0; i < FileCount(); ++i) {
      const CCnvFileManager* reader = Reader(i);
      const std::string name = reader ? tw::os::FileNameOfPath(reader->GetPath()) : std::string();
      m_View.AppendMenu(MF_STRING | (i == m_nCurrentPlot ? MF_CHECKED : 0), ID_VIEW_PLOT_FIRST + i, name.c_str());
    }
    m_View.AppendMenu(MF_SEPARATOR);
  } else {
    m_View.AppendMenu(MF_STRING, ID_VIEW_CURSOR, "Show &Cursor Position...");
    if (overlay) m_View.AppendMenu(MF_STRING, ID_VIEW_LEGEND, "Show &Plot Legend...");
    m_View.AppendMenu(MF_SEPARATOR);
  }
  m_Output.AppendMenu(MF_SEPARATOR);
  m_Output.AppendMenu(MF_STRING, ID_OUTPUT_EXIT, "E&xit");
  // Both zoom items start grey and are switched by EnableZoomCommands when the chart reports a
  // zoom or its undoing.
  m_View.AppendMenu(MF_STRING | MF_GRAYED, ID_VIEW_UNDO_ZOOM, "&Undo Zoom");
  m_View.AppendMenu(MF_STRING | MF_GRAYED, ID_VIEW_SET_ZOOMED, "&Set Zoomed Ranges");
  // Remembered so that BuildPlot can tell whether the menus still fit the mode.
  m_bMenuOverlay = overlay;
  m_bMenuMultiPlot = multiPlot;
  if (m_hWnd != nullptr) {
    SetMenu(&m_Bar);
    DrawMenuBar();
  }
}

void CPlotView::DestroyMenus() {
  // The bar is taken off the window before its handle is destroyed, so the window does not keep a
  // dead menu.
  if (m_hWnd != nullptr && m_Bar.m_hMenu != nullptr) SetMenu(nullptr);
  for (CMenu* m : {&m_Output, &m_File, &m_Clipboard, &m_FileAll, &m_Options, &m_View, &m_Bar})
    if (m->m_hMenu != nullptr) m->DestroyMenu();
}

// Slots without a chart need no mark: OnPaint builds an empty slot anyway.
void CPlotView::MarkAllPlotsForRebuild() {
  for (std::size_t i = 0; i < m_Charts.size(); ++i)
    if (m_Charts[i] != nullptr) m_Rebuild[i] = 1;
}

void CPlotView::EnableZoomCommands(int enable) {
  const UINT flags = MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED);
  m_View.EnableMenuItem(ID_VIEW_UNDO_ZOOM, flags);
  m_View.EnableMenuItem(ID_VIEW_SET_ZOOMED, flags);
}

// Switches to another plot by dropping the present chart and letting the next paint build the new
// one. The number wraps round, which lets the callers pass one more or one less: with 3 files, -1
// becomes 2 and 3 becomes 0. At least one file is needed for the division.
void CPlotView::ShowPlot(int plot) {
  const int files = FileCount();
  plot = ((plot % files) + files) % files;
  if (plot == m_nCurrentPlot) return;  // the plot shown stays as it is, zoom and all
  // The zoomed TS ranges in the working setup belong to the plot being left; without this the next
  // plot would be drawn with them.
  RestoreTSRanges();
  EnableZoomCommands(0);
  // The unchecking relies on m_nCurrentPlot still being the old plot, as does the choice of the
  // chart to destroy, so both come before the assignment.
  m_View.CheckMenuItem(ID_VIEW_PLOT_FIRST + m_nCurrentPlot, MF_BYCOMMAND | MF_UNCHECKED);
  HWND& chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)];
  if (chart != nullptr) PEdestroy(chart), chart = nullptr;
  m_nCurrentPlot = plot;
  m_View.CheckMenuItem(ID_VIEW_PLOT_FIRST + plot, MF_BYCOMMAND | MF_CHECKED);
  // The chart that the coming paint creates leaves the cursor and legend windows open.
  m_bCloseWindows = 0;
  if (m_hWnd != nullptr) Invalidate();
}

// Sorts chart notifications from menu commands. A notification carries the chart's id and its
// window handle in lParam, while a menu command has lParam 0, so the test on both keeps them
// apart.
BOOL CPlotView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == 1001 && lParam != 0) {
    // The chart's own notifications.
    const bool ts = m_pModule->m_WorkingPsu.IsTSPlot();
    if (code == tw::chart::kNotifyZoom) {
      // The ranges are read first because ApplyTSZoom copies them from m_AxisMin and m_AxisMax
      // into the setup.
      ReadAxisRanges();
      EnableZoomCommands(1);
      if (ts) ApplyTSZoom();
    } else if (code == tw::chart::kNotifyPointerMove) {
      ReportCursor();
    } else if (code == tw::chart::kNotifyClick) {
      SetFocus();
    } else if (code == tw::chart::kNotifyDoubleClick) {
      OpenElementPage(reinterpret_cast<HWND>(lParam));
    } else if (code == tw::chart::kNotifyUndoZoom) {
      // With the zoom gone, the ranges come from the setup or the data again, and the two zoom
      // items have nothing left to act on.
      ReadAxisRanges();
      EnableZoomCommands(0);
      // A chart kept zoomed over its last build holds no data beyond the zoom:
      // the File Setup page has the plots drawn again (the TS bookkeeping asks it too).
      if (ts) UndoTSZoom();
      else if (m_bZoomed && m_pModule->m_hProgressWnd != nullptr)
        ::SendMessage(m_pModule->m_hProgressWnd, WM_START_STOP_PROCESSING, 0, 0);
    }
    return TRUE;
  }
  // The comma form runs the command and returns TRUE. For Exit this matters: the window's
  // destruction deletes this object, and nothing of it is used after the call.
  if (id == ID_VIEW_NEXT) return ShowPlot(m_nCurrentPlot + 1), TRUE;
  if (id == ID_VIEW_PRIOR) return ShowPlot(m_nCurrentPlot - 1), TRUE;
  if (id >= ID_VIEW_PLOT_FIRST && id < ID_VIEW_PLOT_FIRST + static_cast<UINT>(FileCount()))
    return ShowPlot(static_cast<int>(id - ID_VIEW_PLOT_FIRST)), TRUE;
  if (id == ID_VIEW_SET_ZOOMED) return OnSetZoomedRanges(), TRUE;
  if (id == ID_VIEW_LEGEND) return ToggleColorLegend(), TRUE;
  if (id == ID_VIEW_CURSOR) return ToggleCursorWindow(), TRUE;
  if (id == ID_OUTPUT_PRINT) return PrintPlot(), TRUE;
  if (id == ID_OUTPUT_PRINT_ALL) return PrintAll(), TRUE;
  if (id >= ID_OUTPUT_FILE_METAFILE && id <= ID_OUTPUT_FILE_METAFILE + 2)
    return FilePlot(static_cast<int>(id - ID_OUTPUT_FILE_METAFILE)), TRUE;
  if (id >= ID_OUTPUT_CLIPBOARD_METAFILE && id <= ID_OUTPUT_CLIPBOARD_METAFILE + 2)
    return CopyPlot(static_cast<int>(id - ID_OUTPUT_CLIPBOARD_METAFILE)), TRUE;
  if (id == ID_OUTPUT_EXIT) return DestroyWindow(), TRUE;
  if (id >= ID_OUTPUT_FILE_ALL_METAFILE && id <= ID_OUTPUT_FILE_ALL_BITMAP)
    return FileAll(static_cast<int>(id - ID_OUTPUT_FILE_ALL_METAFILE)), TRUE;
  if (id == 33792) {
    // The options go into the setup itself; the chart shown takes the
    // orientation at once, so its next print is in it.
    CChartixPsu& setup = m_pModule->Setup();
    DispPrintOptionsDlg(this, setup);
    if (HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)])
      PEnset(chart, 2150, setup.m_PrintOptionsView.m_Orientation);
    return TRUE;
  }
  if (id == 33793 || id == 33794) return DispOutputOptionsDlg(this, m_pModule->Setup(), id == 33793 ? 1 : 0), TRUE;
  if (id == ID_VIEW_UNDO_ZOOM) {
    // The undoing is left to the chart itself, which receives its own command. The bookkeeping
    // here belongs to the kNotifyUndoZoom branch above.
    if (HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)]) ::SendMessage(chart, WM_COMMAND, 53053, 0);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// Leafs through the plots when there are several. Left from the first plot goes to the last, and
// Right from the last to the first, through the wrapping in ShowPlot.
void CPlotView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!m_bMultiPlot) return;
  switch (key) {
    case VK_END: ShowPlot(FileCount() - 1); break;
    case VK_HOME: ShowPlot(0); break;
    case VK_LEFT:
    case VK_UP: ShowPlot(m_nCurrentPlot - 1); break;
    case VK_RIGHT:
    case VK_DOWN: ShowPlot(m_nCurrentPlot + 1); break;
    default: break;
  }
  (void)repeat, (void)flags;
}

// A double click on a title or an axis opens the setup page of that element
// with its first setting focused: the title edit, or an axis's label or range.
void CPlotView::OpenElementPage(HWND chart) {
  int spot[7] = {};
  // Anything but the full seven values means there is no usable hot spot. The last three hold the
  // kind of element and two numbers that tell the axis.
  if (chart == nullptr || PEvget(chart, tw::chart::kHotSpot, spot) != 7) return;
  const int kind = spot[4], w1 = spot[5], w2 = spot[6];
  const bool singleX = m_pModule->m_WorkingPsu.IsSingleX();
  int page = -1;
  UINT control = 0;
  switch (kind) {
    case tw::chart::kHotSpotTitle: page = 1, control = 326; break;
    case tw::chart::kHotSpotYAxis:
    case tw::chart::kHotSpotYLabel:
      // Axis pages start at page 2, where the axis that stands alone has its page. With a single X
      // axis, Y axis 0 is therefore on page 3 and Y axis 2 on page 5; with a single Y axis, any Y
      // hit means page 2.
      page = singleX ? w1 + 3 : 2;
      control = kind == tw::chart::kHotSpotYAxis ? 302 : 303;
      break;
    case tw::chart::kHotSpotXAxis:
    case tw::chart::kHotSpotXLabel:
      // The mirror case: one X axis is page 2, while of several X axes the sum of w1 and w2
      // selects the one meant, so 0 and 1 give page 4.
      page = singleX ? 2 : w1 + w2 + 3;
      control = kind == tw::chart::kHotSpotXAxis ? 302 : 303;
      break;
    default: return;
  }
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(m_pModule->m_hSheetWnd));
  // The sheet may be gone or hold fewer pages than the hot spot asks for; the double click then
  // has no effect.
  if (sheet == nullptr || page >= sheet->GetPageCount()) return;
  if (sheet->IsIconic()) sheet->ShowWindow(SW_RESTORE);
  CPropertyPage* target = sheet->GetPage(page);
  sheet->SetActivePage(page);
  // The page's window handle is tested after the activation, because a property page may get its
  // window only when it is first shown.
  if (CWnd* item = target != nullptr && target->m_hWnd != nullptr ? target->GetDlgItem(control) : nullptr) item->SetFocus();
}

// Opens the cursor window, or closes the open one. On closing, the handle and the menu text are
// left alone here; they are reset when WM_PLOT_CURSOR_CLOSED arrives in WindowProc.
void CPlotView::ToggleCursorWindow() {
  if (m_hCursorWnd != nullptr) {
    ::DestroyWindow(m_hCursorWnd);
    return;
  }
  CCursorPositionDlg* cursor = CCursorPositionDlg::Create(m_pModule, this);
  if (!cursor->CreateCursorWindow()) {
    // With no window created, the dialog object is still this method's to delete.
    delete cursor;
    return;
  }
  m_hCursorWnd = cursor->GetSafeHwnd();
  m_pModule->m_bCursorShown = 1;
  // Cleared so that the first pointer position is reported, even if the pointer had left the plot
  // before the window was opened.
  m_bCursorWasOutside = 0;
  m_View.ModifyMenu(ID_VIEW_CURSOR, MF_BYCOMMAND | MF_STRING, ID_VIEW_CURSOR, "Hide &Cursor Position");
}

// Turns a pointer position in pixels into one value per axis, in the axes' own units, and returns
// 1 if the pointer is outside the plot area. It needs m_AxisMin, m_AxisMax and m_PlotArea of the
// chart shown, which BuildPlot and ReadAxisRanges keep up to date.
int CPlotView::CursorValues(int px, int py, std::array<double, 5>& values) const {
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)];
  const bool singleX = w.IsSingleX(), ts = w.IsTSPlot();
  int ix = px, iy = py;
  double x = 0, y = 0;
  // The last argument sets the direction: 0 converts pixels to data values here, 1 converts data
  // values to pixels in UpdatePlotArea.
  PEconvertcoords(chart, 0, &ix, &iy, &x, &y, 0, 0, 0);
  // Value 0 belongs to the axis that stands alone, value 1 to the first of the others.
  values[0] = singleX ? x : y;
  values[1] = singleX ? y : x;
  // A date axis is drawn in serial days, but the ranges it is clamped to below are in the file's
  // units, so the value is converted back first.
  if (m_bDatesShown) values[0] = SerialToXValue(values[0]);
  // Reversed axes, the TS plot's too, are drawn from negated data.
  auto reversed = [&](int a) { return CChartix::PlottedAxis(w, a).m_ReverseScale != 0; };
  for (int a = 0; a < 2; ++a)
    if (reversed(a)) values[static_cast<std::size_t>(a)] = -values[static_cast<std::size_t>(a)];
  // A pointer beyond an edge reads the axis' end at that edge.
  auto clamp = [&](int a, int pixel, bool horizontal) {
    const double lo = m_AxisMin[static_cast<std::size_t>(a)], hi = m_AxisMax[static_cast<std::size_t>(a)];
    // A reversed axis has its high end on the left or at the bottom. With a range of 0 to 30 on a
    // reversed horizontal axis, a pointer left of the plot reads 30 and one to the right reads 0.
    const bool rev = reversed(a);
    double& v = values[static_cast<std::size_t>(a)];
    if (horizontal) {
      if (pixel < m_PlotArea.left) return v = rev ? hi : lo, true;
      if (pixel > m_PlotArea.right) return v = rev ? lo : hi, true;
    } else {
      if (pixel < m_PlotArea.top) return v = rev ? lo : hi, true;
      if (pixel > m_PlotArea.bottom) return v = rev ? hi : lo, true;
    }
    return false;
  };
  const int pixel0 = singleX ? px : py, pixel1 = singleX ? py : px;
  bool outside = clamp(0, pixel0, singleX);
  // The clamp stands before the || on purpose: the other way round, a pointer already outside on
  // the first axis would leave the second value unclamped.
  outside = clamp(1, pixel1, !singleX) || outside;
  const int axes = std::min(ts ? 2 : w.GetAxisCount(), 5);
  for (int a = 2; a < axes; ++a) {
    // The chart converts for two axes; the others run along the same side as axis 1, so their
    // values follow from its relative position.
    values[static_cast<std::size_t>(a)] = MapAxisValue(1, a, values[1]);
    clamp(a, pixel1, !singleX);
  }
  return outside ? 1 : 0;
}

// Sends the values to the cursor window while it is open. The array is a member and the message is
// sent, not posted, so the pointer is valid while the receiver reads it.
void CPlotView::ReportCursor() {
  HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)];
  if (m_hCursorWnd == nullptr || !m_pModule->m_bCursorShown || chart == nullptr) return;
  int point[2] = {0, 0};
  PEvget(chart, 2637, point);
  const int outside = CursorValues(point[0], point[1], m_CursorValues);
  // The first position outside is still shown (at the edge); then none until the pointer is back.
  if (!m_bCursorWasOutside)
    ::SendMessage(m_hCursorWnd, WM_PLOT_CURSOR_VALUES, reinterpret_cast<WPARAM>(m_CursorValues.data()), 0);
  // The state is updated after the sending, which is what lets the first position outside through
  // and holds back the following ones.
  m_bCursorWasOutside = outside;
}

// Opens the legend, or closes the open one of either kind. The two windows share one menu item, so
// at most one of them is open at a time.
void CPlotView::ToggleColorLegend() {
  // Closing a legend goes through its Cancel, which clears the plot's highlight first.
  for (HWND open : {m_hColorLegendWnd, m_hSymbolLegendWnd})
    if (open != nullptr) {
      ::SendMessage(open, WM_COMMAND, IDCANCEL, 0);
      return;
    }
  // A legend starts from the setup's highlight colour and symbol; monochrome plots tell curves apart by symbol.
  COverlaySetup& working = m_pModule->m_WorkingPsu.m_OverlaySetup;
  working.m_HighlightColor = m_pModule->Setup().m_OverlaySetup.m_HighlightColor;
  working.m_HighlightSymbol = m_pModule->Setup().m_OverlaySetup.m_HighlightSymbol;
  if (m_pModule->m_WorkingPsu.m_MonchromePlot) {
    CSymbolLegendDlg* legend = DispSymbolLegendDlg(m_pModule, this);
    if (!legend->CreateLegend()) {
      // As with the cursor window, a legend whose window was not created is deleted here, and the
      // menu text stays at Show.
      delete legend;
      return;
    }
    m_hSymbolLegendWnd = legend->GetSafeHwnd();
  } else {
    CColorLegendDlg* legend = CreateColorLegendDlg(m_pModule, this);
    if (!legend->CreateLegend()) {
      delete legend;
      return;
    }
    m_hColorLegendWnd = legend->GetSafeHwnd();
  }
  m_View.ModifyMenu(ID_VIEW_LEGEND, MF_BYCOMMAND | MF_STRING, ID_VIEW_LEGEND, "Hide &Plot Legend");
}

// Handles the private messages by which the tool windows and the view itself report back; all
// others go to the base class.
LRESULT CPlotView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PLOT_AUTO_OUTPUT) {
    // A failure is only noted for the module; the window closes either way. Its destruction
    // deletes this object, so nothing of it may be used after DestroyWindow.
    if (!WriteAutomaticOutput()) m_pModule->m_bOutputFailed = 1;
    DestroyWindow();
    return 0;
  }
  if (message == WM_PLOT_REOPEN_WINDOWS) {
    ReopenToolWindows();
    return 0;
  }
  if (message == WM_PLOT_CURSOR_CLOSED) {
    m_hCursorWnd = nullptr;
    m_pModule->m_bCursorShown = 0;
    m_View.ModifyMenu(ID_VIEW_CURSOR, MF_BYCOMMAND | MF_STRING, ID_VIEW_CURSOR, "Show &Cursor Position...");
    return 0;
  }
  if (message == WM_PLOT_LEGEND_CLOSED) {
    // wParam 1: the colour legend with its colour; 0: the symbol legend with its symbol.
    COverlaySetup& kept = m_pModule->Setup().m_OverlaySetup;
    if (wParam == 1) {
      kept.m_HighlightColor = static_cast<int>(lParam);
      m_hColorLegendWnd = nullptr;
    } else {
      kept.m_HighlightSymbol = static_cast<int>(lParam);
      m_hSymbolLegendWnd = nullptr;
    }
    m_View.ModifyMenu(ID_VIEW_LEGEND, MF_BYCOMMAND | MF_STRING, ID_VIEW_LEGEND, "Show &Plot Legend...");
    return 0;
  }
  if (message == WM_PLOT_HIGHLIGHT && lParam != 0) {
    // The request is four ints: file, column, colour and symbol. The address is read during this
    // message and not kept.
    const int* request = reinterpret_cast<const int*>(lParam);
    // Asking for the highlighted curve again switches the highlight off: after file 1, column 2, a
    // second request for 1 and 2 sets both to -1, which IsHighlighted takes as none.
    if (request[0] == m_nHighlightFile && request[1] == m_nHighlightColumn) {
      m_nHighlightFile = m_nHighlightColumn = -1;
    } else {
      m_nHighlightFile = request[0];
      m_nHighlightColumn = request[1];
    }
    m_nHighlightColor = request[2];
    m_nHighlightSymbol = request[3];
    // The curve colours and symbols are set while the chart is loaded, so a changed highlight
    // needs a rebuild and not just a repaint.
    m_Rebuild[static_cast<std::size_t>(m_nCurrentPlot)] = 1;
    Invalidate();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// A -1 stands for all. File -1 with column 2 marks column 2 in all files, file 1 with column -1
// marks all curves of file 1, and two -1 mark nothing.
bool CPlotView::IsHighlighted(int file, int column) const {
  if (m_nHighlightFile == -1) return m_nHighlightColumn != -1 && m_nHighlightColumn == column;
  return m_nHighlightFile == file && (m_nHighlightColumn == -1 || m_nHighlightColumn == column);
}

void CPlotView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)]) ::MoveWindow(chart, 0, 0, cx, cy, FALSE);
  // The area is empty until the first build has worked it out; before that there are no ranges to
  // convert.
  if (m_PlotArea.right > m_PlotArea.left) UpdatePlotArea();
  // Only the normal window's rectangle is remembered. A minimized or maximized one would spoil the
  // place the module keeps for the plot window.
  if (!IsIconic() && !IsZoomed()) GetWindowRect(&m_pModule->m_PlotRect);
}

void CPlotView::OnShowWindow(BOOL show, UINT status) {
  CWnd::OnShowWindow(show, status);
  // A run from a batch draws and writes its plots without anyone looking.
  if (show && m_pModule->m_bFromBatch && !IsIconic()) ShowWindow(SW_MINIMIZE);
}

void CPlotView::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  if (!IsIconic() && !IsZoomed()) GetWindowRect(&m_pModule->m_PlotRect);
}

void CPlotView::OnPaint() {
  // The paint DC has to be made even if nothing is drawn: it validates the window, and without it
  // Windows would go on sending WM_PAINT.
  CPaintDC dc(this);
  const std::size_t p = static_cast<std::size_t>(m_nCurrentPlot);
  // The tool windows a new chart closed come back once the build is through.
  if ((m_Charts[p] == nullptr || m_Rebuild[p]) && BuildPlot(m_nCurrentPlot)) PostMessage(WM_PLOT_REOPEN_WINDOWS, 0, 0);
}

// Brings one plot's chart in line with the working setup and returns 0 if no chart could be made.
// The order counts: mode and menus, the choice between old and new chart, looks and counts, the
// curves, and last the redraw, after which ranges and pixel area are read.
int CPlotView::BuildPlot(int plot) {
  CChartixPsu& w = m_pModule->m_WorkingPsu;
  // One file makes the overlay type its plain form.
  if (FileCount() == 1 && w.IsOverlay()) w.m_PlotType.SetValue(w.m_PlotType - 1);
  m_bOverlay = w.IsOverlay();
  m_bMultiPlot = FileCount() >= 2 && !m_bOverlay;
  if (m_hWnd != nullptr) {
    std::string title = "Chartix View";
    if (m_bMultiPlot) title += ", " + std::to_string(plot + 1) + "/" + std::to_string(FileCount());
    else if (m_bOverlay) title += ", Overlay";
    SetWindowText(title.c_str());
  }
  const int axes = w.GetAxisCount();
  const std::size_t p = static_cast<std::size_t>(plot);
  // The menus follow the mode (an overlay of one file has no legend item).
  if (m_bMenuOverlay != m_bOverlay || m_bMenuMultiPlot != m_bMultiPlot) BuildMenus(m_bOverlay, m_bMultiPlot);
  // A slot that is not marked for rebuilding gets a new chart; a marked one may keep its chart,
  // and with it the user's zoom.
  if (!m_Rebuild[p] || m_Charts[p] == nullptr) {
    if (!CreateChart(plot)) return 0;
  } else {
    // A chart keeps its zoom only while what the zoom was made on is unchanged.
    const bool zoomed = PEnget(m_Charts[p], 3283) != 0;
    // The old chart serves again if no axis has gone and the plot type is the same. If it is
    // zoomed, the axis settings must also equal those of the last unzoomed load, and a single X
    // axis must still show dates or numbers as before.
    const bool keep = axes >= m_nAxes && w.m_PlotType == m_nLastPlotType &&
                      (!zoomed || (LoadedAxisSettings() == m_LastAxisSettings &&
                                   (!w.IsSingleX() || w.m_Axis[0].m_ShowDateTime == m_bLastShowDateTime)));
    if (!keep && !CreateChart(plot)) return 0;
  }
  m_Rebuild[p] = 0;
  HWND chart = m_Charts[p];
  m_bZoomed = PEnget(chart, 3283);
  const CCnvFileManager* reader = Reader(plot);
  // The file name is joined with a comma only if there is a title to join it to: "Cast 5" and
  // a.cnv give "Cast 5, a.cnv", an empty title gives "a.cnv".
  std::string title = w.m_Title;
  if (w.m_AddFileName && reader != nullptr) title += (title.empty() ? "" : ", ") + tw::os::FileNameOfPath(reader->GetPath());
  PEszset(chart, 2105, title.substr(0, 255).c_str());
  PEszset(chart, 2110, "");
  PEszset(chart, 2445, w.m_FontType.c_str());
  PEszset(chart, 2525, w.m_FontType.c_str());
  PEnset(chart, 2435, w.m_FontSize);
  if (w.m_MonchromePlot) {
    PEnset(chart, 2230, 2);
  } else {
    PEnset(chart, 2230, 0);
    PEnset(chart, 2325, w.m_TitleColor);
    PEnset(chart, 2340, w.m_InsideBackColor);
    PEnset(chart, 2320, w.m_OutsideBackColor);
  }
  PEnset(chart, 3100, w.m_GridLine);
  PEnset(chart, 3032, w.m_GridStyle);
  PEnset(chart, 3110, w.m_GridInFront);
  const int files = m_bOverlay ? FileCount() : 1;
  // The point count is common to all curves, so an overlay takes the longest file's; the loaders
  // fill up the shorter ones.
  int points = reader ? reader->GetScansRead() : 0;
  if (m_bOverlay)
    for (int f = 0; f < FileCount(); ++f) points = std::max(points, Reader(f) ? Reader(f)->GetScansRead() : 0);
  // The number of curves: one for each axis beyond the first and each file. An overlay of 2 files
  // with 4 axes has 3 * 2 = 6.
  PEnset(chart, 2115, (axes - 1) * files);
  PEnset(chart, 2120, points);
  // Lists the first curve of each axis, as the curves are numbered axis by axis: 4 axes and 2
  // files give 0, 2 and 4. The loaders put the label on the same curves. A single -1 stands for no
  // legend.
  std::vector<int> legend;
  if (w.m_ShowLineLegends && axes > 2)
    for (int k = 0; k < axes - 1; ++k) legend.push_back(k * files);
  if (legend.empty()) legend.push_back(-1);
  PEvset(chart, 2624, legend.data(), static_cast<int>(legend.size()));
  if (!m_bZoomed && w.IsSingleX() && axes > 2) {
    // Tells the chart how the curves are shared out: each Y axis takes one curve per file.
    std::vector<int> perAxis(static_cast<std::size_t>(axes - 1), files);
    PEvset(chart, 3001, perAxis.data(), axes - 1);
    const int yAxes = axes - 1;
    PEvsetcell(chart, 3059, 0, &yAxes);
  }
  if (w.IsSingleX()) LoadSingleXPlot(plot, axes);
  else LoadSingleYPlot(plot, axes);
  m_nAxes = axes;
  // A zoomed chart still rests on the data and settings of its last unzoomed load, so these are
  // remembered only for an unzoomed one and the next rebuild compares with the right state.
  if (!m_bZoomed) {
    m_nLastPlotType = w.m_PlotType;
    m_LastAxisSettings = LoadedAxisSettings();
    m_bLastShowDateTime = w.m_Axis[0].m_ShowDateTime;
  }
  if (w.m_MonchromePlot || w.m_PlotSymbolsOnly) {
    PEnset(chart, 3269, w.m_SymbolSize);
    PEnset(chart, 3289, w.m_SymbolFrequency);
  }
  PEnset(chart, 3215, w.m_MarkDataPoints);
  PEnset(chart, 3063, w.m_AutoRangePadding);
  // The bad flag comes from this plot's file; the constant serves when there is no reader.
  const double bad = reader ? reader->GetBadFlag() : -9.99e-29;
  PEvset(chart, 3268, &bad, 1);
  PEvset(chart, 3656, &bad, 1);
  PEnset(chart, 3066, w.m_LiftPenOverBadData);
  // A shadow in the chart's own background colour is no shadow.
  const bool mono = w.m_MonchromePlot != 0;
  const int background = PEnget(chart, mono ? tw::chart::kDeskColorMono : tw::chart::kOutsideBackColor);
  PEnset(chart, mono ? tw::chart::kShadowColorMono : tw::chart::kShadowColor,
         w.m_ShowPlotShadow ? static_cast<int>(RGB(128, 128, 128)) : background);
  PEnset(chart, tw::chart::kPrintOrientation, m_pModule->Setup().m_PrintOptionsView.m_Orientation);
  static constexpr std::pair<int, int> kFixedLooks[] = {{3084, 1}, {3083, 1}, {2165, 0}, {2928, 1}, {2180, 0},
                                                        {2924, 1}, {3282, 3}, {3057, 0}, {2240, 0}, {2632, 0},
                                                        {2155, 1}, {2944, 1}, {2978, 1}, {2574, 1}};
  for (const auto& [property, value] : kFixedLooks) PEnset(chart, property, value);
  const double limit = 1e20;
  PEvset(chart, 3212, &limit, 1);
  // The chart takes in the new properties here, and its image is laid out anew. The axis ranges
  // and pixel positions read below depend on it.
  PEreinitialize(chart);
  PEresetimage(chart, 0, 0);
  // The ranges come first, since UpdatePlotArea converts their ends to pixels.
  ReadAxisRanges();
  UpdatePlotArea();
  return 1;
}

namespace {

// Indexed by the output kind: 0 metafile, 1 JPEG, 2 bitmap.
constexpr const char* kImageExtensions[] = {"wmf", "jpg", "bmp"};
// The button ids of the overwrite question, which are also the answers of QueryOverwrite. There,
// No means that the user has chosen another path to write to, so callers go on with it as with
// Yes.
constexpr int kAnswerYes = 304, kAnswerYesToAll = 305, kAnswerNo = 301, kAnswerSkip = 303;

// The setup's orientation (0 the driver's default, 1 landscape, 2 portrait) as the printer takes it.
int PrinterOrientation(int orientation) {
  return orientation == 1 ? DMORIENT_LANDSCAPE : orientation == 2 ? DMORIENT_PORTRAIT : 0;
}

// Prints a chart directly; a failure is logged with the printer's reason (the
// print folder's disk full, say).
bool PrintDirect(HWND chart, const SIZE& size, int orientation) {
  ::SetLastError(ERROR_SUCCESS);
  // The thread's error was cleared just before, so the code logged after a failure is not one left
  // by an earlier call.
  if (PEprintdirect(chart, 0, size.cx, size.cy, orientation)) {
    // The printer here is a folder of PDF files: a run with nobody at the
    // screen says which file the page went to.
    if (!tw::mfc::CurrentRenderer().HasUser()) {
      std::fprintf(stderr, "Chartix: the plot was printed to %s\n", tw::chart::LastPrintPath().c_str());
    }
    return true;
  }
  TWUtility::CDiagnostics::LogError("Cannot print plot output", ::GetLastError(), 0);
  return false;
}

// A print record's size in hundredths of a millimetre, in the units given.
SIZE PrintRecordSize(const CPrintOptions& o, int units) {
  double cx = 0, cy = 0;
  PrintSizeToHiMetric(o.m_OutputWidth, o.m_OutputHeight, units, &cx, &cy);
  // Fractions of a hundredth of a millimetre are cut off by the conversion to whole numbers.
  return {static_cast<LONG>(cx), static_cast<LONG>(cy)};
}

}  // namespace

// The size from the File Setup record of the given kind. The unit depends on the kind: metafiles
// are in hundredths of a millimetre, JPEG and bitmap sizes are passed on as stored.
SIZE CPlotView::FileSetupSize(int kind) const {
  const CChartixPsu& setup = m_pModule->Setup();
  if (kind == 0) {
    double cx = 0, cy = 0;
    const CMetafileOptions& o = setup.m_MetafileSetup;
    MetafileSizeToHiMetric(o.m_OutputWidth, o.m_OutputHeight, o.m_OutputUnits, &cx, &cy);
    return {static_cast<LONG>(cx), static_cast<LONG>(cy)};
  }
  const CFileOptions& o = kind == 1 ? setup.m_JpegSetup : setup.m_BitmapSetup;
  return {o.m_OutputWidth, o.m_OutputHeight};
}

SIZE CPlotView::FileOutputSize(int kind) const { return OutputSize(kind, m_pModule->Setup().m_FileOptionsView); }

// Picks the size by the source chosen for this kind: 0 takes the plot window as it is now, 1 the
// File Setup record, and other values the size entered in the view's own options. File and
// clipboard output share it and differ in the view passed.
SIZE CPlotView::OutputSize(int kind, const COutputOptionsView& view) const {
  const CChartixPsu& setup = m_pModule->Setup();
  const int source = kind == 0 ? view.m_MetafileSizeFrom : kind == 1 ? view.m_JpegSizeFrom : view.m_bitmapSizeFrom;
  if (source == 1) return FileSetupSize(kind);
  if (source == 0) {
    if (kind == 0) {
      double cx = 0, cy = 0;
      // A metafile needs the window's size in hundredths of a millimetre, while the image kinds
      // below take the client area in pixels.
      chartix::GetWindowSizeHiMetric(m_hWnd, &cx, &cy);
      return {static_cast<LONG>(cx), static_cast<LONG>(cy)};
    }
    RECT client{};
    if (m_hWnd != nullptr) ::GetClientRect(m_hWnd, &client);
    return {client.right - client.left, client.bottom - client.top};
  }
  if (kind == 0) {
    // The plot window's metafile size is in the File Setup record's units.
    double cx = 0, cy = 0;
    MetafileSizeToHiMetric(view.m_MetafileView.m_OutputWidth, view.m_MetafileView.m_OutputHeight,
                           setup.m_MetafileSetup.m_OutputUnits, &cx, &cy);
    return {static_cast<LONG>(cx), static_cast<LONG>(cy)};
  }
  const CFileOptions& o = kind == 1 ? view.m_JpegView : view.m_BitmapView;
  return {o.m_OutputWidth, o.m_OutputHeight};
}

BOOL CPlotView::ExportPlot(HWND chart, int kind, const SIZE& size, const std::string& path) {
  ::SetLastError(ERROR_SUCCESS);
  // The size must be in the unit of the kind, as OutputSize and FileSetupSize return it; the three
  // calls get the same structure.
  const BOOL written = kind == 0 ? PEcopymetatofile(chart, &size, path.c_str())
                       : kind == 1 ? PEcopyjpegtofile(chart, &size, path.c_str())
                                   : PEcopybitmaptofile(chart, &size, path.c_str());
  // A plot that was not written is never taken for one that was; the file's
  // error (a missing folder, a full disk) says why.
  if (!written) TWUtility::CDiagnostics::LogError(("Cannot write plot output " + path).c_str(), ::GetLastError(), 0);
  return written;
}

// GetOutputFilePath gives a path without an extension; the folder is cut off here because the
// callers put their own in front.
std::string CPlotView::PlotFileName(int plot, int kind) const {
  return tw::os::FileNameOfPath(m_pModule->Setup().GetOutputFilePath(plot, 0)) + "." + kImageExtensions[kind];
}

// Builds and outputs the plots one after another without asking anything, and returns 0 if one of
// them failed. Sizes and printer settings come from the File Setup records, not from the options
// of the plot window.
int CPlotView::WriteAutomaticOutput() {
  const CChartixPsu& setup = m_pModule->Setup();
  const int type = setup.m_OutputType;
  // Has a meaning for the file types only; for the printer it is worked out but not used.
  const int kind = type - kOutputMetafile;  // metafile, JPEG, bitmap
  // The printer of the File Setup page: its page, or its size, and its orientation.
  const CPrintOptions& printer = setup.m_PrintSetup;
  // A size of 0 by 0 stands for the full page.
  const SIZE size = type != kOutputPrinter ? FileSetupSize(kind)
                    : printer.m_PrintFullPage ? SIZE{0, 0}
                                              : PrintRecordSize(printer, printer.m_OutputUnits);
  int result = 1;
  // An overlay holds all files in one plot, so there is one output for it.
  const int plots = m_pModule->m_WorkingPsu.IsOverlay() ? 1 : FileCount();
  for (int plot = 0; plot < plots; ++plot) {
    // The range and pixel area code works on the current plot, so it has to be the one being
    // built.
    m_nCurrentPlot = plot;
    if (!BuildPlot(plot)) {
      result = 0;
      // A plot that cannot be built is counted as a failure, but the remaining ones are still
      // written.
      continue;
    }
    HWND& chart = m_Charts[static_cast<std::size_t>(plot)];
    if (type == kOutputPrinter) {
      if (!PrintDirect(chart, size, PrinterOrientation(printer.m_Orientation))) result = 0;
    } else {
      const std::string path = setup.GetOutputFilePath(plot, 0) + "." + kImageExtensions[kind];
      if (!ExportPlot(chart, kind, size, path)) result = 0;
    }
    // The chart is given up once its page or file is done, so a long list of files does not pile
    // up charts.
    PEdestroy(chart);
    chart = nullptr;
  }
  return result;
}

// Decides whether path may be written, and may change it. Yes and Yes to All mean write to path,
// No means write to the newly chosen path, Skip means leave out this file, and Cancel means stop.
// A count above 1 adds the buttons for a series.
int CPlotView::QueryOverwrite(std::string& path, int count) {
  // A Yes to All holds within one series; a single output must not inherit it.
  if (count < 2) m_bYesToAll = 0;
  std::error_code error;
  // No question is asked if the warning is off, if all were agreed to, or if the file does not
  // exist.
  if (!m_pModule->m_bOverwriteWarning || m_bYesToAll || !std::filesystem::exists(path, error)) return kAnswerYes;
  std::vector<tw::mfc::BoxButton> buttons = {{kAnswerYes, "&Yes"}};
  if (count > 1) buttons.push_back({kAnswerYesToAll, "Yes to &All"});
  buttons.push_back({kAnswerNo, "&No"});
  if (count > 1) buttons.push_back({kAnswerSkip, "&Skip"});
  buttons.push_back({IDCANCEL, "&Cancel"});
  std::string name = tw::os::FileNameOfPath(path);
  for (;;) {
    const int answer = tw::mfc::ShowButtonBox(m_hWnd, "Is it OK to overwrite " + name + "?", "Output File Already Exists",
                                              MB_ICONQUESTION, buttons, kAnswerYes, IDCANCEL);
    if (answer == kAnswerYesToAll) m_bYesToAll = 1;
    // All answers but No end the question. No leads to the file dialog below, and cancelling that
    // comes back to the question.
    if (answer != kAnswerNo) return answer;
    // The last four characters select the dialog's filter, compared in capitals; whatever is
    // neither .WMF nor .JPG gets the bitmap filter.
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* filter = extension == ".WMF"   ? "Output File (*.wmf)|*.wmf||"
                         : extension == ".JPG" ? "Output File (*.jpg)|*.jpg||"
                                               : "Output File (*.bmp)|*.bmp||";
    CFileDialog dialog(FALSE, nullptr, path.c_str(), OFN_HIDEREADONLY, filter, this);
    dialog.m_ofn.lpstrTitle = "Enter a New Output File Name";
    if (dialog.DoModal() != IDOK) continue;
    // The chosen path is the one asked about from now on: a Yes to a chosen
    // file that exists overwrites that file, not the first one.
    path = static_cast<const char*>(dialog.GetPathName());
    if (std::filesystem::exists(path, error)) {
      name = tw::os::FileNameOfPath(path);
      continue;
    }
    // Reached with a chosen path that does not exist yet, so the caller can write it without a
    // further question.
    return kAnswerNo;
  }
}

// The size for printing from the plot window: the full page as 0 by 0, the File Setup record for
// source 1, the window's own record for other sources but 0, and the window's present size for 0.
// Both records are read in the File Setup's units.
SIZE CPlotView::PrintSize() const {
  const CChartixPsu& setup = m_pModule->Setup();
  const CPrintOptions& view = setup.m_PrintOptionsView;
  if (view.m_PrintFullPage) return {0, 0};
  if (setup.m_PrintSizeFrom != 0)
    return PrintRecordSize(setup.m_PrintSizeFrom == 1 ? setup.m_PrintSetup : view, setup.m_PrintSetup.m_OutputUnits);
  double cx = 0, cy = 0;
  chartix::GetWindowSizeHiMetric(m_hWnd, &cx, &cy);
  return {static_cast<LONG>(cx), static_cast<LONG>(cy)};
}

void CPlotView::PrintPlot() {
  HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)];
  if (chart == nullptr) return;
  const SIZE size = PrintSize();
  if (!PElaunchprintdialog(chart, m_pModule->Setup().m_PrintOptionsView.m_PrintFullPage, &size))
    TWUtility::CDiagnostics::LogError("Plot not printed", 0, 1);
}

// Prints the plots from the current one on and wraps round: with 3 plots and plot 1 shown, the
// order is 1, 2, 0. The chart shown is used as it is; the others are built for the page and
// destroyed again.
void CPlotView::PrintAll() {
  const SIZE size = PrintSize();
  const int orientation = PrinterOrientation(m_pModule->Setup().m_PrintOptionsView.m_Orientation);
  const int current = m_nCurrentPlot, plots = FileCount();
  for (int k = 0; k < plots; ++k) {
    const int plot = (current + k) % plots;
    // A plot that cannot be built is passed over and the printing goes on.
    if (plot != current && !BuildPlot(plot)) continue;
    HWND& chart = m_Charts[static_cast<std::size_t>(plot)];
    if (chart != nullptr) PrintDirect(chart, size, orientation);
    if (plot != current && chart != nullptr) PEdestroy(chart), chart = nullptr;
  }
}

void CPlotView::FilePlot(int kind) {
  HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)];
  if (chart == nullptr) return;
  static const char* const kFilters[] = {"Metafile (*.wmf)|*.wmf||", "Jpeg file (*.jpg)|*.jpg||", "Bitmap file (*.bmp)|*.bmp||"};
  static const char* const kDefaults[] = {".wmf", ".jpg", ".bmp"};
  static const char* const kTitles[] = {"Save a Metafile", "Save a Jpeg File", "Save a Bitmap File"};
  // Separators at the end are removed, as one is added when the proposed path is put together.
  std::string folder = m_strLastOutputDir;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const std::string proposed = folder + "/" + PlotFileName(m_nCurrentPlot, kind);
  TWUtility::CFileDialogVistaOptional dialog(FALSE, kDefaults[kind], proposed.c_str(),
                                             OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING, kFilters[kind], this);
  dialog.m_ofn.lpstrTitle = kTitles[kind];
  if (dialog.DoModal() != IDOK) return;
  const SIZE size = FileOutputSize(kind);
  std::string path = static_cast<const char*>(dialog.GetPathName());
  const int answer = QueryOverwrite(path, 1);
  // No is accepted too, because path then holds the file chosen instead.
  if (answer != kAnswerYes && answer != kAnswerNo) return;
  // The folder becomes the next proposal only after a file was really written there.
  if (ExportPlot(chart, kind, size, path)) m_strLastOutputDir = std::filesystem::path(path).parent_path().string();
}

void CPlotView::CopyPlot(int kind) {
  HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)];
  if (chart == nullptr) return;
  // The clipboard has its own size options, apart from those for files.
  const SIZE size = OutputSize(kind, m_pModule->Setup().m_ClipOptionsView);
  const BOOL copied = kind == 0 ? PEcopymetatoclipboard(chart, &size)
                      : kind == 1 ? PEcopyjpegtoclipboard(chart, &size)
                                  : PEcopybitmaptoclipboard(chart, &size);
  if (!copied) TWUtility::CDiagnostics::LogError("Plot not copied to the clipboard", 0, 0);
}

// Writes the plots to one folder, from the current plot on and round to it again. Charts other
// than the shown one live just for their output. A plot that cannot be built ends the series.
void CPlotView::FileAll(int kind) {
  const std::string folder = Stepdeck::BrowseForOutputFolder(m_hWnd, m_strLastOutputDir);
  if (folder.empty()) return;
  m_strLastOutputDir = folder;
  const SIZE size = FileOutputSize(kind);
  // Each series starts with its own questions; QueryOverwrite itself clears the flag only for
  // counts below 2.
  m_bYesToAll = 0;
  const int current = m_nCurrentPlot, plots = FileCount();
  int plot = current;
  do {
    if (plot != current && !BuildPlot(plot)) break;
    HWND& chart = m_Charts[static_cast<std::size_t>(plot)];
    std::string path = m_strLastOutputDir + "/" + PlotFileName(plot, kind);
    const int answer = QueryOverwrite(path, plots);
    // Skip writes nothing but lets the series go on; Cancel is dealt with after the chart has been
    // cleaned up.
    if (answer == kAnswerYes || answer == kAnswerYesToAll || answer == kAnswerNo) ExportPlot(chart, kind, size, path);
    if (plot != current && chart != nullptr) PEdestroy(chart), chart = nullptr;
    if (answer == IDCANCEL) {
      // After a cancel the view moves to the plot the question was about. Its chart was destroyed
      // just above and is built again by the paint.
      if (plot != current) ShowPlot(plot);
      return;
    }
    plot = (plot + 1) % plots;
  } while (plot != current);
}

// Gathers the settings a zoom depends on, eight numbers for each plotted axis, so that BuildPlot
// can compare two states with one ==. A different number of axes makes the lists unequal too. A
// setting that should end a zoom when changed has to be added here.
std::vector<std::array<double, 8>> CPlotView::LoadedAxisSettings() const {
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  std::vector<std::array<double, 8>> settings;
  for (int a = 0; a < (w.IsTSPlot() ? 2 : w.GetAxisCount()); ++a) {
    const CAxis& axis = CChartix::PlottedAxis(w, a);
    settings.push_back({static_cast<double>(axis.m_LinearScale), static_cast<double>(axis.m_AutoRange), axis.m_FixedMinimum,
                        axis.m_FixedMaximum, static_cast<double>(axis.m_AutoDivisions),
                        static_cast<double>(axis.m_MajorDivisions), static_cast<double>(axis.m_MinorDivisions),
                        static_cast<double>(axis.m_ReverseScale)});
  }
  return settings;
}

// Describes one file's column for an axis without copying it. The pointers belong to the reader
// and hold while it keeps its data. A missing reader or a column out of range gives an empty
// record with no pointers.
CPlotView::AxisData CPlotView::DataOf(int file, int axis) const {
  AxisData d;
  const CCnvFileManager* reader = Reader(file);
  const int column = m_pModule->m_nAxisColumn[static_cast<std::size_t>(axis)];
  if (reader == nullptr || column < 0 || column >= reader->GetColumnCount()) return d;
  d.count = reader->GetScansRead();
  d.bad = reader->GetBadFlag();
  // Just one of the two pointers is set, by the way the reader stores the column; later code tells
  // the kind by floats being null or not.
  if (reader->GetStorageKind(column) == kStorageFloats) d.floats = reader->GetFloatData(column);
  else d.doubles = reader->GetDoubleData(column);
  return d;
}

namespace {
// Changes every value but the bad flag, in the data's own kind.
template <class Change>
void ChangeGoodValues(std::vector<float>& floats, std::vector<double>& doubles, float bad, Change change) {
  // At most one of the two vectors holds data, so one of the loops has nothing to do. The bad flag
  // must stay as it is, or the chart would draw it as a measured value.
  for (float& v : floats)
    if (v != bad) v = change(v);
  for (double& v : doubles)
    if (!IsBad(v, bad)) v = change(v);
}
}  // namespace

// Moves one file's curve by the axis offset times the file's index, so overlaid curves stand
// apart: an offset of 0.5 leaves file 0 in place and adds 1.0 to file 2. The axis must be 1 or
// higher, as axis 0 has no offset entry.
void CPlotView::ApplyOverlayOffset(int axis, int file) {
  AxisData& d = m_Data[static_cast<std::size_t>(axis)][static_cast<std::size_t>(file)];
  const double offset = m_pModule->m_WorkingPsu.m_OverlaySetup.m_Offset[axis - 1] * file;
  d.MakeOwn();
  ChangeGoodValues(d.floatCopy, d.doubleCopy, d.bad, [&](auto v) { return v + static_cast<decltype(v)>(offset); });
}

// Turns the signs for a reversed axis. It must run once per load, since a second run would undo
// the first, and after the offset: 5 with offset 2 becomes -7, while the other order would give
// -3.
void CPlotView::NegateAxisData(int axis, int file) {
  AxisData& d = m_Data[static_cast<std::size_t>(axis)][static_cast<std::size_t>(file)];
  d.MakeOwn();
  ChangeGoodValues(d.floatCopy, d.doubleCopy, d.bad, [](auto v) { return -v; });
}

// Finds the smallest and largest value of an axis' column. If no file has the column, both results
// are left untouched, so callers set them beforehand.
void CPlotView::DataRange(int a, int plot, double* minimum, double* maximum) const {
  // The overlay types range over every input file, the others over the plot's.
  const bool overlay = m_pModule->m_WorkingPsu.IsOverlay();
  const int column = m_pModule->m_nAxisColumn[static_cast<std::size_t>(a)];
  bool any = false;
  const int first = overlay ? 0 : plot, last = overlay ? FileCount() - 1 : plot;
  for (int f = first; f <= last; ++f)
    if (const CCnvFileManager* r = Reader(f); r != nullptr && column >= 0 && column < r->GetColumnCount()) {
      *minimum = any ? std::min(*minimum, r->GetMinimum(column)) : r->GetMinimum(column);
      *maximum = any ? std::max(*maximum, r->GetMaximum(column)) : r->GetMaximum(column);
      any = true;
    }
}

// The low end an axis is drawn with, in the axis' own units and not negated for a reversed one;
// the loaders do that. A fixed minimum is returned as set, apart from the limit for logarithmic
// axes.
double CPlotView::GetAxisMinimum(int a, int plot) const {
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  const CAxis& axis = CChartix::PlottedAxis(w, a);
  double minimum = axis.m_FixedMinimum;
  if (axis.m_AutoRange) {
    double m = 0, M = 0;
    DataRange(a, plot, &m, &M);
    if (axis.m_LinearScale) {
      const double offset = a > 0 && a <= 4 ? w.m_OverlaySetup.m_Offset[a - 1] : 0;
      // A negative offset pushes the last file down the most: -2 with 3 files lowers the minimum
      // by 4. TS plots are left out because their curves are not offset.
      if (w.IsOverlay() && !w.IsTSPlot() && a > 0 && offset < 0) m += offset * (FileCount() - 1);
      const double padding = (M - m) * w.m_AutoRangePadding / 100.0;
      // The padding must not take data without negative values below zero. Data from 1 to 21 with
      // 10 percent would start at -1 and starts at 0 instead.
      minimum = m >= 0 ? std::max(0.0, m - padding) : m - padding;
    } else {
      minimum = m;
    }
  }
  // A logarithm needs a positive number, so zero, negative and very small minimums are raised to
  // this value, fixed ones included.
  if (!axis.m_LinearScale && minimum <= 1e-8) minimum = 1e-8;
  return minimum;
}

// The counterpart of GetAxisMinimum. A fixed maximum and the maximum of a logarithmic axis come
// back as they are, without padding or offset.
double CPlotView::GetAxisMaximum(int a, int plot) const {
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  const CAxis& axis = CChartix::PlottedAxis(w, a);
  if (!axis.m_AutoRange) return axis.m_FixedMaximum;
  double m = 0, M = 0;
  DataRange(a, plot, &m, &M);
  if (!axis.m_LinearScale) return M;
  // The padding is taken before the offset is added: data from 0 to 20 with 5 percent, an offset
  // of 2 and 3 files give 20 + 4 + 1 = 25.
  const double padding = (M - m) * w.m_AutoRangePadding / 100.0;
  const double offset = a > 0 && a <= 4 ? w.m_OverlaySetup.m_Offset[a - 1] : 0;
  if (w.IsOverlay() && !w.IsTSPlot() && a > 0 && offset > 0) M += offset * (FileCount() - 1);
  return M + padding;
}

// Finds the value on one axis that lies beside a value on another, by the share of the axis
// length. With a source of 0 to 10 and a target of 20 to 40, 2.5 is a quarter of the way and gives
// 25. The unzoomed ranges of the current plot are used on both sides.
double CPlotView::MapAxisValue(int source, int target, double v) const {
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  const CAxis& A = CChartix::PlottedAxis(w, source);
  const CAxis& B = CChartix::PlottedAxis(w, target);
  auto position = [](const CAxis& axis, double lo, double hi, double x) {
    // On a logarithmic axis the share is measured in decades: 10 on an axis from 1 to 100 lies
    // halfway.
    if (!axis.m_LinearScale) return (std::log10(x) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
    return (x - lo) / (hi - lo);
  };
  double f = position(A, GetAxisMinimum(source, m_nCurrentPlot), GetAxisMaximum(source, m_nCurrentPlot), v);
  const bool reversedA = A.m_LinearScale && A.m_ReverseScale, reversedB = B.m_LinearScale && B.m_ReverseScale;
  // If just one of the two runs backwards, the share is counted from the other end: the quarter
  // becomes three quarters and 2.5 maps to 35. Two reversed axes need no change.
  if (reversedA != reversedB) f = 1 - f;
  const double lo = GetAxisMinimum(target, m_nCurrentPlot), hi = GetAxisMaximum(target, m_nCurrentPlot);
  if (!B.m_LinearScale) return std::pow(10.0, std::log10(lo) + f * (std::log10(hi) - std::log10(lo)));
  return lo + f * (hi - lo);
}

// Ids 84, 85 and 117 have conversions of their own; the others go through DayOrSecondsToSerial and
// are told apart by the unit.
bool CPlotView::IsTimeVariable(int id) {
  return id == 84 || id == 85 || id == 117 || id == 125 || id == 98 || id == 126;
}

// Counts seconds from the start of 1980. The year may be two digits or years since 1900: 24 and
// 124 both mean 2024, and 99 means 1999. Every fourth year counts as a leap year, which agrees
// with the calendar from 1980 to 2099.
long long CPlotView::SecondsSince1980(const tw::chart::SDateRecord& r) {
  const int year = r.year < 80 ? 2000 + r.year : 1900 + r.year;
  // The month is forced into 1 to 12 so that it cannot index beyond the table.
  long long days = kMonthDays[std::clamp(r.month, 1, 12) - 1] + (year - 1980) * 365LL + r.day - 1;
  // Adds the leap days of the years already over: 1981 to 1984 give 1, for 1980, and 1985 gives 2.
  // The leap day of the year itself follows below, and only for dates after February.
  if (year > 1980) days += (year - 1981) / 4 + 1;
  if (year % 4 == 0 && r.month > 2) days += 1;
  return ((days * 24 + r.hour) * 60 + r.minute) * 60 + r.second;
}

// The inverse of SecondsSince1980, except that the year comes back in full, as 2024. Callers that
// pass the record to DateToSerial subtract 1900 first.
tw::chart::SDateRecord CPlotView::DateFromSeconds1980(long long seconds) {
  tw::chart::SDateRecord r;
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  // Division rounds towards zero, so a time before 1980 leaves a negative rest; one day is
  // borrowed to bring it into 0 to 86399.
  if (rest < 0) rest += 86400, --days;
  int year = 1980;
  for (;;) {
    const int length = year % 4 == 0 ? 366 : 365;
    if (days < length) break;
    days -= length;
    ++year;
  }
  // Goes back from December to the last month that has begun by this day. Day 59 of a leap year,
  // counted from 0, is before March, which starts at 60, so it is February and the day is 59 - 31
  // + 1 = 29.
  int month = 12;
  while (month > 1 && kMonthDays[month - 1] + (year % 4 == 0 && month > 2 ? 1 : 0) > days) --month;
  r.month = month;
  r.day = static_cast<int>(days - kMonthDays[month - 1] - (year % 4 == 0 && month > 2 ? 1 : 0)) + 1;
  r.year = year;
  r.hour = static_cast<int>(rest / 3600);
  r.minute = static_cast<int>(rest / 60 % 60);
  r.second = static_cast<int>(rest % 60);
  return r;
}

// Days from the start of 1900 to the start of the year, by the full leap year rule, so 1900 itself
// has 365 days. 1900 gives 0 and 1901 gives 365.
int CPlotView::DaysBeforeYear(int year) {
  int days = 0;
  for (int y = 1900; y < year; ++y) days += 365 + ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 1 : 0);
  return days;
}

// Keeps the reader's start time as the origin for the date conversions. m_nXUnit must already be
// set, because it decides which origin is taken.
void CPlotView::SetStartDate(const CCnvFileManager& reader) {
  const struct tm& t = reader.GetStartTime();
  m_nStartYear = t.tm_year + 1900;
  m_nDaysBeforeStartYear = DaysBeforeYear(m_nStartYear);
  m_StartDate = tw::chart::SDateRecord{t.tm_mon + 1, t.tm_mday, t.tm_year, t.tm_hour, t.tm_min, t.tm_sec, 0, 0};
  // Values in unit 27 count days of the year, so their origin is the start of the year and not the
  // start of the recording.
  if (m_nXUnit == 27) m_StartDate = tw::chart::SDateRecord{1, 1, t.tm_year, 0, 0, 0, 0, 0};
}

// The elapsed times keep their fractions of a second: at 24 scans a second
// whole seconds would put 24 points at one place on the axis.
double CPlotView::ElapsedToSerial(double v) const {
  // Seconds in one unit of the value: 22 is hours, 27 days, 39 minutes, and anything else seconds.
  const double perValue = m_nXUnit == 22 ? 3600 : m_nXUnit == 27 ? 86400 : m_nXUnit == 39 ? 60 : 1;
  // Day counts begin with 1 on January 1, so the origin is moved back by one day.
  const long long base = SecondsSince1980(m_StartDate) - (m_nXUnit == 27 ? 86400 : 0);
  const double seconds = static_cast<double>(base) + v * perValue;
  // The date record holds whole seconds, so the fraction is split off and added to the serial as a
  // part of a day. Half a second adds 0.5 / 86400.
  const double whole = std::floor(seconds);
  tw::chart::SDateRecord r = DateFromSeconds1980(static_cast<long long>(whole));
  r.year -= 1900;
  return tw::chart::DateToSerial(r) + (seconds - whole) / 86400.0;
}

// Converts the end of an axis range. The value is added to the serial of the origin as days,
// without going through a date record, which makes it linear, and SerialToXValue can reverse it by
// a subtraction and a multiplication.
double CPlotView::ElapsedRangeToSerial(double v) const {
  const double perDay = m_nXUnit == 22 ? 24 : m_nXUnit == 27 ? 1 : m_nXUnit == 39 ? 1440 : 86400;
  tw::chart::SDateRecord r = DateFromSeconds1980(SecondsSince1980(m_StartDate) - (m_nXUnit == 27 ? 86400 : 0));
  r.year -= 1900;
  return tw::chart::DateToSerial(r) + v / perDay;
}

double CPlotView::UnixSecondsToSerial(double v) const {
  const CAxis& x = m_pModule->m_WorkingPsu.m_Axis[0];
  if (m_nXCalcID == 85 && x.m_ConvertSystemTimeToLocalTime) {
    // The system functions take whole seconds; the fraction cut off here is put back after the
    // conversion.
    const time_t seconds = static_cast<time_t>(v);
    struct tm local {};
    if (localtime_r(&seconds, &local) == nullptr) {
      TWUtility::CDiagnostics::LogError("Failed to convert time to localtime", tw::os::ErrorFromErrno(errno), 0);
    } else {
      // Reading the local clock fields as if they were UTC shifts the value by the zone's offset
      // at that moment, daylight saving included: two hours east of UTC, 0 becomes 7200. If the
      // conversion fails, the value stays in UTC.
      v = static_cast<double>(timegm(&local)) + (v - static_cast<double>(seconds));
    }
  }
  // 25569 is the serial day of the start of 1970, so a value of 0 lands there.
  return v / 86400 + 25569;
}

double CPlotView::DayOrSecondsToSerial(double v) const {
  // A day of the year: the days before the start year plus the day, plus one because serial 1 is
  // the first day of 1900. For 1901, day 1 gives 365 + 1 + 1 = 367.
  if (m_nXUnit == 27) return m_nDaysBeforeStartYear + v + 1;
  // Seconds counted from the start of 2000, which is 10957 days after 1970: 25569 + 10957 = 36526.
  return v / 86400 + 36526;
}

// Turns a chart serial back into the file's X value. Its branches mirror those of the conversions
// above, and a change to one side has to be made on the other too, or the cursor and zoomed ranges
// would show wrong times.
double CPlotView::SerialToXValue(double serial) const {
  if (m_nXCalcID == 84) {
    const double perDay = m_nXUnit == 22 ? 24 : m_nXUnit == 27 ? 1 : m_nXUnit == 39 ? 1440 : 86400;
    // The serial of value 0 is the origin, with the one day shift of unit 27 already in it.
    return (serial - ElapsedRangeToSerial(0)) * perDay;
  }
  if (m_nXCalcID == 85 || m_nXCalcID == 117) {
    double seconds = (serial - 25569) * 86400;
    if (m_nXCalcID == 85 && m_pModule->m_WorkingPsu.m_Axis[0].m_ConvertSystemTimeToLocalTime) {
      // The axis shows local wall-clock time: read it back as local time.
      const time_t wall = static_cast<time_t>(std::floor(seconds));
      struct tm t {};
      gmtime_r(&wall, &t);
      // -1 lets mktime find out whether daylight saving was in force at that wall-clock time.
      t.tm_isdst = -1;
      seconds = static_cast<double>(mktime(&t)) + (seconds - std::floor(seconds));
    }
    return seconds;
  }
  if (m_nXUnit == 27) return serial - 1 - m_nDaysBeforeStartYear;
  return (serial - 36526) * 86400;
}

// Replaces a file's X values by serial days. The result is double on purpose: around serial 45000
// a float moves in steps of 1/256 day, more than five minutes.
void CPlotView::ConvertXToSerialDates(int file) {
  AxisData& d = m_Data[0][static_cast<std::size_t>(file)];
  std::vector<double> serials(static_cast<std::size_t>(d.count));
  for (int i = 0; i < d.count; ++i) {
    const double v = d.floats ? d.floats[i] : d.doubles[i];
    if (IsBad(v, d.bad)) {
      // Bad values pass unconverted, since they would no longer match the bad flag afterwards.
      serials[static_cast<std::size_t>(i)] = v;
    } else if (m_nXCalcID == 84) {
      serials[static_cast<std::size_t>(i)] = ElapsedToSerial(v);
    } else if (m_nXCalcID == 85 || m_nXCalcID == 117) {
      serials[static_cast<std::size_t>(i)] = UnixSecondsToSerial(v);
    } else {
      serials[static_cast<std::size_t>(i)] = DayOrSecondsToSerial(v);
    }
  }
  // Code that reads the data looks at floats first, so this pointer must be null for the serials
  // to be used.
  d.floats = nullptr;
  d.floatCopy.clear();
  d.doubleCopy = std::move(serials);
  // Taken after the move, as it has to point into the vector the record now owns.
  d.doubles = d.doubleCopy.data();
}

// Fills m_Data with one record for each axis and file and returns the common number of points per
// curve. Outside an overlay the one record stands at index 0, whatever the plot's number, so the
// loaders index by file 0 there.
int CPlotView::GatherAxisData(int p, int n, bool overlay) {
  const int files = overlay ? FileCount() : 1;
  for (int a = 0; a < n; ++a) {
    std::vector<AxisData>& data = m_Data[static_cast<std::size_t>(a)];
    data.clear();
    for (int f = 0; f < files; ++f) data.push_back(DataOf(overlay ? f : p, a));
  }
  // An overlay's curves all take the length of the longest file.
  if (!overlay) return Reader(p) ? Reader(p)->GetScansRead() : 0;
  int largest = 0;
  for (int f = 0; f < FileCount(); ++f) largest = std::max(largest, Reader(f) ? Reader(f)->GetScansRead() : 0);
  return largest;
}

// Sets symbol, line and colour of one curve, from the axis or, in an overlay, from the tables by
// file and column. The highlight is matched by column, while the tables are read with tableColumn;
// the two differ for TS plots.
void CPlotView::SetCurveStyle(HWND chart, int subset, int file, const CAxis& axis, int column, int tableColumn) {
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  const bool overlay = w.IsOverlay();
  // The colour legend names no symbol (-1): its highlighted curve keeps its own.
  if (w.m_MonchromePlot || w.m_PlotSymbolsOnly) {
    const int code = !overlay ? SymbolCode(axis.m_LineSymbol)
                     : IsHighlighted(file, column) && m_nHighlightSymbol >= 0
                         ? SymbolCode(m_nHighlightSymbol)
                         : SymbolCode(w.m_OverlaySetup.GetSymbol(file, tableColumn));
    PEvsetcell(chart, 3270, subset, &code);
  }
  // The line type is set in all modes; symbols are added only for monochrome or symbols-only
  // plots, and colours are left out in monochrome.
  const int line = LineCode(overlay ? w.m_OverlaySetup.GetLineType(file, tableColumn) : axis.m_LineType);
  PEvsetcell(chart, 3271, subset, &line);
  if (!w.m_MonchromePlot) {
    const int color = !overlay ? axis.m_LineColor
                      : IsHighlighted(file, column) ? m_nHighlightColor
                                                    : w.m_OverlaySetup.GetColor(file, tableColumn);
    PEvsetcell(chart, 2190, subset, &color);
  }
}

// Loads a plot with one X axis and one or more Y axes: axis settings, labels, curve looks, ranges
// and values. If the chart is zoomed, its ranges and values are left alone and just labels and
// looks are renewed.
void CPlotView::LoadSingleXPlot(int p, int n) {
  HWND chart = m_Charts[static_cast<std::size_t>(p)];
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  const bool overlay = w.m_PlotType == 1;
  const int files = overlay ? FileCount() : 1;
  const bool zoomed = PEnget(chart, 3283) != 0;
  const CCnvFileManager* reader = Reader(p);
  if (reader == nullptr) return;
  // A zoomed chart keeps the data of its last load, so the flags that say whether that data are
  // dates must be kept as well.
  if (!zoomed) m_bDateCapable = m_bDatesShown = 0;
  const int points = GatherAxisData(p, n, overlay);

  bool xFloat = m_Data[0][0].floats != nullptr;
  bool allYFloat = true;
  // The choice between float and double holds for the Y values of the whole chart, so one axis
  // with doubles makes all of them go over as doubles.
  for (int a = 1; a < n; ++a) allYFloat = allYFloat && m_Data[static_cast<std::size_t>(a)][0].floats != nullptr;
  bool manual = false;
  const int xColumn = m_pModule->m_nAxisColumn[0];
  const int xID = reader->GetCalc(xColumn)->GetCalcID();

  for (int a = 0; a < n; ++a) {
    const CAxis& axis = w.m_Axis[a];
    // Selects the Y axis that the calls below refer to, as they carry no axis number themselves.
    if (a >= 1) PEnset(chart, 3006, a - 1);
    if (!zoomed) {
      // Offsets come before the negation below, so that they move the curves in the direction of
      // the axis. File 0 has none, hence the start at 1.
      if (overlay && a >= 1 && w.m_OverlaySetup.m_Offset[a - 1] != 0 && files >= 2)
        for (int f = 1; f < files; ++f) ApplyOverlayOffset(a, f);
      if (axis.m_ReverseScale)
        for (int f = 0; f < files; ++f) NegateAxisData(a, f);
      if (a == 0) {
        PEnset(chart, 3674, axis.m_ReverseScale);
        PEnset(chart, 3610, axis.m_LinearScale ? 1 : 2);
        m_bElapsed = xID == 84;
        // Dates need a plain plot with a linear axis that runs forwards and has automatic
        // divisions.
        m_bDateCapable = w.m_PlotType == 0 && IsTimeVariable(xID) && axis.m_LinearScale && axis.m_AutoDivisions &&
                         !axis.m_ReverseScale;
        m_bDatesShown = m_bDateCapable && axis.m_ShowDateTime;
        if (IsTimeVariable(xID)) {
          // Unit, id and start date are what the conversions work with, so all three are set
          // before ConvertXToSerialDates.
          m_nXUnit = reader->GetCalc(xColumn)->GetUnitID();
          m_nXCalcID = xID;
          SetStartDate(*reader);
          if (xID == 84) xFloat = !m_bDatesShown;
          if (m_bDatesShown) {
            ConvertXToSerialDates(0);
            xFloat = false;
            PEnset(chart, 3018, 1);
          } else {
            PEnset(chart, 3018, 0);
          }
        }
      } else {
        PEnset(chart, a % 2 == 0 ? 3034 : 3033, axis.m_ReverseScale);
        PEnset(chart, a % 2 == 0 ? 3230 : 3045, axis.m_LinearScale ? 1 : 2);
      }
    }
    std::string label = !axis.m_AutoLabel ? axis.m_CustomLabel
                        : a == 0 && m_bDatesShown ? std::string("Date/Time")
                                                  : reader->GetVariableName(m_pModule->m_nAxisColumn[static_cast<std::size_t>(a)]);
    label = label.substr(0, 48);
    if (a >= 1) {
      if (w.m_ShowLineLegends && n > 2) PEvsetcell(chart, 2125, (a - 1) * files, label.c_str());
      for (int f = 0; f < files; ++f) {
        // Curves are numbered axis by axis: with 3 files, file 1 of axis 2 is curve 1 * 3 + 1 = 4.
        // Labels, styles and value blocks depend on this order.
        const int subset = (a - 1) * files + f;
        if (!(w.m_MonchromePlot || w.m_PlotSymbolsOnly) && !w.m_PlotBadScans && w.m_LiftPenOverBadData) {
          const int code = 73;
          PEvsetcell(chart, 3270, a - 1, &code);
        }
        SetCurveStyle(chart, subset, f, axis, a - 1, a - 1);
      }
    }
    double minimum = GetAxisMinimum(a, p), maximum = GetAxisMaximum(a, p);
    // The data of a reversed axis were negated, so the range is too: 0 to 30 becomes -30 to 0, and
    // the low end stays below the high one.
    if (axis.m_ReverseScale) std::swap(minimum, maximum), minimum = -minimum, maximum = -maximum;
    double major = 0, minor = 0;
    if (!axis.m_AutoDivisions && axis.m_MajorDivisions > 0) {
      // Steps between the division marks: 0 to 30 in 3 major divisions gives 10, and 5 minor ones
      // give 2. Without minor divisions the minor step equals the major one.
      major = (maximum - minimum) / axis.m_MajorDivisions;
      minor = axis.m_MinorDivisions > 0 ? major / axis.m_MinorDivisions : major;
    }
    if (a == 0) {
      PEszset(chart, 3000, label.c_str());
      if (!zoomed) {
        // The chart may find the range itself only for one file. An overlay gets explicit ends,
        // which cover all files and the offsets.
        if (axis.m_AutoRange && !overlay) {
          PEnset(chart, 3615, 0);
        } else {
          PEnset(chart, 3615, 3);
          if (m_bDatesShown) {
            // The ends go over as serials like the data. The major and minor steps are not
            // affected, since dates are shown only with automatic divisions.
            auto toSerial = [&](double v) {
              return xID == 84 ? ElapsedRangeToSerial(v) : (xID == 85 || xID == 117) ? UnixSecondsToSerial(v)
                                                                                       : DayOrSecondsToSerial(v);
            };
            minimum = toSerial(minimum);
            maximum = toSerial(maximum);
          }
          PEvset(chart, 3620, &minimum, 1);
          PEvset(chart, 3625, &maximum, 1);
          PEnset(chart, 3644, axis.m_AutoDivisions ? 0 : 1);
          if (!axis.m_AutoDivisions) {
            PEvset(chart, 3646, &major, 1);
            PEvset(chart, 3645, &minor, 1);
            manual = true;
          }
        }
      }
      // The X axis has no curves of its own; its values go over with each Y axis below.
      continue;
    }
    // Y axes with even numbers use one set of properties and those with odd numbers the other, so
    // each setting has a pair of numbers.
    const bool even = a % 2 == 0;
    if (even) PEnset(chart, 3225, files);
    PEnset(chart, even ? 3011 : 3090, w.m_PlotSymbolsOnly ? 2 : 0);
    PEszset(chart, even ? 3255 : 3005, label.c_str());
    const int axisColor = w.m_MonchromePlot || w.m_BlackTextAxes ? 0
                          : overlay ? w.m_OverlaySetup.GetColor(0, a - 1)
                                    : axis.m_LineColor;
    PEnset(chart, even ? 3037 : 3036, axisColor);
    if (!zoomed) {
      PEnset(chart, even ? 3240 : 3050, axis.m_AutoRange && !overlay ? 0 : 3);
      if (!(axis.m_AutoRange && !overlay)) {
        PEvset(chart, even ? 3245 : 3055, &minimum, 1);
        PEvset(chart, even ? 3250 : 3060, &maximum, 1);
        PEnset(chart, even ? 3265 : 3262, axis.m_AutoDivisions ? 0 : 1);
        if (!axis.m_AutoDivisions) {
          PEvset(chart, even ? 3267 : 3264, &major, 1);
          PEvset(chart, even ? 3266 : 3263, &minor, 1);
          manual = true;
        }
      }
      // The values: X and Y of every curve of this axis, subset after subset.
      PEnset(chart, 3016, xFloat ? 0 : 1);
      PEnset(chart, 3017, allYFloat ? 0 : 1);
      for (int f = 0; f < files; ++f) {
        const int subset = (a - 1) * files + f;
        const AxisData& x = m_Data[0][static_cast<std::size_t>(f)];
        const AxisData& y = m_Data[static_cast<std::size_t>(a)][static_cast<std::size_t>(f)];
        // A shorter file's curve holds its last point to the common length.
        auto padded = [&](const auto* values, int count, auto fill) {
          using T = std::remove_const_t<std::remove_pointer_t<decltype(values)>>;
          // Brings a column to the common length: three values 1, 2, 3 for five points become 1,
          // 2, 3, 3, 3. Repeating the last value keeps the curve from running to the fill value. A
          // file without data is all fill.
          std::vector<T> out(static_cast<std::size_t>(points), fill);
          if (values != nullptr) std::copy(values, values + std::min(count, points), out.begin());
          if (values != nullptr && count > 0 && count < points) std::fill(out.begin() + count, out.end(), values[count - 1]);
          return out;
        };
        // The chart's single precision values where every curve has them, double ones otherwise.
        auto setValues = [&](const AxisData& data, bool asFloats, int floatProperty, int doubleProperty) {
          if (asFloats) {
            auto values = padded(data.floats, data.count, 0.0f);
            // The blocks lie one behind the other, each with the common number of points, so curve
            // 2 with 100 points starts at 200.
            PEvsetblock(chart, floatProperty, subset * points, points, values.data(), 0);
            return;
          }
          // Reached as soon as one column needs doubles, so a column stored as floats is widened
          // here.
          std::vector<double> doubles(static_cast<std::size_t>(data.count));
          for (int i = 0; i < data.count; ++i)
            doubles[static_cast<std::size_t>(i)] = data.floats ? data.floats[i] : data.doubles[i];
          auto values = padded(doubles.data(), data.count, 0.0);
          PEvsetblock(chart, doubleProperty, subset * points, points, values.data(), 0);
        };
        setValues(x, xFloat, 2135, 3013);
        setValues(y, allYFloat, 2140, 3014);
      }
    }
  }
  // Set once after all axes, because one axis with manual divisions is enough to switch it on.
  if (!zoomed) PEnset(chart, 3092, manual ? 1 : 0);
  // The chart has its values now. Clearing frees the private copies and drops the pointers into
  // the readers.
  for (auto& data : m_Data) data.clear();
}

namespace {

// The chart properties of the shared Y axis (0) and the bottom (1) and top (2) X axes.
struct SingleYAxisProperties {
  int label, scale, reversed, rangeMode, minimum, maximum, manual, major, minor, color;
};
// One row for each axis in the order 0, 1, 2, with the numbers in the order of the fields above.
// The third and fourth X axes have no row and use SetXAxisRecord.
constexpr SingleYAxisProperties kSingleYAxes[3] = {
    {3005, 3045, 3033, 3050, 3055, 3060, 3262, 3264, 3263, 3036},
    {3000, 3610, 3674, 3615, 3620, 3625, 3644, 3646, 3645, 3038},
    {3667, 3662, 3675, 3664, 3665, 3666, 3669, 3671, 3670, 3677},
};

}  // namespace

// The third and fourth X axes of a single-Y plot are each one record: a fixed
// range (shown negated and swapped for a reversed axis, as logarithms on a
// logarithmic one) and the looks of the axis.
void CPlotView::SetXAxisRecord(HWND chart, int a, int points, const CAxis& axis, const std::string& label,
                               int color, double minimum, double maximum) {
  // Expects the range as GetAxisMinimum and GetAxisMaximum return it, not yet negated; a caller
  // that had already swapped it would undo the reversal.
  if (axis.m_ReverseScale) std::swap(minimum, maximum), minimum = -minimum, maximum = -maximum;
  tw::chart::SXAxisRecord record;
  record.points = points;
  const bool logarithmic = !axis.m_LinearScale;
  // A reversed logarithmic axis comes negated: its ends are the logarithms of their magnitudes.
  auto shown = [&](double v) { return static_cast<float>(logarithmic ? (v != 0 ? std::log10(std::fabs(v)) : 0.0) : v); };
  record.minimum = shown(minimum);
  record.maximum = shown(maximum);
  // The label is cut to the size of the record's field and ends with a zero in any case.
  std::snprintf(record.label, sizeof record.label, "%s", label.c_str());
  if (!axis.m_AutoDivisions && axis.m_MajorDivisions > 0) {
    record.major = static_cast<float>((maximum - minimum) / axis.m_MajorDivisions);
    record.minor = axis.m_MinorDivisions > 0 ? record.major / static_cast<float>(axis.m_MinorDivisions) : record.major;
  }
  record.reversed = axis.m_ReverseScale ? 1 : 0;
  record.logarithmic = logarithmic ? 1 : 0;
  record.color = color;
  PEvset(chart, a == 3 ? tw::chart::kXAxis3Record : tw::chart::kXAxis4Record, &record, sizeof record);
}

// Loads a plot with one Y axis and up to four X axes, including the TS plots. Axis 0 is the shared
// Y axis and axes 1 to 4 are X axes. Contours are drawn last, as they need the ranges set in the
// loop.
void CPlotView::LoadSingleYPlot(int p, int n) {
  HWND chart = m_Charts[static_cast<std::size_t>(p)];
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  const bool overlay = w.IsOverlay();
  const bool ts = w.IsTSPlot();
  const int files = overlay ? FileCount() : 1;
  const bool zoomed = PEnget(chart, 3283) != 0;
  const CCnvFileManager* reader = Reader(p);
  if (reader == nullptr) return;
  n = std::min(n, 5);
  const int points = GatherAxisData(p, n, overlay);
  // The unit is kept for the contours, which are calculated on one temperature scale and have to
  // be converted for the plot.
  if (ts) m_nTemperatureUnit = reader->GetCalc(m_pModule->m_nAxisColumn[0])->GetUnitID();
  bool manual = false;
  if (n > 2) PEnset(chart, tw::chart::kTopXSubsets, files);
  for (int a = 0; a < n; ++a) {
    const CAxis& axis = CChartix::PlottedAxis(w, a);
    // Axes 3 and 4 get the last row here, but it is used only for axes below 3.
    const SingleYAxisProperties& prop = kSingleYAxes[std::min(a, 2)];
    const int column = m_pModule->m_nAxisColumn[static_cast<std::size_t>(a)];
    if (!zoomed) {
      if (overlay && !ts && a >= 1 && w.m_OverlaySetup.m_Offset[a - 1] != 0 && files >= 2)
        for (int f = 1; f < files; ++f) ApplyOverlayOffset(a, f);
      if (axis.m_ReverseScale)
        for (int f = 0; f < files; ++f) NegateAxisData(a, f);
      if (a < 3) {
        PEnset(chart, prop.reversed, axis.m_ReverseScale);
        PEnset(chart, prop.scale, axis.m_LinearScale ? 1 : 2);
      }
    }
    const std::string label =
        (!axis.m_AutoLabel ? axis.m_CustomLabel : reader->GetVariableName(column)).substr(0, 48);
    if (a < 3) PEszset(chart, prop.label, label.c_str());
    // TS curves take their styles from table column 4, whatever their axis.
    const int tableColumn = ts ? 4 : a - 1;
    if (a >= 1) {
      if (w.m_ShowLineLegends && n > 2) PEvsetcell(chart, 2125, (a - 1) * files, label.c_str());
      for (int f = 0; f < files; ++f) {
        SetCurveStyle(chart, (a - 1) * files + f, f, axis, a - 1, tableColumn);
      }
      const int axisColor = w.m_MonchromePlot || w.m_BlackTextAxes ? 0
                            : overlay ? w.m_OverlaySetup.GetColor(0, tableColumn)
                                      : axis.m_LineColor;
      if (a < 3) PEnset(chart, prop.color, axisColor);
      else if (!zoomed) SetXAxisRecord(chart, a, points, axis, label, axisColor, GetAxisMinimum(a, p), GetAxisMaximum(a, p));
    }
    PEnset(chart, 3090, w.m_PlotSymbolsOnly ? 2 : 0);
    double minimum = GetAxisMinimum(a, p), maximum = GetAxisMaximum(a, p);
    if (axis.m_ReverseScale) std::swap(minimum, maximum), minimum = -minimum, maximum = -maximum;
    // The contours need the true limits, so the negation is taken back: a reversed range of 2 to
    // 20 is held as -20 to -2 and kept here as 2 to 20.
    if (ts && a == 0) m_TemperatureMin = axis.m_ReverseScale ? -maximum : minimum,
                      m_TemperatureMax = axis.m_ReverseScale ? -minimum : maximum;
    if (ts && a == 1) m_SalinityMin = axis.m_ReverseScale ? -maximum : minimum,
                      m_SalinityMax = axis.m_ReverseScale ? -minimum : maximum;
    if (zoomed || a >= 3) continue;
    // With four or more axes, the first two X axes get explicit ends even if they are set to
    // automatic.
    const bool fixed = !axis.m_AutoRange || overlay || (n >= 4 && (a == 1 || a == 2));
    PEnset(chart, prop.rangeMode, fixed ? 3 : 0);
    if (fixed) {
      PEvset(chart, prop.minimum, &minimum, 1);
      PEvset(chart, prop.maximum, &maximum, 1);
      PEnset(chart, prop.manual, axis.m_AutoDivisions ? 0 : 1);
      if (!axis.m_AutoDivisions && axis.m_MajorDivisions > 0) {
        const double major = (maximum - minimum) / axis.m_MajorDivisions;
        const double minor = axis.m_MinorDivisions > 0 ? major / axis.m_MinorDivisions : major;
        PEvset(chart, prop.major, &major, 1);
        PEvset(chart, prop.minor, &minor, 1);
        manual = true;
      }
    }
  }
  if (!zoomed) {
    // The values: X from each axis from 1 on, Y from axis 0, subset after subset.
    PEnset(chart, 3016, 1);
    PEnset(chart, 3017, 1);
    auto padded = [&](const AxisData& d) {
      // Works like the filling in LoadSingleXPlot, but always with doubles: short files repeat
      // their last value and empty ones stay at zero.
      std::vector<double> out(static_cast<std::size_t>(points), 0.0);
      const int count = std::min(d.count, points);
      for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = d.floats ? d.floats[i] : d.doubles[i];
      if (count > 0) std::fill(out.begin() + count, out.end(), out[static_cast<std::size_t>(count - 1)]);
      return out;
    };
    for (int a = 1; a < n; ++a)
      for (int f = 0; f < files; ++f) {
        const int subset = (a - 1) * files + f;
        // The roles are turned round compared with the single X plot: axis a supplies the X
        // values, and the shared axis 0 the Y values of every curve.
        const auto xs = padded(m_Data[static_cast<std::size_t>(a)][static_cast<std::size_t>(f)]);
        const auto ys = padded(m_Data[0][static_cast<std::size_t>(f)]);
        PEvsetblock(chart, 3013, subset * points, points, xs.data(), 0);
        PEvsetblock(chart, 3014, subset * points, points, ys.data(), 0);
      }
    PEnset(chart, 3092, manual ? 1 : 0);
  }
  for (auto& data : m_Data) data.clear();
  if (ts && CheckTSRanges(p)) DrawDensityContours(p);
}

// Contours are drawn only for -10 to 50 degrees and a salinity of 0 to 50. Outside that a message
// names the axis and the limits, and 0 is returned. The temperature is tested first, so one
// message appears even if both are out.
int CPlotView::CheckTSRanges(int plot) {
  // The labels as shown on the plot being built (Print All and File All build others than the current one).
  HWND chart = m_Charts[static_cast<std::size_t>(plot)];
  const double tMin = chartix::ToTemperature90(m_TemperatureMin, m_nTemperatureUnit);
  const double tMax = chartix::ToTemperature90(m_TemperatureMax, m_nTemperatureUnit);
  std::string label;
  double low = 0, high = 50;
  if (tMin < -10 || tMax > 50) {
    char shown[256] = "";
    PEszread(chart, 3005, shown);
    label = shown;
    // The limits are turned into the plot's own unit, so the message fits the numbers on the axis.
    low = chartix::FromTemperature90(-10, m_nTemperatureUnit);
    high = chartix::FromTemperature90(50, m_nTemperatureUnit);
  } else if (m_SalinityMin < 0 || m_SalinityMax > 50) {
    char shown[256] = "";
    PEszread(chart, 3000, shown);
    label = shown;
  } else {
    return 1;
  }
  char text[400];
  std::snprintf(text, sizeof text, "%s must lie within a range of %.2lf to %.2lf.", label.c_str(), low, high);
  MessageBox(text, "Cannot Show Contours", MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

// Draws lines of equal value as chart annotations: a chain of points for each line, followed by
// its label. The points are calculated from the true limits, and sign and unit are changed only
// when a cell is written.
void CPlotView::DrawDensityContours(int plot) {
  HWND chart = m_Charts[static_cast<std::size_t>(plot)];
  const CTS_PlotSetup& ts = m_pModule->m_WorkingPsu.m_TS_PlotSetup;
  const int lineCode = ts.m_LineType == 0 ? 38 : ts.m_LineType == 1 ? 43 : 44;
  constexpr int kContinue = 45, kLabel = 0, kCellLimit = 20000, kMissLimit = 500;
  PEnset(chart, 3223, 1);
  PEnset(chart, 3242, 45 + 5 * ts.m_LabelSize);
  // The lists are reset before cells are numbered from 0 again, so that an earlier set of contours
  // does not mix with the new one.
  for (int property : {3246, 3236, 3291, 3292, 3293}) PEvset(chart, property, nullptr, 0);
  // The label's distance from the line's first point, as a share of the salinity range: 5 percent
  // of 0 to 40 is 2.
  const double labelOffset = (m_SalinityMax - m_SalinityMin) * ts.m_LabelPositionPct / 100.0;
  const double tMin = chartix::ToTemperature90(m_TemperatureMin, m_nTemperatureUnit);
  const double tMax = chartix::ToTemperature90(m_TemperatureMax, m_nTemperatureUnit);
  const int n = std::max(1, ts.m_PointsPerLine);
  std::vector<double> temperatures(static_cast<std::size_t>(n)), salinities(static_cast<std::size_t>(n));
  const int color = ts.m_Color, variable = ts.m_Variable;
  int cells = 0, misses = 0;
  bool drawn = false;
  // A reversed TS axis shows negated data: its contours are placed negated too.
  const double tSign = ts.m_Axis[0].m_ReverseScale ? -1.0 : 1.0, sSign = ts.m_Axis[1].m_ReverseScale ? -1.0 : 1.0;
  // Writes type, colour, place and text under one index and then advances it, which keeps the five
  // lists in step.
  auto addCell = [&](int type, double s, double t, const char* text) {
    const double x = sSign * s, y = tSign * t;
    PEvsetcell(chart, 3246, cells, &type);
    PEvsetcell(chart, 3236, cells, &color);
    PEvsetcell(chart, 3291, cells, &x);
    PEvsetcell(chart, 3292, cells, &y);
    if (text != nullptr) PEvsetcell(chart, 3293, cells, text);
    ++cells;
  };
  // Goes from the start value upwards by the interval. The loop ends at the first value without a
  // line after one was drawn, after too many misses in a row before that, or at the cell limit.
  // The limits also end it when the interval does not advance the value.
  for (double value = ts.m_Start; cells < kCellLimit; value += ts.m_Interval) {
    const int count = chartix::ComputeContourEndpoints(value, tMin, tMax, m_SalinityMin, m_SalinityMax, n,
                                                       temperatures.data(), salinities.data(), variable);
    if (count == 0) {
      // Before the first line, up to 500 values in a row may lie outside the plot.
      if (drawn || ++misses > kMissLimit) break;
      continue;
    }
    drawn = true;
    for (int i = 0; i < count && cells < kCellLimit; ++i)
      addCell(i == 0 ? lineCode : kContinue, salinities[static_cast<std::size_t>(i)],
              chartix::FromTemperature90(temperatures[static_cast<std::size_t>(i)], m_nTemperatureUnit), nullptr);
    const double s = salinities[0] + labelOffset;
    // The label's temperature is solved for its salinity, so the text sits on the contour and not
    // beside it.
    const double t = chartix::FromTemperature90(chartix::FindTemperatureForContour(s, value, variable), m_nTemperatureUnit);
    char text[64];
    // The number of digits is held within 0 to 10 because it comes from the setup and the text
    // buffer is small.
    std::snprintf(text, sizeof text, "|r%3.*f ", std::clamp(ts.m_SigDigits, 0, 10), value);
    addCell(kLabel, s, t, text);
  }
  // A TS zoom just applied: the setup the pages edit gets its own ranges
  // back, while the plot (built from the working setup) keeps the zoomed ones.
  if (m_bTSPending) {
    WriteSavedTSRanges(m_pModule->Setup());
    RefreshAxisPages(2);
    m_bTSPending = 0;
  }
}

// Fills m_AxisMin and m_AxisMax with the ranges now shown, in the axes' own units and with the low
// end first. Unzoomed, they are calculated from setup and data; zoomed, they are asked from the
// chart and freed from dates, logarithms and negation.
void CPlotView::ReadAxisRanges() {
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)];
  const int axes = w.IsTSPlot() ? 2 : w.GetAxisCount();
  const bool zoomed = chart != nullptr && PEnget(chart, 3283) != 0;
  for (int a = 0; a < axes && a < 5; ++a) {
    const CAxis& axis = CChartix::PlottedAxis(w, a);
    double lo = 0, hi = 0;
    if (!zoomed) {
      lo = GetAxisMinimum(a, m_nCurrentPlot);
      hi = GetAxisMaximum(a, m_nCurrentPlot);
    } else if (w.IsSingleX()) {
      if (a == 0) {
        PEvget(chart, 3248, &lo);
        PEvget(chart, 3249, &hi);
        if (m_bDatesShown) lo = SerialToXValue(lo), hi = SerialToXValue(hi);
      } else {
        // The axis has to be selected before its zoom is read, as the two reads below do not name
        // it.
        PEnset(chart, 3006, a - 1);
        PEvget(chart, a % 2 == 0 ? 3073 : 3284, &lo);
        PEvget(chart, a % 2 == 0 ? 3074 : 3285, &hi);
      }
      // The chart gives a logarithmic zoom as exponents, so 0 and 2 become 1 and 100.
      if (!axis.m_LinearScale && !(a == 0 && m_bDatesShown)) lo = std::pow(10.0, lo), hi = std::pow(10.0, hi);
      // A logarithmic axis' zoom reads as the logarithms of the magnitudes, reversed or not.
      if (axis.m_ReverseScale && axis.m_LinearScale) std::swap(lo, hi), lo = -lo, hi = -hi;
    } else if (a < 2) {
      // The shared Y axis, then the bottom X axis; the further X axes follow the bottom one.
      PEnset(chart, 3006, 0);
      PEvget(chart, a == 0 ? 3284 : 3248, &lo);
      PEvget(chart, a == 0 ? 3285 : 3249, &hi);
      if (!axis.m_LinearScale) lo = std::pow(10.0, lo), hi = std::pow(10.0, hi);
      if (axis.m_ReverseScale && axis.m_LinearScale) std::swap(lo, hi), lo = -lo, hi = -hi;
    } else {
      // Values, not the references std::minmax of two temporaries would give.
      const double first = MapAxisValue(1, a, m_AxisMin[1]);
      const double second = MapAxisValue(1, a, m_AxisMax[1]);
      // If one of the two axes is reversed, the mapped ends come out in falling order; sorting
      // restores low before high.
      lo = std::min(first, second), hi = std::max(first, second);
    }
    m_AxisMin[static_cast<std::size_t>(a)] = lo;
    m_AxisMax[static_cast<std::size_t>(a)] = hi;
  }
}

// Works out where the plot's rectangle lies in the window by converting its two corners to pixels.
// CursorValues compares the pointer with it, so it has to be renewed after a build or a change of
// size.
void CPlotView::UpdatePlotArea() {
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  HWND chart = m_Charts[static_cast<std::size_t>(m_nCurrentPlot)];
  if (chart == nullptr) return;
  // Axis 0 is horizontal with a single X axis and vertical with a single Y axis; axis 1 is the
  // other one.
  const int h = w.IsSingleX() ? 0 : 1, v = 1 - h;
  const CAxis& ha = CChartix::PlottedAxis(w, h);
  const CAxis& va = CChartix::PlottedAxis(w, v);
  double x1 = m_AxisMin[static_cast<std::size_t>(h)], x2 = m_AxisMax[static_cast<std::size_t>(h)];
  double y1 = m_AxisMin[static_cast<std::size_t>(v)], y2 = m_AxisMax[static_cast<std::size_t>(v)];
  const bool hReversed = ha.m_ReverseScale != 0, vReversed = va.m_ReverseScale != 0;
  if (hReversed) std::swap(x1, x2), x1 = -x1, x2 = -x2;
  if (vReversed) std::swap(y1, y2), y1 = -y1, y2 = -y2;
  if (m_bDatesShown) {
    // The chart holds serial days while dates are shown, so the ends must be converted as the data
    // were.
    auto toSerial = [&](double value) {
      return m_bElapsed ? ElapsedRangeToSerial(value)
                        : (m_nXCalcID == 85 || m_nXCalcID == 117) ? UnixSecondsToSerial(value) : DayOrSecondsToSerial(value);
    };
    x1 = toSerial(x1);
    x2 = toSerial(x2);
  }
  int px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  PEconvertcoords(chart, 0, &px1, &py1, &x1, &y1, 0, 0, 1);
  // The first corner is the lower left and the second the upper right. Pixels count downwards, so
  // py2 becomes the top of the rectangle and py1 its bottom.
  PEconvertcoords(chart, 0, &px2, &py2, &x2, &y2, 0, 0, 1);
  // Reversed axes are drawn from negated data, so the negated and swapped
  // range above runs left to right and bottom to top like any other.
  m_PlotArea = RECT{px1 + 1, py2 + 2, px2, py1};
}

void CPlotView::CloseToolWindows() {
  // Only one legend is ever open; a flag stays set until the reopening takes it.
  auto close = [](HWND& tool, int& reopen) {
    if (tool == nullptr) return false;
    // The window may already be gone; its handle is cleared and the reopening noted in either
    // case.
    if (::IsWindow(tool)) ::DestroyWindow(tool);
    tool = nullptr;
    reopen = 1;
    return true;
  };
  close(m_hCursorWnd, m_pModule->m_bReopenCursor);
  if (!close(m_hColorLegendWnd, m_pModule->m_bReopenColorLegend))
    close(m_hSymbolLegendWnd, m_pModule->m_bReopenSymbolLegend);
}

// Brings back the windows CloseToolWindows noted. It runs from a posted message after the build,
// so the new chart and its ranges are there for them.
void CPlotView::ReopenToolWindows() {
  if (m_pModule->m_bReopenCursor) {
    // The toggle would close a window that is already open, so it is called only without one.
    if (m_hCursorWnd == nullptr) ToggleCursorWindow();
    m_pModule->m_bReopenCursor = 0;
  }
  if (m_pModule->m_bReopenColorLegend || m_pModule->m_bReopenSymbolLegend) {
    // The legend opens as the plot is now drawn: in colour or in monochrome.
    if (m_pModule->m_WorkingPsu.IsOverlay() && m_hColorLegendWnd == nullptr && m_hSymbolLegendWnd == nullptr)
      ToggleColorLegend();
    m_pModule->m_bReopenColorLegend = m_pModule->m_bReopenSymbolLegend = 0;
  }
}

// Asks whether the zoomed ranges shall become the fixed ranges of the axis pages. On Yes they go
// into the setup, the pages are refreshed and the plots are drawn again from it.
void CPlotView::OnSetZoomedRanges() {
  CChartixPsu& setup = m_pModule->Setup();
  const CChartixPsu& w = m_pModule->m_WorkingPsu;
  const CCnvFileManager* reader = Reader(m_nCurrentPlot);
  const int axes = w.IsTSPlot() ? 2 : w.GetAxisCount();
  std::string text = "Do you want to set these ranges on your axis tabs?\n\n";
  auto format = [](const CAxis& axis, double value) {
    // Values are shown in the variable's own format if the axis knows its variable, otherwise in
    // the general one.
    const std::string f = axis.GetCalc() != nullptr ? axis.GetCalc()->DefaultFormat(1) : std::string("%g");
    return chartix::FormatWithoutTrailingBlanks(f, value);
  };
  for (int a = 0; a < axes && a < 5; ++a) {
    const CAxis& axis = CChartix::PlottedAxis(w, a);
    const int column = m_pModule->m_nAxisColumn[static_cast<std::size_t>(a)];
    std::string label = !axis.m_AutoLabel ? axis.m_CustomLabel
                        : reader != nullptr && column >= 0 && column < reader->GetColumnCount() ? reader->GetVariableName(column)
                                                                                                : std::string();
    text += label.substr(0, 48) + ", " + format(axis, m_AxisMin[static_cast<std::size_t>(a)]) + " to " +
            format(axis, m_AxisMax[static_cast<std::size_t>(a)]) + ".\n";
  }
  if (MessageBox(text.c_str(), "Zoomed Ranges", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  for (int a = 0; a < axes && a < 5; ++a) {
    CAxis& axis = setup.IsTSPlot() ? setup.m_TS_PlotSetup.m_Axis[a] : setup.m_Axis[a];
    // Automatic ranging has to be off, or GetAxisMinimum and GetAxisMaximum would pass over the
    // fixed ends.
    axis.m_AutoRange = 0;
    axis.m_FixedMinimum = m_AxisMin[static_cast<std::size_t>(a)];
    axis.m_FixedMaximum = m_AxisMax[static_cast<std::size_t>(a)];
  }
  RefreshAxisPages(std::min(axes, 5));
  if (m_pModule->m_hProgressWnd != nullptr) ::SendMessage(m_pModule->m_hProgressWnd, WM_START_STOP_PROCESSING, 0, 0);
  EnableZoomCommands(0);
}

// Makes a zoom of a TS plot permanent for its redrawing, so that the contours are calculated for
// the zoomed ranges. The setup carries them just until the new contours are drawn, when
// DrawDensityContours puts the saved ranges back.
void CPlotView::ApplyTSZoom() {
  CChartixPsu& working = m_pModule->m_WorkingPsu;
  CChartixPsu& setup = m_pModule->Setup();
  // Saved at the first zoom only. A zoom within a zoom finds the ranges already changed, and
  // saving those would lose the user's own.
  if (m_bTSNothingSaved) {
    for (int a = 0; a < 2; ++a) {
      const CAxis& axis = working.m_TS_PlotSetup.m_Axis[a];
      m_TSSaved[static_cast<std::size_t>(a)] = {axis.m_AutoRange, axis.m_FixedMinimum, axis.m_FixedMaximum};
    }
    m_bTSNothingSaved = 0;
  }
  for (int a = 0; a < 2; ++a) {
    m_TSMin[static_cast<std::size_t>(a)] = m_AxisMin[static_cast<std::size_t>(a)];
    m_TSMax[static_cast<std::size_t>(a)] = m_AxisMax[static_cast<std::size_t>(a)];
    CAxis& axis = setup.m_TS_PlotSetup.m_Axis[a];
    axis.m_AutoRange = 0;
    axis.m_FixedMinimum = m_AxisMin[static_cast<std::size_t>(a)];
    axis.m_FixedMaximum = m_AxisMax[static_cast<std::size_t>(a)];
  }
  RefreshAxisPages(2);
  // Keeps the cursor window open while the zoomed plot is drawn with a new chart.
  m_bCloseWindows = 0;
  if (m_pModule->m_hProgressWnd != nullptr) ::SendMessage(m_pModule->m_hProgressWnd, WM_START_STOP_PROCESSING, 0, 0);
  m_bTSPending = 1;
}

// The setup already has its own ranges back, so processing it again is enough to undo the zoom.
// The next zoom then saves afresh.
void CPlotView::UndoTSZoom() {
  if (m_pModule->m_hProgressWnd != nullptr) ::SendMessage(m_pModule->m_hProgressWnd, WM_START_STOP_PROCESSING, 0, 0);
  m_bTSNothingSaved = 1;
}

// Puts the ranges from before the zoom into the working setup when another plot is shown. Without
// a TS plot or a saved range there is nothing to do.
void CPlotView::RestoreTSRanges() {
  CChartixPsu& working = m_pModule->m_WorkingPsu;
  if (!working.IsTSPlot() || m_bTSNothingSaved) return;
  WriteSavedTSRanges(working);
  m_bTSNothingSaved = 1;
}

// Needs ranges saved by ApplyTSZoom. The automatic flag goes back with the two ends, so an axis
// that ranged itself does so again.
void CPlotView::WriteSavedTSRanges(CChartixPsu& target) const {
  for (int a = 0; a < 2; ++a) {
    CAxis& axis = target.m_TS_PlotSetup.m_Axis[a];
    const SavedRange& saved = m_TSSaved[static_cast<std::size_t>(a)];
    axis.m_AutoRange = saved.autoRange;
    axis.m_FixedMinimum = saved.minimum;
    axis.m_FixedMaximum = saved.maximum;
  }
}

void CPlotView::RefreshAxisPages(int axes) {
  // The axis pages follow the File Setup and Plot Setup pages.
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(m_pModule->m_hSheetWnd));
  if (sheet == nullptr) return;
  // Axis a has its page at a + 2; the loop stops at the sheet's last page if there are fewer pages
  // than axes.
  for (int a = 0; a < axes && a + 2 < sheet->GetPageCount(); ++a)
    if (auto* page = dynamic_cast<CAxisPropPage*>(sheet->GetPage(a + 2))) page->RefreshRange();
}
