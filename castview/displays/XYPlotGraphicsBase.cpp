/*
 * Draws one x-y plot through the charting layer, from the chart window to its contours, marker
 * lines and labels. InitializeGraph throws the old chart away and builds a new one in a fixed
 * order: sizes and empty points, colours, axes, data, annotations, and the image last. The view is
 * kept in m_ranges, which zooming, scrolling and paging change and which the contours and labels
 * are placed by. Contours are computed apart from the drawing and handed over under m_lock, which
 * InitializeGraph also holds. A snapshot copies its view from a live plot and draws its points
 * from files.
 */
#include "castview/displays/XYPlotGraphicsBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "castview/displays/DisplayWindowBase.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/WinUser.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "tools/utilities/diagnostics/Diagnostics.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace CV2004 {

namespace {

// The point cells are filled with floats, so the missing value is needed in that width as well as
// the double that InitializeGraph gives the chart.
constexpr float kMissingFloat = static_cast<float>(kMissingValue);

// Graph annotations (status texts, labels and contours).
constexpr int kAnnotationsOn = 3223, kAnnotationTextSize = 3242, kAnnotationType = 3246, kAnnotationColor = 3236,
              kAnnotationX = 3291, kAnnotationY = 3292, kAnnotationText = 3293;
constexpr int kAnnotationText0 = 0, kLabelAnchor = 84, kLabelPoint = 86;

// Called before an annotation array is filled afresh, so that cells of an earlier, longer drawing
// do not stay behind. The pointer is a marker, not an address, and goes with a count of 0.
void EmptyArray(CXYPlotGraphics& g, HWND chart, int property) {
  g.PEvset(chart, property, reinterpret_cast<const void*>(-1), 0);
}

}  // namespace

CXYPlotGraphicsBase::CXYPlotGraphicsBase(const CXYPlotSetupData& settings, bool snapshot)
    : m_bSnapshot(snapshot ? 1 : 0),
      // A snapshot draws from files; its buffers stay empty.
      m_downcast(snapshot ? nullptr : &settings, GetDisplayWindowHost().GetTempFolder()),
      m_upcast(snapshot ? nullptr : &settings, GetDisplayWindowHost().GetTempFolder()),
      m_settings(settings) {
  // The axes are handed the addresses of m_settings, m_ranges and m_graphics, so they are made in
  // the body, when these members exist.
  RebuildAxes();
}

CXYPlotGraphicsBase::~CXYPlotGraphicsBase() {
  OutputDebugString("CXYPlotGraphicsBase::~CXYPlotGraphicsBase() starting");
  // The chart goes first, while m_graphics and the axes still exist.
  DestroyChart();
  m_downcast.Reset(nullptr);
  m_upcast.Reset(nullptr);
  OutputDebugString("CXYPlotGraphicsBase::~CXYPlotGraphicsBase() all done");
}

void CXYPlotGraphicsBase::SetTitlePrefix(const char* prefix) {
  // A null prefix becomes an empty one, and a longer one is cut to 259 characters.
  std::snprintf(m_szTitlePrefix, sizeof m_szTitlePrefix, "%.259s", prefix ? prefix : "");
}

