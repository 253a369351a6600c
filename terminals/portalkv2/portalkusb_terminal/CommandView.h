#pragma once
// The send-commands pane of PortalkUSB_Terminal: the terminal library's
// command view, with line feed and carriage return dead in its controls,
// the command set of the connected device loaded from the program folder by
// its type (the newest firmware of the file when the device's is not
// listed), each line handed to the USB controller, which refuses it when no
// device is open or the line is too long (the pane is then at once given
// its controls back), and the sent line shown in status pane 0.
#include <string>

#include "terminal/link/CommandFileParams.h"
#include "terminal/link/CommandView.h"
#include "terminals/portalkv2/shell/ShellPanes.h"

namespace portalkUSB {

class CAlgorithm;

inline constexpr UINT WM_VIEW_FINAL_CONSTRUCT = 1532;
inline constexpr UINT WM_UNLOAD_COMMAND_SET = 1534;

class CCommandView : public TWTerminal::CCommandView, public PT95::IShellCommandView {
 public:
  CCommandView();

  void OnCommandSent(CString text) override;
  void SetFocusToTerminal() override;
  bool SendLine(const CString& line) override;

  CWnd& GetViewWindow() override { return *this; }
  int GetViewWidth() const override { return GetFullWidthOfWindow(); }
  void SetController(PT95::IShellController* controller) override;
  void CleanupView() override { Cleanup(); }

  // The device type's "_CommandSet.XML" beside the program, for the
  // device's firmware. 0 when the program folder is not known, else 1
  // whether or not a tree was built.
  int LoadCommandFile_OnConnect(const std::string& deviceType, const std::string& firmwareVersion);
  using TWTerminal::CCommandView::LoadCommandFile;

  const std::string& GetDeviceTypeToLoad() const { return m_strDeviceType; }
  // The number of times the pane was given its controls back.
  int GetCommandsFinished() const { return m_nCommandsFinished; }
  CAlgorithm* GetController() const { return m_pController; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLoadCommandFileByHand();
  void OnUpdateLoadCommandFileByHand(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  CAlgorithm* m_pController = nullptr;
  std::string m_strDeviceType;
  int m_nCommandsFinished = 0;
};

}  // namespace portalkUSB
