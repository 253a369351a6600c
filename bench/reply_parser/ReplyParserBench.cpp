// The reply parser fed character by character, as the queue thread feeds it:
// 64 MB of status replies, each ended by the prompt; and an endless reply
// without a prompt, which ends at the parser's bound. Reports bytes a second
// and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "terminal/link/CommandParserXML.h"

namespace {

using namespace TWTerminal;

// Both benchmarks set up one parser and one parameter object through Prepare, then push text
// through OnRxChar and judge the run by the last code it returned. The first replays a fixed reply
// until at least 64 MB have gone in; the second opens an element and never closes it. BeginParsing
// comes before each reply, and the peak memory is read after the timed loop so that reading it
// costs the timing nothing.
constexpr std::size_t kTotal = 64u << 20;

const std::string& StatusReply() {
  static const std::string reply =
      "\r\n<StatusData DeviceType='TWL69plus' SerialNumber='01694711'>\r\n"
      "<DateTime>2024-03-05T14:07:59</DateTime>\r\n"
      "<EventSummary numEvents='0'/>\r\n"
      "<Power><vMain>13.1</vMain><vLith>3.2</vLith><iMain>52.4</iMain><iPump>0.0</iPump></Power>\r\n"
      "<MemorySummary><Bytes>1200000</Bytes><Samples>100000</Samples><SamplesFree>2000000</SamplesFree>"
      "<SampleLength>12</SampleLength><Profiles>3</Profiles></MemorySummary>\r\n"
      "<AutonomousSampling>no, stop command</AutonomousSampling>\r\n"
      "</StatusData>\r\n"
      "S>";
  return reply;
}

// Linux keeps VmHWM as a high-water mark in kB; strtol skips the blanks after the six-character
// label and stops at the unit. Gives 0 when the line is absent.
long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

void Prepare(CCommandProcessorParams& params, const char* tag) {
  params.Cleanup();
  params.m_bUseTimer = 0;
  auto* pop = new CCommandProcessorLookForTags;
  std::snprintf(pop->m_szTag, sizeof pop->m_szTag, "%s", tag);
  pop->m_nResultCode = 205;
  params.AddTagToLookForOnPop(pop);
}

void BM_StatusRepliesCharacterByCharacter(benchmark::State& state) {
  const std::string& reply = StatusReply();
  CCommandParserXML parser;
  CCommandProcessorParams params;
  Prepare(params, "StatusData");
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    while (bytes < kTotal) {
      parser.BeginParsing(params);
      // The parameters are reused for every reply, so the element pointer from the previous round
      // is cleared first.
      params.GetTagToLookForOnPop(0)->m_pFoundElement = nullptr;
      int result = 0;
      // Each call overwrites result, so completion must be reported on the final '>' of the
      // prompt.
      for (const char c : reply) result = parser.OnRxChar(c);
      if (result != PARSER_REPLY_COMPLETE) {
        state.SkipWithError("a reply did not end at its prompt");
        return;
      }
      bytes += reply.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["peak_rss_kB"] = static_cast<double>(PeakResidentKilobytes());
}
BENCHMARK(BM_StatusRepliesCharacterByCharacter)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EndlessReplyWithoutPrompt(benchmark::State& state) {
  CCommandParserXML parser;
  CCommandProcessorParams params;
  Prepare(params, "StatusData");
  const long before = PeakResidentKilobytes();
  std::size_t fed = 0;
  int result = 0;
  for (auto _ : state) {
    parser.BeginParsing(params);
    for (const char c : std::string("<StatusData>")) parser.OnRxChar(c);
    result = 0;
    // Only lower-case letters are sent (fed 25 gives 'z', 26 gives 'a' again), so neither a tag
    // nor the prompt can form.
    for (fed = 0; fed < kTotal; ++fed) result = parser.OnRxChar(static_cast<char>('a' + fed % 26));
  }
  // Feeding goes on past the bound, so the parser must still return this code for the last
  // character.
  if (result != PARSER_OUT_OF_MEMORY) state.SkipWithError("the endless reply did not end at the bound");
  state.SetBytesProcessed(static_cast<int64_t>(fed) * state.iterations());
  state.counters["bound_MB"] = static_cast<double>(CCommandParserXML::kMaxReplyBytes >> 20);
  state.counters["peak_rss_growth_kB"] = static_cast<double>(PeakResidentKilobytes() - before);
}
BENCHMARK(BM_EndlessReplyWithoutPrompt)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
