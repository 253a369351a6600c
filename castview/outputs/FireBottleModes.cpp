/*
 * Chooses the firing control for the sampler settings and carries out the three manual modes on
 * top of the shared control base. A command passes the mode's own gate, switches the Fire button
 * off, starts the fire timer and then sends. The count and the next bottle are brought forward
 * later, when OnBottleFireMessageParsed receives the confirmation. In the sequential and table
 * driven modes a next bottle of 0 means that none is left.
 */
#include "castview/outputs/FireBottleModes.h"

#include <algorithm>

#include "castview/outputs/FireBottleAutoFire.h"

namespace CV2004 {

// Remote firing takes precedence: when it is enabled, the firing sequence setting is not looked
// at. A sequence outside the four known ones gives null, so the caller must test the result.
FireBottleControlPtr MakeFireBottleControl(const SWaterSamplerData& settings) {
  if (settings.m_bEnableRemoteFiring) return MakeRemoteFireControl(settings);
  switch (settings.m_nFiringSequence) {
    case kFireSequential:
      return FireBottleControlPtr(new CFireBottleControlSequential(settings));
    case kFireUserInput:
      return FireBottleControlPtr(new CFireBottleControlUserInput(settings));
    case kFireTableDriven:
      return FireBottleControlPtr(new CFireBottleControlTableDriven(settings));
    case kFireAuto:
      return MakeAutoFireControl(settings, IsAutoFireOnDowncast());
    default:
      return nullptr;
  }
}

// ---- sequential

int CFireBottleControlSequential::ResetSequence() {
  ClearCounters();
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_nNextBottle = 1;
  }
  RefreshDialog();
  return 0;
}

BOOL CFireBottleControlSequential::IsFireBottleCommandEnabled() { return IsReadyToFire() && !IsFireTimerRunning(); }

void CFireBottleControlSequential::FireBottle() {
  // A second press within the lock sends nothing.
  if (!IsFireBottleCommandEnabled()) return;
  // The timer starts before the command goes out because the gate above tests it.
  DisableFireButton();
  StartFireTimer();
  SendFireNextBottle();
}

BOOL CFireBottleControlSequential::CanFireBottle() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return static_cast<int>(m_nBottlesFired) < m_nNumberOfBottles;
}

// This confirmation names no bottle, so the position is the count itself, and the firing must be
// counted before the position is set.
void CFireBottleControlSequential::OnBottleFireMessageParsed(int, int) {
  PlayConfirmationTone();
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  CountFiredBottle();
  SetCalcBottlePosition(static_cast<int>(m_nBottlesFired));
  const int fired = static_cast<int>(m_nBottlesFired);
  // On a 12 bottle sampler the fourth confirmation gives 5 as the next bottle and the twelfth
  // gives 0.
  m_nNextBottle = fired < m_nNumberOfBottles ? fired + 1 : 0;
  RefreshDialog();
}

void CFireBottleControlSequential::OnBottleFireMessageParsed(int bottle, int, int) {
  PlayConfirmationTone();
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  CountFiredBottle();
  SetCalcBottlePosition(bottle);
  // The next bottle follows the one reported, not the count: 7 leads to 8, and the last bottle
  // leads to 0.
  m_nNextBottle = bottle + 1 > m_nNumberOfBottles ? 0 : bottle + 1;
  RefreshDialog();
}

void CFireBottleControlSequential::FillDialogFields(SFireBottleDialogFields& fields) {
  // The 0 left after the last bottle fails the lower bound, which switches Fire off.
  fields.fireEnabled = m_nNextBottle >= 1 && m_nNextBottle <= m_nNumberOfBottles;
  fields.fireHidden = 0;
  fields.nextReadOnly = 1;
}

// ---- user input

int CFireBottleControlUserInput::ResetSequence() {
  ClearCounters();
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_nLastBottle = 0;
    m_fired.fill(0);
    m_nNextBottle = 1;
  }
  RefreshDialog();
  return 0;
}

// Being ready is enough here, without the timer test, since this mode's command only brings up the
// dialog and fires nothing.
BOOL CFireBottleControlUserInput::IsFireBottleCommandEnabled() { return IsReadyToFire(); }

