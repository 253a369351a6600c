#pragma once
// The receive pipeline's character queues and its incremental target search.
// The controller puts every received character into a CCharQueue on the
// serial reader thread; the queue thread takes them out one at a time and
// collects the plain-text replies of its text tasks in a
// CCharQueueSearchable, where the caller finds what it waits for.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/os/Sync.h"

namespace TWTerminal {

class CCharQueue {
 public:
  // What the queue holds at most, in a ring allocated once (taking and
  // putting never allocate). A Put into a full queue waits until the queue
  // thread has made room (so the line's own buffer holds the sender back
  // instead of this process growing), unless the queue was closed. UnGet may
  // go up to kUnGetRoom characters beyond.
  static constexpr std::size_t kDefaultCapacity = 64 * 1024;
  static constexpr std::size_t kUnGetRoom = 64;

  explicit CCharQueue(std::size_t capacity = kDefaultCapacity);
  virtual ~CCharQueue() = default;
  CCharQueue(const CCharQueue&) = delete;
  CCharQueue& operator=(const CCharQueue&) = delete;

  void Put(char c);
  // A run of characters in order, under one hold of the lock (waiting for
  // room as often as the queue fills); what remains when the queue is
  // closed is dropped.
  void Put(std::span<const char> chars);
  void UnGet(char c);
  // The front character removed; 0 when empty.
  char Get();
  // 1 with the front character removed into `out`; 0 when empty (so a 0
  // byte can be told from an empty queue).
  int GetBinary(char& out);
  // Up to out.size() front characters removed into `out`, under one hold of
  // the lock; how many (0 when empty).
  std::size_t GetBinary(std::span<char> out);
  char Front();
  char Back();
  // The last character removed; 0 when empty.
  char RemoveBack();
  // The character `pos` places from the front; 0 when pos is not below the size.
  char At(unsigned pos);
  int QueueSize() const { return m_nSize; }
  void Cleanup();
  // From now on Put drops its character instead of waiting for room: the
  // consumer is gone (shutdown). Reopen undoes it.
  void Close();
  void Reopen();

 protected:
  // Under the lock.
  std::size_t Count() const { return m_nCount; }
  char& Slot(std::size_t pos) { return m_ring[(m_nFront + pos) % m_ring.size()]; }
  bool PushBack(char c);
  std::size_t Capacity() const { return m_nCapacity; }

  CRITICAL_SECTION m_lock;

 private:
  void RefreshSize() { m_nSize = static_cast<int>(m_nCount); }

  std::vector<char> m_ring;
  std::size_t m_nFront = 0;
  std::size_t m_nCount = 0;
  std::condition_variable_any m_room;
  std::size_t m_nCapacity;
  bool m_bClosed = false;
  std::atomic<int> m_nSize{0};
};

class CCharQueueSearchable : public CCharQueue {
 public:
  // The first position, from the front, at which the whole text stands;
  // false for an empty text or when it is not there (pos is then untouched).
  bool Find(const char* text, int& pos);
  bool Find(const CString& text, int& pos) { return Find(text.GetString(), pos); }
  bool Find(char c, int& pos);
  // Never waits: the queue thread must not block on its own output. True
  // when the character was taken, false when the queue is full.
  bool Append(char c);
  // The text reply of a task is collected here; this much at most.
  static constexpr std::size_t kSearchableCapacity = 256 * 1024;
  CCharQueueSearchable() : CCharQueue(kSearchableCapacity) {}
  // The whole content as text (the caller reads a finished task's reply).
  CString Contents();
};

// An incremental search for one target over characters fed one at a time,
// in a single pass without back-tracking: exact only for targets whose first
// character does not occur again, so BeginSearch refuses any other.
class CFastSearch {
 public:
  static constexpr int kMaxTarget = 63;

  int BeginSearch(const char* target);
  int Search(char c);
  int FoundSearchTarget() const { return m_bFound; }
  int IsSearching() const { return m_bSearching; }
  int TargetGetLength() const { return m_nTargetLength; }
  char TargetGetAt(int pos) const { return m_szTarget[pos]; }

 private:
  CRITICAL_SECTION m_lock;
  int m_nMatched = 0;
  volatile int m_bFound = 0;
  volatile int m_bSearching = 0;
  int m_nTargetLength = 0;
  char m_szTarget[kMaxTarget + 1] = {};
};

}  // namespace TWTerminal
