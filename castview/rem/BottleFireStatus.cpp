/*
 * Fits the saved water-sampler settings to the status Castview sends, and picks the next table
 * position from the two together. The settings are loaded from and saved to XML;
 * ReconcileWaterSampler changes them to suit a status and returns what the caller must do about
 * the dialogs. RebuildFiringSequenceFromStatus stands apart and refills the list held in CV2004.
 */
#include "castview/rem/BottleFireStatus.h"

#include <algorithm>
#include <cstdlib>

#include "castview/outputs/FiringSequence.h"

namespace CVRem {

SWaterSamplerData::SWaterSamplerData() {
  for (int i = 0; i < kTablePositions; ++i) m_positions[i] = i + 1;
}

bool SWaterSamplerData::operator==(const SWaterSamplerData& other) const {
  return m_nType == other.m_nType && m_nNumberOfWaterBottles == other.m_nNumberOfWaterBottles &&
         m_nFiringSequence == other.m_nFiringSequence &&
         std::equal(m_positions, m_positions + kTablePositions, other.m_positions);
}

LONG SWaterSamplerData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  node->GetIntAttribute("Type", &m_nType);
  node->GetIntAttribute("NumberOfWaterBottles", &m_nNumberOfWaterBottles);
  node->GetIntAttribute("FiringSequence", &m_nFiringSequence);
  const bool table = node->OpenChild("PositionsForTableDrivenFiring") == 0;
  for (int i = 0; i < kTablePositions; ++i) {
    // Set before the read, so a missing table or entry gives i + 1 and not the value held earlier.
    m_positions[i] = i + 1;
    if (table && node->OpenChild("TableEntry", i, "BottleNumber") == 0) {
      node->GetIntAttribute("Position", &m_positions[i]);
      node->CloseChild();
    }
  }
  if (table) node->CloseChild();
  return 0;
}

LONG SWaterSamplerData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->PutIntAttribute("Type", m_nType);
  if (result == 0) result = node->PutIntAttribute("NumberOfWaterBottles", m_nNumberOfWaterBottles);
  if (result == 0) result = node->PutIntAttribute("FiringSequence", m_nFiringSequence);
  if (result == 0) result = node->OpenChild("PositionsForTableDrivenFiring", -1, "index");
  // The first failure ends the loop and skips the later calls, and its code is returned.
  for (int i = 0; i < kTablePositions && result == 0; ++i) {
    result = node->OpenChild("TableEntry", i, "BottleNumber");
    if (result == 0) result = node->PutIntAttribute("Position", m_positions[i]);
    if (result == 0) result = node->CloseChild();
  }
  if (result == 0) result = node->CloseChild();
  return result;
}

bool FiresOnlyInSequence(int samplerType) { return samplerType != 2 && samplerType != 5 && samplerType != 6; }

int LargestBottlePosition(int samplerType) { return samplerType == 6 ? 6 : 36; }

int TableDrivenPosition(const CBottleFireStatus& status, const SWaterSamplerData& setup, int largest) {
  const int bottles = status.m_nNumberOfBottles, fired = status.m_nBottlesFired;
  // The count fired is the table index: with 12 bottles and 3 fired, m_positions[3] is taken, 4 in
  // the default table. With 12 fired the result is 0.
  if (bottles <= 0 || fired < 0 || fired >= bottles || fired >= kTablePositions) return 0;
  const int position = setup.m_positions[fired];
  return position > 0 && position <= largest ? position : 0;
}

EStatusAction ReconcileWaterSampler(SWaterSamplerData& setup, const CBottleFireStatus& status) {
  EStatusAction action = EStatusAction::kRefreshDialog;
  const bool byPosition = setup.m_nFiringSequence == kUserInput || setup.m_nFiringSequence == kTableDriven;
  // Tested first, so a table for such a sampler becomes sequential without a reconfiguration, even
  // when its number of bottles differs too.
  if (byPosition && FiresOnlyInSequence(status.m_nWaterSamplerType)) {
    setup.m_nFiringSequence = kSequential;
    action = EStatusAction::kReopenDialog;
  } else if (setup.m_nFiringSequence == kTableDriven && status.m_nNumberOfBottles != setup.m_nNumberOfWaterBottles) {
    setup.m_nFiringSequence = kUserInput;
    action = EStatusAction::kReconfigure;
  }
  // Stored last, because the test above compares with the old number. The same status again then
  // asks only for a refresh.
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
    // strtol skips leading white space and leaves end at the start when no number follows: ": 3 1
    // 2" adds 3, 1 and 2, then stops here.
    if (end == at) break;
    CV2004::AddToBottleFiringSequence(static_cast<int>(bottle));
    at = end;
  }
  CV2004::FormatBottleFiringSequenceText();
}

}  // namespace CVRem
