#pragma once
// Portalk232's instrument controller: the window in the serial-port frame
// that owns the link to one RS-232 instrument. It makes the reply parser, the
// queue thread, the serial link and the terminal window; routes every
// received character; connects by waking the instrument and cycling the baud
// rates until the prompt answers, reads the hardware data and has the
// command view load the command set of the device type; sends the user's
// commands and its own requests (SendCommandEx, answered by the reply
// parser); sets the instrument's clock on a second boundary; captures the
// traffic to a file; and serves the upload thread.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/CharQueue.h"
#include "terminal/link/CharQueueThread.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/CommandProcessorParams.h"
#include "terminal/link/PortalkArchive.h"
#include "terminal/link/SendScript.h"
#include "terminal/link/SuperComReadWrite.h"
#include "terminal/link/TerminalCommandLineInfo.h"
#include "terminal/link/UploadParameters.h"
#include "terminals/portalkv2/shell/HardwareData.h"
#include "terminals/portalkv2/shell/ShellPanes.h"
#include "terminals/portalkv2/shell/TerminalCapture.h"

namespace TWTerminal {
class CCommandView;
class CXMLSmartNode;
}  // namespace TWTerminal

namespace PT95 {

class CCommandLineInfo232;
class CUploadThread;

// Codes of the program's requests: the hardware data of a connect, and every other one.
inline constexpr int kResultGetHD = 201;
inline constexpr int kResultRequest = 205;

// Messages of the upload thread to the controller (sent) and of the controller to itself.
inline constexpr UINT WM_UPLOAD_OPTIONS = 0x605;
inline constexpr UINT WM_UPLOAD_WAKE_UP = 0x60C;
inline constexpr UINT WM_UPLOAD_HEADER = 0x60D;
inline constexpr UINT WM_UPLOAD_FINISHED = 0x613;
inline constexpr UINT WM_UPLOAD_72PLUS_DIALOG = 0x614;
inline constexpr UINT WM_NOTHING_TO_DO = 0x616;
// A capture write failed on the reader thread: the capture ends here.
inline constexpr UINT WM_CAPTURE_WRITE_FAILED = WM_APP + 0x232;

inline constexpr UINT kTerminalWindowId = 1;

class CAlgorithm : public TWTerminal::CAlgorithm, public IShellController {
 public:
  // Busy flags.
  static constexpr int kBusyRequest = 1;
  static constexpr int kBusyCommand = 2;
  static constexpr int kBusyUpload = 4;
  static constexpr int kBusyScript = 8;
  // Connect states.
  static constexpr int kConnectIdle = 0;
  static constexpr int kConnectWaitingForPrompt = -1;
  static constexpr int kConnectReadingHardwareData = 2;
  // Capture states.
  static constexpr int kCaptureOff = CTerminalCapture::kOff;
  static constexpr int kCaptureClosing = CTerminalCapture::kClosing;
  static constexpr int kCaptureOn = CTerminalCapture::kOn;
  // The pause after each character of a request.
  static constexpr int kRequestPauseMs = 30;

  explicit CAlgorithm(const CCommandLineInfo232& commandLine);
  // A sibling terminal's controller (PortalkIM's): the shared switches only,
  // none of Portalk232's own.
  explicit CAlgorithm(const TWTerminal::CTerminalCommandLineInfo& commandLine);
  // Stops whatever still runs (the connect thread, the link, the queue thread).
  ~CAlgorithm() override;

  // The six operations of the library's controller.
  void OnRxChar(char c) override;
  void SendCommand(CString text) override;
  void EndTaskSendCommand(int code) override;
  void EndTaskSendCommandEx(int code) override;
  void ClearFlags(int bits) override;
  void ResetFlags(int result) override;

  // What the shell asks of the controller.
  CWnd& GetControllerWindow() override { return *this; }
  TWTerminal::CAlgorithm* GetTerminalAlgorithm() override { return this; }
  void OnCapture() override;
  void OnAbort() override;
  // 1 when the clock command was sent.
  int SetDateTime(int utc) override;
  void Cleanup() override;

