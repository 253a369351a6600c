#include "castview/rem/UserInputBottleRules.h"

#include <algorithm>

namespace CVRem {

int UserInputBottleMaximum(bool haveStatus, int statusBottles) {
  return haveStatus ? std::max(statusBottles, 1) : kBottlesBeforeStatus;
}

int LimitChosenBottle(int chosen, int maximum) { return std::max(1, std::min(chosen, std::max(maximum, 1))); }

int ChosenBottleAfterFire(int chosen, int bottle, int statusBottles) {
  if (statusBottles <= 0) return std::max(chosen, 1);
  // A bottle outside the carousel (a negative report) still gives a bottle on it.
  const int next = bottle % statusBottles;
  return (next < 0 ? next + statusBottles : next) + 1;
}

}  // namespace CVRem
