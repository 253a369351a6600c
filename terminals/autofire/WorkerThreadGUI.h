#pragma once
// The worker progress window: a description and a bar that cycles while
// the controller's long task runs (programming, arming), with Cancel. At
// most one exists.
#include "platform/mfc/Afx.h"

namespace ptaf {

class CWorkerThreadGUI : public CDialog {
 public:
  enum { IDD = 210, IDC_DESCRIPTION = 1149, IDC_PROGRESS = 1132 };
  static constexpr UINT kTimer = 7;
  static constexpr UINT kTimerMs = 500;
  static void RegisterTemplate();

  CWorkerThreadGUI() = default;
  const CString& Title() const { return m_strTitle; }
  int Position() const;
  bool TimerRunning() const { return m_bTimer; }

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  void OnTimer(UINT_PTR id) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  friend CWorkerThreadGUI* CreateWorkerThreadGUI(const char* title);
  CString m_strTitle;
  bool m_bTimer = false;
};

// Centres a progress window over the main window, without moving it in
// front or activating it.
void CentreOverMainWindow(CWnd& window);

// A new window with the title (a previous one destroyed); null after a
// logged failure.
CWorkerThreadGUI* CreateWorkerThreadGUI(const char* title);
// 1, or 0 when there was none.
int DestroyWorkerThreadGUI();
CWorkerThreadGUI* CurrentWorkerThreadGUI();

}  // namespace ptaf
