/*
 * Holds a plot's points for redrawing, the newest in memory and older ones in temporary page
 * files. AddPoint appends to memory, Trim moves the oldest points beyond a limit to an overflow
 * queue, and WriteOverflowToFile writes that queue to the page container as plain doubles. The
 * container splits them into pages and keeps the range of the points' first values per page, so
 * that reading can skip pages outside the wanted range. Starting to write ends a read in progress.
 * Where locks are nested, the order is memory, overflow, container.
 */
#include "castview/displays/XYPlotRedrawBuffer.h"

#include <cstring>

#include "castview/displays/XYPlotSetupData.h"
#include "platform/os/Files.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

void LogError(const char* text) { CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS); }
// Reads the thread's last error, so it must directly follow the failed call, before another system
// call can replace the code.
void LogSystemError(const char* text) { CDiagnostics::LogError(text, GetLastError(), CDiagnostics::LOG_ERRORS); }

// About 200 points of five axes a read.
constexpr std::size_t kReadBlock = 8192;

}  // namespace

// --- CXYPlotRedrawPage

CXYPlotRedrawPage* CXYPlotRedrawPage::CreateClone(const std::string& folder, const CXYPlotRedrawPage* source) {
  // The smart pointer frees the page on the failure paths; on success the caller receives the raw
  // pointer and owns it.
  auto page = std::make_unique<CXYPlotRedrawPage>();
  // With 0 as its number, GetTempFileName also creates the empty file, so from here on the page
  // exists on disk.
  if (GetTempFileName(folder.c_str(), "_PG", 0, page->m_szFileName) == 0) {
    LogSystemError("GetTempFileName failed in CXYPlotRedrawPage::CreateClone().");
    return nullptr;
  }
  if (source) {
    page->m_nCount = source->m_nCount;
    page->m_dMinimum = source->m_dMinimum;
    page->m_dMaximum = source->m_dMaximum;
    // FALSE allows overwriting, which is needed because the target file has just been created.
    if (!CopyFile(source->m_szFileName, page->m_szFileName, FALSE)) {
      LogSystemError("CopyFile() failed in CXYPlotRedrawPage::CreateClone().");
      // Removes the temporary file, which freeing the page object alone is not shown to do.
      page->DeleteFile();
      return nullptr;
    }
  }
  return page.release();
}