  // A request of the program: the command sent with 30 ms after each
  // character, its reply's start searched for `target` and the reply parsed,
  // the element `popTag` marking it with `code`; with `wait`, waits (never
  // on the user-interface thread) until the parser reported or the queue
  // thread's limit or an Abort ended it. 1 when answered, 0 when not.
  int SendCommandEx(const char* command, const char* target, const char* popTag, int code, const char* pushTag,
                    TWTerminal::CXMLSmartNode* smartNode, int secondsBetweenChars, int wait, int uploadBlock,
                    TWTerminal::CXMLSmartNode* uploadBlockNode,
                    DWORD overallMs = TWTerminal::CCharQueueThread::kDefaultTaskLimitMs);
  // Whether the parser reported on the last request (the upload thread
  // polls it for a request sent without waiting).
  bool IsReplyReported();
  // Ends the request that runs, whatever it waits for: its report comes at once.
  void EndRequest();
  // Every character received since the program started (the upload's progress).
  uint64_t GetReceivedCount() const { return m_nReceived; }
  // Set by Abort, cleared when an upload starts; the upload thread stops at its next check.
  bool IsUploadCancelled() const { return m_bUploadCancel != 0; }
  // The upload thread of the last Upload command (null before the first).
  CUploadThread* GetUploadThread() { return m_pUploadThread.get(); }
  bool IsUploadRunning();
  void PostToCommandView(UINT message, WPARAM wParam, LPARAM lParam);
  // Reopens the port at `baud` (not written to the settings); 1 when open.
  int ChangeBaudRate(int baud);
  // The configuration data of an instrument whose reply is not well-formed,
  // written to the archive; 1 when written.
  virtual int WriteInstrumentStateBlock_GetCD_TheHardWay(TWTerminal::CPortalkArchive& archive);
  // The text headers of one cast, read as the instrument sends them; 1 when read.
  int ReadCastHeader_DH(int cast, std::string& header);
  // The same, written to the archive; 1 when written.
  int WriteCastHeader_DH(int cast, TWTerminal::CPortalkArchive& archive);
  // The escape: character 27, 20 ms, the receive buffer emptied.
  void SendEscape();
  void SendOneChar(char c);
  // Capture: a file chosen in a save dialog; 1 when capturing.
  int BeginCapture(int mode) { return m_capture.Begin(mode); }
  void EndCapture() { m_capture.End(); }

  // Accessors.
  const CHardwareData& GetHardwareData() const { return m_hardwareData; }
  const char* GetCommandFilePath() const { return m_szCommandFilePath; }
  int GetConnectState() const { return m_nConnectState; }
  // Whether a connect thread still runs.
  bool IsConnectThreadRunning() const;
  int GetBaudRate() const { return m_nBaudRate; }
  int GetPort() const { return m_nPort; }
  int GetBusyFlags() const { return m_nBusyFlags; }
  int GetCaptureState() const { return m_capture.State(); }
  int IsTWL95() const { return m_bTWL95; }
  int IsTWL72plus() const { return m_bTWL72plus; }
  int IsTWL83plus() const { return m_bTWL83plus; }
  TWTerminal::CSuperComReadWrite* GetLink() { return m_pLink.get(); }
  TWTerminal::CCharQueueThread* GetQueueThread() { return m_pQueueThread.get(); }
  TWTerminal::CCommandParserXML* GetParser() { return m_pParser; }
  TWTerminal::CCommandProcessorParams& GetCommandParams() { return m_commandParams; }
  TWTerminal::CUploadParameters& GetUploadParameters() { return m_uploadParameters; }
  HWND GetTerminalWindow() const { return m_hTerminalWindow; }
  // The echo of received characters in the terminal window (off during an upload).
  void SetEcho(int on) { m_bEcho = on; }
  void SetBusyFlags(int bits) { m_nBusyFlags |= bits; }
  // Idle: no connect, no busy flag. Connected: the link's port is open.
  bool IsIdle() const { return m_nConnectState == kConnectIdle && m_nBusyFlags == 0; }
  bool IsConnected() const;

  void OnTimer(UINT_PTR id) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMove(int x, int y) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnPaint() override;
  void OnDestroy() override;

