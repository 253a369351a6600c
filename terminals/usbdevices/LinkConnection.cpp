/*
 * Brings up and tears down the handles and the two threads of one device link. Open has to succeed
 * before Start, because the threads work with the handles it makes. When either fails, what exists
 * so far stays in the members, and Cleanup tests each member, so one path releases a partial
 * set-up as well as a full one.
 */
#include "terminals/usbdevices/LinkConnection.h"

#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

BOOL CLinkConnection::Open(const char* symbolicLink) {
  m_hDevice = CreateFileA(symbolicLink, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hDevice == INVALID_HANDLE_VALUE) {
    CDiagnostics::LogError(tw::os::CrtFormat("Failed to open the symbolic link '%s'.", symbolicLink).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  // Manual reset, initially unset: once set it stays set, so a single SetEvent releases both
  // threads and also ends waits they begin later.
  m_hEventShutdown = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!m_hEventShutdown) {
    CDiagnostics::LogError("Failed to create event for signaling shutdown.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  m_hEventSignalParserDone = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!m_hEventSignalParserDone) {
    CDiagnostics::LogError("Failed to create event for signaling parser done.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  return TRUE;
}

BOOL CLinkConnection::Start(CUSBReadWriteParse* reader, CCommandThread* worker, const char* workerStartFailure) {
  // Stored before anything can fail, so Cleanup deletes both objects even when neither thread was
  // started.
  m_pReader = reader;
  m_pWorker = worker;
  // The reader has to know its worker before it runs.
  m_pReader->SetCommandThread(m_pWorker);
  if (!m_pReader->StartThread()) {
    CDiagnostics::LogError("Failed to start USB reader thread.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  // On failure the reader is already running; it is left for Cleanup to stop.
  if (!m_pWorker->StartThread()) {
    CDiagnostics::LogError(workerStartFailure, GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  return TRUE;
}

void CLinkConnection::Cleanup() {
  // Handling a message from the worker can lead back here during the wait below. The nested call
  // must return, or it would delete a worker that is still being waited for.
  if (m_bCleaning) return;
  m_bCleaning = true;
  // Set before the shutdown event, so a worker released by that event already finds its owner gone
  // and skips its final message.
  if (m_pWorker) m_pWorker->SetOwnerGone();
  // The shutdown ends every wait of both threads at once; then both are
  // waited for, so nothing they use goes while they run.
  if (m_hEventShutdown) SetEvent(m_hEventShutdown);
  if (m_pWorker) m_pWorker->WaitForThread();
  if (m_pReader) m_pReader->WaitForThread();
  if (m_hEventShutdown) CloseHandle(m_hEventShutdown);
  m_hEventShutdown = nullptr;
  if (m_hEventSignalParserDone && !CloseHandle(m_hEventSignalParserDone))
    CDiagnostics::LogError("Failed to close a handle - m_hEventSignalParserDone.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  m_hEventSignalParserDone = nullptr;
  if (m_hDevice != INVALID_HANDLE_VALUE) CloseHandle(m_hDevice);
  m_hDevice = INVALID_HANDLE_VALUE;
  delete m_pWorker;
  m_pWorker = nullptr;
  delete m_pReader;
  m_pReader = nullptr;
  delete m_pProgress;
  m_pProgress = nullptr;
  m_bCleaning = false;
}

}  // namespace usbDevices
