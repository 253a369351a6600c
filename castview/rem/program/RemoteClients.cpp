/*
 * Wires the hub, the data provider and the calculator's hooks together, and takes them apart again
 * in a fixed order. Create registers the hub before making its window, then builds the objects
 * that work on the provider, and starts the provider last. Destroy ends the provider first and
 * withdraws the registrations before it frees the objects they point to. In between, Connect hands
 * the provider the settings of the current setup, while commands and layout changes go to the hub.
 */
#include "castview/rem/program/RemoteClients.h"

#include "castview/displays/DisplayWindowBase.h"
#include "castview/rem/program/RemoteMenu.h"
#include "castview/rem/program/RemoteSetupStore.h"
#include "castview/rem/RemoteStatusWindow.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"

namespace CVRem {

namespace {

// The pause between ending the provider and the hub at exit, as Castview's
// frame makes it.
constexpr DWORD kPauseBetweenCleanups = 200;

}  // namespace

CRemoteClients::CRemoteClients(CRemoteSetupStore& setup, CFrameWnd* frame, CWnd* statusWindow)
    : m_setup(setup), m_pFrame(frame), m_pStatusWindow(statusWindow) {}

// When the frame has already called Destroy, m_bDestroyed makes this second call return at once.
CRemoteClients::~CRemoteClients() { Destroy(); }

// A failure leaves the registrations and the parts made so far in place. Destroy undoes them,
// since it tests the provider and the hub's window before using either.
bool CRemoteClients::Create() {
  // Set before the window is made, so that code running during its creation already finds the host
  // and the manager.
  m_hub.SetHost(this);
  CV2004::SetClientManager(&m_hub);
  CV2004::SetDisplayWindowHost(m_hub.GetDisplayWindowHostOfHub());
  if (!m_hub.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), m_pFrame,
                    CV2004::kClientManagerWindowId))
    return false;
  // The order follows the pointers handed on: the provider needs m_pRemoteHub, and the hooks, the
  // tree source and the display rules need the provider.
  m_pRemoteHub = std::make_unique<CClientManagerRemoteHub>(&m_hub);
  m_pProvider = std::make_unique<CRemoteDataProvider>(m_pRemoteHub.get());
  m_hub.SetDataProvider(m_pProvider.get());
  m_pHooks = std::make_unique<CRemoteCalculatorHooks>(m_pProvider.get());
  CV2004::CCastviewCalculator::SetHooks(m_pHooks.get());
  m_pTreeSource = std::make_unique<CTransmittedCalcTreeSource>(m_pProvider.get(), &m_hub);
  CV2004::CCalcTreeAct::SetVariableSource(m_pTreeSource.get());
  m_pDisplayRules = std::make_unique<CTransmittedDataRules>(m_pProvider.get());
  CV2004::SetReceivedDataRules(m_pDisplayRules.get());
  m_setup.SetClients(&m_hub);
  // Runs after the registrations above, so that nothing the provider starts can find them missing.
  if (!m_pProvider->Initialize()) {
    OutputDebugString("Failed to initialize the data provider\n");
    return false;
  }
  // The window arrives as a plain CWnd. If it is null or of another class the cast gives null, and
  // the partitions simply get no status sink.
  if (auto* status = dynamic_cast<CRemoteStatusWindow*>(m_pStatusWindow)) {
    m_pProvider->GetTCPPartition()->SetStatusSink(status->GetDataSourceSink());
    m_pProvider->GetSharedFilePartition()->SetStatusSink(status->GetDataSourceSink());
  }
  return true;
}

void CRemoteClients::Destroy() {
  if (m_bDestroyed) return;
  m_bDestroyed = 1;
  // Set before anything is ended, so the hub gets true from IsMainFrameCleaningUp throughout the
  // steps below.
  m_bCleaningUp = 1;
  if (m_pProvider) {
    // Every partition's thread is stopped and joined here, before the
    // hub its scans go to.
    m_pProvider->Disconnect();
    m_pProvider.reset();
    Sleep(kPauseBetweenCleanups);
  }
  // The store holds a pointer to the hub, which is taken back before the hub is cleaned up.
  m_setup.SetClients(nullptr);
  m_hub.Cleanup();
  if (m_hub.GetSafeHwnd()) m_hub.DestroyWindow();
  // Cleared only while it is still this object's own, so a source registered later by someone else
  // stays. The display rules and the client manager below are treated alike.
  if (CV2004::CCalcTreeAct::GetVariableSource() == m_pTreeSource.get()) CV2004::CCalcTreeAct::SetVariableSource(nullptr);
  CV2004::CCastviewCalculator::SetHooks(nullptr);
  if (CV2004::GetReceivedDataRules() == m_pDisplayRules.get()) CV2004::SetReceivedDataRules(nullptr);
  CV2004::SetDisplayWindowHost(nullptr);
  if (CV2004::GetClientManager() == &m_hub) CV2004::SetClientManager(nullptr);
  // Freed only now that no registration points to them.
  m_pTreeSource.reset();
  m_pDisplayRules.reset();
  m_pHooks.reset();
  m_pRemoteHub.reset();
}

// Read from the setup at each Connect, so a setting changed while connected goes this way only
// with the next Connect. The queue test alone comes from m_bQueueTest and not from the setup.
SRemoteSourceSettings CRemoteClients::SourceSettings() const {
  const CRemoteProgramSetupData& setup = m_setup.Current();
  SRemoteSourceSettings settings;
  settings.m_nCastviewAddress = setup.m_nIPAddressCastview;
  settings.m_nProcessedDataPort = setup.m_nRemoteProcessedDataPort;
  settings.m_strSharedFilePath = setup.m_strSharedFileOutputPath;
  settings.m_bUseSharedFile = setup.m_bUseSharedFileAsDataSource;
  settings.m_bUpdateDisplaysWhileCatchingUp = setup.m_bUpdateDisplaysWhileCatchingUp;
  settings.m_bQueueTest = m_bQueueTest ? 1 : 0;
  settings.m_bDoNotErasePlotsOnConnect = setup.m_bDoNotErasePlotsOnConnect;
  return settings;
}

BOOL CRemoteClients::Connect() {
  m_pProvider->SetSourceSettings(SourceSettings());
  return m_pProvider->Connect();
}

void CRemoteClients::Disconnect() { m_pProvider->Disconnect(); }

void CRemoteClients::RebuildDisplayWindows(BOOL settingsRead) { m_hub.LoadClientsFromSettings(settingsRead, nullptr); }

void CRemoteClients::OnStatusWindowShownOrHidden() {
  // Sent and not posted, so the hub has handled the change when this returns.
  if (m_hub.GetSafeHwnd()) m_hub.SendMessage(CV2004::WM_STATUS_WINDOW_SHOWN_OR_HIDDEN, 0, 0);
}

BOOL CRemoteClients::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // FALSE lets the caller offer the command elsewhere while the hub has no window.
  if (!m_hub.GetSafeHwnd()) return FALSE;
  return m_hub.OnCmdMsg(id, code, extra, handlerInfo);
}

}  // namespace CVRem
