#pragma once
// The TWL 65 remote display, a four-digit display on a serial line at 300
// baud, 7 data bits, 2 stop bits, no parity: during a cast it shows the
// pressure, the depth or the altimeter height (or one of the first two and
// the altimeter height in turn) and lights its alarm indicator while the
// remote-display alarm is raised.
#include <array>
#include <atomic>
#include <cstdint>

#include "castview/outputs/QueuedClient.h"
#include "castview/outputs/RemoteDisplaySettings.h"

class CCalc;

namespace CV2004 {

// The message the data provider shows when the port cannot be opened.
inline constexpr int kRemoteDisplayPortFailure = 61320;
// The alarm indicator's bit in every byte of an update.
inline constexpr uint8_t kRemoteDisplayAlarmBit = 0x40;

using RemoteDisplayUpdate = std::array<uint8_t, 4>;

// The four bytes that show `value`, leftmost digit first. `altimeter`: the
// value is the altimeter height of an alternating type, shown with a blank
// leftmost position; `zeroPadded`: the first value of an alternating type,
// shown with leading zeros. A value the four positions cannot hold (10000
// and above, or below -999, whose leading digit the minus would take) gives
// four blanks and `*overflow` true.
RemoteDisplayUpdate EncodeRemoteDisplayUpdate(double value, bool zeroPadded, bool altimeter, uint8_t alarm,
                                              bool* overflow);

class CTWL65RemoteDisplay : public CQueuedClient, public CCalcArrayInterface {
 public:
  CTWL65RemoteDisplay();
  ~CTWL65RemoteDisplay() override;

  // 0 for none; otherwise stores it, drops what waits and rebuilds the
  // calculations; 1.
  int OnSettingsChange(CTWL65RemoteDisplaySettings* settings);
  // 1, or 0 when a calculation could not be made or nothing to make them
  // with was there.
  int InitializeCalcs(CCTD* configuration);
  void InitializeAllCalcObjects(CCTD* configuration) override { InitializeCalcs(configuration); }

  int BeginNewCast() override;
  void EndOfCast() override;
  BOOL IsUpdateDue(int scanNumber) override;
  CCalcArrayInterface* GetCalcArray() override { return this; }
  int GetCalcCount() override { return m_nCalcCount; }
  CCalc* GetCalc(int index) override;

  // 1 when the display is off or the port is open with the display's line.
  int OpenSerialPort();
  void CloseSerialPort();
  // The alarm indicator's bit while the remote-display alarm is raised.
  static uint8_t GetAlarmBit();
  // The port of the settings held (0 for COM1), for the message shown when
  // it cannot be opened.
  int GetPortNumber() const { return m_pSettings ? m_pSettings->m_nComPort : 0; }
  int IsEnabled() const { return m_bEnabled.load(); }
  int GetInterval() const { return m_nInterval; }
  // Updates dropped in this cast on a thread that must not wait.
  long GetDroppedUpdates() const { return m_nDroppedUpdates.load(); }
  // The number of the open display port, -1 when none (one per program).
  static int GetOpenDisplayPort();

 protected:
  void Handle(CProcessedData* data) override;

 private:
  void CleanupCalcs();
  int AddOneCalc(int calcID, int index, int unitID);
  int InitializePressureCalc(int index);
  int InitializeDepthCalc(int index);
  int InitializeAltimeterCalc(int index);
  // The update to the port; on the queue thread a refused byte is offered
  // again for at most one update period.
  void Write(const RemoteDisplayUpdate& update, bool mayWait);
  // During a cast the hub's thread only queues the updates, waking nothing
  // (a wake-up per scan was most of the display's cost to the hub): the
  // queue thread looks for them on its own, once an update period, at most
  // kLongestWakePeriodMs apart.
  void WakeOnUpdatePeriod();
  // Once per cast each.
  void LogOnce(std::atomic<bool>& logged, const char* text);

  CCalc* m_pCalcs[2] = {nullptr, nullptr};
  int m_nCalcCount = 0;
  CTWL65RemoteDisplaySettings* m_pSettings = nullptr;
  // The data type the calculations were made for.
  std::atomic<int> m_nDataType{0};
  int m_nInterval = 1;
  std::atomic<int> m_bEnabled{0};
  // The wanted time between updates, for how long a refused byte is offered.
  DWORD m_dwUpdatePeriodMs = 1000;
  std::atomic<long> m_nDroppedUpdates{0};
  std::atomic<bool> m_bOverflowLogged{false};
  std::atomic<bool> m_bGiveUpLogged{false};
  std::atomic<bool> m_bLineLost{false};
};

}  // namespace CV2004
