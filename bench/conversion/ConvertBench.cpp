// bench_conversion: each converter (Oxbow Plus to .hex, TWL 81 to .hex and
// to .cnv, TWL 83plus to .cnv and .asc) over an upload of many megabytes of
// memory, as MB/s of upload file, with the process's peak memory before and
// after, which must not grow with the upload. The memory is 64 MB unless
// TW_BENCH_CONVERT_MB says otherwise (1024 for the 1 GB figure).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "terminal/conversion/CRC.h"
#include "terminal/conversion/Convert81.h"
#include "terminal/conversion/Convert83.h"
#include "terminal/conversion/ConvertOxbowPlus.h"

namespace {

namespace fs = std::filesystem;

// A high-water mark, in kilobytes on Linux, that never falls while the process lives. A benchmark
// that runs after another therefore starts from the earlier one's peak; run one alone to see its
// own.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::size_t MemoryBytes() {
  const char* mb = std::getenv("TW_BENCH_CONVERT_MB");
  // Unset or empty means 64, which the shift turns into 67,108,864 bytes. Text that is no number
  // reads as 0 and gives an upload without data blocks.
  return static_cast<std::size_t>(mb && *mb ? std::atol(mb) : 64) << 20;
}

// An upload of `bytes` of memory in blocks of 64 KiB, 32 digits a line.
std::string WriteUpload(const std::string& name, const std::string& head, int sampleLength, std::size_t bytes) {
  // The name is fixed, so two processes running the same benchmark at once would write over each
  // other's upload.
  const std::string path = (fs::temp_directory_path() / name).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs(head.c_str(), file);
  std::fputs("<InstrumentRawData>\r\n", file);
  static const char kDigits[] = "0123456789ABCDEF";
  // Rounded down to whole samples, so that no sample straddles two blocks: 65,527 bytes at 11 a
  // sample, 65,535 at 15, 65,532 at 12. The last block takes what is left and may end inside a
  // sample; 64 MB at 11 bytes leaves 9 over.
  const std::size_t block = (65536 / static_cast<std::size_t>(sampleLength)) * static_cast<std::size_t>(sampleLength);
  // Both strings are reused and hold one block at a time, so writing even a very large upload does
  // not raise the process's peak before the converter is measured.
  std::string data, digits;
  for (std::size_t address = 0; address < bytes; address += block) {
    const std::size_t count = std::min(block, bytes - address);
    data.clear();
    digits.clear();
    for (std::size_t i = 0; i < count; ++i) {
      // Counts that give water-like values: mid-scale bytes, varying.
      const unsigned char b = static_cast<unsigned char>(0x40 + ((address + i) * 7) % 64);
      // A line break comes before every 16 bytes, the first included, so the data starts on a line
      // of its own.
      if (i % 16 == 0) data += "\r\n";
      data += kDigits[b >> 4];
      data += kDigits[b & 15];
      digits += kDigits[b >> 4];
      digits += kDigits[b & 15];
    }
    // Each block has its own check sum, started afresh and taken over the hexadecimal digits as
    // text. The line breaks are left out of it, which is why the digits are gathered a second time
    // without them.
    TWTerminal::CCRC crc;
    crc.UpdateCRC(digits.data(), digits.size());
    std::fprintf(file, "<TWLDataUpload startAddr='%zu'><Type>0</Type><Bytes>%zu</Bytes><Data>%s\r\n</Data>"
                 "<DataCRC>%08lX</DataCRC></TWLDataUpload>\r\n", address, count, data.c_str(), crc.Get_crcCode());
  }
  std::fputs("</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n", file);
  std::fclose(file);
  return path;
}

// Leaves the root element open for WriteUpload to close after the data. The sample length written
// here must be the one given to WriteUpload, or the blocks would no longer be cut at the samples
// the header describes.
std::string Head(const char* deviceType, const std::string& sensors, const std::string& configuration,
                 int sampleLength) {
  return std::string("<?xml version=\"1.0\"?>\r\n<TWLDataUploadFile>\r\n<ApplicationData>\r\n</ApplicationData>\r\n"
                     "<InstrumentState>\r\n<HardwareData DeviceType='") +
         deviceType + "' SerialNumber='01234567'>\r\n<InternalSensors>\r\n" + sensors +
         "</InternalSensors>\r\n</HardwareData>\r\n<StatusData><MemorySummary><SampleLength>" +
         std::to_string(sampleLength) + "</SampleLength></MemorySummary></StatusData>\r\n" + configuration +
         "<CalibrationCoefficients><Calibration id='Temperature'><A0>1.2e-3</A0><A1>2.6e-4</A1><A2>0</A2>"
         "<A3>1.5e-7</A3></Calibration><Calibration id='Conductivity'><G>-1.0</G><H>0.15</H><I>-3e-4</I>"
         "<J>4e-5</J><PCOR>-9.57e-8</PCOR><TCOR>3.25e-6</TCOR><WBOTC>0</WBOTC></Calibration>"
         "<Calibration id='Pressure'><PA0>-10</PA0><PA1>1.5e-3</PA1><PTCB0>25</PTCB0><PTCA0>5.2e5</PTCA0>"
         "</Calibration></CalibrationCoefficients>\r\n</InstrumentState>\r\n";
}

