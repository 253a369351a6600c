#pragma once
// The buffered output file of uploads and captures: characters are gathered
// in a 4096-byte block and written a block at a time. Every write is checked:
// a failed one (a full disk) is reported by the call that made it.
#include <memory>

#include "platform/utility/CastviewArchive.h"

namespace TWTerminal {

class CPortalkArchive : public TWUtility::CCastviewArchive {
 public:
  static constexpr unsigned kBufferSize = 4096;

  CPortalkArchive();
  // Frees the buffer without writing it: callers flush before closing.
  ~CPortalkArchive() override = default;

  // Non-zero when a buffer exists afterwards.
  int AllocateBuffer();
  void DeleteBuffer();
  // Buffers one character; a full buffer is written out at once, and the
  // result is that write's. Needs a buffer.
  int PutChar(char c);
  // Writes what is buffered and empties the buffer: the write's result, 1
  // when nothing was buffered.
  unsigned FlushBuffer();

 private:
  char m_szPath[260];
  std::unique_ptr<char[]> m_pBuffer;
  unsigned m_nCount = 0;
  unsigned m_nBufferSize = kBufferSize;
};

}  // namespace TWTerminal
