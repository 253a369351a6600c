#pragma once
// The block arithmetic of the classes that upload a range of scans in
// blocks: the range set up, the block asked for last, the blocks still to
// ask for. Every scan of the range is planned, the last one included: the
// count of scans (not their span) divided by the block size, rounded up.
#include <cstdint>
#include <string>

namespace portalk {

class CBlockPlan {
 public:
  // What the move to the next block found.
  enum class EStep {
    kSingle,  // a range of one scan: that scan
    kFirst,   // the first block of the range
    kLater,   // a block after the first
    kDone,    // the range was done: the block stays as it was
  };

  // Sets up `first` to `last` in blocks of `blockSize`; the scans of the
  // range (0 or less for a range that runs backwards).
  int32_t Start(int32_t first, int32_t last, int16_t blockSize);
  // The next block, counting the blocks down by one (also when none is left).
  EStep Next(int16_t blockSize);

  int32_t RangeStart() const { return rangeStart_; }
  int32_t RangeEnd() const { return rangeEnd_; }
  int32_t BlockStart() const { return blockStart_; }
  int32_t BlockEnd() const { return blockEnd_; }
  int32_t BlocksRemaining() const { return blocksRemaining_; }
  void SetBlocksRemaining(int32_t blocks) { blocksRemaining_ = blocks; }
  void SetBlockStart(int32_t scan) { blockStart_ = scan; }
  // The scans of the block asked for last.
  int32_t Scans() const { return blockEnd_ - blockStart_ + 1; }
  // "<first>,<last>" as the block commands write them: the last scan as no
  // digit at all when it is 0.
  std::string Range() const;

 private:
  int32_t rangeStart_ = 0, rangeEnd_ = 0;
  int32_t blockStart_ = 0, blockEnd_ = 0;
  int32_t blocksRemaining_ = 0;
  bool firstBlock_ = false;
};

}  // namespace portalk
