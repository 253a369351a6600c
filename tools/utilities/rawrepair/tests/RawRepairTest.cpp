/*
 * Builds raw files from pseudo-random scans with a running counter, damages them at known places
 * and compares the repaired file byte for byte. ScanMaker yields the scans, Header the text before
 * them and Join a stretch of them, so the expected output is put together from the same pieces as
 * the input. Some tests call Run in this process, others start the built program and feed it the
 * two file names on standard input. The files have fixed names in the current directory, so a
 * later run in a test overwrites those of an earlier one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/rawrepair/RawRepair.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::WriteFile;
using tw::testsupport::RunProgram;

// Scans of a raw file: pseudo-random bytes with a modular counter at the end
// (or before the four bytes of system time).
struct ScanMaker {
  // The tests fill these fields by position, as in {26, 1, 0, false}, so their order matters; the
  // seed is left at its default there.
  int length = 30;
  int step = 1;
  int firstCounter = 0;
  bool systemTime = false;
  uint32_t seed = 12345;

  // The counter starts again at firstCounter on each call, but the random bytes go on from where
  // the last call left the seed. Two calls thus give scans with the same counters and different
  // data.
  std::vector<std::string> Make(int count) {
    std::vector<std::string> scans;
    int counter = firstCounter;
    for (int i = 0; i < count; ++i) {
      std::string scan(static_cast<std::size_t>(length), '\0');
      for (auto& c : scan) c = static_cast<char>(Next());
      // Must agree with ScanLayout::CounterOffset: with 17-byte scans and system time the counter
      // lies at index 12, and the four bytes 13 to 16 follow it.
      scan[static_cast<std::size_t>(length - (systemTime ? 5 : 1))] = static_cast<char>(counter);
      // With step 4 the counter runs 246, 250, 254 and then 258 % 256 = 2.
      counter = (counter + step) % 256;
      scans.push_back(scan);
    }
    return scans;
  }
  std::string Garbage(int count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (auto& c : bytes) c = static_cast<char>(Next());
    return bytes;
  }
  uint8_t Next() {
    // A linear congruential generator whose 32-bit unsigned arithmetic wraps by definition, so a
    // test sees the same bytes on every run. Bits 16 to 23 are taken because the lowest bits of
    // such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  }
};

std::string Header(int bytesPerScan, int averaged, bool systemTime = false) {
  std::string h = "* Tarnwell Ship CTD raw data\n* Software version 7.1\n";
  h += "* Number of Bytes Per Scan = " + std::to_string(bytesPerScan) + "\n";
  // Zero leaves the line out, which is how a test gets a header without a counter step.
  if (averaged > 0) h += "* Number of Scans Averaged by the Deck Unit = " + std::to_string(averaged) + "\n";
  if (systemTime) h += "* Append System Time to Every Scan\n";
  h += "*END*\n";
  return h;
}

// Takes scans from `from` up to but not including `to`, so Join(s, 0, 200) and Join(s, 202, 400)
// leave out exactly scans 200 and 201.
std::string Join(const std::vector<std::string>& scans, std::size_t from, std::size_t to) {
  std::string all;
  for (std::size_t i = from; i < to; ++i) all += scans[i];
  return all;
}

struct Outcome {
  int code;
  std::string console;
  std::string output;
};

// Runs the repair in this process, as the program's main does.
Outcome RepairInProcess(const std::string& file, std::vector<std::string> args = {}) {
  WriteFile("in.dat", file);
  std::istringstream console("in.dat out.dat\n");
  std::ostringstream out;
  int code = tw::rawrepair::Run(args, console, out);
  return {code, out.str(), ReadFile("out.dat")};
}

// The names typed in are not echoed to the captured output, so both prompts stand on one line with
// nothing between them.
const std::string kBanner = "RawRepair V 1.4\ninput file = output file = ";

}  // namespace

// Seven stray bytes are no multiple of the 30-byte scan, so all scans after them lie off the old
// boundaries and the repair has to find the new ones.
TEST(RawRepair, StrayBytesCostTheScanBeforeAndTheShiftedScanOnly) {
  ScanMaker maker;
  auto scans = maker.Make(400);
  std::string file = Header(30, 1) + Join(scans, 0, 201) + "\x11\x22\x33\x44\x55\x66\x77" +
                     Join(scans, 201, 400);
  WriteFile("cast01.dat", file);

  auto run = RunProgram(BinPath("RawRepair"), {}, "cast01.dat\nrepaired.dat\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kBanner + "\ndat file repaired, 1 data gaps found\n");
  // Scan 200 was followed by the damage and scan 201 was shifted by it; the
  // file's last scan is kept.
  EXPECT_EQ(ReadFile("repaired.dat"), Header(30, 1) + Join(scans, 0, 200) + Join(scans, 202, 400));
}

TEST(RawRepair, DamageAnywhereInALongFileIsMendedAsInAShortOne) {
  // The file is read as the repair goes, through a window of 64 KiB: damage
  // before, across and after its edges loses the same scans as anywhere else.
  ScanMaker maker;
  auto scans = maker.Make(12000);  // 360 kB
  // Stray bytes before scans 1500 (in the first window), 2184 (across the
  // first window's edge), 4369 and 9000; each costs the scan before and the
  // scan it shifts.
  const std::size_t damaged[] = {1500, 2184, 4369, 9000};
  std::string file = Header(30, 1), expected = Header(30, 1);
  std::size_t written = 0, kept = 0;
  for (std::size_t at : damaged) {
    // The stray bytes are drawn after all scans were made, so they do not alter the scans. Eleven
    // bytes shift the boundaries anew at each damaged place.
    file += Join(scans, written, at) + maker.Garbage(11);
    written = at;
    // For damage before scan 1500 this adds scans up to 1498; 1499 and 1500 are lost, and the next
    // stretch starts at 1501.
    expected += Join(scans, kept, at - 1);
    kept = at + 1;
  }
  file += Join(scans, written, scans.size());
  expected += Join(scans, kept, scans.size());
  auto result = RepairInProcess(file);
  EXPECT_EQ(result.code, 0);
  // A file this long also prints progress dots, so only the closing message is looked for.
  EXPECT_NE(result.console.find("\ndat file repaired, 4 data gaps found\n"), std::string::npos) << result.console;
  EXPECT_EQ(result.output, expected);
}

TEST(RawRepair, IntactFilesKeepEveryScanWhateverTheirCounterLayout) {
  struct Case {
    const char* name;
    int length, step, firstCounter;
    bool systemTime;
  };
  // The lengths 59 and 12 are the limits kMaxScanLength and kMinScanLength. Each case has 300
  // scans, enough for the counters to pass 255 at least once, whatever the step.
  const Case cases[] = {
      {"counter wraps 255 to 0", 30, 1, 200, false},
      {"step 4 wraps 254 to 2", 22, 4, 246, false},
      {"counter before the system time", 17, 1, 0, true},
      {"longest scans", 59, 2, 9, false},
      {"shortest scans", 12, 1, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScanMaker maker{c.length, c.step, c.firstCounter, c.systemTime};
    auto scans = maker.Make(300);
    std::string header = Header(c.length, c.step, c.systemTime);
    auto result = RepairInProcess(header + Join(scans, 0, scans.size()));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.console, kBanner + "\ndata file ok, no data gaps found\n");
    EXPECT_EQ(result.output, header + Join(scans, 0, scans.size()));
  }
}

TEST(RawRepair, ScanLengthComesFromTheDataAndAMissingStepIsOne) {
  ScanMaker maker{26, 1, 0, false};
  auto scans = maker.Make(300);
  // The header claims 24 bytes and names no counter step, while the scans are 26 bytes long with
  // step 1. The repair must warn about both, then go by the length found in the data.
  std::string header = Header(24, 0);
  auto result = RepairInProcess(header + Join(scans, 0, scans.size()));
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.console,
            kBanner +
                "warning -> did not find line containing:* Number of Scans Averaged by the Deck Unit = \n"
                "Warning, scan length in header = 24 bytes, scan length in data = 26 bytes\n"
                "\ndata file ok, no data gaps found\n");
  EXPECT_EQ(result.output, header + Join(scans, 0, scans.size()));
}

TEST(RawRepair, ShowsItsProgressEvery1024Scans) {
  ScanMaker maker;
  // 2100 scans pass the marks at 1024 and 2048, hence the two dots expected below.
  auto scans = maker.Make(2100);
  std::string file = Header(30, 1) + Join(scans, 0, scans.size());
  auto result = RepairInProcess(file);
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.console, kBanner + "..\ndata file ok, no data gaps found\n");
  EXPECT_EQ(result.output, file);
}

TEST(RawRepair, RepairsThatCannotFinishEndNonZero) {
  ScanMaker maker;
  auto good = maker.Make(1000);
  // The counters of these scans start at 0 again, while the good scans before the damage end at
  // 999 % 256 = 231.
  auto tail = maker.Make(200);
  std::string header = Header(30, 1);

  // Far more damage than the resynchronisation searches: the rest is lost.
  auto partial = RepairInProcess(header + Join(good, 0, 1000) + maker.Garbage(12000) +
                                 Join(tail, 0, 200));
  EXPECT_EQ(partial.code, tw::rawrepair::kExitIncomplete);
  EXPECT_EQ(partial.console, kBanner +
                                 "\nwarning --> could not find good data segment\n"
                                 "\ndat file partially repaired, 0 data gaps found\n");
  // Scan 999 is dropped because the garbage follows it and its successor's counter does not fit.
  // What was kept before the damage is still written, although the exit code reports an incomplete
  // repair.
  EXPECT_EQ(partial.output, header + Join(good, 0, 999));

  // Damage among the last scans: no 25 good scans follow it.
  std::string damaged = Join(good, 0, 300);
  // Byte 29 of scan 290 is its counter, which changes from 34 to 98. Only nine scans, 291 to 299,
  // come after it, and scan 289 is lost as the one before the damage.
  damaged[290 * 30 + 29] ^= 0x40;
  auto atEnd = RepairInProcess(header + damaged);
  EXPECT_EQ(atEnd.code, tw::rawrepair::kExitIncomplete);
  EXPECT_EQ(atEnd.console, kBanner + "\nunable to repair bad section at end of file\n");
  EXPECT_EQ(atEnd.output, header + Join(good, 0, 289));

  // Too little data to find the scan length: the output holds the header.
  auto noLength = RepairInProcess(header + Join(good, 0, 10));
  EXPECT_EQ(noLength.code, tw::rawrepair::kExitIncomplete);
  EXPECT_EQ(noLength.console, kBanner +
                                  "error --> unable to determine scan length in data file\n"
                                  "dat file not repaired\n");
  // The output file is still made here, unlike after a header error, which leaves an existing file
  // alone.
  EXPECT_EQ(noLength.output, header);
}

TEST(RawRepair, HeaderErrorsEndWithExitCodeOne) {
  ScanMaker maker;
  std::string scans = Join(maker.Make(100), 0, 100);
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  // The last case shows that the end mark is matched with its case: *end* does not close the
  // header, so the file runs out first.
  const Case cases[] = {
      {"no Tarnwell line", "* Other maker\n*END*\n" + scans,
       "error -> first line of data file must start with * Tarnwell\n"},
      {"no scan length line", "* Tarnwell\n*END*\n" + scans,
       "error -> did not find line containing:* Number of Bytes Per Scan = \n"},
      {"no *END* line", "* Tarnwell\n* Number of Bytes Per Scan = 30\n*end*\n",
       "error -> end of file before a header line beginning with *END*\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.dat", c.file);
    WriteFile("out.dat", "an earlier repair");
    auto run = RunProgram(BinPath("RawRepair"), {}, "bad.dat out.dat\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, kBanner + c.message);
    // The failed run leaves no output of its own: the earlier file stays, nothing beside it.
    EXPECT_EQ(ReadFile("out.dat"), "an earlier repair");
    for (const auto& entry : std::filesystem::directory_iterator("."))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

// Names that differ only in case, or by a leading ./, count as the same file. In the last case
// a.dat also lacks a scan length line, yet the expected error is about the output, so that is
// opened before the header is judged.
TEST(RawRepair, RefusesToWriteOverItsInputAndReportsFilesItCannotOpen) {
  WriteFile("a.dat", "* Tarnwell\n");
  const std::string same = "error -> input and output file names must be different\n";
  struct Case {
    std::string dialogue, message;
  };
  const Case cases[] = {
      {"a.dat A.DAT\n", same},
      {"a.dat ./a.dat\n", same},
      {"missing.dat out.dat\n", "error -> can not open missing.dat for read\n"},
      {"a.dat no/such/folder/out.dat\n", "error -> can not open no/such/folder/out.dat for write\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialogue);
    auto run = RunProgram(BinPath("RawRepair"), {}, c.dialogue);
    EXPECT_EQ(run.exitCode, 1);
    // A missing input ends the run before the output prompt, so the banner stops after the first
    // question.
    std::string banner = c.message.find("for read") != std::string::npos
                             ? "RawRepair V 1.4\ninput file = "
                             : kBanner;
    EXPECT_EQ(run.out, banner + c.message);
  }
  EXPECT_EQ(ReadFile("a.dat"), "* Tarnwell\n");
}

TEST(RawRepair, FixlineGivesTheHeaderCrLfLineEnds) {
  ScanMaker maker;
  auto scans = maker.Make(300);
  // The line ends are mixed on purpose: a bare LF, a CRLF that must not gain a second CR, and an
  // empty line. The scans after the header may hold LF bytes by chance and must come through
  // unchanged.
  std::string header = "* Tarnwell Ship CTD\n* Number of Bytes Per Scan = 30\r\n\n*END*\n";
  WriteFile("in.dat", header + Join(scans, 0, 300));
  // The option is spelled unlike in the usage text to show that its case does not matter.
  auto run = RunProgram(BinPath("RawRepair"), {"-FixLine"}, "in.dat out.dat\n");
  EXPECT_EQ(run.exitCode, 0);
  // Only the start is compared, since the header names no counter step and a warning follows the
  // prompts.
  EXPECT_EQ(run.out.rfind("RawRepair V 1.4\nrepairing header section\ninput file = ", 0), 0u);
  EXPECT_EQ(ReadFile("out.dat"),
            "* Tarnwell Ship CTD\r\n* Number of Bytes Per Scan = 30\r\n\r\n*END*\r\n" +
                Join(scans, 0, 300));
}

TEST(RawRepair, AFullDiskOrAKilledRunLeavesNoPartialOutput) {
  ScanMaker maker;
  WriteFile("cast.dat", Header(30, 1) + Join(maker.Make(400), 0, 400));
  // Writes to /dev/full fail with a "no space" error on Linux. The error appears after the success
  // message, so the exit code is what tells a caller of the failure.
  auto full = RunProgram(BinPath("RawRepair"), {}, "cast.dat /dev/full\n");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.out, kBanner + "\ndata file ok, no data gaps found\nerror -> can not write /dev/full\n");

  // A disk that fills up, and a run that the file size limit's signal kills:
  // the previous repaired file stays as it was.
  WriteFile("repaired.dat", "previous");
  // With XFSZ ignored, a write beyond the limit fails and the program can end by itself; without
  // the trap the signal kills it. The 12000 bytes of scans exceed the limit in either block size
  // shells use, 512 or 1024 bytes, and exec passes limit and trap on to the program.
  for (const char* limit : {"trap '' XFSZ; ulimit -f 4; ", "ulimit -f 4; "}) {
    SCOPED_TRACE(limit);
    auto run = RunProgram("/bin/sh", {"-c", std::string(limit) + "exec '" + BinPath("RawRepair").string() + "'"},
                          "cast.dat repaired.dat\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(ReadFile("repaired.dat"), "previous");
  }
}
