/*
 * Runs uploads from USB devices as a list of CUpload jobs, each with its own device handle,
 * events, parser, reader and upload thread. CUploadManager is a hidden child window: the jobs'
 * threads report to it by messages, it starts queued jobs on a timer, averages their progress and
 * passes texts on to its parent. Jobs are queued first and then started; when the last one ends,
 * OnUploadsFinished cleans them up, builds the run's report and keeps the jobs until a later
 * request. An index in a message is the job's place in m_jobs. Recursive locks let these methods
 * call each other.
 */
#include "terminals/usbdevices/UploadManager.h"

#include <algorithm>
#include <climits>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "terminals/usbdevices/MostRecentUploads.h"
#include "terminals/usbdevices/UploadProgress.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

constexpr UINT_PTR kPacingTimer = 1;

void LogDebugging(const char* text) { CDiagnostics::Log(text, CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES); }

}  // namespace

// ---- one job

CUpload::CUpload(int index, const CDeviceListEntry* entry)
    : m_pDevice(entry ? std::make_unique<CDeviceListEntry>(*entry) : nullptr), m_nIndex(index) {}

// Cleanup does its work once, so destroying a job that was already cleaned up only logs.
CUpload::~CUpload() {
  LogDebugging("CUpload::~CUpload() starting.");
  Cleanup("CUpload::~CUpload()\n");
  LogDebugging("CUpload::~CUpload() all done.");
}

std::string CUpload::DeviceName() const { return m_pDevice ? m_pDevice->GetListText() : std::string("?"); }

// Needs m_pDevice, which the manager's request methods check before they queue a job. A failure
// before the threads start leaves the handles already made in m_connection, and the job's Cleanup
// releases them later. Each failure sets an outcome with a reason, which ends up in the status
// text.
bool CUpload::StartUpload(CWnd* manager) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  CLinkConnection& c = m_connection;
  // FILE_FLAG_OVERLAPPED is what lets the reader wait for a byte and the shutdown event together.
  c.m_hDevice = CreateFileA(m_pDevice->m_strSymbolicLink.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (c.m_hDevice == INVALID_HANDLE_VALUE) {
    CDiagnostics::LogError("StartUpload failed to get a handle to the device.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    m_outcome.state = SUploadOutcome::kFailed;
    m_outcome.reason = "the device could not be opened";
    m_nState = STATE_FAILED_TO_START;
    return false;
  }
  // Manual reset: once set it stays set, so the one SetEvent in Cleanup reaches the reader and the
  // upload thread alike.
  c.m_hEventShutdown = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!c.m_hEventShutdown)
    CDiagnostics::LogError("CreateEvent() FAILED in CUpload::CUpload().", GetLastError(), CDiagnostics::LOG_ERRORS);
  c.m_hEventSignalParserDone = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!c.m_hEventShutdown || !c.m_hEventSignalParserDone) {
    if (!c.m_hEventSignalParserDone)
      CDiagnostics::LogError("Failed to create event for signaling parser done.", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    m_outcome.state = SUploadOutcome::kFailed;
    m_outcome.reason = "the upload could not be prepared";
    m_nState = STATE_FAILED_TO_START;
    return false;
  }
  m_pParser = new (std::nothrow) TWTerminal::CCommandParserXML;
  if (!m_pParser || !m_pParser->CreateParserWindow(manager, TWTerminal::kParserControlId)) {
    // Deleted directly, as it has no window here; once the window exists, DestroyWindow deletes
    // the parser, as in Cleanup.
    delete m_pParser;
    m_pParser = nullptr;
    CDiagnostics::Log("Failed to instantiate the CCommandParserXML.", CDiagnostics::LOG_ERRORS);
    m_outcome.state = SUploadOutcome::kFailed;
    m_outcome.reason = "the upload could not be prepared";
    m_nState = STATE_FAILED_TO_START;
    return false;
  }
  const HWND target = manager->GetSafeHwnd();
  c.m_pProgress = new CUploadProgress(target, INT_MAX, m_nIndex);
  // The reader and the upload thread get the addresses of the handles in m_connection, so the job
  // must not move while they run. The manager holds jobs by unique_ptr, so growth of its vector
  // moves only the pointers.
  auto* reader = new CUSBReadWriteParse(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, target, m_nIndex);
  m_options.SetOutputPath(m_pDevice->m_strUploadPath.c_str());
  m_options.m_nFirstByte = 0;
  // -1 takes the place of a byte count when the device has no record.
  m_options.m_nNumberOfBytes = m_pDevice->m_pRecord ? m_pDevice->m_pRecord->Bytes : -1;
  m_options.m_nBlockSize = kUploadBlockSize;
  m_options.SetDeviceType(m_pDevice->m_strDeviceType.c_str());
  CDiagnostics::Log(tw::os::CrtFormat("Upload starting, index = %d, device type = '%s'.", m_nIndex,
                                      m_pDevice->m_strDeviceType.c_str())
                        .c_str(),
                    CDiagnostics::LOG_INFORMATION);
  CUploadThread* thread;
  // Only the exact type "TWL97" gets its own thread class; every other type takes the generic one.
  if (m_pDevice->m_strDeviceType == "TWL97")
    thread = new CUploadThread97(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, m_pParser, reader,
                                 c.m_pProgress, m_nIndex, m_options, target, m_pSettings.get());
  else
    thread = new CUploadThreadGeneric(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, m_pParser,
                                      reader, c.m_pProgress, m_nIndex, m_options, target, m_pSettings.get());
  // Without settings, as for a multiple upload, the thread keeps its own default format.
  if (m_pSettings) thread->SetBinaryUpload(m_pSettings->m_bBinaryFormat);
  if (!c.Start(reader, thread, "Failed to upload thread.")) {
    // A running reader means that the upload thread was the one that failed to start. This is
    // looked up before Cleanup stops the reader.
    Cleanup(reader->IsThreadRunning() ? "StartUpload() - failed to start upload thread.\n"
                                      : "StartUpload() - failed to start reader thread.\n");
    // Set after Cleanup, because TakeOutcome in there can replace m_outcome with the thread's own.
    m_outcome.state = SUploadOutcome::kFailed;
    m_outcome.reason = "the upload could not be started";
    m_nState = STATE_FAILED_TO_START;
    return false;
  }
  return true;
}

