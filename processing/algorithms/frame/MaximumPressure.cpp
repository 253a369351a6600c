/*
 * Picks the column a cast is cut by, then walks the pass once to find the scan with the greatest
 * level in it. The caller's record carries the running maximum, so the pressure it comes in with
 * is the value a scan has to exceed.
 */
#include "processing/algorithms/frame/MaximumPressure.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/calc/CalcTypes.h"

namespace {
constexpr int kPressures[] = {64, 65, 67, 95};
constexpr int kDepth = 17;
}  // namespace

bool IsPressure(int calcID) {
  return std::find(std::begin(kPressures), std::end(kPressures), calcID) != std::end(kPressures);
}

bool IsSaneLevel(double value) {
  // The bad flag lies within the range, so it needs its own test; a NaN fails both range
  // comparisons.
  return value != CalcCTD::kBadFlag && value >= -kMostLevel && value <= kMostLevel;
}

bool IsPressureOrDepth(int calcID) { return calcID == kDepth || IsPressure(calcID); }

int LastPressureColumn(const CCnvPass& pass) {
  for (int i = pass.Columns() - 1; i >= 0; --i)
    if (IsPressureOrDepth(pass.Column(i).variable.calcID)) return i;
  return -1;
}

bool FindMaximumPressure(CCnvPass& pass, int pressureColumn, bool excludeBad, SMaximumPressure& maximum) {
  if (pressureColumn < 0 || pressureColumn >= pass.Columns()) return false;
  std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
  const int flag = pass.FlagColumn();
  for (long index = 0; pass.ReadScan(scan.data()); ++index) {
    const bool bad = excludeBad && flag >= 0 && scan[static_cast<std::size_t>(flag)] == CalcCTD::kBadFlag;
    const double pressure = scan[static_cast<std::size_t>(pressureColumn)];
    // The strict comparison keeps the first of equal maxima: 10, 50, 50 gives index 1.
    if (!bad && IsSaneLevel(pressure) && pressure > maximum.pressure) {
      maximum.pressure = pressure;
      maximum.index = index;
      maximum.position = pass.InputPosition();
    }
    if (pass.AfterScan()) return false;
  }
  return !pass.ReadFailed();
}
