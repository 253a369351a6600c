// Throughput and peak memory of data conversion: a raw file of a 24 Hz ship
// CTD (TWL 264plus with two temperature and conductivity pairs, pressure and
// five voltage sensors) is written to a temporary folder and converted to a
// .cnv of 16 columns. Peak memory is the process's resident peak after each
// size; it must not grow with the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "platform/calc/Calc.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/CTDImportExport.h"
#include "platform/instruments/Calibration.h"
#include "processing/algorithms/unitize/UnitizeData.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<C264PlusCTD> ShipCtd() {
  auto cfg = std::make_unique<C264PlusCTD>();
  cfg->SetnScansToAvg(1);
  cfg->SetNumVoltWordSuppress(1);  // three voltage words: six voltage channels
  cfg->GetSensor(0)->SetSerialNum("4711");
  cfg->GetSensor(1)->SetSerialNum("2233");
  const int sensors[] = {SENSOR_OXYGEN_TWL85, SENSOR_FLUOROMETER, SENSOR_PAR, SENSOR_ALTIMETER,
                         SENSOR_TRANSMISSOMETER};
  int channel = cfg->AddExtVoltFrom();
  for (int type : sensors) cfg->ReplaceSensor(channel++, CreateSensorObject(type));
  // Real calibrations, so every formula runs and every value is printed (with
  // zero coefficients most columns would be the bad flag).
  tw::instruments::FillTypicalCalibration(*cfg);
  cfg->GetSensor(0)->SetSerialNum("4711");  // as the raw file's header gives them
  cfg->GetSensor(1)->SetSerialNum("2233");
  return cfg;
}

void Put(std::string& hex, int offset, int bytes, uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < bytes; ++i) {
    const unsigned b = (value >> (8 * (bytes - 1 - i))) & 0xFF;
    hex[static_cast<std::size_t>(2 * (offset + i))] = kDigits[b >> 4];
    hex[static_cast<std::size_t>(2 * (offset + i) + 1)] = kDigits[b & 15];
  }
}

// A down and up cast of plausible raw counts, repeated until the file has
// `bytes` bytes.
void WriteRaw(const CCTD& cfg, const std::string& path, long long bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::fputs("* TWL 264plus raw data\r\n* Temperature SN = 4711\r\n* Conductivity SN = 2233\r\n"
             "* System UpLoad Time = Mar 05 2026 14:07:09\r\n*END*\r\n",
             f);
  const auto layout = cfg.GetScanLayout();
  std::string hex(static_cast<std::size_t>(2 * cfg.GetScanLen()), '0');
  long long written = 0;
  for (long long n = 0; written < bytes; ++n) {
    const double phase = static_cast<double>(n % 100000) / 100000.0;
    const double depth = phase < 0.5 ? phase : 1.0 - phase;
    int frequency = 0;
    for (const SScanField& field : layout) {
      uint32_t value = 0;
      switch (field.kind) {
        case FIELD_FREQUENCY: {
          const double hz[] = {5000.0 - 2000.0 * depth, 8000.0 - 3000.0 * depth, 33000.0 + 400.0 * depth,
                               5010.0 - 2000.0 * depth, 8010.0 - 3000.0 * depth};
          value = static_cast<uint32_t>(hz[frequency++ % 5] * 256.0 + static_cast<double>(n % 7));
          break;
        }
        case FIELD_VOLTAGE_PAIR:
          value = static_cast<uint32_t>(((1000 + n % 37) << 12) | (2000 + n % 53));
          break;
        case FIELD_STATUS_264:
          value = static_cast<uint32_t>((1800 << 12) | (1 << 8) | (n & 0xFF));
          break;
        default:
          value = static_cast<uint32_t>(n);
          break;
      }
      Put(hex, field.offset, field.bytes, value);
    }
    std::fwrite(hex.data(), 1, hex.size(), f);
    std::fwrite("\r\n", 1, 2, f);
    written += static_cast<long long>(hex.size()) + 2;
  }
  std::fclose(f);
}

