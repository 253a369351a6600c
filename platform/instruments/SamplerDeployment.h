#pragma once
// The deployment of an armed auto-fire module or Sipper: its fire table
// applied to the pressure of the cast it rides, scan by scan. The module
// reads the CTD's pressure as whole decibars (the counts of a CTD without
// strain-gauge coefficients; negated after "pt0"), and closes its bottles
// by the stored logic:
//   bl0 downcast: sequence i at the first scan at or below its pressure, in
//       order; with the bottom bottle the last sequence once the module has
//       stayed within the bottom window (bbp) for the bottom time (bbt
//       minutes) below the enabling pressure (bup);
//   bl1 upcast: armed below the enabling pressure (bup), the upcast begins
//       once the pressure is the decrease (bud) above the deepest; then
//       sequence i at the first scan at or above its pressure, in order;
//       with the bottom bottle sequence 0 first, when the module is
//       stationary at the bottom as above or when the upcast begins;
//   bl2, bl4 elapsed time: sequence i once its minutes (ta) have passed;
//   bl3 stationary: below the first bottle's pressure (bsm), the next
//       sequence each time the module stays within the window (bsp) for the
//       hold time (bst minutes), at least the minimum change (bsg) from the
//       last firing's pressure.
// A position fires once: a second firing of it is refused (and noted). A
// jammed position does not fire; its firing is kept as a jam.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/instruments/SimulatedCast.h"

namespace tw::instruments {

// What the programming commands stored in the firing controller.
struct SFireTable {
  std::map<std::string, int> values;   // "it", "bt", "br", "bl", "bn", "pt", "bst", "bsp", ... by name
  std::optional<bool> bottomBottle;    // bby / bbn
  std::map<int, int> pressures;        // pa: sequence index to counts
  std::map<int, int> times;            // ta: sequence index to minutes
  std::map<int, int> positions;        // ba: sequence index to zero-based position
  bool operator==(const SFireTable&) const = default;
};

class CDeploymentLogic {
 public:
  // `positions`: the sampler's; `jammed`: positions (from 1) that do not fire.
  CDeploymentLogic(const SFireTable& table, int positions, std::set<int> jammed = {});

  // Scan `scan` (from 1) at `seconds` since the deployment began, with its
  // pressure in decibars; what it fired is appended to the firings.
  void Scan(int scan, double seconds, double pressure);
  // Every programmed sequence has fired (or jammed, or was refused).
  bool Done() const { return m_nNext >= m_nBottles; }
  const std::vector<SFiring>& Firings() const { return m_firings; }
  const std::vector<std::string>& Refusals() const { return m_refusals; }

 private:
  int Value(const char* name, int fallback = 0) const;
  double Decibars(int counts) const { return m_bNegated ? -counts : counts; }
  // Whether the module has stayed within `window` for `minutes` (the
  // window starts again when the pressure leaves it).
  bool Stationary(double seconds, double pressure, double window, double minutes);
  void Fire(int scan, double seconds);

  SFireTable m_table;
  int m_nPositions;
  std::set<int> m_jammed;
  int m_nMode;
  int m_nBottles;
  bool m_bBottom;
  bool m_bNegated;
  int m_nNext = 0;
  bool m_bEnabled = false;
  bool m_bUpcast = false;
  double m_deepest = 0;
  double m_windowStart = -1, m_windowPressure = 0;
  bool m_bFiredBefore = false;
  double m_lastFiredPressure = 0;
  double m_pressure = 0;
  std::set<int> m_fired;
  std::vector<SFiring> m_firings;
  std::vector<std::string> m_refusals;
};

}  // namespace tw::instruments
