#pragma once
// The raw scans as they arrive, to TCP clients on the program setup's
// raw-data port: bare lines, or with the instrument configuration and the
// update interval first and every scan wrapped with its index. The data
// provider feeds it before the hub; a queue thread of its own does the
// sending.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "castview/outputs/PublisherOwner.h"
#include "platform/utility/ThreadBase.h"

namespace CV2004 {

class CWindowsSocketOutputData;

// One raw scan as the data provider received it: its characters and count.
struct SRawScan {
  const char* m_pszScan = nullptr;
  int32_t m_nLength = 0;
};

// One line of the raw-data stream.
struct SRawDataLine {
  std::string m_text;
  int32_t Length() const { return static_cast<int32_t>(m_text.size()); }
};

class CPublishRawData;

class CRawDataQueueThread : public TWUtility::CThreadBase {
 public:
  explicit CRawDataQueueThread(CPublishRawData* owner) : m_pOwner(owner) {}
  ~CRawDataQueueThread() override;

  void AddToQueue(SRawDataLine line);
  bool RemoveFromQueue(SRawDataLine* line);
  void EmptyQueue();
  int GetQueueSize();
  // Ends the loop after the line in hand and waits for the thread.
  void StopAndWait();

 protected:
  DWORD ThreadFunction() override;

 private:
  CPublishRawData* m_pOwner;
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<SRawDataLine> m_queue;
  bool m_bStop = false;
};

class CPublishRawData : public CWnd, public CRemotePublisherOwnerInterface {
 public:
  // The window's control identifier under the main frame.
  static constexpr UINT kWindowId = 59651;
  static constexpr int kMaxClients = 10;
  static constexpr int kBackedUpLines = 20;
  // A scan longer than this is refused (logged once per cast): far beyond
  // every instrument's scan, it can only be a fault upstream.
  static constexpr int kLongestScan = 4096;

  CPublishRawData();
  ~CPublishRawData() override;

  // Creates the window (which makes the publisher and the queue thread)
  // under the parent with the control identifier.
  BOOL CreatePublisherWindow(CWnd* parent);
  int OnCreate(LPCREATESTRUCT cs) override;

  // 1, or 0 when the publisher could not be initialized or started.
  int OnChangeOutputSettings(CWindowsSocketOutputData* settings);
  // After the instrument configuration changed: the hub's settings again,
  // and the index from 0.
  void OnChangeAllSettings();
  BOOL IsQueueBackedUp();
  BOOL IsScanToPublish(int scanNumber) const { return scanNumber % m_nInterval == 0; }
  void QueueScan(const SRawScan* scan);
  void ResetScanIndex();
  // Called on the queue thread.
  void PublishLine(const SRawDataLine& line);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnSystemError(WPARAM wParam, LPARAM lParam) override;
  int OnShutdown(WPARAM wParam, LPARAM lParam) override;
  int OnStartup(WPARAM wParam, LPARAM lParam) override;
  int OnQueuesize(WPARAM wParam, LPARAM lParam) override;
  int OnClientDisconnect(WPARAM wParam, LPARAM lParam) override;
  int OnClientConnect(WPARAM wParam, LPARAM lParam) override;

  TWSockets::CRemotePublisherEx* GetPublisher() const { return m_pPublisher; }
  CRawDataQueueThread* GetQueueThread() const { return m_pQueueThread.get(); }
  int GetInterval() const { return m_nInterval; }
  int IsEnabled() const { return m_bEnabled; }

 private:
  void ShutdownPublisher();
  void LogFailure(const char* what, int port);

  int m_bEnabled = 0;
  std::unique_ptr<CRawDataQueueThread> m_pQueueThread;
  int m_bInConfigurationChange = 0;
  int m_bPublishSettings = 0;
  int m_nPort = 49160;
  int m_nScanIndex = 0;
  int m_nInterval = 1;
  int m_bStarted = 0;
  int m_bLongScanLogged = 0;
};

}  // namespace CV2004