long PeakResidentKb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The process's processor time so far, in the user's code and in the kernel.
struct SProcessorTime {
  double user = 0.0;
  double system = 0.0;
};
SProcessorTime ProcessorTime() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

struct SColumn {
  int id, unit, ordinal;
};
// Pressure, both pairs, five voltage sensors, the derived salinities,
// density and depth, and the scan count: 15 columns and the flag.
const std::vector<SColumn> kWithDerived = {{65, 3, 0},  {81, 6, 0},  {81, 6, 1},  {12, 41, 0}, {12, 41, 1},
                                           {70, 49, 0}, {70, 49, 1}, {15, 53, 0}, {17, 31, 0}, {57, 63, 0},
                                           {91, 45, 0}, {59, 46, 0}, {1, 29, 0},  {30, 66, 0}, {72, -1, 0}};
// The ten sensors' values in engineering units and the scan count: 11
// columns and the flag, the derived variables left to later steps.
const std::vector<SColumn> kSensorsOnly = {{65, 3, 0},  {81, 6, 0},  {81, 6, 1}, {12, 41, 0},
                                           {12, 41, 1}, {57, 63, 0}, {91, 45, 0}, {59, 46, 0},
                                           {1, 29, 0},  {30, 66, 0}, {72, -1, 0}};

void ConvertShipCtd(benchmark::State& state, const std::vector<SColumn>& variables) {
  const long long bytes = state.range(0) << 20;
  const tw::bench::CScratchFolder folder("unitize-bench");
  if (folder.Path().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  auto cfg = ShipCtd();
  const std::string config = (folder.Path() / "ship.xmlcon").string();
  const std::string raw = (folder.Path() / "ship.hex").string();
  const std::string cnv = (folder.Path() / "ship.cnv").string();
  WriteConFile(cfg.get(), config.c_str());
  WriteRaw(*cfg, raw, bytes);
  const long long size = static_cast<long long>(fs::file_size(raw));
  int columns = 0;
  const SProcessorTime before = ProcessorTime();
  for (auto _ : state) {
    int stop = 0, word = 3;
    SUnitizeData record;
    record.m_pStopFlag = &stop;
    record.m_pStateWord = &word;
    record.m_strInputPath = raw;
    record.m_strConfigurationPath = config;
    record.m_strCnvPath = cnv;
    record.m_nStartTimeOption = 3;
    for (const auto& v : variables) {
      CCalc* calc = CreateCalcObject(v.id);
      if (v.unit >= 0) calc->SetUnitID(v.unit);
      calc->SetOrdinal(v.ordinal);
      if (!calc->IsSupported(cfg.get())) {
        delete calc;
        continue;
      }
      record.m_CalcArray.Add(calc);
    }
    columns = record.m_CalcArray.GetSize() + 1;
    if (DoUnitizeEx(&record) != 1) {
      state.SkipWithError("conversion failed");
      break;
    }
  }
  const SProcessorTime after = ProcessorTime();
  state.SetBytesProcessed(state.iterations() * size);
  // Decimal megabytes a second, as the target is stated; the figure above is in binary ones.
  state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * size) / 1e6,
                                                  benchmark::Counter::kIsRate);
  // Where the processor time went: the kernel's share is the copies of input and output.
  state.counters["user_s"] = after.user - before.user;
  state.counters["kernel_s"] = after.system - before.system;
  state.counters["columns"] = columns;
  state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKb()) / 1024.0;
}

void BM_ConvertShipCtd(benchmark::State& state) { ConvertShipCtd(state, kWithDerived); }
void BM_ConvertShipCtdSensors(benchmark::State& state) { ConvertShipCtd(state, kSensorsOnly); }

}  // namespace

// 100 MB first, then 1 GB: the resident peak after each shows whether memory grows with the file.
BENCHMARK(BM_ConvertShipCtd)->Arg(100)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ConvertShipCtdSensors)->Arg(100)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
