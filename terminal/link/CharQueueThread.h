#pragma once
// The queue thread: takes the received characters out of the controller's
// character queue one at a time and gives each to the current task: the
// reply parser (the program's own requests), the errors-and-warnings parser
// (commands the user sends), the target search, or the searchable queue from
// which a caller reads a plain-text reply. One task runs at a time; it ends
// on its own or by a time limit, checked by timer 1 of the controller's
// window (so on that window's thread): five seconds without a character, and
// for the target search and the text tasks an overall limit (the caller's,
// else kDefaultTaskLimitMs), so a line that chatters without the awaited
// text cannot hold a task for ever.
#include <atomic>
#include <cstdint>

#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "platform/utility/ThreadBase.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/CharQueue.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/CommandProcessorParams.h"
#include "terminal/link/CommandViewEntries.h"
#include "terminal/link/ParseErrorsAndWarnings.h"

namespace TWTerminal {

// Tasks and states of the queue thread.
inline constexpr int TASK_SEND_COMMAND_EX = 11;
inline constexpr int TASK_SEND_COMMAND = 12;
inline constexpr int TASK_FIND_TEXT = 13;
inline constexpr int TASK_SEND_COMMAND_BAD_XML = 14;
inline constexpr int STATE_IDLE_0 = 0;
inline constexpr int STATE_PARSING_XML_1 = 1;
inline constexpr int STATE_ERRORS_AND_WARNINGS_2 = 2;
inline constexpr int STATE_TARGET_SEARCH_3 = 3;
inline constexpr int STATE_PARSE_TEXT_4 = 4;
inline constexpr int STATE_FIND_TEXT_5 = 5;

class CCharQueueThread : public TWUtility::CThreadBase {
 public:
  static constexpr int kIdleSeconds = 5;
  static constexpr DWORD kDefaultTaskLimitMs = 120000;
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kCommandTimerMs = 4000;

  CCharQueueThread(CCharQueue& input, CCharQueueSearchable& output, CCommandParserXML& parser,
                   CCommandProcessorParams& params, CAlgorithm* controller, ICommandViewEntries* commandView);
  // Stops and joins both threads.
  ~CCharQueueThread() override;

  // Starts the errors-and-warnings parser's thread, then this one.
  int Start();
  // Ends this thread and the parser's and waits until both have ended. The
  // input queue is closed, so a reader that waits for room goes on.
  void StopThread();
  void Signal();
  int Ready();

  int BeginTaskSendCommand();
  void EndTaskSendCommand(unsigned code);
  int BeginTaskSendCommandEx(const char* target, DWORD overallMs = kDefaultTaskLimitMs);
  void EndTaskSendCommandEx();
  int BeginTaskFindText(const char* target, unsigned long ms, HANDLE semaphore, int limit,
                        DWORD overallMs = kDefaultTaskLimitMs);
  int BeginTaskSendCommandBadXML(const char* target, unsigned long ms, HANDLE semaphore,
                                 DWORD overallMs = kDefaultTaskLimitMs);
  // Ends whatever task runs, at once, and releases whoever waits on it: a
  // caller's semaphore directly, a request or an interactive command through
  // the controller (result 0, code 8).
  int EndAllParsing();
  int FoundSearchTarget() const { return m_search.FoundSearchTarget(); }
  // Timer 1 of the controller's window.
  void OnTimer(unsigned id);

  int GetTask() const { return m_nTask; }
  int GetState() const { return m_nState; }
  CParseErrorsAndWarnings& ErrorsAndWarnings() { return m_errorsAndWarnings; }

 protected:
  DWORD ThreadFunction() override;

 private:
  // What must happen outside the lock when a task ended.
  enum class EEnd { kNothing, kRequest, kCommand };

  void Dispatch(char c);
  void TargetSearch(char c);
  void EndFindTextTask();
  void StartTimer(UINT ms, DWORD overallMs);
  void StopTimer();
  void ReleaseCaller();
  void Finish(EEnd end);
  bool Busy() const { return m_nTask != 0 || m_nState != 0; }

  std::atomic<int> m_bRunning{0};
  std::atomic<int> m_bStop{1};
  CCharQueue& m_input;
  CCharQueueSearchable& m_output;
  CCommandParserXML& m_parser;
  CCommandProcessorParams& m_params;
  CFastSearch m_search;
  HANDLE m_hSemaphore = nullptr;
  CAlgorithm* m_pAlgorithm;
  ICommandViewEntries* m_pCommandView;
  CParseErrorsAndWarnings m_errorsAndWarnings;
  CRITICAL_SECTION m_lock;
  std::atomic<int> m_nTask{0};
  std::atomic<int> m_nState{0};
  HANDLE m_hCallerSemaphore = nullptr;
  int m_nTextLimit = 0;
  int64_t m_tLastChar = 0;
  uint64_t m_nTaskStart = 0;
  DWORD m_nOverallMs = 0;
};

}  // namespace TWTerminal
