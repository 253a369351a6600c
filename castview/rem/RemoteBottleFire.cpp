/*
 * Carries bottle-fire reports from the client's threads to the user-interface thread and runs the
 * bottle-fire commands there. Reports arrive as posted messages; a status, too large for message
 * parameters, waits in a locked queue that its message only announces. WindowProc applies each
 * status to the setup, then tells the dialog and the hub's plots. Commands come through OnCmdMsg,
 * which takes both the enabling and the running from this class. Create must succeed before the
 * client can be used, and Cleanup undoes it in reverse.
 */
#include "castview/rem/RemoteBottleFire.h"

#include "castview/hub/ClientManager.h"
#include "castview/hub/CommandTable.h"
#include "castview/rem/RemoteClientManager.h"
#include "castview/rem/ConfigureBottleFire.h"
#include "platform/os/DebugOutput.h"

namespace CVRem {

namespace {

// Posted to itself by the client's parser thread: statuses wait in the queue.
constexpr UINT WM_BOTTLE_FIRE_STATUS_APPLIED = WM_APP + 2;

}  // namespace

CRemoteBottleFire::CRemoteBottleFire(CRemoteProgramSetupData& setup, std::function<void()> setModified)
    : m_setup(setup), m_setModified(std::move(setModified)) {}

CRemoteBottleFire::~CRemoteBottleFire() { Cleanup(); }

BOOL CRemoteBottleFire::Create(CWnd* mainWindow) {
  m_pMainWindow = mainWindow;
  // Without a main window (a test's), a hidden window of its own.
  const BOOL created = mainWindow ? CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), mainWindow, 0)
                                  : CWnd::CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr);
  if (!created) return FALSE;
  // Kept apart from the window object because other threads read it, and set before CreateThreads
  // so that their first report has a target.
  m_hPostTarget = GetSafeHwnd();
  m_pBottleFire = std::make_unique<CDataProviderPartitionBottleFire>(this);
  if (!m_pBottleFire->CreateThreads()) {
    // The window outlives this failure; Cleanup destroys it later.
    m_pBottleFire.reset();
    return FALSE;
  }
  SetBottleFireDialogHost(this);
  return TRUE;
}

void CRemoteBottleFire::SetStatusSink(CStatusTextSink* sink) {
  if (m_pBottleFire) m_pBottleFire->SetStatusSink(sink);
}

void CRemoteBottleFire::Cleanup() {
  // Only the current host closes the dialog and clears the entry, so another object's registration
  // is left alone. The dialog goes first because GetBottleFire hands out a plain pointer to the
  // client destroyed below.
  if (GetBottleFireDialogHost() == this) {
    CBottleFireDialog::Close(FALSE);
    SetBottleFireDialogHost(nullptr);
  }
  // The client's threads end before the window they post to.
  if (m_pBottleFire) {
    m_pBottleFire->OnStop();
    m_pBottleFire.reset();
  }
  // From here on Post drops its messages.
  m_hPostTarget = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

void CRemoteBottleFire::SetModified() {
  if (m_setModified) m_setModified();
}

bool CRemoteBottleFire::IsConnected() const {
  return m_pBottleFire && m_pBottleFire->GetReceiver().GetConnectionState() != 0;
}

// ---- from the client's threads

void CRemoteBottleFire::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  if (HWND target = m_hPostTarget.load()) ::PostMessage(target, message, wParam, lParam);
}

void CRemoteBottleFire::OnStatusApplied(const CBottleFireStatus& status, bool sequenceChanged, int firedBottle) {
  {
    std::lock_guard<std::mutex> lock(m_pendingLock);
    // Queued before the message is posted, so the handler finds the status when the message
    // arrives.
    m_pending.push_back({status, sequenceChanged, firedBottle});
  }
  Post(WM_BOTTLE_FIRE_STATUS_APPLIED, 0, 0);
}

void CRemoteBottleFire::OnBottleFiredReply(int kind, int bottle) { Post(WM_REMOTE_BOTTLE_FIRED, kind, bottle); }

void CRemoteBottleFire::OnConnectionChanged() { Post(WM_BOTTLE_FIRE_CONNECTION, 0, 0); }

