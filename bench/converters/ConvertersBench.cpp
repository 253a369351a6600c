// The upload converters' speed: Convert95 over a TWL 95 upload of the
// argument's megabytes (its peak memory reported, which must not depend on
// the size: one page is held), and the payload CTD converter over an upload
// of the argument's megabytes of samples.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "terminal/conversion/ConvertPayloadCTD.h"
#include "terminal/conversion/tests/TestFiles.h"
#include "tools/converters/convert95/Convert95data.h"
#include "tools/converters/convert95/tests/Upload95.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("bench_converters_" + std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Writes a TWL 95 upload of about `megabytes` of file, a block at a time.
std::string WriteTwl95Upload(int megabytes) {
  using namespace convert95_test;
  const fs::path path = Folder() / ("tsu" + std::to_string(megabytes) + ".xml");
  if (fs::exists(path)) return path.string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const std::string head = Upload("", Coefficients(), false);
  std::fwrite(head.data(), 1, head.size(), file);
  const SCounts pressure{30000, 240000000, 30000, 120000000, 30000};
  std::string memory;
  for (int page = 0; page < 64; ++page)
    memory += Page(static_cast<uint32_t>(34 * page), static_cast<uint32_t>(2040 * page), pressure,
                   std::vector<SCounts>(33, pressure));
  const std::string block = Block(0, memory);
  const long long target = static_cast<long long>(megabytes) << 20;
  for (long long written = 0; written < target; written += static_cast<long long>(block.size()))
    std::fwrite(block.data(), 1, block.size(), file);
  const std::string tail = "</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n";
  std::fwrite(tail.data(), 1, tail.size(), file);
  std::fclose(file);
  return path.string();
}

void Convert95Upload(benchmark::State& state) {
  const std::string input = WriteTwl95Upload(static_cast<int>(state.range(0)));
  PT95::CConvert95data::InitializeTagMap();
  for (auto _ : state) {
    PT95::CBeginDataConversionParams params;
    std::strncpy(params.m_szInputPath, input.c_str(), sizeof params.m_szInputPath - 1);
    std::strncpy(params.m_szPressurePath, (Folder() / "p.txt").c_str(), sizeof params.m_szPressurePath - 1);
    std::strncpy(params.m_szReferencePath, (Folder() / "r.txt").c_str(), sizeof params.m_szReferencePath - 1);
    params.m_nPressureFormat = PT95::FORMAT_RAW;
    std::atomic<int> cancel{0};
    PT95::CConvert95data converter(&cancel);
    if (converter.OpenFiles(params) != PT95::START_OK || converter.Convert() != PT95::END_SUCCESS) {
      state.SkipWithError("the conversion failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(input)));
  state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
  PT95::CConvert95data::DestroyTagMap();
  fs::remove(Folder() / "p.txt");
  fs::remove(Folder() / "r.txt");
  fs::remove(input);
}
BENCHMARK(Convert95Upload)->Arg(64)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

std::string WritePayloadUpload(int megabytes) {
  const fs::path path = Folder() / ("payload" + std::to_string(megabytes) + ".xml");
  std::string sample;
  for (float v : {12.5f, 3.75f, 101.25f}) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) sample += static_cast<char>(bits >> (8 * i));
  }
  sample += std::string("\x0F\xA0\x00", 3);
  std::string bytes;
  while (bytes.size() < (1u << 16) * 15 / 15) bytes += sample;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const std::string head =
      "<?xml version=\"1.0\"?>\r\n<TWLDataUploadFile>\r\n<ApplicationData>\r\n</ApplicationData>\r\n"
      "<InstrumentState>\r\n<HardwareData DeviceType='TWL Glider Payload CTD' SerialNumber='0100'></HardwareData>\r\n"
      "<StatusData><DateTime>2026-03-07T10:11:12</DateTime></StatusData>\r\n"
      "<ConfigurationData><SampleInterval>1</SampleInterval></ConfigurationData>\r\n"
      "<CalibrationCoefficients>\r\n<Calibration id='Temperature'></Calibration>\r\n"
      "<Calibration id='Conductivity'></Calibration>\r\n<Calibration id='Pressure'></Calibration>\r\n"
      "<Calibration id='Oxygen'><FOffset>-800</FOffset><H1>-0.033</H1><H2>5000</H2><H3>1450</H3></Calibration>\r\n"
      "</CalibrationCoefficients>\r\n</InstrumentState>\r\n<InstrumentRawData>\r\n";
  std::fwrite(head.data(), 1, head.size(), file);
  const long long target = static_cast<long long>(megabytes) << 20;
  long long written = 0;
  for (long long address = 0; written < target; address += static_cast<long long>(bytes.size())) {
    const std::string block = conversion_test::Block(address, bytes);
    std::fwrite(block.data(), 1, block.size(), file);
    written += static_cast<long long>(block.size());
  }
  const std::string tail = "</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n";
  std::fwrite(tail.data(), 1, tail.size(), file);
  std::fclose(file);
  return path.string();
}

void PayloadUpload(benchmark::State& state) {
  const std::string input = WritePayloadUpload(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TWTerminal::CConvertPayloadCTD converter;
    converter.SetInputPath(input.c_str());
    converter.SetOutputPath((Folder() / "payload.cnv").c_str());
    converter.SetCON_Path((Folder() / "payload.xmlcon").c_str());
    converter.SetDoHysteresisCorrection(1);
    if (!converter.ParseAndConvert()) {
      state.SkipWithError("the conversion failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(input)));
  state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
  fs::remove(input);
  fs::remove(Folder() / "payload.cnv");
  fs::remove(Folder() / "payload.xmlcon");
}
BENCHMARK(PayloadUpload)->Arg(64)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  return 0;
}
