#pragma once
// The process-wide diagnostics log: time-stamped lines appended to a text
// file that several programs may share. Every operation is static; a program
// sets the log up once from its settings and then logs from any thread.
#include <cstdint>
#include <mutex>

#include "platform/os/Win.h"
#include "tools/utilities/diagnostics/GuardedResource.h"

namespace TWUtility {

class CDiagnostics {
 public:
  static const int LOG_ERRORS = 0;
  static const int LOG_WARNINGS = 1;
  static const int LOG_INFORMATION = 2;
  static const int LOG_DEVELOPER_DEBUGGING_MESSAGES = 3;

  // Ends any earlier log, keeps the level and opens the log on `path` (at most
  // 259 characters kept) by writing CR LF to it: a non-zero `truncate` starts
  // the file empty, 0 appends. Non-zero when that first write succeeded.
  static int Initialize(const char* path, int level, int truncate);
  // Writes "MM/DD/YYYY hh:mm:ss text" CR LF when the log is initialised and
  // `level` is at or below the configured level; 1 when the line was written.
  static int Log(const char* text, int level);
  // Logs "text Error #code - system text" under the same gate as Log.
  static int LogError(const char* text, DWORD code, int level);
  static int IsInitialized();
  static void Cleanup();
  // With nobody at the screen the errors a run logs are the reasons it
  // stopped or refused: while this is on, every line logged at LOG_ERRORS
  // also goes to standard error, whether the log is kept or not.
  static void EchoErrors(int echo);
  // Log for a line that a message box shows the user as well: never echoed,
  // since the box itself reaches standard error when nobody is at the screen.
  static int LogShown(const char* text, int level);

  CDiagnostics(const CDiagnostics&) = delete;
  CDiagnostics& operator=(const CDiagnostics&) = delete;

 protected:
  CDiagnostics();
  virtual ~CDiagnostics();

 private:
  static int LogLocked(const char* text, int level, bool echo = true);
  static void DeleteInstanceLocked();
  int _Log(const char* line, int level, int truncate);

  char m_szPath[MAX_PATH] = {};
  CGuardedResource m_lock;

  static CDiagnostics* m_pInstance;
  static int m_bIsInitialized;
  static int m_nLevel;
  static int m_bEchoErrors;
  // Guards the static state: Initialize and Cleanup never delete the log
  // object under a thread that is writing with it. Lines are written one at
  // a time anyway, so holding it for a whole line costs nothing.
  static std::mutex s_stateLock;
};

}  // namespace TWUtility
