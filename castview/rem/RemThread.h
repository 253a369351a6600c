#pragma once
// The base of CastviewRem's worker threads (the data receiver, the shared-file
// follower, the bottle-fire status client). Stop ends the thread and waits
// for it: the derived class wakes whatever the thread is blocked in (closes
// its socket, wakes its queue) in WakeThread, so a stop never leaves a thread
// running past its owner.
#include <atomic>

#include "platform/utility/ThreadBase.h"

namespace CVAcq {

class CThread : public TWUtility::CThreadBase {
 public:
  explicit CThread(const char* nickname);
  ~CThread() override;

  // Asks the loop to end, wakes it and waits until it has ended. Called by
  // the thread on itself (from its own clean-up) it only asks.
  virtual void Stop();
  bool IsStopRequested() const { return m_bStop.load() != 0; }

 protected:
  // Makes a thread that is blocked return to its loop, which then sees the
  // stop flag. Called by Stop from another thread.
  virtual void WakeThread() {}
  // Clears the stop flag before a start, so that a stop asked for after the
  // start is never lost to the thread's first line.
  int StartStoppableThread();

  std::atomic<int> m_bStop{1};
};

}  // namespace CVAcq
