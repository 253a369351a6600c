#pragma once
// The launcher's window: the instrument menu, which starts the terminal of
// the chosen instrument from the launcher's folder with its switches, and
// the watch over the terminal it started: while it runs the instrument
// items and the diagnostics item are greyed and the title and the picture
// say which program runs; a monitor thread looks at the process every
// 300 ms and tells the window when it has ended. The TWL 97 logger software
// is started through the terminal library, once, and not watched.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/mfc/Afx.h"
#include "terminals/portalkv2/portalklaunch/ChildView.h"
#include "terminals/portalkv2/portalklaunch/PortalkMenu.h"

namespace portalkLaunch {

// Posted at the end of start-up, by the monitor thread when the started
// program has ended, and by the first one's handler.
inline constexpr UINT WM_LAUNCH_STARTED = 1037;
inline constexpr UINT WM_LAUNCH_PROGRAM_ENDED = 1038;
inline constexpr UINT WM_LAUNCH_OPEN_INSTRUMENTS = 1039;

class CMainFrame : public CFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Starts the program of the instrument row; 1 when it was started.
  int LaunchApplication(int row);
  // Builds and installs the menu.
  bool InstallMenu();

  bool IsTerminalProgramRunning() const { return m_bTerminalProgramIsRunning; }
  // The process identifier of the terminal being watched; 0 for none.
  DWORD GetLaunchedProcessId() const;
  CChildView& GetView() { return m_wndView; }
  CPortalkMenu& GetPortalkMenu() { return m_menu; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnClose() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnInstrument(UINT command);
  void OnUpdateWhileIdle(CCmdUI* cmdUI);
  void OnExit();
  void OnDiagnostics();
  void OnConnectAtStartup();
  void OnUpdateConnectAtStartup(CCmdUI* cmdUI);
  void OnHelpContents();
  void OnAbout();
  DECLARE_MESSAGE_MAP()

 private:
  void SetTitle(unsigned runningApplication);
  void OnStarted();
  void OnProgramEnded();
  // Runs on the monitor thread.
  void MonitorThread();
  // Tells the monitor to stop and waits for it.
  void StopMonitor();
  void CloseProcessHandle();

  CPortalkMenu m_menu;
  CChildView m_wndView;
  bool m_bTerminalProgramIsRunning = false;
  HANDLE m_hProcess = nullptr;
  HANDLE m_hStopMonitor = nullptr;
  // 1 before the monitor watches and once the program has ended, 0 while it
  // watches, -1 when the launcher closes.
  std::atomic<int> m_nMonitorStop{1};
  std::thread m_monitor;
};

}  // namespace portalkLaunch
