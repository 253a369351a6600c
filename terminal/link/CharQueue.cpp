#include "terminal/link/CharQueue.h"

#include <cstring>
#include <mutex>

#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {
// The critical section as a lockable for the condition variable.
struct SectionLockable {
  CRITICAL_SECTION& section;
  void lock() { EnterCriticalSection(&section); }
  void unlock() { LeaveCriticalSection(&section); }
};
}  // namespace

CCharQueue::CCharQueue(std::size_t capacity) : m_ring(capacity + kUnGetRoom), m_nCapacity(capacity) {
  InitializeCriticalSection(&m_lock);
}

bool CCharQueue::PushBack(char c) {
  if (m_nCount >= m_nCapacity) return false;
  m_ring[(m_nFront + m_nCount) % m_ring.size()] = c;
  ++m_nCount;
  RefreshSize();
  return true;
}

void CCharQueue::Put(char c) { Put(std::span<const char>(&c, 1)); }

void CCharQueue::Put(std::span<const char> chars) {
  SectionLockable lockable{m_lock};
  std::unique_lock<SectionLockable> hold(lockable);
  std::size_t done = 0;
  while (done < chars.size()) {
    m_room.wait(hold, [&] { return m_bClosed || m_nCount < m_nCapacity; });
    if (m_bClosed) return;
    while (done < chars.size() && PushBack(chars[done])) ++done;
  }
}

void CCharQueue::UnGet(char c) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (m_nCount >= m_ring.size()) return;  // beyond what any target puts back
  m_nFront = (m_nFront + m_ring.size() - 1) % m_ring.size();
  m_ring[m_nFront] = c;
  ++m_nCount;
  RefreshSize();
}

char CCharQueue::Get() {
  char c = 0;
  GetBinary(c);
  return c;
}

int CCharQueue::GetBinary(char& out) {
  bool wasFull;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    if (m_nCount == 0) return 0;
    // Only a full queue has a Put waiting for room.
    wasFull = m_nCount >= m_nCapacity;
    out = m_ring[m_nFront];
    m_nFront = (m_nFront + 1) % m_ring.size();
    --m_nCount;
    RefreshSize();
  }
  if (wasFull) m_room.notify_all();
  return 1;
}

std::size_t CCharQueue::GetBinary(std::span<char> out) {
  bool wasFull;
  std::size_t taken = 0;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    wasFull = m_nCount >= m_nCapacity;
    while (taken < out.size() && m_nCount > 0) {
      out[taken++] = m_ring[m_nFront];
      m_nFront = (m_nFront + 1) % m_ring.size();
      --m_nCount;
    }
    RefreshSize();
  }
  if (wasFull && taken > 0) m_room.notify_all();
  return taken;
}

char CCharQueue::Front() {
  tw::os::CriticalSectionLock hold(m_lock);
  return m_nCount == 0 ? 0 : Slot(0);
}

char CCharQueue::Back() {
  tw::os::CriticalSectionLock hold(m_lock);
  return m_nCount == 0 ? 0 : Slot(m_nCount - 1);
}

char CCharQueue::RemoveBack() {
  bool wasFull;
  char c;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    if (m_nCount == 0) return 0;
    wasFull = m_nCount >= m_nCapacity;
    c = Slot(m_nCount - 1);
    --m_nCount;
    RefreshSize();
  }
  if (wasFull) m_room.notify_all();
  return c;
}

char CCharQueue::At(unsigned pos) {
  tw::os::CriticalSectionLock hold(m_lock);
  return pos < m_nCount ? Slot(pos) : 0;
}

void CCharQueue::Cleanup() {
  {
    tw::os::CriticalSectionLock hold(m_lock);
    m_nFront = 0;
    m_nCount = 0;
    RefreshSize();
  }
  m_room.notify_all();
}

void CCharQueue::Close() {
  {
    tw::os::CriticalSectionLock hold(m_lock);
    m_bClosed = true;
  }
  m_room.notify_all();
}

void CCharQueue::Reopen() {
  tw::os::CriticalSectionLock hold(m_lock);
  m_bClosed = false;
}

bool CCharQueueSearchable::Find(const char* text, int& pos) {
  if (!text || !*text) return false;
  const std::size_t length = std::strlen(text);
  tw::os::CriticalSectionLock hold(m_lock);
  for (std::size_t start = 0; start + length <= Count(); ++start) {
    std::size_t matched = 0;
    while (matched < length && Slot(start + matched) == text[matched]) ++matched;
    if (matched == length) {
      pos = static_cast<int>(start);
      return true;
    }
  }
  return false;
}

bool CCharQueueSearchable::Find(char c, int& pos) {
  tw::os::CriticalSectionLock hold(m_lock);
  for (std::size_t i = 0; i < Count(); ++i) {
    if (Slot(i) == c) {
      pos = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool CCharQueueSearchable::Append(char c) {
  tw::os::CriticalSectionLock hold(m_lock);
  return PushBack(c);
}

CString CCharQueueSearchable::Contents() {
  tw::os::CriticalSectionLock hold(m_lock);
  std::string text;
  text.reserve(Count());
  for (std::size_t i = 0; i < Count(); ++i) text += Slot(i);
  return CString(std::move(text));
}

int CFastSearch::BeginSearch(const char* target) {
  if (!target) {
    CDiagnostics::Log("CFastSearch::BeginSearch failed - target is empty.", CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  const std::size_t length = std::strlen(target);
  if (length == 0) {
    CDiagnostics::Log("CFastSearch::BeginSearch failed - target length is 0.", CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  if (std::strchr(target + 1, target[0]) != nullptr) {
    CDiagnostics::Log("Programmer error - CFastSearch::BeginSearch - setup of table for KMP search not implemented.",
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (length > static_cast<std::size_t>(kMaxTarget)) {
    CDiagnostics::Log("Programmer error - CFastSearch::BeginSearch - target string is too long.",
                      CDiagnostics::LOG_ERRORS);
  }
  tw::os::CriticalSectionLock hold(m_lock);
  m_nTargetLength = static_cast<int>(length < kMaxTarget ? length : kMaxTarget);
  std::memcpy(m_szTarget, target, static_cast<std::size_t>(m_nTargetLength));
  m_szTarget[m_nTargetLength] = 0;
  m_nMatched = 0;
  m_bFound = 0;
  m_bSearching = 1;
  return 1;
}

int CFastSearch::Search(char c) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (!m_bSearching || m_bFound) return 0;
  if (c == m_szTarget[m_nMatched]) {
    ++m_nMatched;
  } else {
    m_nMatched = c == m_szTarget[0] ? 1 : 0;
  }
  if (m_nMatched < m_nTargetLength) return 0;
  m_bFound = 1;
  m_bSearching = 0;
  return 1;
}

}  // namespace TWTerminal
