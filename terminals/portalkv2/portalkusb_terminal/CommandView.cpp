#include "terminals/portalkv2/portalkusb_terminal/CommandView.h"

#include <optional>

#include "platform/os/NumberFormat.h"
#include "terminal/link/CommandSetFiles.h"
#include "terminal/link/LoadCommandFileDialog.h"
#include "terminals/portalkv2/portalkusb_terminal/Algorithm.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace portalkUSB {

namespace {
constexpr unsigned kApplicationRow = 8;
}  // namespace

BEGIN_MESSAGE_MAP(CCommandView, TWTerminal::CCommandView)
  ON_COMMAND(PT95::ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnLoadCommandFileByHand)
  ON_UPDATE_COMMAND_UI(PT95::ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnUpdateLoadCommandFileByHand)
END_MESSAGE_MAP()

CCommandView::CCommandView() : TWTerminal::CCommandView(TWTerminal::SCommandViewOptions{.trapLineEnds = true}) {}

void CCommandView::SetController(PT95::IShellController* controller) {
  m_pController = dynamic_cast<CAlgorithm*>(controller);
}

void CCommandView::OnCommandSent(CString text) {
  if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame()) frame->SetStatusPaneText(0, text);
}

void CCommandView::SetFocusToTerminal() {
  if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame(); frame && frame->GetSerialPortFrame())
    frame->GetSerialPortFrame()->SetFocus();
}

bool CCommandView::SendLine(const CString& line) {
  return m_pController != nullptr && m_pController->SendCommand(line, 1) != 0;
}

LRESULT CCommandView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VIEW_FINAL_CONSTRUCT:
      TWTerminal::CCommandView::WindowProc(TWTerminal::WM_COMMAND_VIEW_FINAL_CONSTRUCT, 0, 0);
      return 1;
    case WM_UNLOAD_COMMAND_SET:
      if (wParam == 0 && lParam == 0) UnloadCommandFile();
      return 0;
    case TWTerminal::WM_COMMAND_VIEW_CONTROLS:
      if (wParam != 0) ++m_nCommandsFinished;
      TWTerminal::CCommandView::WindowProc(message, wParam, lParam);
      return 1;
    default: return TWTerminal::CCommandView::WindowProc(message, wParam, lParam);
  }
}

int CCommandView::LoadCommandFile_OnConnect(const std::string& deviceType, const std::string& firmwareVersion) {
  m_strDeviceType = deviceType;
  auto* app = dynamic_cast<PT95::CPortalkShellApp*>(AfxGetApp());
  if (app == nullptr || app->GetProgramFolder().empty()) return 0;
  // The type comes from the command line: one that names another folder is refused.
  const std::optional<std::string> path = TWTerminal::CommandSetFilePath(app->GetProgramFolder(), deviceType, "");
  if (!path) {
    TWUtility::CDiagnostics::Log(
        tw::os::CrtFormat("The device type '%s' cannot name a command file.", deviceType.c_str()).c_str(),
        TWUtility::CDiagnostics::LOG_ERRORS);
    return 1;
  }
  return TWTerminal::CCommandView::LoadCommandFile_OnConnect(path->c_str(), firmwareVersion.c_str(), 0);
}

void CCommandView::OnLoadCommandFileByHand() {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  if (!frame || !frame->GetSerialPortFrame()) return;
  TWTerminal::SCommandFileParams params;
  params.ReadIniFile();
  params.m_nApplication = kApplicationRow;
  if (TWTerminal::CLoadCommandFileDialog::DisplayLoadCommandFileDialog(params, frame) != IDOK) return;
  LoadCommandFile(params);
  params.WriteIniFile();
}

void CCommandView::OnUpdateLoadCommandFileByHand(CCmdUI* cmdUI) {
  cmdUI->Enable(m_pController == nullptr || m_pController->GetStateFlags() == 0);
}

}  // namespace portalkUSB
