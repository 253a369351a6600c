#pragma once
// Portalk's terminal window: the classic terminal window (common/) with
// Portalk's options. It opens the serial port, feeds the reply buffer, the
// prompt and line flags, the capture and diagnostics files, draws what
// arrives (codes it cannot show as "$"), sends typed keys (Enter as CR LF),
// and during an upload watches the port's receive buffer on a 200 ms timer.
#include <cstdint>
#include <functional>

#include "classic/portalk/common/TerminalWindow.h"

namespace portalk {

class frmMDI;

class SuperTerm : public classic::CTerminalWindow {
 public:
  explicit SuperTerm(frmMDI& main);
  bool Create(frmMDI* parent);

  // Closes the port that is open and opens ComPort of the record in force
  // with its line settings; false (with the message of a missing or busy
  // port) when it cannot.
  bool SetupSuperCom();
  // A character the program sent, shown as if the instrument echoed it.
  void Echo(int code);

  // While an upload owns the port (its block in the port's buffer) polling
  // is not switched on again.
  void SetUploadOwnsPort(bool owns) { uploadOwnsPort_ = owns; }
  bool UploadOwnsPort() const { return uploadOwnsPort_; }
  // The upload block watch (UploadTimer, every 200 ms); `blockEnded` runs
  // the upload task with its state (1 a block ended, 2 the buffer filled).
  void StartUploadTimer();
  void StopUploadTimer();
  bool UploadTimerRunning() const { return uploadTimer_; }
  std::function<void(int state)> uploadTask;
  void UploadTimer();

  static const classic::STerminalOptions kOptions;

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  enum : UINT_PTR { kUploadTimer = 2 };

 protected:
  int PolledPort() override;
  bool PortOpen() override;
  void Received(unsigned char character) override;
  bool StopDraining() override { return uploadOwnsPort_; }
  bool MayPoll() override { return !uploadOwnsPort_; }
  void Drained(int port) override;
  void KeyPressed(unsigned char code) override;
  void OtherTimer(UINT_PTR id) override;

 private:
  void WriteToFiles(unsigned char character);

  frmMDI& main_;
  bool uploadOwnsPort_ = false;
  bool uploadTimer_ = false;
};

}  // namespace portalk