void CFireBottleControlUserInput::FireBottle() {
  // The bottle is typed in the dialog: the command brings it up.
  if (GetDialog()) {
    FocusDialog();
  } else if (m_pLink) {
    m_pLink->PostCommandToMainFrame(ID_SHOW_FIRE_BOTTLE_CONTROL);
  }
}

// Returns false when the number is outside the sampler and nothing was sent. The button and timer
// are already set by then, so a refused number holds the button off too.
bool CFireBottleControlUserInput::FireTypedBottle(int bottle) {
  DisableFireButton();
  StartFireTimer();
  if (bottle < 1 || bottle > m_nNumberOfBottles) return false;
  SendFireBottle(bottle);
  return true;
}

void CFireBottleControlUserInput::OnBottleFireMessageParsed(int bottle, int, int) {
  // The kMaxWaterBottles test keeps the index inside m_fired, whose slot 0 is unused. Passing the
  // first two tests also means there is at least one bottle, so the remainder below never divides
  // by zero.
  if (bottle <= 0 || bottle > m_nNumberOfBottles || bottle > kMaxWaterBottles) return;
  PlayConfirmationTone();
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  CountFiredBottle();
  SetCalcBottlePosition(bottle);
  m_fired[bottle] = 1;
  m_nLastBottle = bottle;
  // Wraps round instead of ending: of 12 bottles, 5 leads to 6 and 12 leads back to 1.
  m_nNextBottle = m_nLastBottle % m_nNumberOfBottles + 1;
  RefreshDialog();
}

void CFireBottleControlUserInput::FillDialogFields(SFireBottleDialogFields& fields) {
  fields.fireEnabled = 1;
  fields.fireHidden = 0;
  fields.nextReadOnly = 0;
}

// ---- table driven

int CFireBottleControlTableDriven::LookUpNextPosition() const {
  const int fired = static_cast<int>(m_nBottlesFired);
  const int count = std::min(m_nNumberOfBottles, kMaxWaterBottles);
  return fired < count ? m_settings.m_positions[fired] : 0;
}

int CFireBottleControlTableDriven::ResetSequence() {
  ClearCounters();
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_fired.fill(0);
    // The lookup reads the fired count, so it must follow ClearCounters to give the first
    // position.
    m_nNextBottle = LookUpNextPosition();
  }
  RefreshDialog();
  return 0;
}

BOOL CFireBottleControlTableDriven::IsFireBottleCommandEnabled() {
  // Past the last fire order there is no position to fire: the command goes
  // off rather than sending position 0.
  return IsReadyToFire() && !IsFireTimerRunning() && GetNextBottle() != 0;
}

void CFireBottleControlTableDriven::FireBottle() {
  if (!IsFireBottleCommandEnabled()) return;
  DisableFireButton();
  StartFireTimer();
  SendFireBottle(GetNextBottle());
}

BOOL CFireBottleControlTableDriven::CanFireBottle() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return static_cast<int>(m_nBottlesFired) < m_nNumberOfBottles;
}

void CFireBottleControlTableDriven::OnBottleFireMessageParsed(int bottle, int, int) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // A bottle confirmed twice is dropped, or it would move the table on by two entries. The m_fired
  // test stands last so that the index is already known to be in range, and the lock is taken
  // first because the test reads shared state.
  if (bottle <= 0 || bottle > GetMaxBottles(m_settings.m_nType) || bottle > kMaxWaterBottles || m_fired[bottle]) return;
  PlayConfirmationTone();
  CountFiredBottle();
  SetCalcBottlePosition(bottle);
  m_fired[bottle] = 1;
  // Looked up after the firing is counted; before that it would return the entry just fired.
  m_nNextBottle = LookUpNextPosition();
  RefreshDialog();
}

void CFireBottleControlTableDriven::FillDialogFields(SFireBottleDialogFields& fields) {
  fields.fireEnabled = static_cast<int>(m_nBottlesFired) < m_nNumberOfBottles;
  fields.fireHidden = 0;
  fields.nextReadOnly = 1;
}

}  // namespace CV2004
