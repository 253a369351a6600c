#pragma once
// Portalk485's instrument controller: the window in the serial-port frame
// that owns the link to an RS-485 line of up to a hundred instruments and
// talks to one of them at a time by its ID. It makes the reply parser, the
// queue thread, the serial link and the terminal window; finds the
// instrument (its rate and ID, or a fixed ID); reads its hardware data and
// names the command-set pair; sends every request of its own with "#" and
// the ID and waits for the parsed reply; sets the instrument's clock;
// captures the traffic; and serves the upload thread.
//
// A request's wait ends when the parser reports on it, at the queue thread's
// overall limit, or at once on Abort; a report that comes late, for an
// earlier request, is known by its sequence number and releases nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/CharQueue.h"
#include "terminal/link/CharQueueThread.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/CommandProcessorParams.h"
#include "terminal/link/SendScript.h"
#include "terminal/link/SuperComReadWrite.h"
#include "terminal/link/TerminalCommandLineInfo.h"
#include "terminal/link/UploadParameters.h"
#include "terminals/portalkv2/shell/HardwareData.h"
#include "terminals/portalkv2/shell/ShellPanes.h"
#include "terminals/portalkv2/shell/TerminalCapture.h"
#include "terminals/portalkv2/portalk485/UploadController.h"

namespace TWTerminal {
class CCommandView;
class CXMLSmartNode;
class CXMLElement;
}  // namespace TWTerminal

namespace PT485 {

class CUploadThread;

// Codes of the program's requests: the hardware data of a connect, and every other one.
inline constexpr int kResultGetHD = 201;
inline constexpr int kResultRequest = 205;
// The parser's report of a reply whose characters stopped coming.
inline constexpr int kResultTimedOut = 4;

// Messages of the upload thread (sent) and of the link, by number.
inline constexpr UINT WM_UPLOAD_DIALOG = 1541;
inline constexpr UINT WM_WAKE_UP = 1548;
inline constexpr UINT WM_UPLOAD_HEADER = 1549;
inline constexpr UINT WM_OFFER_CONVERSION = 1555;
inline constexpr UINT WM_COMMAND_VIEW_UPLOAD = 1550;
// A capture write failed on the reader thread: the capture ends here.
inline constexpr UINT WM_CAPTURE_WRITE_FAILED = WM_APP + 0x485;

inline constexpr UINT kTerminalWindowId = 1;

class CAlgorithm : public TWTerminal::CAlgorithm, public PT95::IShellController, public IUploadController {
 public:
  // Task flags.
  static constexpr int kTaskRequest = 1;
  static constexpr int kTaskCommand = 2;
  static constexpr int kTaskUpload = 4;
  static constexpr int kTaskScript = 8;
  // Connect states.
  static constexpr int kConnectIdle = 0;
  static constexpr int kConnectSearching = -1;
  static constexpr int kConnectReadingHardwareData = 2;
  // The typed line's pause and that of every request, between characters.
  static constexpr int kTypedLinePauseMs = 30;

  explicit CAlgorithm(const TWTerminal::CTerminalCommandLineInfo& commandLine);
  // Stops whatever still runs (the connect thread, the upload, the link, the queue thread).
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

  // A request to the instrument: "#" + the ID + `command`, 30 ms between the
  // characters, the reply searched from `target` and parsed, the closing tag
  // `popTag` reporting `code`, the content of `pushTag` into `smartNode`.
  // With `wait`, waits (never on the window's thread) until the parser
  // reported, the queue thread's limit ran out or Abort ended it: 1 when the
  // reply was parsed, 0 when the target was not found, the characters stopped
  // coming (the parser timed out) or the wait was abandoned. Without it, 1
  // once sent.
  int SendCommandEx(const char* command, const char* target, const char* popTag, int code,
                    const char* pushTag = nullptr, TWTerminal::CXMLSmartNode* smartNode = nullptr,
                    int secondsBetweenChars = 0, int wait = 1,
                    DWORD overallMs = TWTerminal::CCharQueueThread::kDefaultTaskLimitMs);
  // Whether the parser reported on the last request (polled for one sent without waiting).
  bool IsReplyReported() override;
  void EndRequest() override;
  // The code the parser reported on the last request (0: not found, 4: timed out).
  int GetReportResult() override;
  // "@@", 200 ms between the characters.
  void WakeUp();
  // The top-level element `name` of the last parsed reply (null for none).
  TWTerminal::CXMLElement* ReplyElement(const char* name) override;

