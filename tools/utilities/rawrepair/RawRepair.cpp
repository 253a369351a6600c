/*
 * Copies a data file scan by scan and drops stretches where the one-byte counter in the scans
 * stops advancing by its expected step. Run copies the header while taking the counter's layout
 * from it, so the header must be scanned before the data can be judged. FindScanLength then works
 * out the scan size by trial, and RepairScans uses it to hand good scans to a callback. Both rely
 * on TestContinuity, and all data are read through the one window of a ScanReader.
 */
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
// An odd number, so that the sorted estimates have a middle element.
constexpr int kProbes = 7;
constexpr int kProbeOffsets = 100;
constexpr int kResyncOffsets = 10000;

// This text and the next end just before the number, which is read from the rest of the line. For
// the system time the presence of the line is enough.
constexpr std::string_view kBytesPerScan = "* Number of Bytes Per Scan = ";
constexpr std::string_view kScansAveraged = "* Number of Scans Averaged by the Deck Unit = ";
constexpr std::string_view kSystemTime = "* Append System Time to Every Scan";

// The cast keeps the counter in 0 to 255; a plain char may be negative and would then fail the
// comparison in Continues.
unsigned char CounterOf(const Scan& scan, int length, const ScanLayout& layout) {
  return static_cast<unsigned char>(scan[layout.CounterOffset(length)]);
}

bool Continues(unsigned char previous, unsigned char next, const ScanLayout& layout) {
  // The counter wraps at 256: after 250 with step 10 comes 260 % 256 = 4. The second modulo serves
  // negative steps, as % keeps the sign: 0 with step -1 gives -1, then 255.
  int expected = ((previous + layout.counterStep) % 256 + 256) % 256;
  return next == expected;
}

// The line must begin with the prefix, as substr throws when the line is shorter. The copy gives
// strtol a terminated string; it stops at the line end and yields 0 if there is no number.
int NumberAfter(std::string_view line, std::string_view prefix) {
  std::string rest(line.substr(prefix.size()));
  return static_cast<int>(std::strtol(rest.c_str(), nullptr, 10));
}

// The header line with a CR LF line end. A line that already ends in CR LF
// keeps it, and a line without a line end (the file's last bytes) keeps all
// its characters.
std::string RepairLineEnd(std::string_view line) {
  std::string repaired(line);
  // The CR goes in before the last character, so "ab\n" becomes "ab\r\n".
  if (repaired.ends_with('\n') && !repaired.ends_with("\r\n"))
    repaired.insert(repaired.size() - 1, 1, '\r');
  return repaired;
}

}  // namespace

// Keeps a reference to the stream, which must outlive the reader. The flags are cleared first
// because a stream that has failed would refuse the seek. If the size cannot be told it counts as
// 0, and reads of scans then fail.
ScanReader::ScanReader(std::istream& file) : m_file(file) {
  m_file.clear();
  m_file.seekg(0, std::ios::end);
  const std::streamoff end = m_file.tellg();
  m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

// Delivers a whole scan or returns false and leaves the scan as it was. The size check subtracts
// only after pos is known to be within the file, so the unsigned difference cannot wrap.
bool ScanReader::Read(std::uint64_t pos, int length, Scan& scan) {
  const auto n = static_cast<std::uint64_t>(length);
  if (pos > m_size || m_size - pos < n) return false;
  if (pos < m_windowStart || pos + n > m_windowStart + m_window.size()) {
    // The window moves forwards to start at the scan asked for.
    m_window.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, m_size - pos)));
    // An earlier short read leaves the end and fail flags set, and read would then deliver
    // nothing.
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(pos));
    m_file.read(m_window.data(), static_cast<std::streamsize>(m_window.size()));
    // Cutting the window to the bytes that arrived keeps later calls from taking the unfilled rest
    // for file data.
    m_window.resize(static_cast<std::size_t>(std::max<std::streamsize>(m_file.gcount(), 0)));
    m_windowStart = pos;
    if (m_window.size() < n) return false;
  }
  std::copy_n(m_window.begin() + static_cast<std::ptrdiff_t>(pos - m_windowStart), length, scan.begin());
  return true;
}

// Pass needs 26 complete scans, the first and 25 successors, each with the right counter. Near the
// end of the file the answer is EndOfFile even if the scans present are good, unless a wrong
// counter comes first and gives Fail.
Continuity TestContinuity(ScanReader& file, std::uint64_t pos, int length, const ScanLayout& layout) {
  Scan scan;
  if (!file.Read(pos, length, scan)) return Continuity::EndOfFile;
  unsigned char previous = CounterOf(scan, length, layout);
  for (int i = 1; i <= kScansPerTest; ++i) {
    // Both factors are widened before the multiplication, so the position is computed in 64 bits.
    const std::uint64_t at = pos + static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(length);
    if (!file.Read(at, length, scan)) return Continuity::EndOfFile;
    unsigned char counter = CounterOf(scan, length, layout);
    if (!Continues(previous, counter, layout)) return Continuity::Fail;
    previous = counter;
  }
  return Continuity::Pass;
}