BOOL CXYPlotRedrawPage::OpenForWriting() {
  Close();
  // Opens to append. The file normally exists, made by CreateClone, so OPEN_ALWAYS succeeds with
  // ERROR_ALREADY_EXISTS and the next step moves to the end; otherwise new points would overwrite
  // the first ones.
  m_hFile = CreateFile(m_szFileName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) {
    LogSystemError("CreateFile failed in CXYPlotRedrawPage::OpenForWriting().");
    return FALSE;
  }
  // INVALID_SET_FILE_POINTER can also be a valid low half of a position, so it counts as a failure
  // only together with an error code.
  if (GetLastError() == ERROR_ALREADY_EXISTS && SetFilePointer(m_hFile, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
      GetLastError() != ERROR_SUCCESS) {
    LogSystemError("SetFilePointer failed in CXYPlotRedrawPage::OpenForWriting().");
    Close();
    return FALSE;
  }
  return TRUE;
}

// Opens the file on first use and adds to m_nCount the whole points that were written. At 40 bytes
// a point, 100 written bytes count as 2 points and the result is 0. bytesPerPoint must not be 0,
// as it divides.
int CXYPlotRedrawPage::Write(const void* points, int count, int bytesPerPoint) {
  if (m_hFile == INVALID_HANDLE_VALUE && !OpenForWriting()) return 0;
  const DWORD bytes = static_cast<DWORD>(count) * static_cast<DWORD>(bytesPerPoint);
  DWORD written = 0;
  if (!WriteFile(m_hFile, points, bytes, &written, nullptr)) {
    LogSystemError("CXYPlotRedrawPage::Write failed.");
    m_nCount += static_cast<int>(written / static_cast<DWORD>(bytesPerPoint));
    return 0;
  }
  m_nCount += static_cast<int>(written / static_cast<DWORD>(bytesPerPoint));
  if (written != bytes) {
    LogError("CXYPlotRedrawPage::Write failed.");
    return 0;
  }
  return 1;
}

BOOL CXYPlotRedrawPage::Close() {
  if (m_hFile == INVALID_HANDLE_VALUE) return TRUE;
  // Clears an older error, so that a code found after a failed close does not stem from an earlier
  // call.
  SetLastError(ERROR_SUCCESS);
  const BOOL closed = CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  return closed;
}

void CXYPlotRedrawPage::DeleteFile() {
  // The handle must go first: it was opened without delete sharing, and Windows would refuse to
  // delete the file.
  Close();
  if (m_szFileName[0] && GetFileAttributes(m_szFileName) != INVALID_FILE_ATTRIBUTES) ::DeleteFile(m_szFileName);
}

void CXYPlotRedrawPage::TakeInRange(double value) {
  // A count of 0 means that there is no range yet, so the caller must raise m_nCount after this
  // call, not before. The values 5, 3, 9 give the range 3 to 9.
  if (m_nCount == 0) {
    m_dMinimum = m_dMaximum = value;
    return;
  }
  if (value < m_dMinimum) m_dMinimum = value;
  if (value > m_dMaximum) m_dMaximum = value;
}

// --- CXYPlotRedrawPageContainer

CXYPlotRedrawPageContainer::CXYPlotRedrawPageContainer(std::string folder) : m_folder(std::move(folder)) {}

CXYPlotRedrawPageContainer::~CXYPlotRedrawPageContainer() { Clear(); }

// Returns the last page while it has room, else closes it and starts a new one, so at most one
// page is open for writing. The caller holds the lock.
CXYPlotRedrawPage* CXYPlotRedrawPageContainer::GetPageForWriting() {
  if (!m_pages.empty()) {
    CXYPlotRedrawPage* last = m_pages.back().get();
    if (!last) {
      LogError("CXYPlotRedrawPageContainer::GetPageForWriting failed: NULL point in container.");
      return nullptr;
    }
    if (!last->IsFull()) return last;
    last->Close();
  }
  CXYPlotRedrawPage* page = CXYPlotRedrawPage::CreateClone(m_folder, nullptr);
  if (!page) {
    LogError("CXYPlotRedrawPageContainer::GetPageForWriting failed to create the new page.");
    return nullptr;
  }
  m_pages.emplace_back(page);
  return page;
}

void CXYPlotRedrawPageContainer::BeginWriting() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // StopReading takes the same lock again, which works because the mutex is recursive.
  StopReading();
  m_nState = kWriting;
}

int CXYPlotRedrawPageContainer::WritePoints(const double* values, int count, int valuesPerPoint) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Points are refused outside BeginWriting and EndWriting. The check for a positive size also
  // keeps the division in Write from dividing by 0.
  if (m_nState != kWriting || valuesPerPoint <= 0) return 0;
  const int bytesPerPoint = valuesPerPoint * static_cast<int>(sizeof(double));
  while (count > 0) {
    CXYPlotRedrawPage* page = GetPageForWriting();
    if (!page) return 0;
    const int room = CXYPlotRedrawPage::kPointsPerPage - page->m_nCount;
    // Fills the page before going on: with room for 30 and 100 points to write, 30 go here and 70
    // are left for the next round.
    const int now = count < room ? count : room;
    const int before = page->m_nCount;
    const int written = page->Write(values, now, bytesPerPoint);
    // The range takes in the points that reached the file.
    const int reached = page->m_nCount - before;
    // Write has already raised the count. It is set back so that TakeInRange sees 0 for the first
    // point of an empty page, then climbs to the same total point by point.
    page->m_nCount = before;
    for (int i = 0; i < reached; ++i) {
      // The range covers the first value of each point, the one BeginReading's two ends are
      // compared with.
      page->TakeInRange(values[static_cast<std::size_t>(i) * valuesPerPoint]);
      ++page->m_nCount;
    }
    m_nTotalCount += reached;
    if (!written) return 0;
    values += static_cast<std::size_t>(now) * valuesPerPoint;
    count -= now;
  }
  return 1;
}

