/*
 * Sounds the PC alarm on a thread of its own, which Suspend and Resume steer through two events
 * and a flag. The thread waits at m_hRunning, then plays beats in pairs; m_hWake cuts a pause
 * short.
 */
#include "castview/outputs/AlarmThread.h"

#include "castview/outputs/AlarmDisplayLink.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/Handles.h"
#include "platform/os/Sync.h"

namespace CV2004 {

namespace {
constexpr DWORD kToneMs = 100;
constexpr DWORD kPauseAfterToneMs = 400;
constexpr DWORD kPauseAfterBeepMs = 500;
}  // namespace

// The gate is manual-reset and stays open for beat after beat until Suspend resets it; the wake
// event is auto-reset, so one wait uses it up.
CAlarmThread::CAlarmThread()
    : m_hRunning(CreateEvent(nullptr, TRUE, FALSE, nullptr)), m_hWake(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}

CAlarmThread::~CAlarmThread() {
  // Set before the events, so the thread finds it when either wait ends.
  m_bStop = true;
  SetEvent(m_hRunning);
  SetEvent(m_hWake);
  if (m_thread.joinable()) m_thread.join();
  CloseHandle(m_hWake);
  CloseHandle(m_hRunning);
}

BOOL CAlarmThread::StartThread() {
  if (m_thread.joinable()) return TRUE;
  try {
    m_thread = std::thread([this] { ThreadFunction(); });
  } catch (const std::system_error&) {
    return FALSE;
  }
  return TRUE;
}

void CAlarmThread::Suspend() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_bSuspended) return;
  m_bSuspended = true;
  ResetEvent(m_hRunning);
  SetEvent(m_hWake);
}

void CAlarmThread::Resume() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_bSuspended) return;
  m_bSuspended = false;
  SetEvent(m_hRunning);
}

bool CAlarmThread::Beat(int blinkPhase, DWORD toneHz) {
  if (m_bStop || m_bSuspended) return false;
  TellAlarmDisplay(kAlarmDisplayBlinkPhase, blinkPhase);
  DWORD pause = kPauseAfterBeepMs;
  if (m_bUseInternalSpeaker) {
    Beep(toneHz, kToneMs);
    pause = kPauseAfterToneMs;
  } else {
    MessageBeep(0xFFFFFFFF);
  }
  WaitForSingleObject(m_hWake, pause);
  return !m_bStop && !m_bSuspended;
}

void CAlarmThread::ThreadFunction() {
  while (!m_bStop) {
    WaitForSingleObject(m_hRunning, INFINITE);
    if (m_bStop) break;
    // A cut-off first beat skips the second, so the next run starts again with phase 1.
    if (Beat(1, 550)) Beat(0, 380);
  }
}

}  // namespace CV2004
