#pragma once
// The terminal window: the main window's one child, in which the whole
// conversation with the instrument is shown. It opens the serial port,
// polls it every 2 ms, feeds the reply buffer, the prompt and line flags,
// the capture and diagnostics files, draws what arrives, sends typed keys,
// and during an upload watches the port's receive buffer on a 200 ms timer.
#include <cstdint>
#include <functional>

#include "classic/portalk/common/TerminalSurface.h"
#include "platform/mfc/Afx.h"
#include "platform/utility/CastviewArchive.h"

namespace portalk {

class frmMDI;

class SuperTerm : public CMDIChildWnd {
 public:
  explicit SuperTerm(frmMDI& main);
  ~SuperTerm() override;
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

  // Receive polling (Timer1, every 2 ms). While an upload owns the port
  // (its block in the port's buffer) polling is not switched on again.
  void StartPolling();
  void StopPolling();
  bool Polling() const { return polling_; }
  void SetUploadOwnsPort(bool owns) { uploadOwnsPort_ = owns; }
  bool UploadOwnsPort() const { return uploadOwnsPort_; }
  // The upload block watch (UploadTimer, every 200 ms); `blockEnded` runs
  // the upload task with its state (1 a block ended, 2 the buffer filled).
  void StartUploadTimer();
  void StopUploadTimer();
  bool UploadTimerRunning() const { return uploadTimer_; }
  std::function<void(int state)> uploadTask;
  // Run before each tick of either timer: a test whose instrument runs in
  // the same process, under a manual clock, gives it its turn there.
  std::function<void()> beforeEachTick;

  // One tick of each timer.
  void Timer1();
  void UploadTimer();

  // The capture and diagnostics files: every received byte as it came.
  TWUtility::CCastviewArchive& CaptureFile() { return capture_; }
  TWUtility::CCastviewArchive& DiagnosticsFile() { return diagnostics_; }

  classic::CTerminalSurface& Surface() { return surface_; }
  static const classic::STerminalOptions kOptions;

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  void OnTimer(UINT_PTR id) override;
  void OnClose() override;
  void OnSize(UINT type, int cx, int cy) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  enum : UINT_PTR { kTimer1 = 1, kUploadTimer = 2 };

 private:
  void Received(unsigned char character);
  void KeyPressed(unsigned char code);
  void WriteToFiles(unsigned char character);

  frmMDI& main_;
  classic::CTerminalSurface surface_;
  CFont font_;
  TWUtility::CCastviewArchive capture_;
  TWUtility::CCastviewArchive diagnostics_;
  bool polling_ = false;
  bool uploadOwnsPort_ = false;
  bool uploadTimer_ = false;
  bool created_ = false;
};

}  // namespace portalk
