#pragma once
// The raw-data publisher: a hidden child window of the main frame that
// publishes raw scans, as they arrive and before they are converted, to TCP
// clients of TW_Sockets' publisher (default port 49160). The data provider
// counts the scans and hands over every interval-th one; lines wait on a
// queue of the publisher's own thread, and while 20 wait the data provider
// hands over none, so a slow network never holds up the scans.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mfc/Afx.h"

namespace TWSockets {
class CRemotePublisherEx;
}

namespace CV2004 {

// One raw scan as the data provider received it; who keeps it copies it.
struct SRawScan {
  const char* m_pData = nullptr;
  int m_nLength = 0;
};

// One raw scan as it goes out on the raw-data stream: with `wrapped`
// "<scan index='%d'>scan</scan>" LF, else the scan alone and LF, trailing
// white space of the scan removed.
struct SRawDataLine {
  char m_szText[256] = {};
  int m_nLength = 0;
  // False, with the line left empty, when the line would not fit: such a
  // scan is not published.
  bool Build(const SRawScan& scan, bool wrapped, int index);
};

// The raw-data part of the TCP output settings, and what the program adds
// to it: the port of the program setup, the configuration's scan interval
// and the file that holds the configuration as XML.
struct SRawDataOutputSettings {
  int m_bOutputRawDataToSocket = 0;
  int m_bPublishSettingsForRawData = 0;
  double m_dSecondsBetweenRawDataUpdates = 0.0;
  int m_nPort = 49160;
  // 0 without an instrument configuration.
  double m_dScanIntervalSeconds = 0.0;
  std::string m_strSettingsFilePath;
  // Where the listener binds and whom it serves (Castview.ini); empty: every
  // interface, every peer.
  std::string m_strListenAddress;
};

inline constexpr UINT IDC_RAW_DATA_PUBLISHER = 59651;
inline constexpr int kRawQueueBackedUp = 20;

class CPublishRawData : public CWnd {
 public:
  CPublishRawData();
  ~CPublishRawData() override;

  // TRUE when the scan number is a multiple of the publishing interval.
  BOOL IsScanToPublish(int scanNumber) const;
  // TRUE while 20 or more lines wait.
  BOOL IsQueueBackedUp() const;
  // Queues the scan's line with the next index when publishing is on and
  // the queue is not backed up.
  void QueueScan(const SRawScan& scan);
  void ResetScanIndex() { m_nScanIndex = 0; }
  // Applies the settings: 1, or 0 (publishing off, logged) when the
  // publisher cannot be initialised or started.
  int OnChangeOutputSettings(const SRawDataOutputSettings& settings);
  // The settings applied last, again (the configuration changed); the scan
  // index starts again at 0.
  void OnChangeAllSettings();

  int GetInterval() const { return m_nInterval; }
  int IsEnabled() const { return m_bEnabled; }
  int GetPort() const;
  int GetScanIndex() const { return m_nScanIndex; }
  // The clients the publisher serves now.
  int GetClientCount() const;
  // Lines waiting now.
  int GetQueueSize() const;

 protected:
  int OnCreate(LPCREATESTRUCT createStruct) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void QueueThread();
  void StopQueueThread();

  std::unique_ptr<TWSockets::CRemotePublisherEx> m_pPublisher;
  int m_bEnabled = 0;
  int m_bInConfigurationChange = 0;
  int m_bPublishSettings = 0;
  int m_nPort = 49160;
  int m_nScanIndex = 0;
  int m_nInterval = 1;
  int m_bStarted = 0;
  SRawDataOutputSettings m_settings;

  mutable std::mutex m_queueLock;
  std::condition_variable m_queueChanged;
  std::deque<SRawDataLine> m_queue;
  bool m_bStopQueue = false;
  std::thread m_queueThread;
};

}  // namespace CV2004
