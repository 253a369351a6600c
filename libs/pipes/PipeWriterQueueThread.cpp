#include "libs/pipes/PipeWriterQueueThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Pipe.h"
#include "platform/os/Sync.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWPipes {

using TWUtility::CDiagnostics;

CPipeWriterQueueThread::CPipeWriterQueueThread(const char* name)
    : m_nWakeDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  std::string nickname = "CPipeWriterQueueThread";
  if (name && *name) nickname += std::string(" - ") + name;
  SetNickname(nickname.c_str());
}

CPipeWriterQueueThread::~CPipeWriterQueueThread() {
  StopThread();
  WaitForThread();
  m_queue.clear();
  if (m_nWakeDescriptor >= 0) ::close(m_nWakeDescriptor);
}

int CPipeWriterQueueThread::FinalConstruct(HANDLE pipe) {
  m_hPipe = pipe;
  if (!m_lock.Initialize() || m_nWakeDescriptor < 0) {
    std::fputs("CPipeWriterQueueThread::FinalConstruct failed!!!!!!!!\n", stdout);
    OutputDebugString("CPipeWriterQueueThread::FinalConstruct failed!!!!!!!!\n");
    return 0;
  }
  return 1;
}

int CPipeWriterQueueThread::Start() {
  if (m_bEnded || !m_lock.HandleOK()) return 0;
  m_bStop = false;
  if (StartThread()) return 1;
  m_bStop = true;
  return 0;
}

int CPipeWriterQueueThread::Put(const CSendBuffer* record) {
  if (!record) return 0;
  if (m_bEnded) {
    // Refused for the reason the writer stopped.
    SetLastError(m_dwEndError);
    return 0;
  }
  if (m_lock.Please() != 0) {
    OutputDebugString("CPipeWriterQueueThread::Put() failed - bad semaphore\n");
    return 0;
  }
  int size = 0;
  try {
    m_queue.push_back(*record);
    size = static_cast<int>(m_queue.size());
    m_nQueueSize = size;
  } catch (const std::bad_alloc&) {
    size = 0;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  // The thread waits only after it found the queue empty under the lock.
  if (size == 1) SignalThread();
  m_lock.ThankYou();
  return size;
}

void CPipeWriterQueueThread::StopThread() {
  m_bEnded = true;
  m_bStop = true;
  SignalThread();
  if (m_nWakeDescriptor >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(m_nWakeDescriptor, &one, sizeof one);
  }
  HANDLE pipe = TakePipe();
  if (pipe && pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
}

HANDLE CPipeWriterQueueThread::TakePipe() {
  const bool locked = m_lock.Please() == 0;
  HANDLE pipe = m_hPipe;
  m_hPipe = INVALID_HANDLE_VALUE;
  if (locked) m_lock.ThankYou();
  return pipe;
}

int CPipeWriterQueueThread::SignalThread() {
  m_wake.Signal();  // one signal is kept until the thread waits
  return 1;
}

DWORD CPipeWriterQueueThread::ThreadFunction() {
  DWORD result = 0;
  while (!m_bStop) {
    if (m_lock.Please() != 0) {
      CDiagnostics::Log("CPipeWriterQueueThread::ThreadFunction - bad queue semaphore", CDiagnostics::LOG_ERRORS);
      result = 1;
      break;
    }
    m_nQueueSize = static_cast<int>(m_queue.size());
    if (m_queue.empty()) {
      m_lock.ThankYou();
      m_wake.Wait();
      continue;
    }
    const CSendBuffer record = m_queue.front();
    m_queue.pop_front();
    // A reference of its own, so that a stop that closes the pipe meanwhile
    // cannot pull the pipe away under the write.
    HANDLE pipe = m_hPipe;
    const bool held = tw::os::AddHandleReference(pipe);
    m_lock.ThankYou();
    if (record.GetSize() == 0) {
      if (held) CloseHandle(pipe);
      continue;
    }
    if (!held) {
      if (m_bStop) break;  // stopped while the record was taken
      m_dwEndError = GetLastError();
      CDiagnostics::LogError("CPipeWriterQueueThread::ThreadFunction - no pipe to write to", m_dwEndError,
                             CDiagnostics::LOG_ERRORS);
      result = 1;
      break;
    }
    const int descriptor = tw::os::DescriptorOf(pipe);
    if (descriptor >= 0 && m_nWakeDescriptor >= 0) {
      // Waits for room beside the wake-up: a child that stops reading must
      // not keep the writer from stopping.
      pollfd waits[2] = {{descriptor, POLLOUT, 0}, {m_nWakeDescriptor, POLLIN, 0}};
      while (::poll(waits, 2, -1) < 0 && errno == EINTR) {
      }
      if (m_bStop || (waits[1].revents & POLLIN)) {
        CloseHandle(pipe);
        break;
      }
    }
    DWORD count = 0;
    const bool written =
        WriteFile(pipe, record.GetBuffer(), static_cast<DWORD>(record.GetSize()), &count, nullptr) && count != 0;
    const DWORD error = GetLastError();
    CloseHandle(pipe);
    if (!written) {
      m_dwEndError = error;
      // A reader that has gone (the program at the other end ended) is the
      // link's end, which its owner tells; any other failure is an error.
      CDiagnostics::LogError("CPipeWriterQueueThread::ThreadFunction - WriteFile failed", error,
                             error == ERROR_BROKEN_PIPE ? CDiagnostics::LOG_INFORMATION : CDiagnostics::LOG_ERRORS);
      result = 1;
      break;
    }
  }
  m_bEnded = true;
  return result;
}

}  // namespace TWPipes
