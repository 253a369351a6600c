#pragma once
// The reader of the USB terminal: the device's bytes one at a time, from
// overlapped reads of what it holds (tw::usb::CByteReader); each byte is matched against "<Executed/>", whose
// arrival it tells the controller (1286, sent), and goes into the queue. It ends
// when the stop event is set, on a read error or when the device goes, and
// then tells the controller (1284).
#include <atomic>
#include <cstddef>

#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/usb/ByteReader.h"
#include "platform/utility/ThreadBase.h"
#include "terminals/portalkv2/portalkusb_terminal/USBCharQueue.h"

namespace portalkUSB {

inline constexpr UINT WM_USB_EXECUTED = 1286;
inline constexpr UINT WM_USB_READER_ENDED = 1284;
inline constexpr char kExecutedTag[] = "<Executed/>";
// The bytes read that go into the queue at once, at most.
inline constexpr std::size_t kReaderRun = 256;
// The bytes of a steady stream after which the queue thread is woken.
inline constexpr std::size_t kWakeBatch = 4096;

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
  // The bytes read go into the queue a run at a time (kReaderRun at most):
  // when the bytes stop coming for now (the next read is pending), when the
  // end tag is complete (before the controller is told), and at the end.
  // `wakeQueue` is the queue thread's semaphore, released then and after
  // every kWakeBatch bytes of a steady stream (the queue thread also looks
  // every 100 ms). A put and a wake for each byte cost a thread switch and a
  // contended lock a byte.
  CUSBReaderThread(CUSBCharQueue* queue, HANDLE* device, HANDLE* stopEvent, HWND controller, HANDLE wakeQueue);
  ~CUSBReaderThread() override;

 protected:
  DWORD ThreadFunction() override;

 private:
  void Deliver(char byte);
  void PutRun();
  void WakeQueueThread();

  CUSBCharQueue* m_pQueue;
  OVERLAPPED m_op{};
  tw::usb::CByteReader m_reader;
  HANDLE* m_phDevice;
  HANDLE* m_phStopEvent;
  HWND m_hWndController;
  HANDLE m_hWakeQueue;
  CExecutedMatcher m_matcher;
  char m_run[kReaderRun];
  std::size_t m_nRun = 0;          // bytes read and not yet put
  std::size_t m_nUnannounced = 0;  // bytes put since the queue thread was last woken
};

}  // namespace portalkUSB
