#pragma once
// Everything a plot has drawn, kept so that it can redraw the whole cast:
// the newest points in memory, older ones in binary page files of at most
// 32000 points ("_PG" temporary files), read back only where a page's range
// of axis-0 values overlaps the view.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "castview/hub/queue/ProcessedData.h"
#include "platform/os/Handles.h"

namespace CV2004 {

class CXYPlotSetupData;

// One page file: the points one after the other, each as many
// little-endian doubles as the plot has axes, without a header.
class CXYPlotRedrawPage {
 public:
  static constexpr int kPointsPerPage = 32000;

  ~CXYPlotRedrawPage() { Close(); }
  // A new page with a new, empty temporary file in `folder`, or with a copy
  // of `source`'s file, count and range; null (logged) on failure.
  static CXYPlotRedrawPage* CreateClone(const std::string& folder, const CXYPlotRedrawPage* source);

  BOOL OpenForWriting();
  // Writes `count` points of `bytesPerPoint` bytes each in one piece; the
  // count grows by the points written whole. 1 when all were written.
  int Write(const void* points, int count, int bytesPerPoint);
  BOOL Close();
  void DeleteFile();
  bool IsFull() const { return m_nCount > kPointsPerPage - 1; }
  bool HasRange() const { return m_nCount > 0; }
  void TakeInRange(double value);

  char m_szFileName[260] = {};
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  int m_nCount = 0;
  double m_dMinimum = 0.0;
  double m_dMaximum = 0.0;
};

class CXYPlotRedrawPageContainer {
 public:
  explicit CXYPlotRedrawPageContainer(std::string folder);
  virtual ~CXYPlotRedrawPageContainer();

  // Writing: points are appended to the last page, a new page started when
  // it is full. The point's first value widens the page's range.
  void BeginWriting();
  int WritePoints(const double* values, int count, int valuesPerPoint);
  int EndWriting();
  bool IsWriting();

  // Reading the pages whose axis-0 range overlaps low..high, in order. A
  // point read after pages were passed over is a gap (first value the
  // missing mark) so that the curve breaks where points were left out.
  BOOL BeginReading(double lowEnd, double highEnd);
  int GetPointFromFile(CProcessedData* record, int byteCount);
  bool IsReading();
  void StopReading();

  // Deletes every page and its file.
  void Clear();
  int GetTotalCount();
  int GetPageCount();
  std::vector<std::string> GetPageFileNames();

 private:
  int OpenPageForReading(int index);
  void CloseReadFile();
  CXYPlotRedrawPage* GetPageForWriting();
  bool IsReadingLocked() const { return m_nState == kReading && m_nReadPage >= 0; }

  static constexpr int kIdle = 0, kReading = 1, kWriting = 2;
  std::string m_folder;
  int m_bSkipped = 0;
  std::vector<std::unique_ptr<CXYPlotRedrawPage>> m_pages;
  int m_nTotalCount = 0;
  std::recursive_mutex m_lock;
  int m_nState = kIdle;
  int m_nReadPage = 0;
  HANDLE m_hReadFile = INVALID_HANDLE_VALUE;
  double m_dReadHigh = 0.0;
  double m_dReadLow = 0.0;
  bool m_bRangeSet = false;
  // Points are read from the page file in blocks, not one call a point.
  std::vector<char> m_readBuffer;
  std::size_t m_readAt = 0;
};

class CXYPlotRedrawBuffer {
 public:
  // The overflow is written once it holds more than this many points (or at
  // once in flush mode), so that a cast does not cost a file write a scan.
  static constexpr std::size_t kOverflowBatch = 40;

  // Values per point from the settings' number of axes (0 without settings);
  // page files go into `folder`.
  CXYPlotRedrawBuffer(const CXYPlotSetupData* settings, std::string folder);
  virtual ~CXYPlotRedrawBuffer();

  // The buffer owns the record from then on.
  void AddPoint(CProcessedData* record);
  // Keeps at most `limit` points in memory; older ones go to the page files.
  void Trim(int limit, int flushMode);
  int WriteOverflowToFile();
  int GetCountInMemory();
  int GetCountInOverflow();
  int GetTotalCountOnPages() { return m_pages.GetTotalCount(); }
  // The oldest point in memory (the caller owns it) and how many remain, or null.
  CProcessedData* TakeOldest(int* remaining);
  // Calls `visit` with every point in memory, oldest first, under the lock.
  template <class Visit>
  void ForEachInMemory(Visit visit) {
    std::lock_guard<std::mutex> hold(m_memoryLock);
    for (CProcessedData* record : m_memory) visit(*record);
  }

  BOOL BeginReading(double lowEnd, double highEnd) { return m_pages.BeginReading(lowEnd, highEnd); }
  int ReadPoint(CProcessedData* record, int byteCount) { return m_pages.GetPointFromFile(record, byteCount); }
  bool IsReading() { return m_pages.IsReading(); }
  void StopReading() { m_pages.StopReading(); }

  // Empties memory, overflow and pages (deleting the files).
  void Reset(const CXYPlotSetupData* settings);
  int GetValuesPerPoint() const { return m_nValuesPerPoint; }
  CXYPlotRedrawPageContainer& Pages() { return m_pages; }

 private:
  int m_nValuesPerPoint = 0;
  std::mutex m_overflowLock;
  std::deque<CProcessedData*> m_overflow;
  CXYPlotRedrawPageContainer m_pages;
  std::mutex m_memoryLock;
  std::deque<CProcessedData*> m_memory;
};

}  // namespace CV2004
