#include "classic/portalk/terminal/SuperTerm.h"

#include "classic/portalk/main/frmMDI.h"
#include "platform/serial/SuperCom.h"

namespace portalk {

SuperTerm::SuperTerm(frmMDI& main) : main_(main) {}

bool SuperTerm::Create(frmMDI* parent) {
  // Always maximised: it covers the frame's client area without a frame of
  // its own, and is made to cover it again whenever that changes.
  if (!CMDIChildWnd::Create(nullptr, "Portalk", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent))
    return false;
  FillClient();
  return true;
}

void SuperTerm::FillClient() {
  CWnd* client = GetParent();
  if (!m_hWnd || !client) return;
  CRect area;
  client->GetClientRect(&area);
  MoveWindow(0, 0, area.Width(), area.Height());
}

void SuperTerm::PostNcDestroy() { CMDIChildWnd::PostNcDestroy(); }

BOOL SuperTerm::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (main_.HandleCommand(id, code, extra, handlerInfo)) return TRUE;
  return CMDIChildWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void SuperTerm::OnClose() {
  // The window's own close box does nothing: it lives as long as the program.
}

bool SuperTerm::SetupSuperCom() {
  StopPolling();
  ModuleState& state = main_.State();
  const ConfigInfo& config = main_.CurConfig();
  if (state.PortOpen == 1) {
    ComReset(state.OpenComPort);
    ComReset(config.ComPort);
    state.PortOpen = 0;
  }
  const int port = config.ComPort;
  const int present = ComPortPresent(port);
  if (present == COM_PORT_ABSENT) {
    AfxMessageBox(("Com port " + std::to_string(port + 1) + " is not available").c_str(), MB_OK);
    return false;
  }
  if (present == COM_PORT_IN_USE) {
    AfxMessageBox(("Com port " + std::to_string(port + 1) + " is used by another application").c_str(), MB_OK);
    return false;
  }
  ComInit(port);
  if (ComResult(port) != 0) return false;
  ComSetState(port, config.Baud, config.Databits, 1, config.Parity.empty() ? 'N' : config.Parity[0], 0);
  if (ComResult(port) != 0) {
    ComReset(port);
    return false;
  }
  ComSetBufSize(port, 65536, 1024);
  ComEnableFIFO(port, 64);
  ComSetRIQuard(port, 1);
  state.PortOpen = 1;
  state.OpenComPort = static_cast<uint8_t>(port);
  StartPolling();
  return true;
}

void SuperTerm::StartPolling() {
  polling_ = true;
  SetTimer(kTimer1, 2, nullptr);
}

void SuperTerm::StopPolling() {
  polling_ = false;
  if (m_hWnd) KillTimer(kTimer1);
}

void SuperTerm::OnTimer(UINT_PTR id) {
  if (id == kTimer1) return Timer1();
  CMDIChildWnd::OnTimer(id);
}

void SuperTerm::Timer1() {
  KillTimer(kTimer1);
  const int port = main_.CurConfig().ComPort;
  char c = 0;
  while (main_.State().PortOpen == 1 && ComRead(port, &c)) Received(static_cast<unsigned char>(c));
  if (polling_) SetTimer(kTimer1, 2, nullptr);
}

void SuperTerm::Received(unsigned char character) {
  ModuleState& state = main_.State();
  if (character < 8 || character > 127) character = '$';
  if (state.CaptureReply) state.ReplyBuffer += static_cast<char>(character);
  if (character == '\r') state.LineEnded = true;
  if (character == '>') state.PromptSeen = true;
}

void SuperTerm::PutCaret() {}
void SuperTerm::Echo(int code) {
  ModuleState& state = main_.State();
  if (state.CaptureReply) state.ReplyBuffer += static_cast<char>(code);
  if (code == '>') state.PromptSeen = true;
}
void SuperTerm::LineFeed() {}

}  // namespace portalk
