// bench_autofire_xml_upload: 2 MB of instrument memory as hexadecimal
// uploadData replies (100000 bytes a block) fed through PortalkAF2's reply
// parser, each block's capture node counting and checking it, and every
// block written into an uploaded data file that is finished at the end.
// Unpaced: no line, so the figure is what the program's own path can take
// (the target is at least 4 MB/s of memory bytes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "terminal/conversion/CRC.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminals/autofire/XMLParser.h"
#include "terminals/autofire/XMLSmartNodeForUpload.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBlockBytes = 100000;
constexpr int kBlocks = 20;

// The instrument's reply to "uploadData:address,count": 16 bytes a line.
std::string BlockReply(int address, int count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string data;
  TWTerminal::CCRC crc;
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>((address + i) * 131 + 7);
    if (i % 16 == 0) data += "\r\n";
    const char digits[2] = {kDigits[byte >> 4], kDigits[byte & 0x0F]};
    data.append(digits, 2);
    crc.UpdateCRC(digits, 2);
  }
  char tail[64];
  std::snprintf(tail, sizeof tail, "\r\n</Data><DataCRC>%08lX</DataCRC></TWLDataUpload>\r\n", crc.Get_crcCode());
  return "<TWLDataUpload startAddr='" + std::to_string(address) + "'><Type>0</Type><Bytes>" + std::to_string(count) +
         "</Bytes><Data>" + data + tail;
}

void BM_HexBlocksThroughParserNodeAndFile(benchmark::State& state) {
  static const tw::bench::CScratchFolder scratch("bench_autofire_xml_upload");
  const std::string path = (scratch.Path() / "memory.xml").string();
  std::vector<std::string> replies;
  for (int b = 0; b < kBlocks; ++b) replies.push_back(BlockReply(b * kBlockBytes, kBlockBytes));
  ptaf::CXMLParser parser;
  ptaf::CCommandProcessorParams params;
  for (auto _ : state) {
    TWTerminal::CUploadDataFile file;
    if (!file.Create(path, "OXPlusV2_RS232", "PortalkAF", "2.1.4", "11-Sep-2013 15:42:25 GMT") ||
        !file.BeginRawData()) {
      state.SkipWithError("the data file cannot be made");
      return;
    }
    for (const std::string& reply : replies) {
      params.Cleanup();
      params.AddStartTag(new ptaf::CXMLTag("Data", 0, new ptaf::CXMLSmartNodeForUploadHex));
      params.AddEndTag(new ptaf::CXMLTag("TWLDataUpload"));
      parser.BeginParsing(params);
      int result = 0;
      for (char c : reply)
        if ((result = parser.OnRxChar(c)) != 0) break;
      TWTerminal::CXMLElement* block = parser.GetChildByName("TWLDataUpload");
      if (result != ptaf::PARSER_REPLY_COMPLETE || !block || !file.WriteBlock(*block)) {
        state.SkipWithError(("a block was refused: " + file.GetFailure()).c_str());
        return;
      }
    }
    if (!file.Finish()) {
      state.SkipWithError("the data file was not finished");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBlocks) * kBlockBytes);
  fs::remove(path);
}
BENCHMARK(BM_HexBlocksThroughParserNodeAndFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
