#include "terminal/link/CharQueueThread.h"

#include <string>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Messages.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {
void Log(int level, const std::string& text) { CDiagnostics::Log(text.c_str(), level); }
int64_t Now() { return static_cast<int64_t>(tw::os::CurrentTime()); }
}  // namespace

CCharQueueThread::CCharQueueThread(CCharQueue& input, CCharQueueSearchable& output, CCommandParserXML& parser,
                                   CCommandProcessorParams& params, CAlgorithm* controller,
                                   ICommandViewEntries* commandView)
    : m_input(input),
      m_output(output),
      m_parser(parser),
      m_params(params),
      m_pAlgorithm(controller),
      m_pCommandView(commandView),
      m_errorsAndWarnings(controller, commandView),
      m_tLastChar(Now()) {
  InitializeCriticalSection(&m_lock);
  m_hSemaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
  if (!m_hSemaphore) {
    CDiagnostics::LogError("CreateSemaphore failed in CCharQueueThread::CCharQueueThread().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  }
}

CCharQueueThread::~CCharQueueThread() {
  StopThread();
  if (m_hSemaphore) CloseHandle(m_hSemaphore);
  DeleteCriticalSection(&m_lock);
}

int CCharQueueThread::Start() {
  m_errorsAndWarnings.FinalConstruct();
  m_bStop = 0;
  m_input.Reopen();
  return StartThread();
}

void CCharQueueThread::StopThread() {
  m_bStop = 1;
  m_input.Close();
  Signal();
  WaitForThread();
  m_errorsAndWarnings.StopThread();
}

void CCharQueueThread::Signal() {
  if (m_hSemaphore) ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}

int CCharQueueThread::Ready() {
  OutputDebugString(tw::os::CrtFormat("CCharQueueThread: state = %d, task = %d.\n", m_nState.load(), m_nTask.load()).c_str());
  return Busy() ? 0 : 1;
}

DWORD CCharQueueThread::ThreadFunction() {
  m_bRunning = 1;
  while (!m_bStop) {
    char c = 0;
    // The gap limit counts in seconds: a run of characters reads the clock
    // at its first and then at every 256th, not for each one.
    unsigned sinceClock = 0;
    while (!m_bStop && m_input.GetBinary(c)) {
      tw::os::CriticalSectionLock hold(m_lock);
      if (sinceClock++ % 256 == 0) m_tLastChar = Now();
      Dispatch(c);
    }
    if (m_bStop) break;
    if (!m_hSemaphore || WaitForSingleObject(m_hSemaphore, INFINITE) == WAIT_FAILED) {
      OutputDebugString("CCharQueueThread: the wait for characters failed.\n");
      Sleep(100);
    }
  }
  m_bRunning = 0;
  return 0;
}

void CCharQueueThread::Dispatch(char c) {
  switch (m_nState) {
    case STATE_IDLE_0:
      break;
    case STATE_PARSING_XML_1:
      m_parser.OnRxChar(c);
      break;
    case STATE_ERRORS_AND_WARNINGS_2:
      m_errorsAndWarnings.Put(c);
      break;
    case STATE_TARGET_SEARCH_3:
      TargetSearch(c);
      break;
    case STATE_PARSE_TEXT_4:
      if (!m_output.Append(c) || m_output.QueueSize() > m_nTextLimit) EndFindTextTask();
      break;
    case STATE_FIND_TEXT_5:
      if (!m_output.Append(c)) {
        EndFindTextTask();
      } else if (m_search.Search(c)) {
        StopTimer();
        ReleaseCaller();
        m_nState = 0;
        m_nTask = 0;
      }
      break;
    default:
      Log(CDiagnostics::LOG_ERRORS, tw::os::CrtFormat("Programmer error: CQueueThread state = %d.", m_nState.load()));
      m_nState = 0;
      break;
  }
}

void CCharQueueThread::TargetSearch(char c) {
  if (!m_search.Search(c)) return;
  switch (m_nTask) {
    case TASK_SEND_COMMAND_EX:
      // The reply parser must see the reply's opening, so the target goes back in front.
      for (int i = m_search.TargetGetLength() - 1; i >= 0; --i) m_input.UnGet(m_search.TargetGetAt(i));
      m_parser.BeginParsing(m_params);
      m_nState = STATE_PARSING_XML_1;
      break;
    case TASK_FIND_TEXT:
      if (m_nTextLimit == 0) {
        EndFindTextTask();
      } else {
        m_nState = STATE_PARSE_TEXT_4;
      }
      break;
    default:
      Log(CDiagnostics::LOG_ERRORS, tw::os::CrtFormat("CCharQueueThread::TargetSearch - ERROR - state = %d, task = %d.",
                                                      m_nState.load(), m_nTask.load()));
      break;
  }
}

void CCharQueueThread::StartTimer(UINT ms, DWORD overallMs) {
  m_nTaskStart = tw::os::Ticks();
  m_nOverallMs = overallMs;
  if (m_pAlgorithm && m_pAlgorithm->GetSafeHwnd()) ::SetTimer(m_pAlgorithm->GetSafeHwnd(), kTimerId, ms, nullptr);
}

void CCharQueueThread::StopTimer() {
  if (m_pAlgorithm && m_pAlgorithm->GetSafeHwnd()) ::KillTimer(m_pAlgorithm->GetSafeHwnd(), kTimerId);
}

void CCharQueueThread::ReleaseCaller() {
  if (m_hCallerSemaphore) ReleaseSemaphore(m_hCallerSemaphore, 1, nullptr);
  m_hCallerSemaphore = nullptr;
}

void CCharQueueThread::EndFindTextTask() {
  StopTimer();
  m_nTask = 0;
  m_nState = 0;
  ReleaseCaller();
}

int CCharQueueThread::BeginTaskSendCommand() {
  tw::os::CriticalSectionLock hold(m_lock);
  if (Busy()) return 0;
  m_errorsAndWarnings.BeginTaskSendCommand();
  m_input.Cleanup();
  m_output.Cleanup();
  StartTimer(kCommandTimerMs, 0);
  m_nState = STATE_ERRORS_AND_WARNINGS_2;
  m_nTask = TASK_SEND_COMMAND;
  return 1;
}

void CCharQueueThread::EndTaskSendCommand(unsigned code) {
  if (code != 1 && code != 5 && code != 6 && code != 7 && code != 8) return;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    StopTimer();
    if (m_pAlgorithm) m_pAlgorithm->ClearFlags(2);
    m_nTask = 0;
    m_nState = 0;
  }
  if (m_pCommandView && m_pCommandView->GetCommandViewWindow()) {
    ::PostMessage(m_pCommandView->GetCommandViewWindow(), WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1),
                  static_cast<LPARAM>(-1));
  }
}

