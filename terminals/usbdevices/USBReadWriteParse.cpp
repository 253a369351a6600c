/*
 * Feeds a command thread's reply parser from a USB handle, one byte at a time, on a thread of its
 * own. ThreadFunction runs the read loop and passes each byte to ProcessChar, which works under
 * the command thread's lock, as the count, the parser and the waiting flag belong to that thread.
 * The end of a reply is told through an event that the connection owns. SetCommandThread has to
 * come before the thread starts, as without it the loop is not entered.
 */
#include "terminals/usbdevices/USBReadWriteParse.h"

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/usb/ByteReader.h"
#include "platform/usb/UsbDevice.h"
#include "terminals/usbdevices/Capture.h"
#include "terminals/usbdevices/CommandThread.h"
#include "terminals/usbdevices/UploadProgress.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

CUSBReadWriteParse::CUSBReadWriteParse(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone, HWND notify, int index)
    : m_phDevice(device),
      m_phEventShutdown(shutdown),
      m_phEventSignalParserDone(parserDone),
      m_hWndNotify(notify),
      m_nIndex(index) {
  SetNickname("CUSBReadWriteParse()");
}

CUSBReadWriteParse::~CUSBReadWriteParse() {
  CDiagnostics::Log("CUSBReadWriteParse::~CUSBReadWriteParse() was called.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
}

DWORD CUSBReadWriteParse::ThreadFunction() {
  if (!m_pCommandThread) {
    CDiagnostics::Log("Programmer failure - pointer to the command thread is 0 in CUSBReadWriteParse::ThreadFunction()",
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  m_op = OVERLAPPED{};
  // Manual reset and unsignalled at first, the kind overlapped reads use.
  m_op.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!m_op.hEvent) {
    CDiagnostics::LogError("Failed to create an event for OVERLAPPED io.", GetLastError(), CDiagnostics::LOG_ERRORS);
    Cleanup();
    return 0;
  }
  while (!m_bStop) {
    const tw::usb::SByteRead read = m_reader.ReadByteOrStop(*m_phDevice, &m_op, *m_phEventShutdown);
    // Logged before the result is tested, so a read that ends the loop still leaves its reason in
    // the log.
    if (!read.failure.empty()) CDiagnostics::LogError(read.failure.c_str(), read.error, CDiagnostics::LOG_ERRORS);
    if (read.result != tw::usb::SByteRead::kByte) break;
    ProcessChar(read.byte);
  }
  Cleanup();
  return 0;
}

void CUSBReadWriteParse::ProcessChar(char byte) {
  CaptureByte(byte);
  ++m_nTotalBytes;
  CCommandThread& thread = *m_pCommandThread;
  // Held from the count to the clearing of m_bWaiting, so a thread that takes this lock sees both
  // or neither. m_nTotalBytes is atomic and needs no lock.
  tw::os::CriticalSectionLock hold(thread.m_lock);
  ++thread.m_nReceived;
  if (!thread.m_bWaiting) return;  // counted and captured, not parsed
  // Garbage past the reply's limit is not parsed on to the parser's own bound.
  const bool overrun = thread.EndOverrunReply();
  if (!overrun) {
    // Stored before the event is set, so the woken command thread finds the result in place. Zero
    // means the reply needs more bytes.
    thread.m_nParserResult = thread.m_pParser->OnRxChar(byte);
    if (thread.m_pProgress) thread.m_pProgress->OnProgress();
    if (thread.m_nParserResult == 0) return;
  }
  // Reached on a finished reply and on an overrun, so the waiter wakes either way.
  if (!SetEvent(*m_phEventSignalParserDone)) {
    CDiagnostics::LogError("SetEvent() failed in CUSBReadWriteParse::ProcessChar().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    CancelIo(*m_phDevice);
  }
  thread.m_bWaiting = false;
}

void CUSBReadWriteParse::Cleanup() {
  CDiagnostics::Log("CUSBReadWriteParse::Cleanup() starting.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  m_bStop = true;
  if (m_op.hEvent) {
    CDiagnostics::Log("CUSBReadWriteParse::Cleanup() is about to CloseHandle(m_op.hEvent).",
                      CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    if (!CloseHandle(m_op.hEvent))
      CDiagnostics::LogError("Failed to close event handle in CUSBReadWriteParse::Cleanup.", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    // Nulled so that a second call does not close the handle again.
    m_op.hEvent = nullptr;
  }
  CDiagnostics::Log("CUSBReadWriteParse::Cleanup() is about to send a message to the GUI.",
                    CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  // Posted: the owner may be waiting for this thread to end.
  PostMessage(m_hWndNotify, WM_USB_READER_DONE, static_cast<WPARAM>(m_nIndex), 0);
  CDiagnostics::Log("CUSBReadWriteParse::Cleanup() is all done.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
}

}  // namespace usbDevices