// Copies what the live plot shows at this moment. Only the live plot is locked, so this object
// must not yet be in use by another thread. The lines are deep copies and are appended, so a
// second call would add them twice.
void CXYPlotGraphicsBase::TakeViewOf(CXYPlotGraphicsBase& live) {
  std::lock_guard<std::recursive_mutex> hold(live.m_lock);
  SetTitlePrefix(live.m_szTitlePrefix);
  m_bContoursComputed.store(live.m_bContoursComputed.load());
  m_contours = live.m_contours;
  for (const auto& line : live.m_markLines)
    if (line) m_markLines.push_back(std::make_unique<CXYPlotLineAnnotation>(*line));
  for (const auto& line : live.m_bottleLines)
    if (line) m_bottleLines.push_back(std::make_unique<CXYPlotLineAnnotation>(*line));
  // The number of axes is the live plot's; ranges beyond it keep what RebuildAxes gave them.
  const int axes = std::clamp<int>(live.m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  for (int i = 0; i < axes; ++i) m_ranges[i] = live.m_ranges[i];
}

int CXYPlotGraphicsBase::DestroyChart() {
  if (!m_hChart) return 0;
  const int result = m_graphics.PEdestroy(m_hChart);
  // With the handle cleared, a second call returns 0 and does not reach the layer.
  m_hChart = nullptr;
  return result;
}

// Puts the ranges back to those in the settings, so any zoom, scroll or paging since then is lost,
// and replaces every axis object.
void CXYPlotGraphicsBase::RebuildAxes() {
  for (int i = 0; i < kMaxPlotAxes; ++i) {
    // The range is filled before its axis is created, because the axis is given the range array.
    m_ranges[i].SetFromAxis(m_settings.m_Axes[i], m_settings.m_AutoPagePercent);
    m_axes[i].reset(CXYPlotAxis::Create(i, &m_settings, m_ranges, &m_graphics));
  }
}

// The number of points each curve must have room for. The two casts are separate curves, so the
// larger count decides, not the sum: 5200 downcast and 300 upcast records need 5200. While a
// redraw is being prepared no data is drawn, and the last size is kept.
int CXYPlotGraphicsBase::PointsNeeded(int kind) {
  if (kind == kRedrawPrepare) return m_nPointsPerSubset;
  auto held = [](CXYPlotRedrawBuffer& b) { return b.GetTotalCountOnPages() + b.GetCountInMemory(); };
  return std::max(held(m_downcast), held(m_upcast));
}

// Only a snapshot carries a title in the chart. Prefix and title are joined as "prefix: title" if
// both are there; otherwise the one that is there stands alone.
std::string CXYPlotGraphicsBase::MainTitle() const {
  if (!m_bSnapshot) return std::string();
  const std::string prefix = m_szTitlePrefix, title = m_settings.m_szTitle;
  if (!prefix.empty() && !title.empty()) return prefix + ": " + title;
  return prefix.empty() ? title : prefix;
}

std::string CXYPlotGraphicsBase::FiringSequenceText() const {
  return GetDisplayWindowHost().GetBottleFiringSequenceText();
}

// Builds the chart anew for the given kind of redraw. The lock is recursive because DrawContours
// takes it again on the same thread.
void CXYPlotGraphicsBase::InitializeGraph(int kind) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // A running redraw and the timer are stopped before the chart they draw into is destroyed.
  AbortRedraw();
  StopRedrawTimer();
  DestroyChart();
  CXYPlotGraphics& g = m_graphics;
  const CXYPlotSetupData& s = m_settings;
  CWnd* owner = GetOwner();
  RECT client{0, 0, 0, 0};
  if (owner) owner->GetClientRect(&client);
  RECT rect = client;
  // The strip of m_nTopOffset pixels at the top of the owner stays free of the chart.
  rect.top += m_nTopOffset;
  m_hChart = g.PEcreate(304, 0x10000000, &rect, owner ? owner->GetSafeHwnd() : nullptr, 1001);
  if (!m_hChart) OutputDebugString("PEcreate failed");
  HWND h = m_hChart;

  const int axes = std::clamp<int>(s.m_nNumberOfAxes, 2, kMaxPlotAxes);
  // Each axis but the common one has a downcast and an upcast curve: 4 axes make 6 subsets.
  const int subsets = 2 * (axes - 1);
  g.PEnset(h, 2115, subsets);
  // Clamped, so that an empty plot still gets a usable array and a very long cast cannot ask for
  // an unbounded one. The fill loop below runs over subsets times points, so this number also sets
  // its cost.
  m_nPointsPerSubset = std::clamp(PointsNeeded(kind), kLeastPointsPerSubset, kMostPointsPerSubset);
  g.PEnset(h, 2120, m_nPointsPerSubset);
  const double missing = kMissingValue;
  g.PEvset(h, 3656, &missing, 1);
  g.PEvset(h, 3268, &missing, 1);
  g.PEnset(h, 3066, 1);
  g.PEnset(h, 2605, 0);
  g.PEnset(h, 3210, 0);
  const std::vector<int32_t> pixels(static_cast<std::size_t>(subsets), 73);
  g.PEvset(h, 3270, pixels.data(), subsets);
  if (s.m_PlotType == kPlotTypeSingleXMultipleY && axes > 2) {
    // With several y axes, each one owns two consecutive subsets, its two curves.
    const std::vector<int32_t> perAxis(static_cast<std::size_t>(axes - 1), 2);
    g.PEvset(h, 3001, perAxis.data(), axes - 1);
    const int32_t count = axes - 1;
    g.PEvset(h, 3059, &count, 1);
  }
  // Every point not set yet draws nothing.
  for (int subset = 0; subset < subsets; ++subset)
    for (int point = 0; point < m_nPointsPerSubset; ++point) {
      g.PEvsetcellEx(h, 2135, subset, point, &kMissingFloat);
      g.PEvsetcellEx(h, 2140, subset, point, &kMissingFloat);
    }
  for (auto [property, value] : {std::pair{2574, 1}, {2155, 1}, {3154, 1}, {3282, 3}, {3247, 1}, {2175, 0},
                                 {3170, 0}, {2703, 1}})
    g.PEnset(h, property, value);
  g.PEszset(h, 2105, MainTitle().c_str());
  g.PEszset(h, 2110, "");
  g.PEnset(h, 3022, 0);
  for (int property : {2445, 2525, 2485, 2565, 2970}) g.PEszset(h, property, s.m_szFont);
  g.PEnset(h, 2435, s.m_FontSize);

  const int width = client.right - client.left;
  const int heightBelowToolbar = client.bottom - client.top - m_nTopOffset;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  OutputDebugString(tw::os::CrtFormat("INITIALIZING THE GRAPH %d %d %d %d", width, heightBelowToolbar, screenWidth,
                                      screenHeight)
                        .c_str());
  // Both sides must reach half the screen for the value 1: on a 1920 by 1080 screen, at least 960
  // wide and 540 high below the toolbar.
  if (width < screenWidth / 2 || heightBelowToolbar < screenHeight / 2) {
    OutputDebugString("Don't allow fixed fonts.");
    g.PEnset(h, 2938, 0);
  } else {
    g.PEnset(h, 2938, 1);
  }
  for (int property : {2530, 2535, 2540, 2450, 2455, 2460}) g.PEnset(h, property, 0);
  g.PEnset(h, 3100, s.m_GridLinePlacement);
  g.PEnset(h, 3032, s.m_GridStyle);
  g.PEnset(h, 3110, s.m_GridInFront);
  const int32_t noLegend = -1;
  g.PEvset(h, 2624, &noLegend, 1);

  int title = s.m_TitleColor, graph = s.m_InsideBackgroundColor, grid = s.m_GridColor,
      desk = s.m_OutsideBackgroundColor, shadow = 0x808080;
  if (s.m_MonochromePlot) {
    g.PEnset(h, 2230, 1);
    title = 0, graph = 0xFFFFFF, grid = 0, desk = 0xFFFFFF;
  }
  // A shadow in the desk colour cannot be seen. This has to follow the monochrome choice, which
  // changes the desk to white.
  if (!s.m_ShowPlotShadow || s.m_MonochromePlot) shadow = desk;
  g.PEnset(h, 2230, 0);
  g.PEnset(h, 2325, title);
  g.PEnset(h, 2335, grid);
  g.PEnset(h, 3159, 1);
  g.PEnset(h, 2340, graph);
  g.PEnset(h, 2330, shadow);
  g.PEnset(h, 2320, desk);

  // The axes are set up before any point or annotation is placed on them.
  for (int i = 0; i < axes; ++i)
    if (m_axes[i]) m_axes[i]->InitializeAxis(h);
  g.PEnset(h, 2180, 0);
  g.PEnset(h, 2165, 0);
  g.PEnset(h, 2185, 1);
  g.PEnset(h, 2150, 1);
  if (m_bSnapshot) g.PEnset(h, 2978, 1);

  // Preparing only puts up a notice; the data, lines and firing sequence come with a later call of
  // another kind.
  if (kind == kRedrawPrepare) {
    ShowStatusText(m_axes[1] ? m_axes[1]->AxisColor() : 0, "Redrawing the graph - please wait.");
  } else {
    if (s.m_PlotType == kPlotTypeTS) {
      // Contours and the waiting notice use the same annotation arrays, and each empties them
      // first, so one replaces the other.
      if (ContoursComputed() && m_settings.m_Axes[0].m_pCalc)
        DrawContours();
      else
        ShowStatusText(s.m_MonochromePlot ? 0 : s.m_TS.m_Color, "Computing contours lines - please wait.");
    }
    RedrawAll(kind == kRedrawFromFiles);
    DrawLineAnnotations();
    if (s.m_ShowFireSequence) DrawFireSequence();
  }
  g.PEnset(h, 3104, 0);
  if (!g.PEreinitialize(h)) OutputDebugString("PEreinitialize failed");
  if (!g.PEresetimage(h, 0, 0)) OutputDebugString("PEresetimage failed");
  // Without a chart the handle is null, and InvalidateRect with a null window would repaint every
  // window on the desktop.
  if (h) InvalidateRect(h, nullptr, FALSE);
  if (!m_bSnapshot) Sleep(0);
  // Taken after the drawing, so the time spent on it does not count towards the next image update.
  m_dwLastImageUpdate = GetTickCount();
  StartRedrawTimer();
}

