/*
 * Holds the common part of bottle firing: the thread that decodes the sampler's status frames, the
 * commands sent to it, the dialog's window and the bottle log. QueueStatusMessage hands a frame to
 * ThreadFunction, and ParseMessageFromQueue decodes it, calls the mode's handler and opens a log
 * record, which later scans, the next bottle, a reset or the end of the cast complete. m_queueLock
 * guards the queue and its flags, the recursive m_lock the counters and the log. The dialog
 * handle, the semaphore and the fire lock are process-wide.
 */
#include "castview/outputs/FireBottleControl.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/outputs/FireBottleDialog.h"
#include "castview/outputs/FireBottleModes.h"
#include "castview/outputs/FiringSequence.h"
#include "libs/bottlelog/BottleLogFormat.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

constexpr LONG kFinalConstructFailed = static_cast<LONG>(0xA0000008u);
constexpr LONG kFail = static_cast<LONG>(0x80004005u);

std::atomic<HWND> g_dialog{nullptr};
std::atomic<HANDLE> g_semaphore{nullptr};
std::atomic<int> g_bFireLock{0};
std::atomic<UINT_PTR> g_fireTimer{0};

// Eight hexadecimal digits at `at`; false when the frame is too short or a
// character is no hexadecimal digit.
bool HexField(const std::string& frame, std::size_t at, int* value) {
  // "0000000C" gives 12 and "FFFFFFFF" gives -1, as the 32 bits are taken over as a signed number.
  // On failure the caller's value is left as it was.
  if (frame.size() < at + 8) return false;
  unsigned long number = 0;
  for (std::size_t i = at; i < at + 8; ++i) {
    const unsigned char c = static_cast<unsigned char>(frame[i]);
    if (!std::isxdigit(c)) return false;
    number = number * 16 + static_cast<unsigned long>(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
  }
  *value = static_cast<int>(static_cast<uint32_t>(number));
  return true;
}

// The frame's status id, 0 when its first four characters are not hexadecimal.
int StatusId(const std::string& frame) {
  // Reads four characters without a length check, so the caller has to make sure they are there.
  // "000A" gives 10.
  int id = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(frame[i]);
    if (!std::isxdigit(c)) return 0;
    id = id * 16 + (std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
  }
  return id;
}

TWUtility::dateTime LocalDateTime(std::time_t seconds) {
  struct tm local {};
  if (!localtime_r(&seconds, &local))
    CDiagnostics::LogError("CFireBottleControlImp::FormatTimeString() failed.", 0, CDiagnostics::LOG_ERRORS);
  return TWUtility::TmToDateTime(local);
}

// Ends the fire lock one second after StartFireTimer. A Windows timer repeats until it is killed,
// so killing it here makes it fire once.
void BFCI_TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  g_fireTimer = 0;
  g_bFireLock = 0;
  // The dialog's own timer 1 enables its Fire button by its enable field.
  if (HWND dialog = g_dialog.load()) ::PostMessage(dialog, WM_TIMER, 1, 0);
}

}  // namespace

// ---- process-wide state

HWND GetBottleFireDialogWindow() {
  // A handle whose window has been destroyed counts as no dialog.
  HWND dialog = g_dialog.load();
  return dialog && ::IsWindow(dialog) ? dialog : nullptr;
}
void SetBottleFireDialogWindow(HWND dialog) { g_dialog = dialog; }

// Further calls do nothing while a semaphore exists. If it cannot be created the handle stays
// null, and WaitForSemaphore then returns WAIT_FAILED.
void CFireBottleControl::InitializeSemaphore() {
  if (g_semaphore.load()) return;
  HANDLE semaphore = ::CreateSemaphore(nullptr, 1, 1, nullptr);
  if (!semaphore) {
    char text[128];
    std::snprintf(text, sizeof text, "CreateSemaphore failed in CFireBottleControl::InitializeSemaphore - error = %d\n",
                  static_cast<int>(GetLastError()));
    OutputDebugString(text);
  }
  g_semaphore = semaphore;
}

void CFireBottleControl::CloseSemaphore() {
  // The exchange lets only one caller get the handle, so it is closed once.
  if (HANDLE semaphore = g_semaphore.exchange(nullptr)) CloseHandle(semaphore);
}

