/*
 * Turns incoming scans into a live plot. Records pass through the queue thread into a pending
 * list; the redraw timer draws them in pieces and moves the significant ones into the downcast or
 * upcast buffer. A full redraw reads those buffers back, either directly from memory or through a
 * thread that writes selected points to two files and then posts a command to the plot window. The
 * recursive base lock covers the pending list and the selection, and a separate mutex covers the
 * file counts.
 */
#include "castview/displays/XYPlotGraphicsThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "castview/displays/DisplayWindowBase.h"
#include "platform/mfc/WinUser.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Thread.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

constexpr int kMostSelectedPoints = 16000;
constexpr int kBusyProperty = 2916;

void SizeTo(CProcessedData& point, int axes) {
  point.SetCount(axes);
  point.FillWithMissingValue();
}

}  // namespace

CXYPlotGraphicsThread::CXYPlotGraphicsThread(const CXYPlotSetupData& settings, CXYPlotGraphicsOwner* owner)
    : CXYPlotGraphicsBase(settings, false), m_lastStored(settings.m_nNumberOfAxes),
      m_lastDrawn(settings.m_nNumberOfAxes), m_pOwner(owner) {
  m_lastStored.FillWithMissingValue();
  m_lastDrawn.FillWithMissingValue();
  const std::string folder = GetDisplayWindowHost().GetTempFolder();
  // A unique number of 0 makes GetTempFileNameA create the file as well, which reserves the name.
  // On failure the path is left empty, and the destructor then has nothing to delete for it.
  for (char* path : {m_szUpcastPath, m_szDowncastPath})
    if (GetTempFileNameA(folder.c_str(), "SEL", 0, path) == 0) {
      path[0] = '\0';
      CDiagnostics::LogError("GetTempFileName failed in CXYPlotGraphicsThread::CXYPlotGraphicsThread().",
                             GetLastError(), CDiagnostics::LOG_ERRORS);
    }
}

CXYPlotGraphicsThread::~CXYPlotGraphicsThread() {
  OutputDebugString("CXYPlotGraphicsThread::~CXYPlotGraphicsThread() starting");
  // The redraw thread reads the buffers and writes the files, and the contour thread works on this
  // object, so both must have ended before anything is released.
  AbortRedraw();
  JoinRedrawThread();
  JoinContourThread();
  m_downcast.Reset(nullptr);
  m_upcast.Reset(nullptr);
  // The queue thread can still append through OnProcessedData, so it stops before the pending
  // records are deleted.
  ReleaseOwnerThread();
  for (CProcessedData* record : m_pending) delete record;
  m_pending.clear();
  for (const char* path : {m_szUpcastPath, m_szDowncastPath})
    if (path[0]) DeleteFile(path);
  OutputDebugString("CXYPlotGraphicsThread::~CXYPlotGraphicsThread() all done");
}

CWnd* CXYPlotGraphicsThread::GetOwner() { return m_pOwner ? m_pOwner->GetPlotWindow() : nullptr; }
void CXYPlotGraphicsThread::StopRedrawTimer() {
  if (m_pOwner) m_pOwner->SetRedrawTimer(false);
}
void CXYPlotGraphicsThread::StartRedrawTimer() {
  if (m_pOwner) m_pOwner->SetRedrawTimer(true);
}

int CXYPlotGraphicsThread::StartQueueThread() {
  auto thread = std::make_unique<CQueueThread>();
  thread->SetOwner(this);
  thread->SetNickname("CXYPlotGraphicsThread");
  thread->SetBackedUpSize(m_settings.m_QueueSizeLimit);
  if (!thread->StartThread()) return 0;
  m_queueThread = std::move(thread);
  m_bQueueThreadRunning.store(1);
  return 1;
}

// Takes over the record: without a running queue thread it is deleted here and 0 is returned, so
// the caller must not use it after the call.
int CXYPlotGraphicsThread::QueueProcessedData(CProcessedData* record) {
  if (!m_bQueueThreadRunning.load() || !m_queueThread) {
    delete record;
    return 0;
  }
  return m_queueThread->AddToQueue(record);
}

// Also true without a queue thread, so a caller holds back instead of sending records that would
// be deleted. Otherwise either a full queue or 500 undrawn records is enough.
bool CXYPlotGraphicsThread::IsQueueBackedUp() {
  if (!m_bQueueThreadRunning.load() || !m_queueThread) return true;
  if (m_queueThread->GetQueueSize() >= m_settings.m_QueueSizeLimit) return true;
  return GetPendingCount() >= kMostPendingRecords;
}

