/*
 * Start records a range and counts its blocks; each Next then moves the block on by one, clipping
 * it at the range's end. Start must come first, since Next relies on the end and first-block flag
 * it sets.
 */
#include "classic/portalk/instruments/BlockPlan.h"

namespace portalk {

int32_t CBlockPlan::Start(int32_t first, int32_t last, int16_t blockSize) {
  rangeStart_ = first;
  rangeEnd_ = last;
  blockEnd_ = first;
  firstBlock_ = true;
  const int64_t count = static_cast<int64_t>(last) - first + 1;
  // Scans 1 to 10 in blocks of 4 give (10 + 3) / 4 = 3 blocks: 1-4, 5-8 and 9-10.
  blocksRemaining_ = count > 0 && blockSize > 0 ? static_cast<int32_t>((count + blockSize - 1) / blockSize) : 0;
  return static_cast<int32_t>(count);
}

CBlockPlan::EStep CBlockPlan::Next(int16_t blockSize) {
  EStep step = EStep::kDone;
  // A one-scan range answers kSingle on every call, never kDone.
  if (rangeStart_ == rangeEnd_) {
    blockStart_ = blockEnd_ = rangeStart_;
    blocksRemaining_ = 0;
    step = EStep::kSingle;
  } else if (blockEnd_ < rangeEnd_) {
    if (firstBlock_) {
      blockStart_ = rangeStart_;
      blockEnd_ = rangeStart_ + blockSize - 1;
      step = EStep::kFirst;
    } else {
      blockStart_ = blockEnd_ + 1;
      blockEnd_ = blockEnd_ + blockSize;
      step = EStep::kLater;
    }
    if (blockEnd_ > rangeEnd_) blockEnd_ = rangeEnd_;
  }
  firstBlock_ = false;
  --blocksRemaining_;
  return step;
}

std::string CBlockPlan::Range() const {
  return std::to_string(blockStart_) + "," + (blockEnd_ == 0 ? std::string() : std::to_string(blockEnd_));
}

}  // namespace portalk