// A missing worker, or one that is no CUploadThread, leaves the outcome and options as they are.
// The options are copied back too, as the failure log names their output path.
void CUpload::TakeOutcome() {
  if (const auto* thread = dynamic_cast<const CUploadThread*>(m_connection.m_pWorker)) {
    m_outcome = thread->GetOutcome();
    m_options = thread->GetOptions();
  }
}

// Stops the threads, waits for them, takes their result and only then frees what they use. It can
// be called from several places, and only the first call does the work. The job's threads must not
// take m_lock, as it is held during the wait.
void CUpload::Cleanup(const char* caller) {
  OutputDebugString((std::string("CUpload::Cleanup() has started.  About to enter the critical section. Called by ") +
                     (caller ? caller : ""))
                        .c_str());
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  LogDebugging("CUpload::Cleanup() has entered the critical section.");
  if (m_bCleaned) {
    LogDebugging("CUpload::Cleanup() was called previously.");
  } else {
    // Set before the work, so a nested call on this thread, which the recursive lock lets in, does
    // not repeat it.
    m_bCleaned = true;
    CLinkConnection& c = m_connection;
    if (c.m_pWorker) {
      LogDebugging("CUpload::Cleanup() is about to call m_pUploadThread->SetExitFlag()");
      // Both flags are set before the shutdown event, so a thread woken by the event already finds
      // them.
      c.m_pWorker->SetOwnerGone();
      c.m_pWorker->SetExitFlag();
    }
    if (c.m_hEventShutdown) {
      LogDebugging("CUpload::Cleanup() is about to call SetEvent(m_hEventShutdown).");
      if (!SetEvent(c.m_hEventShutdown))
        CDiagnostics::LogError("SetEvent() failed in CUpload::Cleanup().", GetLastError(), CDiagnostics::LOG_ERRORS);
    }
    // The threads are waited for, not given a while: nothing they use goes
    // before they have ended.
    if (c.m_pWorker) {
      c.m_pWorker->WaitForThread();
      // After the wait, when the thread can no longer change its outcome, and before c.Cleanup(),
      // while the worker can still be read.
      TakeOutcome();
    }
    LogDebugging("CUpload::Cleanup() is about to close the handle to the USB device.");
    c.Cleanup();
    if (m_pParser) {
      LogDebugging("CUpload::Cleanup() is about to destroy a window, the parser.");
      // The upload thread was given this parser, so it goes only after that thread has ended.
      m_pParser->DestroyWindow();  // deletes it
      m_pParser = nullptr;
    }
  }
  LogDebugging("CUpload::Cleanup() is about to leave the critical section.");
}

