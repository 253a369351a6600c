/*
 * Turns processed records into three alarm states, one per set of settings, and signals changes to
 * the deck unit and the PC alarm. InitializeCalcs makes the calculations and keeps their indices;
 * Handle uses those to pick values from a record and passes them through Evaluate.
 * OnSettingsChange copies the sets and derives the masks that Evaluate obeys, which depend on the
 * indices, so the calculations are made first. Records are handled on the queue thread, so m_lock
 * covers what that thread shares with the settings calls.
 */
#include "castview/outputs/AlarmManager.h"

#include <memory>

#include "castview/hub/CastviewCalculator.h"
#include "castview/outputs/AlarmDisplayLink.h"
#include "castview/outputs/OutputHost.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTD.h"
#include "platform/config/Sensor.h"
#include "platform/os/Clock.h"

namespace CV2004 {

namespace {
constexpr int64_t kRemoteRaiseSeconds = 2;
constexpr double kBottomContactThreshold = 0.99;
}  // namespace

CAlarmManager::CAlarmManager()
    : CQueuedClient("CAlarmManager", 10), m_tLastRemoteRaise(static_cast<int64_t>(tw::os::CurrentTime())) {}

CAlarmManager::~CAlarmManager() {
  StopThread();  // before this consumer's parts go: the thread calls Handle
  m_pSound.reset();
  DeleteCalcs();
}

BOOL CAlarmManager::FinalConstruct() {
  // Held locally until both threads have started: if the queue fails, this object's destructor
  // joins the sound thread and m_pSound stays null.
  auto sound = std::make_unique<CAlarmThread>();
  if (!sound->StartThread()) return FALSE;
  if (!CQueuedClient::FinalConstruct()) return FALSE;
  m_pSound = std::move(sound);
  return TRUE;
}

CCalc* CAlarmManager::GetCalc(int index) { return index >= 0 && index < m_nCalcCount ? m_pCalcs[index] : nullptr; }

void CAlarmManager::DeleteCalcs() {
  for (CCalc*& calc : m_pCalcs) {
    delete calc;
    calc = nullptr;
  }
  m_nCalcCount = 0;
  m_nPressureCalcIndex = m_nBottomContactCalcIndex = m_nAltimeterCalcIndex = -1;
}

int CAlarmManager::AddCalc(int calcID) {
  CCalc* calc = CreateCalcObject(calcID);
  if (!calc) return -1;
  if (!CCastviewCalculator::RegisterCalc(calc)) {
    delete calc;
    return -1;
  }
  m_pCalcs[m_nCalcCount] = calc;
  return m_nCalcCount++;
}

int CAlarmManager::InitializeCalcs(CCTD* configuration) {
  std::lock_guard<std::mutex> hold(m_lock);
  DeleteCalcs();
  // Cleared first and set only once a pressure calculation exists, so IsUpdateDue answers FALSE
  // while the calculations are being replaced.
  m_bOutputsEnabled = 0;
  if (!configuration) return 0;
  m_bDeckUnit = configuration->GetCTD_ID() == CTD_264PLUS ? 1 : 0;
  const int outputsEnabled = GetOutputHost().AreOutputsEnabled() ? 1 : 0;
  // The first of these that can be made and registered wins; a failed try leaves the count alone,
  // so pressure lands at index 0.
  for (int calcID : {65, 95, 67, 64})
    if ((m_nPressureCalcIndex = AddCalc(calcID)) >= 0) break;
  if (m_nPressureCalcIndex < 0) {
    DeleteCalcs();  // no pressure, no alarms at all
    return 0;
  }
  m_bOutputsEnabled = outputsEnabled;
  if (configuration->FindSensor(SENSOR_ALTIMETER, 0) >= 0) m_nAltimeterCalcIndex = AddCalc(1);
  m_nBottomContactCalcIndex = AddCalc(9);
  return m_nCalcCount;
}

int CAlarmManager::OnSettingsChange(SAlarmSettings* deckUnit, CTWL65RemoteDisplaySettings* remote,
                                    SAlarmSettingsPC* pc) {
  {
    // With masks and states at 0, a record handled before the new sets are in place raises
    // nothing. The lock ends with this block because InitializeCalcs takes the same mutex, which
    // is not recursive.
    std::lock_guard<std::mutex> hold(m_lock);
    m_nRemoteState = m_nDeckState = m_nPCState = 0;
    m_nRemoteMask = m_nDeckMask = m_nPCMask = 0;
  }
  if (m_pSound) m_pSound->Suspend();
  CCTD* configuration = CCastviewCalculator::GetCTD();
  if (configuration && configuration->GetCTD_ID() == CTD_264PLUS) GetOutputHost().SetDeckUnitAlarm(0);
  m_pDeckUnitSettings = deckUnit;
  m_pRemoteSettings = remote;
  m_pPCSettings = pc;
  EmptyQueue();
  InitializeCalcs(configuration);
  std::lock_guard<std::mutex> hold(m_lock);
  m_deckUnit = deckUnit ? *deckUnit : SAlarmSettings();
  m_remote = remote ? remote->m_AlarmSettings : SAlarmSettings();
  m_pc = pc ? static_cast<const SAlarmSettings&>(*pc) : SAlarmSettings();
  // The altimeter and bottom-contact bits also need their calculation. With minimum pressure and
  // altimeter enabled but no altimeter calculation, the mask is 1, not 9.
  const auto maskOf = [this](const SAlarmSettings& set, bool bottomContactAlways) {
    int mask = 0;
    if (set.m_bMinimumPressureEnable) mask |= kAlarmMinimumPressure;
    if (set.m_bMaximumPressureEnable) mask |= kAlarmMaximumPressure;
    if (m_nAltimeterCalcIndex >= 0 && set.m_bAltimeterEnable) mask |= kAlarmAltimeter;
    if (m_nBottomContactCalcIndex >= 0 && (bottomContactAlways || set.m_bBottomContactEnable))
      mask |= kAlarmBottomContact;
    return mask;
  };
  // The deck unit always sounds at bottom contact when the switch is there.
  m_nDeckMask = maskOf(m_deckUnit, true);
  m_nRemoteMask = maskOf(m_remote, false);
  m_nPCMask = maskOf(m_pc, false);
  if (m_pSound) m_pSound->SetUseInternalSpeaker(pc ? pc->m_bUseInternalSpeaker : 0);
  TellAlarmDisplay(kAlarmDisplayPCAlarmsEnabled, m_nPCMask != 0 ? 1 : 0);
  return 0;
}

// Reads the current values without locking; Handle calls it with m_lock held. Only the altimeter
// bit depends on the previous state. With set point 10 and hysteresis 2 it rises at 10 or below,
// given enough pressure, and then holds up to 12 whatever the pressure does; at 12.1 it falls.
int CAlarmManager::Evaluate(const SAlarmSettings& s, int mask, int previous) const {
  int r = previous & kAlarmAltimeter;
  if (r && m_dAltimeter > s.m_dAltimeterSetPoint + s.m_dHysteresis) r = 0;
  if (!(mask & kAlarmAltimeter) || s.m_dAltimeterSetPoint <= 0.0)
    r = 0;
  else if (!(previous & kAlarmAltimeter) && m_dAltimeter <= s.m_dAltimeterSetPoint &&
           m_dPressure >= s.m_dMinimumPressureToEnable)
    r |= kAlarmAltimeter;
  if ((mask & kAlarmBottomContact) && m_bBottomContact) r |= kAlarmBottomContact;
  if ((mask & kAlarmMaximumPressure) && m_dPressure > s.m_dMaximumPressureSetPoint) r |= kAlarmMaximumPressure;
  if ((mask & kAlarmMinimumPressure) && m_dPressure < s.m_dMinimumPressureSetPoint) r |= kAlarmMinimumPressure;
  return r;
}

void CAlarmManager::Handle(CProcessedData* data) {
  // Takes ownership, so the record is deleted on every way out.
  std::unique_ptr<CProcessedData> record(data);
  if (!record || !record->GetValues()) return;
  std::lock_guard<std::mutex> hold(m_lock);
  const double* values = record->GetValues();
  const int count = record->GetCount();
  const auto has = [count](int index) { return index >= 0 && index < count; };
  // A value the record lacks keeps its last reading.
  if (has(m_nPressureCalcIndex)) m_dPressure = values[m_nPressureCalcIndex];
  if (has(m_nAltimeterCalcIndex)) m_dAltimeter = values[m_nAltimeterCalcIndex];
  if (has(m_nBottomContactCalcIndex)) m_bBottomContact = values[m_nBottomContactCalcIndex] > kBottomContactThreshold;

  const int remote = Evaluate(m_remote, m_nRemoteMask, m_nRemoteState);
  if (remote == 0 || m_nRemoteState != 0) {
    m_nRemoteState = remote;
  } else {
    const int64_t now = static_cast<int64_t>(tw::os::CurrentTime());
    // Whole seconds are compared: after a raise at 100, a new one is refused at 102 and allowed at
    // 103. A refused raise leaves the state at 0, so the next record tries again.
    if (now - m_tLastRemoteRaise > kRemoteRaiseSeconds) {
      m_nRemoteState = remote;
      m_tLastRemoteRaise = now;
    }
  }

  if (m_bDeckUnit) {
    const int deck = Evaluate(m_deckUnit, m_nDeckMask, m_nDeckState);
    if (deck != m_nDeckState) {
      m_nDeckState = deck;
      GetOutputHost().SetDeckUnitAlarm(deck);
    }
  }

  const int pc = Evaluate(m_pc, m_nPCMask, m_nPCState);
  // The display is told before the sound resumes, so the alarm message is queued ahead of the
  // blink phases that this resume lets through.
  if (pc != 0 && m_nPCState == 0) {
    TellAlarmDisplay(kAlarmDisplayPCAlarm, 1);
    if (m_pSound) m_pSound->Resume();
  } else if (pc == 0 && m_nPCState != 0) {
    if (m_pSound) m_pSound->Suspend();
    TellAlarmDisplay(kAlarmDisplayPCAlarm, 0);
  }
  m_nPCState = pc;
}

int CAlarmManager::BeginNewCast() {
  InitializeCalcs(CCastviewCalculator::GetCTD());
  if (GetAlarmDisplayWindow() && GetOutputHost().AreOutputsEnabled()) TellAlarmDisplay(kAlarmDisplayRunning, 1);
  return 0;
}

void CAlarmManager::EndOfCast() {
  if (m_pSound) m_pSound->Suspend();
  TellAlarmDisplay(kAlarmDisplayRunning, 0);
}

}  // namespace CV2004
