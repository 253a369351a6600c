#pragma once
// Portalk485's send-commands pane: the library's command view with the
// controller it sends through. After a connect it loads the command-set pair
// of the instrument found (0x5FE): the global set with the prefix "!", the
// device set with "#", each before the instrument's two-digit ID; without an
// ID it loads nothing. It shows each sent command in status pane 0, gives
// the focus back to the terminal and carries "Load command file...".
#include "terminal/link/CommandView.h"
#include "terminals/portalkv2/shell/ShellPanes.h"

namespace PT485 {

class CAlgorithm;

class CCommandView : public TWTerminal::CCommandView, public PT95::IShellCommandView {
 public:
  static constexpr char kGlobalPrefix = '!';
  static constexpr char kDevicePrefix = '#';

  void OnCommandSent(CString command) override;
  void SetFocusToTerminal() override;

  CWnd& GetViewWindow() override { return *this; }
  int GetViewWidth() const override { return GetFullWidthOfWindow(); }
  void SetController(PT95::IShellController* controller) override;
  void CleanupView() override { Cleanup(); }

  CAlgorithm* GetController() const { return m_pController; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLoadCommandFileByHand();
  void OnUpdateLoadCommandFileByHand(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT OnLoadCommandSets(LPARAM lParam);

  CAlgorithm* m_pController = nullptr;
};

}  // namespace PT485