bool CUpload::IsReaderRunning() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_connection.m_pReader && m_connection.m_pReader->IsThreadRunning();
}

// 0 while the job has no reader.
long long CUpload::ReaderBytes() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_connection.m_pReader ? m_connection.m_pReader->GetTotalBytes() : 0;
}

// ---- the manager

CUploadManager::~CUploadManager() {
  // The jobs are taken out under the lock but cleaned up outside it, so the wait for their threads
  // does not hold the manager's lock.
  std::vector<std::unique_ptr<CUpload>> jobs;
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    jobs.swap(m_jobs);
  }
  for (auto& job : jobs) job->Cleanup("CUploadManager::~CUploadManager()\n");
  m_retired.clear();
}

// The main window becomes the parent because SendToMain finds its target through GetParent.
BOOL CUploadManager::CreateManagerWindow(CWnd* mainWindow) {
  // Never seen: an empty rectangle, and not shown.
  const RECT empty{0, 0, 0, 0};
  return CreateEx(0, nullptr, "", WS_CHILD | WS_BORDER, empty, mainWindow, 0);
}

// The window's end deletes the manager, so it has to be made with new, and no pointer to it may be
// used after that.
void CUploadManager::PostNcDestroy() { delete this; }

// SendMessage returns only after the handler has run, so callers may pass the text of a local
// string. A handler that wants to keep the text has to copy it.
void CUploadManager::SendToMain(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* main = GetParent()) main->SendMessage(message, wParam, lParam);
}

bool CUploadManager::IsRunning() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return !m_jobs.empty();
}

int CUploadManager::JobCount() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return static_cast<int>(m_jobs.size());
}

// The lock is released on return. The job itself lasts beyond the end of its run, until a later
// request clears m_retired.
CUpload* CUploadManager::Job(int index) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return index >= 0 && index < static_cast<int>(m_jobs.size()) ? m_jobs[static_cast<std::size_t>(index)].get()
                                                                 : nullptr;
}

// Queues one job and starts it at once. True means that the request was taken, not that the upload
// started: a failed start is reported through the run's status text.
bool CUploadManager::RequestSingleUpload(const CDeviceListEntry* entry, std::unique_ptr<CUploadSettings> settings) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Jobs of earlier runs are destroyed here, only when no job is left in the list.
  if (m_jobs.empty()) m_retired.clear();
  m_bMultipleUploads = false;
  auto job = std::make_unique<CUpload>(0, entry);
  if (!job->m_pDevice) {
    job->Cleanup("RequestSingleUpload\n");
    return false;
  }
  job->m_pSettings = std::move(settings);
  // Written to the job's own copy of the device entry; the caller's entry is not changed.
  if (job->m_pSettings) job->m_pDevice->m_strUploadPath = job->m_pSettings->m_strOutputPath;
  m_jobs.push_back(std::move(job));
  StartUploads();
  return true;
}

// Only queues the job, so StartUploads has to follow once all devices are added. The index is the
// list's size before the push: the third device gets 2.
bool CUploadManager::RequestMultipleUploads(const CDeviceListEntry* entry) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_jobs.empty()) m_retired.clear();
  m_bMultipleUploads = true;
  auto job = std::make_unique<CUpload>(static_cast<int>(m_jobs.size()), entry);
  if (!job->m_pDevice) {
    job->Cleanup("RequestMultipleUploads\n");
    return false;
  }
  m_jobs.push_back(std::move(job));
  return true;
}

void CUploadManager::StartUploads() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  SendToMain(WM_UPLOAD_PROGRESS_TEXT, 0, reinterpret_cast<LPARAM>("Uploads starting"));
  // No average is -1, so the first one is reported even if it is 0.
  m_nLastAverage = -1;
  if (m_jobs.empty()) {
    // With no jobs this resets the start state but sends no status text and no WM_ENABLE_FOR_TASK.
    OnUploadsFinished(false);
    return;
  }
  m_nNextStart = 0;
  m_nStarted = 0;
  m_bStarting = true;
  m_startTicks.clear();
  StartNextUpload();
}

