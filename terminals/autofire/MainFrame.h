#pragma once
// PortalkAF2's main window: the controller window in its client area with
// the tool bar at the top or at the left, a status bar of six weighted panes
// with a label for the CTD and one for the sampler over its first two, and
// the menu bar built at run time. Every command is offered to the
// controller first. It keeps the title, shows which instrument is
// connected, and runs the shutdown.
#include <memory>
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/utility/MostRecentlyUsedMenu.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ColorTextWnd.h"
#include "terminals/autofire/ControllerFrame.h"
#include "terminals/autofire/TBCustomToolBar.h"

namespace ptaf {

// The name of the device of a configuration: the sampler's when `which` is
// 2, the CTD's otherwise.
std::string GetConfigurationDeviceName(int type, int which);

class CPortalkAF_Menu {
 public:
  static constexpr const char* kRecentSection = "Most Recently Used PSA Files";
  static constexpr int kRecentCount = 10;

  explicit CPortalkAF_Menu(const std::string& iniFile);
  virtual ~CPortalkAF_Menu();
  // The bar with its popups; "Recent Setup Files" joins File only when the
  // list has entries now.
  HMENU Build(bool internalTestMode);
  std::string GetRecentSetupFile(int index) const;
  void UpdateRecentSetupFiles(const std::string& path);
  void Cleanup();
  bool RecentInFileMenu() const { return m_bRecentAppended; }
  TWUtility::CMostRecentlyUsedMenu& Recent() { return *m_pRecent; }

 private:
  CMenu m_Bar, m_File, m_Configure, m_Communications, m_Setup, m_Options, m_Tools, m_Help, m_RecentSetupFiles, m_Status;
  std::unique_ptr<TWUtility::CMostRecentlyUsedMenu> m_pRecent;
  bool m_bRecentAppended = false;
};

class CMainFrame : public CFrameWnd, public IControllerFrame {
 public:
  static constexpr int kStatusPanes = 6;
  static constexpr UINT kControllerId = 0xE900;
  static constexpr UINT kStatusBarId = 0xE801;
  static constexpr UINT kToolBarId = 0xE901;
  static constexpr UINT kLabelId = 0xFFFF;

  CMainFrame();
  ~CMainFrame() override;

  CAlgorithm* GetController() const { return m_pController.get(); }
  CTBCustomToolBar& ToolBar() { return m_wndToolBar; }
  CStatusBar& StatusBar() { return m_wndStatusBar; }
  CColorTextWnd& CtdLabel() { return m_wndCtdLabel; }
  CColorTextWnd& SamplerLabel() { return m_wndSamplerLabel; }
  CPortalkAF_Menu* Menu() const { return m_pMenu.get(); }
  int ToolBarPosition() const { return m_nToolBarPosition; }
  bool LayoutReady() const { return m_bLayoutReady != 0; }
  // The right edges of the six panes for a client width.
  static void StatusPaneEdges(int width, int edges[kStatusPanes]);

  void UpdateTitle(const CSettings* settings, bool modified);
  void UpdateConnectionStatus(const CSettings* settings, int state);
  void ShowUploadModeText(int state, int uploadOption, int type);
  bool CreateMainMenu();
  void UpdateRecentSetupFiles(const std::string& path);
  void OpenRecentSetupFile(int index);
  void LayoutChildren();
  void Cleanup();
  std::string GetStatusPaneText(int pane) const;

  // What the controller needs of the frame.
  bool HasToolBarButton(int id) override;
  void EnableToolBarButton(int id, bool enabled) override;
  void SetToolBarButtonText(int id, const std::string& text) override;
  void EnableMenuItem(int id, bool enabled) override;
  void RedrawMenuBar() override;
  void SetStatusPaneText(int pane, const std::string& text) override;
  void SetCaptureButtonState(bool capturing) override;
  void ShowConnectedDevice(int device) override;
  void FinishStartup() override;
  CSettings* GetCurrentSettings() override;
  void StoreCTDLineSettings(int baud, int dataBits, char parity) override;
  std::string GetIniFilePath() override;

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnClose() override;
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT OnPostCreate();
  void SetToolBarPosition(int position);
  void OnToolBarTop();
  void OnToolBarLeft();
  void OnUpdateToolBarTop(CCmdUI* cmdUI);
  void OnUpdateToolBarLeft(CCmdUI* cmdUI);
  void OnExit();
  void OnHelpTopics();
  void OnRecentSetupFile(UINT id);
  void OnDisplayIniFile();
  void OnUpdateIdle(CCmdUI* cmdUI);

  BYTE m_bCleanedUp = 0;
  CColorTextWnd m_wndSamplerLabel;
  CColorTextWnd m_wndCtdLabel;
  std::unique_ptr<CPortalkAF_Menu> m_pMenu;
  CTBCustomToolBar m_wndToolBar;
  int m_nToolBarPosition = 0;
  int m_bLayoutReady = 0;
  CStatusBar m_wndStatusBar;
  std::unique_ptr<CAlgorithm> m_pController;
  DECLARE_MESSAGE_MAP()
};

// The main window of the running program, or none.
CMainFrame* GetMainFrame();

}  // namespace ptaf
