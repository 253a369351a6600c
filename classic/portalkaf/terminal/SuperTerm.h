#pragma once
// PortalkAF's terminal window: the classic terminal window with PortalkAF's
// options (every glyph drawn as it comes, no wrap at the right edge, Enter
// sending CR alone, no local echo, a receive buffer of 32767 bytes). It sets
// the serial port up for the current instrument, with DTR choosing the device
// on the shared line (raised for the auto-fire unit, dropped for a CTD), and
// feeds the prompt and line flags, the reply buffer and the capture and
// diagnostics files.
#include <cstdint>
#include <functional>

#include "classic/portalk/common/TerminalWindow.h"

namespace portalkaf {

class frmMDI;

class SuperTerm : public classic::CTerminalWindow {
 public:
  explicit SuperTerm(frmMDI& main);
  bool Create(frmMDI* parent);

  // Closes the port and opens the current instrument's with its line: for
  // terminal work (mode 1, at Baud, polling) or for an upload (any other
  // mode, at UploadBaud, the upload timer running). False, the port closed
  // and no timer running, when it cannot.
  bool SetupSuperCom(uint8_t mode);

  // The upload timer (every 200 ms), whose ticks belong to the upload engine.
  void StartUploadTimer();
  void StopUploadTimer();
  bool UploadTimerRunning() const { return uploadTimer_; }
  std::function<void()> uploadTick;

  static const classic::STerminalOptions kOptions;

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  enum : UINT_PTR { kUploadTimer = 2 };

 protected:
  int PolledPort() override;
  bool PortOpen() override;
  void Received(unsigned char character) override;
  void KeyPressed(unsigned char code) override;
  void OtherTimer(UINT_PTR id) override;

 private:
  frmMDI& main_;
  bool uploadTimer_ = false;
  int openPort_ = -1;  // the port set up last
};

}  // namespace portalkaf
