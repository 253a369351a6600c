#include "castview/rem/BottleFireStatus.h"

#include <cstdlib>

#include "castview/outputs/FiringSequence.h"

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

void RebuildFiringSequenceFromStatus(const std::string& sequence) {
  CV2004::ClearBottleFiringSequence();
  const std::size_t colon = sequence.find(':');
  if (colon == std::string::npos) return;
  const char* at = sequence.c_str() + colon + 1;
  for (int count = 0; count < 40; ++count) {
    char* end = nullptr;
    const long bottle = std::strtol(at, &end, 10);
    if (end == at) break;
    CV2004::AddToBottleFiringSequence(static_cast<int>(bottle));
    at = end;
  }
  CV2004::FormatBottleFiringSequenceText();
}

}  // namespace CVRem