// Places one record at the given index on every curve. Bit 0 of the flags marks an upcast record,
// which is dropped when only the downcast is shown. SelectCurves must have chosen the cast
// beforehand.
void CXYPlotGraphicsBase::SetPoint(const CProcessedData* record, int index) {
  if (!record || ((record->m_dwFlags & 1) && m_settings.m_DisplayDowncastOnly)) return;
  if (!m_axes[0]) return;
  // The value on the common axis is worked out once and shared by all the curves.
  const float common = m_axes[0]->ValueOf(record);
  const int axes = std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  for (int i = 1; i < axes; ++i)
    if (m_axes[i]) m_axes[i]->SetPoint(m_hChart, record, index, common);
}

// Computes the contours for the present view and publishes them. Without a calc object on axis 0
// the set is emptied and 0 returned. Do not call this while holding m_lock: another computation
// may own m_contourComputation and be waiting for m_lock, and neither thread would go on.
int CXYPlotGraphicsBase::ComputeContours() {
  CCalc* temperature = m_settings.m_Axes[0].m_pCalc;
  if (!temperature) {
    TWUtility::CDiagnostics::Log("CXYPlotGraphicsBase::ComputeContours() - bad pointer to calc object.",
                                 TWUtility::CDiagnostics::LOG_ERRORS);
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_contours.Clear();
    return 0;
  }
  // One computation at a time, so an older result cannot overwrite a newer one.
  std::lock_guard<std::mutex> one(m_contourComputation);
  CXYPlotSetupTS ts;
  int unit = 0;
  double t0, t1, s0, s1;
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The inputs are copied under the lock and the long computation runs without it, so drawing
    // need not wait and no half-changed range is read.
    ts = m_settings.m_TS;
    unit = temperature->GetUnitID();
    t0 = m_ranges[0].m_dMinimum, t1 = m_ranges[0].m_dMaximum;
    s0 = m_ranges[1].m_dMinimum, s1 = m_ranges[1].m_dMaximum;
  }
  CTS_PlotContourContainer computed;
  ComputeContourSet(ts, unit, t0, t1, s0, s1, &computed);
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_contours = computed;
    // Set in the same locked step as the contours, so a drawer that holds the lock and sees the
    // flag finds the full set.
    m_bContoursComputed.store(1);
  }
  return 1;
}