int CXYPlotGraphicsThread::GetPendingCount() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return static_cast<int>(m_pending.size());
}

// Owns the record from here on: one without values or under the skip count is deleted, any other
// waits for DrawQueuedPoints. With a skip count of 2, two records with values are dropped and the
// third is kept.
void CXYPlotGraphicsThread::OnProcessedData(CProcessedData* record) {
  if (!record) return;
  if (!record->m_pValues || record->m_nCount <= 0) {
    delete record;
    return;
  }
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_nSkipCount > 0) {
    --m_nSkipCount;
    delete record;
    return;
  }
  m_pending.push_back(record);
}

void CXYPlotGraphicsThread::ReleaseOwnerThread() {
  // The exchange lets just one caller pass and at the same moment makes QueueProcessedData refuse
  // new records.
  if (!m_bQueueThreadRunning.exchange(0) || !m_queueThread) return;
  m_queueThread->StopAndWait();
  m_queueThread.reset();
}

void CXYPlotGraphicsThread::OnRedrawTimer() {
  if (IsRedrawInProgress()) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_graphics.PEnget(m_hChart, kBusyProperty) == 0) DrawQueuedPoints();
}

// Compares with the last stored point, not the last drawn one, so slow changes add up until they
// count. A new direction or value count is significant at once. Otherwise one axis is enough: on a
// range of 0 to 30 the change must exceed 30 * 0.00083 = 0.0249.
bool CXYPlotGraphicsThread::IsSignificant(const CProcessedData& record) const {
  const CProcessedData& last = m_lastStored;
  if (last.m_nCount != record.m_nCount || (last.m_dwFlags & 1) != (record.m_dwFlags & 1)) return true;
  if (!last.m_pValues) return record.m_pValues != nullptr;
  if (!record.m_pValues) return false;
  const int values = std::min(record.m_nCount, kMaxPlotAxes);
  for (int i = 0; i < values; ++i) {
    const double difference = last.m_pValues[i] - record.m_pValues[i];
    const double range = m_settings.m_Axes[i].m_dMaximumValue - m_settings.m_Axes[i].m_dMinimumValue;
    // An axis without width: any move is one.
    if (range == 0.0 ? difference != 0.0 : std::fabs(difference / range) > kSignificantFraction) return true;
  }
  return false;
}

void CXYPlotGraphicsThread::DrawQueuedPoints() {
  const int pending = static_cast<int>(m_pending.size());
  if (pending == 0) return;
  // Position 0 is taken by the joining point, so a piece holds at most 499 new records. With 3
  // pending, n is 4 and i runs from 1 to 3.
  const int n = std::min(pending + 1, kPieceSize);
  const bool upcast = (m_pending.front()->m_dwFlags & 1) != 0;
  if (m_bUpcastColourSwitching) SelectCurves(upcast);
  // Starting on the last point drawn joins this piece to the one before. Without such a point the
  // first record is used twice, here and at index 1.
  SetPoint(m_bHaveLastPoint ? &m_lastDrawn : m_pending.front(), 0);
  int i = 1;
  for (; i < n && !m_pending.empty(); ++i) {
    CProcessedData* record = m_pending.front();
    // A piece has one direction, so the first record of the other direction ends it and stays in
    // the list for the next tick.
    if (((record->m_dwFlags & 1) != 0) != upcast) break;
    m_pending.pop_front();
    SetPoint(record, i);
    m_lastDrawn = *record;
    m_bHaveLastPoint = 1;
    if (!IsSignificant(*record)) {
      delete record;
      continue;
    }
    m_lastStored = *record;
    if (!upcast)
      m_downcast.AddPoint(record);
    else if (m_settings.m_DisplayDowncastOnly)
      delete record;
    else
      m_upcast.AddPoint(record);
  }
  // The rest of the piece ends on the last point drawn.
  if (m_bHaveLastPoint)
    for (int j = i; j < kPieceSize; ++j) SetPoint(&m_lastDrawn, j);
  if (i > 1) {
    // Each piece overwrites the same 500 chart positions, so earlier pieces remain in the image
    // alone and a full redraw has to come from the redraw buffers.
    m_graphics.PEpartialresetimage(m_hChart, 0, kPieceSize);
    if (m_hChart) InvalidateRect(m_hChart, nullptr, FALSE);
    m_dwLastImageUpdate = GetTickCount();
  }
  m_downcast.Trim(m_settings.m_RedrawBufferSize, 0);
  m_upcast.Trim(m_settings.m_RedrawBufferSize, 0);
}

