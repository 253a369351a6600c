// Peak memory of RawRepair over ship CTD raw files of 64 MiB, 256 MiB and
// 1 GiB, each with a damaged stretch every 10 MiB: the program streams the
// file through a fixed window, so its peak resident set must not grow with
// the file. The repair runs as the program itself in a child process, and
// the peak is the child's (`peak_rss_MiB`).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/Process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kScanLength = 30;
constexpr std::uint64_t kMiB = 1024 * 1024;

// A raw file of `bytes` bytes of 30-byte scans with a modular counter, with
// seven stray bytes every 10 MiB; written in blocks so the writer stays small.
void WriteRawFile(const fs::path& path, std::uint64_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "* Tarnwell Ship CTD raw data\n* Number of Bytes Per Scan = 30\n"
         "* Number of Scans Averaged by the Deck Unit = 1\n*END*\n";
  std::string block;
  std::uint32_t seed = 12345;
  unsigned counter = 0;
  std::uint64_t written = 0, nextDamage = 10 * kMiB;
  while (written < bytes) {
    block.clear();
    for (int i = 0; i < 4096; ++i) {
      for (int b = 0; b < kScanLength - 1; ++b) {
        seed = seed * 1103515245u + 12345u;
        block += static_cast<char>(seed >> 16);
      }
      block += static_cast<char>(counter++ & 0xFF);
    }
    written += block.size();
    if (written >= nextDamage) {
      block += "\x11\x22\x33\x44\x55\x66\x77";
      nextDamage += 10 * kMiB;
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

// Runs RawRepair on `input`, answering its questions; the child's peak
// resident set in MiB, or -1 when it did not run.
double RepairPeakMiB(const fs::path& input, const fs::path& output) {
  const fs::path answers = input.parent_path() / "answers.txt";
  std::ofstream(answers) << input.string() << "\n" << output.string() << "\n";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, answers.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const std::string program = tw::os::ProgramFolder() + "/RawRepair";
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void BM_RawRepairPeakMemory(benchmark::State& state) {
  const auto bytes = static_cast<std::uint64_t>(state.range(0)) * kMiB;
  const fs::path folder = fs::temp_directory_path() / ("bench_rawrepair_" + std::to_string(getpid()));
  fs::create_directories(folder);
  WriteRawFile(folder / "cast.dat", bytes);
  double peak = 0;
  for (auto _ : state) {
    peak = RepairPeakMiB(folder / "cast.dat", folder / "repaired.dat");
    if (peak < 0) state.SkipWithError("RawRepair did not run to the end");
  }
  state.counters["peak_rss_MiB"] = peak;
  state.counters["file_MiB"] = static_cast<double>(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  fs::remove_all(folder);
}
BENCHMARK(BM_RawRepairPeakMemory)->Arg(64)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
