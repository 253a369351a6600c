#pragma once
// The timeout dialog (resource 161, "Castview"): shown during a real-time
// cast when the acquisition program reports that no data arrive. Retry asks
// the data provider to send the acquisition program its retry command;
// Cancel stops the cast with the ordinary Stop command. Modeless, one at a
// time; it deletes itself once closed.
#include "castview/hub/ShellControls.h"

namespace CV2004 {

inline constexpr UINT IDD_TIMEOUT_MESSAGE = 161;
inline constexpr UINT IDC_TIMEOUT_RETRY = 4;
// To the data provider's window: send the retry command.
inline constexpr UINT WM_RETRY_ACQUISITION = 1369;
// The data provider's Stop command.
inline constexpr UINT ID_STOP_REALTIME = 61212;
// Brings the dialog to the top.
inline constexpr UINT WM_RAISE_TIMEOUT_DIALOG = 1341;
// The code of a GPIB time-out.
inline constexpr int kGpibTimeoutCode = -7;

class CTimeoutMessageDialog : public CAcceleratorDialog {
 public:
  explicit CTimeoutMessageDialog(int code, CWnd* parent = nullptr);
  static void RegisterTemplate();

  // The text for the instrument configuration in use and the code, and
  // whether the user may retry.
  static CString MessageText(int instrumentType, int computerInterface, int code, bool* mayRetry);

  int m_nCode;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  LRESULT OnRaise(WPARAM wParam, LPARAM lParam);
  void OnRetry();
  DECLARE_MESSAGE_MAP()

 private:
  // Tells the data provider's window, then the dialog goes.
  void Answer(UINT message, WPARAM wParam);
};

// The one timeout dialog, or null.
CTimeoutMessageDialog* GetTimeoutDialog();
// Shows the dialog for the code of status 25 unless one is up; 1 when one
// is up, 0 when it cannot be made.
int ShowTimeoutDialog(int code, CWnd* parent = nullptr);
// Presses Retry for the user when the dialog is up (data came again, or the
// link ended); 1.
int RetryTimeoutDialog();

}  // namespace CV2004
