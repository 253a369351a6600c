#pragma once
// The data provider's bottle-fire side, on the user-interface thread: a
// hidden window that owns the bottle-fire client, takes what the client's
// threads report (statuses, fired replies, connection changes) as posted
// messages, brings the program setup in line with each status, and runs the
// bottle-fire commands: connect, disconnect, Bottle Fire Control, Configure
// bottle firing and the fire accelerator, with the dialogs' fire requests
// (1369) and changes of the firing configuration (1374).
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/DataProviderPartitionBottleFire.h"
#include "castview/rem/RemoteProgramSetupData.h"

namespace CVRem {

class CRemoteBottleFire : public CWnd, public CBottleFireHost, public CBottleFireDialogHost {
 public:
  // `setup` is the program's current setup; `setModified` marks it changed.
  CRemoteBottleFire(CRemoteProgramSetupData& setup, std::function<void()> setModified);
  ~CRemoteBottleFire() override;
  CRemoteBottleFire(const CRemoteBottleFire&) = delete;
  CRemoteBottleFire& operator=(const CRemoteBottleFire&) = delete;

  // The hidden window under the main window and the client with its parser
  // thread; FALSE when either cannot be made.
  BOOL Create(CWnd* mainWindow);
  // Where the client's status line goes.
  void SetStatusSink(CStatusTextSink* sink);
  // Closes the dialog, disconnects and ends the client's threads.
  void Cleanup();

  // Whether `id` is one of the bottle-fire commands, and its state.
  static bool IsBottleFireCommand(UINT id);
  bool IsCommandEnabled(UINT id, int& check) const;
  bool IsConnected() const;
  // The statuses brought into the setup so far.
  int GetStatusesApplied() const { return m_nStatusesApplied; }
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  // CBottleFireDialogHost.
  CDataProviderPartitionBottleFire* GetBottleFire() override { return m_pBottleFire.get(); }
  SWaterSamplerData& GetWaterSampler() override { return m_setup.m_waterSampler; }
  void SetModified() override;
  HWND GetDataProviderWindow() override { return GetSafeHwnd(); }
  CWnd* GetMainWindow() override { return m_pMainWindow; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct SAppliedStatus {
    CBottleFireStatus status;
    bool sequenceChanged;
    int firedBottle;
  };

  // CBottleFireHost, on the client's threads: each only posts.
  void OnStatusApplied(const CBottleFireStatus& status, bool sequenceChanged, int firedBottle) override;
  void OnBottleFiredReply(int kind, int bottle) override;
  void OnConnectionChanged() override;
  void Post(UINT message, WPARAM wParam, LPARAM lParam);

  void ApplyStatus(const SAppliedStatus& applied);
  void RunCommand(UINT id);
  void Connect();
  void FireFromAccelerator();
  void OnConfigurationChange(bool reconfigure);

  CRemoteProgramSetupData& m_setup;
  std::function<void()> m_setModified;
  CWnd* m_pMainWindow = nullptr;
  std::unique_ptr<CDataProviderPartitionBottleFire> m_pBottleFire;
  // The window the client's threads post to (null once it is gone).
  std::atomic<HWND> m_hPostTarget{nullptr};
  std::mutex m_pendingLock;
  std::deque<SAppliedStatus> m_pending;
  // Set by a change of the number of bottles under table-driven firing; the
  // next Configure bottle firing asks to reconfigure.
  int m_bReconfigurePending = 0;
  int m_nStatusesApplied = 0;
};

}  // namespace CVRem
