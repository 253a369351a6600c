#include "libs/sockets/PublisherThread.h"

#include <cstdio>
#include <cstring>

#include "libs/sockets/Diagnostics.h"
#include "libs/sockets/NetworkAddress.h"
#include "libs/sockets/SocketMessages.h"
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

}  // namespace

CPublisherThread::CPublisherThread(HWND owner) : m_hWnd(owner) { SetNickname("CPublisherThread"); }

CPublisherThread::~CPublisherThread() {
  StopThread();
  // A thread that is sending its last message touches nothing of this object.
  WaitForThread();
  OutputDebugString("CPublisherThread::~CPublisherThread() emptying its queue.\n");
  m_queue.clear();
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
  if (m_guard.Initialize()) return 1;
  std::fputs("CPublisherThread::FinalConstruct failed!!!!!!!!\n", stdout);
  OutputDebugString("CPublisherThread::FinalConstruct failed!!!!!!!!\n");
  return 0;
}

int CPublisherThread::Start() {
  if (!m_guard.HandleOK()) return 0;
  m_bStop = false;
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
  m_bBackedUp = size >= BACKED_UP_QUEUE_SIZE;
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
  m_wake.Signal();  // a second signal before the wait changes nothing
  return 1;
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
      m_wake.Wait();
      continue;
    }
    const CSendBuffer record = m_queue.front();
    m_queue.pop_front();
    m_bBackedUp = 0;
    m_guard.ThankYou();
    if (record.GetSize() == 0) continue;
    // The whole record or nothing more: a stream with a hole in it would
    // break what the client reads.
    if (m_socket.SendAll(record.GetBuffer(), record.GetSize()) == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (!m_bStop)
        CDiagnostics::LogWSAError("CPublisherThread::ThreadFunction: 'send()' failed.", static_cast<DWORD>(error),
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
