// The controller's services beyond connecting: the instrument's clock set on
// a second boundary, the configuration data and cast headers read as text
// for the upload thread, the escape and the start of a send script.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "platform/mfc/Afx.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/MultimediaTimers.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/Application.h"
#include "terminal/link/CommandViewEntries.h"
#include "terminal/link/ParseErrorsAndWarnings.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk232/Rs232Protocol.h"
#include "terminals/portalkv2/shell/DialogFolders.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

// This limit goes to the queue thread's task, not to the wait in
// WriteInstrumentStateBlock_GetCD_TheHardWay, which has no limit of its own.
constexpr DWORD kConfigurationDataLimitMs = 15000;
constexpr int kConfigurationDataPauseMs = 2;
constexpr DWORD kEscapeSettleMs = 20;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

// The multimedia timer calls this on a thread of its own, so the flag it sets is atomic. The user
// value is the flag's address, and the flag must outlive the timer.
void CALLBACK_SetFlag(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<std::atomic<bool>*>(user)->store(true);
}

}  // namespace

// ---- the clock

int CAlgorithm::ClockCommandLength() const {
  // The length depends on the family alone, so SetDateTime can plan its timing before it knows
  // which second it will send. Both this and ClockCommandText must choose the family from the same
  // three flags, or the delay would be worked out for a different command.
  return rs232::ClockCommandLength(rs232::ClockFamily(m_bTWL95, m_bTWL72plus, m_bTWL83plus));
}

std::string CAlgorithm::ClockCommandText(const std::tm& parts) const {
  return rs232::ClockCommand(rs232::ClockFamily(m_bTWL95, m_bTWL72plus, m_bTWL83plus), parts);
}

void CAlgorithm::SendConfigurationDataRequest() {
  m_pLink->SendString(rs232::kGetConfigurationData, kConfigurationDataPauseMs);
}

// Sends the clock command so that it ends close to the start of the second it names. It finds a
// second boundary, picks a later whole second, and lets a one-shot timer hold the command back
// until just its transmission time is left. It blocks its caller for up to a second while looking
// for the boundary, and then for the timer. It returns 1 once the command has gone, without
// waiting for the reply, and 0 if there is no link, queue thread or timer.
int CAlgorithm::SetDateTime(int utc) {
  if (!m_pLink || !m_pQueueThread) return 0;
  CWaitCursor wait;
  const int length = ClockCommandLength();
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) {
    Log("Cannot set time - timeGetDevCaps failed.", CDiagnostics::LOG_ERRORS);
    SetStatus("Cannot set time - see diagnostics for details.");
    return 0;
  }

  // The second boundary: the clock read again and again until its second changes.
  const std::time_t seen = tw::os::CurrentTime();
  std::time_t boundary = seen;
  while ((boundary = tw::os::CurrentTime()) == seen) std::this_thread::yield();
  // Taken right after the boundary so that the delay logged at the end is measured from the same
  // moment as the timer's.
  const DWORD boundaryMs = timeGetTime();

  // The command's transmission at 10 bits a character, plus 20 ms: the timer
  // fires that long before the second the command names.
  const int baud = m_nBaudRate > 0 ? m_nBaudRate.load() : 9600;
  // With 27 characters at 9600 baud this is 270000 / 9600 = 28, plus 20, so 48 ms. Then seconds is
  // 1 and the timer runs 952 ms. The division by the baud rate is why a rate of zero or less was
  // replaced by 9600.
  const int delay = length * 10000 / baud + 20;
  // Rounding up past the delay keeps the timer between 1 and 1000 ms. At 110 baud the same command
  // needs 2474 ms, so seconds is 3 and the timer runs 526 ms.
  const int seconds = delay / 1000 + 1;
  const UINT timerMs = static_cast<UINT>(seconds * 1000 - delay);
  // One millisecond is asked for, but held within the range the device reports. Each
  // timeBeginPeriod must be matched by a timeEndPeriod with the same value, on the failure path
  // too.
  const UINT period = std::min(caps.wPeriodMax, std::max(caps.wPeriodMin, 1u));
  timeBeginPeriod(period);
  std::atomic<bool> fired{false};
  const UINT timer = timeSetEvent(timerMs, period, CALLBACK_SetFlag, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT);
  // No callback will come without a timer, so the wait below would never end.
  if (timer == 0) {
    Log("Cannot set time - timeSetEvent() failed.", CDiagnostics::LOG_ERRORS);
    timeEndPeriod(period);
    SetStatus("Cannot set time - see diagnostics for details.");
    return 0;
  }
  while (!fired) Sleep(1);
  const DWORD measured = timeGetTime() - boundaryMs;
  timeKillEvent(timer);
  timeEndPeriod(period);

  // The second named is counted from the boundary, not from the present time, since the timer was
  // set to match it.
  const std::time_t named = boundary + seconds;
  std::tm parts{};
  if (utc) gmtime_r(&named, &parts);
  else localtime_r(&named, &parts);
  const std::string command = ClockCommandText(parts);
  // The reply is the errors-and-warnings task's, started just before the command goes.
  m_pQueueThread->Ready();
  // The flag is added to those already set, whereas OnSendScript replaces them all.
  m_nBusyFlags |= kBusyCommand;
  m_pQueueThread->BeginTaskSendCommand();
  m_pLink->FlushComReceiveBuffer();
  m_pLink->SendString(command.c_str(), 0);
  Log(tw::os::CrtFormat("SetDateTime - measured delay = %d, requested delay = %d.", static_cast<int>(measured),
                        static_cast<int>(timerMs)),
      CDiagnostics::LOG_INFORMATION);
  return 1;
}

