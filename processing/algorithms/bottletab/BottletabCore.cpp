/*
 * Runs one summary on a stack object that borrows the record; null yields 0.
 */
#include "processing/algorithms/bottletab/Bottletab.h"
#include "processing/algorithms/bottletab/BottletabData.h"

int DoBottletab(SBottletabData* record) {
  if (record == nullptr) return 0;
  bottletab::CBottletab summary(*record);
  return summary.Run();
}
