#pragma once
// The base of every PortalkUSB worker that talks to an instrument over its
// USB link: SendCommandEx writes one command in one overlapped write and
// waits for the reader (USBReadWriteParse.h) to have fed the whole reply to
// the reply parser. A reply may take any time while bytes keep coming; three
// seconds without one end it. After SetExitFlag every command goes out as the
// escape command, ESC CR LF. A failed write or reply aborts: the pending I/O
// is cancelled and one escape command is sent (never another from within it).
//
// The worker holds pointers to its connection's device handle and events
// (LinkConnection.h), so a handle the owner replaces is seen here too.
#include <atomic>
#include <functional>
#include <string>

#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "platform/utility/ThreadBase.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/CommandProcessorParams.h"
#include "terminal/link/XMLSmartNodeForUpload.h"

namespace usbDevices {

class CUploadProgress;
class CUSBReadWriteParse;

inline constexpr char kEscapeCommand[] = "\x1B\r\n";
// The silence that ends a reply, and the period the wait for it looks at it.
inline constexpr DWORD kReplySilenceMs = 3000;
inline constexpr DWORD kReplyCheckMs = 1000;

class CCommandThread : public TWUtility::CThreadBase {
 public:
  CCommandThread(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone, TWTerminal::CCommandParserXML* parser,
                 TWUtility::CThreadBase* reader, CUploadProgress* progress, int instance);
  ~CCommandThread() override;

  // Writes the command as given (the caller ends it with CR LF) and waits for
  // its parsed reply: TRUE only when the parser found it complete. With
  // `upload` the reply's Data element is captured into the upload node. A
  // reply that brings more than `replyCharLimit` characters (0: no limit)
  // without its end is garbage, and ended at once (ReplyOverran says so).
  BOOL SendCommandEx(const char* command, BOOL upload = FALSE, long long replyCharLimit = 0);
  // Whether the last command's reply ran past its character limit.
  bool ReplyOverran();
  void SetExitFlag();
  bool GetExitFlag() const;
  // The owner is cleaning the connection up: the worker's last report would
  // reach nobody who wants it, and is left out.
  void SetOwnerGone() { m_bOwnerGone = true; }
  bool IsOwnerGone() const { return m_bOwnerGone; }

  TWTerminal::CCommandParserXML* GetParser() const { return m_pParser; }
  // The capture node of the last upload command (null for other commands).
  TWTerminal::CXMLSmartNodeForUpload* GetUploadNode() const { return m_pUploadNode; }
  int GetInstance() const { return m_nInstance; }
  CUploadProgress* GetProgress() const { return m_pProgress; }
  // Bytes received since the last command was prepared.
  int GetReceivedByteCount();
  void SetBinaryUpload(bool binary) { m_bBinaryUpload = binary; }
  // The set-clock commands' own sending: the reply parse is started before
  // the caller times the moment to write (`beforeWrite` returns the command,
  // or empty when it cannot be timed), then the command is written and its
  // reply has `replyLimitMs` to end. The write's and the reply's times go to
  // `writeMs` and `replyMs`.
  BOOL SendTimedCommand(const std::function<std::string()>& beforeWrite, DWORD replyLimitMs, DWORD* writeMs,
                        DWORD* replyMs);
  bool IsBinaryUpload() const { return m_bBinaryUpload; }

 protected:
  // Logs the reason, cancels the device's I/O and sends one escape command
  // (whose own failure aborts nothing).
  void Abort(const char* reason, DWORD error);

 private:
  friend class CUSBReadWriteParse;
  void PrepareParse(BOOL upload, long long replyCharLimit = 0);
  // On the reader's thread, the lock held: ends the wait for a reply past
  // its character limit. True when it did.
  bool EndOverrunReply();
  // Writes the whole text; FALSE after logging (and aborting, when the write
  // failed) when it did not go whole or the shutdown came first.
  BOOL Write(const char* text);

  CRITICAL_SECTION m_lock;  // the parser result, the waiting flag, the count and the start of a parse
  bool m_bBinaryUpload = true;
  int m_nParserResult = 0;
  bool m_bExitFlag = false;
  bool m_bWaiting = false;
  int m_nReceived = 0;
  long long m_nReplyCharLimit = 0;
  bool m_bReplyOverran = false;
  CUploadProgress* m_pProgress;
  TWTerminal::CCommandParserXML* m_pParser;
  HANDLE* m_phDevice;
  HANDLE* m_phEventShutdown;
  HANDLE* m_phEventSignalParserDone;
  TWUtility::CThreadBase* m_pReader;
  TWTerminal::CCommandProcessorParams m_params;
  int m_nInstance;
  TWTerminal::CXMLSmartNodeForUpload* m_pUploadNode = nullptr;
  bool m_bAborting = false;
  std::atomic<bool> m_bOwnerGone{false};
};

}  // namespace usbDevices
