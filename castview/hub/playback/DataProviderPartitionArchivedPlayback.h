#pragma once
// The data provider's playback partition: its state word (0x80 while the
// start command runs, 0x04 from the reader's preparation on, 0x02 while the
// reader thread runs, 0x10 while paused), the reader thread it owns, and the
// bottles fired in the played cast.
#include <atomic>
#include <memory>
#include <thread>

#include "platform/os/Messages.h"

#include "castview/hub/realtime/DataProviderPartition.h"

namespace CV2004 {

class CDataReaderThread;
class CPlaybackHost;

class CDataProviderPartitionArchivedPlayback : public CDataProviderPartition {
 public:
  explicit CDataProviderPartitionArchivedPlayback(CPlaybackHost* host = nullptr);
  ~CDataProviderPartitionArchivedPlayback() override;

  void SetHost(CPlaybackHost* host) { m_pHost = host; }
  // Prepares the reader and starts its thread; 0 (a failed preparation has
  // said why and leaves the state 0).
  int OnStart() override;
  // Stops a prepared playback on a short-lived thread of its own, which
  // waits for the reader; the state otherwise.
  int OnStop() override;
  void OnPause();
  void OnFaster();
  void OnSlower();
  void OnNoWait();
  // The bottle-fire client's record of a played scan (its second value the
  // count of bottles fired, its third the bottle); 1.
  int OnBottleFireData(const double* values, int count);
  // A count of fired bottles and the position of the last: a newly fired
  // bottle joins the firing sequence and goes to the hub (1338) and the
  // data provider (1363). Any thread.
  void OnBottleFired(int firedCount, int bottle);
  int GetBottlesHandled() const { return m_nBottlesHandled.load(); }

  CDataReaderThread* GetReader() { return m_pReader.get(); }
  // Waits for a stop begun by OnStop (for the owner and for tests).
  void JoinStopThread();

 private:
  CPlaybackHost* m_pHost;
  // The windows a fired bottle is posted to, taken at the start on the
  // user-interface thread (the reports come from other threads).
  HWND m_hHubWindow = nullptr;
  HWND m_hDataProviderWindow = nullptr;
  std::unique_ptr<CDataReaderThread> m_pReader;
  std::atomic<int> m_nBottlesHandled{0};
  std::thread m_stopThread;
};

}  // namespace CV2004
