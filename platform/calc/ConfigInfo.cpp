#include "platform/calc/ConfigInfo.h"

namespace CalcCTD {

int GetCalcConfigInfo(const CCTD* configuration, SCalcConfigInfo* info) {
  if (info == nullptr) return 0;
  *info = SCalcConfigInfo();
  // The configuration library's instrument objects are read here once they
  // are there; until then a configuration gives no variable.
  (void)configuration;
  return 0;
}

}  // namespace CalcCTD