int CXYPlotRedrawPageContainer::EndWriting() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_nState = kIdle;
  if (m_pages.empty()) return 1;
  if (!m_pages.back()) {
    LogError("CXYPlotRedrawPageContainer::EndWriting failed - NULL point in the container.");
    return 0;
  }
  // Closing is required before reading: the reader opens the file with read sharing only, which
  // Windows refuses while a write handle is open.
  return m_pages.back()->Close();
}

bool CXYPlotRedrawPageContainer::IsWriting() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_nState == kWriting;
}

void CXYPlotRedrawPageContainer::CloseReadFile() {
  if (m_hReadFile != INVALID_HANDLE_VALUE) CloseHandle(m_hReadFile);
  m_hReadFile = INVALID_HANDLE_VALUE;
  // Buffered bytes belong to the closed file and must not run into the next page's points.
  m_readBuffer.clear();
  m_readAt = 0;
}

BOOL CXYPlotRedrawPageContainer::BeginReading(double lowEnd, double highEnd) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  CloseReadFile();
  // The ends have to be stored before the first page is opened, because the search for it compares
  // the pages with them.
  m_dReadLow = lowEnd;
  m_dReadHigh = highEnd;
  m_bRangeSet = true;
  if (OpenPageForReading(0)) m_nState = kReading;
  m_bSkipped = 0;
  return IsReadingLocked();
}

int CXYPlotRedrawPageContainer::OpenPageForReading(int index) {
  if (index < 0) return 0;
  CloseReadFile();
  for (int i = index; i < static_cast<int>(m_pages.size()); ++i) {
    CXYPlotRedrawPage* page = m_pages[static_cast<std::size_t>(i)].get();
    if (!page) {
      LogError("CXYPlotRedrawPageContainer::OpenPageForReading failed - NULL pointer in the container.");
      continue;
    }
    // Both bounds are strict. Reading 10 to 20 skips a page of 5 to 10 and one of 20 to 25, but
    // opens one of 8 to 12. A NaN end fails the comparisons and skips the page.
    if (!m_bRangeSet || !page->HasRange() || !(page->m_dMaximum > m_dReadLow) ||
        !(page->m_dMinimum < m_dReadHigh)) {
      // Tells GetPointFromFile that there is a gap between the page it finished and the one it
      // gets next.
      m_bSkipped = 1;
      continue;
    }
    m_hReadFile = CreateFile(page->m_szFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (m_hReadFile == INVALID_HANDLE_VALUE) {
      LogSystemError("CreateFile failed in CXYPlotRedrawPageContainer::OpenPageForReading.");
      // A page that cannot be opened ends the search, whereas a null entry is passed over.
      return 0;
    }
    m_nReadPage = i;
    return 1;
  }
  return 0;
}

// Copies the next point into the record and returns 1, or returns 0 at the end or on failure. The
// files hold no point size, so byteCount must match the size used for writing.
int CXYPlotRedrawPageContainer::GetPointFromFile(CProcessedData* record, int byteCount) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_bSkipped = 0;
  if (!IsReadingLocked()) return 0;
  if (!record || !record->m_pValues || byteCount <= 0 ||
      byteCount > record->GetCapacity() * static_cast<int>(sizeof(double))) {
    LogError("CXYPlotRedrawPageContainer::GetPointFromFile - ERROR - NULL pointer in container.");
    return 0;
  }
  const auto bytes = static_cast<std::size_t>(byteCount);
  bool onNewPage = false;
  for (;;) {
    if (m_readBuffer.size() - m_readAt >= bytes) {
      std::memcpy(record->m_pValues, m_readBuffer.data() + m_readAt, bytes);
      m_readAt += bytes;
      return 1;
    }
    if (m_hReadFile == INVALID_HANDLE_VALUE) {
      LogError("CXYPlotRedrawPageContainer::GetPointFromFile - ERROR - invalid handle.");
      StopReading();
      return 0;
    }
    // The next block of the page after what is left of the last one.
    const std::size_t kept = m_readBuffer.size() - m_readAt;
    // The start of a point cut off by the last block moves to the front, and the next block is
    // read in behind it.
    if (kept > 0) std::memmove(m_readBuffer.data(), m_readBuffer.data() + m_readAt, kept);
    // Whole points are asked for: at 40 bytes, 8192 / 40 is 204, plus 1 makes 205 points or 8200
    // bytes. The extra one ensures at least one point even if a point is larger than the block.
    const std::size_t want = (kReadBlock / bytes + 1) * bytes;
    m_readBuffer.resize(kept + want);
    m_readAt = 0;
    DWORD got = 0;
    if (!ReadFile(m_hReadFile, m_readBuffer.data() + kept, static_cast<DWORD>(want), &got, nullptr)) {
      LogSystemError("ReadFile failed in CXYPlotRedrawPageContainer::GetPointFromFile.");
      StopReading();
      return 0;
    }
    // Cut to what was really read. If that is still less than a point, the loop reads again.
    m_readBuffer.resize(kept + got);
    if (got > 0) continue;
    if (onNewPage) {  // a page without one whole point
      StopReading();
      return 0;
    }
    if (!OpenPageForReading(m_nReadPage + 1)) {
      StopReading();
      return 0;
    }
    // A gap is reported once, as a record whose first value is kMissingValue and whose other
    // values are left as they were. The new page is already open, so the next call returns its
    // first point.
    if (m_bSkipped) {
      record->m_pValues[0] = kMissingValue;
      return 1;
    }
    onNewPage = true;
  }
}

