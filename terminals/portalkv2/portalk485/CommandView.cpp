#include "terminals/portalkv2/portalk485/CommandView.h"

#include "platform/os/Files.h"
#include "terminal/link/CommandFileParams.h"
#include "terminal/link/LoadCommandFileDialog.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT485 {

using TWUtility::CDiagnostics;

namespace {

// The application row that offers the prefixes none, "!id" and "#id".
constexpr int kApplicationRow = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CCommandView, TWTerminal::CCommandView)
  ON_COMMAND(PT95::ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnLoadCommandFileByHand)
  ON_UPDATE_COMMAND_UI(PT95::ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnUpdateLoadCommandFileByHand)
END_MESSAGE_MAP()

void CCommandView::SetController(PT95::IShellController* controller) {
  m_pController = dynamic_cast<CAlgorithm*>(controller);
  SetAlgorithm(m_pController);
}

void CCommandView::OnCommandSent(CString command) {
  if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame()) frame->SetStatusPaneText(0, command);
}

void CCommandView::SetFocusToTerminal() {
  if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame(); frame && frame->GetSerialPortFrame())
    frame->GetSerialPortFrame()->SetFocus();
}

LRESULT CCommandView::OnLoadCommandSets(LPARAM lParam) {
  if (lParam == 0) {
    UnloadCommandFile();
    return 1;
  }
  if (!m_pController) {
    CDiagnostics::Log("Pointer error in CCommandView::OnLoadCommandFile.", CDiagnostics::LOG_ERRORS);
    return 1;
  }
  if (!m_pController->IsIdKnown()) {
    CDiagnostics::Log("Cannot load command file without ID!", CDiagnostics::LOG_ERRORS);
    return 1;
  }
  SetID(m_pController->GetEffectiveId());
  const CString firmware = m_pController->GetHardwareData().m_szFirmwareVersion;
  const std::string& global = m_pController->GetGlobalCommandSetPath();
  const std::string& device = m_pController->GetDeviceCommandSetPath();
  if (!global.empty() && tw::os::FileExists(global)) LoadCommandFile_OnConnect(global.c_str(), firmware, kGlobalPrefix);
  if (!device.empty() && tw::os::FileExists(device)) LoadCommandFile_OnConnect(device.c_str(), firmware, kDevicePrefix);
  return 1;
}

LRESULT CCommandView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PT95::WM_LOAD_COMMAND_SET) return OnLoadCommandSets(lParam);
  return TWTerminal::CCommandView::WindowProc(message, wParam, lParam);
}

void CCommandView::OnLoadCommandFileByHand() {
  TWTerminal::SCommandFileParams params;
  params.ReadIniFile();
  params.m_nInstrumentID = m_pController ? m_pController->GetEffectiveId() : 0;
  params.m_nApplication = kApplicationRow;
  if (TWTerminal::CLoadCommandFileDialog::DisplayLoadCommandFileDialog(params, PT95::GetMainFrame()) != IDOK) return;
  SetID(params.m_nInstrumentID);
  LoadCommandFile(params);
  params.WriteIniFile();
}

void CCommandView::OnUpdateLoadCommandFileByHand(CCmdUI* cmdUI) {
  cmdUI->Enable(m_pController && m_pController->IsIdle());
}

}  // namespace PT485