// A redraw may take two calls. The first draws from memory, or prepares an empty chart and starts
// the redraw thread; a later call with kRedrawFromFiles then draws what that thread selected.
void CXYPlotGraphicsThread::InitializeGraph(int kind) {
  if (kind == kRedrawFromFiles) {  // the selected points are ready
    CXYPlotGraphicsBase::InitializeGraph(kRedrawFromFiles);
    return;
  }
  OutputDebugString("CXYPlotGraphicsThread::InitializeGraph() is starting.");
  m_bRedrawInProgress.store(1);
  if (m_pOwner) m_pOwner->SetRedrawing(true);
  m_upcast.Trim(m_settings.m_RedrawBufferSize, 1);
  m_downcast.Trim(m_settings.m_RedrawBufferSize, 1);
  // Drawing from memory visits just the records held there and stops at the chart's points per
  // subset. So 15999 records in memory and none elsewhere are drawn directly, while 16000 go to
  // the thread.
  auto large = [](CXYPlotRedrawBuffer& b) {
    return b.GetCountInMemory() >= kMostSelectedPoints || b.GetCountInOverflow() > 0 || b.GetTotalCountOnPages() > 0;
  };
  // An output request needs the files of selected points, whatever the size of the buffers, so it
  // forces the thread.
  const bool threaded = (m_pOwner && m_pOwner->IsOutputCommandPending()) || large(m_upcast) || large(m_downcast);
  if (threaded) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    AbortRedraw();
    CXYPlotGraphicsBase::InitializeGraph(kRedrawPrepare);
    JoinRedrawThread();
    m_hRedrawThread = StartRedrawThread();
    // The in-progress flag stays set on this return; RedrawAll clears it, or ThreadFunction when
    // it cannot hand over its files.
    if (m_hRedrawThread) return;
    OutputDebugString("CXYPlotGraphicsThread::StartThread failed to start up the thread");
    // Without a redraw thread the plot draws what it holds in memory now,
    // rather than waiting for points that will never be selected.
  }
  CXYPlotGraphicsBase::InitializeGraph(kRedrawFromMemory);
  if (m_settings.m_PlotType == kPlotTypeTS && !ContoursComputed() && GetOwner())
    PostMessage(GetOwner()->GetSafeHwnd(), kMessageComputeContours, 0, 0);
  m_bRedrawInProgress.store(0);
  if (m_pOwner) m_pOwner->SetRedrawing(false);
}

HANDLE CXYPlotGraphicsThread::StartRedrawThread() {
  return tw::os::StartThread([this] { return ThreadFunction(); });
}

void CXYPlotGraphicsThread::JoinRedrawThread() {
  if (!m_hRedrawThread) return;
  WaitForSingleObject(m_hRedrawThread, INFINITE);
  CloseHandle(m_hRedrawThread);
  m_hRedrawThread = nullptr;
}