bool CXYPlotRedrawPageContainer::IsReading() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return IsReadingLocked();
}

void CXYPlotRedrawPageContainer::StopReading() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  CloseReadFile();
  m_nReadPage = 0;
  // Only a reading state is reset; BeginWriting and other callers may stop a read without
  // disturbing a write.
  if (m_nState == kReading) m_nState = kIdle;
}

void CXYPlotRedrawPageContainer::Clear() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // An open read handle would keep Windows from deleting that page's file.
  CloseReadFile();
  for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it)
    if (*it) (*it)->DeleteFile();
  m_pages.clear();
  m_bRangeSet = false;
  m_nTotalCount = 0;
  m_nReadPage = 0;
  m_nState = kIdle;
}

int CXYPlotRedrawPageContainer::GetTotalCount() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_nTotalCount;
}

int CXYPlotRedrawPageContainer::GetPageCount() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return static_cast<int>(m_pages.size());
}

std::vector<std::string> CXYPlotRedrawPageContainer::GetPageFileNames() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  std::vector<std::string> names;
  for (const auto& page : m_pages)
    if (page) names.emplace_back(page->m_szFileName);
  return names;
}

// --- CXYPlotRedrawBuffer

CXYPlotRedrawBuffer::CXYPlotRedrawBuffer(const CXYPlotSetupData* settings, std::string folder)
    : m_nValuesPerPoint(settings ? settings->m_nNumberOfAxes : 0), m_pages(std::move(folder)) {}

CXYPlotRedrawBuffer::~CXYPlotRedrawBuffer() { Reset(nullptr); }

// The buffer owns the record from here on, until TakeOldest hands it out or it is deleted.
void CXYPlotRedrawBuffer::AddPoint(CProcessedData* record) {
  if (!record) return;
  std::lock_guard<std::mutex> hold(m_memoryLock);
  m_memory.push_back(record);
}

