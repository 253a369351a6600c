#pragma once
// Feeds the quick XML parser from a socket: the receiving thread puts what
// arrived, the parser's thread reads it character by character and waits
// while there is nothing.
//
// The queue is bounded: Put waits while it is full, so the receiving thread
// stops reading and TCP holds a sender back that sends faster than its
// commands are read. Each client's characters end with an end of their own
// (EndOfClient), so that the parse of one client's stream ends with it and
// the next client's begins a document of its own.
#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/os/Sync.h"
#include "platform/utility/QDParserDataSource.h"

namespace TWSockets {

class CSocketDataSource : public TWUtility::CQDParserDataSource {
 public:
  // Characters queued at most before Put waits for room.
  static constexpr int QUEUE_LIMIT = 16384;

  CSocketDataSource();
  ~CSocketDataSource() override;
  CSocketDataSource(const CSocketDataSource&) = delete;
  CSocketDataSource& operator=(const CSocketDataSource&) = delete;

  // Queues every byte of the block but the 0 bytes and wakes the reader;
  // waits first while the queue is full. After ForceEndOfFile, until
  // Cleanup, it drops the block instead.
  void Put(const char* data, int length);
  // The next character (1 to 255), waiting for one; -1 when ForceEndOfFile
  // queued it and at the end of a client's stream.
  int Read() override;
  // Puts the end of data in front of everything queued, so that the parse
  // ends at its next character; a Put that waits for room returns.
  void ForceEndOfFile();
  // Ends the stream of the client that has just gone, behind its last
  // character.
  void EndOfClient();
  int QueueSize();
  // Throws away everything queued and takes characters again: for a new
  // start of the server.
  void Cleanup();

  // For the parser's thread (the one that reads):
  // Whether Read's last -1 was the end of a client's stream, and whether it
  // gave -1 at all.
  bool IsAtClientEnd() const { return m_bAtClientEnd; }
  bool IsAtEnd() const { return m_bAtEnd; }
  // The number of client streams that Read has ended: the stream it reads
  // now (counted from 0).
  unsigned StreamBeingRead() const { return m_nStreamsRead; }
  // Skips the rest of the stream being read: Read goes on at its end.
  void DiscardRestOfStream() { m_bDiscarding = true; }

  // For the receiving thread: the stream that the next characters put
  // belong to.
  unsigned StreamBeingPut();

 private:
  // Moves what is queued to the reader's own buffer; false when nothing is.
  bool Take();

  // The end of a client's stream, as queued; no byte has this value.
  static constexpr int kClientEnd = -2;

  std::deque<int> m_queue;
  CRITICAL_SECTION m_lock;
  int m_nCount = 0;
  HANDLE m_hSignal = nullptr;
  HANDLE m_hRoom = nullptr;  // auto-reset: set when the reader made room
  bool m_bRefusing = false;
  bool m_bPutWaits = false;
  std::atomic<int> m_nForcedEnds{0};
  unsigned m_nStreamsPut = 0;

  // The reader's own, taken from the queue a block at a time so that the
  // lock is not taken for every character.
  std::vector<int> m_taken;
  std::size_t m_nNextTaken = 0;
  bool m_bAtClientEnd = false;
  bool m_bAtEnd = false;
  bool m_bDiscarding = false;
  unsigned m_nStreamsRead = 0;
};

}  // namespace TWSockets
