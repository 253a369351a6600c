/*
 * Runs one cast's conversation with CastviewAcq on a thread of its own. CreateMonitor picks the
 * class for the instrument and gives it its partition, without which the thread can do nothing;
 * Start then runs ThreadFunction. That launches the program unless it is linked already, sends the
 * setup, file path and header, starts the acquisition, and stays in MonitorCast until the cast
 * ends. A failed step skips the later ones, but Finish still runs. Stop, callable from another
 * thread, sets m_nStop and releases the semaphore on which the loop sleeps; CastviewAcq's answers
 * are read from the partition's status flags.
 */
#include "castview/hub/realtime/Monitor.h"

#include "castview/hub/acqframes/AcqProtocol.h"
#include "castview/hub/realtime/DataProviderPartitionRealTime.h"
#include "castview/hub/realtime/MonitorDialog.h"
#include "castview/hub/realtime/RealTimeHost.h"
#include "castview/hub/realtime/RealTimeTexts.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

// The statuses after which the cast cannot go on.
constexpr int kEndingStatuses[] = {3, 13, 14, 15, 16, 18, 19, 20, 21, 22, 37, 40, 42, 43, 44};

}  // namespace

CMonitor::CMonitor() {
  // Initial count 1: the first wait returns at once.
  m_hWakeUp = CreateSemaphore(nullptr, 1, 1, nullptr);
  SetNickname("CMonitor - monitoring real-time data acquisition for Castview.");
}

CMonitor::~CMonitor() {
  // The order matters: the thread waits on m_hWakeUp, so the handle may be closed only after the
  // thread has been joined.
  Stop();
  WaitForThread();
  if (m_hWakeUp) CloseHandle(m_hWakeUp);
}

BOOL CMonitor::SetOwner(CDataProviderPartitionRealTime* owner) {
  m_pOwner = owner;
  return owner != nullptr;
}

int CMonitor::Start() {
  // Cleared before the thread exists; a stop left from an earlier run would otherwise end the new
  // one at its first check.
  m_nStop = 0;
  return StartThread();
}

void CMonitor::Stop() {
  // The flag is set before the semaphore is released, so that the woken thread finds the request.
  // If the count is 1 already, the release fails without harm, as the next wait returns at once
  // anyway.
  m_nStop = -1;
  if (m_hWakeUp) ReleaseSemaphore(m_hWakeUp, 1, nullptr);
}

