/*
 * Fires water sampler bottles as the cast passes the targets of the auto-fire table. ResetSequence
 * sorts the targets into the order in which the cast meets them; OnProcessedData then takes the
 * pressure or depth from a record and lets the leaf's Walk send the commands. The walks share the
 * cursor m_nNextEntry, which moves only forward until the next reset. Sending a command counts
 * nothing: the counters change when the sampler's confirmation reaches OnBottleFireMessageParsed.
 * Confirmations come on the control's own thread, so the entries, the cursor and m_fired are
 * changed under m_lock.
 */
#include "castview/outputs/FireBottleAutoFire.h"

#include <algorithm>
#include <functional>

#include "castview/hub/queue/ProcessedData.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

// Samplers that fire a chosen position get the classes that name the bottle in the command, the
// others those that send a plain fire-next command. FinalConstruct must still be called to start
// the control.
FireBottleControlPtr MakeAutoFireControl(const SWaterSamplerData& settings, bool downcast) {
  if (FiresChosenPosition(settings.m_nType)) {
    if (downcast) return FireBottleControlPtr(new CFireBottleControlAutoFireNonSequentialDowncast(settings));
    return FireBottleControlPtr(new CFireBottleControlAutoFireNonSequentialUpcast(settings));
  }
  if (downcast) return FireBottleControlPtr(new CFireBottleControlAutoFireSequentialDowncast(settings));
  return FireBottleControlPtr(new CFireBottleControlAutoFireSequentialUpcast(settings));
}

CFireBottleControlAutoFire::CFireBottleControlAutoFire(const SWaterSamplerData& settings, bool downcast)
    : CFireBottleControlImp(settings) {
  m_bFireNextSampler = !FiresChosenPosition(settings.m_nType);
  m_bManual = settings.m_autoFire.m_bAllowManualFiring == 1;
  m_bDowncast = downcast;
  // In mixed mode a manual bottle is due from the start, so the first reset or dialog fill selects
  // one.
  m_bManualSelectionPending = m_bManual && !m_bFireNextSampler;
}

// The base's failure code is passed on. Until ResetSequence has run, m_entries is empty and no
// walk can fire.
LONG CFireBottleControlAutoFire::FinalConstruct(CFireBottleLink* link) {
  const LONG result = FinalConstructBase(link);
  if (result == 0) ResetSequence();
  return result;
}

int CFireBottleControlAutoFire::ResetSequence() {
  ClearCounters();
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_manualList.clear();
  m_dDeepest = 0.0;
  m_nNextEntry = 0;
  m_bArmed = false;
  m_fired.fill(0);
  m_entries.clear();
  const int count = std::clamp(m_nNumberOfBottles, 0, kMaxWaterBottles);
  AutoFireTable& table = m_settings.m_autoFire.m_table;
  for (int i = 0; i < count; ++i) {
    // m_settings is the control's own copy, so these marks leave the caller's setup alone: 0
    // waiting, 1 passed, 2 left to manual firing. m_entries points into this copy.
    table[i].m_nDone = 0;
    m_entries.push_back(&table[i]);
  }
  const bool downcast = m_bDowncast;
  // Targets 10, 100 and 50 become 10, 50, 100 on the downcast and 100, 50, 10 on the upcast. The
  // stable sort keeps equal targets in table order.
  std::stable_sort(m_entries.begin(), m_entries.end(), [downcast](const SAutoFireRow* a, const SAutoFireRow* b) {
    return downcast ? a->m_dFireAt < b->m_dFireAt : a->m_dFireAt > b->m_dFireAt;
  });
  m_nNextBottle = 1;
  for (SAutoFireRow* entry : m_entries) {
    // A row with a target that is not valid is skipped by the walks, and its bottle is offered for
    // manual firing instead.
    if (m_settings.m_autoFire.IsValidFireAt(entry->m_dFireAt, m_bDowncast)) continue;
    entry->m_nDone = 2;
    m_manualList.push_back(entry->m_nBottleNumber);
  }
  m_nNextBottle = NextBottle();
  if (m_entries.empty()) return 0;
  if (GetDialog()) {
    RefreshDialog();
  } else if (IsMixedMode() && m_bManualSelectionPending) {
    HandOverManualBottle();
  }
  return 0;
}

bool CFireBottleControlAutoFire::IsFired(int bottle) const {
  return bottle >= 1 && bottle <= kMaxWaterBottles && m_fired[bottle] != 0;
}