CTS_PlotContourContainer CXYPlotGraphicsBase::CopyOfContours() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_contours;
}

// Draws the stored contours as graph annotations, salinity along x and temperature along y. The
// view may have moved since they were computed; the lines are drawn as stored, and only the label
// positions are worked out again.
int CXYPlotGraphicsBase::DrawContours() {
  CCalc* temperature = m_settings.m_Axes[0].m_pCalc;
  if (!temperature) {
    TWUtility::CDiagnostics::Log("CXYPlotGraphicsBase::DrawContours() - bad pointer to calc object.",
                                 TWUtility::CDiagnostics::LOG_ERRORS);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  const CXYPlotSetupTS& ts = m_settings.m_TS;
  const int unit = temperature->GetUnitID();
  const double tMin = m_ranges[0].m_dMinimum, tMax = m_ranges[0].m_dMaximum;
  const double sMin = m_ranges[1].m_dMinimum, sMax = m_ranges[1].m_dMaximum;
  // Exact comparison is meant here: the bounds were copied, not recalculated, so an untouched view
  // matches to the last bit. Then the stored label positions still hold.
  const bool unchanged = tMax == m_contours.m_dTemperatureMaximum && tMin == m_contours.m_dTemperatureMinimum &&
                         sMax == m_contours.m_dSalinityMaximum && sMin == m_contours.m_dSalinityMinimum;
  // A share of the visible salinity width: with 30 to 35 and 10 percent, labels sit 0.5 inside the
  // edge.
  const double labelOffset = (sMax - sMin) * ts.m_LabelPositionPct / 100.0;
  const int32_t lineType = ts.m_LineType == 0 ? 38 : ts.m_LineType == 1 ? 43 : 44;
  const int32_t color = m_settings.m_MonochromePlot ? 0 : ts.m_Color;
  CXYPlotGraphics& g = m_graphics;
  HWND h = m_hChart;
  g.PEnset(h, kAnnotationsOn, 1);
  g.PEnset(h, kAnnotationTextSize, ts.m_LabelSize * 5 + 45);
  for (int property : {kAnnotationType, kAnnotationColor, kAnnotationX, kAnnotationY, kAnnotationText})
    EmptyArray(g, h, property);
  // A reversed temperature axis takes its values negated.
  const double sign = m_ranges[0].m_bReverse ? -1.0 : 1.0;
  // Runs on through all the contours. Each takes one cell for every point and one more for its
  // label, so a line of 40 points uses 41.
  int cell = 0;
  auto labelTemperatureAt = [&](double salinity, double value) {
    return Temperature90ToDisplay(FindTemperatureForContour(salinity, value, ts.m_ContourVariable), unit);
  };
  for (int l = 0; l < m_contours.GetCount(); ++l) {
    const CTSContourLine* line = m_contours.GetLine(l);
    if (!line) continue;
    bool placed = unchanged;
    double labelS = line->labelSalinity, labelT = line->labelTemperature;
    // The points lie flat as temperature, salinity pairs, hence half the size.
    const std::size_t points = line->points.size() / 2;
    for (std::size_t j = 0; j < points; ++j) {
      const double t = line->points[2 * j], s = line->points[2 * j + 1];
      // The first point inside the view decides the label, by the edge the line came in through.
      if (!placed && t >= tMin && t <= tMax && s >= sMin && s <= sMax) {
        if (j > 0 && line->points[2 * j - 2] < tMin) {
          const double tPrev = line->points[2 * j - 2], sPrev = line->points[2 * j - 1];
          // The line came in across the lower temperature edge, so the salinity there is
          // interpolated. From (-1, 33) to (1, 34) with an edge at 0 it is 33.5. The divisor
          // cannot be zero, as the previous temperature is below the edge and this one is not. The
          // temperature is then found anew, so the label stays on the contour after the offset.
          labelS = std::max(s + (sPrev - s) * (tMin - t) / (tPrev - t), sMin) + labelOffset;
          labelT = labelTemperatureAt(labelS, line->value);
        } else if (j > 0 && line->points[2 * j - 1] < sMin) {
          // The line came in across the lower salinity edge, so the label starts from that edge.
          labelS = sMin + labelOffset;
          labelT = labelTemperatureAt(labelS, line->value);
        } else {
          // The line begins inside the view or came in from another side, and the stored position
          // is used.
          labelS = line->labelSalinity;
          labelT = line->labelTemperature;
        }
        placed = true;
      }
      // The first point opens a new line with the chosen style and the others continue it; without
      // this, neighbouring contours would be joined.
      const int32_t type = j == 0 ? lineType : 45;
      const double y = t * sign;
      g.PEvsetcell(h, kAnnotationType, cell, &type);
      g.PEvsetcell(h, kAnnotationColor, cell, &color);
      g.PEvsetcell(h, kAnnotationX, cell, &s);
      g.PEvsetcell(h, kAnnotationY, cell, &y);
      ++cell;
    }
    // No point of this contour is in view, so its label goes to the lower corner of the ranges.
    if (!placed) labelS = sMin, labelT = tMin;
    const int32_t text = kAnnotationText0;
    const double y = labelT * sign;
    // The setting gives the digits after the point: 25.5 with 2 becomes 25.50.
    const std::string label = tw::os::CrtFormat("|r%3.*f ", static_cast<int>(ts.m_SigDigits), line->value);
    g.PEvsetcell(h, kAnnotationType, cell, &text);
    g.PEvsetcell(h, kAnnotationColor, cell, &color);
    g.PEvsetcell(h, kAnnotationX, cell, &labelS);
    g.PEvsetcell(h, kAnnotationY, cell, &y);
    g.PEvsetcell(h, kAnnotationText, cell, label.c_str());
    OutputDebugString(tw::os::CrtFormat("Labeling contour d = %lf:  sal = %lf, temp = %lf\n", line->value, labelS,
                                        labelT)
                          .c_str());
    ++cell;
  }
  return 1;
}

// Chooses the cast for the points that follow. It starts at axis 1, because the common axis has no
// curve of its own.
void CXYPlotGraphicsBase::SelectCurves(bool upcast) {
  const int axes = std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  for (int i = 1; i < axes; ++i)
    if (m_axes[i]) m_axes[i]->SelectCurve(upcast);
}

// Draws one file of records and then deletes it, so a file can be drawn once. Each record is a row
// of doubles, one for each axis in use, 32 bytes for 4 axes. The cast is not in the file and comes
// from the caller.
void CXYPlotGraphicsBase::RedrawOneFile(const char* path, int count, bool upcast) {
  // OPEN_ALWAYS creates a file that does not exist; its first read gives 0 bytes, so nothing is
  // drawn, and it is deleted like the others.
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    TWUtility::CDiagnostics::LogError("CreateFile() failed in CXYPlotGraphicsThread::RedrawOneFile().", GetLastError(),
                                      TWUtility::CDiagnostics::LOG_INFORMATION);
    return;
  }
  SelectCurves(upcast);
  const int axes = std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  CProcessedData record(axes);
  const DWORD bytes = static_cast<DWORD>(axes) * sizeof(double);
  for (int i = 0; i < count; ++i) {
    DWORD got = 0;
    if (!ReadFile(file, record.m_pValues, bytes, &got, nullptr)) {
      TWUtility::CDiagnostics::Log("WARNING: ReadFile() failed in CXYPlotGraphicsThread::RedrawOneFile.",
                                   TWUtility::CDiagnostics::LOG_INFORMATION);
      break;
    }
    // The end of the file or a cut-off last record ends the drawing, even if count promised more.
    if (got != bytes) break;
    record.m_dwFlags = upcast ? 1 : 0;
    SetPoint(&record, i);
  }
  CloseHandle(file);
  DeleteFile(path);
}