DWORD CFireBottleControl::WaitForSemaphore(DWORD milliseconds) {
  HANDLE semaphore = g_semaphore.load();
  return semaphore ? WaitForSingleObject(semaphore, milliseconds) : WAIT_FAILED;
}

void CFireBottleControl::ReleaseSemaphore() {
  if (HANDLE semaphore = g_semaphore.load()) ::ReleaseSemaphore(semaphore, 1, nullptr);
}

// Sets the lock for another full second, replacing a timer still running so that its earlier end
// does not lift the new lock. The timer has no window, so its callback depends on the calling
// thread's message loop.
void CFireBottleControlImp::StartFireTimer() {
  g_bFireLock = 1;
  if (const UINT_PTR old = g_fireTimer.exchange(0)) ::KillTimer(nullptr, old);
  g_fireTimer = ::SetTimer(nullptr, 0, 1000, BFCI_TimerProc);
}

bool CFireBottleControlImp::IsFireTimerRunning() { return g_bFireLock.load() != 0; }

// ---- factory

void SFireBottleControlDeleter::operator()(CFireBottleControl* control) const {
  if (!control) return;
  // The thread calls virtual methods of the derived class, so it has to end while the object is
  // still whole; in the base destructor the derived part is already gone.
  control->Terminate();
  delete control;
}

FireBottleControlPtr CreateFireBottleControl(CFireBottleLink* link, const SWaterSamplerData& settings) {
  if (!link || settings.m_nType == kSamplerNone) return nullptr;
  FireBottleControlPtr control = MakeFireBottleControl(settings);
  if (!control) return nullptr;
  // A control whose thread already runs is stopped and freed (the deleter
  // terminates it), not left behind.
  if (control->FinalConstruct(link) != 0) return nullptr;
  return control;
}

// ---- the common implementation

CFireBottleControlImp::CFireBottleControlImp(const SWaterSamplerData& settings)
    : m_settings(settings), m_nNumberOfBottles(settings.m_nNumberOfBottles) {}

CFireBottleControlImp::~CFireBottleControlImp() {
  // A control that was never terminated still ends its thread first.
  {
    std::lock_guard<std::mutex> hold(m_queueLock);
    m_bStop = true;
  }
  m_queueSignal.notify_all();
  WaitForThread();
}

LONG CFireBottleControlImp::FinalConstructBase(CFireBottleLink* link) {
  if (!link) return kFail;
  m_pLink = link;
  {
    std::lock_guard<std::mutex> hold(m_queueLock);
    // Cleared before the thread starts, which would otherwise see an old stop request and end at
    // once.
    m_bStop = false;
  }
  SetNickname("CFireBottleControl");
  return StartThread() ? 0 : kFinalConstructFailed;
}

DWORD CFireBottleControlImp::ThreadFunction() {
  for (;;) {
    std::string frame;
    {
      std::unique_lock<std::mutex> hold(m_queueLock);
      m_queueSignal.wait(hold, [this] { return m_bStop || !m_queue.empty(); });
      // Stopping comes before the queue: frames still waiting are dropped.
      if (m_bStop) break;
      frame = std::move(m_queue.front());
      m_queue.pop_front();
      // Set under the same lock as the removal, so that WaitUntilFramesHandled never sees an empty
      // queue while a frame is still in hand.
      m_bHandling = true;
    }
    // Parsed without m_queueLock, so new frames can be queued meanwhile.
    ParseMessageFromQueue(frame.c_str());
    {
      std::lock_guard<std::mutex> hold(m_queueLock);
      m_bHandling = false;
    }
    m_queueDrained.notify_all();
  }
  // Wakes those in WaitUntilFramesHandled, whose condition also accepts m_bStop; frames dropped by
  // a stop would otherwise keep them waiting.
  m_queueDrained.notify_all();
  return 0;
}

// Returns the queue's length including this frame, or 0 when a null or empty frame was ignored.
int CFireBottleControlImp::QueueStatusMessage(const char* frame) {
  if (!frame || !*frame) return 0;
  std::size_t count = 0;
  {
    std::lock_guard<std::mutex> hold(m_queueLock);
    m_queue.emplace_back(frame);
    count = m_queue.size();
  }
  m_queueSignal.notify_one();
  return static_cast<int>(count);
}

