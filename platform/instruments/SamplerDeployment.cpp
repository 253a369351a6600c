/*
 * Decides, scan by scan, when the next programmed sequence fires. Scan updates the latches for
 * enabling and upcast, tests the condition of the stored mode and calls Fire at most once, so two
 * sequences due together fire on successive scans. Scans must come in time order, because
 * Stationary measures its hold between calls.
 */
#include "platform/instruments/SamplerDeployment.h"

#include <cmath>
#include <cstdio>

namespace tw::instruments {

// Value reads m_table, which is declared first and so is ready for the members after it. Without
// "bn" there are no bottles, and Done holds from the start.
CDeploymentLogic::CDeploymentLogic(const SFireTable& table, int positions, std::set<int> jammed)
    : m_table(table),
      m_nPositions(positions),
      m_jammed(std::move(jammed)),
      m_nMode(Value("bl", 1)),
      m_nBottles(Value("bn", 0)),
      m_bBottom(table.bottomBottle.value_or(false)),
      m_bNegated(Value("pt", 1) == 0) {}

int CDeploymentLogic::Value(const char* name, int fallback) const {
  const auto found = m_table.values.find(name);
  return found == m_table.values.end() ? fallback : found->second;
}

// The window is centred on the pressure that opened it and does not drift: opened at 100 with
// width 2, it holds at 102 and restarts at 103. A completed hold closes it, so the next needs the
// full time again.
bool CDeploymentLogic::Stationary(double seconds, double pressure, double window, double minutes) {
  if (m_windowStart < 0 || std::fabs(pressure - m_windowPressure) > window) {
    m_windowStart = seconds;
    m_windowPressure = pressure;
    return false;
  }
  if (seconds - m_windowStart < minutes * 60) return false;
  m_windowStart = -1;
  return true;
}

void CDeploymentLogic::Fire(int scan, double seconds) {
  // The sequence is used up even if refused below, so a bad position does not hold back the rest.
  const int sequence = m_nNext++;
  const auto at = m_table.positions.find(sequence);
  const int position = (at == m_table.positions.end() ? sequence : at->second) + 1;
  char text[96];
  if (position < 1 || position > m_nPositions) {
    std::snprintf(text, sizeof text, "sequence %d: position %d is not a position of the sampler", sequence + 1, position);
    m_refusals.push_back(text);
    return;
  }
  if (!m_fired.insert(position).second) {
    std::snprintf(text, sizeof text, "sequence %d: position %d fired already", sequence + 1, position);
    m_refusals.push_back(text);
    return;
  }
  SFiring firing;
  firing.order = sequence + 1;
  firing.position = position;
  firing.seconds = seconds;
  firing.firstScan = firing.lastScan = scan;
  firing.jammed = m_jammed.count(position) != 0;
  m_firings.push_back(firing);
  m_bFiredBefore = true;
  m_lastFiredPressure = m_pressure;
}

void CDeploymentLogic::Scan(int scan, double seconds, double pressure) {
  if (Done()) return;
  m_pressure = pressure;
  const double p = std::floor(pressure);  // the module's whole decibars
  const auto pressureOf = [&](int sequence) {
    const auto at = m_table.pressures.find(sequence);
    // A sequence without a stored pressure counts as 0.
    return at == m_table.pressures.end() ? 0.0 : Decibars(at->second);
  };
  const double enable = Decibars(Value("bup"));
  if (p >= enable) m_bEnabled = true;
  m_deepest = std::max(m_deepest, p);
  const auto bottomReached = [&] {
    // The absolute value keeps the window a positive width when Decibars negates the counts.
    return m_bEnabled && Stationary(seconds, p, std::fabs(Decibars(Value("bbp"))), Value("bbt"));
  };
  switch (m_nMode) {
    case 2:
    case 4: {
      const auto at = m_table.times.find(m_nNext);
      if (at != m_table.times.end() && seconds >= at->second * 60.0) Fire(scan, seconds);
      break;
    }
    case 0:
      if (m_bBottom && m_nNext == m_nBottles - 1) {
        if (bottomReached()) Fire(scan, seconds);
      } else if (p >= pressureOf(m_nNext)) {
        Fire(scan, seconds);
      }
      break;
    case 1: {
      const bool bottomFirst = m_bBottom && m_nNext == 0;
      // Latched, so a later dip does not undo it: with a deepest of 500 and a decrease of 10, the
      // upcast begins at 490.
      if (!m_bUpcast && m_bEnabled && p <= m_deepest - std::fabs(Decibars(Value("bud")))) m_bUpcast = true;
      if (bottomFirst) {
        if (bottomReached() || m_bUpcast) Fire(scan, seconds);
      } else if (m_bUpcast && p <= pressureOf(m_nNext)) {
        Fire(scan, seconds);
      }
      break;
    }
    case 3:
      if (p < Decibars(Value("bsm"))) break;
      if (Stationary(seconds, p, std::fabs(Decibars(Value("bsp"))), Value("bst")) &&
          (!m_bFiredBefore || std::fabs(pressure - m_lastFiredPressure) >= std::fabs(Decibars(Value("bsg")))))
        Fire(scan, seconds);
      break;
    default: break;
  }
}

}  // namespace tw::instruments
