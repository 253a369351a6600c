/*
 * Joins the terminal window to the serial port of the current instrument. SetupSuperCom must
 * succeed before bytes flow: it opens the port, marks it open in the main window's shared state
 * and starts either polling or the upload timer. Received bytes then go to the reply buffer, the
 * files, the flags and the screen, while typed keys go straight out to the port.
 */
#include "classic/portalkaf/terminal/SuperTerm.h"

#include "classic/portalkaf/main/frmMDI.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"
#include "platform/serial/SuperCom.h"

namespace portalkaf {

const classic::STerminalOptions SuperTerm::kOptions{false, false, "\r", 32767, 1024, 16384};

SuperTerm::SuperTerm(frmMDI& main) : CTerminalWindow(kOptions), main_(main) {}

bool SuperTerm::Create(frmMDI* parent) { return CTerminalWindow::Create(parent, "PortalkAF"); }

// The main window is asked first, so its commands work while the terminal has the focus; what it
// does not take goes on to the terminal window.
BOOL SuperTerm::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (main_.HandleCommand(id, code, extra, handlerInfo)) return TRUE;
  return CTerminalWindow::OnCmdMsg(id, code, extra, handlerInfo);
}

bool SuperTerm::SetupSuperCom(uint8_t mode) {
  // 1, 2. Both timers stopped, the port closed (and the one opened before,
  // when the instrument's port is another now).
  StopPolling();
  StopUploadTimer();
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  const int port = instrument.port();
  if (openPort_ >= 0 && openPort_ != port) ComReset(openPort_);
  ComReset(port);
  openPort_ = -1;
  // Cleared before the first check that can fail, so each return of false below leaves the port
  // marked closed and typed keys dropped.
  state.PortOpen = 0;
  // 3.
  const int present = ComPortPresent(port);
  if (present == COM_PORT_ABSENT) {
    // Ports count from 0 in the code and from 1 for the user: port 0 is reported as "Com port 1".
    AfxMessageBox(("Com port " + std::to_string(port + 1) + " is not available").c_str(), MB_OK);
    return false;
  }
  if (present == COM_PORT_IN_USE) {
    AfxMessageBox(("Com port " + std::to_string(port + 1) + " is used by another application").c_str(), MB_OK);
    return false;
  }
  // 4, 5.
  ComInit(port);
  if (ComResult(port) != 0) return false;
  const std::string parity = instrument.Parity();
  ComSetState(port, mode == 1 ? instrument.Baud() : instrument.UploadBaud(), instrument.DataBits(), 1,
              parity.empty() ? 0 : static_cast<unsigned char>(parity[0]), COM_FLOW_DEFAULT);
  // The port is already initialised here, so a refused line setting must release it again, unlike
  // the failure of ComInit above.
  if (ComResult(port) != 0) {
    ComReset(port);
    return false;
  }
  // 6.
  ComSetBufSize(port, kOptions.receiveBufferSize, kOptions.sendBufferSize);
  ComEnableFIFO(port, 64);
  ComSetRIQuard(port, 1);
  // 7. DTR chooses the device that listens, before any byte goes out.
  if (main_.AutoFireUnitCurrent()) {
    ComDTROn(port);
  } else {
    ComDTROff(port);
  }
  // 8, 9.
  state.PortOpen = 1;
  openPort_ = port;
  if (mode == 1) {
    StartPolling();
  } else {
    StartUploadTimer();
  }
  return true;
}

int SuperTerm::PolledPort() { return main_.CurrentInstrument->port(); }

bool SuperTerm::PortOpen() { return main_.State().PortOpen == 1; }

// The flags for a line end and for the prompt are only raised here; whoever waits for them has to
// clear them beforehand. A failed file write is reported but does not keep the byte from the flags
// or the screen.
void SuperTerm::Received(unsigned char character) {
  SProgramState& state = main_.State();
  if (state.CollectReply) state.ReplyBuffer += static_cast<char>(character);
  if (!WriteReceived(CaptureFile(), state.Capturing, character)) main_.ReceivedFileFailed(CaptureFile());
  if (!WriteReceived(DiagnosticsFile(), state.Diagnosing, character)) main_.ReceivedFileFailed(DiagnosticsFile());
  if (character == '\r') {
    state.CharsArrived = true;
    ++state.LineEnds;
  }
  if (character == '>') state.PromptSeen = true;
  Surface().ShowReceived(character);
}

void SuperTerm::KeyPressed(unsigned char code) {
  // Keys while the port is closed are dropped; nothing is echoed.
  if (main_.State().PortOpen == 1) ComWrite(main_.CurrentInstrument->port(), code);
}

void SuperTerm::StartUploadTimer() {
  // Kept apart from the window's own timer, which is stopped during each tick: this flag says
  // whether it is to be started again.
  uploadTimer_ = true;
  if (m_hWnd) SetTimer(kUploadTimer, 200, nullptr);
}

void SuperTerm::StopUploadTimer() {
  uploadTimer_ = false;
  if (m_hWnd) KillTimer(kUploadTimer);
}

void SuperTerm::OtherTimer(UINT_PTR id) {
  if (id != kUploadTimer) return CTerminalWindow::OtherTimer(id);
  // Stopped while the tick runs, so a tick that handles messages is not entered a second time. The
  // 200 ms therefore count from the end of a tick: one that takes 350 ms puts the next about 550
  // ms after its start.
  KillTimer(kUploadTimer);
  if (beforeEachTick) beforeEachTick();
  if (!uploadTimer_) return;
  if (uploadTick) uploadTick();
  // Read again because the tick itself may have stopped the timer or closed the window.
  if (uploadTimer_ && m_hWnd) SetTimer(kUploadTimer, 200, nullptr);
}

}  // namespace portalkaf
