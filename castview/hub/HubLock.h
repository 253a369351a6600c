#pragma once
// The hub's re-entrant lock held for a scope.
#include "platform/mfc/Afx.h"

namespace CV2004 {

class CHubLock {
 public:
  explicit CHubLock(CRITICAL_SECTION* lock) : m_pLock(lock) { EnterCriticalSection(m_pLock); }
  ~CHubLock() { LeaveCriticalSection(m_pLock); }
  CHubLock(const CHubLock&) = delete;
  CHubLock& operator=(const CHubLock&) = delete;

 private:
  CRITICAL_SECTION* m_pLock;
};

}  // namespace CV2004
