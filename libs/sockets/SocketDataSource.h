#pragma once
// Feeds the quick XML parser from a socket: the receiving thread puts what
// arrived, the parser's thread reads it character by character and waits
// while there is nothing.
#include <deque>

#include "platform/os/Sync.h"
#include "platform/utility/QDParserDataSource.h"

namespace TWSockets {

class CSocketDataSource : public TWUtility::CQDParserDataSource {
 public:
  CSocketDataSource();
  ~CSocketDataSource() override;
  CSocketDataSource(const CSocketDataSource&) = delete;
  CSocketDataSource& operator=(const CSocketDataSource&) = delete;

  // Queues every byte of the block but the 0 bytes and wakes the reader.
  void Put(const char* data, int length);
  // The next character (1 to 255), waiting for one; -1 only when
  // ForceEndOfFile queued it.
  int Read() override;
  // Puts the end of data in front of everything queued, so that the parse
  // ends at its next character.
  void ForceEndOfFile();
  int QueueSize();

 private:
  int Get();
  void Cleanup();

  std::deque<int> m_queue;
  CRITICAL_SECTION m_lock;
  int m_nCount = 0;
  HANDLE m_hSignal = nullptr;
};

}  // namespace TWSockets
