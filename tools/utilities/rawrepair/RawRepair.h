#pragma once
// Repair of a raw .dat file of the ship CTD whose binary scans hold damaged
// stretches: the text header is copied, the scan length is found from the
// data, and only scans whose modular counter continues the one before are
// kept, the scan boundaries being found again after each damaged stretch.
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

enum class Continuity { Pass, Fail, EndOfFile };

// Reads one scan at `pos` and up to 25 more; passes when each continues the
// counter of the one before.
Continuity TestContinuity(std::string_view file, std::size_t pos, int length,
                          const ScanLayout& layout);

// The scan length the data show, or below 12 when none was found.
// `dataStart` is the position after the "*END*" line.
int FindScanLength(std::string_view file, std::size_t dataStart, const ScanLayout& layout);

enum class RepairOutcome {
  Complete,        // the scans ran to the end of the file
  EndOfFile,       // the file ended while looking for good data
  Partial,         // no good data were found after a damaged stretch
};

struct RepairResult {
  RepairOutcome outcome = RepairOutcome::Complete;
  int gaps = 0;
  std::string scans;  // the scans kept, back to back
};

// Copies the good scans of `file` from `dataStart`. `progress` is called
// once every 1024 scans read.
RepairResult RepairScans(std::string_view file, std::size_t dataStart, int length,
                         const ScanLayout& layout, const std::function<void()>& progress);

// The whole program: `args` are its command-line arguments after the name.
int Run(const std::vector<std::string>& args, std::istream& console, std::ostream& out);

}  // namespace tw::rawrepair