template <class Run>
void Measure(benchmark::State& state, const std::string& upload, Run run) {
  const auto size = static_cast<double>(fs::file_size(upload));
  // Read after the upload is written, so the cost of making it is already in this figure and
  // growth beyond it comes from the conversion.
  const long before = PeakKilobytes();
  for (auto _ : state) {
    if (!run()) state.SkipWithError("the conversion failed");
  }
  // The size is that of the file, not of the memory in it: two digits a byte and a line break
  // every 16 make 2.125 characters a byte, so 64 MB of memory is about 142.6 MB of upload before
  // the markup. Without UseRealTime the rate is taken over CPU time, not wall-clock time.
  state.counters["MB/s"] = benchmark::Counter(size / 1e6 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
  state.counters["upload_MB"] = size / 1e6;
  state.counters["peak_MB_before"] = static_cast<double>(before) / 1024.0;
  state.counters["peak_MB_after"] = static_cast<double>(PeakKilobytes()) / 1024.0;
}

void OxbowPlusToHex(benchmark::State& state) {
  const std::string upload = WriteUpload(
      "bench_oxbow.xml",
      Head("TWL69plus", "<Sensor id='Main Pressure'><type>strain-0</type></Sensor>\r\n",
           "<ConfigurationData><ProfileMode/></ConfigurationData>\r\n", 11),
      11, MemoryBytes());
  const std::string hex = upload + ".hex";
  Measure(state, upload, [&] {
    // A new converter for each run carries nothing over from the last, and its construction is
    // timed with the conversion.
    TWTerminal::CConvertOxbowPlus converter;
    converter.SetInputPath(upload.c_str());
    converter.SetOutputPath(hex.c_str());
    return converter.ParseAndConvert() == 1;
  });
  fs::remove(upload);
  fs::remove(hex);
}

// Both variants convert the same kind of upload; `cnv` chooses which output is made, never both,
// so that each is timed alone.
void Twl81(benchmark::State& state, bool cnv) {
  const std::string upload = WriteUpload(
      "bench_81.xml",
      Head("TWL81SMP-RS232", "",
           "<ConfigurationData DeviceType='TWL81SMP-RS232'><PressureInstalled>yes</PressureInstalled>"
           "<SampleInterval>10</SampleInterval></ConfigurationData>\r\n",
           15),
      15, MemoryBytes());
  TWTerminal::CConvert81DlgParams params;
  params.InputPath = upload;
  params.HexPath = upload + ".hex";
  params.XmlconPath = upload + ".xmlcon";
  params.OutputPath = upload + ".cnv";
  params.MakeHex = !cnv;
  params.MakeXmlcon = 0;
  params.MakeCnv = cnv;
  params.PressureSensorInstalled = 1;
  // Salinity and depth are asked for only with the .cnv, so its time includes these derived
  // columns.
  params.OutputSalinity = params.OutputDepth = cnv;
  Measure(state, upload, [&] {
    TWTerminal::CConvert81 converter(params);
    converter.SetInputPath(upload.c_str());
    converter.SetOutputPath(params.OutputPath.c_str());
    return converter.ParseAndConvert() == 1;
  });
  // Only one of the two outputs was asked for; removing a file that does not exist is no error for
  // fs::remove, so both can be listed. No .xmlcon is listed because none is asked for.
  for (const std::string& path : {upload, params.HexPath, params.OutputPath}) fs::remove(path);
}

void Twl81ToHex(benchmark::State& state) { Twl81(state, false); }
void Twl81ToCnv(benchmark::State& state) { Twl81(state, true); }

void Twl83ToCnvAndAsc(benchmark::State& state) {
  const std::string upload = WriteUpload(
      "bench_83.xml",
      Head("TWL83plus", "",
           "<ConfigurationData><PressureInstalled>yes</PressureInstalled><SampleInterval>10</SampleInterval>"
           "</ConfigurationData>\r\n",
           12),
      12, MemoryBytes());
  TWTerminal::CConvert83DlgParams params;
  params.XMLpath = upload;
  params.CNVpath = upload + ".cnv";
  params.ASCpath = upload + ".asc";
  params.PressureInstalled = 1;
  // One conversion is given both output paths, so the rate covers the .cnv and the .asc together.
  Measure(state, upload, [&] {
    TWTerminal::CConvert83 converter(params);
    return converter.ParseAndConvert() == 1;
  });
  for (const std::string& path : {upload, params.CNVpath, params.ASCpath}) fs::remove(path);
}

}  // namespace

// Benchmarks run in the order registered here, which also decides whose peak memory the later ones
// inherit.
BENCHMARK(OxbowPlusToHex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Twl81ToHex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Twl81ToCnv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Twl83ToCnvAndAsc)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
