#pragma once
// One byte read from an open device as the programs' reader threads read:
// an overlapped ReadFile of one byte, which, when it pends, waits for its
// completion or for the thread's stop event. Each reader logs what failed in
// its own log, in the words this gives it.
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

// `op` is the reader's OVERLAPPED, its event a manual-reset one that this
// resets after a completed read. `beforeWaiting` (may be empty) runs when the
// read pends, before the wait: nothing more has come for now.
SByteRead ReadByteOrStop(HANDLE device, OVERLAPPED* op, HANDLE stop, const std::function<void()>& beforeWaiting = {});

}  // namespace tw::usb
