#include "castview/rem/BottleFireStatus.h"

namespace CVRem {

bool FiresOnlyInSequence(int samplerType) { return samplerType != 2 && samplerType != 5 && samplerType != 6; }

int LargestBottlePosition(int samplerType) { return samplerType == 6 ? 6 : 36; }

EStatusAction ReconcileWaterSampler(SRemoteWaterSamplerData& setup, const CBottleFireStatus& status) {
  EStatusAction action = EStatusAction::kRefreshDialog;
  const bool byPosition = setup.m_nFiringSequence == kUserInput || setup.m_nFiringSequence == kTableDriven;
  if (byPosition && FiresOnlyInSequence(status.m_nWaterSamplerType)) {
    setup.m_nFiringSequence = kSequential;
    action = EStatusAction::kReopenDialog;
  } else if (setup.m_nFiringSequence == kTableDriven && status.m_nNumberOfBottles != setup.m_nNumberOfWaterBottles) {
    setup.m_nFiringSequence = kUserInput;
    action = EStatusAction::kReconfigure;
  }
  setup.m_nNumberOfWaterBottles = status.m_nNumberOfBottles;
  return action;
}

}  // namespace CVRem
