#pragma once
// The text of one upload block as it comes (over one read or several, the
// instrument halted between them): lines end at LF, a line of four
// characters or less (its CR and LF counted) is no scan, the first
// ScansToSkip scan lines are dropped, the others kept and counted. The
// lengths of the first ten kept lines (those below 100) give the block's
// reference length at the eleventh: the most frequent length, the shortest
// of equally frequent ones, 0 when none was tallied; from the eleventh line
// on each kept line of another length is an error. A line not yet ended
// waits for the next read.
#include <array>
#include <cstdint>
#include <string>

namespace portalk {

class CTextBlockReader {
 public:
  // A new block; `wholeText`: the block's text is everything received (the
  // TWL 72's cast stream), short lines included.
  // `maxBytes`: the most the block may bring (0: no bound); what comes
  // beyond it is dropped and the block marked as overflowed.
  void Start(int16_t scansToSkip, bool wholeText = false, std::size_t maxBytes = 0);
  void Add(const char* bytes, std::size_t count);
  // The kept lines (or the whole text), the scans, the errors.
  const std::string& Text() const { return wholeText_ ? received_ : text_; }
  int32_t Scans() const { return scans_; }
  int32_t Errors() const { return errors_; }
  int ReferenceLength() const { return reference_; }
  // More bytes came than the block may bring.
  bool Overflowed() const { return overflowed_; }
  // Bytes of a line not yet ended.
  std::size_t Pending() const { return line_.size(); }

 private:
  void EndLine();

  int16_t skip_ = 0;
  bool wholeText_ = false, overflowed_ = false;
  std::size_t maxBytes_ = 0, bytes_ = 0;
  std::string received_, text_, line_;
  std::array<int, 101> tally_{};
  int32_t counted_ = 0, scans_ = 0, errors_ = 0;
  int reference_ = 0;
};

}  // namespace portalk
