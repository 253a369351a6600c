// The simulated instrument's pacing against the real clock: it sends a long
// binary upload block at 9600 and at 115200 baud (8N1: 10 bit times a
// character) and the serial layer reads it for ten seconds from the first
// byte. Reports the characters a second seen, the rate the line allows and
// how far apart they are, in percent (the target: within 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/serial/SuperCom.h"

namespace {

constexpr int kPort = 40;  // COM41
constexpr double kSeconds = 10.0;

void Write(const std::string& text) {
  for (char c : text) ComWrite(kPort, static_cast<unsigned char>(c));
}

// Waits (at most `seconds`) until `tail` has come; false when it did not.
bool ReadUntil(const std::string& tail, double seconds) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    char c;
    while (ComRead(kPort, &c)) {
      got.push_back(c);
      if (got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0)
        return true;
    }
    ComWaitForInput(kPort, 5);
  }
  return false;
}

void BM_InstrumentPacing(benchmark::State& state) {
  const long baud = state.range(0);
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.settings.startAwake = true;
    options.line.line.baud = baud;
    options.line.port = kPort;
    // Enough memory for well over ten seconds at the rate.
    options.samples = static_cast<uint32_t>(baud * 1.5 * kSeconds / 10.0 / 11.0) + 100;
    tw::instruments::CSimulatedInstrument instrument(options);
    std::string error;
    if (!instrument.Start(&error) || !ComInit(kPort) ||
        !ComSetState(kPort, baud, 8, 1, 'N', COM_FLOW_DEFAULT)) {
      state.SkipWithError(("cannot start: " + error).c_str());
      return;
    }
    Write("SetUploadType=1\r\n");
    if (!ReadUntil("S>", 5.0)) {
      state.SkipWithError("no answer");
      return;
    }
    const uint32_t bytes = instrument.Replies().Memory().Bytes();
    Write("uploadData:0," + std::to_string(bytes) + "\r\n");

    uint64_t count = 0;
    Clock::time_point first{}, last{};
    for (;;) {
      if (!ComWaitForInput(kPort, 20)) {
        if (count && Clock::now() - first > std::chrono::duration<double>(kSeconds)) break;
        continue;
      }
      char c;
      bool done = false;
      while (ComRead(kPort, &c)) {
        const Clock::time_point now = Clock::now();
        if (count == 0) first = now;
        if (now - first > std::chrono::duration<double>(kSeconds)) {
          done = true;
          break;
        }
        last = now;
        ++count;
      }
      if (done) break;
    }
    ComReset(kPort);
    instrument.Stop();

    const double seconds = std::chrono::duration<double>(last - first).count();
    const double perSecond = seconds > 0 ? static_cast<double>(count - 1) / seconds : 0.0;
    const double allowed = static_cast<double>(baud) / 10.0;
    state.counters["chars_per_s"] = perSecond;
    state.counters["line_chars_per_s"] = allowed;
    state.counters["off_percent"] = 100.0 * (perSecond - allowed) / allowed;
    state.counters["chars"] = static_cast<double>(count);
    state.SetIterationTime(seconds);
  }
}

BENCHMARK(BM_InstrumentPacing)->Arg(9600)->Arg(115200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
