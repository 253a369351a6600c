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

// Posted by ApplyProgramSetup to the main window: the windows have been
// moved for the new settings.
inline constexpr UINT WM_FINISHED_MOVING_WINDOWS_FOR_NEW_SETTINGS = 1378;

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
  // library's settings and the title. Nothing connects. Until message 1378
  // comes back, the windows are being moved for the new settings.
  void ApplyProgramSetup(bool restored = false);
  // While set, moves of the main window, the display windows and the Remote
  // Bottle Fire dialog are no change of the setup.
  bool IsMovingWindowsForNewSettings() const { return m_nMovingWindowsForNewSettings > 0; }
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
  void OnFinishedMovingWindowsForNewSettings();
  // A change by the hub, its display windows or the Remote Bottle Fire
  // dialog: marked, unless the windows are being moved for new settings.
  void MarkSetupChanged();

  CRemoteSetupStore& m_setup;
  std::unique_ptr<CRemoteMenu> m_pMenu;
  std::unique_ptr<CRemoteStatusWindow> m_pStatusWindow;
  std::unique_ptr<CRemoteBottleFire> m_pBottleFire;
  std::unique_ptr<CRemoteClients> m_pClients;
  int m_bCleanedUp = 0;
  // One for each setup applied whose message 1378 has not come back yet.
  int m_nMovingWindowsForNewSettings = 0;
};

}  // namespace CVRem
