/*
 * Keeps what the send-commands pane is told: the connected device's type and firmware, the chosen
 * command file and a count of finished commands. The controller and the shell reach it through
 * window messages, the File menu through its command handlers. Loading a file here only records
 * its path.
 */
#include "terminals/portalkv2/portalkusb_terminal/CommandView.h"

#include "platform/mfc/TextMetrics.h"
#include "terminal/link/LoadCommandFileDialog.h"
#include "terminals/portalkv2/portalkusb_terminal/Algorithm.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"

namespace portalkUSB {

namespace {
constexpr int kFullWidthDialogUnits = 210;
constexpr unsigned kApplicationRow = 8;
}  // namespace

BEGIN_MESSAGE_MAP(CCommandView, CWnd)
  ON_COMMAND(PT95::ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnLoadCommandFile)
  ON_UPDATE_COMMAND_UI(PT95::ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnUpdateLoadCommandFile)
END_MESSAGE_MAP()

int CCommandView::GetViewWidth() const {
  const RECT pixels =
      tw::mfc::DialogUnitsToPixels(RECT{0, 0, kFullWidthDialogUnits, 0}, tw::mfc::DialogBaseUnits(tw::mfc::DialogFont()));
  return pixels.right - pixels.left;
}

BOOL CCommandView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  // The styles are changed before the window exists: a sunken client edge takes the place of the
  // plain border.
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  cs.style &= ~WS_BORDER;
  return TRUE;
}

LRESULT CCommandView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VIEW_FINAL_CONSTRUCT: return 1;
    case WM_UNLOAD_COMMAND_SET:
      // Only the file path is forgotten; the device type and firmware stay for the connected
      // device.
      m_strLoadedFile.clear();
      return 0;
    case WM_COMMAND_FINISHED: ++m_nCommandsFinished; return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

void CCommandView::LoadCommandFile_OnConnect(const std::string& deviceType, const std::string& firmwareVersion) {
  m_strDeviceType = deviceType;
  m_strFirmwareVersion = firmwareVersion;
}

void CCommandView::LoadCommandFile(const TWTerminal::SCommandFileParams& params) { m_strLoadedFile = params.m_szFullPath; }

void CCommandView::OnLoadCommandFile() {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  if (!frame || !frame->GetSerialPortFrame()) return;
  TWTerminal::SCommandFileParams params;
  params.ReadIniFile();
  params.m_nApplication = kApplicationRow;
  // Cancelling returns here, so both the loaded file and the stored settings stay as they were.
  if (!TWTerminal::CLoadCommandFileDialog::DisplayLoadCommandFileDialog(params, this)) return;
  LoadCommandFile(params);
  params.WriteIniFile();
}

void CCommandView::OnUpdateLoadCommandFile(CCmdUI* cmdUI) {
  // The cast gives null with no controller or one of another class, and the item is then enabled.
  // With a CAlgorithm, a single state flag still set greys it.
  const auto* controller = dynamic_cast<const CAlgorithm*>(m_pController);
  cmdUI->Enable(controller == nullptr || controller->GetStateFlags() == 0);
}

}  // namespace portalkUSB
