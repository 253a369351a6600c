#pragma once
// The scans of one upload block as they come, over one read or several (the
// instrument halted with XOFF between them): "S" and ">" are dropped so that
// the instrument's prompt never reaches the data; a line ends at LF; a line
// of two characters or less is no scan; the first ScansToSkip scans are
// dropped; the others are kept and counted. The lengths of the first ten
// scans give the block's typical length (the most frequent, the shortest of
// equally frequent ones); from the eleventh on a scan of another length is a
// bad line. A line not yet ended waits for the next read.
//
// Beyond the old program: every length counts towards the typical one (a
// scan of 80 characters or more is as good as any), and a block whose ten
// first scans give no typical length judges none bad.
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace portalkaf {

class CScanBlock {
 public:
  void Start(int16_t scansToSkip);
  void Add(char character);
  // The kept scans, the whole text (every character but "S" and ">", short
  // and skipped lines and a line not yet ended among them).
  const std::string& Scans() const { return scans_; }
  const std::string& WholeText() const { return whole_; }
  int32_t ScanCount() const { return count_; }
  int32_t BadLines() const { return bad_; }
  int TypicalLength() const { return typical_; }
  // The instrument's prompt came after the block: it sent the block whole.
  bool Prompted() const { return tail_ == "S>"; }

 private:
  void EndLine();
  int16_t skip_ = 0;
  std::string scans_, whole_, line_;
  std::string tail_;  // the last two characters other than blanks and line ends
  std::map<std::size_t, int> lengths_;
  int32_t sampled_ = 0, count_ = 0, bad_ = 0;
  int typical_ = 0;
};

}  // namespace portalkaf
