#pragma once
// The write pipe: cuts each command into records of at most 128 bytes for
// the writer queue thread, one command at a time.
#include <atomic>
#include <memory>

#include "libs/pipes/PipeWriterQueueThread.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"

namespace TWPipes {

class CSendPipeManager {
 public:
  CSendPipeManager();
  virtual ~CSendPipeManager();
  CSendPipeManager(const CSendPipeManager&) = delete;
  CSendPipeManager& operator=(const CSendPipeManager&) = delete;

  // A new writer for the pipe; the window and the last value are not used.
  int Initialize(HWND window, HANDLE pipe, int unused);
  int Startup();
  void Shutdown();
  // The number of bytes handed to the writer (all of them), or 0 when the
  // command could not be queued whole; then the writer is stopped.
  int SendCommand(const char* data, int length);
  int GetQueueSize() const;
  int IsInitialized() const { return !m_bNotInitialized; }

 private:
  CSendBuffer m_buffer;
  int m_bNotInitialized = 1;
  // The loss of a command is told once per writer.
  std::atomic<bool> m_bFailureLogged{false};
  std::unique_ptr<CPipeWriterQueueThread> m_pWriter;
  CRITICAL_SECTION m_lock;
};

}  // namespace TWPipes
