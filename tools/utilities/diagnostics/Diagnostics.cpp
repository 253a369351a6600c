/*
 * Writes time-stamped lines to a log file through one static instance. The public functions take
 * s_stateLock and then work through the Locked helpers or _Log; the mutex is not recursive, so
 * code that holds it must not call a public function. _Log takes the instance's semaphore, opens
 * the file, writes under a file lock and closes it again, so no file handle stays open between
 * lines. Lines reach the file only after Initialize has succeeded, while the echo to standard
 * error works without it.
 */
#include "tools/utilities/diagnostics/Diagnostics.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"

namespace TWUtility {

namespace {
// In milliseconds. _Log runs with s_stateLock held, so while another process keeps the file
// locked, other threads that log here wait as well.
constexpr DWORD kLockWaitMs = 5000;
}  // namespace

CDiagnostics* CDiagnostics::m_pInstance = nullptr;
int CDiagnostics::m_bIsInitialized = 0;
int CDiagnostics::m_nLevel = 0;
int CDiagnostics::m_bEchoErrors = 0;
std::mutex CDiagnostics::s_stateLock;

CDiagnostics::CDiagnostics() = default;

CDiagnostics::~CDiagnostics() { OutputDebugString("CDiagnostics::~CDiagnostics()\n"); }

void CDiagnostics::DeleteInstanceLocked() {
  m_bIsInitialized = 0;
  // Deleting a null pointer does nothing, so a repeated Cleanup is harmless.
  delete m_pInstance;
  m_pInstance = nullptr;
}

int CDiagnostics::Initialize(const char* path, int level, int truncate) {
  std::lock_guard state(s_stateLock);
  if (m_bIsInitialized || m_pInstance) DeleteInstanceLocked();
  // Must be set before the first _Log below, which checks it: with level -1 the LOG_ERRORS line
  // (0) is above the level, so Initialize returns 0.
  m_nLevel = level;
  m_pInstance = new (std::nothrow) CDiagnostics;
  if (!m_pInstance) return m_bIsInitialized;
  // strncpy writes no terminator when the source fills the whole count, hence the explicit one
  // after it.
  std::strncpy(m_pInstance->m_szPath, path ? path : "", MAX_PATH - 1);
  m_pInstance->m_szPath[MAX_PATH - 1] = '\0';
  if (!m_pInstance->m_lock.Initialize()) return 0;
  // If this write fails the object stays allocated, but the zero flag makes LogLocked refuse
  // lines; the next Initialize or Cleanup deletes it.
  m_bIsInitialized = m_pInstance->_Log("\r\n", LOG_ERRORS, truncate);
  return m_bIsInitialized;
}

int CDiagnostics::IsInitialized() {
  std::lock_guard state(s_stateLock);
  return m_bIsInitialized;
}

void CDiagnostics::Cleanup() {
  std::lock_guard state(s_stateLock);
  DeleteInstanceLocked();
}

int CDiagnostics::Log(const char* text, int level) {
  std::lock_guard state(s_stateLock);
  return LogLocked(text, level);
}

void CDiagnostics::EchoErrors(int echo) {
  std::lock_guard state(s_stateLock);
  m_bEchoErrors = echo;
}

int CDiagnostics::LogShown(const char* text, int level) {
  std::lock_guard state(s_stateLock);
  return LogLocked(text, level, false);
}

int CDiagnostics::LogLocked(const char* text, int level, bool echo) {
  if (echo && m_bEchoErrors && level == LOG_ERRORS) std::fprintf(stderr, "%s\n", text ? text : "");
  if (!m_bIsInitialized || !m_pInstance || level > m_nLevel) return 0;
  // Building the line allocates memory. An exception here costs the line and gives 0 instead of
  // reaching the code that wanted to log.
  try {
    const std::time_t now = tw::os::CurrentTime();
    std::tm local{};
    const bool converted = localtime_r(&now, &local) != nullptr;
    // tm_mon counts from 0 and tm_year from 1900, so March 2013 is 2 + 1 and 113 + 1900. A time
    // that cannot be converted prints as "00/00/0000 -1:-1:-1".
    const std::string line = tw::os::CrtFormat(
        "%02d/%02d/%04d %02d:%02d:%02d %s\r\n", converted ? local.tm_mon + 1 : 0,
        converted ? local.tm_mday : 0, converted ? local.tm_year + 1900 : 0,
        converted ? local.tm_hour : -1, converted ? local.tm_min : -1,
        converted ? local.tm_sec : -1, text ? text : "");
    return m_pInstance->_Log(line.c_str(), level, 0);
  } catch (const std::bad_alloc&) {
    OutputDebugString("CException in TWUtility::CDiagnostics::Log\n");
  } catch (...) {
    OutputDebugString("EXCEPTION ... in TWUtility::CDiagnostics::Log\n");
  }
  return 0;
}

int CDiagnostics::LogError(const char* text, DWORD code, int level) {
  std::lock_guard state(s_stateLock);
  // Saves looking up the system text for a line nobody would see. With the echo on, the decision
  // is left to LogLocked.
  if (!m_bEchoErrors && (!m_bIsInitialized || !m_pInstance || level > m_nLevel)) return 0;
  // Zero-filled, so the line simply ends after the dash if no system text is put in.
  char systemText[MAX_PATH] = {};
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, systemText, MAX_PATH, nullptr);
  const std::string line = tw::os::CrtFormat("%s Error #%d - %s", text ? text : "",
                                             static_cast<int>(code), systemText);
  return LogLocked(line.c_str(), level);
}

int CDiagnostics::_Log(const char* line, int level, int truncate) {
  if (level > m_nLevel) return 0;
  if (m_lock.Please() != WAIT_OBJECT_0) {
    OutputDebugString("\nCDiagnostics::_Log failed - bad semaphore\n");
    return 0;
  }
  // Opened without emptying it even for a fresh start: the emptying waits
  // for the lock below, since another program may be appending right now.
  HANDLE file = CreateFile(m_szPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    OutputDebugString(tw::os::CrtFormat(
        "CreateFile failed in CDiagnostics::_Log(LPCSTR lpszMessage).  Error = %d",
        static_cast<int>(GetLastError())).c_str());
    // The semaphore has one count and Please waits without limit, so returning without this
    // release would block the next line for good.
    m_lock.ThankYou();
    return 0;
  }
  // One append under a lock of the whole file, so the lines of several
  // programs sharing the file never interleave or overwrite each other. A
  // writer in another process holds the lock for one line only, so the line
  // waits for it rather than being lost; only a lock held far longer than
  // any line takes drops it.
  int written = 0;
  if (truncate ? tw::os::RewriteLocked(file, line, kLockWaitMs)
               : tw::os::AppendLocked(file, line, kLockWaitMs)) {
    written = 1;
  } else if (GetLastError() != ERROR_LOCK_VIOLATION) {
    // A lock violation is left out here: the line is dropped with result 0 and no debug message.
    OutputDebugString(tw::os::CrtFormat(
        "WriteFile failed in CDiagnostics::_Log(LPCSTR lpszMessage).  Error = %d",
        static_cast<int>(GetLastError())).c_str());
  }
  CloseHandle(file);
  m_lock.ThankYou();
  return written;
}

}  // namespace TWUtility
