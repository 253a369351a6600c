#include "castview/hub/queue/ClientQueue.h"

#include "castview/hub/queue/ProcessedData.h"

namespace CV2004 {

int CClientQueue::Start(CQueueThreadOwner* owner, const char* nickname) {
  auto thread = std::make_unique<CQueueThread>();
  thread->SetOwner(owner);
  thread->SetNickname(nickname);
  if (!thread->StartThread()) return 0;
  m_pThread = std::move(thread);
  return 1;
}

void CClientQueue::Stop() {
  std::unique_ptr<CQueueThread> thread = std::move(m_pThread);
  if (thread) thread->StopAndWait();
}

BOOL CClientQueue::IsBackedUp(int limit) const { return m_pThread && m_pThread->GetQueueSize() > limit; }

void CClientQueue::Queue(CProcessedData* data) {
  if (m_pThread)
    m_pThread->AddToQueue(data);
  else
    delete data;
}

}  // namespace CV2004
