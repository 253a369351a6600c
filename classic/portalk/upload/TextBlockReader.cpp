/*
 * Cuts received bytes into lines at LF and sorts each finished one: too short, skipped or kept.
 * Add may split a line anywhere, because the rest waits in line_ until its LF arrives.
 */
#include "classic/portalk/upload/TextBlockReader.h"

namespace portalk {

void CTextBlockReader::Start(int16_t scansToSkip, bool wholeText, std::size_t maxBytes) {
  skip_ = scansToSkip;
  wholeText_ = wholeText;
  maxBytes_ = maxBytes;
  bytes_ = 0;
  overflowed_ = false;
  received_.clear();
  text_.clear();
  line_.clear();
  tally_.fill(0);
  counted_ = scans_ = errors_ = 0;
  reference_ = 0;
}

void CTextBlockReader::Add(const char* bytes, std::size_t count) {
  if (maxBytes_ > 0 && bytes_ + count > maxBytes_) {
    overflowed_ = true;
    // With a bound of 100 and 90 bytes taken, a piece of 20 is cut to 10, and the next piece to 0.
    count = bytes_ < maxBytes_ ? maxBytes_ - bytes_ : 0;
  }
  bytes_ += count;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = bytes[i];
    if (wholeText_) received_ += c;
    line_ += c;
    if (c == '\n') EndLine();
  }
}

void CTextBlockReader::EndLine() {
  std::string line;
  // Emptied before the early returns, so that a dropped line leaves nothing in front of the next.
  line.swap(line_);
  if (line.size() <= 4) return;
  if (skip_ > 0) {
    --skip_;
    return;
  }
  const int length = static_cast<int>(line.size());
  ++counted_;
  if (counted_ <= 10) {
    if (length < 100) ++tally_[static_cast<std::size_t>(length)];
  } else {
    if (counted_ == 11) {
      int best = tally_[1];
      reference_ = 0;
      for (int l = 0; l <= 100; ++l)
        if (tally_[static_cast<std::size_t>(l)] > best) {
          best = tally_[static_cast<std::size_t>(l)];
          reference_ = l;
        }
    }
    if (length != reference_) ++errors_;
  }
  ++scans_;
  text_ += line;
}

}  // namespace portalk