std::size_t CFireBottleControlImp::GetQueuedFrameCount() {
  std::lock_guard<std::mutex> hold(m_queueLock);
  return m_queue.size() + (m_bHandling ? 1 : 0);
}

void CFireBottleControlImp::WaitUntilFramesHandled() {
  std::unique_lock<std::mutex> hold(m_queueLock);
  m_queueDrained.wait(hold, [this] { return m_bStop || (m_queue.empty() && !m_bHandling); });
}

void CFireBottleControlImp::Terminate() {
  // Sent, not posted, so that the dialog has dealt with the cancel before the control is taken
  // apart.
  if (HWND dialog = GetDialog()) ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  SetBottleFireDialogWindow(nullptr);
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // A pending record stays without its last scan.
    CloseBottleLog();
  }
  {
    std::lock_guard<std::mutex> hold(m_queueLock);
    m_bStop = true;
  }
  m_queueSignal.notify_all();
  // m_lock must not be held here: the thread takes it in ParseMessageFromQueue, and waiting for
  // the thread with it held could deadlock.
  WaitForThread();
}

HWND CFireBottleControlImp::GetDialog() { return GetBottleFireDialogWindow(); }

void CFireBottleControlImp::ShowDialog(BOOL show) {
  if (!show) {
    if (HWND dialog = GetDialog()) ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  if (!GetDialog()) {
    CFireBottleDialog* dialog = MakeFireBottleDialog(this);
    // The zero timeout means that showing the dialog never blocks on the semaphore.
    if (!dialog) return;
    // The semaphore is held while a dialog lives; its destruction releases it.
    CFireBottleControl::WaitForSemaphore(0);
    if (!dialog->CreateModeless()) {
      delete dialog;
      CFireBottleControl::ReleaseSemaphore();
      return;
    }
    SetBottleFireDialogWindow(dialog->GetSafeHwnd());
  }
  ::ShowWindow(GetDialog(), SW_SHOW);
  UpdateDialog();
}

// Posting does not make the caller wait. ParseMessageFromQueue calls this with m_lock held, and
// GetDialogFields needs the same lock, so a sent message could deadlock.
void CFireBottleControlImp::UpdateDialog() {
  if (HWND dialog = GetDialog()) ::PostMessage(dialog, WM_UPDATE_BOTTLE_FIRE_DIALOG, 0, 0);
}

void CFireBottleControlImp::RefreshDialog() { UpdateDialog(); }

bool CFireBottleControlImp::IsReadyToFire() const { return m_pLink && m_pLink->GetFireBottleButtonEnableFlag(); }

void CFireBottleControlImp::DisableFireButton() {
  if (HWND dialog = GetDialog())
    if (HWND button = ::GetDlgItem(dialog, kFireButtonId)) ::EnableWindow(button, FALSE);
}

void CFireBottleControlImp::FocusDialog() {
  if (HWND dialog = GetDialog()) ::SetFocus(dialog);
}

void CFireBottleControlImp::OnUpdateFireBottle(CCmdUI* ui) {
  if (ui) ui->Enable(IsFireBottleCommandEnabled());
}

// The common fields are set first, so that the mode's FillDialogFields can add to them or replace
// them, all under one lock for a consistent picture.
SFireBottleDialogFields CFireBottleControlImp::GetDialogFields() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  SFireBottleDialogFields fields;
  fields.fired = static_cast<int>(m_nBottlesFired);
  fields.nextBottle = m_nNextBottle;
  FillDialogFields(fields);
  return fields;
}

int CFireBottleControlImp::GetBottlesFired() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return static_cast<int>(m_nBottlesFired);
}

int CFireBottleControlImp::GetNextBottle() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_nNextBottle;
}

void CFireBottleControlImp::SendFireNextBottle() {
  if (m_pLink) m_pLink->SendAcqCommand(kAcqFireNextBottle, "Fire next bottle.");
}

void CFireBottleControlImp::SendFireBottle(int bottle) {
  char text[64];
  // The number goes first as eight hexadecimal digits: bottle 12 sends "0000000C Fire bottle n."
  std::snprintf(text, sizeof text, "%08X Fire bottle n.", static_cast<unsigned>(bottle));
  if (m_pLink) m_pLink->SendAcqCommand(kAcqFireBottleN, text);
}

