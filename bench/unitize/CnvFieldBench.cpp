// The ASCII .cnv fields alone: rows of a 24 Hz ship CTD (the columns of the
// conversion benchmark, with plausible values and sensor noise, so that few
// values repeat from scan to scan) printed field by field as data conversion
// prints them, and the same rows read back as the standard pass reads them.
// Reports fields per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "platform/calc/CnvLines.h"
#include "platform/calc/VariableTable.h"
#include "processing/algorithms/frame/CnvField.h"

namespace {

// One table of columns drives both benchmarks: its ids and units set up the field formatters, and
// its functions make the values. Values come out row by row in table order, so the formatters, the
// values and the variable list handed to the parser must all keep that order. The printing
// benchmark times formatting of ready-made values. The reading benchmark prints the same rows into
// one text before its timed loop, so that only parsing is measured.
struct Column {
  int id, unit;
  double (*value)(double depth, double noise, long long scan);
};

// Depth runs from 0 to 1 and back over the cast; noise is uniform in [-1, 1).
const Column kColumns[] = {
    {65, 3, [](double d, double r, long long) { return 3000.0 * d + 0.002 * r; }},
    {81, 6, [](double d, double r, long long) { return 24.0 - 21.0 * d + 0.0003 * r; }},
    {81, 6, [](double d, double r, long long) { return 24.0 - 21.0 * d + 0.0004 * r; }},
    {12, 41, [](double d, double r, long long) { return 5.4 - 2.1 * d + 0.00002 * r; }},
    {12, 41, [](double d, double r, long long) { return 5.4 - 2.1 * d + 0.00003 * r; }},
    {70, 49, [](double d, double r, long long) { return 35.6 - 1.1 * d + 0.0004 * r; }},
    {70, 49, [](double d, double r, long long) { return 35.6 - 1.1 * d + 0.0005 * r; }},
    {15, 53, [](double d, double r, long long) { return 1024.0 + 13.0 * d + 0.0004 * r; }},
    {17, 31, [](double d, double r, long long) { return 2970.0 * d + 0.002 * r; }},
    {57, 63, [](double d, double r, long long) { return 2.3 + 0.4 * d + 0.0005 * r; }},
    {91, 45, [](double d, double r, long long) { return 0.8 * (1.0 - d) + 0.002 * r; }},
    {59, 46, [](double d, double r, long long) { return 1500.0 * std::exp(-12.0 * d) * (1.0 + 0.01 * r); }},
    {1, 29, [](double d, double r, long long) { return 100.0 - 99.0 * d + 0.01 * r; }},
    {30, 66, [](double d, double r, long long) { return 0.45 + 0.1 * d + 0.003 * r; }},
    {72, -1, [](double, double, long long scan) { return static_cast<double>(scan + 1); }},
    {CalcCTD::kCalcFlag, -1, [](double, double, long long) { return 0.0; }},
};

constexpr std::size_t kColumnCount = std::size(kColumns);
// 16384 rows of 16 columns make 262144 fields for one pass of either benchmark.
constexpr long long kRows = 1 << 14;

// The columns' values of every row, row after row.
std::vector<double> Values() {
  // The fixed seed gives both benchmarks the same values.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<double> values;
  values.reserve(kRows * kColumnCount);
  for (long long scan = 0; scan < kRows; ++scan) {
    const double phase = static_cast<double>(scan) / kRows;
    // A triangle wave: scan 4096 has phase 0.25 and depth 0.5, scan 8192 reaches 1, and scan 12288
    // is back at 0.5.
    const double depth = phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase;
    // A noise value is drawn even for columns that ignore it, and each column gets its own draw.
    for (const Column& column : kColumns) values.push_back(column.value(depth, noise(random), scan));
  }
  return values;
}

// Field c is set up from table entry c. On false the later fields have not been initialized, so
// callers must not format with them.
bool InitFields(std::vector<CCnvField>& fields) {
  fields.resize(kColumnCount);
  for (std::size_t c = 0; c < kColumnCount; ++c)
    if (!fields[c].Init(kColumns[c].id, kColumns[c].unit)) return false;
  return true;
}

void BM_FormatCnvFields(benchmark::State& state) {
  std::vector<CCnvField> fields;
  if (!InitFields(fields)) {
    state.SkipWithError("unknown variable");
    return;
  }
  const std::vector<double> values = Values();
  // 11 characters a field and 32 spare, 208 bytes here. Format is given no buffer size, so a wider
  // field or added text needs more room here.
  char row[kColumnCount * 11 + 32];
  for (auto _ : state) {
    const double* v = values.data();
    for (long long scan = 0; scan < kRows; ++scan) {
      std::size_t length = 0;
      for (const CCnvField& field : fields)
        length += static_cast<std::size_t>(field.Format(*v++, row + length));
      // Makes the compiler treat the printed row as used; otherwise it could drop work whose
      // result nobody reads.
      benchmark::DoNotOptimize(row);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows * static_cast<long long>(kColumnCount));
}

void BM_ParseCnvFields(benchmark::State& state) {
  std::vector<CCnvField> fields;
  if (!InitFields(fields)) {
    state.SkipWithError("unknown variable");
    return;
  }
  std::vector<VARIABLE> variables(kColumnCount);
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    variables[c].calcID = kColumns[c].id;
    variables[c].unitID = kColumns[c].unit;
  }
  const std::vector<double> values = Values();
  std::string text;
  std::vector<std::size_t> rowStarts;
  char row[kColumnCount * 11 + 32];
  for (long long scan = 0; scan < kRows; ++scan) {
    std::size_t length = 0;
    for (std::size_t c = 0; c < kColumnCount; ++c)
      length += static_cast<std::size_t>(fields[c].Format(values[scan * kColumnCount + c], row + length));
    // Offsets, not pointers, because appending may move the text's storage.
    rowStarts.push_back(text.size());
    text.append(row, length);
  }
  // The end of the text as one extra entry, so the last row's length is also the difference of two
  // neighbours.
  rowStarts.push_back(text.size());
  std::vector<double> scan(kColumnCount);
  for (auto _ : state) {
    for (long long r = 0; r < kRows; ++r) {
      const std::size_t begin = rowStarts[r];
      // No separator is added between rows here, so the length passed is what marks the row's end.
      if (!ParseValues(text.data() + begin, rowStarts[r + 1] - begin, scan.data(), variables.data(),
                       static_cast<int>(kColumnCount))) {
        state.SkipWithError("a row did not read");
        return;
      }
      benchmark::DoNotOptimize(scan.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows * static_cast<long long>(kColumnCount));
}

}  // namespace

BENCHMARK(BM_FormatCnvFields);
BENCHMARK(BM_ParseCnvFields);
