#pragma once
// PortalkIM's controller: Portalk232's controller (its window plumbing,
// interactive commands, capture and requests) reaching a mooring through a
// local inductive modem. Its connect probes the rates with the modem
// commands, tells a surface modem (SIM) from a modem module (IMM), takes the
// IMM's prompt from its settings, wakes the line, finds the instrument's ID,
// asks the remote modem what it is and reads the instrument's hardware
// data; its requests carry the prefix and the ID; it fills the three
// command-set records (local modem, remote modem, instrument) the command
// view loads.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk485/UploadController.h"
#include "terminals/portalkv2/portalkim/HardwareData.h"

namespace pt66im {

// Every request of this controller reports with this code; its caller reads the reply tree.
inline constexpr int kResultReply = 207;
// Cancels a running connect.
inline constexpr UINT WM_CANCEL_CONNECT = 0x610;

enum ELocalModemType { kModemNone = 0, kModemSim = 1, kModemImm = 2, kModemImmConfig1 = 3, kModemImmConfig2 = 4 };
enum ERemoteModemType { kRemoteNone = 0, kRemoteHardwareData = 2, kRemoteObplus = 3 };
enum ERecord { kRecordLocalModem = 0, kRecordRemoteModem = 1, kRecordInstrument = 2, kRecords = 3 };

class CUploadThread;

class CAlgorithm : public PT95::CAlgorithm, public PT485::IUploadController {
 public:
  explicit CAlgorithm(const TWTerminal::CTerminalCommandLineInfo& commandLine);
  ~CAlgorithm() override;

  // A request: `command` sent as it is, or with `prefix` (not 0) as
  // "%c%02d%s" of the prefix, the ID in use and the command, with a pause of
  // as many milliseconds after each character as the text has characters.
  // 1 when the reply began (its tree is the parser's), 0 when it never came.
  int SendCommandEx(const char* command, char prefix, const char* target, const char* popTag, int code,
                    const char* pushTag, TWTerminal::CXMLSmartNode* node, int seconds, int wait,
                    DWORD overallMs = TWTerminal::CCharQueueThread::kDefaultTaskLimitMs);
  // Waits (on a worker thread) until `text` has come, or `ms` have passed, or Abort.
  void EatString(const char* text, int ms);
  // The modem's prompt, else a sleep of `ms` with a warning.
  void WaitForModemPrompt(int ms);
  // Wakes the instruments the local modem's way; returns at once once `stop` is set.
  void WakeUpCall(const std::atomic<int>& stop);
  int WriteInstrumentStateBlock_GetCD_TheHardWay(TWTerminal::CPortalkArchive& archive) override;

  // The ID in use (the fixed one when a fixed ID is used, else the detected one) and whether one is available.
  int IdInUse() const { return m_bUseFixedID ? m_nFixedID : m_nDetectedID; }
  bool IdAvailable() const { return m_bUseFixedID ? m_bHaveFixedID != 0 : m_bHaveDetectedID != 0; }
  int GetUseFixedID() const { return m_bUseFixedID; }
  int GetFixedID() const { return m_nFixedID; }
  const CHardwareData& Record(int index) const { return m_records[index]; }
  int GetLocalModemType() const { return m_nLocalModemType; }
  int GetRemoteModemType() const { return m_nRemoteModemType; }
  std::string GetModemPrompt() const;
  // What the upload asks: its requests carry "#" and the ID.
  CWnd& GetControllerWindow() override { return *this; }
  TWTerminal::CAlgorithm* GetTerminalAlgorithm() override { return this; }
  int UploadRequest(const char* command, const char* target, const char* popTag, const char* pushTag,
                    TWTerminal::CXMLSmartNode* node, int secondsBetweenChars, int wait, DWORD overallMs) override;
  bool IsReplyReported() override { return PT95::CAlgorithm::IsReplyReported(); }
  void EndRequest() override { PT95::CAlgorithm::EndRequest(); }
  int GetReportResult() override;
  TWTerminal::CXMLElement* ReplyElement(const char* name) override;
  // The top-level node `index` of the last parsed reply (null for none).
  TWTerminal::CXMLNode* ReplyNode(int index);
  TWTerminal::CSuperComReadWrite* GetLink() override { return PT95::CAlgorithm::GetLink(); }
  uint64_t GetReceivedCount() const override { return PT95::CAlgorithm::GetReceivedCount(); }
  bool IsUploadCancelled() const override { return PT95::CAlgorithm::IsUploadCancelled(); }
  // Set by Abort: a wake-up call of the upload returns at once.
  const std::atomic<int>& UploadCancelFlag() const { return m_bUploadCancel; }
  void SetEcho(int on) override { PT95::CAlgorithm::SetEcho(on); }
  void BeginUploadTask() override { SetBusyFlags(kBusyUpload); }
  void EndUploadTask() override { ClearFlags(kBusyUpload); }
  void PostToCommandView(UINT message, WPARAM wParam, LPARAM lParam) override {
    PT95::CAlgorithm::PostToCommandView(message, wParam, lParam);
  }
  // Set and cleared by the upload thread.
  void SetUploadRunning(int running) override { m_bUploadRunning = running; }
  CUploadThread* GetImUploadThread() { return m_pImUploadThread.get(); }
  // Idle: no connect, no upload, no busy flag.
  bool IsImIdle() const { return IsIdle() && !m_bUploadRunning; }
  bool IsConnectRunning() const { return m_nConnectState != kConnectIdle; }

