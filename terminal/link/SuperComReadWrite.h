#pragma once
// The RS-232 link of the terminal programs: opens and configures one serial
// port, writes characters and texts to it, sends a five-second break, and
// runs a reader thread that hands every received character, on that thread,
// to the program's controller (a CLinkReceiver). The controller's window
// hears when the port was opened or closed (0x5F7) and when opening it
// failed unexpectedly (0x610).
//
// Two openings: RS232init(port, baud) opens at 8N1 and shows a failure in a
// message box (the PortalkV2 terminals); RS232init with the whole line (data
// bits, parity, flow byte, DTR, quiet) also sets the buffer sizes, the FIFO
// and DTR, logs the line in full, tells the controller's window of a port in
// use (0x5F7, 0) and sends it a failure's text as message 1043 (the
// auto-fire terminal).
//
// Every call of the serial layer is made under the link's one lock, so the
// reader and the other threads never call it at the same time. No window is
// ever told anything while that lock is held: a window thread that waits for
// the lock (typing into the terminal) cannot block a thread that reopens the
// port and tells the window.
#include <atomic>
#include <string>

#include "platform/os/Sync.h"
#include "platform/utility/ThreadBase.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/LinkReceiver.h"

namespace TWTerminal {

// Messages to the controller's window.
inline constexpr UINT WM_PORT_OPENED_OR_CLOSED = 0x5F7;  // 0 or kPortLineGone, 1 opened or 0 closed (sent)
inline constexpr UINT WM_PORT_OPEN_EXCEPTION = 0x610;    // 0, 0 (posted)
inline constexpr UINT WM_PORT_FAILURE_TEXT = 1043;       // 0 (box style), the text: why the port did not open (sent)

// wParam of a close that the line made (cable pulled, adapter unplugged),
// not the program: a person at the window is told of it.
inline constexpr WPARAM kPortLineGone = 1;

// What the window tells a person when the line of the port (index) went.
std::string LineGoneText(int port);
// What it tells a person whose typed line found the port (index) closed.
std::string PortNotOpenText(int port);

// The sizes, FIFO depth and RI guard of the full opening.
inline constexpr LONG kLinkReceiveBufferSize = 32767;
inline constexpr LONG kLinkSendBufferSize = 1024;
inline constexpr int kLinkFifoDepth = 64;
inline constexpr int kLinkRiGuard = 1;

class CSuperComReadWrite : public TWUtility::CThreadBase {
 public:
  CSuperComReadWrite();
  // Stops and joins the reader and closes the port before the lock goes.
  ~CSuperComReadWrite() override;

  void SetAlgorithm(CAlgorithm* controller) { SetReceiver(controller); }
  void SetReceiver(CLinkReceiver* receiver) { m_pReceiver = receiver; }
  void SetEditControlHwnd(HWND window) { m_hEditWnd = window; }
  // The controller sets it (to -1) before it stops the link: received
  // characters are then dropped and closing tells nobody.
  void SetShuttingDown(int value) { m_bShuttingDown = value; }

  int GetPort() const { return m_nPort; }
  int GetBaud() const { return m_nBaud; }
  int GetDataBits() const { return m_nDataBits; }
  char GetParity() const { return m_cParity; }
  int GetStopBits() const { return m_nStopBits; }
  BYTE GetFlow() const { return m_flow; }
  int GetDtr() const { return m_bDtr; }
  int IsSerialPortConnected() const { return m_bConnected; }

  // Opens and configures the port at 8N1: 1 on success, 0 otherwise.
  int RS232init(int port, int baud);
  // Opens and configures the port with the whole line, one stop bit, the
  // buffer sizes, FIFO, RI guard and DTR: 1 on success, 0 otherwise. An open
  // port is closed first; `quiet` keeps that close from the controller.
  int RS232init(int port, int baud, int dataBits, char parity, BYTE flow, int dtr, int quiet);
  // Why the port is not open, as the person at the window is told it: the
  // last opening failed ("COM1 is in use by another application.") or the
  // line went away under it ("The line of COM1 is gone; the port was
  // closed."). Empty while the port is open from a good opening.
  std::string GetPortFailure();
  // Whether the port was closed because its line went away (and not opened
  // since).
  bool IsLineGone() const { return m_bLineGone; }
  // Closes an open port. Returns 0.
  int RS232cleanup();
  // The same; `quiet` keeps it from the controller.
  int ClosePort(int quiet);
  // Starts the reader, having discarded what is waiting on an open port now:
  // on the caller's thread, so that a reply coming in while the new thread is
  // still being scheduled is read, not flushed.
  int StartThread();
  // Stops the reader (and waits for it), then closes the port. Returns 0.
  int CleanupThread();