  void OnSerialPortConnect();
  void OnSerialPortDisconnect();
  void OnSerialPortConfigure();
  void OnSendBreak();
  void OnSendStop();
  void OnSendScript();
  void OnEditCopy();
  void OnEditCut() {}
  void OnEditPaste();
  void OnUpdateConnect(CCmdUI* cmdUI);
  void OnUpdateConnectedAndIdle(CCmdUI* cmdUI);
  void OnUpdateLinkAndIdle(CCmdUI* cmdUI);
  void OnUpdateSetTime(CCmdUI* cmdUI);
  void OnUpdateSendScript(CCmdUI* cmdUI);
  void OnUpload();
  void OnUpdateUpload(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

  // The upload thread's requests: the options (1 when the upload may go on),
  // the header text and the TWL 72plus files.
  virtual LRESULT OnUploadOptions(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnUploadHeader(LPARAM request);
  virtual LRESULT OnDisplayUpload72plusDialog(LPARAM request);

  // What a sibling terminal's controller changes: the terminal window's
  // name, the settings read once the queue thread runs, the text a request
  // goes out as and its pauses, the clock command and the configuration
  // data's request.
  virtual const char* TerminalWindowName() const { return "Terminal Window for Portalk232"; }
  virtual void OnQueueThreadStarted() {}
  virtual void SendRequestText(const char* command);
  virtual int ClockCommandLength() const;
  virtual std::string ClockCommandText(const std::tm& parts) const;
  virtual void SendConfigurationDataRequest();

  LRESULT OnFinalConstruct();
  void OnPortOpenedOrClosed(int opened, WPARAM why);
  void OnCommandProcessorReport(int code);
  void OnTypedKey(int key);
  void OnUploadWakeUp();

  // The connect thread and its steps.
  DWORD ConnectThread();
  // The search of the baud rate after the wake-up; whether the prompt was found.
  bool SearchBaudRate(std::vector<int>& ratesTried);
  bool PromptFound();
  bool ConnectCancelled() const { return m_nConnectCancel == -1; }
  void CancelConnect();
  void FinishedGetHD_OnConnect(int success);
  // Waits for an earlier connect thread (while handling sent messages) and frees it.
  void JoinConnectThread();

  // The one road by which the port is opened; 1 when open.
  int OpenPort(int port, int baud);
  // The port and rate of the port dialog's OK, stored; then the connect of a
  // program started unconfigured, else the port opened anew.
  void TakePortSettings(int baud, int port);
  int ReCreateTheSemaphore();
  void SetStatus(const char* text, int pane = 0);
  // Tells the upload thread to stop, ends what it waits for and joins it.
  void StopUploadThread();
  TWTerminal::CCommandView* CommandView() const;
  void ResizeTerminalWindow();

  const TWTerminal::CTerminalCommandLineInfo& m_commandLine;
  // Portalk232's own switches (none for a sibling terminal).
  int m_bSwitchTWL95 = 0;
  int m_bSwitchTWL72plus = 0;
  int m_bSwitchTWL83plus = 0;
  int m_bProofOfConcept = 0;
  TWTerminal::CSendScript m_sendScript;
  TWTerminal::CCharQueueSearchable m_rawCollectionQueue;
  TWTerminal::CCharQueue m_receiveQueue;
  std::unique_ptr<TWTerminal::CCharQueueThread> m_pQueueThread;
  int m_nReportResult = 0;
  HANDLE m_hReportSemaphore = nullptr;
  CRITICAL_SECTION m_reportLock;
  std::atomic<int> m_bTWL95{0};
  std::atomic<int> m_bTWL72plus{0};
  std::atomic<int> m_bTWL83plus{0};
  TWTerminal::CCharQueueSearchable m_textCollectionQueue;
  TWTerminal::CFastSearch m_promptSearch;
  TWTerminal::CFastSearch m_executedSearch;
  int m_bFinalConstructDone = 0;
  // The parser's window deletes the parser when it is destroyed.
  TWTerminal::CCommandParserXML* m_pParser = nullptr;
  TWTerminal::CCommandProcessorParams m_commandParams;
  TWTerminal::CUploadParameters m_uploadParameters;
  char m_szCommandFilePath[261] = {};
  tw::os::UniqueHandle m_hConnectThread;
  CTerminalCapture m_capture{*this, WM_CAPTURE_WRITE_FAILED};
  std::atomic<int> m_nBusyFlags{0};
  std::atomic<int> m_bEcho{1};
  std::unique_ptr<TWTerminal::CSuperComReadWrite> m_pLink;
  std::atomic<int> m_bRawCollection{0};
  int m_bPromptFound = 0;
  CRITICAL_SECTION m_promptLock;
  std::atomic<int> m_nConnectCancel{0};
  int m_bNotConfiguredAtStartup = 0;
  std::atomic<int> m_nStartingBaud{0};
  std::atomic<int> m_nConnectState{kConnectIdle};
  std::atomic<int> m_bUnloadOnClose{1};
  HWND m_hTerminalWindow = nullptr;
  std::atomic<int> m_nBaudRate{-1};
  std::atomic<int> m_nPort{-1};
  CHardwareData m_hardwareData;
  bool m_bCleanedUp = false;
  // Set once the program closes: no request starts any more.
  std::atomic<int> m_bShuttingDown{0};
  std::atomic<uint64_t> m_nReceived{0};
  std::atomic<int> m_bUploadCancel{0};
  std::unique_ptr<CUploadThread> m_pUploadThread;
};

}  // namespace PT95
