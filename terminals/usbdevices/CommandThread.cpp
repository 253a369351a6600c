/*
 * Sends a command to the instrument and blocks the worker until its reply is parsed, goes silent,
 * overruns its limit or the shutdown event is set. Each send resets the parser-done event, starts
 * a new parse through PrepareParse, writes with overlapped I/O and then waits. The byte count,
 * parser result and overrun mark are shared with the reader's thread under m_lock. Failures mostly
 * go through Abort, which calls SendCommandEx again for the escape command and so overwrites that
 * shared state.
 */
#include "terminals/usbdevices/CommandThread.h"

#include <cstdio>
#include <cstring>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/usb/UsbDevice.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

// Null gives an empty string. The result serves the log and the stored command name only; the
// device gets the untrimmed text with its line end.
std::string WithoutTrailingWhiteSpace(const char* text) {
  std::string trimmed = text ? text : "";
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\r' || trimmed.back() == '\n' ||
                              trimmed.back() == '\t'))
    trimmed.pop_back();
  return trimmed;
}

}  // namespace

CCommandThread::CCommandThread(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone,
                               TWTerminal::CCommandParserXML* parser, TWUtility::CThreadBase* reader,
                               CUploadProgress* progress, int instance)
    : m_pProgress(progress),
      m_pParser(parser),
      m_phDevice(device),
      m_phEventShutdown(shutdown),
      m_phEventSignalParserDone(parserDone),
      m_pReader(reader),
      m_nInstance(instance) {
  InitializeCriticalSection(&m_lock);
}

CCommandThread::~CCommandThread() {
  m_params.Cleanup();
  DeleteCriticalSection(&m_lock);
}

void CCommandThread::SetExitFlag() {
  {
    tw::os::CriticalSectionLock hold(m_lock);
    m_bExitFlag = true;
  }
  OutputDebugString(
      tw::os::CrtFormat("SetExitFlag called - instance = %d. ----------------------------------------\r\n", m_nInstance)
          .c_str());
}

bool CCommandThread::GetExitFlag() const {
  tw::os::CriticalSectionLock hold(const_cast<CRITICAL_SECTION&>(m_lock));
  return m_bExitFlag;
}

int CCommandThread::GetReceivedByteCount() {
  tw::os::CriticalSectionLock hold(m_lock);
  return m_nReceived;
}

bool CCommandThread::ReplyOverran() {
  tw::os::CriticalSectionLock hold(m_lock);
  return m_bReplyOverran;
}

bool CCommandThread::EndOverrunReply() {
  // The limit itself is still allowed: with a limit of 100, the reply passes at 100 bytes and is
  // ended at 101. Zero or less turns the check off.
  if (m_nReplyCharLimit <= 0 || m_nReceived <= m_nReplyCharLimit) return false;
  m_bReplyOverran = true;
  m_bWaiting = false;
  return true;
}

// Must run before the command is written, or the first reply bytes could meet the previous
// command's parse. The lock is held throughout, so the counters, the parser and the waiting flag
// change together as seen by other holders of the lock.
void CCommandThread::PrepareParse(BOOL upload, long long replyCharLimit) {
  tw::os::CriticalSectionLock hold(m_lock);
  m_nReceived = 0;
  m_nParserResult = 0;
  m_nReplyCharLimit = replyCharLimit;
  m_bReplyOverran = false;
  // An abort's escape command comes through here too, so after an aborted upload GetUploadNode
  // gives null, not the partly filled node.
  m_pUploadNode = nullptr;
  m_params.Cleanup();
  // The worker measures the reply's silence itself: no timer on the parser's
  // window, which may outlive this worker and its parameters.
  m_params.m_bUseTimer = 0;
  if (upload) {
    auto* tag = new TWTerminal::CCommandProcessorLookForTags;
    std::snprintf(tag->m_szTag, sizeof tag->m_szTag, "%s", "Data");
    // The format is read here, once per command, so SetBinaryUpload has to be called before the
    // upload is sent.
    if (m_bBinaryUpload)
      m_pUploadNode = new TWTerminal::CXMLSmartNodeForUploadBinary;
    else
      m_pUploadNode = new TWTerminal::CXMLSmartNodeForUploadHex;
    tag->m_pSmartNode = m_pUploadNode;
    m_params.AddTagToLookForOnPush(tag);
  }
  m_pParser->BeginParsing(m_params);
  m_bWaiting = true;
}

