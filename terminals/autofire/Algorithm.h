#pragma once
// PortalkAF2's controller: the window through which every worker reaches the
// instrument. It owns the serial port object, the terminal window, the
// prompt watcher, the capture, the simple command thread, the connect
// thread and at most one current command thread. It turns the configuration
// of the settings in use into the line and the target (the CTD, or the
// firing controller: the auto-fire module, the Sipper, the Holdfast),
// decides which commands are enabled, and handles the workers' messages.
// Each received character reaches it on the reader thread and goes to the
// terminal window (2025), the current worker, the capture and the prompt
// watcher, in that order.
//
// Every flag the threads share is an atomic. Cleanup stops and joins the
// connect thread, the command thread, the current worker and the reader, in
// that order: nothing runs after the controller has gone.
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "platform/mfc/Afx.h"
#include "terminals/autofire/Capture.h"
#include "terminals/autofire/CmdThread.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Connect.h"
#include "terminals/autofire/ControllerFrame.h"
#include "terminals/autofire/GetPrompt.h"
#include "terminals/autofire/Messages.h"
#include "terminals/autofire/PortalkAF_EditWnd.h"
#include "terminals/autofire/SimpleCommandThread.h"
#include "terminals/autofire/SuperComReadWrite.h"
#include "terminals/autofire/Upload.h"

namespace PT95 {
struct SUpload72plusDialogData;
}

namespace ptaf {

// Target devices.
inline constexpr int kTargetNone = 0;
inline constexpr int kTargetCtd = 1;
inline constexpr int kTargetFiringController = 2;

// Tool-bar buttons and commands of the controller.
enum EControllerCommand : int {
  ID_CONNECT_FIRING_CONTROLLER = 1000,
  ID_CONNECT_CTD = 1001,
  ID_CAPTURE = 1002,
  ID_UPLOAD = 1003,
  ID_DISCONNECT = 1005,
  ID_STATUS = 1014,
  ID_HEADERS = 1015,
  ID_CLOSURE_PARAMETERS = 1016,
  ID_INITIALIZE_LOGGING = 1017,
  ID_PROGRAM = 1018,
  ID_ARM = 1019,
  ID_DIAGNOSTICS = 1020,
  ID_STOP = 1021,
  ID_CANCEL = 1133,
  ID_VIEW_CTD = 1168,
  ID_MENU_CONNECT_AFM = 32834,
  ID_MENU_CONNECT_SIPPER = 32835,
  ID_MENU_CONNECT_HOLDFAST = 32836,
  ID_MENU_CONNECT_CTD = 32837,
  ID_SET_TIME = 32855,
};

// The kind groups of the enable rules.
bool IsOldLoggingCtd(int type);   // TWL 69, TWL 72
bool IsLoggingCtd(int type);      // those and the TWL 69plus and 69plus V2
bool IsTwl91(int type);
bool IsTwl72plus(int type);
bool HasNoCtd(int type);
bool IsHoldfast(int type);

// What a configuration connects to at first, and the texts of buttons 1000 and 1016.
struct SKindConnection {
  int target;
  int dtr;
  bool fixedLine;  // 4800 baud, 7 data bits, parity 'E' in place of the settings'
  const char* connectText;
  const char* closureText;
};
SKindConnection ConnectionOf(int type);

// Which commands the enable rules give (button 1000 is enabled while idle,
// Capture always, Cancel while busy).
struct SEnableState {
  bool connectCtd, connectFiringController, status, headers, diagnostics, capture, upload, setTime, program, viewCtd,
      disconnect, stop, cancel, setBaudRate;
};
SEnableState EnableRules(int type, int target, bool connected, bool busy, int baud);

// Whether this build carries the handler of a tool-bar or menu-bar command:
// the others stay disabled, so that no button on the screen does nothing.
bool IsBuiltCommand(int id);

class CAlgorithm : public CWnd, public TWTerminal::CLinkReceiver {
 public:
  // The connect options in the program's settings file.
  static constexpr const char* kConnectOptionsSection = "Connect Options";
  static constexpr const char* kCycleBaudsKey = "Cycle through baud rates when connecting";
  static constexpr const char* kCycleBitsKey = "Cycle through data bits and parity when connecting";

  CAlgorithm();
  ~CAlgorithm() override;

  void SetFrame(IControllerFrame* frame) { m_pFrame = frame; }
  // The port object, the terminal window and the reader; then 1038. 1.
  int Initialize();
  // Once: the recently uploaded files, the threads, the port, the terminal.
  void Cleanup();

  // The reader's characters.
  void OnRxChars(std::span<const char> chars) override;
  HWND GetLinkWindow() const override { return GetSafeHwnd(); }
  void OnRxChar(char c);

