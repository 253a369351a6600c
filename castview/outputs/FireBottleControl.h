#pragma once
// Bottle firing during a real-time cast: the firing control decides which
// bottle to fire and when, sends the fire commands to the acquisition
// program, counts only what the acquisition program confirms, keeps the
// process-wide firing sequence list, and writes the bottle log (.bl) beside
// the raw data file. One control exists at a time; the real-time partition
// builds it when the input settings change and ends it with Terminate.
//
// The control's status frames are handled on its own worker thread; the
// bottle-fire client hands it scans on the client's queue thread; commands
// and the dialog come from the user-interface thread. One lock (the
// control's) guards the bottle log, the counters and the firing sequence
// list, whichever thread touches them; the dialog learns of changes by
// posted messages.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "castview/outputs/WaterSamplerData.h"
#include "platform/mfc/Afx.h"
#include "platform/utility/CastviewArchive.h"
#include "platform/utility/ThreadBase.h"

namespace CV2004 {

class CProcessedData;

// Messages of the bottle-fire dialog and the hub.
inline constexpr UINT WM_RAISE_BOTTLE_FIRE_DIALOG = 1341;
inline constexpr UINT WM_UPDATE_BOTTLE_FIRE_DIALOG = 1342;
inline constexpr UINT WM_BOTTLE_FIRE_CONNECTION = 1365;
inline constexpr UINT ID_SHOW_FIRE_BOTTLE_CONTROL = 61233;
inline constexpr UINT ID_FIRE_BOTTLE_ACCELERATOR = 32771;
inline constexpr int kFireButtonId = 1032;

// The pipe commands and status frames of the water sampler.
inline constexpr uint16_t kAcqFireNextBottle = 10;
inline constexpr uint16_t kAcqFireBottleN = 11;

// What the control asks of the real-time link.
class CFireBottleLink {
 public:
  virtual ~CFireBottleLink() = default;
  // Queues a command frame for the acquisition program; its bytes, or 0.
  virtual int SendAcqCommand(uint16_t id, const std::string& payload) = 0;
  // Real-time acquisition runs, no stop is in progress, and either no data
  // are archived or archiving has begun.
  virtual BOOL GetFireBottleButtonEnableFlag() const = 0;
  // The cast's data file: the command line's when given, else the program
  // setup's.
  virtual std::string GetCastDataFilePath() = 0;
  // Posts a command to the main window (the dialog opens through it).
  virtual void PostCommandToMainFrame(UINT /*id*/) {}
  // The window the remote bottle-fire server reports to (message 1364).
  virtual HWND GetDataProviderWindow() { return nullptr; }
};

// What the mode's dialog shows; the control fills it, the dialog moves it
// to its controls.
struct SFireBottleDialogFields {
  int fired = 0;
  int nextBottle = 1;
  int fireEnabled = 0;
  int fireHidden = 0;
  int nextReadOnly = 1;
  // Mixed mode: a manual bottle number handed to the dialog (0: none).
  int manualBottle = 0;
};

class CFireBottleControl : public TWUtility::CThreadBase {
 public:
  ~CFireBottleControl() override = default;
  // Closes the dialog and the bottle log and ends the worker thread (joined
  // here); afterwards the caller deletes the control.
  virtual void Terminate() = 0;
  virtual void ShowDialog(BOOL show) = 0;
  virtual BOOL HasDialog() = 0;
  virtual void SetPlaybackMode(BOOL playback) = 0;
  virtual int OnServerMessage(WPARAM wParam, LPARAM lParam) = 0;
  virtual void OnUpdateFireBottle(CCmdUI* ui) = 0;
  virtual void FireBottle() = 0;
  virtual int CreateBottleLog() = 0;
  virtual void EndOfCast() = 0;
  virtual int ResetSequence() = 0;
  virtual void UpdateDialog() = 0;
  virtual int QueueStatusMessage(const char* frame) = 0;
  virtual int OnProcessedData(CProcessedData* data) = 0;
  virtual HWND GetDialog() = 0;
  virtual void OnArchivingStarted() = 0;
  virtual BOOL CanFireBottle() = 0;
  virtual LONG FinalConstruct(CFireBottleLink* link) = 0;
  virtual void ParseMessageFromQueue(const char* frame) = 0;
  virtual void OnBottleFireMessageParsed(int scan, int time) = 0;
  virtual void OnBottleFireMessageParsed(int bottle, int scan, int time) = 0;

  // Whether the Fire Bottle command is enabled now (what OnUpdateFireBottle
  // shows).
  virtual BOOL IsFireBottleCommandEnabled() = 0;

  // The process-wide bottle-fire semaphore: a handshake between the
  // dialog's destruction and the rebuilding of the control.
  static void InitializeSemaphore();
  static void CloseSemaphore();
  static DWORD WaitForSemaphore(DWORD milliseconds);
  static void ReleaseSemaphore();
};

// The common implementation of the firing modes.
class CFireBottleControlImp : public CFireBottleControl {
 public:
  ~CFireBottleControlImp() override;

