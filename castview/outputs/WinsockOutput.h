#pragma once
// The converted-data stream to TCP clients: the owner of a data publisher
// on the program setup's converted-data port, up to ten clients at a time.
#include <memory>
#include <set>

#include "castview/outputs/PublisherOwner.h"
#include "castview/outputs/Textexport.h"
#include <mutex>

namespace CV2004 {

class CTextexportWinsock : public CTextexport, public CRemotePublisherOwnerInterface {
 public:
  // The notification window's control identifier.
  static constexpr UINT kWindowId = 59650;
  static constexpr int kMaxClients = 10;

  CTextexportWinsock();
  ~CTextexportWinsock() override;

  // Makes the publisher and the notification window under the owner frame.
  BOOL FinalConstruct(CWnd* owner);
  using CTextexport::FinalConstruct;
  int OnChangeSettings(CCTD* configuration, CWindowsSocketOutputData* settings);
  // The hub hands its whole text-output record; this output takes its part.
  int OnChangeSettings(CCTD* configuration, CTextOutputClientsData* settings) {
    return OnChangeSettings(configuration, settings ? &settings->m_WindowsSocketOutputData : nullptr);
  }
  // Brings the publisher in line with the settings; 0 on a failure (logged).
  int CheckServerStatus();
  void ShutdownPublisher();

  void OnProcessedData(CProcessedData* data) override;
  int BeginNewCast() override;
  void EndOfCast() override;

  int OnSystemError(WPARAM wParam, LPARAM lParam) override;
  int OnShutdown(WPARAM wParam, LPARAM lParam) override;
  int OnStartup(WPARAM wParam, LPARAM lParam) override;
  int OnQueuesize(WPARAM wParam, LPARAM lParam) override;
  int OnClientDisconnect(WPARAM wParam, LPARAM lParam) override;
  int OnClientConnect(WPARAM wParam, LPARAM lParam) override;

  TWSockets::CRemotePublisherEx* GetPublisher() const { return m_pPublisher; }
  CWnd* GetNotificationWindow() const { return m_pWindow.get(); }

 private:
  // During playback the hub hands scans over as fast as it reads them:
  // they wait here while a client is far behind, so that none is lost to a
  // full client queue. A client that takes nothing for a while is no longer
  // waited for in this cast.
  void WaitForClientsToKeepUp();

  std::unique_ptr<CTextexportWinsockRemotePublisherWindow> m_pWindow;
  std::set<int32_t> m_notWaitedFor;
  CWindowsSocketOutputData* m_pSocketSettings = nullptr;
  int m_bStarted = 0;
  std::mutex m_lock;
};

}  // namespace CV2004
