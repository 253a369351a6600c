#pragma once
// One client of the data publisher: a queue of send records and the thread
// that sends them, in order and each one whole, on the client's connection.
// A client whose queue holds 50 records is backed up: further records for it
// (data and settings pieces alike) are dropped until its thread has taken
// one, so that a slow client does not slow the others. A client that stays
// backed up for five seconds is dropped, and so is one that goes while its
// queue is empty: the thread watches the connection while it waits, so the
// slot of a client that has gone frees up at once.
#include <atomic>
#include <deque>

#include "libs/sockets/GuardedResource.h"
#include "libs/sockets/SendBuffer.h"
#include "libs/sockets/SocketSlot.h"
#include "platform/os/Messages.h"
#include "platform/utility/ThreadBase.h"

namespace TWSockets {

// One client's status as the owner sees it.
struct SPublisherThreadStatus {
  SPublisherThreadStatus() = default;
  int32_t m_nKey = 0;
  int m_nPort = 0;            // the publisher's listening port
  int m_nQueueSize = 0;       // records waiting when last seen
  int m_bRunning = 0;         // its thread has not been told to stop
  int m_nBytesSent = 0;       // since the previous status request
  const char* m_pszAddress = nullptr;  // "dotted:port" of the client, or none
};

class CPublisherThread : public TWUtility::CThreadBase {
 public:
  static constexpr int BACKED_UP_QUEUE_SIZE = 50;
  static constexpr uint32_t BACKED_UP_LIMIT_MS = 5000;

  explicit CPublisherThread(HWND owner);
  ~CPublisherThread() override;

  // Creates the key counter's lock once per process; non-zero when it exists.
  // The host calls it before any publisher accepts a client.
  static int InitializeStaticMembers();
  // The next key: 1, 2, 3 ... across the process, never reused; 0 when the
  // key counter's lock does not exist.
  static int32_t NextKey();

  // Takes the connected socket (closed with this object); 1 on success.
  int FinalConstruct(SOCKET socket, const sockaddr_in* clientAddress, int port);
  int Start();
  // Queues a copy of the record and wakes the thread: the queue's length,
  // -1 when the client is backed up and the record dropped, 0 on failure.
  int Put(const CSendBuffer* record);
  // Ends the thread; a send under way fails at once.
  void StopThread();
  // Ends the thread once it has sent what is queued (the records put before
  // this call); StopThread still ends it at once.
  void FinishSending();
  void GetStatus(SPublisherThreadStatus* status);
  int32_t GetKey() const { return m_nKey; }
  int IsBackedUp() const { return m_bBackedUp; }
  // Stops the thread of a client that has been backed up for
  // BACKED_UP_LIMIT_MS of the suite clock; true when it did.
  bool DropIfBackedUpTooLong();
  const char* GetAddress() const { return m_szAddress; }
  int GetPort() const { return m_nPort; }
  // While set, Put takes records even when the client is backed up.
  void SetPublishingSettingsFlag(int publishing) { m_bPublishingSettings = publishing; }

 protected:
  DWORD ThreadFunction() override;

 private:
  int SignalThread();

  std::atomic<int> m_bPublishingSettings{0};
  char m_szAddress[260] = {};
  CSocketSlot m_socket;
  sockaddr_in m_clientAddress{};
  int m_nPort = 0;
  std::atomic<bool> m_bStop{true};
  std::atomic<bool> m_bFinish{false};
  CGuardedResource m_guard;
  std::deque<CSendBuffer> m_queue;
  // An event descriptor, so that the thread can wait for it and for the end
  // of the connection at once. Signalled while it is readable.
  int m_wakeFd = -1;
  HWND m_hWnd;
  std::atomic<int> m_bBackedUp{0};
  std::atomic<uint64_t> m_backedUpSince{0};
  std::atomic<int> m_nQueueSize{0};
  int32_t m_nKey = 0;
  std::atomic<int> m_nBytesSent{0};

  static int32_t s_nKeyCounter;
  static HANDLE s_hKeySemaphore;
};

}  // namespace TWSockets