int CXYPlotGraphicsThread::StartContourThread() {
  JoinContourThread();
  m_hContourThread = tw::os::StartThread([this]() -> DWORD {
    OutputDebugString("Calling ComputeContours from CXYPlotGraphicsThread::ComputeContoursThreadFunction()");
    ComputeContours();
    if (CWnd* window = GetOwner()) PostMessage(window->GetSafeHwnd(), WM_COMMAND, kCommandContoursReady, 0);
    return 0;
  });
  if (!m_hContourThread) {
    CDiagnostics::LogError("Failed to start thread to draw contours on TS-Plot.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

void CXYPlotGraphicsThread::JoinContourThread() {
  if (!m_hContourThread) return;
  WaitForSingleObject(m_hContourThread, INFINITE);
  CloseHandle(m_hContourThread);
  m_hContourThread = nullptr;
}

void CXYPlotGraphicsThread::RedrawAll(bool fromFiles) {
  m_bAbort.store(0);
  if (fromFiles) {
    std::lock_guard<std::mutex> hold(m_fileLock);
    if (!m_bAbort.load()) RedrawOneFile(m_szDowncastPath, m_nDowncastCount, false);
    if (!m_bAbort.load()) RedrawOneFile(m_szUpcastPath, m_nUpcastCount, true);
  } else {
    DrawBufferFromMemory(m_downcast, false);
    DrawBufferFromMemory(m_upcast, true);
  }
  m_bRedrawInProgress.store(0);
}

int CXYPlotGraphicsThread::PointsNeeded(int kind) {
  if (kind == kRedrawFromFiles) return std::max(m_nDowncastCount, m_nUpcastCount);
  return CXYPlotGraphicsBase::PointsNeeded(kind);
}

void CXYPlotGraphicsThread::DrawBufferFromMemory(CXYPlotRedrawBuffer& buffer, bool upcast) {
  SelectCurves(upcast);
  int index = 0;
  buffer.ForEachInMemory([&](const CProcessedData& record) {
    if (index < m_nPointsPerSubset) SetPoint(&record, index++);
  });
}

void CXYPlotGraphicsThread::SaveSelectedPoint(HANDLE file, const CProcessedData& record) {
  const DWORD bytes = static_cast<DWORD>(std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes)) * sizeof(double);
  DWORD written = 0;
  if (!WriteFile(file, record.m_pValues, bytes, &written, nullptr) || written != bytes)
    CDiagnostics::Log("WriteFile() failed in CXYPlotGraphicsThread::SaveSelectedPoint().",
                      CDiagnostics::LOG_INFORMATION);
}

// Reads the buffer twice under one lock: the first pass counts the points in view and the changes
// in or out, the second writes. The lock keeps DrawQueuedPoints from adding records between the
// passes, which would upset the thinning step.
int CXYPlotGraphicsThread::SelectPointsForRedrawOneBuffer(CXYPlotRedrawBuffer& buffer, int* count, const char* path) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  *count = 0;
  HANDLE file = CreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    CDiagnostics::LogError("CreateFile failed in CXYPlotGraphicsThread::SelectPointsForRedrawOneBuffer().",
                           GetLastError(), CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  const int axes = std::clamp<int>(m_settings.m_nNumberOfAxes, 2, kMaxPlotAxes);
  auto within = [](double v, const CXYPlotAxisSize& r) { return v >= r.m_dMinimum && v <= r.m_dMaximum; };
  // A point is in view when its axis 0 value is in range and at least one other axis is too, so a
  // scan stays when one of several curves shows it.
  auto inRange = [&](const CProcessedData& record) {
    if (!record.m_pValues || record.GetCapacity() < axes || !within(record.m_pValues[0], m_ranges[0])) return false;
    for (int i = 1; i < axes; ++i)
      if (within(record.m_pValues[i], m_ranges[i])) return true;
    return false;
  };
  // The records on the pages that overlap the view, then those in memory.
  auto forEach = [&](auto visit) {
    CProcessedData scratch(axes);
    if (buffer.BeginReading(m_ranges[0].m_dMinimum, m_ranges[0].m_dMaximum))
      while (buffer.IsReading() && buffer.ReadPoint(&scratch, axes * static_cast<int>(sizeof(double))))
        visit(scratch);
    buffer.ForEachInMemory(visit);
  };
  int points = 0, transitions = 0;
  // Starting from true means that a buffer whose first record lies outside the view counts a
  // transition there, and the second pass must start the same way.
  bool previous = true;
  forEach([&](const CProcessedData& record) {
    const bool state = inRange(record);
    if (state) ++points;
    if (state != previous) ++transitions;
    previous = state;
  });
  // Break records use up places in the 16000. If they alone fill it, nothing is written, the count
  // stays 0 and the function still returns 1.
  if (kMostSelectedPoints - transitions <= 0) {
    CDiagnostics::Log("ERROR: CXYPlotGraphicsThread::SelectPointsForRedrawOneBuffer: too many points are out of range.",
                      CDiagnostics::LOG_ERRORS);
  } else if (points > 0) {
    // The step is rounded up so that points and breaks fit together. With 40000 points and 10
    // transitions, 39999 / 15990 + 1 = 3, which keeps 13334 points plus 10 breaks.
    const int d = (points - 1) / (kMostSelectedPoints - transitions) + 1;
    if (d > 1)
      CDiagnostics::Log(tw::os::CrtFormat("CXYPlotGraphicsThread - points in range = %d, transitions = %d, max points = "
                                          "%d, decimating by %d.",
                                          points, transitions, kMostSelectedPoints, d)
                            .c_str(),
                        CDiagnostics::LOG_INFORMATION);
    CProcessedData gap(axes);
    gap.FillWithMissingValue();
    previous = true;
    int k = 0;
    forEach([&](const CProcessedData& record) {
      const bool state = inRange(record);
      if (state) {
        if (k % d == 0) {
          SaveSelectedPoint(file, record);
          ++*count;
        }
        ++k;
      }
      // The break keeps the chart from drawing a line across the stretch that lies outside the
      // view.
      if (state != previous) {
        SaveSelectedPoint(file, gap);
        ++*count;
      }
      previous = state;
    });
  }
  CloseHandle(file);
  return 1;
}

DWORD CXYPlotGraphicsThread::ThreadFunction() {
  if (m_settings.m_PlotType == kPlotTypeTS && !ContoursComputed()) {
    OutputDebugString("Calling ComputeContours from CXYPlotGraphicsThread::ThreadFunction()");
    ComputeContours();
  }
  int down = 0, up = 0;
  bool ok = SelectPointsForRedrawOneBuffer(m_downcast, &down, m_szDowncastPath) != 0;
  ok = ok && SelectPointsForRedrawOneBuffer(m_upcast, &up, m_szUpcastPath) != 0;
  if (ok) {
    {
      std::lock_guard<std::mutex> hold(m_fileLock);
      m_nDowncastCount = down;
      m_nUpcastCount = up;
    }
    // The copies must be made before the command is posted, because replaying the files deletes
    // them.
    if (m_pOwner && m_pOwner->IsOutputCommandPending()) {
      SRedrawFiles& copies = m_pOwner->GetRedrawFiles();
      CopyFileA(m_szDowncastPath, copies.downcastPath, FALSE);
      CopyFileA(m_szUpcastPath, copies.upcastPath, FALSE);
      copies.downcastCount = down;
      copies.upcastCount = up;
    }
    CWnd* window = GetOwner();
    // After a successful post the flags stay set for the drawing of the files. With no window or a
    // failed post nobody will draw them, so the code falls through and ends the redraw.
    if (window && PostMessage(window->GetSafeHwnd(), WM_COMMAND, kCommandSelectedPointsReady, 0)) return 0;
  } else {
    CDiagnostics::Log("Failed to select the points for redrawing an XY-plot.", CDiagnostics::LOG_ERRORS);
  }
  m_bRedrawInProgress.store(0);
  if (m_pOwner) m_pOwner->SetRedrawing(false);
  return 0;
}

void CXYPlotGraphicsThread::ApplySettings(const CXYPlotSetupData& settings, bool reset) {
  m_bUpcastColourSwitching = m_pOwner && m_pOwner->IsUpcastDetectionOn() ? 1 : 0;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (reset) {
    for (CProcessedData* record : m_pending) delete record;
    m_pending.clear();
    m_nSkipCount = 2;
    if (m_queueThread) m_queueThread->EmptyQueue();
    m_downcast.Reset(&settings);
    m_upcast.Reset(&settings);
    SizeTo(m_lastStored, settings.m_nNumberOfAxes);
    SizeTo(m_lastDrawn, settings.m_nNumberOfAxes);
    m_markLines.clear();
    m_bottleLines.clear();
    // The next piece then starts on its own first record instead of a line from the old data.
    m_bHaveLastPoint = 0;
  }
  m_settings.CopyIfDifferent(settings);
  RebuildAxes();
}

int CXYPlotGraphicsThread::OnNewCast(const CXYPlotSetupData& settings, bool newCast, const char* rawDataFile) {
  SetTitlePrefix(newCast ? rawDataFile : "");
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_bHaveLastPoint = 0;
    SizeTo(m_lastStored, settings.m_nNumberOfAxes);
    SizeTo(m_lastDrawn, settings.m_nNumberOfAxes);
    m_markLines.clear();
    m_bottleLines.clear();
  }
  // The redraw thread takes the lock to select points, so the block above releases it before this
  // join. The thread must end before ApplySettings resets the buffers it reads.
  if (IsRedrawInProgress()) {
    AbortRedraw();
    JoinRedrawThread();
  }
  ApplySettings(settings, true);
  InitializeGraph(kRedrawFromMemory);
  return 0;
}

void CXYPlotGraphicsThread::Refresh() {
  m_downcast.Trim(m_settings.m_RedrawBufferSize, 2);
  m_upcast.Trim(m_settings.m_RedrawBufferSize, 2);
  InitializeGraph(kRedrawFromMemory);
}

}  // namespace CV2004
