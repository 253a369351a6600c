/*
 * Sorts upload characters as they come: Add keeps the prompt check, the whole text and the open
 * line up to date, and EndLine skips, measures or judges each finished line.
 */
#include "classic/portalkaf/main/ScanBlock.h"

namespace portalkaf {

void CScanBlock::Start(int16_t scansToSkip) {
  *this = CScanBlock();
  skip_ = scansToSkip;
}

void CScanBlock::Add(char c) {
  if (c != ' ' && c != '\r' && c != '\n') {
    tail_ += c;
    if (tail_.size() > 2) tail_.erase(0, 1);
  }
  if (c == 'S' || c == '>') return;
  whole_ += c;
  line_ += c;
  if (c == '\n') EndLine();
}

void CScanBlock::EndLine() {
  std::string line;
  line.swap(line_);
  if (line.size() <= 2) return;
  // A negative count never runs down, so it drops every scan.
  if (skip_ != 0) {
    if (skip_ > 0) --skip_;
    return;
  }
  if (sampled_ < 10) {
    ++lengths_[line.size()];
    ++sampled_;
    if (sampled_ == 10) {
      int best = 0;
      for (const auto& [length, times] : lengths_)
        if (times > best) best = times, typical_ = static_cast<int>(length);
      sampled_ = 11;
    }
  } else if (typical_ > 0 && static_cast<int>(line.size()) != typical_) {
    // Only counted here; the line is still kept below.
    ++bad_;
  }
  scans_ += line;
  ++count_;
}

}  // namespace portalkaf
