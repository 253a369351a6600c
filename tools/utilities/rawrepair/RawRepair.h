#pragma once
// Repair of a raw .dat file of the ship CTD whose binary scans hold damaged
// stretches: the text header is copied, the scan length is found from the
// data, and only scans whose modular counter continues the one before are
// kept, the scan boundaries being found again after each damaged stretch.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tw::rawrepair {

// Exit codes. A repair that could not go through the whole file (no scan
// length found, no good data after a damaged stretch) tells its caller so.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitIncomplete = 2;

inline constexpr int kMinScanLength = 12;
inline constexpr int kMaxScanLength = 59;

// The scans of the data part and how their counters run.
struct ScanLayout {
  int counterStep = 1;         // scans averaged by the deck unit
  bool systemTimeAppended = false;
  // Where the counter of a scan of `length` bytes lies.
  std::size_t CounterOffset(int length) const {
    return static_cast<std::size_t>(length - (systemTimeAppended ? 5 : 1));
  }
};

// One scan's bytes.
using Scan = std::array<char, kMaxScanLength>;

// Reads scans anywhere in the input file through one window of its bytes,
// so that the repair's memory stays the same however long the file is: the
// repair moves forwards through the file, and its look-aheads (a continuity
// test, a resynchronisation) stay within a few kilobytes.
class ScanReader {
 public:
  explicit ScanReader(std::istream& file);
  std::uint64_t Size() const { return m_size; }
  // The `length` bytes at `pos` into `scan`; false when the file ends (or
  // cannot be read) before them.
  bool Read(std::uint64_t pos, int length, Scan& scan);

 private:
  static constexpr std::size_t kWindow = 64 * 1024;
  std::istream& m_file;
  std::uint64_t m_size = 0;
  std::vector<char> m_window;
  std::uint64_t m_windowStart = 0;
};

enum class Continuity { Pass, Fail, EndOfFile };

// Reads one scan at `pos` and up to 25 more; passes when each continues the
// counter of the one before.
Continuity TestContinuity(ScanReader& file, std::uint64_t pos, int length, const ScanLayout& layout);

// The scan length the data show, or below 12 when none was found.
// `dataStart` is the position after the "*END*" line.
int FindScanLength(ScanReader& file, std::uint64_t dataStart, const ScanLayout& layout);

enum class RepairOutcome {
  Complete,        // the scans ran to the end of the file
  EndOfFile,       // the file ended while looking for good data
  Partial,         // no good data were found after a damaged stretch
};

struct RepairResult {
  RepairOutcome outcome = RepairOutcome::Complete;
  int gaps = 0;
};

// Hands the good scans of `file` from `dataStart` to `keep`, one by one in
// file order. `progress` is called once every 1024 scans read.
RepairResult RepairScans(ScanReader& file, std::uint64_t dataStart, int length, const ScanLayout& layout,
                         const std::function<void()>& progress,
                         const std::function<void(std::string_view)>& keep);

// The whole program: `args` are its command-line arguments after the name.
int Run(const std::vector<std::string>& args, std::istream& console, std::ostream& out);

}  // namespace tw::rawrepair