void CFireBottleControlImp::ClearCounters() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_bWriteErrorLogged = 0;
  m_bRecordPending = 0;
  m_nArchiveStartScan = 0;
  m_bArchivingStarted = 0;
  m_nBottlesFired = 0;
  m_nNextBottle = 0;
  m_nScansCounted = 0;
}

void CFireBottleControlImp::PlayConfirmationTone() {
  if (m_settings.m_bBeepUsesInternalSpeakers)
    ::Beep(400, 100);
  else
    ::MessageBeep(0xFFFFFFFF);
}

void CFireBottleControlImp::CountFiredBottle() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  ++m_nBottlesFired;
  CCalc::BottleFired();
}

// Zero stands for the number of bottles fired so far, so a caller relying on it has to count the
// bottle first.
void CFireBottleControlImp::SetCalcBottlePosition(int bottle) {
  CCalc::SetBottlePosition(bottle != 0 ? bottle : static_cast<int>(m_nBottlesFired));
}

// ---- status frames

void CFireBottleControlImp::ParseMessageFromQueue(const char* text) {
  const std::string frame = text ? text : "";
  // Shorter frames have no room for a field, as the first one starts at character 14. This also
  // gives StatusId its four characters.
  if (frame.size() <= 13) return;
  const int id = StatusId(frame) & 0xFFFF;
  if (id == 0) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  switch (id) {
    case 2:
    case 3:
      UpdateDialog();
      return;
    case 10:
    case 11: {
      int bottle = 0, scan = 0, time = 0;
      // Fields are eight digits with one character between them, hence steps of 9. Id 10 has the
      // scan at 14 and the time at 23; id 11 has the bottle at 14, the scan at 23 and the time at
      // 32. A frame with an unreadable field is dropped before anything is counted.
      const std::size_t at = id == 10 ? 14 : 23;
      if ((id == 11 && !HexField(frame, 14, &bottle)) || !HexField(frame, at, &scan) || !HexField(frame, at + 9, &time))
        return;
      // Taken before the handler runs, since the handler may raise the count: with 4 bottles
      // fired, id 10 means position 5.
      const int position = id == 10 ? static_cast<int>(m_nBottlesFired) + 1 : bottle;
      AddToBottleFiringSequence(position);
      FormatBottleFiringSequenceText();
      if (CClientManager* hub = GetClientManager(); hub && hub->GetSafeHwnd())
        hub->PostMessage(WM_BOTTLE_FIRED, 0, position);
      if (id == 10)
        OnBottleFireMessageParsed(scan, time);
      else
        OnBottleFireMessageParsed(bottle, scan, time);
      // Written after the handler, so that a bottle it counted is included in the record's bottle
      // count.
      WriteBottleRecord(position, scan, time);
      return;
    }
    case 12:
      WriteResetLine();
      UpdateDialog();
      return;
    case 26: {
      int scan = 0;
      if (!HexField(frame, 14, &scan)) return;
      // Scans in the log are counted from this one, and WriteBottleRecord writes nothing until it
      // has arrived.
      m_nArchiveStartScan = scan;
      m_bArchivingStarted = 1;
      UpdateDialog();
      OnArchivingStarted();
      return;
    }
    default:
      return;
  }
}

// ---- bottle log

