#pragma once
// The reader of the USB terminal: overlapped reads of one byte at a time
// from the device; each byte goes into the queue and is matched against
// "<Executed/>", whose arrival it tells the controller (1286, sent). It ends
// when the stop event is set, on a read error or when the device goes, and
// then tells the controller (1284).
#include <atomic>

#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/utility/ThreadBase.h"
#include "terminals/portalkv2/portalkusb_terminal/USBCharQueue.h"

namespace portalkUSB {

inline constexpr UINT WM_USB_EXECUTED = 1286;
inline constexpr UINT WM_USB_READER_ENDED = 1284;
inline constexpr char kExecutedTag[] = "<Executed/>";

// The running match of the end tag in a stream: true at the byte that
// completes one. A byte that breaks a partial match begins a new one when
// it is the tag's first character, so "<<Executed/>" is found too.
class CExecutedMatcher {
 public:
  bool Feed(char byte);

 private:
  int m_nPosition = 0;
};

class CUSBReaderThread : public TWUtility::CThreadBase {
 public:
  // `wakeQueue` is the queue thread's semaphore, released when a byte comes
  // into an empty queue (the queue thread also looks every 100 ms).
  CUSBReaderThread(CUSBCharQueue* queue, HANDLE* device, HANDLE* stopEvent, HWND controller, HANDLE wakeQueue);
  ~CUSBReaderThread() override;

 protected:
  DWORD ThreadFunction() override;

 private:
  void Deliver(char byte);

  CUSBCharQueue* m_pQueue;
  OVERLAPPED m_op{};
  HANDLE* m_phDevice;
  HANDLE* m_phStopEvent;
  HWND m_hWndController;
  HANDLE m_hWakeQueue;
  CExecutedMatcher m_matcher;
};

}  // namespace portalkUSB