void CXYPlotRedrawBuffer::Trim(int limit, int flushMode) {
  std::size_t overflow = 0;
  {
    std::lock_guard<std::mutex> hold(m_memoryLock);
    std::lock_guard<std::mutex> holdOverflow(m_overflowLock);
    // A limit of 0 or less moves all points out of memory. With a limit of 100 and 130 points, the
    // 30 oldest move.
    const std::size_t keep = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    while (m_memory.size() > keep) {
      m_overflow.push_back(m_memory.front());
      m_memory.pop_front();
    }
    overflow = m_overflow.size();
  }
  // Runs after both locks are released: WriteOverflowToFile takes the overflow lock itself, and
  // that mutex is not recursive. Without a flush, points wait until there are more than
  // kOverflowBatch of them.
  if (overflow > kOverflowBatch || (overflow > 0 && flushMode != 0)) WriteOverflowToFile();
}

int CXYPlotRedrawBuffer::WriteOverflowToFile() {
  std::lock_guard<std::mutex> hold(m_overflowLock);
  m_pages.BeginWriting();
  const int values = m_nValuesPerPoint;
  // The points in one run of doubles, written page by page.
  std::vector<double> run;
  run.reserve(m_overflow.size() * static_cast<std::size_t>(values > 0 ? values : 0));
  for (CProcessedData* record : m_overflow) {
    // A record without enough values is not written, but it is deleted like the others. The queue
    // ends up empty even if writing fails later.
    if (record->m_pValues && values > 0 && record->GetCapacity() >= values)
      run.insert(run.end(), record->m_pValues, record->m_pValues + values);
    delete record;
  }
  m_overflow.clear();
  int wrote = 0;
  // The run is also empty when values is 0 or less, so the division below cannot be by 0.
  if (!run.empty()) {
    const int count = static_cast<int>(run.size() / static_cast<std::size_t>(values));
    const int before = m_pages.GetTotalCount();
    if (!m_pages.WritePoints(run.data(), count, values))
      CDiagnostics::LogError("WriteFile() failed in CXYPlotRedrawBuffer::WriteOverflowToFile().", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    // Reports 1 as soon as some points reached a file, even if the write then failed.
    wrote = m_pages.GetTotalCount() > before ? 1 : 0;
  }
  m_pages.EndWriting();
  return wrote;
}

int CXYPlotRedrawBuffer::GetCountInMemory() {
  std::lock_guard<std::mutex> hold(m_memoryLock);
  return static_cast<int>(m_memory.size());
}

int CXYPlotRedrawBuffer::GetCountInOverflow() {
  std::lock_guard<std::mutex> hold(m_overflowLock);
  return static_cast<int>(m_overflow.size());
}

// Passes ownership of the record to the caller. It looks at memory alone, so older points may
// still be in the overflow queue or the files.
CProcessedData* CXYPlotRedrawBuffer::TakeOldest(int* remaining) {
  std::lock_guard<std::mutex> hold(m_memoryLock);
  if (m_memory.empty()) {
    if (remaining) *remaining = 0;
    return nullptr;
  }
  CProcessedData* oldest = m_memory.front();
  m_memory.pop_front();
  if (remaining) *remaining = static_cast<int>(m_memory.size());
  return oldest;
}

void CXYPlotRedrawBuffer::Reset(const CXYPlotSetupData* settings) {
  {
    std::lock_guard<std::mutex> hold(m_memoryLock);
    for (CProcessedData* record : m_memory) delete record;
    m_memory.clear();
  }
  {
    std::lock_guard<std::mutex> hold(m_overflowLock);
    for (CProcessedData* record : m_overflow) delete record;
    m_overflow.clear();
    // Done under the overflow lock, so a write in progress finishes before its pages are deleted.
    m_pages.Clear();
  }
  // Changed after the old points are gone, since they were stored with the old size. Null settings
  // give 0, with which WriteOverflowToFile writes nothing.
  m_nValuesPerPoint = settings ? settings->m_nNumberOfAxes : 0;
}

}  // namespace CV2004