int CFireBottleControlImp::CreateBottleLog() {
  // Returns 1 when the log is ready or when archiving is off and none is wanted, 0 on failure.
  // Without a link the path is empty and is refused as a bad path.
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  CProgramSetupManager* manager = GetProgramSetupManager();
  if (manager && !manager->GetCurrentSetup().m_bArchiveData) return 1;
  const std::string dataPath = m_pLink ? m_pLink->GetCastDataFilePath() : std::string();
  if (dataPath.size() < 5 || dataPath.size() >= 260) {
    CDiagnostics::Log("Bad path for .bl file", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  const std::string path = TWBottleLog::LogPathForDataFile(dataPath);
  CloseBottleLog();
  auto log = std::make_unique<TWUtility::CCastviewArchive>();
  DWORD error = 0;
  if (!log->SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)) || !log->CreateInitial(&error)) {
    CDiagnostics::LogError("Failed to create the .bl file.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  m_pBottleLog = std::move(log);
  // A log without its header is not kept open, so no records follow a failed header.
  if (!WriteToLog(TWBottleLog::FormatHeader(path), "Failed to write .bl file header")) {
    CloseBottleLog();
    return 0;
  }
  return 1;
}

bool CFireBottleControlImp::WriteToLog(const std::string& text, const char* failure) {
  if (!m_pBottleLog) return false;
  DWORD written = 0;
  if (m_pBottleLog->Write(text.data(), static_cast<DWORD>(text.size()), &written)) return true;
  // Once a cast: a full disk would otherwise fill the log with the same line.
  if (!m_bWriteErrorLogged) {
    m_bWriteErrorLogged = 1;
    CDiagnostics::LogError(failure, GetLastError(), CDiagnostics::LOG_ERRORS);
  }
  return false;
}

void CFireBottleControlImp::CloseBottleLog() {
  if (m_pBottleLog) m_pBottleLog->Close();
  m_pBottleLog.reset();
  // The open record is forgotten with the log, so later scans do not try to end it. Whoever wants
  // its last scan written calls ClosePendingRecord first.
  m_bRecordPending = 0;
}

void CFireBottleControlImp::WriteBottleRecord(int position, int scan, int time) {
  if (!m_bArchivingStarted || !m_pBottleLog) return;
  // One record is open at a time, so the previous bottle's is ended before this one starts.
  ClosePendingRecord(true);
  // With archiving started at scan 1200, a bottle at scan 1500 is logged at scan 300.
  const int firstScan = scan - m_nArchiveStartScan;
  // Going through uint32_t keeps times with the top bit set positive, instead of turning them into
  // dates before 1970.
  const std::string when = TWBottleLog::FormatDateTime(LocalDateTime(static_cast<std::time_t>(static_cast<uint32_t>(time))));
  WriteToLog(TWBottleLog::FormatRecordStart(static_cast<int>(m_nBottlesFired), position, when, firstScan),
             "Failed to write a record to the .bl file");
  m_bRecordPending = 1;
  m_nScansCounted = 0;
  m_nPendingFirstScan = firstScan;
}

void CFireBottleControlImp::ClosePendingRecord(bool forced) {
  if (!m_bRecordPending) return;
  // Cleared before the write, so a failed write is not tried again.
  m_bRecordPending = 0;
  // A record starting at scan 300 with 10 scans counted ends at 311 when forced. One that ran its
  // full length ends at 300 plus the scans counted.
  const int count = forced ? m_nScansCounted + 1 : m_nScansCounted;
  WriteToLog(TWBottleLog::FormatRecordEnd(m_nPendingFirstScan + count), "Failed to write to the bottle log file.");
}

int CFireBottleControlImp::OnProcessedData(CProcessedData* data) {
  // A control that overrides OnProcessedData has to make this call itself, as auto-fire does in
  // TakeCurrentValue; otherwise records would not end by length.
  CountScanForPendingRecord();
  delete data;
  return 1;
}

void CFireBottleControlImp::CountScanForPendingRecord() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_bRecordPending) return;
  if (++m_nScansCounted >= kRecordLength) ClosePendingRecord(false);
}

void CFireBottleControlImp::WriteResetLine() {
  // Every reset the sampler reports while the log is open, the one it
  // reports as the cast begins too: the log's readers take that as its
  // second line.
  if (!m_pBottleLog) return;
  // The open record gets its end first, so that the reset line does not fall inside it.
  ClosePendingRecord(true);
  const std::string when = TWBottleLog::FormatDateTime(LocalDateTime(tw::os::CurrentTime()));
  WriteToLog(TWBottleLog::FormatReset(when), "failed to write to the bottle log file");
}

void CFireBottleControlImp::EndOfCast() {
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // After a playback the flag is used up and nothing else is done; log and counters stay as they
    // are.
    if (m_bPlayback) {
      m_bPlayback = 0;
      return;
    }
    // Has to come before CloseBottleLog, which would drop the pending record without its last
    // scan.
    ClosePendingRecord(true);
    CloseBottleLog();
    m_bArchivingStarted = 0;
  }
  UpdateDialog();
}

}  // namespace CV2004
