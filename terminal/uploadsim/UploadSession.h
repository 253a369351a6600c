#pragma once
// A whole memory upload through the terminal library, without a terminal
// program: a small controller with the serial link, the queue thread and
// the reply parser wakes the instrument, copies its state replies and asks
// for its memory block by block into an uploaded data file. A block whose
// count or CRC is wrong is asked again from its address. The terminals'
// upload threads do the same with their dialogs; this one serves the tests
// and UploadFromSimulator.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/os/Handles.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/CharQueue.h"
#include "terminal/link/CharQueueThread.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/CommandViewEntries.h"
#include "terminal/link/SuperComReadWrite.h"

namespace TWTerminal {

struct SUploadSessionOptions {
  int port = 0;          // COMn is n - 1
  int baud = 9600;
  bool binary = false;   // the upload type asked of the instrument
  int blockSize = 100000;
  int maxTries = 5;      // requests of one block before the upload fails
  int maxSecondsBetweenChars = 3;
  std::string outputPath;
};

class CUploadSession : public CAlgorithm, public ICommandViewEntries {
 public:
  CUploadSession();
  ~CUploadSession() override;

  // On the user-interface thread: the controller's windows and threads, the
  // port opened. 1 on success.
  int Open(const SUploadSessionOptions& options);
  void Close();
  // The upload itself, on a worker thread while the user-interface thread
  // runs its loop. 1 when the data file was finished.
  int Run();
  // Run on a worker thread while this (the user-interface) thread handles
  // its messages until the upload ends; Run's result.
  int RunWithMessageLoop();
  void Abort() { m_bAbort = true; }
  // Wakes the instrument; 1 when its prompt answered.
  int Wake() { return CommandToPrompt("\r\n", 20); }
  // One TWL 72plus file block ("UploadData=address,count") into `bytes`,
  // with the instrument's CRC; 1 when exactly `count` bytes came whose CRC
  // is the one reported.
  int UploadFileBlock(long long address, int count, std::string& bytes);
  // The bytes written into blocks, and the bytes the instrument reported.
  long long GetBytesUploaded() const { return m_nUploaded; }
  long long GetBytesInMemory() const { return m_nMemoryBytes; }
  int GetRetries() const { return m_nRetries; }
  // Characters received from the first block request to the end of the
  // last block, and the milliseconds between the two (the line's use).
  long long GetBlockCharacters() const { return m_nBlockCharacters; }
  unsigned long long GetBlockMilliseconds() const { return m_tLastBlockEnd - m_tFirstRequest; }
  const std::string& GetFailure() const { return m_strFailure; }

  void OnRxChar(char c) override;
  // Block data queued a reader's run at a time.
  void OnRxChars(std::span<const char> chars) override;
  void SendCommand(CString) override {}
  void EndTaskSendCommand(int code) override;
  void EndTaskSendCommandEx(int result) override;
  void ClearFlags(int) override {}
  void ResetFlags(int) override {}
  void OnTimer(UINT_PTR id) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The queue thread's command view is this window; nobody reads its errors.
  HWND GetCommandViewWindow() const override { return m_hWnd; }
  void DisplayErrorMessage(const CString&) override {}

 private:

  // Sends `text` until the prompt answers (at most `attempts` times, a second each).
  int CommandToPrompt(const char* text, int attempts);
  // One request: its reply's start, the element that ends it and, for a
  // block, the node that takes the Data element's content.
  // It ends within `limitMs` however steadily characters come; one that
  // ended at that limit leaves the reason in m_strLimitReached.
  int Request(const std::string& command, const char* target, const char* element, CXMLSmartNode* node,
              DWORD limitMs, bool fileBlock = false);
  void Release(int result);
  int Fail(const std::string& why);

  SUploadSessionOptions m_options;
  CSuperComReadWrite m_link;
  CCharQueue m_input;
  CCharQueueSearchable m_output;
  CCommandParserXML* m_pParser = nullptr;
  CCommandProcessorParams m_params;
  std::unique_ptr<CCharQueueThread> m_queueThread;
  HANDLE m_hReply = nullptr;
  std::mutex m_lock;
  bool m_bWaiting = false;
  int m_nResult = 0;
  std::atomic<bool> m_bWaking{false};
  std::string m_strPrompt;
  std::atomic<bool> m_bAbort{false};
  long long m_nUploaded = 0;
  long long m_nMemoryBytes = 0;
  int m_nRetries = 0;
  std::atomic<long long> m_nReceived{0};
  long long m_nBlockCharacters = 0;
  unsigned long long m_tFirstRequest = 0, m_tLastBlockEnd = 0;
  std::string m_strFailure;
  std::string m_strLimitReached;  // why the last request ended at its overall limit; empty otherwise
};

}  // namespace TWTerminal
