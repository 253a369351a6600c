/*
 * Moves received characters from the shared queue to the controller on a thread of its own. The
 * loop empties the queue, then sleeps on a semaphore that the reader or StopThread releases, with
 * a timeout as a fallback.
 */
#include "terminals/portalkv2/portalkusb_terminal/USBCharQueueThread.h"

#include <span>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "terminals/portalkv2/portalkusb_terminal/Algorithm.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace portalkUSB {

// The count starts at 1 and cannot exceed 1, so the first wait returns at once and several wakes
// before a wait merge into one.
CUSBCharQueueThread::CUSBCharQueueThread(CUSBCharQueue* queue, CAlgorithm* controller)
    : m_pQueue(queue), m_pController(controller), m_hSemaphore(CreateSemaphore(nullptr, 1, 1, nullptr)) {
  if (!m_hSemaphore)
    TWUtility::CDiagnostics::LogError("CreateSemaphore failed in CUSBCharQueueThread::CUSBCharQueueThread().",
                                      GetLastError(), TWUtility::CDiagnostics::LOG_ERRORS);
  SetNickname("CUSBCharQueueThread");
}

CUSBCharQueueThread::~CUSBCharQueueThread() {
  // The thread must have ended before the semaphore it waits on is closed.
  StopThread();
  if (m_hSemaphore) CloseHandle(m_hSemaphore);
}

DWORD CUSBCharQueueThread::ThreadFunction() {
  m_bRunning = true;
  while (!m_bStop) {
    // A run at a time under one hold of the queue's lock, each character then
    // handed on alone; a stop ends it after the character being handed on.
    char run[kQueueRun];
    std::size_t taken = 0;
    while (!m_bStop && (taken = m_pQueue->GetBinary(std::span<char>(run, sizeof run))) > 0)
      for (std::size_t i = 0; i < taken && !m_bStop; ++i) m_pController->OnRxChar(run[i]);
    const DWORD woken = WaitForSingleObject(m_hSemaphore, kQueuePollMs);
    if (woken == WAIT_ABANDONED) OutputDebugString("CUSBCharQueueThread: WAIT_ABANDONED");
    if (woken == WAIT_FAILED) {
      OutputDebugString("CUSBCharQueueThread: WAIT_FAILED");
      // A failed wait returns at once, so without this pause the loop would spin.
      Sleep(kQueuePollMs);
    }
  }
  m_bRunning = false;
  return 0;
}

void CUSBCharQueueThread::StopThread() {
  // The flag is set before the release, so the woken thread sees it.
  m_bStop = true;
  if (m_hSemaphore) ReleaseSemaphore(m_hSemaphore, 1, nullptr);
  WaitForThread();
}

}  // namespace portalkUSB
