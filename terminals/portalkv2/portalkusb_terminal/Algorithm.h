#pragma once
// The link controller of PortalkUSB_Terminal: the window in the terminal
// frame that opens the device named on the command line once, writes the
// commands typed into its terminal window or sent from the command pane,
// shows everything the device sends (the queue thread hands each byte on),
// captures it to a file when asked, and tells the command pane when a
// command's "<Executed/>" has come. It has no connect command: the device is
// opened at start and closed at the end.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/mfc/Afx.h"
#include "terminal/link/PortalkArchive.h"
#include "terminals/portalkv2/portalkusb_terminal/CommandLineInfoUSB.h"
#include "terminals/portalkv2/portalkusb_terminal/USBCharQueue.h"
#include "terminals/portalkv2/shell/ShellPanes.h"

namespace portalkUSB {

class CUSBCharQueueThread;
class CUSBReaderThread;

// Messages of the controller.
inline constexpr UINT WM_CONTROLLER_FINAL_CONSTRUCT = 1524;
// To the command pane: the command has finished (-1, -1), the controls may be used again.
inline constexpr UINT WM_COMMAND_FINISHED = 1537;

inline constexpr int kCommandBufferSize = 256;
inline constexpr int kTypedLineSize = 259;
inline constexpr int kCaptureBufferSize = 512;

class CAlgorithm : public CWnd, public PT95::IShellController {
 public:
  explicit CAlgorithm(const CCommandLineInfoUSB& commandLine);
  ~CAlgorithm() override;

  // The shell's controller.
  CWnd& GetControllerWindow() override { return *this; }
  TWTerminal::CAlgorithm* GetTerminalAlgorithm() override { return nullptr; }
  void OnCapture() override { ToggleCapture(); }
  void OnAbort() override { Abort(); }
  int SetDateTime(int utc) override { return SetTime(utc); }
  void Cleanup() override;

  // Writes the text as it stands (no terminator added); 1 when written, 0
  // when refused or when the write failed (the command pane is then told the
  // command has finished). `flag` is not used.
  virtual int SendCommand(const char* text, int flag);
  // A received byte, on the queue thread.
  virtual void OnRxChar(char c);
  virtual void ClearFlags(DWORD mask);
  virtual void ResetFlags();

  int Connect();
  // Writes the instrument's DateTime command at the start of the second it
  // names (0 local time, 1 UTC); 1 when written.
  int SetTime(int utc);
  void ToggleCapture();
  int BeginCapture(int state);
  void EndCapture();
  void Abort();

  bool IsBusy() const { return m_bBusy; }
  DWORD GetStateFlags() const { return m_dwStateFlags; }
  bool IsConnected() const { return m_bConnected; }
  bool IsDeviceOpen() const { return m_hDevice != INVALID_HANDLE_VALUE; }
  int GetCaptureState() const { return m_nCaptureState; }
  HWND GetTerminalWindow() const { return m_hTerminal; }
  const std::string& GetTypedLine() const { return m_strTypedLine; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMove(int x, int y) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnPaint() override;

  void OnEditCopy();
  void OnEditCut() {}
  void OnEditPaste();
  void OnUpdateEditPaste(CCmdUI* cmdUI);
  void OnUpdateSetTime(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  int OnFinalConstruct();
  void OnTypedChar(char c);
  int OnExecuted();
  void OnReaderEnded();
  // The overlapped write of SendCommand and SetTime, with their messages;
  // true when every byte went.
  bool WriteToDevice(const std::string& text);
  // The controls of the command pane may be used again.
  void TellCommandFinished();
  void SizeTerminalWindow();
  // Writes the capture buffer to the file; under the capture lock.
  void FlushCaptureLocked();

  const CCommandLineInfoUSB& m_commandLine;
  bool m_bBusy = false;
  bool m_bConnected = false;
  bool m_bReaderEnded = false;  // the device went: nothing more comes, and writes fail
  CUSBCharQueue m_queue;
  std::unique_ptr<CUSBCharQueueThread> m_pQueueThread;
  std::unique_ptr<CUSBReaderThread> m_pReaderThread;
  HANDLE m_hDevice = INVALID_HANDLE_VALUE;
  int m_bCreated = 0;
  HANDLE m_hStopEvent = nullptr;
  DWORD m_dwStateFlags = 0;
  HWND m_hTerminal = nullptr;
  std::string m_strTypedLine;  // since the last carriage return, below 256 characters
  // The terminal window's last line is empty: the instrument's output ended
  // with a line end, or the user pressed Return. A reply that ends with
  // "<Executed/>" leaves it open, and typing starts a line of its own.
  std::atomic<bool> m_bTerminalAtLineStart{true};

  // The capture, shared by the queue thread (appending) and the window's thread.
  std::mutex m_captureLock;
  std::unique_ptr<TWTerminal::CPortalkArchive> m_pCapture;
  std::atomic<int> m_nCaptureState{0};  // 0 none, 2 capturing, 1 being closed
  int m_nCaptureCount = 0;
  char m_szCapture[kCaptureBufferSize] = {};
};

}  // namespace portalkUSB
