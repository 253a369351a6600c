/*
 * Waits on a thread of its own for a program to end and then deletes the device list it was given,
 * with a stop event to cut the wait short.
 */
#include "terminals/usbdevices/CustomTask.h"

#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

CCustomTaskRun::CCustomTaskRun(HANDLE process, std::string deviceList)
    : m_hProcess(process), m_hEventStop(CreateEvent(nullptr, TRUE, FALSE, nullptr)), m_strDeviceList(std::move(deviceList)) {
  SetNickname("CCustomTaskRun");
}

// Joins the thread before closing the handles it waits on.
CCustomTaskRun::~CCustomTaskRun() {
  if (m_hEventStop) SetEvent(m_hEventStop);
  WaitForThread();
  if (m_hEventStop) CloseHandle(m_hEventStop);
  if (m_hProcess) CloseHandle(m_hProcess);
}

DWORD CCustomTaskRun::ThreadFunction() {
  const HANDLE waits[2] = {m_hProcess, m_hEventStop};
  // Index 0 is the process. A stop or a failed wait leaves the file alone.
  if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return 0;
  // A file that is already gone is no error.
  if (!DeleteFileA(m_strDeviceList.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
    TWUtility::CDiagnostics::LogError(
        tw::os::CrtFormat("Failed to delete the temporary file '%s'.", m_strDeviceList.c_str()).c_str(), GetLastError(),
        TWUtility::CDiagnostics::LOG_ERRORS);
  return 0;
}

}  // namespace usbDevices