  void ApplyConfiguration();
  void UpdateToolBar();
  void UpdateStatusBar();
  // Reopens the port with the line settings (the controller is told).
  void Connect();
  // The new rate, reopened quietly. 1.
  int ChangeBaudRate(int baud);
  void ClearReceiveBuffer();
  // The text a character at a time, `delayMs` after each: 0 when the port is
  // not connected or a character could not be written.
  int SendCommand(const char* text, int delayMs);
  int SendString(const char* text, int pauseMs) { return SendCommand(text, pauseMs); }
  // CR LF up to four times, 3 s each, until the prompt (or with
  // `alsoAnyLine` a reply line) comes: 1; 0 on cancel or silence.
  int WakeUpInstrument(bool alsoAnyLine);
  // 1 when the prompt came within the whole seconds; "Command '%s' timed out." otherwise.
  int SendCommandAndWaitForPrompt(const char* text, int seconds);
  bool CheckRealTimeBaudRate();

  void OnConnectCTD();
  void OnConnectFiringController();
  void OnCancelOperation();
  // The Capture command: starts or ends the capture.
  void OnCapture();
  // The command thread's commands.
  void OnStatus();
  void OnHeaders();
  void OnClosureParameters();
  void OnInitializeLogging();
  // The commands with a worker of their own, and those done at once (ControllerCommands.cpp).
  void OnProgram();
  void OnArm();
  void OnDiagnostics();
  void OnSendScript();
  void OnSetTime();
  void OnSetBaudRate();
  void OnStop();
  void OnDisconnect();
  void OnHeaderForm();
  void OnConnectOption(UINT id);
  // The Upload command: the worker for the configuration and the device,
  // its progress window, its preparation, its thread.
  void OnUpload();
  // The worker made the current one with its progress window; started when
  // its preparation lets it.
  void StartUpload(std::unique_ptr<CUpload> upload);
  // The Configure menu's entry of a type: its configuration dialog, and the
  // configuration applied when it ended with OK.
  void OnConfigure(int type);
  // The type of a Configure menu command (the current type for Current
  // Configuration), -1 for any other command.
  int ConfigureMenuType(UINT id) const;
  void OnConfigureMenu(UINT id);

  // The current worker: the previous one is stopped, joined and deleted.
  void SetCurrentWorker(std::unique_ptr<CCmdThread> worker);
  CCmdThread* CurrentWorker() const { return m_pWorker.get(); }

  // The configuration of the settings in use (11 without settings).
  int ConfigurationType() const;
  CSettings* Settings() const;
  // PortalkAF.ini.
  std::string GetIniFilePath() const { return m_pFrame ? m_pFrame->GetIniFilePath() : std::string(); }
  bool UsesCtdPrompt() const;
  int Target() const { return m_nTarget; }
  void SetTarget(int target) { m_nTarget = target; }
  bool IsBusy() const { return m_bBusy; }
  void SetBusy(bool busy) { m_bBusy = busy; }
  bool IsConnected() const { return m_bConnected; }
  bool IsPortOpen() const { return m_pPort && m_pPort->IsSerialPortConnected(); }
  HANDLE CancelEvent() const { return m_hCancelEvent; }
  CGetPrompt& PromptWatcher() { return m_PromptWatcher; }
  CSuperComReadWrite* Port() const { return m_pPort.get(); }
  // `text`, then a blank line and why the port is closed when it is (which
  // then counts as told).
  std::string WithPortReason(const std::string& text);
  HWND TerminalWindow() const { return m_hTerminal; }
  CConnectGUI* ConnectGUI() const { return m_pConnectGUI.get(); }
  CCapture& Capture() { return m_Capture; }
  void SetShowReceivedCharacters(bool show) { m_bEcho = show; }

  // The line settings.
  int PortIndex() const { return m_nPort; }
  int BaudRate() const { return m_nBaudRate; }
  int DataBits() const { return m_nDataBits; }
  char Parity() const { return m_cParity; }
  BYTE FlowByte() const { return m_nFlow; }
  int Dtr() const { return m_nDtr; }
  void SetLine(int baud, int dataBits, char parity, int dtr) {
    m_nBaudRate = baud;
    m_nDataBits = dataBits;
    m_cParity = parity;
    m_nDtr = dtr;
  }
  // RS232init with the line settings: 1 when open.
  int Reopen(int quiet);

