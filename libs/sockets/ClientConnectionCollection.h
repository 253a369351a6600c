#pragma once
// The data publisher's clients, in order of connection.
#include <chrono>
#include <vector>

#include "libs/sockets/PublisherThread.h"
#include "platform/os/Sync.h"

namespace TWSockets {

class CClientConnectionCollection {
 public:
  CClientConnectionCollection();
  virtual ~CClientConnectionCollection();
  CClientConnectionCollection(const CClientConnectionCollection&) = delete;
  CClientConnectionCollection& operator=(const CClientConnectionCollection&) = delete;

  int Initialize() { return 1; }
  int IsInitialized() { return 1; }
  // The number of clients after adding; -1 when the client's thread had
  // already ended (it then stays out, and the caller destroys it).
  int Add(CPublisherThread* client);
  // The client with the key, out of the list (the caller destroys it), or null.
  CPublisherThread* RemoveClient(int32_t key);
  // Queues the record to every client that is not backed up, in order of
  // connection, and drops those that have been backed up too long. 1 when
  // the record was handed out, 0 for no record or an empty one.
  int PublishData(const CSendBuffer* record);
  // The first clients' status, up to the capacity; `count` gets the number
  // of clients. Returns how many were written.
  int GetStatus(SPublisherThreadStatus* status, int capacity, int* count);
  int GetCount();
  // Lets every client send what is queued for it (for kFinishLimit at most),
  // stops them, waits until each thread has ended or is sending its last
  // message, and destroys them all.
  void OnServerShutdown();
  static constexpr std::chrono::milliseconds kFinishLimit{2000};

 private:
  std::vector<CPublisherThread*> m_clients;
  CRITICAL_SECTION m_lock;
};

}  // namespace TWSockets