// ---- on the user-interface thread

void CRemoteBottleFire::ApplyStatus(const SAppliedStatus& applied) {
  ++m_nStatusesApplied;
  SWaterSamplerData& waterSampler = m_setup.m_waterSampler;
  // ReconcileWaterSampler changes the setup in place; the copy lets a status that alters nothing
  // leave the setup unmarked.
  const SWaterSamplerData before = waterSampler;
  const EStatusAction action = ReconcileWaterSampler(waterSampler, applied.status);
  if (waterSampler != before) SetModified();
  if (CBottleFireDialog* dialog = CBottleFireDialog::GetOpen()) {
    // These actions matter only to an open dialog. The configuration changes are posted, not run
    // here, so the dialog is not closed in the middle of applying a status; lParam 1 asks for
    // reconfiguring, 0 for reopening.
    switch (action) {
      case EStatusAction::kReopenDialog: PostMessage(WM_BOTTLE_FIRE_CONFIGURATION_CHANGE, 0, 0); break;
      case EStatusAction::kReconfigure: PostMessage(WM_BOTTLE_FIRE_CONFIGURATION_CHANGE, 0, 1); break;
      case EStatusAction::kRefreshDialog: dialog->PostMessage(WM_REFRESH_BOTTLE_FIRE_DIALOG); break;
    }
  }
  // Rebuilt before the hub is told, so that the plots redraw the new sequence.
  if (applied.sequenceChanged) RebuildFiringSequenceFromStatus(applied.status.m_strSequence);
  CV2004::CClientManager* hub = CV2004::GetClientManager();
  HWND hubWindow = hub ? hub->GetSafeHwnd() : nullptr;
  if (!hubWindow) return;
  // The plots draw a bottle line, or redraw the sequence they show.
  if (applied.firedBottle != -1)
    ::PostMessage(hubWindow, CV2004::WM_BOTTLE_FIRED, 0, applied.firedBottle);
  else if (applied.sequenceChanged)
    ::PostMessage(hubWindow, WM_FIRING_SEQUENCE_CHANGED, 0, 0);
}

void CRemoteBottleFire::OnConfigurationChange(bool reconfigure) {
  CBottleFireDialog::Close(TRUE);
  if (reconfigure) {
    // Set before the command is posted, since RunCommand reads it when the command arrives.
    m_bReconfigurePending = 1;
    PostMessage(WM_COMMAND, ID_CONFIGURE_BOTTLE_FIRING, 0);
  } else {
    // This command toggles the dialog; having been closed above, it opens again.
    PostMessage(WM_COMMAND, ID_BOTTLE_FIRE_CONTROL, 0);
  }
}

LRESULT CRemoteBottleFire::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_BOTTLE_FIRE_STATUS_APPLIED: {
      std::deque<SAppliedStatus> pending;
      {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        // Takes everything waiting and frees the lock, so that the client's threads are not held
        // up while statuses are applied. With three queued, the first message applies all three
        // and the other two find nothing.
        pending.swap(m_pending);
      }
      for (const SAppliedStatus& applied : pending) ApplyStatus(applied);
      return 0;
    }
    case WM_REMOTE_BOTTLE_FIRED:
    case WM_BOTTLE_FIRE_CONNECTION:
      // For the dialog, when one is open.
      if (CBottleFireDialog* dialog = CBottleFireDialog::GetOpen()) dialog->PostMessage(message, wParam, lParam);
      return 0;
    case WM_FIRE_BOTTLE_BUTTON_PRESSED:
      if (m_pBottleFire)
        m_pBottleFire->SendFireCommand(static_cast<int>(wParam), static_cast<int>(lParam), m_setup.m_waterSampler);
      return 0;
    case WM_BOTTLE_FIRE_CONFIGURATION_CHANGE: OnConfigurationChange(lParam == 1); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

// ---- the commands

bool CRemoteBottleFire::IsBottleFireCommand(UINT id) {
  switch (id) {
    case ID_BOTTLE_FIRE_CONNECT:
    case ID_BOTTLE_FIRE_DISCONNECT:
    case ID_BOTTLE_FIRE_CONTROL:
    case ID_CONFIGURE_BOTTLE_FIRING:
    case ID_FIRE_BOTTLE_ACCELERATOR: return true;
    default: return false;
  }
}

