/*
 * Hands out a device's bytes one by one from a buffer that a single overlapped read fills. While
 * bytes are left over, a call touches neither the device nor the stop event. Otherwise the read
 * completes at once or waits, and failures come back as text and code in the result.
 */
#include "platform/usb/ByteReader.h"

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/usb/UsbDevice.h"

namespace tw::usb {

namespace {

SByteRead Failed(const std::string& failure) {
  SByteRead read;
  read.failure = failure;
  read.error = GetLastError();
  return read;
}

}  // namespace

SByteRead CByteReader::ReadByteOrStop(HANDLE device, OVERLAPPED* op, HANDLE stop,
                                      const std::function<void()>& beforeWaiting) {
  SByteRead read;
  if (m_next == m_count) {
    // Emptied before the read, so after a stop or a failure the next call reads the device again.
    m_next = m_count = 0;
    DWORD count = 0;
    SetLastError(ERROR_SUCCESS);
    const BOOL done = ReadFile(device, m_bytes, static_cast<DWORD>(kReadAhead), &count, op);
    if (!done && GetLastError() == ERROR_IO_PENDING) {
      if (beforeWaiting) beforeWaiting();
      // When both events are signaled the lower index is reported, so a completed read wins over a
      // stop.
      const HANDLE waits[2] = {op->hEvent, stop};
      const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
      if (woken == WAIT_OBJECT_0 + 1) {
        OutputDebugString("Reader thread's stop event is signaled.");
        read.result = SByteRead::kStopped;
        // ERROR_NOT_FOUND means no read was left to cancel. The result stays kStopped even when
        // cancelling fails.
        if (!CancelIo(device) && GetLastError() != ERROR_NOT_FOUND) {
          read.failure = "CancelIo failed in reader thread.";
          read.error = GetLastError();
        }
        return read;
      }
      if (woken != WAIT_OBJECT_0)
        return Failed(tw::os::CrtFormat("WaitFOrMultipleObjects returned unexpected value: %d.", static_cast<int>(woken)));
      if (!GetOverlappedResult(device, op, &count, FALSE) || count == 0)
        return Failed("GetOverlappedResult failed, reading from USB device.");
      if (!ResetEvent(op->hEvent)) return Failed("Failed to reset the read-completin event.");
    } else if (!done || count == 0) {
      return Failed("Failed to read from the device.");
    }
    m_count = count;
  }
  // After a read of 3 bytes this call and the next two serve them; the fourth reads the device.
  read.byte = m_bytes[m_next++];
  read.result = SByteRead::kByte;
  return read;
}

}  // namespace tw::usb
