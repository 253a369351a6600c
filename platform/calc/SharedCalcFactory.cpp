#include "platform/calc/SharedCalc.h"

namespace CalcCTD {

// One decoder class per instrument type's raw scan layout; a type without
// one gets the base, which takes no raw scans.
std::unique_ptr<CSharedCalc> CreateSharedCalc(int instrumentType) {
  if (instrumentType < 0) return nullptr;
  return std::make_unique<CSharedCalc>();
}

}  // namespace CalcCTD
