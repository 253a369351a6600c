#pragma once
// Listens on one port and hands every accepted connection to its owner, on
// this thread. It keeps one listening socket for its whole run, so that
// connections waiting in the backlog are never dropped between two accepts.
// The owner may make it wait (SuspendThread, from within its handler) until
// it is resumed, for instance at a maximum number of clients; connections
// then wait in the backlog.
#include <atomic>
#include <string>

#include "libs/sockets/ConnectionListenerOwner.h"
#include "libs/sockets/SocketSlot.h"
#include "platform/utility/ThreadBase.h"

namespace TWSockets {

class CListenerThread : public TWUtility::CThreadBase {
 public:
  // Loopback-only listens on 127.0.0.1, otherwise on every interface.
  CListenerThread(int port, bool loopbackOnly);
  ~CListenerThread() override;

  // The owner of the accepted connections; always 1.
  int FinalConstruct(CConnectionListenerOwner* owner);
  // A dotted address to listen on instead; an empty text keeps the default.
  void SetListenAddress(const char* dotted);
  // Starts listening; non-zero when the thread runs.
  int Start();
  // Ends the thread: closes the listening socket and resumes a waiting
  // thread. WaitForThread then waits for its end.
  void StopThread();
  bool IsStopping() const { return m_bStop; }
  // On the listener's own thread: waits until resumed or stopped. Returns
  // the number of waits before this one.
  DWORD SuspendThread();
  // Ends a wait; one that comes before the wait ends it at once. Returns
  // the number of waits before this call.
  DWORD ResumeThread();
  int GetPort() const { return m_nPort; }

 protected:
  DWORD ThreadFunction() override;

 private:
  CSocketSlot m_listening;
  bool m_bLoopbackOnly;
  int m_nPort;
  CConnectionListenerOwner* m_pOwner = nullptr;
  std::atomic<bool> m_bStop{true};
  std::string m_strListenAddress;
  HANDLE m_hResume;  // auto-reset: a resume is kept until the next wait
  std::atomic<int> m_nSuspended{0};
};

}  // namespace TWSockets
