#pragma once
// The monitor dialog (158): what a real-time start is doing, with Cancel
// while it starts and OK once it failed or was cancelled, and the countdown
// while CastviewAcq waits for data. One at a time in the process. The
// monitor and stop threads change it as well as the user-interface thread:
// every operation takes the dialog's lock, and what another thread asks of
// the window is carried out on the window's own thread, so that no thread
// waits on the window while holding the lock.
#include <string>

#include "platform/mfc/Afx.h"

namespace CV2004 {

class CRealTimeHost;

inline constexpr UINT IDD_MONITOR_DIALOG = 158;
inline constexpr UINT IDC_MONITOR_TEXT = 1034;
inline constexpr UINT IDC_MONITOR_BUTTON = 1077;
inline constexpr UINT IDC_MONITOR_SECONDS_LABEL = 1078;
inline constexpr UINT IDC_MONITOR_SECONDS = 1079;
inline constexpr UINT IDC_MONITOR_TROUBLESHOOT = 1128;
inline constexpr UINT WM_MONITOR_TO_TOP = 1341;
// To the data provider: the dialog's button (wParam the mode) and the
// countdown's end.
inline constexpr UINT WM_MONITOR_REQUEST_BUTTON = 1350;
inline constexpr UINT WM_MONITOR_REQUEST_TIMED_OUT = 1351;
inline constexpr UINT kMonitorHelpTopic = 5200;
// The dialog's modes: its button says "OK" or "Cancel".
inline constexpr int kMonitorModeOk = 1;
inline constexpr int kMonitorModeCancel = 2;

class CMonitorDialog : public CDialog {
 public:
  CMonitorDialog(CRealTimeHost* host, CWnd* parent);
  int GetMode() const { return m_nMode; }
  int GetSecondsLeft() const { return m_nSecondsLeft; }

  // On the window's thread.
  void ShowTextAndMode(const std::string& text, int mode);
  void BeginCountdown(int seconds);
  void EndCountdown();

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CRealTimeHost* m_pHost;
  int m_nMode = kMonitorModeCancel;
  int m_nSecondsLeft = 0;
};

// The template of dialog 158, for the resource table.
void RegisterMonitorDialogTemplate();

// The process's monitor dialog. ShowMonitorDialog and CloseMonitorDialog
// run on the user-interface thread; the others on any thread.
BOOL ShowMonitorDialog(CRealTimeHost* host, UINT textId, int mode);
void SetMonitorDialogText(UINT textId, int mode);
BOOL ShowMonitorError(int statusId, UINT textId);
// The same with a text of its own.
BOOL ShowMonitorErrorText(const std::string& text);
void ShowMonitorProgress(int statusId, int instrumentType);
void StartCountdown(int seconds);
void StopCountdown();
BOOL BringMonitorDialogToFront();
void CloseMonitorDialog();
// The dialog now (for the partition's menu state and for tests); null when none.
CMonitorDialog* GetMonitorDialog();
// Its mode as the last request left it, 0 without a dialog.
int GetMonitorDialogMode();

}  // namespace CV2004