  void Terminate() override;
  // Opens the mode's dialog (made when there is none) or asks it to close.
  void ShowDialog(BOOL show) override;
  BOOL HasDialog() override { return GetDialog() != nullptr; }
  void SetPlaybackMode(BOOL playback) override { m_bPlayback = playback; }
  int OnServerMessage(WPARAM, LPARAM) override { return 1; }
  void OnUpdateFireBottle(CCmdUI* ui) override;
  int CreateBottleLog() override;
  void EndOfCast() override;
  void UpdateDialog() override;
  int QueueStatusMessage(const char* frame) override;
  HWND GetDialog() override;
  void OnArchivingStarted() override {}
  void ParseMessageFromQueue(const char* frame) override;
  // The manual and remote modes: the control only starts its thread.
  LONG FinalConstruct(CFireBottleLink* link) override { return FinalConstructBase(link); }
  // The modes that fire by hand only count the scan for the pending record.
  int OnProcessedData(CProcessedData* data) override;

  // For the dialogs and tests.
  SFireBottleDialogFields GetDialogFields();
  int GetBottlesFired();
  int GetNextBottle();
  const SWaterSamplerData& GetSettings() const { return m_settings; }
  CFireBottleLink* GetLink() const { return m_pLink; }
  int GetNumberOfBottles() const { return m_nNumberOfBottles; }
  // Sends pipe command 10 or 11; neither waits for an answer.
  void SendFireNextBottle();
  void SendFireBottle(int bottle);
  // Frames queued and not yet handled (tests wait for 0).
  std::size_t GetQueuedFrameCount();
  // Waits until the worker has handled every frame queued so far.
  void WaitUntilFramesHandled();

 protected:
  explicit CFireBottleControlImp(const SWaterSamplerData& settings);
  DWORD ThreadFunction() override;
  // Stores the link, starts the thread; 0, E_FAIL without a link, or
  // 0xA0000008 when the thread cannot start.
  LONG FinalConstructBase(CFireBottleLink* link);
  void ClearCounters();
  // The scan counted for the pending record; every mode's OnProcessedData
  // calls it first.
  void CountScanForPendingRecord();
  void PlayConfirmationTone();
  void CountFiredBottle();
  void SetCalcBottlePosition(int bottle);
  // The mode's dialog fields, under the lock.
  virtual void FillDialogFields(SFireBottleDialogFields& fields) = 0;
  // Posts 1342 when the dialog exists.
  void RefreshDialog();
  // Ready to fire (the link's flag).
  bool IsReadyToFire() const;
  // On the user-interface thread: the dialog's Fire button off until the
  // confirmation refreshes the dialog or the lock ends; the dialog focused.
  void DisableFireButton();
  void FocusDialog();
  // The fire-button lock of one second.
  static void StartFireTimer();
  static bool IsFireTimerRunning();

  std::recursive_mutex m_lock;  // the bottle log, the counters, the sequence list, the mode's state
  SWaterSamplerData m_settings;
  int m_nNumberOfBottles = 0;
  CFireBottleLink* m_pLink = nullptr;
  int m_bPlayback = 0;
  int m_nArchiveStartScan = 0;
  int m_bArchivingStarted = 0;
  unsigned m_nBottlesFired = 0;
  int m_nNextBottle = 0;

 private:
  void WriteBottleRecord(int position, int scan, int time);
  void WriteResetLine();
  // Closes the pending record: with `forced` the scans seen plus one.
  void ClosePendingRecord(bool forced);
  bool WriteToLog(const std::string& text, const char* failure);
  void CloseBottleLog();

  std::mutex m_queueLock;
  std::condition_variable m_queueSignal;
  std::condition_variable m_queueDrained;
  std::deque<std::string> m_queue;
  bool m_bHandling = false;
  bool m_bStop = true;
  int m_bWriteErrorLogged = 0;
  std::unique_ptr<TWUtility::CCastviewArchive> m_pBottleLog;
  int m_bRecordPending = 0;
  int m_nScansCounted = 0;
  int m_nPendingFirstScan = 0;
  static constexpr int kRecordLength = 36;
};

// A control is ended (its thread joined) before it is deleted, whoever lets
// it go: its thread must not outlive the parts of the object it runs in.
struct SFireBottleControlDeleter {
  void operator()(CFireBottleControl* control) const;
};
using FireBottleControlPtr = std::unique_ptr<CFireBottleControl, SFireBottleControlDeleter>;

// The control for the program setup's water sampler, or null when there is
// no link, no sampler, or the firing sequence is unknown. A control whose
// start fails is stopped and freed here.
FireBottleControlPtr CreateFireBottleControl(CFireBottleLink* link, const SWaterSamplerData& settings);

// The one bottle-fire dialog's window, or null (process-wide).
HWND GetBottleFireDialogWindow();
void SetBottleFireDialogWindow(HWND dialog);

}  // namespace CV2004
