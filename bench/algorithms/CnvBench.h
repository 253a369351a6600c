#pragma once
// What the benchmarks of the algorithm libraries share: a .cnv of a 24 Hz
// cast with 16 columns (pressure, two temperature and conductivity pairs,
// salinities, density, depth, five voltages, scan count, flag) written to a
// temporary folder, and a library's entry run over it as its module calls
// it. Peak memory is the process's resident peak after each run; it must
// not grow with the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/calc/CnvLines.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/Messages.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvField.h"
#include "processing/algorithms/frame/StepdeckMessages.h"

namespace cnvbench {

namespace fs = std::filesystem;

struct SColumn {
  int id, unit, ordinal;
};
inline const std::vector<SColumn> kColumns = {{67, 3, 0},  {81, 6, 0},  {81, 6, 1},  {12, 58, 0}, {12, 58, 1}, {70, 49, 0},
                                       {70, 49, 1}, {15, 53, 0}, {17, 31, 0}, {57, 63, 0}, {91, 45, 0}, {59, 46, 0},
                                       {1, 29, 0},  {30, 66, 0}, {72, -1, 0}, {20, -1, 0}};

// The inputs, written once and removed when the program ends.
class CInputs {
 public:
  ~CInputs() {
    std::error_code ignored;
    if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
  }
  const fs::path& Folder() {
    if (m_folder.empty()) {
      std::string pattern = (fs::temp_directory_path() / "algorithms-bench-XXXXXX").string();
      if (mkdtemp(pattern.data()) != nullptr) m_folder = pattern;
    }
    return m_folder;
  }
  // The input of `megabytes` in the format; empty when it cannot be written.
  std::string Get(long megabytes, bool binary) {
    const std::string key = std::to_string(megabytes) + (binary ? "b" : "a");
    auto found = m_paths.find(key);
    if (found != m_paths.end()) return found->second;
    for (auto& [k, path] : m_paths) std::remove(path.c_str());  // one input at a time on the disk
    m_paths.clear();
    const std::string path = (Folder() / ("cast" + key + ".cnv")).string();
    if (!Write(path, megabytes << 20, binary)) return "";
    m_paths[key] = path;
    return path;
  }

  // Every file of the folder but the inputs: what the runs wrote.
  void RemoveOutputs() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(Folder(), ignored)) {
      bool input = false;
      for (const auto& [key, path] : m_paths) input = input || entry.path() == fs::path(path);
      if (!input) fs::remove_all(entry.path(), ignored);
    }
  }

 private:
  static bool Write(const std::string& path, long long bytes, bool binary) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    std::vector<VARIABLE> variables;
    std::vector<CCnvField> fields(kColumns.size());
    std::string header = "* Tarnwell TWL 264plus Data File:\r\n* FileName = ship.hex\r\n** Ship: benchmark\r\n";
    header += "# nquan = 16\r\n# nvalues = 99999999                              \r\n# units = specified\r\n";
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      VARIABLE v{};
      v.calcID = kColumns[i].id;
      v.unitID = kColumns[i].unit;
      v.ordinal = kColumns[i].ordinal;
      GetVariableNameFromID(&v);
      variables.push_back(v);
      fields[i].Init(v.calcID, v.unitID);
      header += "# name " + std::to_string(i) + " = " + v.name + ": column\r\n";
    }
    for (std::size_t i = 0; i < kColumns.size(); ++i) header += "# span " + std::to_string(i) + " = 0, 0\r\n";
    header += "# interval = seconds: 0.0416667\r\n# start_time = Mar 05 2026 14:07:09\r\n# bad_flag = -9.990e-29\r\n";
    header += std::string("# file_type = ") + (binary ? "binary" : "ascii") + "\r\n*END*\r\n";
    std::fputs(header.c_str(), f);
    long long written = static_cast<long long>(header.size());
    std::vector<double> scan(kColumns.size());
    std::vector<char> row(kColumns.size() * 32 + 64);
    for (long n = 0; written < bytes; ++n) {
      // Down and up casts of 2000 dbar, a few wild points and loops.
      const double phase = static_cast<double>(n % 96000) / 96000.0;
      const double p = 2000.0 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase) + 0.3 * std::sin(n * 0.05);
      const double t = 20.0 - p / 120.0;
      for (std::size_t c = 0; c < scan.size(); ++c) scan[c] = t * (1.0 + 0.01 * static_cast<double>(c));
      scan[0] = p;
      scan[3] = scan[4] = 3.0 + t / 20.0 + (n % 9973 == 0 ? 1.0 : 0.0);
      scan[5] = scan[6] = 35.0 - t / 100.0;
      scan[14] = static_cast<double>(n + 1);
      scan[15] = 0.0;
      std::size_t length;
      if (binary) {
        PackValues(scan.data(), variables.data(), static_cast<int>(scan.size()), reinterpret_cast<unsigned char*>(row.data()));
        length = scan.size() * 4;
      } else {
        length = 0;
        for (std::size_t c = 0; c < scan.size(); ++c) length += static_cast<std::size_t>(fields[c].Format(scan[c], row.data() + length));
        row[length++] = '\r';
        row[length++] = '\n';
      }
      if (std::fwrite(row.data(), 1, length, f) != length) break;
      written += static_cast<long long>(length);
    }
    return std::fclose(f) == 0;
  }

  fs::path m_folder;
  std::map<std::string, std::string> m_paths;
};

