#pragma once
// The programs' reader threads read a device a byte at a time: an overlapped
// read that, when it pends, waits for its completion or for the thread's stop
// event. Each reader logs what failed in its own log, in the words this gives
// it.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/os/Files.h"

namespace tw::usb {

struct SByteRead {
  enum EResult { kByte, kStopped, kFailed };
  EResult result = kFailed;
  char byte = 0;
  // What failed, as the readers log it ("" when nothing did; a stop whose
  // CancelIo failed says so too), and its error code.
  std::string failure;
  DWORD error = 0;
};

// One reader thread's bytes. Each read of the device takes what it holds
// (up to kReadAhead bytes) and ReadByteOrStop hands it out a byte at a time:
// a call of the handle layer for each byte cost more than the rest of a
// reader's work on it. A reader keeps its CByteReader for the life of its
// thread, so no byte taken from the device is lost between two calls.
class CByteReader {
 public:
  static constexpr std::size_t kReadAhead = 4096;

  // The next byte. Only when none is left over from the last read is the
  // device read: `op` is the reader's OVERLAPPED, its event a manual-reset
  // one that this resets after a completed read. `beforeWaiting` (may be
  // empty) runs when the read pends, before the wait: nothing more has come
  // for now. A stop is seen only then, as with a one-byte read: bytes the
  // device already holds are handed out first.
  SByteRead ReadByteOrStop(HANDLE device, OVERLAPPED* op, HANDLE stop, const std::function<void()>& beforeWaiting = {});

 private:
  char m_bytes[kReadAhead] = {};
  std::size_t m_next = 0;
  std::size_t m_count = 0;
};

}  // namespace tw::usb
