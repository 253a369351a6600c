#include "classic/portalk/terminal/SuperTerm.h"

#include "classic/portalk/main/frmMDI.h"
#include "platform/os/Messages.h"
#include "platform/serial/SuperCom.h"

namespace portalk {

const classic::STerminalOptions SuperTerm::kOptions{true, true, "\r\n", 65536, 1024, 60000};

SuperTerm::SuperTerm(frmMDI& main) : main_(main), surface_(kOptions) {}

SuperTerm::~SuperTerm() {
  capture_.Close();
  diagnostics_.Close();
}

bool SuperTerm::Create(frmMDI* parent) {
  // Always maximised: it covers the frame's client area without a frame of
  // its own, and is made to cover it again whenever that changes.
  if (!CMDIChildWnd::Create(nullptr, "Portalk", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent))
    return false;
  font_.CreatePointFont(98, "Courier New");
  surface_.Attach(m_hWnd, &font_);
  created_ = true;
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

void SuperTerm::OnSize(UINT type, int cx, int cy) {
  CMDIChildWnd::OnSize(type, cx, cy);
  if (!created_) return;
  const RECT client{0, 0, cx, cy};
  surface_.Resize(client);
}

BOOL SuperTerm::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (main_.HandleCommand(id, code, extra, handlerInfo)) return TRUE;
  return CMDIChildWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void SuperTerm::OnClose() {
  // The window's own close box does nothing: it lives as long as the program.
}

LRESULT SuperTerm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) {
    KeyPressed(static_cast<unsigned char>(wParam));
    return 0;
  }
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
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
  ComSetBufSize(port, kOptions.receiveBufferSize, kOptions.sendBufferSize);
  ComEnableFIFO(port, 64);
  ComSetRIQuard(port, 1);
  state.PortOpen = 1;
  state.OpenComPort = static_cast<uint8_t>(port);
  StartPolling();
  return true;
}

void SuperTerm::StartPolling() {
  if (uploadOwnsPort_) return;
  polling_ = true;
  if (m_hWnd) SetTimer(kTimer1, 2, nullptr);
}

void SuperTerm::StopPolling() {
  polling_ = false;
  if (m_hWnd) KillTimer(kTimer1);
}

void SuperTerm::OnTimer(UINT_PTR id) {
  if (id == kTimer1) return Timer1();
  if (id == kUploadTimer) return UploadTimer();
  CMDIChildWnd::OnTimer(id);
}

void SuperTerm::Timer1() {
  KillTimer(kTimer1);
  if (beforeEachTick) beforeEachTick();
  const int port = main_.CurConfig().ComPort;
  char c = 0;
  // What arrives together is drawn together, at the end of the loop.
  classic::CTerminalSurface::CBatch batch(surface_);
  while (main_.State().PortOpen == 1 && ComRead(port, &c)) {
    // Events go on between the characters: a command may run, or an upload
    // take the port, in the middle of this loop.
    tw::os::PumpUntilIdle();
    Received(static_cast<unsigned char>(c));
    if (uploadOwnsPort_) break;
  }
  if (main_.State().PortOpen == 1 && ComResult(port) == COM_ERR_LINE_GONE) return main_.LineGone();
  if (polling_ && !uploadOwnsPort_ && m_hWnd) SetTimer(kTimer1, 2, nullptr);
}

void SuperTerm::WriteToFiles(unsigned char character) {
  ModuleState& state = main_.State();
  DWORD written = 0;
  if (state.Capturing && capture_.IsOpen() && !capture_.Write(&character, 1, &written)) {
    state.Capturing = false;
    capture_.Close();
    main_.CaptureFailed(capture_.GetFullPath());
  }
  if (state.DiagnosticsOpen && diagnostics_.IsOpen() && !diagnostics_.Write(&character, 1, &written)) {
    state.DiagnosticsOpen = false;
    diagnostics_.Close();
    main_.CaptureFailed(diagnostics_.GetFullPath());
  }
}

void SuperTerm::Received(unsigned char character) {
  ModuleState& state = main_.State();
  WriteToFiles(character);
  const unsigned char shown = surface_.Displayed(character);
  if (state.CaptureReply) main_.AppendReply(static_cast<char>(shown));
  if (shown == '\r') state.LineEnded = true;
  if (shown == '>') state.PromptSeen = true;
  surface_.ShowReceived(shown);
}

void SuperTerm::Echo(int code) {
  ModuleState& state = main_.State();
  const auto character = static_cast<unsigned char>(code);
  if (state.CaptureReply) main_.AppendReply(static_cast<char>(character));
  WriteToFiles(character);
  if (character == '>') state.PromptSeen = true;
  surface_.ShowEcho(character);
}

void SuperTerm::LineFeed() { surface_.NewRow(); }

void SuperTerm::PutCaret() { surface_.ShowCaret(); }

void SuperTerm::KeyPressed(unsigned char code) {
  ModuleState& state = main_.State();
  if (state.PortOpen != 1) return;
  const int port = main_.CurConfig().ComPort;
  ComWrite(port, code);
  if (code == '\r') ComWrite(port, '\n');
  if (main_.CurConfig().OptRS485Value) Echo(code);
}

void SuperTerm::StartUploadTimer() {
  uploadTimer_ = true;
  if (m_hWnd) SetTimer(kUploadTimer, 200, nullptr);
}

void SuperTerm::StopUploadTimer() {
  uploadTimer_ = false;
  if (m_hWnd) KillTimer(kUploadTimer);
}

void SuperTerm::UploadTimer() {
  KillTimer(kUploadTimer);
  if (beforeEachTick) beforeEachTick();
  if (!uploadTimer_) return;  // the upload ended meanwhile (its Cancel)
  ModuleState& state = main_.State();
  const int port = main_.CurConfig().ComPort;
  const long count = ComBufCount(port, DIR_IN);
  if (ComResult(port) == COM_ERR_LINE_GONE) {
    // A pulled cable: the block in flight ends, the upload says why.
    uploadTimer_ = false;
    main_.LineGone(false);
    if (uploadTask) uploadTask(1);
    return;
  }
  if (count == state.LastBufCount) {
    if (++state.IdleTicks > main_.CurInstrument->nochars()) {
      uploadTimer_ = false;
      state.PromptSeen = true;
      if (uploadTask) uploadTask(1);
      return;
    }
  } else if (count > kOptions.xoffThreshold) {
    ComWrite(main_.CurConfig().ComPort, 19);
    uploadTimer_ = false;
    state.PromptSeen = true;
    state.IdleTicks = main_.CurInstrument->nochars();
    if (uploadTask) uploadTask(2);
    return;
  } else {
    state.IdleTicks = 0;
    state.BytesUploaded += count - state.LastBufCount;
    if (!main_.IsIconic()) main_.ShowBytesUploaded(state.BytesUploaded);
    state.LastBufCount = count;
  }
  if (uploadTimer_ && m_hWnd) SetTimer(kUploadTimer, 200, nullptr);
}

}  // namespace portalk
