#pragma once
// The base of the suite's long-lived worker threads. A derived class supplies
// ThreadFunction and starts it with StartThread, again and again if it likes,
// each time after the previous run has ended.
//
// Threads here can be neither suspended nor killed from outside (see
// platform/os/Thread.h): a derived class that must pause waits at a gate of
// its own, and one that is asked to stop ends its ThreadFunction itself. Its
// owner waits for that with WaitForThread before the object goes. The base's
// destructor only closes the handle: it runs after the derived part is gone,
// so by then the thread must have ended or be in its last act.
#include <atomic>
#include <string>

#include "platform/os/Thread.h"

namespace TWUtility {

class CThreadBase {
 public:
  CThreadBase();
  virtual ~CThreadBase();
  CThreadBase(const CThreadBase&) = delete;
  CThreadBase& operator=(const CThreadBase&) = delete;

  // Non-zero when a thread running ThreadFunction started. 0 while an earlier
  // thread of this object still runs (one object, one thread at a time).
  int StartThread();
  // The thread's name in log lines; kept for the next start too.
  void SetNickname(const char* nickname);
  const std::string& GetNickname() const { return m_strNickname; }
  // A THREAD_PRIORITY_* value; non-zero on success. Set before StartThread,
  // it is given to the thread when it starts.
  int SetThreadPriority(int priority);
  // STILL_ACTIVE (259) while the thread runs, then what ThreadFunction
  // returned. FALSE when no thread was ever started.
  BOOL GetExitCode(DWORD* code);
  // True while a thread started here has not ended.
  bool IsThreadRunning();
  // True once the thread has ended or begun its last act; false before it
  // was started.
  bool IsFinishing();
  HANDLE GetThreadHandle() const { return m_hThread; }
  DWORD GetThreadID() const { return m_dwThreadID; }

  // Waits until the thread has ended or has begun its last act. Meanwhile the
  // messages that other threads send to the calling thread are handled, so a
  // thread that is sending to one of the caller's windows can finish. Returns
  // at once without a thread, and on the thread itself.
  void WaitForThread();

 protected:
  virtual DWORD ThreadFunction() = 0;

  // Called on the thread when all that is left for it to do runs on its own
  // stack (a last message to its owner, say). From then on WaitForThread no
  // longer waits, and the object may be destroyed while the thread finishes.
  void BeginLastAct();

 private:
  static DWORD GenericThreadFunction(LPVOID object);

  HANDLE m_hThread = nullptr;
  DWORD m_dwThreadID = 0;
  std::string m_strNickname;
  int m_nPriority = THREAD_PRIORITY_NORMAL;
  std::atomic<bool> m_bLastAct{false};
};

}  // namespace TWUtility