// Probes the data at seven places, from 1/8 to 7/8 of its size, and takes the median of the
// lengths found, so a few probes in damaged stretches do not decide the result. Returns -1 when at
// least four probes find nothing.
int FindScanLength(ScanReader& file, std::uint64_t dataStart, const ScanLayout& layout) {
  const std::uint64_t dataSize = file.Size() > dataStart ? file.Size() - dataStart : 0;
  std::array<int, kProbes> estimates{};
  for (int k = 1; k <= kProbes; ++k) {
    // Probe positions count from the start of the file, as the scans of long
    // files lie far beyond the header anyway.
    const std::uint64_t probe = static_cast<std::uint64_t>(k) * dataSize / 8;
    int estimate = -1;
    // A probe can land anywhere within a scan, so successive starting bytes are tried until one
    // lines up.
    for (int offset = 0; offset < kProbeOffsets && estimate < 0; ++offset) {
      // The first length that passes wins. With 30-byte scans and step 1, a trial length of 60
      // sees the counter move by 2 and fails.
      for (int length = kMinScanLength; length <= kMaxScanLength; ++length) {
        if (TestContinuity(file, probe + static_cast<std::uint64_t>(offset), length, layout) ==
            Continuity::Pass) {
          estimate = length;
          break;
        }
      }
    }
    estimates[static_cast<std::size_t>(k - 1)] = estimate;
  }
  // Failed probes hold -1 and sort to the front: -1, -1, -1, 30, 30, 30, 30 still gives 30 at
  // index 3.
  std::sort(estimates.begin(), estimates.end());
  return estimates[kProbes / 2];
}

// Works one scan behind: a scan is passed to keep only after its successor has the right counter,
// or at the end of the file. The callback gets a view into a local buffer that is reused, so it
// must use the bytes before it returns.
RepairResult RepairScans(ScanReader& file, std::uint64_t dataStart, int length, const ScanLayout& layout,
                         const std::function<void()>& progress,
                         const std::function<void(std::string_view)>& keep) {
  RepairResult result;
  const auto scanLength = static_cast<std::uint64_t>(length);
  // The two scans: the one held until the next shows it good, and the next.
  Scan held, next;
  if (!file.Read(dataStart, length, held)) return result;
  std::uint64_t pos = dataStart + scanLength;
  unsigned char current = CounterOf(held, length, layout);
  auto keepHeld = [&] { keep(std::string_view(held.data(), scanLength)); };
  for (long round = 1;; ++round) {
    if (round % 1024 == 0 && progress) progress();
    // This also happens when less than a whole scan remains; those last bytes are not copied.
    if (!file.Read(pos, length, next)) {
      // A clean end: the held scan continued the one before it, so it is good.
      keepHeld();
      result.outcome = RepairOutcome::Complete;
      return result;
    }
    unsigned char counter = CounterOf(next, length, layout);
    if (Continues(current, counter, layout)) {
      keepHeld();
      held = next;
      current = counter;
      pos += scanLength;
      continue;
    }
    // The held scan is followed by damage, so it cannot be trusted either.
    bool found = false;
    // The search starts one scan beyond the one that failed. With 30-byte scans and pos = 300, the
    // held scan at 270 and the one at 300 are both dropped, and starts from 330 on are tried byte
    // by byte.
    for (int offset = 0; offset < kResyncOffsets && !found; ++offset) {
      const std::uint64_t start = pos + scanLength + static_cast<std::uint64_t>(offset);
      switch (TestContinuity(file, start, length, layout)) {
        case Continuity::Pass:
          // The test reports only a result, so the first scan of the good run is read again here.
          // It is held, not yet written, like the first scan of the file.
          file.Read(start, length, held);
          current = CounterOf(held, length, layout);
          pos = start + scanLength;
          ++result.gaps;
          // Leaves only the switch; the loop ends because found is now set.
          found = true;
          break;
        // Too little data remain to prove a good run, so the held scan and everything after it
        // stay out of the output.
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
  if (!tw::datfiles::AskForFiles(console, out, files, tw::datfiles::InputReading::Stream))
    return kExitError;

  ScanLayout layout;
  int headerLength = 0;
  bool lengthFound = false;
  bool stepFound = false;
  std::size_t dataStart = 0;
  // The callback copies each line as it comes and picks up the layout on the way, so the header
  // goes into the output before any scan.
  auto header = tw::datfiles::ScanHeader(files.inputFile, dataStart, [&](std::string_view line) {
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
  // A file refused for its header fails the run: the output is not made, and
  // a file of its name stays as it was.
  if (header != tw::datfiles::HeaderResult::Ok) {
    tw::datfiles::PrintHeaderError(out, header);
    files.staged.Abandon();
    return kExitError;
  }
  if (!lengthFound) {
    out << "error -> did not find line containing:" << kBytesPerScan << "\n";
    files.staged.Abandon();
    return kExitError;
  }
  if (!stepFound) {
    out << "warning -> did not find line containing:" << kScansAveraged << "\n";
    // The scans can still be checked without this line, on the assumption that the counter rises
    // by 1 per scan.
    layout.counterStep = 1;
  }

  ScanReader reader(files.inputFile);
  int length = FindScanLength(reader, dataStart, layout);
  if (length < kMinScanLength) {
    out << "error --> unable to determine scan length in data file\n"
        << "dat file not repaired\n";
    // The output is still finished here, with only the header written to it.
    return tw::datfiles::FinishOutput(out, files) ? kExitIncomplete : kExitError;
  }

  RepairResult repair = RepairScans(
      reader, dataStart, length, layout, [&] { out << "." << std::flush; },
      [&](std::string_view scan) { files.output.write(scan.data(), static_cast<std::streamsize>(scan.size())); });
  if (repair.outcome == RepairOutcome::Partial)
    out << "\nwarning --> could not find good data segment\n";

  // The length in the header is used only for this warning; the scans were cut by the length found
  // in the data.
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
  // A failure to finish the output outranks the code chosen above, whatever the repair found.
  if (!tw::datfiles::FinishOutput(out, files)) return kExitError;
  return code;
}

}  // namespace tw::rawrepair