  bool CycleBaudRates() const { return m_bCycleBauds; }
  bool CycleDataBitsAndParity() const { return m_bCycleDataBits; }
  void SetConnectOptions(bool bauds, bool dataBits) {
    m_bCycleBauds = bauds;
    m_bCycleDataBits = dataBits;
  }
  // The connect thread's text in its dialog.
  void SetConnectText(const std::string& text);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnMoreInitialization(int attempt);
  void OnConnectThread(bool started);
  void OnTypedChar(char c);
  void OnDeviceNotResponding();
  void OnSerialPortConnectStatus(bool opened);
  void StartConnect(bool cyclingAllowed, const char* name);
  void Focus2Edit();
  void ShowBox(const std::string& text, UINT style);
  void StopWorker();
  void StartCommandThread(const char* command, int repeat, const std::string& noAnswer = std::string());
  bool IsIdle() const { return !m_bBusy; }
  // The menu's commands and their states.
  void OnMenuConnectFiringController();
  void OnMenuConnectCTD();
  void OnViewCTD();
  void OnUpdateConnectAFM(CCmdUI* cmdUI);
  void OnUpdateConnectSipper(CCmdUI* cmdUI);
  void OnUpdateConnectHoldfast(CCmdUI* cmdUI);
  void OnUpdateConnectCTD(CCmdUI* cmdUI);
  void OnUpdateStatus(CCmdUI* cmdUI);
  void OnUpdateHeaders(CCmdUI* cmdUI);
  void OnUpdateClosureParameters(CCmdUI* cmdUI);
  void OnUpdateCapture(CCmdUI* cmdUI);
  void OnUpdateCancel(CCmdUI* cmdUI);
  void OnUpdateViewCTD(CCmdUI* cmdUI);
  void OnUpdateIdle(CCmdUI* cmdUI);
  // Enabled while idle; the type in use checked (Current Configuration has no check).
  void OnUpdateConfigureMenu(CCmdUI* cmdUI);
  void OnUpdateSaveSetupFile(CCmdUI* cmdUI);
  void OnFileOpenSetupFile();
  void OnFileSaveSetupFile();
  void OnFileSaveSetupFileAs();
  void OnFileOpenOldIni();
  void OnAcceleratorCopy();
  void OnAcceleratorPaste();
  void OnAcceleratorSelectAll();
  SEnableState CurrentRules() const;
  void OnUpdateConnectOption(CCmdUI* cmdUI);
  void OnUpdateDiagnostics(CCmdUI* cmdUI);
  void OnUpdateStop(CCmdUI* cmdUI);
  void OnUpdateDisconnect(CCmdUI* cmdUI);
  void OnUpdateSetTime(CCmdUI* cmdUI);
  void OnUpdateSetBaudRate(CCmdUI* cmdUI);
  // False, logged, when the cancel event could not be reset.
  bool ResetCancelEvent();
  // The worker bound to the controller, made the current one and started;
  // a start that fails is logged with `failure` and told.
  bool StartCurrentWorker(std::unique_ptr<CCmdThread> worker, const char* failure);
  // The uploads' requests (1046 to 1051, 1555, 1556) and the recently uploaded files.
  LRESULT OnUploadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnGetUploadFileName(SUploadGetFileNames& request);
  void OnAskHeaderInformation(SHeaderFormReply& request);
  void OnDisplayUpload72plusDialog(PT95::SUpload72plusDialogData& request);
  void OnUploadEnded(EUploadOutcome outcome, const char* note);
  void OnRecentUploads();
  void OnUpdateUpload(CCmdUI* cmdUI);

  IControllerFrame* m_pFrame = nullptr;
  std::unique_ptr<CPortalkAF_EditWnd> m_pWndEdit;
  HWND m_hTerminal = nullptr;
  HANDLE m_hCancelEvent = nullptr;
  std::mutex m_workerLock;  // the current worker against the reader's use of it
  std::unique_ptr<CCmdThread> m_pWorker;
  std::atomic<int> m_nTarget{kTargetFiringController};
  std::atomic<bool> m_bConnected{false};
  std::atomic<bool> m_bCleanedUp{false};
  std::atomic<bool> m_bEcho{true};
  CGetPrompt m_PromptWatcher;
  CCapture m_Capture;
  CSimpleCommandThread m_CommandThread;
  CConnect m_ConnectThread;
  std::atomic<bool> m_bCyclingAllowed{false};
  std::atomic<bool> m_bBusy{false};
  std::atomic<int> m_nBaudRate{9600};
  std::atomic<char> m_cParity{'N'};
  std::atomic<BYTE> m_nFlow{0};
  std::atomic<int> m_nDataBits{8};
  std::atomic<int> m_nPort{0};
  std::atomic<int> m_nDtr{0};
  std::atomic<bool> m_bCycleBauds{true};
  std::atomic<bool> m_bCycleDataBits{true};
  std::unique_ptr<CSuperComReadWrite> m_pPort;
  std::unique_ptr<CConnectGUI> m_pConnectGUI;
  // Why the port closed was told; until it opens again it is not told twice.
  bool m_bPortFailureTold = false;
  std::mutex m_connectTextLock;
  std::string m_strCaptureFailure;
  DECLARE_MESSAGE_MAP()
};

}  // namespace ptaf