// Replaces all graph annotations by one text in the middle of the view.
void CXYPlotGraphicsBase::ShowStatusText(int color, const char* text) {
  CXYPlotGraphics& g = m_graphics;
  HWND h = m_hChart;
  g.PEnset(h, kAnnotationsOn, 1);
  g.PEnset(h, kAnnotationTextSize, 150);
  for (int property : {kAnnotationType, kAnnotationColor, kAnnotationX, kAnnotationY, kAnnotationText})
    EmptyArray(g, h, property);
  const CXYPlotAxisSize& a0 = m_ranges[0];
  const CXYPlotAxisSize& a1 = m_ranges[1];
  // Axis 0 is taken as y at first. A reversed axis is plotted negated, and a plot with a single x
  // has axis 0 along x, so the two are swapped last: ranges 0 to 100 and 10 to 20 give (15, 50),
  // or (50, 15) after the swap.
  double x = (a1.m_dMinimum + a1.m_dMaximum) / 2, y = (a0.m_dMinimum + a0.m_dMaximum) / 2;
  if (a0.m_bReverse) y = -y;
  if (m_settings.m_PlotType == kPlotTypeSingleXMultipleY) std::swap(x, y);
  const int32_t type = kAnnotationText0, colour = color;
  g.PEvsetcell(h, kAnnotationType, 1, &type);
  g.PEvsetcell(h, kAnnotationColor, 1, &colour);
  g.PEvsetcell(h, kAnnotationX, 1, &x);
  g.PEvsetcell(h, kAnnotationY, 1, &y);
  g.PEvsetcell(h, kAnnotationText, 1, text);
}

