#pragma once
// The alarm manager: every scan it checks pressure, altimeter height and the
// bottom-contact switch against the three alarm sets, raises the remote
// display's alarm indicator, switches the deck unit's alarm and sounds and
// shows the PC alarm.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/AlarmThread.h"
#include "castview/outputs/QueuedClient.h"
#include "castview/outputs/RemoteDisplaySettings.h"

class CCalc;

namespace CV2004 {

class CAlarmManager : public CQueuedClient, public CCalcArrayInterface {
 public:
  CAlarmManager();
  ~CAlarmManager() override;

  // Starts the queue thread and the (suspended) sound thread.
  BOOL FinalConstruct();

  // 0. Every state back to 0, the sound suspended, the deck unit's alarm
  // off; the masks from the sets and the variables the configuration has.
  int OnSettingsChange(SAlarmSettings* deckUnit, CTWL65RemoteDisplaySettings* remote, SAlarmSettingsPC* pc);
  // The number of calculations made; 0 (and never due) without pressure.
  int InitializeCalcs(CCTD* configuration);
  void InitializeAllCalcObjects(CCTD* configuration) override { InitializeCalcs(configuration); }

  // The new state of one set from the current values.
  int Evaluate(const SAlarmSettings& settings, int mask, int previous) const;

  int BeginNewCast() override;
  void EndOfCast() override;
  BOOL IsUpdateDue(int) override { return m_bOutputsEnabled.load() ? TRUE : FALSE; }
  CCalcArrayInterface* GetCalcArray() override { return this; }
  int GetCalcCount() override { return m_nCalcCount; }
  CCalc* GetCalc(int index) override;

  int GetRemoteDisplayAlarmState() const { return m_nRemoteState.load(); }
  int GetDeckUnitAlarmState() const { return m_nDeckState.load(); }
  int GetPCAlarmState() const { return m_nPCState.load(); }
  int GetRemoteDisplayMask() const { return m_nRemoteMask; }
  int GetDeckUnitMask() const { return m_nDeckMask; }
  int GetPCMask() const { return m_nPCMask; }
  CAlarmThread* GetSoundThread() { return m_pSound.get(); }

 protected:
  void Handle(CProcessedData* data) override;

 private:
  void DeleteCalcs();
  int AddCalc(int calcID);

  std::unique_ptr<CAlarmThread> m_pSound;
  int m_bDeckUnit = 0;
  // Seconds since 1970: the last raising of the remote display's alarm,
  // which may not rise again within 2 s of it (nor of the program's start).
  int64_t m_tLastRemoteRaise = 0;
  double m_dPressure = 0.0;
  double m_dAltimeter = 0.0;
  int m_bBottomContact = 0;
  std::atomic<int> m_nRemoteState{0};
  std::atomic<int> m_nDeckState{0};
  std::atomic<int> m_nPCState{0};
  int m_nRemoteMask = 0;
  int m_nDeckMask = 0;
  int m_nPCMask = 0;
  int m_nPressureCalcIndex = -1;
  int m_nBottomContactCalcIndex = -1;
  int m_nAltimeterCalcIndex = -1;
  CCalc* m_pCalcs[3] = {nullptr, nullptr, nullptr};
  int m_nCalcCount = 0;
  SAlarmSettings* m_pDeckUnitSettings = nullptr;
  CTWL65RemoteDisplaySettings* m_pRemoteSettings = nullptr;
  SAlarmSettingsPC* m_pPCSettings = nullptr;
  // The sets as the last settings change made them, for the queue thread:
  // the hub may replace its records meanwhile.
  SAlarmSettings m_deckUnit, m_remote, m_pc;
  std::atomic<int> m_bOutputsEnabled{0};
  // Guards the sets, masks, indices, values and state changes between the
  // user-interface thread and the queue thread.
  std::mutex m_lock;
};

}  // namespace CV2004