int CCharQueueThread::BeginTaskSendCommandEx(const char* target, DWORD overallMs) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (Busy()) {
    Log(CDiagnostics::LOG_ERRORS, "ERROR: CCharQueueThread::BeginTaskSendCommandEx() called while thread is busy.");
    return 0;
  }
  m_input.Cleanup();
  m_output.Cleanup();
  if (!m_search.BeginSearch(target)) return 0;
  m_nTask = TASK_SEND_COMMAND_EX;
  m_nState = STATE_TARGET_SEARCH_3;
  StartTimer(kCommandTimerMs, overallMs);
  return 1;
}

void CCharQueueThread::EndTaskSendCommandEx() {
  tw::os::CriticalSectionLock hold(m_lock);
  StopTimer();
  m_nTask = 0;
  m_nState = 0;
}

int CCharQueueThread::BeginTaskFindText(const char* target, unsigned long ms, HANDLE semaphore, int limit,
                                        DWORD overallMs) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (Busy()) {
    Log(CDiagnostics::LOG_INFORMATION, tw::os::CrtFormat("CCharQueueThread::BeginTaskFindText() - task = %d, state = %d.",
                                                         m_nTask.load(), m_nState.load()));
    return 0;
  }
  if (target && *target) {
    if (!m_search.BeginSearch(target)) return 0;
    m_nState = STATE_TARGET_SEARCH_3;
  } else if (limit > 0) {
    m_nState = STATE_PARSE_TEXT_4;
  } else {
    Log(CDiagnostics::LOG_ERRORS, "PROGRAMMER ERROR: CCharQueueThread::BeginTaskFindText - too many NULL parameters.");
    if (semaphore) ReleaseSemaphore(semaphore, 1, nullptr);
    return 0;
  }
  m_input.Cleanup();
  m_output.Cleanup();
  m_nTask = TASK_FIND_TEXT;
  m_hCallerSemaphore = semaphore;
  m_nTextLimit = limit;
  StartTimer(static_cast<UINT>(ms), overallMs);
  return 1;
}

