#pragma once
// Castview's main window: a frame without a document that owns the data
// provider (a hidden child), the hub (its client pane, where every display
// window lives), the status window and the menu bar. Commands go first to
// the hub, then to the data provider, last to the frame. It keeps its
// position in the program setup, writes its title from the instrument and
// the setup file, asks before exit and shuts everything down in a fixed
// order.
#include <memory>

#include "castview/hub/ClientManager.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

class CCastviewLocalMenu;
class CStatusWindow;
class CAlarmDisplay;
class CDataProvider;

inline constexpr UINT IDC_HUB_PANE = 59648;
// Messages the frame takes.
inline constexpr UINT WM_ACQ_ERROR = 1356;
inline constexpr UINT WM_ARCHIVING_REMINDER = 1361;
inline constexpr UINT WM_LOST_PIPE = 1373;
// Messages the frame posts to the hub.
inline constexpr UINT WM_HUB_MAIN_WINDOW_MOVED = 1336;
inline constexpr UINT WM_HUB_MARK = 1339;
inline constexpr UINT WM_HUB_STATUS_WINDOW_TOGGLED = 1346;
inline constexpr UINT WM_HUB_SETTINGS_CHANGED = 1355;

class CMainFrame : public CFrameWnd, public CClientManagerHost {
 public:
  CMainFrame();
  ~CMainFrame() override;

  void UpdateTitle();
  void OnRestoreMainWindowPositionFromSettings(const RECT* rect);
  // 1: exit; 2: stay.
  int ConfirmExit();
  void Cleanup();
  // Makes the menu and gives it to the frame.
  void SetLocalMenu(std::unique_ptr<CCastviewLocalMenu> menu);

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  CCastviewLocalMenu* GetLocalMenu() { return m_pLocalMenu.get(); }
  CStatusWindow* GetStatusWindow() { return m_pStatusWindow.get(); }
  CAlarmDisplay* GetAlarmDisplay() { return m_pAlarmDisplay.get(); }
  CClientManagerImp* GetClientManager() { return m_pClientManager.get(); }
  CDataProvider* GetDataProvider() { return m_pDataProvider.get(); }
  bool IsShuttingDown() const { return m_bShuttingDown != 0; }

  // CClientManagerHost
  bool IsMainFrameCleaningUp() override { return m_bShuttingDown != 0; }
  bool IsArchivedPlaybackRunning() override;
  int OnBeginNewCast() override;
  void OnEndOfCast() override;
  HWND GetDataProviderWindow() override;
  CWnd* GetMainWindow() override { return this; }
  LONG ReadControlWindowPositions(TWLXML::CInputNode* node) override;
  LONG WriteControlWindowPositions(TWLXML::COutputNode* node) override;
  CWnd* GetHubStatusWindow() override;
  bool IsDataProviderStopped() override;
  bool IsDataProviderPaused() override;
  std::string GetPlotDataFileName() override;
  HWND GetMarkDialog() override;
  HWND GetBottleFireDialog() override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& createStruct) override;
  int OnCreate(LPCREATESTRUCT createStruct) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMove(int x, int y) override;
  void OnTimer(UINT_PTR id) override;

 private:
  void OnCloseMessage();
  LRESULT OnAcqError(WPARAM code);
  void OnArchivingReminder();
  // The acquisition ended the cast: the user is told why (a box, or with
  // nobody at the screen standard error, and an automatic cast ends the run).
  void OnCastFailed();
  void StoreWindowPosition();
  bool IsCommandEnabled(UINT id, int& check);
  bool RunCommand(UINT id);
  void LayOutPane();

  int m_bShuttingDown = 0;
  int m_bMovingFromSettings = 0;
  // An unattended automatic cast failed: Castview closes once it has stopped
  // (the timer looks, as the stop runs on threads of its own).
  int m_bCloseWhenStopped = 0;
  static constexpr UINT_PTR kCloseWhenStoppedTimer = 7101;
  std::unique_ptr<CCastviewLocalMenu> m_pLocalMenu;
  std::unique_ptr<CStatusWindow> m_pStatusWindow;
  std::unique_ptr<CAlarmDisplay> m_pAlarmDisplay;
  DWORD m_nStartupDelay = 0;
  std::unique_ptr<CClientManagerImp> m_pClientManager;
  std::unique_ptr<CDataProvider> m_pDataProvider;
};

}  // namespace CV2004
