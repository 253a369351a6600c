/*
 * Moves chunks from a locked queue to the owner window on a thread of its own. QueueChunk adds at
 * the back and GetData takes from the front; from then on the thread owns the chunk and deletes it
 * on its next pass or at its end. SetOwner belongs before StartDelivery, because the thread reads
 * the window and message without a lock.
 */
#include "libs/sockets/ChunkDeliveryThread.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "libs/sockets/SocketMessages.h"

namespace TWSockets {

// The first pass with 26 or more chunks left reports at once and restarts the count, so the next
// report is due 100 passes later.
bool CBacklogReport::Due(int remaining) {
  if (remaining > CChunkDeliveryThread::BACKLOG_THRESHOLD) {
    const bool begins = m_nBurst == 0;
    ++m_nBurst;
    if (!begins && m_nPasses % 100 != 0) return false;
    m_nPasses = 0;
    return true;
  }
  // The burst count is cleared only here, so a queue that dips to 25 and soon grows again does not
  // count as a new backlog.
  if (m_nPasses % 100 != 0) return false;
  m_nPasses = 0;
  m_nBurst = 0;
  return true;
}

CChunkDeliveryThread::CChunkDeliveryThread(int textCapacity)
    : m_nCapacity(std::max(1, textCapacity)) {
  InitializeCriticalSection(&m_lock);
}

CChunkDeliveryThread::~CChunkDeliveryThread() {
  StopDelivery();
  DeleteCriticalSection(&m_lock);
}

void CChunkDeliveryThread::SetOwner(HWND window, UINT message, WPARAM backlogSource) {
  m_hWnd = window;
  m_nMessage = message;
  m_backlogSource = backlogSource;
}

int CChunkDeliveryThread::StartDelivery() {
  // Cleared here rather than by the thread, so that a stop asked for right
  // after the start is never lost.
  m_bStop = false;
  if (StartThread()) return 1;
  m_bStop = true;
  return 0;
}

int CChunkDeliveryThread::QueueChunk(SDataFromAcquire* chunk) {
  if (!chunk) return 0;
  int queued;
  {
    tw::os::CriticalSectionLock lock(m_lock);
    m_queue.push_back(chunk);
    queued = static_cast<int>(m_queue.size());
  }
  // The thread waits only after it found the queue empty, so only the first
  // chunk of an empty queue needs to wake it.
  if (queued == 1) Wake();
  return queued;
}

// The flag is set before the wake so that the woken thread sees it. The second emptying destroys
// chunks queued while this call waited.
void CChunkDeliveryThread::StopDelivery() {
  m_bStop = true;
  EmptyDataQueue();
  Wake();
  WaitForThread();
  EmptyDataQueue();
}

// Swaps the queue out under the lock and deletes afterwards, so that a receiver queueing a chunk
// is not held up.
void CChunkDeliveryThread::EmptyDataQueue() {
  std::deque<SDataFromAcquire*> dropped;
  {
    tw::os::CriticalSectionLock lock(m_lock);
    dropped.swap(m_queue);
  }
  for (SDataFromAcquire* chunk : dropped) delete chunk;
}

SDataFromAcquire* CChunkDeliveryThread::GetData(int& remaining) {
  tw::os::CriticalSectionLock lock(m_lock);
  remaining = static_cast<int>(m_queue.size());
  if (remaining == 0) return nullptr;
  SDataFromAcquire* chunk = m_queue.front();
  m_queue.pop_front();
  --remaining;
  return chunk;
}

void CChunkDeliveryThread::Wake() {
  m_wake.Signal();  // a second signal before the wait changes nothing
}

DWORD CChunkDeliveryThread::ThreadFunction() {
  // The extra byte keeps a 0 behind a text that fills the whole capacity.
  std::vector<char> text(static_cast<size_t>(m_nCapacity) + 1, 0);
  // Kept across chunks, since a text may begin in one and end in another.
  int fill = 0;
  CBacklogReport backlog;
  SDataFromAcquire* chunk = nullptr;
  while (!m_bStop) {
    delete chunk;
    backlog.NextPass();
    int remaining = 0;
    chunk = GetData(remaining);
    if (!chunk) {
      m_wake.Wait();
      continue;
    }
    if (chunk->m_nLength <= 0) break;
    const int length = std::min<int>(chunk->m_nLength, SDataFromAcquire::BUFFER_SIZE);
    for (int i = 0; i < length && !m_bStop; ++i) {
      const char c = chunk->m_Data[i];
      text[static_cast<size_t>(fill++)] = c;
      // The length sent counts the ending 0: with a capacity of 4, the bytes A B C D E 0 go out as
      // ABCD with length 4 and E with length 2.
      if (c == 0 || fill >= m_nCapacity) {
        SendMessage(m_hWnd, m_nMessage, static_cast<WPARAM>(fill), reinterpret_cast<LPARAM>(text.data()));
        std::memset(text.data(), 0, static_cast<size_t>(fill) + 1);
        fill = 0;
      }
    }
    if (m_bStop) break;
    if (backlog.Due(remaining)) SendMessage(m_hWnd, MSG_BACKLOG, m_backlogSource, remaining);
    // A chunk queued since GetData found the queue empty has already signalled, so this wait
    // returns at once for it.
    if (remaining == 0) m_wake.Wait();
  }
  delete chunk;
  return 0;
}

}  // namespace TWSockets
