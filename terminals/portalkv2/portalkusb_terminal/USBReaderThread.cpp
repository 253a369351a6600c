/*
 * Reads the device byte by byte on its own thread and passes the bytes on in runs. Deliver fills
 * m_run and watches for the end tag, PutRun moves the run into the queue, and WakeQueueThread puts
 * what is left before releasing the semaphore. These members belong to the reader thread, so they
 * need no lock.
 */
#include "terminals/portalkv2/portalkusb_terminal/USBReaderThread.h"

#include <span>

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/usb/ByteReader.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace portalkUSB {

using TWUtility::CDiagnostics;

// Falling back to 1 or 0 is enough because "<" occurs in the tag only at its start: in
// "<Exe<Executed/>" the second "<" breaks a match of four and begins a new one at 1.
bool CExecutedMatcher::Feed(char byte) {
  if (byte == kExecutedTag[m_nPosition]) {
    ++m_nPosition;
  } else {
    m_nPosition = byte == kExecutedTag[0] ? 1 : 0;
  }
  if (m_nPosition < static_cast<int>(sizeof kExecutedTag - 1)) return false;
  m_nPosition = 0;
  return true;
}

CUSBReaderThread::CUSBReaderThread(CUSBCharQueue* queue, HANDLE* device, HANDLE* stopEvent, HWND controller,
                                   HANDLE wakeQueue)
    : m_pQueue(queue), m_phDevice(device), m_phStopEvent(stopEvent), m_hWndController(controller),
      m_hWakeQueue(wakeQueue) {
  SetNickname("CUSBReaderThread");
}

CUSBReaderThread::~CUSBReaderThread() = default;

// A run is put when full, so m_nRun is below the array's size on entry.
void CUSBReaderThread::Deliver(char byte) {
  m_run[m_nRun++] = byte;
  if (m_matcher.Feed(byte)) {
    // The tag is in the queue before the controller hears of it.
    PutRun();
    SendMessage(m_hWndController, WM_USB_EXECUTED, 0, 0);
  } else if (m_nRun == sizeof m_run) {
    PutRun();
  }
}

// Bytes put but not announced add up over runs: 16 full runs of 256 reach 4096 and cause a wake.
void CUSBReaderThread::PutRun() {
  if (m_nRun == 0) return;
  m_pQueue->Put(std::span<const char>(m_run, m_nRun));
  m_nUnannounced += m_nRun;
  m_nRun = 0;
  if (m_nUnannounced >= kWakeBatch) WakeQueueThread();
}

// PutRun may itself reach the batch and wake the thread; the count is then 0 and no second release
// follows.
void CUSBReaderThread::WakeQueueThread() {
  PutRun();
  if (m_nUnannounced == 0) return;
  m_nUnannounced = 0;
  if (m_hWakeQueue) ReleaseSemaphore(m_hWakeQueue, 1, nullptr);
}

DWORD CUSBReaderThread::ThreadFunction() {
  m_op = OVERLAPPED{};
  m_op.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!m_op.hEvent) {
    CDiagnostics::LogError("Failed to create an event for OVERLAPPED io.", GetLastError(), CDiagnostics::LOG_ERRORS);
  } else {
    for (;;) {
      // Nothing more has come for now when a read pends: what was read goes on at once.
      const tw::usb::SByteRead read =
          m_reader.ReadByteOrStop(*m_phDevice, &m_op, *m_phStopEvent, [this] { WakeQueueThread(); });
      if (!read.failure.empty()) CDiagnostics::LogError(read.failure.c_str(), read.error, CDiagnostics::LOG_ERRORS);
      // A stop, a failure and a vanished device leave the loop here alike.
      if (read.result != tw::usb::SByteRead::kByte) break;
      Deliver(read.byte);
    }
  }
  WakeQueueThread();
  OutputDebugString("Reader thread is exiting.");
  if (m_op.hEvent && !CloseHandle(m_op.hEvent))
    CDiagnostics::LogError("Failed to close event handle in CUSBReaderThread::Cleanup.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  m_op.hEvent = nullptr;
  // Copied first, so that nothing after BeginLastAct reads a member.
  const HWND controller = m_hWndController;
  BeginLastAct();
  SendMessage(controller, WM_USB_READER_ENDED, 0, 0);
  return 0;
}

}  // namespace portalkUSB