DWORD CMonitor::ThreadFunction() {
  CDataProviderPartitionRealTime* owner = m_pOwner;
  if (!owner) {
    CDiagnostics::Log("CMonitor::ThreadFunction() - can't start without pointer to owner!!!",
                      CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    // Finish can't be used here, since it posts through the owner.
    BeginLastAct();
    return 0;
  }
  CRealTimeHost* host = owner->GetHost();
  // Minutes become seconds; without a host the result is 0, which turns the automatic stop off.
  const int autoStopSeconds = host ? host->GetAutoStopMinutes() * 60 : 0;
  bool launched = true;
  if (!owner->HasState(kStateLinked)) {
    // Zero means success here and any other value is the text to show, whereas the Send calls
    // below return zero for failure.
    if (const int textId = owner->LaunchCastviewAcq(); textId != 0) {
      owner->SetState(0);
      ShowMonitorError(0, static_cast<UINT>(textId));
      owner->NoteCastFailure(static_cast<UINT>(textId));
      launched = false;
    }
  }
  if (launched && !IsStopRequested()) {
    if (!owner->SendProgramSetupPath()) {
      CDiagnostics::Log("SendProgramSetupPath failed in CMonitor::ThreadFunction()",
                        CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
      owner->SetStateBits(kStateStopping);
      m_nStop = 1;
      // A refusal (16) was told with its text; no answer is told here.
      owner->NoteCastFailure("CastviewAcq failed to acknowledge the PSA file.");
      // What CastviewAcq said (16) or did not say is not a cast: it goes.
      owner->ShutdownCastviewAcq();
    }
  }
  if (launched && !IsStopRequested()) {
    owner->SendDataFilePath();
    if (!owner->SendUserSuppliedHeaderInfo()) {
      CDiagnostics::Log("SendUserSuppliedHeaderInfo failed in CMonitor::ThreadFunction()",
                        CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
      m_nStop = 1;
      owner->NoteCastFailure("Failed to get acknowledgement of CMD_DAT_FILE_HEADER.");
      owner->ShutdownCastviewAcq();
    } else if (!IsStopRequested()) {
      if (!owner->StartDataAcquisition()) {
        CDiagnostics::Log("StartDataAcquisition failed in CMonitor::ThreadFunction()",
                          CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
        owner->SetStateBits(kStateStopping);
        m_nStop = 1;
        owner->NoteCastFailure("Failed to send Start Data Acquisition command to CastviewAcq");
        owner->ShutdownCastviewAcq();
      } else {
        // Acquiring is set before starting is cleared, so that at no moment are both bits off.
        owner->SetStateBits(kStateAcquiring);
        owner->ClearStateBits(kStateStarting);
        MonitorCast(autoStopSeconds);
      }
    }
  }
  Finish();
  return 0;
}

void CMonitor::MonitorCast(int autoStopSeconds) {
  CDataProviderPartitionRealTime* owner = m_pOwner;
  CRealTimeHost* host = owner->GetHost();
  const uint64_t start = tw::os::Ticks();
  // An answer left from before the loop must not count as the reply to its first link check.
  owner->ClearStatusFlag(CastviewAcq::STATUS_LINK_CHECK);
  bool sendFailureLogged = false;
  int secondsWithoutAnswer = 0;
  bool lostLinkReported = false;
  while (!IsStopRequested()) {
    if (!owner->SendLinkCheck() && !sendFailureLogged) {
      sendFailureLogged = true;
      CDiagnostics::Log("Failed to send a message to CastviewAcq.", CDiagnostics::LOG_ERRORS);
    }
    // Whole seconds are compared with "greater than": a limit of 2 minutes gives 120, and the stop
    // is asked for once 121 seconds have passed. The loop goes on meanwhile, repeating the request
    // on each pass until the stop arrives.
    if (autoStopSeconds > 0 && (tw::os::Ticks() - start) / 1000 > static_cast<uint64_t>(autoStopSeconds)) {
      if (host) host->SetAutoStopped();
      owner->PostToDataProvider(WM_COMMAND, ID_STOP_REAL_TIME, 0);
    }
    bool ending = false;
    for (int id : kEndingStatuses) ending = ending || owner->StatusFlag(id);
    // KeepMonitoring is asked only when no ending status is set and no stop is requested.
    if (ending || (!IsStopRequested() && !KeepMonitoring())) {
      owner->ShutdownCastviewAcq();
      break;
    }
    // Paces the loop at about one pass a second, while Stop can cut the sleep short.
    WaitForSingleObject(m_hWakeUp, 1000);
    // A requested stop counts as an answer, so that a cast being stopped raises no lost-link
    // warning.
    if (IsStopRequested() || owner->StatusFlag(CastviewAcq::STATUS_LINK_CHECK)) {
      owner->ClearStatusFlag(CastviewAcq::STATUS_LINK_CHECK);
      secondsWithoutAnswer = 0;
    } else if (++secondsWithoutAnswer > 60 && !lostLinkReported) {
      // The first wait returns at once, so the count is 1 at about 0 seconds and reaches 61 after
      // about 60 seconds of silence. A later answer resets the count but not this flag, so the
      // warning comes at most once a cast.
      lostLinkReported = true;
      CDiagnostics::Log("Castview may have lost pipe communication with the data acquisition module, CastviewAcq.exe",
                        CDiagnostics::LOG_WARNINGS);
      owner->PostToMainFrame(WM_MAIN_LOST_PIPE);
    }
    // An acquisition program that ended by itself ends the cast, and the
    // user is told (its pipes have ended with it).
    if (!IsStopRequested() && !owner->IsEndAsked() && owner->CheckCastviewAcqExited()) {
      owner->NoteCastFailure(IDS_ACQ_SHUT_DOWN);
      owner->ShutdownCastviewAcq();
      break;
    }
  }
}

void CMonitor::Finish() {
  CDataProviderPartitionRealTime* owner = m_pOwner;
  // Posted rather than sent: this thread must not wait for a window whose thread may itself be
  // waiting to join it.
  owner->PostToMainFrame(WM_MAIN_END_OF_CAST);
  if (CRealTimeHost* host = owner->GetHost()) host->SetNotArchiving(false);
  owner->PostToStatusWindow(WM_STATUS_WINDOW_REFRESH);
  owner->RetryTimeoutDialog();
  // The partition reaps the object; from here on nothing of it is touched.
  BeginLastAct();
}

#define TW_DEFINE_MONITOR(name)  \
  name::name() = default;        \
  name::~name() = default;
TW_DEFINE_MONITOR(CMonitor66)
TW_DEFINE_MONITOR(CMonitor66plus)
TW_DEFINE_MONITOR(CMonitor69)
TW_DEFINE_MONITOR(CMonitor69plus)
TW_DEFINE_MONITOR(CMonitor71)
TW_DEFINE_MONITOR(CMonitor72)
TW_DEFINE_MONITOR(CMonitor87)
TW_DEFINE_MONITOR(CMonitor89)
TW_DEFINE_MONITOR(CMonitor264plus)
TW_DEFINE_MONITOR(CMonitor66V2)
TW_DEFINE_MONITOR(CMonitor69V2)
TW_DEFINE_MONITOR(CMonitor71V2)
TW_DEFINE_MONITOR(CMonitor72plus)
#undef TW_DEFINE_MONITOR

std::unique_ptr<CMonitor> CreateMonitor(CDataProviderPartitionRealTime* owner, int instrumentType) {
  // Returns null for an instrument type without a monitor (9, for example) or for a null owner.
  // Otherwise the caller owns the monitor, which is not running until Start is called.
  std::unique_ptr<CMonitor> monitor;
  const char* nickname = nullptr;
  switch (instrumentType) {
    case 0: monitor = std::make_unique<CMonitor66>(), nickname = "CMonitor66"; break;
    case 1: monitor = std::make_unique<CMonitor66plus>(), nickname = "CMonitor66plus"; break;
    case 2: monitor = std::make_unique<CMonitor69>(), nickname = "CMonitor69"; break;
    case 3: monitor = std::make_unique<CMonitor69plus>(), nickname = "CMonitor69plus"; break;
    case 4: monitor = std::make_unique<CMonitor71>(), nickname = "CMonitor71"; break;
    case 5: monitor = std::make_unique<CMonitor72>(), nickname = "CMonitor72"; break;
    case 6: monitor = std::make_unique<CMonitor87>(), nickname = "CMonitor87"; break;
    case 7: monitor = std::make_unique<CMonitor89>(), nickname = "CMonitor89"; break;
    case 8: monitor = std::make_unique<CMonitor264plus>(), nickname = "CMonitor264plus"; break;
    case 10: monitor = std::make_unique<CMonitor66V2>(), nickname = "CMonitor66V2"; break;
    case 11: monitor = std::make_unique<CMonitor69V2>(), nickname = "CMonitor69V2"; break;
    case 12: monitor = std::make_unique<CMonitor71V2>(), nickname = "CMonitor71V2"; break;
    case 15: monitor = std::make_unique<CMonitor72plus>(), nickname = "CMonitor72Plus"; break;
    default: return nullptr;
  }
  if (!monitor->SetOwner(owner)) return nullptr;
  // Replaces the general nickname that the base constructor gave.
  monitor->SetNickname(nickname);
  return monitor;
}

}  // namespace CV2004
