/*
 * Builds a lock and a wake-up, each from a mutex, a condition variable and a flag. The flag is
 * tested and changed under the mutex, so a release or signal that comes before the wait is not
 * lost and a spurious wake-up does no harm.
 */
#include "libs/sockets/GuardedResource.h"

#include <new>

namespace TWSockets {

CGuardedResource::CGuardedResource() = default;

CGuardedResource::~CGuardedResource() = default;

int CGuardedResource::Initialize() {
  m_pSemaphore.reset(new (std::nothrow) SSemaphore);
  return HandleOK();
}

DWORD CGuardedResource::Please() {
  if (!m_pSemaphore) return WAIT_FAILED;
  std::unique_lock<std::mutex> lock(m_pSemaphore->mutex);
  m_pSemaphore->freed.wait(lock, [this] { return !m_pSemaphore->taken; });
  m_pSemaphore->taken = true;
  return WAIT_OBJECT_0;
}

int CGuardedResource::ThankYou() {
  if (!m_pSemaphore) return 0;
  {
    std::lock_guard<std::mutex> lock(m_pSemaphore->mutex);
    if (!m_pSemaphore->taken) return 0;
    m_pSemaphore->taken = false;
  }
  // One waiter is enough, as only one can take the semaphore.
  m_pSemaphore->freed.notify_one();
  return 1;
}

void CWakeSignal::Signal() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bSignalled = true;
  }
  m_signalled.notify_one();
}

void CWakeSignal::Wait() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_signalled.wait(lock, [this] { return m_bSignalled; });
  m_bSignalled = false;
}

}  // namespace TWSockets