int CCharQueueThread::BeginTaskSendCommandBadXML(const char* target, unsigned long ms, HANDLE semaphore,
                                                 DWORD overallMs) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (Busy()) {
    Log(CDiagnostics::LOG_INFORMATION, tw::os::CrtFormat("CCharQueueThread::BeginTask() - task = %d, state = %d.",
                                                         m_nTask.load(), m_nState.load()));
    return 0;
  }
  if (!target || !*target) {
    Log(CDiagnostics::LOG_ERRORS, "PROGRAMMER ERROR: CCharQueueThread::BeginTaskFindText - too many NULL parameters.");
    if (semaphore) ReleaseSemaphore(semaphore, 1, nullptr);
    return 0;
  }
  if (!m_search.BeginSearch(target)) return 0;
  m_input.Cleanup();
  m_output.Cleanup();
  m_nTask = TASK_SEND_COMMAND_BAD_XML;
  m_nState = STATE_FIND_TEXT_5;
  m_hCallerSemaphore = semaphore;
  StartTimer(static_cast<UINT>(ms), overallMs);
  return 1;
}

void CCharQueueThread::Finish(EEnd end) {
  // The controller is called without the thread's lock: it may hold locks of
  // its own that another thread holds while it calls in here.
  if (!m_pAlgorithm) return;
  if (end == EEnd::kRequest) m_pAlgorithm->EndTaskSendCommandEx(0);
  if (end == EEnd::kCommand) m_pAlgorithm->EndTaskSendCommand(8);
}

int CCharQueueThread::EndAllParsing() {
  EEnd end = EEnd::kNothing;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    switch (m_nTask) {
      case TASK_SEND_COMMAND_EX:
        m_parser.StopTimers();
        StopTimer();
        m_nTask = 0;
        m_nState = 0;
        end = EEnd::kRequest;
        break;
      case TASK_SEND_COMMAND:
        end = EEnd::kCommand;
        break;
      default:
        EndFindTextTask();
        break;
    }
  }
  Finish(end);
  return 1;
}

void CCharQueueThread::OnTimer(unsigned id) {
  if (id != kTimerId) return;
  EEnd end = EEnd::kNothing;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    const bool idle = Now() - m_tLastChar > kIdleSeconds;
    const bool overall = m_nOverallMs != 0 && m_nTask != TASK_SEND_COMMAND &&
                         tw::os::Ticks() - m_nTaskStart >= m_nOverallMs;
    if (!idle && !overall) return;
    StopTimer();
    if (overall && !idle) {
      Log(CDiagnostics::LOG_WARNINGS,
          tw::os::CrtFormat("CCharQueueThread: task %d ended at its overall limit of %lu ms.", m_nTask.load(),
                            static_cast<unsigned long>(m_nOverallMs)));
    }
    if (m_nState == STATE_PARSING_XML_1) {
      if (idle) Log(CDiagnostics::LOG_ERRORS, "Programmer error - CCharQueueThread::OnTimer - state = STATE_PARSING_XML_1.");
      m_parser.StopTimers();
      end = EEnd::kRequest;
    } else if (m_nState == STATE_FIND_TEXT_5) {
      m_nState = 0;
      m_nTask = 0;
      ReleaseCaller();
    } else if (m_nTask == TASK_SEND_COMMAND_EX) {
      end = EEnd::kRequest;
    } else if (m_nTask == TASK_SEND_COMMAND) {
      end = EEnd::kCommand;
    } else if (m_nTask == TASK_FIND_TEXT) {
      EndFindTextTask();
    }
  }
  Finish(end);
}

}  // namespace TWTerminal
