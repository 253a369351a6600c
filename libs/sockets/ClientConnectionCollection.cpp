#include "libs/sockets/ClientConnectionCollection.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <thread>

#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

CClientConnectionCollection::CClientConnectionCollection() { InitializeCriticalSection(&m_lock); }

CClientConnectionCollection::~CClientConnectionCollection() {
  OutputDebugString("CClientConnectionCollection::~CClientConnectionCollection()\n");
  OnServerShutdown();
  DeleteCriticalSection(&m_lock);
}

int CClientConnectionCollection::Add(CPublisherThread* client) {
  if (!client) return -1;
  tw::os::CriticalSectionLock lock(m_lock);
  // Checked under the lock that RemoveClient takes: a client whose end was
  // already announced would otherwise never be removed.
  if (client->IsFinishing()) return -1;
  m_clients.push_back(client);
  return static_cast<int>(m_clients.size());
}

CPublisherThread* CClientConnectionCollection::RemoveClient(int32_t key) {
  tw::os::CriticalSectionLock lock(m_lock);
  auto it = std::find_if(m_clients.begin(), m_clients.end(), [key](CPublisherThread* c) { return c->GetKey() == key; });
  if (it == m_clients.end()) return nullptr;
  CPublisherThread* client = *it;
  m_clients.erase(it);
  return client;
}

int CClientConnectionCollection::PublishData(const CSendBuffer* record) {
  if (!record || record->GetSize() == 0) return 0;
  tw::os::CriticalSectionLock lock(m_lock);
  for (CPublisherThread* client : m_clients) {
    // A backed-up client misses the record; one that stays backed up goes,
    // and its end frees its slot.
    if (!client->IsBackedUp())
      client->Put(record);
    else
      client->DropIfBackedUpTooLong();
  }
  return 1;
}

int CClientConnectionCollection::GetStatus(SPublisherThreadStatus* status, int capacity, int* count) {
  tw::os::CriticalSectionLock lock(m_lock);
  if (count) *count = static_cast<int>(m_clients.size());
  int written = 0;
  for (CPublisherThread* client : m_clients) {
    if (!status || written >= capacity) break;
    client->GetStatus(&status[written++]);
  }
  return written;
}

int CClientConnectionCollection::GetCount() {
  tw::os::CriticalSectionLock lock(m_lock);
  return static_cast<int>(m_clients.size());
}

void CClientConnectionCollection::OnServerShutdown() {
  OutputDebugString("void CClientConnectionCollection::OnServerShutdown() - starting\n");
  // Taken out of the list first: the owner's handler of a client's last
  // message, run while this thread waits, must not find them any more.
  std::vector<CPublisherThread*> clients;
  {
    tw::os::CriticalSectionLock lock(m_lock);
    clients.swap(m_clients);
  }
  int step = 5;
  try {
    // What was published before the shutdown reaches the clients that take
    // it: the last scans of a cast are not lost to a client whose thread was
    // still sending. A client that takes nothing holds the shutdown for
    // kFinishLimit at most.
    for (CPublisherThread* client : clients) client->FinishSending();
    const auto limit = std::chrono::steady_clock::now() + kFinishLimit;
    for (CPublisherThread* client : clients)
      while (!client->IsFinishing() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (CPublisherThread* client : clients) {
      const std::string text = std::string("CClientConnectionCollection::OnServerShutdown() stopping the thread ") +
                               client->GetAddress() + " - " + client->GetNickname() + "\n";
      OutputDebugString(text.c_str());
      client->StopThread();
    }
    for (CPublisherThread* client : clients) client->WaitForThread();
    step = 9;
    for (CPublisherThread* client : clients) delete client;
  } catch (...) {
    const std::string line =
        "EXCEPTION ... in CClientConnectionCollection::OnServerShutdown() line " + std::to_string(step) + ".";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
  }
}

}  // namespace TWSockets
