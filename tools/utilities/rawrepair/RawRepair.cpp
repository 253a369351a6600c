#include "tools/utilities/rawrepair/RawRepair.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>

#include "platform/os/NumberFormat.h"
#include "tools/utilities/datfiles/DatFiles.h"

namespace tw::rawrepair {
namespace {

using tw::datfiles::StartsWithNoCase;
using tw::os::CrtFormat;

constexpr int kScansPerTest = 25;
constexpr int kProbes = 7;
constexpr int kProbeOffsets = 100;
constexpr int kResyncOffsets = 10000;

constexpr std::string_view kBytesPerScan = "* Number of Bytes Per Scan = ";
constexpr std::string_view kScansAveraged = "* Number of Scans Averaged by the Deck Unit = ";
constexpr std::string_view kSystemTime = "* Append System Time to Every Scan";

unsigned char CounterAt(std::string_view file, std::size_t scan, int length,
                        const ScanLayout& layout) {
  return static_cast<unsigned char>(file[scan + layout.CounterOffset(length)]);
}

bool Continues(unsigned char previous, unsigned char next, const ScanLayout& layout) {
  int expected = ((previous + layout.counterStep) % 256 + 256) % 256;
  return next == expected;
}

bool ScanFits(std::string_view file, std::size_t pos, int length) {
  return pos <= file.size() && file.size() - pos >= static_cast<std::size_t>(length);
}

int NumberAfter(std::string_view line, std::string_view prefix) {
  std::string rest(line.substr(prefix.size()));
  return static_cast<int>(std::strtol(rest.c_str(), nullptr, 10));
}

// The header line with a CR LF line end. A line that already ends in CR LF
// keeps it, and a line without a line end (the file's last bytes) keeps all
// its characters.
std::string RepairLineEnd(std::string_view line) {
  std::string repaired(line);
  if (repaired.ends_with('\n') && !repaired.ends_with("\r\n"))
    repaired.insert(repaired.size() - 1, 1, '\r');
  return repaired;
}

}  // namespace

Continuity TestContinuity(std::string_view file, std::size_t pos, int length,
                          const ScanLayout& layout) {
  if (!ScanFits(file, pos, length)) return Continuity::EndOfFile;
  unsigned char previous = CounterAt(file, pos, length, layout);
  for (int i = 1; i <= kScansPerTest; ++i) {
    std::size_t scan = pos + static_cast<std::size_t>(i) * static_cast<std::size_t>(length);
    if (!ScanFits(file, scan, length)) return Continuity::EndOfFile;
    unsigned char counter = CounterAt(file, scan, length, layout);
    if (!Continues(previous, counter, layout)) return Continuity::Fail;
    previous = counter;
  }
  return Continuity::Pass;
}

int FindScanLength(std::string_view file, std::size_t dataStart, const ScanLayout& layout) {
  std::size_t dataSize = file.size() > dataStart ? file.size() - dataStart : 0;
  std::array<int, kProbes> estimates{};
  for (int k = 1; k <= kProbes; ++k) {
    // Probe positions count from the start of the file, as the scans of long
    // files lie far beyond the header anyway.
    std::size_t probe = static_cast<std::size_t>(k) * dataSize / 8;
    int estimate = -1;
    for (int offset = 0; offset < kProbeOffsets && estimate < 0; ++offset) {
      for (int length = kMinScanLength; length <= kMaxScanLength; ++length) {
        if (TestContinuity(file, probe + offset, length, layout) == Continuity::Pass) {
          estimate = length;
          break;
        }
      }
    }
    estimates[static_cast<std::size_t>(k - 1)] = estimate;
  }
  std::sort(estimates.begin(), estimates.end());
  return estimates[kProbes / 2];
}

RepairResult RepairScans(std::string_view file, std::size_t dataStart, int length,
                         const ScanLayout& layout, const std::function<void()>& progress) {
  RepairResult result;
  const std::size_t scanLength = static_cast<std::size_t>(length);
  if (!ScanFits(file, dataStart, length)) return result;
  std::size_t held = dataStart;
  std::size_t pos = held + scanLength;
  unsigned char current = CounterAt(file, held, length, layout);
  auto keepHeld = [&] { result.scans.append(file.substr(held, scanLength)); };
  for (long round = 1;; ++round) {
    if (round % 1024 == 0 && progress) progress();
    std::size_t next = pos;
    if (!ScanFits(file, next, length)) {
      // A clean end: the held scan continued the one before it, so it is good.
      keepHeld();
      result.outcome = RepairOutcome::Complete;
      return result;
    }
    unsigned char counter = CounterAt(file, next, length, layout);
    if (Continues(current, counter, layout)) {
      keepHeld();
      held = next;
      current = counter;
      pos = next + scanLength;
      continue;
    }
    // The held scan is followed by damage, so it cannot be trusted either.
    bool found = false;
    for (int offset = 0; offset < kResyncOffsets && !found; ++offset) {
      std::size_t start = next + scanLength + static_cast<std::size_t>(offset);
      switch (TestContinuity(file, start, length, layout)) {
        case Continuity::Pass:
          held = start;
          current = CounterAt(file, held, length, layout);
          pos = held + scanLength;
          ++result.gaps;
          found = true;
          break;
        case Continuity::EndOfFile:
          result.outcome = RepairOutcome::EndOfFile;
          return result;
        case Continuity::Fail:
          break;
      }
    }
    if (!found) {
      result.outcome = RepairOutcome::Partial;
      return result;
    }
  }
}

int Run(const std::vector<std::string>& args, std::istream& console, std::ostream& out) {
  bool fixLines = std::any_of(args.begin(), args.end(), [](const std::string& a) {
    return tw::datfiles::EqualNoCase(a, "-fixline");
  });
  out << "RawRepair V 1.4\n";
  if (fixLines) out << "repairing header section\n";

  tw::datfiles::RepairFiles files;
  if (!tw::datfiles::AskForFiles(console, out, files)) return kExitError;

  ScanLayout layout;
  int headerLength = 0;
  bool lengthFound = false;
  bool stepFound = false;
  std::size_t dataStart = 0;
  auto header = tw::datfiles::ScanHeader(files.input, dataStart, [&](std::string_view line) {
    if (StartsWithNoCase(line, kBytesPerScan)) {
      headerLength = NumberAfter(line, kBytesPerScan);
      lengthFound = true;
    } else if (StartsWithNoCase(line, kScansAveraged)) {
      layout.counterStep = NumberAfter(line, kScansAveraged);
      stepFound = true;
    } else if (StartsWithNoCase(line, kSystemTime)) {
      layout.systemTimeAppended = true;
    }
    if (fixLines)
      files.output << RepairLineEnd(line);
    else
      files.output << line;
  });
  if (header != tw::datfiles::HeaderResult::Ok) {
    tw::datfiles::PrintHeaderError(out, header);
    tw::datfiles::FinishOutput(out, files);
    return kExitError;
  }
  if (!lengthFound) {
    out << "error -> did not find line containing:" << kBytesPerScan << "\n";
    tw::datfiles::FinishOutput(out, files);
    return kExitError;
  }
  if (!stepFound) {
    out << "warning -> did not find line containing:" << kScansAveraged << "\n";
    layout.counterStep = 1;
  }

  int length = FindScanLength(files.input, dataStart, layout);
  if (length < kMinScanLength) {
    out << "error --> unable to determine scan length in data file\n"
        << "dat file not repaired\n";
    return tw::datfiles::FinishOutput(out, files) ? kExitIncomplete : kExitError;
  }

  RepairResult repair = RepairScans(files.input, dataStart, length, layout,
                                    [&] { out << "." << std::flush; });
  files.output << repair.scans;
  if (repair.outcome == RepairOutcome::Partial)
    out << "\nwarning --> could not find good data segment\n";

  if (length != headerLength)
    out << CrtFormat("Warning, scan length in header = %d bytes, scan length in data = %d bytes\n",
                     headerLength, length);
  int code = kExitOk;
  if (repair.outcome == RepairOutcome::Partial) {
    // Even without a counted gap the data after the failed stretch are lost.
    out << CrtFormat("\ndat file partially repaired, %d data gaps found\n", repair.gaps);
    code = kExitIncomplete;
  } else if (repair.gaps > 0) {
    out << CrtFormat("\ndat file repaired, %d data gaps found\n", repair.gaps);
  } else if (repair.outcome == RepairOutcome::EndOfFile) {
    out << "\nunable to repair bad section at end of file\n";
    code = kExitIncomplete;
  } else {
    out << "\ndata file ok, no data gaps found\n";
  }
  if (!tw::datfiles::FinishOutput(out, files)) return kExitError;
  return code;
}

}  // namespace tw::rawrepair
