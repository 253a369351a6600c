#pragma once
// Listens on one port and hands every accepted connection to its owner, on
// this thread. The owner may make it wait (SuspendThread, from within its
// handler) until it is resumed, for instance at a maximum number of clients;
// connections then wait in the backlog.
#include <atomic>

#include "libs/sockets/ConnectionListenerOwner.h"
#include "libs/sockets/ListeningThread.h"

namespace TWSockets {

class CListenerThread : public CListeningThread {
 public:
  // Loopback-only listens on 127.0.0.1, otherwise on every interface.
  CListenerThread(int port, bool loopbackOnly);
  ~CListenerThread() override;

  // From now on only these peers are taken; without a call, every peer.
  using CListeningThread::SetAllowedPeers;
  // The owner of the accepted connections; always 1.
  int FinalConstruct(CConnectionListenerOwner* owner);
  // Takes the port, then starts the thread that listens on it; 0 when the
  // port cannot be taken or the thread does not run.
  int Start();
  // Ends the thread: closes the listening socket and resumes a waiting
  // thread. WaitForThread then waits for its end.
  void StopThread();
  // On the listener's own thread: waits until resumed or stopped. Returns
  // the number of waits before this one.
  DWORD SuspendThread();
  // Ends a wait; one that comes before the wait ends it at once. Returns
  // the number of waits before this call.
  DWORD ResumeThread();

 protected:
  DWORD ThreadFunction() override;

 private:
  CConnectionListenerOwner* m_pOwner = nullptr;
  HANDLE m_hResume;  // auto-reset: a resume is kept until the next wait
  std::atomic<int> m_nSuspended{0};
};

}  // namespace TWSockets
