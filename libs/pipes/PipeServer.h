#pragma once
// Serves the three anonymous pipes that join a program to a child process it
// started: the child's standard output and standard error are read and
// delivered to an owner window as texts (messages 1232 and 1233, with the
// backlog report 1236), and commands are written to its standard input.
// Nothing is added to what crosses the pipes: the two programs agree on their
// texts themselves.
//
// The server does not own the pipe handles it is given, but its threads
// close them: a reader closes its pipe when it ends, and stopping the writer
// closes the write pipe.
#include <memory>

#include "libs/pipes/PipeReaderQueueThread.h"
#include "libs/pipes/SendPipeManager.h"

namespace TWPipes {

struct SPipeServerParameters {
  SPipeServerParameters();
  ~SPipeServerParameters();
  SPipeServerParameters(const SPipeServerParameters& other) = default;
  SPipeServerParameters& operator=(const SPipeServerParameters& other) = default;

  HWND m_hWnd;               // gets 1232, 1233 and 1236
  HANDLE m_hWritePipe;       // the child's standard input
  HANDLE m_hFirstReadPipe;   // its standard output: message 1232
  HANDLE m_hSecondReadPipe;  // its standard error: message 1233
};

class CPipeServer {
 public:
  CPipeServer();
  virtual ~CPipeServer();
  CPipeServer(const CPipeServer&) = delete;
  CPipeServer& operator=(const CPipeServer&) = delete;

  // Discards any earlier threads, then prepares the three pipes; 1 only
  // when all three are given and ready.
  int Initialize(const SPipeServerParameters* parameters);
  // Starts the five threads; 0 when not initialised or one does not start.
  int Startup();
  // Stops the threads; a new Initialize is needed before the next Startup.
  // Always 1.
  int Shutdown();
  // The bytes of the command handed to the writer, 0 on failure.
  int SendCommand(const char* data, unsigned length);
  int GetWriteQueueSize() const;
  int IsInitialized() const { return !m_bNotInitialized; }

 private:
  void Cleanup();

  std::unique_ptr<CPipeReaderQueueThread> m_pFirstReader;
  std::unique_ptr<CPipeReaderQueueThread> m_pSecondReader;
  std::unique_ptr<CSendPipeManager> m_pSender;
  int m_bNotInitialized = 1;
};

}  // namespace TWPipes
