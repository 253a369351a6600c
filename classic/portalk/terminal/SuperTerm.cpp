/*
 * Works on state the main window keeps: ModuleState and the current record are fetched through
 * main_ when needed, not copied. SetupSuperCom has to succeed first, since KeyPressed drops keys
 * while PortOpen is not 1. Arriving bytes pass through Received to the files, the reply buffer and
 * the screen. During an upload, UploadTimer just counts what lies in the port's buffer and calls
 * uploadTask when a block ends or the buffer fills.
 */
#include "classic/portalk/terminal/SuperTerm.h"

#include "classic/portalk/main/frmMDI.h"
#include "platform/os/Messages.h"
#include "platform/serial/SuperCom.h"

namespace portalk {

const classic::STerminalOptions SuperTerm::kOptions{true, true, "\r\n", 65536, 1024, 60000};

SuperTerm::SuperTerm(frmMDI& main) : CTerminalWindow(kOptions), main_(main) {}

bool SuperTerm::Create(frmMDI* parent) { return CTerminalWindow::Create(parent, "Portalk"); }

BOOL SuperTerm::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (main_.HandleCommand(id, code, extra, handlerInfo)) return TRUE;
  return CTerminalWindow::OnCmdMsg(id, code, extra, handlerInfo);
}

bool SuperTerm::SetupSuperCom() {
  StopPolling();
  ModuleState& state = main_.State();
  const ConfigInfo& config = main_.CurConfig();
  // The record may name another port than the one opened before, so both are reset. If a step
  // below fails, PortOpen stays 0 and polling stays off.
  if (state.PortOpen == 1) {
    ComReset(state.OpenComPort);
    ComReset(config.ComPort);
    state.PortOpen = 0;
  }
  const int port = config.ComPort;
  const int present = ComPortPresent(port);
  if (present == COM_PORT_ABSENT) {
    // Ports count from 0 here, so ComPort 0 is told as "Com port 1".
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

void SuperTerm::OtherTimer(UINT_PTR id) {
  if (id == kUploadTimer) return UploadTimer();
  CTerminalWindow::OtherTimer(id);
}

int SuperTerm::PolledPort() { return main_.CurConfig().ComPort; }

bool SuperTerm::PortOpen() { return main_.State().PortOpen == 1; }

void SuperTerm::Drained(int port) {
  if (ComResult(port) == COM_ERR_LINE_GONE) main_.LineGone();
}

void SuperTerm::WriteToFiles(unsigned char character) {
  ModuleState& state = main_.State();
  // A failed write clears the flag, so the next bytes do not run into the same failure and tell it
  // again.
  if (!WriteReceived(CaptureFile(), state.Capturing, character)) {
    state.Capturing = false;
    main_.CaptureFailed(CaptureFile().GetFullPath());
  }
  if (!WriteReceived(DiagnosticsFile(), state.DiagnosticsOpen, character)) {
    state.DiagnosticsOpen = false;
    main_.CaptureFailed(DiagnosticsFile().GetFullPath());
  }
}

void SuperTerm::Received(unsigned char character) {
  ModuleState& state = main_.State();
  WriteToFiles(character);
  // The files got the byte as received; the reply buffer, both flags and the screen work with its
  // displayed form.
  const unsigned char shown = Surface().Displayed(character);
  if (state.CaptureReply) main_.AppendReply(static_cast<char>(shown));
  if (shown == '\r') state.LineEnded = true;
  if (shown == '>') state.PromptSeen = true;
  Surface().ShowReceived(shown);
}

void SuperTerm::Echo(int code) {
  ModuleState& state = main_.State();
  const auto character = static_cast<unsigned char>(code);
  if (state.CaptureReply) main_.AppendReply(static_cast<char>(character));
  WriteToFiles(character);
  if (character == '>') state.PromptSeen = true;
  Surface().ShowEcho(character);
}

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
  // Each tick is a single shot, set again at the end, so a slow task or a message box cannot have
  // a second tick run into it.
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
    // Silence ends a block: with nochars() at 6, the seventh tick in a row without a new byte
    // does, after about 1.4 seconds.
    if (++state.IdleTicks > main_.CurInstrument->nochars()) {
      // Cleared before the task runs, because the task may call StartUploadTimer for the next
      // block and a later clearing would undo that.
      uploadTimer_ = false;
      state.PromptSeen = true;
      if (uploadTask) uploadTask(1);
      return;
    }
  } else if (count > kOptions.xoffThreshold) {
    // 19 is XOFF: the instrument is asked to pause while the buffer still has room, and the task
    // gets 2 instead of 1.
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
