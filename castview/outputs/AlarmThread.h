#pragma once
// The sound of the PC alarm: while it runs, two beats a second, each telling
// the alarm display which of its two red pictures to show. It waits at its
// gate while suspended (threads are not suspended here), and ends, joined,
// with the object.
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/os/Handles.h"
#include "platform/os/Win.h"

namespace CV2004 {

class CAlarmThread {
 public:
  // Suspended, as made.
  CAlarmThread();
  ~CAlarmThread();
  CAlarmThread(const CAlarmThread&) = delete;
  CAlarmThread& operator=(const CAlarmThread&) = delete;

  // FALSE when the thread cannot start.
  BOOL StartThread();
  // Stops the sound at its next step (a tone under way ends first).
  void Suspend();
  void Resume();
  bool IsSuspended() const { return m_bSuspended.load(); }
  // Tones on the internal speaker (550 and 380 Hz) rather than the system sound.
  void SetUseInternalSpeaker(int flag) { m_bUseInternalSpeaker.store(flag); }
  int GetUseInternalSpeaker() const { return m_bUseInternalSpeaker.load(); }

 private:
  void ThreadFunction();
  // One beat: the display's picture, the sound, the pause; false when the
  // sound was suspended or the thread is to end meanwhile.
  bool Beat(int blinkPhase, DWORD toneHz);

  std::mutex m_lock;
  std::atomic<bool> m_bSuspended{true};
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_bUseInternalSpeaker{0};
  // Set while the sound runs or the thread is to end: the gate.
  HANDLE m_hRunning = nullptr;
  // Set by every change of state, so that a pause ends at once.
  HANDLE m_hWake = nullptr;
  std::thread m_thread;
};

}  // namespace CV2004
