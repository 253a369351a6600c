#pragma once
// The two child frames of the terminal shell, side by side in the main
// frame: the send-commands frame with the command view on the left, the
// serial-port frame with the instrument controller (its terminal window) on
// the right. They stay where the main frame lays them out, give the focus
// to the window they hold and offer it every command first.
#include <memory>

#include "platform/mfc/Afx.h"
#include "terminals/portalkv2/shell/ShellPanes.h"

namespace PT95 {

class CChildFrame : public CMDIChildWnd {
 public:
  // Where the main frame put the frame, in the main frame's client coordinates.
  void SetLayoutRect(const CRect& rect) { m_layoutRect = rect; }
  const CRect& GetLayoutRect() const { return m_layoutRect; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  void OnSetFocus(CWnd* oldWnd) override;
  // A drag keeps the frame at its layout rectangle.
  void OnMoving(UINT side, LPRECT rect) override;

 protected:
  // The window the frame holds (null before it exists).
  virtual CWnd* HeldWindow() = 0;
  // Makes the held window as a visible bordered child with the first pane's identifier.
  bool CreateHeldWindow(CWnd& window);

 private:
  CRect m_layoutRect;
};

class CSendCommandsFrame : public CChildFrame {
 public:
  IShellCommandView* GetCommandView() const { return m_pCommandView.get(); }

 protected:
  CWnd* HeldWindow() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<IShellCommandView> m_pCommandView;
};

class CSerialPortFrame : public CChildFrame {
 public:
  IShellController* GetController() const { return m_pController.get(); }

 protected:
  CWnd* HeldWindow() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnFinalConstruct();

  std::unique_ptr<IShellController> m_pController;
};

}  // namespace PT95