bool CRemoteBottleFire::IsCommandEnabled(UINT id, int& check) const {
  // -1 means that the command has no check mark to show; only Bottle Fire Control sets 0 or 1.
  check = -1;
  const bool modal = CV2004::IsModalStateActive() != FALSE;
  const int state = m_pBottleFire ? m_pBottleFire->GetState() : 0;
  switch (id) {
    // The state reads 0 without a client too, hence the test of the pointer.
    case ID_BOTTLE_FIRE_CONNECT: return !modal && m_pBottleFire && state == 0;
    case ID_BOTTLE_FIRE_DISCONNECT:
      // While the state holds only the connecting bit, neither Connect nor Disconnect is enabled.
      return !modal && m_pBottleFire && (state & kStateReceiving) && !(state & kStateStopping);
    case ID_BOTTLE_FIRE_CONTROL:
      check = CBottleFireDialog::IsOpen() ? 1 : 0;
      return !modal && m_pBottleFire;
    case ID_CONFIGURE_BOTTLE_FIRING: return !modal;
    // Enabled even when nothing can be fired; FireFromAccelerator makes that test itself.
    case ID_FIRE_BOTTLE_ACCELERATOR: return true;
    default: return false;
  }
}

// Needs a client: the pointer is used untested, and IsCommandEnabled refuses the command without
// one. Address and ports are read from the setup at each connect, so changes take effect with the
// next one.
void CRemoteBottleFire::Connect() {
  m_pBottleFire->SetSource(m_setup.m_nIPAddressCastview, m_setup.m_nRemoteBottleFireStatusPort,
                           m_setup.m_nRemoteBottleFireCommandPort);
  m_pBottleFire->OnStart();
}

void CRemoteBottleFire::FireFromAccelerator() {
  if (!m_pBottleFire || !m_pBottleFire->CanFireBottle(m_setup.m_waterSampler)) return;
  const int sequence = m_setup.m_waterSampler.m_nFiringSequence;
  if (sequence == kSequential || sequence == kTableDriven) {
    // The bottle is passed as 0 because the operator names none in these two modes.
    m_pBottleFire->SendFireCommand(sequence, 0, m_setup.m_waterSampler);
  } else if (sequence == kUserInput) {
    // The operator names the bottle in the dialog.
    if (!CBottleFireDialog::IsOpen()) CBottleFireDialog::Open(TRUE);
    // Asked for again after Open, which may have left no dialog.
    if (CBottleFireDialog* dialog = CBottleFireDialog::GetOpen()) dialog->PostMessage(WM_FOCUS_BOTTLE_NUMBER);
  }
}

void CRemoteBottleFire::RunCommand(UINT id) {
  switch (id) {
    case ID_BOTTLE_FIRE_CONNECT: Connect(); break;
    case ID_BOTTLE_FIRE_DISCONNECT: m_pBottleFire->OnStop(); break;
    case ID_BOTTLE_FIRE_CONTROL:
      if (CBottleFireDialog::IsOpen())
        CBottleFireDialog::Close(TRUE);
      else
        CBottleFireDialog::Open(TRUE);
      break;
    case ID_CONFIGURE_BOTTLE_FIRING: {
      // Taken and cleared before the dialog runs, so that one request serves one dialog and a
      // change arriving meanwhile is kept for the next.
      const BOOL reconfigure = m_bReconfigurePending;
      m_bReconfigurePending = 0;
      RunConfigureBottleFireDialog(reconfigure);
      break;
    }
    case ID_FIRE_BOTTLE_ACCELERATOR: FireFromAccelerator(); break;
    default: break;
  }
}

BOOL CRemoteBottleFire::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // An identifier outside the five commands, or one AnswerTableCommand does not take, goes on to
  // the window's usual routing.
  if (IsBottleFireCommand(id) &&
      CV2004::AnswerTableCommand(code, extra, handlerInfo, [&](int& check) { return IsCommandEnabled(id, check); },
                                 [&] { RunCommand(id); }))
    return TRUE;
  return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

}  // namespace CVRem
