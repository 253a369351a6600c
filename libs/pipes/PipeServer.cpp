#include "libs/pipes/PipeServer.h"

#include <climits>

#include "libs/sockets/SocketMessages.h"

namespace TWPipes {

namespace {

bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

}  // namespace

SPipeServerParameters::SPipeServerParameters()
    : m_hWnd(nullptr),
      m_hWritePipe(INVALID_HANDLE_VALUE),
      m_hFirstReadPipe(INVALID_HANDLE_VALUE),
      m_hSecondReadPipe(INVALID_HANDLE_VALUE) {}

SPipeServerParameters::~SPipeServerParameters() = default;

CPipeServer::CPipeServer() = default;

CPipeServer::~CPipeServer() { Cleanup(); }

int CPipeServer::Initialize(const SPipeServerParameters* parameters) {
  Cleanup();
  m_bNotInitialized = 1;
  if (!parameters) return 0;
  bool ready = true;
  if (IsValid(parameters->m_hFirstReadPipe)) {
    m_pFirstReader = std::make_unique<CPipeReaderQueueThread>();
    ready = m_pFirstReader->Initialize(parameters->m_hWnd, parameters->m_hFirstReadPipe,
                                       TWSockets::MSG_TEXT_FIRST, 0) && ready;
  }
  if (IsValid(parameters->m_hSecondReadPipe)) {
    m_pSecondReader = std::make_unique<CPipeReaderQueueThread>();
    ready = m_pSecondReader->Initialize(parameters->m_hWnd, parameters->m_hSecondReadPipe,
                                        TWSockets::MSG_TEXT_SECOND, 0) && ready;
  }
  if (IsValid(parameters->m_hWritePipe)) {
    m_pSender = std::make_unique<CSendPipeManager>();
    ready = m_pSender->Initialize(parameters->m_hWnd, parameters->m_hWritePipe, 0) && ready;
  }
  if (!ready || !m_pFirstReader || !m_pSecondReader || !m_pSender) return 0;
  m_bNotInitialized = 0;
  return 1;
}

int CPipeServer::Startup() {
  if (m_bNotInitialized) return 0;
  for (CPipeReaderQueueThread* reader : {m_pFirstReader.get(), m_pSecondReader.get()}) {
    if (!reader || !reader->IsInitialized() || !reader->Startup()) return 0;
  }
  if (!m_pSender || !m_pSender->IsInitialized()) return 0;
  return m_pSender->Startup();
}

int CPipeServer::Shutdown() {
  for (CPipeReaderQueueThread* reader : {m_pFirstReader.get(), m_pSecondReader.get()})
    if (reader) reader->Shutdown();
  if (m_pSender) m_pSender->Shutdown();
  return 1;
}

int CPipeServer::SendCommand(const char* data, unsigned length) {
  if (!m_pSender) return 0;
  if (length > static_cast<unsigned>(INT_MAX)) return 0;
  return m_pSender->SendCommand(data, static_cast<int>(length));
}

int CPipeServer::GetWriteQueueSize() const { return m_pSender ? m_pSender->GetQueueSize() : 0; }

void CPipeServer::Cleanup() {
  Shutdown();
  m_pFirstReader.reset();
  m_pSecondReader.reset();
  m_pSender.reset();
}

}  // namespace TWPipes
