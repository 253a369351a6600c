#pragma once
// The thread that hands a consumer its records, oldest first, so that the
// user-interface thread that builds them never waits for a slow display or
// output.
//
// The lock is held for one append, one removal or one emptying, never while
// the owner works. The wake-up is a semaphore that counts to 1: signals given
// while the thread is busy collapse into one, and no record is lost, because
// the thread waits only after a removal found the queue empty, and the
// first append after that signals again (the later ones need not). While
// records come fast the thread does not wait for each: it pauses and takes
// a few at a time (CDeliveryPacer), and appends wake it once a few have
// gathered (half of what its consumer may queue) rather than at the first.
//
// The owner ends the thread with Stop and then waits for it (WaitForThread)
// before deleting it: no queue thread outlives its owner.
#include <atomic>
#include <deque>

#include "castview/hub/queue/DeliveryPacer.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/hub/queue/QueueThreadOwner.h"
#include "platform/os/Sync.h"
#include "platform/utility/ThreadBase.h"

namespace CV2004 {

class CQueueThread : public TWUtility::CThreadBase {
 public:
  CQueueThread();
  // Deletes what is still queued; a thread still running is stopped and
  // waited for first.
  ~CQueueThread() override;

  void SetOwner(CQueueThreadOwner* owner) { m_pOwner = owner; }
  CQueueThreadOwner* GetOwner() const { return m_pOwner; }

  // Takes the record; returns the queue's size after the append.
  int AddToQueue(CProcessedData* data);
  // The oldest record (the caller owns it) or null; `remaining` gets the
  // size after the removal.
  CProcessedData* RemoveFromQueue(int* remaining);
  // Deletes every queued record, so that records built for an old variable
  // list are never shown.
  void EmptyQueue();
  // The size published by the last append or removal, read without the lock:
  // it may be stale until the next one.
  int GetQueueSize() const { return m_nPublishedSize.load(std::memory_order_relaxed); }
  void SignalSemaphore();
  // 0 (from the start): each append that finds the queue empty wakes the
  // thread. Otherwise appends wake nothing and the thread looks at the queue
  // every `milliseconds` on the suite clock. A change wakes the thread, so
  // that it waits by the new rule (and at 0 takes at once what waits).
  void SetWakePeriod(DWORD milliseconds);
  // The queue size at which the consumer counts as backed up (the hub hands
  // it no more); 11 unless set, for a limit of "more than 10". A thread
  // pausing for a fast stream's records is woken when half of that has
  // gathered; below 4 it does not pause.
  void SetBackedUpSize(int size) { m_nBackedUpSize.store(size); }
  // Ends the loop after the record in hand; what is queued then is deleted.
  void Stop();
  // From now on records are deleted unread (a consumer that failed).
  void DiscardItems() { m_bDiscard.store(1); }

  // Stop, then wait until the thread has ended.
  void StopAndWait();
  // Ends the loop once every record queued so far has been handed on, and
  // waits until the thread has ended (the owner appends nothing meanwhile).
  void FinishAndWait();

 protected:
  DWORD ThreadFunction() override;

 private:
  // Hands one record to the owner; false when a text thrown by the owner
  // ends the loop (any other exception passes on to the thread base).
  bool Deliver(CProcessedData* data);
  // The records a pause lets gather; fewer than 2: no pause.
  int RecordsPerPause() const { return m_nBackedUpSize.load() / 2; }
  // Under the lock: marks the thread as pausing when the queue is empty (the
  // appends then wake it only once records have gathered); false when a
  // record came first.
  bool BeginPauseIfEmpty();
  void EndPause();
  void ShutDown();

  CQueueThreadOwner* m_pOwner = nullptr;
  std::deque<CProcessedData*> m_queue;
  std::atomic<int> m_nPublishedSize{0};
  CRITICAL_SECTION m_lock;
  // Guarded by the lock: the thread pauses for records to gather.
  bool m_bPausing = false;
  // Set by Stop only, never cleared by the thread itself: a Stop given
  // before the thread's first line still ends it.
  std::atomic<bool> m_bStopRequested{false};
  std::atomic<bool> m_bFinishRequested{false};
  HANDLE m_hSemaphore = nullptr;
  std::atomic<int> m_bDiscard{0};
  std::atomic<DWORD> m_dwWakePeriodMs{0};
  std::atomic<int> m_nBackedUpSize{11};
};

}  // namespace CV2004
