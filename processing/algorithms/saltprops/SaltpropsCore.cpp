/*
 * Turns a null record away with 0 and runs each file through a fresh calculator, so no column
 * roles or positions carry over between files.
 */
#include <memory>

#include "processing/algorithms/saltprops/SaltpropsData.h"
#include "processing/algorithms/saltprops/TEOS_10.h"

int DoSaltprops(SSaltpropsData* record) {
  if (record == nullptr) return 0;
  auto calculator = std::make_unique<teos10a::CTEOS_10>(*record);
  return calculator->Run(*record);
}
