#pragma once
// The terminal window of the classic programs: the main window's one child,
// always covering its client area, in which the conversation with the
// instrument is drawn on a character-cell surface. It polls the serial port
// every 2 ms (Timer1), reading until the port has nothing more and letting
// events run between the characters, hands each character to its program,
// keeps the capture and diagnostics files, and hands typed keys on. A close
// by its own close box is refused: it lives as long as the program.
#include <functional>
#include <string>

#include "classic/portalk/common/TerminalSurface.h"
#include "platform/mfc/Afx.h"
#include "platform/utility/CastviewArchive.h"

namespace classic {

class CTerminalWindow : public CMDIChildWnd {
 public:
  explicit CTerminalWindow(const STerminalOptions& options);
  ~CTerminalWindow() override;
  bool Create(CMDIFrameWnd* parent, const char* title);
  // Covers the parent's client area.
  void FillClient();

  // Receive polling (Timer1, every 2 ms).
  void StartPolling();
  void StopPolling();
  bool Polling() const { return polling_; }
  // One tick of the poll: every character waiting, drawn together.
  void Timer1();
  // Run before each tick of the window's timers: a test whose instrument
  // runs in the same process, under a manual clock, gives it its turn there.
  std::function<void()> beforeEachTick;

  CTerminalSurface& Surface() { return surface_; }
  // The capture and diagnostics files: every received byte as it came.
  TWUtility::CCastviewArchive& CaptureFile() { return capture_; }
  TWUtility::CCastviewArchive& DiagnosticsFile() { return diagnostics_; }
  // The caret made anew at the cursor and shown (after a dialog or a command
  // that may have taken it).
  void PutCaret() { surface_.PutCaret(); }
  // A new text row, as a received carriage return makes.
  void LineFeed() { surface_.NewRow(); }

  void OnTimer(UINT_PTR id) override;
  void OnClose() override;
  void OnSize(UINT type, int cx, int cy) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  enum : UINT_PTR { kTimer1 = 1 };

 protected:
  // The port the poll reads, and whether it is open (the poll reads nothing else).
  virtual int PolledPort() = 0;
  virtual bool PortOpen() = 0;
  // A character read from the port.
  virtual void Received(unsigned char character) = 0;
  // Whether the poll stops after the character just handled (an upload took the port).
  virtual bool StopDraining() { return false; }
  // Whether the poll may start again after a tick (false while an upload owns the port).
  virtual bool MayPoll() { return true; }
  // After a tick's reading, while the port is open.
  virtual void Drained(int /*port*/) {}
  // A key typed into the window.
  virtual void KeyPressed(unsigned char code) = 0;
  // A timer of the program's own.
  virtual void OtherTimer(UINT_PTR id) { CMDIChildWnd::OnTimer(id); }
  // Writes a received byte to `file` when it is open and `writing` holds;
  // false (the file closed) when the write failed.
  static bool WriteReceived(TWUtility::CCastviewArchive& file, bool writing, unsigned char character);

 private:
  CTerminalSurface surface_;
  CFont font_;
  TWUtility::CCastviewArchive capture_;
  TWUtility::CCastviewArchive diagnostics_;
  bool polling_ = false;
  bool created_ = false;
};

}  // namespace classic
