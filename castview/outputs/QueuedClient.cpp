/*
 * Gives a consumer its own queue thread and passes records to Handle by two ways: queued ones come
 * back through m_receiver on that thread, direct ones through OnProcessedData on the caller's.
 * Both meet in Receive, which counts them.
 */
#include "castview/outputs/QueuedClient.h"

#include "platform/os/Thread.h"

namespace CV2004 {

CQueuedClient::~CQueuedClient() { StopThread(); }

BOOL CQueuedClient::FinalConstruct() {
  auto thread = std::make_unique<CQueueThread>();
  thread->SetOwner(&m_receiver);
  thread->SetNickname(m_pszNickname);
  if (!thread->StartThread()) return FALSE;
  m_dwThreadId = thread->GetThreadID();
  m_pThread = std::move(thread);
  return TRUE;
}

void CQueuedClient::StopThread() {
  // Moving the pointer out first leaves m_pThread null, so a second call, such as the base
  // destructor's after a derived one's, finds nothing to stop.
  std::unique_ptr<CQueueThread> thread = std::move(m_pThread);
  if (thread) thread->StopAndWait();
}

void CQueuedClient::OnProcessedData(CProcessedData* data) { Receive(data); }

void CQueuedClient::Receive(CProcessedData* data) {
  ++m_nReceived;
  Handle(data);
}

bool CQueuedClient::IsOnQueueThread() const { return m_dwThreadId.load() == GetCurrentThreadId(); }

void CQueuedClient::SetWakePeriod(DWORD milliseconds) {
  if (m_pThread) m_pThread->SetWakePeriod(milliseconds);
}

BOOL CQueuedClient::IsQueueBackedUp() { return m_pThread && m_pThread->GetQueueSize() > m_nQueueLimit; }

void CQueuedClient::QueueProcessedData(CProcessedData* data) {
  if (m_pThread)
    m_pThread->AddToQueue(data);
  else
    delete data;
}

void CQueuedClient::EmptyQueue() {
  if (m_pThread) m_pThread->EmptyQueue();
}

}  // namespace CV2004