// ---- reads for the upload thread

int CAlgorithm::WriteInstrumentStateBlock_GetCD_TheHardWay(TWTerminal::CPortalkArchive& archive) {
  if (!m_pLink || !m_pQueueThread) return 0;
  // The count starts at zero, so the wait below blocks until the task releases it. The handle is
  // closed here on both paths that follow.
  HANDLE done = CreateSemaphore(nullptr, 0, 1, nullptr);
  if (!done) {
    CDiagnostics::LogError("CreateSemaphore failed in CAlgorithm::WriteInstrumentStateBlock_GetCD_TheHardWay().",
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // The task is started before the request is sent, so that it is already watching when the reply
  // begins.
  if (!m_pQueueThread->BeginTaskSendCommandBadXML(rs232::kConfigurationDataEnd, kConfigurationDataLimitMs, done)) {
    CloseHandle(done);
    Log("Begin() failed in WriteInstrumentStateBlock_GetCD_TheHardWay.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  m_pLink->FlushComReceiveBuffer();
  SendConfigurationDataRequest();
  WaitForSingleObject(done, INFINITE);
  CloseHandle(done);

  int start = 0, end = 0;
  // After a time-out either marker may be absent, and an end found before the start does not
  // belong to this block. In these cases nothing is written.
  if (!m_textCollectionQueue.Find(rs232::kConfigurationDataStart, start) ||
      !m_textCollectionQueue.Find(rs232::kConfigurationDataEnd, end) || end < start)
    return 0;
  const std::string collected = m_textCollectionQueue.Contents().str();
  // Find gives where the end marker begins, so its length is added to keep the marker in the text.
  // With start 12, end 900 and a marker of 20 characters, stop is 920 and 908 characters are
  // taken.
  const std::size_t stop = static_cast<std::size_t>(end) + std::strlen(rs232::kConfigurationDataEnd);
  const std::string text = rs232::MendConfigurationDataNames(collected.substr(static_cast<std::size_t>(start), stop - start));
  if (!TWTerminal::CStringParseTest::DoesParse(text.c_str())) {
    Log("Failed to parse GetCD reply.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  DWORD written = 0;
  const int result = archive.Write(text.data(), static_cast<DWORD>(text.size()), &written);
  if (!result) CDiagnostics::LogError("Failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
  return result;
}

void CAlgorithm::SendEscape() {
  if (!m_pLink) return;
  m_pLink->SendChar(rs232::kEscape);
  // The pause gives the instrument time to answer the escape, so that the flush removes that
  // answer and it is not taken for part of the next reply.
  Sleep(kEscapeSettleMs);
  m_pLink->FlushComReceiveBuffer();
}

void CAlgorithm::SendOneChar(char c) {
  // The cast keeps characters above 127 positive where char is signed: 0xE9 goes as 233, not -23.
  if (m_pLink) m_pLink->SendChar(static_cast<unsigned char>(c));
}

// ---- send script

void CAlgorithm::OnSendScript() {
  CString path;
  if (TWTerminal::CSendScript::PromptForPath(m_hWnd, path) != IDOK) return;
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, 0, 0);
  // The busy flag is set before the script starts. If the start fails, the flags go back to zero
  // and a second message, with -1 in both parameters, follows the one already posted to the
  // command view.
  m_nBusyFlags = kBusyScript;
  if (!m_sendScript.BeginScript(path)) {
    m_nBusyFlags = 0;
    PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
  }
}

}  // namespace PT95