inline CInputs g_inputs;

inline long PeakResidentKb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The module's File Setup page as the library's progress window: on the
// benchmark's thread, showing each percentage as the page does.
class CProgressPage : public tw::os::WindowProcedure {
 public:
  CProgressPage() : m_hwnd(tw::os::RegisterWindow(this)) {}
  ~CProgressPage() override { DestroyWindow(m_hwnd); }
  HWND Handle() const { return m_hwnd; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
    if (message == WM_STEPDECK_PROGRESS_POS) {
      m_strPercent = tw::os::CrtFormat("%d%%", static_cast<int>(wParam));
      ++m_nShown;
    }
    return 0;
  }
  long Shown() const { return m_nShown; }

 private:
  HWND m_hwnd;
  std::string m_strPercent;
  long m_nShown = 0;
};

// The library's entry as the module calls it: on a processing thread of its
// own, its messages sent to the page on this thread, which runs its loop
// until the processing thread has ended.
template <typename TRecord>
int RunOnProcessingThread(TRecord& record, int (*entry)(TRecord*), CProgressPage& page) {
  record.m_hProgressWnd = page.Handle();
  std::atomic<bool> ended{false};
  int result = 0;
  std::thread processing([&] {
    result = entry(&record);
    ended.store(true);
    PostMessage(page.Handle(), WM_STEPDECK_THREAD_ENDED, 0, 0);
  });
  tw::os::RunModalLoop([&ended] { return ended.load(); });
  processing.join();
  return result;
}

// The bare library (range 0 of the arguments the size, 1 binary, 2 the module path when non-zero).
template <typename TRecord>
void RunLibrary(benchmark::State& state, const std::function<void(TRecord&)>& setup, int (*entry)(TRecord*)) {
  const bool binary = state.range(1) != 0;
  const std::string input = g_inputs.Get(state.range(0), binary);
  if (input.empty()) {
    state.SkipWithError("no input");
    return;
  }
  const std::string output = (g_inputs.Folder() / "out.cnv").string();
  const long long size = static_cast<long long>(fs::file_size(input));
  const bool modulePath = state.range(2) != 0;
  CProgressPage page;
  for (auto _ : state) {
    int stop = 0, word = 3;
    TRecord record;
    record.m_pStopFlag = &stop;
    record.m_pStateWord = &word;
    record.m_strInputPath = input;
    record.m_strOutputPath = output;
    setup(record);
    if ((modulePath ? RunOnProcessingThread(record, entry, page) : entry(&record)) != 1) {
      state.SkipWithError("the library failed");
      break;
    }
  }
  g_inputs.RemoveOutputs();
  state.SetBytesProcessed(state.iterations() * size);
  // Decimal megabytes of input a second, as the target is stated.
  state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * size) / 1e6,
                                                  benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKb()) / 1024.0;
  if (modulePath) state.counters["percentages_shown"] = static_cast<double>(page.Shown());
}

}  // namespace cnvbench