// Label n takes two neighbouring cells: the even one holds the text, the odd one the position and
// colour. Label 3 is in cells 6 and 7, so numbers must not repeat within a drawing.
void CXYPlotGraphicsBase::SetLineLabel(int n, double x, double y, int color, const std::string& text) {
  CXYPlotGraphics& g = m_graphics;
  HWND h = m_hChart;
  const double zero = 0.0;
  const int32_t anchor = kLabelAnchor, point = kLabelPoint, black = 0, colour = color;
  g.PEvsetcell(h, kAnnotationX, 2 * n, &zero);
  g.PEvsetcell(h, kAnnotationY, 2 * n, &zero);
  g.PEvsetcell(h, kAnnotationType, 2 * n, &anchor);
  g.PEvsetcell(h, kAnnotationColor, 2 * n, &black);
  g.PEvsetcell(h, kAnnotationText, 2 * n, text.c_str());
  g.PEvsetcell(h, kAnnotationX, 2 * n + 1, &x);
  g.PEvsetcell(h, kAnnotationY, 2 * n + 1, &y);
  g.PEvsetcell(h, kAnnotationType, 2 * n + 1, &point);
  g.PEvsetcell(h, kAnnotationColor, 2 * n + 1, &colour);
  g.PEvsetcell(h, kAnnotationText, 2 * n + 1, "");
}

void CXYPlotGraphicsBase::DrawLineAnnotations() {
  // Reset before the early return, so the counts are 0 when no lines are shown.
  m_nVerticalAnnotations = 0;
  m_nHorizontalAnnotations = 0;
  const CXYPlotSetupData& s = m_settings;
  if (!s.m_ShowMarkLines && !s.m_ShowBottleFireLines) return;
  CXYPlotGraphics& g = m_graphics;
  HWND h = m_hChart;
  g.PEnset(h, 3290, 1);
  g.PEnset(h, kAnnotationTextSize, 100);
  g.PEnset(h, 2623, 1);
  const bool vertical = s.m_PlotType == kPlotTypeSingleXMultipleY;
  // One counter runs through both groups, so bottle lines follow the mark lines instead of
  // overwriting their cells.
  int& n = vertical ? m_nVerticalAnnotations : m_nHorizontalAnnotations;
  struct SGroup {
    bool shown;
    const CXYPlotLineAnnotationVector* lines;
    int style, color, labelType;
  };
  const SGroup groups[] = {
      {s.m_ShowMarkLines != 0, &m_markLines, s.m_MarkLineStyle, s.m_MarkLineColor, s.m_MarkLineLabelType},
      {s.m_ShowBottleFireLines != 0, &m_bottleLines, s.m_BottleFireLineType, s.m_BottleFireLineColor,
       s.m_BottleFireLineLabelType}};
  const CXYPlotAxisSize& a1 = m_ranges[1];
  for (const SGroup& group : groups) {
    if (!group.shown) continue;
    const int32_t color = s.m_MonochromePlot ? 0 : group.color;
    const int32_t style = group.style;
    for (const auto& line : *group.lines) {
      if (!line) continue;
      double value = static_cast<double>(line->m_fPosition);
      // The chart plots a reversed axis with negated values, so the line must be negated too.
      if (s.m_Axes[0].m_bReverseScaleDirection) value = -value;
      const char* failed = nullptr;
      if (vertical) {
        if (!g.PEvsetcell(h, 3221, n, &style)) failed = "PEP_naVERTLINEANNOTATIONTYPE";
        if (!g.PEvsetcell(h, 3218, n, &value)) failed = "PEP_faVERTLINEANNOTATION";
        if (!g.PEvsetcell(h, 3222, n, &color)) failed = "PEP_dwaVERTLINEANNOTATIONCOLOR";
      } else {
        if (!g.PEvsetcell(h, 3216, n, &style)) failed = "PEP_naHORZLINEANNOTATIONTYPE";
        if (!g.PEvsetcell(h, 3213, n, &value)) failed = "PEP_faHORZLINEANNOTATION";
        if (!g.PEvsetcell(h, 3217, n, &color)) failed = "PEP_dwaHORZLINEANNOTATIONCOLOR";
      }
      // A failure is only logged, with the last property that failed, and the label is still
      // written.
      if (failed) OutputDebugString((std::string("PEvsetcell failed for ") + failed + ".").c_str());
      double x, y;
      if (vertical) {
        const double fraction = 0.04 * ((n % 15) + 1);
        x = value;
        if (a1.m_bLogarithmic && a1.m_dMinimum > 0 && a1.m_dMaximum > 0) {
          // The fraction is taken between the logarithms, to give the same steps on the screen:
          // from 1 to 100, 20 percent is about 2.5.
          const double lo = std::log10(a1.m_dMinimum), hi = std::log10(a1.m_dMaximum);
          y = std::pow(10.0, lo + (hi - lo) * fraction);
        } else {
          y = a1.m_dMinimum + (a1.m_dMaximum - a1.m_dMinimum) * fraction;
        }
      } else {
        // Horizontal lines are labelled near the start of the x axis, one thirtieth of its width
        // in.
        x = a1.m_dMinimum + (a1.m_dMaximum - a1.m_dMinimum) / 30;
        y = value;
      }
      SetLineLabel(n, x, y, color, line->Label(group.labelType));
      ++n;
    }
  }
}