// One job at a time, 600 ms after the one before started; the window's loop
// goes on meanwhile (the threads of the jobs started report to it).
void CUploadManager::StartNextUpload() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // A failed start goes straight on to the next job; a successful one sets the timer and returns.
  // With three jobs of which the second fails, the first starts, and the next tick tries the
  // second and starts the third, giving "2 of 3 uploads started."
  while (m_bStarting && m_nNextStart < m_jobs.size()) {
    CUpload& job = *m_jobs[m_nNextStart++];
    if (!job.StartUpload(this)) continue;
    ++m_nStarted;
    m_startTicks.push_back(GetTickCount());
    const std::string text = tw::os::CrtFormat("%d of %d uploads started.", m_nStarted, static_cast<int>(m_jobs.size()));
    SendToMain(WM_UPLOAD_PROGRESS_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Also set after the last job; that tick finds the queue empty and ends the starting phase
    // below.
    SetTimer(kPacingTimer, kUploadStartPacingMs, nullptr);
    return;
  }
  // False when the run was finished meanwhile, so a late tick does nothing.
  if (!m_bStarting) return;
  m_bStarting = false;
  // If nothing started, no thread will report an exit, so the run has to be ended here. Otherwise
  // RecomputeProgress ends it if every job is already done.
  if (m_nStarted == 0) OnUploadsFinished(false);
  else RecomputeProgress();
}

void CUploadManager::OnProgress(int index, int percent) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // A message can still arrive after its run ended and m_jobs was emptied; it is ignored.
  if (index < 0 || index >= static_cast<int>(m_jobs.size())) return;
  m_jobs[static_cast<std::size_t>(index)]->m_nPercent = percent;
  RecomputeProgress();
}

// Marks the job as done before anything else, then joins its threads. The percentage goes to 100
// for a failed upload too, so that it does not hold the average down.
void CUploadManager::OnUploadThreadExit(int index) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (index < 0 || index >= static_cast<int>(m_jobs.size())) return;
  CUpload* job = m_jobs[static_cast<std::size_t>(index)].get();
  job->m_nState = CUpload::STATE_FINISHED;
  job->m_nPercent = 100;
  job->Cleanup("OnUploadThreadExit()\n");
  // Read after Cleanup, which fetches the thread's outcome. Only successful TWL97 uploads enter
  // the recent list, and it is saved only if a path for it is set.
  if (job->GetOutcome().state == SUploadOutcome::kSucceeded && job->m_pDevice->m_strDeviceType == "TWL97") {
    CMostRecentUploads& recent = CMostRecentUploads::Instance();
    recent.Add(job->m_pDevice->m_strUploadPath);
    if (!m_strMostRecentUploadsPath.empty()) recent.Save(m_strMostRecentUploadsPath);
  }
  RecomputeProgress();
}

void CUploadManager::RecomputeProgress() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_jobs.empty()) return;
  int sum = 0, finished = 0;
  for (const auto& job : m_jobs) {
    sum += job->m_nPercent;
    // A job that failed to start counts as finished, otherwise the run would never end.
    if (job->m_nState == CUpload::STATE_FINISHED || job->m_nState == CUpload::STATE_FAILED_TO_START) ++finished;
  }
  if (finished == static_cast<int>(m_jobs.size())) {
    OnUploadsFinished(false);
    return;
  }
  // Integer division drops the fraction: 100, 50 and 50 give 200 / 3 = 66.
  const int average = sum / static_cast<int>(m_jobs.size());
  // Sent only when the whole percentage changes, so frequent progress messages do not flood the
  // main window.
  if (average != m_nLastAverage) {
    const std::string text = m_bMultipleUploads
                                 ? tw::os::CrtFormat("Uploading all data from all instruments; %2d%% completed.", average)
                                 : tw::os::CrtFormat("Upload  %2d%% completed.", average);
    SendToMain(WM_UPLOAD_PROGRESS_TEXT, static_cast<WPARAM>(average), reinterpret_cast<LPARAM>(text.c_str()));
  }
  m_nLastAverage = average;
}

