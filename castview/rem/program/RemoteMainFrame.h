#pragma once
// CastviewRem's main window: a frame without a document with the menu bar and
// the two-line status window. Its title names the program setup, it asks
// before exit (the exit questions) and saves the setup as they say.
#include <memory>

#include "castview/rem/RemoteBottleFire.h"
#include "castview/rem/RemoteStatusWindow.h"
#include "castview/rem/program/RemoteClients.h"
#include "castview/rem/program/RemoteMenu.h"
#include "platform/mfc/Afx.h"

namespace CVRem {

class CRemoteSetupStore;

class CRemoteMainFrame : public CFrameWnd {
 public:
  explicit CRemoteMainFrame(CRemoteSetupStore& setup);
  ~CRemoteMainFrame() override;

  void SetLocalMenu(std::unique_ptr<CRemoteMenu> menu);
  CRemoteMenu* GetLocalMenu() { return m_pMenu.get(); }
  CRemoteStatusWindow* GetStatusWindow() { return m_pStatusWindow.get(); }
  CRemoteBottleFire* GetBottleFire() { return m_pBottleFire.get(); }
  // The hub, its display windows and the data provider; null before creation.
  CRemoteClients* GetClients() { return m_pClients.get(); }
  void UpdateTitle();
  // Shows or hides the status window as the setup says.
  void ApplyStatusWindowSetting();
  // After a setup was opened or restored: the status window, the main
  // window's place, the display windows (made from the file just read, or
  // from the copy kept when it was last opened or saved), the calculation
  // library's settings and the title. Nothing connects.
  void ApplyProgramSetup(bool restored = false);
  // 1: exit; 2: stay.
  int ConfirmExit();
  void Cleanup();
  SRemoteMenuState MenuState() const;

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 protected:
  int OnCreate(LPCREATESTRUCT createStruct) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnMove(int x, int y) override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  bool IsFrameCommand(UINT id) const;
  void RunCommand(UINT id);
  void OnCloseMessage();

  CRemoteSetupStore& m_setup;
  std::unique_ptr<CRemoteMenu> m_pMenu;
  std::unique_ptr<CRemoteStatusWindow> m_pStatusWindow;
  std::unique_ptr<CRemoteBottleFire> m_pBottleFire;
  std::unique_ptr<CRemoteClients> m_pClients;
  int m_bCleanedUp = 0;
  // While the setup moves the window, the move is no change of the setup.
  int m_bMovingFromSettings = 0;
};

}  // namespace CVRem
