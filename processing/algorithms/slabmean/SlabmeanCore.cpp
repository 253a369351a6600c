/*
 * Runs the record's file through a CSlabmeanStep; a null record returns 0.
 */
#include "processing/algorithms/slabmean/Slabmean.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"

int DoSlabmean(SSlabmeanData* record) {
  if (record == nullptr) return 0;
  CSlabmeanStep step(*record);
  return RunCnvPass(*record, step);
}