  // Addressing: the effective ID (the fixed one when it is used, else the one
  // detected) and whether it is known.
  int GetEffectiveId() const;
  bool IsIdKnown() const;
  bool UsesFixedId() const { return m_bUseFixedID; }
  int GetFixedId() const { return m_nFixedID; }
  int GetDetectedId() const { return m_nDetectedID; }

  const CHardwareData& GetHardwareData() const { return m_hardwareData; }
  const std::string& GetDeviceCommandSetPath() const { return m_strDeviceCommandSet; }
  const std::string& GetGlobalCommandSetPath() const { return m_strGlobalCommandSet; }
  int GetConnectState() const { return m_nConnectState; }
  bool IsConnectThreadRunning() const;
  int GetBaudRate() const { return m_nBaudRate; }
  int GetPort() const { return m_nPort; }
  int GetTaskFlags() const { return m_nTaskFlags; }
  void SetTaskFlags(int bits) { m_nTaskFlags |= bits; }
  int GetCaptureState() const { return m_capture.State(); }
  TWTerminal::CSuperComReadWrite* GetLink() override { return m_pLink.get(); }
  TWTerminal::CCharQueueThread* GetQueueThread() { return m_pQueueThread.get(); }
  TWTerminal::CCommandProcessorParams& GetCommandParams() { return m_commandParams; }
  TWTerminal::CUploadParameters& GetUploadParameters() { return m_uploadParameters; }
  CUploadThread* GetUploadThread() { return m_pUploadThread.get(); }
  HWND GetTerminalWindow() const { return m_hTerminalWindow; }
  // The echo of received characters in the terminal window (off during an upload).
  void SetEcho(int on) override { m_bEcho = on; }
  void SetUploadRunning(int running) override { m_bUploadRunning = running; }
  bool IsUploadCancelled() const override { return m_uploadParameters.m_bAbort != 0; }
  int UploadRequest(const char* command, const char* target, const char* popTag, const char* pushTag,
                    TWTerminal::CXMLSmartNode* node, int secondsBetweenChars, int wait, DWORD overallMs) override {
    return SendCommandEx(command, target, popTag, kResultRequest, pushTag, node, secondsBetweenChars, wait, overallMs);
  }
  void BeginUploadTask() override { SetTaskFlags(kTaskUpload); }
  void EndUploadTask() override { ClearFlags(kTaskUpload); }
  // Idle: no connect, no upload, no task flag.
  bool IsIdle() const { return m_nConnectState == kConnectIdle && !m_bUploadRunning && m_nTaskFlags == 0; }
  bool IsConnected() const;
  void PostToCommandView(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetStatus(const char* text, int pane = 0);
  // Characters received since the program started (the upload's progress).
  uint64_t GetReceivedCount() const override { return m_nReceived; }

  void OnTimer(UINT_PTR id) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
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
  void OnUpload();
  void OnUpdateConfigure(CCmdUI* cmdUI);
  void OnUpdateConnect(CCmdUI* cmdUI);
  void OnUpdateOpenAndIdle(CCmdUI* cmdUI);
  void OnUpdateSendStop(CCmdUI* cmdUI);
  void OnUpdateSetTime(CCmdUI* cmdUI);
  void OnUpdateSendScript(CCmdUI* cmdUI);
  void OnUpdateUpload(CCmdUI* cmdUI);
  void OnUpdateIdle(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT OnFinalConstruct();
  void OnPortOpenedOrClosed(int opened, WPARAM why);
  void OnParserReport(int code, unsigned sequence);
  void OnTypedKey(int key);
  LRESULT OnUploadDialog(WPARAM wParam, LPARAM lParam);
  LRESULT OnUploadHeader(LPARAM request);
  // The link keys of the settings file: read at the start, written in the
  // order BaudRate, SerialPort, UseFixedID, FixedID.
  void ReadLinkKeys();
  void WriteLinkKeys();

  // The connect thread and its steps.
  DWORD ConnectThread();
  bool SearchId();
  bool ConnectToFixedId();
  // One try of the ID search: the wake-up, "id?" and the answer after `target`.
  enum class EIdAnswer { kNone, kId, kCollided };
  EIdAnswer FindBaud(const char* target);
  // After a connect that failed: the port back at the rate it began with.
  void RestoreStartingRate();
  // Moves the connect to the next rate; false when there is none (or it is the first again) or the port fails.
  bool NextRate();
  bool ConnectCancelled() const { return m_nConnectCancel != 0; }
  void CancelConnect();
  bool FinishedGetHD_OnConnect();
  void NameCommandSets();
  void JoinConnectThread();
  bool WaitForQueueThread();

  int OpenPort(int port, int baud, int flag);
  void StopUploadThread();
  TWTerminal::CCommandView* CommandView() const;
  void ResizeTerminalWindow();

  const TWTerminal::CTerminalCommandLineInfo& m_commandLine;
  TWTerminal::CSendScript m_sendScript;
  TWTerminal::CCharQueue m_receiveQueue;
  TWTerminal::CCharQueueSearchable m_searchableQueue;
  std::unique_ptr<TWTerminal::CCharQueueThread> m_pQueueThread;
  // The parser's window deletes the parser when it is destroyed.
  TWTerminal::CCommandParserXML* m_pParser = nullptr;
  TWTerminal::CCommandProcessorParams m_commandParams;
  TWTerminal::CUploadParameters m_uploadParameters;
  std::unique_ptr<TWTerminal::CSuperComReadWrite> m_pLink;
  HWND m_hTerminalWindow = nullptr;
  PT95::CTerminalCapture m_capture{*this, WM_CAPTURE_WRITE_FAILED};
  std::unique_ptr<CUploadThread> m_pUploadThread;
  tw::os::UniqueHandle m_hConnectThread;

  // The hand-over of a request's result, under the lock.
  CRITICAL_SECTION m_reportLock;
  HANDLE m_hReportSemaphore = nullptr;
  int m_nReportResult = 0;
  unsigned m_nSequence = 0;  // of the request that waits

  std::atomic<int> m_nBaudRate{-1};
  std::atomic<int> m_nPort{-1};
  std::atomic<int> m_nDetectedID{0};
  std::atomic<int> m_bHaveDetectedID{0};
  std::atomic<int> m_nFixedID{0};
  std::atomic<int> m_bFixedIDKnown{0};
  std::atomic<int> m_bUseFixedID{0};
  std::atomic<int> m_nTaskFlags{0};
  std::atomic<int> m_nConnectState{kConnectIdle};
  std::atomic<int> m_nConnectCancel{-1};
  std::atomic<int> m_nStartingBaud{0};
  std::atomic<int> m_bSeveralAnswered{0};  // the last ID search ended on collided answers
  // Why the last connect failed, for its status (written by the connect thread alone).
  std::string m_strConnectReason;
  std::atomic<int> m_bUploadRunning{0};
  std::atomic<int> m_bEcho{1};
  std::atomic<int> m_bConfigureAtStartup{0};
  std::atomic<int> m_bUnloadOnClose{1};
  std::atomic<int> m_bShuttingDown{0};
  std::atomic<uint64_t> m_nReceived{0};
  int m_bReady = 0;
  bool m_bCleanedUp = false;
  CHardwareData m_hardwareData;
  std::string m_strDeviceCommandSet;
  std::string m_strGlobalCommandSet;
};

}  // namespace PT485