  void SendChar(int ch);
  // 0 when closed or when a character could not be written; 1 when every
  // character was written. The lock is held for the whole text, its pauses
  // included: the reader takes nothing meanwhile (what comes waits in the
  // serial layer's receive buffer).
  int SendString(const char* text, int pauseMs);
  // The auto-fire terminal's names of the same operations.
  void WriteChar(int ch) { SendChar(ch); }
  int WriteString(const char* text, int pauseMs) { return SendString(text, pauseMs); }
  int ReceivedCount() { return CheckComBuffer(); }
  int ReadChar(char* out) { return DoComRead(out); }
  void SendFiveSecondBreak();
  void FlushComReceiveBuffer();
  // As FlushComReceiveBuffer, but only what waits at the call: what comes
  // meanwhile stays for the reader, so a line that chatters faster than the
  // discarding cannot hold the caller (and the port's lock) for ever.
  void DiscardWaitingNow();
  int CheckComBuffer();
  int DoComRead(char* out);

  // For a caller that needs several calls without a reader call in between.
  void EnterCriticalSection();
  void LeaveCriticalSection();

  // Where RS232init is (for its log line when something unexpected stops it).
  int GetProgressMarker() const { return m_nProgressMarker; }

 protected:
  DWORD ThreadFunction() override;

 private:
  // Under the lock, when connected: reads and drops what is waiting until
  // nothing is or `stop()` says so.
  template <class StopTest>
  void DiscardWaitingLocked(StopTest stop);
  // Under the lock: closes an open port; true when it was open.
  bool CloseLocked();
  // Under the lock: the port's state once the in-use retries are over
  // (COM_PORT_FREE, ABSENT or IN_USE), the reason logged when it cannot be opened.
  int WaitUntilFreeLocked(int port);
  // Under the lock: the full opening's steps after the old port is closed.
  // `inUse` tells a port held by another program.
  int OpenFullLocked(std::string& failureText, bool& inUse);
  // Sends the controller's window a failure's text (1043). Never under the lock.
  void SendFailureText(const std::string& text);
  // Tells the controller's window that the port was opened or closed. Never
  // under the lock.
  void NotifyPortState(int opened, WPARAM why = 0);
  // Under one hold of the lock: the characters waiting, at most `max`,
  // into `out`; how many.
  int ReadWaiting(char* out, int max);
  // A port whose far end is gone is closed once and reported as closed.
  void CloseIfLineGone();
  // Under the lock: the steps of RS232init after the old port is closed.
  // A failure the user must be shown leaves its text in `failureText`.
  int OpenLocked(int port, int baud, std::string& failureText);

  std::string m_strPortFailure;  // under the lock
  std::atomic<bool> m_bLineGone{false};
  std::atomic<int> m_nPort{0};
  std::atomic<int> m_nBaud{9600};
  std::atomic<int> m_nDataBits{8};
  std::atomic<int> m_nStopBits{1};
  std::atomic<char> m_cParity{'N'};
  std::atomic<BYTE> m_flow{0x80};
  std::atomic<int> m_bDtr{0};
  std::atomic<int> m_bConnected{0};
  std::atomic<int> m_bStop{1};  // 0 while the reader runs (values in the .cpp)
  HWND m_hEditWnd = nullptr;
  CRITICAL_SECTION m_lock;
  std::atomic<int> m_bShuttingDown{0};
  std::atomic<CLinkReceiver*> m_pReceiver{nullptr};
  std::atomic<int> m_nProgressMarker{0};
};

// The status of a port that did not open, "Failed to open serial port - see
// error log." with the link's reason after it.
std::string OpenPortFailedText(CSuperComReadWrite* link);

// Why the link's port is closed (it did not open, or its line went away
// under a run: what failed after that failed for it); empty while it is open.
std::string ClosedPortReason(CSuperComReadWrite* link);

}  // namespace TWTerminal
