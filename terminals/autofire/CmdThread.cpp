/*
 * Sends a command to the instrument and waits, on the worker thread, for the answer that ends with
 * its prompt. The reader thread puts characters into the reply queue through OnRxChar while the
 * capture flag is set; the worker sleeps on the prompt event and the cancel event and looks at the
 * queue's growth once a second. The queue keeps its text after the wait, so AnswerText and
 * RefusalInReply can be asked about the last command until the next one empties it.
 */
#include "terminals/autofire/CmdThread.h"

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/Messages.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr DWORD kSliceMs = 1000;
constexpr int kCommandPauseMs = 20;
constexpr UINT kInformationIcon = 0x40;

void Log(const std::string& text, int level = CDiagnostics::LOG_INFORMATION) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

// SendMessage returns only once the window has handled the message, so the text need live no
// longer than this call.
void CCmdThread::ShowInformation(const char* text) {
  ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_SHOW_MESSAGE, kInformationIcon, reinterpret_cast<LPARAM>(text));
}

void CCmdThread::TellNotResponding() { ::SendMessage(m_pController->GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0); }

// Does nothing when no progress window is open.
void CCmdThread::ShowProgressText(const char* text) {
  if (CWorkerThreadGUI* gui = CurrentWorkerThreadGUI())
    ::SendMessage(gui->GetSafeHwnd(), WM_PTAF_WORKER_STATUS, 0, reinterpret_cast<LPARAM>(text));
}

void CCmdThread::OnRxChar(char c) {
  // Appending never waits: a reply past the queue's size is cut, and the
  // wait sees it grow no more.
  if (m_bCapture) m_ReplyQueue.Append(c);
}

int CCmdThread::SendCommandAndSaveReply(const char* command, DWORD idleMs, DWORD limitMs, bool answerHasText) {
  // Clears the capture flag on every way out, so characters that come between commands stay out of
  // the queue.
  struct SCaptureOff {
    std::atomic<bool>& flag;
    ~SCaptureOff() { flag = false; }
  } captureOff{m_bCapture};
  // A cancel before the command: nothing goes out.
  if (m_bCancelled) return 0;
  // A cancel once the command went out stops the instrument's reply.
  const auto stop = [this] {
    // The flag is set here as well, because the cancel may have come through the event alone;
    // later commands then send nothing.
    m_bCancelled = true;
    m_pController->SendString("\x1b\r\n", kCommandPauseMs);
    Log("Cancelled.");
    return 0;
  };
  // Old bytes and the old search are cleared before the capture starts, and the capture starts
  // before the command goes out, since the echo can arrive while the text is still being sent.
  m_pController->ClearReceiveBuffer();
  m_ReplyQueue.Cleanup();
  m_pPromptWatcher->BeginSearch(false);
  m_bCapture = true;
  const DWORD start = GetTickCount();
  if (!m_pController->SendString(command, kCommandPauseMs)) {
    Log(tw::os::CrtFormat("SendCommandAndSaveReply - failed to send '%s'.", command), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (m_bCancelled) return stop();
  DWORD lastGrowth = start;
  int lastSize = m_ReplyQueue.QueueSize();
  const HANDLE handles[2] = {m_pPromptWatcher->Event(), m_pController->CancelEvent()};
  for (;;) {
    const DWORD result = WaitForMultipleObjects(2, handles, FALSE, kSliceMs);
    const DWORD now = GetTickCount();
    // With both events signalled the lower index is reported, so a finished answer returns 1 even
    // if a cancel came at the same moment.
    if (result == WAIT_OBJECT_0) {
      if (!answerHasText || AnswerComplete()) return 1;
      // The prompt of the reply before: the answer's own is awaited (looked
      // for in the queue too, should it have come while the search restarted).
      m_pPromptWatcher->BeginSearch(false);
      if (AnswerComplete()) return 1;
      continue;
    }
    if (result == WAIT_OBJECT_0 + 1) return stop();
    if (answerHasText && AnswerComplete()) return 1;
    if (result == WAIT_TIMEOUT) {
      const int size = m_ReplyQueue.QueueSize();
      // Any change of size restarts the silence clock. With idleMs at 2500, silence passes the
      // checks at about 1000 and 2000 ms and ends the wait at about 3000.
      if (size != lastSize) {
        lastSize = size;
        lastGrowth = now;
      } else if (now - lastGrowth > idleMs) {  // unsigned: right across the tick count's wrap
        Log("Timed out.");
        return 0;
      }
      // Counted from before the send and never restarted by growth. The unsigned difference holds
      // across the wrap: start 0xFFFFFF00 and now 0x00000200 give 768 ms.
      if (now - start > limitMs) {
        Log(tw::os::CrtFormat("Not responding: no prompt within %u ms of a command that goes on sending.",
                              static_cast<unsigned>(limitMs)),
            CDiagnostics::LOG_ERRORS);
        return 0;
      }
      if (!m_pController->IsPortOpen()) {
        Log("SendCommandAndSaveReply - the port was closed.", CDiagnostics::LOG_ERRORS);
        return 0;
      }
    } else if (result == WAIT_FAILED) {
      Log(tw::os::CrtFormat("WaitForMultipleObjects failed in SendCommandAndSaveReply(). Error %u.",
                            static_cast<unsigned>(GetLastError())),
          CDiagnostics::LOG_ERRORS);
      return 0;
    } else {
      Log("SendCommandAndSaveReply - undocumented return value of WaitForMultipleObjects()", CDiagnostics::LOG_ERRORS);
      return 0;
    }
    if (m_bCancelled) return stop();
  }
}

// A prompt of CR LF S> gives S>; one made of line ends alone gives an empty mark, which callers
// must allow for.
std::string CCmdThread::PromptMark() {
  const std::string prompt = m_pPromptWatcher->Prompt();
  const std::size_t mark = prompt.find_first_not_of("\r\n");
  return mark == std::string::npos ? std::string() : prompt.substr(mark);
}

std::string CCmdThread::AnswerText() {
  std::string text = m_ReplyQueue.Contents().str();
  const std::string mark = PromptMark();
  // Each turn removes one leading prompt with the line ends before it, so two late prompts ahead
  // of the answer both go. An empty mark would match everywhere and never shorten the text, hence
  // the test for it.
  for (;;) {
    const std::size_t at = text.find_first_not_of("\r\n");
    if (mark.empty() || at == std::string::npos || text.compare(at, mark.size(), mark) != 0) return text;
    text.erase(0, at + mark.size());
  }
}

bool CCmdThread::AnswerComplete() {
  const std::string text = AnswerText();
  const std::size_t at = text.find_first_not_of("\r\n");
  // The prompt counts only at the start of a line after some text: "ds", CR LF, S> is complete,
  // while S> inside a line is not.
  return at != std::string::npos && text.find("\n" + PromptMark(), at) != std::string::npos;
}

std::string CCmdThread::RefusalInReply() {
  const std::string reply = m_ReplyQueue.Contents().str();
  for (const char* word : {"?CMD", "unknown command"}) {
    const std::size_t at = reply.find(word);
    if (at == std::string::npos) continue;
    // Widens the match to its whole line: in "ds", CR LF, "?CMD ds", CR LF, S> the result is "?CMD
    // ds". A match on the first or last line, with no line end beside it, runs to that end of the
    // reply.
    const std::size_t before = reply.find_last_of("\r\n", at);
    const std::size_t first = before == std::string::npos ? 0 : before + 1;
    const std::size_t end = reply.find_first_of("\r\n", at);
    return reply.substr(first, end == std::string::npos ? std::string::npos : end - first);
  }
  return std::string();
}

}  // namespace ptaf
