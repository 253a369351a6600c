#pragma once
// CastviewRem's data-provider partition: one source of data (the TCP stream,
// the shared file, the bottle-fire link) with its state word and a thread
// of its own on which it connects. The source threads set and clear the
// state bits; the commands read them on the user-interface thread.
#include <atomic>
#include <mutex>
#include <string>

#include "platform/utility/ThreadBase.h"

namespace CVRem {

// The state bits.
inline constexpr int kStateConnecting = 2;
inline constexpr int kStateReceiving = 4;
inline constexpr int kStateStopping = 0x20;

// Where a partition's status line goes (the status window's line of that
// source); called from any thread.
class CStatusTextSink {
 public:
  virtual ~CStatusTextSink() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  // A connection the person asked for could not be made: `text` says to
  // what and why.
  virtual void OnConnectFailed(const std::string& text) { (void)text; }
};

class CDataProviderPartition : public TWUtility::CThreadBase {
 public:
  CDataProviderPartition();
  ~CDataProviderPartition() override;

  // Starts the partition's thread; FALSE when it cannot (it runs already).
  virtual BOOL OnStart();
  virtual void OnStop() = 0;

  int GetState() const { return m_nState.load(); }
  bool IsIdle() const { return m_nState.load() == 0; }
  void SetStateBits(int bits);
  void ClearStateBits(int bits);
  void SetState(int state);

  void SetStatusSink(CStatusTextSink* sink) { m_pStatusSink = sink; }
  void SetStatusText(const std::string& text);
  std::string GetStatusText();
  // Tells the sink that a connection could not be made (any thread).
  void ReportConnectFailure(const std::string& text);

 protected:
  // Asks the partition's thread to end and cuts its current wait short.
  void RequestPartitionStop();
  // Waits the time unless a stop is asked for meanwhile; false on a stop.
  bool WaitUnlessStopped(DWORD milliseconds);

  std::atomic<int> m_bStop{1};

 private:
  void Change(int oldState, int argument, int newState, const char* what);

  HANDLE m_hWake = nullptr;
  std::atomic<int> m_nState{0};
  std::atomic<CStatusTextSink*> m_pStatusSink{nullptr};
  std::mutex m_statusLock;
  std::string m_strStatus;
};

}  // namespace CVRem
