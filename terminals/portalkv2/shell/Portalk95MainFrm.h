#pragma once
// The main frame of the terminal shell: a multiple-document frame with the
// send-commands frame and the serial-port frame side by side, a status bar of
// four panes and the progress bar over its second pane. It builds its two
// frames when the start-up chain reaches it (0x606), lays them out at every
// size change, offers every command to the controller first and then to the
// command view, and carries the commands every terminal shares: the
// diagnostics log, converting an uploaded file, unloading the command set,
// capture and abort, setting the instrument's clock once the user agreed,
// the two options, help, About and the close.
#include <string>

#include "platform/mfc/Afx.h"
#include "terminal/link/TerminalProgressBar.h"
#include "terminals/portalkv2/shell/ChildFrame.h"
#include "terminals/portalkv2/shell/ShellPanes.h"

namespace PT95 {

class CPortalk95MainFrm : public CMDIFrameWnd {
 public:
  static constexpr int kStatusPanes = 4;
  static constexpr int kProgressBarHeight = 18;

  CPortalk95MainFrm();
  ~CPortalk95MainFrm() override;

  // Panes 0 to 3; any other pane number changes nothing. From any thread.
  void SetStatusPaneText(int pane, const char* text);
  CString GetStatusPaneText(int pane) const;
  // "<program>", then " - TWL95", else " - TWL72plus", else " - TWL83plus"
  // for the first flag that is set.
  void SetMainTitle(int twl95, int twl72plus, int twl83plus);

  CSendCommandsFrame* GetSendCommandsFrame() const { return m_pSendCommandsFrame; }
  CSerialPortFrame* GetSerialPortFrame() const { return m_pSerialPortFrame; }
  // Null while the frame that holds it does not exist.
  IShellController* GetController() const;
  IShellCommandView* GetCommandView() const;
  CStatusBar* GetStatusBar() { return m_wndStatusBar.m_hWnd ? &m_wndStatusBar : nullptr; }
  TWTerminal::CTerminalProgressBar* GetProgressBar() { return m_wndProgressBar.m_hWnd ? &m_wndProgressBar : nullptr; }

  // Both frames laid out in the client area above the status bar (the
  // command view's width on the left, the rest on the right), the status
  // panes at the client's quarters and the progress bar over the second one.
  void Layout();
  // The status bar's height: what the frames leave free at the bottom.
  int StatusRowHeight() const;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMove(int x, int y) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnClose() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnDiagnostics();
  void OnConvertXmlDataFile();
  void OnUnloadCommandFile();
  void OnCapture();
  void OnAbort();
  void OnUpdateSerialPortFrameExists(CCmdUI* cmdUI);
  void OnSetLocalTime();
  void OnSetUtcTime();
  void OnDisconnectAndReconnect();
  void OnUpdateDisconnectAndReconnect(CCmdUI* cmdUI);
  void OnPromptLaunchUnitize();
  void OnUpdatePromptLaunchUnitize(CCmdUI* cmdUI);
  void OnBriefHeaderForOxbows();
  void OnUpdateBriefHeaderForOxbows(CCmdUI* cmdUI);
  void OnHelpTopics();
  void OnAbout();
  void OnExit();
  DECLARE_MESSAGE_MAP()

 private:
  // 1 when both frames were made.
  LRESULT OnFinalConstruct();
  // Makes one child frame and gives it its title; null (and nothing left) on failure.
  template <class Frame>
  Frame* CreateChildFrame(const char* title);
  void AskAndSetDateTime(const char* question, int utc);

  CStatusBar m_wndStatusBar;
  TWTerminal::CTerminalProgressBar m_wndProgressBar;
  CSendCommandsFrame* m_pSendCommandsFrame = nullptr;
  CSerialPortFrame* m_pSerialPortFrame = nullptr;
};

}  // namespace PT95
