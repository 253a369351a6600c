#pragma once
// Runs the quick XML parser on a thread of its own, one document after
// another: when a parse ends at the source's end (-1) and no stop was asked
// for, the next begins on the characters that follow. A parse broken off by
// malformed input or by an exception of the handler or source is dropped
// (the handler's resetDocument is called) and the next one begins.
//
// StopThread asks the thread to end at the source's next end; the owner then
// makes the source end (its ForceEndOfFile, say). The destructor asks too
// and waits for the thread, so the source must end before the owner
// destroys this object.
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/os/Win.h"
#include "platform/utility/QDParser.h"

namespace TWUtility {

class CQDParserThread {
 public:
  CQDParserThread(CQDParserEventHandler* handler, CQDParserDataSource* source);
  virtual ~CQDParserThread();
  CQDParserThread(const CQDParserThread&) = delete;
  CQDParserThread& operator=(const CQDParserThread&) = delete;

  // Non-zero when the thread started; it may be started again after it ended.
  int StartThread();
  void StopThread();
  // STILL_ACTIVE while the thread runs, then 0 (1 when an exception the
  // parser does not know ended it). FALSE when it never started.
  BOOL GetExitCode(DWORD* code);
  // Bounds of what the parses keep in memory; set before StartThread.
  void SetLimits(const CQDParserLimits& limits) { m_limits = limits; }

 protected:
  virtual DWORD ThreadFunction();

 private:
  CQDParserEventHandler* m_pHandler;
  CQDParserDataSource* m_pSource;
  CQDParserLimits m_limits;
  std::atomic<bool> m_bStop{false};
  std::atomic<DWORD> m_dwExitCode{0};
  std::atomic<bool> m_bRunning{false};
  bool m_bStarted = false;
  std::mutex m_mutex;
  std::thread m_thread;
};

}  // namespace TWUtility
