#pragma once
// The send-commands pane of PortalkUSB_Terminal, for now a pane of its full
// width that keeps what the controller and the menu give it: the command set
// to load for the connected device (by its type and firmware), the command
// file chosen from the File menu, the controller, and whether its controls
// may be used (1537 from the controller when a command has finished). The
// command tree and its sending come with the pane's own part.
#include <string>

#include "platform/mfc/Afx.h"
#include "terminal/link/CommandFileParams.h"
#include "terminals/portalkv2/shell/ShellPanes.h"

namespace portalkUSB {

inline constexpr UINT WM_VIEW_FINAL_CONSTRUCT = 1532;
inline constexpr UINT WM_UNLOAD_COMMAND_SET = 1534;

class CCommandView : public CWnd, public PT95::IShellCommandView {
 public:
  CWnd& GetViewWindow() override { return *this; }
  // (int)(210 x the horizontal dialog-unit factor).
  int GetViewWidth() const override;
  void SetController(PT95::IShellController* controller) override { m_pController = controller; }
  void CleanupView() override {}

  void LoadCommandFile_OnConnect(const std::string& deviceType, const std::string& firmwareVersion);
  void LoadCommandFile(const TWTerminal::SCommandFileParams& params);

  const std::string& GetDeviceTypeToLoad() const { return m_strDeviceType; }
  const std::string& GetLoadedFile() const { return m_strLoadedFile; }
  int GetCommandsFinished() const { return m_nCommandsFinished; }
  PT95::IShellController* GetController() const { return m_pController; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLoadCommandFile();
  void OnUpdateLoadCommandFile(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  PT95::IShellController* m_pController = nullptr;
  std::string m_strDeviceType;
  std::string m_strFirmwareVersion;
  std::string m_strLoadedFile;
  int m_nCommandsFinished = 0;
};

}  // namespace portalkUSB
