#include "libs/pipes/PipeReaderThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "libs/pipes/PipeReaderQueueThread.h"
#include "platform/os/Pipe.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWPipes {

using TWUtility::CDiagnostics;

CPipeReaderThread::CPipeReaderThread() : m_nWakeDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  m_buffer.m_nLength = 0;
}

CPipeReaderThread::~CPipeReaderThread() {
  StopThread();
  WaitForThread();
  ClosePipe();
  if (m_nWakeDescriptor >= 0) ::close(m_nWakeDescriptor);
}

int CPipeReaderThread::FinalConstruct(HANDLE pipe, CPipeReaderQueueThread* owner, HWND window, int endMessage) {
  m_hPipe = pipe;
  m_pOwner = owner;
  m_hEndWindow = window;
  m_nEndMessage = endMessage;
  return 1;
}

int CPipeReaderThread::Start() {
  if (m_nWakeDescriptor >= 0) {
    uint64_t drained;
    while (::read(m_nWakeDescriptor, &drained, sizeof drained) > 0) {
    }
  }
  m_bStop = false;
  if (StartThread()) return 1;
  m_bStop = true;
  return 0;
}

void CPipeReaderThread::StopThread() {
  m_bStop = true;
  if (m_nWakeDescriptor >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(m_nWakeDescriptor, &one, sizeof one);
  }
}

void CPipeReaderThread::ClosePipe() {
  if (m_hPipe && m_hPipe != INVALID_HANDLE_VALUE) CloseHandle(m_hPipe);
  m_hPipe = INVALID_HANDLE_VALUE;
}

DWORD CPipeReaderThread::ThreadFunction() {
  // The pipe is waited on beside the wake-up, so that a stop does not have
  // to wait for the child to write or to end.
  const int pipe = tw::os::DescriptorOf(m_hPipe);
  while (!m_bStop) {
    if (pipe >= 0 && m_nWakeDescriptor >= 0) {
      pollfd waits[2] = {{pipe, POLLIN, 0}, {m_nWakeDescriptor, POLLIN, 0}};
      if (::poll(waits, 2, -1) < 0) {
        if (errno == EINTR) continue;
      }
      if (m_bStop || (waits[1].revents & POLLIN)) break;
    }
    DWORD read = 0;
    const BOOL ok = ReadFile(m_hPipe, m_buffer.m_Data, TWSockets::SDataFromAcquire::BUFFER_SIZE, &read, nullptr);
    m_nRead = static_cast<int>(read);
    if (!ok) {
      m_bStop = true;
      // The writer closing its end is how a pipe ends, not a failure.
      const DWORD error = GetLastError();
      CDiagnostics::LogError("Pipe reader thread is exiting", error,
                             error == ERROR_BROKEN_PIPE ? CDiagnostics::LOG_INFORMATION : CDiagnostics::LOG_ERRORS);
      break;
    }
    if (read >= 1) {
      m_buffer.m_nLength = static_cast<int32_t>(read);
      m_pOwner->PutData(&m_buffer);
    }
  }
  ClosePipe();
  if (m_hEndWindow && m_nEndMessage) SendMessage(m_hEndWindow, static_cast<UINT>(m_nEndMessage), 0, 0);
  return 0;
}

}  // namespace TWPipes
