#pragma once
// The live graphics object of a plot window: records from the plot's queue
// thread wait in a pending list and are drawn on the plot's redraw timer in
// pieces of at most 499 points; every significant point is kept in the
// downcast or upcast redraw buffer; a full redraw is drawn at once from
// memory or, for large buffers, on a redraw thread that thins the points to
// what one chart holds and writes them to two "SEL" files.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "castview/displays/XYPlotGraphicsBase.h"
#include "castview/hub/queue/QueueThread.h"
#include "castview/hub/queue/QueueThreadOwner.h"
#include "platform/os/Handles.h"

namespace CV2004 {

// The copies of the selected-point files that an output request keeps.
struct SRedrawFiles {
  char downcastPath[260] = {};
  HANDLE downcastFile = INVALID_HANDLE_VALUE;
  int downcastCount = 0;
  char upcastPath[260] = {};
  HANDLE upcastFile = INVALID_HANDLE_VALUE;
  int upcastCount = 0;
};

// What the graphics object asks of the plot window that owns it.
class CXYPlotGraphicsOwner {
 public:
  virtual ~CXYPlotGraphicsOwner() = default;
  virtual CWnd* GetPlotWindow() = 0;
  virtual void SetRedrawTimer(bool running) = 0;
  virtual void SetRedrawing(bool redrawing) = 0;
  virtual bool IsOutputCommandPending() = 0;
  virtual bool IsUpcastDetectionOn() = 0;
  virtual SRedrawFiles& GetRedrawFiles() = 0;
};

inline constexpr UINT kCommandSelectedPointsReady = 3050;
inline constexpr UINT kMessageComputeContours = 1374;
inline constexpr UINT kCommandContoursReady = 3052;

class CXYPlotGraphicsThread : public CXYPlotGraphicsBase, public CQueueThreadOwner {
 public:
  static constexpr int kPieceSize = 500;
  static constexpr int kMostPendingRecords = 500;
  static constexpr double kSignificantFraction = 0.00083;

  CXYPlotGraphicsThread(const CXYPlotSetupData& settings, CXYPlotGraphicsOwner* owner);
  ~CXYPlotGraphicsThread() override;

  void AbortRedraw() override { m_bAbort.store(1); }
  void StopRedrawTimer() override;
  void StartRedrawTimer() override;
  void InitializeGraph(int kind) override;
  void RedrawAll(bool fromFiles) override;
  CWnd* GetOwner() override;

  int StartQueueThread();
  int QueueProcessedData(CProcessedData* record);
  bool IsQueueBackedUp();
  void OnProcessedData(CProcessedData* record) override;
  void OnRedrawTimer();
  void ApplySettings(const CXYPlotSetupData& settings, bool reset);
  int OnNewCast(const CXYPlotSetupData& settings, bool newCast, const char* rawDataFile);
  void Refresh();
  void ReleaseOwnerThread();
  // Waits for a redraw thread started before (the plot's stop, and tests).
  void JoinRedrawThread();
  // The plot window's answer to 1374: the contours computed on a thread of
  // their own, which then posts command 3052 to the plot. 1 when started.
  int StartContourThread();
  void JoinContourThread();

  // The incremental drawing of the pending records (base lock held).
  void DrawQueuedPoints();
  // Whether `record` moved far enough from the last stored point to keep.
  bool IsSignificant(const CProcessedData& record) const;
  // The points of one buffer that the view shows, thinned evenly to at most
  // 16000 records with a break record at every change in or out of the view.
  int SelectPointsForRedrawOneBuffer(CXYPlotRedrawBuffer& buffer, int* count, const char* path);
  int GetPendingCount();
  bool IsRedrawInProgress() const { return m_bRedrawInProgress.load() != 0; }
  const char* DowncastFilePath() const { return m_szDowncastPath; }
  const char* UpcastFilePath() const { return m_szUpcastPath; }
  int DowncastFileCount() const { return m_nDowncastCount; }
  int UpcastFileCount() const { return m_nUpcastCount; }

 protected:
  int PointsNeeded(int kind) override;
  // Starts the redraw thread; null when it cannot be started.
  virtual HANDLE StartRedrawThread();
  // The body of the redraw thread.
  DWORD ThreadFunction();
  void SaveSelectedPoint(HANDLE file, const CProcessedData& record);
  void DrawBufferFromMemory(CXYPlotRedrawBuffer& buffer, bool upcast);

  std::atomic<int> m_bRedrawInProgress{0};
  std::atomic<int> m_bAbort{0};
  int m_bHaveLastPoint = 0;
  std::deque<CProcessedData*> m_pending;
  CProcessedData m_lastStored;
  CProcessedData m_lastDrawn;
  int m_bUpcastColourSwitching = 0;
  int m_nSkipCount = 0;
  CXYPlotGraphicsOwner* m_pOwner;
  std::unique_ptr<CQueueThread> m_queueThread;
  std::atomic<int> m_bQueueThreadRunning{0};
  HANDLE m_hRedrawThread = nullptr;
  HANDLE m_hContourThread = nullptr;
  char m_szUpcastPath[260] = {};
  int m_nUpcastCount = 0;
  char m_szDowncastPath[260] = {};
  int m_nDowncastCount = 0;
  std::mutex m_fileLock;
};

}  // namespace CV2004
