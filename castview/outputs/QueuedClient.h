#pragma once
// The common body of the fixed consumers that are no text output: a queue
// thread of their own, a queue limit, an empty variable list unless the
// consumer has one. The stand-ins take each record and drop it; a consumer
// with work to do handles it (a consumer that does must stop the thread in
// its own destructor, while its parts still exist).
#include <atomic>
#include <memory>

#include "castview/hub/queue/Client.h"
#include "castview/hub/queue/QueueThread.h"

namespace CV2004 {

// A variable list with no variables.
class CEmptyCalcArray : public CCalcArrayInterface {
 public:
  int GetCalcCount() override { return 0; }
  CCalc* GetCalc(int) override { return nullptr; }
};

class CQueuedClient : public CClient {
 public:
  ~CQueuedClient() override;

  // Creates and starts the queue thread under the consumer's name; FALSE
  // (no thread) when it cannot start.
  BOOL FinalConstruct();
  // Stops the queue thread and waits for it to end.
  void StopThread();

  void OnProcessedData(CProcessedData* data) override;
  int BeginNewCast() override { return 0; }
  void EndOfCast() override {}
  BOOL IsQueueBackedUp() override;
  BOOL IsUpdateDue(int) override { return TRUE; }
  void QueueProcessedData(CProcessedData* data) override;
  CCalcArrayInterface* GetCalcArray() override { return &m_calcs; }
  void InitializeAllCalcObjects(CCTD*) override {}

  // Records taken so far (for tests).
  long GetReceivedCount() const { return m_nReceived.load(); }

 protected:
  CQueuedClient(const char* nickname, int queueLimit) : m_pszNickname(nickname), m_nQueueLimit(queueLimit) {}
  void EmptyQueue();
  // One record, from the queue thread or handed over directly by the hub;
  // the consumer owns it. The stand-ins drop it.
  virtual void Handle(CProcessedData* data) { delete data; }
  // Whether the caller is this consumer's queue thread.
  bool IsOnQueueThread() const;
  // The queue thread's wake period (CQueueThread::SetWakePeriod); 0: each
  // record queued wakes it.
  void SetWakePeriod(DWORD milliseconds);

 private:
  // What the queue thread hands its records to: not the consumer itself,
  // whose derived parts are gone (and its virtual calls with them) by the
  // time this base stops the thread.
  class CReceiver : public CQueueThreadOwner {
   public:
    explicit CReceiver(CQueuedClient* client) : m_pClient(client) {}
    void OnProcessedData(CProcessedData* data) override { m_pClient->Receive(data); }

   private:
    CQueuedClient* m_pClient;
  };
  void Receive(CProcessedData* data);

  const char* m_pszNickname;
  int m_nQueueLimit;
  std::unique_ptr<CQueueThread> m_pThread;
  // Kept apart from the thread's object, which StopThread takes away while
  // the thread may still ask whether it is itself.
  std::atomic<DWORD> m_dwThreadId{0};
  CEmptyCalcArray m_calcs;
  std::atomic<long> m_nReceived{0};
  CReceiver m_receiver{this};
};

}  // namespace CV2004
