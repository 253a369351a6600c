// The XML upload whole on the real clock: the controller's upload thread
// against a simulated TWL 69plus V2 behind the auto-fire module, its line on
// a pseudo-terminal paced at 115200 baud (8N1, at most 11,520 characters a
// second), 2 MB of its memory uploaded in blocks of the type's default size
// into one data file and its .hex. Reports the characters the instrument's
// side sent from the first block request to the end of the last block, and
// their share of the line (target: 95 % or more), and their share of the
// line's budget: the line's time for those characters and, between two
// blocks, the command pause and the block command's own pacing (a 20 ms pause
// after each of its characters before the instrument has its line end).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/AutofireBench.h"
#include "bench/TerminalUploadBench.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/UploadV2.h"

namespace {

using namespace ptaf;

constexpr int kPort = 46;  // COM47
constexpr long kBaud = 115200;
constexpr uint32_t kMemoryBytes = 2u << 20;
// The pause after each character of a command the reply processor sends.
constexpr double kCharacterPauseSeconds = 0.020;

// The upload with its file chosen; tells when it has ended and how.
class CChosenFileUpload : public CUploadV2 {
 public:
  CChosenFileUpload(const CSettings* settings, std::string path) : CUploadV2(settings), m_path(std::move(path)) {}
  ~CChosenFileUpload() override { WaitForThread(); }
  int GetUploadParameters() override {
    selection = SUploadSelection{UPLOAD_ALL_DATA_SINGLE_FILE, firstCast, lastCast, 1};
    fileNames.SetPath(m_path);
    return 1;
  }
  std::atomic<bool> ended{false};
  std::atomic<bool> whole{false};

 protected:
  EUploadOutcome RunUpload() override {
    const EUploadOutcome outcome = CUploadV2::RunUpload();
    whole = outcome == kUploadSucceeded;
    ended = true;
    return outcome;
  }

 private:
  std::string m_path;
};

// <format>: 1 binary blocks (the type's default), 0 hexadecimal text; the
// blocks the type's default 100,000 bytes.
void BM_XmlUploadAt115200(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const std::filesystem::path& folder = tw::bench::TerminalRunFolder("bench_autofire_xml_upload");
  for (auto _ : state) {
    const std::string path = (folder / "memory.xml").string();
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kPort;
    options.line.line.baud = kBaud;
    options.line.paced = true;
    options.firingController = "AFM";
    options.ctd = "TWL69plusV2";
    options.settings.startAwake = true;
    options.settings.sleepAfterMs = 0;
    // The instrument's samples in its configuration's length (its memory the simulated cast).
    {
      const tw::instruments::CSimulatedInstrument probe(options);
      const uint32_t length = probe.Replies().Memory().SampleLength();
      options.samples = length ? (kMemoryBytes + length - 1) / length : 0;
    }
    tw::bench::CAutofireBench bench(options, kAFM69plusV2, [&](CSettings& s) {
      s.m_BaudRate = s.m_UploadBaudRate = static_cast<int>(kBaud);
      s.m_DataBits = 8;
      s.m_Parity = 'N';
      s.m_HeaderOptionCTD = 2;
      s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE;
      s.m_UploadFormat = format;
    });
    if (!bench.Started()) {
      state.SkipWithError(("cannot start: " + bench.error).c_str());
      return;
    }
    bench.OnCtdLine(kBaud);
    tw::instruments::CRs232Instrument& ctd = *bench.instrument.Instrument();
    tw::bench::CBlockLineUse use([&] { return bench.instrument.Line().Statistics().sent; },
                                 [&] {
                                   for (const std::string& command : ctd.Commands())
                                     if (command.rfind("uploadData:", 0) == 0) return true;
                                   return false;
                                 });
    auto upload = std::make_unique<CChosenFileUpload>(bench.frame.settings.get(), path);
    CChosenFileUpload* running = upload.get();
    bench.RunUpload(std::move(upload), [&] { return running->ended.load(); });
    use.Stop();
    const bool whole = running->whole && std::filesystem::exists(path);
    // What the blocks after the first cost the line before their replies began.
    double commandSeconds = 0;
    int blocks = 0;
    for (const std::string& command : ctd.Commands()) {
      if (command.rfind("uploadData:", 0) != 0 || blocks++ == 0) continue;
      const double characters = static_cast<double>(command.size() + 2);  // with its CR LF
      commandSeconds += CUploadV2::CommandPauseMs(static_cast<int>(kBaud)) / 1000.0 +
                        (characters - 1) * kCharacterPauseSeconds + characters * 10.0 / kBaud;
    }
    const double budget = static_cast<double>(use.Characters()) * 10.0 / kBaud + commandSeconds;
    std::error_code ignored;
    for (const char* name : {"memory.xml", "memory.hex"}) std::filesystem::remove(folder / name, ignored);
    if (!whole) {
      state.SkipWithError("the upload did not end whole");
      return;
    }
    state.counters["memory_bytes"] = static_cast<double>(bench.instrument.Replies().Memory().Bytes());
    state.counters["characters_per_second"] = use.CharactersPerSecond();
    state.counters["share_of_line_percent"] = 100.0 * use.CharactersPerSecond() / (kBaud / 10.0);
    state.counters["share_of_budget_percent"] = use.Seconds() > 0 ? 100.0 * budget / use.Seconds() : 0;
    state.counters["blocks"] = blocks;
    state.counters["blocks_seconds"] = use.Seconds();
  }
}
BENCHMARK(BM_XmlUploadAt115200)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