// Writes the firing sequence into a table of the chart, one row for each line of text. Only lines
// that end in a newline count, so a last piece cut off at 255 characters is left out.
void CXYPlotGraphicsBase::DrawFireSequence() {
  const std::string text = FiringSequenceText().substr(0, 255);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  CXYPlotGraphics& g = m_graphics;
  HWND h = m_hChart;
  const CXYPlotSetupData& s = m_settings;
  g.PEnset(h, 2977, 0);
  g.PEnset(h, 2951, lines);
  g.PEnset(h, 2952, 1);
  g.PEnset(h, 2961, 6);
  g.PEnset(h, 2962, 2);
  g.PEnset(h, 2963, s.m_MonochromePlot ? 0xFFFFFF : s.m_OutsideBackgroundColor);
  g.PEnset(h, 2968, 1);
  g.PEnset(h, 2957, 0);
  g.PEnset(h, 2958, 0);
  const int32_t nine = 9;
  g.PEvsetcell(h, 2959, 0, &nine);
  const int32_t color = s.m_MonochromePlot ? 0 : s.m_BottleFireLineColor, zero = 0;
  std::size_t from = 0;
  for (int i = 0; i < lines; ++i) {
    // Always finds a newline, since the loop runs once for each one counted.
    const std::size_t end = text.find('\n', from);
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    g.PEvsetcellEx(h, 2954, i, 0, line.c_str());
    g.PEvsetcellEx(h, 2955, i, 0, &color);
    g.PEvsetcellEx(h, 2969, i, 0, &zero);
  }
}

void CXYPlotGraphicsBase::ZoomAllAxes(bool zoomIn) {
  const int axes = std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  for (int i = 0; i < axes; ++i) m_ranges[i].Zoom(zoomIn);
}

void CXYPlotGraphicsBase::ScrollAllAxes(bool horizontal, bool positive, double percent) {
  const int axes = std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  // The parity of the plot type tells which way axis 0 lies; ZoomInUsingRectangle reads even as
  // axis 0 along y.
  for (int i = 0; i < axes; ++i) m_ranges[i].Scroll(i, m_settings.m_PlotType % 2, horizontal, positive, percent);
}

// More than a question: AutoPage is called on the range objects themselves. A record whose first
// value is missing is ignored.
bool CXYPlotGraphicsBase::IsAutoPageNeeded(const CProcessedData* last) {
  if (!last || !last->m_pValues || last->m_pValues[0] == kMissingValue) return false;
  const int axes = std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  bool paged = false;
  // The loop does not stop at the first axis that pages, so several can page on one record.
  for (int i = 0; i < axes && i < last->GetCapacity(); ++i)
    if (m_settings.m_Axes[i].m_bAutoPageThisAxis && m_ranges[i].AutoPage(last->m_pValues[i])) paged = true;
  return paged;
}

