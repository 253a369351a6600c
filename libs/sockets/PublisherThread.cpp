#include "libs/sockets/PublisherThread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "libs/sockets/Diagnostics.h"
#include "libs/sockets/NetworkAddress.h"
#include "libs/sockets/RepeatedLineLog.h"
#include "libs/sockets/SocketMessages.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Sync.h"

namespace TWSockets {

int32_t CPublisherThread::s_nKeyCounter = 0;
HANDLE CPublisherThread::s_hKeySemaphore = nullptr;

namespace {

// Creating the key lock is itself guarded: hosts call it once, but nothing
// should break when two publishers' owners both do.
std::mutex& KeyLockCreation() {
  static std::mutex mutex;
  return mutex;
}

// Every client of every publisher can fail: one log for all, so that a
// storm of clients that come and go cannot flood it.
CRepeatedLineLog& ClientLog() {
  static CRepeatedLineLog log("Data publisher client failures");
  return log;
}

}  // namespace

CPublisherThread::CPublisherThread(HWND owner) : m_hWnd(owner) { SetNickname("CPublisherThread"); }

CPublisherThread::~CPublisherThread() {
  StopThread();
  // A thread that is sending its last message touches nothing of this object.
  WaitForThread();
  OutputDebugString("CPublisherThread::~CPublisherThread() emptying its queue.\n");
  m_queue.clear();
  if (m_wakeFd >= 0) close(m_wakeFd);
}

int CPublisherThread::InitializeStaticMembers() {
  std::lock_guard<std::mutex> lock(KeyLockCreation());
  if (!s_hKeySemaphore) s_hKeySemaphore = CreateSemaphore(nullptr, 1, 1, nullptr);
  return s_hKeySemaphore != nullptr;
}

int32_t CPublisherThread::NextKey() {
  HANDLE semaphore;
  {
    std::lock_guard<std::mutex> lock(KeyLockCreation());
    semaphore = s_hKeySemaphore;
  }
  if (!semaphore || WaitForSingleObject(semaphore, INFINITE) != WAIT_OBJECT_0) {
    OutputDebugString("Bad semaphore in CPublisherThread::NextKey()\n");
    return 0;
  }
  const int32_t key = ++s_nKeyCounter;
  ReleaseSemaphore(semaphore, 1, nullptr);
  return key;
}

int CPublisherThread::FinalConstruct(SOCKET socket, const sockaddr_in* clientAddress, int port) {
  m_nPort = port;
  m_socket.Attach(socket);
  m_nKey = NextKey();
  if (m_nKey == 0) {
    OutputDebugString("CPublisherThread::FinalConstruct() - bad key semaphore! Shutting down!!!\n");
    return 0;
  }
  if (socket == INVALID_SOCKET || !clientAddress) {
    OutputDebugString("CPublisherThread::FinalConstruct() - bad parameters! Shutting down!!!\n");
    return 0;
  }
  m_clientAddress = *clientAddress;
  std::snprintf(m_szAddress, sizeof m_szAddress, "%s", AddressAndPort(m_clientAddress).c_str());
  if (m_wakeFd < 0) m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (m_guard.Initialize() && m_wakeFd >= 0) return 1;
  std::fputs("CPublisherThread::FinalConstruct failed!!!!!!!!\n", stdout);
  OutputDebugString("CPublisherThread::FinalConstruct failed!!!!!!!!\n");
  return 0;
}

int CPublisherThread::Start() {
  if (!m_guard.HandleOK()) return 0;
  m_bStop = false;
  m_bFinish = false;
  if (StartThread()) return 1;
  m_bStop = true;
  return 0;
}

int CPublisherThread::Put(const CSendBuffer* record) {
  if (m_bBackedUp && !m_bPublishingSettings) return -1;
  if (!record) return 0;
  if (m_guard.Please() != 0) {
    OutputDebugString("CPublisherThread::Put() failed - bad semaphore\n");
    return 0;
  }
  m_queue.push_back(*record);
  const int size = static_cast<int>(m_queue.size());
  m_nQueueSize = size;
  const bool backedUp = size >= BACKED_UP_QUEUE_SIZE;
  if (backedUp && !m_bBackedUp) m_backedUpSince = tw::os::Ticks();
  m_bBackedUp = backedUp;
  // The thread waits only after it found the queue empty under the guard, so
  // only the first record of an empty queue needs to wake it.
  if (size == 1) SignalThread();
  m_guard.ThankYou();
  return size;
}

void CPublisherThread::StopThread() {
  m_bStop = true;
  SignalThread();
  m_socket.Close();
}

void CPublisherThread::FinishSending() {
  m_bFinish = true;
  SignalThread();
}

bool CPublisherThread::DropIfBackedUpTooLong() {
  if (!m_bBackedUp || m_bStop || tw::os::Ticks() - m_backedUpSince < BACKED_UP_LIMIT_MS) return false;
  ClientLog().Log(std::string("CPublisherThread: client ") + m_szAddress + " of port " + std::to_string(m_nPort) +
                      " dropped - it took no data for " + std::to_string(BACKED_UP_LIMIT_MS / 1000) + " seconds.",
                  CDiagnostics::LOG_ERRORS);
  StopThread();
  return true;
}

void CPublisherThread::GetStatus(SPublisherThreadStatus* status) {
  if (!status) return;
  status->m_bRunning = !m_bStop;
  status->m_nKey = m_nKey;
  status->m_nPort = m_nPort;
  status->m_nQueueSize = m_nQueueSize;
  status->m_nBytesSent = m_nBytesSent.exchange(0);
  status->m_pszAddress = nullptr;
}

int CPublisherThread::SignalThread() {
  if (m_wakeFd < 0) return 0;
  // A second signal before the wait changes nothing.
  const uint64_t one = 1;
  return write(m_wakeFd, &one, sizeof one) == static_cast<ssize_t>(sizeof one) || errno == EAGAIN;
}

DWORD CPublisherThread::ThreadFunction() {
  OutputDebugString("CPublisherThread::ThreadFunction - starting up.\n");
  char address[sizeof m_szAddress];
  std::memcpy(address, m_szAddress, sizeof address);
  const int32_t key = m_nKey;
  const int port = m_nPort;
  const HWND window = m_hWnd;
  for (;;) {
    if (m_bStop) break;
    if (m_guard.Please() != 0) {
      OutputDebugString("CPublisherThread::ThreadFunction - bad queue semaphore\n");
      break;
    }
    m_nQueueSize = static_cast<int>(m_queue.size());
    if (m_queue.empty()) {
      m_bBackedUp = 0;
      m_guard.ThankYou();
      if (m_bFinish) {
        // Closed at once, a connection whose client has not taken the last
        // bytes yet may lose them: they are waited for until the shutdown's
        // limit stops the thread.
        while (!m_bStop && m_socket.UnacknowledgedBytes() > 0)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        break;
      }
      // Clients send nothing: while there is nothing to send, the end of the
      // connection is what to watch for.
      if (m_socket.WaitForEndOrWake(m_wakeFd)) break;
      uint64_t signals;
      while (read(m_wakeFd, &signals, sizeof signals) > 0) {
      }
      continue;
    }
    const CSendBuffer record = m_queue.front();
    m_queue.pop_front();
    m_bBackedUp = 0;
    // Seen again once the record is out, so that the status shows what waits
    // behind a send that takes long; after the flag, so that a status below
    // the limit means the client takes records again.
    m_nQueueSize = static_cast<int>(m_queue.size());
    m_guard.ThankYou();
    if (record.GetSize() == 0) continue;
    // The whole record or nothing more: a stream with a hole in it would
    // break what the client reads.
    if (m_socket.SendAll(record.GetBuffer(), record.GetSize()) == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (!m_bStop)
        ClientLog().Log(
            CDiagnostics::WSAErrorLine("CPublisherThread::ThreadFunction: 'send()' failed.", static_cast<DWORD>(error)),
            CDiagnostics::LOG_ERRORS);
      break;
    }
    m_nBytesSent += record.GetSize();
  }
  // The last act: from here on nothing of this object is touched, since the
  // owner may destroy it while handling the message.
  SPublisherThreadStatus status;
  status.m_nKey = key;
  status.m_nPort = port;
  status.m_pszAddress = address;
  BeginLastAct();
  SendMessage(window, MSG_PUBLISHER_CLIENT_ENDED, static_cast<WPARAM>(port), reinterpret_cast<LPARAM>(&status));
  OutputDebugString("CPublisherThread::ThreadFunction - exiting.\n");
  return 0;
}

}  // namespace TWSockets
