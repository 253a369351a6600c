// The auto-fire terminal's scan-block upload through the sampler, on the
// real clock: a TWL 69plus behind the auto-fire module, paced at 38400 baud
// (8N1, at most 3,840 characters a second), uploaded whole into one .hex by
// blocks of the given scans; reports the data characters a second from the
// first block request to the end of the last block, and their share of the
// line (target: 95 % or more).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/AutofireBench.h"
#include "bench/ScratchFolder.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/Upload69plus.h"

namespace {

using namespace ptaf;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 45;  // COM46
constexpr long kBaud = 38400;

// The upload with its file chosen, timed from its first block request to
// the end of its file.
class CTimedUpload : public CUpload69plus {
 public:
  CTimedUpload(const CSettings* settings, std::string path) : CUpload69plus(settings), m_path(std::move(path)) {}
  ~CTimedUpload() override { WaitForThread(); }
  int GetUploadParameters() override {
    selection = SUploadSelection{UPLOAD_ALL_DATA_SINGLE_FILE, firstCast, lastCast, 1};
    fileNames.SetPath(m_path);
    return 1;
  }
  bool RequestBlock(int first, int last) override {
    if (!m_bStarted) {
      m_start = Clock::now();
      m_bStarted = true;
    }
    return CUpload69plus::RequestBlock(first, last);
  }
  int UploadRange(const std::string& path, int first, int last, const std::string& castText) override {
    const int result = CUpload69plus::UploadRange(path, first, last, castText);
    seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
    whole = result == 1;
    return result;
  }
  std::atomic<double> seconds{0};
  std::atomic<bool> whole{false};

 private:
  std::string m_path;
  Clock::time_point m_start;
  bool m_bStarted = false;
};

void BM_ScanBlocksAt38400(benchmark::State& state) {
  const int blockScans = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const tw::bench::CScratchFolder folder("bench_scan_upload");
    const std::string path = (folder.Path() / "cast.hex").string();
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kPort;
    options.line.line.baud = kBaud;
    options.line.paced = true;
    options.firingController = "AFM";
    options.ctd = "TWL69plus";
    options.classicCommands = true;
    options.profiles = 1;
    options.settings.startAwake = true;
    options.settings.sleepAfterMs = 0;
    tw::bench::CAutofireBench bench(options, kAFM69plus, [&](CSettings& s) {
      s.m_BaudRate = s.m_UploadBaudRate = static_cast<int>(kBaud);
      s.m_DataBits = 8;
      s.m_Parity = 'N';
      s.m_HeaderOptionCTD = 2;
      s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE;
      s.m_UploadBlockSize = blockScans;
    });
    if (!bench.Started()) {
      state.SkipWithError(("cannot start: " + bench.error).c_str());
      return;
    }
    bench.OnCtdLine(kBaud);
    auto upload = std::make_unique<CTimedUpload>(bench.frame.settings.get(), path);
    CTimedUpload* running = upload.get();
    bench.RunUpload(std::move(upload), [&] { return running->seconds > 0; });
    const std::uintmax_t bytes = std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
    if (!running->whole) {
      state.SkipWithError("the upload did not end whole");
      return;
    }
    // The data: the file without its header (its last line "*END*").
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string content(bytes, '\0');
    if (file) {
      content.resize(std::fread(content.data(), 1, bytes, file));
      std::fclose(file);
    }
    const std::size_t end = content.find("\r\n*END*\r\n");
    const double data = end == std::string::npos ? 0.0 : static_cast<double>(content.size() - end - 9);
    const double perSecond = data / running->seconds;
    state.counters["characters_per_second"] = perSecond;
    state.counters["share_of_line_percent"] = 100.0 * perSecond / (kBaud / 10.0);
    state.counters["seconds"] = running->seconds.load();
  }
}
BENCHMARK(BM_ScanBlocksAt38400)->Arg(250)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
