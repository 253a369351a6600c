/*
 * Connects the shared command view to this program's controller and main frame. SetController must
 * supply a CAlgorithm before a command file can be loaded for the connected instrument. Such a
 * load arrives as a window message, which WindowProc picks out before the base class sees it,
 * while a load by hand comes through the message map and a dialog.
 */
#include "terminals/portalkv2/portalk232/CommandView.h"

#include "terminal/link/CommandFileParams.h"
#include "terminal/link/LoadCommandFileDialog.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

BEGIN_MESSAGE_MAP(CCommandView, TWTerminal::CCommandView)
  ON_COMMAND(ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnLoadCommandFileByHand)
  ON_UPDATE_COMMAND_UI(ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnUpdateLoadCommandFileByHand)
END_MESSAGE_MAP()

void CCommandView::SetController(IShellController* controller) {
  // The cast gives null for a controller of another class. The load handler and the menu update
  // both test for that.
  m_pController = dynamic_cast<CAlgorithm*>(controller);
  SetAlgorithm(m_pController);
}

void CCommandView::OnCommandSent(CString command) {
  if (CPortalk95MainFrm* frame = GetMainFrame()) frame->SetStatusPaneText(0, command);
}

void CCommandView::SetFocusToTerminal() {
  if (CPortalk95MainFrm* frame = GetMainFrame(); frame && frame->GetSerialPortFrame())
    frame->GetSerialPortFrame()->SetFocus();
}

LRESULT CCommandView::OnLoadCommandFile(LPARAM lParam) {
  // Unloading needs no controller, so it comes before the pointer test. A parameter other than
  // zero serves only as a signal: the path and firmware version are read from the controller.
  if (lParam == 0) {
    UnloadCommandFile();
    return 1;
  }
  if (!m_pController) {
    TWUtility::CDiagnostics::Log("Pointer error in CCommandView::OnLoadCommandFile.", TWUtility::CDiagnostics::LOG_ERRORS);
    return 1;
  }
  LoadCommandFile_OnConnect(m_pController->GetCommandFilePath(), m_pController->GetHardwareData().m_szFirmwareVersion,
                            0);
  return 1;
}

LRESULT CCommandView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LOAD_COMMAND_SET) return OnLoadCommandFile(lParam);
  return TWTerminal::CCommandView::WindowProc(message, wParam, lParam);
}

void CCommandView::OnLoadCommandFileByHand() {
  TWTerminal::SCommandFileParams params;
  params.ReadIniFile();
  // Leaving the dialog without OK keeps both the loaded commands and the saved settings as they
  // were.
  if (TWTerminal::CLoadCommandFileDialog::DisplayLoadCommandFileDialog(params, GetMainFrame()) != IDOK) return;
  LoadCommandFile(params);
  params.WriteIniFile();
}

void CCommandView::OnUpdateLoadCommandFileByHand(CCmdUI* cmdUI) { cmdUI->Enable(m_pController && m_pController->IsIdle()); }

}  // namespace PT95
