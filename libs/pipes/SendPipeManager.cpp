#include "libs/pipes/SendPipeManager.h"

#include <algorithm>

#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWPipes {

using TWUtility::CDiagnostics;

CSendPipeManager::CSendPipeManager() { InitializeCriticalSection(&m_lock); }

CSendPipeManager::~CSendPipeManager() {
  m_pWriter.reset();
  DeleteCriticalSection(&m_lock);
}

int CSendPipeManager::Initialize(HWND, HANDLE pipe, int) {
  m_pWriter.reset();
  m_pWriter = std::make_unique<CPipeWriterQueueThread>();
  m_bFailureLogged = false;
  if (!m_pWriter->FinalConstruct(pipe)) return 0;
  m_bNotInitialized = 0;
  return 1;
}

int CSendPipeManager::Startup() {
  if (m_bNotInitialized || !m_pWriter) return 0;
  return m_pWriter->Start();
}

void CSendPipeManager::Shutdown() {
  if (m_pWriter) {
    m_pWriter->StopThread();
    m_pWriter->WaitForThread();
  }
}

int CSendPipeManager::SendCommand(const char* data, int length) {
  if (!m_pWriter) {
    OutputDebugString("Bad pointer in CSendPipeManager::SendCommand\n");
    return 0;
  }
  if (length > 0 && !data) return 0;
  int handed = 0;
  bool failed = false;
  {
    // The records of one command stay together in the queue.
    tw::os::CriticalSectionLock lock(m_lock);
    while (handed < length && !failed) {
      m_buffer.Clear();
      const int n = std::min(CSendBuffer::BUFFER_SIZE, length - handed);
      m_buffer.AppendData(data + handed, n);
      if (m_pWriter->Put(&m_buffer) == 0)
        failed = true;
      else
        handed += n;
    }
  }
  if (!failed) return handed;
  // Refused for the writer's reason: none when it was stopped on purpose,
  // the pipe's end when the program at the other end has gone (which the
  // link's owner tells), else the failure. Told once per writer.
  const DWORD error = GetLastError();
  const bool linkEnded = m_pWriter->HasEnded() && (error == 0 || error == ERROR_BROKEN_PIPE);
  if (linkEnded && error == 0)
    OutputDebugString("CSendPipeManager::SendCommand - the writer has stopped\n");
  else if (!m_bFailureLogged.exchange(true))
    CDiagnostics::LogError("Failed to send command via pipe", error,
                           linkEnded ? CDiagnostics::LOG_INFORMATION : CDiagnostics::LOG_ERRORS);
  m_pWriter->StopThread();
  return 0;
}

int CSendPipeManager::GetQueueSize() const { return m_pWriter ? m_pWriter->GetQueueSize() : 0; }

}  // namespace TWPipes
