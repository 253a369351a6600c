// bench_upload: MB/s of an unpaced binary upload through link, queue, reply
// parser, capture node and data file writer, with the process's peak memory;
// and MB/s of the converters' shared hexadecimal decoding.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Clock.h"
#include "platform/os/Messages.h"
#include "terminal/conversion/Convert.h"
#include "terminal/uploadsim/UploadSession.h"

namespace {

class CCountingConverter : public TWTerminal::CConvert {
 public:
  int ParseAndConvert() override { return 0; }
  uint32_t ThreadFunction() override { return 0; }
  int ProcessSample(const unsigned char* sample) override {
    sum += sample[0];
    return 1;
  }
  int Feed(const char* text, std::size_t size, int length) { return ProcessHexData(text, size, length); }
  unsigned long sum = 0;
};

void HexDecoding(benchmark::State& state) {
  std::string text;
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < (1 << 20); ++i) {
    if (i % 16 == 0) text += "\r\n";
    text += kDigits[(i * 7) & 15];
    text += kDigits[(i * 13) & 15];
  }
  CCountingConverter converter;
  for (auto _ : state) {
    for (std::size_t at = 0; at < text.size(); at += 65536)
      converter.Feed(text.data() + at, std::min<std::size_t>(65536, text.size() - at), 22);
  }
  benchmark::DoNotOptimize(converter.sum);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(HexDecoding)->Unit(benchmark::kMillisecond);

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct SUploadFigures {
  int result = 0;
  long long uploaded = 0, inMemory = 0, blockCharacters = 0;
  unsigned long long blockMilliseconds = 0;
};

// One whole upload of a TWL 69plus of `bytes` bytes of memory; false (the
// benchmark skipped) when the instrument or the port cannot be had.
bool Upload(benchmark::State& state, uint32_t bytes, long baud, bool paced, TWTerminal::SUploadSessionOptions upload,
            SUploadFigures& figures) {
  tw::instruments::SSimulatedInstrumentOptions options;
  options.line.port = upload.port;
  options.line.line.baud = baud;
  options.line.paced = paced;
  options.samples = bytes / 11;  // samples of 11 bytes
  options.profiles = 1;
  tw::instruments::CSimulatedInstrument instrument(options);
  std::string error;
  if (!instrument.Start(&error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  upload.baud = static_cast<int>(baud);
  TWTerminal::CUploadSession session;
  if (!session.Open(upload)) {
    state.SkipWithError("the port cannot be opened");
    return false;
  }
  figures.result = session.RunWithMessageLoop();
  figures.uploaded = session.GetBytesUploaded();
  figures.inMemory = session.GetBytesInMemory();
  figures.blockCharacters = session.GetBlockCharacters();
  figures.blockMilliseconds = session.GetBlockMilliseconds();
  session.Close();
  instrument.Stop();
  if (figures.result != 1) state.SkipWithError(session.GetFailure().c_str());
  return figures.result == 1;
}

void BinaryUpload(benchmark::State& state) {
  TWTerminal::SUploadSessionOptions upload;
  upload.port = 58;
  upload.binary = true;
  upload.outputPath = (std::filesystem::temp_directory_path() / "bench_upload.xml").string();
  for (auto _ : state) {
    SUploadFigures figures;
    if (!Upload(state, static_cast<uint32_t>(state.range(0)) << 20, 9600, false, upload, figures)) break;
    state.counters["uploaded_bytes"] = static_cast<double>(figures.uploaded);
    state.SetBytesProcessed(state.bytes_processed() + figures.inMemory);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
  std::filesystem::remove(upload.outputPath);
}
// 1 GB is the target's size; 16 MB the run its peak memory is compared with
// (each in a process of its own: the peak is the process's).
BENCHMARK(BinaryUpload)->Arg(16)->Arg(64)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The line's use at 115200 baud, paced as a real line: characters received
// per second against the line's 11,520.
void PacedHexUpload(benchmark::State& state) {
  TWTerminal::SUploadSessionOptions upload;
  upload.port = 57;
  upload.blockSize = static_cast<int>(state.range(1));
  upload.outputPath = (std::filesystem::temp_directory_path() / "bench_upload_paced.xml").string();
  for (auto _ : state) {
    SUploadFigures figures;
    if (!Upload(state, static_cast<uint32_t>(state.range(0)) << 10, 115200, true, upload, figures)) break;
    const double seconds = static_cast<double>(figures.blockMilliseconds) / 1000.0;
    state.counters["chars_per_s"] = seconds > 0 ? static_cast<double>(figures.blockCharacters) / seconds : 0;
    state.counters["of_line_rate_pct"] = state.counters["chars_per_s"] / 115.20;
  }
  std::filesystem::remove(upload.outputPath);
}
// The 2 MB of the target, and a quick 256 KB form of each block size.
BENCHMARK(PacedHexUpload)
    ->Args({2048, 100000})
    ->Args({2048, 4096})
    ->Args({256, 100000})
    ->Args({256, 4096})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
