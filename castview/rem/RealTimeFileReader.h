#pragma once
// Follows the shared output file that Castview writes: reads it from its
// beginning into the byte queue (catching up), then keeps reading what
// Castview appends (real time), polling the end every 125 ms, and says on
// the status line which of the two it is doing or that the file has stopped
// growing.
//
// While catching up it is held back by the bounded byte queue, so it runs as
// fast as the parser takes the file and no faster. A file that is cut short
// or replaced while it is followed is read again from its beginning.
#include <sys/types.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "castview/rem/RemThread.h"
#include "castview/rem/SocketDataSource.h"

namespace CVRem {

class CDataProviderPartition;

// What the follower tells its partition, on its own thread.
class CFollowerHost {
 public:
  virtual ~CFollowerHost() = default;
  // New data came after the end had been reached: displays go real time.
  virtual void OnFollowerRealTime() = 0;
  // The file was cut short or replaced: it is read again from its beginning.
  virtual void OnFollowerRestart() = 0;
};

class CRealTimeFileReader : public CVAcq::CThread {
 public:
  // Empty polls at the end after which the file is said not to be updated.
  static constexpr int kNotUpdatingThreshold = 16;
  static constexpr DWORD kPollMs = 125;
  // Characters handed over at most at once.
  static constexpr int kLineLength = 128;

  CRealTimeFileReader(CDataProviderPartition* partition, CSocketDataSource* queue, CFollowerHost* host);
  ~CRealTimeFileReader() override;

  // Opens the file and starts following it; FALSE (status "not connected")
  // when it does not open.
  BOOL Open(const std::string& path);
  void RequestStop() { WakeThread(); }
  // Stops the thread and closes the file.
  virtual void Close();

  bool HasReachedEnd() const { return m_bReachedEnd.load() != 0; }
  bool IsInRealTime() const { return m_bInRealTime.load() != 0; }
  // The status line of the kind (0 not connected, 1 catching up, 2 in real
  // time, 3 not updating).
  std::string MakeStatusText(int kind) const;

 protected:
  DWORD ThreadFunction() override;
  void WakeThread() override;

 private:
  static constexpr int kRestart = -2;

  bool OpenFile();
  void CloseFile();
  int ReadChar();
  void TakeChar(int c);
  void HandOver();
  // At the end of the file: whether it was cut short below `position` or
  // the path now names another file.
  bool WasCutShortOrReplaced(off_t position);
  void Restart();
  void UpdateStatusText(int kind);
  void WaitAPoll();
  bool Stopping() const { return m_bStopRequest.load() || m_bStop.load(); }

  std::atomic<int> m_nEmptyPolls{0};
  std::atomic<int> m_bReachedEnd{0};
  std::atomic<int> m_bInRealTime{0};
  CDataProviderPartition* m_pPartition;
  CSocketDataSource* m_pQueue;
  CFollowerHost* m_pHost;
  std::FILE* m_pFile = nullptr;
  off_t m_nPosition = 0;
  dev_t m_device = 0;
  ino_t m_inode = 0;
  std::string m_strPath;
  std::atomic<int> m_bStopRequest{0};
  // Ends a poll's wait early on a stop.
  HANDLE m_hWake = nullptr;
  char m_line[kLineLength + 1] = {};
  int m_nLineLength = 0;
};

}  // namespace CVRem
