/*
 * Runs the derive step on the record's file; null gives 0.
 */
#include "processing/algorithms/derive/Derive.h"
#include "processing/algorithms/derive/DeriveData.h"

int DoDerive(SDeriveData* record) {
  if (record == nullptr) return 0;
  derive::CDerive step(*record);
  return RunCnvPass(*record, step);
}
