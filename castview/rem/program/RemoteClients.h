#pragma once
// What CastviewRem's main frame runs below its menu: Castview's client hub in
// its remote form (the display windows' area), the data provider with its
// TCP and shared-file partitions, the calculator answered from the
// transmitted variables and the variable trees' flat list. Made when the
// frame is created; at exit the provider's threads are stopped and joined
// before the hub and its windows go.
#include <memory>

#include "castview/rem/RemoteClientManager.h"
#include "castview/rem/RemoteDataProvider.h"
#include "castview/rem/RemoteHub.h"
#include "platform/mfc/Afx.h"

namespace CVRem {

class CRemoteSetupStore;

class CRemoteClients : public CV2004::CClientManagerHost {
 public:
  // `statusWindow` stands at the top of the hub's area while shown.
  CRemoteClients(CRemoteSetupStore& setup, CFrameWnd* frame, CWnd* statusWindow);
  ~CRemoteClients() override;
  CRemoteClients(const CRemoteClients&) = delete;
  CRemoteClients& operator=(const CRemoteClients&) = delete;

  // The hub's window in the frame, the provider's partitions and threads;
  // false when one cannot be made.
  bool Create();
  // Disconnects and joins every thread, then the windows and the hub go.
  void Destroy();

  CClientManagerRem& Hub() { return m_hub; }
  CRemoteDataProvider& Provider() { return *m_pProvider; }

  // Data > Connect and Disconnect. Connect takes the source from the setup.
  BOOL Connect();
  void Disconnect();
  BOOL IsStopped() const { return m_pProvider->IsStopped(); }
  // The command line's QueueTest: the provider never waits for the displays.
  void SetQueueTest(bool queueTest) { m_bQueueTest = queueTest; }

  // The setup just read (its display windows in the pending settings):
  // the windows are made again from it.
  void RebuildDisplayWindows(BOOL settingsRead);
  // Restore Setup File: the windows as the setup was last opened or saved.
  void RestoreDisplayWindows() { m_hub.OnRestore(nullptr); }
  // The status window was shown or hidden: the hub lays out its area again.
  void OnStatusWindowShownOrHidden();

  // The hub's commands (the Display menu).
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

  // The hub's view of the program.
  bool IsMainFrameCleaningUp() override { return m_bCleaningUp != 0; }
  CWnd* GetMainWindow() override { return m_pFrame; }
  CWnd* GetHubStatusWindow() override { return m_pStatusWindow; }
  bool IsDataProviderStopped() override { return m_pProvider->IsStopped() != FALSE; }

 private:
  SRemoteSourceSettings SourceSettings() const;

  CRemoteSetupStore& m_setup;
  CFrameWnd* m_pFrame;
  CWnd* m_pStatusWindow;
  CClientManagerRem m_hub;
  std::unique_ptr<CClientManagerRemoteHub> m_pRemoteHub;
  std::unique_ptr<CRemoteDataProvider> m_pProvider;
  std::unique_ptr<CRemoteCalculatorHooks> m_pHooks;
  std::unique_ptr<CTransmittedCalcTreeSource> m_pTreeSource;
  std::unique_ptr<CTransmittedDataRules> m_pDisplayRules;
  bool m_bQueueTest = false;
  int m_bCleaningUp = 0;
  int m_bDestroyed = 0;
};

}  // namespace CVRem
