#pragma once
// The base of the controller's command threads (programming, arming,
// uploads, the send script, setting the clock or the baud rate, the
// diagnostics): a worker on TWUtility::CThreadBase that sends a command and
// collects the instrument's answer until its prompt comes back. While the
// takes-characters flag is set the controller hands every received
// character to OnRxChar; while the capture flag is set it goes into the
// reply queue.
#include <atomic>
#include <string>

#include "platform/os/Win.h"
#include "platform/utility/ThreadBase.h"
#include "terminals/autofire/CharDeque.h"

namespace ptaf {

class CAlgorithm;
class CGetPrompt;

// The bound of every wait of the command threads besides its silence limit,
// unless the caller gives another: an instrument that keeps sending without
// its prompt does not hold the worker for ever.
inline constexpr DWORD kDefaultCommandLimitMs = 120000;

class CCmdThread : public TWUtility::CThreadBase {
 public:
  CCmdThread() = default;
  ~CCmdThread() override = default;

  void SetController(CAlgorithm* controller) { m_pController = controller; }
  void SetPromptWatcher(CGetPrompt* watcher) { m_pPromptWatcher = watcher; }
  // One received character, on the reader thread.
  virtual void OnRxChar(char c);

  // Sends `command` (20 ms a character) and collects the answer in the reply
  // queue until the prompt comes: 1. 0 when the text could not be sent, on
  // cancel (nothing is sent after a cancel; once the command went out, ESC CR
  // LF goes to the instrument, however the cancel came), when nothing has come for
  // `idleMs` (tested once a second), when `limitMs` have passed without the
  // prompt ("not responding"), or when the port closed.
  // With `answerHasText` the answer holds text before its prompt: a prompt
  // with only line ends before it is that of the reply before, come late,
  // and the answer runs on to the prompt after its text.
  int SendCommandAndSaveReply(const char* command, DWORD idleMs, DWORD limitMs = kDefaultCommandLimitMs,
                              bool answerHasText = false);
  // The reply queue's text past such late prompts.
  std::string AnswerText();
  // The line of the reply queue in which the instrument refused the command
  // ("?CMD ..." from a sampler, "unknown command: ..." from a CTD); empty
  // when it took it. Its prompt follows a refusal as it follows any answer.
  std::string RefusalInReply();

  std::atomic<bool> m_bTakesCharacters{false};
  std::atomic<bool> m_bCancelled{false};
  CCharDeque m_ReplyQueue;
  std::atomic<bool> m_bCapture{false};

 protected:
  // On the controller's window thread: a message box with the information
  // icon (1043), the not-responding message (1045), the text of the open
  // progress window (1052).
  void ShowInformation(const char* text);
  void TellNotResponding();
  void ShowProgressText(const char* text);

  CAlgorithm* m_pController = nullptr;
  CGetPrompt* m_pPromptWatcher = nullptr;

 private:
  // The prompt the watcher looks for without its line end ("S>").
  std::string PromptMark();
  // The answer's text and its own prompt after it are in the queue.
  bool AnswerComplete();
};

}  // namespace ptaf