  void OnAbort() override;
  void Cleanup() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const char* TerminalWindowName() const override { return "Terminal Window for PortalkIM"; }
  void OnQueueThreadStarted() override;
  void SendRequestText(const char* command) override;
  int ClockCommandLength() const override;
  std::string ClockCommandText(const std::tm& parts) const override;
  void SendConfigurationDataRequest() override;
  LRESULT OnUploadOptions(WPARAM wParam, LPARAM lParam) override;

  void OnImConnect();
  void OnImConfigure();
  void OnImSendStop();
  void OnImUpload();
  void OnUpdateImConnect(CCmdUI* cmdUI);
  void OnUpdateImDisconnect(CCmdUI* cmdUI);
  void OnUpdateImConfigure(CCmdUI* cmdUI);
  void OnUpdateImIdle(CCmdUI* cmdUI);
  void OnUpdateImUpload(CCmdUI* cmdUI);
  void OnUpdateImSendStop(CCmdUI* cmdUI);
  void OnUpdateImSendScript(CCmdUI* cmdUI);
  void OnUpdateNotOffered(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()

 private:
  // The connect thread and its roads.
  DWORD ImConnectThread();
  int ConnectThread_SIM();
  int ConnectThread_IMM();
  int ConnectThread_FindID();
  int ConnectThread_QueryRemoteModem();
  // The instrument's hardware data (#NNGetHD); `logFailure` for the last try.
  int RequestInstrumentHardwareData(bool logFailure);
  int FinishedGetHD_OnConnect();
  // The reply tree's HardwareData (bare or in a RemoteReply) into `record`; 1 when usable.
  int ParseHardwareData(CHardwareData& record);
  // Sends `command` without pauses and waits until `answer` came (1) or 1000 ms passed (0).
  int TryCommand4baud(const char* command, const char* answer);
  // A find-text task of the queue thread and the wait for it; the text
  // collected after the target goes to `collected`. False when it did not start.
  bool FindText(const char* target, int ms, int limit, const char* semaphoreFailure, const char* send,
                std::string* collected, bool* found);
  void LineReset();
  // The program closes, or the connect that runs was cancelled: nothing new is waited for.
  bool StopRequested() const;
  void CancelImConnect();
  bool ImConnectCancelled() const { return m_nConnectCancel == -1; }
  std::string ProgramFolder() const;
  void StopImUploadThread();

  std::atomic<int> m_bHaveFixedID{0};
  std::atomic<int> m_bHaveDetectedID{0};
  std::atomic<int> m_bUseFixedID{0};
  std::atomic<int> m_nFixedID{0};
  std::atomic<int> m_nDetectedID{0};
  CHardwareData m_records[kRecords];
  std::atomic<int> m_nLocalModemType{kModemNone};
  std::atomic<int> m_nRemoteModemType{kRemoteNone};
  mutable std::mutex m_modemPromptLock;  // the modem prompt: set by the connect, read by the upload thread
  std::string m_modemPrompt;
  std::atomic<int> m_bUploadRunning{0};
  // Why the connect that runs failed, for the window (the connect thread's own).
  std::string m_strConnectReason;
  std::unique_ptr<CUploadThread> m_pImUploadThread;
  // The prefix of the request being sent (0 none); requests go one at a time.
  char m_chRequestPrefix = 0;
};

}  // namespace pt66im
