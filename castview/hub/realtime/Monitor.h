#pragma once
// The monitor of a real-time cast: a thread that carries the conversation
// with CastviewAcq from its launch to its end (the launch, the program setup,
// the data file path, the header and the start command) and then checks the
// link once a second, watches for fatal statuses and the auto-stop time, and
// shuts CastviewAcq down when something ends the cast. The partition owns
// the monitor and joins its thread; the thread never deletes its object.
#include <atomic>
#include <memory>

#include "platform/utility/ThreadBase.h"

namespace CV2004 {

class CDataProviderPartitionRealTime;

class CMonitor : public TWUtility::CThreadBase {
 public:
  CMonitor();
  ~CMonitor() override;

  // Called once a second while the cast runs; FALSE ends the cast.
  virtual BOOL KeepMonitoring() = 0;
  virtual BOOL SetOwner(CDataProviderPartitionRealTime* owner);

  // Clears the stop flag and starts the thread; the flag is cleared before
  // the thread runs so that a stop asked for at once is not lost.
  int Start();
  // Asks the thread to stop and wakes its one-second wait.
  void Stop();
  bool IsStopRequested() const { return m_nStop.load() != 0; }

 protected:
  DWORD ThreadFunction() override;

 private:
  // The loop of a running cast, once the start command went.
  void MonitorCast(int autoStopSeconds);
  void Finish();

  std::atomic<int> m_nStop{-1};
  HANDLE m_hWakeUp = nullptr;
  CDataProviderPartitionRealTime* m_pOwner = nullptr;
};

// One class per instrument type; they behave alike.
#define TW_DECLARE_MONITOR(name)            \
  class name : public CMonitor {            \
   public:                                  \
    name();                                 \
    ~name() override;                       \
    BOOL KeepMonitoring() override { return TRUE; } \
  };
TW_DECLARE_MONITOR(CMonitor66)
TW_DECLARE_MONITOR(CMonitor66plus)
TW_DECLARE_MONITOR(CMonitor69)
TW_DECLARE_MONITOR(CMonitor69plus)
TW_DECLARE_MONITOR(CMonitor71)
TW_DECLARE_MONITOR(CMonitor72)
TW_DECLARE_MONITOR(CMonitor87)
TW_DECLARE_MONITOR(CMonitor89)
TW_DECLARE_MONITOR(CMonitor264plus)
TW_DECLARE_MONITOR(CMonitor66V2)
TW_DECLARE_MONITOR(CMonitor69V2)
TW_DECLARE_MONITOR(CMonitor71V2)
TW_DECLARE_MONITOR(CMonitor72plus)
#undef TW_DECLARE_MONITOR

// A monitor for the instrument type, owned by the partition; null for a
// type without one (9, 13, 14 and any unknown) or without an owner.
std::unique_ptr<CMonitor> CreateMonitor(CDataProviderPartitionRealTime* owner, int instrumentType);

}  // namespace CV2004
