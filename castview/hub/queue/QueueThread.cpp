#include "castview/hub/queue/QueueThread.h"

#include <cstdio>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/SystemError.h"

namespace CV2004 {

namespace {

void DebugLine(const char* format, long value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  OutputDebugString(text);
}

}  // namespace

CQueueThread::CQueueThread() {
  InitializeCriticalSection(&m_lock);
  m_hSemaphore = CreateSemaphore(nullptr, 1, 1, nullptr);
  if (!m_hSemaphore)
    DebugLine("CreateSemaphore failed in CQueueThread::CQueueThread - error = %d\n",
              static_cast<long>(GetLastError()));
}

CQueueThread::~CQueueThread() {
  // An owner that forgot to stop the thread: it must not outlive its queue.
  if (IsThreadRunning()) StopAndWait();
  EmptyQueue();
  DeleteCriticalSection(&m_lock);
  if (m_hSemaphore) CloseHandle(m_hSemaphore);
}

int CQueueThread::AddToQueue(CProcessedData* data) {
  int size = 0;
  bool pausing = false;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    m_queue.push_back(data);
    size = static_cast<int>(m_queue.size());
    m_nPublishedSize.store(size, std::memory_order_relaxed);
    pausing = m_bPausing;
  }
  // Only the append that finds the queue empty wakes the thread: it waits
  // only after a removal left the queue empty, and until then it takes the
  // next record without waiting. A wake-up is a system call on the caller's
  // thread (the hub's, once per scan and consumer); a consumer that is
  // behind is spared it, and so is one that looks on its own period. A
  // thread pausing to let records gather is woken when they have, so that a
  // burst of scans never fills its queue meanwhile.
  const int wakingSize = pausing ? RecordsPerPause() : 1;
  if (size == wakingSize && m_dwWakePeriodMs.load() == 0) SignalSemaphore();
  return size;
}

bool CQueueThread::BeginPauseIfEmpty() {
  tw::os::CriticalSectionLock hold(m_lock);
  m_bPausing = m_queue.empty();
  return m_bPausing;
}

void CQueueThread::EndPause() {
  tw::os::CriticalSectionLock hold(m_lock);
  m_bPausing = false;
}

CProcessedData* CQueueThread::RemoveFromQueue(int* remaining) {
  tw::os::CriticalSectionLock hold(m_lock);
  m_nPublishedSize.store(static_cast<int>(m_queue.size()), std::memory_order_relaxed);
  CProcessedData* data = nullptr;
  if (!m_queue.empty()) {
    data = m_queue.front();
    m_queue.pop_front();
    m_nPublishedSize.store(static_cast<int>(m_queue.size()), std::memory_order_relaxed);
  }
  if (remaining) *remaining = static_cast<int>(m_queue.size());
  return data;
}

void CQueueThread::EmptyQueue() {
  tw::os::CriticalSectionLock hold(m_lock);
  for (CProcessedData* data : m_queue) delete data;
  m_queue.clear();
}

void CQueueThread::SignalSemaphore() {
  // A release beyond the maximum of 1 fails and changes nothing: that is
  // how several signals collapse into one wake-up.
  if (m_hSemaphore) ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}

void CQueueThread::SetWakePeriod(DWORD milliseconds) {
  // Stored before the signal: the woken thread waits by the new period.
  m_dwWakePeriodMs.store(milliseconds);
  SignalSemaphore();
}

void CQueueThread::Stop() {
  m_bStopRequested.store(true);
  SignalSemaphore();
}

void CQueueThread::StopAndWait() {
  Stop();
  WaitForThread();
}

void CQueueThread::FinishAndWait() {
  m_bFinishRequested.store(true);
  SignalSemaphore();
  WaitForThread();
}

bool CQueueThread::Deliver(CProcessedData* data) {
  try {
    if (m_pOwner)
      m_pOwner->OnProcessedData(data);
    else
      delete data;
  } catch (const char*) {
    return false;
  } catch (const std::string&) {
    return false;
  }
  return true;
}

DWORD CQueueThread::ThreadFunction() {
  CDeliveryPacer pacer;
  while (!m_bStopRequested.load()) {
    int remaining = 0;
    CProcessedData* data = RemoveFromQueue(&remaining);
    const bool took = data != nullptr;
    if (took) {
      pacer.Took();
      if (m_bDiscard.load())
        delete data;
      else if (!Deliver(data))
        break;
    }
    if (remaining != 0) continue;
    // Finishing ends at a look that finds the queue empty: records may have
    // come while the last one was handed on.
    if (m_bFinishRequested.load()) {
      if (!took) break;
      continue;
    }
    if (!m_hSemaphore) {
      // Nothing to wait on: look again after a yield rather than spin.
      Sleep(0);
      continue;
    }
    const DWORD period = m_dwWakePeriodMs.load();
    if (period == 0) {
      // A fast stream's records are taken a few at a time (CDeliveryPacer):
      // the thread waits on its semaphore for the pause, woken early when
      // they have gathered, and looks at the queue again after it, so a
      // record appended meanwhile is taken before the thread ever sleeps.
      const std::chrono::microseconds pause = pacer.Emptied(CDeliveryPacer::Clock::now(), RecordsPerPause());
      if (pause.count() > 0) {
        if (BeginPauseIfEmpty()) {
          tw::os::WaitForObjectOnSteadyClock(m_hSemaphore, pause);
          EndPause();
        }
        continue;
      }
    }
    switch (WaitForSingleObject(m_hSemaphore, period != 0 ? period : INFINITE)) {
      case WAIT_OBJECT_0:
        break;
      case WAIT_ABANDONED:
        Sleep(100);
        break;
      case WAIT_TIMEOUT:
        Sleep(0);
        break;
      default:
        DebugLine("WAIT_FAILED in CQueueThread::ThreadFunction - error = %d \n",
                  static_cast<long>(GetLastError()));
        Sleep(0);
        break;
    }
  }
  ShutDown();
  return 0;
}

void CQueueThread::ShutDown() {
  EmptyQueue();
  OutputDebugString(("CQueueThread::ThreadFunction() for " + GetNickname() +
                     "'s thread is shutting down\n").c_str());
}

}  // namespace CV2004