bool CFireBottleControlAutoFire::TakeCurrentValue(CProcessedData* data) {
  // The scan counts towards the open bottle log record even when it carries no usable value.
  CountScanForPendingRecord();
  bool taken = false;
  if (data && data->GetCount() >= 4 && data->GetValues()) {
    // Index 3 is the fourth calculation, the one CFireBottleClient::InitializeCalcs adds after its
    // three fixed ones. A missing value is reported as not taken, so it is never compared with a
    // target.
    m_dCurrentValue = data->GetValues()[3];
    taken = m_dCurrentValue != kMissingValue;
  }
  delete data;
  return taken;
}

// Arms the upcast once the value exceeds the limit and stays armed until ResetSequence. With a
// limit of 50 and values 20, 60, 40 it is armed from 60 on, so targets do not fire on the way down
// to the limit.
bool CFireBottleControlAutoFire::IsArmed() {
  if (m_bArmed) return true;
  if (m_dCurrentValue > m_dDeepest) {
    m_dDeepest = m_dCurrentValue;
    if (m_dDeepest > m_settings.m_autoFire.m_dMaxPressureOrDepth) m_bArmed = true;
  }
  return m_bArmed;
}

int CFireBottleControlAutoFire::NextBottle() {
  if (m_bFireNextSampler) {
    const int a = static_cast<int>(m_nBottlesFired);
    if (a + 1 > GetMaxBottles(m_settings.m_nType)) return 0;
    // Manual firing may go past the configured number up to the sampler's capacity: with 12
    // bottles set, 12 fired and room for 24 this gives 13, without manual firing 0.
    return m_bManual || a + 1 <= m_nNumberOfBottles ? a + 1 : 0;
  }
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  for (std::size_t i = m_nNextEntry; i < m_entries.size(); ++i)
    if (m_entries[i]->m_nDone == 0 && !IsFired(m_entries[i]->m_nBottleNumber)) return m_entries[i]->m_nBottleNumber;
  return 0;
}

int CFireBottleControlAutoFire::FirstManualBottle() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  for (int bottle : m_manualList)
    if (bottle >= 1 && bottle <= m_nNumberOfBottles && !IsFired(bottle)) return bottle;
  return 0;
}

void CFireBottleControlAutoFire::HandOverManualBottle() {
  m_nManualHandOver = FirstManualBottle();
  m_bManualSelectionPending = false;
}

bool CFireBottleControlAutoFire::IsValidManualBottle(int bottle) const {
  return bottle >= 1 && bottle <= GetMaxBottles(m_settings.m_nType);
}

void CFireBottleControlAutoFire::FireManualBottle(int bottle) {
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Set before the command goes out, so that the confirmation finds it and selects the next
    // manual bottle.
    m_bManualSelectionPending = true;
  }
  SendFireBottle(bottle);
}

BOOL CFireBottleControlAutoFire::IsFireBottleCommandEnabled() { return m_bManual && IsReadyToFire() && CanFireBottle(); }

void CFireBottleControlAutoFire::FireBottle() {
  if (!m_bManual) return;
  if (m_bFireNextSampler) {
    // The one-second fire lock keeps a second press from sending another command.
    if (!IsReadyToFire() || IsFireTimerRunning()) return;
    DisableFireButton();
    StartFireTimer();
    SendFireNextBottle();
  } else if (GetDialog()) {
    FocusDialog();
  } else if (m_pLink) {
    m_pLink->PostCommandToMainFrame(ID_SHOW_FIRE_BOTTLE_CONTROL);
  }
}

int CFireBottleControlAutoFire::OnProcessedData(CProcessedData* data) {
  if (!TakeCurrentValue(data)) return 1;
  Walk();
  return 1;
}

void CFireBottleControlAutoFire::OnBottleFireMessageParsed(int, int) {
  PlayConfirmationTone();
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // This confirmation names no bottle, so it is taken as the one after the count: bottle 5 after 4
  // fired. It has to be worked out before CountFiredBottle raises the count.
  const int bottle = static_cast<int>(m_nBottlesFired) + 1;
  if (bottle <= kMaxWaterBottles) m_fired[bottle] = -1;
  CountFiredBottle();
  SetCalcBottlePosition(static_cast<int>(m_nBottlesFired));
  m_nNextBottle = NextBottle();
  RefreshDialog();
}