// Turns the box drawn on the chart into fractions of the view and applies them to the ranges. The
// box is read under the lock; the chart is not redrawn here.
void CXYPlotGraphicsBase::ZoomInUsingRectangle() {
  OutputDebugString("CXYPlotGraphicsBase::ZoomInUsingRectangle()");
  // The zeros matter: if a read leaves them as they are, the box has no width and is refused
  // below.
  double yMax = 0, yMin = 0, xMax = 0, xMin = 0;
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_graphics.PEnset(m_hChart, 3006, 0);
    m_graphics.PEvget(m_hChart, 3285, &yMax);
    m_graphics.PEvget(m_hChart, 3284, &yMin);
    m_graphics.PEvget(m_hChart, 3249, &xMax);
    m_graphics.PEvget(m_hChart, 3248, &xMin);
  }
  const bool even = m_settings.m_PlotType % 2 == 0;
  const double commonA = even ? yMin : xMin, commonB = even ? yMax : xMax;
  const double otherA = even ? xMin : yMin, otherB = even ? xMax : yMax;
  // An extent as fractions of a view range; a range without width (or a
  // box that is no box) leaves the axis as it is.
  auto fractions = [](const CXYPlotAxisSize& r, double a, double b, double* fa, double* fb) {
    double lo = r.m_dMinimum, hi = r.m_dMaximum;
    if (r.m_bLogarithmic) {
      // Written as a negated test so that NaN is refused too, as in the width checks further down.
      if (!(lo > 0 && hi > 0 && a > 0 && b > 0)) return false;
      lo = std::log10(lo), hi = std::log10(hi), a = std::log10(a), b = std::log10(b);
    } else if (r.m_bReverse) {
      // The box of a reversed axis comes in negated values, so the range is mirrored: 0 to 100
      // becomes -100 to 0, and a box from -80 to -60 gives 0.2 and 0.4.
      const double l = -hi;
      hi = -lo;
      lo = l;
    }
    const double width = hi - lo;
    if (!(std::fabs(width) > 0) || !std::isfinite(width) || !std::isfinite(a) || !std::isfinite(b) ||
        !(std::fabs(b - a) > 0))
      return false;
    *fa = (a - lo) / width;
    *fb = (b - lo) / width;
    return true;
  };
  double a0 = 0, b0 = 0, a1 = 0, b1 = 0;
  const bool commonOk = fractions(m_ranges[0], commonA, commonB, &a0, &b0);
  const bool otherOk = fractions(m_ranges[1], otherA, otherB, &a1, &b1);
  OutputDebugString(tw::os::CrtFormat("Zoom box %f %f %f %f: %f %f, %f %f", xMin, xMax, yMin, yMax, a0, b0, a1, b1)
                        .c_str());
  if (commonOk) m_ranges[0].ZoomInToRectangle(a0, b0);
  const int axes = std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  // The box is measured on axis 1 alone. The other axes have their own units but share its screen
  // space, so the same fractions serve them all.
  if (otherOk)
    for (int i = 1; i < axes; ++i) m_ranges[i].ZoomInToRectangle(a1, b1);
}

// Writes the view into the caller's settings, for every possible axis and not just those in use;
// m_settings stays as it is.
int CXYPlotGraphicsBase::StoreRangesInSettings(CXYPlotSetupData* settings) const {
  if (!settings) return 0;
  for (int i = 0; i < kMaxPlotAxes; ++i) {
    settings->m_Axes[i].m_dMinimumValue = m_ranges[i].m_dMinimum;
    settings->m_Axes[i].m_dMaximumValue = m_ranges[i].m_dMaximum;
  }
  return 1;
}

// The maxima fill the first kMaxPlotAxes places and the minima the next ones. SetViewRanges relies
// on the same layout.
void CXYPlotGraphicsBase::GetViewRanges(SXYPlotViewState* state) const {
  if (!state) return;
  for (int i = 0; i < kMaxPlotAxes; ++i) {
    state->values[i] = m_ranges[i].m_dMaximum;
    state->values[kMaxPlotAxes + i] = m_ranges[i].m_dMinimum;
  }
}

void CXYPlotGraphicsBase::SetViewRanges(const SXYPlotViewState& state) {
  for (int i = 0; i < kMaxPlotAxes; ++i) {
    m_ranges[i].m_dMaximum = state.values[i];
    m_ranges[i].m_dMinimum = state.values[kMaxPlotAxes + i];
  }
}

// Takes ownership at once, so a line refused for a missing position or pressure is deleted here
// and the caller must not use it again.
void CXYPlotGraphicsBase::AddBottleLine(CXYPlotLineAnnotation* annotation) {
  std::unique_ptr<CXYPlotLineAnnotation> owned(annotation);
  // The missing value is narrowed to float first; as a double it might not equal what the float
  // member holds.
  if (!owned || owned->m_fPosition == static_cast<float>(kMissingValue) ||
      owned->m_fPressure == static_cast<float>(kMissingValue))
    return;
  m_bottleLines.push_back(std::move(owned));
}

// Takes ownership of the line and, unlike AddBottleLine, accepts missing values.
void CXYPlotGraphicsBase::AddMarkLine(CXYPlotLineAnnotation* annotation) {
  if (annotation) m_markLines.emplace_back(annotation);
}

}  // namespace CV2004