// The devices and outcomes are parallel lists, so both need an entry for each job. For three jobs,
// with A cancelled and B failed without a reason, the text is "2 of 3 uploads failed - A:
// cancelled; B: not uploaded. See error log."
std::string CUploadManager::RunStatusText(const SUploadRunReport& run) const {
  if (run.cancelled) return "Upload cancelled or failed - see error log.";
  std::string failed;
  int failures = 0;
  for (std::size_t i = 0; i < run.outcomes.size(); ++i) {
    const SUploadOutcome& outcome = run.outcomes[i];
    if (outcome.state == SUploadOutcome::kSucceeded) continue;
    ++failures;
    const std::string why = outcome.state == SUploadOutcome::kCancelled ? "cancelled"
                            : outcome.reason.empty()                     ? "not uploaded"
                                                                         : outcome.reason;
    failed += (failed.empty() ? "" : "; ") + run.devices[i] + ": " + why;
  }
  if (failures == 0) return run.multiple ? "Uploads completed" : "Upload completed";
  if (!run.multiple) return "Upload failed - " + failed + ". See error log.";
  return tw::os::CrtFormat("%d of %d uploads failed - ", failures, static_cast<int>(run.outcomes.size())) + failed +
         ". See error log.";
}

// Ends a run, whether its jobs are done, none could start or it was cancelled. Jobs still running
// are stopped by their Cleanup.
void CUploadManager::OnUploadsFinished(bool cancelled) {
  LogDebugging("CUploadManager::OnUploadsFinished() starting.");
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  LogDebugging("CUploadManager::OnUploadsFinished() has entered its critical section.");
  if (m_hWnd) KillTimer(kPacingTimer);
  m_bStarting = false;
  std::vector<std::unique_ptr<CUpload>> jobs;
  // Emptying m_jobs first means that a nested call or a late message finds no jobs, so the run is
  // not reported twice.
  jobs.swap(m_jobs);
  for (auto job = jobs.rbegin(); job != jobs.rend(); ++job) {
    LogDebugging("CUploadManager::OnUploadsFinished() is about to call Cleanup for an upload.");
    (*job)->Cleanup("OnUploadsFinished()\n");
  }
  if (!jobs.empty()) {
    SUploadRunReport run;
    run.multiple = m_bMultipleUploads;
    run.cancelled = cancelled;
    for (const auto& job : jobs) {
      run.devices.push_back(job->DeviceName());
      SUploadOutcome outcome = job->GetOutcome();
      // Cancelling renames only the jobs that had not run; one that had already succeeded or
      // failed keeps its outcome.
      if (outcome.state == SUploadOutcome::kNotRun && cancelled) outcome.state = SUploadOutcome::kCancelled;
      if (outcome.state == SUploadOutcome::kFailed)
        CDiagnostics::Log(tw::os::CrtFormat("The upload of %s to '%s' failed: %s.", job->DeviceName().c_str(),
                                            job->m_options.GetOutputPath(), outcome.reason.c_str())
                              .c_str(),
                          CDiagnostics::LOG_ERRORS);
      run.outcomes.push_back(outcome);
    }
    run.statusText = RunStatusText(run);
    // Stored before the message, so the text sent belongs to the member and the finished report is
    // in place when the handler runs.
    m_lastRun = run;
    SendToMain(WM_SET_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(m_lastRun.statusText.c_str()));
  }
  LogDebugging("CUploadManager::OnUploadsFinished() is about to leave its critical section.");
  // The jobs go once their clean-up has returned (a handler of a job's last
  // report may still be on the stack under this one): at the next request.
  const bool hadJobs = !jobs.empty();
  for (auto& job : jobs) m_retired.push_back(std::move(job));
  if (hadJobs) {
    LogDebugging("CUploadManager::OnUploadsFinished() is about to send a message to the GUI.");
    // Sent last, after the report is stored and the jobs are retired.
    SendToMain(WM_ENABLE_FOR_TASK, kUploadManagerSender, 1);
  }
  LogDebugging("CUploadManager::OnUploadsFinished() is all done!!!!!!!!.");
}

LRESULT CUploadManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_USB_PROGRESS: OnProgress(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    // Nothing to do: a job's end is taken from WM_UPLOAD_THREAD_EXIT.
    case WM_USB_READER_DONE: return 0;
    case WM_UPLOAD_THREAD_EXIT: OnUploadThreadExit(static_cast<int>(wParam)); return 0;
    case WM_FIND_RANGE_PROGRESS: SendToMain(WM_UPLOAD_PROGRESS_TEXT, wParam, lParam); return 0;
    case WM_TIMER:
      if (wParam != kPacingTimer) break;
      // Windows timers repeat, so it is stopped on each tick; StartNextUpload sets it again after
      // a successful start.
      KillTimer(kPacingTimer);
      StartNextUpload();
      return 0;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace usbDevices