void CFireBottleControlAutoFire::OnBottleFireMessageParsed(int bottle, int, int) {
  // The number comes from the sampler's frame and indexes m_fired, so one out of range is logged
  // and changes no counter here.
  if (bottle <= 0 || bottle > GetMaxBottles(m_settings.m_nType)) {
    TWUtility::CDiagnostics::Log("Bottle number is out of range", TWUtility::CDiagnostics::LOG_ERRORS);
    return;
  }
  PlayConfirmationTone();
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  CountFiredBottle();
  SetCalcBottlePosition(bottle);
  m_fired[bottle] = -1;
  m_nNextBottle = NextBottle();
  if (GetDialog()) {
    RefreshDialog();
  } else if (IsMixedMode() && m_bManualSelectionPending) {
    HandOverManualBottle();
  }
}

void CFireBottleControlAutoFire::FillDialogFields(SFireBottleDialogFields& fields) {
  if (IsMixedMode()) {
    fields.fireEnabled = 1;
    fields.fireHidden = 0;
    fields.nextReadOnly = 0;
    // Filling the fields has a side effect: a pending selection is made here, and the flag is
    // cleared even if no manual bottle is left.
    if (m_bManualSelectionPending) HandOverManualBottle();
    fields.manualBottle = m_nManualHandOver.load();
    return;
  }
  fields.fireEnabled = m_bManual;
  fields.fireHidden = !m_bManual;
  fields.nextReadOnly = 1;
}

// ---- the walks: strict comparisons; several targets passed in one scan
// all fire in that scan, in sorted order; a target is never sent twice.

void CFireBottleControlAutoFireSequentialUpcast::Walk() {
  // The limit is checked once a scan and against confirmed bottles, not commands sent.
  if (!IsArmed() || GetBottlesFired() >= m_nNumberOfBottles) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  while (m_nNextEntry < m_entries.size()) {
    // With targets 100, 50 and 10 and the value risen from 120 to 45, this scan sends two commands
    // and stops at 10.
    SAutoFireRow* entry = m_entries[m_nNextEntry];
    if (entry->m_nDone != 0) {
      ++m_nNextEntry;
    } else if (m_dCurrentValue < entry->m_dFireAt) {
      ++m_nNextEntry;
      entry->m_nDone = 1;
      SendFireNextBottle();
    } else {
      break;
    }
  }
}

void CFireBottleControlAutoFireSequentialDowncast::Walk() {
  if (GetBottlesFired() >= m_nNumberOfBottles) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  while (m_nNextEntry < m_entries.size()) {
    SAutoFireRow* entry = m_entries[m_nNextEntry];
    if (entry->m_nDone != 0) {
      ++m_nNextEntry;
    } else if (m_dCurrentValue > entry->m_dFireAt) {
      ++m_nNextEntry;
      SendFireNextBottle();
    } else {
      break;
    }
  }
}

namespace {

// The walk of the samplers that fire a chosen position; `passed` tells
// whether the current value has passed a target in the cast's direction.
template <class Passed>
void WalkByPosition(std::vector<SAutoFireRow*>& entries, std::size_t& next, const std::function<bool(int)>& fired,
                    Passed passed, const std::function<void(int)>& fire) {
  // Stops at the first target not yet passed; by the sort order those behind it are not passed
  // either.
  while (next < entries.size()) {
    SAutoFireRow* entry = entries[next];
    if (entry->m_nDone != 0) {
      ++next;
    } else if (fired(entry->m_nBottleNumber)) {
      // Fired by hand already: passed without a command.
      entry->m_nDone = 1;
      ++next;
    } else if (passed(entry->m_dFireAt)) {
      ++next;
      entry->m_nDone = 1;
      fire(entry->m_nBottleNumber);
    } else {
      break;
    }
  }
}

}  // namespace

void CFireBottleControlAutoFireNonSequentialUpcast::Walk() {
  if (!IsArmed()) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  const double value = m_dCurrentValue;
  WalkByPosition(
      m_entries, m_nNextEntry, [this](int b) { return IsFired(b); }, [value](double at) { return value < at; },
      [this](int b) { SendFireBottle(b); });
}

// The downcast has no arming step, so targets already below the first value received fire on that
// scan.
void CFireBottleControlAutoFireNonSequentialDowncast::Walk() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  const double value = m_dCurrentValue;
  WalkByPosition(
      m_entries, m_nNextEntry, [this](int b) { return IsFired(b); }, [value](double at) { return value > at; },
      [this](int b) { SendFireBottle(b); });
}

}  // namespace CV2004
