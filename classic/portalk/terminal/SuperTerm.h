#pragma once
// The terminal window: the main window's one child, in which the whole
// conversation with the instrument is shown. It opens the serial port,
// polls it every 2 ms, feeds the reply buffer, the prompt and line flags,
// the capture and diagnostics files, draws what arrives, sends typed keys,
// and during an upload watches the port's receive buffer on a 200 ms timer.
#include <cstdint>

#include "platform/mfc/Afx.h"

namespace portalk {

class frmMDI;

class SuperTerm : public CMDIChildWnd {
 public:
  explicit SuperTerm(frmMDI& main);
  bool Create(frmMDI* parent);
  // Covers the main window's client area (the window is always maximised).
  void FillClient();

  // Closes the port that is open and opens ComPort of the record in force
  // with its line settings; false (with the message of a missing or busy
  // port) when it cannot.
  bool SetupSuperCom();
  void PutCaret();
  // A character the program sent, shown as if the instrument echoed it.
  void Echo(int code);
  // A new text row.
  void LineFeed();
  // Receive polling (Timer1, every 2 ms).
  void StartPolling();
  void StopPolling();
  bool Polling() const { return polling_; }
  // One tick of the receive poll.
  void Timer1();

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  void OnTimer(UINT_PTR id) override;
  void OnClose() override;
  void PostNcDestroy() override;

  enum : UINT_PTR { kTimer1 = 1, kUploadTimer = 2 };

 private:
  void Received(unsigned char character);
  frmMDI& main_;
  bool polling_ = false;
};

}  // namespace portalk
