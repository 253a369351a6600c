#pragma once
// The progress bar of the terminals' status bar. Long tasks whose end cannot
// be foreseen run it on a timer: it steps by 5 every half second and starts
// again from 0 once it has passed its end.
#include <atomic>

#include "platform/mfc/Afx.h"

namespace TWTerminal {

class CTerminalProgressBar : public CProgressCtrl {
 public:
  // A visible child with an empty rectangle and identifier 0 (the frame
  // places it), range 0 to 100, step 5. Non-zero on success.
  int CreatePortalk92ProgressBar(CWnd* parent);
  // (Re)starts the half-second steps.
  void BeginTimedUpdates();
  // Stops them and empties the bar.
  void EndTimedUpdates();
  // Whether the half-second steps run.
  bool IsStepping() const { return m_bStepping; }

  void OnTimer(UINT_PTR id) override;

 private:
  static constexpr UINT_PTR kTimer = 1;
  static constexpr UINT kPeriodMs = 500;
  static constexpr int kStep = 5;
  static constexpr int kEnd = 100;

  // Set and cleared from whichever thread runs the task: a step already on
  // its way when the task ends must not fill the emptied bar again.
  std::atomic<bool> m_bStepping{false};
};

}  // namespace TWTerminal
