#pragma once
// Portalk232's send-commands pane: the library's command view with the
// controller it sends through. It loads the command set the controller
// found for the connected instrument (0x5FE), shows each sent command in
// status pane 0, gives the focus back to the terminal, and carries "Load
// command file...".
#include "terminal/link/CommandView.h"
#include "terminals/portalkv2/shell/ShellPanes.h"

namespace PT95 {

class CAlgorithm;

class CCommandView : public TWTerminal::CCommandView, public IShellCommandView {
 public:
  void OnCommandSent(CString command) override;
  void SetFocusToTerminal() override;

  CWnd& GetViewWindow() override { return *this; }
  int GetViewWidth() const override { return GetFullWidthOfWindow(); }
  void SetController(IShellController* controller) override;
  void CleanupView() override { Cleanup(); }

  CAlgorithm* GetController() const { return m_pController; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLoadCommandFileByHand();
  void OnUpdateLoadCommandFileByHand(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT OnLoadCommandFile(LPARAM lParam);

  CAlgorithm* m_pController = nullptr;
};

}  // namespace PT95
