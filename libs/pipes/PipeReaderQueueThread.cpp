#include "libs/pipes/PipeReaderQueueThread.h"

namespace TWPipes {

CPipeReaderQueueThread::CPipeReaderQueueThread() : CChunkDeliveryThread(TEXT_SIZE) {
  SetNickname("CPipeReaderQueueThread");
}

CPipeReaderQueueThread::~CPipeReaderQueueThread() {
  Shutdown();
  m_pReader.reset();
}

int CPipeReaderQueueThread::Initialize(HWND owner, HANDLE pipe, int message, int endMessage) {
  m_nMessage = message;
  m_hWnd = owner;
  m_bNotInitialized = 1;
  m_pReader.reset();
  m_pReader = std::make_unique<CPipeReaderThread>();
  EmptyDataQueue();
  // The source of the backlog reports is always 0.
  SetOwner(owner, static_cast<UINT>(message), 0);
  m_pReader->FinalConstruct(pipe, this, owner, endMessage);
  m_bNotInitialized = 0;
  return 1;
}

int CPipeReaderQueueThread::Startup() {
  if (m_bNotInitialized || !m_pReader) return 0;
  if (!StartDelivery()) return 0;
  return m_pReader->Start();
}

void CPipeReaderQueueThread::Shutdown() {
  if (m_pReader) {
    m_pReader->StopThread();
    m_pReader->WaitForThread();
  }
  StopDelivery();
}

void CPipeReaderQueueThread::StopThread() { StopDelivery(); }

int CPipeReaderQueueThread::PutData(const TWSockets::SDataFromAcquire* chunk) {
  if (!chunk) return 0;
  return QueueChunk(new TWSockets::SDataFromAcquire(*chunk));
}

int CPipeReaderQueueThread::SetListenerThreadPriority(int) {
  return m_pReader ? m_pReader->SetThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL) : 0;
}

}  // namespace TWPipes
