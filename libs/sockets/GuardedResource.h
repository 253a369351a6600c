#pragma once
// The lock of the per-client send queues and of the pipe writer queue: a
// semaphore of one count that any thread may release and no holder takes
// twice. Until Initialize succeeds there is no semaphore, and Please fails at
// once with all bits set (the wait-failed value).
//
// It is a semaphore of its own rather than a kernel object: the queues take
// and release it for every record, and a kernel object's release wakes every
// thread of the process that waits on any object.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/os/Win.h"

namespace TWSockets {

class CGuardedResource {
 public:
  CGuardedResource();
  virtual ~CGuardedResource();
  CGuardedResource(const CGuardedResource&) = delete;
  CGuardedResource& operator=(const CGuardedResource&) = delete;

  // Non-zero when the semaphore exists.
  int Initialize();
  // Waits without time limit until the semaphore is free and takes it: 0, or
  // 0xFFFFFFFF without a semaphore.
  DWORD Please();
  // Releases it: non-zero, or 0 when it was not taken.
  int ThankYou();
  int HandleOK() const { return m_pSemaphore != nullptr; }

 private:
  struct SSemaphore {
    std::mutex mutex;
    std::condition_variable freed;
    bool taken = false;
  };
  std::unique_ptr<SSemaphore> m_pSemaphore;
};

// A wake-up that keeps one signal until it is waited for (an unnamed
// semaphore of initial count 0 and maximum 1, without the kernel).
class CWakeSignal {
 public:
  // A second signal before the wait changes nothing.
  void Signal();
  // Waits until signalled and takes the signal.
  void Wait();

 private:
  std::mutex m_mutex;
  std::condition_variable m_signalled;
  bool m_bSignalled = false;
};

}  // namespace TWSockets
