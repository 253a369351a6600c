/*
 * Turns an algorithm's progress and failure into window messages. SendProgressRange resets the
 * record's gate, which SendProgressPercent then asks before each send.
 */
#include "processing/algorithms/frame/AlgorithmFrame.h"

#include "platform/os/Clock.h"
#include "processing/algorithms/frame/StepdeckMessages.h"

void SendProgressRange(const SStepdeckData& record) {
  record.m_progressGate.Reset();
  if (record.m_hProgressWnd != nullptr) SendMessage(record.m_hProgressWnd, WM_STEPDECK_PROGRESS_RANGE, 0, 100);
}

void SendProgressPercent(const SStepdeckData& record, int percent) {
  if (record.m_hProgressWnd != nullptr && record.m_progressGate.Admits(percent, tw::os::Ticks()))
    SendMessage(record.m_hProgressWnd, WM_STEPDECK_PROGRESS_POS, static_cast<WPARAM>(percent), 0);
}

void SendCannotFinish(const SStepdeckData& record, const char* text) {
  // The pointer need only stay valid during this call, as SendMessage returns after the window has
  // handled it.
  if (record.m_hProgressWnd != nullptr)
    SendMessage(record.m_hProgressWnd, WM_STEPDECK_CANNOT_FINISH, reinterpret_cast<WPARAM>(text), 0);
}