BOOL CCommandThread::Write(const char* text) {
  OVERLAPPED write{};
  write.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!write.hEvent) {
    CDiagnostics::LogError(tw::os::CrtFormat("Instance %d - CreateEvent() failed in SendCommandEx().", m_nInstance).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  const DWORD length = static_cast<DWORD>(std::strlen(text));
  DWORD written = 0;
  const char* failure = nullptr;
  DWORD error = 0;
  // A write can succeed yet go short without setting an error; clearing the old value keeps an
  // unrelated earlier code out of the log.
  SetLastError(ERROR_SUCCESS);
  const BOOL done = WriteFile(*m_phDevice, text, length, &written, &write);
  if (!done && GetLastError() == ERROR_IO_PENDING) {
    const HANDLE waits[2] = {write.hEvent, *m_phEventShutdown};
    // If both events are set, the lower index wins and the finished write is reported. On shutdown
    // the write is cancelled and no escape command follows.
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
      CDiagnostics::Log("SendCommandEx - shutdown event was signaled.", CDiagnostics::LOG_INFORMATION);
      CancelIo(*m_phDevice);
      CloseHandle(write.hEvent);
      return FALSE;
    }
    if (!GetOverlappedResult(*m_phDevice, &write, &written, FALSE) || written != length) {
      failure = "GetOverlappedResult() failed, Send.";
      error = GetLastError();
    }
  } else if (!done || written != length) {
    failure = "WriteFile failed (1).";
    error = GetLastError();
  }
  if (!CloseHandle(write.hEvent))
    CDiagnostics::LogError("Send failed to close a handle to an event which it created.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  // Reported only after the event is closed: the error was saved before CloseHandle could change
  // it, and Abort comes back into this method with an event of its own.
  if (failure) {
    Abort(failure, error);
    return FALSE;
  }
  return TRUE;
}

BOOL CCommandThread::SendCommandEx(const char* command, BOOL upload, long long replyCharLimit) {
  // Once the exit flag is set, TRUE means that the escape command was answered, not the caller's
  // command. A caller that must tell them apart has to ask GetExitFlag.
  if (GetExitFlag()) command = kEscapeCommand;
  const std::string shown = WithoutTrailingWhiteSpace(command);
  CDiagnostics::Log(tw::os::CrtFormat("CCommandThread instance %d: Sending command %s", m_nInstance, shown.c_str()).c_str(),
                    CDiagnostics::LOG_INFORMATION);
  if (!m_phEventSignalParserDone || !*m_phEventSignalParserDone) {
    CDiagnostics::Log(
        tw::os::CrtFormat("Instance %d - SendCommandEx has invalid event handles and cannot continue.", m_nInstance).c_str(),
        CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  // Done before the write, so that a signal left from an earlier reply cannot end this wait at
  // once, and a quick reply to this command is not wiped out.
  if (!ResetEvent(*m_phEventSignalParserDone)) {
    CDiagnostics::LogError(tw::os::CrtFormat("Instance %d - ResetEvent failed in SendCommandEx.", m_nInstance).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  std::snprintf(m_params.m_szCommand, sizeof m_params.m_szCommand, "%s", shown.c_str());
  PrepareParse(upload, replyCharLimit);
  if (*m_phDevice == INVALID_HANDLE_VALUE) {
    CDiagnostics::Log(tw::os::CrtFormat("Instance %d - Handle to the USB device is not valid - SendCommandEx cannot "
                                        "continue.",
                                        m_nInstance)
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  if (!Write(command)) return FALSE;

  int lastCount;
  // The silence is measured from the end of the write, so a slow write does not use up the reply's
  // time.
  DWORD lastTime = GetTickCount();
  {
    tw::os::CriticalSectionLock hold(m_lock);
    lastCount = m_nReceived;
  }
  const HANDLE waits[2] = {*m_phEventSignalParserDone, *m_phEventShutdown};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, kReplyCheckMs);
    if (woken == WAIT_OBJECT_0) {
      int result;
      bool overran;
      {
        tw::os::CriticalSectionLock hold(m_lock);
        m_bWaiting = false;
        // Copied before any Abort, whose escape command resets both values in PrepareParse.
        result = m_nParserResult;
        overran = m_bReplyOverran;
      }
      if (overran) {
        Abort("the reply ran past what its command can bring.", 0);
        // The abort's own escape command is another: the caller asks of this one.
        tw::os::CriticalSectionLock hold(m_lock);
        m_bReplyOverran = true;
        return FALSE;
      }
      if (upload)
        CDiagnostics::Log(
            tw::os::CrtFormat("Instance %d: Finished getting results from %s", m_nInstance, shown.c_str()).c_str(),
            CDiagnostics::LOG_INFORMATION);
      switch (result) {
        case TWTerminal::PARSER_REPLY_COMPLETE: return TRUE;
        case TWTerminal::PARSER_PARSE_ERROR: Abort("parse error.", 0); break;
        case TWTerminal::PARSER_OUT_OF_MEMORY: Abort("catastrophic error while parsing reply to command.", 0); break;
        default: Abort("failed to parse reply to command.", 0); break;
      }
      return FALSE;
    }
    if (woken == WAIT_TIMEOUT) {
      // The reply may take as long as it likes while bytes keep coming.
      const DWORD now = GetTickCount();
      bool timedOut = false;
      {
        tw::os::CriticalSectionLock hold(m_lock);
        // Silence counts from the check that last saw new bytes, not from the byte itself. With
        // checks each 1000 ms, a byte just after the check at 10000 is seen at 11000 and the
        // timeout falls at 14000, almost 4 seconds after it.
        if (m_nReceived > lastCount) {
          lastCount = m_nReceived;
          lastTime = now;
        } else if (now < lastTime) {
          lastTime = now;  // the tick count wrapped: measure the silence afresh
        } else if (now - lastTime >= kReplySilenceMs) {
          timedOut = true;
        }
      }
      // A reader that has ended (the device went away) brings no more.
      if (!timedOut && m_pReader && !m_pReader->IsThreadRunning()) {
        Abort("the device's reader has ended.", 0);
        return FALSE;
      }
      if (!timedOut) continue;
      Abort("timeout.", 0);
      return FALSE;
    }
    if (woken == WAIT_OBJECT_0 + 1) {
      CDiagnostics::Log("SendCommandEx - shutdown event was signaled.", CDiagnostics::LOG_INFORMATION);
      return FALSE;
    }
    Abort("WaitForSingleObject failed in SendCommandEx.", GetLastError());
    return FALSE;
  }
}

void CCommandThread::Abort(const char* reason, DWORD error) {
  const std::string text = tw::os::CrtFormat("Instance %d - %s", m_nInstance, reason);
  if (error != 0)
    CDiagnostics::LogError(text.c_str(), error, CDiagnostics::LOG_ERRORS);
  else
    CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
  // This thread's own operations only; none pending is no failure.
  if (!CancelIo(*m_phDevice) && GetLastError() != ERROR_NOT_FOUND)
    CDiagnostics::LogError(tw::os::CrtFormat("Instance %d - CancelIo failed in SendCommandEx().", m_nInstance).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
  // The instrument leaves whatever it was doing. The escape is sent once:
  // its own failure (an unplugged device fails every write) aborts nothing more.
  if (m_bAborting) return;
  // Limits the recursion to one level: if the escape command fails as well, the inner Abort logs,
  // cancels and returns above. The escape waits for its own reply, so a failed command can hold
  // the worker for a second silence period.
  m_bAborting = true;
  SendCommandEx(kEscapeCommand, FALSE);
  m_bAborting = false;
}

}  // namespace usbDevices

namespace usbDevices {

// Unlike SendCommandEx, this ignores the exit flag, and a late or badly parsed reply returns FALSE
// without an escape command. A failed write or a failed wait still aborts.
BOOL CCommandThread::SendTimedCommand(const std::function<std::string()>& beforeWrite, DWORD replyLimitMs,
                                      DWORD* writeMs, DWORD* replyMs) {
  if (!m_phEventSignalParserDone || !*m_phEventSignalParserDone || !ResetEvent(*m_phEventSignalParserDone)) return FALSE;
  // The command's text is not known until beforeWrite returns, so the name stays empty while the
  // parse is started.
  m_params.m_szCommand[0] = '\0';
  PrepareParse(FALSE);
  if (*m_phDevice == INVALID_HANDLE_VALUE) {
    CDiagnostics::Log("SetTime failed - handle to device is not valid.", CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  // Called last, with the parse already running, so that little time passes between the moment it
  // picks and the write.
  const std::string command = beforeWrite();
  if (command.empty()) return FALSE;
  std::snprintf(m_params.m_szCommand, sizeof m_params.m_szCommand, "%s", WithoutTrailingWhiteSpace(command.c_str()).c_str());
  const DWORD writeStart = GetTickCount();
  if (!Write(command.c_str())) return FALSE;
  const DWORD replyStart = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFB to 5 gives 10 ms.
  // This is set only after a successful write, while the reply time is also set on a timeout.
  if (writeMs) *writeMs = replyStart - writeStart;
  const HANDLE waits[2] = {*m_phEventSignalParserDone, *m_phEventShutdown};
  // One fixed limit for the whole reply; bytes that keep coming do not extend it.
  const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, replyLimitMs);
  if (replyMs) *replyMs = GetTickCount() - replyStart;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    m_bWaiting = false;
  }
  if (woken == WAIT_OBJECT_0) {
    tw::os::CriticalSectionLock hold(m_lock);
    return m_nParserResult == TWTerminal::PARSER_REPLY_COMPLETE;
  }
  if (woken == WAIT_TIMEOUT) {
    CDiagnostics::Log(tw::os::CrtFormat("Instance %d - no reply to %s within %u ms.", m_nInstance,
                                        m_params.m_szCommand, static_cast<unsigned>(replyLimitMs))
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  if (woken == WAIT_OBJECT_0 + 1) {
    CDiagnostics::Log("SendCommandEx - shutdown event was signaled.", CDiagnostics::LOG_INFORMATION);
    return FALSE;
  }
  Abort("WaitForSingleObject failed in SendCommandEx.", GetLastError());
  return FALSE;
}

}  // namespace usbDevices
