/*
 * Keeps a progress bar moving from a timer while a task runs, with m_bStepping deciding whether a
 * tick may still move it.
 */
#include "terminal/link/TerminalProgressBar.h"

namespace TWTerminal {

int CTerminalProgressBar::CreatePortalk92ProgressBar(CWnd* parent) {
  if (!Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0)) return 0;
  SetRange(0, kEnd);
  SetStep(kStep);
  return 1;
}

void CTerminalProgressBar::BeginTimedUpdates() {
  m_bStepping = true;
  SetTimer(kTimer, kPeriodMs);
}

void CTerminalProgressBar::EndTimedUpdates() {
  m_bStepping = false;
  KillTimer(kTimer);
  SetPos(0);
}

void CTerminalProgressBar::OnTimer(UINT_PTR id) {
  if (id != kTimer) {
    CProgressCtrl::OnTimer(id);
    return;
  }
  if (!m_bStepping) return;
  const int next = GetPos() + kStep;
  // From 95 the bar goes to 100 and stays full for one tick; the next sum, 105, sends it to 0.
  SetPos(next > kEnd ? 0 : next);
  if (!m_bStepping) SetPos(0);  // the task ended meanwhile
}

}  // namespace TWTerminal
